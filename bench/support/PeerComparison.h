#pragma once
// A benchmark that has a peer measures ours and the peer's on the same inputs
// in one run and prints the ratio; this is that run.
#include <string>
#include <vector>

namespace nuvexbench {

struct PeerPair {
    std::string ours;  // benchmark names as registered
    std::string peer;
    std::string label;  // printed before the ratio, e.g. "ours / zint"
    // The peer times itself (another process, reported as manual time), so
    // only the real times compare.
    bool peerTimesItself = false;
};

// Runs the registered benchmarks with the console reporter, then prints for
// each pair whose two benchmarks both ran "label: R real time, C CPU time".
// Run with repetitions, a benchmark's time is the median of its repetitions.
// Returns main's exit code.
int RunAgainstPeers(int argc, char** argv, const std::vector<PeerPair>& pairs);

}  // namespace nuvexbench
