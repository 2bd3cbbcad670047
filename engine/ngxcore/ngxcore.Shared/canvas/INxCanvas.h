#pragma once
// The canvas as the engine document and the object bridge see it.
#include <memory>
#include <string>

#include "base/CSize.h"
#include "base/GeometryRecords.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace ngxcore {

// 0 is the text mode (logical units are device units); any other value is
// the anisotropic mode with independent window and viewport extents.
enum NxCanvasMappingMode : int {
    NxCanvasMappingModeText = 0,
    NxCanvasMappingModeAnisotropic = 1,
};

class INxCanvas {
public:
    virtual ~INxCanvas() = default;

    virtual bool Attach(cairo_t* context, tagSIZE size, float scale) = 0;
    virtual cairo_t* Detach() = 0;
    virtual cairo_surface_t* GetPrintingImage() = 0;
    virtual CSize SetWindowExt(tagSIZE extent) = 0;
    virtual CSize SetWindowExt(int cx, int cy) = 0;
    virtual CSize SetViewportExt(tagSIZE extent) = 0;
    virtual CSize SetViewportExt(int cx, int cy) = 0;
    virtual tagPOINT SetWindowOrg(int x, int y) = 0;
    virtual tagPOINT SetViewportOrg(int x, int y) = 0;
    virtual NxCanvasMappingMode SetMapMode(NxCanvasMappingMode mode) = 0;
    virtual void DPtoLP(tagPOINT* points, int count) = 0;
    virtual void DPtoLP(tagRECT* rect) = 0;
    virtual void DPtoLP(tagSIZE* size) = 0;
    virtual void LPtoDP(tagPOINT* points, int count) = 0;
    virtual void LPtoDP(tagRECT* rect) = 0;
    virtual void LPtoDP(tagSIZE* size) = 0;
    virtual bool GetCaretPos(tagPOINT* point) = 0;
    virtual bool GetCaretSize(tagSIZE* size) = 0;
    virtual void InvalidateRect(tagRECT rect) = 0;
    virtual void ValidateRect() = 0;
    virtual int GetClipBox(tagRECT* rect) = 0;
    virtual int GetClipBoxDevice(tagRECT* rect) = 0;
    virtual void DrawDragRect(const tagRECT* rect, tagSIZE size, const tagRECT* lastRect,
                              tagSIZE lastSize) = 0;
    virtual void SetRubberBandStyle(bool on, unsigned colour) = 0;
};

// Makes a canvas; with two empty names it has no surface yet and is meant
// to be attached to a drawing context. Null only when making it failed.
std::unique_ptr<INxCanvas> CreateCanvas(std::u16string name1, std::u16string name2, std::u16string mode);
std::unique_ptr<INxCanvas> CreateCanvas(std::string name1, std::string name2, std::string mode);

}  // namespace ngxcore
