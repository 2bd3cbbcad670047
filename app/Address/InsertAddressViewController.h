#pragma once
// The insert-from-address-book sheet: the people picker, and the attribute
// rows in their stored order, each ticked or not; Insert hands the first
// selected person and the ticked attributes, in row order, to the delegate.
// Rows are reordered by drag; the order is stored, the ticks never are.
#include "Address/AddressTableItem.h"
#include "Address/PeoplePickerView.h"
#include "Address/TVTableView.h"
#include "Document/NGXDocument.h"

#include <QAbstractTableModel>
#include "Database/Link/LinkSheet.h"
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <optional>
#include <vector>

class InsertAddressViewController;

// The vCard properties a contact carries for the sheet and the label; the
// reader always keeps whole cards, so this names rather than filters.
extern const std::vector<const char*>& contactKeysToFetch();

class InsertAddressViewControllerDelegate {
public:
    virtual ~InsertAddressViewControllerDelegate() = default;
    virtual void insertAddressViewControllerDidSelect(InsertAddressViewController& sheet,
                                                      const VCardContact& contact,
                                                      const std::vector<NCWContactType>& types) = 0;
};

// The rows: the stored attribute order, read again at every call. A drop of
// our own drag moves one row and stores the new order.
class AddressItemModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    static constexpr const char* addressItemType = "addressItemType";

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex&, int) const override { return {}; }
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return {QString::fromLatin1(addressItemType)}; }
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // The dragged rows, read strictly: decimal indexes inside the row count,
    // no more of them than there are rows; none for anything else.
    std::optional<std::vector<int>> draggedRows(const QMimeData* data) const;
};

class InsertAddressViewController : public LinkSheet {
    Q_OBJECT
public:
    explicit InsertAddressViewController(QWidget* parent = nullptr);

    PeoplePickerView* addressPicker = nullptr;
    QPushButton* insertButton = nullptr;
    QLabel* addressTitleLabel = nullptr;
    QLabel* captionLabel = nullptr;
    QLabel* AttributeLabel = nullptr;
    QPushButton* cancelButton = nullptr;
    QWidget* tableBackgroundView = nullptr;
    TVTableView* tableView = nullptr;
    AddressItemModel* model = nullptr;
    QPointer<QObject> delegate;  // implements InsertAddressViewControllerDelegate
    QPointer<NGXDocument> representedObject;

    std::optional<VCardContact> currentSelectedContact() const;
    std::vector<AddressTableItem*> addressTableItems() const;
    std::vector<NCWContactType> enableTypes() const;

    void insert();
    void cancel();
    void updateInsertButtonState();
    // Every row's check box.
    void onClickCheckButton() { updateInsertButtonState(); }

private:
    void viewDidAppear() override;
    void setLocalizedString();
    void reloadRows();
    void reflectSelectionToDocument();
};
