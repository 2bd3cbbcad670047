// A run whose face cannot show it, asked for in a style no family has for
// its script, gives way to the default face: the one in use, also once the
// default changed after the first such run was laid out. Kept from before,
// the old default took the run in every label made since, and the same
// label opened again, asking in another spelling of the style, took the
// new one: it printed otherwise.
#include "../document/DocumentTestSupport.h"
#include "../fonts/objects/FixtureCatalogue.h"
#include "fonts/NxFreeType.h"
#include "fonts/objects/FontPanel.h"
#include "fonts/objects/NxFontInfo.h"
#include "text/NxString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {
// Apart from the names of the other text tests built in one unit with these.
namespace default_face {

using namespace ngxcore;
using document_test::EngineTest;

using fixture::TableFace;

class DefaultFaceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Ngx::AddPanel(new CFontPanel);  // the panel list owns it from here
        // Latin families of one upright style each, and a Japanese one.
        g_Fontfamily->Clear();
        for (const char* name : {"Beta Serif", "Gamma Sans"})
            g_Fontfamily->m_listSystem.push_back(
                fixture::Family(name, fixture::kLatin, {{"Regular", 400, false}}));
        g_Fontfamily->m_listSystem.push_back(
            fixture::Family("Kana Gothic", fixture::kLatin | fixture::kJis, {{"Regular", 400, false}}));
        g_Fontfamily->m_bLoaded = true;
        *CFontPanel::m_pFaceTbl = {TableFace(u"Beta Serif", 0), TableFace(u"Gamma Sans", 0),
                                   TableFace(u"Kana Gothic", 128)};
    }
};

TEST_F(DefaultFaceTest, ARunItsFaceCannotShowTakesTheDefaultInUse) {
    auto doc = NewDocument();
    CNxString run;
    const std::u16string arabic = u"\u0645\u0631\u062D\u0628\u0627";
    run.assign(arabic.begin(), arabic.end());
    tag_SCRIPT_ITEM item{};
    item.a.word = 2;  // Arabic
    run.SetUniscribeParam(&item);
    // Italic Arabic, which no family has.
    tagLOGFONT asked{};
    std::copy_n(u"Kana Gothic", 11, asked.lfFaceName);
    asked.lfWeight = 400;
    asked.lfItalic = 1;
    asked.lfHeight = -240;
    for (const char16_t* face : {u"Beta Serif", u"Gamma Sans", u"Beta Serif"}) {
        SCOPED_TRACE(std::string(face, face + std::char_traits<char16_t>::length(face)));
        doc->SetDefaultFontSB(face);
        ASSERT_EQ(doc->GetDefaultFontSB(), face);
        EXPECT_EQ(std::u16string(run.ChosenLogFont(asked).lfFaceName), face);
    }
}

}  // namespace default_face
}  // namespace
