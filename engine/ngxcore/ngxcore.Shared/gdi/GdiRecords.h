#pragma once
// The plain records of the drawing objects, in the manner of a classic
// desktop drawing interface.
#include <cstdint>

#include "base/GeometryRecords.h"

namespace ngxcore {

struct tagLOGPEN {
    uint32_t lopnStyle;  // line style in the low four bits, ends 0x0F00, joins 0xF000, 0x10000 geometric
    tagPOINT lopnWidth;  // width in x; y is 0
    uint32_t lopnColor;  // 0x00BBGGRR
};

struct tagLOGBRUSH {
    uint32_t lbStyle;  // 0 solid, 1 null, 2 hatched, 3 pattern, 4 indexed, 5 texture, 6 to 8 other bitmaps
    uint32_t lbColor;  // 0xAABBGGRR; an alpha of 0 is opaque
    int32_t lbHatch;   // hatch style, or the number of a label's fill pattern or texture
};

struct tagBITMAP {
    int32_t bmType;  // 19778, "BM"
    int32_t bmWidth;
    int32_t bmHeight;  // always positive
    int32_t bmWidthBytes;
    uint16_t bmPlanes;
    uint16_t bmBitsPixel;
    void* bmBits;  // inside the owning bitmap's BMP image
};

struct tagLOGFONT {
    int64_t lfHeight;
    int64_t lfWidth;
    int64_t lfEscapement;
    int64_t lfOrientation;
    int64_t lfWeight;
    uint8_t lfItalic;
    uint8_t lfUnderline;
    uint8_t lfStrikeOut;
    uint8_t lfCharSet;
    uint8_t lfOutPrecision;
    uint8_t lfClipPrecision;
    uint8_t lfQuality;
    uint8_t lfPitchAndFamily;
    char16_t lfFaceName[32];
};

struct tagBITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};

struct tagRGBQUAD {
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;
};

struct tagBITMAPINFO {
    tagBITMAPINFOHEADER bmiHeader;
    tagRGBQUAD bmiColors[1];
};

}  // namespace ngxcore
