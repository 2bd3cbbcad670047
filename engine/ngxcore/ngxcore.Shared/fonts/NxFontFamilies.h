#pragma once
// The installed-font catalogue: the fonts of the engine's font folders
// (resource fonts, which win) and the fonts the system offers, grouped into
// families, with the searches face lookup, substitution and enumeration ask.
#include "fonts/NxFontFamily.h"
#include "fonts/NxSystemFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ngxcore {

using NxFontFamilyList = std::list<std::unique_ptr<NxFontFamily>>;

class NxFontFamilies {
public:
    NxFontFamilies() = default;
    virtual ~NxFontFamilies() { Clear(); }

    bool Load(const std::string& folder1, const std::string& folder2);
    void SetFontData();
    void Clear();
    bool IsLoad() const { return m_bLoaded; }

    int GetResourceFontFamilies(std::list<NxFontFamily*>* families) const;
    int GetSystemFontFamilies(std::list<NxFontFamily*>* families) const;
    void SetSystemFontFamilies(NxFontFamilyList& families) {
        ++m_generation;
        m_listSystem.swap(families);
    }

    bool IsResourceFont(const std::u16string& localName) const;
    static NxFontFamily* GetFontData(const std::string& familyName, const NxFontFamilyList* families);
    std::string GetFontPath(const std::u16string& localName, const std::string& style, int& faceIndex) const;
    std::string GetFontPath(const std::string& familyName, const std::string& style, int& faceIndex) const;
    std::string GetFontPath(const std::string& familyName, long weight, bool italic, int& faceIndex,
                            unsigned char pitchAndFamily) const;
    std::string GetFontPath(const std::u16string& localName, long weight, bool italic, int& faceIndex,
                            unsigned char pitchAndFamily, unsigned short script) const;
    uint16_t GetFsSection(const std::string& familyName, const std::string& style) const;
    bool GetFont(const std::u16string& postScriptName, std::u16string& localName, long& weight) const;
    std::u16string GetReplaceFont(const std::u16string& name, unsigned char charSet, unsigned short script,
                                  long weight, bool italic) const;
    std::string GetFamilyName(const std::u16string& localName) const;
    // The first family of that local name, resource fonts first; null for none.
    const NxFontFamily* FindLocalName(const std::u16string& localName) const;

    void SetFontDatafromDir(const std::string& folder, NxFontFamilyList& families, bool withCollections);
    void SetFontDatafromSystem(NxFontFamilyList& systemFamilies, const NxFontFamilyList& resourceFamilies);

    // Names from a face's 'name' table.
    static std::u16string GetName(FT_Face face, unsigned short nameId, unsigned short encodingId,
                                  unsigned short languageId);
    static std::u16string GetName(const NxSystemFont& font, unsigned short nameId, unsigned short encodingId,
                                  unsigned short languageId);
    static std::u16string GetMacName(FT_Face face, unsigned short nameId);
    static std::u16string GetMacName(const NxSystemFont& font, unsigned short nameId);

    // An OpenType file in memory made of a system font's tables (malloc'ed,
    // the caller frees it); its size, 0 for no font.
    static int FontDataForCtFont(const NxSystemFont* font, unsigned char*& data);
    // The same without the synthetic OS/2 table for fonts that lack one.
    static int FontDataForCGFont(const NxSystemFont* font, unsigned char*& data);

    // Where system fonts come from; the platform back end installs it.
    static void SetSystemFontSource(std::shared_ptr<NxSystemFontSource> source);
    static std::shared_ptr<NxSystemFontSource> SystemFontSource();

    NxFontFamilyList m_listResource;
    NxFontFamilyList m_listSystem;
    std::string m_strFontDir;
    std::string m_strExtFontDir;
    bool m_bLoaded = false;

    // The shape of the family lists: equal stamps mean nothing was loaded,
    // cleared or swapped in between, so answers drawn from them still hold.
    struct ListStamp {
        uint64_t generation = ~uint64_t(0);
        uint64_t localNameChanges = 0;
        size_t resourceCount = 0, systemCount = 0;
        const void* ends[4] = {};
        bool operator==(const ListStamp&) const = default;
    };
    ListStamp CurrentStamp() const;

private:
    template <typename Match>
    const NxFontFamily* Find(Match match) const;

    // Families by local name, in search order (resource fonts, then system
    // fonts): text drawing asks for the same few names again and again, and a
    // walk of a few hundred families per call costs more than the drawing.
    // The lists are public, so the index is rebuilt whenever their shape or
    // the load generation differs from when it was made.
    struct LocalNameEntry {
        const NxFontFamily* family;
        bool system;
    };
    const std::vector<LocalNameEntry>* LocalNameEntries(const std::u16string& localName) const;

    uint64_t m_generation = 0;
    mutable ListStamp m_indexStamp;
    // Hashed even when only a handful of families are installed, where the
    // standard hash of a string would compare every key instead.
    struct NameHash {
        size_t operator()(const std::u16string& s) const { return std::hash<std::u16string_view>{}(s); }
    };
    mutable std::unordered_map<std::u16string, std::vector<LocalNameEntry>, NameHash> m_byLocalName;
};

int GetNames(FT_Face face, unsigned short nameId, unsigned short encodingId,
             std::map<int, std::u16string>& names);
void GetNames(const NxSystemFont& font, unsigned short nameId, unsigned short encodingId,
              std::map<int, std::u16string>& names);

// A local name as the 32-unit face name of a font description holds it:
// a longer one is cut there, and the catalogue finds its family by the cut
// name too, so that a family with a long name can be chosen and drawn.
std::u16string LocalNameAsFaceName(const std::u16string& localName);

// A weight trait (-1.0 to 1.0) as an OS/2 weight class.
long convertWeight(double weightTrait);

// The 100-byte OS/2 table of a font that has none: weight, style bits and
// vertical metrics from the font's traits and 'hhea' table.
void MakeDummyOS2Table(const NxSystemFont& font, uint8_t table[100]);

// The system's colour emoji family keeps its own family name as local name.
extern const char* const kColorEmojiFamily;

extern std::unique_ptr<NxFontFamilies> g_Fontfamily;

}  // namespace ngxcore
