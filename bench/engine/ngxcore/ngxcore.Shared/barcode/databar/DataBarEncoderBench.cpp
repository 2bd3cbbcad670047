// Our DataBar encoder against zint on the same GTINs and element strings, one
// symbol per iteration; prints ours / peer for each form.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "barcode/databar/DataBarEncoder.h"

#include "PeerComparison.h"
#include "ZintPeer.h"

namespace {

// Each input is held in both spellings, built once from the same random digits, so neither encoder
// pays for the conversion while it is timed.
struct Input {
    std::string ours;  // our element string, FNC1 as ESC "1"
    std::string peer;  // zint's, AIs in brackets
};

std::string Digits(std::mt19937& rng, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + rng() % 10);
    return s;
}

const std::vector<Input>& Gtins() {
    static const std::vector<Input> inputs = [] {
        std::mt19937 rng(7);
        std::vector<Input> out;
        for (int i = 0; i < 200; ++i) {
            // These are 13 digits without a check digit, which each encoder adds for itself. The
            // first digit is 0 or 1 because DataBar Limited accepts no other.
            const std::string g = (i % 2 ? "0" : "1") + Digits(rng, 12);
            out.push_back({"01" + g, g});
        }
        return out;
    }();
    return inputs;
}

const std::vector<Input>& ElementStrings() {
    static const std::vector<Input> inputs = [] {
        std::mt19937 rng(11);
        const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-./";
        std::vector<Input> out;
        for (int i = 0; i < 200; ++i) {
            const std::string gtin = "9" + Digits(rng, 12);
            int sum = 0;
            // GTIN weights run 3, 1, 3 and so on from the left. For 9 followed by twelve zeros the
            // sum is 27 and the check digit 10 - 7 = 3; the outer remainder turns 10 into 0 when
            // the sum is a multiple of ten.
            for (int k = 0; k < 13; ++k) sum += (gtin[k] - '0') * (k % 2 == 0 ? 3 : 1);
            const std::string gtin14 = gtin + static_cast<char>('0' + (10 - sum % 10) % 10);
            switch (i % 3) {
                case 0: {
                    const std::string w = Digits(rng, 6);
                    // Identifier 01 has a fixed length, so the next one can follow it directly,
                    // with no FNC1 between them.
                    out.push_back({"01" + gtin14 + "3103" + w, "[01]" + gtin14 + "[3103]" + w});
                    break;
                }
                case 1: {
                    const std::string batch = Digits(rng, 1 + static_cast<int>(rng() % 12));
                    out.push_back({"01" + gtin14 + "10" + batch, "[01]" + gtin14 + "[10]" + batch});
                    break;
                }
                default: {
                    std::string t;
                    // The length, 1 to 20, is drawn once in the loop's first clause, before any
                    // character.
                    for (int k = 0, n = 1 + static_cast<int>(rng() % 20); k < n; ++k)
                        t += text[rng() % text.size()];
                    out.push_back({"90" + t, "[90]" + t});
                    break;
                }
            }
        }
        return out;
    }();
    return inputs;
}

void Ours(benchmark::State& state, int64_t family, int16_t variant, const std::vector<Input>* inputs) {
    for (auto _ : state) {
        for (const Input& in : *inputs) {
            ngxcore::DataBarParam p;
            p.family = family;
            p.variant = variant;
            // Four columns go with the two pairs per row that zint gets for the stacked expanded
            // form.
            p.expandedColumns = 4;
            // Family 2 gets element strings that already carry their check digit; the other
            // families get 13 digits and need it added.
            p.checkDigitMode = family == 2 ? 0 : 1;
            p.data = reinterpret_cast<const uint8_t*>(in.ours.data());
            p.length = static_cast<int64_t>(in.ours.size());
            int16_t* out = ngxcore::DataBarEncode(&p);
            benchmark::DoNotOptimize(out);
            std::free(out);
        }
    }
}

void Zint(benchmark::State& state, int symbology, int option2, const std::vector<Input>* inputs) {
    for (auto _ : state) {
        for (const Input& in : *inputs) {
            nuvexbench::ZintEncodeOnce(in.peer, [&](zint_symbol& s) {
                s.symbology = symbology;
                s.option_2 = option2;
            });
        }
    }
}

const struct Form {
    const char* name;
    int64_t family;
    int16_t variant;
    int symbology;
    int option2;  // zint's pairs per row
    // A function rather than a vector, so the inputs are not built during static initialisation.
    const std::vector<Input>& (*inputs)();
} kForms[] = {
    {"omni", 0, 0, BARCODE_DBAR_OMN, 0, Gtins},
    {"stacked-omni", 0, 3, BARCODE_DBAR_OMNSTK, 0, Gtins},
    {"limited", 1, 0, BARCODE_DBAR_LTD, 0, Gtins},
    {"expanded", 2, 0, BARCODE_DBAR_EXP, 0, ElementStrings},
    {"expanded-stacked", 2, 1, BARCODE_DBAR_EXPSTK, 2, ElementStrings},
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<nuvexbench::PeerPair> pairs;
    for (const Form& f : kForms) {
        const std::string ours = std::string(f.name) + "/ours";
        const std::string zint = std::string(f.name) + "/zint";
        // Calling inputs() here builds the strings before any timing starts. The address stays
        // good for the whole run because it is that of a function-local static, and passing a
        // pointer keeps the 200 strings from being copied into the registration.
        benchmark::RegisterBenchmark(ours.c_str(), Ours, f.family, f.variant, &f.inputs())
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(zint.c_str(), Zint, f.symbology, f.option2, &f.inputs())
            ->Unit(benchmark::kMicrosecond);
        // The pair repeats the two names just registered, which is how the ratio finds its
        // results.
        pairs.push_back({ours, zint, std::string(f.name) + ": ours / zint"});
    }
    return nuvexbench::RunAgainstPeers(argc, argv, pairs);
}
