/*
 * Builds the controls for a table's grid and keeps them in step with a single selected table, in
 * both directions. A new selection arrives in reflectSelectedObjectsInfo, which writes the table's
 * counts, flags and cell sizes into the controls and then decides which are enabled. Steppers,
 * check boxes and typed text change the table through tableObjectEdit, while the grid buttons only
 * pass a selector to callbacks held in one shared static struct. Cell sizes are shown in the
 * display unit and stored as whole engine units. The view must be loaded before a table is shown,
 * because viewDidLoad creates the controls.
 */
#include "LabelObjectSettings/TVTableSettingViewController.h"

#include "AppPreferences.h"
#include "CommonOperateWrapper.h"
#include "LabelObjectSettings/TVDrawingViewController.h"
#include "LabelObjectSettings/TVLayoutSettingControls.h"
#include "Print/Stepper/TVStepper.h"

#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

TVTableSettingViewController::TVTableSettingViewController(QWidget* parent) : TVSettingViewController(parent) {}

TVTableSettingViewController::~TVTableSettingViewController() = default;

// One set of callbacks serves all instances of the panel, and the returned reference is how it
// gets filled in. The members start out empty, and calling an empty std::function throws, so each
// use here tests the callback first.
TVTableWindowCommands& TVTableSettingViewController::windowCommands() {
    static TVTableWindowCommands commands;
    return commands;
}

void TVTableSettingViewController::viewDidLoad() {
    TVSettingViewController::viewDidLoad();
    auto* grid = new QGridLayout(this);
    auto label = [this](QLabel*& l) { l = new QLabel(this); };
    auto field = [this](QLineEdit*& f, const char* name) { f = makeValueField(this, name); };
    auto stepper = [this](TVStepper*& s, const char* name, void (TVTableSettingViewController::*action)()) {
        s = makeValueStepper(this, name, action);
    };
    // The lambda keeps only the selector's pointer, so callers must pass string literals, which
    // outlive the panel. The same strings are repeated in validateUI; a selector changed in one
    // place must be changed in the other.
    auto button = [this](QPushButton*& b, const char* name, const char* selector) {
        b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, [this, selector] { sendGridCommand(QLatin1String(selector)); });
    };
    label(matrixTitleLabel);
    label(rowLabel);
    field(rowTextFiled, "rowTextFiled");
    stepper(rowStepper, "rowStepper", &TVTableSettingViewController::onClickRowStepper);
    label(columnLabel);
    field(columnTextField, "columnTextField");
    stepper(columnStepper, "columnStepper", &TVTableSettingViewController::onClickColumnStepper);
    button(addRowButton, "addRowButton", "addRowToTableObject:");
    button(addColumnButton, "addColumnButton", "addColumnToTableObject:");
    button(deleteRowButton, "deleteRowButton", "deleteRowFromTableObject:");
    button(deleteColumnButton, "deleteColumnButton", "deleteColumnFromTableObject:");
    label(arrangeCellTitleLabel);
    button(mergeButton, "mergeButton", "mergeSelectedTableCell:");
    button(unmergeButton, "unmergeButton", "unmergeSelectedTableCell:");
    label(cellHeightLabel);
    field(cellHeightTextFiled, "cellHeightTextFiled");
    stepper(cellHeightStepper, "cellHeightStepper", &TVTableSettingViewController::onClickHeightStepper);
    label(cellWidthLabel);
    field(cellWidthTextFiled, "cellWidthTextFiled");
    stepper(cellWidthStepper, "cellWidthStepper", &TVTableSettingViewController::onClickWidthStepper);
    button(equalHeightButton, "equalHeightButton", "equalHeightOfSelectedTableCell:");
    button(equalWidthButton, "equalWidthButton", "equalWidthOfSelectedTableCell:");
    adjustSizeCheckButton = new QCheckBox(this);
    adjustSizeCheckButton->setObjectName(QStringLiteral("adjustSizeCheckButton"));
    connect(adjustSizeCheckButton, &QCheckBox::clicked, this, [this] { onCheckAdjustSize(); });
    holdSizeCheckButton = new QCheckBox(this);
    holdSizeCheckButton->setObjectName(QStringLiteral("holdSizeCheckButton"));
    connect(holdSizeCheckButton, &QCheckBox::clicked, this, [this] { onCheckHoldSize(); });
    // The engine takes counts from 1 to 100.
    for (TVStepper* s : {rowStepper, columnStepper}) {
        // Typed counts are clamped to these same stepper limits in controlTextDidEndEditing, so
        // changing them here changes both ways of input. A change of unit leaves them alone.
        s->setMinimum(1);
        s->setMaximum(100);
        s->setIncrement(1);
    }
    auto* drawing = new TVDrawingViewController(this);
    drawing->setObjectName(QStringLiteral("drawingViewController"));
    drawing->loadViewIfNeeded();
    // Set only once the embedded panel has loaded its view; until then the pointer is null and
    // setRepresentedObject forwards nothing to it.
    drawingViewController = drawing;

    // The row helpers are handed `row` itself and have to move it on, since each later line places
    // its widgets at the value left by the one before.
    int row = 0;
    grid->addWidget(matrixTitleLabel, row++, 0, 1, 4);
    addValueRow(*grid, row, rowLabel, rowTextFiled, rowStepper);
    addValueRow(*grid, row, columnLabel, columnTextField, columnStepper);
    addButtonRow(*grid, row, addRowButton, addColumnButton);
    addButtonRow(*grid, row, deleteRowButton, deleteColumnButton);
    grid->addWidget(arrangeCellTitleLabel, row++, 0, 1, 4);
    addButtonRow(*grid, row, mergeButton, unmergeButton);
    addValueRow(*grid, row, cellHeightLabel, cellHeightTextFiled, cellHeightStepper);
    addValueRow(*grid, row, cellWidthLabel, cellWidthTextFiled, cellWidthStepper);
    addButtonRow(*grid, row, equalHeightButton, equalWidthButton);
    grid->addWidget(adjustSizeCheckButton, row++, 0, 1, 4);
    grid->addWidget(holdSizeCheckButton, row++, 0, 1, 4);
    grid->addWidget(drawing, row++, 0, 1, 4);
    // The empty row after the last widget takes the spare height, which keeps the controls packed
    // at the top.
    grid->setRowStretch(row, 1);

    localize();
    updateUnit();
    // The observer's callback holds a QPointer, not a bare this, so a notification that reaches it
    // after the panel is gone does nothing.
    QPointer<TVTableSettingViewController> self(this);
    unitObserver_ = ScopedObserver(measurementUnitDidChange, nullptr, [self](const Notification&) {
        if (!self) return;
        self->updateUnit();
        // The limits are converted first, then the sizes on show are written again, as the fields
        // would otherwise still hold numbers in the old unit.
        self->reflectSelectedObjectsInfo(self->targetObjects());
    });
}

void TVTableSettingViewController::localize() {
    const std::pair<QWidget*, const char*> texts[] = {
        {matrixTitleLabel, "Matrix"},
        {rowLabel, "Row"},
        {columnLabel, "Column"},
        {addRowButton, "Add Row Above"},
        {addColumnButton, "Add Column Before"},
        {deleteRowButton, "Delete Row"},
        {deleteColumnButton, "Delete Column"},
        {arrangeCellTitleLabel, "Arrange Cell"},
        {mergeButton, "Merge"},
        {unmergeButton, "Unmerge"},
        {cellHeightLabel, "Height"},
        {cellWidthLabel, "Width"},
        {equalWidthButton, "Equalize Width"},
        {equalHeightButton, "Equalize Height"},
        {adjustSizeCheckButton, "Adjust Size by Input"},
        {holdSizeCheckButton, "Hold Size by Change Number of Row"},
    };
    for (const auto& [widget, key] : texts) {
        const QString text = sidebarString(QLatin1String(key));
        // QLabel and QAbstractButton share no base with setText, hence the two casts; push buttons
        // and check boxes both take the second.
        if (auto* l = qobject_cast<QLabel*>(widget))
            l->setText(text);
        else if (auto* b = qobject_cast<QAbstractButton*>(widget))
            b->setText(text);
    }
}

// Converts the fixed engine limits, 0 to 85040, into the current display unit. The size steppers'
// limits also bound typed sizes, so this has to run again whenever the unit changes. The increment
// is taken from the preferences without conversion.
void TVTableSettingViewController::updateUnit() {
    const double step = AppPreferences::Label::resolution();
    cellHeightStepper->setMaximum(CommonOperateWrapper::currentUnitValue(maxSize.height()));
    cellHeightStepper->setMinimum(CommonOperateWrapper::currentUnitValue(minSize.height()));
    cellHeightStepper->setIncrement(step);
    cellWidthStepper->setMaximum(CommonOperateWrapper::currentUnitValue(maxSize.width()));
    cellWidthStepper->setMinimum(CommonOperateWrapper::currentUnitValue(minSize.width()));
    cellWidthStepper->setIncrement(step);
}

void TVTableSettingViewController::setRepresentedObject(const QVariant& value) {
    // The base class goes first because document() is read back below to bind the embedded panel
    // to the same document.
    TVSettingViewController::setRepresentedObject(value);
    if (!drawingViewController) return;
    drawingViewController->setRepresentedObject(QVariant::fromValue(document()));
    drawingViewController->createMenuItems(true);
}

void TVTableSettingViewController::reflectSelectedObjectsInfo(const ObjectList& objects) {
    TVSettingViewController::reflectSelectedObjectsInfo(objects);
    // With no object, several objects or one that is not a table, the controls keep what they last
    // showed.
    if (objects.size() != 1) return;
    if (auto* table = dynamic_cast<NCWTable*>(objects.front().get())) updateUI(*table);
}

void TVTableSettingViewController::updateUI(NCWTable& table) {
    updateUIParameter(table);
    validateUI(table);
}

namespace {

// The selected cells' common height (or width) in the display unit; a
// merged cell's is that of all its rows (or columns).
void showCellSize(const NCWTable& table, bool height, QLineEdit* field, TVStepper* stepper) {
    std::vector<std::optional<int64_t>> sizes;
    for (const auto& cell : table.selectedCells)
        if (cell) sizes.emplace_back(height ? cell->spanSize().height : cell->spanSize().width);
    const std::optional<int64_t> size = CommonOperateWrapper::extractUniqValue(sizes);
    // Without one common size the field is blanked, so it never shows a size that holds for only
    // some of the cells. The stepper is not touched and keeps its last value.
    if (!size) {
        field->clear();
        return;
    }
    const double value = CommonOperateWrapper::currentUnitValue(double(*size));
    field->setText(CommonOperateWrapper::displayValue(value));
    stepper->setValue(float(value));
}

}  // namespace

void TVTableSettingViewController::updateUIParameter(NCWTable& table) {
    rowTextFiled->setText(QString::number(table.rowNumber()));
    rowStepper->setValue(double(table.rowNumber()));
    columnTextField->setText(QString::number(table.columnNumber()));
    columnStepper->setValue(double(table.columnNumber()));
    // The box is the opposite of the table's flag: ticked means autoSize is off. onCheckAdjustSize
    // inverts it again on the way back.
    adjustSizeCheckButton->setChecked(!table.autoSize());
    holdSizeCheckButton->setChecked(table.keepSize());
    showCellSize(table, true, cellHeightTextFiled, cellHeightStepper);
    showCellSize(table, false, cellWidthTextFiled, cellWidthStepper);
}

void TVTableSettingViewController::validateUI(NCWTable& table) {
    const auto& isEnabled = windowCommands().isEnabled;
    // While no isEnabled callback is set this yields false for every selector, so all the grid
    // buttons are disabled.
    auto enabled = [&](const char* selector) { return isEnabled && isEnabled(table, QLatin1String(selector)); };
    const bool cells = !table.selectedCells.empty();
    addRowButton->setEnabled(enabled("addRowToTableObject:"));
    addColumnButton->setEnabled(enabled("addColumnToTableObject:"));
    deleteRowButton->setEnabled(enabled("deleteRowFromTableObject:"));
    deleteColumnButton->setEnabled(enabled("deleteColumnFromTableObject:"));
    cellHeightTextFiled->setEnabled(cells);
    cellHeightStepper->setEnabled(cells);
    cellWidthTextFiled->setEnabled(cells);
    cellWidthStepper->setEnabled(cells);
    mergeButton->setEnabled(enabled("mergeSelectedTableCell:"));
    equalWidthButton->setEnabled(enabled("equalWidthOfSelectedTableCell:"));
    equalHeightButton->setEnabled(enabled("equalHeightOfSelectedTableCell:"));
    unmergeButton->setEnabled(enabled("unmergeSelectedTableCell:"));
    // The two flags belong to the table as a whole and can be changed only while no cell is
    // selected, the reverse of the size fields above.
    adjustSizeCheckButton->setEnabled(!cells);
    holdSizeCheckButton->setEnabled(!cells);
}

// Runs process on the target if it is exactly one table, and otherwise reports no change. The
// table's size and then its cell objects are refreshed after process whatever it returns, so
// callbacks need not do this. As process is captured by reference, objectEdit must run the
// callback before it returns.
void TVTableSettingViewController::tableObjectEdit(const std::function<bool(NCWTable&)>& process) {
    objectEdit([&process](const ObjectList& targets) {
        if (targets.size() != 1) return false;
        auto* table = dynamic_cast<NCWTable*>(targets.front().get());
        if (!table) return false;
        const bool changed = process(*table);
        table->updateSize();
        table->updateCellObjectSize(NCWUcpMode::Normal);
        return changed;
    });
}

// Carries the selection across a change of the grid. The addresses are noted before process runs
// and looked up again afterwards, so selectedCells refers to cells of the new grid; an address
// that no longer yields a cell, such as one in a removed row, drops out.
void TVTableSettingViewController::cellEdit(NCWTable& table, const std::function<void(NCWTable&)>& process) {
    std::vector<NCWCellAddress> addresses;
    for (const auto& cell : table.selectedCells)
        if (cell) addresses.push_back(cell->address());
    process(table);
    NCWTable::CellList kept;
    for (const NCWCellAddress& a : addresses)
        if (auto cell = table.cell(a.row, a.column, true)) kept.push_back(cell);
    table.selectedCells = kept;
}

void TVTableSettingViewController::stopTextEdit() {
    NGXDocument* doc = document();
    if (doc && windowCommands().stopTextEdit) windowCommands().stopTextEdit(*doc);
}

void TVTableSettingViewController::onClickRowStepper() { stepCount(true); }

void TVTableSettingViewController::onClickColumnStepper() { stepCount(false); }

void TVTableSettingViewController::stepCount(bool rows) {
    // Text editing on the canvas is ended before the edit starts, so the grid does not change
    // under an open text editor.
    stopTextEdit();
    const int64_t count = int64_t((rows ? rowStepper : columnStepper)->value());
    tableObjectEdit([this, rows, count](NCWTable& table) {
        cellEdit(table, [rows, count](NCWTable& t) {
            if (rows)
                t.setRowNumber(count);
            else
                t.setColumnNumber(count);
        });
        // A step is reported as a change without comparing counts, unlike typed input.
        return true;
    });
}

// Gives each selected cell the height or width displayValue, which is in the display unit. Callers
// pass null for changed when they do not need to know whether a size really moved.
void TVTableSettingViewController::setCellSize(NCWTable& table, bool height, double displayValue, bool* changed) {
    // Cut toward zero: the engine keeps whole units.
    const int64_t size = int64_t(std::trunc(CommonOperateWrapper::pixelValue(displayValue)));
    // Iterates over a copy, so the loop holds even if setting a size alters the table's selection.
    const auto cells = table.selectedCells;
    for (const auto& cell : cells) {
        if (!cell) continue;
        const NCWCellExtent before = cell->spanSize();
        const NCWCellAddress a = cell->address();
        // A merged cell takes the size as a whole: its rows (or columns)
        // share it as equalising shares a total, the units left over going
        // one each to the first ones.
        const int64_t count = std::max<int64_t>(1, height ? cell->span().height : cell->span().width);
        // A size of 100 over a cell spanning 3 rows gives shares of 34, 33 and 33: 100 / 3 is 33
        // and the remainder 1 goes to k = 0. The shares thus add up to exactly the size asked for.
        // The count is at least 1, which rules out a division by zero.
        for (int64_t k = 0; k < count; ++k) {
            const int64_t share = size / count + (k < size % count ? 1 : 0);
            if (height)
                table.setCellHeight(a.row + k, a.column, 1, 1, share);
            else
                table.setCellWidth(a.row, a.column + k, 1, 1, share);
        }
        // One cell that differs is enough, so the flag is never reset by a later cell. The extents
        // are compared as the table reports them after the call, so entering the size a cell
        // already has counts as no change.
        if (changed && !*changed) {
            const NCWCellExtent after = cell->spanSize();
            *changed = height ? after.height != before.height : after.width != before.width;
        }
    }
}

void TVTableSettingViewController::onClickHeightStepper() { stepCellSize(true); }

void TVTableSettingViewController::onClickWidthStepper() { stepCellSize(false); }

void TVTableSettingViewController::stepCellSize(bool height) {
    // The stepper already works in the display unit and within the limits from updateUnit, so the
    // value goes on unclamped.
    const double value = (height ? cellHeightStepper : cellWidthStepper)->value();
    tableObjectEdit([this, height, value](NCWTable& table) {
        setCellSize(table, height, value, nullptr);
        return true;
    });
}

void TVTableSettingViewController::onCheckAdjustSize() {
    const bool autoSize = !adjustSizeCheckButton->isChecked();
    tableObjectEdit([autoSize](NCWTable& table) {
        table.setAutoSize(autoSize);
        return true;
    });
}

void TVTableSettingViewController::onCheckHoldSize() {
    // Unlike the adjust box, this one matches the table's flag directly.
    const bool keep = holdSizeCheckButton->isChecked();
    tableObjectEdit([keep](NCWTable& table) {
        table.setKeepSize(keep);
        return true;
    });
}

// Applies the text of a finished field. Counts and sizes are both clamped to the limits of the
// stepper beside the field, and the edit is reported as a change only if the table really ends up
// different.
void TVTableSettingViewController::controlTextDidEndEditing(QLineEdit* field) {
    if (!field) return;
    const QString text = field->text();
    if (field == rowTextFiled || field == columnTextField) {
        const bool rows = field == rowTextFiled;
        TVStepper* stepper = rows ? rowStepper : columnStepper;
        const int64_t low = int64_t(stepper->minimum()), high = int64_t(stepper->maximum());
        tableObjectEdit([this, text, rows, low, high](NCWTable& table) {
            bool changed = false;
            stopTextEdit();
            cellEdit(table, [&](NCWTable& t) {
                // The shared reading first (spaces dropped, "1 0" is 10); a
                // number followed by other words, which it refuses, counts by
                // its leading digits ("4 rows" is 4).
                std::optional<int64_t> n = CommonOperateWrapper::extractInt(text);
                if (!n) {
                    const QRegularExpressionMatch lead =
                        QRegularExpression(QStringLiteral("^\\s*(-?\\d+)")).match(text);
                    if (lead.hasMatch()) n = CommonOperateWrapper::extractInt(lead.captured(1));
                }
                // Text without a usable number, such as "abc", leaves the count as it was, and
                // changed stays false.
                if (!n) return;
                const int64_t old = rows ? t.rowNumber() : t.columnNumber();
                // With limits of 1 and 100, an entry of 250 becomes 100 and an entry of 0 becomes
                // 1.
                const int64_t count = std::min(std::max(*n, low), high);
                if (rows)
                    t.setRowNumber(count);
                else
                    t.setColumnNumber(count);
                // The count is read back from the table instead of trusting the request, so typing
                // 4 into a table of 4 rows reports no change.
                changed = (rows ? t.rowNumber() : t.columnNumber()) != old;
            });
            return changed;
        });
        return;
    }
    const bool height = field == cellHeightTextFiled;
    if (!height && field != cellWidthTextFiled) {
        // A field that is none of the four changes nothing itself, but still passes through
        // tableObjectEdit and its refresh of the table's size.
        tableObjectEdit([](NCWTable&) { return false; });
        return;
    }
    TVStepper* stepper = height ? cellHeightStepper : cellWidthStepper;
    // These limits are in the display unit, like the typed number, so clamping comes before
    // setCellSize converts to engine units.
    const double low = stepper->minimum(), high = stepper->maximum();
    tableObjectEdit([this, text, height, low, high](NCWTable& table) {
        const std::optional<double> n = CommonOperateWrapper::extractDouble(text);
        if (!n) return false;
        bool changed = false;
        setCellSize(table, height, std::min(std::max(*n, low), high), &changed);
        return changed;
    });
}

// The panel passes itself along so that the receiver can tell which window shows it. With no send
// callback set, a click has no effect.
void TVTableSettingViewController::sendGridCommand(const QString& selector) {
    if (windowCommands().send) windowCommands().send(this, selector);
}
