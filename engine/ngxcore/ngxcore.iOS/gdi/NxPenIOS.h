#pragma once
// The platform pen: the attributes the canvas strokes with.
#include "gdi/NxPenBase.h"

namespace ngxcore {

class NxPenIOS : public NxPenBase {
public:
    // The null pen, width 1, black, geometric.
    NxPenIOS();
    NxPenIOS(int style, int width, unsigned colour);
    NxPenIOS(int style, int width, tagLOGBRUSH* brush);

    bool CreatePenIndirect(tagLOGPEN* pen) override;
    bool CreatePen(int style, int width, unsigned colour) override;
    bool CreatePen(int style, int width, tagLOGBRUSH* brush, int styleCount, const unsigned* styles) override;
    bool GetLogPen(tagLOGPEN* pen) override;
    bool IsGeometricPen() override { return geometric_; }

    void SetPenInternal(int style, int width, unsigned colour);
    // The brush of a geometric pen.
    const tagLOGBRUSH& GetPenBrush() const { return brush_; }

private:
    tagLOGPEN pen_{};
    tagLOGBRUSH brush_{};
    bool geometric_ = true;
};

}  // namespace ngxcore
