#pragma once
// The outline picture renderer: one picture code of an outline data file,
// sized for a rectangle and turned by a quarter turn, as polygon lists, one
// per colour layer.
#include <cstdint>

#include "base/GeometryRecords.h"
#include "fonttool/PhPath.h"  // DCTM, the one transformation record of the font tools
#include "fontplatform/FontPlatform.h"
#include "rasteriser/FrTypes.h"

namespace ngxcore {

struct tagPolygonData {
    std::int32_t nCount;     // contours
    std::int32_t* lpCount;   // points per contour
    tagPOINT* lpPoint;       // every contour closed on its first point
    std::uint32_t dwColor;   // 0x00BBGGRR, 0 without a colour
};

struct tagQekPolygon {
    std::int32_t nPolygon;
    tagPolygonData** lpPolygonData;  // an entry stays null when its layer made no outline
    std::int32_t bCharOpen;
    FR_CONTEXT* lpWork;
    std::uint64_t dwCode;
    std::int32_t nLayer;
    std::int8_t cEmIndex;
    std::uint32_t nHeight, nWidth;
    HGLOBAL hShape;
    std::uint32_t dwShapeSize;
    void* lpShape;
    HGLOBAL hRom;
    void* lpRom;
    std::uint8_t cMode;
    std::int64_t lCtm[6];
    std::int16_t sBlueTop;
    std::int32_t nAngle;
};

tagQekPolygon* QekGetPolygon(int dataId, unsigned long code, const tagRECT* rect, int angle);
void QekFreePolygon(tagQekPolygon* record);
unsigned char QekGetClipartAttribute(unsigned dataId, unsigned long code);
int QekGetMaxTexture();
bool QekIsAvailable(int dataId);

// The steps of QekGetPolygon.
tagQekPolygon* InitParameter(unsigned long code, const tagRECT* rect, int angle);
bool LoadRomDataFromResource(tagQekPolygon* record, int dataId);
// False when the font's header or blue table lies outside its image.
bool INIT(tagQekPolygon* record);
int OneCharRast(tagQekPolygon* record);
void SetDotAndCtm(tagQekPolygon* record);
int SavePointData(tagQekPolygon* record, int layer);
int OneCharScanConv(tagQekPolygon* record, int layer);
void* RpSvCopy(tagQekPolygon* record, const void* data, std::uint32_t size);
void RpSvFree(tagQekPolygon* record);
bool IsRectEmpty(const tagRECT* rect);
std::int16_t GetBlueInfo(tagQekPolygon* record);
void CombineDctm(tagQekPolygon* record, const DCTM* m1, const DCTM* m2, DCTM* out);
void ChangeGray(tagQekPolygon* record, FR_COLOR_INFO* colour);
int DllMain(void* module, unsigned long reason, void* reserved);

}  // namespace ngxcore
