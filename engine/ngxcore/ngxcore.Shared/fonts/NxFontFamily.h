#pragma once
// One family of the installed-font catalogue: per style, where its face comes
// from and what the OS/2 table says of it.
#include <cstdint>
#include <list>
#include <map>
#include <memory_resource>
#include <string>
#include <vector>

namespace ngxcore {

class NxFontFamily {
    // The style tables take their nodes from the family's own arena,
    // released with the family: a catalogue holds hundreds of styles, twelve
    // nodes each.
    std::pmr::monotonic_buffer_resource m_arena{1024};

public:
    // One per-style table: an ordered map by style name. `setData` only
    // notes the style; the tables are filled, in the order the styles came,
    // the first time any of them is read, so a catalogue start builds none
    // of them for the hundreds of families nobody asks about.
    template <typename Value>
    class StyleTable {
    public:
        using Map = std::pmr::map<std::string, Value>;
        using iterator = typename Map::iterator;
        using const_iterator = typename Map::const_iterator;

        explicit StyleTable(NxFontFamily* family) : m_family(family), m_map(&family->m_arena) {}
        StyleTable(const StyleTable&) = delete;
        StyleTable& operator=(const StyleTable&) = delete;

        iterator begin() { return Filled().begin(); }
        iterator end() { return Filled().end(); }
        const_iterator begin() const { return Filled().begin(); }
        const_iterator end() const { return Filled().end(); }
        iterator find(const std::string& style) { return Filled().find(style); }
        const_iterator find(const std::string& style) const { return Filled().find(style); }
        size_t count(const std::string& style) const { return Filled().count(style); }
        size_t size() const { return Filled().size(); }
        bool empty() const { return Filled().empty(); }
        Value& at(const std::string& style) { return Filled().at(style); }
        const Value& at(const std::string& style) const { return Filled().at(style); }
        Value& operator[](const std::string& style) { return Filled()[style]; }

    private:
        friend class NxFontFamily;
        Map& Filled() const {
            m_family->FillStyleTables();
            return m_map;
        }

        const NxFontFamily* m_family;
        mutable Map m_map;
    };

    explicit NxFontFamily(const std::string& familyName);
    virtual ~NxFontFamily() = default;
    NxFontFamily(const NxFontFamily&) = delete;
    NxFontFamily& operator=(const NxFontFamily&) = delete;

    void setData(const std::string& style, const std::string& path, int faceIndex, uint16_t fsSelection,
                 uint16_t weight, uint64_t unicodeRange1, uint64_t unicodeRange2, uint64_t unicodeRange3,
                 uint64_t unicodeRange4, uint64_t codePageRange1, uint64_t codePageRange2, uint16_t pitch,
                 const std::u16string& postScriptName, uint16_t widthClass = kNormalWidth);

    std::string GetFontPath(const std::string& style, int& faceIndex) const;
    std::string GetFontPath(long weight, bool italic, int& faceIndex, unsigned char pitchAndFamily) const;
    std::string GetStyleName(long weight, bool italic) const;
    long GetStyles(std::list<std::string>& styles) const;
    bool IsStyleAvailable(const std::string& style) const;
    uint16_t GetStyleSection(const std::string& style) const;
    uint16_t GetStyleWeight(const std::string& style) const;
    uint16_t GetPitch(const std::string& style) const;
    // Every rename is counted, so that the catalogue's indexes by local name
    // can tell that a family listed in them now answers to another name.
    void setLocalName(const std::u16string& name) {
        m_strLocalName = name;
        ++s_localNameChanges;
    }
    static uint64_t LocalNameChanges() { return s_localNameChanges; }
    std::u16string getLocalName() const { return m_strLocalName; }
    std::u16string LocalName(int languageId) const;

    // Coverage from the stored OS/2 bits; an empty style means the first style.
    bool IsCodePageAvailable(unsigned char charSet, const std::string& style) const;
    bool IsScriptAvailable(unsigned short script, const std::string& style) const;

    // OS/2 usWidthClass of a face of normal width; 0 (not set) counts as normal.
    static constexpr uint16_t kNormalWidth = 5;

    std::string m_strFamilyName;
    std::u16string m_strLocalName;
    StyleTable<std::string> m_mapFilePath{this};
    StyleTable<uint16_t> m_mapFsSelection{this};
    StyleTable<uint16_t> m_mapWeight{this};
    StyleTable<uint16_t> m_mapPitch{this};
    StyleTable<uint16_t> m_mapWidthClass{this};
    StyleTable<std::u16string> m_mapPostScriptName{this};
    StyleTable<int32_t> m_mapFaceIndex{this};
    std::map<int32_t, std::u16string> m_mapLocalNames;
    StyleTable<uint64_t> m_mapUnicodeRange1{this}, m_mapUnicodeRange2{this}, m_mapUnicodeRange3{this},
        m_mapUnicodeRange4{this};
    StyleTable<uint64_t> m_mapCodePageRange1{this}, m_mapCodePageRange2{this};

private:
    static inline uint64_t s_localNameChanges = 0;

    // What setData was given, waiting for the tables to be read.
    struct StyleData {
        std::string style, path;
        int32_t faceIndex;
        uint16_t fsSelection, weight, pitch, widthClass;
        uint64_t unicodeRange[4], codePageRange[2];
        std::u16string postScriptName;
    };
    mutable std::vector<StyleData> m_pendingStyles;
    void FillStyleTables() const;

    // The first style, in style-name order, that the weight-and-slant rule takes.
    const std::string* ChooseStyle(long weight, bool italic, unsigned char pitchAndFamily,
                                   bool testPitch) const;
    std::string ResolveStyle(const std::string& style) const;
    bool NameContains(const char* text) const { return m_strFamilyName.find(text) != std::string::npos; }
};

}  // namespace ngxcore
