// The Help commands reach the desktop's URL handler and the about window.
#include "../PrefsFolder.h"
#include "About/AboutViewController.h"
#include "About/EULAViewController.h"
#include "AppDelegate.h"
#include "AppPreferences.h"
#include "MainWindow/MainWindowController.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QDesktopServices>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {
class UrlSink : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void handle(const QUrl& url) { urls << url; }
};
}  // namespace

TEST(HelpCommands, SupportPagesAndAboutWindow) {
    PrefsFolder dir;
    dir.holdStore();
    UrlSink sink;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "handle");
    MainWindowController window;
    ASSERT_TRUE(window.perform(QStringLiteral("openTroubleShooting:"), nullptr));
    ASSERT_TRUE(window.perform(QStringLiteral("openSupportSite:"), nullptr));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(sink.urls.size(), 2);
    EXPECT_EQ(QUrlQuery(sink.urls[0]).queryItemValue(QStringLiteral("c")), QStringLiteral("3"));
    EXPECT_EQ(QUrlQuery(sink.urls[1]).queryItemValue(QStringLiteral("c")), QStringLiteral("0"));

    ASSERT_TRUE(window.perform(QStringLiteral("orderFrontStandardAboutPanel:"), nullptr));
    window.perform(QStringLiteral("orderFrontStandardAboutPanel:"), nullptr);
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("AboutWindow") && w->isVisible()) {
            ++shown;
            w->close();
        }
    EXPECT_EQ(shown, 1);
}

TEST(HelpCommands, TheAboutWindowOpensTheAgreementToRead) {
    PrefsFolder dir;
    dir.holdStore();
    AppPreferences::EULA::setLastRevisedVersion(EULAViewController::currentEULAVersion());
    // An about window closed before goes first.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MainWindowController window;
    ASSERT_TRUE(window.perform(QStringLiteral("orderFrontStandardAboutPanel:"), nullptr));
    QPointer<AboutViewController> about;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<AboutViewController*>(w); a && a->isVisible()) about = a;
    ASSERT_TRUE(about);
    auto agreements = [] {
        QList<EULAViewController*> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<EULAViewController*>(w); e && e->isVisible()) shown << e;
        return shown;
    };
    about->licenseAgreementButton->click();
    about->licenseAgreementButton->click();
    QApplication::processEvents();
    const QList<EULAViewController*> shown = agreements();
    ASSERT_EQ(shown.size(), 1);
    // Nothing is pending: the window is there to be read and closes with OK.
    EXPECT_TRUE(shown.front()->okButton->isEnabled());
    EXPECT_FALSE(shown.front()->disagreeButton->isVisible());
    shown.front()->okButton->click();
    EXPECT_TRUE(agreements().isEmpty());
    if (about) about->close();
}

// With only the layout chooser open (the first start) no label window takes
// the About item: the application's own command shows the same window.
TEST(HelpCommands, WithoutALabelWindowAboutShowsTheAboutWindow) {
    PrefsFolder dir;
    dir.holdStore();
    AppPreferences::EULA::setLastRevisedVersion(EULAViewController::currentEULAVersion());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AppDelegate delegate;
    ASSERT_TRUE(delegate.windows().empty());
    // A window that waits in a loop of its own is closed, so the test goes on.
    QTimer::singleShot(500, qApp, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    delegate.perform(delegate.actionFor(QStringLiteral("orderFrontStandardAboutPanel:")));
    AboutViewController* about = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<AboutViewController*>(w); a && a->isVisible()) about = a;
    ASSERT_TRUE(about);
    EXPECT_TRUE(about->licenseButton->isVisible());
    about->close();
}

#include "HelpCommandsTest.moc"
