#pragma once
// The canvas tests run on a started engine with a settings store of their
// own; pictures can be kept for a look (NUVEX_SCREENSHOT_DIR).
#include "AppPreferences.h"
#include "Document/NGXDocument.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace canvas_test {

class Environment : public ::testing::Environment {
public:
    void SetUp() override {
        AppPreferences::setStoreFile(dir().filePath(QStringLiteral("prefs.ini")));
        NCWNgx::initializeNGX(1033, "Nuvex Test");
    }
    static QTemporaryDir& dir() {
        static QTemporaryDir d;
        return d;
    }
};

inline void keepScreenshot(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("NUVEX_SCREENSHOT_DIR");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

inline bool near(QRgb a, QColor b, int tolerance = 3) {
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

}  // namespace canvas_test
