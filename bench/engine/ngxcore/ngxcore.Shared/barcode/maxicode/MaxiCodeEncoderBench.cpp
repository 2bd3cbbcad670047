// Our MaxiCode encoder against zint on the same 500 mode 4 messages of mixed
// content and length; prints ours / zint.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "barcode/maxicode/MaxiCodeEncoder.h"

#include "PeerComparison.h"
#include "ZintPeer.h"

namespace {

// Built on the first call and then shared, so both encoders read the same strings; the fixed seed
// repeats them on every run.
const std::vector<std::string>& Inputs() {
    static const std::vector<std::string> inputs = [] {
        std::mt19937 rng(16023);
        const std::string text = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789,.-:/";
        std::vector<std::string> out;
        for (int i = 0; i < 500; ++i) {
            const int length = 1 + static_cast<int>(rng() % 60);
            std::string s;
            for (int k = 0; k < length; ++k)
                s += i % 3 == 0 ? static_cast<char>('0' + rng() % 10) : text[rng() % text.size()];
            out.push_back(std::move(s));
        }
        return out;
    }();
    return inputs;
}

void Ours(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& in : Inputs()) {
            MaxiCodeParam p;
            p.data = reinterpret_cast<const uint8_t*>(in.data());
            p.length = static_cast<int64_t>(in.size());
            // The order matters: data and length first, then Initialize, Encode and Terminate, on
            // a fresh parameter block for each message. The returned array is separate and is
            // freed by the caller.
            MaxiCodeInitialize(&p);
            int16_t* out = MaxiCodeEncode(&p);
            benchmark::DoNotOptimize(out);
            std::free(out);
            MaxiCodeTerminate(&p);
        }
    }
}

void Zint(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& in : Inputs()) {
            nuvexbench::ZintEncodeOnce(in, [&](zint_symbol& s) {
                s.symbology = BARCODE_MAXICODE;
                // For MaxiCode zint reads option_1 as the mode, and mode 4 carries a plain message
                // with no postal fields.
                s.option_1 = 4;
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
