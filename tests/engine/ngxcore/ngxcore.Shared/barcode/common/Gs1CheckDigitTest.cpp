#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "barcode/common/Gs1CheckDigit.h"

namespace {

using ngxcore::Gs1CheckDigit;

std::vector<uint8_t> Values(const std::string& digits) {
    std::vector<uint8_t> v;
    for (char c : digits) v.push_back(static_cast<uint8_t>(c - '0'));
    return v;
}

// Published GTINs of each length, the weight 3 always on the rightmost digit.
TEST(Gs1CheckDigit, MatchesKnownNumbersInBothForms) {
    const struct {
        const char* digits;
        int check;
    } cases[] = {
        {"950110153000", 3},   // EAN-13 9501101530003
        {"400638133393", 1},   // EAN-13 4006381333931
        {"03600029145", 2},    // UPC-A 036000291452
        {"9638507", 4},        // EAN-8 96385074
        {"0000000000123", 6},  // a GTIN left-padded with zeros
        {"", 0},
    };
    for (const auto& c : cases) {
        const std::string body = c.digits;
        EXPECT_EQ(Gs1CheckDigit(body.c_str(), static_cast<int>(body.size())), c.check) << body;
        const auto values = Values(body);
        EXPECT_EQ(Gs1CheckDigit(values.data(), static_cast<int>(values.size())), c.check) << body;
    }
}

}  // namespace
