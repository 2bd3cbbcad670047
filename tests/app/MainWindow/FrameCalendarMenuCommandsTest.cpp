// The Insert menu's frame and calendar items, by the command names the menu
// gives them: each puts one selected object of its kind on the label in one
// undo step.
#include "WindowTestSupport.h"

#include "LabelObjectSettings/CalendarFormatMenuItem.h"
#include "MainWindow/MainWindowController.h"

#include "Object/NCWCalendar.h"
#include "Object/NCWFrame.h"

#include <gtest/gtest.h>

namespace {

// Runs menu commands through the window by selector string and checks what lands on the label. The
// shared helper counts undo steps around the command and hands back the selected object cast to
// the expected kind, so the tests go on to check category, style or format.
class FrameCalendarMenuCommandsTest : public DocumentWindowTest {
protected:
    template <class T>
    std::shared_ptr<T> inserted(const char* selector) {
        const int before = steps();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // to return one.
        EXPECT_TRUE(window->perform(QString::fromLatin1(selector), nullptr)) << selector;
        EXPECT_EQ(steps(), before + 1) << selector;
        // Null stands for a wrong number of selected objects as well as for a wrong kind, so
        // callers check the result before using it.
        if (document->selectedObjects().size() != 1) return nullptr;
        return std::dynamic_pointer_cast<T>(document->selectedObjects().front());
    }
};

TEST_F(FrameCalendarMenuCommandsTest, EachFrameItemInsertsTheFirstFrameOfItsCategory) {
    const std::pair<const char*, NCWFrameCategory> items[] = {
        {"insert_Frame_Simple:", NCWFrameCategory::Basic},       {"insert_Frame_ThinFrames:", NCWFrameCategory::Thin},
        {"insert_Frame_ThickFrames:", NCWFrameCategory::Thick},  {"insert_Frame_Special:", NCWFrameCategory::Special},
        {"insert_Frame_Special2:", NCWFrameCategory::Special2}, {"insert_Frame_Special3:", NCWFrameCategory::Special3}};
    for (const auto& [selector, category] : items) {
        auto frame = inserted<NCWFrame>(selector);
        ASSERT_TRUE(frame) << selector;
        EXPECT_TRUE(frame->category() == category) << selector;
        EXPECT_EQ(frame->style(), 0) << selector;
    }
    // Nothing is removed between the items, so the six frames add up.
    EXPECT_EQ(document->allObjects(false).size(), 6u);
}

TEST_F(FrameCalendarMenuCommandsTest, CalendarItemsTakeTheLayoutInTheEnginesFormatFamily) {
    auto normal = inserted<NCWCalendar>("addNormal:");
    auto single = inserted<NCWCalendar>("addSingleLine:");
    ASSERT_TRUE(normal && single);
    // The engine runs for English here: the Other family.
    EXPECT_TRUE(normal->format() == NCWCalendarFormat::Other2);
    EXPECT_TRUE(single->format() == NCWCalendarFormat::Other1);
    EXPECT_TRUE(CalendarFormatMenuItem::init(normal->format()) == CalendarFormatMenuItem::Normal);
    // Takes back only the single-line calendar, the later of the two insertions, and one object
    // stays.
    document->undoManager().undo();
    EXPECT_EQ(document->allObjects(false).size(), 1u);
}

}  // namespace
