/*
 * Prepares a canvas for drawing a label object and paints the bitmap fills. SelectObject puts the
 * object's colours, raster mode, brush and pen on the canvas and remembers the old ones in
 * members; UnSelectObject puts them back, so the two calls bracket the drawing. The flags kept by
 * SelectObject also steer the later transparent copies, and DrawMask uses the text colour it
 * saved. Patterns and textures come from a shared bitmap cache and are tiled in device pixels by
 * DrawBitmap.
 */
#include "objects/NxGdi.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "base/MulDiv.h"
#include "canvas/NxCanvas.h"
#include "gdi/NxRgn.h"
#include "objects/NxObj.h"
#include "qek/QEKdata.h"

namespace ngxcore {

namespace {

// These bits must stay equal to Mono, ThickLine, MonoDC and LowResolution in INxObj::DrawFlag.
constexpr uint32_t kMono = 0x40, kThickLine = 0x80, kMonoDC = 0x100, kLowResolution = 0x100000;
constexpr int kRgnAnd = 1;

// Pattern resources: one row of 8 x 8 tiles, and the same patterns at 16 x 16.
constexpr unsigned kPatternStrip = 3000, kPatternStripHigh = 3001;
// The texture number is added to one of these bases: texture 3 is resource 532, or 562 in print
// colours.
constexpr int32_t kTextureColour = 529, kTexturePrintColour = 559;

// Rectangles that only touch at an edge do not meet.
bool MeetsClip(const tagRECT& clip, int64_t l, int64_t t, int64_t r, int64_t b) {
    return l < clip.right && r > clip.left && t < clip.bottom && b > clip.top;
}

// The canvas's copies take a flip flag; smoothing is its stretch mode, set
// for the one copy.
bool Copy(NxCanvas* canvas, int x, int y, int w, int h, NxCanvas* source, int sx, int sy, int sw, int sh,
          uint32_t rop, bool smooth) {
    const int mode = smooth ? canvas->SetStretchBltMode(4) : 0;
    const bool done = canvas->StretchBlt(x, y, w, h, source, sx, sy, sw, sh, rop, false);
    if (smooth) canvas->SetStretchBltMode(mode);
    return done;
}

// Fill bitmaps are decoded once: a page of patterns and textures would
// otherwise read and decode the same files for every object it draws.
// Entries remember the file they came from, so an id that is pointed at
// another file reloads.
struct CachedBitmap {
    std::string path;
    std::unique_ptr<NxBitmap> bitmap;
};
std::map<std::pair<unsigned, int32_t>, CachedBitmap>& BitmapCache() {
    static std::map<std::pair<unsigned, int32_t>, CachedBitmap> cache;
    return cache;
}

// The resource bitmap of an id, or with tile >= 0 its 8-bit cut of that tile.
NxBitmap* CachedResource(unsigned id, int32_t tile = -1, int tileSide = 0) {
    const char* resolved = MAKEINTRESOURCEA(int(id));
    const std::string path = resolved ? resolved : "";
    // A std::map reference stays valid while the recursive call below inserts the strip's own
    // entry; a container that moves its elements would break this. The cache owns the returned
    // bitmap, so callers must not delete it.
    CachedBitmap& entry = BitmapCache()[{id, tile}];
    if (entry.bitmap && entry.path == path) return entry.bitmap.get();
    // Emptied before loading, so a failed load leaves no bitmap in the entry and the next call
    // tries again.
    entry.bitmap.reset();
    auto loaded = std::make_unique<NxBitmap>();
    if (tile < 0) {
        if (!loaded->LoadBitmap(id)) return nullptr;
    } else {
        NxBitmap* strip = CachedResource(id);
        // The tile must lie wholly in the strip: with 8-pixel tiles and a strip 64 wide, tile 7
        // ends at 64 and passes, while tile 8 would end at 72 and gives null.
        if (!strip || (tile + 1) * tileSide > strip->GetWidth()) return nullptr;
        const tagRECT from{tile * tileSide, 0, (tile + 1) * tileSide, tileSide};
        const tagRECT to{0, 0, tileSide, tileSide};
        if (!CNxGdi::GetPartialBitmap(strip, loaded.get(), from, to, true)) return nullptr;
    }
    entry.path = path;
    entry.bitmap = std::move(loaded);
    return entry.bitmap.get();
}

bool HighPatterns(NxCanvas* canvas) {
    // The 16 x 16 patterns need a printing canvas in map mode 8 with both extents above 225: 300 x
    // 300 qualifies, 300 x 203 does not. A null canvas gets the 8 x 8 tiles.
    if (!canvas || !canvas->IsPrinting() || canvas->GetMapMode() != 8) return false;
    const CSize ext = canvas->GetViewportExt();
    return ext.cx > 225 && ext.cy > 225;
}

NxBitmap* PatternTile(int32_t pattern, NxCanvas* canvas) {
    if (pattern < 0) return nullptr;
    const bool high = HighPatterns(canvas);
    return CachedResource(high ? kPatternStripHigh : kPatternStrip, pattern, high ? 16 : 8);
}

}  // namespace

// The cached bitmaps are destroyed here, so a pointer taken from the cache must not be used after
// this call.
void CNxGdi::ReleaseBitmapCache() {
    BitmapCache().clear();
}

// Extra line width by scaled width modulo 12; SelectObject picks the table from the flags.
const int8_t CNxGdi::e_tblRevise600[12] = {1, 2, 2, 2, 2, 1, 2, 1, 1, 1, 1, 1};
const int8_t CNxGdi::e_tblReviseDraft[12] = {0, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0};

// One instance holds one selection at a time, since the old canvas state is kept in single
// members. Call UnSelectObject on the same canvas before selecting again.
void CNxGdi::SelectObject(NxCanvas* canvas, CNxObj* obj, uint32_t flags, bool allowPattern) {
    if (!canvas || !obj) return;
    tagLOGBRUSH lb{obj->m_brush.m_nStyle, uint32_t(obj->m_brush), int32_t(obj->m_brush.m_nHatch)};
    tagLOGPEN lp{obj->m_pen.m_nStyle, obj->m_pen.m_width, uint32_t(obj->m_pen)};
    // BitBlt, StretchBlt and SpreadBitBlt read these flags later to decide whether they need their
    // second pass.
    m_nFlags = flags;
    const bool normal = obj->m_nROPMode == 9 || obj->m_nROPMode == 13;

    uint32_t text, bk;
    int rop = 13;
    if (flags & kMono) {
        const uint32_t curText = canvas->GetTextColor(), curBk = canvas->GetBkColor();
        if (normal || (flags & kMonoDC)) {
            text = curText;
            bk = curBk;
            // The colours stay and only the raster mode changes; DrawBitmap recognises mode 4 and
            // then copies its tiles inverted.
            if (!normal) rop = 4;
        } else {
            // A reversing object prints as paper on ink.
            text = curBk;
            bk = curText;
        }
        lp.lopnColor = text;
    } else if (normal) {
        text = uint32_t(obj->m_brush);
        bk = uint32_t(obj->m_bkColor);
    } else {
        // For a reversing object the brush and background colours change places, and the pen takes
        // its reverse colour.
        lp.lopnColor = obj->m_pen.GetReverseColor();
        text = uint32_t(obj->m_bkColor);
        bk = uint32_t(obj->m_brush);
    }
    m_clrOldText = canvas->SetTextColor(text);
    m_clrOldBk = canvas->SetBkColor(bk);
    m_nOldROP = canvas->SetROP2(rop);

    // Brush.
    bool made = false, stock = false;
    if (!obj->IsAtrEnable(0x1) || lb.lbStyle == 1 || lb.lbStyle == 5 || lb.lbStyle == 6) {
        stock = true;
    } else if (lb.lbStyle == 3) {
        // Only patterns 0 and 1 become a real brush. The null canvas asks for the 8 x 8 tile, and
        // the tile is copied into m_bitmap, so the brush does not depend on the cache entry.
        if (allowPattern && (lb.lbHatch == 0 || lb.lbHatch == 1) &&
            GetBrushBitmap(&m_bitmap, lb.lbHatch, nullptr))
            made = m_brush.CreatePatternBrush(&m_bitmap);
        else
            stock = true;
    } else {
        made = m_brush.CreateBrushIndirect(&lb);
    }
    if (stock) {
        m_pOldBrush = canvas->SelectStockObjectBrush(5);
    } else if (made) {
        // The brush origin follows the object's right bottom corner in device pixels, so the hatch
        // moves with the object: a corner at x = 101 on a canvas origin of 20 gives 121 % 8 = 1.
        // The origin is set before the brush is selected.
        tagPOINT p{obj->m_rect.right, obj->m_rect.bottom};
        canvas->LPtoDP(&p, 1);
        CPoint org;
        canvas->GetDCOrg(&org);
        m_brush.UnrealizeObject();
        canvas->SetBrushOrg(int((p.x + org.x) % 8), int((p.y + org.y) % 8));
        m_pOldBrush = canvas->SelectObject(&m_brush);
    }

    // Pen.
    if (!obj->IsAtrEnable(0x2)) {
        m_pOldPen = canvas->SelectStockObjectPen(8);
        return;
    }
    // The thick-line table wins when both flags are set.
    const int8_t* table = (flags & kThickLine)        ? e_tblRevise600
                          : (flags & kLowResolution) ? e_tblReviseDraft
                                                     : nullptr;
    if (table) {
        // Thin output dots swallow part of a line; widen by the table's step.
        const int a = MulDiv(int(lp.lopnWidth.x), 4, 10);
        // Width 10 scales to 4, and entry 4 adds 2 in either table, giving 12. Width 1 scales to 0
        // and is left alone.
        if (a > 0) lp.lopnWidth.x += table[a % 12];
        lp.lopnWidth.y = lp.lopnWidth.x;
    }
    if (m_pen.CreatePenIndirect(&lp)) m_pOldPen = canvas->SelectObject(&m_pen);
}

// The pointers are cleared once used, so a second call does not select them again. Colours and
// raster mode are restored without such a test, so SelectObject must have run before.
void CNxGdi::UnSelectObject(NxCanvas* canvas) {
    if (!canvas) return;
    if (m_pOldBrush) {
        canvas->SelectObject(m_pOldBrush);
        m_pOldBrush = nullptr;
    }
    if (m_pOldPen) {
        canvas->SelectObject(m_pOldPen);
        m_pOldPen = nullptr;
    }
    canvas->SetTextColor(m_clrOldText);
    canvas->SetBkColor(m_clrOldBk);
    canvas->SetROP2(m_nOldROP);
}

// Applies to monochrome output of objects in raster mode 8 or 9; false means nothing was drawn.
// The object's tracker shape is drawn in black on white, then, unless the canvas is a mono DC,
// once more in colour.
bool CNxGdi::DrawMask(NxCanvas* canvas, CNxObj* obj, uint32_t flags) {
    if (!canvas || !obj || !(flags & kMono) || (obj->m_nROPMode != 8 && obj->m_nROPMode != 9)) return false;
    const uint32_t text = canvas->SetTextColor(0);
    const uint32_t bk = canvas->SetBkColor(0xFFFFFF);
    const int rop = canvas->SetROP2((flags & kMonoDC) && obj->m_nROPMode == 8 ? 12 : 9);
    obj->DrawTracker(canvas, obj->m_rect);
    if (!(flags & kMonoDC)) {
        // This is the text colour from before SelectObject, so the mask must be drawn between
        // SelectObject and UnSelectObject.
        canvas->SetTextColor(m_clrOldText);
        canvas->SetBkColor(0);
        canvas->SetROP2(15);
        obj->DrawTracker(canvas, obj->m_rect);
    }
    canvas->SetTextColor(text);
    canvas->SetBkColor(bk);
    canvas->SetROP2(rop);
    return true;
}

// Transparent copy in two passes. For a 1-bit source whose 0 bits take the text colour and 1 bits
// the background, the AND pass blackens the 0 bits and keeps the canvas under the 1 bits; the OR
// pass then colours the blackened dots. A mono DC needs only the first.
void CNxGdi::BitBlt(NxCanvas* canvas, int x, int y, int w, int h, NxCanvas* source, int sx, int sy,
                    bool smooth) {
    if (!canvas) return;
    const uint32_t text = canvas->SetTextColor(0), bk = canvas->SetBkColor(0xFFFFFF);
    Copy(canvas, x, y, w, h, source, sx, sy, w, h, SRCAND, smooth);
    if (!(m_nFlags & kMonoDC)) {
        canvas->SetTextColor(text);
        canvas->SetBkColor(0);
        Copy(canvas, x, y, w, h, source, sx, sy, w, h, SRCPAINT, smooth);
    }
    canvas->SetTextColor(text);
    canvas->SetBkColor(bk);
}

void CNxGdi::StretchBlt(NxCanvas* canvas, int x, int y, int w, int h, NxCanvas* source, int sx, int sy, int sw,
                        int sh, bool smooth) {
    if (!canvas) return;
    const uint32_t text = canvas->SetTextColor(0), bk = canvas->SetBkColor(0xFFFFFF);
    Copy(canvas, x, y, w, h, source, sx, sy, sw, sh, SRCAND, smooth);
    if (!(m_nFlags & kMonoDC)) {
        canvas->SetTextColor(text);
        canvas->SetBkColor(0);
        Copy(canvas, x, y, w, h, source, sx, sy, sw, sh, SRCPAINT, smooth);
    }
    canvas->SetTextColor(text);
    canvas->SetBkColor(bk);
}

void CNxGdi::SpreadBitBlt(NxCanvas* canvas, int x, int y, int w, int h, NxCanvas* source, int sx, int sy,
                          int tw, int th, bool smooth) {
    // The tile sizes divide and step the loops below, so zero must not get through.
    if (!canvas || tw < 1 || th < 1) return;
    const uint32_t text = canvas->SetTextColor(0), bk = canvas->SetBkColor(0xFFFFFF);
    tagRECT clip{};
    canvas->GetClipBox(&clip);
    // Widened by a tile on each side because the end is rounded down to whole tiles later. With a
    // clip edge at 100, x = 0, w = 200 and tw = 30, the limit is 130, cut to 120, which still
    // covers the clip; from 100 it would fall to 90.
    clip.left -= tw;
    clip.right += tw;
    clip.top -= th;
    clip.bottom += th;
    int64_t x0 = std::max<int64_t>(clip.left - x, 0), y0 = std::max<int64_t>(clip.top - y, 0);
    // Rounded down to a tile multiple, so the grid stays anchored at x however much of it is
    // clipped.
    x0 -= x0 % tw;
    y0 -= y0 % th;
    int64_t x1 = std::min<int64_t>(clip.right - x, w), y1 = std::min<int64_t>(clip.bottom - y, h);
    // Only whole tiles are drawn.
    x1 -= x1 % tw;
    y1 -= y1 % th;
    auto pass = [&](uint32_t rop) {
        for (int64_t row = y0; row < y1; row += th)
            for (int64_t col = x0; col < x1; col += tw)
                Copy(canvas, int(x + col), int(y + row), tw, th, source, sx, sy, tw, th, rop, smooth);
    };
    pass(SRCAND);
    if (!(m_nFlags & kMonoDC)) {
        canvas->SetTextColor(text);
        canvas->SetBkColor(0);
        pass(SRCPAINT);
    }
    canvas->SetTextColor(text);
    canvas->SetBkColor(bk);
}

bool CNxGdi::GetBrushBitmap(NxBitmap* out, int32_t pattern, NxCanvas* canvas) {
    if (!out) return false;
    NxBitmap* tile = PatternTile(pattern, canvas);
    if (!tile) return false;
    // The width serves as both sides, so tiles must be square.
    const int b = tile->GetWidth();
    return GetPartialBitmap(tile, out, tagRECT{0, 0, b, b}, tagRECT{0, 0, b, b}, true);
}

bool CNxGdi::GetPartialBitmap(NxBitmap* source, NxBitmap* out, const tagRECT& from, const tagRECT& to,
                              bool eightBit) {
    if (!source || !out) return false;
    const int w = int(to.right - to.left), h = int(to.bottom - to.top);
    // The target's old bitmap goes first, so source and out must be different objects. The new one
    // has the size of the to rectangle but is filled at its left and top, so that rectangle should
    // start at 0, 0, as both callers here pass it.
    out->DeleteObject();
    if (!out->CreateBitmap(w, h, 1, eightBit ? 8 : 32, nullptr)) return false;
    NxCanvas src, dst;
    if (!src.CreateCompatibleCanvas(nullptr) || !dst.CreateCompatibleCanvas(nullptr)) return true;
    NxBitmap* oldSrc = src.SelectObject(source);
    NxBitmap* oldDst = dst.SelectObject(out);
    dst.StretchBlt(int(to.left), int(to.top), w, h, &src, int(from.left), int(from.top),
                   int(from.right - from.left), int(from.bottom - from.top), SRCCOPY, false);
    if (oldDst) dst.SelectObject(oldDst);
    if (oldSrc) src.SelectObject(oldSrc);
    return true;
}

void CNxGdi::DrawPattern(NxCanvas* canvas, const tagRECT& rect, int32_t pattern, NxRgn* region, bool) {
    if (!canvas) return;
    if (NxBitmap* tile = PatternTile(pattern, canvas)) DrawBitmap(canvas, rect, tile, region, false);
}

void CNxGdi::DrawTexture(NxCanvas* canvas, const tagRECT& rect, int32_t texture, NxRgn* region,
                         bool printColour) {
    if (!canvas || texture < 0) return;
    if (NxBitmap* bitmap = CachedResource(unsigned(texture + (printColour ? kTexturePrintColour : kTextureColour))))
        DrawBitmap(canvas, rect, bitmap, region, true);
}

// The scale is in 360ths, so 360 keeps a bitmap's own size. Printing at 300 x 600 gives 360 x 600.
// At 200 x 300 a pattern gets 400 x 600, while a texture stays at 200 x 300 and shrinks in width.
tagSIZE CNxGdi::GetBitmapScale(NxCanvas* canvas, bool texture) {
    tagSIZE scale{360, 360};
    if (!canvas || canvas->GetMapMode() != 8) return scale;
    const CSize ext = canvas->GetViewportExt();
    scale = tagSIZE{ext.cx, ext.cy};
    auto raise = [&] {
        scale.cx = std::max<int64_t>(scale.cx, 360);
        scale.cy = std::max<int64_t>(scale.cy, 360);
    };
    if (canvas->IsPrinting()) {
        if (scale.cx == scale.cy || (scale.cx >= 226 && scale.cy >= 226)) {
            raise();
        } else if (!texture) {
            // An 8-dot pattern tile on a low, uneven printer would lose its picture.
            scale.cx *= 2;
            scale.cy *= 2;
        }
    } else {
        raise();
    }
    return scale;
}

void CNxGdi::DrawBitmap(NxCanvas* canvas, const tagRECT& rect, NxBitmap* bitmap, NxRgn* region, bool texture) {
    if (!canvas || !bitmap) return;
    const tagSIZE scale = GetBitmapScale(canvas, texture);
    CRect r(rect);
    r.NormalizeRect();
    tagRECT clip{};
    canvas->GetClipBox(&clip);
    NxCanvas mem;
    if (!mem.CreateCompatibleCanvas(canvas)) return;
    NxBitmap* oldBitmap = mem.SelectObject(bitmap);
    const int saved = canvas->SaveCanvas();
    // Both rectangles are converted while the caller's mapping is still in force; after the reset
    // below, coordinates are device pixels.
    tagRECT dr = r;
    canvas->LPtoDP(&dr);
    canvas->LPtoDP(&clip);
    canvas->SetMapMode(1);
    canvas->SetWindowOrg(0, 0);
    canvas->SetViewportOrg(0, 0);
    if (region) {
        canvas->SelectClipRgn(region, kRgnAnd);
    } else {
        // Tiles start at the left top corner and may overhang on the right and bottom; this clip
        // cuts them to the rectangle. With a region, the region does the cutting.
        tagRECT both{std::max(dr.left, clip.left), std::max(dr.top, clip.top), std::min(dr.right, clip.right),
                     std::min(dr.bottom, clip.bottom)};
        canvas->IntersectClipRect(&both);
    }
    const int bw = bitmap->GetWidth(), bh = bitmap->GetHeight();
    // At scale 600 an 8-pixel tile becomes 13 dots and a 16-pixel one 27. A size below 1 is
    // refused because the loops step by it.
    const int tw = MulDiv(bw, int(scale.cx), 360), th = MulDiv(bh, int(scale.cy), 360);
    if (tw >= 1 && th >= 1) {
        const uint32_t rop = canvas->GetROP2() == 4 ? NOTSRCCOPY : SRCCOPY;
        const int64_t w = dr.right - dr.left, h = dr.bottom - dr.top;
        for (int64_t row = 0; row < h; row += th)
            for (int64_t col = 0; col < w; col += tw) {
                const int64_t x = dr.left + col, y = dr.top + row;
                if (MeetsClip(clip, x, y, x + tw, y + th))
                    Copy(canvas, int(x), int(y), tw, th, &mem, 0, 0, bw, bh, rop, true);
            }
    }
    if (region) canvas->SelectClipRgn(nullptr);
    // The bitmap usually belongs to the cache and outlives mem, so it is taken out before mem is
    // destroyed.
    if (oldBitmap) mem.SelectObject(oldBitmap);
    canvas->RestoreCanvas(saved);
}

}  // namespace ngxcore
