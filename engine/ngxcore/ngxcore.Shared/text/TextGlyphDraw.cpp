// Painting one laid-out run glyph by glyph: every glyph is loaded at the
// canvas's device resolution, the canvas is moved so that the glyph origin
// is logical (0, 0) in a one-to-one device mapping, and the glyph goes to
// the painter of the run's effect, the rasteriser or the platform's emoji
// drawing.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <optional>
#include <cmath>
#include <cstring>
#include <numbers>
#include <unordered_map>
#include <utility>

#include "base/MulDiv.h"
#include "base/TextEncoding.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/NxFreeType.h"
#include "gdi/NxFont.h"
#include "gdi/NxRgn.h"
#include "objects/INxObj.h"
#include "objects/NxObj.h"
#include "text/NxString.h"
#include "text/TextDrawSupport.h"

namespace ngxcore {

extern NxFreeType g_FreeType;

using textdraw::GlyphRaster;
using textdraw::RenderGlyph;
using textdraw::SavedCanvas;

namespace {

constexpr int kScriptEmoji = 174;
constexpr char16_t kBitmapFace[] = u"GB18030 Bitmap";
constexpr char16_t kEmojiFace[] = u"Apple Color Emoji";

// Vertical writing in a multi-byte face (not emoji, not the bitmap face):
// its glyphs stand upright on the middle of the line.
bool GlyphDrawUprightEastAsian(const CNxString& r) {
    return r.m_bVertical && r.m_FontInfo.IsMBFont() && r.m_ScriptItem.a.Script() != kScriptEmoji &&
           !FaceNameIs(r.m_FontInfo.elfLogFont, kBitmapFace);
}

void SetFace(tagLOGFONT& lf, const char16_t* name) {
    std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
    for (int i = 0; i < 31 && name[i]; ++i) lf.lfFaceName[i] = name[i];
}

bool IsHigh(uint16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(uint16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Characters that take their advance but show nothing.
bool IsInvisible(char32_t c) { return c < 0x20 || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E); }

// The installed family that draws the colour emoji face.
const std::u16string& EmojiFamily() {
    static const std::u16string family = [] {
        const std::u16string resolved = ResolveFaceAlias(kEmojiFace);
        return resolved != kEmojiFace ? resolved : u8ToU16string(kColorEmojiFamily);
    }();
    return family;
}

// Asked for every glyph drawn: the family name is compared where it lies.
bool IsPlatformFace(FT_Face face) {
    return face && (!FT_IS_SCALABLE(face) || (face->family_name && face->family_name[0] == 'A' &&
                                              std::strcmp(face->family_name, "Apple Color Emoji") == 0));
}

class SelectedFont {
public:
    SelectedFont(NxCanvas* c, tagLOGFONT& lf) : canvas_(c) {
        font_.CreateFontIndirect(&lf);
        old_ = canvas_->SelectObject(&font_);
    }
    ~SelectedFont() { canvas_->SelectObject(old_); }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

private:
    NxCanvas* canvas_;
    NxFont font_;
    NxFont* old_ = nullptr;
};

void SetRotation(FT_Face face, int angle, FT_Vector* delta) {
    // Nearly every glyph is drawn upright: the same matrix without the
    // trigonometry.
    if (angle == 0) {
        FT_Matrix identity{65536, 0, 0, 65536};
        FT_Set_Transform(face, &identity, delta);
        return;
    }
    const double a = angle * std::numbers::pi / 1800.0;
    FT_Matrix m;
    m.xx = m.yy = static_cast<FT_Fixed>(std::cos(a) * 65536.0);
    m.xy = static_cast<FT_Fixed>(-std::sin(a) * 65536.0);
    m.yx = static_cast<FT_Fixed>(std::sin(a) * 65536.0);
    FT_Set_Transform(face, &m, delta);
}

// The face of a request at a device resolution, or null.
FT_Face RequestFace(const tagLOGFONT& lf, unsigned xres, unsigned yres, bool vertical, int script) {
    FT_Face face = nullptr;
    if (g_FreeType.face_requester(&lf, nullptr, &face, xres, yres, vertical, static_cast<unsigned short>(script),
                                  true) == 0)
        return face;
    return nullptr;
}

// Platform metrics in logical units scaled to device pixels.
void ScalePlatformMetrics(_GLYPHMETRICS& gm, const tagLOGFONT& lf, long sx, long sy) {
    if (lf.lfWidth != 0) {
        gm.gmBlackBoxX = static_cast<uint32_t>(lf.lfWidth);
        gm.gmCellIncX = static_cast<int16_t>(lf.lfWidth);
    }
    const int esc = static_cast<int>(((lf.lfEscapement % 3600) + 3600) % 3600);
    const bool sideways = esc == 900 || esc == 2700;
    const long a = sideways ? sy : sx, b = sideways ? sx : sy;
    auto up = [](long v, long k) { return static_cast<long>(std::ceil(double(v) * k / 720.0)); };
    const long advance = gm.gmCellIncX;
    uint32_t bx = static_cast<uint32_t>(up(gm.gmBlackBoxX, a)), by = static_cast<uint32_t>(up(gm.gmBlackBoxY, b));
    long ox = gm.gmptGlyphOrigin.x * a / 720, oy = gm.gmptGlyphOrigin.y * b / 720;
    if (sideways) {
        std::swap(bx, by);
        std::swap(ox, oy);
        const long inc = up(advance, a);
        gm.gmCellIncX = 0;
        gm.gmCellIncY = static_cast<int16_t>(esc == 900 ? -inc : inc);
    } else {
        const long inc = up(advance, a);
        gm.gmCellIncX = static_cast<int16_t>(esc == 1800 ? -inc : inc);
        gm.gmCellIncY = 0;
    }
    gm.gmBlackBoxX = bx, gm.gmBlackBoxY = by;
    gm.gmptGlyphOrigin = tagPOINT{ox, oy};
}

// Rendered glyphs of rasterised effects, kept across runs and drawings: a
// label repeats its glyphs, and loading, hinting and rendering each again
// is most of the drawing. The key names the face's file and size, the
// turn, the synthetic styles and the render mode.
struct RasterKey {
    const void* face;
    const void* family;
    long faceIndex, glyphCount, fileSize;
    long xScale, yScale, xx, xy, yx, yy, dx, dy;
    int code;
    unsigned format;
    long weight;
    int italic, renderMode, vertical;
    // Field by field: every glyph drawn compares the key it finds, and a
    // tuple of references costs its making on both sides.
    bool operator==(const RasterKey& o) const {
        return code == o.code && face == o.face && format == o.format && xScale == o.xScale &&
               yScale == o.yScale && xx == o.xx && xy == o.xy && yx == o.yx && yy == o.yy && dx == o.dx &&
               dy == o.dy && weight == o.weight && italic == o.italic && renderMode == o.renderMode &&
               vertical == o.vertical && family == o.family && faceIndex == o.faceIndex &&
               glyphCount == o.glyphCount && fileSize == o.fileSize;
    }
};

// Every glyph drawn looks its raster up: a hash finds it in a few steps
// where an ordered map compares the whole key at each level. The face's
// file fields follow from the face, and the turn's other terms, the styles
// and the modes seldom tell apart keys of one face, glyph, size and offset:
// they are left to the comparison, which reads them all.
struct RasterKeyHash {
    size_t operator()(const RasterKey& k) const {
        uint64_t h = 0xcbf29ce484222325ull;
        auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001b3ull; };
        auto pair = [](long a, long b) { return static_cast<uint64_t>(a) ^ static_cast<uint64_t>(b) << 32; };
        mix(reinterpret_cast<uintptr_t>(k.face));
        mix(static_cast<uint64_t>(static_cast<uint32_t>(k.code)) << 32 | k.format);
        mix(pair(k.xScale, k.yScale));
        mix(pair(k.dx, k.dy));
        mix(pair(k.xy, k.weight ^ long(k.italic) << 16));
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

class RasterCache {
public:
    static constexpr size_t kLimit = 8192;
    const GlyphRaster* Find(const RasterKey& k) const {
        const auto it = map_.find(k);
        return it == map_.end() ? nullptr : &it->second;
    }
    const GlyphRaster& Put(const RasterKey& k, GlyphRaster r) {
        if (map_.size() >= kLimit) map_.clear();
        return map_[k] = std::move(r);
    }

private:
    std::unordered_map<RasterKey, GlyphRaster, RasterKeyHash> map_;
};

RasterCache& Rasters() {
    static RasterCache cache;
    return cache;
}

// Every field written, into the key the glyph keeps.
void KeyOf(RasterKey& k, FT_Face face, int code, unsigned format, const tagLOGFONT& lf, int angle,
           const FT_Vector& delta, int renderMode, int vertical) {
    k.face = face;
    k.family = face->family_name;
    k.faceIndex = face->face_index;
    k.glyphCount = face->num_glyphs;
    k.fileSize = face->stream ? static_cast<long>(face->stream->size) : 0;
    k.xScale = face->size ? face->size->metrics.x_scale : 0;
    k.yScale = face->size ? face->size->metrics.y_scale : 0;
    // Upright, the turn is the identity without the trigonometry.
    k.xx = k.yy = 65536;
    k.xy = k.yx = 0;
    if (angle != 0) {
        const double a = angle * std::numbers::pi / 1800.0;
        k.xx = k.yy = static_cast<long>(std::cos(a) * 65536.0);
        k.xy = static_cast<long>(-std::sin(a) * 65536.0);
        k.yx = static_cast<long>(std::sin(a) * 65536.0);
    }
    k.dx = delta.x, k.dy = delta.y;
    k.code = code;
    k.format = format;
    k.weight = static_cast<long>(lf.lfWeight);
    k.italic = lf.lfItalic;
    k.renderMode = renderMode;
    k.vertical = vertical;
}

// Room for a run's batch of masks, left unset until each is written: most
// runs hold a few glyphs, and setting every slot would cost more than
// placing them.
template <size_t N>
union BatchSlots {
    BatchSlots() {}
    PlacedMask masks[N];
};

// A batch is sent once it holds this many masks. Each sending sets the
// mapping, looks the page up and notes the rows it drew: a text of a few
// hundred glyphs goes to the canvas in a few batches rather than a dozen.
constexpr size_t kBatch = 128;

// Masks waiting for the canvas, all in one colour; the first of them is
// painted in the device mapping given, when it is set with them.
struct MaskBatch {
    BatchSlots<kBatch> slots;
    size_t count = 0;
    uint32_t ink = 0;
    NxCanvasMapping first;
    bool firstPending = false;
    // Masks a run left for the runs after it: the mapping the canvas still
    // stands in, which they set back.
    NxCanvasMapping then;
};

// The runs of a text are drawn one after another, most of them a glyph or
// two: each sending its masks, with the mapping set there and back and the
// page's rows noted, costs more than the masks. A run whose masks all wait
// with their device mapping unset leaves them here for the next run that
// paints in the same mapping and colour; they go to the canvas, as the run
// would have sent them at its end, before anything else reaches the canvas.
struct HeldMasks {
    MaskBatch batch;
    // The canvas of the runs that may leave masks; null while none may.
    NxCanvas* canvas = nullptr;
};

HeldMasks& Held() {
    static HeldMasks held;
    return held;
}

// The held masks to the canvas as their run's end would have sent them. A
// run sets the text colour before its masks, and its caller sets it back
// after them: the colour the canvas has now is put back once they are
// painted, as it would have been set after them.
void SendHeld() {
    HeldMasks& h = Held();
    MaskBatch& b = h.batch;
    if (b.count == 0) return;
    const unsigned colour = h.canvas->GetTextColor();
    h.canvas->DrawMasksAt(b.slots.masks, b.count, b.ink, &b.first, &b.then);
    b.count = 0;
    b.firstPending = false;
    if (h.canvas->GetTextColor() != colour) h.canvas->SetTextColor(colour);
}

// Field by field and bit for bit, origins included: a mapping is nine
// four-byte fields without padding, compared in a few wide steps.
static_assert(sizeof(NxCanvasMapping) == 9 * 4);
bool SameMapping(const NxCanvasMapping& a, const NxCanvasMapping& b) {
    return std::memcmp(&a, &b, sizeof(NxCanvasMapping)) == 0;
}

// A kept raster as the canvas paints it with its window origin at
// (originX, originY); one with no pixels only moves the origin. Every
// field is written once, in the batch's slot.
void PlaceAt(PlacedMask& m, const GlyphRaster& r, float originX, float originY) {
    m.originX = originX;
    m.originY = originY;
    if (r.coverage.empty()) {
        m.coverage = nullptr;
        m.x = m.y = m.width = m.height = m.bytesPerRow = 0;
        m.runs = CoverageRuns{};
        return;
    }
    m.coverage = const_cast<unsigned char*>(r.coverage.data());
    m.x = r.left, m.y = -r.top, m.width = r.width, m.height = r.rows, m.bytesPerRow = r.width;
    m.runs = r.runRows.size() == static_cast<size_t>(r.rows) + 1
                 ? CoverageRuns{r.runRows.data(), r.runs.data(), r.blocks.empty() ? nullptr : r.blocks.data(),
                                r.blockEnds}
                 : CoverageRuns{};
}

// A kept raster's runs as blocks: a run with the very span of one in the
// row above extends that one's block down a row. Painting a block costs a
// step a row, where each run of each row is looked up and measured anew;
// the blocks go in groups of their widths, each painted its own way.
void MakeBlocks(GlyphRaster& r) {
    r.blocks.clear();
    if (r.runRows.size() != static_cast<size_t>(r.rows) + 1 || r.rows >= 0xFFFF) return;
    // (left, top, width, height) of each block, and the block of each run
    // in the row above and in this row.
    std::vector<uint16_t> found;
    std::vector<size_t> above, here;
    for (int y = 0; y < r.rows; ++y) {
        const uint32_t from = r.runRows[size_t(y)], to = r.runRows[size_t(y) + 1];
        const uint32_t aboveFrom = y > 0 ? r.runRows[size_t(y) - 1] : from;
        here.clear();
        uint32_t k = aboveFrom;
        for (uint32_t i = from; i < to; ++i) {
            const uint16_t b = r.runs[2 * size_t(i)], e = r.runs[2 * size_t(i) + 1];
            // A row's runs go left to right without meeting.
            while (k < from && r.runs[2 * size_t(k)] < b) ++k;
            size_t at = found.size();
            if (k < from && r.runs[2 * size_t(k)] == b && r.runs[2 * size_t(k) + 1] == e) {
                at = above[k - aboveFrom];
                ++found[at + 3];
            } else {
                found.insert(found.end(), {b, static_cast<uint16_t>(y), static_cast<uint16_t>(e - b), 1});
            }
            here.push_back(at);
        }
        above.swap(here);
    }
    auto group = [](uint16_t width) { return width <= 3 ? width - 1 : width < 8 ? 3 : width <= 16 ? 4 : 5; };
    r.blocks.reserve(found.size());
    for (int g = 0; g < 6; ++g) {
        for (size_t at = 0; at < found.size(); at += 4)
            if (group(found[at + 2]) == g)
                r.blocks.insert(r.blocks.end(), found.begin() + at, found.begin() + at + 4);
        r.blockEnds[g] = static_cast<uint32_t>(r.blocks.size() / 4);
    }
}

// Whether a run adds no spacing to any glyph's advance: its spacing units
// then change nothing a glyph's offset adds up.
bool AddsNoSpacing(const CNxString& r) {
    return r.m_nCharSpace == 0 && std::all_of(r.m_vecKintouSpace.begin(), r.m_vecKintouSpace.end(),
                                              [](uint32_t k) { return k == 0; });
}

// SpacingUnits into at, whose room a caller may keep from run to run.
void FillSpacingUnits(const CNxString& r, std::vector<int>& at) {
    const int g = static_cast<int>(r.m_vecAdvance.size());
    const int n = static_cast<int>(std::min(r.size(), r.m_vecLogClust.size()));
    at.assign(size_t(std::max(g, 0)), -1);
    if (!r.m_ScriptItem.a.IsRTL()) {
        for (int u = 1; u < n; ++u) {
            const int v = r.m_vecLogClust[u];
            if (v != r.m_vecLogClust[u - 1] && v >= 1 && v <= g && at[size_t(v - 1)] < 0)
                at[size_t(v - 1)] = u;
        }
    } else {
        for (int j = 0; j < n; ++j) {
            const int v = r.m_vecLogClust[j];
            if (v < g && at[size_t(v)] < 0) at[size_t(v)] = j;
        }
    }
}

// OffsetChar for a caller that knows whether the run stands sideways: a
// drawn run steps its pen for every glyph, and asks that once.
[[gnu::always_inline]] inline void StepPen(const CNxString& r, float& x, float& y, const TMW& tm, int i,
                                           int angle, int flag, const std::vector<int>& spacingUnits,
                                           bool sideways) {
    const int g = static_cast<int>(r.m_vecAdvance.size());
    if (i < 0 || i >= g) return;
    const bool rtl = r.m_ScriptItem.a.IsRTL();
    auto advance = [&](int k) { return k >= 0 && k < g ? r.m_vecAdvance[k] : 0.0f; };
    float a = advance(i);
    if (sideways) {
        const float probe = rtl ? advance(i) : (flag == 0 ? advance(i + 1) : advance(i));
        a = probe > 0 ? float(tm.tmHeight) : 0.0f;
    }
    const long base = sideways ? tm.tmHeight : tm.tmAveCharWidth;
    const int u = size_t(i) < spacingUnits.size() ? spacingUnits[size_t(i)] : -1;
    if (u >= 0) {
        if (!rtl) {
            a += float(r.KintouAt(u - 1));
            if (advance(i + 1) > 0) a += float(r.m_nCharSpace * base / 100);
        } else {
            a += float(r.KintouAt(static_cast<int>(r.size()) - 1 - u));
            if (advance(i) > 0) a += float(r.m_nCharSpace * base / 100);
        }
    }
    switch (angle) {
        case 0:
            x += a;
            break;
        case 1800:
            x -= a;
            break;
        case 900:
            y += a;
            break;
        default:
            y -= a;
            break;
    }
}

}  // namespace

std::u16string CNxString::GetStringData(int glyph) const {
    std::u16string out;
    const size_t n = std::min(size(), m_vecLogClust.size());
    for (size_t u = 0; u < n; ++u)
        if (m_vecLogClust[u] == glyph) out.push_back((*this)[u]);
    return out;
}

CNxString::GlyphUnits CNxString::AllStringData() const {
    GlyphUnits out;
    const size_t n = std::min(size(), m_vecLogClust.size());
    size_t glyphs = 0;
    for (size_t u = 0; u < n; ++u) glyphs = std::max<size_t>(glyphs, size_t(m_vecLogClust[u]) + 1);
    out.first.assign(glyphs + 1, 0);
    for (size_t u = 0; u < n; ++u) ++out.first[size_t(m_vecLogClust[u]) + 1];
    for (size_t g = 0; g < glyphs; ++g) out.first[g + 1] += out.first[g];
    out.units.resize(n);
    std::vector<int> at(out.first.begin(), out.first.end() - 1);
    for (size_t u = 0; u < n; ++u) out.units[size_t(at[m_vecLogClust[u]]++)] = (*this)[u];
    return out;
}

std::u16string CNxString::GlyphUnits::Of(int glyph) const {
    if (glyph < 0 || size_t(glyph) + 1 >= first.size()) return {};
    return units.substr(size_t(first[size_t(glyph)]), size_t(first[size_t(glyph) + 1] - first[size_t(glyph)]));
}

void CNxString::SetDrawOffset(double& x, double& y, const TMW& tmw, double theta, int extent) const {
    // A centred run starts half its extent back along the line; upright
    // East Asian glyphs in vertical writing stand on the line's middle.
    if (m_nTextAlign == 30) {
        const double d = m_nOverhangL + extent / 2;
        x -= std::cos(theta) * d, y -= std::sin(theta) * d;
    }
    if (GlyphDrawUprightEastAsian(*this)) {
        const double d = tmw.tmAscent - tmw.tmHeight / 2;
        x -= std::sin(theta) * d, y += std::cos(theta) * d;
    }
}

int CNxString::SetDrawAlign(int& x, int& y, const TMW& tmw, double theta, int extent, int align) const {
    double fx = x, fy = y;
    SetDrawOffset(fx, fy, tmw, theta, extent);
    x = static_cast<int>(fx);
    y = static_cast<int>(fy);
    return m_bVertical && !GlyphDrawUprightEastAsian(*this) ? align + 6 : 24;
}

void CNxString::DrawString(NxCanvas* canvas, uint32_t flags) {
    if (!canvas) return;
    if (m_pInnerObj) {
        // The object draws as it will, runs of its own included: nothing
        // may wait across it.
        SendHeld();
        NxCanvas* const holder = std::exchange(Held().canvas, nullptr);
        m_pInnerObj->Draw(canvas, INxObj::DrawFlag(flags & ~uint32_t(INxObj::LockIcon)));
        Held().canvas = holder;
        return;
    }
    // Print and print images never smooth glyph edges.
    struct Quality {
        tagLOGFONT& lf;
        uint8_t kept;
        ~Quality() { lf.lfQuality = kept; }
    } quality{m_FontInfo.elfLogFont, m_FontInfo.elfLogFont.lfQuality};
    if (flags & (INxObj::Print | INxObj::PAFImage)) m_FontInfo.elfLogFont.lfQuality = 3;
    // Glyph drawing changes only these of the canvas state (mapping, font
    // and clip it puts back itself), so they are put back here rather than
    // through a full save, which copies the clip region for every run.
    const int bkMode = canvas->SetBkMode(1);
    const unsigned text = canvas->GetTextColor();
    const int fill = canvas->SetPolyFillMode(2);
    if (m_FontInfo.m_nEffect == CNxFontInfo::HORIZONTAL) {
        // The stripes are a clip of this run's own: none of its masks may
        // wait beyond it.
        SendHeld();
        NxCanvas* const holder = std::exchange(Held().canvas, nullptr);
        DrawHorizontal3(canvas, flags);
        Held().canvas = holder;
    } else {
        DrawTextByGlyph(canvas, flags);
    }
    canvas->SetPolyFillMode(fill);
    canvas->SetTextColor(text);
    canvas->SetBkMode(bkMode);
    // Underline and strikeout are drawn on the masks.
    const int under = m_FontInfo.m_nUnderline, strike = m_FontInfo.m_nStrikeout;
    if (under == 1 || under == 2 || strike == 1 || strike == 2) SendHeld();
    DrawLine(canvas, flags);
}

void CNxString::DrawHorizontal3(NxCanvas* canvas, uint32_t flags) {
    if (!canvas) return;
    const CSize we = canvas->GetWindowExt(), ve = canvas->GetViewportExt();
    const tagPOINTF wo = canvas->GetWindowOrg(), vo = canvas->GetViewportOrg();
    const int mode = canvas->GetMapMode();
    // A canvas without a clip of its own reports no box: the stripes then
    // cover the run's own reach.
    const long reach = m_nWidth + 2L * m_nHeight;
    CRect own(m_nPosX - reach, m_nPosY - reach, m_nPosX + reach, m_nPosY + reach);
    canvas->LPtoDP(&own);
    own.NormalizeRect();
    SavedCanvas saved(canvas);
    if (!saved.ok()) return;
    canvas->SetMapMode(1);
    tagRECT box{};
    canvas->GetClipBoxDevice(&box);
    CRect clip(box);
    clip.NormalizeRect();
    if (clip.IsRectEmpty()) clip = own;
    NxRgn region;
    region.CreateRectRgnIndirect(&clip);
    const bool horizontal = m_nRotate % 1800 == 0;
    const long c = horizontal ? ve.cy : ve.cx, w = horizontal ? we.cy : we.cx;
    const long t = std::max<long>(1, w ? std::labs(c * 6 / w) : 1);
    const long period = std::max<long>(t + 1, w ? std::labs(c * 18 / w) : t + 1);
    const long from = horizontal ? clip.top : clip.left, to = horizontal ? clip.bottom : clip.right;
    for (long s = from; s < to; s += period) {
        NxRgn band;
        if (horizontal) band.CreateRectRgn(int(clip.left), int(s), int(clip.right), int(std::min(s + t, to)));
        else band.CreateRectRgn(int(s), int(clip.top), int(std::min(s + t, to)), int(clip.bottom));
        region.CombineRgn(&region, &band, 4);
    }
    canvas->SelectClipRgn(&region);
    canvas->SetMapMode(mode);
    canvas->SetWindowExt(we);
    canvas->SetViewportExt(ve);
    canvas->SetViewportOrg(vo);
    canvas->SetWindowOrg(wo);
    DrawTextByGlyph(canvas, flags);
    canvas->SelectClipRgn(nullptr);
}

void CNxString::SetFontAspect(NxCanvas* canvas, uint32_t flags, tagLOGFONT& lf, int mode) const {
    if (!canvas || mode != 2 || !(flags & INxObj::Print)) return;
    const CSize vp = canvas->GetViewportExt();
    if (vp.cx == vp.cy || vp.cy == 0) return;
    if (lf.lfWidth == 0) lf.lfWidth = m_otm.tmAveCharWidth;
    if (lf.lfEscapement % 1800 != 0 && !(flags & INxObj::DirectPrint)) {
        const double ratio = double(vp.cx) / double(vp.cy);
        lf.lfWidth = static_cast<int64_t>(lf.lfWidth / ratio);
        lf.lfHeight = static_cast<int64_t>(lf.lfHeight * ratio);
    }
}

void CNxString::SetFontAspect2(NxCanvas* canvas, uint32_t flags, tagLOGFONT& lf, int) const {
    if (!canvas || !(flags & INxObj::Print)) return;
    const CSize vp = canvas->GetViewportExt();
    if (vp.cx == vp.cy || vp.cy == 0 || lf.lfWidth == 0) return;
    lf.lfWidth = static_cast<int64_t>(lf.lfWidth * (double(vp.cx) / double(vp.cy)));
}

void CNxString::AdjustCalibration(uint32_t flags, CSize size, const TMW& tm, tagLOGFONT& lf) const {
    if (lf.lfWidth == 0) lf.lfWidth = tm.tmAveCharWidth;
    if (!(flags & INxObj::DirectPrint) || lf.lfEscapement % 1800 == 0 || size.cy == 0) return;
    const double ratio = double(size.cx) / double(size.cy);
    if (static_cast<long>(size.cy * ratio) != size.cx) {
        lf.lfWidth = static_cast<int64_t>(lf.lfWidth * ratio);
        lf.lfHeight = static_cast<int64_t>(lf.lfHeight / ratio);
    }
}

void CNxString::SetOffsetByAngle(int w, int d, int angle, int& ox, int& oy) const {
    switch (angle) {
    case 900: ox = w / 2, oy = -d; break;
    case 1800: ox = d, oy = w / 2; break;
    case 2700: ox = w / 2, oy = d; break;
    default: ox = -d, oy = w / 2; break;
    }
}

tagPOINTF CNxString::SetCharOffset(NxCanvas* canvas, const _GLYPHMETRICS& gm, float& x, float& y, const TMW& tm,
                                   int angle, float, float, int, float& outX, float& outY, tagPOINTF& outOrigin) {
    const tagPOINTF previous = canvas->GetWindowOrg();
    int ox = 0, oy = 0;
    if (IsSidewaysVertical()) {
        tagSIZE s = angle == 900 || angle == 2700 ? tagSIZE{gm.gmCellIncX, 0} : tagSIZE{0, gm.gmCellIncY};
        canvas->DPtoLP(&s);
        const int w = static_cast<int>(angle == 900 || angle == 2700 ? s.cx : s.cy);
        SetOffsetByAngle(w, tm.tmAscent, angle, ox, oy);
    }
    outX = x, outY = y;
    canvas->OffsetWindowOrg(float(ox) - x, float(oy) - y);
    outOrigin = canvas->GetWindowOrg();
    return previous;
}

std::vector<int> CNxString::SpacingUnits() const {
    std::vector<int> at;
    FillSpacingUnits(*this, at);
    return at;
}

void CNxString::OffsetChar(float& x, float& y, const TMW& tm, int i, int, int angle, int flag) const {
    OffsetChar(x, y, tm, i, angle, flag, SpacingUnits());
}

void CNxString::OffsetChar(float& x, float& y, const TMW& tm, int i, int angle, int flag,
                           const std::vector<int>& spacingUnits) const {
    StepPen(*this, x, y, tm, i, angle, flag, spacingUnits, IsSidewaysVertical());
}

void CNxString::DrawTextByGlyph(NxCanvas* canvas, uint32_t flags) {
    if (!canvas || empty()) return;
    // The room stays from run to run: a print draws a run for every glyph
    // or two, most of them without spacing, whose offsets need no units.
    static std::vector<int> spacingRoom;
    static const std::vector<int> noUnits;
    const bool spaced = !AddsNoSpacing(*this);
    if (spaced) FillSpacingUnits(*this, spacingRoom);
    const std::vector<int>& spacing = spaced ? spacingRoom : noUnits;
    // Most runs never ask: their glyphs are in the face.
    std::optional<GlyphUnits> glyphUnits;
    auto unitsOf = [&](int glyph) {
        if (!glyphUnits) glyphUnits = AllStringData();
        return glyphUnits->Of(glyph);
    };
    tagLOGFONT lf = GetLogFont(0);
    SetFontAspect(canvas, flags, lf, 2);
    const bool verticalFace = lf.lfFaceName[0] == u'@';
    if (m_tmFallback.lfFaceName[0]) {
        std::copy(std::begin(m_tmFallback.lfFaceName), std::end(m_tmFallback.lfFaceName), lf.lfFaceName);
        lf.lfFaceName[31] = 0;
        lf.lfWeight = m_tmFallback.lfWeight;
        lf.lfItalic = m_tmFallback.lfItalic;
        lf.lfPitchAndFamily = m_tmFallback.lfPitchAndFamily;
    }
    // The font of upright glyphs is read only in a vertical face.
    tagLOGFONT vlf;
    if (verticalFace) vlf = lf;
    const int angle = DrawAngle();
    const double theta = angle * std::numbers::pi / 1800.0;
    // A glyph painted from its kept raster reads nothing of the canvas's
    // font: the run's font is selected only once a glyph is loaded or drawn
    // by the other painters, which may ask the canvas for it.
    const tagLOGFONT runFont = lf;
    // Glyphs painted from their kept rasters go to the canvas a batch at a
    // time, which it lays in one go; whatever else reaches the canvas, or
    // may drop a kept raster, sends the batch first. Where runs may hold
    // masks for the next, the batch is the held one: masks held by the runs
    // before are sent first, as they would have been, unless this run joins
    // them (see toDevice).
    const bool holding = Held().canvas == canvas;
    MaskBatch own;
    MaskBatch& b = holding ? Held().batch : own;
    bool heldBefore = holding && b.count > 0;
    auto sendHeld = [&] {
        if (!heldBefore) return;
        SendHeld();
        heldBefore = false;
    };
    auto sendBatch = [&](const NxCanvasMapping* then = nullptr) {
        if (heldBefore) {
            sendHeld();
            return false;
        }
        if (b.count == 0) return false;
        canvas->DrawMasksAt(b.slots.masks, b.count, b.ink, b.firstPending ? &b.first : nullptr, then);
        b.firstPending = false;
        b.count = 0;
        return true;
    };
    std::optional<SelectedFont> selected;
    auto selectRunFont = [&] {
        sendBatch();
        if (selected) return;
        tagLOGFONT asked = runFont;
        selected.emplace(canvas, asked);
    };

    const bool mono = (flags & INxObj::Mono) != 0;
    const uint32_t ink = mono ? canvas->GetTextColor() : static_cast<uint32_t>(m_FontInfo.m_color);
    // Held masks are all of one ink, the ink their runs set as the text
    // colour: a reversed run paints in another.
    const bool mayHold = holding && m_FontInfo.m_nEffect != CNxFontInfo::REVERSAL;
    const uint32_t paper = mono ? canvas->GetBkColor() : static_cast<uint32_t>(m_BkColor);
    canvas->SetTextColor(ink);
    canvas->SetPolyFillMode(2);

    const int script = m_ScriptItem.a.Script();
    // Asked for by the glyph loader alone: a glyph painted from its kept
    // raster never needs it.
    auto multiByte = [&] {
        return m_FontInfo.IsMBFont() && script != kScriptEmoji &&
               !FaceNameIs(m_FontInfo.elfLogFont, kBitmapFace);
    };
    double x = m_nPosX, y = m_nPosY;
    SetDrawOffset(x, y, m_otm, theta, m_nWidth - m_nOverhangL + m_nOverhangR);

    const int effect = m_FontInfo.m_nEffect;
    const bool outlined = effect == CNxFontInfo::SHADOWLIGHT || effect == CNxFontInfo::SHADOW ||
                          effect == CNxFontInfo::OUTLINE || effect == CNxFontInfo::SURROUND;
    // The widths the outline painters draw with, in device pixels; mapping
    // them reads nothing else of the canvas, so runs that fill their glyphs
    // do without.
    int W = 1, M = 1, P = 2;
    if (outlined) {
        tagSIZE es{m_nEffectSize, m_nEffectSize};
        if ((flags & INxObj::DirectPrint) && m_nSheetInfo == 0) {
            es.cy = 6;
            canvas->LPtoDP(&es);
            W = static_cast<int>(es.cx);
        } else {
            canvas->LPtoDP(&es);
            W = static_cast<int>(std::max(es.cx, es.cy));
        }
        W = std::max(W, 1);
        tagSIZE ms{6, 6};
        canvas->LPtoDP(&ms);
        M = std::max<int>(1, static_cast<int>(std::min(ms.cx, ms.cy)));
        P = std::max(2, std::max(W, M) + (std::max(W, M) & 1));
    }
    tagSIZE inch{720, 720};
    canvas->LPtoDP(&inch);
    const long sx = std::max<long>(1, inch.cx), sy = std::max<long>(1, inch.cy);
    const bool printing = canvas->IsPrinting();
    const int renderMode = printing ? 2 : 0;

    FT_Face runFace = RequestFace(lf, unsigned(sx), unsigned(sy), false, script);
    if (!runFace) return;
    FT_Face vertFace = nullptr;
    if (verticalFace && vlf.lfWidth != 0) {
        const long avg = NxFreeType::GetAvgCharWidth(runFace);
        const long em = runFace->units_per_EM;
        const int64_t w0 = vlf.lfWidth;
        if (em == 0 || avg == 0) {
            vlf.lfWidth = std::llabs(lf.lfHeight);
            vlf.lfHeight = -w0;
        } else {
            vlf.lfWidth = std::llabs(lf.lfHeight) * avg / em;
            vlf.lfHeight = -(em * w0) / avg;
        }
        vertFace = RequestFace(vlf, unsigned(sy), unsigned(sx), true, script);
        if (!vertFace) return;
    }

    // The canvas as it stands for the run, to map each pen position.
    const CSize we = canvas->GetWindowExt(), ve = canvas->GetViewportExt();
    const tagPOINTF wo = canvas->GetWindowOrg();
    const int mapMode = canvas->GetMapMode();
    const bool textMode = mapMode == 1;
    const bool noGlyphIndex = (m_ScriptItem.a.word & 0x8000) != 0;
    const int glyphs = static_cast<int>(std::min(m_vecGlyph.size(), m_vecAdvance.size()));
    const int esc = static_cast<int>(((lf.lfEscapement % 3600) + 3600) % 3600);
    // The extents as the division takes them, converted once for the run.
    const bool scaledX = !textMode && we.cx, scaledY = !textMode && we.cy;
    const double veX = double(ve.cx), weX = double(we.cx), veY = double(ve.cy), weY = double(we.cy);
    auto toDevX = [&](double v) { return scaledX ? (v - wo.x) * veX / weX : v - wo.x; };
    auto toDevY = [&](double v) { return scaledY ? (v - wo.y) * veY / weY : v - wo.y; };
    const long runX = RoundHalfAway(toDevX(x)), runY = RoundHalfAway(toDevY(y));
    // The run origin as each glyph's placement measures from it.
    const double fromX = toDevX(float(x)), fromY = toDevY(float(y));
    FT_Face lastFace = nullptr;
    // The run's face as asked for above, its size and turn still the run's
    // while FreeType has been asked for no other face since: the first glyph
    // drawn in it need not ask again.
    bool runFaceAsked = !vertFace;
    float penX = static_cast<float>(x), penY = static_cast<float>(y);
    int counts[NxFreeType::kMaxPolygons];
    const bool sideways = IsSidewaysVertical();
    const bool scaledUp = canvas->GetScale() > 1.0f;
    // Glyphs are painted in a one-to-one device mapping; it stays from one
    // glyph to the next (each remapping recomputes the canvas's matrix) and
    // the run's mapping comes back when a placement needs it and at the end.
    // Each way is set in one step, which rebuilds the matrix once rather
    // than for every setting.
    bool deviceMapping = false;
    // For a raster, the mapping goes to the canvas with the batch it begins.
    // Masks held before in the same device mapping and ink become this
    // run's first: the mapping set back between them and set again for this
    // run's would leave the same state, and each mask places itself.
    auto toDevice = [&](bool withBatch) {
        if (deviceMapping) return;
        NxCanvasMapping device = canvas->GetMapping();
        device.mode = 8;
        device.windowExtX = device.windowExtY = device.viewportExtX = device.viewportExtY = 1000;
        if (heldBefore && !(withBatch && mayHold && b.ink == ink && SameMapping(device, b.first))) sendHeld();
        if (heldBefore) {
            heldBefore = false;
        } else if (withBatch) {
            b.first = device;
            b.firstPending = true;
        } else {
            canvas->SetMapping(device);
        }
        deviceMapping = true;
    };
    // atEnd: the run is drawn, and its masks may wait for the next run when
    // the canvas never left the run's mapping for them.
    auto toRun = [&](bool atEnd) {
        if (!deviceMapping) {
            if (!atEnd) sendBatch();
            return;
        }
        // Painting the glyphs leaves the viewport origin alone, so the
        // run's mapping can be made before they are painted, and set with
        // them.
        const NxCanvasMapping now = canvas->GetMapping();
        NxCanvasMapping run = now;
        run.mode = mapMode;
        run.windowExtX = Low32(we.cx), run.windowExtY = Low32(we.cy);
        run.viewportExtX = Low32(ve.cx), run.viewportExtY = Low32(ve.cy);
        run.windowOrg = wo;
        deviceMapping = false;
        if (atEnd && mayHold && b.firstPending && b.count > 0 && b.ink == ink && SameMapping(now, run)) {
            b.then = run;
            return;
        }
        if (!sendBatch(&run)) canvas->SetMapping(run);
    };

    // A paragraph end's glyph is not drawn.
    const int drawn = back() == kParaEnd ? glyphs - 1 : glyphs;
    RasterCache& rasters = Rasters();
    for (int i = 0; i < drawn; ++i) {
        int code = m_vecGlyph[i];
        char32_t ch = 0;
        const bool byChar = code == 0;
        if (byChar) {
            const std::u16string units = unitsOf(i);
            if (!units.empty()) {
                ch = units[0];
                if (IsHigh(units[0]) && units.size() > 1 && IsLow(units[1]))
                    ch = 0x10000 + ((char32_t(units[0]) - 0xD800) << 10) + (units[1] - 0xDC00);
            }
            if (units.empty() || IsInvisible(ch)) {
                StepPen(*this, penX, penY, m_otm, i, angle, 0, spacing, sideways);
                continue;
            }
        }
        const int orientation = i < static_cast<int>(m_vecGlyphData.size()) ? m_vecGlyphData[i].orientation : 0;
        const bool upright = verticalFace && (orientation == 1 || orientation == 3);
        tagLOGFONT* glyphFont = upright && vertFace ? &vlf : &lf;
        FT_Face face = upright && vertFace ? vertFace : runFace;
        const bool emojiChar = byChar && script == kScriptEmoji;
        if (byChar && !emojiChar) {
            runFaceAsked = false;
            FT_Face fb = nullptr;
            if (g_FreeType.GetLinkFace_requester(glyphFont, ch, face, &fb, upright ? unsigned(sy) : unsigned(sx),
                                                 upright ? unsigned(sx) : unsigned(sy), upright,
                                                 static_cast<unsigned short>(script)) == 0 &&
                fb)
                face = fb;
        }
        // Another face may share the cache slot; ask again so that its size
        // and turn are this run's.
        if (face != lastFace && (face == runFace || face == vertFace) &&
            !(lastFace == nullptr && runFaceAsked && face == runFace)) {
            face = face == runFace ? RequestFace(lf, unsigned(sx), unsigned(sy), false, script)
                                   : RequestFace(vlf, unsigned(sy), unsigned(sx), true, script);
            if (!face) break;
        }
        lastFace = face;
        int glyphAngle = esc;
        FT_Vector glyphDelta{0, 0};
        if (verticalFace) {
            const int ga = upright ? (esc + 900) % 3600 : esc;
            const double a = ga * std::numbers::pi / 1800.0, s = std::sin(a), c = std::cos(a);
            FT_Vector delta{0, 0};
            if (upright && i < static_cast<int>(m_vecGlyphData.size())) {
                const double B = (m_otm.tmAscent - m_otm.tmHeight / 2) * 64.0;
                const double dx = double(m_vecGlyphData[i].dx), dy = double(m_vecGlyphData[i].dy);
                delta.x = static_cast<FT_Pos>((s * dy + c * (B - dx)) * sx / 720.0);
                delta.y = static_cast<FT_Pos>((s * (B - dx) - c * dy) * sy / 720.0);
            }
            SetRotation(face, ga, &delta);
            glyphAngle = ga, glyphDelta = delta;
        }
        unsigned format = 130;
        if (byChar) {
            code = static_cast<int>(ch);
            format = 2;
        } else if (noGlyphIndex) {
            // The table still holds character codes: map them to the face's
            // glyphs and load those.
            code = static_cast<int>(FT_Get_Char_Index(face, static_cast<FT_ULong>(code)));
        }
        _GLYPHMETRICS gm{};
        int contours = 0;
        const bool platform = emojiChar || IsPlatformFace(face);
        std::u16string platformText;
        if (platform) {
            if (byChar && !emojiChar) {
                platformText = ch > 0xFFFF ? std::u16string{char16_t(0xD800 + ((ch - 0x10000) >> 10)),
                                                            char16_t(0xDC00 + ((ch - 0x10000) & 0x3FF))}
                                           : std::u16string(1, char16_t(ch));
            } else {
                platformText = unitsOf(i);
            }
        }
        if (platform) {
            selectRunFont();
            tagLOGFONT plf = *glyphFont;
            if (emojiChar || byChar) plf = EmojiFont(plf);
            if (!NxFreeType::GetGlyphData(&plf, gm, platformText, 0, verticalFace, printing)) {
                StepPen(*this, penX, penY, m_otm, i, angle, 0, spacing, sideways);
                continue;
            }
            ScalePlatformMetrics(gm, plf, sx, sy);
        }
        // Only the outline painters read the flattened contours.
        if (!outlined) format &= ~2u;
        const GlyphRaster* raster = nullptr;
        const bool cacheable = !platform && (renderMode == 2 || !scaledUp);
        RasterKey key;
        if (cacheable) {
            KeyOf(key, face, code, format, *glyphFont, glyphAngle, glyphDelta, renderMode,
                  verticalFace ? 1 : 0);
            raster = rasters.Find(key);
        }
        if (raster) {
            gm = raster->gm;
        } else if (!platform) {
            selectRunFont();
            // A new raster may make room by dropping the kept ones.
            sendBatch();
            GetGlyphData(face, glyphFont, gm, contours, counts, code, format, verticalFace ? 1 : 0,
                         multiByte(), printing, CSize(sx, sy));
            const bool colourBitmap = face->glyph && face->glyph->format == FT_GLYPH_FORMAT_BITMAP &&
                                      face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA;
            if (cacheable && !outlined && !colourBitmap) {
                GlyphRaster r = RenderGlyph(face, renderMode, 1.0f);
                r.gm = gm;
                MakeBlocks(r);
                raster = &rasters.Put(key, std::move(r));
            }
        }

        // Placement: the glyph origin in device pixels, relative to the
        // viewport origin.
        float gx = penX, gy = penY, lx = 0, ly = 0;
        if (sideways) {
            toRun(false);
            float ox = 0, oy = 0;
            tagPOINTF origin{};
            const tagPOINTF before = SetCharOffset(canvas, gm, gx, gy, m_otm, angle, 0, 0, i, ox, oy, origin);
            canvas->SetWindowOrg(before);
            lx = -(origin.x - before.x), ly = -(origin.y - before.y);
        } else {
            // The origin SetCharOffset moves to without a sideways offset,
            // in the canvas's own float steps.
            const float orgX = wo.x + (0.0f - gx), orgY = wo.y + (0.0f - gy);
            lx = -(orgX - wo.x), ly = -(orgY - wo.y);
        }
        const tagGOFFSET go = i < static_cast<int>(m_vecGOffset.size()) ? m_vecGOffset[i] : tagGOFFSET{};
        switch (angle) {
        case 900: lx += float(go.dv), ly += float(go.du); break;
        case 1800: lx -= float(go.du), ly += float(go.dv); break;
        case 2700: lx -= float(go.dv), ly -= float(go.du); break;
        default: lx += float(go.du), ly -= float(go.dv); break;
        }
        // Whole device pixels from the run's own rounded origin: glyphs keep
        // the same spacing wherever and at whatever angle the run stands.
        const long px = runX + RoundHalfAway(toDevX(lx) - fromX);
        const long py = runY + RoundHalfAway(toDevY(ly) - fromY);
        {
            // A one-to-one device mapping at the glyph origin.
            toDevice(raster != nullptr);
            const uint32_t rasterInk =
                effect == CNxFontInfo::REVERSAL ? (mono ? (~ink & 0xFFFFFF) : m_FontInfo.m_color.GetReverseColor()) : ink;
            // A raster is placed with its paint.
            if (!raster) {
                selectRunFont();
                canvas->SetWindowOrg(float(-px), float(-py));
            }
            if (raster) {
                if (b.count == kBatch || (b.count > 0 && b.ink != rasterInk)) sendBatch();
                b.ink = rasterInk;
                PlaceAt(b.slots.masks[b.count++], *raster, float(-px), float(-py));
            } else if (platform) {
                tagLOGFONT copy = *glyphFont;
                if (emojiChar || byChar) {
                    SetFace(copy, EmojiFamily().c_str());
                    copy.lfPitchAndFamily = 0;
                }
                const double ratio = copy.lfWidth == 0 || copy.lfHeight == 0
                                         ? 1.0
                                         : double(copy.lfWidth) / double(std::llabs(copy.lfHeight));
                canvas->DrawEmoji(0, 0, static_cast<int>(gm.gmBlackBoxX), static_cast<int>(gm.gmBlackBoxY),
                                  static_cast<int>(sx), static_cast<int>(sy), &copy, platformText, ink, printing,
                                  m_nRotate, ratio);
            } else if (face->glyph && face->glyph->format == FT_GLYPH_FORMAT_BITMAP &&
                       face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
                const long A = m_otm.tmAscent;
                const int bbx = static_cast<int>(gm.gmBlackBoxX), bby = static_cast<int>(gm.gmBlackBoxY);
                int bx = 0, by = 0;
                const bool vertical = m_bVertical != 0;
                switch (angle) {
                case 900: bx = vertical ? 0 : static_cast<int>(sx * A / 720 - bbx), by = 0; break;
                case 1800: bx = gm.gmCellIncX, by = vertical ? 0 : static_cast<int>(bby - sy * A / 720); break;
                case 2700: bx = vertical ? -bbx : static_cast<int>(-sx * A / 720), by = -gm.gmCellIncY; break;
                default: bx = 0, by = vertical ? bby : static_cast<int>(sy * A / 720); break;
                }
                DrawTextByBitmap(canvas, bx, by, bbx, bby, static_cast<int>(sx), static_cast<int>(sy), face, ink,
                                 renderMode, m_nRotate);
            } else {
                switch (m_FontInfo.m_nEffect) {
                case CNxFontInfo::SHADOWLIGHT: DrawShadowLightByGlyph(canvas, contours, counts, ink, paper, W, M); break;
                case CNxFontInfo::SHADOW: DrawShadowByGlyph(canvas, contours, counts, ink, paper, W, M); break;
                case CNxFontInfo::OUTLINE:
                    DrawPolygon(canvas, 0, 0, PointBuff, counts, contours, P, ink);
                    DrawPolygon(canvas, 0, 0, PointBuff, counts, contours, 0, paper);
                    break;
                case CNxFontInfo::SURROUND: DrawSurroundByGlyph(canvas, contours, counts, ink, paper, W, M); break;
                case CNxFontInfo::REVERSAL:
                    DrawFreeType(canvas, 0, 0, face, mono ? (~ink & 0xFFFFFF) : m_FontInfo.m_color.GetReverseColor(),
                                 renderMode);
                    break;
                default: DrawFreeType(canvas, 0, 0, face, ink, renderMode); break;
                }
            }
        }
        StepPen(*this, penX, penY, m_otm, i, angle, 0, spacing, sideways);
    }
    toRun(true);
    // The turn of upright glyphs stays off the shared faces.
    if (verticalFace) {
        SetRotation(runFace, esc, nullptr);
        if (vertFace) SetRotation(vertFace, esc, nullptr);
    }
}

namespace textdraw {

HeldGlyphMasks::HeldGlyphMasks(NxCanvas* canvas) : previous_(Held().canvas) {
    SendHeld();
    Held().canvas = canvas;
}

HeldGlyphMasks::~HeldGlyphMasks() {
    SendHeld();
    Held().canvas = previous_;
}

}  // namespace textdraw

}  // namespace ngxcore
