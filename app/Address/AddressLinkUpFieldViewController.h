#pragma once
// The address-book field link-up: one row per top-level text object with the
// attribute it shows (or none); OK links or unlinks every row with the
// contact the pane made current, as one edit of the document.
#include "Document/NGXDocument.h"
#include "NCWContactType.h"

#include "Database/Link/LinkSheet.h"
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <optional>
#include <vector>

class AddressLinkUpFieldViewController : public LinkSheet {
    Q_OBJECT
public:
    explicit AddressLinkUpFieldViewController(QWidget* parent = nullptr);

    QTableWidget* tableView = nullptr;
    QLabel* captionTextField = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPointer<NGXDocument> representedObject;

    struct Row {
        std::shared_ptr<NCWObject> object;
        std::optional<NCWContactType> contact;
    };
    const std::vector<Row>& linkTableData() const { return linkTableData_; }
    // The eight offered attributes, in menu order after the none entry.
    static const std::vector<NCWContactType>& targetAttributes();
    static QStringList targetAttributesString();
    static QString tableDescription(NCWContactType type);
    // Whether the dialog lists an object: text objects only.
    static bool isTargetObject(const std::shared_ptr<NCWObject>& object);

    // The menu index a row shows: 0 for none, -1 for an attribute the menu lacks.
    int objectValue(int row) const;
    void setObjectValue(int row, int menuIndex);

    void onClickOK();
    void onClickCancel();

private:
    void viewDidAppear() override;
    void localizeString();
    void buildRows();
    std::vector<Row> linkTableData_;
};
