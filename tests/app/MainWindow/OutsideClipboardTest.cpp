// The clipboard as another program sees it: a copy of this program running
// on a private Xvfb display owns the clipboard, and xclip reads its targets
// and text.
#include "WindowTestSupport.h"

#include "Object/NCWText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A non-empty value here marks a process as the owner child, and the value itself picks what is
// copied. Unset, the program is an ordinary test run.
constexpr const char* kOwnerMode = "NUVEX_CLIPBOARD_OWNER";
constexpr const char* kOwnerFolder = "NUVEX_CLIPBOARD_FOLDER";

// Polls for a file as the signal between the two processes. Events are processed between the
// checks because the owner answers clipboard requests from its event loop; a plain sleep there
// would leave xclip without a reply. The file is looked for before the clock, so one that already
// exists succeeds at once.
bool waitFor(const QString& path, int ms) {
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(path)) {
        if (t.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The owner side, run only as the child of the tests below: copies one text,
// two, or one of two lines, says so, and serves the clipboard until told to
// stop.
class OutsideClipboardOwner : public DocumentWindowTest {};

TEST_F(OutsideClipboardOwner, CopiesAndServes) {
    const QString mode = qEnvironmentVariable(kOwnerMode);
    if (mode.isEmpty()) GTEST_SKIP() << "run by OutsideClipboard";
    const QString folder = qEnvironmentVariable(kOwnerFolder);
    NGXDocument::ObjectList selected;
    if (mode == QLatin1String("lines")) {
        auto text = document->createTextObject();
        text->setText("Shelf 12\nBay 3");
        selected.push_back(text);
    } else {
        // "one" leaves after the first text; other values, such as "two", select both.
        for (const char* words : {"Shelf 12", "Shelf 13"}) {
            auto text = document->createTextObject();
            text->setText(words);
            selected.push_back(text);
            if (mode == QLatin1String("one")) break;
        }
    }
    document->setSelectedObjects(selected);
    window->copy(nullptr);
    // Created only after the copy, so the parent can't read the clipboard before this process has
    // filled it.
    QFile ready(folder + QStringLiteral("/ready"));
    ASSERT_TRUE(ready.open(QIODevice::WriteOnly));
    ready.close();
    // The limit ends the child by itself if the parent never writes the file, and the failed
    // expectation then gives a non-zero exit code. All the parent's reads for one owner must fit
    // into these 15 seconds.
    EXPECT_TRUE(waitFor(folder + QStringLiteral("/done"), 15000));
}

class OutsideClipboard : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps an owner child from starting a server and a further child of its own. TearDown
        // still runs after a skip, hence its checks of the process states.
        if (!qEnvironmentVariableIsEmpty(kOwnerMode)) GTEST_SKIP() << "the owner side";
        xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xclip.isEmpty() || xvfb.isEmpty()) GTEST_SKIP() << "xclip or Xvfb missing";
        // With -displayfd the server picks a free display number itself and writes it to
        // descriptor 1, its standard output, so parallel runs don't collide on a fixed number.
        server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("640x480x24")});
        // A busy machine (display journeys beside the unit tests on two cores)
        // can take well over five seconds to bring an X server up.
        ASSERT_TRUE(server.waitForStarted(20000));
        QByteArray number;
        QElapsedTimer t;
        t.start();
        // The number may arrive in pieces; only the newline shows that it is whole. Output of
        // "12\n" becomes display ":12".
        while (!number.contains('\n') && t.elapsed() < 20000) {
            server.waitForReadyRead(100);
            number += server.readAllStandardOutput();
        }
        ASSERT_TRUE(number.contains('\n')) << "Xvfb gave no display";
        display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }
    void TearDown() override {
        // The owner is a client of the server, so it goes first. After a completed release() it
        // has already ended and this is passed over.
        if (owner.state() != QProcess::NotRunning) {
            owner.kill();
            owner.waitForFinished(2000);
        }
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            if (!server.waitForFinished(2000)) server.kill();
        }
    }
    // Starts the owner with `mode`; true once it holds the clipboard.
    bool own(const QString& mode) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        // The child must talk to the X server whatever platform plugin the parent runs with.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QString::fromLatin1(kOwnerMode), mode);
        env.insert(QString::fromLatin1(kOwnerFolder), folder.path());
        owner.setProcessEnvironment(env);
        // The same executable, narrowed by the filter to the one test that copies and serves.
        owner.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=OutsideClipboardOwner.*")});
        return owner.waitForStarted(5000) && waitFor(folder.filePath(QStringLiteral("ready")), 10000);
    }
    // Asks for one target in a fresh xclip process. A timeout or failed start yields a text that
    // equals no expected value, so the comparison fails with a readable reason.
    QString read(const QString& target) {
        QProcess p;
        p.start(xclip, {QStringLiteral("-display"), display, QStringLiteral("-selection"), QStringLiteral("clipboard"),
                        QStringLiteral("-t"), target, QStringLiteral("-o")});
        if (!p.waitForFinished(5000)) return QStringLiteral("(no answer)");
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    void release() {
        QFile done(folder.filePath(QStringLiteral("done")));
        // A failed ASSERT leaves only this function, not the test that called it.
        ASSERT_TRUE(done.open(QIODevice::WriteOnly));
        done.close();
        ASSERT_TRUE(owner.waitForFinished(10000));
        // The child is a test program too: exit code 0 means its own checks passed, and otherwise
        // its output is shown here.
        EXPECT_EQ(owner.exitCode(), 0) << owner.readAllStandardOutput().toStdString();
        // Both files must go before the next own(): a leftover "ready" would report the new owner
        // too early, and a leftover "done" would stop it at once.
        QFile::remove(folder.filePath(QStringLiteral("ready")));
        QFile::remove(folder.filePath(QStringLiteral("done")));
    }
    QString xclip, display;
    QProcess server, owner;
    QTemporaryDir folder;
};

TEST_F(OutsideClipboard, OneTextGivesThePrivateTypeAndTheTextTwoGiveNoText) {
    ASSERT_TRUE(own(QStringLiteral("one")));
    // xclip prints one target per line; the empty part after the last line end is dropped.
    QStringList targets = read(QStringLiteral("TARGETS")).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(targets.contains(QStringLiteral("PasteboardTypeNCWObject"))) << targets.join(u' ').toStdString();
    EXPECT_TRUE(targets.contains(QStringLiteral("text/plain"))) << targets.join(u' ').toStdString();
    EXPECT_EQ(read(QStringLiteral("UTF8_STRING")), QStringLiteral("Shelf 12"));
    EXPECT_TRUE(read(QStringLiteral("PasteboardTypeNCWObject")).contains(QStringLiteral("Shelf 12")));
    release();

    ASSERT_TRUE(own(QStringLiteral("two")));
    targets = read(QStringLiteral("TARGETS")).split(u'\n', Qt::SkipEmptyParts);
    // This also guards the two checks below, which an empty or missing reply would satisfy.
    EXPECT_TRUE(targets.contains(QStringLiteral("PasteboardTypeNCWObject"))) << targets.join(u' ').toStdString();
    EXPECT_FALSE(targets.contains(QStringLiteral("text/plain"))) << targets.join(u' ').toStdString();
    EXPECT_FALSE(targets.contains(QStringLiteral("UTF8_STRING"))) << targets.join(u' ').toStdString();
    release();
}

// Another program reads a copied text's lines with the desktop's line end.
TEST_F(OutsideClipboard, ACopiedTextsLinesEndWithLineFeeds) {
    ASSERT_TRUE(own(QStringLiteral("lines")));
    // The exact comparison would fail on "\r\n" or on a lone "\r" between the lines.
    EXPECT_EQ(read(QStringLiteral("UTF8_STRING")), QStringLiteral("Shelf 12\nBay 3"));
    release();
}

}  // namespace
