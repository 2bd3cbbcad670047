#pragma once
// One family of the installed-font catalogue: per style, where its face comes
// from and what the OS/2 table says of it.
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory_resource>
#include <string>

namespace ngxcore {

class NxFontFamily {
    // The style tables take their nodes from the family's own arena (a
    // family with one style fits the inline part), released with the
    // family: a catalogue holds hundreds of styles, twelve nodes each.
    alignas(std::max_align_t) std::byte m_inlineArena[1024];
    std::pmr::monotonic_buffer_resource m_arena{m_inlineArena, sizeof m_inlineArena};

public:
    template <typename Value>
    using StyleTable = std::pmr::map<std::string, Value>;

    explicit NxFontFamily(const std::string& familyName);
    virtual ~NxFontFamily() = default;
    NxFontFamily(const NxFontFamily&) = delete;
    NxFontFamily& operator=(const NxFontFamily&) = delete;

    void setData(const std::string& style, const std::string& path, int faceIndex, uint16_t fsSelection,
                 uint16_t weight, uint64_t unicodeRange1, uint64_t unicodeRange2, uint64_t unicodeRange3,
                 uint64_t unicodeRange4, uint64_t codePageRange1, uint64_t codePageRange2, uint16_t pitch,
                 const std::u16string& postScriptName);

    std::string GetFontPath(const std::string& style, int& faceIndex) const;
    std::string GetFontPath(long weight, bool italic, int& faceIndex, unsigned char pitchAndFamily) const;
    std::string GetStyleName(long weight, bool italic) const;
    long GetStyles(std::list<std::string>& styles) const;
    bool IsStyleAvailable(const std::string& style) const;
    uint16_t GetStyleSection(const std::string& style) const;
    uint16_t GetStyleWeight(const std::string& style) const;
    uint16_t GetPitch(const std::string& style) const;
    void setLocalName(const std::u16string& name) { m_strLocalName = name; }
    std::u16string getLocalName() const { return m_strLocalName; }
    std::u16string LocalName(int languageId) const;

    // Coverage from the stored OS/2 bits; an empty style means the first style.
    bool IsCodePageAvailable(unsigned char charSet, const std::string& style) const;
    bool IsScriptAvailable(unsigned short script, const std::string& style) const;

    std::string m_strFamilyName;
    std::u16string m_strLocalName;
    StyleTable<std::string> m_mapFilePath{&m_arena};
    StyleTable<uint16_t> m_mapFsSelection{&m_arena};
    StyleTable<uint16_t> m_mapWeight{&m_arena};
    StyleTable<uint16_t> m_mapPitch{&m_arena};
    StyleTable<std::u16string> m_mapPostScriptName{&m_arena};
    StyleTable<int32_t> m_mapFaceIndex{&m_arena};
    std::map<int32_t, std::u16string> m_mapLocalNames;
    StyleTable<uint64_t> m_mapUnicodeRange1{&m_arena}, m_mapUnicodeRange2{&m_arena}, m_mapUnicodeRange3{&m_arena},
        m_mapUnicodeRange4{&m_arena};
    StyleTable<uint64_t> m_mapCodePageRange1{&m_arena}, m_mapCodePageRange2{&m_arena};

private:
    // The first style, in style-name order, that the weight-and-slant rule takes.
    const std::string* ChooseStyle(long weight, bool italic, unsigned char pitchAndFamily,
                                   bool testPitch) const;
    std::string ResolveStyle(const std::string& style) const;
    bool NameContains(const char* text) const { return m_strFamilyName.find(text) != std::string::npos; }
};

}  // namespace ngxcore
