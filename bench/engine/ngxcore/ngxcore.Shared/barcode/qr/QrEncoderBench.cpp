// Our QR encoder against libqrencode on the same 1,000 inputs of mixed
// content, length and level; prints ours / peer.
#include <benchmark/benchmark.h>
#include <qrencode.h>

#include <cstdio>
#include <map>
#include <utility>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "barcode/qr/QrState.h"
#include "barcode/qr/QrTables.h"

namespace {

struct Input {
    std::string data;
    int level;
};

const std::vector<Input>& Inputs() {
    static const std::vector<Input> inputs = [] {
        std::mt19937 rng(2024);
        const std::string alnum = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
        const std::string text = "abcdefghijklmnopqrstuvwxyz ABCDEFG 0123456789,.-";
        std::vector<Input> out;
        for (int i = 0; i < 1000; ++i) {
            const int length = 1 + static_cast<int>(rng() % (i % 10 == 0 ? 900 : 150));
            std::string s;
            for (int k = 0; k < length; ++k) {
                switch (i % 4) {
                    case 0:
                        s += static_cast<char>('0' + rng() % 10);
                        break;
                    case 1:
                        s += alnum[rng() % alnum.size()];
                        break;
                    case 2:
                        s += text[rng() % text.size()];
                        break;
                    default:
                        s += (k / 12) % 2 ? static_cast<char>('0' + rng() % 10) : text[rng() % 26];
                        break;
                }
            }
            out.push_back({s, static_cast<int>(rng() % 4)});
        }
        return out;
    }();
    return inputs;
}

void Ours(benchmark::State& state) {
    auto st = std::make_unique<ngxcore::qrstate>();
    auto segments = std::make_unique<ngxcore::QrSegments>();
    st->modelNo = ngxcore::kQrModel2;
    for (auto _ : state) {
        for (const Input& in : Inputs()) {
            st->Clvl = in.level;
            ngxcore::auto_conv(*st, *segments, reinterpret_cast<const uint8_t*>(in.data.data()),
                               static_cast<int>(in.data.size()));
            benchmark::DoNotOptimize(ngxcore::qrcode(*st, segments->data(), 0));
        }
    }
}

void Libqrencode(benchmark::State& state) {
    constexpr QRecLevel levels[4] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};
    for (auto _ : state) {
        for (const Input& in : Inputs()) {
            QRcode* code = QRcode_encodeString(in.data.c_str(), 0, levels[in.level], QR_MODE_8, 1);
            benchmark::DoNotOptimize(code);
            QRcode_free(code);
        }
    }
}

BENCHMARK(Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(Libqrencode)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times_[r.benchmark_name()] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
        ConsoleReporter::ReportRuns(runs);
    }
    // Real and CPU time of a benchmark, 0 when it did not run.
    std::pair<double, double> Time(const std::string& name) const {
        auto it = times_.find(name);
        return it == times_.end() ? std::pair<double, double>{0, 0} : it->second;
    }

private:
    std::map<std::string, std::pair<double, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.Time("Ours");
    const auto peer = reporter.Time("Libqrencode");
    if (ours.first > 0 && peer.first > 0 && ours.second > 0 && peer.second > 0)
        std::printf("ours / libqrencode: %.2f real time, %.2f CPU time (below 1 is faster)\n",
                    ours.first / peer.first, ours.second / peer.second);
    benchmark::Shutdown();
    return 0;
}
