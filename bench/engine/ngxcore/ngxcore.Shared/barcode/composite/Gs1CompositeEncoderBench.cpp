// Our GS1 Composite encoder against zint on the same 300 symbols (GS1-128
// with CC-A, CC-B and CC-C over batch and serial numbers); prints ours / zint.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "barcode/composite/Gs1CompositeEncoder.h"

#include "PeerComparison.h"
#include "ZintPeer.h"

namespace {

// Only the varying parts of a symbol are kept, because each encoder wants its own spelling of the
// same content: Ours joins them with control characters, Zint puts the identifiers in brackets.
struct Input {
    int16_t model;
    std::string lot, serial;  // AI 10 and AI 21 values
};

const std::vector<Input>& Inputs() {
    static const std::vector<Input> inputs = [] {
        // The fixed seed and plain remainders give the same symbols on every run; adding or moving
        // a draw changes all the inputs after it.
        std::mt19937 rng(24723);
        const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::vector<Input> out;
        for (int i = 0; i < 300; ++i) {
            Input in;
            // Models 22, 23 and 24 take turns, and both encoders subtract 21 to get composite type
            // 1, 2 or 3, so 100 symbols fall to each type.
            in.model = static_cast<int16_t>(22 + i % 3);
            const int lot = 3 + static_cast<int>(rng() % (in.model == 24 ? 60 : 12));
            for (int k = 0; k < lot; ++k) in.lot += text[rng() % text.size()];
            for (int k = 0; k < 6; ++k) in.serial += static_cast<char>('0' + rng() % 10);
            out.push_back(std::move(in));
        }
        return out;
    }();
    return inputs;
}

void Ours(benchmark::State& state) {
    for (auto _ : state) {
        for (const Input& in : Inputs()) {
            // The line break parts the linear data from the composite data. The literal is split
            // after the escape byte because a hex escape would otherwise swallow the digits that
            // follow.
            const std::string data = "0112345678901231\r\n10" + in.lot +
                                     "\x1B"
                                     "121" +
                                     in.serial;
            Gs1CompositeParam p;
            p.model = in.model;
            p.compositeType = static_cast<int16_t>(in.model - 21);
            p.checkDigitMode = 1;
            p.eccLevel = 2;
            p.data = reinterpret_cast<const uint8_t*>(data.data());
            p.length = static_cast<int64_t>(data.size());
            int16_t* out = GS1CompositeEncode(&p);
            benchmark::DoNotOptimize(out);
            // The caller owns the returned array and releases it with std::free, not delete.
            std::free(out);
        }
    }
}

void Zint(benchmark::State& state) {
    for (auto _ : state) {
        for (const Input& in : Inputs()) {
            const std::string data = "[10]" + in.lot + "[21]" + in.serial;
            nuvexbench::ZintEncodeOnce(data, [&](zint_symbol& s) {
                s.symbology = BARCODE_GS1_128_CC;
                s.option_1 = in.model - 21;
                s.input_mode = GS1_MODE;
                // Zint takes the linear part separately, in primary, while the data argument holds
                // only the composite part.
                std::snprintf(s.primary, sizeof s.primary, "%s", "[01]12345678901231");
            });
        }
    }
}

BENCHMARK(Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(Zint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return nuvexbench::RunAgainstPeers(argc, argv, {{"Ours", "Zint", "ours / zint"}});
}
