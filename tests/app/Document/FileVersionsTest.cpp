// A label's file as the document knows it: another program's write is
// noticed before a save goes over it, a file is written only when the label
// changed, and Revert To gives back the label as opened and as last saved.
#include "DocumentTestSupport.h"

#include "AppDelegate.h"

#include <QFileInfo>
#include <QSignalSpy>

#include <fcntl.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>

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

mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}
bool isLink(const QString& path) {
    return S_ISLNK(modeOf(path));
}
// Dates a file `days` back.
void ageBy(const QString& path, int days) {
    const time_t then = ::time(nullptr) - time_t(days) * 24 * 60 * 60;
    const struct timespec times[2] = {{then, 0}, {then, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// The number of objects of the label a file holds, as it opens; none when
// it does not open.
std::optional<size_t> objectsIn(const QString& label) {
    NGXDocument reread;
    if (!reread.openNgxFile(label, false)) return std::nullopt;
    return reread.allObjects(false).size();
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
        EXPECT_EQ(objectsIn(label), std::optional<size_t>(c.objectsOnDisk));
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

// Closing the alert brings the window to the front again, which asks again:
// reported at every activation, the alert came back at once, for good.
TEST_F(FileVersionsTest, AFileBrokenByAnotherProgramIsReportedOnceAndAskedAboutAtTheSave) {
    const QString label = makeLabel(QStringLiteral("broken.ngx"), 2);
    auto doc = open(label);
    const QByteArray good = readFile(label);
    writeFile(label, good.left(good.size() / 2));
    Alerts alerts;
    EXPECT_FALSE(doc->reloadIfChangedOnDisk());
    EXPECT_FALSE(doc->reloadIfChangedOnDisk());
    EXPECT_EQ(alerts.delivered().size(), 1) << alerts.texts.join(u'|').toStdString();
    EXPECT_EQ(doc->allObjects(false).size(), 2u);

    // Broken once more, differently: that is news.
    writeFile(label, good.left(good.size() / 3));
    EXPECT_FALSE(doc->reloadIfChangedOnDisk());
    EXPECT_EQ(alerts.delivered().size(), 2);

    // A save of a change still asks before it goes over the broken file.
    int asked = 0;
    NGXDocument::externalChangeQuestion = [&](QWidget*, const QString&) {
        ++asked;
        return NGXDocument::ExternalChangeAnswer::Cancel;
    };
    doc->edit(addRect);
    doc->saveDocument();
    NGXDocument::externalChangeQuestion = {};
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(readFile(label), good.left(good.size() / 3));

    // Mended by the other program, the file is followed again.
    doc->undoManager().undo();
    writeFile(label, readFile(makeLabel(QStringLiteral("three.ngx"), 3)));
    EXPECT_TRUE(doc->reloadIfChangedOnDisk());
    EXPECT_EQ(doc->allObjects(false).size(), 3u);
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
    EXPECT_EQ(objectsIn(label), std::optional<size_t>(4u));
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

    // One opening later, with the file changed again, the first copy as
    // opened is gone: the label as opened is the one of the last opening.
    // The last save stays until the user saves again.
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
        ASSERT_TRUE(doc->revertCopy(LabelVersions::Kind::Saved));
        EXPECT_EQ(readFile(*doc->revertCopy(LabelVersions::Kind::Saved)), asSaved);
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

// A label opened through a symbolic link is saved into the file the link
// names, by Save and by closing, and its copies are that file's.
TEST_F(FileVersionsTest, ALabelOpenedThroughALinkIsSavedIntoTheFileItNames) {
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("labels"))));
    const QString file = makeLabel(QStringLiteral("labels/shelf.ngx"), 1);
    const QString link = path(QStringLiteral("shelf.ngx"));
    ASSERT_TRUE(QFile::link(QStringLiteral("labels/shelf.ngx"), link));
    EXPECT_EQ(LabelVersions::folder(link), LabelVersions::folder(file));
    auto doc = open(link);
    doc->edit(addRect);
    doc->saveDocument();
    EXPECT_TRUE(isLink(link));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), QFileInfo(file).absoluteFilePath());
    const QByteArray saved = readFile(file);
    ASSERT_TRUE(doc->revertCopy(LabelVersions::Kind::Saved));
    EXPECT_EQ(readFile(*doc->revertCopy(LabelVersions::Kind::Saved)), saved);
    doc->edit(addEllipse);
    EXPECT_TRUE(close(*doc));
    EXPECT_TRUE(isLink(link));
    EXPECT_EQ(objectsIn(file), std::optional<size_t>(3u));
    EXPECT_EQ(QDir(path(QStringLiteral("labels"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("shelf.ngx")});
}

// What the user saved stays the way back through every close that saves in
// place and every restart between, until the user saves again.
TEST_F(FileVersionsTest, TheLastExplicitSaveOutlivesClosesAndRestartsUntilTheNextSave) {
    const QString label = makeLabel(QStringLiteral("kept.ngx"), 1);
    NGXDocument::revertQuestion = [](QWidget*, LabelVersions::Kind) { return true; };
    // A restart: every window gone, the start's clearing of the store, the
    // label opened again.
    auto restart = [&] {
        LabelVersions::removeForgotten();
        return open(label);
    };
    QByteArray asSaved;
    {
        auto doc = open(label);
        doc->edit(addEllipse);
        doc->saveDocument();
        asSaved = readFile(label);
        EXPECT_TRUE(close(*doc));
    }
    // Changed twice and saved in place by closing, each time after a restart.
    for (int i = 0; i < 2; ++i) {
        auto doc = restart();
        doc->edit(addRect);
        EXPECT_TRUE(close(*doc));
        ASSERT_NE(readFile(label), asSaved);
    }
    {
        auto doc = restart();
        const std::optional<QString> saved = doc->revertCopy(LabelVersions::Kind::Saved);
        ASSERT_TRUE(saved);
        EXPECT_EQ(readFile(*saved), asSaved);
        ASSERT_TRUE(doc->revertTo(LabelVersions::Kind::Saved));
        EXPECT_EQ(readFile(label), asSaved);
        EXPECT_EQ(doc->allObjects(false).size(), 2u);
    }
    // The next save replaces it, and nothing else does.
    QByteArray next;
    {
        auto doc = restart();
        doc->edit(addRect);
        doc->saveDocument();
        next = readFile(label);
        doc->edit(addRect);
        EXPECT_TRUE(close(*doc));
    }
    auto doc = restart();
    ASSERT_TRUE(doc->revertCopy(LabelVersions::Kind::Saved));
    EXPECT_EQ(readFile(*doc->revertCopy(LabelVersions::Kind::Saved)), next);
}

// Every copy is the user's alone: the folders 0700 and the files 0600,
// whether the label was only saved, only opened, or left so by an earlier
// editor.
TEST_F(FileVersionsTest, TheCopiesAreTheUsersAlone) {
    const QString store =
        path(QStringLiteral("data")) + u'/' + AppDelegate::appID() + QStringLiteral("/Versions");
    auto expectPrivate = [&](const QString& label, const QStringList& files) {
        const QString folder = LabelVersions::folder(label);
        EXPECT_EQ(modeOf(store) & 07777, 0700u);
        EXPECT_EQ(modeOf(folder) & 07777, 0700u);
        for (const QString& f : files) {
            SCOPED_TRACE(f.toStdString());
            const mode_t mode = modeOf(folder + u'/' + f);
            EXPECT_TRUE(S_ISREG(mode));
            EXPECT_EQ(mode & 07777, 0600u);
        }
    };
    {
        SCOPED_TRACE("saved, never reopened");
        NGXDocument doc;
        doc.createRectObject();
        bool saved = false;
        doc.save(path(QStringLiteral("new.ngx")), false, [&](bool ok) { saved = ok; });
        ASSERT_TRUE(saved);
        expectPrivate(path(QStringLiteral("new.ngx")),
                      {QStringLiteral("saved.ngx"), QStringLiteral("label.txt")});
    }
    {
        SCOPED_TRACE("opened");
        const QString label = makeLabel(QStringLiteral("opened.ngx"), 1);
        open(label);
        expectPrivate(label, {QStringLiteral("opened.ngx"), QStringLiteral("label.txt")});
    }
    {
        SCOPED_TRACE("left open to others");
        const QString label = makeLabel(QStringLiteral("old.ngx"), 1);
        open(label);
        const QString folder = LabelVersions::folder(label);
        ::chmod(QFile::encodeName(store).constData(), 0755);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        ::chmod(QFile::encodeName(folder + QStringLiteral("/opened.ngx")).constData(), 0644);
        open(label);  // unchanged: the copy stays as it is, but the user's alone
        expectPrivate(label, {QStringLiteral("opened.ngx"), QStringLiteral("label.txt")});
    }
}

// A link planted in the store is never followed: not by a save or an
// opening that keeps a copy, nor by the removal of copies.
TEST_F(FileVersionsTest, NoLinkPlantedInTheStoreIsFollowed) {
    const QString label = makeLabel(QStringLiteral("planted.ngx"), 2);
    const QString store =
        path(QStringLiteral("data")) + u'/' + AppDelegate::appID() + QStringLiteral("/Versions");
    const QString folder = LabelVersions::folder(label);
    struct Case {
        const char* what;
        QString at;     // where the link stands
        bool toFolder;  // it names a folder (else a file)
        bool save;      // kept by a save (else by an opening)
    };
    const QString saved = folder + QStringLiteral("/saved.ngx");
    const QString opened = folder + QStringLiteral("/opened.ngx");
    const QString note = folder + QStringLiteral("/label.txt");
    const Case cases[] = {
        {"saved.ngx, on a save", saved, false, true},
        {"opened.ngx, on an opening", opened, false, false},
        {"label.txt, on a save", note, false, true},
        {"the label's folder, on a save", folder, true, true},
        {"the label's folder, on an opening", folder, true, false},
        {"the store, on a save", store, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(path(QStringLiteral("data"))).removeRecursively();
        QDir(path(QStringLiteral("elsewhere"))).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("elsewhere"))));
        ::chmod(QFile::encodeName(path(QStringLiteral("elsewhere"))).constData(), 0755);
        const QString victim = writeFile(path(QStringLiteral("elsewhere/victim")), "the user's other file");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.at).path()));
        ASSERT_TRUE(QFile::link(c.toFolder ? path(QStringLiteral("elsewhere")) : victim, c.at));
        if (c.save) {
            auto doc = open(label);
            doc->saveDocument();
        } else {
            open(label);
        }
        EXPECT_EQ(readFile(victim), "the user's other file");
        EXPECT_EQ(modeOf(path(QStringLiteral("elsewhere"))) & 07777, 0755u);
        EXPECT_EQ(QDir(path(QStringLiteral("elsewhere")))
                      .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                  QStringList{QStringLiteral("victim")});
        EXPECT_FALSE(isLink(c.at));
        EXPECT_FALSE(isLink(folder));
        const std::optional<QString> copy =
            LabelVersions::copy(label, c.save ? LabelVersions::Kind::Saved : LabelVersions::Kind::Opened);
        ASSERT_TRUE(copy);
        EXPECT_EQ(readFile(*copy), readFile(label));
    }
    // A copy that is a link is none, and the removals take the links only.
    QDir(folder).removeRecursively();
    const QString victim = path(QStringLiteral("elsewhere/victim"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(victim, saved));
    EXPECT_FALSE(LabelVersions::copy(label, LabelVersions::Kind::Saved));
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere")), folder));
    EXPECT_FALSE(LabelVersions::copy(label, LabelVersions::Kind::Saved));
    LabelVersions::forget(label);
    EXPECT_FALSE(QFileInfo::exists(folder) || isLink(folder));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere")), folder));
    LabelVersions::removeForgotten();
    EXPECT_FALSE(QFileInfo::exists(folder) || isLink(folder));
    EXPECT_EQ(readFile(victim), "the user's other file");
}

// The store keeps the copies of labels in use and removes the others at
// start: those whose file is gone and those left alone too long.
TEST_F(FileVersionsTest, TheStoreRemovesTheCopiesOfLabelsGoneOrLongUnused) {
    struct Case {
        const char* what;
        std::function<void(const QString& label)> after;  // done to the label saved
        bool kept;
    };
    auto ageFolder = [](const QString& label, int days) {
        const QString folder = LabelVersions::folder(label);
        for (const QString& f : QDir(folder).entryList(QDir::Files)) ageBy(folder + u'/' + f, days);
    };
    const Case cases[] = {
        {"in use", [](const QString&) {}, true},
        {"its file deleted", [](const QString& l) { QFile::remove(l); }, false},
        {"its file replaced by a dangling link",
         [](const QString& l) {
             QFile::remove(l);
             QFile::link(l + QStringLiteral(".gone"), l);
         },
         false},
        {"its folder gone, as on a drive not mounted",
         [](const QString& l) { QDir(QFileInfo(l).path()).removeRecursively(); }, true},
        {"its folder gone and long unused",
         [&](const QString& l) {
             ageFolder(l, LabelVersions::kKeptDays + 1);
             QDir(QFileInfo(l).path()).removeRecursively();
         },
         false},
        {"unused a little less long", [&](const QString& l) { ageFolder(l, LabelVersions::kKeptDays - 1); },
         true},
        {"unused longer", [&](const QString& l) { ageFolder(l, LabelVersions::kKeptDays + 1); }, false},
        {"unused longer but opened since",
         [&](const QString& l) {
             ageFolder(l, LabelVersions::kKeptDays + 1);
             LabelVersions::noteOpened(l);
         },
         true},
        {"noted by an earlier editor without its path, recent",
         [](const QString& l) { QFile::remove(LabelVersions::folder(l) + QStringLiteral("/label.txt")); },
         true},
    };
    int n = 0;
    QStringList folders;
    for (const Case& c : cases) {
        const QString dir = path(QStringLiteral("labels%1").arg(n++));
        ASSERT_TRUE(QDir().mkpath(dir));
        const QString label = dir + QStringLiteral("/label.ngx");
        NGXDocument doc;
        doc.createRectObject();
        bool saved = false;
        doc.save(label, false, [&](bool ok) { saved = ok; });
        ASSERT_TRUE(saved);
        folders << LabelVersions::folder(label);
        c.after(label);
    }
    const QString store = QFileInfo(folders.front()).path();
    const QString stray = writeFile(store + QStringLiteral("/stray"), "not a folder of copies");
    LabelVersions::removeForgotten();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(QFileInfo(folders[int(i)]).isDir(), cases[i].kept);
    }
    EXPECT_FALSE(QFileInfo::exists(stray));
}

}  // namespace
