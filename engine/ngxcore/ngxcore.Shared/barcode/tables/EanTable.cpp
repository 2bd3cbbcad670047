/*
 * Holds the EAN/UPC digit patterns and number-set choices, and expands UPC-E numbers to UPC-A.
 * Only the set A widths are written out as digit shapes; the bit patterns of all three sets are
 * generated from them at compile time, so a change to a width reaches every set.
 */
#include "barcode/tables/EanTable.h"

namespace ngxcore {

// Each row adds up to 7 modules. The extern declaration in the header gives this constant external
// linkage, and constexpr lets BuildPatterns read it.
constexpr uint8_t kEanSetAWidths[10][4] = {
    {3, 2, 1, 1}, {2, 2, 2, 1}, {2, 1, 2, 2}, {1, 4, 1, 1}, {1, 1, 3, 2},
    {1, 2, 3, 1}, {1, 1, 1, 4}, {1, 3, 1, 2}, {1, 2, 1, 3}, {3, 1, 1, 2},
};

namespace {
// Seven modules from four widths; the first element is a bar when barFirst.
constexpr uint8_t ModulesOf(const uint8_t (&w)[4], bool reversed, bool barFirst) {
    // Digit 0 in set A has widths 3, 2, 1, 1 with a space first, so modules 3, 4 and 6 are bars:
    // 0x58. Reversed, as set B, it gives 0x72; bar first, as set C, 0x27.
    uint8_t bits = 0;
    int module = 0;
    for (int e = 0; e < 4; ++e) {
        const int width = w[reversed ? 3 - e : e];
        const bool bar = (e % 2 == 0) == barFirst;
        for (int i = 0; i < width; ++i, ++module)
            if (bar) bits |= static_cast<uint8_t>(1u << module);
    }
    return bits;
}

struct EanPatterns {
    uint8_t p[10][3];
};

constexpr EanPatterns BuildPatterns() {
    EanPatterns t{};
    for (int d = 0; d < 10; ++d) {
        t.p[d][kEanSetA] = ModulesOf(kEanSetAWidths[d], false, false);
        t.p[d][kEanSetB] = ModulesOf(kEanSetAWidths[d], true, false);
        t.p[d][kEanSetC] = ModulesOf(kEanSetAWidths[d], false, true);
    }
    return t;
}
constexpr EanPatterns kPatterns = BuildPatterns();
}  // namespace

const uint8_t tblEAN[10][3] = {
    {kPatterns.p[0][0], kPatterns.p[0][1], kPatterns.p[0][2]},
    {kPatterns.p[1][0], kPatterns.p[1][1], kPatterns.p[1][2]},
    {kPatterns.p[2][0], kPatterns.p[2][1], kPatterns.p[2][2]},
    {kPatterns.p[3][0], kPatterns.p[3][1], kPatterns.p[3][2]},
    {kPatterns.p[4][0], kPatterns.p[4][1], kPatterns.p[4][2]},
    {kPatterns.p[5][0], kPatterns.p[5][1], kPatterns.p[5][2]},
    {kPatterns.p[6][0], kPatterns.p[6][1], kPatterns.p[6][2]},
    {kPatterns.p[7][0], kPatterns.p[7][1], kPatterns.p[7][2]},
    {kPatterns.p[8][0], kPatterns.p[8][1], kPatterns.p[8][2]},
    {kPatterns.p[9][0], kPatterns.p[9][1], kPatterns.p[9][2]},
};

// Rows 1 to 9 are the bitwise complements of the same rows of tblzsupce; row 0 is not.
const uint8_t tblffc[10][6] = {
    {0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 1, 1}, {0, 0, 1, 1, 0, 1}, {0, 0, 1, 1, 1, 0}, {0, 1, 0, 0, 1, 1},
    {0, 1, 1, 0, 0, 1}, {0, 1, 1, 1, 0, 0}, {0, 1, 0, 1, 0, 1}, {0, 1, 0, 1, 1, 0}, {0, 1, 1, 0, 1, 0},
};

const uint8_t tblzsupce[10][6] = {
    {1, 1, 1, 0, 0, 0}, {1, 1, 0, 1, 0, 0}, {1, 1, 0, 0, 1, 0}, {1, 1, 0, 0, 0, 1}, {1, 0, 1, 1, 0, 0},
    {1, 0, 0, 1, 1, 0}, {1, 0, 0, 0, 1, 1}, {1, 0, 1, 0, 1, 0}, {1, 0, 1, 0, 0, 1}, {1, 0, 0, 1, 0, 1},
};

// Each row is its own index in binary: 2 gives {1, 0}, set B then set A.
const uint8_t tblIsbn2[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};

const uint8_t tblIsbn5[10][5] = {
    {1, 1, 0, 0, 0}, {1, 0, 1, 0, 0}, {1, 0, 0, 1, 0}, {1, 0, 0, 0, 1}, {0, 1, 1, 0, 0},
    {0, 0, 1, 1, 0}, {0, 0, 0, 1, 1}, {0, 1, 0, 1, 0}, {0, 1, 0, 0, 1}, {0, 0, 1, 0, 1},
};

void ExpandUpcE(const uint8_t* e, uint8_t* a) {
    // The branches below write only the positions that carry a digit, so the zeros must be in
    // place first. The two arrays must therefore not overlap.
    for (int i = 0; i < 11; ++i) a[i] = 0;
    a[1] = e[0];
    a[2] = e[1];
    // The last digit tells where the suppressed zeros go. 123450 becomes 01200000345, 123453
    // becomes 01230000045 and 123454 becomes 01234000005.
    switch (e[5]) {
        case 0:
        case 1:
        case 2:
            a[3] = e[5];
            a[8] = e[2];
            a[9] = e[3];
            a[10] = e[4];
            break;
        case 3:
            a[3] = e[2];
            a[9] = e[3];
            a[10] = e[4];
            break;
        case 4:
            a[3] = e[2];
            a[4] = e[3];
            a[10] = e[4];
            break;
        // For 5 to 9 the last digit is itself the final digit of the number: 123457 becomes
        // 01234500007.
        default:
            a[3] = e[2];
            a[4] = e[3];
            a[5] = e[4];
            a[10] = e[5];
            break;
    }
}

}  // namespace ngxcore
