// Saving: a failed write is reported and never leaves a partial file.
#include "DocumentTestSupport.h"

#include "AppDelegate.h"
#include "CommonOperateWrapper.h"

#include <QApplication>
#include <QDirIterator>
#include <QPushButton>
#include <QTimer>
#include <QSignalSpy>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

#ifdef NUVEX_EDITOR_PROGRAM
#include "AppInformation.h"
#endif

using namespace doc_test;

namespace {

// Makes a folder read-only for this process: a read-only bind mount where the
// tests run as root (who writes through permission bits), else the bits.
class ReadOnlyFolder {
public:
    // Under root the folder is first bound onto itself, because only a mount point can be
    // remounted read-only. The remount runs only if the bind succeeded. Neither step changes the
    // folder's contents.
    explicit ReadOnlyFolder(const QString& dir) : dir_(dir) {
        if (::geteuid() == 0) {
            mounted_ = run(QStringLiteral("mount"), {QStringLiteral("--bind"), dir, dir}).has_value() &&
                       run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro,bind"), dir}).has_value();
            ok_ = mounted_;
        } else {
            // Read and execute stay, so the folder can still be listed and its files opened.
            // Without the write bit no entry can be created, renamed or removed in it.
            ok_ = QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
    }
    // The unmount comes first: while the read-only mount covers the folder, a change of its
    // permissions would be refused. Tests keep the object in an inner block so that the folder is
    // writable again when the block ends.
    ~ReadOnlyFolder() {
        if (mounted_) run(QStringLiteral("umount"), {dir_});
        QFile::setPermissions(dir_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The constructor does not throw, so a caller has to check this before relying on the folder
    // being read-only. The tests here skip when it is false.
    bool ok() const { return ok_; }

private:
    QString dir_;
    // In the permission-bits branch mounted_ stays false, so the destructor runs no umount there.
    bool mounted_ = false, ok_ = false;
};

}  // namespace

// Adds nothing to DocumentTest; it gives these tests a suite name of their own.
class SaveTest : public DocumentTest {};

TEST_F(SaveTest, AFailedSaveIsShownAndKeepsTheOldFileWhole) {
    const QString folder = path(QStringLiteral("labels"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString label = QDir(folder).filePath(QStringLiteral("label.ngx"));
    Alerts alerts;
    NGXDocument doc;
    doc.createRectObject();
    // The callback writes to this local, and the line after the save reads it, so the test counts
    // on save() calling back before it returns.
    bool saved = false;
    doc.save(label, false, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(saved);
    EXPECT_FALSE(doc.isDocumentEdited());
    const QByteArray before = readFile(label);
    // Hidden entries are listed too, so a leftover temporary file with a leading dot would also
    // show up in the comparison at the end.
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    // The document must now differ from the file. Otherwise a save that wrongly got through could
    // produce the same bytes and go unnoticed.
    doc.edit([](NGXDocument& d) { return d.createEllipseObject() != nullptr; });
    EXPECT_TRUE(doc.isDocumentEdited());
    {
        ReadOnlyFolder readOnly(folder);
        if (!readOnly.ok()) GTEST_SKIP() << "cannot make a read-only folder here";
        // Set to the opposite of what is expected: if the callback never ran, the value would stay
        // true and the check would fail.
        saved = true;
        doc.save(label, false, [&](bool ok) { saved = ok; });
        EXPECT_FALSE(saved);
        // An ASSERT, because the next line reads the first text and must not run on an empty list.
        ASSERT_EQ(alerts.texts.size(), 1);
        EXPECT_TRUE(alerts.texts[0].contains(label));
        EXPECT_TRUE(doc.isDocumentEdited());  // still unsaved
    }
    // Equal bytes show that the old file was neither cut short nor replaced; the equal listing
    // shows that nothing was left beside it.
    EXPECT_EQ(readFile(label), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entries);
}

TEST_F(SaveTest, ATitledChangedDocumentIsWrittenWhenItsWindowCloses) {
    const QString label = path(QStringLiteral("closing.ngx"));
    NGXDocument doc;
    bool saved = false;
    doc.save(label, false, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(saved);
    doc.edit([](NGXDocument& d) { return d.createRectObject() != nullptr; });
    // The timer is still pending when canClose() runs, so the object found in the file further
    // down was written by the close and not by an autosave.
    EXPECT_TRUE(doc.autosaveTimer().isActive());  // the autosave is due 30 s later
    bool may = false;
    doc.canClose([&](bool ok) { may = ok; });
    EXPECT_TRUE(may);
    // A second document reads the file from disk, so the count tells what was written, not what
    // the first one holds in memory. The first save had no objects, so a count of 1 can only come
    // from the write on closing.
    NGXDocument reread;
    ASSERT_TRUE(reread.openNgxFile(label, false));
    EXPECT_EQ(reread.allObjects(false).size(), 1u);

    // An untitled one asks; Cancel keeps the window.
    NGXDocument untitled;
    untitled.edit([](NGXDocument& d) { return d.createRectObject() != nullptr; });
    // The hook stands in for the dialog. An empty optional means Cancel, while an optional holding
    // an empty string, as used further down, means Don't Save and lets the window close.
    NGXDocument::untitledCloseQuestion = [](QWidget*) { return std::optional<QString>(); };
    may = true;
    untitled.canClose([&](bool ok) { may = ok; });
    EXPECT_FALSE(may);
    NGXDocument::untitledCloseQuestion = [](QWidget*) { return std::optional<QString>(QString()); };
    untitled.canClose([&](bool ok) { may = ok; });
    EXPECT_TRUE(may);
    // The hook is static and outlives the test. Left set, it would answer for documents of later
    // tests, including the one that needs the real message box.
    NGXDocument::untitledCloseQuestion = {};
}

// Each case saves a label with one object, adds a second, and closes while the folder is
// read-only. The write on closing fails, the hook gives the case's answer, and the checks follow
// what that answer does to the window, the old file and the edited mark.
TEST_F(SaveTest, AClosingLabelWhoseFileCannotBeWrittenAsksWhereToSaveItInstead) {
    const QString folder = path(QStringLiteral("shelf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString label = QDir(folder).filePath(QStringLiteral("label.ngx"));
    struct Case {
        const char* name;
        std::optional<QString> answer;  // a path to save to, "" for Don't Save, none for Cancel
        bool closes;
    };
    const QString elsewhere = path(QStringLiteral("elsewhere.ngx"));
    const Case cases[] = {
        {"Cancel", std::nullopt, false},
        {"Don't Save", QString(), true},
        {"Save As", elsewhere, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are removed first, so whatever is read at the end of a round was written in
        // that round.
        QFile::remove(label);
        QFile::remove(elsewhere);
        Alerts alerts;
        NGXDocument doc;
        doc.createRectObject();
        bool saved = false;
        doc.save(label, false, [&](bool ok) { saved = ok; });
        ASSERT_TRUE(saved);
        const QByteArray before = readFile(label);
        doc.edit([](NGXDocument& d) { return d.createEllipseObject() != nullptr; });
        QStringList asked;
        // The lambda refers to locals of this round, so the hook has to be emptied before they go
        // out of scope.
        NGXDocument::failedCloseSaveQuestion = [&](QWidget*, const QString& failed) {
            asked << failed;
            return c.answer;
        };
        // Starts as the opposite of the expected result. For Cancel, closes is false, so may
        // starts true and has to be turned false by the callback.
        bool may = !c.closes;
        {
            ReadOnlyFolder readOnly(folder);
            if (!readOnly.ok()) {
                // GTEST_SKIP returns from the test at once, so the hook is emptied here as well.
                NGXDocument::failedCloseSaveQuestion = {};
                GTEST_SKIP() << "cannot make a read-only folder here";
            }
            doc.canClose([&](bool ok) { may = ok; });
        }
        NGXDocument::failedCloseSaveQuestion = {};
        // Comparing with a one-element list checks two things: the question came exactly once, and
        // it named the file that could not be written.
        EXPECT_EQ(asked, QStringList{label});
        EXPECT_EQ(may, c.closes);
        // The question says it all: no second alert about the same write.
        EXPECT_TRUE(alerts.texts.isEmpty()) << alerts.texts.join(u'|').toStdString();
        EXPECT_EQ(readFile(label), before);
        // Cancel has no answer and Don't Save has an empty one, so both leave the document edited.
        // Only the path given for Save As clears the mark. The test for no answer comes first
        // because an empty optional must not be dereferenced.
        EXPECT_EQ(doc.isDocumentEdited(), !c.answer || c.answer->isEmpty());
        if (c.answer && !c.answer->isEmpty()) {
            NGXDocument reread;
            ASSERT_TRUE(reread.openNgxFile(*c.answer, false));
            // Two objects, the rectangle and the ellipse: the file saved elsewhere holds the
            // change that could not go into the old one.
            EXPECT_EQ(reread.allObjects(false).size(), 2u);
        }
    }

    // A label whose file takes the write closes without a question.
    NGXDocument doc;
    bool saved = false;
    doc.save(label, false, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(saved);
    doc.edit([](NGXDocument& d) { return d.createRectObject() != nullptr; });
    bool askedAtAll = false;
    // If it were asked after all, the hook would answer Cancel, so the flag and the close result
    // would both show it.
    NGXDocument::failedCloseSaveQuestion = [&](QWidget*, const QString&) {
        askedAtAll = true;
        return std::optional<QString>();
    };
    bool may = false;
    doc.canClose([&](bool ok) { may = ok; });
    NGXDocument::failedCloseSaveQuestion = {};
    EXPECT_TRUE(may);
    EXPECT_FALSE(askedAtAll);
}

TEST_F(SaveTest, TheCloseQuestionHasAnAltKeyForEachAnswer) {
    NGXDocument untitled;
    untitled.edit([](NGXDocument& d) { return d.createRectObject() != nullptr; });
    // With no hook set, canClose() opens the real message box, whose buttons are the subject here.
    NGXDocument::untitledCloseQuestion = {};
    QStringList texts;
    QString defaultText, escapeText;
    // The timers go with the test: the second one, left waiting when no
    // other dialog opened, fired in a later test's question.
    QObject scope;
    // Queued before canClose(), because the modal box blocks that call in its own event loop; the
    // timer fires inside that loop. With scope as its context, a timer still waiting is dropped
    // when the test ends.
    QTimer::singleShot(0, &scope, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The texts are copied while the box is open, as the checks run after it has closed.
        for (QAbstractButton* b : box->buttons()) texts << b->text();
        if (box->defaultButton()) defaultText = box->defaultButton()->text();
        if (box->escapeButton()) escapeText = box->escapeButton()->text();
        QTest::keyClick(box, Qt::Key_Escape);
        // A Save As panel opened instead would wait for ever.
        QTimer::singleShot(0, &scope, [&] {
            // An extra dialog adds a fourth text, so the count of 3 below fails, and rejecting it
            // lets canClose() return.
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                texts << QStringLiteral("(another dialog)");
                other->reject();
            }
        });
    });
    bool may = true;
    untitled.canClose([&](bool ok) { may = ok; });
    EXPECT_FALSE(may);  // Escape is Cancel: the window stays
    ASSERT_EQ(texts.size(), 3);
    // A set drops duplicates: if two of the three buttons shared Alt+S, it would hold 2 keys and
    // the size check would fail.
    QSet<int> keys;
    for (const QString& text : texts) {
        // mnemonic() turns a text such as "&Save" into Alt+S and gives an empty sequence when
        // there is no ampersand mark.
        const QKeySequence key = QKeySequence::mnemonic(text);
        EXPECT_FALSE(key.isEmpty()) << text.toStdString();
        keys.insert(key[0].toCombined());
    }
    EXPECT_EQ(keys.size(), 3) << texts.join(u'|').toStdString();
    // Button texts keep their ampersand, so it is taken out before comparing: "&Save" becomes
    // "Save".
    EXPECT_EQ(QString(defaultText).remove(u'&'), QStringLiteral("Save"));
    EXPECT_EQ(QString(escapeText).remove(u'&'), QStringLiteral("Cancel"));
}

// The questions name labels and paths as they are typed, also ones that
// look like markup.
TEST_F(SaveTest, TheQuestionsShowNamesThatLookLikeMarkupAsTyped) {
    QStringList shown;
    QObject scope;
    // Has to be called before each canClose() that should ask, since the timer fires once and
    // answers one box.
    auto answerCancel = [&] {
        QTimer::singleShot(0, &scope, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // For rich text, text() returns the source and not what is displayed, so it serves
            // here only to pass over empty labels.
            for (const QLabel* l : box->findChildren<QLabel*>())
                if (!l->text().isEmpty()) shown << shownCharacters(*l);
            QTest::keyClick(box, Qt::Key_Escape);
        });
    };
    QWidget window;
    // "[*]" is Qt's placeholder for the modified mark in a window title. The question is expected
    // to drop it and keep the tags, giving “<b>Sale</b>”.
    window.setWindowTitle(QStringLiteral("<b>Sale</b>[*]"));
    NGXDocument untitled;
    // An untitled document has no file name to show, so the name in the question comes from this
    // window's title.
    untitled.setWindowForSheet(&window);
    untitled.edit([](NGXDocument& d) { return d.createRectObject() != nullptr; });
    answerCancel();
    untitled.canClose([](bool) {});
    EXPECT_TRUE(shown.join(u'|').contains(QStringLiteral("“<b>Sale</b>”"))) << shown.join(u'|').toStdString();

    // Only an opening tag, because the slash of a closing one would split the folder name in two.
    const QString folder = path(QStringLiteral("<i>shelf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString label = QDir(folder).filePath(QStringLiteral("label.ngx"));
    NGXDocument doc;
    bool saved = false;
    doc.save(label, false, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(saved);
    doc.edit([](NGXDocument& d) { return d.createRectObject() != nullptr; });
    // Drops the texts of the first question, so the last check sees only those of the second.
    shown.clear();
    {
        ReadOnlyFolder readOnly(folder);
        if (!readOnly.ok()) GTEST_SKIP() << "cannot make a read-only folder here";
        // Queued after the skip check, so no timer is left waiting for a box that will not open.
        answerCancel();
        doc.canClose([](bool) {});
    }
    EXPECT_TRUE(shown.join(u'|').contains(label)) << shown.join(u'|').toStdString();
}

TEST_F(SaveTest, OnlyTheEditorsOwnCopiesAreTemporaryDatabases) {
    const QString temp = QDir::tempPath() + u'/';
    // A path of the form the editor's own copies have: a folder named after the application id
    // plus a random suffix, and a fixed subfolder inside it. The file is not created, so the
    // answer has to come from the path alone.
    const QString own = temp + AppDelegate::appID() + QStringLiteral(".Ab12Cd/DropedDatabase/table.csv");
    struct Case {
        QString path;
        bool temporary;
    };
    // The application id followed by ".csv" begins like the editor's own folder but is a plain
    // file, so matching on that prefix alone would wrongly accept it.
    const Case cases[] = {
        {own, true},
        {QString(), false},
        // The user's own files in the shared temporary folder.
        {temp + QStringLiteral("fruit.csv"), false},
        {temp + QStringLiteral("work/people.csv"), false},
        {temp + AppDelegate::appID() + QStringLiteral(".csv"), false},
        {path(QStringLiteral("people.csv")), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NGXDocument::isTemporaryDatabasePath(c.path), c.temporary) << c.path.toStdString();
}

TEST_F(SaveTest, AUserCsvInTheTemporaryFolderSavesWithoutARescue) {
    // QTemporaryDir replaces the X's with random characters and removes the folder with its
    // contents at the end of the test. It lies in the shared temporary folder but does not carry
    // the application id.
    QTemporaryDir userFolder(QDir::tempPath() + QStringLiteral("/journey-user-XXXXXX"));
    const QString csv = writeFile(userFolder.filePath(QStringLiteral("fruit.csv")), "Name,Price\r\nBanana,1\r\nApple,2\r\nPear,3\r\n");
    Alerts alerts;
    NGXDocument doc;
    ASSERT_TRUE(doc.createDatabase(csv, true));
    EXPECT_FALSE(NGXDocument::isTemporaryDatabasePath(csv));
    const QString label = path(QStringLiteral("fruit.ngx"));
    bool saved = false;
    doc.save(label, false, [&](bool ok) { saved = ok; });
    EXPECT_TRUE(saved);
    doc.edit([](NGXDocument& d) { return d.createRectObject() != nullptr; });
    saved = false;
    // The first save gave the document its path; this one writes to that path again. Neither may
    // treat the database as a copy to be rescued.
    doc.saveDocument([&](bool ok) { saved = ok; });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(alerts.texts.isEmpty()) << alerts.texts.join(u'\n').toStdString();
}

TEST_F(SaveTest, ARefusedRescueOfATemporaryDatabaseSavesNothing) {
    const std::optional<QString> copy = CommonOperateWrapper::writeTableTextToTemp(QStringLiteral("Name\tPrice\nBanana\t1\nApple\t2\nPear\t3"));
    ASSERT_TRUE(copy);
    const QString label = path(QStringLiteral("dropped.ngx"));
    NGXDocument doc;
    bool saved = false;
    // Saved before the database is attached, so the label already has a file that the refused save
    // could damage.
    doc.save(label, true, [&](bool ok) { saved = ok; });  // an autosave asks nothing
    ASSERT_TRUE(saved);
    ASSERT_TRUE(doc.createDatabase(*copy, true));
    // A precondition: were the copy not recognised as temporary, there would be nothing to rescue
    // and the panel would not be asked for.
    ASSERT_TRUE(NGXDocument::isTemporaryDatabasePath(*copy));
    doc.edit([](NGXDocument& d) { return d.createRectObject() != nullptr; });
    const QByteArray before = readFile(label);
    Alerts alerts;
    // The database's save panel is cancelled: the rescue is refused.
    QWidget window;
    doc.setWindowForSheet(&window);
    NGXDocument::databaseSavePanel = [](QWidget*, const QString&,
                                        std::function<void(std::optional<QString>)> done) {
        // Calls back at once with no path, which stands for a cancelled panel, so saveDocument()
        // has its result by the time it returns.
        done(std::nullopt);
    };
    saved = true;
    doc.saveDocument([&](bool ok) { saved = ok; });
    EXPECT_FALSE(saved);
    EXPECT_EQ(alerts.texts.size(), 1);
    EXPECT_EQ(readFile(label), before);
    EXPECT_TRUE(doc.isDocumentEdited());

    // Save As of an untitled label asks before it writes: refused, no file.
    NGXDocument untitled;
    untitled.setWindowForSheet(&window);
    ASSERT_TRUE(untitled.createDatabase(*copy, true));
    const QString target = path(QStringLiteral("untitled.ngx"));
    saved = true;
    untitled.save(target, false, [&](bool ok) { saved = ok; });
    EXPECT_FALSE(saved);
    // The list still holds the alert from the first document, so 2 means one more for this
    // refusal.
    EXPECT_EQ(alerts.texts.size(), 2);
    EXPECT_FALSE(QFile::exists(target));
    // A refused save must not adopt the target either, or the document would count as titled with
    // a file that does not exist.
    EXPECT_TRUE(untitled.fileURL().isEmpty());
    NGXDocument::databaseSavePanel = {};
}

// Once its window shows, every change marks the label edited (the window's
// title follows the signal), also one that restarts the undo history, and
// saving clears the mark; before that, the set-up of a new label marks none.
TEST_F(SaveTest, EveryChangeOfAShownLabelMarksItEditedAndASaveClearsIt) {
    NGXDocument doc;
    doc.clearUndoPoint();  // set-up, as the chooser does before the window shows
    EXPECT_FALSE(doc.isDocumentEdited());
    QWidget window;
    doc.setWindowForSheet(&window);
    // Attached after the set-up, so signals from before the window was set are not counted.
    QSignalSpy marks(&doc, &NGXDocument::editedChanged);
    const QString label = path(QStringLiteral("marked.ngx"));
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The order matters, because all rounds share one document: moving the first object needs the
    // one added in the round before.
    const Change changes[] = {
        {"an object added", [&] { doc.edit([](NGXDocument& d) { return d.createRectObject() != nullptr; }); }},
        {"an object moved", [&] { moveFirstObject(doc, 50); }},
        {"the medium changed", [&] {
             doc.edit([](NGXDocument& d) {
                 NCWPaper& paper = d.ngx().sheet().paper();
                 // Takes the first medium that differs from the current one, since setting the
                 // same medium again would be no change. If the printer lists no other, the lambda
                 // returns false.
                 for (const NCWMedia& m : d.ngx().currentPrinter().mediaList())
                     if (!(m == paper.media())) {
                         paper.setMedia(m);
                         return true;
                     }
                 return false;
             });
         }},
        {"the printer changed", [&] {
             // Picks whichever of the two printers is not the current one, so the call is a real
             // change whatever the document starts with.
             const NCWPrinter other = doc.ngx().currentPrinter() == NCWPrinter::XU_300W
                                          ? *NCWPrinter::init("Tavimo HV-600")
                                          : NCWPrinter(NCWPrinter::XU_300W);
             doc.changePrinter(other);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Counting restarts for each change: the change must give one signal carrying true, and
        // the save a second one carrying false. Saving also leaves the document unedited for the
        // next round.
        marks.clear();
        c.make();
        EXPECT_TRUE(doc.isDocumentEdited());
        ASSERT_EQ(marks.size(), 1);
        EXPECT_TRUE(marks[0][0].toBool());
        bool saved = false;
        doc.save(label, false, [&](bool ok) { saved = ok; });
        ASSERT_TRUE(saved);
        EXPECT_FALSE(doc.isDocumentEdited());
        ASSERT_EQ(marks.size(), 2);
        EXPECT_FALSE(marks[1][0].toBool());
    }
}

#ifdef NUVEX_EDITOR_PROGRAM
// Under a file-size limit (ulimit -f) a write past it ended the editor. Each
// part of this label stays under the limit and the label itself does not, so
// the snapshot taken as it opens is the first write past it.
TEST_F(SaveTest, TheEditorOpensALabelLargerThanTheFileSizeLimitAndStays) {
    // In bytes, as RLIMIT_FSIZE counts them. A picture of 300 x 300 pixels at 3 bytes is 270,000
    // bytes and stays under it; four make about 1,080,000 and go over.
    constexpr rlim_t kLimit = 600 * 1000;
    const QString label = path(QStringLiteral("pictures.ngx"));
    {
        NGXDocument doc;
        // Noise does not compress: each picture is some 270 kB in the package.
        uint32_t seed = 1;
        for (int i = 0; i < 4; ++i) {
            QImage picture(300, 300, QImage::Format_RGB32);
            // The fixed seed gives the same noise on each run, and it carries on from one picture
            // to the next, so the four differ.
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    picture.setPixel(x, y, seed = seed * 1664525u + 1013904223u);
            ASSERT_TRUE(doc.createImageObject(picture));
        }
        ASSERT_TRUE(doc.saveNGX(label));
    }
    // Without this the editor could open the label and never reach the limit, and the test would
    // pass without proving anything.
    ASSERT_GT(QFileInfo(label).size(), qint64(kLimit));

    // Folders of its own, the licence accepted, and the probe that quits it
    // once its first window shows.
    // The settings as this version of the editor leaves them, so that its
    // start takes them as they stand.
    const QString ownVersion = QCoreApplication::applicationVersion();
    // Changed only while the settings are written, then put back, as this test process goes on
    // running afterwards.
    QCoreApplication::setApplicationVersion(QStringLiteral(NUVEX_VERSION));
    for (const char* folder : {"config/Nuvex", "data", "cache"}) ASSERT_TRUE(QDir().mkpath(path(folder)));
    tmp.holdStore(QStringLiteral("config/Nuvex/Nuvex Editor.ini"));
    AppPreferences::initializeAtFirstLaunching();
    AppPreferences::EULA::setLastRevisedVersion(NUVEX_LICENCE_REVISION);
    // The editor is a separate process and reads the settings from disk, so they must be written
    // out before it starts.
    AppPreferences::synchronize();
    QCoreApplication::setApplicationVersion(ownVersion);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The same config folder in which the settings were stored above, so the editor finds them
    // there and not the user's own.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("NUVEX_EXPOSE_PROBE"), QStringLiteral("1"));
    // The child's environment is copied from this process, so a variable set for the test run has
    // to be taken out explicitly.
    env.remove(QStringLiteral("NUVEX_TEST_HOST"));

    QProcess editor;
    editor.setProcessEnvironment(env);
    // Runs in the child between fork and exec, so the limit binds the editor and not the tests. A
    // write past it raises SIGXFSZ, which ends a process that neither handles nor ignores it.
    editor.setChildProcessModifier([] {
        const struct rlimit limit { kLimit, kLimit };
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    editor.start(QStringLiteral(NUVEX_EDITOR_PROGRAM), {label});
    ASSERT_TRUE(editor.waitForFinished(60000));
    // After a crash exitCode() holds the signal number, which is why the message prints it.
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit) << "ended by signal " << editor.exitCode();
    EXPECT_EQ(editor.exitCode(), 0);
    // The whole output is compared after trimming the line end, so any other line the editor
    // prints to standard output fails the test too.
    EXPECT_EQ(QString::fromUtf8(editor.readAllStandardOutput()).trimmed(),
              QStringLiteral("exposed MainWindowController"));
}
#endif
