// Shaping of runs with HarfBuzz over the run's FreeType face, font
// availability and per-character fallback, and the run's measurement.
#include <hb-ft.h>
#include <hb-icu.h>
#include <hb.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "fonts/NxFreeType.h"
#include FT_TRUETYPE_TABLES_H
#include "text/TextObj.h"

namespace ngxcore {

extern NxFreeType g_FreeType;

namespace {

constexpr int kScriptEmoji = 174;
constexpr char16_t kBitmapFace[] = u"GB18030 Bitmap";

using HbBuffer = std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)>;

const char* ScriptTag(int code) {
    switch (code) {
    case 1: case 103: return "Zinh";
    case 2: return "Arab";
    case 3: return "Armn";
    case 4: return "Beng";
    case 8: return "Cyrl";
    case 10: return "Deva";
    case 12: return "Geor";
    case 14: return "Grek";
    case 15: return "Gujr";
    case 16: return "Guru";
    case 17: case 73: case 74: return "Hani";
    case 18: return "Hang";
    case 19: return "Hebr";
    case 20: case 54: return "Hira";
    case 21: return "Knda";
    case 22: return "Kana";
    case 23: return "Khmr";
    case 24: return "Laoo";
    case 25: return "Latn";
    case 26: return "Mlym";
    case 27: return "Mong";
    case 28: return "Mymr";
    case 29: return "Ogam";
    case 31: return "Orya";
    case 32: return "Runr";
    case 33: return "Sinh";
    case 34: return "Syrc";
    case 35: return "Taml";
    case 36: return "Telu";
    case 37: return "Thaa";
    case 38: return "Thai";
    case 39: return "Tibt";
    default: return "Zyyy";
    }
}

HbBuffer MakeBuffer(const char16_t* text, int count, bool rtl, int script) {
    HbBuffer buf(hb_buffer_create(), &hb_buffer_destroy);
    hb_buffer_set_unicode_funcs(buf.get(), hb_icu_get_unicode_funcs());
    hb_buffer_pre_allocate(buf.get(), static_cast<unsigned>(count));
    hb_buffer_add_utf16(buf.get(), reinterpret_cast<const uint16_t*>(text), count, 0, count);
    hb_buffer_set_direction(buf.get(), rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buf.get(), hb_script_from_string(ScriptTag(script), -1));
    hb_buffer_guess_segment_properties(buf.get());
    return buf;
}

void Shape(hb_font_t* font, hb_buffer_t* buf) {
    hb_feature_t liga;
    hb_feature_from_string("liga", -1, &liga);
    liga.start = 0;
    liga.end = static_cast<unsigned>(-1);
    hb_shape(font, buf, &liga, 1);
}

// The run's face at 720 dpi, where one logical unit is one pixel.
FT_Face RunFace(const tagLOGFONT& lf, int script, bool allowReplace) {
    tagLOGFONT copy = lf;
    copy.lfEscapement = 0;
    FT_Face face = nullptr;
    if (g_FreeType.face_requester(&copy, nullptr, &face, 720, 720, false, static_cast<unsigned short>(script),
                                  allowReplace) == 0)
        return face;
    if (script != 0 &&
        g_FreeType.face_requester(&copy, nullptr, &face, 720, 720, false, 0, allowReplace) == 0)
        return face;
    return nullptr;
}

char32_t CodePointAt(const std::vector<uint16_t>& t, size_t i) {
    const char16_t u = t[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 && t[i + 1] <= 0xDFFF)
        return 0x10000 + ((char32_t(u) - 0xD800) << 10) + (t[i + 1] - 0xDC00);
    return u;
}

}  // namespace

std::map<uint32_t, uint32_t> CNxString::ReadMortMap(const uint8_t* table, size_t length) {
    std::map<uint32_t, uint32_t> map;
    auto be16 = [table](size_t at) { return static_cast<uint32_t>(table[at] << 8 | table[at + 1]); };
    if (!table || length < 70) return map;
    const size_t count = be16(68);
    for (size_t k = 0; k < count; ++k) {
        const size_t at = 76 + 4 * k;
        if (at + 4 > length) break;  // a count beyond the table ends the map
        map[be16(at)] = be16(at + 2);
    }
    return map;
}

std::map<uint32_t, uint32_t> CNxString::GetMortMap(FT_FaceRec_* face) {
    if (!face) return {};
    const FT_ULong tag = FT_MAKE_TAG('m', 'o', 'r', 't');
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0) return {};
    std::vector<uint8_t> bytes(length);
    if (FT_Load_Sfnt_Table(face, tag, 0, bytes.data(), &length) != 0) return {};
    return ReadMortMap(bytes.data(), std::min<size_t>(length, bytes.size()));
}

tagLOGFONT CNxString::GetLogFont(int) const {
    tagLOGFONT lf = m_FontInfo.elfLogFont;
    lf.lfEscapement = (3600 - (m_nRotate % 3600)) % 3600;
    return lf;
}

bool CNxString::IsFontEnable(const CNxFontInfo& font) {
    if (empty()) return true;
    const int script = m_ScriptItem.a.Script();
    const std::u16string face = font.FaceName();
    const std::u16string units(begin(), end());
    if (script == m_nEnableScript && face == m_strEnableFace && units == m_vecEnableText) return m_bEnableResult;
    std::u16string test;
    if (size() == 1 && front() == kObjectMark) {
        if (!m_pInnerObj) return true;
        m_pInnerObj->GetText(test, false);
    } else {
        for (size_t i = 0; i < size(); ++i) {
            const char32_t cp = CodePointAt(*this, i);
            if (cp > 0xFFFF) {
                if (!(u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_EMOJI) || (cp >= 0x1F1E6 && cp <= 0x1F1FF))) {
                    test.push_back((*this)[i]);
                    test.push_back((*this)[i + 1]);
                }
                ++i;
                continue;
            }
            test.push_back((*this)[i]);
        }
    }
    std::u16string kept;
    for (char16_t u : test)
        if (!((u >= 0x2700 && u < 0x27C0) || (u >= 0xFE10 && u <= 0xFE1F))) kept.push_back(u);
    if ((script == 17 || script == 73 || script == 74) && face == kBitmapFace) return true;
    if (script == 25 && font.elfLogFont.lfCharSet == 0) return true;
    if (!kept.empty() && kept.back() == kParaEnd) kept.pop_back();
    if (kept.empty()) return true;
    m_nEnableScript = script;
    m_strEnableFace = face;
    m_vecEnableText = units;
    FT_Face ft = RunFace(font.elfLogFont, script, false);
    if (!ft) return m_bEnableResult = false;
    HbBuffer buf = MakeBuffer(kept.data(), static_cast<int>(kept.size()), m_ScriptItem.a.IsRTL(), script);
    Shape(g_FreeType.GetHbFont(ft), buf.get());
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf.get(), &n);
    bool ok = true;
    for (unsigned i = 0; i < n; ++i)
        if (info[i].codepoint == 0) ok = false;
    return m_bEnableResult = ok;
}

void CNxString::ShapeHorizontal(FT_FaceRec_* runFace) {
    const int n = static_cast<int>(size());
    m_vecGlyph.clear();
    m_vecAdvance.clear();
    m_vecGOffset.clear();
    m_vecGlyphData.clear();
    m_vecGlyphCluster.clear();
    m_vecLogClust.assign(n, 0);
    if (n == 0) return;
    const int script = m_ScriptItem.a.Script();
    const bool emoji = script == kScriptEmoji;
    const tagLOGFONT lf = GetLogFont(0);
    FT_Face face = runFace ? runFace : RunFace(lf, script, true);
    if (!face) return;
    if (emoji) {
        FT_Face fb = nullptr;
        if (g_FreeType.GetLinkFace_requester(&lf, 0x1F330, face, &fb, 720, 720, false, kScriptEmoji) == 0 && fb)
            face = fb;
    }
    m_tmFallback = tagLOGFONT{};
    if (face->family_name)
        for (int i = 0; i < 31 && face->family_name[i]; ++i)
            m_tmFallback.lfFaceName[i] = static_cast<unsigned char>(face->family_name[i]);
    const bool rtl = m_ScriptItem.a.IsRTL();
    HbBuffer buf = MakeBuffer(reinterpret_cast<const char16_t*>(data()), n, rtl, script);
    Shape(g_FreeType.GetHbFont(face), buf.get());
    unsigned g = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf.get(), &g);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf.get(), nullptr);
    for (unsigned i = 0; i < g; ++i) {
        int gid = static_cast<int>(info[i].codepoint);
        float advance = pos[i].x_advance / 64.0f;
        const unsigned c = info[i].cluster;
        if (gid == 0 && c < static_cast<unsigned>(n) && (*this)[c] >= 0x20) {
            // A character the face lacks comes from a fallback face, measured
            // there; it keeps glyph id 0 and is drawn from its character.
            const char32_t cp = CodePointAt(*this, c);
            FT_Face fb = nullptr;
            advance = 0;
            if (g_FreeType.GetLinkFace_requester(&lf, cp, face, &fb, 720, 720, false,
                                                 static_cast<unsigned short>(script)) == 0 &&
                fb) {
                if (FT_Load_Char(fb, cp, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) == 0)
                    advance = fb->glyph->advance.x / 64.0f;
            }
        }
        m_vecGlyph.push_back(gid);
        m_vecAdvance.push_back(advance);
        m_vecGOffset.push_back(tagGOFFSET{pos[i].x_offset >> 6, pos[i].y_offset >> 6});
        m_vecGlyphData.push_back(tagGlyphData{});
        m_vecGlyphCluster.push_back(static_cast<int32_t>(c));
    }
    // Cluster map: every unit points at the first glyph of its cluster, in
    // logical order whatever the direction.
    std::vector<int> first(n, -1);
    for (unsigned k = 0; k < g; ++k) {
        const unsigned i = rtl ? g - 1 - k : k;
        const unsigned c = std::min<unsigned>(info[i].cluster, n - 1);
        if (first[c] < 0) first[c] = static_cast<int>(i);
    }
    int last = 0;
    for (int u = 0; u < n; ++u) {
        if (first[u] >= 0) last = first[u];
        m_vecLogClust[u] = static_cast<uint16_t>(last);
    }
    SetGlyphTbl(nullptr, static_cast<int>(g), face);
}

void CNxString::SetGlyphTbl(NxCanvas*, int count, FT_FaceRec_* face) {
    m_vecGlyphMetrics.clear();
    if (!face) return;
    const FT_Int32 flags = NxFreeType::GetFreetypeFlags(face);
    for (int i = 0; i < count && i < static_cast<int>(m_vecGlyph.size()); ++i) {
        _GLYPHMETRICS gm{};
        const int gid = m_vecGlyph[i];
        auto hit = m_mapGlyphCache.find(gid);
        if (gid > 0 && hit != m_mapGlyphCache.end()) {
            m_vecGlyphMetrics.push_back(hit->second);
            continue;
        }
        if (gid > 0 && FT_Load_Glyph(face, static_cast<FT_UInt>(gid), flags) == 0) {
            FT_BBox box;
            FT_Outline_Get_CBox(&face->glyph->outline, &box);
            gm.gmBlackBoxX = static_cast<uint32_t>(std::max<long>(1, (box.xMax - box.xMin) >> 6));
            gm.gmBlackBoxY = static_cast<uint32_t>(std::max<long>(1, (box.yMax - box.yMin + 63) >> 6));
            gm.gmptGlyphOrigin = tagPOINT{box.xMin >> 6, (box.yMax + 63) >> 6};
            gm.gmCellIncX = static_cast<int16_t>((face->glyph->advance.x + 63) >> 6);
            m_mapGlyphCache[gid] = gm;
        } else if (i < static_cast<int>(m_vecAdvance.size())) {
            gm.gmCellIncX = static_cast<int16_t>(std::lround(m_vecAdvance[i]));
        }
        m_vecGlyphMetrics.push_back(gm);
    }
}

void CNxString::RecalcStringSize(NxCanvas*, int) {
    const int n = static_cast<int>(size());
    const int em = static_cast<int>(std::llabs(m_FontInfo.elfLogFont.lfHeight));
    m_nOverhangL = m_nOverhangR = 0;
    if (m_pInnerObj && IsObjectRun()) {
        m_nWidth = m_pInnerObj->m_rect.Width();
        m_nHeight = m_nAscent = m_pInnerObj->m_rect.Height();
        return;
    }
    const tagLOGFONT lf = GetLogFont(0);
    FT_Face face = RunFace(lf, m_ScriptItem.a.Script(), true);
    if (face && face->size) {
        m_nAscent = static_cast<int>(std::ceil(face->size->metrics.ascender / 64.0));
        m_nHeight = m_nAscent + static_cast<int>(std::ceil(-face->size->metrics.descender / 64.0));
    } else {
        m_nAscent = em * 4 / 5;
        m_nHeight = em;
    }
    m_otm.tmAscent = m_nAscent;
    m_otm.tmHeight = m_nHeight;
    m_otm.tmDescent = m_nHeight - m_nAscent;
    if (n == 0 || !face) {
        m_nWidth = 0;
        return;
    }
    ShapeHorizontal(face);
    // The face is already sized to an explicit character width; the run's
    // average width is that width, else the face's own at this size.
    m_otm.tmAveCharWidth = lf.lfWidth > 0 ? static_cast<int32_t>(lf.lfWidth)
                           : face->units_per_EM > 0
                               ? static_cast<int32_t>(int64_t(NxFreeType::GetAvgCharWidth(face)) * em / face->units_per_EM)
                               : em / 2;
    double width = 0;
    for (float a : m_vecAdvance) width += a;
    // Character spacing adds a share of the size after every character but
    // the paragraph mark.
    int spaced = 0;
    for (uint16_t u : *this)
        if (u != kParaEnd && !(u >= 0xDC00 && u <= 0xDFFF)) ++spaced;
    width += static_cast<double>(m_nCharSpace) * em / 100.0 * spaced;
    for (uint32_t k : m_vecKintouSpace) width += static_cast<int32_t>(k);
    m_nWidth = static_cast<int32_t>(std::lround(width));
}

int CNxString::ResizeString(NxCanvas* canvas, CSize target, int maxPoint) {
    if (m_pInnerObj && IsObjectRun()) {
        // An embedded object takes the target box itself; the run's font
        // follows it so that the line keeps its proportions.
        CRect r = m_pInnerObj->m_rect;
        const double across = std::max<int64_t>(1, r.Height()), along = std::max<int64_t>(1, r.Width());
        r.right = r.left + target.cx;
        r.bottom = r.top + target.cy;
        m_pInnerObj->MoveTo(r);
        SetFontSize(CSize(static_cast<int>(m_FontInfo.elfLogFont.lfWidth * (target.cx / along)),
                          static_cast<int>(m_FontInfo.m_nPoint * (target.cy / across))));
        RecalcStringSize(canvas, 0);
        return 1;
    }
    auto width = [&]() { return m_FontInfo.elfLogFont.lfWidth; };
    auto setWidth = [&](int64_t w) { m_FontInfo.elfLogFont.lfWidth = std::max<int64_t>(10, w); };
    auto setPoint = [&](int p) { SetFontSize(CSize(width(), maxPoint > 0 ? std::min(p, maxPoint) : p)); };
    if (size() == 1 && front() == kParaEnd) {
        RecalcStringSize(canvas, 0);
        if (m_nHeight > 0) setPoint(std::max<int>(10, m_FontInfo.m_nPoint * target.cy / m_nHeight));
        RecalcStringSize(canvas, 0);
        return 1;
    }
    // Rough passes: proportional to the ratios, three times.
    for (int pass = 0; pass < 3; ++pass) {
        RecalcStringSize(canvas, 0);
        if (maxPoint == 0 && width() == 0) setWidth(m_otm.tmAveCharWidth);
        if (m_nHeight == 0) return 0;
        const double ex = double(target.cx) / std::max(1, m_nWidth + m_nOverhangR - m_nOverhangL);
        const double ey = double(target.cy) / m_nHeight;
        double ratio = ey;
        if (maxPoint > 0) ratio = std::min(ex, ey);
        else setWidth(static_cast<int64_t>(width() * ex));
        setPoint(static_cast<int>(ratio * m_FontInfo.m_nPoint));
    }
    // Then unit steps down until the run fits.
    auto shrink = [&]() { setPoint(m_FontInfo.m_nPoint - 1); };
    for (int step = 0; step < 1000; ++step) {
        RecalcStringSize(canvas, 0);
        if (m_FontInfo.m_nPoint < 11 || (maxPoint == 0 && width() < 11)) break;
        const int w = m_nWidth - m_nOverhangL + m_nOverhangR;
        if (target.cx >= w) {
            if (target.cy >= m_nHeight) break;
            shrink();
        } else {
            if (maxPoint == 0) setWidth(width() - 1);
            else shrink();
            if (target.cy < m_nHeight) shrink();
        }
    }
    RecalcStringSize(canvas, 0);
    return 1;
}

std::vector<int> CNxString::CharWidths() const {
    // The advance of each unit: a cluster's advance goes to its first unit.
    const int n = static_cast<int>(size());
    std::vector<int> w(n, 0);
    if (m_pInnerObj && IsObjectRun()) {
        if (n) w[0] = m_nWidth;
        return w;
    }
    std::vector<double> acc(n, 0);
    const int em = static_cast<int>(std::llabs(m_FontInfo.elfLogFont.lfHeight));
    for (size_t k = 0; k < m_vecAdvance.size() && k < m_vecGlyphCluster.size(); ++k)
        acc[std::min<int>(m_vecGlyphCluster[k], n - 1)] += m_vecAdvance[k];
    for (int u = 0; u < n; ++u) {
        const uint16_t c = (*this)[u];
        if (c != kParaEnd && !(c >= 0xDC00 && c <= 0xDFFF)) acc[u] += double(m_nCharSpace) * em / 100.0;
        if (u < static_cast<int>(m_vecKintouSpace.size())) acc[u] += static_cast<int32_t>(m_vecKintouSpace[u]);
    }
    for (int u = 0; u < n; ++u) w[u] = static_cast<int>(std::lround(acc[u]));
    return w;
}

}  // namespace ngxcore
