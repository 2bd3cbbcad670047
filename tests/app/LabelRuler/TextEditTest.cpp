// In-place editing state on the canvas: the caret blink, the undo switch and
// the removal of a text left empty, which must not come back with an undo.
#include "CanvasTestSupport.h"

#include "LabelRuler/LabelViewController.h"
#include "NGXView.h"

#include "Object/NCWRect.h"
#include "Object/NCWText.h"
#include "figures/SymbolObj.h"
#include "text/TextObj.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>

namespace {

class TextEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        controller.resize(600, 400);
        controller.setRepresentedObject(&document);
        controller.show();
        QApplication::processEvents();
    }
    std::shared_ptr<NCWText> insertText() {
        std::shared_ptr<NCWText> text;
        document.edit([&](NGXDocument& d) {
            text = d.createTextObject();
            d.setSelectedObjects({text});
            return true;
        });
        return text;
    }
    int texts() {
        int n = 0;
        for (const auto& o : document.allObjects(false)) n += std::dynamic_pointer_cast<NCWText>(o) != nullptr;
        return n;
    }
    NGXDocument document;
    LabelViewController controller;
    NGXView& view() { return *controller.ngxView; }
};

TEST_F(TextEditTest, CaretShowsAtOnceAndBlinksEvery400MsWhileUndoIsOff) {
    auto text = insertText();
    ASSERT_TRUE(document.undoManager().canUndo());
    view().startTextEdit(text, 0);
    EXPECT_TRUE(view().isEditingText());
    EXPECT_TRUE(view().caretVisible);
    ASSERT_TRUE(view().drawCaretTimer()->isActive());
    EXPECT_EQ(view().drawCaretTimer()->interval(), 400);
    EXPECT_FALSE(document.undoManager().canUndo());
    // Each tick turns the caret; a loaded machine may deliver a tick late,
    // never two for one.
    QSignalSpy ticks(view().drawCaretTimer(), &QTimer::timeout);
    ASSERT_TRUE(ticks.wait(5000));
    EXPECT_FALSE(view().caretVisible);
    ASSERT_TRUE(ticks.wait(5000));
    EXPECT_TRUE(view().caretVisible);

    // Editing the same text again keeps the edit and restarts the blink.
    text->addText("ab");
    view().startTextEdit(text, 1);
    EXPECT_TRUE(view().isEditingText());
    EXPECT_TRUE(view().caretVisible);

    view().stopTextEdit();
    EXPECT_FALSE(view().drawCaretTimer()->isActive());
    EXPECT_TRUE(document.undoManager().canUndo());
    EXPECT_EQ(texts(), 1);
}

TEST_F(TextEditTest, AnInsertedTextLeftEmptyGoesWithoutAnUndoStepAndNeverComesBack) {
    auto rect = document.createRectObject();
    document.registerUndoPoint();
    auto text = insertText();
    const int steps = document.undoManager().stack.count();
    view().startTextEdit(text, 0);
    view().stopTextEdit();
    EXPECT_EQ(texts(), 0);
    EXPECT_EQ(document.undoManager().stack.count(), steps);

    // A later edit, then undo it: the empty text stays gone.
    document.edit([&](NGXDocument& d) {
        d.createEllipseObject();
        return true;
    });
    document.undoManager().undo();
    EXPECT_EQ(texts(), 0);
    EXPECT_EQ(document.allObjects(false).size(), 1u);

    // Emptying a text that had words removes it as one undo step.
    auto kept = insertText();
    kept->addText("words");
    document.registerUndoPoint();
    const int before = document.undoManager().stack.count();
    view().startTextEdit(kept, 5);
    kept->setText("");
    view().stopTextEdit();
    EXPECT_EQ(texts(), 0);
    EXPECT_EQ(document.undoManager().stack.count(), before + 1);
    document.undoManager().undo();
    EXPECT_EQ(texts(), 1);
}

TEST_F(TextEditTest, ATextHoldingOnlyASymbolOrAPlaceholderOutlivesTheEndOfItsEdit) {
    // Both read as no text, yet they hold characters the user put there.
    auto symbolOnly = insertText();
    auto* core = dynamic_cast<ngxcore::CTextObj*>(symbolOnly->iTextObj()->getTextObj());
    ASSERT_NE(core, nullptr);
    core->SetCaret(0);
    ASSERT_TRUE(core->AddString(0x7F, new ngxcore::CSymbolObj(ngxcore::CRect(0, 0, 200, 200)), 1, 0xFFFF));
    auto placeholder = insertText();
    placeholder->addText("abc");
    auto* prompt = dynamic_cast<ngxcore::CTextObj*>(placeholder->iTextObj()->getTextObj());
    ASSERT_NE(prompt, nullptr);
    prompt->m_bNullBlock = 1;
    ASSERT_TRUE(symbolOnly->text().empty());
    ASSERT_TRUE(placeholder->text().empty());

    for (const auto& text : {symbolOnly, placeholder}) {
        document.setSelectedObjects({text});
        view().startTextEdit(text, 0);
        view().stopTextEdit();
    }
    EXPECT_EQ(texts(), 2);
    EXPECT_EQ(core->GetCharCount(), 1);
    EXPECT_EQ(prompt->m_strText, u"abc");
    EXPECT_TRUE(prompt->m_bNullBlock);
}

TEST_F(TextEditTest, SelectionChangeRemovingTheEditedTextEndsTheEditAndPolygonEntryToo) {
    auto text = insertText();
    text->addText("keep");
    view().startTextEdit(text, 0);
    document.setSelectedObjects({});
    EXPECT_TRUE(std::holds_alternative<NGXView::None>(view().editMode()));
    EXPECT_TRUE(document.enableUndo());
    EXPECT_EQ(texts(), 1);

    view().startInsertPolygon();
    EXPECT_FALSE(document.enableUndo());
    document.setSelectedObjects({text});
    EXPECT_TRUE(std::holds_alternative<NGXView::SelectObjects>(view().editMode()));
    EXPECT_TRUE(document.enableUndo());

    // Removing the text being edited, left empty: the editing ends while the
    // text still exists (which takes the empty text away), and nothing is
    // removed twice.
    auto empty = insertText();
    view().startTextEdit(empty, 0);
    document.edit([&](NGXDocument& d) {
        d.deleteObjects(d.selectedObjects());
        return true;
    });
    EXPECT_FALSE(view().isEditingText());
    EXPECT_EQ(texts(), 1);
}

}  // namespace

namespace {

TEST_F(TextEditTest, TypingThenMovingTheCaretIsStillOneUndoStepWhenTheEditingEnds) {
    auto text = insertText();
    document.edit([&](NGXDocument&) {
        text->setText("No ");
        return true;
    });
    view().startTextEdit(text, text->charCount());
    const int before = document.undoManager().stack.index();
    QTest::keyClicks(&view(), QStringLiteral("7"));
    // The caret moved, with and without a selection: the editing goes on.
    QTest::keyClick(&view(), Qt::Key_Left);
    QTest::keyClick(&view(), Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_EQ(text->text(), "No 7");
    view().stopTextEdit();
    EXPECT_EQ(document.undoManager().stack.index(), before + 1) << "the typing is an undo step";
    document.undoManager().undo();
    const auto objects = document.allObjects(false);
    ASSERT_EQ(objects.size(), 1u);
    auto undone = std::dynamic_pointer_cast<NCWText>(objects.front());
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->text(), "No ");
}

}  // namespace
