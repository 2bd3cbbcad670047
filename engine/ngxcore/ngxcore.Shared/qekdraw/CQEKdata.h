#pragma once
// Draws one built-in outline picture: the renderer's polygon lists kept as
// layers, fitted into a rectangle and filled on the canvas, centred, as two
// combined parts, as coloured clip art or as a frame border whose ends keep
// their shape. Also hands out the texture bitmaps.
#include <cstdint>
#include <list>
#include <memory>

#include "base/CRect.h"
#include "base/CSize.h"
#include "base/GeometryRecords.h"
#include "qek/QekPolygon.h"

namespace ngxcore {

class NxCanvas;
class NxBitmap;
class NxBitmapIOS;

class CPolyPolygon {
public:
    CPolyPolygon() = default;
    ~CPolyPolygon();
    CPolyPolygon(const CPolyPolygon&) = delete;
    CPolyPolygon& operator=(const CPolyPolygon&) = delete;

    bool DrawPolygon(NxCanvas* canvas);
    int GetTotalPointCount() const;
    bool CopyPolygon(const tagPolygonData* data);
    bool JointPolygon(const CPolyPolygon* other);

    std::int32_t m_nCount = 0;
    tagPOINT* m_lpPoint = nullptr;
    std::int32_t* m_lpCount = nullptr;
    std::uint32_t m_dwColor = 0;
};

class CQEKdata {
public:
    explicit CQEKdata(unsigned dataId);
    ~CQEKdata();
    CQEKdata(const CQEKdata&) = delete;
    CQEKdata& operator=(const CQEKdata&) = delete;

    bool GetPolygon(unsigned long code, const CRect& rect, int angle);
    void FreePolygonData();
    CPolyPolygon* GetPolyPolygon(int index);
    bool StretchSize();
    bool DrawPolygon(NxCanvas* canvas, long code, CRect rect, int angle);
    bool DrawPolygon(NxCanvas* canvas, long firstCode, long secondCode, CRect rect, int angle);
    bool DrawClipartPolygon(NxCanvas* canvas, long code, CRect rect, bool colourMode, int angle,
                            unsigned firstColour, unsigned secondColour);
    bool DrawFramePolygon(NxCanvas* canvas, long code, const CRect& rect, int angle, bool stretch);
    bool SavePointData();

    static CRect GetPictureRect(int count, const tagPOINT* points);
    static bool DrawOneMakePicture(NxCanvas* canvas, CPolyPolygon* layer, const CRect& rect, void* ignored);
    static void CorrectSize(int angle, const CRect& destination, const CRect& source, CPolyPolygon* layer);
    static bool LoadTextureBitmap(NxBitmap* bitmap, unsigned id);
    static int GetMaxTexture();
    static unsigned COLORREFtoRGBQUAD(unsigned colour);
    static void MovePosition(int count, tagPOINT* points, CSize offset);

    CRect m_rect;
    std::list<CPolyPolygon*> m_listPolygon;
    bool m_bValid = true;
    unsigned m_nDataID;
};

// The platform bitmap of a resource id, null when its file does not load.
std::unique_ptr<NxBitmapIOS> LoadBitmap(int id);
std::unique_ptr<NxBitmapIOS> LoadBitmap(void* module, const char* path);

}  // namespace ngxcore
