#pragma once
// zint as the peer of a benchmark: one encode of one input, with the symbol
// set up by the caller.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <string>

namespace nuvexbench {

template <typename Configure>
void ZintEncodeOnce(const std::string& data, Configure configure)
{
    zint_symbol* symbol = ZBarcode_Create();
    configure(*symbol);
    benchmark::DoNotOptimize(
        ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())));
    benchmark::DoNotOptimize(symbol->width);
    ZBarcode_Delete(symbol);
}

}  // namespace nuvexbench
