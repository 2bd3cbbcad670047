/*
 * Checks which print queues TVAPPrinterManager accepts, the model code, papers and page layout it
 * derives for them, and how AirPrintPageChoice picks a page for a label. The Manager tests put
 * queues of a name, a type and a paper list into fake->queues and then question the manager, so
 * the expected answers follow from those rows and not from the machine's own printers. Selection
 * comes first where papers are concerned: without a selected queue the manager has none to list.
 * The page choice test at the end needs neither the fake nor the manager.
 */
#include "AirPrintFakeSystem.h"

#include <QPageLayout>
#include <QPrinter>

#include <gtest/gtest.h>

using airprint_test::FakeSystemTest;

class Manager : public FakeSystemTest {
protected:
    // One object handed out by reference, so supported names set in one test are not undone by the
    // end of this fixture member. A test that relies on them sets them itself.
    TVAPPrinterManager& manager = TVAPPrinterManager::sharedManager();
};

TEST_F(Manager, OnlyTheRegisteredTypeExactlyIsAvailable) {
    manager.setSupportedModelNames({QStringLiteral("Tavimo XU-300W"), QStringLiteral("Tavimo HV-620W")});
    // The registered type is the model name with "-AirPrint" added, in the order the models were
    // given.
    EXPECT_EQ(manager.registeredPrinterNames(), QStringList({QStringLiteral("Tavimo XU-300W-AirPrint"),
                                                             QStringLiteral("Tavimo HV-620W-AirPrint")}));
    // Each rejected row fails for one reason: "bare" lacks the ending, "case" differs only in its
    // letters' case, "untyped" reports no type at all. The match is on the type, so the queue's
    // own name plays no part.
    fake->queues = {
        {QStringLiteral("exact"), QStringLiteral("Tavimo XU-300W-AirPrint"), {}},
        {QStringLiteral("bare"), QStringLiteral("Tavimo XU-300W"), {}},
        {QStringLiteral("case"), QStringLiteral("tavimo xu-300w-airprint"), {}},
        {QStringLiteral("untyped"), std::nullopt, {}},
        {QStringLiteral("second"), QStringLiteral("Tavimo HV-620W-AirPrint"), {}},
    };
    EXPECT_EQ(manager.printerNameArray(), QStringList({QStringLiteral("exact"), QStringLiteral("second")}));
    EXPECT_FALSE(manager.isAvailablePrinter(QStringLiteral("missing")));

    manager.setSelectedPrinterName(QStringLiteral("exact"));
    EXPECT_EQ(manager.selectedPrinterName(), QStringLiteral("exact"));
    EXPECT_EQ(manager.modelCode(), QStringLiteral("XU-300W"));
    // "bare" exists but is not available. Asking for it leaves no selection, and the earlier
    // "exact" does not stay in force.
    manager.setSelectedPrinterName(QStringLiteral("bare"));
    EXPECT_EQ(manager.selectedPrinterName(), std::nullopt);

    // An emptied list makes every queue unavailable and drops the selection.
    manager.setSelectedPrinterName(QStringLiteral("second"));
    manager.setSupportedModelNames({});
    EXPECT_TRUE(manager.printerNameArray().isEmpty());
    // The queue "second" is still there with its type, so only the emptied model list accounts for
    // the lost selection.
    EXPECT_EQ(manager.selectedPrinterName(), std::nullopt);
}

TEST_F(Manager, ModelCodeStripsTheMakerInAnyCaseButTheEndingOnlyAsSpelled) {
    struct Case {
        const char* type;
        std::optional<QString> code;
    };
    // "TAVIMO " goes as "Tavimo " does, but "-airprint" in small letters is not the known ending
    // and stays in the code. The last type has neither part and comes back unchanged, which also
    // shows that a type need not be a registered one to give a code.
    for (const Case& c : {Case{"Tavimo XU-300W-AirPrint", QStringLiteral("XU-300W")},
                          Case{"TAVIMO XU-300W-AirPrint", QStringLiteral("XU-300W")},
                          Case{"tavimo XU-300W-airprint", QStringLiteral("XU-300W-airprint")},
                          Case{"XU-300W", QStringLiteral("XU-300W")}}) {
        fake->queues = {{QStringLiteral("q"), QString::fromLatin1(c.type), {}}};
        EXPECT_EQ(TVAPPrinterManager::modelCode(QStringLiteral("q")), c.code) << c.type;
    }
    // A queue that reports no type has no model code either.
    fake->queues = {{QStringLiteral("untyped"), std::nullopt, {}}};
    EXPECT_EQ(TVAPPrinterManager::modelCode(QStringLiteral("untyped")), std::nullopt);
    // A queue that does not exist and a missing queue name both end as no code, like the untyped
    // queue.
    EXPECT_EQ(TVAPPrinterManager::modelCode(QStringLiteral("nowhere")), std::nullopt);
    EXPECT_EQ(TVAPPrinterManager::modelCode(std::nullopt), std::nullopt);
}

TEST_F(Manager, PapersAreReadOnceForTheSelectedQueue) {
    manager.setSupportedModelNames({QStringLiteral("Tavimo XU-300W")});
    // Sizes are width, then height. The list has a paper without a name at index 1 and two papers
    // that share a name but not a height, the two cases the checks below turn on.
    fake->queues = {{QStringLiteral("xu"), QStringLiteral("Tavimo XU-300W-AirPrint"),
                     std::vector<AirPrintPaper>{{QStringLiteral("XU_25mm"), 71, 283},
                                                {std::nullopt, 99, 99},
                                                {QStringLiteral("XU_25mm_long"), 71, 566},
                                                {QStringLiteral("XU_50mm"), 142, 283},
                                                {QStringLiteral("XU_50mm"), 142, 300}}}};
    // With no queue selected the list is empty, and the system is not even asked for papers.
    EXPECT_TRUE(manager.mediaSizeNameArray().isEmpty());
    EXPECT_EQ(fake->paperReads, 0);

    manager.setSelectedPrinterName(QStringLiteral("xu"));
    const QStringList names = manager.mediaSizeNameArray();
    // The nameless paper is left out, while the repeated name is kept twice: five papers give four
    // names.
    EXPECT_EQ(names, QStringList({QStringLiteral("XU_25mm"), QStringLiteral("XU_25mm_long"),
                                  QStringLiteral("XU_50mm"), QStringLiteral("XU_50mm")}));
    EXPECT_EQ(manager.mediaSizeNameArray(), names);
    // Still one read after two calls, so the second answer came from what the first had kept.
    EXPECT_EQ(fake->paperReads, 1);
    // Each width appears once, and the nameless paper's 99 is not among them.
    EXPECT_EQ(manager.widthArray(), QList<double>({71, 142}));
    EXPECT_EQ(manager.paperDict()->size(), 3);
    // Papers are keyed by name here, so four named papers make three entries and the later
    // XU_50mm, 300 high, replaces the one of 283.
    EXPECT_EQ(manager.paperDict()->value(QStringLiteral("XU_50mm")), QSizeF(142, 300));
    EXPECT_EQ(manager.widthForName(QStringLiteral("XU_25mm_long")), 71);
    // -1 stands for a name the queue does not have.
    EXPECT_EQ(manager.widthForName(QStringLiteral("XU_9mm")), -1.0);

    // The index counts in the queue's full list, nameless paper included, so it is not an index
    // into mediaSizeNameArray(). Here 3 is the XU_50mm of height 283, and 5 is one past the end.
    EXPECT_TRUE(manager.selectMediaSizeAtIndex(3));
    EXPECT_EQ(manager.selectedMediaIndex(), 3u);
    EXPECT_FALSE(manager.selectMediaSizeAtIndex(1));  // no PPD name
    EXPECT_FALSE(manager.selectMediaSizeAtIndex(5));
    // A refused index leaves the earlier choice as it was.
    EXPECT_EQ(manager.selectedMediaIndex(), 3u);
}

TEST_F(Manager, PrintInfoIsTheFrameTurnedWithItsOriginAsMargins) {
    struct Case {
        QRectF frame;
        bool portrait;
        QSizeF paper;
        QMarginsF margins;  // left, top, right, bottom
        const char* name;
    };
    // In the first case the frame grows by its origin on both sides: 100 + 2 x 10 = 120 wide and
    // 40 + 2 x 5 = 50 high. The paper is that size with its sides swapped, 50 x 120, and the
    // margins swap with it: 5 left and right, 10 top and bottom.
    for (const Case& c :
         {Case{QRectF(10, 5, 100, 40), false, QSizeF(50, 120), QMarginsF(5, 10, 5, 10),
               "Custom.50.00x120.00"},
          Case{QRectF(0, 0, 200, 100), true, QSizeF(100, 200), QMarginsF(0, 0, 0, 0), "Custom.100.00x200.00"},
          Case{QRectF(0, 0, 240, 48), false, QSizeF(48, 240), QMarginsF(0, 0, 0, 0),
               "Custom.48.00x240.00"}}) {
        SCOPED_TRACE(c.name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // Any count but 1 will do, so that the 1 read back below must come from updatePrintInfo.
        printer.setCopyCount(3);
        manager.updatePrintInfo(printer, 1, c.frame, c.portrait);
        const QPageLayout layout = printer.pageLayout();
        EXPECT_EQ(layout.pageSize().size(QPageSize::Point), c.paper);
        EXPECT_EQ(layout.pageSize().name(), QString::fromLatin1(c.name));
        EXPECT_EQ(layout.margins(QPageLayout::Point), c.margins);
        EXPECT_EQ(layout.orientation(), c.portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
        EXPECT_EQ(printer.copyCount(), 1);
        // The page as printed is the frame grown by its origin, the frame's way round.
        const QSizeF seen = layout.fullRect(QPageLayout::Point).size();
        // fullRect takes the orientation into account, so a landscape page of 50 x 120 is seen as
        // 120 x 50.
        EXPECT_EQ(seen, c.portrait ? c.paper : c.paper.transposed());
    }
}

// The page a label's paper goes on: its own where the queue takes a size of
// its own and that one is in range, else the smallest of the queue's papers
// that holds it (a fraction of a point short still holds), else none.
TEST(AirPrintPageChoice, OwnSizeOrTheSmallestPaperThatHoldsTheLabel) {
    const QPageSize small(QSizeF(142, 113), QPageSize::Point, QStringLiteral("S"));
    const QPageSize tall(QSizeF(142, 283), QPageSize::Point, QStringLiteral("T"));
    const QPageSize wide(QSizeF(300, 300), QPageSize::Point, QStringLiteral("W"));
    // Takes no sizes of its own. The largest paper comes first in the list, so taking the first
    // that fits would give W where S or T is expected.
    const AirPrintPageChoice fixed{false, {}, {}, {wide, small, tall}};
    // Takes its own sizes from 10 x 10 to 200 x 400, and has the 142 x 113 paper to fall back on.
    const AirPrintPageChoice custom{true, QSizeF(10, 10), QSizeF(200, 400), {small}};
    struct Case {
        const char* what;
        AirPrintPageChoice choice;
        QSizeF paper;
        QString page;  // empty: none
    };
    // For 141 x 170 the fixed queue passes over S, only 113 high, and takes T. A label 250 wide is
    // over the custom queue's 200 and wider than S, so it gets no page. One of 5 x 5 is under the
    // range but fits on S.
    const Case cases[] = {
        {"own size", custom, QSizeF(141, 170), QStringLiteral("Custom")},
        {"wider than the queue's range", custom, QSizeF(250, 170), QString()},
        {"smaller than its range, on its paper", custom, QSizeF(5, 5), QStringLiteral("S")},
        {"the smallest that holds it", fixed, QSizeF(141, 170), QStringLiteral("T")},
        {"half a point over still holds", fixed, QSizeF(142.4, 113.4), QStringLiteral("S")},
        {"only the largest holds it", fixed, QSizeF(150, 200), QStringLiteral("W")},
        {"none holds it", fixed, QSizeF(141, 340), QString()},
        {"any size in a file", AirPrintPageChoice::anySize(), QSizeF(2000, 9000), QStringLiteral("Custom")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second argument is the name a page of the label's own size bears, which tells it
        // from the queue's papers S, T and W.
        const std::optional<QPageSize> page = c.choice.pageFor(c.paper, QStringLiteral("Custom"));
        ASSERT_EQ(page.has_value(), !c.page.isEmpty());
        if (!page) continue;
        EXPECT_EQ(page->name(), c.page);
        if (c.page == QStringLiteral("Custom")) {
            EXPECT_EQ(page->size(QPageSize::Point), c.paper);
        }
    }
}
