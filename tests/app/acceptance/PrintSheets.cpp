/*
 * Gives acceptance tests a handle on the print dialogs: open sheets are found among the
 * application's top-level widgets, and their buttons are reached by casting the plain QDialog back
 * to its concrete class. Alerts can be diverted into a string list.
 */
#include "PrintSheets.h"

#include "Print/Dialogs/PrintDetailViewController.h"
#include "Print/Dialogs/PrintProgressViewController.h"
#include "Print/Dialogs/PrintStart.h"
#include "Print/Dialogs/TVPrintSettingsViewController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>

namespace acceptance {
namespace {

template <class T>
T* shown() {
    // Hidden dialogs can still be top-level widgets, so the type alone does not decide.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
}

}  // namespace

void catchPrintAlerts(QStringList* alerts) {
    if (!alerts) {
        PrintStart::alertPresenter() = {};
        PrintProgressViewController::alertPresenter = {};
        return;
    }
    // Both lambdas keep the bare pointer, so the list must outlive them or be released first with
    // a null call.
    PrintStart::alertPresenter() = [alerts](QWidget*, const QString& m) { *alerts << m; };
    PrintProgressViewController::alertPresenter = [alerts](QWidget*, const QString& m) { *alerts << m; };
}

QDialog* settingsSheet() {
    return shown<TVPrintSettingsViewController>();
}

QPushButton* showDetailButton(QDialog* sheet) {
    // The cast gives null for a null or different dialog, so settingsSheet() can be passed in
    // unchecked.
    auto* s = qobject_cast<TVPrintSettingsViewController*>(sheet);
    return s ? s->showDetailButton : nullptr;
}

QPushButton* printButton(QDialog* sheet) {
    auto* s = qobject_cast<TVPrintSettingsViewController*>(sheet);
    return s ? s->printButton : nullptr;
}

QAbstractButton* recordsButton(QDialog* sheet, int row) {
    auto* s = qobject_cast<TVPrintSettingsViewController*>(sheet);
    return s ? s->databaseSettings->button(row) : nullptr;
}

QDialog* progressSheet(QDialog* sheet) {
    auto* s = qobject_cast<TVPrintSettingsViewController*>(sheet);
    return s ? s->progressViewController() : nullptr;
}

bool isProgressSheetShown() {
    // Searches the screen, so it needs no settings sheet, unlike progressSheet().
    return shown<PrintProgressViewController>() != nullptr;
}

QDialog* detailPanel() {
    return shown<PrintDetailViewController>();
}

QAbstractButton* halftoneButton(QDialog* panel, int row) {
    auto* p = qobject_cast<PrintDetailViewController*>(panel);
    return p ? p->halfToneMatrix->button(row) : nullptr;
}

}  // namespace acceptance
