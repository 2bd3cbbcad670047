// The object's outline, colours, handles and links between objects.
#include "NCWCanvas.h"
#include "NCWFontProperty.h"
#include "NCWObject.h"
#include "NCWText.h"

namespace {

// A raw value that matches no edge style reads as Square, so the arrow getters always have an
// answer.
NCWFigureLineEdgeStyle EdgeFromEngine(int64_t raw) {
    return NCWFigureLineEdgeStyle::init(raw).value_or(NCWFigureLineEdgeStyle::Square);
}

}  // namespace

// The draw record is read back so the cache shows the width the engine kept. The position is not
// re-read, although a wider pen can change it; objRect or updatePosition fetches the new frame.
void NCWObject::setLineWidth(int64_t width) {
    if (!iNxObj_) return;
    drawProperty_.penWidth = width;
    iNxObj_->setDrawProperty(drawProperty_);
    iNxObj_->getDrawProperty(drawProperty_);
}

void NCWObject::setLineStyle(NCWFigureLineStyle style) {
    if (!iNxObj_) return;
    drawProperty_.penStyle = style.rawValue();
    iNxObj_->setDrawProperty(drawProperty_);
    iNxObj_->getDrawProperty(drawProperty_);
}

NCWFigureLineEdgeStyle NCWObject::arrowBegin() const { return EdgeFromEngine(drawProperty_.arrowBgn); }
NCWFigureLineEdgeStyle NCWObject::arrowEnd() const { return EdgeFromEngine(drawProperty_.arrowEnd); }

// Unlike width and style, an arrow change goes through the full refresh, so the position is
// re-read and the document marked modified.
void NCWObject::setArrowBegin(NCWFigureLineEdgeStyle style) {
    if (!iNxObj_) return;
    drawProperty_.arrowBgn = style.rawValue();
    iNxObj_->setDrawProperty(drawProperty_);
    updateProperties();
}

void NCWObject::setArrowEnd(NCWFigureLineEdgeStyle style) {
    if (!iNxObj_) return;
    drawProperty_.arrowEnd = style.rawValue();
    iNxObj_->setDrawProperty(drawProperty_);
    updateProperties();
}

// The whole colour record is written, so the cached brush and back colours go with the new pen.
// Nothing is read back.
void NCWObject::setPenColor(const NCWColor& color) {
    colorProperty_.rgbPen = color.colorValue();
    if (iNxObj_) iNxObj_->setColorProperty(colorProperty_);
}

void NCWObject::setBrushColor(const NCWColor& color) {
    colorProperty_.rgbBrush = color.colorValue();
    if (iNxObj_) iNxObj_->setColorProperty(colorProperty_);
}

void NCWObject::setBackColor(const NCWColor& color) {
    colorProperty_.rgbBack = color.colorValue();
    if (iNxObj_) iNxObj_->setColorProperty(colorProperty_);
}

void NCWObject::resetColor() {
    if (!iNxObj_) return;
    const NCWColor black = NCWColor::named(NCWColor::BLACK);
    // The three object colours share one record and reach the engine in a single write.
    colorProperty_.rgbPen = colorProperty_.rgbBrush = black.colorValue();
    colorProperty_.rgbBack = NCWColor::named(NCWColor::WHITE).colorValue();
    iNxObj_->setColorProperty(colorProperty_);
    // The text keeps its own font operations; the other kinds with type
    // adopt the font interface.
    if (auto* text = dynamic_cast<NCWText*>(this))
        text->setColor(black);
    else if (auto* font = dynamic_cast<NCWFontProperty*>(this))
        font->setColor(black);
    // Comes last so that the cached records also take in whatever the font change did to the
    // object, such as its size.
    updateProperties();
}

NCWLinkState NCWObject::linkStatus() const {
    return iNxObj_ ? NCWLinkState::fromEngine(iNxObj_->getLinkState()) : NCWLinkState::None;
}

int64_t NCWObject::linkID() const { return iNxObj_ ? iNxObj_->getLinkID() : 0; }

void NCWObject::drawHandle(NCWCanvas& canvas, int64_t selectMode, int64_t activeHandle) {
    if (iNxObj_) iNxObj_->drawHandle(*canvas.iNxCanvas(), selectMode, activeHandle);
}

// The rectangle arrives in device units and the engine draws in logical ones, so it is converted
// on the way in.
void NCWObject::drawTracker(NCWCanvas& canvas, const DRect& rect) {
    if (iNxObj_) iNxObj_->drawTracker(*canvas.iNxCanvas(), canvas.dPToLPPointRect(rect));
}

DRect NCWObject::drawTrackerHandle(NCWCanvas& canvas, int64_t handle, const DPoint& point, int64_t selectMode) {
    // Filled in by the engine through the last argument; it stays zero when there is no engine
    // object.
    DRect rect{};
    if (iNxObj_)
        iNxObj_->drawTrackerHandle(*canvas.iNxCanvas(), handle, canvas.dPToLPPoint(point), selectMode, rect);
    return rect;
}

void NCWObject::invalidate() {
    if (iNxObj_) iNxObj_->invalidate();
}

void NCWObject::increaseNumber(int64_t count) {
    if (iNxObj_) iNxObj_->numbering(count);
}

DRect NCWObject::getPositionRect() { return iNxObj_ ? iNxObj_->getPosition() : DRect{}; }

// Goes through the virtual hitTest, so a kind that overrides it decides here as well. The handle
// size is passed on as the engine gives it; only the point is converted.
int64_t NCWObject::handle(const DPoint& at, NCWCanvas& canvas) {
    const DSize size = iNgx_ ? iNgx_->getHandleSize() : DSize{};
    return hitTest(canvas.dPToLPPoint(at), *canvas.iNxCanvas(), size, 1);
}

DRect NCWObject::moveHandleRect(int64_t handle, const DPoint& point, NCWCanvas& canvas) {
    if (!iNxObj_) return {};
    const DPoint logical = canvas.dPToLPPoint(point);
    // The engine works out the new rectangle from the frame passed in, so a stale one would give a
    // wrong answer. Only the position is re-read, which keeps this a query.
    updatePosition();
    return canvas.lpToDPRect(iNxObj_->getMoveHandleRect(handle, logical, posProperty_.rcPos));
}

int64_t NCWObject::handleCount() { return iNxObj_ ? iNxObj_->getHandleCount(1) : 0; }

DPoint NCWObject::handlePoint(int64_t handle, NCWCanvas& canvas) {
    return iNxObj_ ? canvas.lpToDPPoint(iNxObj_->getHandlePoint(handle)) : DPoint{};
}

// Handle size and result are logical on the engine's side; the conversion to device units comes
// last.
DRect NCWObject::handleRect(int64_t handle, NCWCanvas& canvas) {
    if (!iNxObj_) return {};
    const DSize size = iNgx_ ? iNgx_->getHandleSize() : DSize{};
    return canvas.lpToDPRect(iNxObj_->getHandleRect(handle, size, 1));
}

NCWCursor NCWObject::handleCursor(int64_t handle) {
    return iNxObj_ ? NCWCursor::fromEngine(iNxObj_->getHandleCursor(handle)) : NCWCursor::Normal;
}

void NCWObject::moveHandleToDis(NCWCanvas& canvas, int64_t handle, const DPoint& distance) {
    if (!iNxObj_) return;
    // The distance is in device units, so it is added to the handle's device position and the sum
    // converted back. A handle at (100, 40) moved by (5, -3) goes to device point (105, 37),
    // whatever the zoom.
    const DPoint at = canvas.lpToDPPoint(iNxObj_->getHandlePoint(handle));
    iNxObj_->moveHandleTo(*canvas.iNxCanvas(), handle, canvas.dPToLPPoint({at.x + distance.x, at.y + distance.y}));
    // Dragging a handle can change the frame, so the records are reloaded and the document is
    // marked modified.
    updateProperties();
}
