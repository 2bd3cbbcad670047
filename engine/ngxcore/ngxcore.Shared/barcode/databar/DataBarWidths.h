#pragma once
// The element-width routine shared by every DataBar family: it turns a value
// into the widths of one odd or even element set.
#include <cstdint>

namespace ngxcore {

// C(n, r) in 32-bit arithmetic, dividing as it multiplies so that the
// intermediate products stay small.
int32_t DataBarCombinations(int32_t n, int32_t r);

// widths receives `elements` widths that add up to `modules`, none wider than
// maxWidth; with noNarrow 0 at least one of them is 1 module wide.
void GetDataBarWidths(int32_t value, int32_t modules, int32_t elements, int32_t maxWidth, int noNarrow,
                      int8_t* widths);

}  // namespace ngxcore

namespace ngxcore {

// One character group of a DataBar character set, in the standard's terms.
struct DataBarCharGroup {
    int64_t highest;  // last value of the group
    int64_t first;    // first value of the group
    int8_t oddModules;
    int8_t evenModules;
    int8_t oddWidest;
    int8_t evenWidest;
    int16_t oddCombinations;
    int16_t evenCombinations;
};

// The first of `count` groups whose highest value is at least value; the last
// group when none is.
const DataBarCharGroup& FindDataBarCharGroup(const DataBarCharGroup* groups, int count, int64_t value);

// The 2 x `elements` (at most 8) widths of one character, odd and even elements
// interleaved, odd first: the odd set of oddValue and the even set of
// evenValue, each within the group's modules and widest element; the noNarrow
// flags as for GetDataBarWidths.
void GetDataBarCharacterWidths(const DataBarCharGroup& g, int32_t oddValue, int32_t evenValue,
                               int32_t elements, int oddNoNarrow, int evenNoNarrow, int8_t* widths);

// The same for a character value looked up in `count` groups: its offset in
// its group divided by the group's even combinations gives the odd set, the
// remainder the even set.
void GetDataBarValueWidths(const DataBarCharGroup* groups, int count, int64_t value, int32_t elements,
                           int oddNoNarrow, int evenNoNarrow, int8_t* widths);

}  // namespace ngxcore
