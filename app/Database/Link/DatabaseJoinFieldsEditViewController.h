#pragma once
// The joined-field editor: fixed text with the linked database's fields as
// "[name]" placeholders. Every user edit of the text passes the edit check
// (no brackets or tabs typed; a deleted bracket removes its whole
// placeholder) and keeps the placeholder table in step; a caret or selection
// never ends inside a placeholder. Positions in the table count
// user-perceived characters; the text edit's UTF-16 positions are converted.
#include "Database/DatabaseJoinField.h"
#include "Database/DatabaseJoinFieldsEditControllCodeViewController.h"
#include "Document/NGXDocument.h"

#include <QCheckBox>
#include "Database/Link/LinkSheet.h"
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <optional>

class DatabaseJoinFieldsEditViewController;

class DatabaseJoinFieldsEditViewControllerDelegate {
public:
    virtual ~DatabaseJoinFieldsEditViewControllerDelegate() = default;
    virtual void databaseJoinFieldsEditViewControllerDidOK(DatabaseJoinFieldsEditViewController& editor,
                                                           const std::optional<DatabaseJoinField>& joinField,
                                                           bool isNew) = 0;
    virtual void databaseJoinFieldsEditViewControllerDidCancel(
        DatabaseJoinFieldsEditViewController& editor) = 0;
};

class DatabaseJoinFieldsEditViewController : public LinkSheet,
                                             public DatabaseJoinFieldsEditControllCodeViewControllerDelegate {
    Q_OBJECT
public:
    explicit DatabaseJoinFieldsEditViewController(QWidget* parent = nullptr);
    ~DatabaseJoinFieldsEditViewController() override;

    QPlainTextEdit* joinField = nullptr;
    QListWidget* fieldName = nullptr;
    QLabel* databaseFileName = nullptr;
    QPushButton* Add = nullptr;
    QCheckBox* fillUpLinesContainNoData = nullptr;
    QPushButton* OK = nullptr;  // the same button as doneButton
    QLabel* titleField = nullptr;
    QLabel* dataField = nullptr;
    QPushButton* clearAllButton = nullptr;
    QPushButton* controlCodesButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* doneButton = nullptr;
    DatabaseJoinFieldsEditViewControllerDelegate* delegate = nullptr;
    std::optional<DatabaseJoinField> editJoinField;
    bool isNew = false;
    QPointer<DatabaseJoinFieldsEditControllCodeViewController>
        vcDatabaseJoinFieldsEditControllCodeViewController;
    QPointer<NGXDocument> representedObject;

    NGXDocument* currentDocument() const { return representedObject.data(); }
    // The linked database's plain fields (joined ones left out).
    QStringList fields() const;

    void addFieldToEditView();
    // The field list's double action: inserts the selected fields as Add does.
    void dblClkOnFieldName();
    void ClearAll();
    void Ok();
    void Cancel();
    void buttonStateUpdate();

    void databaseJoinFieldsEditControllCodeViewController(
        DatabaseJoinFieldsEditControllCodeViewController* picker, const QString& didSelect,
        const QString& codeStr, const QString& visibleStr) override;

private:
    void viewDidLoad() override;
    void viewDidAppear() override;
    void setLanguage();
    // Puts text in at a character position, past the edit check.
    void insertPlain(int at, const QString& text);
    void textChanged(int position, int removed, int added);
    void selectionChanged();
    // The current selection in characters.
    std::pair<int, int> selection() const;
    void select(int anchor, int position);

    QString shownText_;  // the text as the edit check last saw it
    std::pair<int, int> lastSelection_{0, 0};
    bool programmatic_ = false;
};
