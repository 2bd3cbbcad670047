// Our Intelligent Mail encoder against zint on the same 500 tracking and
// routing codes; prints ours / zint.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "barcode/imb/ImbEncoder.h"

#include "PeerComparison.h"
#include "ZintPeer.h"

namespace {

// The two codes stay apart because the encoders mark the border differently: Ours joins them and
// states the routing length as a kind, Zint puts a hyphen between them.
struct Input {
    std::string tracking, routing;
};

const std::vector<Input>& Inputs() {
    static const std::vector<Input> inputs = [] {
        std::mt19937 rng(3200);
        std::vector<Input> out;
        const int routingDigits[] = {0, 5, 9, 11};
        for (int i = 0; i < 500; ++i) {
            Input in;
            // The second digit of a tracking code may only be 0 to 4, so that position draws from
            // five values and the others from ten.
            for (int k = 0; k < 20; ++k) in.tracking += static_cast<char>('0' + rng() % (k == 1 ? 5 : 10));
            // The four permitted routing lengths take turns, 125 inputs each, including the empty
            // one.
            for (int k = 0; k < routingDigits[i % 4]; ++k) in.routing += static_cast<char>('0' + rng() % 10);
            out.push_back(std::move(in));
        }
        return out;
    }();
    return inputs;
}

void Ours(benchmark::State& state) {
    for (auto _ : state) {
        for (const Input& in : Inputs()) {
            const std::string data = in.tracking + in.routing;
            ImbParam p;
            // The kind tells the encoder how much routing follows the 20 tracking digits: 25
            // digits in all go with kind 1, 29 with 2, 31 with 3, and a bare tracking code with 0.
            p.routingKind = static_cast<int16_t>(in.routing.size() == 5    ? 1
                                                 : in.routing.size() == 9  ? 2
                                                 : in.routing.size() == 11 ? 3
                                                                           : 0);
            p.data = reinterpret_cast<const uint8_t*>(data.data());
            p.length = static_cast<int64_t>(data.size());
            int16_t* out = IMBEncode(&p);
            benchmark::DoNotOptimize(out);
            std::free(out);
        }
    }
}

void Zint(benchmark::State& state) {
    for (auto _ : state) {
        for (const Input& in : Inputs()) {
            // With no routing code the hyphen is left out as well.
            const std::string data = in.routing.empty() ? in.tracking : in.tracking + "-" + in.routing;
            nuvexbench::ZintEncodeOnce(data, [&](zint_symbol& s) {
                s.symbology = BARCODE_USPS_IMAIL;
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
