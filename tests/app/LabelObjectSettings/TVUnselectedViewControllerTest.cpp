#include "SidebarTestSupport.h"

#include "LabelObjectSettings/TVUnselectedViewController.h"

#include <QLabel>

namespace {

class Placeholder : public DocumentTest {
protected:
    // The page as the sidebar shows it: bound, then brought on screen.
    static void present(TVUnselectedViewController& page, NGXDocument* doc, TargetObjectMode mode) {
        page.loadViewIfNeeded();
        page.setTargetObjectMode(mode);
        page.setRepresentedObject(QVariant::fromValue(doc));
        page.hide();
        page.show();
        drainEvents();
    }
};

TEST_F(Placeholder, SaysNothingIsSelectedAndThatAnEmptyLabelHasNoObject) {
    TVUnselectedViewController page;
    present(page, document, TargetObjectMode::LabelObject);
    EXPECT_EQ(page.unselectedTextField->text(), QStringLiteral("Not Selected"));
    EXPECT_TRUE(page.unselectedTextField->isVisible());
    EXPECT_EQ(page.addObjectTextField->text(), QStringLiteral("None Object"));
    EXPECT_TRUE(page.addObjectTextField->isVisible());
    keepScreenshot(page.grab().toImage(), QStringLiteral("placeholder-empty-label"));

    text();
    document->setSelectedObjects({});
    present(page, document, TargetObjectMode::LabelObject);
    EXPECT_TRUE(page.unselectedTextField->isVisible());
    EXPECT_FALSE(page.addObjectTextField->isVisible());
}

TEST_F(Placeholder, StaysBlankInsideATableCell) {
    TVUnselectedViewController page;
    present(page, document, TargetObjectMode::CellObject);
    EXPECT_FALSE(page.unselectedTextField->isVisible());
    EXPECT_FALSE(page.addObjectTextField->isVisible());
}

TEST_F(Placeholder, EachWindowSpeaksOfItsOwnLabel) {
    NGXDocument* other = DocumentController::shared().newDocument();
    ASSERT_TRUE(other);
    text();  // only the first label has an object
    TVUnselectedViewController mine, theirs;
    present(mine, document, TargetObjectMode::LabelObject);
    present(theirs, other, TargetObjectMode::LabelObject);
    EXPECT_FALSE(mine.addObjectTextField->isVisible());
    EXPECT_TRUE(theirs.addObjectTextField->isVisible());
    DocumentController::shared().removeDocument(*other);
}

}  // namespace
