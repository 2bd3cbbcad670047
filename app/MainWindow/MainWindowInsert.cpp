// The insert commands of the document window: objects on the label or one
// into every selected cell of the selected table, each insertion one undo
// step, and the barcode editor's result placed the same two ways.
#include "MainWindowController.h"

#include "Document/DocumentAlerts.h"
#include "LabelObjectTool/InsertTimestampFormats.h"
#include "LabelRuler/LabelViewController.h"
#include "MainWindow/TagNumber.h"
#include "NGXView.h"

#include "NCWDateFormat.h"
#include "NCWNgx.h"
#include "NCWObjectManager.h"
#include "NCWPaper.h"
#include "NCWSheet.h"
#include "NCWTimeFormat.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWClipart.h"
#include "Object/NCWDatetime.h"
#include "Object/NCWFrame.h"
#include "Object/NCWPoly.h"
#include "Object/NCWRect.h"
#include "Object/NCWShapeEnums.h"
#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"
#include "Object/NCWText.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

// Turns menu and toolbar commands into new objects, either on the label or in the selected cells
// of a table. A sender is first reduced to a tag, a title or a menu position, which picks what to
// create. Label commands then go through addObject, which creates, places and selects the object
// inside one document edit; cell commands go through insertObjectInTable, which calls a creator
// for each selected cell inside one edit and leaves the selection alone. Both end a running text
// edit before their own edit begins.
int MainWindowController::senderTag(QObject* sender) {
    auto* action = qobject_cast<QAction*>(sender);
    return action ? action->data().toInt() : (sender ? sender->property("tag").toInt() : 0);
}

namespace {

// The ampersand marks a menu shortcut and is no part of the name: "&Animals" gives "Animals". A
// sender that is no action gives an empty title, on which the clip art commands do nothing.
QString senderTitle(QObject* sender) {
    auto* action = qobject_cast<QAction*>(sender);
    return action ? action->text().remove(u'&') : QString();
}

}  // namespace

// Barcode values start at 200 and index the table by their distance from it: 203 reads entry 3,
// which is protocol 1. The table has 19 entries, so the value must lie between 200 and 218; a new
// barcode needs its entry at the matching position.
int TagNumber::barcodeProtocol(Barcode b) {
    static constexpr int protocols[] = {0, 7, 8, 1, 6, 2, 3, 4, 5, 11, 12, 9, 22, 10, 18, 782, 783, 784, 787};
    return protocols[static_cast<int>(b) - 200];
}

NGXView* MainWindowController::editingView() const {
    return labelViewController ? labelViewController->ngxView : nullptr;
}

void MainWindowController::addObject(NCWObjectType type, const std::function<std::shared_ptr<NCWObject>()>& process) {
    // An open text edit or a half-drawn polygon is ended first, so that neither is still under way
    // when the new object's edit starts.
    if (NGXView* view = editingView()) {
        if (view->isEditingText()) view->stopTextEdit();
        if (std::holds_alternative<NGXView::InsertPolygon>(view->editMode())) view->stopInsertPolygon();
    }
    NGXDocument* document = currentNgxDocument();
    if (!document) return;
    document->edit([&](NGXDocument& d) {
        // The object is created inside the edit, so its creation, placing and selection belong to
        // the same step.
        std::shared_ptr<NCWObject> object = process();
        // False tells the edit that nothing changed, as when the creator returned no object.
        if (!object || type == NCWObjectType::BACKGROUND) return false;
        // A new text takes the frame the label gives it as it is made.
        if (type != NCWObjectType::TEXT) d.placeNewObject(object);
        d.setSelectedObjects({object});
        return true;
    });
}

// Exactly one object must be selected and it must be a table; two tables, or a table with a
// rectangle, give null.
std::shared_ptr<NCWTable> MainWindowController::editTargetTableObject() const {
    NGXDocument* document = currentNgxDocument();
    if (!document || document->selectedObjects().size() != 1) return nullptr;
    return std::dynamic_pointer_cast<NCWTable>(document->selectedObjects().front());
}

void MainWindowController::insertObjectInTable(
    const std::function<std::shared_ptr<NCWObject>(const std::shared_ptr<NCWTableCell>&)>& insertObjectProc) {
    const std::shared_ptr<NCWTable> table = editTargetTableObject();
    if (!table) return;
    // This comes after the table check, so a command without a target table does not interrupt the
    // text being edited.
    if (NGXView* view = editingView(); view && view->isEditingText()) view->stopTextEdit();
    currentNgxDocument()->edit([&](NGXDocument&) {
        // The loop walks a copy of the list, so a callback that alters the table's cell selection
        // cannot disturb it.
        const NCWTable::CellList cells = table->selectedCells;
        bool inserted = false;
        // A callback returning null skips its cell and the loop goes on; one filled cell is enough
        // to count as a change.
        for (const auto& cell : cells)
            if (insertObjectProc(cell)) inserted = true;
        return inserted;
    });
}

namespace {

// The block holds the cell by shared pointer, so the cell lives as long as the block does. A null
// cell or object is ignored.
NGXDocument::AddObjectBlock intoCell(const std::shared_ptr<NCWTableCell>& cell) {
    return [cell](const std::shared_ptr<NCWObject>& object, NCWNgx&) {
        if (cell && object) cell->assignObject(*object);
    };
}

}  // namespace

void MainWindowController::addTextObject(QObject*) {
    addObject(NCWObjectType::TEXT, [this]() -> std::shared_ptr<NCWObject> {
        auto text = currentNgxDocument()->createTextObject();
        // Editing starts while the edit is still running, before addObject selects the text.
        if (text)
            if (NGXView* view = editingView()) view->startTextEdit(text, 0, true);
        return text;
    });
}

void MainWindowController::addRectObject(QObject*) {
    addObject(NCWObjectType::RECT,
              [this]() -> std::shared_ptr<NCWObject> { return currentNgxDocument()->createRectObject(); });
}

// Rounded rectangles and ellipses are passed as RECT too. addObject looks at the type just to set
// texts and backgrounds apart, so they are placed like other shapes.
void MainWindowController::addRoundRectObject(QObject*) {
    addObject(NCWObjectType::RECT, [this]() -> std::shared_ptr<NCWObject> {
        return currentNgxDocument()->createRoundRectObject();
    });
}

void MainWindowController::addEllipseObject(QObject*) {
    addObject(NCWObjectType::RECT,
              [this]() -> std::shared_ptr<NCWObject> { return currentNgxDocument()->createEllipseObject(); });
}

void MainWindowController::addPolyObject(QObject*) {
    addObject(NCWObjectType::POLY,
              [this]() -> std::shared_ptr<NCWObject> { return currentNgxDocument()->createPolyObject(); });
}

void MainWindowController::addPolygonObject(QObject*) {
    // The canvas makes the polygon from the points the user then clicks.
    if (NGXView* view = editingView()) view->startInsertPolygon();
}

void MainWindowController::addFrameObject(QObject*) {
    addObject(NCWObjectType::FRAME, [this]() -> std::shared_ptr<NCWObject> {
        return currentNgxDocument()->createFrameObject(NCWFrameCategory::Basic, 1);
    });
}

void MainWindowController::addShapeObject(QObject* sender) {
    // The pull-down lists the shapes in the Shape menu's order; its titles are
    // translated, its positions are not.
    auto* item = qobject_cast<QAction*>(sender);
    // Without a menu the list is empty, the lookup gives -1 and no command runs.
    const QList<QAction*> items = shapeToolbarMenu ? shapeToolbarMenu->actions() : QList<QAction*>();
    static constexpr void (MainWindowController::*commands[])(QObject*) = {
        &MainWindowController::addRectObject,    &MainWindowController::addRoundRectObject,
        &MainWindowController::addEllipseObject, &MainWindowController::addPolygonObject,
        &MainWindowController::addPolyObject,    &MainWindowController::addFrameObject};
    // Position 2 runs the ellipse command, for example. The command table must follow the menu
    // entry by entry, separators included, since actions() lists those as well; positions from 6
    // on do nothing.
    const qsizetype at = item ? items.indexOf(item) : -1;
    if (at >= 0 && at < qsizetype(std::size(commands))) (this->*commands[at])(sender);
}

void MainWindowController::insertTextInCell(QObject*) {
    NGXDocument* document = currentNgxDocument();
    if (!document) return;
    // Overwritten for each cell filled, so it ends as the text of the last one and stays null if
    // no cell took a text.
    std::shared_ptr<NCWText> last;
    insertObjectInTable([&](const std::shared_ptr<NCWTableCell>& cell) -> std::shared_ptr<NCWObject> {
        return document->createTextObject([&last, cell](const std::shared_ptr<NCWObject>& object, NCWNgx&) {
            auto text = std::dynamic_pointer_cast<NCWText>(object);
            if (!text || !cell) return;
            // An empty text cannot be given to a cell: it goes in with a space.
            text->setText(" ");
            cell->assignObject(*text);
            // The space was needed for the assignment alone and is taken out again, leaving the
            // text empty for typing.
            text->setText("");
            last = text;
        });
    });
    // The last cell's text is edited once the cells have fitted their new
    // texts (which sets their font size): the editing then begins from the
    // text as the insertion's step holds it, and leaving it untouched adds
    // no step of its own.
    if (last)
        if (NGXView* view = editingView()) view->startTextEdit(last, 0, true);
}

// The item's title is itself the category asked for, so renaming a menu item changes the request.
void MainWindowController::addClipArt(QObject* sender) {
    const std::string category = senderTitle(sender).toStdString();
    NGXDocument* document = currentNgxDocument();
    if (!document || category.empty()) return;
    addObject(NCWObjectType::CLIPART, [&] { return std::shared_ptr<NCWObject>(document->createClipArtObject(category, 0)); });
}

void MainWindowController::insertClipArtInCell(QObject* sender) {
    const std::string category = senderTitle(sender).toStdString();
    NGXDocument* document = currentNgxDocument();
    if (!document || category.empty()) return;
    insertObjectInTable([&](const std::shared_ptr<NCWTableCell>& cell) -> std::shared_ptr<NCWObject> {
        return document->createClipArtObject(category, 0, intoCell(cell));
    });
}

void MainWindowController::addTimestamp(TagNumber::Timestamp stamp, InsertTargetMode mode) {
    NGXDocument* document = currentNgxDocument();
    if (!document) return;
    const bool isDate = stamp == TagNumber::Timestamp::Date;
    // The default format is read at the time of insertion, and both targets use the same one.
    const int64_t formatID = isDate ? defaultDateFormat.formatId() : defaultTimeFormat.formatId();
    if (mode == InsertTargetMode::Label)
        addObject(NCWObjectType::DATETIME,
                  [&] { return std::shared_ptr<NCWObject>(document->createDateTimeObject(formatID, isDate)); });
    else
        insertObjectInTable([&](const std::shared_ptr<NCWTableCell>& cell) -> std::shared_ptr<NCWObject> {
            return document->createDateTimeObject(formatID, isDate, intoCell(cell));
        });
}

void MainWindowController::addTimestamp(QObject* sender) {
    if (auto stamp = TagNumber::timestamp(senderTag(sender))) addTimestamp(*stamp, InsertTargetMode::Label);
}

// Reads the same tags as the label command and differs in its target alone; a tag that names no
// timestamp does nothing.
void MainWindowController::insertTimestampInCell(QObject* sender) {
    if (auto stamp = TagNumber::timestamp(senderTag(sender))) addTimestamp(*stamp, InsertTargetMode::TableCell);
}

void MainWindowController::addTable(int rows, int columns, InsertTargetMode) {
    NGXDocument* document = currentNgxDocument();
    if (!document) return;
    // Tables only ever go onto the label.
    addObject(NCWObjectType::TABLE, [&] { return std::shared_ptr<NCWObject>(document->createTableObject(rows, columns)); });
}

void MainWindowController::addTable(QObject* sender) {
    // The Insert menu's Table item names no size: it offers the sizes as the
    // toolbar's Table button does.
    auto* action = qobject_cast<QAction*>(sender);
    // Validity is tested rather than the tag's value, because a missing tag also reads as 0
    // through senderTag. If the toolbar button does not exist, the tag is decoded as usual.
    if (action && !action->data().isValid() && tableToolbarButton) {
        showPopoverView(tableToolbarButton);
        return;
    }
    if (auto size = TagNumber::table(senderTag(sender)))
        addTable(TagNumber::tableRows(*size), TagNumber::tableColumns(*size), InsertTargetMode::Label);
}

void MainWindowController::insertBarcode(const std::shared_ptr<NCWBarcode>& barcode, InsertTargetMode mode) {
    NGXDocument* document = currentNgxDocument();
    if (!document || !barcode) return;
    NCWObjectManager& manager = document->ngx().sheet().objectManager();
    if (mode == InsertTargetMode::Label) {
        // On the label the given barcode itself is added, inside the edit, and not a copy of it.
        addObject(NCWObjectType::BARCODE, [&] {
            manager.add(barcode, NCWAddMode::New);
            return std::shared_ptr<NCWObject>(barcode);
        });
        return;
    }
    // Every cell gets its own copy; the editor's barcode is never placed. A
    // copy wider than its cell widens its column and the table: along a label
    // that grows across that is room, elsewhere only what the print area has.
    const std::string exported = manager.exportObjects({barcode});
    NCWPaper& paper = document->ngx().sheet().paper();
    const bool growsAcross =
        paper.autoLength() && paper.orientation().value() == NCWPaperOrientation::Landscape;
    const DRect area = paper.printRect();
    bool refused = false;
    insertObjectInTable([&](const std::shared_ptr<NCWTableCell>& cell) -> std::shared_ptr<NCWObject> {
        // Importing anew for each cell yields a separate object each time.
        const auto copies = manager.importObjects(exported, false);
        if (copies.empty() || !copies.front() || !cell) return nullptr;
        auto copy = std::dynamic_pointer_cast<NCWBarcode>(copies.front());
        // The fit must stay ahead of the growsAcross test: it adjusts the copy, and with the order
        // swapped a copy on a label that grows across would skip it.
        if (copy && !NGXDocument::fitBarcodeToCell(*copy, cell->size()) && !growsAcross) {
            const std::shared_ptr<NCWTable> table = editTargetTableObject();
            const DRect frame = table ? table->objRect() : DRect();
            const double growth = copy->objRect().size.width - cell->size().size.width;
            // A copy 30 wide in a cell 20 wide adds 10. A table starting at 5 and 60 wide would
            // then end at 75: a print area ending at 72 refuses it, one ending at 75 takes it.
            if (!table || frame.origin.x + frame.size.width + growth > area.origin.x + area.size.width) {
                // Just this cell is skipped; narrower growth in another selected cell may still
                // fit.
                refused = true;
                return nullptr;
            }
        }
        cell->assignObject(*copies.front());
        return copies.front();
    });
    // The message is queued once after the edit, however many cells refused, and the cells that
    // had room keep their barcodes. The QPointer turns null if the window is destroyed before the
    // message is shown.
    if (refused)
        DocumentAlerts::queue(QPointer<QWidget>(document->windowForSheet()),
                              QCoreApplication::translate("Localizable", "The barcode does not fit in the cell."));
}
