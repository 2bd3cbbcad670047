// The canvas's drawing pass: background and label header, the engine's label
// through the Cairo surface over the pass's bitmap, then the overlays in a
// fixed order, and the selection handles last.
#include "NGXView.h"

#include "AppPreferences.h"
#include "CommonOperateWrapper.h"
#include "Database/DatabaseHighlightColor.h"
#include "Document/NGXDocument.h"
#include "LabelRuler/DrawingOperateWrapper.h"
#include "LabelRuler/LabelTitleImage.h"
#include "LabelRuler/LabelViewParameter.h"

#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"
#include "Object/NCWText.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <cairo.h>

#include <cmath>
#include <memory>

// The pass's bitmap with the Cairo context the engine draws through; the
// painter phases and the engine take turns on the same pixels.
class NGXView::PaintPass {
public:
    // The bitmap holds the part of the view from origin on; both Cairo and
    // the painters draw in the view's own points.
    PaintPass(QImage& image, QPoint origin)
        : image_(image),
          origin_(origin),
          surface_(cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_ARGB32, image.width(),
                                                       image.height(), static_cast<int>(image.bytesPerLine())),
                   &cairo_surface_destroy),
          context_(cairo_create(surface_.get()), &cairo_destroy) {
        // Cairo draws in raw pixels and knows nothing of the image's pixel ratio, so the scale is
        // set here. It comes before the shift, so that origin is taken off in view points: with a
        // ratio of 2 and origin (100, 50), view point (110, 60) lands on pixel (20, 20).
        const double dpr = image.devicePixelRatio();
        if (dpr != 1) cairo_scale(context_.get(), dpr, dpr);
        cairo_translate(context_.get(), -origin.x(), -origin.y());
    }
    // Cairo hands back a context in an error state instead of null, and a context made on a failed
    // surface carries that surface's error, so this one test covers both.
    bool valid() const { return cairo_status(context_.get()) == CAIRO_STATUS_SUCCESS; }
    cairo_t* context() const { return context_.get(); }

    // A painter phase: Cairo's pending drawing lands first, and Cairo learns of
    // the painter's pixels afterwards.
    template <class F>
    void paint(F&& f) {
        // Cairo may still hold back drawing of its own; unless it is flushed before the painter
        // touches the pixels, it could land later, over the painter's work.
        cairo_surface_flush(surface_.get());
        {
            // The inner scope ends the painter, and with it all its drawing, before the surface is
            // marked dirty.
            QPainter painter(&image_);
            painter.translate(-origin_);
            f(painter);
        }
        cairo_surface_mark_dirty(surface_.get());
    }
    void flush() { cairo_surface_flush(surface_.get()); }

private:
    // The surface points straight into this image's pixels, so the image must outlive the pass and
    // keep its buffer for as long as the pass exists.
    QImage& image_;
    QPoint origin_;
    // Order matters: the context is created from the surface, and members are destroyed in
    // reverse, so the context goes first.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context_;
};

// Works out where the header picture goes, in widget coordinates with y running down. The picture
// is drawn at half of size, hence the W / 2 and H / 2 below.
QRectF NGXView::labelHeaderRect(const QRectF& f, QSizeF size) {
    const LabelViewParameter& p = LabelViewParameter::share();
    const QPointF o = AppPreferences::Label::labelOrigin();
    const double W = size.width(), H = size.height();
    // In the y-up terms of the layout: x, then the foot of the picture.
    double x, yUp;
    if (p.labelDirection == LabelDirection::horizontally) {
        x = f.left() + o.y() - W / 2;
        yUp = f.height() - o.x() - p.labelZoomHeight / 2 - H / 4;
    } else {
        // With the label at (100, 80), a zoomed width of 200 and a picture size of 120 by 40, x is
        // 100 + 100 - 30 = 170 and the picture takes x 170 to 230 and y 60 to 80: centred over the
        // label, its foot on the label's top.
        x = f.left() + o.x() + p.labelZoomWidth / 2 - W / 4;
        yUp = f.height() - o.y();
    }
    // Widget rows run down: the picture's top is its foot plus its height.
    QRectF r(x, f.height() - yUp - H / 2, W / 2, H / 2);
    // A long medium name makes a picture larger than the margin the label
    // leaves: it is shrunk to the margin, keeping the side that faces the
    // label, rather than cut off at the canvas's edge.
    double scale = 1;
    // The room up to the edge divided by the width: a picture from -20 to 40 has 40 of its 60
    // points inside and gets a scale of 2/3. The smaller of the two scales wins, and one factor
    // for both sides keeps the proportions.
    if (r.left() < f.left() && r.width() > 0) scale = std::min(scale, (r.right() - f.left()) / r.width());
    if (r.top() < 0 && r.height() > 0) scale = std::min(scale, r.bottom() / r.height());
    // When the side facing the label is itself at or past the canvas's edge, the scale is zero or
    // less and the picture stays at its full size.
    if (scale < 1 && scale > 0) {
        const QPointF centre = r.center();
        const QSizeF size = r.size() * scale;
        // The horizontal layout holds the right edge and the other one the bottom edge; across
        // that direction the picture shrinks about its centre. A 60 point wide picture ending at
        // 40 becomes 40 wide and starts at 0.
        if (p.labelDirection == LabelDirection::horizontally)
            r = QRectF(QPointF(r.right() - size.width(), centre.y() - size.height() / 2), size);
        else
            r = QRectF(QPointF(centre.x() - size.width() / 2, r.bottom() - size.height()), size);
    }
    return r;
}

// Without a document the header is still attempted, at a scale of 1. The target rectangle comes
// from the title's own size and not from the bitmap's pixels; when no image can be made, the
// header is left out.
void NGXView::drawLabelHeaderImage(QPainter& painter) {
    LabelTitleImage title{QSizeF(size())};
    title.scale = document_ ? document_->scale() : 1.0;
    title.setDocument(document_);
    const std::optional<SizedImage> image = title.makeImage();
    if (!image) return;
    const QRectF r = labelHeaderRect(QRectF(rect()), title.textLabelSize());
    DrawingOperateWrapper::drawImage(painter, &image->bitmap, r);
}

// Gives the canvas its scale and origin for the current zoom. Both axes share one whole number
// with the fraction cut off: 96 dpi at a zoom of 1.33 gives 127, not 128.
void NGXView::updateViewPort() {
    if (!document_) return;
    const auto v = static_cast<int64_t>(CommonOperateWrapper::scaledDpi() * document_->scale());
    canvas.setViewPort(v, v);
    const QPointF o = AppPreferences::Label::labelOrigin();
    canvas.setViewPortOrg(static_cast<int64_t>(o.x()), static_cast<int64_t>(o.y()));
}

// A conversion can yield a negative width or height, which normalized() turns into the same area
// with positive sides: (10, 50) with size 20 by -30 becomes (10, 20) with size 20 by 30.
QRectF NGXView::toDevice(const DRect& r) {
    const DRect d = canvas.lpToDPRect(r);
    return QRectF(d.origin.x, d.origin.y, d.size.width, d.size.height).normalized();
}

QPointF NGXView::toDevice(const DPoint& p) {
    const DPoint d = canvas.lpToDPPoint(p);
    return {d.x, d.y};
}

void NGXView::paintEvent(QPaintEvent* event) {
    // The view is as large as the label and every object on it, so a text
    // typed long makes it metres wide: the pass's bitmap covers only the part
    // being drawn, which is never more than the window shows.
    const QRect dirty = event->rect() & rect();
    if (dirty.isEmpty()) return;
    const double dpr = devicePixelRatioF();
    // The bitmap is sized in device pixels: 100 by 50 points at a ratio of 1.5 make 150 by 75.
    // Premultiplied ARGB32 is the layout that Cairo's ARGB32 surface expects of the same memory.
    QImage image((QSizeF(dirty.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return;
    // Must be set before a painter or the pass is made on the image: the painters take their
    // scaling from it, and PaintPass reads it for Cairo.
    image.setDevicePixelRatio(dpr);
    {
        QPainter painter(&image);
        painter.translate(-dirty.topLeft());
        // A new QImage holds undefined pixels, so the fill has to cover the whole dirty area
        // before anything else is drawn.
        painter.fillRect(QRectF(dirty), labelBackgroundColor());
        painter.setClipRect(dirty);
        drawLabelHeaderImage(painter);
    }
    if (document_) {
        PaintPass pass(image, dirty.topLeft());
        // If Cairo could not be set up, the background and header drawn above still reach the
        // widget.
        if (pass.valid()) {
            NGXDocument& doc = *document_;
            NCWNgx& ngx = doc.ngx();
            // The canvas is told the size of the whole view, not of the dirty part, because the
            // pass has already shifted the context to view coordinates.
            canvas.attach(pass.context(), DSize{double(width()), double(height())}, CommonOperateWrapper::screenScale());
            const ObjectList& selected = doc.selectedObjects();
            // Set only when a single table is selected and some of its cells are too; the cell
            // outline then replaces both the object frames and the handles.
            std::shared_ptr<NCWTable> cellTable;
            if (selected.size() == 1)
                if (auto t = std::dynamic_pointer_cast<NCWTable>(selected.front()); t && !t->selectedCells.empty())
                    cellTable = t;
            // Needs the canvas attached, and comes before the engine's drawing and the overlays
            // that convert through toDevice.
            updateViewPort();
            std::vector<NCWDrawFlag> flags{NCWDrawFlag::MonoWithPaperColor, NCWDrawFlag::PrintSheet,
                                           NCWDrawFlag::HalfTone,           NCWDrawFlag::Merge,
                                           NCWDrawFlag::MergeIcon,          NCWDrawFlag::Icon};
            if (AppPreferences::Label::showObjectFrame()) flags.push_back(NCWDrawFlag::Frame);
            ngx.draw(canvas, convertToNGX(QRectF(dirty), this), flags);

            pass.paint([&](QPainter& p) { drawLabelPlaceholder(p); });

            // Gesture feedback: the engine draws some, the painter the rest.
            if (auto* d = std::get_if<DragSelectRect>(&editMode_)) {
                canvas.drawDragRect(d->dragRect, DSize{1, 1}, DRect{}, DSize{});
            } else if (auto* r = std::get_if<ResizeObject>(&editMode_)) {
                if (r->object) r->object->drawTrackerHandle(canvas, r->handle, r->dragPoint);
            } else if (auto* e = std::get_if<EditText>(&editMode_)) {
                if (NCWText* t = e->textObject.get()) {
                    if (t->hasEnteringText())
                        t->drawUndeterminedAttribute(*canvas.iNxCanvas());
                    else
                        t->drawSelect(*canvas.iNxCanvas(), t->selectionStart(), t->selectionEnd());
                    // The edited text gets its frame only while it is also in the selection, and
                    // the break keeps it from being drawn twice.
                    for (const auto& s : selected)
                        if (s && *s == *t) {
                            t->drawRubberBund(*canvas.iNxCanvas());
                            break;
                        }
                    pass.paint([&](QPainter& p) { drawTextEditCaret(p, *t); });
                }
            } else if (auto* poly = std::get_if<InsertPolygon>(&editMode_)) {
                pass.paint([&](QPainter& p) { drawPolygonPreview(p, poly->points); });
            }

            // These overlays share one painter phase, so later ones cover earlier ones: database
            // fill, selection, drop highlight, then guide lines. Antialiasing is off to keep
            // straight edges crisp.
            pass.paint([&](QPainter& p) {
                p.setRenderHint(QPainter::Antialiasing, false);
                drawDatabaseHighlight(p);
                if (cellTable)
                    drawTableCells(p, cellTable->selectedCells);
                else
                    drawSelectedObjects(p, selected);
                // The highlight outlives the field drag that set it (only a
                // drop clears it): an object removed since, or a label that
                // undo reloaded, leaves a wrapper whose engine object is gone.
                // Only what the label still holds is drawn.
                if (highLightObject) {
                    std::shared_ptr<NCWObject> held;
                    for (const auto& o : document_->allObjects(true))
                        if (o && *o == *highLightObject) {
                            held = o;
                            break;
                        }
                    // Takes the label's own wrapper for the object, or null when none matched, so
                    // a stale highlight is dropped for good and not looked up again at the next
                    // paint.
                    highLightObject = held;
                }
                if (highLightObject)
                    drawHighLight(p, highLightObject->position(), highLightObject->objRect(), highLightLineColor(),
                                  highLightLineWidth);
                for (const GuideLine& g : visibleGuideLines) g.draw(p, ngx, canvas, QRectF(rect()));
            });

            if (!cellTable)
                for (const auto& s : selected)
                    if (s) s->drawHandle(canvas);
            // The bitmap is about to be read by the widget's painter, so Cairo has to finish
            // first; the canvas then lets go of the context before the pass destroys it.
            pass.flush();
            canvas.detach();
        }
    }
    QPainter widgetPainter(this);
    widgetPainter.drawImage(QPointF(dirty.topLeft()), image);
}

// For paper of automatic length, continues the label as a translucent band from the sheet's end to
// the edge of the view. The caller must have checked that there is a document.
void NGXView::drawLabelPlaceholder(QPainter& painter) {
    NCWPaper& paper = document_->ngx().sheet().paper();
    if (!paper.autoLength()) return;
    const DRect s = paper.getRealSheetRect();
    QPointF from, to;
    double thickness;
    if (paper.orientation().value() == NCWPaperOrientation::Landscape) {
        // The view's edge is known in device points and the sheet in logical units; converting the
        // edge back lets both ends of the band go through toDevice together.
        const double x = canvas.dPToLPPoint({double(width()), 0}).x;
        from = {s.origin.x + s.size.width, s.origin.y + s.size.height / 2};
        to = {x, from.y()};
        thickness = s.size.height;
    } else {
        const double y = canvas.dPToLPPoint({0, double(height())}).y;
        from = {s.origin.x + s.size.width / 2, s.origin.y + s.size.height};
        to = {from.x(), y};
        thickness = s.size.width;
    }
    // Drawn in device points: the band's thickness scales like the label.
    const QPointF a = toDevice(DPoint{from.x(), from.y()}), b = toDevice(DPoint{to.x(), to.y()});
    // The band is a single line as thick as the sheet, with flat caps: at a thickness of 40, a
    // square cap would reach 20 points back over the label.
    const double t = std::abs(toDevice(DRect{0, 0, thickness, thickness}).width());
    QPen pen(QColor(255, 255, 255, 64), t);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(a, b);
}

void NGXView::drawTextEditCaret(QPainter& painter, NCWText& t) {
    if (!caretVisible || !window() || window()->focusWidget() != this) return;
    if (t.undeterminedAttribute().size() > 1) return;
    // A selected range shows no caret, but a composition does: setMarkedText leaves the selection
    // running from the start of the marked text to the caret, so its two ends differ there as
    // well.
    if (t.selectionStart() != t.selectionEnd() && !t.hasEnteringText()) return;
    // Has the text place its caret on the canvas, from which the position and size are read next.
    t.showCaret(*canvas.iNxCanvas());
    const DPoint p = canvas.getCaretPos();
    const DSize s = canvas.getCaretSize();
    const NCWAngle::Case a = t.angle().value();
    const bool turned = a == NCWAngle::Angle_90 || a == NCWAngle::Angle_270;
    // A quarter turn swaps the caret's direction. Horizontal text has an upright caret, the same
    // text at 90 degrees a level one, and vertical text at 90 degrees an upright one again.
    const QPointF end = t.isVertical() != turned ? QPointF(p.x + s.width, p.y) : QPointF(p.x, p.y + s.height);
    QPen pen(textCaretColor(), textCaretWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(p.x, p.y), end);
}

void NGXView::drawPolygonPreview(QPainter& painter, const std::vector<DPoint>& points) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPolygonF line;
    for (const DPoint& p : points) line << toDevice(p);
    painter.setPen(QPen(polygonStrokeColor(), polygonStrokeWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(line);
    painter.setPen(Qt::NoPen);
    painter.setBrush(polygonFillColor());
    const double d = polygonFillSize;
    // The dots come after the line so that they sit on top of it, and without a pen so that they
    // keep their exact size: at size 6, a corner at (50, 40) fills x 47 to 53. A single point
    // shows as a dot alone.
    for (const QPointF& p : line) painter.drawEllipse(QRectF(p.x() - d / 2, p.y() - d / 2, d, d));
}

void NGXView::drawDatabaseHighlight(QPainter& painter) {
    if (!document_ || !document_->highlightFiled()) return;
    const QColor& fill = DatabaseHighlightColor();
    for (const auto& o :
         document_->ngx().sheet().databaseManager().getDatabaseLinkedObjects(*document_->highlightFiled()))
        if (o) painter.fillRect(toDevice(o->objRect()), fill);
}

void NGXView::drawSelectedObjects(QPainter& painter, const ObjectList& objects) {
    QPainterPath path;
    for (const auto& o : objects)
        if (o) path.addRect(DrawingOperateWrapper::fixingLineCenter(toDevice(o->objRect()), selectedObjectFrameWidth));
    QPen pen(selectedObjectFrameColor(), selectedObjectFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.strokePath(path, pen);
}

namespace {

// The edges run round the rectangle in one direction, so the border shared by two neighbouring
// cells appears once downwards and once upwards.
std::array<Line, 4> rectLines(const QRectF& r) {
    const QPointF p[4] = {{r.x(), r.y()},
                          {r.x(), r.y() + r.height()},
                          {r.x() + r.width(), r.y() + r.height()},
                          {r.x() + r.width(), r.y()}};
    return {Line(p[0], p[1]), Line(p[1], p[2]), Line(p[2], p[3]), Line(p[3], p[0])};
}

}  // namespace

void NGXView::drawTableCells(QPainter& painter, const std::vector<std::shared_ptr<NCWTableCell>>& cells) {
    // 3 points plus 15 logical units, measured in device points.
    const double unit = std::abs(toDevice(DRect{0, 0, cellRectHighlightOffSet, cellRectHighlightOffSet}).width());
    const double d = cellRectHighlightMergin + unit;
    std::vector<Line> result;
    for (const auto& cell : cells) {
        if (!cell) continue;
        // Each cell is widened by d, so the facing edges of two neighbours lie 2d apart, within
        // the 3d allowed below. With d at 4 and a border at x 100, they stand at 104 and 96: 8
        // apart against a limit of 12.
        const QRectF r = toDevice(cell->size()).adjusted(-d, -d, d, d);
        for (const Line& edge : rectLines(r)) {
            auto twin = std::find_if(result.begin(), result.end(),
                                     [&](const Line& kept) { return Line::adjacent(edge, kept, 3 * d); });
            // An edge that meets its twin removes it and is not kept either, which leaves the
            // outline of the cells together: two cells side by side start with 8 edges, lose the
            // shared pair and are drawn with 6.
            if (twin != result.end())
                result.erase(twin);
            else
                result.push_back(edge);
        }
    }
    QPen pen(selectedTableCellColor(), selectedTableCellWidth);
    // The edges are drawn as separate lines without joins; square caps extend each by half the
    // pen's width and so close the corners.
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    for (const Line& l : result)
        painter.drawLine(DrawingOperateWrapper::fixingLineCenter(l.from, selectedTableCellWidth),
                         DrawingOperateWrapper::fixingLineCenter(l.to, selectedTableCellWidth));
}

void NGXView::drawHighLight(QPainter& painter, const DPoint& drawPosi, const DRect& drawRect, const QColor& strokeColor,
                            double lineWidth) {
    painter.setPen(QPen(strokeColor, lineWidth));
    painter.setBrush(Qt::NoBrush);
    // The place comes from drawPosi alone and only the size from drawRect, whose own origin is
    // ignored.
    painter.drawRect(toDevice(DRect{drawPosi.x, drawPosi.y, drawRect.size.width, drawRect.size.height}));
}
