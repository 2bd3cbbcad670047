/*
 * Runs the registered benchmarks through a console reporter that also files their times by name,
 * then prints a ratio for each pair from what was filed. A run is kept as a plain time, as the
 * median the library reports, or as one round among several, and a lookup takes the first of
 * median, rounds and plain time that exists. Lookups go by exact name, so a name that matches
 * nothing reads as zero and its pair prints no ratio. The command line helper is separate and
 * builds an argument vector that must outlive its readers.
 */
#include "PeerComparison.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

namespace nuvexbench {

namespace {

// Sorts its own copy, so the caller's list keeps its order. An even count averages the two middle
// values: {4, 1, 3, 2} gives 2.5. The list must not be empty.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration) {
                const std::string name = r.benchmark_name();
                // Adjusted times are in the benchmark's own time unit, so both sides of a pair
                // must use the same unit for their ratio to mean anything.
                times_[name] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
                // One round of a benchmark registered once a round.
                if (const size_t at = name.find(kRound); at != std::string::npos) {
                    const size_t end = name.find('/', at + 1);
                    // Cuts out the round but keeps what follows it: "BM_Ours/round:2/real_time" is
                    // filed under "BM_Ours/real_time".
                    auto& round = rounds_[name.substr(0, at) + (end == std::string::npos ? "" : name.substr(end))];
                    round.first.push_back(r.GetAdjustedRealTime());
                    round.second.push_back(r.GetAdjustedCPUTime());
                }
            } else if (r.aggregate_name == "median") {
                // The run name leaves out the "_median" suffix, so a lookup finds the median under
                // the registered name.
                medians_[r.run_name.str()] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
            }
            // What a benchmark reports of the text it fitted, beside its time.
            if (const auto point = r.counters.find("point");
                point != r.counters.end() && (r.run_type == Run::RT_Iteration || r.aggregate_name == "median"))
                points_[r.run_type == Run::RT_Iteration ? r.benchmark_name() : r.run_name.str()] = point->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Real and CPU time of a benchmark, 0 when it did not run. With
    // repetitions, or rounds, the median stands for them: interleaved with
    // the peer's, they see the same load on a shared machine, where one run
    // each does not.
    std::pair<double, double> Time(const std::string& name) const {
        if (auto m = medians_.find(name); m != medians_.end()) return m->second;
        if (auto r = rounds_.find(name); r != rounds_.end())
            return {Median(r->second.first), Median(r->second.second)};
        auto it = times_.find(name);
        return it == times_.end() ? std::pair<double, double>{0, 0} : it->second;
    }

private:
    std::map<std::string, std::pair<double, double>> times_;
    std::map<std::string, std::pair<double, double>> medians_;
    std::map<std::string, std::pair<std::vector<double>, std::vector<double>>> rounds_;

public:
    // The size a benchmark's text was fitted at (tenths of a point), 0 when
    // it reports none.
    double Point(const std::string& name) const {
        const auto it = points_.find(name);
        return it == points_.end() ? 0 : double(it->second);
    }

private:
    std::map<std::string, double> points_;
};

}  // namespace

int RunAgainstPeers(int argc, char** argv, const std::vector<PeerPair>& pairs) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const PeerPair& p : pairs) {
        const auto ours = reporter.Time(p.ours);
        const auto peer = reporter.Time(p.peer);
        if (p.peerTimesItself) {
            // Zero means the benchmark did not run, and the test also keeps the division off a
            // zero peer time.
            if (ours.first > 0 && peer.first > 0)
                std::printf("%s: %.2f real time (below 1 is faster)\n", p.label.c_str(), ours.first / peer.first);
            continue;
        }
        if (ours.first > 0 && peer.first > 0 && ours.second > 0 && peer.second > 0) {
            std::printf("%s: %.2f real time, %.2f CPU time (below 1 is faster)", p.label.c_str(),
                        ours.first / peer.first, ours.second / peer.second);
            const double ourPoint = reporter.Point(p.ours), peerPoint = reporter.Point(p.peer);
            if (ourPoint > 0 && peerPoint > 0)
                std::printf(", fitted at %.1f pt / %.1f pt", ourPoint / 10, peerPoint / 10);
            std::printf("\n");
        }
    }
    benchmark::Shutdown();
    return 0;
}

CommandLine::CommandLine(int argc, char** argv, std::initializer_list<const char*> flags)
    : flags_(flags.begin(), flags.end()) {
    // args_ points into the strings of flags_, so flags_ has to be complete before the first
    // pointer is taken and must not change afterwards.
    args_.push_back(argv[0]);
    for (std::string& flag : flags_) args_.push_back(flag.data());
    args_.insert(args_.end(), argv + 1, argv + argc);
    // Counted before the closing null goes in, as argv[argc] is null by convention: a program
    // name, one flag and two arguments count 4.
    count_ = static_cast<int>(args_.size());
    args_.push_back(nullptr);
}

}  // namespace nuvexbench
