#pragma once
// One boundary array of a table: the column or row boundaries in grid units.
#include <libxml/tree.h>

#include <cstdint>
#include <vector>

namespace ngxcore {

class CNgxCtrl;

class CTableGrid : public std::vector<int32_t> {
public:
    // Writes or reads the array as one attribute of a space-separated list of lengths.
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store, const char* attribute);
    // Whether the array is usable for a grid of count lines: count + 1 values
    // starting at 0 and never decreasing.
    bool IsConsistent(int64_t count) const;
};

}  // namespace ngxcore
