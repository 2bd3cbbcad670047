#pragma once
// A font the operating system offers, as the catalogue sees it: names, traits,
// supported languages and raw tables. The platform back end implements it
// (fontconfig and the font files); the catalogue's system loader, the name
// readers and the in-memory font file build on nothing else.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ngxcore {

// The names are held by the font and handed out by reference: the catalogue
// reads several of every installed font on each start.
class NxSystemFont {
public:
    // Symbolic trait bits.
    static constexpr uint32_t kTraitItalic = 1u << 0;
    static constexpr uint32_t kTraitBold = 1u << 1;
    static constexpr uint32_t kTraitMonoSpace = 1u << 10;

    virtual ~NxSystemFont() = default;
    virtual const std::string& FamilyName() const = 0;          // UTF-8
    virtual const std::string& FullName() const = 0;            // UTF-8, unique per face
    virtual const std::string& LocalizedStyleName() const = 0;  // UTF-8
    virtual const std::string& StyleAttribute() const = 0;      // UTF-8, may be empty
    virtual const std::string& PostScriptName() const = 0;      // UTF-8
    virtual std::vector<std::string> SupportedLanguages() const = 0;
    virtual uint32_t SymbolicTraits() const = 0;
    // The weight trait, -1.0 (thinnest) to 1.0 (heaviest); false when unknown.
    virtual bool WeightTrait(double& weight) const = 0;
    virtual std::vector<uint32_t> TableTags() const = 0;
    virtual bool CopyTable(uint32_t tag, std::vector<uint8_t>& bytes) const = 0;
    // A name table holding at least every Windows-platform record of nameId;
    // the back end may serve one cut down to just those (from its cache).
    virtual bool CopyNameRecords(uint16_t nameId, std::vector<uint8_t>& table) const {
        (void)nameId;
        return CopyTable(0x6E616D65u /* 'name' */, table);
    }
    // Where the face lives, for opening it with FreeType: the file and face index.
    virtual const std::string& FilePath() const = 0;
    virtual int FaceIndex() const = 0;
};

class NxSystemFontSource {
public:
    virtual ~NxSystemFontSource() = default;
    // Every font, in the system's order; empty when the system offers none.
    virtual std::vector<std::unique_ptr<NxSystemFont>> AvailableFonts() = 0;
    virtual std::unique_ptr<NxSystemFont> FontWithFullName(const std::string& fullName) = 0;
};

}  // namespace ngxcore
