#pragma once
// The object queries that pictograms, symbols and face montages answer alike.
#include <cstdint>

#include "base/CNxRect.h"
#include "base/GeometryRecords.h"

namespace ngxcore {

// Query 5 writes the rectangle made square into the tagRECT at out (when there is
// one), 22 is the layout-style kind 85, 23 is 2 while a placeholder is shown, 31 is
// 1025. False, with answer untouched, for any other query.
inline bool FigureQuery(const tagRECT& rect, bool placeholder, uint32_t code, int64_t out, int64_t& answer) {
    switch (code) {
        case 5:
            if (auto* r = reinterpret_cast<tagRECT*>(out)) {
                tagRECT square = rect;
                CNxRect::SquareRect(&square);
                *r = square;
            }
            answer = 1;
            return true;
        case 22:
            answer = 85;
            return true;
        case 23:
            if (!placeholder) return false;
            answer = 2;
            return true;
        case 31:
            answer = 1025;
            return true;
        default:
            return false;
    }
}

}  // namespace ngxcore
