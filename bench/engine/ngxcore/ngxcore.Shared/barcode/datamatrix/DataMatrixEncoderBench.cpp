// Our Data Matrix encoder against libdmtx and zint on the same 400 inputs of
// mixed content and length, each peer in its automatic encodation; prints
// ours / peer.
#include <benchmark/benchmark.h>
#include <dmtx.h>
#include <zint.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "barcode/datamatrix/DataMatrixEncoder.h"

#include "PeerComparison.h"
#include "ZintPeer.h"

namespace {

const std::vector<std::string>& Inputs() {
    static const std::vector<std::string> inputs = [] {
        // A fixed seed makes all three encoders, and every run, work on the same 400 strings.
        std::mt19937 rng(16022);
        const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789";
        const std::string text = "abcdefghijklmnopqrstuvwxyz ABC 0123456789,.-";
        std::vector<std::string> out;
        for (int i = 0; i < 400; ++i) {
            // Every tenth input may reach 600 characters, the rest 120. A multiple of ten is also
            // a multiple of five, so the long ones are always pure digits.
            const int length = 1 + static_cast<int>(rng() % (i % 10 == 0 ? 600 : 120));
            std::string s;
            for (int k = 0; k < length; ++k) {
                switch (i % 5) {
                    case 0:
                        s += static_cast<char>('0' + rng() % 10);
                        break;
                    case 1:
                        s += upper[rng() % upper.size()];
                        break;
                    case 2:
                        s += text[rng() % text.size()];
                        break;
                    case 3:
                        // Runs of ten alternate, letters for k from 0 to 9, digits from 10 to 19
                        // and so on, which makes an encoder switch encodation within one symbol.
                        s += (k / 10) % 2 ? static_cast<char>('0' + rng() % 10) : text[rng() % 26];
                        break;
                    default: {
                        // Bytes without the escape byte, which our encoder reads
                        // as the start of an escape pair.
                        const int b = static_cast<int>(rng() % 255);
                        // The 255 draws map onto every byte value but 27: 26 stays 26, 27 becomes
                        // 28 and 254 becomes 255. Zero bytes can occur, so these inputs must
                        // travel with their length, never as C strings.
                        s += static_cast<char>(b >= 27 ? b + 1 : b);
                        break;
                    }
                }
            }
            out.push_back(s);
        }
        return out;
    }();
    return inputs;
}

void Ours(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& in : Inputs()) {
            ngxcore::DataMatrixParam p;
            p.data = reinterpret_cast<const uint8_t*>(in.data());
            p.length = static_cast<int64_t>(in.size());
            // Initialize comes after data and length are set and before Encode; Terminate ends
            // each round, once the returned matrix has been freed on its own.
            ngxcore::DataMatrixInitialize(&p);
            int16_t* m = ngxcore::DataMatrixEncode(&p);
            benchmark::DoNotOptimize(m);
            std::free(m);
            ngxcore::DataMatrixTerminate(&p);
        }
    }
}

void Libdmtx(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& in : Inputs()) {
            DmtxEncode* enc = dmtxEncodeCreate();
            dmtxEncodeSetProp(enc, DmtxPropScheme, DmtxSchemeAutoBest);
            // Libdmtx also draws the symbol into an image, so one pixel per module and no margin
            // keep that extra work small.
            dmtxEncodeSetProp(enc, DmtxPropModuleSize, 1);
            dmtxEncodeSetProp(enc, DmtxPropMarginSize, 0);
            // The library takes a pointer to non-const bytes, hence a copy of the shared input for
            // each call.
            std::string copy = in;
            benchmark::DoNotOptimize(dmtxEncodeDataMatrix(enc, static_cast<int>(copy.size()),
                                                          reinterpret_cast<unsigned char*>(copy.data())));
            dmtxEncodeDestroy(&enc);
        }
    }
}

void Zint(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& in : Inputs()) {
            nuvexbench::ZintEncodeOnce(in, [&](zint_symbol& s) {
                s.symbology = BARCODE_DATAMATRIX;
                s.input_mode = DATA_MODE;
                // Keeps zint to square symbols; without it the automatic choice could be a
                // rectangular one.
                s.option_3 = DM_SQUARE;
            });
        }
    }
}

BENCHMARK(Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(Libdmtx)->Unit(benchmark::kMillisecond);
BENCHMARK(Zint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return nuvexbench::RunAgainstPeers(argc, argv,
                                       {{"Ours", "Libdmtx", "ours / libdmtx"}, {"Ours", "Zint", "ours / zint"}});
}
