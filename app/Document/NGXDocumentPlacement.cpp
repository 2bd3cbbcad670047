// Where pasted, dropped and inserted objects go on the label: inside its
// print area, and a new object where it covers nothing that is already there
// when the label has the room.
#include "Document/NGXDocument.h"

#include "NCWPaper.h"
#include "NCWSheet.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWFrame.h"
#include "Object/NCWGroup.h"
#include "Object/NCWSymbol.h"
#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"
#include "Object/NCWText.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The print area objects must keep to. Along a label that grows with its
// contents only the start counts: the label grows to take what lies
// beyond.
struct Room {
    DRect area;
    bool growsAcross = false;
    bool growsDown = false;
    double right() const { return growsAcross ? std::numeric_limits<double>::infinity() : area.origin.x + area.size.width; }
    double bottom() const { return growsDown ? std::numeric_limits<double>::infinity() : area.origin.y + area.size.height; }
    double width() const { return right() - area.origin.x; }
    double height() const { return bottom() - area.origin.y; }
    bool holds(const DRect& box) const {
        constexpr double slack = 0.5;
        return box.origin.x >= area.origin.x - slack && box.origin.y >= area.origin.y - slack &&
               box.origin.x + box.size.width <= right() + slack && box.origin.y + box.size.height <= bottom() + slack;
    }
};

Room roomOf(NCWPaper& paper) {
    Room room;
    room.area = paper.printRect();
    if (paper.autoLength()) {
        room.growsAcross = paper.orientation().value() == NCWPaperOrientation::Landscape;
        room.growsDown = !room.growsAcross;
    }
    return room;
}

bool covers(const DRect& a, const DRect& b) {
    constexpr double slack = 0.5;
    return a.origin.x < b.origin.x + b.size.width - slack && b.origin.x < a.origin.x + a.size.width - slack &&
           a.origin.y < b.origin.y + b.size.height - slack && b.origin.y < a.origin.y + a.size.height - slack;
}

// A frame is drawn around what is on the label and behind it: it takes the
// print area by design and leaves the room inside it free.
bool isFrame(const NCWObject& object) { return dynamic_cast<const NCWFrame*>(&object); }

// What an object takes of the label. A text in a fixed frame lays its lines
// out inside the frame, and a new one on a die-cut label or a tape of fixed
// length is given the whole print area: what it takes is where its lines
// lie, so the room around them stays free for what comes next.
DRect takenBox(NCWObject& object) {
    const DRect frame = object.objRect();
    auto* text = dynamic_cast<NCWText*>(&object);
    if (!text || text->angle() != NCWAngle::Angle_0) return frame;
    const NCWTextControl control = text->control();
    if (control != NCWTextControl::FIXEDFRAME && control != NCWTextControl::LONGTEXTFIXED) return frame;
    const DRect lines = text->innerRect();
    if (lines.size.width <= 0 || lines.size.height <= 0) return frame;
    const double left = std::max(frame.origin.x, lines.origin.x), top = std::max(frame.origin.y, lines.origin.y);
    const double right = std::min(frame.origin.x + frame.size.width, lines.origin.x + lines.size.width);
    const double bottom = std::min(frame.origin.y + frame.size.height, lines.origin.y + lines.size.height);
    if (right <= left || bottom <= top) return frame;
    return DRect(left, top, right - left, bottom - top);
}

bool sameObject(const NCWObject& a, const NCWObject& b) { return &a == &b || a == b; }

// What every object but `objects` (and the frames) takes of the label.
std::vector<DRect> takenBesides(NGXDocument& document, const NGXDocument::ObjectList& objects) {
    std::vector<DRect> taken;
    for (const auto& other : document.allObjects(false)) {
        if (!other || isFrame(*other)) continue;
        if (std::any_of(objects.begin(), objects.end(), [&](const auto& o) { return o && sameObject(*o, *other); }))
            continue;
        taken.push_back(takenBox(*other));
    }
    return taken;
}

// The smallest rectangle holding every object's rectangle.
template <class Objects>
DRect boundsOf(const Objects& objects) {
    DRect u = objects.front()->objRect();
    double right = u.origin.x + u.size.width, bottom = u.origin.y + u.size.height;
    for (const auto& o : objects) {
        const DRect r = o->objRect();
        u.origin.x = std::min(u.origin.x, r.origin.x);
        u.origin.y = std::min(u.origin.y, r.origin.y);
        right = std::max(right, r.origin.x + r.size.width);
        bottom = std::max(bottom, r.origin.y + r.size.height);
    }
    u.size.width = right - u.origin.x;
    u.size.height = bottom - u.origin.y;
    return u;
}

DRect scaled(const DRect& box, const DPoint& about, double s) {
    return DRect(about.x + (box.origin.x - about.x) * s, about.y + (box.origin.y - about.y) * s, box.size.width * s,
                 box.size.height * s);
}

void setBox(NCWObject& object, const DRect& box) {
    // A long text takes its width from its characters; it is given the box
    // in the fixed mode, as the layout commands do.
    auto* text = dynamic_cast<NCWText*>(&object);
    if (text && text->control() == NCWTextControl::LONGTEXT) {
        text->setControl(NCWTextControl::LONGTEXTFIXED);
        object.setObjRect(box);
        text->setControl(NCWTextControl::LONGTEXT);
    } else {
        object.setObjRect(box);
    }
}

// A design shrunk to the print area is the same design smaller: its texts
// (and those in its tables' cells and its groups) take the smaller sizes
// before their frames, else a frame that lets its text keep its size leaves
// the lines running past it over the objects around.
void scaleTexts(NCWObject& object, double s) {
    if (auto* text = dynamic_cast<NCWText*>(&object)) {
        text->scaleTextSize(s);
    } else if (auto* table = dynamic_cast<NCWTable*>(&object)) {
        for (const auto& cell : table->allCells())
            if (cell)
                if (auto inner = cell->object()) scaleTexts(*inner, s);
    } else if (auto* group = dynamic_cast<NCWGroup*>(&object)) {
        for (const auto& member : group->objects())
            if (member) scaleTexts(*member, s);
    }
}

// Where a box of `size` covers none of `taken` inside the room: tried at the
// area's corner and at the right and bottom edges of each taken box, top
// rows first.
std::optional<DPoint> freeSpot(const Room& room, const DSize& size, const std::vector<DRect>& taken) {
    std::vector<double> xs{room.area.origin.x}, ys{room.area.origin.y};
    for (const DRect& t : taken) {
        xs.push_back(t.origin.x + t.size.width);
        ys.push_back(t.origin.y + t.size.height);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (double y : ys)
        for (double x : xs) {
            const DRect box(x, y, size.width, size.height);
            if (room.holds(box) &&
                std::none_of(taken.begin(), taken.end(), [&](const DRect& t) { return covers(box, t); }))
                return DPoint{x, y};
        }
    return std::nullopt;
}

// A linear barcode is as wide as its modules make it: a narrower module
// first, then, on a tape too narrow for it across, turned to run along the
// tape; it is never squeezed.
void fitBarcode(NCWBarcode& barcode, const Room& room) {
    auto fits = [&] {
        const DSize size = barcode.objRect().size;
        return room.holds(DRect(room.area.origin.x, room.area.origin.y, size.width, size.height));
    };
    if (fits()) return;
    NGXDocument::fitBarcodeToCell(barcode, DRect(room.area.origin.x, room.area.origin.y, room.width(), room.height()));
    if (fits() || barcode.angle() != NCWAngle::Angle_0) return;
    barcode.setAngle(NCWAngle::Angle_90);
    // Turned, its bars run across the tape: they may be made shorter to fit.
    const DRect turned = barcode.objRect();
    if (turned.size.height <= room.height() && turned.size.width > room.width())
        barcode.setObjRect(DRect(turned.origin.x, turned.origin.y, room.width(), turned.size.height));
    if (!fits()) barcode.setAngle(NCWAngle::Angle_0);
}

// A linear barcode keeps the length its modules give it: for free space it
// takes a narrower module first, and its bars may be made shorter, to no
// less than half their height; where nothing has room it stays as it came.
void placeLinearBarcode(NCWBarcode& barcode, const Room& room, const std::vector<DRect>& taken) {
    const NCWBarcodeWidth came = barcode.width();
    std::vector<NCWBarcodeWidth> widths{came};
    for (NCWBarcodeWidth::Case narrower : {NCWBarcodeWidth::Default, NCWBarcodeWidth::Medium, NCWBarcodeWidth::Small})
        if (NCWBarcodeWidth(narrower).rawValue() < came.rawValue()) widths.emplace_back(narrower);
    // The bars run across the barcode's length: along y unturned.
    const bool turned = barcode.angle() == NCWAngle::Angle_90 || barcode.angle() == NCWAngle::Angle_270;
    for (const NCWBarcodeWidth& width : widths) {
        if (!(width == barcode.width())) barcode.setWidth(width);
        const DRect box = barcode.objRect();
        for (int tenths = 10; tenths >= 5; --tenths) {
            const double s = tenths / 10.0;
            const DSize size = turned ? DSize{box.size.width * s, box.size.height} : DSize{box.size.width, box.size.height * s};
            if (const std::optional<DPoint> at = freeSpot(room, size, taken)) {
                if (tenths == 10) barcode.moveByDistance({at->x - box.origin.x, at->y - box.origin.y});
                else barcode.setObjRect(DRect(at->x, at->y, size.width, size.height));
                return;
            }
        }
    }
    if (!(came == barcode.width())) barcode.setWidth(came);
}

}  // namespace

DSize NGXDocument::pointSize(const QImage& image, int unnamedDotsPerMeter) {
    // Files keep whole dots per metre; a resolution is a whole number of dpi
    // (144 dpi is stored as 5669 a metre, 143.99 dpi).
    auto perInch = [&](int dotsPerMeter) {
        if (dotsPerMeter <= 0 || dotsPerMeter == unnamedDotsPerMeter) return 72.0;
        return std::max(1.0, std::round(dotsPerMeter * 0.0254));
    };
    return DSize{image.width() * 72.0 / perInch(image.dotsPerMeterX()),
                 image.height() * 72.0 / perInch(image.dotsPerMeterY())};
}

DSize NGXDocument::naturalSize(const QImage& image) {
    // Qt gives a picture without a resolution of its own the screen's; the
    // label then counts its pixels as points.
    const QImage plain(1, 1, QImage::Format_RGB32);
    const DSize points = pointSize(image, plain.dotsPerMeterX());
    return DSize{points.width * NCWPaper::CORE_DPI / 72.0, points.height * NCWPaper::CORE_DPI / 72.0};
}

void NGXDocument::placeInPrintArea(const ObjectList& objects) {
    std::vector<std::shared_ptr<NCWObject>> placed;
    for (const auto& o : objects)
        if (o) placed.push_back(o);
    if (placed.empty()) return;
    const Room room = roomOf(ngx_->sheet().paper());
    for (const auto& o : placed)
        if (auto* barcode = dynamic_cast<NCWBarcode*>(o.get())) fitBarcode(*barcode, room);
    DRect u = boundsOf(placed);
    if (u.size.width <= 0 || u.size.height <= 0) return;
    const double s = std::min({1.0, room.width() / u.size.width, room.height() / u.size.height});
    if (s < 1.0) {
        for (const auto& o : placed) {
            const DRect box = scaled(o->objRect(), u.origin, s);
            scaleTexts(*o, s);
            setBox(*o, box);
        }
        u = boundsOf(placed);
    }
    auto shift = [](double start, double length, double from, double to) {
        if (start < from) return from - start;
        if (start + length > to) return std::max(from - start, to - (start + length));
        return 0.0;
    };
    const double dx = shift(u.origin.x, u.size.width, room.area.origin.x, room.right());
    const double dy = shift(u.origin.y, u.size.height, room.area.origin.y, room.bottom());
    if (dx != 0 || dy != 0)
        for (const auto& o : placed) o->moveByDistance({dx, dy});
}

void NGXDocument::placeInFreeSpace(const ObjectList& objects) {
    placeInPrintArea(objects);
    // A frame stays around the label's contents.
    ObjectList placed;
    for (const auto& o : objects)
        if (o && !isFrame(*o)) placed.push_back(o);
    if (placed.empty() || placed.size() != objects.size()) return;
    DRect u = boundsOf(placed);
    const std::vector<DRect> taken = takenBesides(*this, placed);
    auto coversTaken = [&](const DRect& box) {
        return std::any_of(taken.begin(), taken.end(), [&](const DRect& t) { return covers(box, t); });
    };
    if (!std::any_of(placed.begin(), placed.end(), [&](const auto& o) { return coversTaken(o->objRect()); })) return;
    // Moved as one, so what was copied together keeps its arrangement; where
    // nothing has room they stay where they are.
    const Room room = roomOf(ngx_->sheet().paper());
    if (const std::optional<DPoint> at = freeSpot(room, u.size, taken))
        for (const auto& o : placed) o->moveByDistance({at->x - u.origin.x, at->y - u.origin.y});
}

void NGXDocument::placeNewObject(const std::shared_ptr<NCWObject>& object) {
    if (!object || isFrame(*object)) return;
    const Room room = roomOf(ngx_->sheet().paper());
    placeInPrintArea({object});
    const std::vector<DRect> taken = takenBesides(*this, {object});
    const DRect box = object->objRect();
    if (std::none_of(taken.begin(), taken.end(), [&](const DRect& t) { return covers(box, t); })) return;
    // The largest share of its size down to a fifth that has room
    // somewhere, kept in its proportions; where nothing has, it stays where
    // it is. A symbol has the size its font gives it and is only moved.
    auto* barcode = dynamic_cast<NCWBarcode*>(object.get());
    if (barcode && barcode->bcdProperty().barcodeData) {
        placeLinearBarcode(*barcode, room, taken);
        return;
    }
    const bool ownSize = barcode || dynamic_cast<NCWSymbol*>(object.get());
    for (int tenths = 10; tenths >= (ownSize ? 10 : 2); --tenths) {
        const double s = tenths / 10.0;
        const DSize size{box.size.width * s, box.size.height * s};
        if (const std::optional<DPoint> at = freeSpot(room, size, taken)) {
            if (tenths == 10) object->moveByDistance({at->x - box.origin.x, at->y - box.origin.y});
            else setBox(*object, DRect(at->x, at->y, size.width, size.height));
            return;
        }
    }
}
