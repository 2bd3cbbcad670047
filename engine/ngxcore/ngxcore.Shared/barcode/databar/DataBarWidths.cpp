/*
 * Maps a character value to element widths by counting combinations instead of storing them. A
 * lookup finds the value's group, the offset in that group is split into an odd and an even set
 * number, and GetDataBarWidths turns each number into widths that are then interleaved.
 */
#include "barcode/databar/DataBarWidths.h"

namespace ngxcore {

int32_t DataBarCombinations(int32_t n, int32_t r) {
    int32_t minDenom = r;
    int32_t maxDenom = n - r;
    if (n - r <= r) {
        minDenom = n - r;
        maxDenom = r;
    }
    int32_t value = 1;
    int32_t j = 1;
    for (int32_t i = n; i > maxDenom; --i) {
        // Each division is exact, because a product of j consecutive integers is divisible by j!.
        // C(7, 2) runs 7 / 1 = 7, then 42 / 2 = 21.
        value *= i;
        if (j <= minDenom) {
            value /= j;
            ++j;
        }
    }
    for (; j <= minDenom; ++j) value /= j;
    return value;
}

void GetDataBarWidths(int32_t value, int32_t modules, int32_t elements, int32_t maxWidth, int noNarrow,
                      int8_t* widths) {
    if (elements < 2) {
        widths[0] = static_cast<int8_t>(modules);
        return;
    }
    uint32_t narrowMask = 0;
    int32_t e = 0;
    for (; e < elements - 1; ++e) {
        int32_t w = 1;
        narrowMask |= 1u << e;
        for (;;) {
            // Counts the ways to share the modules left after width w among the remaining
            // elements, at least 1 each.
            int32_t sub = DataBarCombinations(modules - w - 1, elements - e - 2);
            // No element so far is narrow, so patterns whose remaining elements are all 2 or wider
            // are taken out.
            if (noNarrow == 0 && narrowMask == 0 && modules - w - (elements - e - 1) >= elements - e - 1) {
                sub -= DataBarCombinations(modules - w - (elements - e), elements - e - 2);
            }
            if (elements - e - 1 > 1) {
                int32_t less = 0;
                // Removes patterns in which a remaining element is x modules wide, beyond the
                // limit; the factor below covers each place it could take.
                for (int32_t x = modules - w - (elements - e - 2); x > maxWidth; --x) {
                    less += DataBarCombinations(modules - w - x - 1, elements - e - 3);
                }
                sub -= less * (elements - 1 - e);
            } else if (modules - w > maxWidth) {
                --sub;
            }
            // The value skips whole blocks of patterns until it falls inside one. For 5 modules in
            // 4 elements, value 3 skips the three patterns that start with 1 and gives 2, 1, 1, 1.
            if (value - sub < 0) break;
            value -= sub;
            ++w;
            narrowMask &= ~(1u << e);
        }
        widths[e] = static_cast<int8_t>(w);
        modules -= w;
    }
    // The last element takes what is left, which keeps the sum equal to the requested modules.
    widths[e] = static_cast<int8_t>(modules);
}

}  // namespace ngxcore

namespace ngxcore {

const DataBarCharGroup& FindDataBarCharGroup(const DataBarCharGroup* groups, int count, int64_t value) {
    for (int i = 0; i < count - 1; ++i) {
        // Relies on the groups being sorted by rising highest value.
        if (groups[i].highest >= value) return groups[i];
    }
    return groups[count - 1];
}

void GetDataBarCharacterWidths(const DataBarCharGroup& g, int32_t oddValue, int32_t evenValue,
                               int32_t elements, int oddNoNarrow, int evenNoNarrow, int8_t* widths) {
    int8_t odd[8], even[8];
    GetDataBarWidths(oddValue, g.oddModules, elements, g.oddWidest, oddNoNarrow, odd);
    GetDataBarWidths(evenValue, g.evenModules, elements, g.evenWidest, evenNoNarrow, even);
    for (int32_t i = 0; i < elements; ++i) {
        widths[2 * i] = odd[i];
        widths[2 * i + 1] = even[i];
    }
}

void GetDataBarValueWidths(const DataBarCharGroup* groups, int count, int64_t value, int32_t elements,
                           int oddNoNarrow, int evenNoNarrow, int8_t* widths) {
    const DataBarCharGroup& g = FindDataBarCharGroup(groups, count, value);
    const int64_t v = value - g.first;
    // Outside value 200 has offset 39 in the group starting at 161; with 10 even combinations that
    // is odd set 3 and even set 9.
    GetDataBarCharacterWidths(g, static_cast<int32_t>(v / g.evenCombinations),
                              static_cast<int32_t>(v % g.evenCombinations), elements, oddNoNarrow,
                              evenNoNarrow, widths);
}

}  // namespace ngxcore
