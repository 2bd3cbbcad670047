#pragma once
// What the editor's helper tests share: a settings store of their own in a
// temporary folder, and Python's standard library as an outside reader.
#include "AppPreferences.h"
#include "Document/EngineLock.h"
#include "NCWNgx.h"
#include "PrefsFolder.h"
#include "../support/loaded/LoadedLibrary.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

// Output of `python3 -c script args...`, absent when it fails.
inline std::optional<QString> runPython(const QString& script, const QStringList& args = {}) {
    QProcess p;
    // The system interpreter: it starts fast and has the standard library.
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// How many of the libraries mapped into this process lie in a folder whose
// path holds `folder` ("/imageformats/"): what a start loaded, read without
// asking Qt, which would load them to answer.
inline int librariesLoadedFrom(const char* folder) {
    return loaded_library::countMapped([folder](const char* path) { return std::strstr(path, folder) != nullptr; });
}

// Writes a fixture file; its path back.
inline QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// A file's bytes; empty when it cannot be read.
inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PrefsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        dir.holdStore();
    }
    QString iniPath() const { return dir.filePath(QStringLiteral("prefs.ini")); }

    PrefsFolder dir;
};

// For the programs whose tests need the engine: one start for the whole run,
// with a settings store of its own. Register it from one file of the program:
//   const auto* const env = testing::AddGlobalTestEnvironment(new AppEngineEnvironment);
class AppEngineEnvironment : public testing::Environment {
public:
    void SetUp() override {
        PrefsFolder::useProgramStore(dir().filePath(QStringLiteral("prefs.ini")));
        NCWNgx::initializeNGX(1033, "Nuvex Test");
    }
    static QTemporaryDir& dir() {
        static QTemporaryDir d;
        return d;
    }
};

// For the programs whose tests render print images beside their windows: the
// test thread is the GUI thread, and holds the engine lock as the editor's
// does whenever it runs. Register it from one file of the program, after the
// engine's environment.
class GuiThreadHoldEnvironment : public testing::Environment {
public:
    void SetUp() override { hold_ = std::make_unique<EngineLock::WhileAwake>(); }
    void TearDown() override { hold_.reset(); }

private:
    std::unique_ptr<EngineLock::WhileAwake> hold_;
};

// Keeps a named picture when scripts/screenshots asks for them
// (NUVEX_SCREENSHOT_DIR).
inline void keepScreenshot(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("NUVEX_SCREENSHOT_DIR");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Same size and the same pixels, whatever the two formats.
inline testing::AssertionResult samePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return testing::AssertionFailure()
               << a.width() << "x" << a.height() << " vs " << b.width() << "x" << b.height();
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c)
            if (x.pixel(c, r) != y.pixel(c, r))
                return testing::AssertionFailure() << "pixel " << c << "," << r;
    return testing::AssertionSuccess();
}
