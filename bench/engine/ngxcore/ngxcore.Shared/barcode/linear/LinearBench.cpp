// A fixed mix of 10,000 linear and postal symbols, encoded by ours and by the
// reference encoder on the same data; prints the time ratio.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "barcode/linear/AddressEx.h"
#include "barcode/linear/BcdBarcode.h"
#include "barcode/linear/BcdStrct.h"

using namespace ngxcore;

namespace {

// One entry holds the same symbol as each encoder wants it. The check and option fields are paired
// by hand, so a change on one side needs its match on the other for the times to stay comparable.
struct Item {
    int protocol;  // ours; -1 for the customer barcode
    std::string data;
    int check;
    int zintSymbology;
    std::string zintData;
    int zintOption2;
    int zintMode;
};

const std::vector<Item>& Mix() {
    static const std::vector<Item> items = {
        {kBcdCode39, "CODE39 MIX-42", 1, BARCODE_CODE39, "CODE39 MIX-42", 1, DATA_MODE},
        {kBcdItf25, "1234567890123", 1, BARCODE_C25INTER, "1234567890123", 1, DATA_MODE},
        {kBcdCodabar, "A40156123B", 0, BARCODE_CODABAR, "A40156123B", 0, DATA_MODE},
        {kBcdCode128, "Label 2026-12 #0042 abc", 0, BARCODE_CODE128, "Label 2026-12 #0042 abc", 0, DATA_MODE},
        {kBcdCode128, "123456789012ABCD", 0, BARCODE_CODE128, "123456789012ABCD", 0, DATA_MODE},
        {kBcdEan128,
         "0112345678901231\xD1"
         "10ABC123",
         0, BARCODE_GS1_128, "[01]12345678901231[10]ABC123", 0, GS1_MODE},
        {kBcdEan13, "400638133393", 0, BARCODE_EANX, "400638133393", 0, DATA_MODE},
        {kBcdUpcA, "03600029145", 0, BARCODE_UPCA, "03600029145", 0, DATA_MODE},
        {kBcdUpcE, "042100", 0, BARCODE_UPCE, "042100", 0, DATA_MODE},
        {kBcdEan8, "9638507", 0, BARCODE_EANX, "9638507", 0, DATA_MODE},
        {kBcdIsbn5, "97802013796424999", 0, BARCODE_EANX, "978020137964+24999", 0, DATA_MODE},
        {kBcdPostnet, "123456789", 0, BARCODE_POSTNET, "123456789", 0, DATA_MODE},
        {-1, "12345673-2-1", 0, BARCODE_JAPANPOST, "12345673-2-1", 0, DATA_MODE},
    };
    // Thirteen entries do not divide 10,000: the first three are encoded 770 times per pass and
    // the others 769 times.
    return items;
}

constexpr int kSymbols = 10000;
int g_zintFailures = 0;

double Ours() {
    auto rec = std::make_unique<tagBCDSTRCT>();
    const CAddressEx address;
    uint8_t bars[CAddressEx::kBarBytes];
    char text[64];
    // The table is fetched before the clock starts, so building it on first use is not timed.
    const auto& mix = Mix();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSymbols; ++i) {
        const Item& item = mix[i % mix.size()];
        if (item.protocol < 0) {
            // The copy takes the terminating zero too, so a customer barcode entry can have at
            // most 63 characters.
            std::memcpy(text, item.data.c_str(), item.data.size() + 1);
            tagBCDPOSTCUSTOM custom{text, static_cast<int>(item.data.size()), bars, 0};
            address.GetCustomBarcode(&custom);
            benchmark::DoNotOptimize(custom.nBarCount);
            continue;
        }
        // One record serves the whole pass, so each of these inputs is written again for every
        // symbol rather than left from the one before.
        rec->nProtocol = static_cast<uint16_t>(item.protocol);
        rec->nSize = 0;
        rec->nCheckDigit = static_cast<uint16_t>(item.check);
        rec->nRatio = 0;
        std::memcpy(rec->szData, item.data.c_str(), item.data.size() + 1);
        rec->nDataLen = static_cast<int16_t>(item.data.size());
        benchmark::DoNotOptimize(Bcd_GetBarcode(rec.get()));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The symbol comes from zint's own allocator and has to go back through ZBarcode_Delete.
struct ZintDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

double Zint() {
    std::unique_ptr<zint_symbol, ZintDeleter> symbol(ZBarcode_Create());
    const auto& mix = Mix();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSymbols; ++i) {
        const Item& item = mix[i % mix.size()];
        // Clears the last symbol's output before the object is used again.
        ZBarcode_Clear(symbol.get());
        symbol->symbology = item.zintSymbology;
        symbol->option_2 = item.zintOption2;
        symbol->input_mode = item.zintMode;
        const int rc =
            ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(item.zintData.data()),
                            static_cast<int>(item.zintData.size()));
        // A refused input would make the reference look faster than it is.
        if (rc >= ZINT_ERROR) ++g_zintFailures;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LinearMix(benchmark::State& state) {
    double ours = 0, zint = 0;
    for (auto _ : state) {
        // Both encoders run in every iteration, so a change in machine load falls on the two
        // alike. The library's own time for this benchmark is therefore the sum of both.
        ours += Ours();
        zint += Zint();
    }
    state.counters["ours_ms"] = benchmark::Counter(ours * 1000 / state.iterations());
    state.counters["zint_ms"] = benchmark::Counter(zint * 1000 / state.iterations());
    // Above 1 means ours is faster: 6 ms for zint against 2 ms for ours gives 3.
    state.counters["zint_over_ours"] = benchmark::Counter(zint / ours);
    if (g_zintFailures) std::printf("the reference refused %d inputs\n", g_zintFailures);
    std::printf("10,000 symbols: ours %.3f ms, zint %.3f ms, ratio zint/ours %.2f\n",
                ours * 1000 / state.iterations(), zint * 1000 / state.iterations(), zint / ours);
}
BENCHMARK(BM_LinearMix)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
