// The licence agreement window: pending and information states, Agree only
// after the end of the text was seen, the revision stored on acceptance; and
// the notices file of the packages a program links.
#include "About/EULAViewController.h"

#include "../AppTestSupport.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

namespace {

// Fixture that listens on the window class's two static hooks. It records what they report in
// menuStates and agreed, so a test can check how often and in what order the window called them.
class EULAWindow : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        EULAViewController::enableMainMenu = [this](bool on) { menuStates.push_back(on); };
        EULAViewController::didAgree = [this] { ++agreed; };
    }
    // The hooks are static and their lambdas hold this fixture's address. They are emptied here so
    // that no window of a later test calls into a destroyed fixture.
    void TearDown() override {
        EULAViewController::enableMainMenu = {};
        EULAViewController::didAgree = {};
        PrefsTest::TearDown();
    }
    // The number of paragraphs decides whether the text has to be scrolled: with 200 the end lies
    // out of view, with 1 the scroll bar's maximum is 0.
    QString text(int paragraphs) {
        QByteArray html = "<html><body>";
        for (int i = 0; i < paragraphs; ++i) html += "<p>Clause " + QByteArray::number(i) + " of the agreement.</p>";
        return writeFile(dir.filePath(QStringLiteral("LICENSE.en.html")), html + "</body></html>");
    }
    // Reads the settings file with Python's configparser and not through AppPreferences, so the
    // tests see what really reached the disk. Python's print ends the value with a newline, hence
    // the "0\n" and "1\n" the tests compare with.
    std::optional<QString> storedRevision() {
        return runPython(QStringLiteral("import configparser,sys\nc=configparser.ConfigParser()\nc.read(sys.argv[1])\n"
                                        "print(c.get('General','EULA_LastRevised'))"),
                         {iniPath()});
    }
    // Every state the window asked for, oldest first; a full acceptance leaves {false, true}.
    std::vector<bool> menuStates;
    int agreed = 0;
};

TEST_F(EULAWindow, IsNeededWhileTheShippedRevisionIsNewer) {
    ASSERT_EQ(EULAViewController::currentEULAVersion(), 1);
    // Against the shipped revision 1, a stored 0 is older and needs the window, an equal 1 does
    // not, and neither does a newer 5.
    for (const auto& [stored, needed] : {std::pair{0, true}, {1, false}, {5, false}}) {
        AppPreferences::EULA::setLastRevisedVersion(stored);
        EXPECT_EQ(EULAViewController::isNeedShow(), needed) << stored;
    }
}

TEST_F(EULAWindow, AgreeWaitsForTheEndOfTheTextThenStoresTheRevision) {
    // A stored 0 is below the shipped 1, which makes the window below a pending agreement.
    AppPreferences::EULA::setLastRevisedVersion(0);
    EULAViewController window(text(200));
    // The menu is turned off by the constructor, before the window is shown.
    EXPECT_EQ(menuStates, std::vector<bool>{false});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("End User License Agreement"));
    EXPECT_EQ(window.okButton->text(), QStringLiteral("Agree"));
    EXPECT_FALSE(window.okButton->isEnabled());
    EXPECT_TRUE(window.disagreeButton->isVisible());
    EXPECT_FALSE(window.enableUserTrackingButton->isVisible());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    keepScreenshot(window.grab().toImage(), QStringLiteral("licence-agreement-window"));

    // Neither Escape nor closing the window gets past a pending agreement.
    QTest::keyClick(&window, Qt::Key_Escape);
    window.close();
    EXPECT_TRUE(window.isVisible());

    // One step down does not reach the end of 200 paragraphs, so Agree has to stay off.
    window.scrollDown();
    EXPECT_FALSE(window.okButton->isEnabled());
    QScrollBar* bar = window.eulaTextView->verticalScrollBar();
    bar->setValue(bar->maximum());
    EXPECT_TRUE(window.okButton->isEnabled());
    // Having seen the end once is enough: going back to the top must not disable Agree again.
    bar->setValue(0);
    EXPECT_TRUE(window.okButton->isEnabled());
    // Reading to the end stores nothing; the revision is written by the click below.
    EXPECT_EQ(storedRevision(), QStringLiteral("0\n"));

    window.okButton->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(storedRevision(), QStringLiteral("1\n"));
    EXPECT_EQ(agreed, 1);
    EXPECT_EQ(menuStates, (std::vector<bool>{false, true}));
    EXPECT_FALSE(EULAViewController::isNeedShow());
}

// Declining ends the program from its event loop, which closes every window
// first; the pending window, which refuses any other close, must let it.
TEST_F(EULAWindow, DisagreeEndsTheProgramWithoutStoringAnything) {
    AppPreferences::EULA::setLastRevisedVersion(0);
    EULAViewController window(text(1));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The click is queued with a zero timer so that it happens inside exec() below. A quit asked
    // for before the event loop runs would have no loop to end.
    QTimer::singleShot(0, window.disagreeButton, &QPushButton::click);
    // Only reached when the quit was turned away.
    QTimer::singleShot(3000, qApp, [] { QCoreApplication::exit(1); });
    // 0 comes from the quit that went through, 1 from the three-second fallback.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(agreed, 0);
    EXPECT_EQ(storedRevision(), QStringLiteral("0\n"));
}

TEST_F(EULAWindow, AShortTextEnablesAgreeAtOnce) {
    AppPreferences::EULA::setLastRevisedVersion(0);
    EULAViewController window(text(1));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // With a maximum of 0 the bar can never move, so Agree cannot depend on a scroll having
    // happened.
    EXPECT_EQ(window.eulaTextView->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(window.okButton->isEnabled());
}

TEST_F(EULAWindow, InformationWindowStoresTheShippedRevisionOnOK) {
    // 5 is above the shipped 1, so nothing is pending and the window only informs. It also differs
    // from 1, which makes the store on OK visible.
    AppPreferences::EULA::setLastRevisedVersion(5);
    EULAViewController window(text(200));
    window.show();
    EXPECT_EQ(window.okButton->text(), QStringLiteral("OK"));
    EXPECT_TRUE(window.okButton->isEnabled());
    EXPECT_FALSE(window.disagreeButton->isVisible());
    EXPECT_FALSE(window.scrollDownButton->isVisible());
    window.okButton->click();
    // OK writes the shipped revision even over a higher stored one: 5 becomes 1.
    EXPECT_EQ(AppPreferences::EULA::lastRevisedVersion(), 1);
    // The acceptance hook belongs to the pending state; OK here must not call it.
    EXPECT_EQ(agreed, 0);
}

TEST_F(EULAWindow, ShippedAgreementIsReadAsHtml) {
    EULAViewController window(QStringLiteral(NUVEX_FIXTURES_DIR "/../../resources/nuvex-editor/LICENSE.en.html"));
    EXPECT_TRUE(window.eulaTextView->toPlainText().startsWith(QStringLiteral("Nuvex Editor End User License Agreement")));
    // A '<' left in the plain text would mean that the markup was shown as text.
    EXPECT_FALSE(window.eulaTextView->toPlainText().contains(QLatin1Char('<')));
    // A file that cannot be read leaves the view empty, and the window can still be built.
    EULAViewController missing(dir.filePath(QStringLiteral("absent.html")));
    EXPECT_TRUE(missing.eulaTextView->toPlainText().isEmpty());
}

// The notices file names every package whose library this test program
// loads, as dpkg tells them apart, and the package of a library given beside
// it (as the editor gives those it loads when first used).
TEST(LicenseText, NamesEveryLinkedPackage) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("NXELicense.txt"));
    const QString curl = QStringLiteral("/usr/lib/x86_64-linux-gnu/libcurl.so.4");
    // The path is that of Debian-style x86-64 systems. The test stops here where the library is
    // not installed there, before the script could fail for a less obvious reason.
    ASSERT_TRUE(QFile::exists(curl));
    QProcess script;
    // The arguments are the file to write, the program whose libraries are looked up, and then the
    // extra library.
    script.start(QStringLiteral(NUVEX_FIXTURES_DIR "/../../scripts/make-license-text"),
                 {out, QCoreApplication::applicationFilePath(), curl});
    ASSERT_TRUE(script.waitForFinished(30000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    // The check works out the packages on its own: ldd lists the program's libraries, three of
    // them are picked and the extra one makes four. The owner is asked for under the path as
    // given, with /usr in front, and resolved, because dpkg knows a file only by the path its
    // package installed. A package counts as named when it stands alone on a line of the text.
    const auto missing = runPython(QStringLiteral(R"(
import os, re, subprocess, sys
text = open(sys.argv[1], encoding='utf-8').read()
libs = re.findall(r'=> (/\S+)', subprocess.run(['ldd', sys.argv[2]], capture_output=True, text=True).stdout)
libs = [l for l in libs if re.search(r'libQt6Core|libfontconfig|libc\.so', l)] + [sys.argv[3]]
assert len(libs) == 4, libs
def owner(lib):
    for path in (lib, '/usr' + lib, os.path.realpath(lib)):
        r = subprocess.run(['dpkg-query', '-S', path], capture_output=True, text=True)
        if r.returncode == 0:
            return r.stdout.split(':')[0]
packages = {owner(l) for l in libs}
assert len(packages) == 4, packages
print(' '.join(sorted(p for p in packages if ('\n' + p + '\n') not in text)))
)"),
                                   {out, QCoreApplication::applicationFilePath(), curl});
    // With no package left out, Python prints an empty string and its newline.
    EXPECT_EQ(missing, QStringLiteral("\n"));
}

}  // namespace
