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

class PanelList : public datetime_test::DateTimeTest {};

TEST_F(PanelList, ExactClassesOnlyAndOneRemoveTakesEveryEntry) {
    CNxPanelList list;
    EXPECT_EQ(list.GetPanel(typeid(CFontPanel)), nullptr);
    auto* dateTime = new CDateTimePanel(0);
    auto* font = new CFontPanel;
    list.Add(dateTime);
    EXPECT_EQ(list.GetPanel(typeid(CFontPanel)), nullptr) << "a derived panel is no font panel";
    list.Add(font);
    list.Add(dateTime);
    EXPECT_EQ(list.GetPanel(typeid(CFontPanel)), font);
    EXPECT_EQ(list.GetPanel(typeid(CDateTimePanel)), dateTime);
    list.Remove(dateTime);
    EXPECT_EQ(list.GetPanel(typeid(CDateTimePanel)), nullptr);
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    delete dateTime;

    // A panel registered twice is deleted once by the clearing.
    auto* twice = new CFontPanel;
    list.Add(twice);
    list.Add(twice);
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(PanelList, ClearMakesTheNextRequestBuildFreshDefaults) {
    auto* first = dynamic_cast<CDateTimePanel*>(CDateTimeObj().GetPanel());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_DateTimeDraw.m_nFormat, 18736);
    EXPECT_EQ(Ngx::m_panels.GetPanel(typeid(CDateTimePanel)), first);
    first->m_DateTimeDraw.m_nFormat = 18720;
    auto* calendar = dynamic_cast<CCalendarPanel*>(CCalendarObj().GetPanel());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->m_DateTimeDraw.m_colorPublicHolidays.m_rgbColor, 0x00FF00u);

    Ngx::m_panels.Clear();
    EXPECT_EQ(CDateTimeObj::m_pDateTimePanel, nullptr);
    EXPECT_EQ(CCalendarObj::m_pCalendarPanel, nullptr);
    CDateTimeObj fresh;
    EXPECT_EQ(fresh.m_DateTimeDraw.m_nFormat, 18736);
    auto* again = dynamic_cast<CDateTimePanel*>(fresh.GetPanel());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Ngx::m_panels.GetPanel(typeid(CDateTimePanel)), again);
}

}  // namespace
}  // namespace ngxcore
