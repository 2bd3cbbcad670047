// Structured append sets over many generated texts: the planning must hold
// for every member, so a set is refused before its first symbol or comes out
// whole, and zxing reads the message back from its members.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>

#include "AztecTestSupport.h"
#include "barcode/aztec/AztecWork.h"

using namespace nuvex::testing;
using ngxcore::AztecParam;

namespace {

struct SweepSetting {
    bool compact;
    int layers;
    bool givenCount;  // appendMode 2 with a wanted count, else 1
};

std::string Name(const SweepSetting& s) {
    return std::string(s.compact ? "Compact" : "FullRange") + std::to_string(s.layers) +
           (s.givenCount ? "GivenCount" : "AutomaticCount");
}

// Runs of one kind of character, so that the search changes modes often and
// the set members end anywhere in a run, a pair or a binary shift.
std::string MixedText(std::mt19937& rng, size_t length) {
    static const std::string kPunct = "!\"#$%&'()*+,-./:;<=>?[]{}";
    static const std::string kMixed = "@\\^_`|~\x01\x07\x0c\x7f";
    auto pick = [&](int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    std::string s;
    while (s.size() < length) {
        const int kind = pick(9);
        const int run = 1 + pick(8);
        for (int i = 0; i < run && s.size() < length; ++i) {
            switch (kind) {
                case 0:
                    s += static_cast<char>('A' + pick(26));
                    break;
                case 1:
                    s += static_cast<char>('a' + pick(26));
                    break;
                case 2:
                    s += static_cast<char>('0' + pick(10));
                    break;
                case 3:
                    s += ' ';
                    break;
                case 4:
                    s += kPunct[pick(static_cast<int>(kPunct.size()))];
                    break;
                case 5:
                    s += kMixed[pick(static_cast<int>(kMixed.size()))];
                    break;
                case 6:
                    s += static_cast<char>(0x80 + pick(128));
                    break;
                case 7:
                    s += pick(2) ? "\r\n" : ". ";
                    break;
                default:
                    s += pick(2) ? ", " : ": ";
                    break;
            }
        }
    }
    s.resize(length);
    return s;
}

// Reading the clean matrix as it stands keeps the sweep quick; the searching
// reader is the fallback.
Decoded DecodeFast(const AzSymbol& symbol) {
    DecodeOptions o;
    o.formats = "Aztec";
    o.pure = true;
    o.tryHarder = false;
    const Decoded d = Decode(RenderMatrix(symbol.modules, 2, 2), o);
    return d.ok ? d : DecodeAztec(symbol);
}

class AztecStructuredAppendSweep : public ::testing::TestWithParam<SweepSetting> {};

// Texts a setting; NUVEX_AZTEC_SWEEP asks for another number on a longer run.
int SweepTexts() {
    const char* n = std::getenv("NUVEX_AZTEC_SWEEP");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 1000;
}

}  // namespace

TEST_P(AztecStructuredAppendSweep, SetsAreRefusedUpFrontOrEncodedWhole) {
    const SweepSetting s = GetParam();
    const int64_t budget = ngxcore::AztecLayerBudget(s.compact, s.layers, 0);
    std::mt19937 rng(static_cast<unsigned>(1000 * s.layers + (s.compact ? 100 : 0) + (s.givenCount ? 1 : 0)));
    int whole = 0, refused = 0, failedAfter = 0, wrong = 0;
    std::map<int64_t, int> refusals;
    const int texts = SweepTexts();
    for (int t = 0; t < texts; ++t) {
        const int64_t limit = s.givenCount ? std::uniform_int_distribution<int>(2, 8)(rng) : 26;
        std::string id;
        if (std::uniform_int_distribution<int>(0, 1)(rng))
            for (int k = std::uniform_int_distribution<int>(1, 4)(rng); k > 0; --k)
                id += static_cast<char>('A' + std::uniform_int_distribution<int>(0, 25)(rng));
        // Up to somewhat more than the count can hold at about six bits a
        // character after the latches and the header, so that some texts are
        // too long.
        const int64_t header = 10 + 10 + (id.empty() ? 0 : 5 * (static_cast<int64_t>(id.size()) + 2));
        const int64_t most = std::max<int64_t>(2, (budget - header) * limit * 6 / 5 / 6);
        const size_t length = static_cast<size_t>(std::uniform_int_distribution<int64_t>(1, most)(rng));
        const std::string data = MixedText(rng, length);
        const AzRun run = EncodeAztec(data, [&](AztecParam& p) {
            p.model = s.compact ? 1 : 0;
            p.layers = static_cast<int16_t>(s.layers);
            p.appendMode = s.givenCount ? 2 : 1;
            p.symbolLimit = limit;
            p.messageId = id.c_str();
        });
        const std::string where = "text " + std::to_string(t) + " of " + std::to_string(length) + " bytes";
        if (run.error != 0 && run.symbols.empty()) {
            ++refused;
            ++refusals[run.error];
            continue;
        }
        if (run.error != 0) {
            if (++failedAfter <= 5)
                ADD_FAILURE() << where << ": error " << run.error << " after " << run.symbols.size() << " of "
                              << run.param.symbolCount << " symbols";
            continue;
        }
        std::string problem;
        if (static_cast<int64_t>(run.symbols.size()) != run.param.symbolCount)
            problem = std::to_string(run.symbols.size()) + " symbols of a set of " +
                      std::to_string(run.param.symbolCount);
        if (s.givenCount && run.param.symbolCount > limit) problem = "more symbols than the limit";
        std::string joined;
        for (size_t i = 0; i < run.symbols.size() && problem.empty(); ++i) {
            const Decoded d = DecodeFast(run.symbols[i]);
            const bool set = run.symbols.size() > 1;
            if (!d.ok)
                problem = "symbol " + std::to_string(i) + " does not decode: " + d.error;
            else if (set && (d.sequenceIndex != static_cast<int>(i) ||
                             d.sequenceSize != static_cast<int>(run.symbols.size()) || d.sequenceId != id))
                problem = "symbol " + std::to_string(i) + " has a wrong header";
            joined.append(d.bytes.begin(), d.bytes.end());
        }
        if (problem.empty() && joined != data) problem = "the joined message differs";
        if (problem.empty()) {
            ++whole;
        } else if (++wrong <= 5) {
            ADD_FAILURE() << where << ": " << problem;
        }
    }
    std::cout << Name(s) << ": " << whole << " encoded whole, " << refused << " refused up front (";
    for (const auto& [code, n] : refusals) std::cout << " " << code << " x" << n;
    std::cout << " ), " << failedAfter << " failed after symbols, " << wrong << " encoded wrong\n";
    EXPECT_EQ(failedAfter, 0);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(, AztecStructuredAppendSweep,
                         ::testing::Values(SweepSetting{true, 1, false}, SweepSetting{true, 2, false},
                                           SweepSetting{true, 3, false}, SweepSetting{true, 4, false},
                                           SweepSetting{false, 1, false}, SweepSetting{false, 2, false},
                                           SweepSetting{false, 3, false}, SweepSetting{false, 4, false},
                                           SweepSetting{true, 1, true}, SweepSetting{true, 2, true},
                                           SweepSetting{true, 3, true}, SweepSetting{true, 4, true},
                                           SweepSetting{false, 1, true}, SweepSetting{false, 2, true},
                                           SweepSetting{false, 3, true}, SweepSetting{false, 4, true}),
                         [](const ::testing::TestParamInfo<SweepSetting>& i) { return Name(i.param); });
