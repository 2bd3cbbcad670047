/*
 * Finds the alignment lines that a dragged rectangle, handle or line end comes near, and snaps
 * things to them and paints them. The detect overloads turn the dragged geometry into test points;
 * two of them ask anyGuideLine for a match, while the one for a straight line tests that line's
 * own edges. Hit tests, snapping and painting all take their position from center, which works it
 * out anew from the current rectangle of the guide's object or of the printable area. A guide
 * stores no coordinate, so it follows later changes of zoom or object.
 */
#include "GuideLine.h"

#include "Document/NGXDocument.h"

#include "NCWCanvas.h"
#include "NCWNgx.h"
#include "NCWObjectManager.h"
#include "NCWPaper.h"
#include "NCWSheet.h"
#include "Object/NCWObject.h"
#include "Object/NCWPoly.h"

#include <QPainter>
#include <QPen>

#include <cmath>
#include <optional>

namespace {

// Turns negative extents round without moving the area: x 10 with width -4 becomes x 6 with width
// 4. The left, right, top and bottom guides rely on the origin being the smaller edge.
DRect normalized(const DRect& r) {
    DRect n = r;
    if (n.size.width < 0) {
        n.origin.x += n.size.width;
        n.size.width = -n.size.width;
    }
    if (n.size.height < 0) {
        n.origin.y += n.size.height;
        n.size.height = -n.size.height;
    }
    return n;
}

DRect objectRect(NCWObject& object, NCWNgx& ngx, NCWCanvas& canvas) {
    return normalized(ngx.sheet().objectManager().getSelectedObjRect(object, *canvas.iNxCanvas()));
}

// Converted with the canvas so that it can be compared with object rectangles and dragged points,
// which are in view points too.
DRect printableRect(NCWNgx& ngx, NCWCanvas& canvas) {
    return normalized(canvas.lpToDPRect(ngx.sheet().paper().printRect()));
}

// Three points on the diagonal are enough for both axes: start carries the left and top edges,
// center both centre lines, end the right and bottom edges.
struct GuidePoints {
    DPoint start, center, end;
};

GuidePoints guidePoints(const DRect& r) {
    return {{r.origin.x, r.origin.y},
            {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2},
            {r.origin.x + r.size.width, r.origin.y + r.size.height}};
}

// The order of the candidates is their priority: the first one in range wins, even if a later one
// lies closer to p.
std::optional<GuideLine> firstHitting(std::initializer_list<GuideLine> candidates, const DPoint& p, NCWNgx& ngx,
                                      NCWCanvas& canvas) {
    for (const GuideLine& g : candidates)
        if (g.isHitting(p, ngx, canvas)) return g;
    return std::nullopt;
}

}  // namespace

std::optional<GuideLine> GuideLine::getObectGuideLine(const DPoint& p, bool vertical, bool isCenter,
                                                      NGXDocument& document, NCWCanvas& canvas,
                                                      const NCWObject* dragged) {
    NCWNgx& ngx = document.ngx();
    const auto& selected = document.selectedObjects();
    if (!dragged && !selected.empty()) dragged = selected.front().get();
    for (const auto& o : ngx.sheet().objectManager().objectList()) {
        // The dragged object's rectangle would catch its own edges and hold it in place. It is
        // recognised by value, not by address.
        if (!o || (dragged && *o == *dragged)) continue;
        std::optional<GuideLine> g;
        if (vertical && isCenter)
            g = firstHitting({GuideLine(GuideLine::ObjectVerticalCenter, o)}, p, ngx, canvas);
        else if (vertical)
            g = firstHitting({GuideLine(GuideLine::ObjectVerticalRight, o), GuideLine(GuideLine::ObjectVerticalLeft, o)},
                             p, ngx, canvas);
        else if (isCenter)
            g = firstHitting({GuideLine(GuideLine::ObjectHorizontalCenter, o)}, p, ngx, canvas);
        else
            g = firstHitting(
                {GuideLine(GuideLine::ObjectHorizontalTop, o), GuideLine(GuideLine::ObjectHorizontalBottom, o)}, p, ngx,
                canvas);
        // The first object in list order with a hit ends the search, so a nearer guide of a later
        // object is not considered.
        if (g) return g;
    }
    return std::nullopt;
}

std::optional<GuideLine> GuideLine::getLabelGuideLine(const DPoint& p, bool vertical, bool isCenter,
                                                      NGXDocument& document, NCWCanvas& canvas) {
    NCWNgx& ngx = document.ngx();
    if (vertical && isCenter) return firstHitting({GuideLine::VerticalCenter}, p, ngx, canvas);
    if (vertical) return firstHitting({GuideLine::VerticalLeft, GuideLine::VerticalRight}, p, ngx, canvas);
    if (isCenter) return firstHitting({GuideLine::HorizontalCenter}, p, ngx, canvas);
    return firstHitting({GuideLine::HorizontalTop, GuideLine::HorizontalBottom}, p, ngx, canvas);
}

// Guides of other objects come before those of the printable area when both are in range.
std::optional<GuideLine> GuideLine::anyGuideLine(const DPoint& p, bool vertical, bool isCenter,
                                                 NGXDocument& document, NCWCanvas& canvas,
                                                 const NCWObject* dragged) {
    if (auto g = getObectGuideLine(p, vertical, isCenter, document, canvas, dragged)) return g;
    return getLabelGuideLine(p, vertical, isCenter, document, canvas);
}

bool GuideLine::isVertical() const {
    switch (kind) {
        case ObjectVerticalLeft:
        case ObjectVerticalCenter:
        case ObjectVerticalRight:
        case VerticalLeft:
        case VerticalCenter:
        case VerticalRight: return true;
        default: return false;
    }
}

// Two guides without an object are equal if their kinds match, and one with an object never equals
// one without. Otherwise the objects are compared by value, so separate pointers to equal objects
// still match.
bool GuideLine::operator==(const GuideLine& other) const {
    if (kind != other.kind) return false;
    if (!object || !other.object) return object == other.object;
    return *object == *other.object;
}

int GuideLine::center(NCWNgx& ngx, NCWCanvas& canvas) const {
    const DRect r = isObjectGuide() ? (object ? objectRect(*object, ngx, canvas) : DRect{}) : printableRect(ngx, canvas);
    double c = 0;
    switch (kind) {
        case ObjectHorizontalTop:
        case HorizontalTop: c = r.origin.y; break;
        case ObjectHorizontalCenter:
        case HorizontalCenter: c = r.origin.y + r.size.height / 2; break;
        case ObjectHorizontalBottom:
        case HorizontalBottom: c = r.origin.y + r.size.height; break;
        case ObjectVerticalLeft:
        case VerticalLeft: c = r.origin.x; break;
        case ObjectVerticalCenter:
        case VerticalCenter: c = r.origin.x + r.size.width / 2; break;
        case ObjectVerticalRight:
        case VerticalRight: c = r.origin.x + r.size.width; break;
    }
    // Cuts the fraction towards zero: a rectangle at x 10 with width 25 has its centre at 22.5,
    // which gives a guide at 22.
    return static_cast<int>(std::trunc(c));
}

GuideLine::HitBox GuideLine::hitBox(NCWNgx& ngx, NCWCanvas& canvas) const {
    const int c = center(ngx, canvas);
    return {c - guideRange, c + guideRange};
}

// The point is cut to a whole number just as the guide is. For a guide at 22 the box is 19 to 25,
// so 25.9 still hits while 26 and 18.9 miss. An infinite or NaN coordinate hits nothing.
bool GuideLine::isHitting(const DPoint& point, NCWNgx& ngx, NCWCanvas& canvas) const {
    const double v = isVertical() ? point.x : point.y;
    if (!std::isfinite(v)) return false;
    const double t = std::trunc(v);
    const HitBox box = hitBox(ngx, canvas);
    return t >= box.lower && t <= box.upper;
}

std::vector<GuideLine> GuideLine::detect(const DRect& in, NGXDocument& document, NCWCanvas& canvas,
                                         const NCWObject* dragged) {
    std::vector<GuideLine> result;
    const GuidePoints g = guidePoints(in);
    for (bool vertical : {true, false}) {
        if (auto c = anyGuideLine(g.center, vertical, true, document, canvas, dragged)) {
            result.push_back(*c);
            // With a centre match the edges are not tried, so this axis yields a single guide.
            continue;
        }
        for (const DPoint& p : {g.start, g.end})
            if (auto e = anyGuideLine(p, vertical, false, document, canvas, dragged)) {
                result.push_back(*e);
                break;
            }
    }
    return result;
}

// The guide is looked up at the handle, among edge guides only, and kept just if the centre or a
// corner of the proposed rectangle also lies on it. A handle near a guide is not enough when the
// resulting rectangle would not touch that guide.
std::vector<GuideLine> GuideLine::detect(const DPoint& at, const DRect& in, NGXDocument& document,
                                         NCWCanvas& canvas, const NCWObject* dragged) {
    std::vector<GuideLine> result;
    const GuidePoints g = guidePoints(in);
    for (bool vertical : {true, false}) {
        std::optional<GuideLine> found = anyGuideLine(at, vertical, false, document, canvas, dragged);
        if (!found) continue;
        for (const DPoint& p : {g.center, g.start, g.end})
            if (found->isHitting(p, document.ngx(), canvas)) {
                result.push_back(*found);
                break;
            }
    }
    return result;
}

// Tells whether the line is nearly upright or level by testing both ends against its own bounding
// edge on the side of the fixed end. With x from 10 to 50 and origin at 10, the right edge is
// farther away (40 against 0), so the left edge at 10 is the guide; a free end at x 12 falls
// within 7 to 13 and the vertical guide is reported.
std::vector<GuideLine> GuideLine::detect(const std::shared_ptr<NCWPoly>& line, const DPoint& origin, const DPoint& to,
                                         NGXDocument& document, NCWCanvas& canvas) {
    std::vector<GuideLine> result;
    if (!line) return result;
    NCWNgx& ngx = document.ngx();
    const DRect r = objectRect(*line, ngx, canvas);
    const double minX = r.origin.x, maxX = r.origin.x + r.size.width;
    const double minY = r.origin.y, maxY = r.origin.y + r.size.height;
    const GuideLine vertical(std::abs(maxX - origin.x) > std::abs(minX - origin.x) ? ObjectVerticalLeft
                                                                                    : ObjectVerticalRight,
                             line);
    const GuideLine horizontal(std::abs(maxY - origin.y) > std::abs(minY - origin.y) ? ObjectHorizontalTop
                                                                                      : ObjectHorizontalBottom,
                               line);
    for (const GuideLine& g : {vertical, horizontal})
        if (g.isHitting(origin, ngx, canvas) && g.isHitting(to, ngx, canvas)) result.push_back(g);
    return result;
}

// Tries the centre first, then the two corners, and shifts the whole object by the gap of the
// first one that hits. A guide at 22 with the object's left edge at 20.5 moves it by 1.5 along x
// and leaves y alone. Without a hit the object stays put and the result is false.
bool GuideLine::move(NCWObject& target, NCWNgx& ngx, NCWCanvas& canvas) const {
    const GuidePoints g = guidePoints(objectRect(target, ngx, canvas));
    for (const DPoint& a : {g.center, g.start, g.end}) {
        if (!isHitting(a, ngx, canvas)) continue;
        const double c = center(ngx, canvas);
        const DPoint distance = isVertical() ? DPoint{c - a.x, 0} : DPoint{0, c - a.y};
        ngx.sheet().objectManager().moveDis(target, distance, *canvas.iNxCanvas());
        return true;
    }
    return false;
}

bool GuideLine::move(DPoint& point, NCWNgx& ngx, NCWCanvas& canvas) const {
    if (!isHitting(point, ngx, canvas)) return false;
    (isVertical() ? point.x : point.y) = center(ngx, canvas);
    return true;
}

// The line starts at coordinate 0 and takes just its length from drawRect, whose origin plays no
// part. For an object guide the object's outline is drawn as well, to show what the guide belongs
// to.
void GuideLine::draw(QPainter& painter, NCWNgx& ngx, NCWCanvas& canvas, const QRectF& drawRect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(guideLineColor(), guideLineWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Half a point in, so the one-point line covers whole pixels.
    const double c = center(ngx, canvas) + guideLineWidth / 2;
    if (isVertical())
        painter.drawLine(QPointF(c, 0), QPointF(c, drawRect.height()));
    else
        painter.drawLine(QPointF(0, c), QPointF(drawRect.width(), c));
    if (isObjectGuide() && object) {
        const DRect r = objectRect(*object, ngx, canvas);
        pen.setColor(guideObjectColor());
        // The painter keeps its own copy of the pen, so a changed colour has to be set again.
        painter.setPen(pen);
        painter.drawRect(QRectF(r.origin.x + 0.5, r.origin.y + 0.5, r.size.width, r.size.height));
    }
    painter.restore();
}
