/*
 * Wraps a platform canvas and keeps pen, brush, font and bitmap wrappers in step with what that
 * canvas holds. Selecting an object marks its wrapper and unmarks the one it replaces, while saved
 * states are counted in saveCount, so a wrapper can tell that it is still in use. Handles coming
 * back from the platform canvas are turned into wrappers through NxGdiObject::FromHandle. Drawing
 * and mapping calls are forwarded, and clip queries are narrowed to the invalid area gathered in
 * rcInvalid. The free functions at the end build a canvas and turn an exception into null.
 */
#include "canvas/NxCanvas.h"

#include <cmath>
#include <mutex>
#include <utility>

#include "base/TextEncoding.h"
#include "canvas/NewCanvasIOS.h"
#include "document/Ngx.h"
#include "image/BitmapFormat.h"

namespace ngxcore {

namespace {

// Eight rows of four bytes: one black pixel in four, on the diagonals.
constexpr unsigned char kHalftonePattern[32] = {
    0x77, 0x77, 0, 0, 0xbb, 0x3b, 0, 0, 0xdd, 0x1d, 0, 0, 0xee, 0x0e, 0, 0,
    0x77, 0x07, 0, 0, 0xbb, 0x03, 0, 0, 0xdd, 0x01, 0, 0, 0xee, 0x00, 0, 0,
};

// Null when the wrapper is of another kind than the one asked for.
template <typename Wrapper>
Wrapper* WrapperOf(NxGdiBase* handle) {
    return dynamic_cast<Wrapper*>(NxGdiObject::FromHandle(handle));
}

// Rounds to the nearest integer with halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
tagPOINT RoundedPoint(tagPOINTF p) {
    return {std::lround(p.x), std::lround(p.y)};
}

}  // namespace

NxCanvas::NxCanvas() : NxCanvas(NewCanvasIOS()) {}

// A new canvas starts with the black pen, black brush and default font selected. The white and
// null objects are made now as well, so that the stock selectors have something to hand out.
NxCanvas::NxCanvas(std::unique_ptr<NxCanvasBase> platform) : canvas(std::move(platform)) {
    blackPen = std::make_unique<NxPen>(0, 1, 0x000000u);
    whitePen = std::make_unique<NxPen>(0, 1, 0xFFFFFFu);
    nullPen = std::make_unique<NxPen>();
    SelectObject(blackPen.get());
    blackBrush = std::make_unique<NxBrush>(unsigned(0x000000));
    whiteBrush = std::make_unique<NxBrush>(unsigned(0xFFFFFF));
    nullBrush = std::make_unique<NxBrush>();
    SelectObject(blackBrush.get());
    defaultFont = std::make_unique<NxFont>();
    SelectObject(defaultFont.get());
}

NxCanvas::~NxCanvas() {
    // Everything is deselected first, so that wrappers owned by callers lose their mark and can
    // outlive this canvas. One with a saveCount above zero keeps it. The casts pick the overload
    // for each kind of object.
    NxGdiBase* previous[] = {
        canvas->SelectObject(static_cast<NxPenBase*>(nullptr)),
        canvas->SelectObject(static_cast<NxBrushBase*>(nullptr)),
        canvas->SelectObject(static_cast<NxFontBase*>(nullptr)),
        canvas->SelectObject(static_cast<NxBitmapBase*>(nullptr)),
    };
    for (NxGdiBase* h : previous) {
        NxGdiObject* w = h ? NxGdiObject::FromHandle(h) : nullptr;
        if (w && w->saveCount < 1) w->selected = false;
    }
    // The stock objects belong to this canvas alone; states still saved
    // when it goes must not keep them from being freed.
    for (NxGdiObject* own : std::initializer_list<NxGdiObject*>{
             blackPen.get(), whitePen.get(), nullPen.get(), blackBrush.get(), whiteBrush.get(),
             nullBrush.get(), halftoneBrush.get(), halftoneBitmap.get(), defaultFont.get()})
        if (own) own->selected = false, own->saveCount = 0;
    blackPen.reset();
    whitePen.reset();
    nullPen.reset();
    blackBrush.reset();
    whiteBrush.reset();
    nullBrush.reset();
    // The pattern brush is built from the bitmap, so it goes first.
    halftoneBrush.reset();
    halftoneBitmap.reset();
    defaultFont.reset();
    canvas.reset();
}

// One body serves all four kinds of object; the member pointers name the matching select and query
// calls. Returns the wrapper that was selected before, or null if there was none.
template <typename Wrapper, typename Base>
Wrapper* NxCanvas::SelectWrapper(Wrapper* w, Base* (NxCanvasBase::*select)(Base*),
                                 Base* (NxCanvasBase::*current)()) {
    Base* handle = nullptr;
    if (w) {
        w->selected = true;
        handle = static_cast<Base*>(*w);
    }
    Base* previous = (canvas.get()->*select)(handle);
    // A canvas that refuses the object (a bitmap on a screen canvas) must
    // not leave it marked as selected, or its wrapper could never free it.
    if (w && (canvas.get()->*current)() != handle && w->saveCount < 1) w->selected = false;
    if (!previous) return nullptr;
    Wrapper* pw = WrapperOf<Wrapper>(previous);
    // Selecting the same object again must not unmark it, and one held by a saved state stays
    // marked because a restore can bring it back.
    if (pw && pw != w && pw->saveCount < 1) pw->selected = false;
    return pw;
}

NxPen* NxCanvas::SelectObject(NxPen* pen) {
    return SelectWrapper<NxPen, NxPenBase>(pen, &NxCanvasBase::SelectObject, &NxCanvasBase::GetCurrentPen);
}

NxBrush* NxCanvas::SelectObject(NxBrush* brush) {
    return SelectWrapper<NxBrush, NxBrushBase>(brush, &NxCanvasBase::SelectObject,
                                               &NxCanvasBase::GetCurrentBrush);
}

NxFont* NxCanvas::SelectObject(NxFont* font) {
    return SelectWrapper<NxFont, NxFontBase>(font, &NxCanvasBase::SelectObject,
                                             &NxCanvasBase::GetCurrentFont);
}

NxBitmap* NxCanvas::SelectObject(NxBitmap* bitmap) {
    return SelectWrapper<NxBitmap, NxBitmapBase>(bitmap, &NxCanvasBase::SelectObject,
                                                 &NxCanvasBase::GetCurrentBitmap);
}

// 6 and 7 are the GDI numbers for the white and black stock pens; any other number selects the
// null pen.
NxPen* NxCanvas::SelectStockObjectPen(int n) {
    return SelectObject(n == 6 ? whitePen.get() : n == 7 ? blackPen.get() : nullPen.get());
}

// Here 0 is white and 4 is black, again as in GDI, and any other number selects the null brush.
NxBrush* NxCanvas::SelectStockObjectBrush(int n) {
    return SelectObject(n == 0 ? whiteBrush.get() : n == 4 ? blackBrush.get() : nullBrush.get());
}

NxPen* NxCanvas::GetCurrentPen() {
    return WrapperOf<NxPen>(canvas->GetCurrentPen());
}

NxBrush* NxCanvas::GetCurrentBrush() {
    return WrapperOf<NxBrush>(canvas->GetCurrentBrush());
}

NxFont* NxCanvas::GetCurrentFont() {
    return WrapperOf<NxFont>(canvas->GetCurrentFont());
}

NxBitmap* NxCanvas::GetCurrentBitmap() {
    return WrapperOf<NxBitmap>(canvas->GetCurrentBitmap());
}

// Visits the wrappers of the four current objects and skips a handle that has none.
void NxCanvas::ForCurrentObjects(void (*visit)(NxGdiObject*)) {
    NxGdiBase* current[] = {canvas->GetCurrentBrush(), canvas->GetCurrentPen(), canvas->GetCurrentBitmap(),
                            canvas->GetCurrentFont()};
    for (NxGdiBase* h : current)
        if (NxGdiObject* w = h ? NxGdiObject::FromHandle(h) : nullptr) visit(w);
}

int NxCanvas::SaveCanvas() {
    // Counted only for a state really saved, so that a save without a
    // context leaves no wrapper marked as held by a saved state.
    const int level = canvas->SaveCanvas();
    if (level > 0) ForCurrentObjects([](NxGdiObject* w) { ++w->saveCount; });
    return level;
}

// The marks are taken off before the restore, because afterwards the replaced objects are no
// longer current and could not be found. Example: with pen A saved, its count is 1, and selecting
// B leaves A marked. The restore then unmarks B, marks A and brings its count back to 0.
bool NxCanvas::RestoreCanvas(int level) {
    ForCurrentObjects([](NxGdiObject* w) { w->selected = false; });
    if (!canvas->RestoreCanvas(level)) {
        // Nothing was restored: the same objects are still selected.
        ForCurrentObjects([](NxGdiObject* w) { w->selected = true; });
        return false;
    }
    ForCurrentObjects([](NxGdiObject* w) {
        w->selected = true;
        --w->saveCount;
    });
    return true;
}

// Built on first use and kept. The member is filled only when both steps succeed, so after a
// failure the next call tries again.
NxBrush* NxCanvas::GetHalftoneBrush() {
    if (halftoneBrush) return halftoneBrush.get();
    halftoneBitmap = std::make_unique<NxBitmap>();
    if (!halftoneBitmap->CreateBitmap(8, 8, 1, 1, kHalftonePattern)) return nullptr;
    auto brush = std::make_unique<NxBrush>();
    if (!brush->CreatePatternBrush(halftoneBitmap.get())) return nullptr;
    halftoneBrush = std::move(brush);
    return halftoneBrush.get();
}

NxCanvasMappingMode NxCanvas::SetMapMode(NxCanvasMappingMode mode) {
    // 8 and 1 are the GDI values MM_ANISOTROPIC and MM_TEXT. Any previous mode other than 1 is
    // reported as anisotropic.
    const int previous = canvas->SetMapMode(mode != NxCanvasMappingModeText ? 8 : 1);
    return previous == 1 ? NxCanvasMappingModeText : NxCanvasMappingModeAnisotropic;
}

tagPOINT NxCanvas::SetWindowOrg(int x, int y) {
    return RoundedPoint(canvas->SetWindowOrg(float(x), float(y)));
}

tagPOINT NxCanvas::SetViewportOrg(int x, int y) {
    return RoundedPoint(canvas->SetViewportOrg(float(x), float(y)));
}

bool NxCanvas::RoundRect(tagRECT* rect, tagPOINT corner) {
    // Without a radius in both directions there is no curve to draw, so a plain rectangle is
    // drawn; a null rect then gives false.
    if (corner.x != 0 && corner.y != 0) return canvas->RoundRect(rect, corner);
    return rect && canvas->Rectangle(CRect(rect));
}

// Grows the invalid area to the bounding box of both rectangles: (0, 0, 10, 10) and (20, 5, 30,
// 15) become (0, 0, 30, 15), including the gap between them.
void NxCanvas::InvalidateRect(tagRECT rect) {
    CRect u;
    u.UnionRect(&rcInvalid, &rect);
    rcInvalid = u;
}

// Returns 0 for a null pointer, 1 with a zero rectangle when nothing is invalid, and otherwise 2
// with the clip box cut to the invalid area, in device units. A result of 2 does not promise a
// non-empty rectangle.
int NxCanvas::GetClipBoxDevice(tagRECT* rect) {
    if (!rect) return 0;
    if (rcInvalid.IsRectEmpty()) {
        *rect = {0, 0, 0, 0};
        return 1;
    }
    canvas->GetClipBoxDevice(rect);
    CRect meet;
    meet.IntersectRect(rect, &rcInvalid);
    *rect = meet;
    return 2;
}

int NxCanvas::GetClipBox(tagRECT* rect) {
    const int result = GetClipBoxDevice(rect);
    // Only a result of 2 has coordinates to convert; for 0 the pointer is null.
    if (result == 2) canvas->DPtoLP(rect);
    return result;
}

void NxCanvas::DrawDragRect(const tagRECT* rect, tagSIZE size, const tagRECT* lastRect, tagSIZE lastSize,
                            NxBrush* brush, NxBrush* lastBrush) {
    // A negative frame thickness draws nothing, while zero is still passed on.
    if (size.cx < 0 || size.cy < 0) return;
    canvas->DrawDragRect(rect, size, lastRect, lastSize, brush, lastBrush, rubberBand, rubberBandColor);
}

// Copies the bits by way of a bitmap selected into a temporary canvas. Returns hDest on success
// and -1 on any failure, and ignores the unnamed usage argument.
int NxCanvas::StretchDIBits(int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc,
                            int hSrc, const void* bits, const tagBITMAPINFO* info, unsigned, unsigned rop) {
    if (!info || !bits) return -1;
    NxBitmap bitmap;
    NxCanvas temporary;  // goes before the bitmap it holds
    const int width = info->bmiHeader.biWidth, height = info->bmiHeader.biHeight;
    const int depth = info->bmiHeader.biBitCount;
    bool made;
    if (depth == 24 || depth == 1) {
        // A canvas draws from 32- and 8-bit rows only; widened, a 24-bit or
        // a monochrome picture copies as a colour one would.
        const auto* rows = static_cast<const unsigned char*>(bits);
        ByteArray wide =
            depth == 24 ? BitmapData24To32(rows, width, height) : BitmapData1To32(rows, width, height);
        made = wide && bitmap.CreateBitmap(width, height, 1, 32, wide.get());
    } else {
        made = bitmap.CreateBitmap(width, height, 1, unsigned(depth), bits);
    }
    if (!made) return -1;
    // Has to come before the selection, since a canvas may refuse a bitmap until it is a
    // compatible one.
    temporary.canvas->CreateCompatibleCanvas(canvas.get());
    NxBitmap* previous = temporary.SelectObject(&bitmap);
    const bool copied = canvas->StretchBlt(xDest, yDest, wDest, hDest, temporary.canvas.get(), xSrc, ySrc,
                                           wSrc, hSrc, rop, false);
    // Takes the bitmap out of the temporary canvas again, which also clears its selected mark
    // before it is destroyed.
    temporary.SelectObject(previous);
    return copied ? hDest : -1;
}

// Refuses to create anything until g_bInitNgx is set; the flag is read under the lock.
bool NxCanvas::CreateCanvas(std::u16string name1, std::u16string name2, std::string mode) {
    std::lock_guard<std::mutex> lock(mtx);
    if (!g_bInitNgx) return false;
    return canvas->CreateCanvas(name1.c_str(), name2.c_str(), std::move(mode));
}

bool NxCanvas::CreateCanvas(std::u16string name1, std::u16string name2, tagCanvasPrintSettings& settings) {
    std::lock_guard<std::mutex> lock(mtx);
    if (!g_bInitNgx) return false;
    return canvas->CreateCanvas(name1.c_str(), name2.c_str(), settings);
}

// Null comes from an exception only. The result of the inner CreateCanvas is not passed on, so a
// returned canvas does not prove that its surface was made.
std::unique_ptr<INxCanvas> CreateCanvas(std::u16string name1, std::u16string name2, std::u16string mode) {
    std::unique_ptr<NxCanvas> c;
    try {
        c = std::make_unique<NxCanvas>();
        if (!name1.empty() || !name2.empty()) c->CreateCanvas(name1, name2, u16stringToString(mode, 0));
    } catch (...) {
        return nullptr;
    }
    return c;
}

// The names are taken as UTF-8 and converted, while the mode goes through unchanged.
std::unique_ptr<INxCanvas> CreateCanvas(std::string name1, std::string name2, std::string mode) {
    std::unique_ptr<NxCanvas> c;
    try {
        c = std::make_unique<NxCanvas>();
        if (!name1.empty() || !name2.empty())
            c->CreateCanvas(u8ToU16string(name1.c_str()), u8ToU16string(name2.c_str()), std::move(mode));
    } catch (...) {
        return nullptr;
    }
    return c;
}

}  // namespace ngxcore
