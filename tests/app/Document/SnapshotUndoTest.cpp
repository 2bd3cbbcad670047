// The edit cycle, the snapshot files and what undo and redo select.
#include "DocumentTestSupport.h"

#include "CommonOperateWrapper.h"

#include "NCWLayoutAlign.h"
#include "NCWLayoutZOrder.h"
#include "Object/NCWGroup.h"
#include "Object/NCWRect.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace doc_test;
using ObjectList = NGXDocument::ObjectList;

namespace {

QStringList snapshots(const NGXDocument& doc) {
    return QDir(doc.historyFolder()).entryList({QStringLiteral("*.ngx")}, QDir::Files, QDir::Name);
}

std::vector<size_t> positions(NGXDocument& doc) {
    std::vector<size_t> out;
    const ObjectList top = doc.allObjects(false);
    for (const auto& s : doc.selectedObjects())
        for (size_t i = 0; i < top.size(); ++i)
            if (*top[i] == *s) out.push_back(i);
    return out;
}

// Three rectangles side by side, each its own size so their boxes differ.
void addThree(NGXDocument& doc) {
    for (int i = 0; i < 3; ++i)
        doc.edit([i](NGXDocument& d) {
            auto r = d.createRectObject();
            r->setObjRect(DRect(100 + 400 * i, 50, 200 + 20 * i, 100));
            return true;
        });
}

// While it lives no file descriptor can be opened, so no snapshot can be
// written. A new descriptor takes the lowest free number, so a limit at that
// number refuses every one.
class NoFreeDescriptor {
public:
    NoFreeDescriptor() {
        if (::getrlimit(RLIMIT_NOFILE, &limit_) != 0) return;
        const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (lowest < 0) return;
        ::close(lowest);
        rlimit none = limit_;
        none.rlim_cur = rlim_t(lowest);
        held_ = ::setrlimit(RLIMIT_NOFILE, &none) == 0;
    }
    ~NoFreeDescriptor() {
        if (held_) ::setrlimit(RLIMIT_NOFILE, &limit_);
    }
    NoFreeDescriptor(const NoFreeDescriptor&) = delete;
    NoFreeDescriptor& operator=(const NoFreeDescriptor&) = delete;
    bool held() const { return held_; }

private:
    rlimit limit_{};
    bool held_ = false;
};

class Counter : public QObject, public NGXDocumentDelegate {
public:
    int parameter = 0;
    void ngxDocumentDidChangeSelectedObjectsParameter(NGXDocument&, const ObjectList&) override { ++parameter; }
};

}  // namespace

class SnapshotUndoTest : public DocumentTest {};

TEST_F(SnapshotUndoTest, EveryChangingEditWritesOneWholeLabelSnapshotInAPrivateFolder) {
    QString folder;
    {
        NGXDocument doc;
        folder = doc.historyFolder();
        struct stat st {};
        ASSERT_EQ(::stat(folder.toLocal8Bit().constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);

        Counter counter;
        doc.addDelegate(&counter);
        addThree(doc);
        doc.setSelectedObjects({doc.allObjects(false)[0], doc.allObjects(false)[2]});
        doc.edit([](NGXDocument& d) {
            for (const auto& o : d.selectedObjects()) o->moveByDistance({10, 0});
            return true;
        });
        doc.edit([](NGXDocument& d) { return d.createEllipseObject() != nullptr; });
        doc.edit([](NGXDocument&) { return false; });  // no snapshot, still told
        EXPECT_EQ(counter.parameter, 6);

        const QStringList names = snapshots(doc);
        ASSERT_EQ(names.size(), 6) << names.join(u' ').toStdString();
        const QRegularExpression shape(QStringLiteral(R"(^\d{8}_\d{6}<<(\d+(,\d+)*)?>>(_\(\d+\))?\.ngx$)"));
        QStringList files;
        for (const QString& n : names) {
            EXPECT_TRUE(shape.match(n).hasMatch()) << n.toStdString();
            files << QDir(folder).filePath(n);
        }
        EXPECT_TRUE(zipfileTest(files));
        // The selection travels in the names, at the positions of its objects
        // when the snapshot was written (the new ellipse went in front).
        EXPECT_EQ(names.filter(QStringLiteral("<<0,2>>")).size(), 1);
        EXPECT_EQ(names.filter(QStringLiteral("<<1,3>>")).size(), 1);
        EXPECT_EQ(NGXDocument::selectedObjectIndexes(QStringLiteral("/t/x<<3,a,1>>_(2).ngx")), (std::vector<int>{3, 1}));
        EXPECT_TRUE(NGXDocument::selectedObjectIndexes(QStringLiteral("/t/x.ngx")).empty());
        // Only the name carries the selection: a temporary folder whose path
        // holds the markers does not give its own.
        EXPECT_EQ(NGXDocument::selectedObjectIndexes(QStringLiteral("/t<<1>>/x<<2>>.ngx")),
                  (std::vector<int>{2}));
        EXPECT_TRUE(NGXDocument::selectedObjectIndexes(QStringLiteral("/t<<1>>/x.ngx")).empty());
    }
    EXPECT_FALSE(QFileInfo::exists(folder));  // the history goes with the document
}

TEST_F(SnapshotUndoTest, UndoOfAMoveGivesBackTheSameLabel) {
    NGXDocument doc;
    addThree(doc);
    const QString before = path(QStringLiteral("before.ngx")), after = path(QStringLiteral("after.ngx"));
    ASSERT_TRUE(doc.saveNGX(before));
    doc.setSelectedObjects({doc.allObjects(false)[1]});
    doc.edit([](NGXDocument& d) {
        d.selectedObjects()[0]->moveByDistance({250, 40});
        return true;
    });
    ASSERT_TRUE(doc.undoManager().canUndo());
    doc.undoManager().undo();
    ASSERT_TRUE(doc.saveNGX(after));
    const QStringList xml = extractLabelXml({before, after});
    auto c14n = [](const QString& file) { return run(QStringLiteral("xmllint"), {QStringLiteral("--c14n"), file}); };
    const auto a = c14n(xml[0]), b = c14n(xml[1]);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(positions(doc), (std::vector<size_t>{1}));
}

TEST_F(SnapshotUndoTest, UndoChoosesTheSelectionFromTheRectanglesBeforeAndAfter) {
    struct Case {
        const char* what;
        std::function<void(NGXDocument&)> edit;
        std::vector<size_t> selectedBefore;
        std::vector<size_t> afterUndo;
        // Run on the three rectangles before the selection is made.
        std::function<void(NGXDocument&)> prepare = {};
    };
    // The two older rectangles take one size and place.
    const auto twins = [](NGXDocument& d) {
        d.allObjects(false)[2]->setObjRect(d.allObjects(false)[1]->objRect());
        d.registerUndoPoint();
    };
    // The last rectangle takes the size of the one before it, which goes to
    // the print area's left: aligning the last there puts it on that one.
    const auto atPrintLeft = [](NGXDocument& d) {
        const DRect first = d.allObjects(false)[1]->objRect();
        d.allObjects(false)[2]->setObjRect(
            DRect(first.origin.x + 400, first.origin.y, first.size.width, first.size.height));
        d.ngx().layoutAlign(NCWLayoutAlign::PrintLeft, {d.allObjects(false)[1]});
        d.registerUndoPoint();
    };
    const std::vector<Case> cases = {
        {"insert",
         [](NGXDocument& d) { d.createRoundRectObject()->setObjRect(DRect(50, 300, 90, 90)); },
         {},
         {}},
        {"delete with nothing left selected",
         [](NGXDocument& d) {
             d.deleteObjects({d.allObjects(false)[0], d.allObjects(false)[2]});
         },
         {0, 2},
         {0, 2}},
        {"bring to front",
         [](NGXDocument& d) {
             d.ngx().sheet().objectManager().moveZOrder(NCWLayoutZOrder::MoveToFront, {d.allObjects(false)[2]});
         },
         {2},
         {2}},
        {"group",
         [](NGXDocument& d) {
             d.setSelectedObjects({d.createGroupObject({d.allObjects(false)[0], d.allObjects(false)[1]})});
         },
         {0, 1},
         {0, 1}},
        {"bring two of one size and place to front",
         [](NGXDocument& d) {
             d.ngx().sheet().objectManager().moveZOrder(NCWLayoutZOrder::MoveToFront, d.selectedObjects());
         },
         {1, 2},
         {1, 2},
         twins},
        {"delete two of one size and place with nothing left selected",
         [](NGXDocument& d) { d.deleteObjects(d.selectedObjects()); },
         {1, 2},
         {1, 2},
         twins},
        {"align onto another",
         [](NGXDocument& d) {
             d.ngx().layoutAlign(NCWLayoutAlign::PrintLeft, d.selectedObjects());
             EXPECT_EQ(d.allObjects(false)[2]->objRect(), d.allObjects(false)[1]->objRect());
         },
         {2},
         {2},
         atPrintLeft},
        {"bring to front one of two of one size and place",
         [](NGXDocument& d) {
             d.ngx().sheet().objectManager().moveZOrder(NCWLayoutZOrder::MoveToFront, d.selectedObjects());
         },
         {2},
         {2},
         twins},
    };
    for (const Case& c : cases) {
        NGXDocument doc;
        addThree(doc);
        if (c.prepare) c.prepare(doc);
        ObjectList sel;
        for (size_t i : c.selectedBefore) sel.push_back(doc.allObjects(false)[i]);
        doc.setSelectedObjects(sel);
        doc.edit([&](NGXDocument& d) {
            c.edit(d);
            return true;
        });
        const std::vector<size_t> redoSelection = positions(doc);
        doc.undoManager().undo();
        std::vector<size_t> got = positions(doc);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.afterUndo) << c.what;
        // Redo restores exactly the selection stored with the snapshot it loads.
        doc.undoManager().redo();
        EXPECT_EQ(positions(doc), redoSelection) << c.what;
    }
}

TEST_F(SnapshotUndoTest, UndoAndRedoAreOfferedOnlyWhenThereIsSomethingAndUndoIsOn) {
    NGXDocument doc;
    auto& undo = doc.undoManager();
    EXPECT_FALSE(undo.canUndo());
    doc.edit([](NGXDocument& d) { return d.createRectObject() != nullptr; });
    EXPECT_TRUE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
    undo.undo();
    EXPECT_TRUE(doc.allObjects(false).empty());
    EXPECT_TRUE(undo.canRedo());
    doc.setEnableUndo(false);
    doc.edit([](NGXDocument& d) { return d.createRectObject() != nullptr; });
    doc.edit([](NGXDocument& d) { return d.createRectObject() != nullptr; });
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
    doc.setEnableUndo(true);
    EXPECT_TRUE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());  // a new edit cleared redo
    EXPECT_EQ(undo.stack.count(), 2);
    doc.changePrinter(NCWPrinter::HV_620W);  // a new printer starts a fresh history
    EXPECT_FALSE(undo.canUndo());
}

// The positions of a large selection make a name longer than a file name may
// be (select all on a label of many objects).
TEST_F(SnapshotUndoTest, AnEditOfAManyObjectSelectionIsUndoneAndRedoneWithThatSelection) {
    NGXDocument doc;
    for (int i = 0; i < 120; ++i) doc.createRectObject()->setObjRect(DRect(10 + 3 * i, 10, 20 + i, 30));
    doc.clearUndoPoint();
    ObjectList all = doc.allObjects(false);
    std::reverse(all.begin(), all.end());
    doc.setSelectedObjects(all);
    const std::vector<size_t> chosen = positions(doc);
    auto lefts = [&doc] {
        std::vector<double> out;
        for (const auto& o : doc.allObjects(false)) out.push_back(o->objRect().origin.x);
        return out;
    };
    const std::vector<double> before = lefts();
    doc.edit([](NGXDocument& d) {
        for (const auto& o : d.selectedObjects()) {
            DRect r = o->objRect();
            r.origin.x += 5;
            o->setObjRect(r);
        }
        return true;
    });
    const std::vector<double> moved = lefts();
    ASSERT_NE(moved, before);
    ASSERT_TRUE(doc.undoManager().canUndo());
    doc.undoManager().undo();
    EXPECT_EQ(lefts(), before);
    EXPECT_EQ(positions(doc), chosen);
    doc.setSelectedObjects({});
    doc.undoManager().redo();
    EXPECT_EQ(lefts(), moved);
    EXPECT_EQ(positions(doc), chosen);
}

// A cleaner of the temporary folder (the system's, or another editor's start)
// takes the folder with every snapshot in it while two labels are open.
TEST_F(SnapshotUndoTest, LabelsStayChangedAndUndoableWhenTheirSnapshotsAreTakenWhileTheyAreOpen) {
    NGXDocument saved, edited;
    bool written = false;
    saved.save(path(QStringLiteral("saved.ngx")), false, [&](bool ok) { written = ok; });
    ASSERT_TRUE(written);
    ASSERT_FALSE(saved.isDocumentEdited());
    addThree(edited);
    ASSERT_TRUE(QDir(CommonOperateWrapper::appTemporaryFolder()).removeRecursively());

    // The saved label's next change must still be asked about on closing,
    // and it and the changes after it are undone one by one.
    saved.edit([](NGXDocument& d) { return d.createRectObject() != nullptr; });
    EXPECT_TRUE(saved.isDocumentEdited());
    saved.edit([](NGXDocument& d) { return d.createEllipseObject() != nullptr; });
    ASSERT_TRUE(saved.undoManager().canUndo());
    saved.undoManager().undo();
    EXPECT_EQ(saved.allObjects(false).size(), 1u);
    saved.undoManager().undo();
    EXPECT_TRUE(saved.allObjects(false).empty());

    // The steps made before the folder went still undo and redo.
    edited.undoManager().undo();
    EXPECT_EQ(edited.allObjects(false).size(), 2u);
    edited.undoManager().redo();
    EXPECT_EQ(edited.allObjects(false).size(), 3u);
    EXPECT_TRUE(edited.isDocumentEdited());
}

TEST_F(SnapshotUndoTest, TheFirstEditIsAskedAboutWhenTheLabelsFirstSnapshotCouldNotBeWritten) {
    { NGXDocument warm; }
    std::unique_ptr<NGXDocument> doc;
    {
        const NoFreeDescriptor refused;
        ASSERT_TRUE(refused.held());
        doc = std::make_unique<NGXDocument>();
    }
    ASSERT_TRUE(snapshots(*doc).isEmpty());
    ASSERT_FALSE(doc->isDocumentEdited());

    doc->edit([](NGXDocument& d) { return d.createRectObject() != nullptr; });
    EXPECT_TRUE(doc->isDocumentEdited());
    EXPECT_EQ(snapshots(*doc).size(), 1);
    // The history starts at that change: the next one undoes back to it.
    doc->edit([](NGXDocument& d) { return d.createEllipseObject() != nullptr; });
    ASSERT_TRUE(doc->undoManager().canUndo());
    doc->undoManager().undo();
    EXPECT_EQ(doc->allObjects(false).size(), 1u);
    EXPECT_FALSE(doc->undoManager().canUndo());
    EXPECT_TRUE(doc->isDocumentEdited());
}

TEST_F(SnapshotUndoTest, AClearPointWhoseSnapshotCouldNotBeWrittenIsNeverUndoneAcross) {
    NGXDocument doc;
    doc.edit([](NGXDocument& d) { return d.createRectObject() != nullptr; });
    bool written = false;
    doc.save(path(QStringLiteral("cleared.ngx")), false, [&](bool ok) { written = ok; });
    ASSERT_TRUE(written);
    const NCWPrinter before = doc.ngx().currentPrinter();
    const NCWPrinter other = before == NCWPrinter::HV_600 ? NCWPrinter::HV_2100 : NCWPrinter::HV_600;
    {
        // The model's description is read once per process: read it now, while
        // its files can be opened. A history cleared once here also lets the
        // sanitizers' checks of a command going meet it before (they need a
        // descriptor of their own the first time).
        NGXDocument warm;
        warm.edit([](NGXDocument& d) { return d.createRectObject() != nullptr; });
        warm.changePrinter(other);
        ASSERT_FALSE(NCWPrinter(other).mediaList().empty());
    }
    {
        const NoFreeDescriptor refused;
        ASSERT_TRUE(refused.held());
        doc.changePrinter(other);
    }
    ASSERT_TRUE(doc.ngx().currentPrinter() == other);
    EXPECT_FALSE(doc.undoManager().canUndo());
    doc.autosaveTimer().stop();

    // The next change starts the history: nothing takes the label back to
    // the printer it had before the clear point.
    doc.edit([](NGXDocument& d) { return d.createEllipseObject() != nullptr; });
    EXPECT_TRUE(doc.isDocumentEdited());
    EXPECT_TRUE(doc.autosaveTimer().isActive());
    EXPECT_FALSE(doc.undoManager().canUndo());
    if (doc.undoManager().canUndo()) doc.undoManager().undo();
    EXPECT_TRUE(doc.ngx().currentPrinter() == other);
    EXPECT_EQ(doc.allObjects(false).size(), 2u);
}
