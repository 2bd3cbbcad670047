/*
 * Tests what a settings panel does on its own, before it has any controls: binding to a document,
 * choosing its target objects, refreshing and recording edits. The fixture's CountingPanel keeps
 * one entry in `shown` per refresh, holding the targets of that refresh, so the tests check both
 * how often and with what it refreshed. Binding refreshes within the call, while document
 * notifications wait for the event loop, so tests of the latter call drainEvents() before they
 * count. Edits go through objectEdit or changeColorProcess, whose callbacks answer whether
 * something changed, and the undo step count shows what was recorded.
 */
#include "SidebarTestSupport.h"

#include "NCWColor.h"

namespace {

class PanelBase : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        panel = std::make_unique<CountingPanel>();
        panel->loadViewIfNeeded();
    }
    void TearDown() override {
        // The panel is bound to the document, so it goes before the base fixture takes its own
        // state down.
        panel.reset();
        DocumentTest::TearDown();
    }
    // Bound and on screen, with the refreshes of binding and showing done.
    void showBound() {
        panel->setRepresentedObject(QVariant::fromValue(document));
        panel->show();
        drainEvents();
        // Binding and showing have already added entries; clearing them lets a test count from
        // zero.
        panel->shown.clear();
    }
    std::unique_ptr<CountingPanel> panel;
};

TEST_F(PanelBase, BindsThroughTheRepresentedObjectAndRefreshesAtOnce) {
    auto t = text();
    document->setSelectedObjects({t});
    // A string, a number and an invalid variant: none holds a document, so none may bind or
    // refresh.
    for (QVariant other : {QVariant(QStringLiteral("doc")), QVariant(42), QVariant()}) {
        panel->setRepresentedObject(other);
        EXPECT_EQ(panel->document(), nullptr);
    }
    EXPECT_TRUE(panel->shown.empty());
    panel->setRepresentedObject(QVariant::fromValue(document));
    EXPECT_EQ(panel->document(), document);
    // No drainEvents() before this check: the refresh has to happen inside setRepresentedObject.
    ASSERT_EQ(panel->shown.size(), 1u);
    EXPECT_EQ(panel->shown[0], NGXDocument::ObjectList{t});
    // Something else afterwards keeps the binding.
    panel->setRepresentedObject(QVariant(QStringLiteral("x")));
    EXPECT_EQ(panel->document(), document);
    // Unlike a foreign represented object, a null document does unbind, and the panel refreshes at
    // once with no targets.
    panel->setDocument(nullptr);
    ASSERT_EQ(panel->shown.size(), 2u);
    EXPECT_TRUE(panel->shown[1].empty());
}

TEST_F(PanelBase, ManyNotificationsInOneTurnRefreshOnceWithTheTargetsOfThatMoment) {
    showBound();
    auto a = text("a"), b = text("b");
    document->setSelectedObjects({a});
    document->notifyObjectsParameterModification();
    document->setSelectedObjects({b});
    // Three notifications are pending here. The refresh reads its targets only when the event loop
    // runs, so the one entry holds b and not a, which was selected first.
    EXPECT_TRUE(panel->shown.empty());
    drainEvents();
    ASSERT_EQ(panel->shown.size(), 1u);
    EXPECT_EQ(panel->shown[0], NGXDocument::ObjectList{b});
}

TEST_F(PanelBase, AHiddenPanelRefreshesWhenShownAgain) {
    showBound();
    panel->hide();
    // The change arrives while the panel is hidden, so it must be remembered and made good on the
    // next show, as one refresh.
    document->setSelectedObjects({text()});
    drainEvents();
    EXPECT_TRUE(panel->shown.empty());
    panel->show();
    drainEvents();
    EXPECT_EQ(panel->shown.size(), 1u);
}

TEST_F(PanelBase, AnEditAnsweringFalseLeavesNoUndoStepButRefreshes) {
    showBound();
    auto t = text();
    document->setSelectedObjects({t});
    drainEvents();
    // The refresh caused by selecting is dropped here, so the single entry counted later can only
    // come from the edit.
    panel->shown.clear();
    const int before = steps();
    const auto snapshot = document->currentStateNgxFile();
    NGXDocument::ObjectList given;
    panel->objectEdit([&](const NGXDocument::ObjectList& objects) {
        given = objects;
        return false;
    });
    EXPECT_EQ(given, NGXDocument::ObjectList{t});
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(document->currentStateNgxFile(), snapshot);
    drainEvents();
    EXPECT_EQ(panel->shown.size(), 1u);

    panel->objectEdit([](const NGXDocument::ObjectList& objects) {
        std::dynamic_pointer_cast<NCWText>(objects[0])->setText("changed");
        return true;
    });
    EXPECT_EQ(steps(), before + 1);
    document->undoManager().undo();
    EXPECT_EQ(steps(), before);
}

TEST_F(PanelBase, WithoutADocumentNothingRuns) {
    bool ran = false;
    panel->objectEdit([&](const NGXDocument::ObjectList&) { return ran = true; });
    // The text is passed in directly, so an empty target list cannot be why the callback stays
    // unused; the absent document is.
    panel->changeColorProcess(Qt::red, {text()}, [&](const NCWColor&, NCWObject&) { return ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(panel->targetObjects().empty());
}

TEST_F(PanelBase, AColourEditVisitsEveryObjectAndMakesOneUndoStepWhenAnyChanged) {
    showBound();
    auto a = text("a"), b = text("b"), c = text("c");
    const int before = steps();
    std::vector<int64_t> colours;
    int call = 0;
    panel->changeColorProcess(QColor(255, 0, 0), {a, b, c}, [&](const NCWColor& colour, NCWObject&) {
        colours.push_back(colour.colorValue());
        // True for the first object only. The other two must still be visited, and the one true
        // answer is enough for a step.
        return call++ == 0;
    });
    EXPECT_EQ(colours, (std::vector<int64_t>{255, 255, 255}));
    EXPECT_EQ(steps(), before + 1);
    // The callback would answer true, but with no objects it is never called and nothing is
    // recorded.
    panel->changeColorProcess(Qt::blue, {}, [](const NCWColor&, NCWObject&) { return true; });
    EXPECT_EQ(steps(), before + 1);
}

// The engine takes each component times 255, cut to a whole number, and
// black for a colour with a component outside 0 to 1.
TEST_F(PanelBase, AColourEditTruncatesEachComponentAndTakesAnOutOfRangeColourAsBlack) {
    showBound();
    auto a = text("a");
    struct Case {
        QColor colour;
        int64_t engine;
    };
    // The expected value packs red + green * 256 + blue * 65536. In the first row 0.5 * 255 =
    // 127.5 gives 127 and 0.25 * 255 = 63.75 gives 63. In the last row the green of 1.0 is lost
    // too, because one bad component turns the whole colour black.
    const Case cases[] = {
        {QColor::fromRgbF(0.5f, 0.25f, 1.0f), 127 + 63 * 256 + 255 * 65536},
        {QColor::fromRgbF(0.999f, 0.0f, 0.0f), 254},
        {QColor(128, 64, 3), 128 + 64 * 256 + 3 * 65536},
        {QColor::fromRgbF(1.5f, 0.0f, 0.0f), 0},
        {QColor::fromRgbF(-0.5f, 1.0f, 0.0f), 0},
    };
    for (const Case& c : cases) {
        // Black is 0, so -1 tells a callback that never ran from one that was given black.
        int64_t seen = -1;
        panel->changeColorProcess(c.colour, {a}, [&](const NCWColor& colour, NCWObject&) {
            seen = colour.colorValue();
            return false;
        });
        EXPECT_EQ(seen, c.engine) << c.colour.redF() << ", " << c.colour.greenF() << ", " << c.colour.blueF();
    }
}

TEST_F(PanelBase, CellModeTakesLaterTablesFirstAndSkipsOtherObjects) {
    auto t1 = tableWithTexts({"1a", "1b"});
    auto t2 = tableWithTexts({"2a"});
    auto empty = document->createTableObject(2, 2);
    // The loose text and the table with empty cells are there to be passed over: neither may add
    // an entry.
    document->setSelectedObjects({t1, text("loose"), t2, empty});
    panel->setRepresentedObject(QVariant::fromValue(document));
    std::vector<std::string> texts;
    panel->setTargetObjectMode(TargetObjectMode::CellObject);
    for (const auto& o : panel->targetObjects()) texts.push_back(std::dynamic_pointer_cast<NCWText>(o)->text());
    // Only the order of the tables is reversed; within t1 the cells keep theirs, 1a before 1b.
    EXPECT_EQ(texts, (std::vector<std::string>{"2a", "1a", "1b"}));
    panel->setTargetObjectMode(TargetObjectMode::LabelObject);
    EXPECT_EQ(panel->targetObjects(), document->selectedObjects());
}

}  // namespace
