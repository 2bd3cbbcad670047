#pragma once
// The font back end: every text of the engine is measured, shaped and drawn
// with FreeType faces opened here from a font description, through
// FreeType's face cache, with substitution and per-character fallback.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H

#include <algorithm>
#include <list>
#include <map>
#include <unordered_map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/CSize.h"
#include "fonts/FontMetricRecords.h"
#include "fonts/KeptBytes.h"
#include "gdi/GdiRecords.h"

typedef struct hb_font_t hb_font_t;

namespace ngxcore {

class NxCanvasBase;

// One font request as the cache knows it; its address is the FTC_FaceID.
// A record never changes after it is made.
struct _FONT_DATA {
    tagLOGFONT lf{};             // face name without the vertical-writing '@'
    unsigned short script = 0;   // ICU script code of the request
    bool bSeparateFace = false;  // a second face for the same request
    bool bAllowReplace = false;  // the loader may open a substitute family
};

struct _FALLBACK_FONT {
    std::u16string faceName;  // empty: no family has the character
};

class NxFreeType {
public:
    NxFreeType();
    NxFreeType(const NxFreeType&) = delete;
    NxFreeType& operator=(const NxFreeType&) = delete;
    virtual ~NxFreeType();

    // Face identities and the face cache.
    _FONT_DATA* GetFaceId(tagLOGFONT* lf, unsigned short script, bool separateFace, bool allowReplace);
    // 0 with face set (it belongs to the cache), a FreeType error, or -1.
    int face_requester(const tagLOGFONT* lf, void* data, FT_Face* face, unsigned int xres, unsigned int yres,
                       bool separateFace, unsigned short script, bool allowReplace);
    // The HarfBuzz font of the face, scaled to its current size; the face owns it.
    hb_font_t* GetHbFont(FT_Face face);
    // The horizontal scale GetHbFont gives the face's HarfBuzz font at the
    // face's present size (0 without one).
    static int HbScaleX(FT_Face face);
    // Vertical_Orientation class: 0 R, 1 U, 2 Tr, 3 Tu.
    static int chkTategaki(char32_t ch);

    // Substitution.
    static bool GetReplaceFont(tagLOGFONT* lf, std::u16string& replacement, unsigned short script,
                               bool allowSystem);
    static bool GetReplaceFontByPostName(tagLOGFONT* lf);

    // Per-character fallback.
    bool GetFontLink(const tagLOGFONT* src, tagLOGFONT* dst, unsigned long ch, bool unused,
                     unsigned short script);
    int GetLinkFace_requester(const tagLOGFONT* lf, unsigned long ch, FT_Face primary, FT_Face* out,
                              unsigned int xres, unsigned int yres, bool flag, unsigned short script);
    int GetLinkFace_requester2(const tagLOGFONT* lf, FT_Face primary, FT_Face* out, unsigned int xres,
                               unsigned int yres, bool flag, unsigned short script);
    static unsigned short GetScript(unsigned long charset);
    static unsigned long GetCharSet(unsigned long codePageRange1, unsigned long charset);

    // Measurement of the canvas's current font (or the font given).
    bool GetTextMetric(NxCanvasBase* canvas, const tagLOGFONT* lf, tagTEXTMETRIC* tm, bool flag);
    CSize GetTextExtent(NxCanvasBase* canvas, const std::u16string& text);
    bool GetCharABCWidths(NxCanvasBase* canvas, unsigned int first, unsigned int last, _ABC* abc, bool flag);
    double GetAspect(NxCanvasBase* canvas, bool flag);
    bool GetGlypthIndex(NxCanvasBase* canvas, tagLOGFONT& lf, std::u16string text, std::u16string& glyphs,
                        bool flag, int* height);
    // The same measurements for a font description, without a canvas.
    bool GetTextMetric(const tagLOGFONT& lf, tagTEXTMETRIC* tm, bool flag);
    CSize GetTextExtent(const tagLOGFONT& lf, const std::u16string& text);
    bool GetCharABCWidths(const tagLOGFONT& lf, unsigned int first, unsigned int last, _ABC* abc, bool flag);
    double GetAspect(const tagLOGFONT& lf, bool flag);

    static long GetRealFontHeight(const tagLOGFONT* lf, FT_Face face);
    static short GetAvgCharWidth(FT_Face face);
    static void GetFontExtent(FT_Face face, long* ascent, long* descent, long* extLeading, long* intLeading);
    static unsigned short GetFsSection(FT_Face face);
    static FT_Int32 GetFreetypeFlags(FT_Face face);
    static unsigned short GetWinDescent(unsigned short descent);
    static bool IsMacOnlyFont(FT_Face face);
    static bool IsNoHintingFont(FT_Face face);
    static std::u16string GetName(FT_Face face, unsigned short nameId, unsigned short encodingId,
                                  unsigned short languageId);
    // Measured from the laid-out line (HarfBuzz shaping) in the unit of lfHeight.
    static CSize GetAdvance(tagLOGFONT* lf, std::u16string text, int* ascent, int* descent);
    static bool GetGlyphData(tagLOGFONT* lf, _GLYPHMETRICS& gm, std::u16string text, unsigned int, int, bool);
    // Glyph index of one UTF-16 unit by the face's active character map.
    static FT_UInt GlyphIndex(FT_Face face, char16_t unit);
    // The metrics FT_Load_Glyph with these flags gives the glyph at the face's
    // active size, loaded once per size and glyph (transforms leave them as they are).
    static bool GlyphMetrics(FT_Face face, FT_UInt index, FT_Int32 flags, FT_Glyph_Metrics& out);
    void clearCache();
    // Counts the clearings of the cache: answers remembered about faces
    // hold while it stays the same.
    unsigned CacheGeneration() const { return m_nCacheGeneration; }
    // The default faces changed: the answers remembered about faces (which
    // face stands in for one that cannot show a text, and the shapings made
    // with it) are asked again, and the faces themselves stay open.
    void ForgetAnswers() { ++m_nCacheGeneration; }

    // Outlines flattened into at most kMaxPolygons polygons, point counts per
    // polygon in counts; the number of polygons, 0 on failure.
    static constexpr int kMaxPolygons = 256;
    static int GetTTFPolygon(FT_Outline* outline, std::vector<tagPOINTF>& points, std::vector<int>& counts);
    // The same into the caller's buffers: points holds `capacity` points and
    // counts kMaxPolygons entries; an outline that does not fit gives 0.
    static int GetTTFPolygon(FT_Outline* outline, tagPOINTF* points, int* counts, int capacity);
    static void FT_GlyphSlot_Embolden2(FT_GlyphSlot slot, long weight, long faceWeight);
    static void FT_GlyphSlot_Oblique2(FT_GlyphSlot slot, long escapement, double factor, CSize size);

    static std::u16string m_strDefFontE;  // default face for single-byte text
    static std::u16string m_strDefFontJ;  // default face for Chinese, Japanese and Korean text
    static std::unordered_map<std::u16string, _FALLBACK_FONT> m_mapFontLink;
    static NxKeptBytes m_fontLinkBytes;
    // The bytes the back end's tables of answers keep (fallback families,
    // advances measured by the platform).
    static size_t KeptAnswerBytes();

    FT_Library Library() const { return m_library; }

private:
    // The face of a measurement request at 720 dpi, retried with script 0.
    FT_Face MeasureFace(const tagLOGFONT& lf, bool flag);
    FT_Error EnsureCacheManager();
    // lf as the face lookup takes it: the name cut to 31 units and without
    // the '@' that asks for vertical writing.
    static tagLOGFONT RequestFont(const tagLOGFONT& lf);
    // A face without a charmap of its own gets the symbol map for the symbol
    // character set, else its first one.
    static void SelectCharmap(FT_Face f, uint8_t charSet);
    void FreeFaceIds();
    int SizeFace(_FONT_DATA* id, FT_Face f, const tagLOGFONT& lf, FT_Face widthReference, long height,
                 unsigned int xres, unsigned int yres, FT_Face* out);

    std::list<std::unique_ptr<_FONT_DATA>> m_listFontData;
    // The record each request found, by the fields the search compares:
    // records are only added, so the first one matching a request stays
    // the first. Measuring asks for a few faces at every run of every size.
    struct FaceIdKey {
        char16_t name[32] = {};
        int64_t weight = 0;
        int pitch = 0;  // -1: any pitch
        unsigned short script = 0;
        uint8_t italic = 0, flags = 0;
        uint8_t charSet = 0;  // a substitute family is chosen for it
        bool operator==(const FaceIdKey& o) const {
            return weight == o.weight && pitch == o.pitch && script == o.script && italic == o.italic &&
                   flags == o.flags && charSet == o.charSet &&
                   std::equal(std::begin(name), std::end(name), std::begin(o.name));
        }
    };
    struct FaceIdHash {
        size_t operator()(const FaceIdKey& k) const {
            uint64_t h = 1469598103934665603ull;
            auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
            for (char16_t c : k.name) {
                if (!c) break;
                mix(c);
            }
            mix(uint64_t(k.weight));
            mix(uint64_t(int64_t(k.pitch)));
            mix(uint64_t(k.charSet) << 32 | uint64_t(k.script) << 16 | uint64_t(k.italic) << 8 | k.flags);
            return static_cast<size_t>(h);
        }
    };
    std::unordered_map<FaceIdKey, _FONT_DATA*, FaceIdHash> m_mapFaceIds;

    // The sized faces requests found, by the whole request as it came. A fit
    // asks for the same few faces at each size it tries, for every run; an
    // answer is taken again only while no size with a store has been dropped
    // since (the cache may free any of them when it makes room) and the
    // cache has not been cleared.
    struct SizedFace {
        tagLOGFONT lf{};
        unsigned xres = 0, yres = 0;
        unsigned short script = 0;
        uint8_t flags = 0;
        FT_Size size = nullptr;        // null: nothing kept here
        FT_CharMap charmap = nullptr;  // the one the request left selected
        unsigned drops = 0, generation = 0;
    };
    // The request compares as bytes: tagLOGFONT has no padding.
    static_assert(sizeof(tagLOGFONT) == 5 * 8 + 8 + 32 * 2);
    // A power of two. A fit steps back and forth between sizes it tried,
    // each asking for every run's face and fallbacks in several scripts: the
    // table holds the requests of many sizes, where 256 slots lost most of
    // them to one another before the fit came back to their size.
    static constexpr size_t kSizedFaces = 1024;
    std::unique_ptr<SizedFace[]> m_sizedFaces;
    // flags: 1 a separate face, 2 replacement allowed, 4 the fallback path
    // (which sizes the face by another rule).
    SizedFace& KeptFaceSlot(const tagLOGFONT& lf, unsigned xres, unsigned yres, unsigned short script,
                            uint8_t flags);
    // The face of the slot's request, sized and turned as asking again would
    // leave it; false when the slot holds another request or a size that may be gone.
    bool TakeKeptFace(const SizedFace& kept, const tagLOGFONT& lf, unsigned xres, unsigned yres,
                      unsigned short script, uint8_t flags, FT_Face* face) const;
    void KeepFace(SizedFace& kept, const tagLOGFONT& lf, unsigned xres, unsigned yres, unsigned short script,
                  uint8_t flags, int rc, FT_Face face) const;
    FT_Library m_library = nullptr;
    FTC_Manager m_cacheManager = nullptr;
    unsigned m_nCacheGeneration = 0;
};

// FreeType's face-requester callback: faceId is a _FONT_DATA.
FT_Error face_requester2(FTC_FaceID faceId, FT_Library library, FT_Pointer requestData, FT_Face* face);
void FtStream_Memory_Close(FT_Stream stream);
void hbFont_finalize(void* face);

// Face names the installed fonts do not carry (the document defaults, the
// symbol families) mapped to installed families by the fonts bundle's table.
std::u16string ResolveFaceAlias(const std::u16string& name);

// The face name of a font description, never read past its 32 units.
inline std::u16string FaceNameOf(const tagLOGFONT& lf) {
    size_t n = 0;
    while (n < 32 && lf.lfFaceName[n] != 0) ++n;
    return std::u16string(lf.lfFaceName, n);
}

// The same comparisons of face names without making strings of them, for
// lookups that run for every glyph run drawn.
inline bool FaceNameIs(const tagLOGFONT& lf, std::u16string_view name) {
    size_t n = 0;
    while (n < 32 && lf.lfFaceName[n] != 0) ++n;
    return n == name.size() && std::equal(name.begin(), name.end(), lf.lfFaceName);
}
inline bool SameFaceName(const tagLOGFONT& a, const tagLOGFONT& b) {
    for (size_t i = 0; i < 32; ++i) {
        if (a.lfFaceName[i] != b.lfFaceName[i]) return false;
        if (a.lfFaceName[i] == 0) return true;
    }
    return true;
}

// The character sets of the East Asian code pages, whose texts take the
// East Asian default face when nothing else is found.
inline bool IsMultiByteCharSet(uint8_t charSet) {
    return charSet == 128 || charSet == 129 || charSet == 130 || charSet == 134 || charSet == 136;
}

extern NxFreeType g_FreeType;

}  // namespace ngxcore
