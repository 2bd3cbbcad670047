/*
 * Tests the layout chooser from its small value conversions up to mouse and keyboard use of its
 * tiles. The gallery has two levels: a first page of kinds (New, Recent and the template folders
 * of the printer's series) and a second page with the labels of the kind that was clicked. Most
 * tests set a printer, call reloadCollectionItems(), click a tile and then look at what the
 * fixture recorded in shown, opened and newDocuments. Tests of a whole window also send the
 * pending deferred deletions, because a closed chooser is not gone before that.
 */
#include "ChooserFixture.h"

#include "LabelRuler/LabelViewParameter.h"
#include "LayoutTemplate/CommonLayoutWrapper.h"
#include "LayoutTemplate/LayoutCollectionViewItem.h"

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The initializer runs before main, so the environment is registered before any test starts.
// GoogleTest takes ownership of the object, which is why nothing deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new AppEngineEnvironment);

// The conversions return an empty optional for a value they do not know, and names must match in
// case: "Roll" is found, "roll" is not.
TEST(LayoutRecords, KindsModesPaperTypesAndErrors) {
    EXPECT_EQ(laoutCategoryKind(1), LaoutCategoryKind::recent);
    EXPECT_FALSE(laoutCategoryKind(3));
    EXPECT_FALSE(laoutCategoryKind(-1));
    EXPECT_EQ(layoutMode(1), LayoutMode::media);
    EXPECT_FALSE(layoutMode(2));
    EXPECT_EQ(papertTypeName(QStringLiteral("Roll")), PapertTypeName::roll);
    EXPECT_FALSE(papertTypeName(QStringLiteral("roll")));
    EXPECT_EQ(NOSELECT, std::numeric_limits<int64_t>::min());

    LayoutViewKindData k;
    EXPECT_EQ(k.kind(), LaoutCategoryKind::other);
    k.setFolderPath(QStringLiteral("/t/"));
    // The picture's name is appended with its own slash, so a folder that already ends in one
    // gives two.
    EXPECT_EQ(k.imagePath, QStringLiteral("/t//Sample.bmp"));
    // An empty folder clears the picture path instead of turning it into a path at the root.
    k.setFolderPath(QString());
    EXPECT_TRUE(k.imagePath.isEmpty());
    k.title = QStringLiteral("Mine");
    // Changing the kind to new_ keeps a title that was set before, while changing it to recent
    // replaces the title with the kind's own word.
    k.setKind(LaoutCategoryKind::new_);
    EXPECT_EQ(k.title, QStringLiteral("Mine"));
    k.setKind(LaoutCategoryKind::recent);
    EXPECT_EQ(k.title, QStringLiteral("recent"));

    EXPECT_EQ(layoutError(QStringLiteral("failedCloudDownload")), LayoutError::failedCloudDownload);
    EXPECT_FALSE(layoutError(QStringLiteral("FailedCloudDownload")));
    EXPECT_FALSE(layoutError(QString()));
    EXPECT_EQ(CommonLayoutWrapper::layoutString(QStringLiteral("Skip this dialog at startup"), QStringLiteral("x")),
              QStringLiteral("Skip this dialog at startup"));
    const QString message = CommonLayoutWrapper::layoutErrorMessageString(LayoutError::failedCloudDownload);
    EXPECT_EQ(message, CommonLayoutWrapper::layoutString(QStringLiteral("failedCloudDownload")));
    // If the lookup merely handed back its key, the comparison above would still pass; this line
    // proves that there is a real message.
    EXPECT_NE(message, QStringLiteral("failedCloudDownload"));
}

// A tile's picture is read in the format its name gives, and by its bytes
// when the name is wrong about them.
TEST(LayoutRecords, TileImagesReadByTheirNameOrTheirBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Unequal sides make a swap of width and height visible in the size check.
    QImage picture(12, 7, QImage::Format_RGB32);
    picture.fill(QColor(10, 120, 200));
    const QString bmp = dir.filePath(QStringLiteral("Sample.bmp"));
    // The name promises one format and the bytes hold another; the next file has no extension at
    // all, so only its bytes can tell.
    const QString misnamed = dir.filePath(QStringLiteral("png.bmp"));
    const QString unnamed = dir.filePath(QStringLiteral("picture"));
    ASSERT_TRUE(picture.save(bmp, "BMP"));
    ASSERT_TRUE(picture.save(misnamed, "PNG"));
    ASSERT_TRUE(picture.save(unnamed, "PNG"));
    for (const QString& path : {bmp, misnamed, unnamed}) {
        SCOPED_TRACE(path.toStdString());
        const std::optional<QImage> read = readTileImage(path);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->size(), picture.size());
        // Both formats are lossless and the picture has a single colour, so one pixel compared
        // exactly is enough.
        EXPECT_EQ(read->pixel(3, 3), picture.pixel(3, 3));
    }
    // The chooser's own pictures come out as Qt's SVG image reader gives them.
    initLayoutTemplateResources();
    for (const char* name : {"TVNewIcon", "TVRecentIcon", "TVSettingsIcon"}) {
        SCOPED_TRACE(name);
        // These are resource paths, which is why the resources are initialized before the loop.
        const QString svg = QStringLiteral(":/LayoutTemplate/%1.svg").arg(QLatin1String(name));
        const std::optional<QImage> icon = readTileImage(svg);
        ASSERT_TRUE(icon);
        QImageReader qt(svg, "svg");
        EXPECT_EQ(*icon, qt.read());
    }
    EXPECT_EQ(readTileImage(QStringLiteral(":/LayoutTemplate/TVNewIcon.svg"))->size(), QSize(140, 120));
    // A missing file, an empty path and a file that is no picture all give an empty optional.
    EXPECT_FALSE(readTileImage(dir.filePath(QStringLiteral("none.bmp"))));
    EXPECT_FALSE(readTileImage(QString()));
    QFile junk(dir.filePath(QStringLiteral("junk.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    // Without the close the text could still sit in the buffer, and the check would pass on an
    // empty file instead of on wrong contents.
    junk.close();
    EXPECT_FALSE(readTileImage(junk.fileName()));
}

// What ships: every label is a sound package the engine opens on a medium of
// its folder's series, and every category has a picture.
TEST(TemplateData, ShippedTemplatesAreSoundLabels) {
    const QString root = shippedTemplates();
    QStringList labels, samples;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (f.endsWith(QLatin1String(".ngx"))) labels << f;
        // The leading slash makes the whole file name match, so a name that merely ends in
        // Sample.bmp is not counted.
        if (f.endsWith(QLatin1String("/Sample.bmp"))) samples << f;
    }
    // Folder names from both series are joined, not merged, so a name used in both would count
    // twice.
    const QStringList categories = QDir(root + QStringLiteral("/Label")).entryList(QDir::Dirs | QDir::NoDotAndDotDot) +
                                   QDir(root + QStringLiteral("/Roll")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(categories.size(), 4);
    EXPECT_EQ(samples.size(), 4);
    // A lower bound keeps the loop at the end from passing because it found nothing to open.
    ASSERT_GE(labels.size(), 12);
    // The script prints "ok" only after every file has passed; a failed assertion, an unreadable
    // picture or an xmllint error ends it earlier. testzip() returns None when all checksums
    // agree. The temporary file is kept past its block so that it is closed and complete when
    // xmllint opens it by name, and is then removed by hand.
    const QString check = QStringLiteral(R"(
import sys, zipfile, subprocess, tempfile, os
from PIL import Image
for f in sys.argv[1:]:
    if f.endswith('.bmp'):
        Image.open(f).load(); continue
    z = zipfile.ZipFile(f)
    assert z.testzip() is None, f
    for part in ('label.xml', 'prop.xml'):
        with tempfile.NamedTemporaryFile(suffix='.xml', delete=False) as t:
            t.write(z.read(part))
        subprocess.run(['xmllint', '--noout', t.name], check=True)
        os.unlink(t.name)
print('ok')
)");
    EXPECT_EQ(runPython(check, labels + samples).value_or(QString()).trimmed(), QStringLiteral("ok"));
    for (const QString& f : labels) {
        // The folder decides the printer the document starts with; the medium type is checked
        // after opening, when it comes from the label itself.
        const bool roll = f.contains(QLatin1String("/Roll/"));
        NCWNgx doc(roll ? NCWPrinter::HV_620W : NCWPrinter::NX_S140W);
        // An assertion rather than an expectation, because the sheet is of use only if the label
        // opened.
        ASSERT_EQ(doc.open(f.toStdString()), NCWError::NoError) << f.toStdString();
        EXPECT_EQ(doc.sheet().paper().media().printerType(), roll ? NCWPrinterType::HV : NCWPrinterType::NX)
            << f.toStdString();
        doc.close();
    }
}

TEST_F(ChooserTest, FirstLevelFollowsRecentsAndThePrinterSeries) {
    LayoutViewController g;
    g.reloadCollectionItems();
    EXPECT_EQ(g.paperType(), PapertTypeName::none);  // no printer was ever set
    g.setPrinter(std::nullopt);
    g.reloadCollectionItems();
    ASSERT_FALSE(g.layoutKindArray().empty());
    // New comes first; other tests rely on this when they click index 0.
    EXPECT_EQ(g.layoutKindArray()[0].title, QStringLiteral("New"));
    // The titles are compared as a set, so the order of the folders is left open.
    EXPECT_EQ(titles(g.layoutKindArray()), (std::set<QString>{"New", "Office", "Home"}));
    EXPECT_TRUE(g.layoutKindArray()[1].image.has_value());
    EXPECT_EQ(g.layoutView()->tiles().size(), 3u);

    // With a recent label present, a Recent tile takes index 1, where a folder stood before, and
    // the folders move back by one.
    recent << office + QStringLiteral("/Cable Tag.ngx");
    g.setPrinter(NCWPrinter::HV_620W);
    g.reloadCollectionItems();
    EXPECT_EQ(g.layoutKindArray()[1].kind(), LaoutCategoryKind::recent);
    EXPECT_EQ(g.layoutKindArray()[1].title, QStringLiteral("Recent"));
    EXPECT_EQ(titles(g.layoutKindArray()), (std::set<QString>{"New", "Recent", "Shipping", "Food"}));

    g.setPrinter(NCWPrinter::NX_S140W);
    g.reloadCollectionItems();
    EXPECT_TRUE(g.presetTemplatePath().endsWith(QLatin1String("/Template/en/Label")));

    // For this printer no template folder is shown, but New and Recent do not depend on the series
    // and stay.
    g.setPrinter(NCWPrinter::XU_300W);
    g.reloadCollectionItems();
    EXPECT_EQ(titles(g.layoutKindArray()), (std::set<QString>{"New", "Recent"}));
}

TEST_F(ChooserTest, SecondLevelListsLabelsWithSizesAndFilters) {
    // The second path names no existing file; it is there for the check of the Recent page at the
    // end.
    recent << office + QStringLiteral("/Cable Tag.ngx") << res.filePath(QStringLiteral("gone.ngx"));
    LayoutViewController g;
    g.setPrinter(NCWPrinter::NX_S140W);
    g.reloadCollectionItems();
    g.clickKindItem(indexOf(g, QStringLiteral("Office")));
    ASSERT_EQ(g.layoutMode(), LayoutMode::media);
    EXPECT_EQ(g.labCategoryName()->text(), QStringLiteral("Office"));
    EXPECT_TRUE(g.labCategoryName()->font().bold());
    // Capitals in the extension and a file the engine refuses stay out.
    EXPECT_EQ(titles(g.layoutMediaArray()),
              (std::set<QString>{"File Folder", "Name Badge", "Cable Tag", "Asset Tag"}));
    std::set<QString> sizes;
    for (const auto& m : g.layoutMediaArray()) {
        sizes.insert(m.labelWidthText);
        ASSERT_TRUE(m.image);
        // In ratio within the thumbnail area (and its two-pixel border).
        EXPECT_LE(m.image->width(), g.drawItemSize().width() + 5);
        EXPECT_LE(m.image->height(), g.drawItemSize().height() + 5);
        // The four extra pixels are the border on both sides, and one more allows for rounding.
        // For an area 100 wide the picture may be up to 105 wide. At least one side must come
        // within a pixel of its full size, so a picture that is simply too small fails.
        EXPECT_TRUE(std::abs(m.image->width() - (g.drawItemSize().width() + 4)) <= 1 ||
                    std::abs(m.image->height() - (g.drawItemSize().height() + 4)) <= 1);
    }
    EXPECT_TRUE(sizes.count(QStringLiteral("12mm")));
    // Four labels with four different widths, so a filter on one medium can leave a single label.
    EXPECT_EQ(sizes.size(), 4u);

    AppPreferences::Label::setLabelUnit(LabelDisplayUnit::inch);
    // The size texts are made while the level is built, so a new unit is checked after a reload.
    g.reloadCollectionItems();
    for (const auto& m : g.layoutMediaArray()) EXPECT_TRUE(m.labelWidthText.contains(QLatin1Char('"')) ||
                                                          m.labelWidthText.contains(QLatin1String("in")))
        << m.labelWidthText.toStdString();
    AppPreferences::Label::setLabelUnit(LabelDisplayUnit::millimeter);

    // The medium counts as a filter only while isMediaAll is false, so both are set.
    g.isMediaAll = false;
    g.media = NCWMedia::NX_12mm;
    g.reloadCollectionItems();
    EXPECT_EQ(titles(g.layoutMediaArray()), (std::set<QString>{"File Folder"}));
    // With the filter on and no medium chosen nothing matches. It is the flag, not the missing
    // medium, that stands for "every medium".
    g.media.reset();
    g.reloadCollectionItems();
    EXPECT_TRUE(g.layoutMediaArray().empty());

    // Back, then the same kind again; Delete on the first level does nothing.
    g.btnBackClicked();
    EXPECT_EQ(g.layoutMode(), LayoutMode::kind);
    // Going back also forgets the chosen kind, so the same tile can be clicked again.
    EXPECT_EQ(g.kindIndex(), NOSELECT);
    g.deleteBackward();
    EXPECT_EQ(g.layoutMode(), LayoutMode::kind);
    // The filter that just emptied Office is still on here, which makes this page a real test that
    // it does not reach the recents.
    g.clickKindItem(indexOf(g, QStringLiteral("Recent")));
    ASSERT_EQ(g.layoutMode(), LayoutMode::media);
    // Recents are never filtered; a vanished one is left out.
    EXPECT_EQ(titles(g.layoutMediaArray()), (std::set<QString>{"Cable Tag"}));
    QTest::keyClick(&g, Qt::Key_Backspace);
    EXPECT_EQ(g.layoutMode(), LayoutMode::kind);
}

TEST_F(ChooserTest, TemplateOpensAsAnUntitledCopyOnTheChoosersPrinter) {
    const QString tmpl = office + QStringLiteral("/Name Badge.ngx");
    LayoutViewController g;
    g.setPrinter(NCWPrinter::NX_S140W);
    g.reloadCollectionItems();
    g.clickKindItem(indexOf(g, QStringLiteral("Office")));
    // The tile is looked up by title because the order of the labels is not fixed by these tests;
    // -1 means it was not found.
    int64_t at = -1;
    for (size_t i = 0; i < g.layoutMediaArray().size(); ++i)
        if (g.layoutMediaArray()[i].title == QStringLiteral("Name Badge")) at = static_cast<int64_t>(i);
    ASSERT_GE(at, 0);
    g.clickMediaItem(at);
    ASSERT_EQ(shown.size(), 1u);
    NGXDocument* d = shown[0];
    // An empty URL keeps the document untied to the template, so a plain save has no template path
    // to write to.
    EXPECT_TRUE(d->fileURL().isEmpty());
    EXPECT_EQ(d->ngx().currentPrinter(), NCWPrinter::NX_S140W);
    EXPECT_EQ(d->ngx().sheet().paper().media(), NCWMedia::NX_18mm);
    // The same label: saved again, its label.xml is the template's.
    const QString saved = dir.filePath(QStringLiteral("copy.ngx"));
    ASSERT_TRUE(d->saveNGX(saved));
    // Compares the label.xml of both packages. The generator attribute is cut out because it tells
    // who wrote the file, not what the label is, and a line break is put between adjoining tags so
    // that a difference shows the single element. No difference prints "True"; otherwise the
    // differing lines become the failure text.
    const QString script = QStringLiteral(R"(
import sys, zipfile, re, difflib
def norm(p):
    x = zipfile.ZipFile(p).read('label.xml').decode()
    x = re.sub(r' generator="[^"]*"', '', x)
    return x.replace('><', '>\n<').splitlines()
d = [l for l in difflib.unified_diff(norm(sys.argv[1]), norm(sys.argv[2]), lineterm='', n=0)]
print('True' if not d else '\n'.join(d))
)");
    EXPECT_EQ(runPython(script, {tmpl, saved}).value_or(QString()).trimmed().toStdString(), "True");

    // On another printer the copy takes that printer and keeps its medium.
    g.setPrinter(NCWPrinter::NX_S160W);
    NGXDocument* other = DocumentController::shared().newDocument();
    ASSERT_TRUE(other->openNgxFile(tmpl, false));
    // Calls the step on a document opened here, without a click, so its effect on printer and
    // medium is seen by itself.
    g.copyNewParameter(other);
    EXPECT_EQ(other->ngx().currentPrinter(), NCWPrinter::NX_S160W);
    EXPECT_EQ(other->ngx().sheet().paper().media(), NCWMedia::NX_18mm);
}

TEST_F(ChooserTest, UseCurrentMediaSizeRecentsAndVanishedFiles) {
    NGXDocument* current = DocumentController::shared().newDocument();
    // The open document gets a medium other than the template's, so the test can tell which of the
    // two won.
    current->ngx().sheet().paper().setMedia(NCWMedia::NX_24mm);
    LayoutViewController g;
    g.currentDocument = current;
    // The option works together with currentDocument, which supplies the medium.
    g.isUseCurrentMediaSize = true;
    g.setPrinter(NCWPrinter::NX_S160W);
    g.reloadCollectionItems();
    g.clickKindItem(indexOf(g, QStringLiteral("Office")));
    // A 12mm label is chosen on purpose: 24mm in the result can then only come from the current
    // document.
    int64_t small = -1;
    for (size_t i = 0; i < g.layoutMediaArray().size(); ++i)
        if (g.layoutMediaArray()[i].labelWidthText == QStringLiteral("12mm")) small = static_cast<int64_t>(i);
    ASSERT_GE(small, 0);
    g.clickMediaItem(small);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->ngx().sheet().paper().media(), NCWMedia::NX_24mm);
    EXPECT_EQ(shown[0]->ngx().sheet().paper().orientation(), current->ngx().sheet().paper().orientation());
    // The first undo takes back its own change only, not the printer and
    // the medium the label was given.
    EXPECT_FALSE(shown[0]->undoManager().canUndo());
    // The rectangle is the one undoable change. After it is undone the stack is empty again, while
    // the printer and the medium are still those given on opening.
    shown[0]->edit([](NGXDocument& d) { return d.createRectObject() != nullptr; });
    shown[0]->undoManager().undo();
    EXPECT_EQ(shown[0]->ngx().currentPrinter(), NCWPrinter::NX_S160W);
    EXPECT_EQ(shown[0]->ngx().sheet().paper().media(), NCWMedia::NX_24mm);
    EXPECT_FALSE(shown[0]->undoManager().canUndo());

    const QString label = dir.filePath(QStringLiteral("mine.ngx"));
    QFile::copy(office + QStringLiteral("/Cable Tag.ngx"), label);
    recent << label;
    LayoutViewController r;
    r.setPrinter(NCWPrinter::NX_S140W);
    r.reloadCollectionItems();
    r.clickKindItem(indexOf(r, QStringLiteral("Recent")));
    ASSERT_EQ(r.layoutMediaArray().size(), 1u);
    r.clickMediaItem(0);
    // A recent label is opened by its own path, unlike a template, which becomes an untitled copy.
    EXPECT_EQ(opened, QStringList{label});

    // A file gone since the level was built opens nothing; the chooser stays
    // (it may be the last window, whose closing ends the editor), without
    // the file's tile.
    TVLayoutWindowController* w = TVLayoutWindowController::showChoseLayoutWindow();
    // The guarded pointer turns null when the window is deleted, so it can be asked later whether
    // the chooser survived.
    QPointer<TVLayoutWindowController> alive(w);
    LayoutViewController* wg = w->contentViewController();
    wg->clickKindItem(indexOf(*wg, QStringLiteral("Recent")));
    ASSERT_EQ(wg->layoutMediaArray().size(), 1u);
    // The file goes after its tile was built; removed earlier, it would not have been listed at
    // all.
    QFile::remove(label);
    opened.clear();
    wg->clickMediaItem(0);
    EXPECT_TRUE(opened.isEmpty());
    // A window closed with deferred deletion would still exist at this point; sending those events
    // makes the next check meaningful.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(wg->layoutMediaArray().empty());
    EXPECT_EQ(wg->mediaIndex(), NOSELECT);
    w->close();
}

// A recent label or a template damaged after its tile was drawn opens
// nothing: the chooser, which may be the editor's last window, stays, built
// again without that tile, and no document is left behind.
TEST_F(ChooserTest, ALabelDamagedSinceItsTileWasDrawnKeepsTheChooser) {
    const QString label = dir.filePath(QStringLiteral("mine.ngx"));
    // The copy has to be made first, since the Office case below overwrites the file it is taken
    // from.
    ASSERT_TRUE(QFile::copy(office + QStringLiteral("/Cable Tag.ngx"), label));
    recent << label;
    // As the editor opens a recent file, which fails for a damaged one.
    LayoutViewController::documentActions().openDocument = [](const QString& path) {
        return DocumentController::shared().openDocument(path) != nullptr;
    };
    struct Case {
        QString kind, file, title;
    };
    const Case cases[] = {
        {QStringLiteral("Recent"), label, QStringLiteral("mine")},
        {QStringLiteral("Office"), office + QStringLiteral("/Cable Tag.ngx"), QStringLiteral("Cable Tag")},
    };
    for (const Case& c : cases) {
        QPointer<TVLayoutWindowController> w = TVLayoutWindowController::showChoseLayoutWindow();
        LayoutViewController* g = w->contentViewController();
        g->clickKindItem(indexOf(*g, c.kind));
        int64_t at = -1;
        for (size_t i = 0; i < g->layoutMediaArray().size(); ++i)
            if (g->layoutMediaArray()[i].title == c.title) at = static_cast<int64_t>(i);
        ASSERT_GE(at, 0) << c.kind.toStdString();
        // The file still exists, so a test for existence would not notice the damage; only trying
        // to open it does.
        writeFile(c.file, "no longer a label");
        g->clickMediaItem(at);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(w.isNull()) << c.kind.toStdString();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(g->layoutMode(), LayoutMode::media);
        // The level was built again from the disk, where the file is no longer a label.
        EXPECT_EQ(titles(g->layoutMediaArray()).count(c.title), 0u) << c.kind.toStdString();
        EXPECT_EQ(g->mediaIndex(), NOSELECT);
        // The attempt to open must not leave its half-made document in the controller's list.
        EXPECT_TRUE(DocumentController::shared().documents().empty()) << c.kind.toStdString();
        EXPECT_TRUE(shown.empty());
        w->close();
    }
}

TEST_F(ChooserTest, NewTileMakesABlankLabelAndClosesTheChooser) {
    QPointer<TVLayoutWindowController> w = TVLayoutWindowController::showChoseLayoutWindow();
    ASSERT_TRUE(w->isLoaded());
    w->contentViewController()->clickKindItem(0);
    EXPECT_EQ(newDocuments, 1);
    // The chooser deletes itself later, through the event queue, so the pointer is null only after
    // this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(TVLayoutWindowController::openWindows().empty());
}

// New takes the medium picked in the chooser's list; once the list is back
// at "All" no medium is picked, and the label takes the stored one again.
TEST_F(ChooserTest, NewTakesTheMediumOnlyWhileOneIsPicked) {
    AppPreferences::Printer::setPrinter(NCWPrinter::NX_S140W);
    for (const bool backToAll : {false, true}) {
        SCOPED_TRACE(backToAll ? "back to All" : "a medium picked");
        // Both rounds share one fixture, so the records of the first are cleared before the
        // second.
        shown.clear();
        newDocuments = 0;
        QPointer<TVLayoutWindowController> w = TVLayoutWindowController::showChoseLayoutWindow();
        ASSERT_TRUE(w->isLoaded());
        // Calls the window as the settings pane would when a medium is picked; no pane is needed
        // for it.
        w->layoutInformationViewController(nullptr, NCWMedia::NX_12mm);
        if (backToAll) w->layoutInformationViewControllerDidUpdateParameterMediaAll(nullptr);
        w->contentViewController()->clickKindItem(0);
        // The two ways leave different traces: without a medium the general new-document action is
        // counted, and with one the chooser shows a document of its own.
        if (backToAll) {
            EXPECT_EQ(newDocuments, 1);
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0]->ngx().sheet().paper().media(), NCWMedia::NX_12mm);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
    }
}

// Opened from the keys (Ctrl+N), the chooser is answered from the keys: its
// first tile is framed at once, so Return alone makes a blank label.
TEST_F(ChooserTest, ReturnInANewChooserOpensItsFirstTile) {
    QPointer<TVLayoutWindowController> w = TVLayoutWindowController::showChoseLayoutWindow();
    // A widget gets the keyboard focus only in an active window, so the focus checks below have to
    // wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    LayoutGridView* grid = w->contentViewController()->layoutView();
    EXPECT_EQ(grid->current(), 0);
    ASSERT_TRUE(QApplication::focusWidget());
    // The key goes to whatever holds the focus, not straight to the grid, so the test also shows
    // that the focus landed where Return works.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(newDocuments, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

}  // namespace

// The tiles walked from the keyboard as a collection view's: the first arrow
// frames the first tile, the arrows move the frame within the grid and stop
// at its edges, Return opens the framed tile, and a new page starts unframed.
TEST_F(ChooserTest, TheArrowsWalkTheTilesAndReturnOpensTheFramedOne) {
    recent = {office + QStringLiteral("/Cable Tag.ngx")};
    LayoutViewController g;
    // Three tiles of 180 pixels and 16 more make a width of 556; the table of moves depends on
    // exactly three columns.
    g.resize(3 * 180 + 16, 600);  // three tiles a row
    g.setPrinter(NCWPrinter::NX_S140W);
    g.reloadCollectionItems();
    g.show();
    // Lets the resize and the layout take effect before the columns are counted.
    QApplication::processEvents();
    LayoutGridView* grid = g.layoutView();
    ASSERT_EQ(grid->columns(), 3);
    const int count = static_cast<int>(grid->tiles().size());
    ASSERT_EQ(count, 4) << "New, Recent and the two folders of the printer's templates";
    // A gallery shown by itself starts with no tile framed, written as -1.
    EXPECT_EQ(grid->current(), -1);
    QTest::keyClick(&g, Qt::Key_Return);
    EXPECT_EQ(g.layoutMode(), LayoutMode::kind) << "Return with no tile framed opens none";

    struct Move {
        Qt::Key key;
        int expected;
    };
    // Three a row: 0 1 2 over 3.
    const Move moves[] = {{Qt::Key_Down, 0}, {Qt::Key_Left, 0}, {Qt::Key_Up, 0},    {Qt::Key_Right, 1},
                          {Qt::Key_Down, 1}, {Qt::Key_Left, 0}, {Qt::Key_Down, 3},  {Qt::Key_Up, 0},
                          {Qt::Key_End, 3},  {Qt::Key_Right, 3}, {Qt::Key_Home, 0}, {Qt::Key_Right, 1}};
    // The first Down only frames tile 0. Down from 1 stays, as the second row has nothing below
    // it; Down from 0 reaches 3. Right on 3 stays, since no tile follows.
    for (const Move& m : moves) {
        QTest::keyClick(&g, m.key);
        EXPECT_EQ(grid->current(), m.expected) << "after key " << m.key;
        // Each tile's own mark must agree with the grid's index, so that an old frame is not left
        // behind.
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(grid->tiles()[static_cast<size_t>(i)]->isCurrent(), i == m.expected) << i;
    }
    // The last move ended on tile 1, which has to be Recent for Return to open the page tested
    // next.
    ASSERT_EQ(g.layoutKindArray()[1].title, QStringLiteral("Recent"));
    QTest::keyClick(&g, Qt::Key_Return);
    ASSERT_EQ(g.layoutMode(), LayoutMode::media);
    EXPECT_EQ(grid->current(), -1);
    // The new page starts unframed, so this key frames tile 0 and does not move on to 1.
    QTest::keyClick(&g, Qt::Key_Right);
    QTest::keyClick(&g, Qt::Key_Enter);
    EXPECT_EQ(opened, QStringList{recent});
    QTest::keyClick(&g, Qt::Key_Backspace);
    ASSERT_EQ(g.layoutMode(), LayoutMode::kind);
    // Going back has cleared the frame as well, so Down lands on tile 0, New.
    QTest::keyClick(&g, Qt::Key_Down);
    QTest::keyClick(&g, Qt::Key_Return);
    EXPECT_EQ(newDocuments, 1) << "the New tile";
}

// Tab into the grid frames a tile at once; a tile framed before keeps it.
TEST_F(ChooserTest, TabIntoTheTilesFramesTheFirstOrTheFramedOne) {
    // The window is on the stack and owns its children, so it must be declared before them and
    // outlive their use.
    QWidget window;
    auto* before = new QPushButton(QStringLiteral("Before"), &window);
    before->setFocusPolicy(Qt::StrongFocus);
    // Qt's default Tab order follows creation, so making the gallery after the button puts it next
    // in line.
    auto* g = new LayoutViewController(&window);
    g->setPrinter(NCWPrinter::NX_S140W);
    g->reloadCollectionItems();
    auto* column = new QVBoxLayout(&window);
    column->addWidget(before);
    column->addWidget(g, 1);
    window.resize(3 * 180 + 16, 600);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    LayoutGridView* grid = g->layoutView();
    ASSERT_FALSE(grid->tiles().empty());
    // The focus is set for another reason than Tab and on the button, so no tile is framed yet.
    before->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(grid->current(), -1);

    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(g->hasFocus());
    EXPECT_EQ(grid->current(), 0);
    EXPECT_TRUE(grid->tiles().front()->isCurrent());

    // Moves the frame to tile 1, so that coming back by Tab can be told from starting over at 0.
    QTest::keyClick(g, Qt::Key_Right);
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(g->hasFocus());
    EXPECT_EQ(grid->current(), 1);
}
