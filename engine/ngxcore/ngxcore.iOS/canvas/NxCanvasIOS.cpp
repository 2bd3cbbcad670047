/*
 * Implements a canvas with logical coordinates, pens, brushes and modes on top of a Cairo context.
 * Attach takes the context's matrix as the base space, and the mapping setters rebuild the
 * context's matrix from that base through LPtoDP. Selecting a pen or brush turns its record into
 * dashes, caps, widths and the colours in paint_, which FillCurrent and StrokeCurrent apply before
 * drawing the current path and noting its extent for DrawnRows. State set without a context is
 * remembered, and SetCurrentParam puts it onto one attached later. SaveCanvas and RestoreCanvas
 * keep the logical state, PushState and PopState the context's own.
 */
#include "canvas/NxCanvasIOS.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "base/MulDiv.h"
#include "canvas/CanvasMath.h"
#include "canvas/DrawnRows.h"
#include "canvas/NewCanvasIOS.h"
#include "canvas/RasteriserReach.h"
#include "gdi/NxBitmapBase.h"
#include "gdi/NxBrushBase.h"
#include "gdi/NxFontBase.h"
#include "gdi/NxPenBase.h"

namespace ngxcore {

namespace {

// In this mapping mode the extents play no part in converting points: the two origins give a plain
// shift.
constexpr int kTextMode = 1;
constexpr int kNullPenStyle = 5;

double Channel(unsigned colour, int shift) {
    return double((colour >> shift) & 0xFF) / 255.0;
}

}  // namespace

std::unique_ptr<NxCanvasBase> NewCanvasIOS() {
    return std::make_unique<NxCanvasIOS>();
}

// Equal window and viewport extents give a scale of 720 / 720 = 1 on both axes, so the mapping
// starts out one to one.
NxCanvasIOS::NxCanvasIOS() {
    SetMapMode(8);
    SetWindowExt(720, 720);
    SetViewportExt(720, 720);
    SetWindowOrg(0, 0);
    SetViewportOrg(0, 0);
    currentX_ = currentY_ = 0;
}

NxCanvasIOS::~NxCanvasIOS() {
    // The bitmap is synced before its surface is released, and both happen before the references
    // go, while bitmap_ is still held.
    SyncBitmap();
    ReleaseBitmapSurface();
    for (NxGdiBase* o : {static_cast<NxGdiBase*>(pen_), static_cast<NxGdiBase*>(brush_),
                         static_cast<NxGdiBase*>(bitmap_), static_cast<NxGdiBase*>(font_)})
        DropReference(o);
}

void NxCanvasIOS::TakeReference(NxGdiBase* object) {
    if (object) object->AddCanvasReference();
}

void NxCanvasIOS::DropReference(NxGdiBase* object) {
    if (object) object->ReleaseCanvasReference();
}

// ---- context -------------------------------------------------------------

bool NxCanvasIOS::Attach(cairo_t* context, tagSIZE size, float scale) {
    // A second context is refused until Detach, so the state pushed on the first one can still be
    // popped from it.
    if (context_ || !context) return false;
    context_ = context;
    maskClipKnown_ = false;
    // An empty size asks the target itself. A target that is not an image has no size to give, and
    // GetDeviceCaps then reports 0 by 0.
    if (size.cx == 0 && size.cy == 0) {
        cairo_surface_t* target = cairo_get_target(context);
        const bool image = cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE;
        deviceWidth_ = image ? cairo_image_surface_get_width(target) : 0;
        deviceHeight_ = image ? cairo_image_surface_get_height(target) : 0;
    } else {
        deviceWidth_ = Low32(size.cx);
        deviceHeight_ = Low32(size.cy);
    }
    double x1, y1, x2, y2;
    cairo_clip_extents(context, &x1, &y1, &x2, &y2);
    clipBoxX_ = TruncCoord(x1);
    clipBoxY_ = TruncCoord(y1);
    // A fresh context paints black until a pen or brush says otherwise.
    paint_ = PaintState{};
    paintStack_.clear();
    // A context handed over with smoothing switched off keeps it off: the
    // caller wants whole pixels (a thumbnail's border stays clear).
    contextAntialias_ = cairo_get_antialias(context);
    // Has to follow the reading of contextAntialias_: the call overwrites the context's setting
    // and consults the saved one.
    SetAllowsAntialiasing(!printing_);
    // Cairo is y-down already; the context's matrix is the base space.
    cairo_get_matrix(context, &base_);
    // Widths and masks divide by the scale; a context must never see an
    // infinite transformation, which would disable it for good.
    scale_ = std::isfinite(scale) && scale > 0 ? scale : 1.0f;
    clipPushed_ = false;
    // The mapping and the selected objects are not on the new context yet; SetCurrentParam applies
    // them.
    return true;
}

// Whoever gets the context can draw and clip unnoticed, so the page counts as changed everywhere
// and the clip mask as unknown. Inside the class use context_ itself, or a print page loses its
// narrow spans.
cairo_t* NxCanvasIOS::Context() const {
    if (context_) NoteAnything(cairo_get_target(context_));
    maskClipKnown_ = false;
    return context_;
}

cairo_t* NxCanvasIOS::Detach() {
    cairo_t* c = context_;
    SyncBitmap();
    // The caller may draw on a print page through the context it gets back.
    if (c && c == ownedContext_.get()) NoteAnything(ownedSurface_.get());
    // Give the caller's context back without the state the clip pushed.
    if (clipPushed_) PopState();
    // PopState does nothing without a context, so context_ has to stay set until the clip's state
    // is off.
    clipPushed_ = false;
    paintStack_.clear();
    // Handed back smoothing as it came, so attaching it again reads the
    // caller's choice and not the last one drawn with.
    if (c && c != ownedContext_.get()) cairo_set_antialias(c, contextAntialias_);
    // An owned context stays with the canvas, which releases it later.
    context_ = nullptr;
    maskClipKnown_ = false;
    clipBoxX_ = clipBoxY_ = 0;
    return c;
}

// Returns the setting in force before. That can be false even after a call with true, when the
// context came with smoothing switched off.
bool NxCanvasIOS::SetAllowsAntialiasing(bool on) {
    const bool previous = antialias_;
    antialias_ = on && contextAntialias_ != CAIRO_ANTIALIAS_NONE;
    if (context_) cairo_set_antialias(context_, antialias_ ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    return previous;
}

void NxCanvasIOS::PushState() {
    if (!context_) return;
    cairo_save(context_);
    maskClipKnown_ = false;
    // Cairo's saved state knows nothing of paint_, so its colours are stacked alongside and come
    // back in PopState.
    paintStack_.push_back(paint_);
}

void NxCanvasIOS::PopState() {
    if (!context_) return;
    cairo_restore(context_);
    maskClipKnown_ = false;
    if (!paintStack_.empty()) {
        paint_ = std::move(paintStack_.back());
        paintStack_.pop_back();
    }
    // The restore may have brought back another smoothing mode. StrokeCurrent decides by this
    // member whether to widen thin lines, so it must agree with the context.
    antialias_ = cairo_get_antialias(context_) != CAIRO_ANTIALIAS_NONE;
}

// Red sits in the lowest byte: 0x0080FF gives red 1.0, green 128 / 255 and blue 0. The top byte is
// ignored here, as alpha comes separately. The colour reaches Cairo when FillCurrent applies the
// paint.
void NxCanvasIOS::SetFillColour(unsigned colour, double alpha) {
    paint_.fill.SetColour(Channel(colour, 0), Channel(colour, 8), Channel(colour, 16), alpha);
}

void NxCanvasIOS::SetStrokeColour(unsigned colour, double alpha) {
    paint_.stroke.SetColour(Channel(colour, 0), Channel(colour, 8), Channel(colour, 16), alpha);
}

void NxCanvasIOS::FillCurrent(cairo_fill_rule_t rule, bool preserve) {
    // A path that reaches too far is not drawn, but it is still used up as cairo_fill would do, so
    // that the next shape does not join it.
    if (!PathWithinRasteriserReach(context_)) {
        if (!preserve) cairo_new_path(context_);
        return;
    }
    if (rop2_ == 6) {
        // The inverting mode turns what lies below into its opposite, whatever the brush.
        cairo_save(context_);
        // The difference from white is one minus what is there: a channel of 0.25 becomes 0.75,
        // and a second fill over it brings 0.25 back.
        cairo_set_operator(context_, CAIRO_OPERATOR_DIFFERENCE);
        cairo_set_source_rgba(context_, 1, 1, 1, 1);
        cairo_set_fill_rule(context_, rule);
        // NoteFill reads the operator and the current path, so it comes after the operator is set
        // and before a fill can clear the path.
        NoteFill(context_);
        cairo_fill_preserve(context_);
        cairo_restore(context_);
        if (!preserve) cairo_new_path(context_);
        return;
    }
    paint_.fill.Apply(context_);
    cairo_set_fill_rule(context_, rule);
    NoteFill(context_);
    if (preserve)
        cairo_fill_preserve(context_);
    else
        cairo_fill(context_);
}

void NxCanvasIOS::StrokeCurrent(bool preserve) {
    paint_.stroke.Apply(context_);
    // Unsmoothed, Cairo sets no pixel for a line thinner than one device
    // pixel, so on screen such a line is drawn one pixel wide, as the
    // platform's own drawing does. Printing keeps the exact width.
    const double width = cairo_get_line_width(context_);
    bool widened = false;
    if (!printing_ && !antialias_ && width > 0) {
        // Sends a line width along x and one along y through the matrix and takes the shorter.
        // With a width of 1 and a scale of 0.25 that is 0.25 device pixels, so the width becomes 1
        // / 0.25 = 4, one device pixel.
        double ax = width, ay = 0, bx = 0, by = width;
        cairo_user_to_device_distance(context_, &ax, &ay);
        cairo_user_to_device_distance(context_, &bx, &by);
        const double device = std::min(std::hypot(ax, ay), std::hypot(bx, by));
        if (device > 0 && device < 1) {
            cairo_set_line_width(context_, width / device);
            widened = true;
        }
    }
    // Checked and noted after the widening, so that the reach is that of the line really drawn.
    if (PathWithinRasteriserReach(context_, StrokeReach(context_))) {
        NoteStroke(context_);
        // Such dashes are switched off for this one stroke and the line is drawn solid. The path
        // is not part of what Cairo saves, so the restore neither brings it back nor drops it.
        const bool whole = DashesBeyondReach(context_);
        if (whole) {
            cairo_save(context_);
            cairo_set_dash(context_, nullptr, 0, 0);
        }
        if (preserve)
            cairo_stroke_preserve(context_);
        else
            cairo_stroke(context_);
        if (whole) cairo_restore(context_);
    } else if (!preserve) {
        cairo_new_path(context_);
    }
    // The pen's own width goes back, so that the next stroke works from it under whatever matrix
    // is set by then.
    if (widened) cairo_set_line_width(context_, width);
}

// ---- colours and modes ---------------------------------------------------

unsigned NxCanvasIOS::SetTextColor(unsigned colour) {
    const unsigned previous = std::exchange(textColour_, colour);
    // Text and brush share the fill paint: whichever of SetTextColor and SelectObject with a brush
    // comes later decides its colour.
    if (context_) SetFillColour(colour, 1.0);
    return previous;
}

unsigned NxCanvasIOS::SetBkColor(unsigned colour) {
    return std::exchange(bkColour_, colour);
}

int NxCanvasIOS::SetROP2(int rop) {
    return std::exchange(rop2_, rop);
}

int NxCanvasIOS::SetPolyFillMode(int mode) {
    return std::exchange(polyFillMode_, mode);
}

int NxCanvasIOS::SetStretchBltMode(int mode) {
    return std::exchange(stretchMode_, mode);
}

unsigned NxCanvasIOS::SetTextAlign(unsigned align) {
    return std::exchange(textAlign_, align);
}

// ---- drawing objects -----------------------------------------------------

NxPenBase* NxCanvasIOS::SelectObject(NxPenBase* pen) {
    NxPenBase* previous = Rebind(pen_, pen);
    // Without a context the pen only waits to be applied; the previous one
    // still goes back, so that the caller can select it again.
    if (!pen || !context_) return previous;

    tagLOGPEN lp{};
    pen->GetLogPen(&lp);
    const unsigned style = lp.lopnStyle;
    // The style packs three fields: the low four bits choose the dashes, bits 8 to 11 the cap and
    // bits 12 to 15 the join.
    const unsigned line = style & 0x0F;
    const bool geometric = pen->IsGeometricPen();
    const bool anisotropic = mapMode_ != kTextMode;

    double dash = 12, gap = 4;
    // Turns 12 and 4 device units into logical ones: with a window extent of 1440 over a viewport
    // of 720 they become 24 and 8, which the matrix halves again. Geometric pens keep 12 and 4 as
    // logical lengths.
    if (line != 0 && anisotropic && !geometric) {
        // Lengths, whatever the sign of the extents: a mirrored mapping would
        // give Cairo negative dashes and an empty one none, either of which
        // leaves the context in error for good. Those keep device pixels.
        const double d = std::fabs(MulDivDouble(12, windowExtX_, viewportExtX_));
        const double g = std::fabs(MulDivDouble(4, windowExtX_, viewportExtX_));
        if (std::isfinite(d) && std::isfinite(g) && d > 0 && g > 0) {
            dash = d;
            gap = g;
        }
    }
    // Cairo takes these as lengths on and off in turn, a dot being as long as a gap: with the
    // default lengths d3 is 12 on, 4 off, 4 on, 4 off.
    const double d1[] = {dash, gap};
    const double d2[] = {gap, gap};
    const double d3[] = {dash, gap, gap, gap};
    const double d4[] = {dash, gap, gap, gap, gap, gap};
    switch (line) {
        case 1:
            cairo_set_dash(context_, d1, 2, 0);
            break;
        case 2:
            cairo_set_dash(context_, d2, 2, 0);
            break;
        case 3:
            cairo_set_dash(context_, d3, 4, 0);
            break;
        case 4:
            cairo_set_dash(context_, d4, 6, 0);
            break;
        default:
            // Also clears the dashes that an earlier pen left on the context.
            cairo_set_dash(context_, nullptr, 0, 0);
            break;
    }

    switch (style & 0xF00) {
        case 0x200:
            cairo_set_line_cap(context_, CAIRO_LINE_CAP_BUTT);
            break;
        case 0x100:
            cairo_set_line_cap(context_, CAIRO_LINE_CAP_SQUARE);
            break;
        case 0:
            cairo_set_line_cap(context_, CAIRO_LINE_CAP_ROUND);
            break;
        // Other bits leave the cap as it was on the context; the joins below do the same.
        default:
            break;
    }
    switch (style & 0xF000) {
        case 0x2000:
            cairo_set_line_join(context_, CAIRO_LINE_JOIN_MITER);
            break;
        case 0x1000:
            cairo_set_line_join(context_, CAIRO_LINE_JOIN_BEVEL);
            break;
        case 0:
            cairo_set_line_join(context_, CAIRO_LINE_JOIN_ROUND);
            break;
        default:
            break;
    }

    const int w = Low32(lp.lopnWidth.x);
    double width;
    if (geometric && w != 0) {
        width = w;
        if (printing_ && anisotropic) {
            const bool useX = viewportExtX_ < viewportExtY_;
            const double v = useX ? viewportExtX_ : viewportExtY_;
            const double e = useX ? windowExtX_ : windowExtY_;
            // The width in device pixels along the axis with the smaller viewport extent. A width
            // of 9 with v = 100 and e = 400 gives 2.25, rounded to 2 and taken back as 2 * 400 /
            // 100 = 8. Only rounding down is applied: 2.75 stays as it is.
            const double t = MulDivDouble(w, v, e);
            // Whole device pixels, so that thin printed lines keep one width.
            if (t > 1 && std::round(t) < t) width = MulDivDouble(std::round(t), e, v);
        }
    } else {
        // Reached by cosmetic pens, whose width counts here just as zero or not, and by geometric
        // ones of width 0. The result is in device units until the mapping turns it into logical
        // ones: 1 becomes 2 for a window extent of 1440 over 720.
        width = (printing_ || (!geometric && w != 0)) ? 1.0 : 1.0 / scale_;
        // A width, whatever the sign of the extents: a mirrored mapping would
        // otherwise make it negative, and the line would not show at all.
        if (anisotropic) width = std::fabs(MulDivDouble(width, windowExtX_, viewportExtX_));
    }
    // StrokeCurrent widens only widths above 0, so a null pen does not come back as a one-pixel
    // line.
    if (line == kNullPenStyle) width = 0;
    if (!std::isfinite(width) || width < 0) width = 0;
    cairo_set_line_width(context_, width);
    SetStrokeColour(lp.lopnColor, 1.0);
    return previous;
}

NxBrushBase* NxCanvasIOS::SelectObject(NxBrushBase* brush) {
    NxBrushBase* previous = Rebind(brush_, brush);
    if (!brush || !context_) return previous;
    tagLOGBRUSH lb{};
    brush->GetLogBrush(&lb);
    // A top byte of 0 means a plain colour without alpha and is taken as opaque; 0x80 gives 128 /
    // 255, about half.
    const unsigned alpha = lb.lbColor >> 24;
    SetFillColour(lb.lbColor, alpha == 0 ? 1.0 : alpha / 255.0);
    return previous;
}

NxFontBase* NxCanvasIOS::SelectObject(NxFontBase* font) {
    return Rebind(font_, font);
}

bool NxCanvasIOS::IsPenNull() const {
    return !pen_ || PenStyle() == kNullPenStyle;
}

bool NxCanvasIOS::IsBrushNull() const {
    return !brush_ || BrushStyle() == 1;
}

// Without a pen the answer is -1, which no pen can give, since the mask leaves 0 to 15.
int NxCanvasIOS::PenStyle() const {
    if (!pen_) return -1;
    tagLOGPEN lp{};
    pen_->GetLogPen(&lp);
    return int(lp.lopnStyle & 0x0F);
}

int NxCanvasIOS::PenWidth() const {
    if (!pen_) return 0;
    tagLOGPEN lp{};
    pen_->GetLogPen(&lp);
    return Low32(lp.lopnWidth.x);
}

int NxCanvasIOS::BrushStyle() const {
    if (!brush_) return -1;
    tagLOGBRUSH lb{};
    brush_->GetLogBrush(&lb);
    return int(lb.lbStyle);
}

bool NxCanvasIOS::PenVisible() const {
    return pen_ && PenStyle() != kNullPenStyle;
}

bool NxCanvasIOS::BrushVisible() const {
    return brush_ && BrushStyle() != 1;
}

// ---- mapping ---------------------------------------------------------------

void NxCanvasIOS::ResetToBase() {
    if (context_) cairo_set_matrix(context_, &base_);
}

// Starts from the base each time instead of multiplying onto the current matrix, so repeated calls
// do not add up. It also drops whatever else was put on the matrix since, such as a rotation from
// RotateAt.
void NxCanvasIOS::LPtoDP() {
    if (!context_) return;
    ResetToBase();
    // An origin that is not finite (a metafile's world transform can bring
    // one) would put the context in error for good, and nothing drawn after
    // it would show; the base space stands in until the mapping is usable.
    cairo_matrix_t mapped;
    if (MappedMatrix(mapped)) cairo_set_matrix(context_, &mapped);
}

bool NxCanvasIOS::MappedMatrix(cairo_matrix_t& ctm) const {
    if (!context_ || cairo_status(context_) != CAIRO_STATUS_SUCCESS || !InvertibleMatrix(base_)) return false;
    // Divided as floats, a window extent of 0 gives an infinity or NaN and does not trap.
    const float sx = float(viewportExtX_) / float(windowExtX_);
    const float sy = float(viewportExtY_) / float(windowExtY_);
    return MapOver(base_, mapMode_ == kTextMode, sx, sy, viewportOrgX_, viewportOrgY_, windowOrgX_,
                   windowOrgY_, ctm);
}

int NxCanvasIOS::SetMapMode(int mode) {
    const int previous = mapMode_;
    mapMode_ = mode;
    LPtoDP();
    return previous;
}

tagPOINTF NxCanvasIOS::SetWindowOrg(float x, float y) {
    const tagPOINTF previous{windowOrgX_, windowOrgY_};
    windowOrgX_ = x;
    windowOrgY_ = y;
    LPtoDP();
    return previous;
}

NxCanvasMapping NxCanvasIOS::GetMapping() {
    return {mapMode_, {windowOrgX_, windowOrgY_}, windowExtX_, windowExtY_,
            {viewportOrgX_, viewportOrgY_}, viewportExtX_, viewportExtY_};
}

// Fills the members without touching the context, whose matrix is out of date until LPtoDP runs.
void NxCanvasIOS::TakeMapping(const NxCanvasMapping& m) {
    mapMode_ = m.mode;
    windowOrgX_ = m.windowOrg.x;
    windowOrgY_ = m.windowOrg.y;
    windowExtX_ = m.windowExtX;
    windowExtY_ = m.windowExtY;
    viewportOrgX_ = m.viewportOrg.x;
    viewportOrgY_ = m.viewportOrg.y;
    viewportExtX_ = m.viewportExtX;
    viewportExtY_ = m.viewportExtY;
}

NxCanvasMapping NxCanvasIOS::SetMapping(const NxCanvasMapping& m) {
    const NxCanvasMapping previous = GetMapping();
    TakeMapping(m);
    // The context's matrix depends only on the state just set, so one
    // rebuild gives what the single setters give.
    LPtoDP();
    return previous;
}

tagPOINTF NxCanvasIOS::OffsetWindowOrg(float dx, float dy) {
    return SetWindowOrg(windowOrgX_ + dx, windowOrgY_ + dy);
}

tagPOINTF NxCanvasIOS::SetViewportOrg(float x, float y) {
    const tagPOINTF previous{viewportOrgX_, viewportOrgY_};
    viewportOrgX_ = x;
    viewportOrgY_ = y;
    LPtoDP();
    return previous;
}

CSize NxCanvasIOS::SetWindowExt(int cx, int cy) {
    const CSize previous(windowExtX_, windowExtY_);
    windowExtX_ = cx;
    windowExtY_ = cy;
    LPtoDP();
    return previous;
}

CSize NxCanvasIOS::SetViewportExt(int cx, int cy) {
    const CSize previous(viewportExtX_, viewportExtY_);
    viewportExtX_ = cx;
    viewportExtY_ = cy;
    LPtoDP();
    return previous;
}

// The two translations keep (x, y) in place while the rest turns, clockwise for positive degrees
// where y points down. The turn lives in the context's matrix alone: the point conversions below
// ignore it and the next mapping change removes it.
bool NxCanvasIOS::RotateAt(int degrees, int x, int y) {
    if (!context_) return false;
    cairo_translate(context_, x, y);
    cairo_rotate(context_, degrees * M_PI / 180.0);
    cairo_translate(context_, -x, -y);
    return true;
}

// Works from the mapping members and needs no context. With window origin 100 and extent 1440,
// viewport origin 10 and extent 720, x = 300 becomes 200 * 720 / 1440 + 10 = 110. In text mode the
// shift is rounded before it is applied, so all points move by the same whole amount.
void NxCanvasIOS::LPtoDP(tagPOINT* points, int count) {
    if (!points) return;
    for (int i = 0; i < count; ++i) {
        tagPOINT& p = points[i];
        if (mapMode_ == kTextMode) {
            p.x -= RoundCoord(windowOrgX_ - viewportOrgX_);
            p.y -= RoundCoord(windowOrgY_ - viewportOrgY_);
        } else {
            p.x = RoundCoord(MulDivDouble(float(p.x) - windowOrgX_, viewportExtX_, windowExtX_) +
                             viewportOrgX_);
            p.y = RoundCoord(MulDivDouble(float(p.y) - windowOrgY_, viewportExtY_, windowExtY_) +
                             viewportOrgY_);
        }
    }
}

void NxCanvasIOS::DPtoLP(tagPOINT* points, int count) {
    if (!points) return;
    for (int i = 0; i < count; ++i) {
        tagPOINT& p = points[i];
        if (mapMode_ == kTextMode) {
            p.x += RoundCoord(windowOrgX_ - viewportOrgX_);
            p.y += RoundCoord(windowOrgY_ - viewportOrgY_);
        } else {
            // The inverse of the step in LPtoDP: 110 goes back to 100 * 1440 / 720 + 100 = 300. As
            // both ways round to whole numbers, a point need not survive the round trip: 301 maps
            // to 110.5 first.
            p.x = RoundCoord(MulDivDouble(float(p.x) - viewportOrgX_, windowExtX_, viewportExtX_) +
                             windowOrgX_);
            p.y = RoundCoord(MulDivDouble(float(p.y) - viewportOrgY_, windowExtY_, viewportExtY_) +
                             windowOrgY_);
        }
    }
}

void NxCanvasIOS::LPtoDP(tagRECT* rect) {
    if (!rect) return;
    // The corners are converted as two points and not sorted afterwards, so a mirrored mapping can
    // give a left beyond the right.
    tagPOINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    LPtoDP(corners, 2);
    *rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void NxCanvasIOS::DPtoLP(tagRECT* rect) {
    if (!rect) return;
    tagPOINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    DPtoLP(corners, 2);
    *rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// A size has no position, so the origins stay out of it and text mode leaves it as it is. Extents
// of opposite sign turn its sign.
void NxCanvasIOS::LPtoDP(tagSIZE* size) {
    if (!size || mapMode_ == kTextMode) return;
    size->cx = RoundCoord(MulDivDouble(double(size->cx), viewportExtX_, windowExtX_));
    size->cy = RoundCoord(MulDivDouble(double(size->cy), viewportExtY_, windowExtY_));
}

void NxCanvasIOS::DPtoLP(tagSIZE* size) {
    if (!size || mapMode_ == kTextMode) return;
    size->cx = RoundCoord(MulDivDouble(double(size->cx), windowExtX_, viewportExtX_));
    size->cy = RoundCoord(MulDivDouble(double(size->cy), windowExtY_, viewportExtY_));
}

void NxCanvasIOS::PointsAdjustBound(const tagPOINT* points, int count, tagPOINTF* out) {
    if (!points || !out) return;
    const float s = GetScale();
    if (mapMode_ == kTextMode) {
        const float dx = windowOrgX_ - viewportOrgX_, dy = windowOrgY_ - viewportOrgY_;
        const float fx = std::round(s * dx), fy = std::round(s * dy);
        for (int i = 0; i < count; ++i) {
            out[i].x = float(points[i].x) - fx / s + dx;
            out[i].y = float(points[i].y) - (fy - 1) / s + dy;
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        // With s = 1, both origins 0 and a window extent of 1440 over 720, x = 301 maps to 150.5,
        // rounds to 151 and returns as 302; the same y takes one more pixel and returns as 304.
        const double X =
            std::round(s * (MulDivDouble(float(points[i].x) - windowOrgX_, viewportExtX_, windowExtX_) +
                            viewportOrgX_)) /
            s;
        const double Y =
            (std::round(s * (MulDivDouble(float(points[i].y) - windowOrgY_, viewportExtY_, windowExtY_) +
                             viewportOrgY_)) +
             1) /
            s;
        out[i].x = float(MulDivDouble(X - viewportOrgX_, windowExtX_, viewportExtX_) + windowOrgX_);
        out[i].y = float(MulDivDouble(Y - viewportOrgY_, windowExtY_, viewportExtY_) + windowOrgY_);
    }
}

cairo_rectangle_t NxCanvasIOS::CRect2CGRect(const CRect& rect) {
    return {double(rect.left), double(rect.top), double(rect.Width()), double(rect.Height())};
}

// Both corners get the same extra pixel in y, so it moves the box and cancels out of the height.
// The rectangle must not be null.
cairo_rectangle_t NxCanvasIOS::CRect2CGRectAdjustBound(const CRect* rect) {
    const tagPOINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    tagPOINTF out[2];
    PointsAdjustBound(corners, 2, out);
    return {out[0].x, out[0].y, double(out[1].x) - out[0].x, double(out[1].y) - out[0].y};
}

// ---- device capabilities -------------------------------------------------

int NxCanvasIOS::GetDeviceCaps(int index) {
    switch (index) {
        case 8:
            return deviceWidth_;
        case 10:
            return deviceHeight_;
        case 12: {
            if (!context_) return 32;
            // A grey memory bitmap, and a grey print bitmap, draw through a
            // colour surface but are 8 bits deep.
            if (memoryCanvas_ && ownedContext_ && bitmapRecord_.bmBitsPixel == 8) return 8;
            // Applies to the canvas's own context alone; a context from outside is judged by the
            // format of its target below.
            if (printing_ && !memoryCanvas_ && ownedSurface_ && context_ == ownedContext_.get() &&
                cairo_image_surface_get_format(ownedSurface_.get()) == CAIRO_FORMAT_RGB24)
                return 8;
            cairo_surface_t* target = cairo_get_target(context_);
            if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return 0;
            switch (cairo_image_surface_get_format(target)) {
                case CAIRO_FORMAT_ARGB32:
                case CAIRO_FORMAT_RGB24:
                    return 32;
                case CAIRO_FORMAT_A8:
                    return 8;
                case CAIRO_FORMAT_A1:
                    return 1;
                case CAIRO_FORMAT_RGB16_565:
                    return 16;
                default:
                    return 0;
            }
        }
        case 14:
        case 88:
            return resolutionX_;
        case 90:
            return resolutionY_;
        default:
            return 0;
    }
}

// ---- saved states ----------------------------------------------------------

int NxCanvasIOS::SaveCanvas() {
    if (!context_) return 0;
    auto p = std::make_unique<tagCanvasParameter>(tagCanvasParameter{
        mapMode_,      windowOrgX_,   windowOrgY_,   windowExtX_, windowExtY_,   viewportOrgX_,
        viewportOrgY_, viewportExtX_, viewportExtY_, currentX_,   currentY_,     NxRgnIOS(clip_),
        bkColour_,     textColour_,   rop2_,         bkMode_,     polyFillMode_, stretchMode_,
        textAlign_,    pen_,          brush_,        bitmap_,     font_});
    saved_.push_back(std::move(p));
    // The level is the depth of the stack, so the first save gives 1 and 0 is left to mean
    // failure.
    return int(saved_.size());
}

bool NxCanvasIOS::RestoreCanvas(int level) {
    if (!context_ || saved_.empty()) return false;
    // Only the newest state can be restored: with three saved, 3 and -1 work, while 2 is refused
    // and changes nothing.
    if (level != int(saved_.size()) && level != -1) return false;
    std::unique_ptr<tagCanvasParameter> p = std::move(saved_.back());
    saved_.pop_back();
    mapMode_ = p->mapMode;
    windowOrgX_ = p->windowOrgX;
    windowOrgY_ = p->windowOrgY;
    windowExtX_ = p->windowExtX;
    windowExtY_ = p->windowExtY;
    viewportOrgX_ = p->viewportOrgX;
    viewportOrgY_ = p->viewportOrgY;
    viewportExtX_ = p->viewportExtX;
    viewportExtY_ = p->viewportExtY;
    currentX_ = p->currentX;
    currentY_ = p->currentY;
    clip_ = p->clip;
    bkColour_ = p->bkColour;
    textColour_ = p->textColour;
    rop2_ = p->rop2;
    bkMode_ = p->bkMode;
    polyFillMode_ = p->polyFillMode;
    stretchMode_ = p->stretchMode;
    textAlign_ = p->textAlign;
    // The bitmap is only bound again, whereas pen and brush go through SelectObject below because
    // they also have to reach the context.
    Rebind(bitmap_, p->bitmap);
    SelectClipRgn(&clip_);
    // Follows the clip, because popping a context state there could bring an older matrix back.
    // The pen comes after the mapping members are restored, since its dashes and width are
    // computed from the mode and extents.
    LPtoDP();
    SelectObject(p->pen);
    SelectObject(p->brush);
    SelectObject(p->font);
    SetBkColor(bkColour_);
    SetTextColor(textColour_);
    SetPolyFillMode(polyFillMode_);
    SetTextAlign(textAlign_);
    SetROP2(rop2_);
    return true;
}

// Selecting what is already selected looks redundant, but it computes dashes, width and colours
// anew for the present context and mapping. The text colour comes after the brush and so is what
// stays in the fill paint.
void NxCanvasIOS::ReapplyObjectsAndModes() {
    SelectObject(pen_);
    SelectObject(brush_);
    SelectObject(font_);
    SetBkColor(bkColour_);
    SetTextColor(textColour_);
    SetBkMode(bkMode_);
    SetPolyFillMode(polyFillMode_);
    SetTextAlign(textAlign_);
    SetROP2(rop2_);
}

// For use once a context is attached: without one the matrix is left alone, and pen and brush are
// only bound again.
void NxCanvasIOS::SetCurrentParam() {
    LPtoDP();
    ReapplyObjectsAndModes();
}

}  // namespace ngxcore
