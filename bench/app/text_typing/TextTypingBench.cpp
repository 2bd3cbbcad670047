// A text of 5,000 characters typed key by key as a user types it: Text is
// pressed on a new label of the default medium, each key goes to the editor's
// canvas, and the window is drawn after each key; a second window beside the
// first does the same. Once in the default frame mode and once with the text's
// height following the input. The peer is Qt's plain text editor typing the
// same keys in a window of its own.
//
// Each case runs in a fresh process of its own (this program again), so that
// one case's caches and freed heap do not hide the next one's memory. Printed:
// the growth of the peak resident memory over the empty label, in MB, for each
// window, and the time a key takes at 100 and at 5,000 characters.
#include "../AppBenchSupport.h"

#include "Document/DocumentController.h"
#include "LabelObjectSettings/TVFontSettingViewController.h"
#include "LargeBlockMemory.h"
#include "MainWindow/MainWindowController.h"
#include "Object/NCWText.h"
#include "ProcessMemory.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace {

constexpr int kCharacters = 5000;
// The phrase typed over and over: 38 characters.
constexpr const char kPhrase[] = "Labels print sharp and clear on tape. ";
static_assert(sizeof(kPhrase) - 1 == 38);
constexpr const char* kChild = "--typing-child=";

char keyAt(int i) { return kPhrase[i % (sizeof(kPhrase) - 1)]; }

std::string typedText() {
    std::string s;
    for (int i = 0; i < kCharacters; ++i) s += keyAt(i);
    return s;
}

struct Typing {
    double growthMB = 0;
    double keyUsAt100 = 0, keyUsAt5000 = 0;
};

// Types the text into target key by key, drawing after each, and measures
// the peak over the resident size it started from. settle runs after the
// first key (a box ticked, say); check says whether the text arrived.
std::optional<Typing> typeInto(QWidget& target, QWidget& drawn, const std::function<void()>& settle,
                               const std::function<bool()>& check) {
    QCoreApplication::processEvents();
    nuvexbench::ResetPeak();
    const double before = nuvexbench::StatusKiB("VmRSS");
    double at100 = 0, at5000 = 0;
    for (int i = 0; i < kCharacters; ++i) {
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(&target, keyAt(i));
        drawn.repaint();
        QCoreApplication::processEvents();
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        // The 20 keys that bring the text to 100 and to 5,000 characters.
        if (i >= 80 && i < 100) at100 += us / 20;
        if (i >= kCharacters - 20) at5000 += us / 20;
        if (i == 0 && settle) settle();
    }
    QTest::keyClick(&target, Qt::Key_Escape);
    drawn.repaint();
    // What the editor does a moment after the last key counts too.
    QTest::qWait(2500);
    if (!check()) return std::nullopt;
    return Typing{(nuvexbench::StatusKiB("VmHWM") - before) / 1024, at100, at5000};
}

// One window of the editor over a new label, shown and drawn.
struct EditorWindow {
    EditorWindow() {
        document = DocumentController::shared().newDocument();
        window.setDocument(document);
        window.resize(1280, 860);
        window.show();
        QCoreApplication::processEvents();
        window.repaint();
    }
    MainWindowController window;
    NGXDocument* document = nullptr;
};

std::optional<Typing> typeIntoEditor(EditorWindow& w, bool heightFollows) {
    NGXView* view = w.window.editingView();
    if (!view) return std::nullopt;
    std::shared_ptr<NCWText> text;
    auto settle = [&] {
        if (w.document->selectedObjects().size() == 1)
            text = std::dynamic_pointer_cast<NCWText>(w.document->selectedObjects().front());
        if (!heightFollows) return;
        if (auto* panel = w.window.findChild<TVFontSettingViewController*>())
            if (!panel->adjustHeightCheck->isChecked()) panel->adjustHeightCheck->click();
        QCoreApplication::processEvents();
        // The box ends the editing; the user clicks back behind the last
        // character (a key typed into a text that is only selected would
        // replace it).
        if (text) view->startTextEdit(text, text->charCount());
    };
    w.window.addTextObject(nullptr);
    view->repaint();
    const std::string expected = typedText();
    return typeInto(*view, *view, settle, [&] {
        if (!text || text->text() != expected) return false;
        return !heightFollows || text->control() == NCWTextControl::FREE ||
               text->control() == NCWTextControl::LONGTEXT;
    });
}

// The child: both windows of one case; prints "growth1 growth2 us100 us5000".
int runChild(const std::string& which) {
    keepLargeBlocksInHeap();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "bench_app_text_typing";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    AppPreferences::setStoreFile(appbench::scratch().filePath(QStringLiteral("prefs.ini")));
    AppPreferences::initializeAtFirstLaunching();
    NCWNgx::initializeNGX(1033, "Nuvex Bench");
    std::optional<Typing> first, second;
    if (which == "peer") {
        const QString expected = QString::fromStdString(typedText());
        auto peer = [&]() -> std::optional<Typing> {
            auto* edit = new QPlainTextEdit;
            QMainWindow* window = new QMainWindow;
            window->setCentralWidget(edit);
            window->resize(1280, 860);
            window->show();
            QCoreApplication::processEvents();
            return typeInto(*edit, *window, {}, [&] { return edit->toPlainText() == expected; });
        };
        first = peer();
        second = peer();
    } else {
        const bool height = which == "height";
        EditorWindow a;
        first = typeIntoEditor(a, height);
        EditorWindow b;
        second = typeIntoEditor(b, height);
    }
    if (!first || !second) return 1;
    // The engine reports refusals on the same output: the figures have a line of their own.
    std::printf("\ntyping %.1f %.1f %.1f %.1f\n", first->growthMB, second->growthMB, first->keyUsAt100,
                first->keyUsAt5000);
    return 0;
}

struct CaseResult {
    double growth1 = 0, growth2 = 0, us100 = 0, us5000 = 0;
};
std::map<std::string, CaseResult>& results() {
    static std::map<std::string, CaseResult> r;
    return r;
}

std::optional<CaseResult> runCase(const std::string& which) {
    std::error_code ec;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    const std::string command = "'" + self + "' " + kChild + which + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    CaseResult r;
    int read = 0;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe))
        if (std::strncmp(line, "typing ", 7) == 0)
            read = std::sscanf(line + 7, "%lf %lf %lf %lf", &r.growth1, &r.growth2, &r.us100, &r.us5000);
    if (pclose(pipe) != 0 || read != 4) return std::nullopt;
    return r;
}

void typingCase(benchmark::State& state, const std::string& which) {
    for (auto _ : state) {
        const std::optional<CaseResult> r = runCase(which);
        if (!r) return state.SkipWithError("the typing process failed or the text did not arrive");
        results()[which] = *r;
        state.SetIterationTime(r->us5000 / 1e6);
    }
    const CaseResult& r = results()[which];
    state.counters["growth_MB"] = r.growth1;
    state.counters["second_window_growth_MB"] = r.growth2;
    state.counters["key_us_at_100"] = r.us100;
    state.counters["key_us_at_5000"] = r.us5000;
}

void BM_EditorTypingDefaultFrame(benchmark::State& state) { typingCase(state, "default"); }
void BM_EditorTypingHeightFollows(benchmark::State& state) { typingCase(state, "height"); }
void BM_PlainTextEditTyping(benchmark::State& state) { typingCase(state, "peer"); }
BENCHMARK(BM_EditorTypingDefaultFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorTypingHeightFollows)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainTextEditTyping)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]).rfind(kChild, 0) == 0)
        return runChild(std::string(argv[1]).substr(std::string(kChild).size()));
    const int rc = nuvexbench::RunAgainstPeers(
        argc, argv,
        {{"BM_EditorTypingDefaultFrame/iterations:1/manual_time", "BM_PlainTextEditTyping/iterations:1/manual_time",
          "key at 5,000 characters, default frame / plain text editor", true},
         {"BM_EditorTypingHeightFollows/iterations:1/manual_time", "BM_PlainTextEditTyping/iterations:1/manual_time",
          "key at 5,000 characters, height follows / plain text editor", true}});
    const auto peer = results().find("peer");
    for (const auto& [which, r] : results()) {
        std::printf("%s: peak memory growth %.1f MB (second window %.1f MB), a key %.0f us at 100 and %.0f us at "
                    "5,000 characters",
                    which.c_str(), r.growth1, r.growth2, r.us100, r.us5000);
        if (which != "peer" && peer != results().end() && peer->second.us100 > 0)
            std::printf("; key / plain text editor %.2f at 100, %.2f at 5,000", r.us100 / peer->second.us100,
                        r.us5000 / peer->second.us5000);
        std::printf("\n");
    }
    return rc;
}
