// Family and style enumeration, and the font panel's face table and style
// lists built from it.
#include "fonts/objects/FontEnum.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "base/StringU16.h"
#include "base/TextEncoding.h"
#include "document/Ngx.h"
#include "document/NgxLocalRes.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/NxFreeType.h"
#include "fonts/objects/FontPanel.h"

namespace ngxcore {

namespace {

// Zeroes the buffer from its first terminator to its end, so nothing left over from a longer name
// survives. Without a terminator n reaches size and nothing is written.
void ClearAfterTerminator(char16_t* text, size_t size) {
    size_t n = 0;
    while (n < size && text[n] != 0) ++n;
    std::fill(text + std::min(n, size), text + size, u'\0');
}

// The buffer is zeroed before the copy, so a short name written over a longer one leaves no tail
// behind it.
void SetName(char16_t* dst, size_t size, const std::u16string& src) {
    std::fill(dst, dst + size, u'\0');
    strcpy_u16(dst, unsigned(size), src.c_str());
}

// compare clamps the length to the end of s, so a string shorter than the prefix compares unequal
// and no length check is needed.
bool StartsWith(const std::u16string& s, const char16_t* prefix) {
    return s.compare(0, std::char_traits<char16_t>::length(prefix), prefix) == 0;
}

// Either bit is enough. EnumFontList reports kTrueTypeFontType, which is 4, so its records pass.
bool IsOutline(int fontType) {
    return (fontType & (2 | 4)) != 0;
}

CNxFontInfo FromRecord(const tagENUMLOGFONT* font, int fontType) {
    CNxFontInfo info;
    info.SetFontInfo(font);
    info.m_nFontType = uint32_t(fontType);
    return info;
}

void SetStyleName(CNxFontInfo& info, const char16_t* name) {
    SetName(info.elfStyle, 32, name);
}

// Style lists by (face, character set). A list depends only on the
// catalogue and on the face table, which change together when fonts are
// enumerated again, so a list stays good until either changes; typing and
// laying out East Asian text asks for the same few faces for every
// character.
struct FontEnumStyleCache {
    // The next four fields say what the lists were built from; EnumFont compares them at each
    // lookup and empties the lists when one differs.
    NxFontFamilies::ListStamp catalogue;
    // Starts at the highest value while the generation counter starts at 0, so a new cache does
    // not match by accident.
    uint64_t faceTable = ~uint64_t(0);
    // Kept for comparing addresses and not read through, so it may outlive the table it points to.
    const CNxFontInfoList* table = nullptr;
    size_t tableSize = 0;
    // The key holds the character set the caller asked for, not the one EnumFontStyles settles on,
    // so two keys of one face may hold equal lists.
    std::map<std::pair<std::u16string, int>, CNxFontInfoList> lists;
};

FontEnumStyleCache& StyleListCache() {
    static FontEnumStyleCache cache;
    return cache;
}

// Counts rebuilds of the face table.
uint64_t g_fontEnumFaceTableGeneration = 0;

// The face table as last enumerated and what it was enumerated from. Every
// new object builds its kind's font panel afresh, and the walk over every
// installed family and character set costs more than laying out the text
// the object is made for; the same catalogue under the same language gives
// the same table.
struct FaceTableMemo {
    // The fields from here to mbCharSets, apart from valid, are the inputs that must match before
    // the results below them are used again. EnumFont fills the struct by position, so a new field
    // must be added in the same place there.
    bool valid = false;
    NxFontFamilies::ListStamp catalogue;
    std::u16string defaultFaceJ;
    uint32_t codePage = 0;
    std::vector<uint8_t> mbCharSets;
    // Which table object received the faces last; it is compared by address, to tell whether the
    // copy in faces has to be written out again.
    const CNxFontInfoList* table = nullptr;
    CNxFontInfoList faces;
    int32_t mbFonts = 0;
    bool defaultFaceJExists = false;
    CNxFontInfo defaultE, defaultJ;
};

FaceTableMemo& LastFaceTable() {
    static FaceTableMemo memo;
    return memo;
}

}  // namespace

// Builds one record per style of each family that passes the name and character set tests, and
// calls proc for it once or once per character set. What proc returns is ignored, so a callback
// cannot end the walk early.
void EnumFontList(const std::list<NxFontFamily*>& families, const tagLOGFONT* request, FontEnumProc proc,
                  void* param) {
    if (!request || !proc) return;
    const std::u16string face = FaceNameOf(*request);
    const std::u16string target = face.empty() ? face : ResolveFaceAlias(face);
    for (NxFontFamily* family : families) {
        if (!family) continue;
        if (!face.empty()) {
            // The family's name is tested twice, as LocalNameAsFaceName gives it and as it is
            // stored, each against the requested face and its alias. One match of the four is
            // enough.
            const std::u16string local = LocalNameAsFaceName(family->m_strLocalName);
            if (local != face && local != target && family->m_strLocalName != face &&
                family->m_strLocalName != target)
                continue;
        }
        if (!family->IsCodePageAvailable(request->lfCharSet, "")) continue;
        const std::u16string reported = face.empty() ? family->m_strLocalName : face;

        std::list<std::string> styles;
        family->GetStyles(styles);
        for (const std::string& style : styles) {
            tagENUMLOGFONT record{};
            SetName(record.elfFullName, 64, u8ToU16string(family->m_strFamilyName.c_str()));
            SetName(record.elfStyle, 32, u8ToU16string(style.c_str()));
            tagLOGFONT& lf = record.elfLogFont;
            // The request is the base of the record, so fields not set below keep the caller's
            // values. That includes lfCharSet, which stands as reported when a single set was
            // asked for.
            lf = *request;
            lf.lfHeight = 18;
            lf.lfWidth = lf.lfEscapement = lf.lfOrientation = 0;
            SetName(lf.lfFaceName, 32, reported);
            // The catalogue holds pitch 0 for a monospaced font, which becomes 1 here; other
            // pitches become 2.
            lf.lfPitchAndFamily = family->GetPitch(style) == 0 ? 1 : 2;
            lf.lfWeight = family->GetStyleWeight(style);
            // Bit 0 is italic, bit 1 underline and bit 4 strikeout. A bold italic selection of
            // 0x21 gives lfItalic 1 and leaves the other two 0. Italic is 1 here but 255 in the
            // styles made up below, so test it against zero.
            const uint16_t selection = family->GetStyleSection(style);
            lf.lfItalic = selection & 1;
            lf.lfUnderline = (selection >> 1) & 1;
            lf.lfStrikeOut = (selection >> 4) & 1;

            // Character set 1 asks for every set the family has: 0 is reported first, then those
            // from 2 to 254. One record serves all these calls with just lfCharSet changed between
            // them, so a callback must copy what it keeps, and what it writes into the record is
            // still there at the next call.
            if (request->lfCharSet == 1) {
                if (family->IsCodePageAvailable(0, "")) {
                    lf.lfCharSet = 0;
                    proc(&record, nullptr, kTrueTypeFontType, param);
                }
                for (int c = 2; c <= 254; ++c) {
                    if (!family->IsCodePageAvailable(uint8_t(c), "")) continue;
                    lf.lfCharSet = uint8_t(c);
                    proc(&record, nullptr, kTrueTypeFontType, param);
                }
            } else {
                proc(&record, nullptr, kTrueTypeFontType, param);
            }
        }
    }
}

// Loads the catalogue at first use, then appends the resource families' records and the system
// families' records to the same list before sorting it.
void EnumFontFamiliesEx(tagLOGFONT* request, FontEnumProc proc, CNxFontInfoList* param, unsigned) {
    if (!g_Fontfamily->IsLoad()) g_Fontfamily->Load(Ngx::m_strFontPath, Ngx::m_strExtFontPath);
    std::list<NxFontFamily*> families;
    g_Fontfamily->GetResourceFontFamilies(&families);
    EnumFontList(families, request, proc, param);
    families.clear();
    g_Fontfamily->GetSystemFontFamilies(&families);
    EnumFontList(families, request, proc, param);
    // The sort is stable, so records that compare equal keep the order of the walk, with resource
    // families before system ones.
    if (param)
        std::stable_sort(param->begin(), param->end(),
                         [](const CNxFontInfo& a, const CNxFontInfo& b) { return a > b; });
}

// A caller that remembers this number can tell later whether the face table was filled again in
// between.
uint64_t CFontPanel::FaceTableGeneration() { return g_fontEnumFaceTableGeneration; }

// Fills the face table, the multi-byte font count and the default fonts, either from the memo or
// by a full walk. The memo serves when the catalogue stamp, default face name, code page and
// multi-byte character sets are unchanged; evenIfCurrent forces the walk.
void CFontPanel::EnumFont(bool evenIfCurrent) {
    if (!m_pFaceTbl) m_pFaceTbl = std::make_unique<CNxFontInfoList>();
    if (!g_Fontfamily->IsLoad()) g_Fontfamily->Load(Ngx::m_strFontPath, Ngx::m_strExtFontPath);
    std::u16string defaultFaceJ =
        g_NgxLocalRes ? strNormalize(u8ToU16string(g_NgxLocalRes->LoadString(3304).c_str())) : u"";
    FaceTableMemo& memo = LastFaceTable();
    // Read after the load above, so the stamp describes the loaded catalogue and not the state
    // before it.
    const NxFontFamilies::ListStamp stamp = g_Fontfamily->CurrentStamp();
    if (!evenIfCurrent && memo.valid && memo.catalogue == stamp && memo.defaultFaceJ == defaultFaceJ &&
        memo.codePage == m_ci.CodePage && memo.mbCharSets == CNxFontInfo::MBCharSetTbl) {
        // If the table is the one last filled and its size is unchanged, it is left alone. The
        // generation then stays the same too, and the cached style lists remain usable.
        if (memo.table != m_pFaceTbl.get() || m_pFaceTbl->size() != memo.faces.size()) {
            *m_pFaceTbl = memo.faces;
            memo.table = m_pFaceTbl.get();
            ++g_fontEnumFaceTableGeneration;
        }
        // The callback does not run on this path, so the values it would have collected are put
        // back from the memo.
        nEnumMBFont = memo.mbFonts;
        m_bDefFontJExist = memo.defaultFaceJExists;
        DefFontE = memo.defaultE;
        DefFontJ = memo.defaultJ;
        m_strDefFontJ = std::move(defaultFaceJ);
    } else {
        m_pFaceTbl->clear();
        ++g_fontEnumFaceTableGeneration;
        // The count, the flag and the default face name must be set before the walk, because
        // EnumFontFamExProc reads and updates them while the records arrive.
        nEnumMBFont = 0;
        m_bDefFontJExist = false;
        m_strDefFontJ = std::move(defaultFaceJ);
        // The face name is left empty and the character set is 1, which together ask for every
        // family in each of its sets.
        tagLOGFONT request{};
        request.lfCharSet = 1;
        EnumFontFamiliesEx(&request, EnumFontFamExProc, m_pFaceTbl.get(), 0);
        // Taken after the walk, when the table is sorted and the counts are final. The name comes
        // from m_strDefFontJ because defaultFaceJ has been moved from.
        memo = {true,
                stamp,
                m_strDefFontJ,
                m_ci.CodePage,
                CNxFontInfo::MBCharSetTbl,
                m_pFaceTbl.get(),
                *m_pFaceTbl,
                nEnumMBFont,
                m_bDefFontJExist,
                DefFontE,
                DefFontJ};
    }
    // Without a multi-byte face the double-byte mode is switched off, which makes
    // CFontObj::SetFontInfo file a chosen font as single-byte.
    if (nEnumMBFont == 0) {
        m_bSBFont = true;
        IsDBCSSystem = 0;
    }
}

// Reduces the records to one entry per face name. The first record of a face adds the entry; later
// ones may replace it with a multi-byte record or mark it right-to-left. It is static, so the
// counts and defaults it updates are shared by the class.
int CFontPanel::EnumFontFamExProc(tagENUMLOGFONT* font, tagNEWTEXTMETRICW*, int fontType, void* param) {
    auto* table = static_cast<CNxFontInfoList*>(param);
    if (!font || !table) return 1;
    const std::u16string face = FaceNameOf(font->elfLogFont);
    // Vertical-writing faces and the engine's frame and face-montage fonts
    // stay out of font menus.
    if (StartsWith(face, u"@") || StartsWith(face, u"NX Frame") || StartsWith(face, u"TV Face")) return 1;
    if (!IsOutline(fontType)) return 1;

    const uint8_t c = font->elfLogFont.lfCharSet;
    auto it = std::find_if(table->begin(), table->end(),
                           [&](const CNxFontInfo& e) { return e.FaceName() == face; });
    if (it == table->end()) {
        table->push_back(FromRecord(font, fontType));
        if (CNxFontInfo::IsMBCharSet(c)) {
            ++nEnumMBFont;
            // The first multi-byte face becomes the default, and a face with the configured name
            // takes its place whenever it turns up.
            if (face == m_strDefFontJ || !m_bDefFontJExist) {
                DefFontJ.SetFontInfo(font);
                m_bDefFontJExist = true;
            }
        } else {
            // Overwritten by each new face whose first record is not multi-byte, so the last one
            // in walk order stays.
            DefFontE.SetFontInfo(font);
        }
        return 1;
    }
    // Takes these sets in place of a single-byte entry. A face reported with 0 and then 128 ends
    // up as 128, provided 0 is not a multi-byte set. Once the entry is multi-byte, a further set
    // replaces it if it is the current character set or the multi-byte table is empty.
    if (c == 128 || c == 129 || c == 134 || c == 136) {
        if (c == GetCurrentCharSet(-1) || CNxFontInfo::MBCharSetTbl.empty() ||
            !CNxFontInfo::IsMBCharSet(it->elfLogFont.lfCharSet)) {
            *it = FromRecord(font, fontType);
            // Replacements count as well, so one face can add more than 1; EnumFont just tests the
            // total against 0.
            ++nEnumMBFont;
        }
    } else if (c == 177 || c == 178) {
        // The entry keeps its own character set and is merely marked; CheckRTLfont finds the mark
        // by face name.
        it->m_nRTL = 1;
        it->m_nFontType = uint32_t(fontType);
    }
    return 1;
}

// Answers from the style cache, or builds the list and keeps it. Callers get a copy, so changing
// their list does not touch the cache.
void CFontPanel::EnumFont(const std::u16string& face, CNxFontInfoList& list, int charSet) {
    if (!g_Fontfamily->IsLoad()) g_Fontfamily->Load(Ngx::m_strFontPath, Ngx::m_strExtFontPath);
    FontEnumStyleCache& cache = StyleListCache();
    const NxFontFamilies::ListStamp stamp = g_Fontfamily->CurrentStamp();
    const size_t tableSize = m_pFaceTbl ? m_pFaceTbl->size() : 0;
    // One difference among the four drops the lists of every face, since a style list takes its
    // character set from the face table.
    if (!(cache.catalogue == stamp) || cache.faceTable != g_fontEnumFaceTableGeneration ||
        cache.table != m_pFaceTbl.get() || cache.tableSize != tableSize) {
        cache.lists.clear();
        cache.catalogue = stamp;
        cache.faceTable = g_fontEnumFaceTableGeneration;
        cache.table = m_pFaceTbl.get();
        cache.tableSize = tableSize;
    }
    const auto key = std::make_pair(face, charSet);
    if (const auto hit = cache.lists.find(key); hit != cache.lists.end()) {
        list = hit->second;
        return;
    }
    EnumFontStyles(face, list, charSet);
    // An empty result is kept too, so an unknown face is not walked again until the cache is
    // cleared.
    cache.lists.emplace(key, list);
}

// Walks the catalogue twice: once to find the face's records, then again with the character set
// CheckMBfont derives from them. The styles a family lacks are added afterwards and the list is
// put in menu order.
void CFontPanel::EnumFontStyles(const std::u16string& face, CNxFontInfoList& list, int charSet) {
    list.clear();
    tagLOGFONT request{};
    request.lfCharSet = uint8_t(charSet);
    SetName(request.lfFaceName, 32, face);
    if (m_pFaceTbl) {
        for (const CNxFontInfo& e : *m_pFaceTbl) {
            if (e.FaceName() == face) {
                // A face in the table is enumerated in the table's character set; the caller's
                // charSet counts for faces that are not there.
                request.lfCharSet = e.elfLogFont.lfCharSet;
                break;
            }
        }
    }
    EnumFontFamiliesEx(&request, EnumFontStyleProc, &list, 0);
    if (!list.empty()) {
        CNxFontInfo first;
        // CheckMBfont returns -1 when it finds no set, and -1 & 0xFF makes the second walk ask for
        // set 255.
        request.lfCharSet = uint8_t(CheckMBfont(face, list, first) & 0xFF);
        // The callback skips style names already listed, so without this the records of the first
        // walk would shut out those of the second.
        list.clear();
        EnumFontFamiliesEx(&request, EnumFontStyleProc, &list, 0);
    }
    if (!list.empty()) {
        tagStyleFlag flags;
        const CNxFontInfo regular = CheckEnumStyle(list, flags);
        AddSuprimentalStyle(list, regular, flags);
        ReorderStyle(list);
    }
}

// Keeps the first record of each style name. Resource families are walked first, so their style
// wins over a system family's style of the same name.
int CFontPanel::EnumFontStyleProc(tagENUMLOGFONT* font, tagNEWTEXTMETRICW*, int fontType, void* param) {
    auto* list = static_cast<CNxFontInfoList*>(param);
    if (!font || !list || !IsOutline(fontType)) return 1;
    font->elfLogFont.lfWidth = 0;
    font->elfLogFont.lfOutPrecision = 7;
    ClearAfterTerminator(font->elfLogFont.lfFaceName, 32);
    ClearAfterTerminator(font->elfFullName, 64);
    ClearAfterTerminator(font->elfStyle, 32);
    for (const CNxFontInfo& e : *list)
        if (strcmp_u16(e.elfStyle, font->elfStyle) == 0) return 1;
    list->push_back(FromRecord(font, fontType));
    return 1;
}

// Gives the list's own character set if it is one of the five below, and otherwise the set the
// face table has for the face or its alias. first is filled whenever the list is not empty, even
// if the result is -1.
int CFontPanel::CheckMBfont(const std::u16string& face, const CNxFontInfoList& list, CNxFontInfo& first) {
    if (list.empty()) return -1;
    first = list.front();
    const uint8_t c = first.elfLogFont.lfCharSet;
    if (c == 128 || c == 129 || c == 130 || c == 134 || c == 136) return c;
    if (!m_pFaceTbl) return -1;
    // A name the fonts bundle maps to an installed family takes that
    // family's character set.
    const std::u16string target = ResolveFaceAlias(face);
    for (const std::u16string& name : {face, target})
        for (const CNxFontInfo& e : *m_pFaceTbl)
            if (e.FaceName() == name) return e.elfLogFont.lfCharSet;
    return -1;
}

// Notes which of the four basic styles exist and returns the upright record that stands for
// regular. Flags are set but not cleared, so the caller passes a fresh set. A weight of 500 still
// counts as regular; bold starts above it.
CNxFontInfo CFontPanel::CheckEnumStyle(const CNxFontInfoList& list, tagStyleFlag& flags) {
    const CNxFontInfo* candidate = nullptr;
    for (const CNxFontInfo& e : list) {
        const int64_t w = e.elfLogFont.lfWeight;
        if (e.elfLogFont.lfItalic) {
            (w > 500 ? flags.bBoldItalic : flags.bItalic) = true;
            continue;
        }
        (w > 500 ? flags.bBold : flags.bRegular) = true;
        const int64_t cw = candidate ? candidate->elfLogFont.lfWeight : 0;
        // Moves towards 400 from the side of the first upright weight: 900, 500 settles on 500,
        // and 100, 300 on 300. The other side is not taken unless it is exactly 400, so 300, 500
        // stays at 300.
        if (cw == 0 || (400 <= w && w < cw) || (cw < w && w <= 400)) candidate = &e;
    }
    // With italics alone there is no candidate, and the first record stands in for regular.
    if (candidate && candidate->elfLogFont.lfWeight >= 1) return *candidate;
    return list.empty() ? CNxFontInfo() : list.front();
}

// Appends made-up entries for missing styles. With a regular weight present, Italic, Bold and
// BoldItalic are each added if absent; without one, just BoldItalic is added, and only beside an
// italic or a bold.
void CFontPanel::AddSuprimentalStyle(CNxFontInfoList& list, CNxFontInfo regular, tagStyleFlag flags) {
    if (list.empty()) return;
    // Prefers exactly 700, then the first weight above 500. Weights 400 and 600 give 600; 400, 900
    // and 700 give 700.
    auto boldWeight = [&list]() -> int64_t {
        for (const CNxFontInfo& e : list)
            if (e.elfLogFont.lfWeight == 700) return 700;
        for (const CNxFontInfo& e : list)
            if (e.elfLogFont.lfWeight > 500) return e.elfLogFont.lfWeight;
        return 700;
    };
    auto boldItalic = [&]() {
        CNxFontInfo e = list.front();
        e.elfLogFont.lfItalic = 255;
        e.elfLogFont.lfWeight = boldWeight();
        SetStyleName(e, u"BoldItalic");
        return e;
    };
    if (!flags.bRegular) {
        if (!flags.bBoldItalic && (flags.bItalic || flags.bBold)) list.push_back(boldItalic());
        return;
    }
    if (!flags.bItalic) {
        CNxFontInfo e = regular;
        e.elfLogFont.lfItalic = 255;
        SetStyleName(e, u"Italic");
        e.m_nStyle = CNxFontInfo::kItalic;
        list.push_back(e);
    }
    if (!flags.bBold) {
        CNxFontInfo e = regular;
        e.elfLogFont.lfWeight = 700;
        e.elfLogFont.lfItalic = 0;
        SetStyleName(e, u"Bold");
        e.m_nStyle = CNxFontInfo::kBold;
        list.push_back(e);
    }
    if (!flags.bBoldItalic) {
        // Made after Bold, because boldWeight reads the list as it is now: a Bold added above has
        // already put 700 there, while an existing 600 is matched when no 700 is listed.
        CNxFontInfo e = boldItalic();
        e.m_nStyle = CNxFontInfo::kItalic | CNxFontInfo::kBold;
        list.push_back(e);
    }
}

void CFontPanel::ReorderStyle(CNxFontInfoList& list) {
    if (list.size() <= 1) return;
    // Two stable passes: upright before italic, then by weight, so equal
    // weights keep upright first and enumeration order otherwise.
    std::stable_sort(list.begin(), list.end(), [](const CNxFontInfo& a, const CNxFontInfo& b) {
        return (a.elfLogFont.lfItalic != 0) < (b.elfLogFont.lfItalic != 0);
    });
    // The weight pass has to come last. Starting from 400 italic, 700, 400, the first pass gives
    // 700, 400, 400 italic and this one 400, 400 italic, 700.
    std::stable_sort(list.begin(), list.end(), [](const CNxFontInfo& a, const CNxFontInfo& b) {
        return a.elfLogFont.lfWeight < b.elfLogFont.lfWeight;
    });
}

// Decides by the record's own character set first, then by the mark EnumFontFamExProc left on the
// face. A null font gives 0.
int CFontPanel::CheckRTLfont(const CNxFontInfo* font) {
    if (!font) return 0;
    const uint8_t c = font->elfLogFont.lfCharSet;
    if (c == 177 || c == 178) return 1;
    if (!m_pFaceTbl) return 0;
    const std::u16string face = font->FaceName();
    for (const CNxFontInfo& e : *m_pFaceTbl)
        if (e.m_nRTL && e.FaceName() == face) return 1;
    return 0;
}

}  // namespace ngxcore
