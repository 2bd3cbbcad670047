// The canvas's keyboard: one table from keys to the editing actions (Tab,
// Return, Delete, Escape, the arrows with Shift and Command), the object and
// cell moves they make, and the caret moves in the edited text.
#include "NGXView.h"

#include "LabelRuler/NGXViewTables.h"

#include "Document/NGXDocument.h"

#include "NCWNgx.h"
#include "NCWObjectManager.h"
#include "NCWSheet.h"
#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"
#include "Object/NCWText.h"

#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace {

using ngxview::fillTextObjectIfEmpty;
using ngxview::firstSelectedTable;

// The order matters: moveObjects accepts the values up to Down and turns the rest away, so Home to
// Foot have to stay behind the four arrows. The type is local to this file, so the view's methods
// pass it as an int and cast it back.
enum class MoveMode { Left, Right, Up, Down, Home, End, Head, Foot };

// Both steps are distances on screen; moveObjects converts them to label units through the canvas
// before it moves anything.
constexpr int CursorMoveDistance = 5;
constexpr int ShiftCursorMoveDistance = 50;

// Stands between a key and a method: actionFor picks one and keyPressEvent makes the call. Shift
// is no part of it, so each move appears once and its selecting variant is chosen at the call.
enum class Action {
    InsertTab,
    InsertBacktab,
    InsertNewline,
    DeleteBackward,
    DeleteForward,
    CancelOperation,
    MoveLeft,
    MoveRight,
    MoveUp,
    MoveDown,
    MoveToLeftEndOfLine,
    MoveToRightEndOfLine,
    MoveToBeginningOfDocument,
    MoveToEndOfDocument,
};

// The modifiers must be equal, not merely included: with Ctrl held, Home finds its Control row
// while Left finds no row.
struct KeyBinding {
    int key;
    Qt::KeyboardModifiers modifiers;  // besides Shift, which the arrows read as "extend"
    Action action;
};

// Ctrl+arrows stay unbound: here they mean word moves, which the canvas lacks.
const KeyBinding keyBindings[] = {
    {Qt::Key_Tab, Qt::NoModifier, Action::InsertTab},
    {Qt::Key_Backtab, Qt::NoModifier, Action::InsertBacktab},
    {Qt::Key_Return, Qt::NoModifier, Action::InsertNewline},
    {Qt::Key_Enter, Qt::KeypadModifier, Action::InsertNewline},
    {Qt::Key_Backspace, Qt::NoModifier, Action::DeleteBackward},
    {Qt::Key_Delete, Qt::NoModifier, Action::DeleteForward},
    {Qt::Key_Escape, Qt::NoModifier, Action::CancelOperation},
    {Qt::Key_Left, Qt::NoModifier, Action::MoveLeft},
    {Qt::Key_Right, Qt::NoModifier, Action::MoveRight},
    {Qt::Key_Up, Qt::NoModifier, Action::MoveUp},
    {Qt::Key_Down, Qt::NoModifier, Action::MoveDown},
    {Qt::Key_Home, Qt::NoModifier, Action::MoveToLeftEndOfLine},
    {Qt::Key_End, Qt::NoModifier, Action::MoveToRightEndOfLine},
    {Qt::Key_Home, Qt::ControlModifier, Action::MoveToBeginningOfDocument},
    {Qt::Key_End, Qt::ControlModifier, Action::MoveToEndOfDocument},
};

// Both event and keyPressEvent ask here, so a key claimed from the shortcuts is also one that gets
// acted on. Shift+Home on the keypad loses Shift and the keypad flag and so matches the plain Home
// row; a key without a row gives nullopt.
std::optional<Action> actionFor(const QKeyEvent& event) {
    Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::ShiftModifier;
    // Arrows and Home/End come with the keypad flag on some keyboards.
    if (event.key() != Qt::Key_Enter) mods &= ~Qt::KeypadModifier;
    // Enter is still compared with its keypad flag on, because its row asks for it. The first
    // match wins, so a second row with the same key and modifiers would never be reached.
    for (const KeyBinding& b : keyBindings)
        if (b.key == event.key() && b.modifiers == mods) return b.action;
    return std::nullopt;
}

}  // namespace

bool NGXView::event(QEvent* event) {
    // The view's events (its paint, hit tests, edits) are where the GUI thread
    // uses the engine while a print may render beside it.
    const EngineUse use;
    // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it makes Qt
    // deliver the key as an ordinary KeyPress, so Delete or Escape reaches keyPressEvent even
    // where a menu action uses the same key.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (actionFor(*key)) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        // Tab walks the objects, so Ctrl+Tab and Ctrl+Shift+Tab take the
        // focus on to the panes around the canvas, as they do out of the
        // toolkit's own text views; without them the keyboard never leaves.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && (key->modifiers() & Qt::ControlModifier)) {
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            // The qualified call passes by this class's own override, which returns false and
            // would leave the focus where it is.
            QWidget::focusNextPrevChild(!back);
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

// QWidget::event calls this for Tab and Backtab without Ctrl before it tries keyPressEvent, and a
// true result would use up the key. With false the key goes on to keyPressEvent and from there to
// insertTabProcess.
bool NGXView::focusNextPrevChild(bool) {
    // Tab and Shift+Tab are the canvas's own commands.
    return false;
}

// The edit mode decides: without a selection Tab takes the first object, among objects the
// neighbour of the last selected one, in a table the next cell, and in a free text it types a tab.
// Shift reverses the direction of the walks.
void NGXView::insertTabProcess(bool shift) {
    NGXDocument* document = document_;
    const int step = shift ? -1 : +1;
    // While the left button is down a drag may be under way with its objects held in the edit
    // mode, so Tab must not change the selection beneath it.
    if (!document || isMouseLeftButtonPressed) return;
    auto tableStep = [&] {
        auto table = firstSelectedTable(*document);
        if (!table || table->selectedCells.empty()) return;
        const NCWCellAddress a = table->selectedCells.back()->address();
        const int64_t rows = table->rowNumber(), columns = table->columnNumber();
        if (rows <= 0 || columns <= 0) return;
        // Positions count from 0, row by row, while cell addresses count from 1: in a table of
        // three columns, row 2 column 1 is position 3.
        const int64_t p = (a.row - 1) * columns + (a.column - 1);
        // A merged cell is met at its top-left position only: the positions
        // it covers besides would give it again, and Tab would never leave
        // a cell merged across. Every cell has its top-left position, so
        // the walk ends at the latest back at the cell it left.
        for (int64_t n = 1; n <= rows * columns; ++n) {
            // Adding rows * columns keeps q from going negative when stepping back. With 2 rows
            // and 3 columns, Tab from row 1 column 3 (p = 2) gives q = 9, column 0 and row 1, so
            // the cell at row 2 column 1. Shift+Tab from the first cell gives q = 5, the last
            // cell.
            const int64_t q = rows * columns + p + n * step;
            const int64_t column = (q + columns) % columns;
            const int64_t row = (q / columns + rows) % rows;
            std::shared_ptr<NCWTableCell> cell = table->cell(row + 1, column + 1, true);
            if (!cell) break;
            if (!(cell->address() == NCWCellAddress{row + 1, column + 1})) continue;
            table->selectedCells = {cell};
            fillTextObjectIfEmpty(table->selectedCells, *document);
            break;
        }
        document->notifyTableCellSelectionModification();
        document->notifyObjectsParameterModification();
        update();
    };
    if (std::holds_alternative<None>(editMode_)) {
        const ObjectList all = document->allObjects(false);
        document->setSelectedObjects(all.empty() ? ObjectList{} : ObjectList{all.front()});
        update();
    } else if (std::holds_alternative<SelectObjects>(editMode_)) {
        const ObjectList& selected = document->selectedObjects();
        const ObjectList all = document->allObjects(false);
        if (selected.empty() || !selected.back()) return;
        // Objects are matched by value, and null entries are passed over. A selected object that
        // is no longer in the document's list ends the walk with the selection unchanged.
        auto at = std::find_if(all.begin(), all.end(), [&](const auto& o) { return o && *o == *selected.back(); });
        if (at == all.end()) return;
        const int64_t n = static_cast<int64_t>(all.size());
        const int64_t i = at - all.begin();
        // Adding n before the remainder lets the first object step back to the last: with three
        // objects, 0 - 1 + 3 gives 2.
        document->setSelectedObjects({all[static_cast<size_t>((i + step + n) % n)]});
        update();
    } else if (std::holds_alternative<SelectTableCells>(editMode_)) {
        tableStep();
    } else if (std::holds_alternative<EditText>(editMode_)) {
        const ObjectList& selected = document->selectedObjects();
        // A table as the only selected object means the edited text belongs to one of its cells.
        // The edit is ended first, and only then does the selection go to the next cell.
        if (selected.size() == 1 && std::dynamic_pointer_cast<NCWTable>(selected.front())) {
            stopTextEdit();
            tableStep();
        } else {
            if (auto* e = std::get_if<EditText>(&editMode_); e && e->textObject)
                e->textObject->edit([](NCWText& t) { t.addText("\t"); });
            update();
        }
    } else {
        update();
    }
}

void NGXView::keyPressEvent(QKeyEvent* event) {
    eventModifiers_ = event->modifiers();
    const std::optional<Action> action = actionFor(*event);
    if (!action) {
        // Typed characters go in as committed text; control keys do not.
        const QString typed = event->text();
        // A character beyond the basic plane, such as an emoji, comes as two surrogate units, and
        // isPrint is false for each of them; without the second test it could not be typed.
        const bool printable = !typed.isEmpty() && std::all_of(typed.begin(), typed.end(), [](QChar c) {
            return c.isPrint() || c.isSurrogate();
        });
        // Shift is absent from this list because it takes part in ordinary typing, as in capital
        // letters.
        if (printable && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            insertText(typed);
            return;
        }
        // The base class ignores the key, so Qt offers it to the parent widget.
        return QWidget::keyPressEvent(event);
    }
    // actionFor dropped Shift for its comparison, so it is read again here. Only the moves look at
    // it: Shift+Backspace deletes just as Backspace does.
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    switch (*action) {
        case Action::InsertTab: insertTab(); break;
        case Action::InsertBacktab: insertBacktab(); break;
        case Action::InsertNewline: insertNewline(); break;
        case Action::DeleteBackward: deleteBackward(); break;
        case Action::DeleteForward: deleteForward(); break;
        case Action::CancelOperation: cancelOperation(); break;
        // No quarter turn for a vertical text: the engine already moves its
        // caret the way each arrow points on screen (Down is the next
        // character of the column), and a turn would send Down to the next
        // column, past the end of a one-column text.
        case Action::MoveLeft: shift ? moveLeftAndModifySelection() : moveLeft(); break;
        case Action::MoveRight: shift ? moveRightAndModifySelection() : moveRight(); break;
        case Action::MoveUp: shift ? moveUpAndModifySelection() : moveUp(); break;
        case Action::MoveDown: shift ? moveDownAndModifySelection() : moveDown(); break;
        case Action::MoveToLeftEndOfLine:
            shift ? moveToLeftEndOfLineAndModifySelection() : moveToLeftEndOfLine();
            break;
        case Action::MoveToRightEndOfLine:
            shift ? moveToRightEndOfLineAndModifySelection() : moveToRightEndOfLine();
            break;
        case Action::MoveToBeginningOfDocument:
            shift ? moveToBeginningOfDocumentAndModifySelection() : moveToBeginningOfDocument();
            break;
        case Action::MoveToEndOfDocument:
            shift ? moveToEndOfDocumentAndModifySelection() : moveToEndOfDocument();
            break;
    }
}

// False means that no text is being edited and the block did not run; Return, Backspace and Delete
// then fall back to what they do to selected objects. Repainting is left to the caller.
bool NGXView::editTextBlock(const std::function<void(NCWText&)>& block) {
    auto* e = std::get_if<EditText>(&editMode_);
    if (!e || !e->textObject) return false;
    e->textObject->edit(block);
    if (NGXDocument* document = document_) {
        // The edited text may sit in a table cell, so the cell sizes are brought up to date before
        // the listeners are told.
        document->updateTableCellSizeIfNeeded();
        document->notifyObjectsParameterModification();
    }
    return true;
}

void NGXView::insertTab(QObject*) { insertTabProcess(false); }
void NGXView::insertBacktab(QObject*) { insertTabProcess(true); }

// While editing, Return breaks the line. Otherwise it opens the selected text for editing with its
// contents kept, and does nothing if textEditCandidate finds no text.
void NGXView::insertNewline(QObject*) {
    if (!editTextBlock([](NCWText& t) { t.addText("\n"); })) startTextEditIfTextObjectSelected(false);
    update();
}

void NGXView::deleteBackward(QObject*) {
    if (!editTextBlock([](NCWText& t) { t.deleteString(-1); })) deleteSelectedObjects();
    update();
}

void NGXView::deleteForward(QObject*) {
    if (!editTextBlock([](NCWText& t) { t.deleteString(1); })) deleteSelectedObjects();
    update();
}

// Escape ends a text edit or a polygon entry; in the other modes it changes neither the mode nor
// the selection.
void NGXView::cancelOperation(QObject*) {
    if (isEditingText())
        stopTextEdit();
    else if (std::holds_alternative<InsertPolygon>(editMode_))
        stopInsertPolygon();
    update();
}

// These wrappers hold no logic: each names a direction and says whether the selection is extended,
// and cursorKeyProcess sorts out what is being moved.
void NGXView::moveLeft(QObject*) { cursorKeyProcess(int(MoveMode::Left), false); }
void NGXView::moveLeftAndModifySelection(QObject*) { cursorKeyProcess(int(MoveMode::Left), true); }
void NGXView::moveRight(QObject*) { cursorKeyProcess(int(MoveMode::Right), false); }
void NGXView::moveRightAndModifySelection(QObject*) { cursorKeyProcess(int(MoveMode::Right), true); }
void NGXView::moveUp(QObject*) { cursorKeyProcess(int(MoveMode::Up), false); }
void NGXView::moveUpAndModifySelection(QObject*) { cursorKeyProcess(int(MoveMode::Up), true); }
void NGXView::moveDown(QObject*) { cursorKeyProcess(int(MoveMode::Down), false); }
void NGXView::moveDownAndModifySelection(QObject*) { cursorKeyProcess(int(MoveMode::Down), true); }
void NGXView::moveToLeftEndOfLine(QObject*) { cursorKeyProcess(int(MoveMode::Home), false); }
void NGXView::moveToLeftEndOfLineAndModifySelection(QObject*) { cursorKeyProcess(int(MoveMode::Home), true); }
void NGXView::moveToRightEndOfLine(QObject*) { cursorKeyProcess(int(MoveMode::End), false); }
void NGXView::moveToRightEndOfLineAndModifySelection(QObject*) { cursorKeyProcess(int(MoveMode::End), true); }
void NGXView::moveToBeginningOfDocument(QObject*) { cursorKeyProcess(int(MoveMode::Head), false); }
void NGXView::moveToBeginningOfDocumentAndModifySelection(QObject*) { cursorKeyProcess(int(MoveMode::Head), true); }
void NGXView::moveToEndOfDocument(QObject*) { cursorKeyProcess(int(MoveMode::Foot), false); }
void NGXView::moveToEndOfDocumentAndModifySelection(QObject*) { cursorKeyProcess(int(MoveMode::Foot), true); }
void NGXView::moveBackward(QObject* sender) { moveLeft(sender); }
void NGXView::moveForward(QObject* sender) { moveRight(sender); }
void NGXView::moveToBeginningOfParagraph(QObject* sender) { moveToLeftEndOfLine(sender); }
void NGXView::moveToEndOfParagraph(QObject* sender) { moveToRightEndOfLine(sender); }

// Gives the one text that an edit could start on: the only selected object, or the content of the
// only selected cell. Several objects, several cells, other content or another mode, text editing
// included, give null.
std::shared_ptr<NCWText> NGXView::textEditCandidate() const {
    if (!document_ || document_->selectedObjects().size() != 1) return nullptr;
    const std::shared_ptr<NCWObject> only = document_->selectedObjects().front();
    if (std::holds_alternative<SelectObjects>(editMode_)) return std::dynamic_pointer_cast<NCWText>(only);
    if (std::holds_alternative<SelectTableCells>(editMode_)) {
        auto table = std::dynamic_pointer_cast<NCWTable>(only);
        if (table && table->selectedCells.size() == 1 && table->selectedCells.front())
            return std::dynamic_pointer_cast<NCWText>(table->selectedCells.front()->object());
    }
    return nullptr;
}

void NGXView::startTextEditIfTextObjectSelected(bool deleteContents, bool discardMarkedText) {
    const std::shared_ptr<NCWText> candidate = textEditCandidate();
    if (!candidate) return;
    // The contents go before charCount is read, so the caret lands at 0 in an emptied text and at
    // the end of a kept one.
    if (deleteContents) candidate->setText("");
    startTextEdit(candidate, candidate->charCount(), discardMarkedText);
}

// In cell mode the cells lose their contents and the table stays; in the other modes the selected
// objects go. The block's result tells edit whether anything changed.
void NGXView::deleteSelectedObjects() {
    if (!document_) return;
    const bool cells = std::holds_alternative<SelectTableCells>(editMode_);
    document_->edit([cells](NGXDocument& document) {
        if (cells) {
            auto table = firstSelectedTable(document);
            if (!table) return false;
            bool changed = false;
            for (const auto& cell : table->selectedCells) {
                if (!cell) continue;
                auto text = std::dynamic_pointer_cast<NCWText>(cell->object());
                // A cell that holds an empty text counts as empty already, so pressing Delete on
                // it again reports no change.
                if (text && text->charCount() == 0) continue;
                if (cell->removeObject()) changed = true;
            }
            fillTextObjectIfEmpty(table->selectedCells, document);
            return changed;
        }
        // The object counts before and after show whether something really went; a deletion that
        // removed nothing reports false.
        const size_t before = document.allObjects(false).size();
        document.deleteObjects(document.selectedObjects());
        return document.allObjects(false).size() != before;
    });
}

// Sends a move to the objects, the cells or the caret according to the edit mode. In the other
// modes it returns early, with no repaint and no notification.
void NGXView::cursorKeyProcess(int mode, bool shift) {
    if (std::holds_alternative<SelectObjects>(editMode_)) {
        moveObjects(mode, shift);
    } else if (std::holds_alternative<SelectTableCells>(editMode_)) {
        moveCellSelection(mode, shift);
        if (document_) document_->notifyTableCellSelectionModification();
    } else if (std::holds_alternative<EditText>(editMode_)) {
        moveCaret(mode, shift);
    } else {
        return;
    }
    update();
    if (document_) document_->notifyObjectsParameterModification();
}

void NGXView::moveObjects(int mode, bool shift) {
    // Home, End, Head and Foot come after Down in MoveMode and have no meaning for objects, so
    // they stop here.
    if (!std::holds_alternative<SelectObjects>(editMode_) || mode > int(MoveMode::Down) || !document_) return;
    const double d = shift ? ShiftCursorMoveDistance : CursorMoveDistance;
    DPoint offset;
    switch (MoveMode(mode)) {
        case MoveMode::Left: offset = {-d, 0}; break;
        case MoveMode::Right: offset = {d, 0}; break;
        case MoveMode::Up: offset = {0, -d}; break;
        default: offset = {0, d}; break;
    }
    // The step is a distance on screen taken to the label's units, not a
    // move to a device point: the canvas counts whole device points, and an
    // object between two of them would be pulled onto one, so that the first
    // step fell short and a step sideways moved it up or down as well.
    constexpr double span = 10000;
    // Subtracting the converted origin removes the canvas's offset and leaves the scale alone. If
    // 10000 points on screen come to 40000 label units, a step of 5 becomes 20 and a Shift step of
    // 50 becomes 200. The long span keeps any rounding in the conversion small against the step.
    const DPoint origin = canvas.dPToLPPoint({0, 0});
    const DPoint far = canvas.dPToLPPoint({span, span});
    const DPoint distance{std::round(offset.x * (far.x - origin.x) / span),
                          std::round(offset.y * (far.y - origin.y) / span)};
    document_->edit([&](NGXDocument& document) {
        for (const auto& o : document.selectedObjects())
            if (o) o->moveByDistance(distance);
        return true;
    });
}

// The last entry of selectedCells is the moving end and the first is the anchor. A plain move
// leaves one cell selected; a Shift move selects the range between the two ends.
void NGXView::moveCellSelection(int mode, bool shift) {
    if (!std::holds_alternative<SelectTableCells>(editMode_) || !document_) return;
    auto table = firstSelectedTable(*document_);
    if (!table || table->selectedCells.empty() || !table->selectedCells.back()) return;
    const std::shared_ptr<NCWTableCell> moving = table->selectedCells.back();
    const NCWCellAddress b = moving->address();
    NCWCellAddress to = b;
    switch (MoveMode(mode)) {
        case MoveMode::Left: to.column -= 1; break;
        case MoveMode::Right: to.column += 1; break;
        case MoveMode::Up: to.row -= 1; break;
        case MoveMode::Down: to.row += 1; break;
        case MoveMode::Home: to.column = 1; break;
        case MoveMode::End: to.column = table->columnNumber(); break;
        case MoveMode::Head: to.row = 1; break;
        case MoveMode::Foot: to.row = table->rowNumber(); break;
    }
    // Addresses start at 1. A position off the table gives null, which ends the search below and
    // marks the table's edge.
    auto cellAt = [&](NCWCellAddress at) -> std::shared_ptr<NCWTableCell> {
        if (at.row < 1 || at.column < 1 || at.row > table->rowNumber() || at.column > table->columnNumber())
            return nullptr;
        return table->cell(at.row, at.column, true);
    };
    std::shared_ptr<NCWTableCell> target = cellAt(to);
    // Right or down from a merged cell the next positions are still its own:
    // the step goes on to the first position past it.
    const MoveMode m = MoveMode(mode);
    // If a cell spans columns 2 and 3, Right first tries column 3, gets the same cell back and
    // goes on to column 4. Left and Up need no such loop, since an address is the cell's top-left
    // position and one step back already leaves it.
    while (target && target->address() == b && (m == MoveMode::Right || m == MoveMode::Down)) {
        (m == MoveMode::Right ? to.column : to.row) += 1;
        target = cellAt(to);
    }
    auto& cells = table->selectedCells;
    if (target && !shift) {
        cells = {target};
    } else if (target) {
        const std::shared_ptr<NCWTableCell> anchor = cells.front();
        if (!anchor) return;
        const NCWCellAddress a = anchor->address();
        // The two ends alone define the range, which selectCells then fills in. It works on the
        // same list that cells refers to, so anchor and target are held separately and put back in
        // their places afterwards.
        cells = {anchor, target};
        table->selectCells(table->calSelectedCellRange());
        auto byAddress = [&](NCWCellAddress address) {
            return std::find_if(cells.begin(), cells.end(), [&](const auto& c) { return c && c->address() == address; });
        };
        // The anchor returns to the front, because the next Shift move reads its fixed end from
        // there.
        if (auto at = byAddress(a); at != cells.end()) {
            cells.erase(at);
            cells.insert(cells.begin(), anchor);
        }
        // A target found at the address stepped to goes to the back, where the next move looks for
        // the moving end.
        if (auto at = byAddress(to); at != cells.end()) {
            cells.erase(at);
            cells.push_back(target);
        }
    } else if (!shift) {
        // At the table's edge a plain arrow still reduces a range to its moving cell; with Shift
        // the range stays as it was.
        cells = {moving};
    }
    fillTextObjectIfEmpty(cells, *document_);
}

void NGXView::moveCaret(int modeValue, bool select) {
    auto* e = std::get_if<EditText>(&editMode_);
    if (!e || !e->textObject) return;
    // The text and the anchor are copied out because startTextEdit below may replace the edit mode
    // that e points into.
    const std::shared_ptr<NCWText> x = e->textObject;
    const std::optional<int64_t> anchor = e->dragStartCaret;
    const MoveMode mode = MoveMode(modeValue);
    INxCanvasIOS& c = *canvas.iNxCanvas();
    auto move = [&](MoveMode m) -> int64_t {
        switch (m) {
            case MoveMode::Left: return x->moveCaretLeft(c);
            case MoveMode::Right: return x->moveCaretRight(c);
            case MoveMode::Up: return x->moveCaretUp(c);
            case MoveMode::Down: return x->moveCaretDown(c);
            case MoveMode::Home: return x->moveCaretHome(c);
            case MoveMode::End: return x->moveCaretEnd(c);
            case MoveMode::Head: return 0;
            case MoveMode::Foot: return x->charCount();
        }
        return x->caret();
    };
    const int64_t s = x->selectionStart(), e2 = x->selectionEnd();
    if (!select) {
        int64_t p = 0;
        // A plain arrow on a selection goes to one of its ends instead of one character on. With 3
        // to 7 selected, Left gives 3 and Right gives 7; in a vertical text, whose columns run
        // from right to left, Left gives 7 and Right gives 3. Up gives 3 and Down gives 7 in both.
        const bool selected = s != e2;
        switch (mode) {
            case MoveMode::Left: p = selected ? (x->isVertical() ? e2 : s) : move(mode); break;
            case MoveMode::Right: p = selected ? (x->isVertical() ? s : e2) : move(mode); break;
            case MoveMode::Up: p = selected ? s : move(mode); break;
            case MoveMode::Down: p = selected ? e2 : move(mode); break;
            default: p = move(mode); break;
        }
        startTextEdit(x, p, true);
        return;
    }
    if (s == e2) startTextEdit(x, e2, true);
    int64_t start = s, end = e2;
    // When the selection ends at the anchor, its start is the moving end, so the caret is put
    // there before the step. With anchor 5 and 3 to 5 selected, a step left that yields 2 selects
    // 2 to 5. End and Foot move the end instead and keep the start.
    if (anchor && e2 == *anchor) {
        x->setCaret(s);
        switch (mode) {
            case MoveMode::Head: start = 0; break;
            case MoveMode::End: end = move(mode); break;
            case MoveMode::Foot: end = x->charCount(); break;
            default: start = move(mode); break;
        }
    } else {
        switch (mode) {
            case MoveMode::Foot: end = x->charCount(); break;
            case MoveMode::Home: start = move(mode); break;
            case MoveMode::Head: start = 0; break;
            default: end = move(mode); break;
        }
    }
    x->setSelection(start, end);
}
