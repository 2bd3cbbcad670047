// Our PDF417 encoder against zint on the same 500 inputs of mixed content and
// length, 10 data columns at level 2 or more; prints ours / zint.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "barcode/pdf417/Pdf417Param.h"

#include "PeerComparison.h"
#include "ZintPeer.h"

namespace {

// Encodes one fixed list of strings in full on every iteration, once through the PDF417Initialize,
// PDF417Encode and PDF417Terminate sequence and once through zint. The list comes from a generator
// with a constant seed and is kept in a static, so both sides see the same bytes in the same
// order. Ours sets up and tears down its parameter block for each input, so that work is timed
// along with the encoding.
const std::vector<std::string>& Inputs() {
    static const std::vector<std::string> inputs = [] {
        std::mt19937 rng(417);
        const std::string text = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789,.-:/";
        std::vector<std::string> out;
        for (int i = 0; i < 500; ++i) {
            // The 1 + rules out empty inputs. Multiples of ten are even, so the inputs of up to
            // 700 bytes fall only in cases 0 and 2, digits and raw bytes.
            const int length = 1 + static_cast<int>(rng() % (i % 10 == 0 ? 700 : 200));
            std::string s;
            for (int k = 0; k < length; ++k) {
                switch (i % 4) {
                    case 0:
                        s += static_cast<char>('0' + rng() % 10);
                        break;
                    case 1:
                        s += text[rng() % text.size()];
                        break;
                    case 2:
                        s += static_cast<char>(rng() % 256);
                        break;
                    default:
                        // Runs of 16 alternate between lower-case letters and digits: k = 20 gives
                        // 20 / 16 = 1, which is odd, so a digit.
                        s += (k / 16) % 2 ? static_cast<char>('0' + rng() % 10) : text[rng() % 26];
                        break;
                }
            }
            out.push_back(std::move(s));
        }
        return out;
    }();
    return inputs;
}

void Ours(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& in : Inputs()) {
            Pdf417Param p;
            p.eccLevel = 2;
            p.columns = 10;
            p.data = in.data();
            // The length goes along explicitly because the raw bytes of case 2 can include zeros.
            p.length = static_cast<int64_t>(in.size());
            PDF417Initialize(&p);
            int16_t* out = PDF417Encode(&p);
            benchmark::DoNotOptimize(out);
            // The result is released separately from the parameter block; free accepts null, so a
            // null result needs no branch.
            std::free(out);
            PDF417Terminate(&p);
        }
    }
}

void Zint(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& in : Inputs()) {
            nuvexbench::ZintEncodeOnce(in, [&](zint_symbol& s) {
                s.symbology = BARCODE_PDF417;
                // For PDF417, zint reads option_1 as the error correction level and option_2 as
                // the number of data columns, matching eccLevel and columns in Ours. DATA_MODE
                // keeps the input as raw bytes.
                s.option_1 = 2;
                s.option_2 = 10;
                s.input_mode = DATA_MODE;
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
