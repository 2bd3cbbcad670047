#include <gtest/gtest.h>

#include "DataBarTestSupport.h"
#include "barcode/databar/DataBarExpandedCompaction.h"

namespace ngxcore::test {
namespace {

std::string Bits(uint32_t value, int count)
{
    std::string s;
    for (int i = count - 1; i >= 0; --i) s += (value >> i) & 1 ? '1' : '0';
    return s;
}

std::string WriterBits(const DataBarBitWriter& w)
{
    std::string s;
    for (int i = 0; i < w.codewordCount; ++i) s += Bits(static_cast<uint16_t>(w.codewords[i]), 12);
    return s + Bits(static_cast<uint32_t>(w.accumulator), w.pendingBits);
}

// The bits that the general-purpose field adds after a header of headerBits.
std::string FieldBits(const std::string& field, int headerBits = 5, bool stacked = false, int64_t* rc = nullptr)
{
    DataBarBitWriter w;
    w.Append(0, headerBits);
    const int64_t result = DataBar_Expanded_SetCompactionValue(reinterpret_cast<const uint8_t*>(field.data()),
                                                               static_cast<int64_t>(field.size()), w, stacked);
    if (rc) *rc = result;
    return WriterBits(w).substr(static_cast<size_t>(headerBits));
}

struct Codewords {
    int64_t rc = 0;
    int64_t checkDigit = -1;
    std::vector<int> values;
    std::string bits;
};

Codewords Encode(const std::string& data, int16_t checkDigitMode = 1, int16_t variant = 0, int16_t linkage = 0)
{
    DataBarParam p;
    p.family = 2;
    p.variant = variant;
    p.checkDigitMode = checkDigitMode;
    p.linkage = linkage;
    p.data = reinterpret_cast<const uint8_t*>(data.data());
    p.length = static_cast<int64_t>(data.size());
    p.checkDigit = -1;
    DataBarBitWriter w;
    Codewords out;
    out.rc = DataBarExpandedEncodeData(p, w);
    out.checkDigit = p.checkDigit;
    for (int i = 0; i < w.codewordCount; ++i) out.values.push_back(w.codewords[i]);
    out.bits = WriterBits(w);
    return out;
}

// Alphanumeric characters as the tests spell them.
std::string A(char c) { return Bits(static_cast<uint32_t>(c - 33), 6); }
std::string D5(int d) { return Bits(static_cast<uint32_t>(d + 5), 5); }
std::string Pair(int a, int b) { return Bits(static_cast<uint32_t>(a * 11 + b + 8), 7); }
const std::string kToAlpha = "0000";
const std::string kToNumeric = "000";
const std::string kToIso = "00100";
const std::string kFnc1 = "01111";

TEST(DataBarExpandedCompaction, ModeChanges)
{
    const struct {
        std::string field;
        std::string bits;
    } cases[] = {
        {"1234", Pair(1, 2) + Pair(3, 4) + "0000"},
        {"A123456B", kToAlpha + A('A') + kToNumeric + Pair(1, 2) + Pair(3, 4) + Pair(5, 6) + kToAlpha + A('B')},
        {"A12345B", kToAlpha + A('A') + D5(1) + D5(2) + D5(3) + D5(4) + D5(5) + A('B')},
        {"A1234", kToAlpha + A('A') + kToNumeric + Pair(1, 2) + Pair(3, 4) + "0000"},
        {"A123", kToAlpha + A('A') + D5(1) + D5(2) + D5(3)},
        {Fnc1("12|A"), Pair(1, 2) + "0000" + kFnc1 + kToAlpha + A('A')},
        {Fnc1("A12|B"), kToAlpha + A('A') + kToNumeric + Pair(1, 2) + "0000" + kFnc1 + kToAlpha + A('B')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(FieldBits(c.field), c.bits);
    }
}

}  // namespace
}  // namespace ngxcore::test
