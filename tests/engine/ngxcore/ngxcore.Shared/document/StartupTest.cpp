// Engine start-up and shut-down, the document factory and the entry points.
#include "DocumentTestSupport.h"
#include "base/TextEncoding.h"
#include "document/NgxLocalRes.h"
#include "files/NxFolders.h"
#include "fonts/NxFreeType.h"

#include <gtest/gtest.h>

#include <json/json.h>
#include <unicode/putil.h>

#include <fstream>

#include <cstdio>
#include <memory>
#include <string>

using namespace ngxcore;

namespace {

// Checks the engine's global state through its public entry points: language, application name,
// string table, default fonts, documents, resource colours, printers and the ICU data folder. That
// state lives in globals and static members, so the fixture shuts the engine down before and after
// a test, and a test that starts it repeatedly must shut it down in between. Tests start the
// engine with a numeric language or a locale name, then read what start-up recorded. The font test
// also holds the chosen faces against the families that fc-list reports.
class StartupTest : public ::testing::Test {
protected:
    // This also runs when nothing was started, so shut-down has to accept an engine that is
    // already down.
    void SetUp() override { UninitializeNgxCore(); }
    void TearDown() override { UninitializeNgxCore(); }
};

std::string FcFamilies() {
    return document_test::Shell("fc-list : family");
}

// fc-list prints the families of a face separated by commas, one face a line.
bool FcListsFamily(const std::string& listing, const std::string& family) {
    // A hit counts only when it fills a whole name between separators or the ends of the listing.
    // Looking for "DejaVu Sans" in "DejaVu Sans Mono" hits at 0, but the character at 11 is a
    // space, so the search goes on from there.
    size_t at = 0;
    while ((at = listing.find(family, at)) != std::string::npos) {
        const bool startOk = at == 0 || listing[at - 1] == '\n' || listing[at - 1] == ',';
        const size_t end = at + family.size();
        const bool endOk = end == listing.size() || listing[end] == '\n' || listing[end] == ',';
        if (startOk && endOk) return true;
        at = end;
    }
    return false;
}

}  // namespace

TEST_F(StartupTest, LocaleNamesMapToLanguagesAndUnknownOnesToEnglish) {
    for (const char16_t* name : {u"en_US", u"xx_not_a_locale_at_all"}) {
        SCOPED_TRACE(std::string(name[0] == u'e' ? "en_US" : "unmappable"));
        ASSERT_TRUE(InitializeNgxCore(std::u16string(name), u"App", u"", u""));
        EXPECT_EQ(Ngx::m_LangID, 1033);
        // A start is refused while the engine runs, so without this the second name would fail its
        // assertion.
        UninitializeNgxCore();
    }
    ASSERT_TRUE(InitializeNgxCore(std::u16string(u"ja_JP"), u"App", u"", u""));
    EXPECT_EQ(Ngx::m_LangID, 1041);
}

TEST_F(StartupTest, RefusesLanguageZeroAndASecondStartUnchanged) {
    EXPECT_FALSE(InitializeNgxCore(0, u"Zero", u"", u""));
    EXPECT_FALSE(g_bInitNgx);

    ASSERT_TRUE(InitializeNgxCore(1033, u"First", u"", u""));
    EXPECT_FALSE(InitializeNgxCore(1041, u"Second", u"", u""));
    // The refused start must not have written its language or name before it gave up.
    EXPECT_EQ(Ngx::m_LangID, 1033);
    EXPECT_EQ(Ngx::m_ApplicationName, u"First");
    EXPECT_TRUE(g_bInitNgx);
}

TEST_F(StartupTest, StartsAgainAfterShutDownWithAFreshStringTable) {
    ASSERT_TRUE(InitializeNgxCore(1033, u"App", u"", u""));
    ASSERT_TRUE(g_NgxLocalRes);
    EXPECT_EQ(g_NgxLocalRes->LoadString(5952), "Page %d");
    UninitializeNgxCore();
    EXPECT_FALSE(g_bInitNgx);
    // The table goes away with the engine, so code has to fetch it through the global again after
    // a restart and not keep the old pointer.
    EXPECT_FALSE(g_NgxLocalRes);
    // Shut-down keeps what start-up recorded.
    EXPECT_EQ(Ngx::m_LangID, 1033);
    EXPECT_EQ(Ngx::m_ApplicationName, u"App");

    ASSERT_TRUE(InitializeNgxCore(1041, u"Again", u"", u""));
    ASSERT_TRUE(g_NgxLocalRes);
    EXPECT_EQ(g_NgxLocalRes->LoadString(5952), "Page %d");
    EXPECT_FALSE(Ngx::m_strFontPath.empty());
}

TEST_F(StartupTest, DefaultFontsFollowTheLanguageAndResolveToInstalledFamilies) {
    const struct {
        int32_t lang;
        std::u16string face;
    } cases[] = {
        {3076, u"蘋方-港"}, {1028, u"蘋方-繁"}, {1042, u"Apple SD Gothic Neo"},
        {2052, u"苹方-简"}, {4100, u"苹方-简"}, {1041, u"Noto Sans CJK JP"},  // the string table's text
    };
    const std::string families = FcFamilies();
    std::string fontsDir, dataDir, nxdDir, icuDir;
    GetResourceDir(fontsDir, dataDir, nxdDir, icuDir);
    Json::Value table;
    std::ifstream(fontsDir + "/FaceAliases.json") >> table;
    // A missing "aliases" member gives null here and fails the object check. The const reference
    // makes later lookups read-only: a face without aliases yields null, and the loop over its
    // targets runs zero times.
    const Json::Value& aliases = table["aliases"];
    ASSERT_TRUE(aliases.isObject());
    ASSERT_FALSE(families.empty()) << "fc-list gave nothing";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        ASSERT_TRUE(InitializeNgxCore(c.lang, u"App", u"", u""));
        // The first default face varies with the language, while the second is the same for all
        // the languages listed.
        EXPECT_EQ(NxFreeType::m_strDefFontJ, c.face);
        EXPECT_EQ(NxFreeType::m_strDefFontE, u"DejaVu Sans");
        // The face itself, or one of its alias targets, is an installed family.
        const std::string face = u16stringToString(c.face, 0);
        bool installed = FcListsFamily(families, face);
        for (const Json::Value& target : aliases[face])
            installed = installed || FcListsFamily(families, target.asString());
        EXPECT_TRUE(installed) << face;
        UninitializeNgxCore();
    }
}

TEST_F(StartupTest, CreateNgxGivesDocumentsOnlyWhileStarted) {
    EXPECT_EQ(CreateNgx(u"", 0), nullptr);
    ASSERT_TRUE(InitializeNgxCore(1033, u"App", u"", u""));
    EXPECT_NE(CreateNgx(u"", 0), nullptr);
    UninitializeNgxCore();
    EXPECT_EQ(CreateNgx(u"", 0), nullptr);
}

TEST_F(StartupTest, ResourceColoursIgnoreIndexesOutsideTheTable) {
    const uint32_t before[] = {Ngx::m_colorLinkText, Ngx::m_colorLinkParent, Ngx::m_colorLinkChild,
                               Ngx::m_colorLinkShadow, Ngx::m_colorDateText};
    SetResourceColor(static_cast<enumResColorType>(5), 0x123456);
    SetResourceColor(static_cast<enumResColorType>(-1), 0x123456);
    const uint32_t after[] = {Ngx::m_colorLinkText, Ngx::m_colorLinkParent, Ngx::m_colorLinkChild,
                              Ngx::m_colorLinkShadow, Ngx::m_colorDateText};
    // All five colours are compared, so a stray index that lands on a neighbouring colour is
    // noticed too.
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));
    SetResourceColor(ResColorDateText, 0x00ABCDEF);
    EXPECT_EQ(Ngx::m_colorDateText, 0x00ABCDEFu);
    // The colour is a static member, so it is put back for the tests that follow.
    SetResourceColor(ResColorDateText, before[4]);
}

TEST_F(StartupTest, PrinterEntryPointsSeeTheRegistry) {
    ASSERT_TRUE(InitializeNgxCore(1033, u"App", u"", u""));
    printer_test::UsePrinterFolder(document_test::FixturePrinters());
    const auto drivers = getSupportedPrinters();
    EXPECT_EQ(drivers.size(), 3u);
    EXPECT_EQ(getInstalledPrinters().size(), 3u);
    EXPECT_TRUE(AddPrinter(u"Second Tape", u"Nuvex TP-K", u"USB"));
    EXPECT_FALSE(AddPrinter(u"Nowhere", u"No Such Driver", u"USB"));
    // A new printer goes to the end of the list, and the one refused before it for its unknown
    // driver leaves no entry.
    EXPECT_EQ(getInstalledPrinters().back(), u"Second Tape");
    DeletePrinter(u"Second Tape");
    EXPECT_EQ(getInstalledPrinters().size(), 3u);
    ClearPrinter();
    EXPECT_TRUE(getInstalledPrinters().empty());
    GetPrinterList()->ResetForTesting();
}

TEST_F(StartupTest, UnicodeDataFolderIsTheEnginesOwn) {
    ASSERT_TRUE(InitializeNgxCore(1033, u"App", u"", u""));
    std::string fonts, data, nxd, icu;
    GetResourceDir(fonts, data, nxd, icu);
    // An empty folder must fail here, since it would otherwise equal an empty ICU directory below.
    ASSERT_FALSE(icu.empty());
    EXPECT_EQ(std::string(u_getDataDirectory()), icu);
}
