// Text output and the caret of the Cairo canvas. The font back end chooses
// the face and gives glyph indices and advances; Cairo paints the glyphs
// from a face of the same font file at positions the canvas computes.
#include <cairo-ft.h>
#include <hb-ft.h>
#include <hb.h>

#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "base/StringU16.h"
#include "canvas/DirectPixels.h"
#include "canvas/DrawnRows.h"
#include "canvas/NxCanvasIOS.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/NxFreeType.h"
#include "fonts/ShapedText.h"
#include "gdi/NxFontBase.h"

namespace ngxcore {

namespace {

struct CairoFontFaceDeleter {
    void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
};
using CairoFontFacePtr = std::unique_ptr<cairo_font_face_t, CairoFontFaceDeleter>;

// A FreeType face of Cairo's, with the font data it reads when the face
// came from memory; freed when Cairo drops the last use of the font face.
struct PaintFace {
    FT_Face face = nullptr;
    unsigned char* data = nullptr;
    static void Destroy(void* p) {
        auto* f = static_cast<PaintFace*>(p);
        FT_Done_Face(f->face);
        std::free(f->data);
        delete f;
    }
};

// The faces Cairo paints with. Cairo may hold a font face beyond any call
// and release it late at exit, so the library they come from is never
// closed.
class PaintFaces {
public:
    static PaintFaces& Instance() {
        static PaintFaces* faces = new PaintFaces();
        return *faces;
    }

    // A new reference to the Cairo face of a font file path or a system
    // font's full name; null when it cannot be opened.
    cairo_font_face_t* Get(const std::string& path, int faceIndex, bool colour) {
        const std::string key = path + "#" + std::to_string(faceIndex) + (colour ? "c" : "");
        if (const auto it = cache_.find(key); it != cache_.end())
            return cairo_font_face_reference(it->second.get());
        if (cache_.size() >= kMaxFaces) cache_.clear();
        auto paint = std::make_unique<PaintFace>();
        if (!Open(path, faceIndex, *paint)) return nullptr;
        cairo_font_face_t* face =
            cairo_ft_font_face_create_for_ft_face(paint->face, colour ? FT_LOAD_COLOR : FT_LOAD_NO_HINTING);
        static cairo_user_data_key_t key_;
        if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS ||
            cairo_font_face_set_user_data(face, &key_, paint.get(), PaintFace::Destroy) !=
                CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(face);
            PaintFace::Destroy(paint.release());
            return nullptr;
        }
        paint.release();
        cache_[key] = CairoFontFacePtr(face);
        return cairo_font_face_reference(face);
    }

private:
    static constexpr size_t kMaxFaces = 16;

    PaintFaces() { FT_Init_FreeType(&library_); }

    bool Open(const std::string& path, int faceIndex, PaintFace& out) {
        if (!library_) return false;
        if (path.find_first_of("/\\") != std::string::npos)
            return FT_New_Face(library_, path.c_str(), faceIndex, &out.face) == 0;
        const auto source = NxFontFamilies::SystemFontSource();
        const std::unique_ptr<NxSystemFont> font = source ? source->FontWithFullName(path) : nullptr;
        if (!font) return false;
        if (!font->FilePath().empty() &&
            FT_New_Face(library_, font->FilePath().c_str(), font->FaceIndex(), &out.face) == 0)
            return true;
        const int size = NxFontFamilies::FontDataForCtFont(font.get(), out.data);
        if (size <= 0 || FT_New_Memory_Face(library_, out.data, size, 0, &out.face) != 0) {
            std::free(out.data);
            out.data = nullptr;
            out.face = nullptr;
            return false;
        }
        return true;
    }

    FT_Library library_ = nullptr;
    std::map<std::string, CairoFontFacePtr> cache_;
};

// One run of text in one face: what DrawTextBase hands the drawing calls.
struct GlyphRun {
    CairoFontFacePtr font;
    std::vector<cairo_glyph_t> glyphs;  // index and x filled; y left to the caller
    FT_Face face = nullptr;
    float width = 0;
    double pointSize = 0;  // in logical units
    tagLOGFONT lf{};
};

bool CurrentFont(NxCanvasIOS& canvas, tagLOGFONT& lf) {
    NxFontBase* font = canvas.GetCurrentFont();
    return font && font->GetLogFont(&lf);
}

bool DrawTextBase(NxCanvasIOS& canvas, GlyphRun& run, const std::u16string& text) {
    if (!g_Fontfamily->IsLoad() || text.empty()) return false;
    tagLOGFONT lf{};
    if (!CurrentFont(canvas, lf)) return false;
    lf.lfFaceName[31] = 0;
    const unsigned short script = lf.lfCharSet == 2 ? 129 : 0;
    int faceIndex = 0;
    const long weight = static_cast<long>(lf.lfWeight);
    const bool italic = lf.lfItalic != 0;
    std::string path = g_Fontfamily->GetFontPath(ResolveFaceAlias(FaceNameOf(lf)), weight, italic, faceIndex,
                                                 lf.lfPitchAndFamily, script);
    if (path.empty()) {
        path = g_Fontfamily->GetFontPath(ResolveFaceAlias(FaceNameOf(lf)), 400, false, faceIndex, 0, script);
        if (!path.empty()) {
            lf.lfWeight = 400;
            lf.lfItalic = 0;
        }
        lf.lfPitchAndFamily = 0;
    }
    if (path.empty()) {
        std::u16string replacement;
        if (NxFreeType::GetReplaceFont(&lf, replacement, 0, true)) {
            strcpy_u16(lf.lfFaceName, 32, replacement.c_str());
            const std::u16string name = ResolveFaceAlias(FaceNameOf(lf));
            path = g_Fontfamily->GetFontPath(name, weight, italic, faceIndex, 0, 0);
            if (path.empty()) {
                path = g_Fontfamily->GetFontPath(name, 400, false, faceIndex, 0, 0);
                lf.lfWeight = 400;
                lf.lfItalic = 0;
            }
        }
    }
    if (path.empty()) return false;

    FT_Face face = nullptr;
    if (g_FreeType.face_requester(&lf, nullptr, &face, 720, 720, false, script, false) != 0 || !face->size)
        return false;
    run.face = face;
    run.lf = lf;
    run.pointSize = lf.lfHeight < 0 ? static_cast<double>(-lf.lfHeight) : face->size->metrics.y_ppem;
    run.font.reset(PaintFaces::Instance().Get(path, faceIndex, FT_HAS_COLOR(face)));

    const CSize window = canvas.GetWindowExt(), viewport = canvas.GetViewportExt();
    double ratio = 1.0;
    const double wx = static_cast<double>(window.cx), wy = static_cast<double>(window.cy);
    const double vx = static_cast<double>(viewport.cx), vy = static_cast<double>(viewport.cy);
    if (lf.lfEscapement % 1800 == 0) {
        if (wy * vx != 0) ratio = (vy * wx) / (wy * vx);
    } else if (vy * wx != 0) {
        ratio = (wy * vx) / (vy * wx);
    }

    const size_t n = text.size();
    run.glyphs.assign(n, cairo_glyph_t{0, 0, 0});
    FT_Pos lastAdvance = 0, lastRight = 0;
    for (size_t i = 0; i < n; ++i) {
        const FT_UInt index = NxFreeType::GlyphIndex(face, text[i]);
        run.glyphs[i].index = index;
        FT_Glyph_Metrics metrics{};
        const bool loaded = NxFreeType::GlyphMetrics(face, index, 0x208, metrics);
        const FT_Pos advance = loaded ? metrics.horiAdvance : 0;
        if (i + 1 < n)
            run.glyphs[i + 1].x = static_cast<float>(run.glyphs[i].x) +
                                  static_cast<float>(advance / 64.0) * static_cast<float>(ratio);
        if (i + 1 == n && loaded) {
            lastAdvance = advance;
            lastRight = metrics.horiBearingX + metrics.width;
        }
    }
    run.width =
        static_cast<float>(run.glyphs[n - 1].x) + static_cast<float>(std::max(lastRight, lastAdvance) / 64.0);
    return true;
}

// The run's ascent and descent from the Windows metrics, in logical units.
void RunMetrics(FT_Face face, double& ascent, double& descent) {
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const FT_Fixed scale = face->size ? face->size->metrics.y_scale : 0;
    ascent = os2 ? FT_MulFix(os2->usWinAscent, scale) / 64.0 : face->size->metrics.ascender / 64.0;
    descent = os2 ? FT_MulFix(os2->usWinDescent, scale) / 64.0 : -face->size->metrics.descender / 64.0;
}

// Paints the run's glyphs, whose positions are already in the rotated space.
void PaintRun(cairo_t* cr, GlyphRun& run, unsigned colour, double aspect, double theta) {
    cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         ((colour >> 16) & 0xFF) / 255.0);
    if (!run.font) return;  // a face Cairo cannot open paints nothing
    cairo_set_font_face(cr, run.font.get());
    if (run.lf.lfQuality == 3) {
        // A font asked for without smoothing paints its glyphs in two tones.
        std::unique_ptr<cairo_font_options_t, void (*)(cairo_font_options_t*)> options(cairo_font_options_create(),
                                                                                      cairo_font_options_destroy);
        cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_NONE);
        cairo_set_font_options(cr, options.get());
    }
    // A font squeezed to no width or height has glyphs of no area. Cairo
    // takes a font matrix it cannot invert as an error of the whole context,
    // after which nothing more is drawn on the canvas and a print page gives
    // no image: such a run paints nothing instead.
    const double across = aspect * run.pointSize, down = run.pointSize;
    if (!std::isnormal(across) || !std::isnormal(down)) return;
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, across, down);
    cairo_set_font_matrix(cr, &m);
    cairo_rotate(cr, -theta);
    NoteGlyphs(cr, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
    cairo_show_glyphs(cr, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
}

// Keeps the context's state for one text call.
class SavedContext {
public:
    explicit SavedContext(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
    ~SavedContext() { cairo_restore(cr_); }
    SavedContext(const SavedContext&) = delete;
    SavedContext& operator=(const SavedContext&) = delete;

private:
    cairo_t* cr_;
};

// Emoji images already drawn, so that a sequence met again at the same
// pixel size is laid from its image rather than drawn anew. The key holds
// all that decides an image's pixels: the face file, the glyphs and their
// places, the font's pixel sizes and the image's size. Kept per thread, as
// the canvases are, and small: the images of a page's few emoji sizes.
class EmojiImages {
public:
    struct Key {
        std::string path;
        int faceIndex = 0;
        double pixelX = 0, pixelY = 0;
        int width = 0, height = 0;
        std::vector<cairo_glyph_t> glyphs;

        bool operator==(const Key& o) const {
            return faceIndex == o.faceIndex && pixelX == o.pixelX && pixelY == o.pixelY && width == o.width &&
                   height == o.height && path == o.path && glyphs.size() == o.glyphs.size() &&
                   std::equal(glyphs.begin(), glyphs.end(), o.glyphs.begin(),
                              [](const cairo_glyph_t& a, const cairo_glyph_t& b) {
                                  return a.index == b.index && a.x == b.x && a.y == b.y;
                              });
        }
    };

    // An image as a paint lays it on the page: scaled, turned and filtered
    // for one placement within a device pixel, on clear pixels. Laying it
    // over the page at a whole-pixel offset gives what the filtered paint
    // gives there, since over clear pixels the paint leaves its source as
    // it is.
    struct Laid {
        double xx = 0, yx = 0, xy = 0, yy = 0;  // the placement's turn and scale
        double fx = 0, fy = 0;                  // and its part of a device pixel
        int left = 0, top = 0;                  // from the placement's whole pixel
        CairoSurfacePtr pixels;
    };

    struct Entry {
        Key key;
        CairoSurfacePtr image;
        std::vector<Laid> laid;
        size_t pixels = 0;  // of the image and its laid images
        int left = 0;       // where the glyph box starts in the image
    };

    static EmojiImages& OfThisThread() {
        thread_local EmojiImages images;
        return images;
    }

    // The entry kept under key, or null; valid until the next Put.
    Entry* Find(const Key& key) {
        for (size_t i = 0; i < kept_.size(); ++i)
            if (kept_[i].key == key) {
                std::rotate(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(i),
                            kept_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                return &kept_.front();
            }
        return nullptr;
    }

    // Keeps a finished image, dropping the least recently used ones beyond
    // the bounds; an image too large to be worth keeping is not kept.
    Entry* Put(Key key, cairo_surface_t* image, int left) {
        const size_t pixels = static_cast<size_t>(cairo_image_surface_get_width(image)) *
                              static_cast<size_t>(cairo_image_surface_get_height(image));
        if (pixels > kMaxPixels / 4) return nullptr;
        kept_.insert(
            kept_.begin(),
            Entry{std::move(key), CairoSurfacePtr(cairo_surface_reference(image)), {}, pixels, left});
        Trim();
        return &kept_.front();
    }

    // Keeps an entry's laid image, the oldest of its few others dropped.
    void PutLaid(Entry& entry, Laid laid) {
        const size_t pixels = static_cast<size_t>(cairo_image_surface_get_width(laid.pixels.get())) *
                              static_cast<size_t>(cairo_image_surface_get_height(laid.pixels.get()));
        if (pixels > kMaxLaidPixels) return;
        if (entry.laid.size() >= kMaxLaid) {
            const Laid& oldest = entry.laid.back();
            entry.pixels -= static_cast<size_t>(cairo_image_surface_get_width(oldest.pixels.get())) *
                            static_cast<size_t>(cairo_image_surface_get_height(oldest.pixels.get()));
            entry.laid.pop_back();
        }
        entry.laid.insert(entry.laid.begin(), std::move(laid));
        entry.pixels += pixels;
        // The entry is the newest, and its image and laid images together
        // stay within the bounds: trimming keeps it.
        Trim();
    }

    static constexpr size_t kMaxPixels = size_t(1) << 20;
    static constexpr size_t kMaxLaid = 4;
    static constexpr size_t kMaxLaidPixels = kMaxPixels / 8;

private:
    static constexpr size_t kMaxImages = 16;

    void Trim() {
        size_t total = 0, keep = 0;
        while (keep < kept_.size() && keep < kMaxImages && total + kept_[keep].pixels <= kMaxPixels)
            total += kept_[keep++].pixels;
        kept_.resize(keep);
    }

    std::vector<Entry> kept_;
};

// Lays an emoji image with the context's matrix (image to device) as a
// filtered paint of it would, from a laid image kept with it or made now;
// false where the paint must be done itself: a target other than a plain
// image surface of the page formats, an operator other than over, a clip
// through parts of pixels, a placement too large.
bool LayEmoji(cairo_t* cr, EmojiImages& images, EmojiImages::Entry* entry, cairo_surface_t* image) {
    if (!entry || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER) return false;
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    const cairo_format_t format = cairo_image_surface_get_format(target);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_A8)
        return false;
    double offsetX = 0, offsetY = 0, scaleX = 1, scaleY = 1;
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    if (offsetX != 0 || offsetY != 0 || scaleX != 1 || scaleY != 1) return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Through a clip that covers part of a pixel, the paint of a filtered
    // image and the paint of the same pixels laid at a whole-pixel offset
    // are blended by the coverage in different ways.
    thread_local std::vector<PixelBox> clip;
    if (!DeviceClipBoxes(cr, m, clip)) return false;
    if (!std::isfinite(m.x0) || !std::isfinite(m.y0) || std::fabs(m.x0) > 1e6 || std::fabs(m.y0) > 1e6)
        return false;
    const double wholeX = std::floor(m.x0), wholeY = std::floor(m.y0);
    const double fx = m.x0 - wholeX, fy = m.y0 - wholeY;
    CairoSurfacePtr use;
    int left = 0, top = 0;
    for (const EmojiImages::Laid& l : entry->laid)
        if (l.xx == m.xx && l.yx == m.yx && l.xy == m.xy && l.yy == m.yy && l.fx == fx && l.fy == fy) {
            use.reset(cairo_surface_reference(l.pixels.get()));
            left = l.left, top = l.top;
            break;
        }
    if (!use) {
        // The device pixels the filtered image can reach: its box, and a
        // margin wider than the filter's reach.
        const double w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
        double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
        cairo_matrix_t local = m;
        local.x0 = fx, local.y0 = fy;
        for (const auto& [cx, cy] : {std::pair{0.0, 0.0}, {w, 0.0}, {0.0, h}, {w, h}}) {
            double px = cx, py = cy;
            cairo_matrix_transform_point(&local, &px, &py);
            minX = std::min(minX, px), maxX = std::max(maxX, px);
            minY = std::min(minY, py), maxY = std::max(maxY, py);
        }
        const double reach = std::max(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy));
        if (!(reach > 0) || reach > 64) return false;
        const double margin = 2 + std::ceil(2 * std::max(1.0, reach));
        const int x0 = static_cast<int>(std::floor(minX - margin));
        const int y0 = static_cast<int>(std::floor(minY - margin));
        const int lw = static_cast<int>(std::ceil(maxX + margin)) - x0;
        const int lh = static_cast<int>(std::ceil(maxY + margin)) - y0;
        if (lw < 1 || lh < 1 ||
            static_cast<size_t>(lw) * static_cast<size_t>(lh) > EmojiImages::kMaxLaidPixels)
            return false;
        CairoSurfacePtr pixels(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, lw, lh));
        CairoContextPtr lc(cairo_create(pixels.get()));
        if (cairo_status(lc.get()) != CAIRO_STATUS_SUCCESS) return false;
        cairo_matrix_t shifted = m;
        shifted.x0 = m.x0 - (wholeX + x0);
        shifted.y0 = m.y0 - (wholeY + y0);
        cairo_set_matrix(lc.get(), &shifted);
        cairo_set_source_surface(lc.get(), image, 0, 0);
        cairo_paint(lc.get());
        cairo_surface_flush(pixels.get());
        // Nothing may lie on the edge: the margin held all the filter laid.
        const unsigned char* data = cairo_image_surface_get_data(pixels.get());
        const int stride = cairo_image_surface_get_stride(pixels.get());
        auto clear = [&](int px, int py) {
            return reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(py) * stride)[px] == 0;
        };
        for (int px = 0; px < lw; ++px)
            if (!clear(px, 0) || !clear(px, lh - 1)) return false;
        for (int py = 0; py < lh; ++py)
            if (!clear(0, py) || !clear(lw - 1, py)) return false;
        use.reset(cairo_surface_reference(pixels.get()));
        left = x0, top = y0;
        images.PutLaid(*entry, EmojiImages::Laid{m.xx, m.yx, m.xy, m.yy, fx, fy, x0, y0, std::move(pixels)});
    }
    // At a whole-pixel offset within one box of whole pixels, the laid
    // image's pixels go over the page's as the paint would lay them.
    cairo_surface_t* page = PixelTarget(cr);
    if (page && clip.size() == 1 && LaysOverQuickly() && cairo_status(cr) == CAIRO_STATUS_SUCCESS &&
        cairo_image_surface_get_format(use.get()) == CAIRO_FORMAT_ARGB32) {
        LayOver(page, use.get(), static_cast<int>(wholeX) + left, static_cast<int>(wholeY) + top,
                clip.front());
        return true;
    }
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, use.get(), wholeX + left, wholeY + top);
    NotePaint(cr);
    cairo_paint(cr);
    return true;
}

std::u16string Shortened(const char16_t* text, int count) {
    if (!text) return {};
    // A counted run need not end in NUL (a single character often does not),
    // so it is never read past its count.
    if (count > 0) {
        int length = 0;
        while (length < count && text[length] != 0) ++length;
        return std::u16string(text, length);
    }
    return std::u16string(text, strlen_u16(text));
}

}  // namespace

int NxCanvasIOS::DrawText(std::u16string text, CRect* rect, int format) {
    cairo_t* cr = context_;
    if (!cr || text.empty() || !rect) return 0;
    SavedContext saved(cr);
    GlyphRun run;
    if (!DrawTextBase(*this, run, text)) return 0;
    double ascent = 0, descent = 0;
    RunMetrics(run.face, ascent, descent);
    const double w = run.width;
    const double W = static_cast<double>(rect->right - rect->left);
    const double H = static_cast<double>(rect->bottom - rect->top);

    if (format & 0x400) {
        double height = 0;
        if (w > W && W > 0) {
            height = std::ceil(w * (ascent + descent) / W);
        } else {
            rect->right = static_cast<int64_t>(static_cast<double>(rect->left) + w);
            height = std::ceil(ascent + descent);
        }
        rect->bottom = static_cast<int64_t>(static_cast<double>(rect->top) + height);
        return static_cast<int>(rect->bottom - rect->top);
    }

    const double aspect = run.lf.lfWidth != 0 ? g_FreeType.GetAspect(this, false) : 1.0;
    const double theta = static_cast<double>(run.lf.lfEscapement) * std::numbers::pi / 1800.0;
    double x0 = static_cast<double>(rect->left), y0 = static_cast<double>(rect->top);
    double d = 0;
    if ((format & 3) == 2) d = w - W;
    if ((format & 3) == 1) d = (w - W) / 2;
    x0 -= d * std::cos(theta);
    y0 += d * std::sin(theta);
    double e = 0;
    if ((format & 0xC) == 8) e = ascent + descent - H;
    if ((format & 0xC) == 4) e = (ascent + descent - H) / 2;
    // Up from the glyphs is (-sin, -cos) in the y-down space of a run turned
    // counterclockwise.
    x0 -= e * std::sin(theta);
    y0 -= e * std::cos(theta);

    const double X = x0 * std::cos(theta) - y0 * std::sin(theta);
    const double Y = x0 * std::sin(theta) + y0 * std::cos(theta);
    for (cairo_glyph_t& g : run.glyphs) {
        g.x = X + g.x * aspect;
        g.y = Y + ascent;
    }
    PaintRun(cr, run, GetTextColor(), aspect, theta);
    return static_cast<int>(rect->bottom - rect->top);
}

bool NxCanvasIOS::DrawText(int x, int y, const std::u16string& text, int* dx) {
    cairo_t* cr = context_;
    if (!cr || text.empty()) return false;
    SavedContext saved(cr);
    GlyphRun run;
    if (!DrawTextBase(*this, run, text)) return false;
    double ascent = 0, descent = 0;
    RunMetrics(run.face, ascent, descent);
    const double aspect = run.lf.lfWidth != 0 ? g_FreeType.GetAspect(this, false) : 1.0;
    const double theta = static_cast<double>(run.lf.lfEscapement) * std::numbers::pi / 1800.0;
    const double w = run.width;
    double x0 = x, y0 = y;
    const unsigned horizontal = textAlign_ & 6, vertical = textAlign_ & 0x18;
    if (horizontal == 2 || horizontal == 6) {
        const double f = horizontal == 2 ? 1.0 : 0.5;
        x0 = x - f * w * aspect * std::cos(theta);
        y0 = y + f * w * aspect * std::sin(theta);
    }
    if (vertical == 0x18 || vertical == 8) {
        const double v = vertical == 0x18 ? ascent : ascent + descent;
        x0 -= v * std::sin(theta);
        y0 -= v * std::cos(theta);
    }
    const double X = x0 * std::cos(theta) - y0 * std::sin(theta);
    const double Y = x0 * std::sin(theta) + y0 * std::cos(theta);
    double sum = 0;
    for (size_t i = 0; i < run.glyphs.size(); ++i) {
        cairo_glyph_t& g = run.glyphs[i];
        if (dx) {
            g.x = X + sum;
            sum += dx[i];
        } else {
            g.x = X + g.x * aspect;
        }
        g.y = Y + ascent;
    }
    PaintRun(cr, run, GetTextColor(), aspect, theta);
    return true;
}

bool NxCanvasIOS::TextOut(int x, int y, const char16_t* text, int count) {
    return TextOut(x, y, Shortened(text, count));
}

bool NxCanvasIOS::TextOut(int x, int y, const std::u16string& text) {
    return DrawText(x, y, text, nullptr);
}

bool NxCanvasIOS::ExtTextOut(int x, int y, unsigned options, const tagRECT* rect, const char16_t* text,
                             unsigned count, int* dx) {
    return ExtTextOut(x, y, options, rect, Shortened(text, static_cast<int>(count)), dx);
}

bool NxCanvasIOS::ExtTextOut(int x, int y, unsigned options, const tagRECT* rect, const std::u16string& text,
                             int* dx) {
    cairo_t* cr = context_;
    if (!cr) return false;
    if (!(options & 4) || !rect) return DrawText(x, y, text, dx);
    // The context already clips to the canvas's clip region; clipping to the
    // rectangle as well leaves their intersection.
    SavedContext saved(cr);
    cairo_rectangle(cr, static_cast<double>(rect->left), static_cast<double>(rect->top),
                    static_cast<double>(rect->right - rect->left),
                    static_cast<double>(rect->bottom - rect->top));
    cairo_clip(cr);
    return DrawText(x, y, text, dx);
}

CSize NxCanvasIOS::GetTextExtent(const char16_t* text, int) {
    return GetTextExtent(text ? std::u16string(text, strlen_u16(text)) : std::u16string());
}

CSize NxCanvasIOS::GetTextExtent(const std::u16string& text) {
    return g_FreeType.GetTextExtent(this, text);
}

bool NxCanvasIOS::GetTextMetrics(tagTEXTMETRIC* metrics) {
    return g_FreeType.GetTextMetric(this, nullptr, metrics, false);
}

bool NxCanvasIOS::GetCharABCWidthsW(unsigned first, unsigned, _ABC* abc) {
    g_FreeType.GetCharABCWidths(this, first, first, abc, false);
    return true;
}

bool NxCanvasIOS::DrawEmoji(int x, int y, int width, int height, int resolutionX, int resolutionY,
                            tagLOGFONT* font, std::u16string text, unsigned, bool, int escapement,
                            double widthRatio) {
    cairo_t* cr = context_;
    if (!cr || width < 1 || height < 1 || !font || text.empty()) return false;
    const double s = GetScale();
    const double h = static_cast<double>(std::llabs(font->lfHeight));
    const double p = s * resolutionY * h / 720.0;
    const double k = p < 25 ? std::max(2.0, s) : s;
    const double pixelY = k * resolutionY * h / 720.0;
    double pixelX = k * resolutionX * widthRatio * h / 720.0;

    tagLOGFONT lf = *font;
    lf.lfHeight = -static_cast<int64_t>(std::lround(std::max(1.0, pixelY)));
    lf.lfWidth = 0;
    lf.lfEscapement = 0;
    FT_Face face = nullptr;
    if (g_FreeType.face_requester(&lf, nullptr, &face, 720, 720, false, 0, false) != 0) return false;
    int faceIndex = 0;
    const std::string path = g_Fontfamily->GetFontPath(FaceNameOf(lf), 0, false, faceIndex, 0, 174);
    CairoFontFacePtr cairoFace(path.empty() ? nullptr : PaintFaces::Instance().Get(path, faceIndex, true));
    if (!cairoFace) return false;

    const bool sideways = escapement == 900 || escapement == 2700;
    const int bw = static_cast<int>((sideways ? height : width) * k);
    const int bh = static_cast<int>((sideways ? width : height) * k);
    if (bw < 1 || bh < 1) return false;

    // The emoji sequences (joiners, modifiers, flags) come from shaping.
    const ShapedText shaped(g_FreeType.GetHbFont(face), text);
    const unsigned int count = shaped.Count();
    const hb_glyph_info_t* info = shaped.Infos();
    const hb_glyph_position_t* pos = shaped.Positions();
    const double fontScale =
        face->size && face->size->metrics.y_ppem ? pixelY / face->size->metrics.y_ppem : 1;
    const double descent = face->size ? -face->size->metrics.descender / 64.0 * fontScale : 0;
    // A font of a set width gives each emoji a cell that wide, where the
    // face's emoji advance more than an em: scaled by the width alone they
    // would overrun the cell, into the next glyph and past the frame.
    if (font->lfWidth != 0 && pixelY > 0) {
        double run = 0;
        for (unsigned int i = 0; i < count; ++i)
            run += pos[i].x_advance / 64.0 * fontScale * (pixelX / pixelY);
        if (run > pixelX) pixelX *= pixelX / run;
    }
    EmojiImages::Key key{path, faceIndex, pixelX, pixelY, bw, bh, std::vector<cairo_glyph_t>(count)};
    double pen = 0;
    for (unsigned int i = 0; i < count; ++i) {
        key.glyphs[i] = cairo_glyph_t{info[i].codepoint, pen + pos[i].x_offset / 64.0 * fontScale,
                                      bh - descent / 2 - pos[i].y_offset / 64.0 * fontScale};
        pen += pos[i].x_advance / 64.0 * fontScale * (pixelX / pixelY);
    }
    EmojiImages& images = EmojiImages::OfThisThread();
    EmojiImages::Entry* entry = images.Find(key);
    CairoSurfacePtr image(entry ? cairo_surface_reference(entry->image.get()) : nullptr);
    int left = entry ? entry->left : 0;
    if (!image) {
        // The box is the glyph's cell along the line, but a colour glyph's
        // ink may reach past it: the image takes the ink in along the line,
        // and the box keeps its place.
        CairoSurfacePtr probe(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
        CairoContextPtr measure(cairo_create(probe.get()));
        cairo_set_font_face(measure.get(), cairoFace.get());
        cairo_matrix_t fm;
        cairo_matrix_init_scale(&fm, pixelX, pixelY);
        cairo_set_font_matrix(measure.get(), &fm);
        cairo_text_extents_t ink{};
        cairo_glyph_extents(measure.get(), key.glyphs.data(), static_cast<int>(key.glyphs.size()), &ink);
        double x0 = 0, x1 = bw;
        if (count > 0 && cairo_status(measure.get()) == CAIRO_STATUS_SUCCESS && ink.width > 0 &&
            std::isfinite(ink.x_bearing) && std::isfinite(ink.width)) {
            // The bearings are from the first glyph's origin; a pixel more
            // for the smoothing of the scaled strike.
            const double inkX = key.glyphs[0].x + ink.x_bearing;
            if (inkX < 0) x0 = std::floor(inkX) - 1;
            if (inkX + ink.width > bw) x1 = std::ceil(inkX + ink.width) + 1;
        }
        // A glyph's ink lies within an em of its pen's path; extents beyond
        // that come from a broken face and would only make the image huge.
        const double emX = std::ceil(std::max(1.0, pixelX));
        x0 = std::max(x0, -emX), x1 = std::min(x1, std::max<double>(bw, std::ceil(pen)) + emX);
        left = static_cast<int>(-x0);
        image.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(x1 - x0), bh));
        CairoContextPtr bitmap(cairo_create(image.get()));
        if (cairo_status(bitmap.get()) != CAIRO_STATUS_SUCCESS) return false;
        cairo_set_font_face(bitmap.get(), cairoFace.get());
        cairo_set_font_matrix(bitmap.get(), &fm);
        cairo_translate(bitmap.get(), left, 0);
        cairo_show_glyphs(bitmap.get(), key.glyphs.data(), static_cast<int>(key.glyphs.size()));
        cairo_surface_flush(image.get());
        entry = images.Put(std::move(key), image.get(), left);
    }

    // The image is placed in y-up space, its bottom half a descent below
    // (x, y), and painted upright there.
    SavedContext saved(cr);
    cairo_scale(cr, 1, -1);
    cairo_rotate(cr, -escapement * std::numbers::pi / 1800.0);
    cairo_translate(cr, x, y - descent / (2 * k) + bh / k);
    cairo_scale(cr, 1.0 / k, -1.0 / k);
    cairo_translate(cr, -left, 0);
    if (LayEmoji(cr, images, entry, image.get())) return true;
    cairo_set_source_surface(cr, image.get(), 0, 0);
    NotePaint(cr);
    cairo_paint(cr);
    return true;
}

bool NxCanvasIOS::ShowCaret() {
    caretShown_ = true;
    return true;
}

bool NxCanvasIOS::HideCaret() {
    caretShown_ = false;
    return true;
}

bool NxCanvasIOS::SetCaretPos(int x, int y) {
    caretX_ = x;
    caretY_ = y;
    return true;
}

bool NxCanvasIOS::GetCaretPos(tagPOINT* point) {
    if (!point) return false;
    *point = tagPOINT{caretX_, caretY_};
    return true;
}

bool NxCanvasIOS::GetCaretSize(tagSIZE* size) {
    if (!size) return false;
    *size = tagSIZE{caretWidth_, caretHeight_};
    return true;
}

bool NxCanvasIOS::CreateCaret(unsigned value, int width, int height) {
    caretValue_ = value;
    caretWidth_ = width;
    caretHeight_ = height;
    return true;
}

bool NxCanvasIOS::DestroyCaret() {
    return true;
}

void NxCanvasIOS::DrawCaret() {}

}  // namespace ngxcore
