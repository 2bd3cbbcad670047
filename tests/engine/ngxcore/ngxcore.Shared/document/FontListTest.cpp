// The document's font catalogues over the font panel's face table, and the
// default-font setters.
#include "../fonts/objects/FixtureCatalogue.h"
#include "DocumentTestSupport.h"
#include "base/TextEncoding.h"
#include "fonts/NxFreeType.h"
#include "fonts/objects/FontPanel.h"
#include "fonts/objects/NxFontInfo.h"

#include <gtest/gtest.h>

using namespace ngxcore;
using document_test::EngineTest;

namespace {

using fixture::TableFace;

// A font panel registered as the engine registers it, whose face table holds
// a multi-byte face A, a single-byte face B, a symbol face S and the barcode
// OCR font, in that order of catalogue: B, S, OCR, A.
class FontListTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        panel = new CFontPanel;  // the panel list owns it from here
        Ngx::AddPanel(panel);
        *CFontPanel::m_pFaceTbl = {TableFace(u"B", 0), TableFace(u"S", 2), TableFace(u"TV-OCRB", 2),
                                   TableFace(u"A", 128)};
    }
    CFontPanel* panel = nullptr;
};

}  // namespace

TEST_F(EngineTest, DefaultFontsStayWithoutAFontPanel) {
    auto doc = NewDocument();
    const std::u16string before = doc->GetDefaultFontSB();
    doc->SetDefaultFontSB(u"DejaVu Serif");
    EXPECT_EQ(doc->GetDefaultFontSB(), before);
}

TEST_F(FontListTest, MultiByteFacesFirstSymbolsOnRequestAndNeverTheBarcodeFont) {
    auto doc = NewDocument();
    std::vector<std::u16string> list{u"stale"};
    doc->GetFontList(list, false);
    EXPECT_EQ(list, (std::vector<std::u16string>{u"A", u"B"}));
    doc->GetFontList(list, true);
    EXPECT_EQ(list, (std::vector<std::u16string>{u"A", u"B", u"S"}));
    doc->GetSymbolFont(list);
    EXPECT_EQ(list, std::vector<std::u16string>{u"S"});
    CFontPanel::m_pFaceTbl->clear();
    doc->GetFontList(list, true);
    EXPECT_TRUE(list.empty());
}

namespace {
// A catalogue of one single-byte and one multi-byte family.
void UseFixtureFamilies() {
    g_Fontfamily->Clear();
    g_Fontfamily->m_listSystem.push_back(
        fixture::Family("Beta Serif", fixture::kLatin, {{"Regular", 400, false}}));
    g_Fontfamily->m_listSystem.push_back(
        fixture::Family("Kana Gothic", fixture::kLatin | fixture::kJis, {{"Regular", 400, false}}));
    g_Fontfamily->m_bLoaded = true;
    // The panel's face table lists what the catalogue holds.
    *CFontPanel::m_pFaceTbl = {TableFace(u"Beta Serif", 0), TableFace(u"Kana Gothic", 128)};
}
}  // namespace

TEST_F(FontListTest, DefaultFontsChangeOnlyForAnInstalledFaceOfTheRightKind) {
    UseFixtureFamilies();
    auto doc = NewDocument();
    const std::u16string sb = doc->GetDefaultFontSB(), mb = doc->GetDefaultFontMB();
    doc->SetDefaultFontSB(u"No Such Face");
    doc->SetDefaultFontMB(u"Beta Serif");   // a single-byte face never becomes the multi-byte default
    doc->SetDefaultFontMB(u"Kana Gothic");  // nor anything on a single-byte system
    EXPECT_EQ(doc->GetDefaultFontSB(), sb);
    EXPECT_EQ(doc->GetDefaultFontMB(), mb);
    doc->SetDefaultFontSB(u"Beta Serif");
    EXPECT_EQ(doc->GetDefaultFontSB(), u"Beta Serif");
    CNxFontInfo font;
    panel->GetFontInfo(font);
    EXPECT_EQ(font.FaceName(), u"Beta Serif");
}

TEST_F(FontListTest, OnAMultiByteSystemTheMultiByteFaceGoesToItsOwnDefault) {
    UninitializeNgxCore();
    ASSERT_TRUE(InitializeNgxCore(1041, u"App", u"", u""));
    Ngx::AddPanel(panel = new CFontPanel);
    UseFixtureFamilies();
    auto doc = NewDocument();
    const std::u16string sb = doc->GetDefaultFontSB();
    doc->SetDefaultFontSB(u"Kana Gothic");
    EXPECT_EQ(doc->GetDefaultFontSB(), sb);
    doc->SetDefaultFontMB(u"Kana Gothic");
    EXPECT_EQ(doc->GetDefaultFontMB(), u"Kana Gothic");
    CNxFontInfo font;
    panel->GetMBFontInfo(font);
    EXPECT_EQ(font.FaceName(), u"Kana Gothic");
}
