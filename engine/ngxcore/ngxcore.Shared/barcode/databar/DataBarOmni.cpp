/*
 * Encodes a GTIN value as four data characters and two finder patterns, in one row or split over
 * two. DataBarEncodeOmni divides the value into character values, gets their widths from
 * CharacterWidths, and lets a checksum over those widths choose the finders. All forms share one
 * list of 46 elements, which is then written whole or cut in the middle. For the stacked forms the
 * data rows are written first, since the separators are computed from their modules.
 */
#include "barcode/databar/DataBarOmni.h"

#include <array>

#include "barcode/databar/DataBarModuleArray.h"

namespace ngxcore {

// The outside groups cover 2841 values and the inside groups 1597. Both parts must stay in rising
// order for the lookup, and each range holds odd times even combinations, such as 80 x 10 = 800
// values for 161 to 960.
const DataBarCharGroup DataBar_Pattern::Char_Table[10] = {
    {160, 0, 12, 4, 8, 1, 161, 1},      // outside 1
    {960, 161, 10, 6, 6, 3, 80, 10},    // outside 2
    {2014, 961, 8, 8, 4, 5, 31, 34},    // outside 3
    {2714, 2015, 6, 10, 3, 6, 10, 70},  // outside 4
    {2840, 2715, 4, 12, 1, 8, 1, 126},  // outside 5
    {335, 0, 5, 10, 2, 7, 4, 84},       // inside 1
    {1035, 336, 7, 8, 4, 5, 20, 35},    // inside 2
    {1515, 1036, 9, 6, 6, 3, 48, 10},   // inside 3
    {1596, 1516, 11, 4, 8, 1, 81, 1},   // inside 4
    {0, 0, 0, 0, 0, 0, 0, 0},           // never chosen
};

const int8_t DataBar_Pattern::_cChecksumCalcWeight[32] = {
    1,  3,  9,  27, 2,  6,  18, 54,  //
    4,  12, 36, 29, 8,  24, 72, 58,  //
    16, 48, 65, 37, 32, 17, 51, 74,  //
    64, 34, 23, 69, 49, 68, 46, 59,
};

const int8_t DataBar_Pattern::_cFinderPattern[9][5] = {
    {3, 8, 2, 1, 1}, {3, 5, 5, 1, 1}, {3, 3, 7, 1, 1}, {3, 1, 9, 1, 1}, {2, 7, 4, 1, 1},
    {2, 5, 6, 1, 1}, {2, 3, 8, 1, 1}, {1, 5, 7, 1, 1}, {1, 3, 9, 1, 1},
};

namespace {

constexpr int kRowModules = 96;
constexpr int kHalfModules = 50;
// Lies just above the largest 13-digit value, so linked and unlinked values cannot overlap.
constexpr int64_t kLinkageOffset = 10000000000000;  // 10^13

using Character = std::array<int8_t, 8>;

// Character 0 and 2 are outside characters (16 modules), 1 and 3 inside ones.
Character CharacterWidths(int64_t value, bool outside) {
    Character c{};
    if (outside) {
        GetDataBarValueWidths(DataBar_Pattern::Char_Table, 5, value, 4, 1, 0, c.data());
        return c;
    }
    // Inside characters count the even set in whole odd sets.
    const DataBarCharGroup& g = FindDataBarCharGroup(DataBar_Pattern::Char_Table + 5, 4, value);
    const int64_t v = value - g.first;
    // Remainder and quotient swap roles compared with GetDataBarValueWidths. Value 400 falls in
    // the group starting at 336, so v = 64 and, with 20 odd combinations, the odd set is 4 and the
    // even set 3.
    GetDataBarCharacterWidths(g, static_cast<int32_t>(v % g.oddCombinations),
                              static_cast<int32_t>(v / g.oddCombinations), 4, 0, 1, c.data());
    return c;
}

template <size_t N>
void AppendForward(std::array<int8_t, 46>& row, int& n, const std::array<int8_t, N>& part) {
    for (int8_t w : part) row[n++] = w;
}

template <size_t N>
void AppendReversed(std::array<int8_t, 46>& row, int& n, const std::array<int8_t, N>& part) {
    for (size_t i = N; i-- > 0;) row[n++] = part[i];
}

// Returned as a std::array so that both append helpers can take a finder like a character.
std::array<int8_t, 5> Finder(int number) {
    std::array<int8_t, 5> f{};
    for (int i = 0; i < 5; ++i) f[i] = DataBar_Pattern::_cFinderPattern[number][i];
    return f;
}

// The stacked separator: where the rows differ it continues the alternation of
// the module before, so no light or dark run grows across both rows.
void StackedSeparator(const int16_t* top, const int16_t* bottom, int16_t* out) {
    int16_t previous = 0;
    for (int i = 0; i < kHalfModules; ++i) {
        // Where both rows agree the separator takes the opposite colour. Where they differ it
        // depends on the module just written, so the loop has to run from left to right.
        out[i] = static_cast<int16_t>(top[i] == bottom[i] ? 1 - top[i] : 1 - previous);
        previous = out[i];
    }
}

// Complement of the row, but over the 13 modules of a finder next to the
// separator each light run turns into alternating dark and light.
void FinderSeparator(const int16_t* row, int finderStart, int16_t* out) {
    for (int i = 0; i < kHalfModules; ++i) out[i] = static_cast<int16_t>(1 - row[i]);
    bool flag = true;
    // The flag starts as dark and every dark module of the row sets it again, so a light run of
    // three gives dark, light, dark.
    for (int i = finderStart; i < finderStart + 13; ++i) {
        if (row[i] == 1) {
            out[i] = 0;
            flag = true;
        } else {
            out[i] = flag ? 1 : 0;
            flag = !flag;
        }
    }
}

void ClearSeparatorEnds(int16_t* sep) {
    for (int i = 0; i < 4; ++i) {
        sep[i] = 0;
        sep[kHalfModules - 1 - i] = 0;
    }
}

}  // namespace

int16_t* DataBarEncodeOmni(DataBarParam& param, int64_t gtinValue) {
    const int64_t value = gtinValue + (param.linkage != 0 ? kLinkageOffset : 0);
    // 4537077 is 2841 x 1597, the number of outside and inside value combinations in one pair.
    // Even with the linkage offset the value stays below 4537077 squared, so the left pair remains
    // in range.
    const int64_t leftPair = value / 4537077;
    const int64_t rightPair = value % 4537077;
    const int64_t charValues[4] = {leftPair / 1597, leftPair % 1597, rightPair / 1597, rightPair % 1597};

    Character chars[4];
    int checksum = 0;
    for (int c = 0; c < 4; ++c) {
        chars[c] = CharacterWidths(charValues[c], c % 2 == 0);
        for (int j = 0; j < 8; ++j)
            checksum += chars[c][j] * DataBar_Pattern::_cChecksumCalcWeight[8 * c + j];
    }
    int s = checksum % 79;
    // The 79 remainders are spread over 9 x 9 = 81 finder pairs by skipping 8 and 72, the pairs
    // (0, 8) and (8, 0). The second test works on the already raised value: remainder 71 becomes
    // 72, then 73, which is left finder 8 and right finder 1.
    if (s >= 8) ++s;
    if (s >= 72) ++s;
    const int leftFinder = s / 9;
    const int rightFinder = s % 9;

    // The 46 elements of the one-row form, light first.
    std::array<int8_t, 46> row{};
    int n = 0;
    row[n++] = 1;
    row[n++] = 1;
    AppendForward(row, n, chars[0]);
    AppendForward(row, n, Finder(leftFinder));
    AppendReversed(row, n, chars[1]);
    // The right half is mirrored: its inside character comes before its outside one, so the
    // printed order is 0, 1, 3, 2. The checksum above uses value order instead.
    AppendForward(row, n, chars[3]);
    AppendReversed(row, n, Finder(rightFinder));
    AppendReversed(row, n, chars[2]);
    row[n++] = 1;
    row[n++] = 1;

    DataBarModuleArray out;
    switch (param.variant) {
        case 0:
        // Both variants yield the same modules.
        case 1: {
            if (!out.Allocate(1, kRowModules)) {
                param.errorCode = databar::kErrMemory;
                return nullptr;
            }
            out.SetRowWidth(0, kRowModules);
            WriteDataBarElements(out.Modules(), row.data(), 46, false);
            param.charsPerRow = 4;
            param.rowCount = 1;
            return out.Release();
        }
        case 2:
        case 3: {
            const int rows = param.variant == 2 ? 3 : 5;
            if (!out.Allocate(rows, static_cast<size_t>(rows) * kHalfModules)) {
                param.errorCode = databar::kErrMemory;
                return nullptr;
            }
            for (int r = 0; r < rows; ++r) out.SetRowWidth(r, kHalfModules);
            int16_t* top = out.Modules();
            // The data rows take the first and last output rows, leaving one or three rows between
            // them for separators.
            int16_t* bottom = top + (rows - 1) * kHalfModules;
            // Top row: elements 1 to 23 and a dark and light module; bottom row: a
            // dark and light module and elements 24 to 46.
            const int8_t guard[2] = {1, 1};
            WriteDataBarElements(WriteDataBarElements(top, row.data(), 23, false), guard, 2, true);
            // Element 24 is dark in the one-row form, where colours alternate from light, so the
            // bottom half has to start dark to keep every element's colour. Each half is 48
            // modules plus the 2 added here.
            WriteDataBarElements(WriteDataBarElements(bottom, guard, 2, true), row.data() + 23, 23, true);
            if (rows == 3) {
                int16_t* sep = top + kHalfModules;
                StackedSeparator(top, bottom, sep);
                // Clearing comes last because the separator loop writes the ends too and carries
                // their colours inward.
                ClearSeparatorEnds(sep);
            } else {
                int16_t* upper = top + kHalfModules;
                int16_t* middle = upper + kHalfModules;
                int16_t* lower = middle + kHalfModules;
                // The left finder begins at module 18, after a guard of 2 and an outside character
                // of 16.
                FinderSeparator(top, 18, upper);
                FinderSeparator(bottom, 20, lower);
                // Mirrored, finder 3 reads 1, 1, 9, 1, 3, and its single light module between the
                // two wide dark elements is at 28. The dark separator module placed there moves
                // one to the right.
                if (rightFinder == 3) {
                    lower[28] = 0;
                    lower[29] = 1;
                }
                // Once the ends are cleared, the odd modules from 5 to 45 remain dark.
                for (int i = 0; i < kHalfModules; ++i) middle[i] = static_cast<int16_t>(i % 2);
                ClearSeparatorEnds(upper);
                ClearSeparatorEnds(middle);
                ClearSeparatorEnds(lower);
            }
            param.charsPerRow = 2;
            // Counts the data rows, while the block's header also counts the separators.
            param.rowCount = 2;
            return out.Release();
        }
        default:
            return nullptr;
    }
}

}  // namespace ngxcore
