// 1,000 records merged into a label with a linked text and a linked CODE128
// (checked on the last page by a barcode decoder) and printed to the printer emulator as the editor prints
// them (image closures, PNG files, SDK pages, raster stream over TCP), against rendering the same 1,000
// merged print images with the engine API alone.
#include "../MergedLabel.h"
#include "BarcodeTestImage.h"
#include "EmulatedPrinter.h"
#include "PeerComparison.h"
#include "RasterDecoder.h"

#include "AppPreferences.h"
#include "NCWNgx.h"
#include "Print/Images/PrintImageProvider.h"
#include "Printer/PrintParameterConverter.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Both sides run a fixed number of iterations, in rounds, and stand for their
// medians: a minimum time flips a side between one and two iterations of a
// second, and one run of either meets the load of the moment alone.
constexpr int kIterations = 2;
constexpr int kRepetitions = 5;

// The printer emulator runs in this process, but a real printer is a device
// of its own: the print's CPU time is also given without the emulator's
// threads, against the engine's rendering alone. Seconds a label, one a
// repetition.
std::vector<double> sdkCpuLessEmulator, sdkEmulatorCpu, engineCpu;
// Of the print's CPU time, the editor's render thread's.
std::vector<double> printRenderCpu;

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::set<int> threadIds() {
    std::set<int> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(std::stoi(entry.path().filename().string()));
    return ids;
}

// The CPU time the threads have run for so far, from the scheduler's count
// in nanoseconds.
double threadsCpuSeconds(const std::vector<int>& threads) {
    double seconds = 0;
    for (const int id : threads) {
        std::ifstream in("/proc/self/task/" + std::to_string(id) + "/schedstat");
        double nanoseconds = 0;
        if (in >> nanoseconds) seconds += nanoseconds * 1e-9;
    }
    return seconds;
}

// The CPU time the threads of this name have run for so far.
double namedThreadsCpuSeconds(const std::string& name) {
    std::vector<int> named;
    for (const int id : threadIds()) {
        std::ifstream in("/proc/self/task/" + std::to_string(id) + "/comm");
        std::string comm;
        if (std::getline(in, comm) && comm == name) named.push_back(id);
    }
    return threadsCpuSeconds(named);
}

// A printed page as the barcode decoder takes it: black dots on white with a
// margin of white around them (the decoder tries both directions of a code).
nuvex::testing::GreyImage pictureOfPage(const rasterdecode::Page& page) {
    constexpr int quiet = 40;
    nuvex::testing::GreyImage out;
    out.width = page.width + 2 * quiet;
    out.height = page.height() + 2 * quiet;
    out.pixels.assign(size_t(out.width) * size_t(out.height), 255);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, y) == rasterdecode::BLACK)
                out.pixels[size_t(y + quiet) * size_t(out.width) + size_t(x + quiet)] = 0;
    return out;
}

// Runs one job through the facade as the progress sheet does, on a pool
// thread, and returns once its completion has come.
std::optional<PrinterManagerError> printThroughFacade(const QString& printer, const PrintJobParam& job) {
    QEventLoop loop;
    std::optional<PrinterManagerError> result;
    std::atomic<bool> done{false};
    QThreadPool::globalInstance()->start([&] {
        SDKFacade::print(printer, job, [&](PrinterManagerError error) {
            QMetaObject::invokeMethod(&loop, [&, error] {
                result = error;
                done = true;
                loop.quit();
            });
        });
    });
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    if (!done) loop.exec();
    return result;
}

void BM_MergePrintThroughSDK(benchmark::State& state) {
    // The emulator's threads are the ones its making starts.
    const std::set<int> before = threadIds();
    printer_test::EmulatedPrinter emulator;
    std::vector<int> emulatorThreads;
    for (const int id : threadIds())
        if (!before.count(id)) emulatorThreads.push_back(id);
    emulator.start();
    const std::optional<QString> name = emulator.findIdentity();
    if (!name || name->isEmpty()) return state.SkipWithError("the emulator did not answer");
    appbench::MergedLabel label;
    if (!label.make(appbench::scratch().filePath(QStringLiteral("sdk.csv"))))
        return state.SkipWithError("no merged label");
    AppPreferences::Printer::setPrinter(NCWPrinter::HV_2120NWB);
    AppPreferences::Printer::setDriverName(*name);
    const PrintImageProviderParameter request = PrintParameterConverter::createPrintImageProviderParameter(
        *label.document, CorePrintingImageRegion::printableArea);
    const PrintSettings settings = PrintParameterConverter::createPrintSettings(*label.document);
    size_t images = 0;
    // The job gives its files back when the facade lets it go, after its
    // completion: the providers' folders stay until then.
    std::vector<std::shared_ptr<PrintImageProvider>> providers;
    const double cpuStart = processCpuSeconds(), emulatorStart = threadsCpuSeconds(emulatorThreads);
    const double renderStart = namedThreadsCpuSeconds("print render");
    for (auto _ : state) {
        emulator.printer.clearReceived();
        const std::shared_ptr<PrintImageProvider> provider =
            providers.emplace_back(PrintImageProvider::create());
        PrintImageProvider::Closures made = provider->createPrintImageClosures(request);
        images = made.closures.size();
        const PrintJobParam job{std::move(made.closures), provider->createDeleteImageClosure(), settings};
        const std::optional<PrinterManagerError> result = printThroughFacade(*name, job);
        if (!result) return state.SkipWithError("the print did not end");
        if (!(*result == PrinterManagerError::success())) return state.SkipWithError("the print failed");
        // The completion can come before the printer has read the job's last
        // bytes; the next job's start would forget them, the hash miss them.
        if (!emulator.printer.waitUntilConnectionsClosed(10000))
            return state.SkipWithError("the print connection stayed open");
    }
    const double labels = double(state.iterations()) * appbench::kMergedRecords;
    const double emulatorCpu = (threadsCpuSeconds(emulatorThreads) - emulatorStart) / labels;
    sdkEmulatorCpu.push_back(emulatorCpu);
    sdkCpuLessEmulator.push_back((processCpuSeconds() - cpuStart) / labels - emulatorCpu);
    printRenderCpu.push_back((namedThreadsCpuSeconds("print render") - renderStart) / labels);
    emulator.stop();
    QCoreApplication::processEvents();
    const std::vector<std::uint8_t> received = emulator.printer.received();
    // What the printer was sent, as a hash a change of the pipeline must keep.
    const QByteArray hash = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(received.data()), qsizetype(received.size())),
        QCryptographicHash::Sha256);
    std::printf("command stream of %zu bytes, SHA-256 %s\n", received.size(), hash.toHex().constData());
    const rasterdecode::Stream stream = rasterdecode::decode(received);
    if (!stream.ok()) return state.SkipWithError(("the stream does not decode: " + stream.error).c_str());
    if (stream.pages.size() != size_t(appbench::kMergedRecords) || images != stream.pages.size())
        return state.SkipWithError("not every record reached the printer");
    // The last record's code was printed, and printed readable.
    nuvex::testing::DecodeOptions code128;
    code128.formats = "Code128";
    const nuvex::testing::Decoded decoded =
        nuvex::testing::Decode(pictureOfPage(stream.pages.back()), code128);
    if (!decoded.ok || decoded.text != appbench::mergedRecords().back().code)
        return state.SkipWithError(
            ("the last page's code does not read: " + decoded.text + decoded.error).c_str());
    appbench::countMergedLabels(state);
}

void BM_MergeRenderEngineOnly(benchmark::State& state) {
    appbench::MergedLabel label;
    if (!label.make(appbench::scratch().filePath(QStringLiteral("engine.csv"))))
        return state.SkipWithError("no merged label");
    const std::vector<appbench::MergedRecord> records = appbench::mergedRecords();
    NCWNgx& ngx = label.document->ngx();
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        for (const appbench::MergedRecord& r : records) {
            label.text->setText(r.name);
            label.barcode->setData(r.code);
            label.barcode->setLength(int64_t(r.code.size()));
            // The form the print takes too, the one that costs the engine least.
            std::optional<NCWRasterImage> image =
                ngx.getPrintingImageAsDrawn(CorePrintingImageRegion::printableArea);
            if (!image) return state.SkipWithError("the engine gave no image");
            benchmark::DoNotOptimize(image);
        }
    }
    engineCpu.push_back((processCpuSeconds() - cpuStart) / (double(state.iterations()) * appbench::kMergedRecords));
    appbench::countMergedLabels(state);
}
// Each side once a round, the print's round first, then the engine's: the
// two take strict turns, so that a shift in the machine's speed falls on
// both sides' medians rather than on whichever ran through it. CPU time is
// the whole process's: pages render, encode, convert and travel on threads
// of their own.
void RegisterRounds() {
    for (int round = 0; round < kRepetitions; ++round) {
        const std::string suffix = std::string(nuvexbench::kRound) + std::to_string(round);
        for (auto [name, side] : {std::pair{"BM_MergePrintThroughSDK", &BM_MergePrintThroughSDK},
                                  std::pair{"BM_MergeRenderEngineOnly", &BM_MergeRenderEngineOnly}})
            benchmark::RegisterBenchmark((name + suffix).c_str(), side)
                ->MeasureProcessCPUTime()
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(kIterations);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The rounds run in the order they were registered in.
    nuvexbench::CommandLine line(argc, argv, {"--benchmark_enable_random_interleaving=false"});
    appbench::MergeBenchApplication app(line.argc(), line.argv());
    AppPreferences::PrintSettings::setDatabaseMode(AppPreferences::PrintSettings::DatabaseMode::All);
    RegisterRounds();
    const std::string run = "/iterations:" + std::to_string(kIterations) + "/process_time/real_time";
    const int status = nuvexbench::RunAgainstPeers(
        line.argc(), line.argv(),
        {{"BM_MergePrintThroughSDK" + run, "BM_MergeRenderEngineOnly" + run,
          "1,000 merged labels to the emulator / engine rendering alone", false}});
    const double lessEmulator = median(sdkCpuLessEmulator), engine = median(engineCpu);
    const double render = median(printRenderCpu);
    if (lessEmulator > 0 && engine > 0)
        std::printf("1,000 merged labels to the emulator, less the emulator's %.0f ms CPU / engine rendering "
                    "alone: %.2f CPU time (%.0f ms / %.0f ms)\n",
                    median(sdkEmulatorCpu) * 1e6, lessEmulator / engine, lessEmulator * 1e6, engine * 1e6);
    if (lessEmulator > 0)
        std::printf("of which the editor's render thread %.0f ms (renders and page files), the rest %.0f ms\n",
                    render * 1e6, (lessEmulator - render) * 1e6);
    return status;
}
