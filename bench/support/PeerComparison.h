#pragma once
// A benchmark that has a peer measures ours and the peer's on the same inputs
// in one run and prints the ratio; this is that run.
#include <initializer_list>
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

// A benchmark registered once a round under its name and this with the
// round's number ("BM_Ours/round:2"), a side's round after the other's,
// stands in a pair under its name without it, for the median of its rounds:
// the sides then take strict turns, where repetitions interleaved at random
// may run one side's several in a row.
inline constexpr const char* kRound = "/round:";

// Runs the registered benchmarks with the console reporter, then prints for
// each pair whose two benchmarks both ran "label: R real time, C CPU time".
// Run with repetitions, a benchmark's time is the median of its repetitions.
// Returns main's exit code.
int RunAgainstPeers(int argc, char** argv, const std::vector<PeerPair>& pairs);

// The command line with the benchmark's own flags put before the ones given,
// so a flag given on the command line still has the last word. Lives as long
// as whatever reads its arguments (an application object keeps them).
class CommandLine {
public:
    CommandLine(int argc, char** argv, std::initializer_list<const char*> flags);
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;
    int& argc() { return count_; }
    char** argv() { return args_.data(); }

private:
    std::vector<std::string> flags_;
    std::vector<char*> args_;
    int count_ = 0;
};

}  // namespace nuvexbench
