#pragma once
// How a document wants selection handles drawn.
#include <cstdint>

#include "base/GeometryRecords.h"

namespace ngxcore {

struct _HandleStyle {
    tagSIZE size;          // half-extent in logical units (the document's handle size)
    bool bRound;           // ellipses instead of rectangles
    int32_t width;         // outline width
    uint32_t frameColor;   // outline of the first eight handles
    uint32_t frameColor2;  // outline of the further handles
    uint32_t brushColor;   // fill of the first eight handles
    uint32_t brushColor2;  // fill of the further handles
    bool bHide;            // hide the first eight handles
    bool bHide2;           // hide the further handles
};

}  // namespace ngxcore
