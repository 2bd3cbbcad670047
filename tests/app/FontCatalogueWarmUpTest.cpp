// The font catalogue read beside the start: the thread ends whether or not
// the application came, and once it is done the GUI thread finds the
// catalogue and measures text with it.
#include "FontCatalogueWarmUp.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>

#include <gtest/gtest.h>

TEST(FontCatalogueWarmUp, EndsWithOrWithoutTheApplicationAndLeavesTheCatalogueRead) {
    {
        FontCatalogueWarmUp never;  // a start whose application never came
    }
    {
        FontCatalogueWarmUp stopped;
        stopped.waitForConfiguration();
        stopped.finish();
        stopped.finish();
    }
    FontCatalogueWarmUp warmUp;
    warmUp.applicationCreated();
    warmUp.waitForConfiguration();
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
    EXPECT_GT(QFontMetricsF(QApplication::font()).horizontalAdvance(QStringLiteral("Nuvex")), 0);
    warmUp.finish();
}
