#pragma once
// The find panel of the record grid: three stored options and Find First /
// Find Next, handed with the options' states to its delegate, the grid, which
// searches for the text of its own search field.
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

class DatabaseTableSearchViewController;

class DatabaseTableSearchViewControllerDelegate {
public:
    virtual ~DatabaseTableSearchViewControllerDelegate() = default;
    virtual void databaseTableSearchViewControllerDidPushFindFirst(DatabaseTableSearchViewController& panel,
                                                                   Qt::CheckState btnMatchCase,
                                                                   Qt::CheckState btnFindEntireFieldsOnly,
                                                                   Qt::CheckState btnSearchSelectedCellsOnly) = 0;
    virtual void databaseTableSearchViewControllerDidPushFindNext(DatabaseTableSearchViewController& panel,
                                                                  Qt::CheckState btnMatchCase,
                                                                  Qt::CheckState btnFindEntireFieldsOnly,
                                                                  Qt::CheckState btnSearchSelectedCellsOnly) = 0;
    // The grid gives its search field the focus when the panel appears.
    virtual void databaseTableSearchViewControllerDidAppear(DatabaseTableSearchViewController&) {}
};

class DatabaseTableSearchViewController : public QWidget {
    Q_OBJECT
public:
    explicit DatabaseTableSearchViewController(QWidget* parent = nullptr);

    QCheckBox* MatchCase = nullptr;
    QCheckBox* FindEntireFieldsOnly = nullptr;
    QCheckBox* SearchSelectedCellsOnly = nullptr;
    QCheckBox* findEntireButton = nullptr;  // the same box as FindEntireFieldsOnly
    QCheckBox* searchButton = nullptr;      // the same box as SearchSelectedCellsOnly
    QPushButton* findFirstButton = nullptr;
    QPushButton* findNextButton = nullptr;
    // A QObject that implements DatabaseTableSearchViewControllerDelegate.
    QPointer<QObject> delegate;

    void FindFirst();
    void FindNext();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void saveOptions();
    DatabaseTableSearchViewControllerDelegate* target() const;
};
