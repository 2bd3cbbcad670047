// A calendar the editor inserts on an engine started for Germany, whose
// weeks start on Monday, prints after a save and an open as it printed.
#include "../DocumentTestSupport.h"

#include "Object/NCWCalendar.h"

using namespace doc_test;

namespace {

const auto* const env = testing::AddGlobalTestEnvironment(new AppEngineEnvironment(1031));

using MondayCalendarTest = DocumentTest;

TEST_F(MondayCalendarTest, AnInsertedCalendarPrintsAfterASaveAndAnOpenAsItPrinted) {
    for (const NCWCalendarFormat& format : NCWCalendarFormat::getFormatList()) {
        NGXDocument doc;
        auto cal = doc.createCalendarObject(format);
        ASSERT_TRUE(cal);
        cal->setStartingYear(2027);
        cal->setStartingMonth(NCWCalendarMonth::January);
        const std::optional<NCWRasterImage> made = doc.ngx().getPrintingImage(0);
        const QString file = path(QStringLiteral("calendar.ngx"));
        ASSERT_TRUE(doc.saveNGX(file));
        NGXDocument opened;
        ASSERT_TRUE(opened.openNgxFile(file, false));
        const std::optional<NCWRasterImage> read = opened.ngx().getPrintingImage(0);
        ASSERT_TRUE(made && read);
        ASSERT_EQ(std::make_pair(made->width, made->height), std::make_pair(read->width, read->height));
        int differ = 0;
        for (int y = 0; y < made->height; ++y)
            for (int x = 0; x < made->width; ++x) differ += made->pixel(x, y) != read->pixel(x, y);
        EXPECT_EQ(differ, 0) << "format " << format.rawValue();
    }
}

}  // namespace
