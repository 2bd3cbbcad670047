#pragma once
// The start every editor benchmark shares: the application object, a settings
// store of its own and a started engine, then ours against the peers.
#include "PeerComparison.h"

#include "AppPreferences.h"
#include "NCWNgx.h"

#include <QCoreApplication>
#include <QTemporaryDir>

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

}  // namespace appbench
