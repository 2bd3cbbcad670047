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
// which shows what a change did to the start in one run.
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
double secondsToExpose(const QString& program, QString& shown, const QString& libraries = {}) {
    QProcess p;
    QProcessEnvironment env = environment();
    if (!libraries.isEmpty()) env.insert(QStringLiteral("LD_LIBRARY_PATH"), libraries);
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
               const QString& libraries = {}) {
    for (auto _ : state) {
        QString shown;
        const double seconds = secondsToExpose(program, shown, libraries);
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
    timeStart(state, program, QStringLiteral("exposed TVLayoutWindowController"), QFileInfo(program).absolutePath());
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
    return nuvexbench::RunAgainstPeers(
        line.argc(), line.argv(),
        {{"BM_EditorStart/iterations:3/manual_time", "BM_MinimalWidgetsStart/iterations:3/manual_time",
          "editor start / minimal Qt Widgets start", true},
         {"BM_EditorStart/iterations:3/manual_time", "BM_LeanWidgetsStart/iterations:3/manual_time",
          "editor start / minimal Qt Widgets start with deferred icons", true},
         {"BM_BaselineEditorStart/iterations:3/manual_time", "BM_MinimalWidgetsStart/iterations:3/manual_time",
          "baseline editor start / minimal Qt Widgets start", true},
         {"BM_EditorStart/iterations:3/manual_time", "BM_BaselineEditorStart/iterations:3/manual_time",
          "editor start / baseline editor start", true}});
}
