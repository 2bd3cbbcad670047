// The image panel over a real document and a real favourites folder under a
// temporary data home: the file name, the marked favourite and the scroll to
// it, adding (no undo point), a click for every selected picture (one undo
// point, in label.xml, in the print image and undone), deleting a favourite
// that pictures use, and "Change".
#include "SidebarTestSupport.h"

#include "../Document/DocumentTestSupport.h"
#include "../FavoriteDataHome.h"
#include "LabelObjectSettings/LayoutRegistry.h"
#include "LabelObjectSettings/TVImageSettingViewController.h"
#include "LabelObjectTool/CollectionGridView.h"
#include "LabelObjectTool/FavoriteImageCollectionViewItem.h"
#include "LabelObjectTool/FavoriteImageDataManager.h"

#include "NCWObjectManager.h"
#include "NCWSheet.h"
#include "Object/NCWGroup.h"
#include "Object/NCWImage.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// Registering at namespace scope runs this call during static initialisation, before any test
// starts, so the temporary data home is in place for the whole run. GoogleTest owns the
// environment from then on and deletes it; the pointer here exists only so that the call has
// somewhere to go.
const auto* const favoriteDataHome = testing::AddGlobalTestEnvironment(new FavoriteDataHome);

// Sits between the base name and the extension of a stored favourite: "cat.png" becomes "cat" + M
// + ".png". The panel shows the name without it.
const QString M = QStringLiteral("###123!@#_FavoriteImageIdentifierStr_!@#123###");

// Fixture for the image panel. The favourites folder and the name list outlive a single test, so
// SetUp empties both before it builds the panel, which then cannot pick up favourites left by an
// earlier test. Pictures come from files written into the test's directory, and the helpers read
// back what a user or a printer would get.
class ImagePanelTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        QDir(FavoriteImageDataManager::favoriteFinderPath()).removeRecursively();
        AppPreferences::General::setFavoriteImageNameList(std::nullopt);
        panel = makePanel();
    }
    // Kept apart from SetUp because the deletion test needs a second panel over the same document.
    std::unique_ptr<TVImageSettingViewController> makePanel() {
        auto made = std::make_unique<TVImageSettingViewController>();
        made->loadViewIfNeeded();
        // A low grid leaves later rows out of sight; the scrolling test depends on that, with item
        // 10 of 18 starting below the visible part.
        made->favoriteCollectionView->setFixedHeight(120);
        made->setRepresentedObject(QVariant::fromValue(document));
        made->show();
        return made;
    }
    // A picture of one colour, with the name the label gives it.
    std::shared_ptr<NCWImage> picture(const QString& name, const QColor& color = QColor(200, 40, 10)) {
        QImage image(16, 12, QImage::Format_RGB32);
        image.fill(color);
        // The counter keeps source files apart even when two pictures are to have the same name.
        // The wanted name is set on the object afterwards, so it may also contain slashes, as
        // "photos/2024/cat.png" does, without a matching folder on disk.
        const QString path = dir.filePath(QStringLiteral("src-%1.png").arg(++made));
        image.save(path);
        auto object = document->createImageObject(path);
        object->setImageName(name.toStdString());
        return object;
    }
    void select(const NGXDocument::ObjectList& objects) {
        document->setSelectedObjects(objects);
        drainEvents();
    }
    // Favourites stored straight through the store, in order.
    QStringList addFavorites(int count) {
        QStringList names;
        for (int i = 0; i < count; ++i) {
            auto p = picture(QStringLiteral("f%1.png").arg(i), QColor(20 * i, 100, 200));
            EXPECT_TRUE(FavoriteImageDataManager::addImageToFavorite(*p));
            // Read only after the picture was added, because adding renames it: "f0.png" now
            // carries the marker. The returned names therefore match the files in the favourites
            // folder.
            names << QString::fromStdString(p->imageName());
            // The picture was only a carrier for the favourite. Removing it keeps the document's
            // image count to what a test creates itself, which the click test relies on when it
            // expects exactly three.
            document->deleteObject(p);
        }
        document->registerUndoPoint();
        drainEvents();
        return names;
    }
    CollectionGridView& grid() { return *panel->favoriteCollectionView; }
    // A palette keeps separate colours for enabled and disabled widgets, so the group is chosen
    // from the label's own state to get the colour that is really drawn.
    QColor textColor() const {
        const QLabel& label = *panel->fileNameLabel;
        return label.palette().color(label.isEnabled() ? QPalette::Active : QPalette::Disabled,
                                     QPalette::WindowText);
    }
    QString save(const QString& name) {
        const QString file = dir.filePath(name + QStringLiteral(".ngx"));
        EXPECT_TRUE(document->saveNGX(file));
        return file;
    }
    // Canonical XML puts attributes in a fixed order and evens out quoting, so comparing two
    // results compares content and not the way it was written.
    static std::optional<QString> c14n(const QString& xml) {
        return doc_test::run(QStringLiteral("xmllint"), {QStringLiteral("--c14n"), xml});
    }
    // The print image's size and pixels.
    std::vector<uint8_t> printImage() {
        const auto raster = document->ngx().getPrintingImage(0);
        // An ASSERT returns without a value and does not compile in a function that returns a
        // vector, hence the EXPECT followed by an early return of an empty result, which the
        // caller checks for.
        EXPECT_TRUE(raster);
        if (!raster) return {};
        std::vector<uint8_t> out = raster->data;
        // The dimensions follow the pixels, each as its low byte (300 gives 44), so that equal
        // bytes in another shape, say 16 x 12 against 12 x 16, compare as different.
        for (int v : {raster->width, raster->height, raster->stride}) out.push_back(static_cast<uint8_t>(v));
        return out;
    }

    std::unique_ptr<TVImageSettingViewController> panel;
    int made = 0;
};

}  // namespace

TEST_F(ImagePanelTest, FileNameAndButtonFollowTheSelection) {
    auto inFolder = picture(QStringLiteral("photos/2024/cat.png"));
    auto other = picture(QStringLiteral("dog.png"));
    auto words = text("words");
    // A palette whose disabled text stands out, whatever the platform's is.
    QPalette palette = panel->fileNameLabel->palette();
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(150, 150, 150));
    panel->fileNameLabel->setPalette(palette);
    const QColor normal = palette.color(QPalette::Active, QPalette::WindowText);
    const QColor disabled = palette.color(QPalette::Disabled, QPalette::WindowText);
    // With equal colours the checks below would pass whichever state the label was in.
    ASSERT_NE(normal, disabled);
    struct Case {
        NGXDocument::ObjectList selection;
        QString shown;
        QColor color;
        bool addEnabled;
    };
    // The first case shows a path cut down to its last part. Two pictures with different names
    // give "Multiple" in the disabled colour, while a picture next to a text object still shows
    // its own name but cannot be added to the favourites.
    const Case cases[] = {
        {{inFolder}, "cat.png", normal, true},
        {{inFolder, other}, "Multiple", disabled, true},
        {{inFolder, words}, "cat.png", normal, false},
        {{words}, "", normal, false},
        {{}, "", normal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        select(c.selection);
        EXPECT_EQ(panel->fileNameLabel->text(), c.shown);
        EXPECT_EQ(textColor(), c.color);
        EXPECT_EQ(panel->addToFavoriteButton->isEnabled(), c.addEnabled);
        EXPECT_TRUE(grid().selectionIndexes().empty());
    }
    EXPECT_TRUE(panel->addToFavoriteLabel->isVisible()) << "no favourites yet: the hint";
    EXPECT_EQ(panel->addToFavoriteLabel->text(), "The image added to the favorite will be displayed here");
    keepScreenshot(panel->grab().toImage(), QStringLiteral("image-panel-empty"));

    // A mixed selection is never edited, though "Change" still records.
    addFavorites(1);
    select({inFolder, words});
    const int before = steps();
    // Favourite 0 does exist at this point, so the unchanged name comes from the mixed selection
    // and not from a missing cell.
    grid().clickItem(0);
    EXPECT_EQ(inFolder->imageName(), "photos/2024/cat.png");
    EXPECT_EQ(steps(), before);
    const QString png = dir.filePath(QStringLiteral("new.png"));
    QImage(5, 5, QImage::Format_RGB32).save(png);
    panel->changeImage(png);
    EXPECT_EQ(inFolder->imageName(), "photos/2024/cat.png");
    EXPECT_EQ(steps(), before + 1);
}

TEST_F(ImagePanelTest, AddingStoresEverySelectedPictureInOrderWithoutAnUndoPoint) {
    // Both pictures share a name on purpose, which forces the store to tell them apart; the
    // colours differ so that they are not the same image twice.
    auto a = picture(QStringLiteral("cat.png"), Qt::red);
    auto b = picture(QStringLiteral("cat.png"), Qt::blue);
    document->registerUndoPoint();
    select({a, b});
    ASSERT_TRUE(panel->addToFavoriteButton->isEnabled());
    // A copy of the bytes, not the pointer, so the later comparison still holds the state before
    // adding.
    const auto bytes = *a->bitmapData();
    const int before = steps();
    panel->addToFavoriteButton->click();
    drainEvents();

    // The number for a repeated name goes after the marker and before the extension, so the second
    // "cat.png" ends in "_(2).png".
    const QStringList names{"cat" + M + ".png", "cat" + M + "_(2).png"};
    EXPECT_EQ(panel->favoriteImageNameList(), names);
    EXPECT_EQ(QString::fromStdString(a->imageName()), names[0]);
    EXPECT_EQ(QString::fromStdString(b->imageName()), names[1]);
    EXPECT_EQ(*a->bitmapData(), bytes) << "the picture itself is kept";
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(grid().count(), 2);
    EXPECT_FALSE(panel->addToFavoriteLabel->isVisible());
    // Both pictures now carry favourite names, so there is nothing left to add. The last check of
    // this test therefore calls the panel's method directly, because a disabled button ignores
    // clicks.
    EXPECT_FALSE(panel->addToFavoriteButton->isEnabled());
    EXPECT_EQ(panel->fileNameLabel->text(), "Multiple");
    select({b});
    EXPECT_EQ(panel->fileNameLabel->text(), "cat.png") << "shown without the marker";
    EXPECT_EQ(grid().selectionIndexes(), std::set<int>{1}) << "the new favourite is marked";
    EXPECT_EQ(grid().itemAt(1)->displayedColor(), QColor(127, 159, 245));
    // Pillow recognises a format by the file's content, not its extension, so this shows that the
    // stored file is a TIFF although its name ends in ".png".
    const auto format =
        runPython(QStringLiteral("import sys\nfrom PIL import Image\nprint(Image.open(sys.argv[1]).format)"),
                  {FavoriteImageDataManager::favoriteFinderPath() + names[1]});
    ASSERT_TRUE(format);
    EXPECT_EQ(format->trimmed(), "TIFF");

    // Already a favourite: nothing more is stored.
    panel->addImageToFavorite();
    EXPECT_EQ(FavoriteImageDataManager::getImageNameListFromFavorite()->size(), 2);
}

// Checks one click in three ways: the saved label XML, the printed raster, and an undo that must
// lead back to the first file. The same change is then made by hand on the objects, and its print
// has to equal the panel's.
TEST_F(ImagePanelTest, AClickGivesEverySelectedPictureTheFavouriteInOneStep) {
    const QStringList favorites = addFavorites(3);
    auto a = picture("a.png", Qt::red), b = picture("b.png", Qt::green), c = picture("c.png", Qt::blue);
    document->registerUndoPoint();
    select({a, b, c});
    const QString beforeFile = save(QStringLiteral("before"));
    const int before = steps();

    ASSERT_TRUE(grid().itemAt(2));
    grid().clickItem(2);
    EXPECT_EQ(steps(), before + 1);
    for (const auto& p : {a, b, c}) EXPECT_EQ(QString::fromStdString(p->imageName()), favorites[2]);
    const QString afterFile = save(QStringLiteral("after"));
    // Rendered before the undo below, while the pictures still show the favourite.
    const std::vector<uint8_t> fromPanel = printImage();
    ASSERT_FALSE(fromPanel.empty());

    document->undoManager().undo();
    drainEvents();
    // One interpreter for the three packages.
    const QStringList xml =
        doc_test::extractLabelXml({beforeFile, afterFile, save(QStringLiteral("undone"))});
    // The entries follow the order of the files above: 0 before, 1 after the click, 2 after the
    // undo. The name can stand in single quotes inside the expression because it contains no
    // apostrophe, and the count comes back as text.
    EXPECT_EQ(doc_test::xpath(xml[1], QStringLiteral("count(//@originalName[.='%1'])").arg(favorites[2])),
              "3");
    EXPECT_EQ(c14n(xml[2]), c14n(xml[0]));

    // The same through the engine API alone.
    const auto pictures = document->allObjects(NCWObjectType::IMAGE);
    // Undo reloads the label, so a, b and c no longer stand for the document's pictures; the list
    // above is read afresh for that reason.
    ASSERT_EQ(pictures.size(), 3u);
    const QImage favourite =
        favoriteImageOf(QUrl::fromLocalFile(FavoriteImageDataManager::favoriteFinderPath() + favorites[2]));
    // A favourite reaches a picture in two parts, its name and its TIFF bytes. The print needs the
    // bytes, while the name is what links the picture to the favourite.
    for (const auto& o : pictures) {
        auto p = std::dynamic_pointer_cast<NCWImage>(o);
        p->setImageName(favorites[2].toStdString());
        p->setBitmapData(NGXDocument::tiffRepresentation(favourite));
    }
    // Compared inside EXPECT_TRUE so that a failure does not print the raster's bytes.
    EXPECT_TRUE(printImage() == fromPanel) << "pixel for pixel";

    select({});
    const int none = steps();
    grid().clickItem(1);
    EXPECT_EQ(steps(), none) << "no picture, no undo point";
}

// Three pictures use the favourite that is deleted: one selected, one not selected and one inside
// a group. The first two must lose the marker but keep their pixels, which shows that the renaming
// does not depend on the selection.
TEST_F(ImagePanelTest, DeletingAFavouriteKeepsThePicturesUnderThePlainName) {
    const QStringList favorites = addFavorites(2);
    // Created before the deletion, so it has already listed both favourites and must react to a
    // change made through the other panel.
    auto second = makePanel();
    auto a = picture("a.png", Qt::red), b = picture("b.png", Qt::green);
    auto inGroup = picture("g.png", Qt::blue), partner = picture("h.png");
    for (const auto& p : {a, b, inGroup}) {
        p->setImageName(favorites[0].toStdString());
        p->setBitmapData(NGXDocument::tiffRepresentation(favoriteImageOf(
            QUrl::fromLocalFile(FavoriteImageDataManager::favoriteFinderPath() + favorites[0]))));
    }
    ASSERT_TRUE(document->createGroupObject({inGroup, partner}));
    document->registerUndoPoint();
    select({a});
    const auto pixels = *a->bitmapData();
    const int before = steps();

    // The cell's own delete, confirmed.
    auto* cell = qobject_cast<FavoriteImageCollectionViewItem*>(grid().itemAt(0));
    // The grid hands out its general item type; the cast gives null for any other kind of cell,
    // and the lines below would dereference it.
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->imageName, favorites[0]);
    cell->showDeletePopover();
    ASSERT_TRUE(cell->deletePopover());
    keepScreenshot(cell->deletePopover()->grab().toImage(),
                   QStringLiteral("image-panel-delete-confirmation"));
    cell->deletePopover()->deleteButton->click();
    drainEvents();

    EXPECT_FALSE(cell->deletePopover());
    EXPECT_EQ(panel->favoriteImageNameList(), QStringList{favorites[1]});
    EXPECT_EQ(second->favoriteImageNameList(), QStringList{favorites[1]}) << "every image panel drops it";
    EXPECT_EQ(second->favoriteCollectionView->count(), 1);
    // The marker is gone and the rest of the name stays, so the picture no longer refers to a
    // stored favourite.
    EXPECT_EQ(a->imageName(), "f0.png");
    EXPECT_EQ(b->imageName(), "f0.png");
    EXPECT_EQ(*a->bitmapData(), pixels);
    EXPECT_EQ(inGroup->imageName(), favorites[0].toStdString()) << "a group member keeps its name";
    EXPECT_EQ(steps(), before);
    EXPECT_FALSE(QFile::exists(FavoriteImageDataManager::favoriteFinderPath() + favorites[0]));
}

TEST_F(ImagePanelTest, AMarkedFavouriteOutOfSightScrollsToTheTop) {
    const QStringList favorites = addFavorites(18);
    auto low = picture("low.png"), high = picture("high.png");
    // Only the names are set here and the pixels stay as they were: a favourite is marked by name,
    // not by comparing images.
    low->setImageName(favorites[10].toStdString());
    high->setImageName(favorites[1].toStdString());
    select({low});
    // Taken from the grid's own layout, so the test does not depend on how many cells fit in a
    // row.
    const int row = grid().originOfItem(10).y();
    EXPECT_EQ(grid().contentOffsetY(), row);
    EXPECT_EQ(grid().selectionIndexes(), std::set<int>{10});
    keepScreenshot(panel->grab().toImage(), QStringLiteral("image-panel-marked"));
    select({low});
    EXPECT_EQ(grid().contentOffsetY(), row) << "already in sight: no move";
    // Item 1 lies above the part now in sight, so this covers scrolling up as well as down.
    select({high});
    EXPECT_EQ(grid().contentOffsetY(), grid().originOfItem(1).y());
    select({low, high});
    EXPECT_EQ(grid().contentOffsetY(), 0) << "mixed: the top";
}

TEST_F(ImagePanelTest, ChangeReplacesEveryPictureFromTheChosenFile) {
    auto a = picture("a.png"), b = picture("b.png");
    document->registerUndoPoint();
    select({a, b});
    const int before = steps();
    // The click returns while the dialog is still open, which lets the test find it by its object
    // name and drive it.
    panel->changeButton->click();
    auto* open = panel->findChild<QFileDialog*>(QStringLiteral("ImageChangePanel"));
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->isVisible());
    open->reject();
    EXPECT_EQ(steps(), before) << "cancelled";

    // The extension promises an image but the content is plain text, so the refusal has to come
    // from decoding the file.
    panel->changeImage(writeFile(dir.filePath(QStringLiteral("notes.png")), "not an image"));
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(a->imageName(), "a.png");

    // The size differs from the 16 x 12 of the test pictures, so the size check at the end proves
    // that the bitmap was replaced and not just the name.
    QImage wide(40, 10, QImage::Format_RGB32);
    wide.fill(Qt::darkGreen);
    const QString path = dir.filePath(QStringLiteral("wide.png"));
    ASSERT_TRUE(wide.save(path));
    panel->changeButton->click();
    open = nullptr;
    // The cancelled dialog may still be a child of the panel under the same name, so the visible
    // one is picked.
    for (auto* d : panel->findChildren<QFileDialog*>(QStringLiteral("ImageChangePanel")))
        if (d->isVisible()) open = d;
    ASSERT_TRUE(open);
    // Emitting the signal stands in for the user's choice and spares the test from working the
    // dialog's file list.
    emit open->fileSelected(path);
    drainEvents();
    EXPECT_EQ(steps(), before + 1);
    for (const auto& p : {a, b}) {
        EXPECT_EQ(p->imageName(), "wide.png");
        const QImage now =
            QImage::fromData(p->bitmapData()->data(), static_cast<int>(p->bitmapData()->size()));
        EXPECT_EQ(now.size(), QSize(40, 10));
    }
    EXPECT_EQ(panel->fileNameLabel->text(), "wide.png");
}
