// The about and licence text windows.
#include "About/AboutViewController.h"
#include "About/LicenseViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

#include "../AppTestSupport.h"

TEST(AboutWindow, ShowsVersionWithBuild) {
    AboutViewController about({QStringLiteral("Nuvex Editor"), QStringLiteral("1.0"), QStringLiteral("7"),
                               QStringLiteral("Copyright (c) Nuvex")});
    about.show();
    EXPECT_EQ(about.versionTextField->text(), QStringLiteral("Version 1.0(7)"));
    EXPECT_EQ(about.copyrightTextField->text(), QStringLiteral("Copyright (c) Nuvex"));
    EXPECT_EQ(about.licenseAgreementButton->text(), QStringLiteral("End User License Agreement"));
    EXPECT_EQ(about.tavimoLogoBackgroundView->palette().color(QPalette::Window), QColor(Qt::white));
    keepScreenshot(about.grab().toImage(), QStringLiteral("about-window"));
    bool asked = false;
    // The connection is direct, so asked is already set when click() returns.
    QObject::connect(&about, &AboutViewController::licenseAgreementRequested, [&] { asked = true; });
    about.licenseAgreementButton->click();
    EXPECT_TRUE(asked);
    about.okButton->click();
    EXPECT_FALSE(about.isVisible());
}

TEST(AboutWindow, MissingValueKeepsTheLayout) {
    AboutViewController about({QStringLiteral("Other Name"), QStringLiteral("1.0"), QStringLiteral("7"), std::nullopt});
    EXPECT_EQ(about.appNameTextField->text(), QStringLiteral("Nuvex Editor"));
    EXPECT_EQ(about.versionTextField->text(), QStringLiteral("Version"));
    EXPECT_NE(about.tavimoLogoBackgroundView->palette().color(QPalette::Window), QColor(Qt::white));
}

TEST(LicenseWindow, ShowsTheFileInOneFontAndRetitlesOnEveryShow) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("NXELicense.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Package: zlib\nCopyright: someone\n");
    // Closing flushes the text to the disk before the window reads it.
    f.close();
    LicenseViewController window(path);
    EXPECT_TRUE(window.licenseTextView->toPlainText().startsWith(QStringLiteral("Package: zlib")));
    EXPECT_EQ(window.licenseTextView->document()->documentMargin(), 8.0);
    EXPECT_EQ(window.licenseTextView->document()->defaultFont(), window.font);
    // The title is cleared before each show, so finding it again in both rounds proves that
    // showing sets it and not only the constructor or the first show.
    for (int i = 0; i < 2; ++i) {
        window.setWindowTitle(QString());
        window.show();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("License"));
        if (i == 0) keepScreenshot(window.grab().toImage(), QStringLiteral("licence-text-window"));
        window.okButton->click();
        EXPECT_FALSE(window.isVisible());
    }
    // As with the agreement, an absent file gives an empty view and no failure.
    LicenseViewController missing(dir.filePath(QStringLiteral("absent.txt")));
    EXPECT_TRUE(missing.licenseTextView->toPlainText().isEmpty());
}
