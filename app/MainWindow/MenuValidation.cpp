// Which window commands apply now: one table of rules, each naming its
// commands, when they are enabled, and the title or check it sets first.
#include "AppPreferences.h"
#include "CommonOperateWrapper.h"
#include "Database/CSVDatabase.h"
#include "MainWindow/MainWindowController.h"
#include "MainWindow/NCWTable+Menu.h"
#include "MenuAccessKeys.h"
#include "NCWFontProperty.h"
#include "NCWNgx.h"
#include "NCWTextProperty.h"
#include "NGXView.h"
#include "Object/NCWArrangeText.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWCalendar.h"
#include "Object/NCWDatetime.h"
#include "Object/NCWGroup.h"
#include "Object/NCWTable.h"
#include "Object/NCWText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QToolBar>

#include <functional>
#include <unordered_map>

namespace {

using W = MainWindowController;

// True as soon as one selected object is a T or derives from it. Without a document or a selection
// the answer is false.
template <class T>
bool anySelected(const W& w) {
    const NGXDocument* doc = w.currentNgxDocument();
    if (!doc) return false;
    for (const auto& o : doc->selectedObjects())
        if (dynamic_cast<const T*>(o.get())) return true;
    return false;
}

template <class T>
bool allSelected(const W& w) {
    const NGXDocument* doc = w.currentNgxDocument();
    // An empty selection has to be refused here: the loop below would find no object that fails
    // and so answer true.
    if (!doc || doc->selectedObjects().empty()) return false;
    for (const auto& o : doc->selectedObjects())
        if (!dynamic_cast<const T*>(o.get())) return false;
    return true;
}

bool fontBearing(const W& w) { return w.isSelectedObjectsFontStyleEditable(); }

// No document counts as an empty selection, so the rules built on this count need no check of
// their own.
size_t selectedCount(const W& w) { return w.currentNgxDocument() ? w.currentNgxDocument()->selectedObjects().size() : 0; }
bool hasSelection(const W& w) { return selectedCount(w) > 0; }

bool hasDatabase(const W& w) {
    return w.isDatabaseLinked();
}

// The text being edited in place, or none outside text editing.
std::shared_ptr<NCWText> editedText(const W& w) {
    // Kept in a local because get_if returns a pointer into it, which must stay valid until the
    // text is read.
    const NGXView::EditMode mode = w.currentEditMode();
    const auto* e = std::get_if<NGXView::EditText>(&mode);
    return e ? e->textObject : nullptr;
}

bool isSelectingCells(const W& w) { return std::holds_alternative<NGXView::SelectTableCells>(w.currentEditMode()); }

// Equal ends are a bare caret: 3 and 3 select nothing, 3 and 5 select something.
bool textSelectionNotEmpty(const NCWText& text) { return text.selectionStart() != text.selectionEnd(); }

// Null unless exactly one object is selected and it is a table; two selected tables give null as
// well.
std::shared_ptr<NCWTable> editTargetTable(const W& w) {
    const NGXDocument* doc = w.currentNgxDocument();
    if (!doc || doc->selectedObjects().size() != 1) return nullptr;
    return std::dynamic_pointer_cast<NCWTable>(doc->selectedObjects().front());
}

bool cutCopyEnabled(const W& w) {
    // Text editing decides first. With only a caret in the text the answer is no, even if the
    // object that holds the text is selected.
    if (const auto text = editedText(w)) return textSelectionNotEmpty(*text);
    if (isSelectingCells(w)) {
        const NGXDocument* doc = w.currentNgxDocument();
        if (!doc || doc->selectedObjects().empty()) return false;
        const auto* table = dynamic_cast<const NCWTable*>(doc->selectedObjects().front().get());
        // Exactly one cell will do; a block of two or more disables both commands.
        return table && table->selectedCells.size() == 1;
    }
    return hasSelection(w);
}

bool pasteEnabled(const W& w) {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data) return false;
    // Into the text being edited only characters go: objects or a picture
    // alone would paste nothing there.
    if (editedText(w)) return data->hasText() && !data->text().isEmpty();
    const QString own = QString::fromLatin1(TVPasteboardTypeNCWObject);
    // As the paste: the type without objects is no object to paste.
    if (data->hasFormat(own) && !data->data(own).isEmpty()) {
        // From here on the label objects alone decide. If they are refused, text or a picture on
        // the same clipboard is not tried.
        const QByteArray bytes = data->data(own);
        const QString text = QString::fromUtf8(bytes);
        // Decoding replaces malformed bytes, so encoding the result again gives other bytes. A
        // lone FF comes back as EF BF BD, and the comparison fails.
        if (text.toUtf8() != bytes) return false;  // not UTF-8
        // Outside cell selection nothing depends on what the objects are, so they are not parsed.
        if (!isSelectingCells(w)) return true;
        NGXDocument* doc = w.currentNgxDocument();
        if (!doc || doc->selectedObjects().empty()) return true;
        auto table = std::dynamic_pointer_cast<NCWTable>(doc->selectedObjects().front());
        if (!table) return true;
        // Whether a cell can take the object depends on the object itself, so the text is parsed
        // on each check made in this mode. The first object alone is tested, and text that yields
        // none disables the command.
        const auto objects = doc->ngx().sheet().objectManager().importObjects(text.toStdString(), false);
        if (objects.empty()) return false;
        return table_menu::canImport(*objects.front());
    }
    // Reached only when the clipboard carries no label objects; plain text is then enough in both
    // object and cell selection.
    if (data->hasText() && !data->text().isEmpty()) return true;
    // Any picture the desktop offers stands for the TIFF data.
    return data->hasImage() || data->hasFormat(QStringLiteral("image/tiff"));
}

bool isLastRecordAlone(const NGXDocument& doc) {
    // Records count from 0, so with five rows the last is 4: {4} gives true, {3, 4} gives false.
    // The database is dereferenced unchecked, so a caller must make sure it is there.
    const int last = doc.database->numberOfRows() - 1;
    return doc.databaseSelectedRecords == std::set<int64_t>{last};
}

// One answer shared by a group of commands. `also` may be left empty and is tested before it is
// called; it gets the window as const, so its changes are meant for the item.
struct Rule {
    std::vector<const char*> selectors;
    std::function<bool(const W&)> enabled;
    // Title or check set before the answer, whatever it is.
    std::function<void(const W&, QAction&)> also = {};
};

template <class Check>
Rule tableRule(const char* selector, Check check) {
    // The check is captured by value because the rule outlives this call. A missing table answers
    // no before the check could dereference it.
    return {{selector}, [check](const W& w) {
                const auto t = editTargetTable(w);
                return t && check(*t);
            }};
}

const std::vector<Rule>& rules() {
    // The string is looked up each time a rule runs, not once when the table is built.
    auto L = [](const char* key) { return W::getString(QString::fromLatin1(key)); };
    auto checked = [](QAction& a, bool on) {
        // An action that is not checkable shows no check mark, so this comes before the state is
        // set.
        a.setCheckable(true);
        a.setChecked(on);
    };
    // Built on the first call and kept. The helpers above are locals, so the rules capture copies
    // of them rather than references.
    static const std::vector<Rule> table = {
        // The preview opens the print settings sheet too, and takes Print's rule.
        {{"printLabel:", "loadPrintSettings:", "printPreview:"},
         [](const W&) { return AppPreferences::Printer::printer().has_value() && !W::isPrintDialogShown(); }},
        {{"revertDocumentToSaved:"},
         [](const W& w) {
             const NGXDocument* doc = w.currentNgxDocument();
             return doc && doc->revertCopy(LabelVersions::Kind::Saved).has_value();
         }},
        {{"revertDocumentToOpened:"},
         [](const W& w) {
             const NGXDocument* doc = w.currentNgxDocument();
             return doc && doc->revertCopy(LabelVersions::Kind::Opened).has_value();
         }},
        // The document's undo manager answers no while a text is edited in
        // place: its typing is not a step until the editing ends.
        {{"undo:"},
         [](const W& w) {
             NGXDocument* doc = w.currentNgxDocument();
             return doc && doc->undoManager().canUndo();
         }},
        {{"redo:"},
         [](const W& w) {
             NGXDocument* doc = w.currentNgxDocument();
             return doc && doc->undoManager().canRedo();
         }},
        {{"cut:"}, cutCopyEnabled, [L](const W&, QAction& a) { MenuAccessKeys::setTitle(a, L("Cut")); }},
        {{"copy:"}, cutCopyEnabled, [L](const W&, QAction& a) { MenuAccessKeys::setTitle(a, L("Copy")); }},
        {{"paste:"}, pasteEnabled, [L](const W&, QAction& a) { MenuAccessKeys::setTitle(a, L("Paste")); }},
        {{"delete:"},
         [](const W& w) {
             // Follows the cut rule while text is edited, but sets no limit on selected cells:
             // outside text editing any selected object is enough.
             if (const auto text = editedText(w)) return textSelectionNotEmpty(*text);
             return hasSelection(w);
         }},
        {{"selectAll:"}, [](const W&) { return true; }},
        {{"addBarcode:", "insertBarcodeInCell:"}, [](const W&) { return W::isSettingBarcodePrinter(); }},
        {{"format_Justify:", "format_Underline:", "format_DoubleUnderline:", "format_Strikethrough:",
          "format_DoubleStrikethrough:"},
         [](const W& w) {
             // One date, arranged text or calendar in a mixed selection is enough to disable the
             // whole group.
             return !anySelected<NCWDatetime>(w) && !anySelected<NCWArrangeText>(w) &&
                    !anySelected<NCWCalendar>(w) && fontBearing(w);
         }},
        {{"format_Bold:", "format_Italic:", "format_Outline:", "format_ShadowLight:", "format_Shadow:",
          "format_Surround:", "format_Frameout:", "format_InvertTextColors:"},
         fontBearing},
        {{"format_Bigger:", "format_Smaller:"},
         [](const W& w) { return fontBearing(w) && !anySelected<NCWCalendar>(w); }},
        {{"format_UseDefault:", "format_Tighten:", "format_Loosen:"},
         [](const W& w) { return !anySelected<NCWDatetime>(w) && allSelected<NCWTextProperty>(w); }},
        {{"format_AlignLeft:", "format_AlignCenter:", "format_AlignRight:"}, allSelected<NCWTextProperty>},
        {{"format_Numbering:"},
         [](const W& w) {
             NGXDocument* doc = w.currentNgxDocument();
             return doc && CommonOperateWrapper::numberingIsEnable(*doc);
         },
         [checked](const W& w, QAction& a) {
             // Without a document the item keeps the check mark it had.
             if (!w.currentNgxDocument()) return;
             // The check tells the state of the text being edited, so outside text editing it is
             // off, even where the command is enabled.
             const auto text = editedText(w);
             checked(a, text && text->isNumberingActive());
         }},
        {{"layout_Group:"}, [](const W& w) { return selectedCount(w) > 1; }},
        {{"layout_Ungroup:"}, anySelected<NCWGroup>},
        {{"layout_BringForward:", "layout_BringToFront:", "layout_SendBackward:", "layout_SendToBack:"},
         [](const W& w) { return selectedCount(w) == 1; }},
        {{"layout_Left:", "layout_Center:", "layout_Right:", "layout_Top:", "layout_Middle:", "layout_Bottom:"},
         [](const W& w) { return w.isLayoutAlignEnable(); }},
        {{"layout_AlignToPrintArea:"}, hasSelection,
         [checked](const W& w, QAction& a) {
             checked(a, w.currentNgxDocument() && w.currentNgxDocument()->alignToPrintArea);
         }},
        {{"layout_RotateRight:", "layout_RotateLeft:", "layout_Larger:", "layout_Smaller:"}, hasSelection},
        {{"layout_Maximum:", "layout_MaximumMaintainRatio:"},
         [](const W& w) { return hasSelection(w) && !anySelected<NCWBarcode>(w); }},
        {{"layout_AlignWithGuideLine:"}, [](const W&) { return true; },
         [checked](const W&, QAction& a) { checked(a, AppPreferences::Label::isAllowShowGuideLine()); }},
        {{"showOrHideRulers:"}, [](const W&) { return true; },
         [L](const W&, QAction& a) {
             // The title names what the next click does: visible rulers give "Hide Rulers".
             MenuAccessKeys::setTitle(a, L(AppPreferences::Label::isNeedShowRulers() ? "Hide Rulers" : "Show Rulers"));
         }},
        {{"showLabelSetting:"}, [](const W&) { return true; },
         [checked](const W& w, QAction& a) { checked(a, !w.printViewHidden); }},
        {{"showObjectSetting:"}, [](const W&) { return true; },
         [checked](const W& w, QAction& a) { checked(a, !w.sidebarHidden); }},
        {{"toggleSettings:"}, [](const W&) { return true; }},
        // Titled for what it does now, as the toolkit's own toolbar item is.
        {{"toggleToolbarShown:"}, [](const W&) { return true; },
         [L](const W& w, QAction& a) {
             // A window without a toolbar gets "Show Toolbar", the same as one whose toolbar is
             // hidden.
             MenuAccessKeys::setTitle(a, L(w.toolbar && !w.toolbar->isHidden() ? "Hide Toolbar" : "Show Toolbar"));
         }},
        {{"toggleUnit:"}, [](const W&) { return true; },
         [L](const W&, QAction& a) {
             MenuAccessKeys::setTitle(a, L(AppPreferences::Label::labelUnit() == LabelDisplayUnit::inch ? "Unit to mm" : "Unit to inch"));
         }},
        {{"database_Disconnect:", "database_Search:", "database_ConnectField:"}, hasDatabase},
        {{"database_FirstRecord:"}, [](const W& w) { return w.isMenuDatabaseFirstRecordEnable(); }},
        {{"database_LastRecord:"}, [](const W& w) { return w.isMenuDatabaseLastRecordEnable(); }},
        {{"database_Sort:"}, [](const W& w) { return w.isMenuDatabaseSortEnable(); }},
        {{"database_MergeField:"}, [](const W& w) { return !w.allDataBaseObjects().empty() && hasDatabase(w); }},
        {{"addressBook_Insert:", "loadAddressConnecting:"}, [](const W&) { return true; }},
        {{"addressBook_Open_Close:"},
         [](const W& w) {
             // An open view can be closed whatever the label holds; opening one needs a text
             // object on the label.
             if (w.hasAddressView()) return true;
             NGXDocument* doc = w.currentNgxDocument();
             return doc && !doc->allObjects(NCWObjectType::TEXT).empty();
         },
         [L](const W& w, QAction& a) { MenuAccessKeys::setTitle(a, L(w.hasAddressView() ? "Close" : "Open")); }},
        {{"addressBook_MergeField:"},
         [](const W& w) {
             NGXDocument* doc = w.currentNgxDocument();
             return doc && w.hasAddressView() && !doc->allObjects(NCWObjectType::TEXT).empty();
         }},
        {{"insertTextInCell:", "insertSymbolInCell:", "insertTimestampInCell:", "insertClipArtInCell:",
          "insertArrangeTextInCell:", "insertImageInCell:"},
         [](const W& w) {
             // Needs a single selected table with at least one cell selected in it; selecting the
             // table alone is not enough.
             const auto t = editTargetTable(w);
             return t && !t->selectedCells.empty();
         }},
        tableRule("addRowToTableObject:", table_menu::canAddRow),
        tableRule("addColumnToTableObject:", table_menu::canAddColumn),
        tableRule("deleteRowFromTableObject:", table_menu::canDeleteRow),
        tableRule("deleteColumnFromTableObject:", table_menu::canDeleteColumn),
        tableRule("equalWidthOfSelectedTableCell:", table_menu::canEqualWidthOfSelectedCell),
        tableRule("equalHeightOfSelectedTableCell:", table_menu::canEqualHeightOfSelectedCell),
        tableRule("mergeSelectedTableCell:", table_menu::canMergeSelectedCell),
        tableRule("unmergeSelectedTableCell:", table_menu::canUnmergeSelectedCell),
    };
    return table;
}

// Maps each selector to its rule, so validation does not search the whole table for every item.
// The pointers stay valid because rules() returns a static vector that is not changed after it is
// built. If a selector were listed twice, emplace would keep the first rule.
const std::unordered_map<std::string, const Rule*>& ruleBySelector() {
    static const auto map = [] {
        std::unordered_map<std::string, const Rule*> m;
        for (const Rule& r : rules())
            for (const char* s : r.selectors) m.emplace(s, &r);
        return m;
    }();
    return map;
}

}  // namespace

// Answers whether the item's command applies now, and may change the item's title or check mark on
// the way. The command is known by the "selector" property, so an item without one is refused.
bool MainWindowController::validateMenuItem(QAction* item) const {
    if (!item) return false;
    const QString selector = item->property("selector").toString();
    if (selector.isEmpty()) return false;
    const auto& map = ruleBySelector();
    const auto it = map.find(selector.toStdString());
    // A command without a rule counts as enabled; one that must be held back at times needs an
    // entry in rules().
    if (it == map.end()) return true;
    // Runs ahead of the answer, so a disabled item shows the right title and check mark too.
    if (it->second->also) it->second->also(*this, *item);
    return it->second->enabled(*this);
}

bool MainWindowController::isSettingBarcodePrinter() {
    const auto printer = AppPreferences::Printer::printer();
    // With no stored printer the optional is empty and the answer is false; otherwise only the
    // types NX and HV pass.
    return printer && (printer->printerType() == NCWPrinterType::NX || printer->printerType() == NCWPrinterType::HV);
}

bool MainWindowController::isLayoutAlignEnable() const {
    const NGXDocument* doc = currentNgxDocument();
    if (!doc || doc->selectedObjects().empty()) return false;
    // A single object can be aligned only to the print area, so it needs that option on. Two or
    // more can be aligned with each other, and the option does not matter.
    return doc->alignToPrintArea || doc->selectedObjects().size() != 1;
}

bool MainWindowController::isMenuDatabaseFirstRecordEnable() const {
    NGXDocument* doc = currentNgxDocument();
    // Disabled only when record 0 is the whole selection. With {0, 1} the command still has work,
    // as it would with an empty set.
    return doc && hasDatabase(*this) && doc->databaseSelectedRecords != std::set<int64_t>{0};
}

bool MainWindowController::isMenuDatabaseLastRecordEnable() const {
    NGXDocument* doc = currentNgxDocument();
    // The database is tested on its own because hasDatabase can be true through the manager alone,
    // and isLastRecordAlone dereferences it.
    return doc && doc->database && hasDatabase(*this) && !isLastRecordAlone(*doc);
}

bool MainWindowController::isMenuDatabaseSortEnable() const { return hasDatabase(*this); }

bool MainWindowController::isDatabaseLinked() const {
    NGXDocument* doc = currentNgxDocument();
    if (!doc) return false;
    NCWDatabaseManager& manager = doc->ngx().sheet().databaseManager();
    // A database open in the manager settles it, whether or not the document holds records.
    if (manager.hasDatabase()) return true;
    // A disconnected label keeps the records it read last; only a path still
    // linked makes them the label's records.
    return doc->database && !manager.filePath().empty();
}

NGXDocument::ObjectList MainWindowController::allDataBaseObjects() const {
    NGXDocument::ObjectList out;
    NGXDocument* doc = currentNgxDocument();
    if (!doc) return out;
    // Keeps texts and classes derived from them, in the order the document lists them; without a
    // document the list is empty.
    for (const auto& o : doc->allObjects(false))
        if (dynamic_cast<const NCWText*>(o.get())) out.push_back(o);
    return out;
}

void MainWindowController::connectMenuValidation() {
    // The menu is validated each time it is about to show, so a printer chosen since the last
    // opening is taken into account.
    if (barcodeToolbarMenu)
        connect(barcodeToolbarMenu, &QMenu::aboutToShow, this, [this] { menuWillOpen(barcodeToolbarMenu); });
}

// Items without a selector are skipped, because validateMenuItem would answer no and disable them.
void MainWindowController::menuWillOpen(QMenu* menu) {
    // The pull-down's symbologies follow the Insert menu's: a printer that
    // prints no barcodes offers none.
    if (menu)
        for (QAction* a : menu->actions())
            if (!a->property("selector").toString().isEmpty()) a->setEnabled(validateMenuItem(a));
    // The items are already updated at this point, so until the first connection is recorded the
    // message comes on top of that, at each opening.
    if (AppPreferences::Printer::DoneFirstConnect()) return;
    showAlert(getString(QStringLiteral("Connect the printer to use this function.")), std::nullopt, true, false);
}
