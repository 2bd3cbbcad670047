/*
 * Lays a centred hint inside a drop view and acts as that view's delegate. A drop's first path is
 * remembered and then passed to the pane's own delegate; a drop without a path changes nothing.
 */
#include "Database/Grid/DatabaseDragAndDropViewController.h"

#include "Database/Grid/DatabaseGridStrings.h"

#include <QVBoxLayout>

DatabaseDragAndDropViewController::DatabaseDragAndDropViewController(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    databaseVoidView = new DatabaseView(this);
    outer->addWidget(databaseVoidView);
    auto* inner = new QVBoxLayout(databaseVoidView);
    databaseField = new QLabel(databaseVoidView);
    databaseField->setAlignment(Qt::AlignCenter);
    databaseField->setWordWrap(true);
    inner->addWidget(databaseField);
    setLanguage();
    databaseVoidView->setDelegate(this);
}

void DatabaseDragAndDropViewController::setLanguage() {
    databaseField->setText(databaseGridString("DragAndDrop database file here"));
}

void DatabaseDragAndDropViewController::databaseViewDidDetect(DatabaseView&, const QMimeData& data) {
    const std::optional<QString> path = DatabaseView::firstPath(&data);
    if (!path) return;
    filePath_ = path;
    // The cast gives null for a delegate that is gone or lacks the interface; the path is then
    // only kept in filePath_.
    if (auto* d = dynamic_cast<DatabaseControllerDelegate*>(delegate.data())) d->databaseControllerDidGetDropped(*path);
}
