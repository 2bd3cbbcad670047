// A label's file as the document knows it: another program's write is
// noticed before a save goes over it, a file is written only when the label
// changed, and Revert To gives back the label as opened and as last saved.
#include "DocumentTestSupport.h"

#include <QFileInfo>
#include <QSignalSpy>

#include <sys/stat.h>
#include <utime.h>

using namespace doc_test;

namespace {

// Dates a file far back: a write gives it the time of now, so whether it was
// written shows however quickly the writes follow each other.
constexpr time_t kLongAgo = 1000000000;
void dateBack(const QString& path) {
    const struct utimbuf old { kLongAgo, kLongAgo };
    EXPECT_EQ(::utime(QFile::encodeName(path).constData(), &old), 0);
}
bool writtenSinceDatedBack(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && st.st_mtime != kLongAgo;
}

bool addRect(NGXDocument& d) {
    return d.createRectObject() != nullptr;
}
bool addEllipse(NGXDocument& d) {
    return d.createEllipseObject() != nullptr;
}

class FileVersionsTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // The copies go to the user's data folder: this test's own.
        oldData_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", path(QStringLiteral("data")).toUtf8());
        window_ = std::make_unique<QWidget>();
    }
    void TearDown() override {
        NGXDocument::externalChangeQuestion = {};
        NGXDocument::revertQuestion = {};
        if (oldData_.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldData_);
    }

    // A label saved with `objects` rectangles, as a file of the user's.
    QString makeLabel(const QString& name, int objects) {
        const QString label = path(name);
        NGXDocument doc;
        for (int i = 0; i < objects; ++i) doc.createRectObject();
        EXPECT_TRUE(doc.saveNGX(label));
        return label;
    }
    // The label opened as File > Open does, in a window.
    std::unique_ptr<NGXDocument> open(const QString& label) {
        auto doc = std::make_unique<NGXDocument>();
        EXPECT_TRUE(doc->read(label));
        doc->openedFile(label);
        doc->setWindowForSheet(window_.get());
        return doc;
    }
    // The window closes: a changed label is saved in place.
    static bool close(NGXDocument& doc) {
        bool may = false;
        doc.canClose([&](bool ok) { may = ok; });
        return may;
    }

private:
    QByteArray oldData_;
    std::unique_ptr<QWidget> window_;
};

TEST_F(FileVersionsTest, AnotherProgramsWriteIsAskedAboutBeforeAnySaveGoesOverIt) {
    using Answer = NGXDocument::ExternalChangeAnswer;
    struct Case {
        const char* what;
        Answer answer;
        bool autosave;  // by closing the window, else File > Save
        bool done;
        size_t objectsOnDisk;  // B's label has 2 objects, A's 3
        bool editedAfter;
    };
    const Case cases[] = {
        {"Cancel on Save", Answer::Cancel, false, false, 2, true},
        {"Cancel on close", Answer::Cancel, true, false, 2, true},
        {"Revert on Save", Answer::Revert, false, true, 2, false},
        {"Revert on close", Answer::Revert, true, true, 2, false},
        {"Save Anyway on Save", Answer::SaveAnyway, false, true, 3, false},
        {"Save Anyway on close", Answer::SaveAnyway, true, true, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString label = makeLabel(QStringLiteral("shared.ngx"), 1);
        auto a = open(label);
        auto b = open(label);
        b->edit(addRect);
        bool saved = false;
        b->saveDocument([&](bool ok) { saved = ok; });
        ASSERT_TRUE(saved);
        const QByteArray theirs = readFile(label);

        QStringList asked;
        NGXDocument::externalChangeQuestion = [&](QWidget*, const QString& p) {
            asked << p;
            return c.answer;
        };
        a->edit(addEllipse);
        a->edit(addRect);
        EXPECT_TRUE(a->fileChangedOnDisk());
        bool done = !c.done;
        if (c.autosave)
            done = close(*a);
        else
            a->saveDocument([&](bool ok) { done = ok; });
        EXPECT_EQ(asked, QStringList{label});
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(a->isDocumentEdited(), c.editedAfter);
        NGXDocument reread;
        ASSERT_TRUE(reread.openNgxFile(label, false));
        EXPECT_EQ(reread.allObjects(false).size(), c.objectsOnDisk);
        if (c.answer != Answer::SaveAnyway) {
            EXPECT_EQ(readFile(label), theirs);
        }
        if (c.answer == Answer::Revert) {
            EXPECT_EQ(a->allObjects(false).size(), 2u);  // taken from the file, the label is B's
        }
        // Once A has written or taken the file, a save asks no more.
        if (c.done) {
            asked.clear();
            a->edit(addEllipse);
            EXPECT_TRUE(close(*a));
            EXPECT_TRUE(asked.isEmpty());
        }
        NGXDocument::externalChangeQuestion = {};
        QFile::remove(label);
    }
}

TEST_F(FileVersionsTest, AFileTouchedOrLeftAloneIsNoChangeAndAnUnchangedLabelFollowsItsFile) {
    const QString label = makeLabel(QStringLiteral("touched.ngx"), 1);
    auto a = open(label);
    NGXDocument::externalChangeQuestion = [](QWidget*, const QString&) {
        ADD_FAILURE() << "asked about a file nobody changed";
        return NGXDocument::ExternalChangeAnswer::Cancel;
    };
    dateBack(label);  // a touch moves the time, not the contents
    EXPECT_FALSE(a->fileChangedOnDisk());
    a->edit(addEllipse);
    EXPECT_TRUE(close(*a));
    NGXDocument::externalChangeQuestion = {};

    // B, unchanged, shows what A wrote when it comes to the front.
    auto b = open(label);
    auto c = open(label);
    c->edit(addRect);
    c->saveDocument();
    EXPECT_TRUE(b->reloadIfChangedOnDisk());
    EXPECT_EQ(b->allObjects(false).size(), 3u);
    EXPECT_FALSE(b->isDocumentEdited());
    // A label with changes of its own is not reloaded: its save asks.
    c->edit(addRect);
    c->saveDocument();
    b->edit(addEllipse);
    EXPECT_FALSE(b->reloadIfChangedOnDisk());
    EXPECT_EQ(b->allObjects(false).size(), 4u);
}

TEST_F(FileVersionsTest, ALabelIsWrittenOnlyWhenItChanged) {
    const QString label = makeLabel(QStringLiteral("still.ngx"), 2);
    struct Case {
        const char* what;
        std::function<void(NGXDocument&)> make;
    };
    const Case cases[] = {
        // A link made and taken back, or a dialog that set nothing, restarts
        // the history on the label as it was.
        {"a restart of the history", [](NGXDocument& d) { d.clearUndoPoint(); }},
        {"an edit that changed nothing", [](NGXDocument& d) { d.edit([](NGXDocument&) { return true; }); }},
        {"a database linked and unlinked",
         [this](NGXDocument& d) {
             const QString csv = writeFile(path(QStringLiteral("fruit.csv")),
                                           "Name,Price\r\nBanana,1\r\nApple,2\r\nPear,3\r\n");
             ASSERT_TRUE(d.createDatabase(csv, true));
             d.clearUndoPoint();
             d.ngx().sheet().databaseManager().disConnect();
             d.database.reset();
             d.clearUndoPoint();
         }},
        {"a change undone by hand",
         [](NGXDocument& d) {
             moveFirstObject(d, 40);
             moveFirstObject(d, -40);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dateBack(label);
        const QByteArray content = readFile(label);
        {
            auto doc = open(label);
            c.make(*doc);
            c.make(*doc);
            EXPECT_TRUE(close(*doc));
        }
        EXPECT_FALSE(writtenSinceDatedBack(label));
        EXPECT_EQ(readFile(label), content);
    }
    // Save itself writes, changed or not: the user asked for it.
    {
        auto doc = open(label);
        doc->saveDocument();
        EXPECT_FALSE(doc->isDocumentEdited());
        EXPECT_TRUE(writtenSinceDatedBack(label));
        dateBack(label);
    }
    // A real change is written, by Save and by closing.
    auto doc = open(label);
    doc->edit(addRect);
    doc->saveDocument();
    EXPECT_TRUE(writtenSinceDatedBack(label));
    dateBack(label);
    doc->edit(addEllipse);
    EXPECT_TRUE(close(*doc));
    EXPECT_TRUE(writtenSinceDatedBack(label));
    NGXDocument reread;
    ASSERT_TRUE(reread.openNgxFile(label, false));
    EXPECT_EQ(reread.allObjects(false).size(), 4u);
}

// The label as opened and as last saved outlive the window that changed it
// by one opening, and a revert gives the file back byte for byte.
TEST_F(FileVersionsTest, RevertToGivesBackTheLabelAsOpenedAndAsSavedAfterItsWindowClosed) {
    const QString label = makeLabel(QStringLiteral("shipping.ngx"), 1);
    const QByteArray asOpened = readFile(label);
    int asked = 0;
    bool goOn = false;
    NGXDocument::revertQuestion = [&](QWidget*, LabelVersions::Kind) {
        ++asked;
        return goOn;
    };

    // Changed and saved by closing its window.
    {
        auto doc = open(label);
        EXPECT_FALSE(doc->revertCopy(LabelVersions::Kind::Saved));
        doc->edit(addEllipse);
        EXPECT_TRUE(close(*doc));
    }
    ASSERT_NE(readFile(label), asOpened);
    {
        auto doc = open(label);
        const std::optional<QString> copy = doc->revertCopy(LabelVersions::Kind::Opened);
        ASSERT_TRUE(copy);
        // In the user's data folder, not beside the user's file.
        EXPECT_TRUE(copy->startsWith(path(QStringLiteral("data")) + u'/'));
        doc->edit(addRect);
        // Refused, nothing changes.
        EXPECT_FALSE(doc->revertTo(LabelVersions::Kind::Opened));
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(doc->isDocumentEdited());
        goOn = true;
        ASSERT_TRUE(doc->revertTo(LabelVersions::Kind::Opened));
        EXPECT_EQ(readFile(label), asOpened);
        EXPECT_EQ(doc->allObjects(false).size(), 1u);
        EXPECT_FALSE(doc->isDocumentEdited());
        // Not a step of the history: there is nothing to undo.
        EXPECT_FALSE(doc->undoManager().canUndo());
        EXPECT_TRUE(close(*doc));
        EXPECT_EQ(readFile(label), asOpened);
    }

    // Saved by the user, changed again and closed: the saved state comes back.
    QByteArray asSaved;
    {
        auto doc = open(label);
        doc->edit(addEllipse);
        doc->saveDocument();
        asSaved = readFile(label);
        doc->edit(addRect);
        EXPECT_TRUE(close(*doc));
    }
    ASSERT_NE(readFile(label), asSaved);
    {
        auto doc = open(label);
        ASSERT_TRUE(doc->revertTo(LabelVersions::Kind::Saved));
        EXPECT_EQ(readFile(label), asSaved);
        EXPECT_EQ(doc->allObjects(false).size(), 2u);
    }

    // One opening later, with the file changed again, the first copies are
    // gone: the label as opened is the one of the last opening.
    {
        auto doc = open(label);
        doc->edit(addRect);
        EXPECT_TRUE(close(*doc));
    }
    {
        auto doc = open(label);
        const std::optional<QString> copy = doc->revertCopy(LabelVersions::Kind::Opened);
        ASSERT_TRUE(copy);
        EXPECT_EQ(readFile(*copy), asSaved);
        EXPECT_FALSE(doc->revertCopy(LabelVersions::Kind::Saved));
    }
    // Another label saved under the name keeps none of them.
    NGXDocument other;
    other.createEllipseObject();
    bool saved = false;
    other.save(label, false, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(saved);
    EXPECT_FALSE(other.revertCopy(LabelVersions::Kind::Opened));
    ASSERT_TRUE(other.revertCopy(LabelVersions::Kind::Saved));
    EXPECT_EQ(readFile(*other.revertCopy(LabelVersions::Kind::Saved)), readFile(label));
}

}  // namespace
