// The window's ways of placing pictures beside the open panel: the
// favourite-image sheet (offered first when it was used last), the open
// panel's accessory back to it, the encrypted-PDF refusal, and the gallery
// popovers from the toolbar.
#include "WindowTestSupport.h"

#include "../AppTestSupport.h"
#include "../FavoriteDataHome.h"
#include "Alert+EncryptedPDF.h"
#include "Document/DocumentAlerts.h"
#include "LabelObjectSettings/Popover.h"
#include "LabelObjectTool/FavoriteImageDataManager.h"
#include "LabelObjectTool/ImageOpenPanelAccessoryView.h"
#include "LabelObjectTool/InsertClipArtObjectViewController.h"
#include "LabelObjectTool/InsertFavoriteImageViewController.h"
#include "LabelObjectTool/InsertFrameObjectViewController.h"
#include "LabelObjectTool/InsertSymbolObjectViewController.h"
#include "LabelObjectTool/ObjectContentsData.h"

#include "Object/NCWClipart.h"
#include "Object/NCWFrame.h"
#include "Object/NCWImage.h"
#include "Object/NCWSymbol.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace {

// Runs during static initialization, before the first test starts, so gtest already knows the
// environment when it begins. Gtest owns the object from here on and deletes it itself; the
// variable exists only to have an initializer to run.
const auto* const favoriteDataHome = testing::AddGlobalTestEnvironment(new FavoriteDataHome);

// The favourites folder, the preferences, the alert presenter and the current popover are shared
// by the whole process, not held per window. SetUp therefore resets what a test depends on, and
// TearDown lets go of what points back into the fixture.
class FavoriteWindowTest : public DocumentWindowTest {
protected:
    void SetUp() override {
        DocumentWindowTest::SetUp();
        // The path comes from a static call, not from the test's own `dir`, so favourites added by
        // an earlier test would still lie there and "no favourites" could not be tested.
        QDir(FavoriteImageDataManager::favoriteFinderPath()).removeRecursively();
        AppPreferences::General::setFavoriteImageNameList(std::nullopt);
        // The presenter captures `this` and records the text instead of showing a dialog. TearDown
        // has to replace it before the fixture is destroyed, or a later alert would write to a
        // dead list.
        DocumentAlerts::setPresenter([this](QWidget*, const QString& text) { alerts << text; });
        window->resize(900, 600);
        window->show();
        settle();
    }
    void TearDown() override {
        DocumentAlerts::setPresenter({});
        // Closed while the window still exists, then settled, so that no popover is current when
        // the next test asks for one.
        if (Popover* open = Popover::current()) open->close();
        settle();
        DocumentWindowTest::TearDown();
    }
    // Several rounds, because handling one event can post another. It does not wait: a timer that
    // is not yet due stays pending.
    static void settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    // Finds a visible descendant of the window by type and object name. The visibility check
    // matters because a closed dialog can remain a child of the window; null thus means "not
    // showing", and the tests use it to assert absence too.
    template <class T>
    T* opened(const QString& name) {
        settle();
        for (T* d : window->findChildren<T*>())
            if (d->objectName() == name && d->isVisible()) return d;
        return nullptr;
    }
    // A favourite whose bytes are TIFF under a ".png" name.
    QString addFavorite(const QColor& color) {
        // Twelve wide and eight high, so swapped sides would show when the placed picture's size
        // is compared.
        QImage image(12, 8, QImage::Format_RGB32);
        image.fill(color);
        const QString path = dir.filePath(QStringLiteral("fav.png"));
        image.save(path);
        auto object = document->createImageObject(path);
        // EXPECT rather than ASSERT, since ASSERT returns without a value and does not compile in
        // a function that returns a string.
        EXPECT_TRUE(FavoriteImageDataManager::addImageToFavorite(*object));
        const QString name = QString::fromStdString(object->imageName());
        // The object was only needed to make the favourite. It goes again so that the label starts
        // empty, and tests read their `steps()` baseline after this helper, not before it.
        document->deleteObject(object);
        // Joined without a separator, so the finder path must itself end in one.
        return FavoriteImageDataManager::favoriteFinderPath() + name;
    }
    QString pdf(const QString& name) {
        const QString path = dir.filePath(name);
        QPdfWriter writer(path);
        // At 72 dots per inch a unit is one point: the 40 x 20 mm page is about 113 x 57 units,
        // and the 40 x 20 unit rectangle covers only part of it.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(40, 20), QPageSize::Millimeter));
        // Declared after the writer and so destroyed first, which ends painting and completes the
        // file before the caller gets the path.
        QPainter p(&writer);
        p.fillRect(QRect(10, 10, 40, 20), Qt::black);
        return path;
    }
    // Gives null both when no popover opened and when the one that opened holds another kind of
    // gallery, so one ASSERT on the result covers both.
    template <class Gallery>
    Gallery* popoverFrom(QAction* toolbarItem) {
        toolbarItem->trigger();
        settle();
        Popover* open = Popover::current();
        return open ? qobject_cast<Gallery*>(open->contentViewController()) : nullptr;
    }
    // A closed popover may still be the current one, only hidden, so either state counts as
    // closed.
    static bool popoverClosed() {
        settle();
        return !Popover::current() || !Popover::current()->isVisible();
    }

    QStringList alerts;
};

void click(InsertGalleryViewController& gallery, int index) {
    // Scrolled to first, because the view may have no item for an index that is out of sight. A
    // failed ASSERT leaves only this function; the test that called it goes on.
    gallery.collectionView->scrollToItemIfNeeded(index);
    ASSERT_TRUE(gallery.collectionView->itemAt(index));
    gallery.collectionView->clickItem(index);
}

}  // namespace

TEST_F(FavoriteWindowTest, EncryptedPdfsAreRefusedByContentWithOneAlertLater) {
    const QString plain = pdf(QStringLiteral("plain.pdf"));
    const QString user = dir.filePath(QStringLiteral("user.pdf"));
    const QString owner = dir.filePath(QStringLiteral("owner.pdf"));
    // Needs the `qpdf` tool on the path. `execute` returns its exit code, or a negative value when
    // it cannot start or crashes, so zero also proves that the tool was found.
    ASSERT_EQ(QProcess::execute(QStringLiteral("qpdf"), {"--encrypt", "u", "o", "256", "--", plain, user}),
              0);
    ASSERT_EQ(QProcess::execute(QStringLiteral("qpdf"), {"--encrypt", "", "o", "256", "--", plain, owner}),
              0);
    const QString png = dir.filePath(QStringLiteral("mark.png"));
    QImage(4, 4, QImage::Format_RGB32).save(png);
    const QString disguised = dir.filePath(QStringLiteral("x.png"));
    ASSERT_TRUE(QFile::copy(plain, disguised));

    for (const QString& locked : {user, owner}) {
        SCOPED_TRACE(locked.toStdString());
        alerts.clear();
        // The result comes back at once, the alert through the event loop. The list is therefore
        // checked empty before `settle()` and compared after it; comparing the whole list also
        // rules out a second alert.
        EXPECT_TRUE(alertIfEncryptedPDF(QUrl::fromLocalFile(locked)));
        EXPECT_TRUE(alerts.isEmpty()) << "shown only after the call returned";
        settle();
        EXPECT_EQ(alerts, QStringList{"Failed to open."});
    }
    alerts.clear();
    for (const QString& open : {plain, png, disguised})
        EXPECT_FALSE(alertIfEncryptedPDF(QUrl::fromLocalFile(open))) << open.toStdString();
    // Without this, an alert still queued would be missed and the check would pass wrongly.
    settle();
    EXPECT_TRUE(alerts.isEmpty());

    // The open panel's path refuses it and places nothing.
    const int before = steps();
    window->addImage(owner, InsertTargetMode::Label);
    settle();
    EXPECT_EQ(alerts, QStringList{"Failed to open."});
    EXPECT_EQ(steps(), before);
}

TEST_F(FavoriteWindowTest, ThePickerIsOfferedFirstOnlyAfterItWasUsedAndWhileFavouritesExist) {
    // The preference asks for the picker, but SetUp emptied the favourites, so the open panel must
    // come instead.
    AppPreferences::General::setInsertImageWithFavorite(true);
    // The cast selects the overload that takes a sender object.
    window->addImage(static_cast<QObject*>(nullptr));
    auto* open = opened<QFileDialog>(QStringLiteral("ImageOpenPanel"));
    ASSERT_TRUE(open) << "no favourites: the open panel";
    // Showing the open panel clears the preference. That is why the next insertion gets the panel
    // again although a favourite exists by then.
    EXPECT_FALSE(AppPreferences::General::InsertImageWithFavorite());
    auto* accessory = open->findChild<ImageOpenPanelAccessoryView*>();
    ASSERT_TRUE(accessory);
    EXPECT_TRUE(accessory->isVisible()) << "it joins the panel's own layout";
    EXPECT_FALSE(accessory->openFavoriteImageButton->isEnabled());
    open->reject();

    const QString favourite = addFavorite(QColor(10, 120, 240));
    window->insertImageInCell(nullptr);
    open = opened<QFileDialog>(QStringLiteral("ImageOpenPanel"));
    ASSERT_TRUE(open) << "the open panel was the last one used";
    accessory = open->findChild<ImageOpenPanelAccessoryView*>();
    ASSERT_TRUE(accessory && accessory->openFavoriteImageButton->isEnabled());
    keepScreenshot(open->grab().toImage(), QStringLiteral("image-open-panel"));
    accessory->openFavoriteImageButton->click();
    EXPECT_FALSE(opened<QFileDialog>(QStringLiteral("ImageOpenPanel"))) << "the open panel ends";
    auto* sheet = opened<QDialog>(QStringLiteral("InsertFavoriteImage"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    auto* picker = sheet->findChild<InsertFavoriteImageViewController*>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->insertTargetMode, InsertTargetMode::TableCell) << "the same target";
    EXPECT_EQ(picker->favoriteImagePathList(), QStringList{favourite});
    // Showing the picker sets the preference again. The panel opened below clears it and the
    // second picker restores it, so the last `addImage` finds it true.
    EXPECT_TRUE(AppPreferences::General::InsertImageWithFavorite());

    // "Open From Folder" goes back for the same target.
    picker->openFolderButton->click();
    open = opened<QFileDialog>(QStringLiteral("ImageOpenPanel"));
    ASSERT_TRUE(open);
    EXPECT_FALSE(opened<QDialog>(QStringLiteral("InsertFavoriteImage")));
    open->findChild<ImageOpenPanelAccessoryView*>()->openFavoriteImageButton->click();
    picker = opened<QDialog>(QStringLiteral("InsertFavoriteImage"))
                 ->findChild<InsertFavoriteImageViewController*>();
    EXPECT_EQ(picker->insertTargetMode, InsertTargetMode::TableCell);
    picker->cancelButton->click();

    window->addImage(static_cast<QObject*>(nullptr));
    sheet = opened<QDialog>(QStringLiteral("InsertFavoriteImage"));
    ASSERT_TRUE(sheet) << "used last and a favourite exists: the picker first";
    // The target is the label again, not the table cell left from the previous picker.
    EXPECT_EQ(sheet->findChild<InsertFavoriteImageViewController*>()->insertTargetMode,
              InsertTargetMode::Label);
}

TEST_F(FavoriteWindowTest, InsertFromThePickerPlacesTheFavouriteOnTheLabelOrInEveryCell) {
    const QString favourite = addFavorite(QColor(10, 120, 240));
    const QString name = QFileInfo(favourite).fileName();
    window->showFavoriteImagePanelForLabel(nullptr);
    auto* picker = opened<QDialog>(QStringLiteral("InsertFavoriteImage"))
                       ->findChild<InsertFavoriteImageViewController*>();
    ASSERT_TRUE(picker);
    const int before = steps();
    // The click only selects the favourite; the open button inserts it.
    picker->favoriteImageCollectionView->clickItem(0);
    picker->openButton->click();
    settle();
    EXPECT_EQ(steps(), before + 1);
    ASSERT_EQ(document->selectedObjects().size(), 1u);
    auto image = std::dynamic_pointer_cast<NCWImage>(document->selectedObjects().front());
    ASSERT_TRUE(image);
    EXPECT_EQ(QString::fromStdString(image->imageName()), name)
        << "the favourite's own name, marker included";
    // Decoded from the stored bytes without a format hint, so Qt recognizes the format from the
    // content.
    const QImage placed =
        QImage::fromData(image->bitmapData()->data(), static_cast<int>(image->bitmapData()->size()));
    EXPECT_EQ(placed.size(), QSize(12, 8)) << "its TIFF bytes read, whatever the extension says";
    EXPECT_EQ(QColor(placed.pixel(4, 4)), QColor(10, 120, 240));

    auto table = tableWithCells(2);
    window->showFavoriteImagePanelForCell(nullptr);
    picker = opened<QDialog>(QStringLiteral("InsertFavoriteImage"))
                 ->findChild<InsertFavoriteImageViewController*>();
    picker->favoriteImageCollectionView->clickItem(0);
    picker->openButton->click();
    settle();
    // Relies on the cells still being selected after the insertion.
    for (const auto& cell : table->selectedCells) {
        auto inCell = std::dynamic_pointer_cast<NCWImage>(cell->object());
        ASSERT_TRUE(inCell);
        EXPECT_EQ(QString::fromStdString(inCell->imageName()), name);
    }
}

TEST_F(FavoriteWindowTest, GalleryPopoversFromTheToolbarInsertWhatTheirCellsShow) {
    auto* clipArt = popoverFrom<InsertClipArtObjectViewController>(window->clipArtToolbarButton);
    ASSERT_TRUE(clipArt);
    keepScreenshot(Popover::current()->grab().toImage(), QStringLiteral("window-clipart-popover"));
    const std::vector<std::string> categories = clipArt->categoryList();
    ASSERT_GE(categories.size(), 2u);
    clipArt->categoryPopupBtn->setCurrentIndex(1);
    // Setting the index in code does not emit the combo box's `activated` signal, so the handler
    // is called directly.
    clipArt->changeCategory();
    int before = steps();
    click(*clipArt, 5);
    EXPECT_TRUE(popoverClosed());
    EXPECT_EQ(steps(), before + 1);
    auto art = std::dynamic_pointer_cast<NCWClipart>(document->selectedObjects().front());
    ASSERT_TRUE(art);
    EXPECT_EQ(art->category(), categories[1]);
    EXPECT_EQ(art->index(), 5);

    auto* frames = popoverFrom<InsertFrameObjectViewController>(window->frameToolbarButton);
    ASSERT_TRUE(frames);
    frames->categoryPopupBtn->setCurrentIndex(2);
    frames->changeCategory();
    EXPECT_EQ(frames->categoryPopupBtn->currentText(), "Thick Frames");
    click(*frames, 4);
    EXPECT_TRUE(popoverClosed());
    auto frame = std::dynamic_pointer_cast<NCWFrame>(document->selectedObjects().front());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->category(), NCWFrameCategory::Thick);
    EXPECT_EQ(frame->style(), 4);

    auto* symbols = popoverFrom<InsertSymbolObjectViewController>(window->symbolToolbarButton);
    ASSERT_TRUE(symbols);
    symbols->categoryPopupBtn->setCurrentIndex(4);
    symbols->changeSymbolCategory();
    const auto catalogue = ObjectContentsData::getSymbolDataList();
    // Row 4 matches the popup index chosen above. It refers into the local `catalogue`, which must
    // outlive it.
    const auto& row = catalogue[4];
    click(*symbols, 9);
    EXPECT_TRUE(popoverClosed());
    auto symbol = std::dynamic_pointer_cast<NCWSymbol>(document->selectedObjects().front());
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->index(), row[9].symbolIndex) << "the catalogue's glyph, not the position";

    // A click outside closes the popover and places nothing.
    ASSERT_TRUE(popoverFrom<InsertClipArtObjectViewController>(window->clipArtToolbarButton));
    before = steps();
    const size_t objects = document->allObjects(false).size();
    // Sent to the native window rather than to a widget, so Qt itself decides who receives the
    // press, as with a real mouse. The point lies 20 pixels in from the bottom left corner.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(20, window->height() - 20));
    EXPECT_TRUE(popoverClosed());
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(document->allObjects(false).size(), objects);
}

TEST_F(FavoriteWindowTest, WithoutADocumentTheGalleriesOpenAndPlaceNothing) {
    // Only the window lets go of the document; the fixture still holds it, which lets the last
    // line check that nothing was placed.
    window->setDocument(nullptr);
    auto* clipArt = popoverFrom<InsertClipArtObjectViewController>(window->clipArtToolbarButton);
    ASSERT_TRUE(clipArt);
    EXPECT_EQ(clipArt->collectionView->count(), 0);
    // Closed by hand, since an empty gallery has no cell whose click would close it.
    Popover::current()->close();
    for (QAction* item : {window->symbolToolbarButton, window->frameToolbarButton}) {
        item->trigger();
        settle();
        auto* gallery =
            qobject_cast<InsertGalleryViewController*>(Popover::current()->contentViewController());
        ASSERT_TRUE(gallery);
        EXPECT_GT(gallery->collectionView->count(), 0) << "the catalogues need no document";
        click(*gallery, 0);
        EXPECT_TRUE(popoverClosed());
    }
    EXPECT_TRUE(document->allObjects(false).empty());
}
