/*
 * Shows the search options in a small tool window and passes Find First and Find Next on to a
 * delegate, which does the searching. The options live in the application preferences: showing the
 * window loads them into the check boxes, and each search stores them before the delegate is
 * called. Ticks changed without a search are therefore replaced by the stored ones at the next
 * show.
 */
#include "Database/Grid/DatabaseTableSearchViewController.h"

#include "AppPreferences.h"
#include "Database/Grid/DatabaseGridStrings.h"
#include "WindowPlacement.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// Qt::Tool makes this a window of its own even when it has a parent.
DatabaseTableSearchViewController::DatabaseTableSearchViewController(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setWindowTitle(databaseGridString("Find"));
    WindowPlacement::fitTitle(*this);
    auto* layout = new QVBoxLayout(this);
    MatchCase = new QCheckBox(databaseGridString("Match Case"), this);
    FindEntireFieldsOnly = new QCheckBox(databaseGridString("Find Entire Fields Only"), this);
    SearchSelectedCellsOnly = new QCheckBox(databaseGridString("Search Selectes Cells Only"), this);
    // Second names for the two check boxes above, not further widgets: a change through either
    // name shows in both.
    findEntireButton = FindEntireFieldsOnly;
    searchButton = SearchSelectedCellsOnly;
    layout->addWidget(MatchCase);
    layout->addWidget(FindEntireFieldsOnly);
    layout->addWidget(SearchSelectedCellsOnly);
    auto* buttons = new QHBoxLayout;
    findFirstButton = new QPushButton(databaseGridString("Find First"), this);
    findNextButton = new QPushButton(databaseGridString("Find Next"), this);
    findFirstButton->setAutoDefault(false);
    findNextButton->setAutoDefault(false);
    buttons->addWidget(findFirstButton);
    buttons->addWidget(findNextButton);
    layout->addLayout(buttons);
    connect(findFirstButton, &QPushButton::clicked, this, [this] { FindFirst(); });
    connect(findNextButton, &QPushButton::clicked, this, [this] { FindNext(); });
}

void DatabaseTableSearchViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    using DB = AppPreferences::Database;
    MatchCase->setChecked(DB::databaseSearchOptMatchCase());
    FindEntireFieldsOnly->setChecked(DB::databaseSearchOptFindEntireFieldsOnly());
    SearchSelectedCellsOnly->setChecked(DB::databaseSearchOptSearchSelectedCellsOnly());
    // Called after the boxes are set, so a delegate that reads them here finds the stored options.
    if (auto* d = target()) d->databaseTableSearchViewControllerDidAppear(*this);
}

// Looked up afresh for each call; null when there is no delegate object or it does not implement
// the interface, and callers then skip the notification.
DatabaseTableSearchViewControllerDelegate* DatabaseTableSearchViewController::target() const {
    return dynamic_cast<DatabaseTableSearchViewControllerDelegate*>(delegate.data());
}

void DatabaseTableSearchViewController::saveOptions() {
    using DB = AppPreferences::Database;
    // Only a full tick is stored as on. The delegate, by contrast, receives the Qt::CheckState
    // values unreduced.
    DB::setDatabaseSearchOptMatchCase(MatchCase->checkState() == Qt::Checked);
    DB::setDatabaseSearchOptFindEntireFieldsOnly(FindEntireFieldsOnly->checkState() == Qt::Checked);
    DB::setDatabaseSearchOptSearchSelectedCellsOnly(SearchSelectedCellsOnly->checkState() == Qt::Checked);
}

void DatabaseTableSearchViewController::FindFirst() {
    // Stored first, so that a delegate reading the preferences during the search meets the options
    // just chosen; they are kept even when there is no delegate.
    saveOptions();
    if (auto* d = target())
        d->databaseTableSearchViewControllerDidPushFindFirst(*this, MatchCase->checkState(),
                                                             FindEntireFieldsOnly->checkState(),
                                                             SearchSelectedCellsOnly->checkState());
}

// Differs from FindFirst() only in the delegate method called. No search position is held here, so
// where the next search goes on from is for the delegate to know.
void DatabaseTableSearchViewController::FindNext() {
    saveOptions();
    if (auto* d = target())
        d->databaseTableSearchViewControllerDidPushFindNext(*this, MatchCase->checkState(),
                                                            FindEntireFieldsOnly->checkState(),
                                                            SearchSelectedCellsOnly->checkState());
}
