#pragma once
// The joined fields list of a linked database: add, edit and delete joined
// fields through the editor, and Insert All, which puts one linked text per
// joined field on the label. Each action is at most one undo step; the list
// is always read from the document.
#include "Database/Link/DatabaseJoinFieldsEditViewController.h"
#include "Document/NGXDocument.h"

#include "Database/Link/LinkSheet.h"
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <optional>

class DatabaseJoinFieldsViewController;

class DatabaseJoinFieldsViewControllerDelegate {
public:
    virtual ~DatabaseJoinFieldsViewControllerDelegate() = default;
    virtual void databaseJoinFieldsViewControllerDidOK(DatabaseJoinFieldsViewController& list) = 0;
};

class DatabaseJoinFieldsViewController : public LinkSheet,
                                         public DatabaseJoinFieldsEditViewControllerDelegate {
    Q_OBJECT
public:
    explicit DatabaseJoinFieldsViewController(QWidget* parent = nullptr);

    QPointer<DatabaseJoinFieldsEditViewController> vcDatabaseJoinFieldsEditViewController;
    // A QObject that implements DatabaseJoinFieldsViewControllerDelegate.
    QPointer<QObject> delegate;
    QTableWidget* joinFieldsTableView = nullptr;
    QPushButton* Add = nullptr;
    QPushButton* Delete = nullptr;
    QPushButton* Edit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* closeButton = nullptr;
    QLabel* joinedField = nullptr;
    QPointer<NGXDocument> representedObject;

    NGXDocument* currentDocument() const { return representedObject.data(); }
    std::optional<int> selectedRow() const;

    // Opens the editor for a new joined field (Add) or the selected one.
    DatabaseJoinFieldsEditViewController* openEditor(bool forNew);
    void pushDelete();
    void pushEdit();
    void pushOK();
    void pushClose();
    void buttonStateUpdate();
    void reloadData();

    void databaseJoinFieldsEditViewControllerDidOK(DatabaseJoinFieldsEditViewController& editor,
                                                   const std::optional<DatabaseJoinField>& joinField,
                                                   bool isNew) override;
    void databaseJoinFieldsEditViewControllerDidCancel(DatabaseJoinFieldsEditViewController& editor) override;

private:
    void viewDidLoad() override;
    void setLanguage();
};
