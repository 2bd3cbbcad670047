#include "fonts/NxFreeType.h"

#include <hb-ft.h>
#include <hb.h>

#include FT_MODULE_H
#include FT_DRIVER_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "base/MulDiv.h"
#include "base/StringU16.h"
#include "base/TextEncoding.h"
#include "document/Ngx.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/SizeGlyphCache.h"

namespace ngxcore {

// The static state comes before the back end itself so that it is there
// when the back end is made and still there when it is destroyed.
std::u16string NxFreeType::m_strDefFontE;
std::u16string NxFreeType::m_strDefFontJ;
std::unordered_map<std::u16string, _FALLBACK_FONT> NxFreeType::m_mapFontLink;
NxKeptBytes NxFreeType::m_fontLinkBytes{size_t(1) << 20};
NxFreeType g_FreeType;

namespace {

// The font file of the family lf names, in its weight and slant or the
// nearest the catalogue has, as the face loader looks for it before it
// takes a substitute; empty when the catalogue has no such family.
std::string NamedFacePath(const tagLOGFONT& lf, unsigned short script, int& faceIndex) {
    if (!g_Fontfamily->IsLoad()) g_Fontfamily->Load(Ngx::m_strFontPath, Ngx::m_strExtFontPath);
    tagLOGFONT work = lf;
    work.lfFaceName[31] = 0;
    const std::u16string name = ResolveFaceAlias(FaceNameOf(work));
    const bool s = work.lfItalic != 0;
    const unsigned char p = work.lfPitchAndFamily;
    const long weight = static_cast<long>(work.lfWeight);
    std::string path;
    auto attempt = [&](long w, bool italic) {
        if (path.empty()) path = g_Fontfamily->GetFontPath(name, w, italic, faceIndex, p, script);
    };
    for (const bool italic : {s, !s}) {
        attempt(weight, italic);
        if (weight > 500) attempt(600, italic);
        attempt(400, italic);
        attempt(0, italic);
        attempt(500, italic);
        attempt(300, italic);
        if (weight <= 500) attempt(600, italic);
    }
    return path;
}

// Room for the faces and sizes one screen draws: the symbol gallery alone
// cycles through eleven faces, each measured at one size and drawn at others,
// and a face dropped from the cache is parsed and analysed again when it returns.
// A fit of a text in five scripts steps through some thirty sizes of each
// face, back and forth: a size dropped and made again runs the face's
// hinting set-up once more.
constexpr FT_UInt kMaxFaces = 32;
constexpr FT_UInt kMaxSizes = 384;
constexpr FT_ULong kMaxBytes = 8000000;

bool HasSlash(const std::string& path) {
    return path.find_first_of("/\\") != std::string::npos;
}

void SetRotation(FT_Face f, int64_t escapement) {
    // Nearly every face is asked for upright: the same matrix without the
    // trigonometry.
    if (escapement == 0) {
        FT_Matrix identity{65536, 0, 0, 65536};
        FT_Set_Transform(f, &identity, nullptr);
        return;
    }
    const double a = static_cast<double>(escapement) * std::numbers::pi / 1800.0;
    FT_Matrix m;
    m.xx = m.yy = static_cast<FT_Fixed>(std::cos(a) * 65536.0);
    m.xy = static_cast<FT_Fixed>(std::sin(a) * -65536.0);
    m.yx = static_cast<FT_Fixed>(std::sin(a) * 65536.0);
    FT_Set_Transform(f, &m, nullptr);
}

// The 26.6 width asked of FreeType for lfWidth, measured against the average
// character width of `reference`.
FT_Long CharWidth26(const tagLOGFONT& lf, FT_Face reference) {
    // The natural width is 0 against any reference, and finding the face's
    // OS/2 table walks FreeType's modules by name: every face asked for a
    // run would pay for it.
    if (lf.lfWidth == 0) return 0;
    auto* os2 = reference ? static_cast<TT_OS2*>(FT_Get_Sfnt_Table(reference, FT_SFNT_OS2)) : nullptr;
    if (os2 && os2->xAvgCharWidth > 0 && reference->units_per_EM != 0) {
        const int w = MulDiv(Low32(lf.lfWidth), reference->units_per_EM, os2->xAvgCharWidth);
        // Reckoned in 64 bits and held to 32: an int times 64 overflowed
        // at the widths a stretched run can reach.
        return static_cast<FT_Long>(std::min<int64_t>(int64_t(w) * 64 / 10, INT32_MAX));
    }
    return static_cast<FT_Long>(lf.lfWidth * 64 / 10);
}

// Opens a system font that has no file of its own as an in-memory font file.
FT_Error OpenMemoryFace(FT_Library library, const NxSystemFont& font, FT_Face* face) {
    unsigned char* data = nullptr;
    const int size = NxFontFamilies::FontDataForCtFont(&font, data);
    if (size <= 0 || !data) {
        std::free(data);
        return -1;
    }
    const FT_Error e = FT_New_Memory_Face(library, data, size, 0, face);
    if (e != 0) {
        std::free(data);
        return e;
    }
    if (!(*face)->stream->close) (*face)->stream->close = FtStream_Memory_Close;
    return 0;
}

// A system font by its full name: its own file when it has one (cheap, and
// every table intact), else the font file rebuilt in memory.
FT_Error OpenSystemFont(FT_Library library, const NxSystemFont& font, FT_Face* face) {
    const std::string file = font.FilePath();
    if (!file.empty() && FT_New_Face(library, file.c_str(), font.FaceIndex(), face) == 0) return 0;
    return OpenMemoryFace(library, font, face);
}

}  // namespace

tagLOGFONT NxFreeType::RequestFont(const tagLOGFONT& lf) {
    tagLOGFONT copy = lf;
    copy.lfFaceName[31] = 0;
    if (copy.lfFaceName[0] == u'@') {
        char16_t rest[32];
        strcpy_u16(rest, 32, copy.lfFaceName + 1);
        strcpy_u16(copy.lfFaceName, 32, rest);
    }
    return copy;
}

void NxFreeType::SelectCharmap(FT_Face f, uint8_t charSet) {
    if (f->charmap) return;
    if (charSet == 2 && FT_Select_Charmap(f, FT_ENCODING_MS_SYMBOL) == 0) return;
    if (f->num_charmaps > 0) FT_Set_Charmap(f, f->charmaps[0]);
}

NxFreeType::NxFreeType() {
    FT_Init_FreeType(&m_library);
    if (!m_library) return;
    FT_UInt hinting = FT_HINTING_ADOBE;
    FT_Property_Set(m_library, "cff", "hinting-engine", &hinting);
    FT_UInt interpreter = 38;
    FT_Property_Set(m_library, "truetype", "interpreter-version", &interpreter);
}

NxFreeType::~NxFreeType() {
    // The cache closes its faces, which may still point at the records.
    if (m_cacheManager) FTC_Manager_Done(m_cacheManager);
    m_cacheManager = nullptr;
    m_mapFaceIds.clear();
    m_listFontData.clear();
    if (m_library) FT_Done_FreeType(m_library);
}

void NxFreeType::FreeFaceIds() {
    m_mapFaceIds.clear();
    m_listFontData.clear();
}

_FONT_DATA* NxFreeType::GetFaceId(tagLOGFONT* lf, unsigned short script, bool separateFace,
                                  bool allowReplace) {
    // A request with any pitch matches only records of any pitch, whatever
    // their family bits; one with a pitch matches its own pitch and family.
    const bool anyPitch = (lf->lfPitchAndFamily & 3) == 0;
    FaceIdKey key;
    for (size_t i = 0; i < 32 && lf->lfFaceName[i]; ++i) key.name[i] = lf->lfFaceName[i];
    key.weight = lf->lfWeight;
    key.pitch = anyPitch ? -1 : lf->lfPitchAndFamily;
    key.script = script;
    key.italic = lf->lfItalic;
    key.flags = static_cast<uint8_t>((separateFace ? 1 : 0) | (allowReplace ? 2 : 0));
    key.charSet = lf->lfCharSet;
    if (const auto hit = m_mapFaceIds.find(key); hit != m_mapFaceIds.end()) return hit->second;
    // A family the catalogue lacks is replaced by one chosen for the
    // character set of the record's request: a request in another set
    // shares the record only when the family is there, or the face it got
    // would hang on which of them came first.
    int named = -1;
    auto sameFace = [&](const _FONT_DATA& r) {
        if (!allowReplace || r.lf.lfCharSet == lf->lfCharSet) return true;
        if (named < 0) {
            int faceIndex = 0;
            named = NamedFacePath(*lf, script, faceIndex).empty() ? 0 : 1;
        }
        return named == 1;
    };
    _FONT_DATA* found = nullptr;
    for (const auto& r : m_listFontData) {
        if (!SameFaceName(r->lf, *lf)) continue;
        if (r->lf.lfWeight != lf->lfWeight || r->lf.lfItalic != lf->lfItalic) continue;
        if (r->bSeparateFace != separateFace || r->script != script) continue;
        // The loader searches with the record's pitch, so an any-pitch request
        // reusing a fixed or variable record would inherit that narrower search
        // and open whatever an earlier request happened to ask for.
        if (!anyPitch ? r->lf.lfPitchAndFamily != lf->lfPitchAndFamily : (r->lf.lfPitchAndFamily & 3) != 0)
            continue;
        if (r->bAllowReplace != allowReplace || !sameFace(*r)) continue;
        found = r.get();
        break;
    }
    if (!found) {
        auto record = std::make_unique<_FONT_DATA>();
        record->lf = *lf;
        record->script = script;
        record->bSeparateFace = separateFace;
        record->bAllowReplace = allowReplace;
        m_listFontData.push_back(std::move(record));
        found = m_listFontData.back().get();
    }
    m_mapFaceIds.emplace(key, found);
    return found;
}

FT_Error NxFreeType::EnsureCacheManager() {
    if (m_cacheManager) return 0;
    const FT_Error e = FTC_Manager_New(m_library, kMaxFaces, kMaxSizes, kMaxBytes, face_requester2, nullptr,
                                       &m_cacheManager);
    if (e != 0) {
        // The records would outlive the cache that keys on them.
        m_cacheManager = nullptr;
        FreeFaceIds();
    }
    return e;
}

int NxFreeType::SizeFace(_FONT_DATA* id, FT_Face f, const tagLOGFONT& lf, FT_Face widthReference, long height,
                         unsigned int xres, unsigned int yres, FT_Face* out) {
    FT_Size size = nullptr;
    if (FT_IS_SCALABLE(f)) {
        FTC_ScalerRec scaler{};
        scaler.face_id = id;
        scaler.width = static_cast<FT_UInt>(CharWidth26(lf, widthReference));
        scaler.height = static_cast<FT_UInt>(height);
        scaler.pixel = 0;
        scaler.x_res = xres;
        scaler.y_res = yres;
        if (const FT_Error e = FTC_Manager_LookupSize(m_cacheManager, &scaler, &size)) return e;
    } else {
        if (f->num_fixed_sizes <= 0 || !f->available_sizes) return -1;
        const int64_t target = std::llabs(lf.lfHeight) * 64;
        int64_t best = 2147483647;
        bool lastFailed = false;
        for (int i = 0; i < f->num_fixed_sizes; ++i) {
            const FT_Bitmap_Size& strike = f->available_sizes[i];
            const int64_t distance = std::llabs(static_cast<int64_t>(strike.y_ppem) - target);
            if (distance >= best) continue;
            FTC_ScalerRec scaler{};
            scaler.face_id = id;
            scaler.width = static_cast<FT_UInt>(strike.x_ppem);
            scaler.height = static_cast<FT_UInt>(strike.y_ppem);
            scaler.pixel = 0;
            FT_Size found = nullptr;
            lastFailed = FTC_Manager_LookupSize(m_cacheManager, &scaler, &found) != 0;
            if (!lastFailed) size = found;
            best = distance;
        }
        if (lastFailed || !size) return -1;
    }
    *out = size->face;
    SetRotation(*out, lf.lfEscapement);
    return 0;
}

NxFreeType::SizedFace& NxFreeType::KeptFaceSlot(const tagLOGFONT& lf, unsigned xres, unsigned yres,
                                                unsigned short script, uint8_t flags) {
    // Hashed on the fields that tell a fit's requests apart (the size and
    // the start of the name); the whole request is compared.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&lf);
    uint64_t h = (uint64_t(xres) << 32 | yres) ^ (uint64_t(script) << 8 | flags);
    auto mix = [&h, bytes](size_t word) {
        uint64_t w = 0;
        std::memcpy(&w, bytes + word * 8, 8);
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    };
    // Height, width, turn, weight, the byte fields and eight units of name.
    mix(0), mix(1), mix(2), mix(4), mix(5), mix(6), mix(7);
    if (!m_sizedFaces) m_sizedFaces = std::make_unique<SizedFace[]>(kSizedFaces);
    static_assert(kSizedFaces == 1024);
    return m_sizedFaces[h >> 54];
}

bool NxFreeType::TakeKeptFace(const SizedFace& kept, const tagLOGFONT& lf, unsigned xres, unsigned yres,
                              unsigned short script, uint8_t flags, FT_Face* face) const {
    if (!kept.size || kept.drops != SizeStoreDrops() || kept.generation != m_nCacheGeneration ||
        kept.xres != xres || kept.yres != yres || kept.script != script || kept.flags != flags ||
        std::memcmp(&kept.lf, &lf, sizeof(tagLOGFONT)) != 0 || kept.size->face->charmap != kept.charmap)
        return false;
    // What the lookups would do again to the face they found.
    FT_Activate_Size(kept.size);
    SetRotation(kept.size->face, lf.lfEscapement);
    *face = kept.size->face;
    return true;
}

void NxFreeType::KeepFace(SizedFace& kept, const tagLOGFONT& lf, unsigned xres, unsigned yres,
                          unsigned short script, uint8_t flags, int rc, FT_Face face) const {
    // The size's store counts its dropping; a size without one is asked for
    // in full each time.
    if (rc != 0 || !face || !face->size || !KeepSizeStore(face->size)) {
        kept.size = nullptr;
        return;
    }
    kept.lf = lf;
    kept.xres = xres;
    kept.yres = yres;
    kept.script = script;
    kept.flags = flags;
    kept.size = face->size;
    kept.charmap = face->charmap;
    kept.drops = SizeStoreDrops();
    kept.generation = m_nCacheGeneration;
}

int NxFreeType::face_requester(const tagLOGFONT* lf, void*, FT_Face* face, unsigned int xres,
                               unsigned int yres, bool separateFace, unsigned short script,
                               bool allowReplace) {
    if (!lf || !face) return -1;
    const uint8_t flags = static_cast<uint8_t>((separateFace ? 1 : 0) | (allowReplace ? 2 : 0));
    SizedFace& kept = KeptFaceSlot(*lf, xres, yres, script, flags);
    if (TakeKeptFace(kept, *lf, xres, yres, script, flags, face)) return 0;

    tagLOGFONT copy = RequestFont(*lf);
    _FONT_DATA* id = GetFaceId(&copy, script, separateFace, allowReplace);
    if (const FT_Error e = EnsureCacheManager()) return e;
    FT_Face f = nullptr;
    if (const FT_Error e = FTC_Manager_LookupFace(m_cacheManager, id, &f)) return e;
    SelectCharmap(f, copy.lfCharSet);
    if (f->family_name && std::strcmp(f->family_name, "Symbol") == 0 &&
        FT_Select_Charmap(f, FT_ENCODING_APPLE_ROMAN) != 0 && f->num_charmaps > 0)
        FT_Set_Charmap(f, f->charmaps[0]);

    long height = 0;
    if (FT_IS_SCALABLE(f)) {
        const long fh = GetRealFontHeight(&copy, f);
        height = fh * 64 < 10 ? 1 : fh * 64 / 10;
    }
    const int rc = SizeFace(id, f, copy, f, height, xres, yres, face);
    KeepFace(kept, *lf, xres, yres, script, flags, rc, *face);
    return rc;
}

namespace {

// Opens what the catalogue answered: a font file, or the full name of a
// system font that has no folder in it.
FT_Error OpenFacePath(FT_Library library, const std::string& path, int faceIndex, FT_Face* face) {
    if (path.empty()) return -1;
    if (HasSlash(path)) return FT_New_Face(library, path.c_str(), faceIndex, face);
    const std::shared_ptr<NxSystemFontSource> source = NxFontFamilies::SystemFontSource();
    std::unique_ptr<NxSystemFont> font = source ? source->FontWithFullName(path) : nullptr;
    if (!font) return -1;
    return OpenSystemFont(library, *font, face);
}

}  // namespace

FT_Error face_requester2(FTC_FaceID faceId, FT_Library library, FT_Pointer, FT_Face* face) {
    auto* record = static_cast<_FONT_DATA*>(faceId);
    if (!record || !face) return -1;

    tagLOGFONT work = record->lf;
    work.lfFaceName[31] = 0;
    int faceIndex = 0;
    const bool s = work.lfItalic != 0;
    const long weight = static_cast<long>(work.lfWeight);
    std::string path = NamedFacePath(work, record->script, faceIndex);
    std::string broken;
    if (!path.empty()) {
        const FT_Error e = OpenFacePath(library, path, faceIndex, face);
        if (e == 0 || !record->bAllowReplace) return e;
        // The catalogue is read once: a font removed or damaged since then is
        // still listed but no longer opens. Its text takes a substitute, as a
        // family that is not installed does, rather than vanishing.
        broken = path;
        path.clear();
    }

    if (record->bAllowReplace) {
        auto search = [&](const std::u16string& replacement) {
            tagLOGFONT named = work;
            strcpy_u16(named.lfFaceName, 32, replacement.c_str());
            const std::u16string name = ResolveFaceAlias(FaceNameOf(named));
            auto attempt = [&](long w, bool italic, unsigned short sc) {
                if (path.empty()) path = g_Fontfamily->GetFontPath(name, w, italic, faceIndex, 0, sc);
            };
            for (const unsigned short sc : {record->script, static_cast<unsigned short>(0)}) {
                attempt(weight, s, sc);
                attempt(400, s, sc);
                attempt(0, s, sc);
                attempt(400, !s, sc);
                attempt(0, !s, sc);
            }
            if (path == broken) path.clear();
        };
        faceIndex = 0;
        std::u16string replacement;
        tagLOGFONT first = work;
        if (!NxFreeType::GetReplaceFont(&first, replacement, record->script, true)) {
            tagLOGFONT second = work;
            second.lfWeight = 400;
            second.lfItalic = 0;
            NxFreeType::GetReplaceFont(&second, replacement, record->script, true);
        }
        search(replacement);
        // The catalogue's own answer for a broken family is that family again.
        if (path.empty() && !broken.empty()) {
            search(IsMultiByteCharSet(work.lfCharSet) ? NxFreeType::m_strDefFontJ
                                                      : NxFreeType::m_strDefFontE);
        }
    }

    // Hidden interface fonts (a leading '.') have no counterpart here: they
    // are not listed by the system, so there is no cascade to pick from.
    return OpenFacePath(library, path, faceIndex, face);
}

void FtStream_Memory_Close(FT_Stream stream) {
    if (!stream) return;
    std::free(stream->base);
    stream->base = nullptr;
}

namespace {

// The size of its face a HarfBuzz font was last brought up to date with.
struct HbFontSize {
    FT_Size size = nullptr;
    FT_Fixed xScale = 0, yScale = 0;
    FT_UShort xPpem = 0, yPpem = 0;
    bool operator==(const HbFontSize&) const = default;
};

// What a face keeps in its slot for client data: its HarfBuzz font and the
// size that font was last brought up to date with, beside it rather than in
// the font's user data, whose lookup every run would pay for.
struct FaceHbFont {
    hb_font_t* font = nullptr;
    HbFontSize seen;
    bool updated = false;  // seen holds a size
};

HbFontSize CurrentSize(FT_Face face) {
    if (!face->size) return {};
    const FT_Size_Metrics& m = face->size->metrics;
    return {face->size, m.x_scale, m.y_scale, m.x_ppem, m.y_ppem};
}

}  // namespace

void hbFont_finalize(void* object) {
    auto face = static_cast<FT_Face>(object);
    if (!face) return;
    if (auto* kept = static_cast<FaceHbFont*>(face->generic.data)) {
        hb_font_destroy(kept->font);
        delete kept;
    }
    face->generic.data = nullptr;
}

int NxFreeType::HbScaleX(FT_Face face) {
    if (!face || !face->size) return 0;
    const uint64_t em = face->units_per_EM;
    const uint64_t xs = static_cast<uint64_t>(face->size->metrics.x_scale);
    return static_cast<int>((xs * em + 0x8000) >> 16);
}

hb_font_t* NxFreeType::GetHbFont(FT_Face face) {
    if (!face) return nullptr;
    if (face->generic.data && face->generic.finalizer == hbFont_finalize) {
        auto* kept = static_cast<FaceHbFont*>(face->generic.data);
        // Bringing the font up to date forgets the advances HarfBuzz keeps
        // of the face; every run asks for its face's font, and most are
        // measured in the size the one before left.
        const HbFontSize now = CurrentSize(face);
        if (kept->updated && kept->seen == now) return kept->font;
        hb_ft_font_changed(kept->font);
        if (face->size) {
            const uint64_t em = face->units_per_EM;
            const uint64_t ys = static_cast<uint64_t>(face->size->metrics.y_scale);
            hb_font_set_scale(kept->font, HbScaleX(face), static_cast<int>((ys * em + 0x8000) >> 16));
        }
        kept->seen = now;
        kept->updated = true;
        return kept->font;
    }
    if (face->generic.finalizer) face->generic.finalizer(face);
    auto* kept = new FaceHbFont;
    kept->font = hb_ft_font_create(face, nullptr);
    face->generic.data = kept;
    face->generic.finalizer = hbFont_finalize;
    return kept->font;
}

}  // namespace ngxcore
