// The favourite cell: hover offers deletion only where the grid asks for it,
// and a confirmation closes its popover before one delegate call.
#include "LabelObjectTool/FavoriteImageCollectionViewItem.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Sends a favourite cell made-up enter and leave events, then walks through its delete popover
// twice, once closed from outside and once confirmed. The recorder appends the image name at every
// delegate call, so a list of exactly one name proves a single report. Cells are children of a
// host widget that has to be shown, since a button inside a hidden window never counts as visible.
struct Recorder : FavoriteImageCollectionViewItemDelegate {
    QStringList deleted;
    void favoriteImageCollectionViewItemDidDelete(FavoriteImageCollectionViewItem& item) override {
        deleted << item.imageName;
    }
};

void hover(QWidget& cell, bool in) {
    if (in) {
        // Entering has an event class of its own with positions, while leaving is a plain QEvent.
        // sendEvent delivers at once, so callers can check right after.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&cell, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&cell, &leave);
    }
}

}  // namespace

TEST(FavoriteImageCollectionViewItem, HoverDeleteOnlyWhereOfferedAndConfirmTellsTheDelegateOnce) {
    for (bool offered : {false, true}) {
        SCOPED_TRACE(offered ? "image panel" : "picker");
        QWidget host;
        auto* cell = new FavoriteImageCollectionViewItem(&host);
        cell->resize(60, 60);
        cell->showDeleteImageButton = offered;
        host.show();
        hover(*cell, true);
        EXPECT_EQ(cell->deleteImageButton->isVisible(), offered);
        hover(*cell, false);
        EXPECT_FALSE(cell->deleteImageButton->isVisible());
    }

    QWidget host;
    auto* cell = new FavoriteImageCollectionViewItem(&host);
    Recorder recorder;
    cell->delegate = &recorder;
    cell->imageName = QStringLiteral("cat###123!@#_FavoriteImageIdentifierStr_!@#123###.png");
    cell->showDeleteImageButton = true;
    host.show();
    cell->showDeletePopover();
    ASSERT_TRUE(cell->deletePopover());
    EXPECT_EQ(cell->deletePopover()->deleteButton->text(), "Delete From Favorite");
    // Closing it from outside reports nothing.
    cell->deletePopover()->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.deleted.isEmpty());

    cell->showDeletePopover();
    QPointer<DeleteFavoriteImageViewController> popover = cell->deletePopover();
    popover->deleteButton->click();
    // Objects given to deleteLater wait for the event loop, which does not run here, so their
    // deletion is flushed by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The popover may be destroyed or merely hidden by now; both count as closed.
    EXPECT_TRUE(!popover || !popover->isVisible());
    EXPECT_EQ(recorder.deleted, QStringList{cell->imageName});

    cell->setSelected(true);
    EXPECT_EQ(cell->displayedColor(), QColor(127, 159, 245));
    cell->setSelected(false);
    EXPECT_EQ(cell->displayedColor(), QColor(Qt::white));
}
