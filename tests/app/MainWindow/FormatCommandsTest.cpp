// The Format menu over real objects: per-object toggles, bounded steps, and
// one undo step per command.
#include "NCWTextHorizontalAlign.h"
#include "NCWFillType.h"
#include "NCWNgx.h"
#include "NCWObjectManager.h"
#include "Object/NCWBackground.h"
#include "Object/NCWDatetime.h"
#include "Object/NCWRect.h"
#include "Object/NCWText.h"
#include "NCWDateFormat.h"

#include "WindowTestSupport.h"

#include "NGXView.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {
// Runs the window's format commands on objects made straight in the document, then compares the
// objects' state and the undo count from steps(). The formatting commands find their targets
// through the document's selection, so objects are selected before a command runs. The count is
// read after the setup, which leaves only the command's own effect in the difference. The last
// test also sends key events to the editing view, where typing and commands share one undo
// history.
class FormatCommands : public DocumentWindowTest {};
}  // namespace

TEST_F(FormatCommands, TogglesGoPerObjectOnAMixedSelection) {
    auto bold = document->createTextObject();
    auto plain = document->createTextObject();
    bold->setText("a");
    plain->setText("b");
    bold->setBold(true);
    plain->setBold(false);
    document->setSelectedObjects({bold, plain});
    const int before = steps();
    window->format_Bold(nullptr);
    // Each object flips from its own state: the bold one loses it and the plain one gains it. One
    // value applied to both would leave them equal.
    EXPECT_FALSE(bold->isBold());
    EXPECT_TRUE(plain->isBold());
    EXPECT_EQ(steps(), before + 1);
    window->format_Shadow(nullptr);
    window->format_Outline(nullptr);
    // The effect is a single value: Outline replaces the shadow with 4, and a second Outline goes
    // to 0 rather than back to the shadow.
    EXPECT_EQ(bold->fontEffect(), 4);
    window->format_Outline(nullptr);
    EXPECT_EQ(bold->fontEffect(), 0);
}

TEST_F(FormatCommands, StepsStopAtTheirLimitsButStillRecordAStep) {
    auto text = document->createTextObject();
    text->setText("a");
    document->setSelectedObjects({text});
    // Size before, direction, size after: 143 grows to 144 and stays there, 6 shrinks to 5 and
    // stays there.
    const std::tuple<int64_t, bool, int64_t> cases[] = {{143, true, 144}, {144, true, 144}, {5, false, 5}, {6, false, 5}};
    for (const auto& [from, bigger, to] : cases) {
        text->setFontSize(from);
        const int before = steps();
        bigger ? window->format_Bigger(nullptr) : window->format_Smaller(nullptr);
        EXPECT_EQ(text->fontSize(), to) << from;
        // Holds for 144 and 5 too, where the size does not change.
        EXPECT_EQ(steps(), before + 1) << from;
    }
    window->format_Justify(nullptr);
    EXPECT_EQ(text->horizontalAlign(), NCWTextHorizontalAlign::EQUAL);
    text->setCharSpace(5);
    window->format_Tighten(nullptr);
    EXPECT_EQ(text->charSpace(), 4);
}

TEST_F(FormatCommands, UseDefaultLeavesDates) {
    auto text = document->createTextObject();
    text->setText("a");
    auto date = document->createDateTimeObject(NCWDateFormat(NCWDateFormat::Y4M2D2_Slash).formatId(), true);
    text->setCharSpace(7);
    date->setCharSpace(7);
    // Both start with a spacing of 7, so the different results below come from the kind of object
    // alone.
    document->setSelectedObjects({text, date});
    window->format_UseDefault(nullptr);
    EXPECT_EQ(text->charSpace(), 0);
    EXPECT_EQ(date->charSpace(), 7);
}

TEST_F(FormatCommands, BackgroundRecordsNoUndoStep) {
    const int before = steps();
    window->format_Background(nullptr);
    const auto background = document->ngx().sheet().objectManager().background();
    ASSERT_TRUE(background);
    EXPECT_EQ(background->fillMethod(), NCWFillType::Pattern);
    EXPECT_EQ(background->brushHatch(), 2);
    // The fill has changed by now, yet the undo count has not moved.
    EXPECT_EQ(steps(), before);
}

TEST_F(FormatCommands, StylePredicatesLookAtEverySelectedObject) {
    auto text = document->createTextObject();
    auto rect = document->createRectObject();
    EXPECT_FALSE(window->isSelectedObjectsFontStyleEditable());  // nothing selected
    document->setSelectedObjects({text});
    EXPECT_TRUE(window->isSelectedObjectsFontStyleEditable());
    EXPECT_TRUE(window->isSelectedObjectsTextStyleEditable());
    // The text alone passed both checks, so it is the added rectangle that turns them false.
    document->setSelectedObjects({std::shared_ptr<NCWObject>(text), std::shared_ptr<NCWObject>(rect)});
    EXPECT_FALSE(window->isSelectedObjectsFontStyleEditable());
    EXPECT_FALSE(window->isSelectedObjectsTextStyleEditable());
    EXPECT_FALSE(window->editTargetTableObject());
}

// A command on the characters of a text being edited is an undo step that
// holds the typing before it; the end of the editing then adds a step only
// for what was typed after it. Once it added one more that changed nothing,
// so the first Undo after the editing did nothing.
TEST_F(FormatCommands, ACommandWhileTypingLeavesTheEndOfTheEditingNoEmptyStep) {
    auto text = document->createTextObject();
    text->setText("hello");
    document->setSelectedObjects({text});
    NGXView& view = *window->editingView();
    // Looks the text up afresh at each call, so nothing after an undo relies on a pointer taken
    // before it. Gives null on an empty label.
    auto current = [&] {
        const auto all = document->allObjects(false);
        return all.empty() ? nullptr : std::dynamic_pointer_cast<NCWText>(all.front());
    };
    for (const bool typedAfter : {false, true}) {
        SCOPED_TRACE(typedAfter ? "typed after the command" : "nothing typed after it");
        // The second round starts from what the undo of the first one left, so text and weight are
        // set back before steps() is read.
        document->edit([&](NGXDocument&) {
            current()->setText("hello");
            current()->setBold(false);
            return true;
        });
        auto t = current();
        view.startTextEdit(t, 5);
        const int before = steps();
        QTest::keyClicks(&view, QStringLiteral(" world"));
        // In "hello world" the range 6 to 11 covers "world", which was typed in this same editing.
        t->setSelection(6, 11);
        window->format_Bold(nullptr);
        if (typedAfter) {
            // Drops the selection, so that "!" goes after the word instead of over it.
            t->setCaret(11);
            QTest::keyClicks(&view, QStringLiteral("!"));
        }
        QTest::keyClick(&view, Qt::Key_Escape);
        // One step holds " world" together with the bold; a second exists only when "!" was typed
        // after it.
        EXPECT_EQ(steps(), before + (typedAfter ? 2 : 1));
        document->undoManager().undo();
        ASSERT_TRUE(current());
        // With "!" the undo takes back that character alone; without it, the typing goes together
        // with the bold.
        EXPECT_EQ(current()->text(), typedAfter ? "hello world" : "hello");
    }
}
