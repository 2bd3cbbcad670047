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
    std::vector<char*> args{argv[0]};
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char minTime[] = "--benchmark_min_time=0.2";
    static char aggregatesOnly[] = "--benchmark_display_aggregates_only=true";
    args.insert(args.end(), {repetitions, interleave, minTime, aggregatesOnly});
    args.insert(args.end(), argv + 1, argv + argc);
    args.push_back(nullptr);
    int count = static_cast<int>(args.size() - 1);
    QApplication app(count, args.data());
    AppPreferences::setStoreFile(scratch().filePath(QStringLiteral("prefs.ini")));
    AppPreferences::initializeAtFirstLaunching();
    NCWNgx::initializeNGX(1033, "Nuvex Bench");
    if (setUp) setUp();
    return nuvexbench::RunAgainstPeers(count, args.data(), pairs);
}

}  // namespace appbench
