/*
 * Runs ExpandUpcE on six digit values and compares the eleven it writes, which start with 0 and
 * include no check digit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "barcode/tables/EanTable.h"

namespace {

// One case for each way the last UPC-E digit places the others.
TEST(EanTable, ExpandUpcEByTheLastDigit) {
    // In 123452 the final 2 moves behind 12, and four zeros follow before 345: 0 12 2 0000 345.
    const struct {
        const char* upcE;
        const char* upcA;
    } cases[] = {
        {"123450", "01200000345"}, {"123452", "01220000345"}, {"123453", "01230000045"},
        {"123454", "01234000005"}, {"123455", "01234500005"}, {"123459", "01234500009"},
    };
    for (const auto& c : cases) {
        uint8_t e[6], a[11];
        for (int i = 0; i < 6; ++i) e[i] = static_cast<uint8_t>(c.upcE[i] - '0');
        ngxcore::ExpandUpcE(e, a);
        std::string text;
        for (uint8_t d : a) text += static_cast<char>('0' + d);
        EXPECT_EQ(text, c.upcA) << c.upcE;
    }
}

}  // namespace
