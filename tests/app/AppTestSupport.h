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
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

// The characters a label or a tip shows of its text: Qt lays out a text
// that looks like markup as rich text unless it is told the text is plain.
inline QString shownCharacters(const QString& text, Qt::TextFormat format = Qt::AutoText) {
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text))) return text;
    QTextDocument laidOut;
    laidOut.setHtml(text);
    return laidOut.toPlainText();
}
inline QString shownCharacters(const QLabel& label) {
    return shownCharacters(label.text(), label.textFormat());
}

// Output of `python3 -c script args...`, absent when it fails.
inline std::optional<QString> runPython(const QString& script, const QStringList& args = {}) {
#if defined(__SANITIZE_THREAD__)
    // QProcess starts its child in this process's memory, on this thread's
    // stack, until the child runs the program; after such a start
    // ThreadSanitizer reported races between accesses a mutex orders. The
    // same reader started with posix_spawn brings none.
    std::vector<QByteArray> words{QByteArrayLiteral("/usr/bin/python3"), QByteArrayLiteral("-c"),
                                  script.toUtf8()};
    for (const QString& a : args) words.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    QTemporaryDir errors;
    const QByteArray errorPath = QFile::encodeName(errors.filePath(QStringLiteral("stderr")));
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, 2, errorPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = -1;
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    QByteArray output;
    char chunk[4096];
    while (started == 0) {
        const ssize_t n = read(out[0], chunk, sizeof chunk);
        if (n > 0) {
            output.append(chunk, n);
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(out[0]);
    int status = 0;
    if (started != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        QFile error(QFile::decodeName(errorPath));
        ADD_FAILURE() << (error.open(QIODevice::ReadOnly) ? error.readAll().toStdString()
                                                          : std::string("not started"));
        return std::nullopt;
    }
    return QString::fromUtf8(output);
#else
    QProcess p;
    // The system interpreter: it starts fast and has the standard library.
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return QString::fromUtf8(p.readAllStandardOutput());
#endif
}

// Another editor on the same settings file, as a process of its own: it adds
// one element to the text list under `key` (a copy of the first, with `from`
// replaced by `to`) and writes the file anew beside it and renamed over it,
// as the settings do.
inline bool anotherEditorAddsTo(const QString& ini, const QString& key, const QString& from,
                                const QString& to) {
    return runPython(QStringLiteral(R"(
import os, sys
path, key, old, new = sys.argv[1:5]
lines = open(path, encoding="utf-8").read().split("\n")
for i, line in enumerate(lines):
    if line.startswith(key + "="):
        first = line[len(key) + 1:].split(", ")[0]
        lines[i] = line + ", " + first.replace(old, new)
        break
else:
    sys.exit("no " + key + " in " + path)
with open(path + ".other", "w", encoding="utf-8") as f:
    f.write("\n".join(lines))
os.replace(path + ".other", path)
)"),
                     {ini, key, from, to})
        .has_value();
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
// with a settings store of its own, for English unless another language is
// given. Register it from one file of the program:
//   const auto* const env = testing::AddGlobalTestEnvironment(new AppEngineEnvironment);
class AppEngineEnvironment : public testing::Environment {
public:
    explicit AppEngineEnvironment(int64_t language = 1033) : language_(language) {}
    void SetUp() override {
        PrefsFolder::useProgramStore(dir().filePath(QStringLiteral("prefs.ini")));
        NCWNgx::initializeNGX(language_, "Nuvex Test");
    }
    static QTemporaryDir& dir() {
        static QTemporaryDir d;
        return d;
    }

private:
    int64_t language_;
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
