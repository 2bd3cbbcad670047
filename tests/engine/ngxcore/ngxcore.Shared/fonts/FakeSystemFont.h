/*
 * Builds big-endian 'name' and OS/2 tables in memory and serves them, with plain settable fields,
 * through the system font interfaces. A test fills a FakeSystemFont, adds tables, and then either
 * passes it straight to the code under test or puts a copy into FakeSource::fonts. AvailableFonts
 * clones that list at each call, so the fonts have to be in place before the loader asks for them.
 */
#pragma once
// A system font made of given names, traits and tables, for the loader's rules.
#include "fonts/NxSystemFont.h"
#include "fonts/SfntTables.h"

#include <map>

namespace fonttest {

struct NameEntry {
    uint16_t platform, encoding, language, nameId;
    std::u16string text;
};

// A 'name' table with the entries given, strings stored as UTF-16BE.
inline std::vector<uint8_t> MakeNameTable(const std::vector<NameEntry>& entries) {
    std::vector<uint8_t> t;
    auto u16 = [&](uint16_t v) {
        t.push_back(static_cast<uint8_t>(v >> 8));
        t.push_back(static_cast<uint8_t>(v));
    };
    u16(0);
    u16(static_cast<uint16_t>(entries.size()));
    // Where the strings start: a 6-byte header and 12 bytes for each record, so two entries give
    // 30.
    u16(static_cast<uint16_t>(6 + 12 * entries.size()));
    std::vector<uint8_t> storage;
    for (const auto& e : entries) {
        u16(e.platform);
        u16(e.encoding);
        u16(e.language);
        u16(e.nameId);
        u16(static_cast<uint16_t>(2 * e.text.size()));
        // Offsets count from the start of the string storage, so this one is taken before the
        // entry's own bytes are appended.
        u16(static_cast<uint16_t>(storage.size()));
        for (char16_t c : e.text) {
            storage.push_back(static_cast<uint8_t>(c >> 8));
            storage.push_back(static_cast<uint8_t>(c));
        }
    }
    t.insert(t.end(), storage.begin(), storage.end());
    return t;
}

// Fields not written here stay 0, among them the width class at byte 6, which a test has to patch
// in itself.
inline std::vector<uint8_t> MakeOS2(uint16_t weight, uint16_t fsSelection, uint32_t r1 = 0, uint32_t r2 = 0,
                                    uint32_t cp1 = 0) {
    std::vector<uint8_t> t(96, 0);
    auto put16 = [&](size_t at, uint16_t v) {
        t[at] = static_cast<uint8_t>(v >> 8);
        t[at + 1] = static_cast<uint8_t>(v);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, static_cast<uint16_t>(v >> 16));
        put16(at + 2, static_cast<uint16_t>(v));
    };
    put16(0, 4);
    put16(4, weight);
    put32(42, r1);
    put32(46, r2);
    put16(62, fsSelection);
    put32(78, cp1);
    return t;
}

class FakeSystemFont : public ngxcore::NxSystemFont {
public:
    std::string family, fullName, style = "Regular", styleAttribute, postScript, filePath;
    std::vector<std::string> languages;
    uint32_t traits = 0;
    bool hasWeightTrait = false;
    double weightTrait = 0;
    std::vector<uint32_t> tags;
    std::map<uint32_t, std::vector<uint8_t>> tables;

    // TableTags reports tags in the order they were added. Adding a tag twice lists it twice,
    // while the map keeps just the later bytes.
    void AddTable(uint32_t tag, std::vector<uint8_t> bytes) {
        tags.push_back(tag);
        tables[tag] = std::move(bytes);
    }

    const std::string& FamilyName() const override { return family; }
    const std::string& FullName() const override { return fullName; }
    const std::string& LocalizedStyleName() const override { return style; }
    const std::string& StyleAttribute() const override { return styleAttribute; }
    const std::string& PostScriptName() const override { return postScript; }
    std::vector<std::string> SupportedLanguages() const override { return languages; }
    uint32_t SymbolicTraits() const override { return traits; }
    // The output is written even when the result is false, so a caller has to go by the result.
    bool WeightTrait(double& w) const override {
        w = weightTrait;
        return hasWeightTrait;
    }
    std::vector<uint32_t> TableTags() const override { return tags; }
    // A table added with no bytes still counts as present: the result is true and the output
    // empty. For an absent tag the output is left as it was.
    bool CopyTable(uint32_t tag, std::vector<uint8_t>& bytes) const override {
        const auto it = tables.find(tag);
        if (it == tables.end()) return false;
        bytes = it->second;
        return true;
    }
    const std::string& FilePath() const override { return filePath; }
    int FaceIndex() const override { return 0; }
};

class FakeSource : public ngxcore::NxSystemFontSource {
public:
    std::vector<FakeSystemFont> fonts;
    // The caller owns the clones, so nothing it does to them reaches the fonts listed here.
    std::vector<std::unique_ptr<ngxcore::NxSystemFont>> AvailableFonts() override {
        std::vector<std::unique_ptr<ngxcore::NxSystemFont>> out;
        for (const auto& f : fonts) out.push_back(std::make_unique<FakeSystemFont>(f));
        return out;
    }
    std::unique_ptr<ngxcore::NxSystemFont> FontWithFullName(const std::string&) override { return nullptr; }
};

}  // namespace fonttest
