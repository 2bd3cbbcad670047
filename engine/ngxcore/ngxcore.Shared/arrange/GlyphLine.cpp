/*
 * Turns a line of text into glyphs, then measures and paints them one at a time. Shape splits the
 * text by direction and script, shapes each run with HarfBuzz in visual order and fills the
 * parallel lists of glyphs, advances and offsets, so it has to run before the other steps. A glyph
 * stored as 0 has none in the main face; ResolveGlyph then goes back to its character and asks for
 * a fallback face, for measuring and drawing alike. Drawn outlines are kept with the line and
 * dropped at the next shaping.
 */
#include "arrange/GlyphLine.h"

#include <hb-ft.h>
#include <hb.h>
#include <unicode/ubidi.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/MulDiv.h"
#include "base/StringU16.h"
#include "canvas/NxCanvas.h"
#include "fonts/NxFreeType.h"
#include "gdi/NxBrush.h"
#include "gdi/NxFont.h"
#include "gdi/NxPen.h"
#include "gdi/NxRgn.h"
#include "text/NxString.h"
#include "text/ScriptRun.h"

namespace ngxcore {

namespace {

using Bidi = std::unique_ptr<UBiDi, decltype(&ubidi_close)>;
using HbBuffer = std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)>;

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// One run of text, shaped in its own script and direction: a Latin run before
// an Arabic one must not make the Arabic joined and ordered as Latin.
HbBuffer ShapeUnits(hb_font_t* font, const char16_t* units, int count, bool rtl, int script) {
    HbBuffer buf(hb_buffer_create(), &hb_buffer_destroy);
    // The buffer holds this run alone, so the cluster numbers that come back count from the start
    // of the run and not of the text.
    hb_buffer_add_utf16(buf.get(), reinterpret_cast<const uint16_t*>(units), count, 0, count);
    hb_buffer_set_direction(buf.get(), rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buf.get(), hb_script_from_string(HarfBuzzScriptTag(script), -1));
    // Direction and script are already set; this call fills in only what is still open, such as
    // the language.
    hb_buffer_guess_segment_properties(buf.get());
    hb_feature_t liga;
    hb_feature_from_string("liga", -1, &liga);
    liga.start = 0;
    liga.end = static_cast<unsigned>(-1);
    // Without a font the buffer stays unshaped, and the caller enters empty glyphs for it.
    if (font) hb_shape(font, buf.get(), &liga, 1);
    return buf;
}

// Looks at the glyph slot, so FT_Load_Glyph must have succeeded on this face just before.
bool EmptyGlyph(FT_Face face) {
    const FT_Glyph_Metrics& m = face->glyph->metrics;
    return m.width == 0 && m.height == 0 && m.horiBearingX == 0 && m.horiBearingY == 0;
}

// Gives the next even number: 5 becomes 6, and 6 stays 6.
int RoundUpEven(int v) { return (v + 1) & ~1; }

}  // namespace

std::u16string LineBreaksToSpaces(const std::u16string& text) {
    std::u16string t = text;
    // The two-unit breaks come before the single ones, so that "a\r\nb" becomes "a b" with one
    // space and not two.
    for (const char16_t* pattern : {u"\n\r", u"\r\n", u"\n", u"\r"}) t = ReplaceString(t, pattern, u" ");
    return t;
}

// Tests single UTF-16 units against ranges whose upper ends are excluded. An ideograph such as
// U+4E00 or a Hangul syllable such as U+AC00 counts; Latin letters do not, and the halves of
// surrogate pairs, 0xD800 to 0xDFFF, lie in none of the ranges.
bool HasMultiByteUnits(const std::u16string& text) {
    for (char16_t u : text) {
        if ((u >= 0x2E80 && u < 0xA720) || (u >= 0xA840 && u < 0xD800) || (u >= 0xF900 && u < 0xFB00) ||
            (u >= 0xFE30 && u < 0xFE50) || (u >= 0xFF00 && u < 0xFFF0))
            return true;
    }
    return false;
}

int RequestGlyphFace(const tagLOGFONT& lf, CSize resolution, int script, FT_FaceRec_** face) {
    *face = nullptr;
    // A canvas mapping can turn the resolution into 0 or a negative number, and the latter would
    // become huge as unsigned. Both are raised to 1.
    const int rc = g_FreeType.face_requester(&lf, nullptr, face, static_cast<unsigned>(std::max<long>(1, resolution.cx)),
                                             static_cast<unsigned>(std::max<long>(1, resolution.cy)), false,
                                             static_cast<unsigned short>(script), true);
    if (rc != 0) *face = nullptr;
    // Success means that a face is really there: a requester that reports 0 but delivers no face
    // gives -1. Callers may test either the result or the pointer.
    return *face ? 0 : (rc ? rc : -1);
}

// Empty text returns false before anything is touched, so the earlier line stays as it was.
// Otherwise all results are rebuilt: first the runs in logical order, then their visual order,
// then the glyphs.
bool GlyphLine::Shape(const std::u16string& text, const tagLOGFONT& lf, bool rtlParagraph, NxCanvas* canvas) {
    if (text.empty()) return false;
    m_text = text;
    // Kept outlines are keyed by the glyph's place in the line, and the same place can hold
    // another glyph after this shaping.
    m_outlines.clear();
    shapedWidth = long(lf.lfWidth);
    const int32_t n = static_cast<int32_t>(text.size());
    const UChar* units = reinterpret_cast<const UChar*>(text.data());

    // Bidi and script analysis, line by line (a line ends after each CR).
    struct BidiRun {
        int count;
        int visual;
        bool rtl;
    };
    // One entry for each directional run, in logical order: how many script runs it was split
    // into, its visual place counted over all lines, and its direction.
    std::vector<BidiRun> bidiRuns;
    runs.clear();
    UErrorCode status = U_ZERO_ERROR;
    Bidi para(ubidi_openSized(n, 0, &status), &ubidi_close);
    Bidi line(ubidi_openSized(n, 0, &status), &ubidi_close);
    if (U_SUCCESS(status)) {
        // The reordering mode takes effect in ubidi_setPara and so has to be set before it.
        ubidi_setReorderingMode(para.get(), UBIDI_REORDER_NUMBERS_SPECIAL);
        ubidi_setPara(para.get(), units, n, rtlParagraph ? 1 : 0, nullptr, &status);
    }
    // Splits one directional run by script and appends the pieces to runs. The count it returns is
    // what later ties the pieces back to their directional run.
    auto addScriptRuns = [&](int32_t start, int32_t limit, UBiDiLevel level) {
        ScriptRun sr(text.data(), start, limit);
        int count = 0;
        while (sr.next()) {
            _ArrangeRun r;
            // The position counts from the start of the whole text. The word below packs the
            // script into its low ten bits and the direction into bit 0x400, so script 2 at level
            // 1 gives 0x402.
            r.iCharPos = sr.runStart;
            // An odd level is right to left at any depth of embedding.
            r.a.word = static_cast<uint16_t>((sr.runScript & 0x3FF) | ((level & 1) ? 0x400 : 0));
            r.a.level = static_cast<uint16_t>(level & 0x1F);
            runs.push_back(r);
            ++count;
        }
        return count;
    };
    int linesBefore = 0;
    for (int32_t lineStart = 0; U_SUCCESS(status) && lineStart < n;) {
        int32_t lineEnd = lineStart;
        while (lineEnd < n && text[size_t(lineEnd)] != u'\r') ++lineEnd;
        // The CR belongs to the line it ends, and the last line may have none: "ab\rcd" gives the
        // ranges 0 to 3 and 3 to 5. The end always lies past the start, so the loop moves on.
        lineEnd = std::min(n, lineEnd + 1);
        ubidi_setLine(para.get(), lineStart, lineEnd, line.get(), &status);
        const int32_t count = U_SUCCESS(status) ? ubidi_countRuns(line.get(), &status) : 0;
        int32_t pos = 0;
        for (int32_t r = 0; U_SUCCESS(status) && r < count; ++r) {
            int32_t limit = 0;
            UBiDiLevel level = 0;
            ubidi_getLogicalRun(line.get(), pos, &limit, &level);
            // A run that does not advance would keep pos in place, so the line is given up
            // instead.
            if (limit <= pos) break;
            int visual = 0;
            // The logical run has no visual number of its own, so the visual runs are searched for
            // the one that begins at the same character.
            for (int32_t k = 0; k < count; ++k) {
                int32_t vs = 0, vl = 0;
                ubidi_getVisualRun(line.get(), k, &vs, &vl);
                if (vs == pos) {
                    visual = k;
                    break;
                }
            }
            bidiRuns.push_back({addScriptRuns(lineStart + pos, lineStart + limit, level), visual + linesBefore,
                                (level & 1) != 0});
            pos = limit;
        }
        // Runs of later lines are numbered after all those of earlier ones. If the first line has
        // two runs, the visual numbers of the second start at 2.
        linesBefore += count;
        lineStart = lineEnd;
    }
    if (U_FAILURE(status) || runs.empty() || runs.front().iCharPos != 0) {
        // Without a bidi analysis the text is one run in the paragraph's direction.
        runs.clear();
        bidiRuns.assign(1, {addScriptRuns(0, n, rtlParagraph ? 1 : 0), 0, rtlParagraph});
    }
    // Holds the visual place of each script run, listed in logical order. Take a left-to-right run
    // with one piece followed by a right-to-left run with two pieces: the first gets 0, and the
    // others get 1 + 2 - 1 - 0 = 2 and 1, which gives 0, 2, 1.
    visualOrder.clear();
    for (const BidiRun& b : bidiRuns) {
        int before = 0;
        for (const BidiRun& o : bidiRuns)
            if (o.visual < b.visual) before += o.count;
        for (int k = 0; k < b.count; ++k) visualOrder.push_back(b.rtl ? before + b.count - 1 - k : before + k);
    }
    // The script of the first run chooses the face for the whole line, here and in ResolveGlyph.
    // The two must agree, because a glyph index has a meaning only within its own face.
    firstRun = runs.front();

    // Shaping, run by run in visual order.
    clusterMap.clear();
    advances.clear();
    glyphs.clear();
    offsets.clear();
    CSize res(720, 720);
    if (canvas) canvas->LPtoDP(&res);
    // Advances are wanted along the line, so the face is requested without rotation; the turn is
    // applied when a glyph is drawn.
    tagLOGFONT flat = lf;
    flat.lfEscapement = 0;
    flat.lfOrientation = 0;
    const int script = firstRun.a.Script();
    FT_Face face = nullptr;
    RequestGlyphFace(flat, res, script, &face);
    hb_font_t* font = face ? g_FreeType.GetHbFont(face) : nullptr;
    const int N = static_cast<int>(runs.size());
    // k walks the visual places and p is the logical run that stands there, so glyphs are appended
    // in the order they appear on the line.
    for (int k = 0; k < N; ++k) {
        int p = -1;
        for (int i = 0; i < N; ++i)
            if (visualOrder[size_t(i)] == k) p = i;
        if (p < 0) continue;
        const int32_t start = runs[size_t(p)].iCharPos;
        // A run reaches up to the start of its logical neighbour, or to the end of the text for
        // the last one.
        const int32_t end = p + 1 < N ? runs[size_t(p) + 1].iCharPos : n;
        const int len = end - start;
        if (len <= 0) continue;
        const bool rtl = runs[size_t(p)].a.IsRTL();
        const int runScript = runs[size_t(p)].a.Script();
        const size_t base = glyphs.size();
        shaped = true;
        HbBuffer buf = ShapeUnits(font, text.data() + start, len, rtl, runScript);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf.get(), &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf.get(), nullptr);
        const size_t mapStart = clusterMap.size();
        clusterMap.resize(mapStart + size_t(len), 0);
        // Without a face each entry still gets a zero glyph, advance and offset, which keeps the
        // three lists equally long.
        if (!font || !info || !pos) {
            for (unsigned g = 0; g < count; ++g) {
                glyphs.push_back(0);
                advances.push_back(0);
                offsets.push_back({});
            }
            continue;
        }
        const FT_Int32 flags = NxFreeType::GetFreetypeFlags(face);
        for (unsigned g = 0; g < count; ++g) {
            int32_t index = static_cast<int32_t>(info[g].codepoint);
            const unsigned cluster = info[g].cluster;
            // The cluster is used as an index into the text below, so it is first checked against
            // the length of the run.
            const bool inside = cluster < unsigned(len);
            if (index > 0) {
                // An index is kept only if the glyph loads and has some extent. An empty glyph is
                // accepted for a space or control character, below 0x21; for any other character
                // it counts as missing and becomes 0, which opens the way to the fallback face.
                if (FT_Load_Glyph(face, FT_UInt(index), flags) != 0)
                    index = 0;
                else if ((!inside || text[size_t(start) + cluster] >= 0x21) && EmptyGlyph(face))
                    index = 0;
            }
            // HarfBuzz positions are in 64ths here. An advance of 100 is kept as 1.5625, while the
            // shift cuts an offset of 100 down to 1.
            float advance = static_cast<float>(pos[g].x_advance) / 64.0f;
            tagGOFFSET offset{pos[g].x_offset >> 6, pos[g].y_offset >> 6};
            if (index == 0 && inside) {
                const size_t at = size_t(start) + cluster;
                char32_t cp = text[at];
                bool pair = false;
                // The second half of a pair is no character by itself, so it gets code 0 and no
                // fallback is looked up for it.
                if (IsLow(text[at])) {
                    cp = 0;
                } else if (IsHigh(text[at]) && at + 1 < size_t(end)) {
                    // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                    cp = 0x10000 + ((char32_t(text[at]) - 0xD800) << 10) + (char32_t(text[at + 1]) - 0xDC00);
                    pair = true;
                }
                FT_Face fallback = nullptr;
                if (cp >= 0x20 &&
                    g_FreeType.GetLinkFace_requester(&flat, cp, face, &fallback, unsigned(res.cx), unsigned(res.cy),
                                                     false, static_cast<unsigned short>(script)) == 0 &&
                    fallback) {
                    // The character is shaped alone in the fallback face, just to learn its
                    // advance and offset. The stored index stays 0, because an index of the
                    // fallback face would name another glyph in the main one; ResolveGlyph finds
                    // the face again from the character.
                    HbBuffer one(hb_buffer_create(), &hb_buffer_destroy);
                    if (pair) {
                        const uint32_t c32 = cp;
                        hb_buffer_add_utf32(one.get(), &c32, 1, 0, 1);
                    } else {
                        const uint16_t c16 = static_cast<uint16_t>(cp);
                        hb_buffer_add_utf16(one.get(), &c16, 1, 0, 1);
                    }
                    hb_buffer_set_direction(one.get(), rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
                    hb_buffer_set_script(one.get(), hb_script_from_string(HarfBuzzScriptTag(runScript), -1));
                    hb_buffer_guess_segment_properties(one.get());
                    hb_feature_t liga;
                    hb_feature_from_string("liga", -1, &liga);
                    hb_shape(g_FreeType.GetHbFont(fallback), one.get(), &liga, 1);
                    unsigned fc = 0;
                    const hb_glyph_position_t* fp = hb_buffer_get_glyph_positions(one.get(), &fc);
                    if (fp && fc > 0) {
                        if (FT_IS_SCALABLE(fallback)) {
                            advance = static_cast<float>(fp[0].x_advance) / 64.0f;
                            offset = tagGOFFSET{fp[0].x_offset >> 6, fp[0].y_offset >> 6};
                        } else {
                            // A bitmap face comes in fixed sizes, so its advance is scaled to the
                            // requested font and its offset dropped. Without a requested width, a
                            // height of -20, an advance of 640 and a size height of 1280 give |-20
                            // * 640 / 1280| = 10.
                            offset = tagGOFFSET{};
                            const long sizeHeight = fallback->size ? fallback->size->metrics.height : 0;
                            const short avg = NxFreeType::GetAvgCharWidth(face);
                            if (sizeHeight != 0 && flat.lfWidth != 0 && avg != 0)
                                advance = std::trunc(float(flat.lfWidth) *
                                                     (float(fp[0].x_advance) * float(face->units_per_EM) / avg) /
                                                     float(sizeHeight));
                            else if (sizeHeight != 0)
                                advance = float(std::llabs(int64_t(flat.lfHeight) * fp[0].x_advance / sizeHeight));
                        }
                    }
                }
            }
            glyphs.push_back(index);
            advances.push_back(advance);
            offsets.push_back(offset);
        }
        // Every unit maps to the first glyph, in logical order, of its cluster:
        // a right-to-left run is walked from its last glyph.
        size_t filled = 0;
        int prevCluster = -1;
        size_t prevGlyph = 0;
        // A unit's entry is written once a later cluster begins. With clusters 0, 0, 2 over three
        // units, glyph 2 closes cluster 0, so units 0 and 1 map to the first glyph of the run.
        for (unsigned w = 0; w < count; ++w) {
            const unsigned g = rtl ? count - 1 - w : w;
            const int cluster = static_cast<int>(info[g].cluster);
            if (prevCluster >= 0 && cluster > prevCluster) {
                for (; filled < size_t(std::min(cluster, len)); ++filled)
                    clusterMap[mapStart + filled] = static_cast<uint16_t>(std::min<size_t>(0xFFFF, base + prevGlyph));
            }
            if (cluster != prevCluster) {
                prevCluster = cluster;
                prevGlyph = g;
            }
        }
        // No later cluster follows the last one, so its units are filled here. In the case of
        // clusters 0, 0, 2, unit 2 gets the third glyph.
        for (; filled < size_t(len); ++filled)
            clusterMap[mapStart + filled] = static_cast<uint16_t>(std::min<size_t>(0xFFFF, base + prevGlyph));
    }
    return true;
}

const GlyphLine::Outline* GlyphLine::FindOutline(uint64_t key) const {
    for (const auto& [k, outline] : m_outlines)
        if (k == key) return &outline;
    return nullptr;
}

const GlyphLine::Outline* GlyphLine::KeepOutline(uint64_t key, Outline outline) const {
    // A line has few distinct glyphs; a bound keeps a long text from hoarding.
    if (m_outlines.size() >= 512) m_outlines.clear();
    m_outlines.emplace_back(key, std::move(outline));
    // The pointer is good only for use right away: a later KeepOutline or Shape may empty the list
    // it points into.
    return &m_outlines.back().second;
}

// Searches the cluster map backwards, from glyph to character. A ligature yields its first
// character. A glyph that is not the first of its cluster has no entry in the map and yields 0,
// which ResolveGlyph takes as having no character to look up.
int32_t GlyphLine::CharOfGlyph(size_t g) const {
    for (size_t i = 0; i < clusterMap.size() && i < m_text.size(); ++i) {
        if (clusterMap[i] != g) continue;
        const char16_t u = m_text[i];
        if (IsHigh(u) && i + 1 < m_text.size())
            return 0x10000 + ((int32_t(u) - 0xD800) << 10) + (int32_t(m_text[i + 1]) - 0xDC00);
        return u;
    }
    return 0;
}

bool ResolveGlyph(const GlyphLine& line, size_t g, const tagLOGFONT& lf, CSize resolution, FT_FaceRec_** face,
                  uint32_t* index) {
    if (g >= line.glyphs.size()) return false;
    const int script = line.firstRun.a.Script();
    FT_Face main = nullptr;
    if (RequestGlyphFace(lf, resolution, script, &main) != 0) return false;
    *face = main;
    // A glyph other than 0 was accepted from the main face while shaping, so its index can be used
    // with that face directly.
    if (line.glyphs[g] != 0) {
        *index = static_cast<uint32_t>(line.glyphs[g]);
        return true;
    }
    const int32_t cp = line.CharOfGlyph(g);
    FT_Face fallback = nullptr;
    // If no fallback is found, the main face is asked for the character instead. The result is
    // still true, and the index may be 0, the face's glyph for missing characters.
    if (cp != 0 &&
        g_FreeType.GetLinkFace_requester(&lf, static_cast<unsigned long>(cp), main, &fallback,
                                         unsigned(resolution.cx), unsigned(resolution.cy), false,
                                         static_cast<unsigned short>(script)) == 0 &&
        fallback)
        *face = fallback;
    *index = FT_Get_Char_Index(*face, static_cast<FT_ULong>(cp));
    return true;
}

bool MeasureLineGlyph(const GlyphLine& line, size_t g, const tagLOGFONT& font, unsigned format, bool mbFont,
                      NxCanvas* canvas, bool roundUp, _GLYPHMETRICS& gm) {
    gm = _GLYPHMETRICS{};
    tagLOGFONT lf = font;
    // The cell is measured unrotated, so that its width is the advance along the line.
    lf.lfEscapement = 0;
    FT_Face face = nullptr;
    uint32_t index = 0;
    if (!ResolveGlyph(line, g, lf, CSize(720, 720), &face, &index)) return false;
    int contours = 0;
    const bool printing = canvas && canvas->IsPrinting();
    // Only a failed call that also leaves neither advance nor ink counts as failure. A space has
    // no ink but does have an advance, and so it passes.
    if (CNxString::GetGlyphData(face, &lf, gm, contours, nullptr, int(index), format, 0, mbFont, printing,
                                CSize(720, 720)) == 0 &&
        gm.gmCellIncX == 0 && gm.gmBlackBoxX == 0)
        return false;
    // A scalable face is measured at a resolution of 720 and needs no correction. A bitmap face is
    // brought to the resolution of the canvas below.
    if (FT_IS_SCALABLE(face) || !canvas) return true;
    CSize res(720, 720);
    canvas->LPtoDP(&res);
    // At a quarter turn, 900 or 2700 in tenths of a degree, the width of the glyph runs along the
    // vertical axis of the device, so the two resolutions change places.
    if (font.lfEscapement == 900 || font.lfEscapement == 2700) std::swap(res.cx, res.cy);
    // For a value of 10 and a device resolution of 600 the exact result is 8.33: rounding up gives
    // 9, otherwise it is cut to 8. The glyph origin further down is always cut.
    auto scale = [roundUp](long v, long device) {
        return roundUp ? long(std::ceil(float(v) * float(device) / 720.0f)) : long(int64_t(v) * device / 720);
    };
    gm.gmBlackBoxX = uint32_t(scale(long(gm.gmBlackBoxX), res.cx));
    gm.gmBlackBoxY = uint32_t(scale(long(gm.gmBlackBoxY), res.cy));
    gm.gmptGlyphOrigin.x = gm.gmptGlyphOrigin.x * res.cx / 720;
    gm.gmptGlyphOrigin.y = gm.gmptGlyphOrigin.y * res.cy / 720;
    gm.gmCellIncX = int16_t(scale(gm.gmCellIncX, res.cx));
    gm.gmCellIncY = int16_t(scale(gm.gmCellIncY, res.cy));
    return true;
}

uint32_t BlendDepthColor(uint32_t text, uint32_t back, int depth) {
    // The share of the text colour runs from 20 percent at depth 0 to 100 percent at depth 100.
    // Depth 50 gives 60, so a channel of 0 over a background of 255 becomes 255 * 40 / 100 = 102.
    // Depths beyond that range are clamped, which keeps 100 - m from going below 0.
    const uint32_t m = static_cast<uint32_t>(std::clamp<int64_t>(4 * int64_t(depth) / 5 + 20, 0, 100));
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t t = (text >> shift) & 0xFF, b = (back >> shift) & 0xFF;
        out |= ((t * m + b * (100 - m)) / 100 & 0xFF) << shift;
    }
    return out;
}

void DrawGlyphPolygon(NxCanvas* canvas, float dx, float dy, const tagPOINTF* points, const int* counts, int polygons,
                      int w, uint32_t colour, GlyphLine::FillTools* tools) {
    if (!canvas || polygons <= 0) return;
    GlyphLine::FillTools own;
    if (!tools) tools = &own;
    // Brush and pen are made anew only when the colour or width differs from the last call, so a
    // row of glyphs in one look shares them. Without tools from the caller the pair lasts for this
    // call only.
    if (!tools->brush || !tools->pen || tools->colour != colour || tools->width != w) {
        tools->brush = std::make_shared<NxBrush>(colour);
        tools->pen = std::make_shared<NxPen>(w != 0 ? 0 : 5, w != 0 ? w : 1, colour);
        tools->colour = colour;
        tools->width = w;
    }
    const bool moved = dx != 0 || dy != 0;
    if (moved) canvas->OffsetWindowOrg(dx, dy);
    NxBrush* oldBrush = canvas->SelectObject(tools->brush.get());
    NxPen* oldPen = canvas->SelectObject(tools->pen.get());
    canvas->PolyPolygonRepeated(points, counts, polygons);
    // The former tools go back before returning, because the local pair is destroyed then and the
    // canvas must not be left holding it.
    canvas->SelectObject(oldBrush);
    canvas->SelectObject(oldPen);
    if (moved) canvas->OffsetWindowOrg(-dx, -dy);
}

// Each look is built from the back to the front: wide or shifted copies first, the glyph itself
// last, so the order of the fill calls is what makes the effect.
void PaintGlyphEffect(const GlyphPaint& p) {
    auto fill = [&p](float dx, float dy, int w, uint32_t c) {
        DrawGlyphPolygon(p.canvas, dx, dy, p.points, p.counts, p.polygons, w, c, p.tools);
    };
    const int d1 = p.d1, d2 = p.d2;
    switch (p.effect) {
    case 1: {  // SHADOWLIGHT
        // With d1 at 2 this gives 3, so four copies at shifts 0 to 3 form the shadow. With d1 at 6
        // and d2 at 1 it is max(4 + 1, 1) = 5. The glyph on top is in the background colour.
        const int n = d1 <= 2 ? d1 + 1 : std::max(MulDiv(d1, 2, 3) + 1, d2);
        for (int k = 0; k <= n; ++k) fill(float(-k), float(k), 0, p.colour);
        fill(0, 0, 0, p.back);
        break;
    }
    case 2: {  // SHADOW
        // Here the shifted copies have a pen as well, which thickens the shadow. With d1 at 6 and
        // d2 at 1 the pen is 4 wide and the shifts run from 0 to 4.
        const int pw = std::max(2, RoundUpEven(std::max(MulDiv(d1, 2, 3), d2)));
        const int n = d1 < 3 ? d1 : std::max(MulDiv(d1, 2, 3), d2);
        for (int k = 0; k <= n; ++k) fill(float(-k), float(k), pw, p.colour);
        fill(0, 0, 0, p.back);
        break;
    }
    case 4: {  // OUTLINE
        // The pen straddles the edge of the glyph, and the fill in the background colour then
        // covers its inner half. With d1 at 5 and d2 at 1 the pen is 6 wide and 3 remain visible;
        // an even width splits without a remainder.
        fill(0, 0, std::max(2, RoundUpEven(std::max(d1, d2))), p.colour);
        fill(0, 0, 0, p.back);
        break;
    }
    case 5: {  // SURROUND
        const float s = p.canvas->GetScale();
        // The widths give a ring apart from the glyph: with w at 4 the first pen reaches 4 beyond
        // the edge and the second covers the inner 2 with background, leaving 2 of ring. When the
        // scale is above 1, the minimum d2 is divided by it: d1 at 3, d2 at 6 and scale 2 give 3.
        const int w = s > 1.0f ? std::max(d1, int(std::ceil(float(d2) / s))) : std::max(RoundUpEven(d1), d2);
        fill(0, 0, 2 * w, p.colour);
        fill(0, 0, w, p.back);
        fill(0, 0, 0, p.colour);
        break;
    }
    default:
        fill(0, 0, 0, p.colour);
        break;
    }
}

namespace {

// The HORIZONTAL look: everything inside the clip box but th one-unit rows
// out of every p rows from its top.
bool BuildStripes(NxCanvas* c, CSize windowExt, CSize viewportExt, NxRgn& region) {
    tagRECT clip{};
    c->GetClipBox(&clip);
    CRect box = CRect(clip);
    box.NormalizeRect();
    int th = 1, period = 2;
    if (windowExt.cy != 0) {
        // Both sizes follow the zoom. A viewport of 50 over a window of 100 gives th 3 and a
        // period of 9, so rows 0 to 2 of every nine are cut out. The period stays at least one
        // above th, which leaves a row standing in each; a window extent of 0 keeps 1 and 2.
        th = std::max<int>(1, int(viewportExt.cy * 6 / windowExt.cy));
        period = std::max<int>(th + 1, int(viewportExt.cy * 18 / windowExt.cy));
    }
    CRect device = box;
    c->LPtoDP(&device);
    if (!region.CreateRectRgnIndirect(&device)) return false;
    for (int r = 0; r < box.Height(); ++r) {
        if (r % period >= th) continue;
        CRect row(box.left, box.top + r, box.right, box.top + r + 1);
        c->LPtoDP(&row);
        NxRgn cut;
        if (cut.CreateRectRgnIndirect(&row)) region.CombineRgn(&region, &cut, 4);
    }
    return true;
}

}  // namespace

void DrawLineGlyph(const GlyphDraw& d) {
    NxCanvas* canvas = d.canvas;
    if (!canvas || !d.line || d.glyph >= d.line->Count()) return;
    canvas->SetTextAlign(30);
    canvas->SetPolyFillMode(2);
    // All positions below are computed from this mapping, and it is put back at the end, so each
    // glyph of the line starts from the same state.
    const NxCanvasMapping before = canvas->GetMapping();
    const CSize windowExt(before.windowExtX, before.windowExtY);
    const CSize viewportExt(before.viewportExtX, before.viewportExtY);
    CSize outlineWidth(6, d.pointSize / 30), minimum(6, 6), res(720, 720);
    canvas->LPtoDP(&outlineWidth);
    canvas->LPtoDP(&minimum);
    canvas->LPtoDP(&res);
    // Both widths are in device units and at least 1, so that an outline does not vanish at a
    // small zoom. d1 grows with the point size, while d2 is a lower bound that does not depend on
    // it.
    const int d1 = std::max<int>(1, int(outlineWidth.cy));
    const int d2 = std::max<int>(1, int(std::min(minimum.cx, minimum.cy)));

    tagLOGFONT lf = d.lf;
    // The key of an outline: the glyph, its turn, its size and how it is
    // loaded, and for a mark the glyph it belongs to.
    const bool onBase = d.mark && d.baseGlyph > 0;
    // The key starts from the glyph's place in the line and not from its font index. The text
    // needs no part in it, because Shape empties the store.
    uint64_t key = uint64_t(d.glyph) & 0xFFFF;
    for (uint64_t v :
         {uint64_t(lf.lfEscapement), uint64_t(lf.lfHeight), uint64_t(lf.lfWidth), uint64_t(lf.lfWeight),
          uint64_t(lf.lfItalic), uint64_t(res.cx), uint64_t(res.cy), uint64_t(d.byIndex),
          uint64_t(canvas->IsPrinting()), onBase ? uint64_t(uint32_t(d.baseGlyph)) : uint64_t(0)})
        key = key * 1000003u ^ v;
    const GlyphLine::Outline* shape = d.line->FindOutline(key);
    if (!shape) {
        GlyphLine::Outline fresh;
        uint32_t index = 0;
        if (!ResolveGlyph(*d.line, d.glyph, lf, res, &fresh.face, &index)) return;
        static int counts[NxFreeType::kMaxPolygons];
        int polygons = 0;
        CNxString::GetGlyphData(fresh.face, &lf, fresh.gm, polygons, counts, int(index), d.byIndex ? 0x82 : 2, 0,
                                d.mbFont, canvas->IsPrinting(), res);
        // GetGlyphData leaves the points in a buffer shared by all glyphs and the counts in a
        // static array. Both are overwritten by the next glyph, so they are copied here, with no
        // more points than the buffer can hold.
        if (polygons > 0) {
            fresh.counts.assign(counts, counts + polygons);
            size_t total = 0;
            for (int c : fresh.counts) total += size_t(std::max(0, c));
            fresh.points.assign(CNxString::PointBuff, CNxString::PointBuff + std::min<size_t>(total, CNxString::kPointBuffSize));
        }
        // The glyph a mark belongs to is measured now, while the face is at
        // the mark's size: drawn again from the kept outline, the face is at
        // whatever size was loaded last, and the mark moved off its glyph.
        // The outline is already copied out, so loading that glyph leaves it
        // alone.
        if (onBase && fresh.face &&
            FT_Load_Glyph(fresh.face, FT_UInt(d.baseGlyph), NxFreeType::GetFreetypeFlags(fresh.face)) == 0)
            fresh.baseAdvance = double(fresh.face->glyph->metrics.horiAdvance);
        // An outline without polygons is kept too, so a space is not loaded again at each drawing.
        shape = d.line->KeepOutline(key, std::move(fresh));
    }
    // A copy, because the cell of a mark is changed below while the kept outline has to stay as it
    // was measured.
    _GLYPHMETRICS gm = shape->gm;
    const int polygons = int(shape->counts.size());
    // Blank glyphs leave here, before the mapping of the canvas is changed.
    if (polygons <= 0 || gm.gmBlackBoxX == 0 || gm.gmBlackBoxY == 0) return;
    if (d.mark) gm.gmCellIncX = 0;
    // Half the cell is taken off, so the given point is the middle of the glyph's advance and not
    // its left edge.
    double hx = gm.gmCellIncX * 0.5, hy = gm.gmCellIncY * 0.5;
    // The escapement is in tenths of a degree: 900 / 1800 * pi is a quarter turn.
    const double a = double(lf.lfEscapement) / 1800 * M_PI;
    // A mark centres over the glyph it belongs to.
    if (onBase && shape->baseAdvance >= 0) {
        // The advance is in 64ths and is rounded up to whole units: 640 gives 10 and 650 gives 11.
        // Half of it is taken off along the direction of the line, so an unrotated mark over an
        // advance of 640 moves by 5.
        const double A = shape->baseAdvance;
        hx -= double(int16_t(int64_t(A * std::cos(a)) + 63) >> 6) * 0.5;
        hy -= double(int16_t(int64_t(A * std::sin(-a)) + 63) >> 6) * 0.5;
    }
    // The window origin moved to the glyph, as OffsetWindowOrg would move it.
    tagPOINTF o{before.windowOrg.x + float(-d.x), before.windowOrg.y + float(-d.y)};
    // The lift runs at right angles to the line: at angle 0 it changes y alone, at a quarter turn
    // x alone.
    const double t = 0.7777777777777778 * double(lf.lfHeight) * d.lift;
    o.x -= float(std::sin(a) * t);
    o.y -= float(std::cos(a) * t);
    if (before.mode != 1 && windowExt.cx != 0 && windowExt.cy != 0) {
        o.x = float(MulDivDouble(o.x, double(viewportExt.cx), double(windowExt.cx)));
        o.y = float(MulDivDouble(o.y, double(viewportExt.cy), double(windowExt.cy)));
    }
    const bool direct = (d.flags & 0x200) != 0;
    // The x extent makes up for a canvas that scales x and y differently. A viewport of 200 by 100
    // gives 2000, which doubles x, so ox is halved below to keep the glyph at its place.
    const int ax = direct || viewportExt.cy == 0 ? 1000 : int(viewportExt.cx * 1000 / viewportExt.cy);
    double ox = o.x;
    if (!direct && viewportExt.cx != 0) ox *= double(viewportExt.cy * 1000 / viewportExt.cx) / 1000.0;
    const float X = float(hx + ox), Y = float(-1 - (hy + o.y));
    NxCanvasMapping glyph = before;
    glyph.mode = 8;
    glyph.windowExtX = glyph.windowExtY = 1000;
    glyph.viewportExtX = ax;
    // The negative extent turns the y axis upwards, as glyph outlines expect; this is why Y is
    // negated above.
    glyph.viewportExtY = -1000;
    glyph.windowOrg = {X, Y};
    // Only the mapping changes here; putting it back in one step spares the
    // canvas re-applying its clip, and rebuilding its matrix, per setting.
    canvas->SetMapping(glyph);
    GlyphPaint paint{canvas,   d.effect, d.colour, d.back, d1, d2, shape->points.data(), shape->counts.data(),
                     polygons, &d.line->Tools()};
    if (d.effect == 3) {
        const int stripes = canvas->SaveCanvas();
        // The clip box and its rows are counted in device units, so the glyph mapping is set aside
        // while the region is built.
        canvas->SetMapMode(1);
        NxRgn own;
        NxRgn* region = d.stripes ? d.stripes : &own;
        // A region handed in by the caller is built for the first glyph and used again for the
        // rest, so it fits only while clip and zoom stay the same.
        bool ready = !region->IsEmpty();
        if (!ready) ready = BuildStripes(canvas, windowExt, viewportExt, *region);
        // If the region cannot be built, the glyph is still painted, without stripes.
        if (ready) canvas->SelectClipRgn(region);
        canvas->SetMapping(glyph);
        // The stripes come from the clip alone, so the glyph is filled plainly through the default
        // branch.
        paint.effect = 0;
        PaintGlyphEffect(paint);
        canvas->SelectClipRgn(nullptr);
        canvas->RestoreCanvas(stripes);
    } else {
        PaintGlyphEffect(paint);
    }
    canvas->SetMapping(before);
}

// The position is in thousandths of the total length. For the points (0,0), (100,0) and (100,50),
// with lengths 100 and 50, position 800 gives a target of 120, which lies 20 into the second
// segment: (100,20). The ends of the segment found go out through segment, if one is given.
CPoint PointOnSegments(const std::vector<CPoint>& v, const std::vector<int>& lengths, int total, int position,
                       CPoint* segment) {
    if (v.empty()) return CPoint();
    // There must be one more vertex than lengths. Otherwise the first vertex stands for the whole
    // line, and both ends of the segment are set to it.
    if (lengths.empty() || v.size() < lengths.size() + 1) {
        if (segment) segment[0] = segment[1] = v.front();
        return v.front();
    }
    const int target = int(int64_t(total) * position / 1000);
    size_t k = 0;
    int before = 0;
    // The walk stops at the last segment, so a position beyond 1000 carries on along its
    // direction. A target that falls exactly on a corner belongs to the segment after it.
    for (; k + 1 < lengths.size(); ++k) {
        if (before + lengths[k] > target) break;
        before += lengths[k];
    }
    const CPoint& p1 = v[k];
    const CPoint& p2 = v[k + 1];
    if (segment) segment[0] = p1, segment[1] = p2;
    const int len = lengths[k];
    // Two equal vertices give a length of 0, which must not reach the division below.
    if (len == 0) return p1;
    return CPoint(p1.x + (p2.x - p1.x) * (target - before) / len, p1.y + (p2.y - p1.y) * (target - before) / len);
}

void MeasureFontInTextMode(NxCanvas* canvas, const tagLOGFONT& lf, int& saved, tagTEXTMETRIC& metrics) {
    tagLOGFONT natural = lf;
    // A width of 0 asks for the font's natural proportions, so the metrics do not depend on the
    // character width set by the user.
    natural.lfWidth = 0;
    if (!canvas) {
        saved = 0;
        g_FreeType.GetTextMetric(natural, &metrics, false);
        return;
    }
    // The canvas stays in text mode on return, and the caller has to restore it with saved.
    // Without a canvas there is nothing to restore and saved is 0.
    saved = canvas->SaveCanvas();
    canvas->SetMapMode(1);
    NxFont font;
    font.CreateFontIndirect(&natural);
    NxFont* previous = canvas->SelectObject(&font);
    canvas->GetTextMetrics(&metrics);
    // The font is local and ends with this function, so it has to be taken out of the canvas
    // first.
    canvas->SelectObject(previous);
}

}  // namespace ngxcore
