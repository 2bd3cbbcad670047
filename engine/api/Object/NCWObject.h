#pragma once
// The API's view of one engine label object: copies of its property records,
// refreshed from the engine after each change. API objects are compared by the
// engine object they stand for, never by identity.
#include "CoreEnumerations.h"
#include "ColorPropertyIOS.h"
#include "DBMergePropertyIOS.h"
#include "DGeometry.h"
#include "DrawPropertyIOS.h"
#include "ExtraPropertyIOS.h"
#include "INgxIOS.h"
#include "INxObjIOS.h"
#include "NCWAngle.h"
#include "NCWColor.h"
#include "NCWFigureLineEdgeStyle.h"
#include "NCWFillType.h"
#include "NCWObjectEnums.h"
#include "NCWRasterImage.h"
#include "ObjectPreview.h"
#include "PosPropertyIOS.h"

#include <memory>
#include <optional>
#include <string>

class NCWCanvas;

class NCWObject {
public:
    NCWObject(std::shared_ptr<INxObjIOS> iNxObj, std::shared_ptr<INgxIOS> iNgx);
    virtual ~NCWObject() = default;

    // The runtime class name callers test against, module first.
    virtual std::string className() const { return "TVNGXWrapperMac.NCWObject"; }

    const std::shared_ptr<INgxIOS>& iNgx() const { return iNgx_; }
    const std::shared_ptr<INxObjIOS>& iNxObj() const { return iNxObj_; }
    ngxcore::INxObj* coreObject() const { return iNxObj_ ? iNxObj_->getObject() : nullptr; }

    const PosPropertyIOS& posProperty() const { return posProperty_; }
    const DrawPropertyIOS& drawProperty() const { return drawProperty_; }
    const ColorPropertyIOS& colorProperty() const { return colorProperty_; }
    const ExtraPropertyIOS& extraProperty() const { return extraProperty_; }
    const DBMergePropertyIOS& databaseProperty() const { return databaseProperty_; }

    DPoint position() const { return {posProperty_.rcPos.origin.x, posProperty_.rcPos.origin.y}; }
    void setPosition(const DPoint& point);
    // A query: re-reads the position without marking the document modified.
    DRect objRect();
    void setObjRect(const DRect& rect);

    NCWAngle angle() const { return NCWAngle::fromEngine(posProperty_.angle); }
    void setAngle(NCWAngle angle);
    bool reverse() const { return drawProperty_.bReverse; }
    void setReverse(bool on);
    NCWFillType fillMethod() const { return NCWFillType::fromEngine(drawProperty_.fillMethod); }
    // Sets the brush to match the method.
    void setFillMethod(NCWFillType method);
    // The brush style (and hatch) each fill method draws with.
    static void applyFillBrush(NCWFillType method, DrawPropertyIOS& draw);
    int64_t brushHatch() const { return drawProperty_.brushHatch; }
    // A negative hatch is refused.
    void setBrushHatch(int64_t hatch);
    // Whether the object lies within the paper's printable area (a query).
    bool inPrintRect(class NCWPaper& paper);

    // 1 when the point (logical) is on the object in select mode 0.
    virtual int64_t hitTest(const DPoint& point, INxCanvasIOS& canvas, const DSize& handleSize, CoreSelectMode mode);

    // Re-reads every record and marks the document modified.
    virtual void updateProperties();
    // Re-reads the position record only, leaving the modified flag alone.
    void updatePosition();
    void moveByDistance(const DPoint& distance);

    // Outline, arrows and colours. Line width and style re-read only the draw
    // record and colours are written without a refresh, so neither marks the
    // document modified.
    int64_t lineWidth() const { return drawProperty_.penWidth; }
    void setLineWidth(int64_t width);
    NCWFigureLineEdgeStyle arrowBegin() const;
    void setArrowBegin(NCWFigureLineEdgeStyle style);
    NCWFigureLineEdgeStyle arrowEnd() const;
    void setArrowEnd(NCWFigureLineEdgeStyle style);
    NCWFigureLineStyle lineStyle() const { return NCWFigureLineStyle::fromEngine(drawProperty_.penStyle); }
    void setLineStyle(NCWFigureLineStyle style);
    NCWColor penColor() const { return NCWColor::init(colorProperty_.rgbPen); }
    void setPenColor(const NCWColor& color);
    NCWColor brushColor() const { return NCWColor::init(colorProperty_.rgbBrush); }
    void setBrushColor(const NCWColor& color);
    NCWColor backColor() const { return NCWColor::init(colorProperty_.rgbBack); }
    void setBackColor(const NCWColor& color);
    // Black pen and brush on white, and black type where the object has any.
    virtual void resetColor();

    // Links between objects, asked of the engine each time.
    NCWLinkState linkStatus() const;
    int64_t linkID() const;

    // Handles. Points and rectangles given or answered here are in the
    // canvas's device units unless named logical.
    void drawHandle(NCWCanvas& canvas, CoreSelectMode selectMode = 1, int64_t activeHandle = 0);
    void drawTracker(NCWCanvas& canvas, const DRect& rect);
    // The rectangle the engine filled in, logical.
    DRect drawTrackerHandle(NCWCanvas& canvas, int64_t handle, const DPoint& point, CoreSelectMode selectMode = 1);
    void invalidate();
    void increaseNumber(int64_t count);
    virtual bool hasNumberingArea() const { return false; }
    DRect getPositionRect();
    int64_t handle(const DPoint& at, NCWCanvas& canvas);
    // A query: the rectangle the object would have with the handle dropped at
    // the point; leaves the modified flag alone.
    DRect moveHandleRect(int64_t handle, const DPoint& point, NCWCanvas& canvas);
    int64_t handleCount();
    DPoint handlePoint(int64_t handle, NCWCanvas& canvas);
    DRect handleRect(int64_t handle, NCWCanvas& canvas);
    NCWCursor handleCursor(int64_t handle);
    void moveHandleToDis(NCWCanvas& canvas, int64_t handle, const DPoint& distance);

    // Database and address-book links. The attribute write reaches the engine
    // without a refresh; the record writes hand the whole record over and
    // leave the refresh to the caller.
    int64_t attributeId() const { return extraProperty_.attributeId; }
    void setAttributeId(int64_t id);
    std::string mergeField() const { return databaseProperty_.mergeField; }
    void setExtraProperty(const ExtraPropertyIOS& property);
    void setDatabaseProperty(const DBMergePropertyIOS& property);

    // Margin in pixels left free around the drawing of a preview.
    double imageMargin = 1.0;
    // The object alone, drawn by the document one logical unit a pixel inside
    // the margin; none unless both sides exceed 2 pixels.
    virtual std::optional<NCWRasterImage> getObjectImage(const DSize& size, const NCWPreviewColor& color = {});
    // The drawing itself; getObjectImage asks for it above 2 by 2 pixels.
    std::optional<NCWRasterImage> createObjectImage(const DSize& size, const NCWPreviewColor& color);

    friend bool operator==(const NCWObject& a, const NCWObject& b) { return a.coreObject() == b.coreObject(); }

protected:
    std::shared_ptr<INgxIOS> iNgx_;
    std::shared_ptr<INxObjIOS> iNxObj_;
    DrawPropertyIOS drawProperty_;
    PosPropertyIOS posProperty_;
    ColorPropertyIOS colorProperty_;
    ExtraPropertyIOS extraProperty_;
    DBMergePropertyIOS databaseProperty_;
};
