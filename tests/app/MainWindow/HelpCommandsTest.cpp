// The Help commands reach the desktop's URL handler and the about window.
#include "../PrefsFolder.h"
#include "MainWindow/MainWindowController.h"

#include <QApplication>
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

#include "HelpCommandsTest.moc"
