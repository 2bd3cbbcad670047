/*
 * Connects the table panel to the window that holds it through three callbacks: one sends a
 * command, one tells whether a command applies to a given table, and one ends text editing on the
 * canvas. Sending goes through the window's own menu validation, while the enabling check asks the
 * table_menu functions directly about the table it is given. The callbacks must be set before the
 * panel uses them, which registerLayoutPanelsOfWindow does.
 */
#include "MainWindow/MainWindowTablePanel.h"

#include "LabelObjectSettings/TVLayoutSettingPanels.h"
#include "LabelObjectSettings/TVTableSettingViewController.h"
#include "LabelRuler/LabelViewController.h"
#include "MainWindow/MainWindowController.h"
#include "MainWindow/NCWTable+Menu.h"
#include "NGXView.h"

#include <QAction>

#include <unordered_map>

namespace {

bool tableCommandEnabled(NCWTable& table, const QString& selector) {
    using Check = bool (*)(NCWTable&);
    // Keys are full selectors with their closing colon; a name without it is not found.
    static const std::unordered_map<std::string, Check> checks = {
        {"addRowToTableObject:", table_menu::canAddRow},
        {"addColumnToTableObject:", table_menu::canAddColumn},
        {"deleteRowFromTableObject:", table_menu::canDeleteRow},
        {"deleteColumnFromTableObject:", table_menu::canDeleteColumn},
        {"mergeSelectedTableCell:", table_menu::canMergeSelectedCell},
        {"unmergeSelectedTableCell:", [](NCWTable& t) { return table_menu::canUnmergeSelectedCell(t); }},
        {"equalHeightOfSelectedTableCell:", table_menu::canEqualHeightOfSelectedCell},
        {"equalWidthOfSelectedTableCell:", table_menu::canEqualWidthOfSelectedCell},
    };
    // An unlisted selector is refused here, whereas validateMenuItem lets unlisted ones through.
    const auto it = checks.find(selector.toStdString());
    return it != checks.end() && it->second(table);
}

MainWindowController* windowOf(QWidget* widget) {
    // The walk starts at the widget itself, so passing the window returns that window.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* controller = qobject_cast<MainWindowController*>(w)) return controller;
    return nullptr;
}

// The panel's own window, as the menu would reach it; a command the window's
// validation refuses is not run.
void sendTableCommand(QWidget* panel, const QString& selector) {
    MainWindowController* window = windowOf(panel);
    if (!window) return;
    // Validation reads the selector from an action's property, so a temporary action carries it.
    // Any title or check mark a rule sets ends with that action.
    QAction probe;
    probe.setProperty("selector", selector);
    if (!window->validateMenuItem(&probe)) return;
    window->perform(selector, panel);
}

void stopCanvasTextEdit(NGXDocument& document) {
    auto* window = qobject_cast<MainWindowController*>(document.windowForSheet());
    // The view is asked for only once its controller exists.
    if (!window || !window->labelViewController) return;
    NGXView* view = window->ngxView();
    if (view && view->isEditingText()) view->stopTextEdit();
}

}  // namespace

void registerLayoutPanelsOfWindow() {
    registerLayoutSettingPanels();
    // Taken by reference, so the assignments reach the set that the panel class itself hands out.
    TVTableWindowCommands& commands = TVTableSettingViewController::windowCommands();
    commands.send = sendTableCommand;
    commands.isEnabled = tableCommandEnabled;
    commands.stopTextEdit = stopCanvasTextEdit;
}
