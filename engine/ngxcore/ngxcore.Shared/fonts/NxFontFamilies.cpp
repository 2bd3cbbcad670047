/*
 * Builds and searches the catalogue of font families. Load empties it, scans the font folders
 * through FreeType and then takes in the system's fonts; faces with the same family name in one
 * list become styles of one NxFontFamily. Lookups go by family name, PostScript name or local
 * name, and resource families come before system ones. Local names are found through an index that
 * is rebuilt when the stamp of the lists no longer matches, so code that changes a list or a name
 * must make the stamp change. The lists own the families: pointers handed out end with the next
 * Clear or Load.
 */
#include "fonts/NxFontFamilies.h"

#include "base/StringU16.h"
#include "base/TextEncoding.h"
#include "document/Ngx.h"
#include "fonts/SfntTables.h"

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H

#include <dirent.h>
#include <strings.h>

#include <cstring>
#include <mutex>

namespace ngxcore {

// Exists from program start but stays empty until Load fills it.
std::unique_ptr<NxFontFamilies> g_Fontfamily = std::make_unique<NxFontFamilies>();
const char* const kColorEmojiFamily = "Noto Color Emoji";

namespace {

// A static inside a function is built on first use, so a source can be set even while other
// globals are still being initialised.
std::shared_ptr<NxSystemFontSource>& SourceSlot() {
    static std::shared_ptr<NxSystemFontSource> source;
    return source;
}

// Closing the library also destroys the faces still open in it, so an FtLibrary must outlive each
// FtFace made from it.
struct FtLibrary {
    FT_Library lib = nullptr;
    FtLibrary() { FT_Init_FreeType(&lib); }
    ~FtLibrary() {
        if (lib) FT_Done_FreeType(lib);
    }
};

// Closes the face on each way out of a scope, break and continue included.
struct FtFace {
    FT_Face face = nullptr;
    ~FtFace() {
        if (face) FT_Done_Face(face);
    }
};

bool NameHas(const char* name, const char* ext) {
    return strcasestr(name, ext) != nullptr;
}

// FreeType gives family and style names in ASCII only, every other
// character a '?': families named in another script would read alike
// ("????") and merge, as would the styles of one family, one face replacing
// the other's. Such a name is read from the name table instead, the
// typographic name first as FreeType takes it, in English where the table
// has it.
std::string NameOf(FT_Face face, const char* ascii, FT_UShort typographicId, FT_UShort legacyId) {
    const std::string name = ascii ? ascii : "";
    if (name.find('?') == std::string::npos) return name;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    // A typographic name in any language wins over a legacy one, even an English one, since the
    // second id is tried only when the first gives nothing.
    for (const FT_UShort nameId : {typographicId, legacyId}) {
        std::u16string found;
        for (FT_UInt i = 0; i < count; ++i) {
            // Windows records only (platform 3), with the Unicode or the symbol encoding; both
            // store UTF-16BE.
            FT_SfntName n;
            if (FT_Get_Sfnt_Name(face, i, &n) != 0 || n.platform_id != 3 || n.name_id != nameId ||
                (n.encoding_id != 1 && n.encoding_id != 0))
                continue;
            // The first readable name is kept until an English one (0x409) replaces it, which ends
            // the search.
            if (!found.empty() && n.language_id != 0x409) continue;
            std::u16string decoded = DecodeUtf16BE(n.string, n.string_len);
            if (decoded.empty()) continue;
            found = decoded;
            if (n.language_id == 0x409) break;
        }
        if (!found.empty()) return u16stringToString(found, 0);
    }
    return name;
}

// Platform 3 with encoding 0 is the Windows symbol character map.
bool HasSymbolCharMap(FT_Face face) {
    for (int i = 0; i < face->num_charmaps; ++i)
        if (face->charmaps[i]->platform_id == 3 && face->charmaps[i]->encoding_id == 0) return true;
    return false;
}

}  // namespace

void NxFontFamilies::SetSystemFontSource(std::shared_ptr<NxSystemFontSource> source) {
    SourceSlot() = std::move(source);
}

std::shared_ptr<NxSystemFontSource> NxFontFamilies::SystemFontSource() {
    return SourceSlot();
}

// Rebuilds both lists from scratch, so pointers taken from them earlier are dead afterwards. A
// folder that cannot be opened just adds no families, and the result is still true.
bool NxFontFamilies::Load(const std::string& folder1, const std::string& folder2) {
    ++m_generation;
    m_strFontDir = folder1;
    m_strExtFontDir = folder2;
    SetFontData();
    // Set after SetFontData, because Clear inside it resets the flag.
    m_bLoaded = true;
    return true;
}

void NxFontFamilies::SetFontData() {
    Clear();
    SetFontDatafromDir(m_strFontDir + "/", m_listResource, false);
    // An empty second folder must be skipped: with the slash added it would name the root
    // directory.
    if (!m_strExtFontDir.empty()) SetFontDatafromDir(m_strExtFontDir + "/", m_listResource, false);
    SetFontDatafromSystem(m_listSystem, m_listResource);
}

// The new generation keeps LocalNameEntries from using an index that points at the families
// destroyed here.
void NxFontFamilies::Clear() {
    ++m_generation;
    m_listResource.clear();
    m_listSystem.clear();
    m_bLoaded = false;
}

// Replaces what the caller's list held with plain pointers; the families stay owned by the
// catalogue.
int NxFontFamilies::GetResourceFontFamilies(std::list<NxFontFamily*>* families) const {
    if (!families) return 0;
    families->clear();
    for (const auto& f : m_listResource) families->push_back(f.get());
    return static_cast<int>(families->size());
}

int NxFontFamilies::GetSystemFontFamilies(std::list<NxFontFamily*>* families) const {
    if (!families) return 0;
    families->clear();
    for (const auto& f : m_listSystem) families->push_back(f.get());
    return static_cast<int>(families->size());
}

// Sums up the state the local-name index was built from. The generation covers reloads and scans,
// and LocalNameChanges covers renamed families. The sizes and the first and last families also
// reveal a list altered without a new generation; they could not do the job alone, as a new family
// may get a freed one's address.
NxFontFamilies::ListStamp NxFontFamilies::CurrentStamp() const {
    ListStamp s;
    s.generation = m_generation;
    s.localNameChanges = NxFontFamily::LocalNameChanges();
    s.resourceCount = m_listResource.size();
    s.systemCount = m_listSystem.size();
    if (!m_listResource.empty()) {
        s.ends[0] = m_listResource.front().get();
        s.ends[1] = m_listResource.back().get();
    }
    if (!m_listSystem.empty()) {
        s.ends[2] = m_listSystem.front().get();
        s.ends[3] = m_listSystem.back().get();
    }
    return s;
}

// Returns the families that answer to a local name, best first, or null when there are none. The
// order of the passes below is the priority: full names, then cut names, then names cut for
// vertical writing, with resource before system in each. The result is good only until the next
// rebuild.
const std::vector<NxFontFamilies::LocalNameEntry>* NxFontFamilies::LocalNameEntries(
    const std::u16string& localName) const {
    const ListStamp stamp = CurrentStamp();
    if (!(stamp == m_indexStamp)) {
        m_byLocalName.clear();
        for (const auto& f : m_listResource) m_byLocalName[f->m_strLocalName].push_back({f.get(), false});
        for (const auto& f : m_listSystem) m_byLocalName[f->m_strLocalName].push_back({f.get(), true});
        // A face name holds 31 units: a family whose local name is longer is
        // asked for by its cut name, after any family that carries that name.
        auto addCut = [this](const NxFontFamilyList& list, bool system) {
            // From 32 units on, a name no longer fits beside its terminator: one of 40 units is
            // also entered under its first 31.
            for (const auto& f : list)
                if (f->m_strLocalName.size() >= 32)
                    m_byLocalName[LocalNameAsFaceName(f->m_strLocalName)].push_back({f.get(), system});
        };
        addCut(m_listResource, false);
        addCut(m_listSystem, true);
        // A vertical-writing face name spends one unit on its "@": stripped
        // of it, a family of 31 units or more comes back one unit shorter
        // still. Those come last, so a family carrying that name wins.
        auto addVerticalCut = [this](const NxFontFamilyList& list, bool system) {
            // With 31 units the "@" makes 32, the cut leaves 31, and without the "@" the first 30
            // remain as the key.
            for (const auto& f : list)
                if (f->m_strLocalName.size() >= 31)
                    m_byLocalName[LocalNameAsFaceName(u"@" + f->m_strLocalName).substr(1)].push_back(
                        {f.get(), system});
        };
        addVerticalCut(m_listResource, false);
        addVerticalCut(m_listSystem, true);
        // Stored last, so an index left half built by an exception does not pass for a current
        // one.
        m_indexStamp = stamp;
    }
    const auto it = m_byLocalName.find(localName);
    return it == m_byLocalName.end() ? nullptr : &it->second;
}

const NxFontFamily* NxFontFamilies::FindLocalName(const std::u16string& localName) const {
    const std::vector<LocalNameEntry>* entries = LocalNameEntries(localName);
    // A list in the index has at least one entry, as keys are made only by adding one, so front()
    // needs no check for empty.
    return entries ? entries->front().family : nullptr;
}

// Visits the resource families before the system ones and stops at the first match, so a resource
// family hides a system family that fits equally well.
template <typename Match>
const NxFontFamily* NxFontFamilies::Find(Match match) const {
    for (const auto& f : m_listResource)
        if (match(*f)) return f.get();
    for (const auto& f : m_listSystem)
        if (match(*f)) return f.get();
    return nullptr;
}

// Compares full local names only; a cut name or one with a leading "@" does not match.
bool NxFontFamilies::IsResourceFont(const std::u16string& localName) const {
    for (const auto& f : m_listResource)
        if (f->m_strLocalName == localName) return true;
    return false;
}

// Looks in the given list alone, so a scan merges styles within that list and a family of the same
// name in the other one stays separate.
NxFontFamily* NxFontFamilies::GetFontData(const std::string& familyName, const NxFontFamilyList* families) {
    if (!families) return nullptr;
    for (const auto& f : *families)
        if (f->m_strFamilyName == familyName) return f.get();
    return nullptr;
}

// An unknown family gives an empty path and sets faceIndex to 0, as in the other overloads.
std::string NxFontFamilies::GetFontPath(const std::u16string& localName, const std::string& style,
                                        int& faceIndex) const {
    const NxFontFamily* f = FindLocalName(localName);
    if (!f) {
        faceIndex = 0;
        return {};
    }
    return f->GetFontPath(style, faceIndex);
}

std::string NxFontFamilies::GetFontPath(const std::string& familyName, const std::string& style,
                                        int& faceIndex) const {
    const NxFontFamily* f = Find([&](const NxFontFamily& x) { return x.m_strFamilyName == familyName; });
    if (!f) {
        faceIndex = 0;
        return {};
    }
    return f->GetFontPath(style, faceIndex);
}

std::string NxFontFamilies::GetFontPath(const std::string& familyName, long weight, bool italic,
                                        int& faceIndex, unsigned char pitchAndFamily) const {
    const NxFontFamily* f = Find([&](const NxFontFamily& x) { return x.m_strFamilyName == familyName; });
    if (!f) {
        faceIndex = 0;
        return {};
    }
    return f->GetFontPath(weight, italic, faceIndex, pitchAndFamily);
}

// Unlike the overload by style, this one does not settle for the first family of that name: one
// that lacks the script is passed over for the next entry, say a system family behind a resource
// family with the same local name.
std::string NxFontFamilies::GetFontPath(const std::u16string& localName, long weight, bool italic,
                                        int& faceIndex, unsigned char pitchAndFamily,
                                        unsigned short script) const {
    constexpr unsigned short kEmojiScript = 174;
    if (const std::vector<LocalNameEntry>* entries = LocalNameEntries(localName))
        for (const LocalNameEntry& e : *entries) {
            // Coverage bits say nothing of emoji: take a system family's first upright style.
            if (e.system && script == kEmojiScript) return e.family->GetFontPath(0, false, faceIndex, 0);
            if (e.family->IsScriptAvailable(script, ""))
                return e.family->GetFontPath(weight, italic, faceIndex, pitchAndFamily);
        }
    // Reached when the name is unknown or none of its families covers the script.
    faceIndex = 0;
    return {};
}

uint16_t NxFontFamilies::GetFsSection(const std::string& familyName, const std::string& style) const {
    const NxFontFamily* f = Find([&](const NxFontFamily& x) { return x.m_strFamilyName == familyName; });
    return f ? f->GetStyleSection(style) : 0;
}

bool NxFontFamilies::GetFont(const std::u16string& postScriptName, std::u16string& localName,
                             long& weight) const {
    // A font without a PostScript name leaves its entry empty, and an empty
    // face name (a file that lost it) must not take that font for its own.
    if (postScriptName.empty()) return false;
    const NxFontFamily* found = nullptr;
    std::string style;
    // Find returns only the family, so the match function also records which style carried the
    // name; the weight below depends on it.
    Find([&](const NxFontFamily& f) {
        for (const auto& [s, name] : f.m_mapPostScriptName) {
            if (name == postScriptName) {
                found = &f;
                style = s;
                return true;
            }
        }
        return false;
    });
    if (!found) return false;
    localName = found->m_strLocalName;
    weight = found->GetStyleWeight(style);
    return true;
}

// Matches name against the family's names in each language it lists, so a document that uses the
// English name finds a family whose local name is Japanese. The family must also have a style for
// the weight and slant, and that style must cover both script and charset. An empty result means
// no such family.
std::u16string NxFontFamilies::GetReplaceFont(const std::u16string& name, unsigned char charSet,
                                              unsigned short script, long weight, bool italic) const {
    const NxFontFamily* f = Find([&](const NxFontFamily& x) {
        const std::string style = x.GetStyleName(weight, italic);
        if (style.empty()) return false;
        if (!x.IsScriptAvailable(script, style) || !x.IsCodePageAvailable(charSet, style)) return false;
        for (const auto& [lang, local] : x.m_mapLocalNames)
            if (local == name) return true;
        return false;
    });
    return f ? f->m_strLocalName : std::u16string();
}

std::string NxFontFamilies::GetFamilyName(const std::u16string& localName) const {
    // A leading "@" marks the vertical-writing variant of a face name.
    const NxFontFamily* f = !localName.empty() && localName[0] == u'@' ? FindLocalName(localName.substr(1))
                                                                       : FindLocalName(localName);
    return f ? f->m_strFamilyName : std::string();
}

// Adds the faces of one folder to families; a face whose family is already listed becomes a style
// of it. folder must end with a slash, as file names are appended directly.
void NxFontFamilies::SetFontDatafromDir(const std::string& folder, NxFontFamilyList& families,
                                        bool withCollections) {
    ++m_generation;  // a family already listed may gain a style or a name
    FtLibrary ft;
    if (!ft.lib) return;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        const bool collection = NameHas(name, ".ttc");
        // Collections are left out unless the caller asks for them. The directory's own entries
        // "." and ".." fall out here too.
        if (!NameHas(name, ".ttf") && !NameHas(name, ".otf") && !(withCollections && collection)) continue;
        const std::string path = folder + name;
        // A collection is read face by face until FreeType refuses the next index; another file
        // stops after index 0. A file FreeType cannot open ends at once in the same way.
        for (FT_Long index = 0;; ++index) {
            FtFace f;
            if (FT_New_Face(ft.lib, path.c_str(), index, &f.face) != 0) break;
            auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f.face, FT_SFNT_OS2));
            // Weight, ranges and code pages come from the OS/2 table, so a face without one is not
            // listed.
            if (os2 && f.face->family_name) {
                // 0 for fixed width, 1 for proportional. PANOSE's fourth digit is the proportion,
                // where 9 means monospaced; version 0xFFFF marks a missing table, whose digits
                // mean nothing.
                const uint16_t pitch =
                    (FT_IS_FIXED_WIDTH(f.face) || (os2->version != 0xFFFF && os2->panose[3] == 9)) ? 0 : 1;
                uint64_t range1 = os2->ulUnicodeRange1;
                if ((range1 >> 28) & 1u) {
                    // Claimed Hangul Jamo without the syllables to show it.
                    if (FT_Get_Char_Index(f.face, 0xADB0) == 0) range1 &= ~(uint64_t(1) << 28);
                }
                uint64_t codePage1 = os2->ulCodePageRange1;
                const std::u16string postScript = GetMacName(f.face, 6);
                // Name ids 16 and 17 are the typographic family and style, 1 and 2 the legacy
                // ones.
                const std::string familyName = NameOf(f.face, f.face->family_name, 16, 1);
                const std::string style = NameOf(f.face, f.face->style_name, 17, 2);
                NxFontFamily* family = GetFontData(familyName, &families);
                if (!family) {
                    // The program's language comes first, then US English, and at the end the
                    // family name, used when the table offers nothing.
                    std::u16string local = GetName(f.face, 1, 1, static_cast<unsigned short>(Ngx::m_LangID));
                    if (local.empty()) local = GetName(f.face, 1, 1, 0x409);
                    if (local.empty()) local = GetName(f.face, 1, 0, 0x409);
                    // A font that claims no code page and no Unicode range but has a symbol map
                    // would seem to cover nothing; bit 31 of the first code page field marks it as
                    // a symbol font.
                    if (codePage1 == 0 && os2->ulCodePageRange2 == 0 && range1 == 0 &&
                        os2->ulUnicodeRange2 == 0 && os2->ulUnicodeRange3 == 0 && os2->ulUnicodeRange4 == 0 &&
                        HasSymbolCharMap(f.face))
                        codePage1 = 0x80000000u;
                    if (local.empty()) local = u8ToU16string(familyName.c_str());
                    auto created = std::make_unique<NxFontFamily>(familyName);
                    created->setLocalName(local);
                    // Taken before the move: the object itself stays where it is when the list
                    // takes over ownership.
                    family = created.get();
                    families.push_back(std::move(created));
                    GetNames(f.face, 1, 1, family->m_mapLocalNames);
                }
                // Passes the adjusted range1 and codePage1, not the raw fields of the table. The
                // index is kept beside the path because the faces of a collection share one file.
                family->setData(style, path, static_cast<int>(index), os2->fsSelection, os2->usWeightClass,
                                range1, os2->ulUnicodeRange2, os2->ulUnicodeRange3, os2->ulUnicodeRange4,
                                codePage1, os2->ulCodePageRange2, pitch, postScript, os2->usWidthClass);
            }
            if (!collection) break;
        }
    }
    closedir(dir);
}

// Gives the name as it reads once stored in a face name of 32 units, terminator included: up to 31
// units it is unchanged, beyond that it is cut.
std::u16string LocalNameAsFaceName(const std::u16string& localName) {
    if (localName.size() < 32) return localName;
    char16_t face[32];
    strcpy_u16(face, 32, localName.c_str());
    return std::u16string(face);
}

// Turns a weight on a scale centred on 0 into the usual 100 to 900. The limits rise and the first
// that holds decides: 0 gives 400, 0.3 gives 600, 0.4 gives 700, and anything above 0.6 gives 900.
long convertWeight(double w) {
    if (w <= -0.7) return 100;
    if (w <= -0.5) return 200;
    if (w <= -0.2) return 300;
    if (w <= 0.1) return 400;
    if (w <= 0.25) return 500;
    if (w <= 0.35) return 600;
    if (w <= 0.45) return 700;
    if (w <= 0.6) return 800;
    return 900;
}

}  // namespace ngxcore
