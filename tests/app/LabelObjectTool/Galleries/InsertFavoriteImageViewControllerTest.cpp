// The favourite-image sheet and the open panel's accessory over the real
// favourites folder: what the sheet lists and hands over, how a click
// selects, a favourite gone meanwhile, and when the accessory is on.
#include "GalleryTestSupport.h"
#include "LabelObjectTool/FavoriteImageCollectionViewItem.h"
#include "LabelObjectTool/FavoriteImageDataManager.h"
#include "LabelObjectTool/ImageOpenPanelAccessoryView.h"
#include "LabelObjectTool/InsertFavoriteImageViewController.h"

#include "Object/NCWImage.h"

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Opens the favourites sheet on a host window, clicks through its grid and buttons, and records
// what reaches the delegate. Favourites are made by adding real pictures to the store, so the
// sheet and the accessory read the same folder and list as the program does. At each call the
// recorder notes whether the sheet is still visible, which proves that it closes before it
// reports. The sheet deletes itself on closing, so tests look at it through a guarded pointer and
// open a new one for each round.
struct InsertFavoriteImageViewControllerRecorder : InsertFavoriteImageDelegate {
    std::vector<QUrl> inserted;
    int openPanels = 0;
    bool sheetOpenWhenTold = false;
    QDialog* sheet = nullptr;
    void insertFavoriteImageViewController(InsertFavoriteImageViewController&, const QUrl& url) override {
        inserted.push_back(url);
        sheetOpenWhenTold = sheet && sheet->isVisible();
    }
    void insertFavoriteImageViewDidClose(InsertFavoriteImageViewController&) override {
        ++openPanels;
        sheetOpenWhenTold = sheet && sheet->isVisible();
    }
};

class PickerTest : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        QDir(FavoriteImageDataManager::favoriteFinderPath()).removeRecursively();
        // No list at all, the state before any favourite was ever added; the sheet has to open
        // with that too.
        AppPreferences::General::setFavoriteImageNameList(std::nullopt);
        host.resize(600, 400);
        host.show();
    }
    // Returns full paths in the order of adding, which is the order the sheet must list. The red
    // part is 40 * i, so at most seven pictures keep it within 255.
    QStringList addFavorites(int count) {
        QStringList names;
        for (int i = 0; i < count; ++i) {
            QImage image(10, 10, QImage::Format_RGB32);
            image.fill(QColor(40 * i, 80, 160));
            const QString path = dir.filePath(QStringLiteral("p%1.png").arg(i));
            image.save(path);
            auto object = document->createImageObject(path);
            EXPECT_TRUE(FavoriteImageDataManager::addImageToFavorite(*object));
            // Read after adding, because adding gives the object its stored name.
            names << FavoriteImageDataManager::favoriteFinderPath() +
                         QString::fromStdString(object->imageName());
            // The label has to be empty again, or the check that it is untouched would fail.
            document->deleteObject(object);
        }
        return names;
    }
    // The sheet on the host window, as the window shows it.
    InsertFavoriteImageViewController* openSheet() {
        sheet = new QDialog(&host);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setWindowModality(Qt::WindowModal);
        auto* layout = new QVBoxLayout(sheet);
        auto* picker = new InsertFavoriteImageViewController(sheet);
        layout->addWidget(picker);
        picker->setDelegate(&recorder);
        recorder.sheet = sheet;
        // open() returns at once, unlike exec(), so the test goes on while the sheet is up. The
        // events handled next let it show and lay out its cells.
        sheet->open();
        QApplication::processEvents();
        return picker;
    }

    QWidget host;
    QPointer<QDialog> sheet;
    InsertFavoriteImageViewControllerRecorder recorder;
};

}  // namespace

TEST_F(PickerTest, ListsTheFavouritesAndAClickSelectsOnlyTheClickedOne) {
    const QStringList paths = addFavorites(5);
    auto* picker = openSheet();
    // The grid belongs to the sheet, so this reference holds only until the sheet closes.
    auto& grid = *picker->favoriteImageCollectionView;
    EXPECT_EQ(picker->favoriteImagePathList(), paths);
    EXPECT_EQ(grid.count(), 5);
    EXPECT_EQ(picker->favoriteTitle->text(), "Insert Favorite Image");
    EXPECT_EQ(picker->openFolderButton->text(), "Open From Folder");
    EXPECT_FALSE(picker->openButton->isEnabled());

    grid.clickItem(0);
    EXPECT_TRUE(picker->openButton->isEnabled());
    grid.clickItem(3, Qt::ShiftModifier);
    EXPECT_EQ(grid.selectionIndexes(), std::set<int>{3});
    grid.clickItem(0, Qt::ShiftModifier);
    EXPECT_EQ(grid.selectionIndexes(), std::set<int>{0});
    grid.setAllowsMultipleSelection(true);  // even a grid that extends keeps one
    grid.clickItem(3, Qt::ShiftModifier);
    EXPECT_EQ(grid.selectionIndexes(), std::set<int>{3});
    grid.clickItem(0, Qt::ShiftModifier);
    EXPECT_EQ(grid.selectionIndexes(), std::set<int>{0});
    EXPECT_TRUE(picker->openButton->isEnabled());

    // A click in the empty area beyond the cells deselects and turns Insert off.
    QPoint empty(-1, -1);
    // Searches from the bottom right corner in steps of 3 for a point on no cell. Both loops stop
    // once x is no longer -1, and the check below fails if every point hit a cell.
    for (int y = grid.viewport()->height() - 1; y > 0 && empty.x() < 0; y -= 3)
        for (int x = grid.viewport()->width() - 1; x > 0 && empty.x() < 0; x -= 3)
            if (grid.indexAt(QPoint(x, y)) < 0) empty = QPoint(x, y);
    ASSERT_GE(empty.x(), 0);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, empty);
    EXPECT_TRUE(grid.selectionIndexes().empty());
    EXPECT_FALSE(picker->openButton->isEnabled());

    // Thumbnails only: hovering shows no delete button.
    auto* cell = qobject_cast<FavoriteImageCollectionViewItem*>(grid.itemAt(1));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->hasImage());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // The event is sent straight to the cell, so the result does not depend on where the real
    // pointer is.
    QCoreApplication::sendEvent(cell, &enter);
    EXPECT_FALSE(cell->deleteImageButton->isVisible());
    keepScreenshot(sheet->grab().toImage(), QStringLiteral("favorite-image-picker"));

    // The click on the empty area turned the button off, and click() does nothing on a disabled
    // button, so an item is selected again.
    grid.clickItem(2);
    picker->openButton->click();
    // After closing, the dialog may be hidden or already deleted; the pointer is null in the
    // second case.
    EXPECT_FALSE(sheet && sheet->isVisible()) << "closed first";
    ASSERT_EQ(recorder.inserted.size(), 1u);
    EXPECT_EQ(recorder.inserted[0], QUrl::fromLocalFile(paths[2]));
    EXPECT_FALSE(recorder.sheetOpenWhenTold);
    EXPECT_TRUE(labelUntouched());
}

TEST_F(PickerTest, AFavouriteGoneMeanwhileIsReportedNotHandedOver) {
    const QStringList paths = addFavorites(2);
    auto* picker = openSheet();
    // Deleted after the sheet has built its list, so item 1 is still there to be clicked.
    ASSERT_TRUE(QFile::remove(paths[1]));
    picker->favoriteImageCollectionView->clickItem(1);
    QStringList seen;
    // Queued beforehand, because insertImage() does not return while its message box is open. The
    // timer fires in the box's own event loop, notes the texts and accepts it.
    QTimer::singleShot(0, [&seen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen << box->text();
            for (QAbstractButton* b : box->buttons()) seen << b->text();
            EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
            box->accept();
        }
    });
    picker->insertImage();
    // The box offers a single button; had none appeared, the list would be empty.
    EXPECT_EQ(seen, (QStringList{"Failed to open.", "OK"}));
    EXPECT_FALSE(sheet && sheet->isVisible());
    EXPECT_TRUE(recorder.inserted.empty());
}

TEST_F(PickerTest, OpenFromFolderAndCancelOnlyClose) {
    auto* picker = openSheet();
    EXPECT_EQ(picker->favoriteImageCollectionView->count(), 0);
    // The report and the closing must be the same when the target is a table cell.
    picker->insertTargetMode = InsertTargetMode::TableCell;
    picker->openFolderButton->click();
    EXPECT_EQ(recorder.openPanels, 1);
    EXPECT_FALSE(recorder.sheetOpenWhenTold);

    picker = openSheet();
    picker->cancelButton->click();
    EXPECT_FALSE(sheet && sheet->isVisible());
    // The recorder is shared by all sheets of the test, so the 1 is still from the first;
    // cancelling adds nothing.
    EXPECT_EQ(recorder.openPanels, 1);
    EXPECT_TRUE(recorder.inserted.empty());

    // Without a delegate the buttons still close the sheet.
    picker = openSheet();
    picker->setDelegate(nullptr);
    picker->openFolderButton->click();
    EXPECT_FALSE(sheet && sheet->isVisible());
    EXPECT_EQ(recorder.openPanels, 1);
}

TEST_F(PickerTest, TheAccessoryIsOnOnlyWhileAFavouriteExists) {
    const QColor standard = QApplication::palette().color(QPalette::WindowText);
    auto caption = [](const ImageOpenPanelAccessoryView& v) {
        return v.openFavoriteImageLabel->palette().color(QPalette::WindowText);
    };
    auto none = ImageOpenPanelAccessoryView::initImageOpenPanelAccessoryView();
    EXPECT_FALSE(none->openFavoriteImageButton->isEnabled());
    // The caption is greyed along with the button, so both show that there is nothing to open.
    EXPECT_EQ(caption(*none), QColor(Qt::lightGray));
    EXPECT_EQ(none->openFavoriteImageButton->text(), "Open From Favorite");
    EXPECT_EQ(none->openFavoriteImageLabel->text(), "Insert Favorite Images");

    const QStringList paths = addFavorites(1);
    // A second accessory is needed, since each one looks for favourites only when it is made.
    auto some = ImageOpenPanelAccessoryView::initImageOpenPanelAccessoryView();
    EXPECT_TRUE(some->openFavoriteImageButton->isEnabled());
    EXPECT_EQ(caption(*some), standard);
    // Decided once: a favourite deleted later leaves it on.
    ASSERT_TRUE(QFile::remove(paths[0]));
    EXPECT_TRUE(some->openFavoriteImageButton->isEnabled());
    // The list still names the deleted picture, but a new accessory stays off because the file
    // itself is missing.
    EXPECT_FALSE(
        ImageOpenPanelAccessoryView::initImageOpenPanelAccessoryView()->openFavoriteImageButton->isEnabled())
        << "only listed files that are gone";
}
