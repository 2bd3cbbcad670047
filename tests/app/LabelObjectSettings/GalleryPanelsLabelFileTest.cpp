// What a pick in the frame, clip-art and symbol panels leaves behind: the
// label file says so (read with xmllint), the print image equals the same
// values set through the engine API alone, and Undo gives back the file of
// before.
#include "SidebarTestSupport.h"

#include "../Document/DocumentTestSupport.h"
#include "LabelObjectSettings/TVClipArtSettingViewController.h"
#include "LabelObjectSettings/TVFrameSettingViewController.h"
#include "LabelObjectSettings/TVSymbolSettingViewController.h"
#include "LabelObjectTool/CollectionGridView.h"
#include "LabelObjectTool/ObjectContentsData.h"

#include "Object/NCWClipart.h"
#include "Object/NCWFrame.h"
#include "Object/NCWSymbol.h"

#include <QComboBox>

namespace {

// One row of the test: how to make the objects, open the panel, reach its grid and pick a cell,
// and how to get the same result without the panel. The functions take the base panel type, so
// each row casts down to the panel its own factory made.
struct PanelCase {
    const char* name;
    // Objects of the kind, on the label, not yet as the pick leaves them.
    std::function<NGXDocument::ObjectList(NGXDocument&)> make;
    std::function<std::unique_ptr<TVSettingViewController>()> panel;
    std::function<CollectionGridView&(TVSettingViewController&)> grid;
    std::function<void(TVSettingViewController&)> chooseCategory;
    int cell;
    QString xpathCount;  // counts the picked objects in label.xml
    std::function<void(NCWObject&)> throughTheEngine;
};

// With no raster this records a failure and returns an empty vector, so two missing images compare
// equal but the test still fails.
std::vector<uint8_t> printImage(NGXDocument& document) {
    const auto raster = document.ngx().getPrintingImage(0);
    EXPECT_TRUE(raster);
    if (!raster) return {};
    std::vector<uint8_t> out = raster->data;
    for (int v : {raster->width, raster->height, raster->stride}) out.push_back(static_cast<uint8_t>(v));
    return out;
}

class GalleryPanelsLabelFileTest : public DocumentTest {};

}  // namespace

TEST_F(GalleryPanelsLabelFileTest, APickIsInTheFileInThePrintImageAndUndone) {
    // A throwaway engine gives the category names, and the list is copied out before that engine
    // goes. The cases below refer to elements of this copy, so it has to outlive them.
    const std::vector<std::string> clipArtCategories = [] {
        NCWNgx probe;
        auto clipArt = std::dynamic_pointer_cast<NCWClipart>(
            probe.sheet().objectManager().newObject(NCWObjectType::CLIPART));
        return clipArt->categoryList();
    }();
    ASSERT_GE(clipArtCategories.size(), 2u);
    const std::string& clipArtCategory = clipArtCategories[1];
    const std::string& firstCategory = clipArtCategories[0];
    const auto catalogue = ObjectContentsData::getSymbolDataList();
    // The last glyph of the fifth category is needed in two forms: its position in the grid for
    // the click, and its own index for the engine and the file.
    const int64_t lastGlyph = catalogue[4].back().symbolIndex;
    const int lastCell = static_cast<int>(catalogue[4].size()) - 1;

    const PanelCase cases[] = {
        {"frames",
         [](NGXDocument& d) -> NGXDocument::ObjectList {
             // Neither frame starts in Special2, so the count of picked objects is 0 before the
             // pick and 2 after it.
             return {d.createFrameObject(NCWFrameCategory::Thin, 5),
                     d.createFrameObject(NCWFrameCategory::Special, 1)};
         },
         [] { return std::make_unique<TVFrameSettingViewController>(); },
         [](TVSettingViewController& p) -> CollectionGridView& {
             return *static_cast<TVFrameSettingViewController&>(p).frameCollectionView;
         },
         [](TVSettingViewController& p) {
             auto& panel = static_cast<TVFrameSettingViewController&>(p);
             // setCurrentIndex() does not emit the activated signal that a user's choice would, so
             // the handler is called directly. The other two cases do the same.
             panel.categoryPopupBtn->setCurrentIndex(4);
             panel.changeCategory();
         },
         3, QStringLiteral("count(//*[local-name()='frameStyle'][@category='SPECIAL2' and @style='3'])"),
         [](NCWObject& o) {
             auto& frame = dynamic_cast<NCWFrame&>(o);
             frame.setCategory(NCWFrameCategory::Special2);
             frame.setStyle(3);
         }},
        {"clip art",
         [&](NGXDocument& d) -> NGXDocument::ObjectList {
             // These start in the first category, at other indexes than the picked 4. The XPath
             // looks at the category alone, so the index is checked through the print image.
             return {d.createClipArtObject(firstCategory, 0), d.createClipArtObject(firstCategory, 2),
                     d.createClipArtObject(firstCategory, 3)};
         },
         [] { return std::make_unique<TVClipArtSettingViewController>(); },
         [](TVSettingViewController& p) -> CollectionGridView& {
             return *static_cast<TVClipArtSettingViewController&>(p).clipArtCollectionView;
         },
         [](TVSettingViewController& p) {
             auto& panel = static_cast<TVClipArtSettingViewController&>(p);
             panel.categoryPopupBtn->setCurrentIndex(1);
             panel.changeCategory();
         },
         4,
         QStringLiteral("count(//*[local-name()='category'][@categoryName='%1'])")
             .arg(QString::fromStdString(clipArtCategory)),
         [&](NCWObject& o) {
             auto& clipArt = dynamic_cast<NCWClipart&>(o);
             clipArt.setCategory(clipArtCategory);
             clipArt.setIndex(4);
         }},
        {"symbols",
         [](NGXDocument& d) -> NGXDocument::ObjectList {
             return {d.createSymbolObject("NX Dingbats 1", 3), d.createSymbolObject("NX Dingbats 2", 7)};
         },
         [] { return std::make_unique<TVSymbolSettingViewController>(); },
         [](TVSettingViewController& p) -> CollectionGridView& {
             return *static_cast<TVSymbolSettingViewController&>(p).symbolCollectionView;
         },
         [](TVSettingViewController& p) {
             auto& panel = static_cast<TVSymbolSettingViewController&>(p);
             panel.categoryPopupBtn->setCurrentIndex(4);
             panel.changeCategory();
         },
         lastCell,
         // The file keeps the glyph's character code, 33 past its index.
         QStringLiteral("count(//*[local-name()='symbolStyle'][@fontName='NX Symbol 1' and @code='%1'])")
             .arg(lastGlyph + 33),
         [&](NCWObject& o) {
             // The cast to a reference throws for an object of another kind, so the label must
             // hold nothing but symbols by then.
             auto& symbol = dynamic_cast<NCWSymbol&>(o);
             symbol.setFontName("NX Symbol 1");
             symbol.setIndex(lastGlyph);
         }},
    };

    QStringList packages;
    std::vector<QString> counts;
    std::vector<size_t> picked;
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, since the XPath counts, the print image and the
        // engine loop below take in the whole label.
        for (const auto& o : document->allObjects(false)) document->deleteObject(o);
        const NGXDocument::ObjectList objects = c.make(*document);
        // Closes the creation of the objects as a step of its own, so the undo further down takes
        // back the pick alone.
        document->registerUndoPoint();
        auto panel = c.panel();
        panel->loadViewIfNeeded();
        // A low grid can leave the wanted cell out of view, which is why the pick scrolls to it
        // first.
        c.grid(*panel).setFixedHeight(120);
        panel->setRepresentedObject(QVariant::fromValue(document));
        panel->show();
        document->setSelectedObjects(objects);
        drainEvents();
        c.chooseCategory(*panel);

        const QString prefix = dir.filePath(QString::fromLatin1(c.name).replace(u' ', u'-'));
        // Saved after the category was chosen: the count of 0 expected in this file shows that
        // choosing a category does not yet move the objects into it.
        ASSERT_TRUE(document->saveNGX(prefix + "-before.ngx"));
        const int before = steps();
        c.grid(*panel).scrollToItemIfNeeded(c.cell);
        c.grid(*panel).clickItem(c.cell);
        drainEvents();
        // Two or three objects change at one click, yet a single undo step is added.
        EXPECT_EQ(steps(), before + 1);
        ASSERT_TRUE(document->saveNGX(prefix + "-after.ngx"));
        const std::vector<uint8_t> fromPanel = printImage(*document);

        document->undoManager().undo();
        drainEvents();
        ASSERT_TRUE(document->saveNGX(prefix + "-undone.ngx"));
        // The undone file is already saved, so the values can now go in through the engine, on
        // objects back in their state of before the pick.
        for (const auto& o : document->allObjects(false)) c.throughTheEngine(*o);
        EXPECT_TRUE(printImage(*document) == fromPanel) << "pixel for pixel";
        packages << prefix + "-before.ngx" << prefix + "-after.ngx" << prefix + "-undone.ngx";
        counts.push_back(c.xpathCount);
        picked.push_back(objects.size());
        // Destroyed here and not at the end of the scope, so that events still queued are handled
        // with the panel gone, before the next case clears the label.
        panel.reset();
        drainEvents();
    }

    // One interpreter for every package.
    const QStringList xml = doc_test::extractLabelXml(packages);
    // Canonical XML evens out differences of notation such as attribute order, so a plain text
    // comparison compares the content.
    const auto c14n = [](const QString& f) {
        return doc_test::run(QStringLiteral("xmllint"), {QStringLiteral("--c14n"), f});
    };
    // Three packages were added per case, in the order before, after, undone: case 1 reads entries
    // 3, 4 and 5.
    for (size_t i = 0; i < counts.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QString& before = xml[int(i * 3)];
        EXPECT_EQ(doc_test::xpath(xml[int(i * 3 + 1)], counts[i]), QString::number(picked[i]));
        EXPECT_EQ(doc_test::xpath(before, counts[i]), "0");
        const auto a = c14n(before), b = c14n(xml[int(i * 3 + 2)]);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(*a, *b);
    }
}
