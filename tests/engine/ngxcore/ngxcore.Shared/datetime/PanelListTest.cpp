// The engine-wide panel list with the date/time and calendar panels in it.
#include "objects/NxPanelList.h"

#include <gtest/gtest.h>

#include "DateTimeTestSupport.h"
#include "datetime/CalendarObj.h"
#include "datetime/DateTimeObj.h"
#include "datetime/DateTimePanel.h"
#include "document/Ngx.h"
#include "fonts/objects/FontObj.h"

namespace ngxcore {
namespace {

// These tests cover the list that finds settings panels by their type, and the way date/time and
// calendar objects depend on it. Asking an object for its panel creates a shared one and registers
// it in Ngx::m_panels; new objects then start from its values. Clearing the list deletes the
// panels and must also reset the static pointers to them. Font defaults set on a document have to
// reach a panel that already exists.
class PanelList : public datetime_test::DateTimeTest {};

TEST_F(PanelList, ExactClassesOnlyAndOneRemoveTakesEveryEntry) {
    CNxPanelList list;
    EXPECT_EQ(list.GetPanel(typeid(CFontPanel)), nullptr);
    auto* dateTime = new CDateTimePanel(0);
    auto* font = new CFontPanel;
    list.Add(dateTime);
    EXPECT_EQ(list.GetPanel(typeid(CFontPanel)), nullptr) << "a derived panel is no font panel";
    list.Add(font);
    // Registered a second time with another panel in between, so the single Remove below has to
    // find entries that are not adjacent.
    list.Add(dateTime);
    EXPECT_EQ(list.GetPanel(typeid(CFontPanel)), font);
    EXPECT_EQ(list.GetPanel(typeid(CDateTimePanel)), dateTime);
    list.Remove(dateTime);
    EXPECT_EQ(list.GetPanel(typeid(CDateTimePanel)), nullptr);
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    // Clear deletes what the list still holds, which is the font panel. This one was taken out
    // before, so the test has to delete it.
    delete dateTime;

    // A panel registered twice is deleted once by the clearing.
    auto* twice = new CFontPanel;
    list.Add(twice);
    list.Add(twice);
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(PanelList, ClearMakesTheNextRequestBuildFreshDefaults) {
    // The temporary object is gone after this statement while the panel lives on, because the list
    // owns it and not the object.
    auto* first = dynamic_cast<CDateTimePanel*>(CDateTimeObj().GetPanel());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_DateTimeDraw.m_nFormat, 18736);
    EXPECT_EQ(Ngx::m_panels.GetPanel(typeid(CDateTimePanel)), first);
    // Moves the shared default away from 18736, so finding 18736 again after the clearing proves
    // that a new panel was built.
    first->m_DateTimeDraw.m_nFormat = 18720;
    auto* calendar = dynamic_cast<CCalendarPanel*>(CCalendarObj().GetPanel());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->m_DateTimeDraw.m_colorPublicHolidays.m_rgbColor, 0x00FF00u);

    // From here on first and calendar point to deleted panels and must not be used. The new panel
    // is not compared with the old address either, since the allocator may hand out the same one
    // again.
    Ngx::m_panels.Clear();
    EXPECT_EQ(CDateTimeObj::m_pDateTimePanel, nullptr);
    EXPECT_EQ(CCalendarObj::m_pCalendarPanel, nullptr);
    CDateTimeObj fresh;
    EXPECT_EQ(fresh.m_DateTimeDraw.m_nFormat, 18736);
    auto* again = dynamic_cast<CDateTimePanel*>(fresh.GetPanel());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Ngx::m_panels.GetPanel(typeid(CDateTimePanel)), again);
}

// A default face chosen while the date/time panel exists reaches it too, so
// that the next date or time object is made in that face.
TEST_F(PanelList, DefaultFontsReachAnExistingDateTimePanel) {
    struct Case {
        int32_t language;
        const char16_t* face;
        bool multiByte;
    } cases[] = {{1033, u"DejaVu Serif", false}, {1041, u"Noto Sans CJK KR", true}};
    for (const Case& c : cases) {
        // The engine is restarted for each language, and the document of the previous pass is
        // already destroyed by then.
        UninitializeNgxCore();
        ASSERT_TRUE(InitializeNgxCore(c.language, u"Nuvex Test", u"", u""));
        CFontPanel* fonts = CFontObj::GetFontPanel();
        fonts->m_fontSB.SetFaceName(u"DejaVu Sans");
        fonts->m_fontSB.elfLogFont.lfCharSet = 0;
        fonts->m_fontMB.SetFaceName(u"Noto Sans CJK JP");
        fonts->m_fontMB.elfLogFont.lfCharSet = 128;
        auto doc = NewDocument();
        // The panel must exist before the default face is set, since the test is about updating it
        // and not about creating it with the new face.
        auto* panel = dynamic_cast<CDateTimePanel*>(CDateTimeObj().GetPanel());
        ASSERT_NE(panel, nullptr);
        if (c.multiByte) {
            // The multi-byte case relies on the engine having started as a double-byte system, so
            // this is checked before the face is set.
            ASSERT_TRUE(CFontPanel::IsDBCSSystem) << c.language;
            doc->SetDefaultFontMB(c.face);
            ASSERT_EQ(doc->GetDefaultFontMB(), c.face);
        } else {
            doc->SetDefaultFontSB(c.face);
            ASSERT_EQ(doc->GetDefaultFontSB(), c.face);
        }
        CNxFontInfo font;
        if (c.multiByte)
            panel->GetMBFontInfo(font);
        else
            font = panel->m_fontSB;
        EXPECT_EQ(datetime_test::Utf8(font.FaceName()), datetime_test::Utf8(c.face)) << c.language;
        // An object made after the change must show the new face, which confirms that it takes its
        // fonts from the updated panel.
        CDateTimeObj fresh(CRect(0, 0, 2000, 500), 0);
        EXPECT_EQ(datetime_test::Utf8((c.multiByte ? fresh.m_fontMB : fresh.m_fontSB).FaceName()),
                  datetime_test::Utf8(c.face))
            << c.language;
    }
}

}  // namespace
}  // namespace ngxcore
