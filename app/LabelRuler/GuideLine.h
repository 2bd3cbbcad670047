#pragma once
// Alignment guides shown while one object or handle is dragged: lines at the
// edges and centre lines of the other objects and of the printable area, and
// the snap that pulls the dragged object or point onto them. Positions are
// whole view points of the canvas at its current zoom.
#include "DGeometry.h"

#include <QColor>
#include <QRectF>

#include <memory>
#include <optional>
#include <vector>

class NCWCanvas;
class NCWNgx;
class NCWObject;
class NCWPoly;
class NGXDocument;
class QPainter;

inline QColor guideLineColor() { return QColor(64, 112, 245, 128); }
inline QColor guideObjectColor() { return guideLineColor(); }
inline constexpr double guideLineWidth = 1.0;
inline constexpr int guideRange = 3;

class GuideLine {
public:
    enum Case {
        ObjectHorizontalTop,
        ObjectHorizontalCenter,
        ObjectHorizontalBottom,
        ObjectVerticalLeft,
        ObjectVerticalCenter,
        ObjectVerticalRight,
        HorizontalTop,
        HorizontalCenter,
        HorizontalBottom,
        VerticalLeft,
        VerticalCenter,
        VerticalRight,
    };
    GuideLine(Case c, std::shared_ptr<NCWObject> object = nullptr) : kind(c), object(std::move(object)) {}
    Case kind;
    std::shared_ptr<NCWObject> object;  // for the six object cases

    // A rectangle being moved: at most one vertical and one horizontal guide,
    // vertical first; a centre alignment beats an edge one. The dragged
    // object offers no guides; without one named, it is the first selected.
    static std::vector<GuideLine> detect(const DRect& in, NGXDocument& document, NCWCanvas& canvas,
                                         const NCWObject* dragged = nullptr);
    // A handle dragged to a point, with the rectangle the object would take.
    static std::vector<GuideLine> detect(const DPoint& at, const DRect& in, NGXDocument& document,
                                         NCWCanvas& canvas, const NCWObject* dragged = nullptr);
    // A straight line whose one end stays at origin while the other goes to `to`.
    static std::vector<GuideLine> detect(const std::shared_ptr<NCWPoly>& line, const DPoint& origin, const DPoint& to,
                                         NGXDocument& document, NCWCanvas& canvas);

    bool move(NCWObject& object, NCWNgx& ngx, NCWCanvas& canvas) const;
    bool move(DPoint& point, NCWNgx& ngx, NCWCanvas& canvas) const;
    // Draws in view points on a painter that is not scaled.
    void draw(QPainter& painter, NCWNgx& ngx, NCWCanvas& canvas, const QRectF& drawRect) const;

    bool isVertical() const;
    bool isObjectGuide() const { return kind <= ObjectVerticalRight; }
    int center(NCWNgx& ngx, NCWCanvas& canvas) const;
    // The closed range of whole view points a guide catches.
    struct HitBox {
        int lower, upper;
    };
    HitBox hitBox(NCWNgx& ngx, NCWCanvas& canvas) const;
    bool isHitting(const DPoint& point, NCWNgx& ngx, NCWCanvas& canvas) const;
    bool operator==(const GuideLine& other) const;

private:
    // The first guide of another object at p: its centre line for a centre
    // point, else its right then left edge, or its top then bottom edge.
    static std::optional<GuideLine> getObectGuideLine(const DPoint& p, bool isVertical, bool isCenter,
                                                      NGXDocument& document, NCWCanvas& canvas,
                                                      const NCWObject* dragged = nullptr);
    // The printable area's guide at p: left before right, top before bottom.
    static std::optional<GuideLine> getLabelGuideLine(const DPoint& p, bool isVertical, bool isCenter,
                                                      NGXDocument& document, NCWCanvas& canvas);
    static std::optional<GuideLine> anyGuideLine(const DPoint& p, bool isVertical, bool isCenter,
                                                 NGXDocument& document, NCWCanvas& canvas,
                                                 const NCWObject* dragged);
};
