#pragma once
// The merge-field dialog: every text object that can take a database field
// (top-level texts, then non-empty texts of table cells), each with its field
// or none. The rows are a working copy paired with the objects by position;
// OK writes them all back as one edit of the document.
#include "Database/Link/LinkUpInfo.h"
#include "Document/NGXDocument.h"

#include "Database/Link/LinkSheet.h"
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <memory>
#include <vector>

class NGXDocument;
class NCWText;

class DatabaseLinkUpFieldViewController : public LinkSheet {
    Q_OBJECT
public:
    explicit DatabaseLinkUpFieldViewController(QWidget* parent = nullptr);

    static constexpr const char* layoutObjectColumn = "layoutObject";
    static constexpr const char* databaseColumn = "databaseField";

    QLabel* titleField = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* doneButton = nullptr;
    QTableWidget* tableView = nullptr;
    QList<LinkUpInfo> linkUpTable;
    QPointer<NGXDocument> representedObject;

    NGXDocument* currentDocument() const { return representedObject.data(); }
    std::vector<std::shared_ptr<NCWText>> allTextObjects() const;
    QStringList fieldSelectMenuItems() const;

    // The menu index a row shows: its field's entry, or 0 for none.
    int objectValue(int row) const;
    // A choice from a row's menu; only the working copy changes.
    void setObjectValue(int row, int menuIndex);

    void pushOK();
    void pushCancel();

private:
    void viewDidLoad() override;
    void setLanguage();
};
