// Keys on the real canvas: Tab over objects and cells, Delete, Return,
// Escape, arrow nudges and the caret moves in the edited text.
#include "EditingSupport.h"

#include "CommonOperateWrapper.h"
#include "NCWPaper.h"

#include "Object/NCWRect.h"
#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"
#include "Object/NCWText.h"

#include <QKeySequence>
#include <QLineEdit>

namespace {

// Key clicks go to the real view, and results are read back from the document, the text or the
// table. The helpers bring the canvas into cell mode or text editing, so that a test starts at the
// key it is about.
class KeysTest : public EditingTest {
protected:
    // The click is sent straight to the view, whichever widget has the focus. The cast lets the
    // case tables hold plain integers.
    void key(int k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(&view(), Qt::Key(k), m); }
    // Selects the table and then switches to cell mode, but picks no cell: the tests put their
    // starting cell into selectedCells themselves. Rows and columns count from 1.
    std::shared_ptr<NCWTable> tableInCellMode(int rows, int columns) {
        auto table = add([&](NGXDocument& d) { return d.createTableObject(rows, columns); });
        document.setSelectedObjects({table});
        view().setEditMode(NGXView::SelectTableCells{});
        return table;
    }
    // The expectation reports a wrong count without stopping the test, so the empty selection
    // still has to be handled before front() is called on it.
    NCWCellAddress selectedCell(NCWTable& table) {
        EXPECT_EQ(table.selectedCells.size(), 1u);
        return table.selectedCells.empty() ? NCWCellAddress{} : table.selectedCells.front()->address();
    }
    // The caret counts characters and not code units, with 0 before the first one, so the length
    // of the text is the position at its end.
    std::shared_ptr<NCWText> editedText(const std::string& content, int64_t caret) {
        auto text = add([&](NGXDocument& d) {
            auto t = d.createTextObject();
            t->setText(content);
            return t;
        });
        document.setSelectedObjects({text});
        view().startTextEdit(text, caret);
        return text;
    }
};

TEST_F(KeysTest, TabWalksTheObjectsAndWrapsBothWays) {
    auto a = add([](NGXDocument& d) { return d.createRectObject(); });
    auto b = add([](NGXDocument& d) { return d.createRectObject(); });
    auto c = add([](NGXDocument& d) { return d.createRectObject(); });
    // The document's own order is the reference for the walk, so the test does not assume that it
    // is the order of creation.
    const auto all = document.allObjects(false);
    ASSERT_EQ(all.size(), 3u);
    document.setSelectedObjects({});
    key(Qt::Key_Tab);
    ASSERT_EQ(document.selectedObjects().size(), 1u);
    EXPECT_TRUE(*document.selectedObjects().front() == *all[0]);
    document.setSelectedObjects({all[1], all[2]});
    key(Qt::Key_Tab);  // from the last of the selection, wrapping
    ASSERT_EQ(document.selectedObjects().size(), 1u);
    EXPECT_TRUE(*document.selectedObjects().front() == *all[0]);
    // Qt reports Shift+Tab as a key of its own, Backtab, with the Shift modifier still set, so the
    // click has to carry both. From the first object it wraps to the last.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(*document.selectedObjects().front() == *all[2]);
}

// Tab stays on the canvas, walking the objects; Ctrl+Tab and Ctrl+Shift+Tab
// take the focus away to the panes beside it, which the keyboard once could
// not reach again.
TEST_F(KeysTest, CtrlTabLeavesTheCanvasBothWays) {
    // With an object on the label Tab has something to walk, so its staying on the canvas is
    // tested in the case that matters.
    add([](NGXDocument& d) { return d.createRectObject(); });
    // The controller is the parent of both line edits and deletes them.
    auto* before = new QLineEdit(&controller);
    auto* after = new QLineEdit(&controller);
    QWidget::setTabOrder(before, &view());
    QWidget::setTabOrder(&view(), after);
    // Children added to a window that is already visible stay hidden until they are shown, and a
    // hidden widget cannot take the focus.
    before->show();
    after->show();
    controller.activateWindow();
    // The application has a focus widget only while one of its windows is active, so the checks
    // below would mean nothing before that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&controller));
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* expected;
    };
    const Case cases[] = {{Qt::Key_Tab, Qt::NoModifier, &view()},
                          {Qt::Key_Tab, Qt::ControlModifier, after},
                          {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, before}};
    for (const Case& c : cases) {
        // The cases before may have moved the focus to a line edit, so each case gives it back to
        // the canvas first.
        view().setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(view().hasFocus());
        key(c.key, c.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), c.expected) << "key " << c.key << " modifiers " << c.modifiers;
    }
}

TEST_F(KeysTest, TabOverTableCellsRunsRowByRowAndWraps) {
    auto table = tableInCellMode(2, 3);
    struct Case {
        NCWCellAddress from;
        bool back;
        NCWCellAddress to;
    };
    // In a table of 2 rows and 3 columns, the end of row 1 leads to the start of row 2, the last
    // cell leads to the first, and going back from the first leads to the last.
    for (Case c : {Case{{1, 3}, false, {2, 1}}, Case{{2, 3}, false, {1, 1}}, Case{{1, 1}, true, {2, 3}},
                   Case{{1, 1}, false, {1, 2}}}) {
        // The starting cell is set directly, so no case depends on where the previous one ended.
        table->selectedCells = {table->cell(c.from.row, c.from.column, true)};
        if (c.back)
            key(Qt::Key_Backtab, Qt::ShiftModifier);
        else
            key(Qt::Key_Tab);
        EXPECT_EQ(selectedCell(*table), c.to) << c.from.row << "," << c.from.column;
        // The reached cell is ready for typing.
        EXPECT_NE(std::dynamic_pointer_cast<NCWText>(table->selectedCells.front()->object()), nullptr);
    }
}

TEST_F(KeysTest, DeleteOnCellsClearsThemInOneUndoPointAndOnlyWhenSomethingWent) {
    auto table = tableInCellMode(2, 3);
    auto full = table->cell(1, 1, true);
    auto empty = table->cell(1, 2, true);
    table->selectedCells = {full, empty};
    // One cell gets a text with characters and the other a text with none. The callback assigns
    // each new object to its cell.
    document.edit([&](NGXDocument& d) {
        auto t = d.createTextObject([&](const std::shared_ptr<NCWObject>& o, NCWNgx&) { full->assignObject(*o); });
        t->setText("abc");
        d.createTextObject([&](const std::shared_ptr<NCWObject>& o, NCWNgx&) { empty->assignObject(*o); });
        return true;
    });
    // The count is taken after the cells are filled, so only what the keys add is compared.
    const int steps = undoSteps();
    key(Qt::Key_Backspace);
    EXPECT_EQ(undoSteps(), steps + 1);
    // The cells are looked up again by address, so the check reads what the table holds now.
    // Clearing takes the characters and leaves a text in the cell.
    for (const auto& cell : {table->cell(1, 1, true), table->cell(1, 2, true)}) {
        auto text = std::dynamic_pointer_cast<NCWText>(cell->object());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), "");
    }
    // Both cells are empty by now, so the key changes nothing and must not leave an undo step that
    // would undo nothing.
    key(Qt::Key_Delete);
    EXPECT_EQ(undoSteps(), steps + 1);
}

TEST_F(KeysTest, DeleteRemovesSelectedObjectsAsOneStep) {
    auto a = add([](NGXDocument& d) { return d.createRectObject(); });
    auto b = add([](NGXDocument& d) { return d.createRectObject(); });
    document.setSelectedObjects({a, b});
    const int steps = undoSteps();
    // Two objects go with one key, and one undo must bring both back, so the index rises by 1 and
    // not by 2.
    key(Qt::Key_Delete);
    EXPECT_TRUE(document.allObjects(false).empty());
    EXPECT_EQ(undoSteps(), steps + 1);
    // Nothing is left to delete, so no step is added.
    key(Qt::Key_Delete);
    EXPECT_EQ(undoSteps(), steps + 1);
}

// The command actions the keys reach, called by their names: Tab walks the
// objects, Return starts editing and types a line break, the deletes remove
// characters, Escape ends editing; Delete outside editing removes objects.
TEST_F(KeysTest, TheNamedCommandActionsDoWhatTheirKeysDo) {
    auto text = add([](NGXDocument& d) {
        auto t = d.createTextObject();
        t->setText("abcd");
        return t;
    });
    auto rect = add([](NGXDocument& d) { return d.createRectObject(); });
    NGXView& v = view();
    const auto all = document.allObjects(false);
    ASSERT_EQ(all.size(), 2u);
    document.setSelectedObjects({});
    // The actions take a sender, and the calls here pass null, so they must work without one. With
    // nothing selected the walk begins at the first object.
    v.insertTab(nullptr);
    ASSERT_EQ(document.selectedObjects().size(), 1u);
    EXPECT_TRUE(*document.selectedObjects().front() == *all[0]);
    v.insertTab(nullptr);
    EXPECT_TRUE(*document.selectedObjects().front() == *all[1]);
    v.insertBacktab(nullptr);
    EXPECT_TRUE(*document.selectedObjects().front() == *all[0]);

    document.setSelectedObjects({text});
    v.insertNewline(nullptr);
    ASSERT_TRUE(v.isEditingText());
    // Editing starts behind the last of the four characters, so the backward delete that follows
    // takes the "d".
    EXPECT_EQ(text->caret(), 4);
    v.deleteBackward(nullptr);
    EXPECT_EQ(text->text(), "abc");
    // An empty selection at 1 puts the caret between "a" and "b". The forward delete takes the "b"
    // and leaves the caret there, so the line break lands between "a" and "c".
    text->setSelection(1, 1);
    v.deleteForward(nullptr);
    EXPECT_EQ(text->text(), "ac");
    v.insertNewline(nullptr);
    EXPECT_EQ(text->text(), "a\rc");
    v.cancelOperation(nullptr);
    EXPECT_FALSE(v.isEditingText());

    document.setSelectedObjects({rect});
    v.setEditMode(NGXView::SelectObjects{});
    // Counted once the editing is over, so a step made by ending it is not taken for the
    // deletion's.
    const int steps = undoSteps();
    // Outside editing the same action removes the selected rectangle, and the text is the one
    // object that remains.
    v.deleteBackward(nullptr);
    EXPECT_EQ(document.allObjects(false).size(), 1u);
    EXPECT_EQ(undoSteps(), steps + 1);
}

TEST_F(KeysTest, ReturnStartsEditingAtTheEndAndEscapeEndsIt) {
    auto text = add([](NGXDocument& d) {
        auto t = d.createTextObject();
        t->setText("abc");
        return t;
    });
    auto rect = add([](NGXDocument& d) { return d.createRectObject(); });
    // With two objects selected there is no single text to edit, so Return must not start
    // anything.
    document.setSelectedObjects({text, rect});
    key(Qt::Key_Return);
    EXPECT_FALSE(view().isEditingText());
    document.setSelectedObjects({text});
    key(Qt::Key_Return);
    ASSERT_TRUE(view().isEditingText());
    EXPECT_EQ(text->caret(), 3);
    // The first Return opened the editing; this one is typed into the text.
    key(Qt::Key_Return);
    // The engine keeps a line break as a carriage return.
    EXPECT_EQ(text->text(), "abc\r");
    key(Qt::Key_Escape);
    EXPECT_FALSE(view().isEditingText());
    EXPECT_TRUE(std::holds_alternative<NGXView::SelectObjects>(view().editMode()));

    // Escape must also leave undo enabled after a polygon that was begun and never finished, or
    // the user could take nothing back afterwards.
    view().startInsertPolygon();
    key(Qt::Key_Escape);
    EXPECT_FALSE(std::holds_alternative<NGXView::InsertPolygon>(view().editMode()));
    EXPECT_TRUE(document.undoManager().enableUndo);
}

TEST_F(KeysTest, ArrowsNudgeByFiveOrFiftyDevicePointsOneUndoStepEach) {
    setScale(1.5);
    auto rect = add([](NGXDocument& d) { return d.createRectObject(); });
    placeAt(*rect, {200, 200});
    document.setSelectedObjects({rect});
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        double dx, dy;
    };
    // The cases run one after another on the same rectangle, so each measures from where the last
    // one left it. Device y grows downwards: Down is +5 and Shift+Up is -50. Ctrl+Left and Home
    // move nothing.
    for (Case c : {Case{Qt::Key_Left, {}, -5, 0}, Case{Qt::Key_Left, Qt::ShiftModifier, -50, 0},
                   Case{Qt::Key_Down, {}, 0, 5}, Case{Qt::Key_Up, Qt::ShiftModifier, 0, -50},
                   Case{Qt::Key_Left, Qt::ControlModifier, 0, 0}, Case{Qt::Key_Home, {}, 0, 0}}) {
        // The object's position is in label units; mapping it to device points makes the expected
        // distance the same at any scale.
        const DRect before = view().canvas.lpToDPRect(rect->getPositionRect());
        const int steps = undoSteps();
        key(c.key, c.modifiers);
        const DRect after = view().canvas.lpToDPRect(rect->getPositionRect());
        EXPECT_NEAR(after.origin.x - before.origin.x, c.dx, 0.01) << c.key;
        EXPECT_NEAR(after.origin.y - before.origin.y, c.dy, 0.01) << c.key;
        // A key that moves nothing must not leave an empty undo step.
        EXPECT_EQ(undoSteps(), steps + (c.dx != 0 || c.dy != 0 ? 1 : 0)) << c.key;
    }
}

// The canvas counts whole device points and the label finer units: an
// object between two device points is moved by the step alone, the same
// at the first press as at the next, and only along the arrow.
TEST_F(KeysTest, ANudgeMovesAnObjectOffTheDeviceGridOnlyAlongTheArrow) {
    for (double scale : {0.25, 0.75, 1.5, 3.0}) {
        setScale(scale);
        auto rect = add([](NGXDocument& d) { return d.createRectObject(); });
        // Moves the rectangle by the difference from its present position, which lands it on
        // exactly 1237, 973 wherever it was created.
        rect->moveByDistance({1237 - rect->position().x, 973 - rect->position().y});
        document.registerUndoPoint();
        document.setSelectedObjects({rect});
        const DPoint start = rect->position();
        // Five device points in the label's units, 720 to the inch.
        const double step = 5 * NCWPaper::CORE_DPI / (CommonOperateWrapper::scaledDpi() * scale);
        // One device point is worth more label units the smaller the scale, so the step at 0.25 is
        // 12 times the step at 3.0. The tolerance grows by half a label unit per press, 1.5 after
        // three, to allow for rounding. The other axis gets none.
        for (int press = 1; press <= 3; ++press) {
            key(Qt::Key_Right);
            EXPECT_NEAR(rect->position().x - start.x, press * step, press * 0.5)
                << scale << " press " << press;
            EXPECT_EQ(rect->position().y, start.y) << scale << " press " << press;
        }
        // Three presses back and one long step each way must end on the exact starting point. If
        // the rounding differed between directions, the object would creep with every pair of
        // presses.
        for (int press = 0; press < 3; ++press) key(Qt::Key_Left);
        key(Qt::Key_Down, Qt::ShiftModifier);
        key(Qt::Key_Up, Qt::ShiftModifier);
        EXPECT_EQ(rect->position().x, start.x) << scale;
        EXPECT_EQ(rect->position().y, start.y) << scale;
        // Takes the rectangle away, so the next scale starts without it.
        document.edit([&](NGXDocument& d) {
            d.deleteObjects({rect});
            return true;
        });
    }
}

// The canvas's named move actions, as the keys and the forwarding actions
// reach them: with an object selected each nudges it (50 when it extends).
TEST_F(KeysTest, TheNamedMoveActionsNudgeAndTheForwardersFollowThem) {
    setScale(1.5);
    auto rect = add([](NGXDocument& d) { return d.createRectObject(); });
    placeAt(*rect, {200, 200});
    document.setSelectedObjects({rect});
    NGXView& v = view();
    struct Case {
        // The name serves the failure message, since a pointer to a member function cannot be
        // printed usefully.
        const char* name;
        void (NGXView::*action)(QObject*);
        double dx, dy;
    };
    // Backward and forward act as left and right here. The actions for the ends of a line,
    // paragraph or document have no meaning for an object and must leave it in place.
    for (Case c : {Case{"moveLeft", &NGXView::moveLeft, -5, 0},
                   Case{"moveRightAndModifySelection", &NGXView::moveRightAndModifySelection, 50, 0},
                   Case{"moveUp", &NGXView::moveUp, 0, -5},
                   Case{"moveDownAndModifySelection", &NGXView::moveDownAndModifySelection, 0, 50},
                   Case{"moveLeftAndModifySelection", &NGXView::moveLeftAndModifySelection, -50, 0},
                   Case{"moveRight", &NGXView::moveRight, 5, 0},
                   Case{"moveUpAndModifySelection", &NGXView::moveUpAndModifySelection, 0, -50},
                   Case{"moveDown", &NGXView::moveDown, 0, 5},
                   Case{"moveBackward", &NGXView::moveBackward, -5, 0},
                   Case{"moveForward", &NGXView::moveForward, 5, 0},
                   Case{"moveToLeftEndOfLine", &NGXView::moveToLeftEndOfLine, 0, 0},
                   Case{"moveToRightEndOfLineAndModifySelection", &NGXView::moveToRightEndOfLineAndModifySelection, 0,
                        0},
                   Case{"moveToBeginningOfDocument", &NGXView::moveToBeginningOfDocument, 0, 0},
                   Case{"moveToEndOfDocumentAndModifySelection", &NGXView::moveToEndOfDocumentAndModifySelection, 0,
                        0},
                   Case{"moveToBeginningOfParagraph", &NGXView::moveToBeginningOfParagraph, 0, 0},
                   Case{"moveToEndOfParagraph", &NGXView::moveToEndOfParagraph, 0, 0}}) {
        // Measured again for each action, because the rectangle keeps the moves of the ones
        // before.
        const DRect before = v.canvas.lpToDPRect(rect->getPositionRect());
        (v.*c.action)(nullptr);
        const DRect after = v.canvas.lpToDPRect(rect->getPositionRect());
        EXPECT_NEAR(after.origin.x - before.origin.x, c.dx, 0.01) << c.name;
        EXPECT_NEAR(after.origin.y - before.origin.y, c.dy, 0.01) << c.name;
    }

    // In the edited text the forwarders move the caret as their targets do.
    auto text = editedText("abcdef", 3);
    // The caret goes from 3 to 2, back to 3, then to the end at 6 and the start at 0. That last
    // position is the anchor from which the extending action selects all six characters.
    v.moveBackward(nullptr);
    EXPECT_EQ(text->caret(), 2);
    v.moveForward(nullptr);
    EXPECT_EQ(text->caret(), 3);
    v.moveToEndOfParagraph(nullptr);
    EXPECT_EQ(text->caret(), 6);
    v.moveToBeginningOfParagraph(nullptr);
    EXPECT_EQ(text->caret(), 0);
    v.moveToEndOfDocumentAndModifySelection(nullptr);
    EXPECT_EQ(text->selectionStart(), 0);
    EXPECT_EQ(text->selectionEnd(), 6);
}

TEST_F(KeysTest, CaretMovesAndShiftExtendsFromTheAnchor) {
    auto text = editedText("abcdef", 3);
    key(Qt::Key_Left);
    EXPECT_EQ(text->caret(), 2);
    // With characters selected, a plain arrow only drops the selection and leaves the caret at the
    // edge on its side: Left gives 1 and Right gives 4, not one character further.
    text->setSelection(1, 4);
    key(Qt::Key_Left);
    EXPECT_EQ(text->caret(), 1);
    EXPECT_EQ(text->selectionStart(), text->selectionEnd());
    text->setSelection(1, 4);
    key(Qt::Key_Right);
    EXPECT_EQ(text->caret(), 4);

    // Starting again at 3 makes that the anchor. Two steps left select 1 to 3, and Shift+Home
    // carries the moving end on to 0 while the anchor stays at 3.
    view().startTextEdit(text, 3);
    key(Qt::Key_Left, Qt::ShiftModifier);
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(text->selectionStart(), 1);
    EXPECT_EQ(text->selectionEnd(), 3);
    key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(text->selectionStart(), 0);
    EXPECT_EQ(text->selectionEnd(), 3);

    // Without Shift the selection from 0 to 3 is dropped, and the caret goes to the end of the
    // whole text.
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(text->caret(), 6);
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(text->caret(), 0);
}

TEST_F(KeysTest, InAVerticalTextUpAndDownWalkTheColumn) {
    // The engine moves the caret of a vertical text the way the arrow
    // points on screen: down the column is the next character.
    auto text = editedText("abcdef", 3);
    text->setVertical(true);
    // Editing is started again after the change of writing direction, which puts the caret back at
    // a known place.
    view().startTextEdit(text, 3);
    key(Qt::Key_Down);
    EXPECT_EQ(text->caret(), 4);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(text->caret(), 2);
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    // Only the selected range matters here, so the smaller and larger ends are compared, whichever
    // of the two is reported as the start.
    EXPECT_EQ(std::min(text->selectionStart(), text->selectionEnd()), 2);
    EXPECT_EQ(std::max(text->selectionStart(), text->selectionEnd()), 4);
    // With characters selected, Down leaves the caret at the selection's end.
    key(Qt::Key_Down);
    EXPECT_EQ(text->caret(), 4);
    EXPECT_EQ(text->selectionStart(), text->selectionEnd());
}

// Two columns, "abc" and "def" to its left: each arrow, as a key and as
// its named action, plain and extending, takes the caret the way it points
// on screen. The engine turns the arrows with the text's writing already; a
// second turn here sent Down to the next column and Left up the column.
TEST_F(KeysTest, InAVerticalTextEachArrowMovesTheCaretTheWayItPoints) {
    // The line break takes a position too: "abc" starts at 0 and "def" at 4. Positions 1 and 5 are
    // therefore at the same height in the two columns, so Left takes 1 to 5 and Right takes 5 to
    // 1. Right from 1 stays, as no column lies further right.
    auto text = editedText("abc\ndef", 1);
    text->setVertical(true);
    NGXView& v = view();
    struct Case {
        Qt::Key key;
        void (NGXView::*move)(QObject*);
        void (NGXView::*extend)(QObject*);
        int64_t from, to;
    };
    for (const Case& c :
         {Case{Qt::Key_Down, &NGXView::moveDown, &NGXView::moveDownAndModifySelection, 1, 2},
          Case{Qt::Key_Down, &NGXView::moveDown, &NGXView::moveDownAndModifySelection, 5, 6},
          Case{Qt::Key_Up, &NGXView::moveUp, &NGXView::moveUpAndModifySelection, 1, 0},
          Case{Qt::Key_Up, &NGXView::moveUp, &NGXView::moveUpAndModifySelection, 5, 4},
          Case{Qt::Key_Left, &NGXView::moveLeft, &NGXView::moveLeftAndModifySelection, 1, 5},
          Case{Qt::Key_Right, &NGXView::moveRight, &NGXView::moveRightAndModifySelection, 5, 1},
          Case{Qt::Key_Right, &NGXView::moveRight, &NGXView::moveRightAndModifySelection, 1, 1}}) {
        const std::string name =
            QKeySequence(c.key).toString().toStdString() + " from " + std::to_string(c.from);
        // Editing restarts before each of the three forms, since the key, the action and the
        // extending action must all set out from the same caret without a selection.
        v.startTextEdit(text, c.from);
        key(c.key);
        EXPECT_EQ(text->caret(), c.to) << name;
        v.startTextEdit(text, c.from);
        (v.*c.move)(nullptr);
        EXPECT_EQ(text->caret(), c.to) << name << ", the action";
        v.startTextEdit(text, c.from);
        (v.*c.extend)(nullptr);
        // The extending form selects what the plain one steps over: Left from 1 selects 1 to 5.
        // Where the arrow cannot move, both ends stay at 1 and the selection is empty.
        EXPECT_EQ(std::min(text->selectionStart(), text->selectionEnd()), std::min(c.from, c.to)) << name;
        EXPECT_EQ(std::max(text->selectionStart(), text->selectionEnd()), std::max(c.from, c.to)) << name;
    }
}

// The engine steps a vertical text back one code unit at a time; a step that
// lands inside a character of two units (a pair, a base and its mark) must
// reach the character's start, or the caret never gets past it upwards.
TEST_F(KeysTest, InAVerticalTextTheCaretStepsOverCharactersOfSeveralUnits) {
    for (const char* middle : {"\xF0\x9F\x98\x80", "e\xCC\x81", "\xF0\xA0\x80\x8B"}) {
        auto text = editedText(std::string("a") + middle + "b", 0);
        text->setVertical(true);
        // The middle character counts as one whatever its number of code units, so position 1 is
        // before it and 2 behind it. The steps below rely on this count, so a different one stops
        // the test.
        ASSERT_EQ(text->charCount(), 3);
        view().startTextEdit(text, 2);
        key(Qt::Key_Up);
        EXPECT_EQ(text->caret(), 1) << middle;
        // Extending has to take the whole character as well; a selection that ended inside it
        // would split it.
        view().startTextEdit(text, 2);
        key(Qt::Key_Up, Qt::ShiftModifier);
        EXPECT_EQ(std::min(text->selectionStart(), text->selectionEnd()), 1) << middle;
        EXPECT_EQ(std::max(text->selectionStart(), text->selectionEnd()), 2) << middle;
        view().startTextEdit(text, 1);
        key(Qt::Key_Down);
        EXPECT_EQ(text->caret(), 2) << middle;
        view().stopTextEdit();
    }
}

// A merged cell is one stop: Tab and Shift+Tab, Right and Down go on to the
// cell past it instead of finding it again at the positions it covers.
TEST_F(KeysTest, TabAndArrowsStepOverTheWholeOfAMergedCell) {
    struct Case {
        const char* merge;  // the merged block's top-left, columns across, rows down
        NCWCellAddress topLeft;
        NCWCellExtent span;
        NCWCellAddress from;
        int key;
        Qt::KeyboardModifiers modifiers;
        NCWCellAddress to;
    };
    // A block of two columns at 1,1 also covers 1,2, so Tab goes on to 1,3. A block of two rows
    // there covers 2,1, so Tab from 1,3 passes over that position to 2,2. Down from the block at
    // 2,2 stays, because it already reaches the last of the three rows.
    const Case cases[] = {
        {"across", {1, 1}, {2, 1}, {1, 1}, Qt::Key_Tab, {}, {1, 3}},
        {"across", {1, 1}, {2, 1}, {1, 3}, Qt::Key_Backtab, Qt::ShiftModifier, {1, 1}},
        {"across", {1, 2}, {2, 1}, {1, 2}, Qt::Key_Tab, {}, {2, 1}},
        {"down", {1, 1}, {1, 2}, {1, 3}, Qt::Key_Tab, {}, {2, 2}},
        {"down", {1, 1}, {1, 2}, {2, 2}, Qt::Key_Backtab, Qt::ShiftModifier, {1, 3}},
        {"across", {1, 1}, {2, 1}, {1, 1}, Qt::Key_Right, {}, {1, 3}},
        {"down", {1, 1}, {1, 2}, {1, 1}, Qt::Key_Down, {}, {3, 1}},
        {"down", {2, 2}, {1, 2}, {2, 2}, Qt::Key_Down, {}, {2, 2}},
        {"across", {2, 1}, {2, 1}, {1, 1}, Qt::Key_Down, {}, {2, 1}},
    };
    for (const Case& c : cases) {
        auto table = tableInCellMode(3, 3);
        // The address gives the row first, but the extent gives the columns first: a span of {2,
        // 1} is two columns wide and one row high.
        table->combineOn(c.topLeft.row, c.topLeft.column, c.span.width, c.span.height);
        table->selectedCells = {table->cell(c.from.row, c.from.column, true)};
        key(c.key, c.modifiers);
        EXPECT_EQ(selectedCell(*table), c.to)
            << c.merge << " from " << c.from.row << "," << c.from.column << " key " << c.key;
        // Each case merges cells in a table of its own, so this one goes before the next is made.
        document.edit([&](NGXDocument& d) {
            d.deleteObjects({table});
            return true;
        });
    }
}

TEST_F(KeysTest, ArrowsMoveAndExtendTheCellSelection) {
    auto table = tableInCellMode(3, 3);
    table->selectedCells = {table->cell(2, 2, true)};
    key(Qt::Key_Right);
    EXPECT_EQ(selectedCell(*table), (NCWCellAddress{2, 3}));
    key(Qt::Key_Right);  // off the table: stays
    EXPECT_EQ(selectedCell(*table), (NCWCellAddress{2, 3}));
    // Ctrl+Home goes to the top of the same column, from 2,3 to 1,3, and not to the first cell of
    // the table.
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(selectedCell(*table), (NCWCellAddress{1, 3}));

    table->selectedCells = {table->cell(1, 1, true)};
    // Shift+Right selects 1,1 and 1,2, and Shift+Down then extends that to a rectangle of 2 x 2
    // instead of adding one cell. The top left cell comes first in the list and the bottom right
    // one last.
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(table->selectedCells.size(), 4u);
    EXPECT_EQ(table->selectedCells.front()->address(), (NCWCellAddress{1, 1}));
    EXPECT_EQ(table->selectedCells.back()->address(), (NCWCellAddress{2, 2}));
}

}  // namespace
