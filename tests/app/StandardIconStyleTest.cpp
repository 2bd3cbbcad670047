// The program's style reads a standard icon when it is drawn: making a menu
// bar and a tool bar loads no image-format plugin, and the icons drawn are
// the platform style's own.
#include "AppTestSupport.h"
#include "StandardIconStyle.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

int imageFormatPluginsLoaded() { return librariesLoadedFrom("/imageformats/"); }

TEST(StandardIconStyle, IconsAreReadWhenDrawnAndDrawAsThePlatformStyles) {
    // Each test runs in a process of its own, so nothing before this one has
    // read an image file.
    ASSERT_EQ(imageFormatPluginsLoaded(), 0);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_TRUE(app);
    const QString platform = QApplication::style()->name();
    StandardIconStyle::install(*app);
    const auto* installed = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed->baseStyle()->name(), platform);

    {
        QMainWindow window;
        window.setMenuBar(new QMenuBar);
        window.addToolBar(QStringLiteral("Tools"))->addAction(QStringLiteral("New"));
        window.menuBar()->addMenu(QStringLiteral("File"));
    }
    EXPECT_EQ(imageFormatPluginsLoaded(), 0);

    const std::unique_ptr<QStyle> own(QStyleFactory::create(platform));
    ASSERT_TRUE(own);
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_DialogOkButton, QStyle::SP_MessageBoxWarning, QStyle::SP_ArrowBack}) {
        SCOPED_TRACE(int(which));
        const QIcon icon = QApplication::style()->standardIcon(which);
        const QIcon expected = own->standardIcon(which);
        ASSERT_EQ(icon.isNull(), expected.isNull());
        EXPECT_EQ(icon.availableSizes(), expected.availableSizes());
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            const QImage drawn = icon.pixmap(QSize(16, 16), mode).toImage();
            EXPECT_FALSE(drawn.isNull());
            EXPECT_EQ(drawn, expected.pixmap(QSize(16, 16), mode).toImage());
        }
        // A copy made before the first drawing draws the same.
        const QIcon copy = QApplication::style()->standardIcon(which);
        const QIcon second = copy;
        EXPECT_EQ(second.pixmap(QSize(24, 24)).toImage(), expected.pixmap(QSize(24, 24)).toImage());
    }
}

}  // namespace
