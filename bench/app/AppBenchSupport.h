#pragma once
// The start every editor benchmark shares: the application object, a settings
// store of its own and a started engine, then ours against the peers.
#include "PeerComparison.h"

#include "AppPreferences.h"
#include "NCWNgx.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace appbench {

// A folder for the run's files, removed when the program ends.
inline QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

inline int RunEditorBenchmarks(int argc, char** argv, const std::vector<nuvexbench::PeerPair>& pairs) {
    QCoreApplication app(argc, argv);
    AppPreferences::setStoreFile(scratch().filePath(QStringLiteral("prefs.ini")));
    NCWNgx::initializeNGX(1033, "Nuvex Bench");
    return nuvexbench::RunAgainstPeers(argc, argv, pairs);
}

// The same for benchmarks of real widgets (offscreen unless a platform is
// set): repeated, interleaved runs so ours and the peer share the machine's
// moods; setUp runs once the application and the engine are up.
inline int RunWidgetBenchmarks(int argc, char** argv, const std::vector<nuvexbench::PeerPair>& pairs,
                               const std::function<void()>& setUp = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    nuvexbench::CommandLine line(argc, argv,
                                 {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true",
                                  "--benchmark_min_time=0.2", "--benchmark_display_aggregates_only=true"});
    QApplication app(line.argc(), line.argv());
    AppPreferences::setStoreFile(scratch().filePath(QStringLiteral("prefs.ini")));
    AppPreferences::initializeAtFirstLaunching();
    NCWNgx::initializeNGX(1033, "Nuvex Bench");
    if (setUp) setUp();
    return nuvexbench::RunAgainstPeers(line.argc(), line.argv(), pairs);
}

}  // namespace appbench
