// The drop pane and the grid's drop target: the first dragged file counts,
// .csv/.txt in any case; nothing while a modal window or sheet is up.
#include "Database/DatabaseControllerDelegate.h"
#include "Database/Grid/DatabaseDragAndDropViewController.h"
#include "Database/Grid/DatabasePane.h"
#include "GridTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

// Takes the place of the document window and records each path handed on, in order, so a test can
// see both what arrived and how often.
class Window : public QObject, public DatabaseControllerDelegate {
public:
    void databaseControllerDidGetDropped(const QString& path) override { dropped << path; }
    QStringList dropped;
};

// The caller owns the result and must keep it alive while events carry it, because a drag or drop
// event holds a bare pointer to its data.
std::unique_ptr<QMimeData> files(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    data->setUrls(urls);
    return data;
}

// Offered copy on entering, and what a drop then handed on.
std::pair<bool, bool> dragOver(DatabaseView& view, const QMimeData& data) {
    // Both events are delivered directly and handled before sendEvent returns, so their state can
    // be read at once. The drop is sent even when the enter was refused, which lets a test see
    // that a refused view does not take it either.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &drop);
    // Reads the events and not the view, since handling the drop may have deleted the view by now.
    return {enter.isAccepted() && enter.dropAction() == Qt::CopyAction, drop.isAccepted()};
}

}  // namespace

TEST(DatabaseDropTest, FirstPathsExtensionDecides) {
    // Only the last extension counts, so archive.csv.zip is refused, and a trailing slash does not
    // hide the .csv of a folder's name. With two files the order decides: a.png before b.csv is
    // refused, the reverse is offered.
    const struct {
        QStringList paths;
        bool offered;
    } cases[] = {
        {{"/d/Sales.CSV"}, true},       {{"/d/notes.Txt"}, true},          {{"/d/data.tsv"}, false},
        {{"/d/archive.csv.zip"}, false}, {{"/d/noext"}, false},             {{"/d/folder.csv/"}, true},
        {{"/d/a.png", "/d/b.csv"}, false}, {{"/d/b.csv", "/d/a.png"}, true}, {{}, false},
    };
    DatabaseDragAndDropViewController pane;
    EXPECT_EQ(pane.databaseField->text(), QStringLiteral("DragAndDrop database file here"));
    for (const auto& c : cases) {
        auto data = files(c.paths);
        // Just the offer is compared, as this pane has no delegate to hand a drop to.
        EXPECT_EQ(dragOver(*pane.databaseVoidView, *data).first, c.offered) << c.paths.join(' ').toStdString();
    }
    QMimeData text;
    // A path given as plain text is not a dragged file; the pane looks at the URLs.
    text.setText(QStringLiteral("/d/x.csv"));
    EXPECT_FALSE(dragOver(*pane.databaseVoidView, text).first);
}

TEST(DatabaseDropTest, PaneHandsOnTheFirstPathAndRefusesWhileASheetIsUp) {
    Window window;
    DatabaseDragAndDropViewController pane;
    pane.delegate = &window;
    pane.show();
    auto data = files({"/d/b.csv", "/d/c.csv", "/d/a.png"});
    EXPECT_EQ(dragOver(*pane.databaseVoidView, *data), std::make_pair(true, true));
    EXPECT_EQ(window.dropped, QStringList{QStringLiteral("/d/b.csv")});
    // The pane remembers the path it handed on, besides telling its delegate.
    EXPECT_EQ(pane.filePath(), QStringLiteral("/d/b.csv"));

    QDialog sheet(&pane);
    // Window modality with the pane as parent blocks the pane's own window, as a sheet does. It is
    // hidden before the next dialog opens, so that each kind of modality is tested alone.
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    EXPECT_EQ(dragOver(*pane.databaseVoidView, *data), std::make_pair(false, false));
    sheet.hide();
    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    EXPECT_EQ(dragOver(*pane.databaseVoidView, *data), std::make_pair(false, false));
    modal.hide();
    // Still the one path from the first drop: the two refused drops reached nobody.
    EXPECT_EQ(window.dropped.size(), 1);
}

TEST_F(RecordGridTest, GridDropTargetHandsTheFirstPathToItsWindow) {
    auto doc = linkedDocument("A\n1\n2\n");
    Window window;
    DatabaseTableViewController grid(doc.get());
    grid.delegate = &window;
    grid.show();
    auto data = files({"/d/more.CSV", "/d/x.csv"});
    EXPECT_TRUE(dragOver(*grid.databaseView, *data).second);
    EXPECT_EQ(window.dropped, QStringList{QStringLiteral("/d/more.CSV")});
}

TEST_F(RecordGridTest, AWindowMayReplaceTheGridWhileItsDropIsHandedOn) {
    // As the document window does once the user agrees to give up the linked
    // file for the dropped one: the grid, and the view dropped on, go at once.
    class Replacing : public Window {
    public:
        // Runs while the view is still handling its drop event. The path is recorded first, then
        // the drop pane replaces the grid that made this call, so the grid's code must not touch
        // its own members once this returns.
        void databaseControllerDidGetDropped(const QString& path) override {
            Window::databaseControllerDidGetDropped(path);
            DatabasePane::insertDatabaseView(split, doc, false, this);
        }
        // As a member of the derived class it is destroyed before the Window part, so the panes
        // inside go while their delegate's base still exists.
        QSplitter split;
        NGXDocument* doc = nullptr;
    };
    // Declared before the window so that it outlives the grid in the window's splitter, which
    // works on this document.
    auto doc = linkedDocument("A\n1\n2\n");
    Replacing window;
    window.doc = doc.get();
    DatabasePane::insertDatabaseView(window.split, doc.get(), true, &window);
    window.split.show();
    DatabaseTableViewController* grid = DatabasePane::grid(&window.split);
    ASSERT_TRUE(grid);
    auto data = files({"/d/other.csv"});
    EXPECT_EQ(dragOver(*grid->databaseView, *data), std::make_pair(true, true));
    EXPECT_EQ(window.dropped, QStringList{QStringLiteral("/d/other.csv")});
    // No grid is found any more, which shows that the replacement really took place during the
    // drop.
    EXPECT_FALSE(DatabasePane::grid(&window.split));
}

TEST(DatabaseDropTest, PaneScreenshot) {
    DatabaseDragAndDropViewController pane;
    pane.resize(420, 160);
    pane.show();
    keepScreenshot(pane.grab().toImage(), QStringLiteral("database-drop-pane"));
    EXPECT_TRUE(pane.databaseField->isVisible());
}
