/*
 * Builds a font catalogue in memory and wraps it in a test fixture that swaps it in for the
 * process-wide font state. Family() turns a name, code-page bits and a list of styles into one
 * family, Fill() puts such families into the two lists of g_Fontfamily, and Use() sets language,
 * default faces and string table around them. That state is static, so it is shared by all panels
 * and font objects in the process, and Use() clears it before it sets it. A panel that is to see a
 * new setup must therefore be created or enumerated after Use(). Face() and StyleName() turn
 * descriptor fields into strings that tests can compare.
 */
#pragma once
// A small catalogue of made-up families in place of the installed fonts, so
// that enumeration, style choice and substitution are seen on known data.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "document/Ngx.h"
#include "document/NgxLocalRes.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/NxFreeType.h"
#include "fonts/objects/FontObj.h"
#include "fonts/objects/FontPanel.h"
#include "fonts/objects/NxFontInfo.h"

namespace fixture {

using namespace ngxcore;

// Code-page bits of the OS/2 table.
constexpr uint64_t kLatin = 1u << 0, kHebrew = 1u << 5, kJis = 1u << 17, kGb = 1u << 18, kHangul = 1u << 19;

// An entry of the font panel's face table: a face name and its character set.
inline CNxFontInfo TableFace(const std::u16string& name, uint8_t charSet) {
    CNxFontInfo f;
    f.SetFaceName(name);
    f.elfLogFont.lfCharSet = charSet;
    return f;
}

struct Style {
    const char* name;
    uint16_t weight;
    bool italic;
};

// The family gets the same text as its name and as its 0x409 local name. Each style also gets a
// PostScript name joined from family and style, so "Gamma" with "Heavy" answers to "Gamma-Heavy".
// The path is a label for comparing lookups, and the styles of one family share it.
inline std::unique_ptr<NxFontFamily> Family(const char* name, uint64_t codePages, std::vector<Style> styles) {
    auto f = std::make_unique<NxFontFamily>(name);
    std::u16string local;
    // Widens char by char, which is right for ASCII names alone.
    for (const char* c = name; *c; ++c) local.push_back(char16_t(*c));
    f->setLocalName(local);
    f->m_mapLocalNames[0x409] = local;
    for (const Style& s : styles)
        f->setData(s.name, std::string("/fixture/") + name + ".otf", 0, s.italic ? 1 : 0, s.weight, 0, 0, 0,
                   0, codePages, 0, 1,
                   local + u"-" + std::u16string(s.name, s.name + std::char_traits<char>::length(s.name)));
    return f;
}

// Replaces the local names after the family is built, so path and PostScript names still come from
// the narrow name.
inline std::unique_ptr<NxFontFamily> Family(const char16_t* local, const char* name, uint64_t codePages,
                                            std::vector<Style> styles) {
    auto f = Family(name, codePages, std::move(styles));
    f->setLocalName(local);
    f->m_mapLocalNames[0x409] = local;
    return f;
}

// The catalogue, the engine language, the default faces and the string
// table set up for one test, and everything put back after it.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override { Use(0x409); }

    // Runs before a setup as well as after a test, since Use() calls it first, so it must work on
    // state that is already empty.
    void TearDown() override {
        Ngx::m_panels.Clear();
        CFontObj::m_pFontPanel = nullptr;
        CFontPanel::m_pFaceTbl.reset();
        CFontPanel::nFontPanelCount = 0;
        CFontPanel::IsDBCSSystem = 0;
        CFontPanel::m_ci = CPINFOEX{};
        CNxFontInfo::MBCharSetTbl.clear();
        g_Fontfamily->Clear();
        g_NgxLocalRes.reset();
        Ngx::m_LangID = 0;
        Ngx::m_bChangeToInstalledFont = false;
        NxFreeType::m_strDefFontE.clear();
        NxFreeType::m_strDefFontJ.clear();
    }

    // The families every test sees, resource families first.
    static void Fill(bool withEastAsian) {
        // Starts from empty lists, so that filling twice does not double the families.
        g_Fontfamily->Clear();
        auto& r = g_Fontfamily->m_listResource;
        auto& s = g_Fontfamily->m_listSystem;
        r.push_back(Family("Beta Serif", kLatin,
                           {{"Regular", 400, false}, {"Bold", 700, false}, {"Black", 900, false}}));
        r.push_back(Family("NX Frame 1", kLatin, {{"Regular", 400, false}}));
        s.push_back(Family("Alpha Sans", kLatin | kHebrew, {{"Regular", 400, false}, {"Bold", 700, false}}));
        // Gamma and Delta have no 400 weight, which makes the choice of a regular style a real
        // decision.
        s.push_back(Family("Gamma", kLatin, {{"Light", 300, false}, {"Heavy", 800, false}}));
        s.push_back(Family("Delta", kLatin, {{"Light", 300, false}, {"Medium", 500, false}}));
        s.push_back(Family("Epsilon", kLatin, {{"Italic", 400, true}}));
        s.push_back(Family("@Vertical", kLatin, {{"Regular", 400, false}}));
        s.push_back(Family("TV Face A", kLatin, {{"Regular", 400, false}}));
        s.push_back(Family("zeta lower", kLatin, {{"Regular", 400, false}}));
        s.push_back(Family("DejaVu Sans", kLatin, {{"Book", 400, false}, {"Bold", 700, false}}));
        if (withEastAsian) {
            // The order of these four matters: default multi-byte faces are chosen by which family
            // is met first.
            s.push_back(
                Family("Kana Gothic", kLatin | kJis, {{"Regular", 400, false}, {"Bold", 700, false}}));
            s.push_back(Family("Kana Mincho", kJis, {{"Regular", 400, false}}));
            s.push_back(Family("Han Two", kJis | kGb, {{"Regular", 400, false}}));
            s.push_back(Family("Hangul Sans", kHangul, {{"Regular", 400, false}}));
        }
        g_Fontfamily->m_bLoaded = true;
    }

    // language: the engine language; defaultMB: the name of string 3304.
    void Use(int language, bool withEastAsian = true, const char* defaultMB = "Kana Mincho") {
        // This call is virtual, so a derived fixture's TearDown() runs here too and drops whatever
        // that fixture releases there.
        TearDown();
        Ngx::m_LangID = language;
        Fill(withEastAsian);
        // Both names are set even when the East Asian families are left out; "Kana Mincho" then
        // names a family the catalogue lacks.
        NxFreeType::m_strDefFontE = u"Alpha Sans";
        NxFreeType::m_strDefFontJ = u"Kana Mincho";
        g_NgxLocalRes = std::make_unique<NgxLocalRes>();
        // The name is pasted into JSON unescaped, so it must hold no quote or backslash.
        std::istringstream strings(std::string("{\"IDS_FONT_DEFFONTNAME_MB\": \"") + defaultMB + "\"}");
        g_NgxLocalRes->initStringResource(strings);
    }
};

inline std::u16string Face(const CNxFontInfo& f) {
    return f.FaceName();
}

inline std::u16string StyleName(const CNxFontInfo& f) {
    // Stops at 32 units as well as at a null, so a style name that fills its array is not read
    // past the end.
    size_t n = 0;
    while (n < 32 && f.elfStyle[n]) ++n;
    return std::u16string(f.elfStyle, n);
}

}  // namespace fixture
