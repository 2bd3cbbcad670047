// The peak resident memory of opening a label of 5,000 objects as a user
// opens it: the editor started on the file, up to its document window shown
// and drawn (the expose probe then quits it), against glabels-3-batch opening
// a glabels document of the same texts, rectangles and Code 128 barcodes at
// the same places. Each side is a fresh process of its own, with empty
// configuration, data and cache folders.
#include "../AppBenchSupport.h"

#include "AppInformation.h"
#include "InsertedLabel.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {

constexpr int kObjects = 5000;

std::string scratchPath(const char* name) { return appbench::scratch().filePath(QString::fromLatin1(name)).toStdString(); }

// The label, and its twin for glabels, made once.
struct Labels {
    std::string ngx, glabels;
};
const std::optional<Labels>& labels() {
    static const std::optional<Labels> made = []() -> std::optional<Labels> {
        Labels l{scratchPath("label.ngx"), scratchPath("label.glabels")};
        NCWNgx doc(NCWPrinter::HV_620W);
        for (int i = 0; i < kObjects; ++i)
            if (!nuvexbench::InsertObject(doc.sheet().objectManager(), i)) return std::nullopt;
        if (doc.save(l.ngx) != NCWError::NoError || !nuvexbench::WriteGlabelsFile(doc, l.glabels)) return std::nullopt;
        return l;
    }();
    return made;
}

// The editor's environment of the run: folders of its own, the licence
// accepted, no display needed, and the probe that quits once a window shows.
void prepareEditorEnvironment() {
    // The settings are written as this version of the editor leaves them, so
    // its first start takes them as they stand.
    QCoreApplication::setApplicationVersion(QStringLiteral(NUVEX_VERSION));
    const QDir root(appbench::scratch().path());
    for (const auto& [folder, variable] : {std::pair{"config", "XDG_CONFIG_HOME"}, std::pair{"data", "XDG_DATA_HOME"},
                                            std::pair{"cache", "XDG_CACHE_HOME"}}) {
        root.mkpath(QString::fromLatin1(folder));
        setenv(variable, root.filePath(QString::fromLatin1(folder)).toLocal8Bit().constData(), 1);
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("NUVEX_EXPOSE_PROBE", "1", 1);
    unsetenv("NUVEX_TEST_HOST");
    AppPreferences::setStoreFile(root.filePath(QStringLiteral("config/Nuvex/Nuvex Editor.ini")));
    AppPreferences::initializeAtFirstLaunching();
    AppPreferences::EULA::setLastRevisedVersion(NUVEX_LICENCE_REVISION);
    AppPreferences::synchronize();
}

std::optional<double> g_editorPeak, g_glabelsPeak;

void BM_EditorOpenPeakMemory(benchmark::State& state) {
    const auto& l = labels();
    if (!l) return state.SkipWithError("no label");
    prepareEditorEnvironment();
    const std::string shown = scratchPath("shown");
    for (auto _ : state) {
        const std::optional<long> kib =
            nuvexbench::PeakKiBOf({NUVEX_EDITOR_PROGRAM, l->ngx}, appbench::scratch().path().toStdString(), shown);
        if (!kib) return state.SkipWithError("the editor failed");
        // The label's own window, not the chooser or an alert.
        std::ifstream in(shown);
        std::string line;
        std::getline(in, line);
        if (line != "exposed MainWindowController") return state.SkipWithError(("shown: " + line).c_str());
        g_editorPeak = static_cast<double>(*kib);
    }
    state.counters["peak_KiB"] = g_editorPeak.value_or(0);
}
BENCHMARK(BM_EditorOpenPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GlabelsOpenPeakMemory(benchmark::State& state) {
    const auto& l = labels();
    if (!l) return state.SkipWithError("no label");
    const std::string pdf = scratchPath("glabels.pdf");
    for (auto _ : state) {
        const std::optional<long> kib =
            nuvexbench::PeakKiBOf({"/usr/bin/glabels-3-batch", "-o", pdf, l->glabels}, appbench::scratch().path().toStdString());
        if (!kib) return state.SkipWithError("glabels-3-batch failed");
        g_glabelsPeak = static_cast<double>(*kib);
    }
    std::ifstream made(pdf, std::ios::binary | std::ios::ate);
    if (!made || made.tellg() <= 0) return state.SkipWithError("glabels wrote no PDF");
    state.counters["peak_KiB"] = g_glabelsPeak.value_or(0);
}
BENCHMARK(BM_GlabelsOpenPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const int rc = appbench::RunEditorBenchmarks(argc, argv, {});
    if (g_editorPeak && g_glabelsPeak && *g_glabelsPeak > 0)
        std::printf("open a label of %d objects in the editor, peak memory / glabels-3-batch: %.2f (%.0f KiB / %.0f "
                    "KiB)\n",
                    kObjects, *g_editorPeak / *g_glabelsPeak, *g_editorPeak, *g_glabelsPeak);
    return rc;
}
