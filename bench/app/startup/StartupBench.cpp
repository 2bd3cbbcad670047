// The editor's start as a user meets it: from starting the process until its
// first window (the layout chooser) is exposed, against a minimal Qt Widgets
// program started the same way in the same run, once as Qt leaves it and once
// with the editor's style, whose tool bar reads no icon file before it draws
// one. All carry the expose probe, which prints one line and quits. A start
// takes some tens of milliseconds, so a slow spell of the machine swings a
// run of one program alone: the three take turns, in short repetitions in
// random order, and compare by their medians. NUVEX_STARTUP_BASELINE names
// another build's NuvexEditor (its libraries beside it, as a build leaves
// them): it then takes its turns too and the editor is compared with it,
// which shows what a change did to the start in one run. On an X display
// (DISPLAY set) the editor also starts there, against glabels 3, the label
// designer the platform ships, timed until its first window is mapped.
#include "PeerComparison.h"

#include "AppInformation.h"
#include "AppPreferences.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <vector>

namespace {

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// Empty configuration, data and cache folders of the run, with the editor's
// settings as a user leaves them after accepting the licence.
QProcessEnvironment environment() {
    static const QProcessEnvironment env = [] {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        const QDir root(scratch().path());
        for (const char* folder : {"config", "data", "cache"}) root.mkpath(QString::fromLatin1(folder));
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        e.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        e.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
        if (!e.contains(QStringLiteral("QT_QPA_PLATFORM")))
            e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.insert(QStringLiteral("NUVEX_EXPOSE_PROBE"), QStringLiteral("1"));
        e.remove(QStringLiteral("NUVEX_TEST_HOST"));

        AppPreferences::setStoreFile(root.filePath(QStringLiteral("config/Nuvex/Nuvex Editor.ini")));
        AppPreferences::initializeAtFirstLaunching();
        AppPreferences::EULA::setLastRevisedVersion(NUVEX_LICENCE_REVISION);
        AppPreferences::synchronize();
        return e;
    }();
    return env;
}

// Seconds from the start of the process to its probe's line; the line read
// goes to `shown`. Negative when the program failed to show a window.
double secondsToExpose(const QString& program, QString& shown, const QString& libraries = {},
                       bool onDisplay = false) {
    QProcess p;
    QProcessEnvironment env = environment();
    if (!libraries.isEmpty()) env.insert(QStringLiteral("LD_LIBRARY_PATH"), libraries);
    if (onDisplay) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    p.start(program, {});
    double seconds = -1;
    while (p.waitForReadyRead(30000)) {
        if (p.canReadLine()) {
            seconds = double(clock.nsecsElapsed()) * 1e-9;
            shown = QString::fromLocal8Bit(p.readLine()).trimmed();
            break;
        }
    }
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(2000);
    }
    return seconds;
}

void timeStart(benchmark::State& state, const QString& program, const QString& expected,
               const QString& libraries = {}, bool onDisplay = false) {
    for (auto _ : state) {
        QString shown;
        const double seconds = secondsToExpose(program, shown, libraries, onDisplay);
        if (seconds < 0 || shown != expected) {
            state.SkipWithError(("no window exposed: " + shown).toStdString().c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_EditorStart(benchmark::State& state) {
    timeStart(state, QStringLiteral(NUVEX_EDITOR_PROGRAM),
              QStringLiteral("exposed TVLayoutWindowController"));
}
BENCHMARK(BM_EditorStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MinimalWidgetsStart(benchmark::State& state) {
    timeStart(state, QStringLiteral(NUVEX_PEER_PROGRAM), QStringLiteral("exposed QMainWindow"));
}
BENCHMARK(BM_MinimalWidgetsStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LeanWidgetsStart(benchmark::State& state) {
    timeStart(state, QStringLiteral(NUVEX_LEAN_PEER_PROGRAM), QStringLiteral("exposed QMainWindow"));
}
BENCHMARK(BM_LeanWidgetsStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BaselineEditorStart(benchmark::State& state, const QString& program) {
    // Its libraries come from its own folder, not from this build's.
    timeStart(state, program, QStringLiteral("exposed TVLayoutWindowController"),
              QFileInfo(program).absolutePath());
}

// Seconds from the start of a program that carries no probe until a window
// made after its start is mapped: its own where no window manager runs, the
// manager's frame round it where one does. The program is ended then.
double secondsToMap(const QString& program, const QStringList& arguments) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return -1;
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True);
    QProcess p;
    QProcessEnvironment env = environment();
    // Its accessibility bridge waits for a session bus the run has none of.
    env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    p.start(program, arguments);
    std::vector<Window> made;
    double seconds = -1;
    while (seconds < 0 && clock.elapsed() < 60000 && p.state() != QProcess::NotRunning) {
        while (seconds < 0 && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify)
                made.push_back(event.xcreatewindow.window);
            else if (event.type == MapNotify &&
                     std::find(made.begin(), made.end(), event.xmap.window) != made.end())
                seconds = double(clock.nsecsElapsed()) * 1e-9;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        if (seconds < 0) poll(&connection, 1, 20);
        p.waitForFinished(0);
    }
    p.kill();
    p.waitForFinished(5000);
    XCloseDisplay(display);
    return seconds;
}

void BM_EditorStartOnDisplay(benchmark::State& state) {
    timeStart(state, QStringLiteral(NUVEX_EDITOR_PROGRAM), QStringLiteral("exposed TVLayoutWindowController"),
              {}, true);
}

void BM_GlabelsStart(benchmark::State& state) {
    for (auto _ : state) {
        const double seconds = secondsToMap(QStringLiteral("glabels-3"), {});
        if (seconds < 0) return state.SkipWithError("glabels-3 mapped no window");
        state.SetIterationTime(seconds);
    }
}

}  // namespace

int main(int argc, char** argv) {
    nuvexbench::CommandLine line(argc, argv,
                                 {"--benchmark_repetitions=15", "--benchmark_enable_random_interleaving=true",
                                  "--benchmark_display_aggregates_only=true"});
    QCoreApplication app(line.argc(), line.argv());
    // The settings are written as this version of the editor leaves them, so
    // its first start takes them as they stand.
    QCoreApplication::setApplicationVersion(QStringLiteral(NUVEX_VERSION));
    environment();
    const QString baseline = qEnvironmentVariable("NUVEX_STARTUP_BASELINE");
    if (!baseline.isEmpty())
        benchmark::RegisterBenchmark("BM_BaselineEditorStart", BM_BaselineEditorStart, baseline)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    // glabels takes seconds to start: fewer turns than the others.
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        benchmark::RegisterBenchmark("BM_EditorStartOnDisplay", BM_EditorStartOnDisplay)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark("BM_GlabelsStart", BM_GlabelsStart)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    return nuvexbench::RunAgainstPeers(
        line.argc(), line.argv(),
        {{"BM_EditorStart/iterations:3/manual_time", "BM_MinimalWidgetsStart/iterations:3/manual_time",
          "editor start / minimal Qt Widgets start", true},
         {"BM_EditorStart/iterations:3/manual_time", "BM_LeanWidgetsStart/iterations:3/manual_time",
          "editor start / minimal Qt Widgets start with deferred icons", true},
         {"BM_BaselineEditorStart/iterations:3/manual_time",
          "BM_MinimalWidgetsStart/iterations:3/manual_time",
          "baseline editor start / minimal Qt Widgets start", true},
         {"BM_EditorStart/iterations:3/manual_time", "BM_BaselineEditorStart/iterations:3/manual_time",
          "editor start / baseline editor start", true},
         {"BM_EditorStartOnDisplay/iterations:3/manual_time", "BM_GlabelsStart/iterations:1/manual_time",
          "editor start on the display / glabels 3 start", true}});
}
