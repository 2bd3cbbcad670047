/*
 * Edits the text of one joined field along with the table that tells where its placeholders sit.
 * User edits reach textChanged, which compares the new text with shownText_ and then either
 * commits an adjusted table or puts the earlier text back. Caret and selection moves reach
 * selectionChanged, which pushes them out of placeholders. Changes made by the code itself run
 * with programmatic_ set, so both handlers skip them and the code that makes them has to bring
 * shownText_ and the table up to date. Ok writes the text back and hands the result to the
 * delegate.
 */
#include "Database/Link/DatabaseJoinFieldsEditViewController.h"

#include "Database/Link/DatabaseLinkStrings.h"
#include "NCWDatabaseManager.h"
#include "NCWNgx.h"
#include "NCWSheet.h"

#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The UTF-16 offset of every character boundary: n + 1 entries for n characters.
std::vector<int> boundaries(const QString& text) {
    // The leading 0 means the result is never empty, which toUtf16 relies on. With "a", then an
    // emoji of two UTF-16 units, the result is {0, 1, 3}.
    std::vector<int> out{0};
    for (const QString& c : DatabaseJoinField::characters(text)) out.push_back(out.back() + int(c.size()));
    return out;
}

// The character at or after a UTF-16 offset (one inside a character counts
// as the character's end).
int toCharacters(const std::vector<int>& b, int utf16) {
    // With boundaries {0, 1, 3}, offset 2 lies inside the second character and gives 2, the
    // position after it.
    return int(std::lower_bound(b.begin(), b.end(), utf16) - b.begin());
}

int toUtf16(const std::vector<int>& b, int character) {
    // A position out of range is clamped, so a negative one lands at the start of the text and one
    // too large at its end.
    return b[size_t(std::clamp(character, 0, int(b.size()) - 1))];
}

int characterCount(const QString& text) {
    return int(DatabaseJoinField::characters(text).size());
}

}  // namespace

DatabaseJoinFieldsEditViewController::DatabaseJoinFieldsEditViewController(QWidget* parent)
    : LinkSheet(parent) {
    setWindowModality(Qt::WindowModal);
    titleField = new QLabel(this);
    databaseFileName = new QLabel(this);
    databaseFileName->setTextFormat(Qt::PlainText);  // a file name, not markup
    fieldName = new QListWidget(this);
    fieldName->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Add = new QPushButton(this);
    dataField = new QLabel(this);
    joinField = new QPlainTextEdit(this);
    // Tab moves the focus on; typed into the text it would be refused by textChanged.
    joinField->setTabChangesFocus(true);
    fillUpLinesContainNoData = new QCheckBox(this);
    clearAllButton = new QPushButton(this);
    controlCodesButton = new QPushButton(this);
    cancelButton = new QPushButton(this);
    // Both names point at one button: the layout and the click handler use doneButton,
    // buttonStateUpdate uses OK.
    OK = doneButton = new QPushButton(this);
    doneButton->setDefault(true);

    auto* left = new QVBoxLayout;
    left->addWidget(databaseFileName);
    left->addWidget(fieldName, 1);
    left->addWidget(Add);
    auto* right = new QVBoxLayout;
    right->addWidget(dataField);
    right->addWidget(joinField, 1);
    auto* tools = new QHBoxLayout;
    tools->addWidget(fillUpLinesContainNoData);
    tools->addStretch();
    tools->addWidget(controlCodesButton);
    tools->addWidget(clearAllButton);
    right->addLayout(tools);
    auto* panes = new QHBoxLayout;
    panes->addLayout(left, 2);
    panes->addLayout(right, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(doneButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleField);
    layout->addLayout(panes, 1);
    layout->addLayout(buttons);
    resize(600, 360);

    connect(Add, &QPushButton::clicked, this, [this] {
        addFieldToEditView();
        buttonStateUpdate();
        joinField->viewport()->update();
    });
    connect(fieldName, &QListWidget::itemDoubleClicked, this, [this] { dblClkOnFieldName(); });
    connect(fieldName, &QListWidget::itemSelectionChanged, this, [this] { buttonStateUpdate(); });
    connect(clearAllButton, &QPushButton::clicked, this, [this] { ClearAll(); });
    connect(doneButton, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(controlCodesButton, &QPushButton::clicked, this, [this] {
        // The picker is made on the first press and used again on later ones.
        if (!vcDatabaseJoinFieldsEditControllCodeViewController)
            vcDatabaseJoinFieldsEditControllCodeViewController =
                new DatabaseJoinFieldsEditControllCodeViewController(this);
        vcDatabaseJoinFieldsEditControllCodeViewController->delegate = this;
        vcDatabaseJoinFieldsEditControllCodeViewController->showBelow(controlCodesButton);
    });
    // Every user edit of the text arrives here, whatever made it: keys,
    // input methods, paste, cut and drops all change the document.
    connect(joinField->document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) { textChanged(position, removed, added); });
    // Both signals are needed, as a selection can change while the caret stays where it is. When
    // both fire for one move, the second call finds a settled selection and changes nothing.
    connect(joinField, &QPlainTextEdit::cursorPositionChanged, this, [this] { selectionChanged(); });
    connect(joinField, &QPlainTextEdit::selectionChanged, this, [this] { selectionChanged(); });
}

DatabaseJoinFieldsEditViewController::~DatabaseJoinFieldsEditViewController() {
    // Cuts the picker's way back first, so that it has no half-destroyed editor to call while it
    // is taken down.
    if (vcDatabaseJoinFieldsEditControllCodeViewController)
        vcDatabaseJoinFieldsEditControllCodeViewController->delegate = nullptr;
}

void DatabaseJoinFieldsEditViewController::setLanguage() {
    setWindowTitle(databaseLinkString("Joined Field"));
    titleField->setText(databaseLinkString("Select the field and then click Add."));
    dataField->setText(databaseLinkString("Data"));
    fillUpLinesContainNoData->setText(databaseLinkString("Fill up lines that contain no data"));
    clearAllButton->setText(databaseLinkString("Clear All"));
    Add->setText(databaseLinkString("Add"));
    controlCodesButton->setText(databaseLinkString("Control Codes\u2026"));
    cancelButton->setText(databaseLinkString("Cancel"));
    doneButton->setText(databaseLinkString("OK"));
}

// The position in this list is the index stored in the placeholder table, not the position in
// fieldList(). With fields A, J (joined) and B, B has index 1. The list widget is filled from here
// too, so its rows match these indexes.
QStringList DatabaseJoinFieldsEditViewController::fields() const {
    QStringList out;
    NGXDocument* doc = currentDocument();
    if (!doc) return out;
    for (const auto& field : doc->ngx().sheet().databaseManager().fieldList())
        if (field && !field->joinedField) out << QString::fromStdString(field->fieldName);
    return out;
}

// Reads representedObject and editJoinField, so the owner has to set both before the sheet loads.
void DatabaseJoinFieldsEditViewController::viewDidLoad() {
    setLanguage();
    controlCodesButton->hide();
    NGXDocument* doc = currentDocument();
    databaseFileName->setText(doc ? QString::fromStdString(doc->ngx().sheet().databaseManager().tableName())
                                  : QString());
    fieldName->clear();
    for (const QString& name : fields()) fieldName->addItem(name);
    if (editJoinField) {
        // Without the guard, textChanged would take the loaded text for a user edit and refuse it
        // for its brackets.
        QScopedValueRollback guard(programmatic_, true);
        joinField->setPlainText(editJoinField->str);
    }
    // Read back from the widget and not from str, as the widget may normalise line breaks and
    // later comparisons use toPlainText().
    shownText_ = joinField->toPlainText();
}

void DatabaseJoinFieldsEditViewController::viewDidAppear() {
    fillUpLinesContainNoData->setChecked(editJoinField && editJoinField->removeEmptyLine);
    if (fieldName->count() > 0) {
        fieldName->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        fieldName->scrollToItem(fieldName->item(0));
    }
    buttonStateUpdate();
}

void DatabaseJoinFieldsEditViewController::buttonStateUpdate() {
    Add->setEnabled(!fieldName->selectedItems().isEmpty());
    OK->setEnabled(!joinField->document()->isEmpty());
}

// Returns start and length, not start and end. The start is the lower end, whichever way the user
// selected.
std::pair<int, int> DatabaseJoinFieldsEditViewController::selection() const {
    const QTextCursor c = joinField->textCursor();
    const std::vector<int> b = boundaries(joinField->toPlainText());
    const int start = toCharacters(b, c.selectionStart());
    return {start, toCharacters(b, c.selectionEnd()) - start};
}

void DatabaseJoinFieldsEditViewController::select(int anchor, int position) {
    const std::vector<int> b = boundaries(joinField->toPlainText());
    QTextCursor c = joinField->textCursor();
    // The anchor is set first and the position then moved with KeepAnchor, so a position before
    // the anchor gives a backward selection.
    c.setPosition(toUtf16(b, anchor));
    c.setPosition(toUtf16(b, position), QTextCursor::KeepAnchor);
    // setTextCursor signals at once; the guard keeps selectionChanged from being entered again.
    QScopedValueRollback guard(programmatic_, true);
    joinField->setTextCursor(c);
}

// Leaves the placeholder table alone, so the caller has to shift the entries at or behind the
// insertion point. The widget's own caret, when it stands at that point, moves behind the new
// text.
void DatabaseJoinFieldsEditViewController::insertPlain(int at, const QString& text) {
    const std::vector<int> b = boundaries(joinField->toPlainText());
    QTextCursor c(joinField->document());
    c.setPosition(toUtf16(b, at));
    {
        QScopedValueRollback guard(programmatic_, true);
        c.insertText(text);
    }
    shownText_ = joinField->toPlainText();
}

// Inserts one placeholder per selected row at the start of the selection; selected text is kept,
// not replaced. With "Dear " and the caret at 5, a field City adds "[City]" and the entry {5, 6,
// row}, and entries from 5 on move right by 6.
void DatabaseJoinFieldsEditViewController::addFieldToEditView() {
    if (!currentDocument()) return;
    QList<int> rows;
    for (const QListWidgetItem* item : fieldName->selectedItems()) rows << fieldName->row(item);
    // selectedItems() promises no order, so the rows are sorted to insert the placeholders in list
    // order.
    std::sort(rows.begin(), rows.end());
    for (int r : rows) {
        // Read again for each row, since the insertion before it moved the caret behind its
        // placeholder. That puts the next one after it.
        const int p = selection().first;
        const QStringList names = fields();
        if (r >= names.size()) continue;
        const QString placeholder = QStringLiteral("[") + names[r] + QStringLiteral("]");
        const int length = characterCount(placeholder);
        // Put before a mark that would join its "]" (or after a name that
        // starts with one), the placeholder would not stand as whole
        // characters, and the label would read it as plain text.
        QString next = joinField->toPlainText();
        // Tried on a copy first, so a placeholder that would not stand on its own is skipped
        // before the document or the table changes.
        next.insert(toUtf16(boundaries(next), p), placeholder);
        const QStringList characters = DatabaseJoinField::characters(next);
        if (p + length > characters.size() || characters[p] != u"[" || characters[p + length - 1] != u"]")
            continue;
        insertPlain(p, placeholder);
        if (!editJoinField) continue;
        // The table stays in text order: the new entry goes before the first entry that moved, or
        // at the end. textChanged relies on this order when it removes a run of entries.
        QList<Fieldlocation>& table = editJoinField->locationTable;
        qsizetype firstMoved = -1;
        for (qsizetype i = 0; i < table.size(); ++i)
            if (table[i].location >= p) {
                table[i].location += length;
                if (firstMoved < 0) firstMoved = i;
            }
        const Fieldlocation entry{p, length, r};
        if (firstMoved < 0)
            table.append(entry);
        else
            table.insert(firstMoved, entry);
    }
}

// Runs after the document has changed, so refusing an edit means putting the old text back. Typing
// "c" at 1 in "ab[x]" gives prefix 1, suffix 4, rs 1, rl 0 and added 1, and the placeholder's
// entry moves from 2 to 3.
void DatabaseJoinFieldsEditViewController::textChanged(int position, int, int) {
    if (programmatic_) return;
    const QString before = shownText_;
    const QString after = joinField->toPlainText();
    // The edit as one replaced range: the text before `position` is untouched;
    // the common tail bounds what was removed and what came in.
    const int prefix = std::clamp(position, 0, int(std::min(before.size(), after.size())));
    int suffix = 0;
    // The bounds keep the common tail from running into the prefix. Going from "aaa" to "aa" at
    // position 1, the tail stops at 1, which leaves one removed character.
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const QString inserted = after.mid(prefix, after.size() - prefix - suffix);
    const std::vector<int> b = boundaries(before);
    const int rs = toCharacters(b, prefix);
    const int rl = toCharacters(b, int(before.size()) - suffix) - rs;
    // Taken from the character counts of both texts and not from the inserted string, as a
    // combining mark may merge with its neighbour. Typed after "e" it adds 0 characters, so no
    // entry moves.
    const int added = characterCount(after) - characterCount(before) + rl;

    auto restore = [this](const QString& text, int caret) {
        QScopedValueRollback guard(programmatic_, true);
        // setPlainText puts the caret at the start, hence the select below. That runs under the
        // guard, so lastSelection_ has to be set by hand.
        joinField->setPlainText(text);
        shownText_ = text;
        select(caret, caret);
        lastSelection_ = {caret, 0};
    };

    // With no joined field there is no table to protect, so the edit stands unchecked.
    if (!editJoinField) {
        shownText_ = after;
        buttonStateUpdate();
        return;
    }
    // One such character refuses the whole edit, so a pasted line with a tab in it leaves nothing
    // behind, and text it replaced comes back.
    if (inserted.contains(QLatin1Char('[')) || inserted.contains(QLatin1Char(']')) ||
        inserted.contains(QLatin1Char('\t'))) {
        restore(before, rs);
        buttonStateUpdate();
        return;
    }

    // A working copy: an edit refused further down leaves the stored table as it was.
    QList<Fieldlocation> table = editJoinField->locationTable;
    QList<qsizetype> removed;
    int d = 0;
    if (inserted.isEmpty() && rl == 1) {
        // A deleted bracket takes its whole placeholder: "]" by Backspace,
        // "[" by Delete.
        for (qsizetype i = 0; i < table.size(); ++i) {
            const Fieldlocation& e = table[i];
            // In "Hi [Name]!" the entry is {3, 6}. Backspace on "]" gives rs 8, and 8 + 1 equals 3
            // + 6; Delete on "[" gives rs 3. Both leave "Hi !" with the caret at 3.
            if (rs + 1 == e.location + e.length || rs == e.location) {
                removed << i;
                d = e.length;
                const std::vector<int> bb = boundaries(before);
                QString text = before;
                text.remove(toUtf16(bb, e.location),
                            toUtf16(bb, e.location + e.length) - toUtf16(bb, e.location));
                restore(text, e.location);
                break;
            }
        }
    } else if (rl > 1) {
        // Takes the entries that lie wholly inside the removed range. Removing 10 characters from
        // 2 covers an entry {3, 6}, since 2 <= 3 and 12 >= 9.
        for (qsizetype i = 0; i < table.size(); ++i)
            if (rs <= table[i].location && rs + rl >= table[i].location + table[i].length) removed << i;
        d = rl;
    }
    if (!removed.isEmpty()) {
        // Entries behind the edit move left by all that went, d being the whole placeholder when a
        // single bracket was deleted.
        for (Fieldlocation& e : table)
            if (e.location > rs) e.location -= d;
        // Removes by first index and count, which works because a range of text covers
        // neighbouring entries in a table kept in text order.
        table.remove(removed.first(), removed.size());
    } else {
        for (Fieldlocation& e : table)
            if (e.location > rs) e.location -= rl;
    }
    if (added > 0 && !inserted.isEmpty())
        for (Fieldlocation& e : table)
            if (e.location >= rs) e.location += added;
    // A mark typed or pasted right after a "]" joins it into one character;
    // the label would then read that placeholder as plain text while the
    // editor still showed a field. Such an edit is refused like a bracket.
    const QStringList characters = DatabaseJoinField::characters(joinField->toPlainText());
    // Checks each adjusted entry against the real text before the commit. The range tests come
    // first, so that characters is not indexed outside its bounds.
    for (const Fieldlocation& e : table) {
        const qsizetype end = qsizetype(e.location) + e.length - 1;
        if (e.location < 0 || end >= characters.size() || characters[e.location] != u"[" ||
            characters[end] != u"]") {
            restore(before, rs);
            buttonStateUpdate();
            return;
        }
    }
    editJoinField->locationTable = table;
    // Read from the widget again, as deleting a bracket makes restore change the text beyond the
    // user's own edit.
    shownText_ = joinField->toPlainText();
    buttonStateUpdate();
}

// A selection is widened to whole placeholders, while a bare caret jumps to an edge in its
// direction of travel. With an entry {3, 6}, selecting 5 to 7 becomes 3 to 9. A caret moving right
// from 3 to 4 lands at 9, and one moving left from 9 to 8 lands at 3.
void DatabaseJoinFieldsEditViewController::selectionChanged() {
    if (programmatic_) return;
    const std::pair<int, int> old = lastSelection_;
    const std::pair<int, int> proposed = selection();
    std::pair<int, int> answer = proposed;
    if (editJoinField) {
        if (proposed.second != 0) {
            for (const Fieldlocation& e : editJoinField->locationTable) {
                const int end = e.location + e.length;
                if (e.location <= answer.first && answer.first < end) {
                    // The length grows by as much as the start moves back, so the end stays in
                    // place.
                    answer.second += answer.first - e.location;
                    answer.first = e.location;
                }
                const int last = answer.first + answer.second;
                if (e.location <= last && last < end) answer.second += end - last;
            }
        } else {
            for (const Fieldlocation& e : editJoinField->locationTable) {
                const int end = e.location + e.length;
                if (e.location < proposed.first && proposed.first < end) {
                    if (proposed.first < old.first)
                        answer.first = e.location;
                    else if (proposed.first > old.first)
                        answer.first = end;
                }
            }
        }
    }
    if (answer != proposed) {
        // Keep the direction the user drags or extends in.
        const QTextCursor c = joinField->textCursor();
        if (c.position() < c.anchor())
            select(answer.first + answer.second, answer.first);
        else
            select(answer.first, answer.first + answer.second);
    }
    // Stores the corrected selection and not the proposed one, as the next caret move takes its
    // direction from it.
    lastSelection_ = answer;
    buttonStateUpdate();
}

void DatabaseJoinFieldsEditViewController::dblClkOnFieldName() {
    addFieldToEditView();
    buttonStateUpdate();
}

// The guard keeps textChanged out, so all the state it tends is reset here. An entry left in the
// table would point past the end of the text, and the next typed character would be refused.
void DatabaseJoinFieldsEditViewController::ClearAll() {
    {
        QScopedValueRollback guard(programmatic_, true);
        joinField->clear();
    }
    shownText_.clear();
    lastSelection_ = {0, 0};
    if (editJoinField) {
        editJoinField->str.clear();
        editJoinField->locationTable.clear();
    }
    buttonStateUpdate();
}

void DatabaseJoinFieldsEditViewController::databaseJoinFieldsEditControllCodeViewController(
    DatabaseJoinFieldsEditControllCodeViewController*, const QString&, const QString& codeStr,
    const QString&) {
    // Read before the insertion, which moves the caret.
    const int p = selection().first;
    if (editJoinField) {
        const int length = characterCount(codeStr);
        // An entry starting right at the caret moves as well, since the code goes in before it:
        // with p 3 and a code of one character, an entry at 3 goes to 4. insertPlain passes the
        // edit check by, so a tab is accepted here.
        for (Fieldlocation& e : editJoinField->locationTable)
            if (e.location >= p) e.location += length;
    }
    insertPlain(p, codeStr);
    joinField->viewport()->update();
    buttonStateUpdate();
}

void DatabaseJoinFieldsEditViewController::Ok() {
    if (editJoinField) {
        // The table followed each edit, but the text is stored only now.
        editJoinField->str = joinField->toPlainText();
        editJoinField->removeEmptyLine = fillUpLinesContainNoData->checkState() == Qt::Checked;
    }
    // Told before accept() closes the sheet, as the delegate is handed a reference to this editor.
    if (delegate) delegate->databaseJoinFieldsEditViewControllerDidOK(*this, editJoinField, isNew);
    accept();
}

// The edits were made on the editor's own copy of the field, so nothing has to be rolled back.
void DatabaseJoinFieldsEditViewController::Cancel() {
    if (delegate) delegate->databaseJoinFieldsEditViewControllerDidCancel(*this);
    reject();
}
