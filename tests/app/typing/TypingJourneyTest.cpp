// A new user typing into Nuvex Editor on a real X server: Xvfb, the openbox
// window manager and key and pointer events sent through XTest by xdotool
// (keysym-based, so characters without a key on the keyboard arrive as the
// X server's own key events on a remapped key). What the user made is read
// back from the saved label (xmllint XPath over every run) and from grabs of
// the window. Without an X server, a window manager or the tools the test
// skips and says which one is missing.
#include <gtest/gtest.h>

#include "NCWNgx.h"
#include "NgxCoreManager.h"
#include "PrinterTestState.h"
#include "RegistryTestState.h"
#include "fonts/NxSystemFontsFC.h"
#include "printer/sheet/LaySheet.h"
#include "text/TextObj.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string TypingShellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

bool TypingHasTool(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// The pixels of a window grab (binary PPM from ImageMagick's import).
struct TypingGrab {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    int Grey(int x, int y) const {
        const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return (rgb[at] + rgb[at + 1] + rgb[at + 2]) / 3;
    }
    bool Blueish(int x, int y) const {
        const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return rgb[at + 2] > rgb[at] + 40;
    }
};

// One run of the saved label's text.
struct TypingRun {
    int length = 0;
    std::string size;  // as stored, "16pt"
    int weight = 0;
};

// The driver: an X server, a window manager and the editor, each started
// here and ended by its process id.
class TypingDesk {
public:
    ~TypingDesk() { Stop(); }

    // Empty when everything is up; otherwise why not.
    std::string Start() {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xmodmap", "import", "xclip", "xmllint", "python3"})
            if (!TypingHasTool(tool)) return std::string("no ") + tool + " on this machine";
        root_ = fs::temp_directory_path() / ("nuvex-typing-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "home/.config/Nuvex");
        fs::create_directories(root_ / "run");
        fs::permissions(root_ / "run", fs::perms::owner_all);
        fs::create_directories(root_ / "tmp");
        fs::permissions(root_ / "tmp", fs::perms::owner_all);
        // The server picks a free display itself and names it on a pipe, so
        // journeys running side by side never share one.
        int names[2];
        if (pipe(names) != 0) return "no pipe for the X server's display name";
        xvfb_ = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-noreset"},
                      names[1]);
        close(names[1]);
        std::string number;
        for (char c; number.size() < 8;) {
            pollfd wait{names[0], POLLIN, 0};
            if (poll(&wait, 1, 10000) <= 0 || read(names[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(names[0]);
        if (number.empty()) return "the X server did not start";
        display_ = ":" + number;
        bool up = false;
        for (int i = 0; i < 100 && !up; ++i) {
            std::this_thread::sleep_for(100ms);
            up = Run("xdotool getdisplaygeometry >/dev/null 2>&1") == 0;
        }
        if (!up) return "the X server " + display_ + " did not start";
        openbox_ = Spawn({"openbox"});
        std::this_thread::sleep_for(700ms);
        std::istringstream spare(Output("xmodmap -pke | awk 'NF == 3 && $2 > 8 { print $2 }'"));
        for (std::string key; spare >> key;) spareKeys_.push_back(key);
        if (spareKeys_.size() < 12) return "the keymap has no spare keys for typing other scripts";
        return "";
    }

    // A new editor with a fresh home, started as a new user meets it: the
    // licence is read to its end and agreed to, and a new label is chosen.
    // Empty when its window is up.
    std::string Launch() {
        Quit();
        saved_.clear();
        fs::remove_all(root_ / "home");
        fs::create_directories(root_ / "home");
        app_ = Spawn({NUVEX_EDITOR_PATH});
        for (int i = 0; i < 300 && window_.empty(); ++i) {
            std::this_thread::sleep_for(100ms);
            if (const std::string licence = VisibleWindow("^End User License"); !licence.empty()) {
                Run("xdotool windowactivate --sync " + licence + " mousemove --window " + licence +
                    " 300 250 click --repeat 60 --delay 15 5");
                std::this_thread::sleep_for(500ms);
                Run("xdotool mousemove --window " + licence + " 548 496 click 1");
                std::this_thread::sleep_for(1s);
            } else if (const std::string chooser = VisibleWindow("^Choose a Layout"); !chooser.empty()) {
                Run("xdotool windowactivate --sync " + chooser + " mousemove --window " + chooser +
                    " 97 128 click 1");
                std::this_thread::sleep_for(1s);
            }
            window_ = VisibleWindow("^Untitled");
        }
        if (window_.empty()) {
            std::ifstream log(root_ / "children.log");
            std::stringstream text;
            text << log.rdbuf();
            return "the editor's window did not appear; windows: " +
                   Output("for w in $(xdotool search --name . 2>/dev/null); do xdotool getwindowname $w; done") +
                   "; its output: " + text.str().substr(0, 2000) + " pid " + std::to_string(app_) +
                   (app_ > 0 && kill(app_, 0) == 0 ? " running" : " gone");
        }
        Run("xdotool windowactivate --sync " + window_ + " windowmove --sync " + window_ +
            " 0 0 windowsize --sync " + window_ + " 1280 860");
        std::this_thread::sleep_for(1s);
        return "";
    }

    void Quit() {
        End(app_);
        window_.clear();
    }

    void Stop() {
        End(clip_);
        Quit();
        End(openbox_);
        End(xvfb_);
        if (!root_.empty()) fs::remove_all(root_);
    }

    // Input, in the window's own coordinates.
    void Click(int x, int y, int count = 1) {
        Run("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) +
            " click --repeat " + std::to_string(count) + " --delay 90 1");
        std::this_thread::sleep_for(400ms);
    }
    // A click at a place of the screen, for pop-ups of their own.
    void ClickScreen(int x, int y) {
        Run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
        std::this_thread::sleep_for(800ms);
    }
    void Key(const std::string& keys) {
        Run("xdotool key --delay 80 " + keys);
        std::this_thread::sleep_for(300ms);
    }
    // Characters the keyboard has no key for get keys of their own first:
    // xdotool would map one key per character on the fly and undo it at
    // once, and a client reading the key after the undo loses the
    // character. So the spare keys of the keymap carry the string's
    // characters before xdotool sends them as ordinary key events.
    void Type(const std::string& utf8, int delayMs = 120) {
        std::vector<std::string> codes;
        for (size_t i = 0; i < utf8.size();) {
            const unsigned char lead = static_cast<unsigned char>(utf8[i]);
            const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            if (n > 1) {
                char32_t c = lead & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
                for (size_t k = 1; k < n && i + k < utf8.size(); ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
                char name[16];
                std::snprintf(name, sizeof name, "U%04X", unsigned(c));
                if (std::find(codes.begin(), codes.end(), name) == codes.end()) codes.push_back(name);
            }
            i += n;
        }
        if (!codes.empty() && codes.size() <= spareKeys_.size()) {
            std::string map = "xmodmap";
            for (size_t k = 0; k < codes.size(); ++k)
                map += " -e " + TypingShellQuote("keycode " + spareKeys_[k] + " = " + codes[k] + " " + codes[k]);
            Run(map);
            std::this_thread::sleep_for(400ms);
        }
        Run("xdotool type --delay " + std::to_string(delayMs) + " -- " + TypingShellQuote(utf8));
        std::this_thread::sleep_for(500ms);
    }
    // Key sequences of the compose input method, keysyms as xdotool names
    // them ("dead_acute e"); the dead and compose keys get spare keys first.
    void Compose(const std::string& keysyms) {
        const size_t n = spareKeys_.size();
        Run("xmodmap -e " + TypingShellQuote("keycode " + spareKeys_[n - 1] + " = dead_acute dead_acute") + " -e " +
            TypingShellQuote("keycode " + spareKeys_[n - 2] + " = Multi_key Multi_key"));
        std::this_thread::sleep_for(400ms);
        Run("xdotool key --delay 120 " + keysyms);
        std::this_thread::sleep_for(500ms);
    }
    const std::string& SavedPath() const { return saved_; }
    // text/plain on the clipboard, offered by another program.
    void OfferClipboard(const std::string& utf8) {
        End(clip_);
        const fs::path file = root_ / "clip.txt";
        std::ofstream(file, std::ios::binary) << utf8;
        clip_ = Spawn({"xclip", "-quiet", "-selection", "clipboard", "-t", "text/plain", "-i", file.string()});
        std::this_thread::sleep_for(500ms);
    }

    TypingGrab Grab() {
        TypingGrab g;
        const fs::path file = root_ / "grab.ppm";
        fs::remove(file);
        if (Run("import -window " + window_ + " -depth 8 ppm:" + TypingShellQuote(file.string())) != 0)
            std::fprintf(stderr, "grab of window %s failed: %s\n", window_.c_str(),
                         Output("import -window " + window_ + " ppm:/dev/null 2>&1").c_str());
        std::ifstream in(file, std::ios::binary);
        std::string magic;
        int max = 0;
        in >> magic >> g.width >> g.height >> max;
        in.get();
        // A grey window comes as a grey map.
        if ((magic != "P6" && magic != "P5") || max != 255 || g.width <= 0 || g.height <= 0) return {};
        const size_t pixels = size_t(g.width) * size_t(g.height);
        g.rgb.resize(pixels * 3);
        if (magic == "P6") {
            in.read(reinterpret_cast<char*>(g.rgb.data()), std::streamsize(g.rgb.size()));
        } else {
            std::vector<uint8_t> grey(pixels);
            in.read(reinterpret_cast<char*>(grey.data()), std::streamsize(grey.size()));
            for (size_t i = 0; i < pixels; ++i) g.rgb[3 * i] = g.rgb[3 * i + 1] = g.rgb[3 * i + 2] = grey[i];
        }
        if (!in) return {};
        if (const char* keep = std::getenv("NUVEX_SCREENSHOT_DIR"))
            Run("import -window " + window_ + " " + TypingShellQuote(std::string(keep) + "/typing-" +
                                                                      std::to_string(++grabs_) + ".png"));
        return g;
    }

    // Saves the label (the dialog the first time) and reads every run of it.
    std::optional<std::vector<TypingRun>> SaveAndReadRuns(const std::string& name) {
        const fs::path file = root_ / (name + ".ngx");
        const bool first = saved_.empty();
        if (first) saved_ = file.string();
        fs::remove(saved_);
        Key("ctrl+s");
        if (first) {
            std::this_thread::sleep_for(1200ms);
            Type(saved_, 20);
            Key("Return");
        }
        for (int i = 0; i < 50 && !fs::exists(saved_); ++i) std::this_thread::sleep_for(100ms);
        std::this_thread::sleep_for(500ms);
        if (!fs::exists(saved_)) return std::nullopt;
        const fs::path out = root_ / ("unzipped-" + name);
        fs::remove_all(out);
        if (Run("python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' " +
                TypingShellQuote(saved_) + " " + TypingShellQuote(out.string())) != 0)
            return std::nullopt;
        label_ = (out / "label.xml").string();
        const int count = std::atoi(XPath("count(//*[local-name()='stringItem'])").c_str());
        std::vector<TypingRun> runs;
        for (int i = 1; i <= count; ++i) {
            const std::string item = "(//*[local-name()='stringItem'])[" + std::to_string(i) + "]";
            TypingRun r;
            r.length = std::atoi(XPath("string(" + item + "/@charLen)").c_str());
            r.size = XPath("string(" + item + "/*[local-name()='nxFontInfo']/*[local-name()='fontExt']/@size)");
            r.weight = std::atoi(
                XPath("string(" + item + "/*[local-name()='nxFontInfo']/*[local-name()='logFont']/@weight)").c_str());
            runs.push_back(r);
        }
        return runs;
    }

    std::string XPath(const std::string& expression) {
        std::string s = Output("xmllint --xpath " + TypingShellQuote(expression) + " " + TypingShellQuote(label_) +
                               " 2>/dev/null");
        while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
        return s;
    }

private:
    // A child with the desk's environment; `fd3` becomes its descriptor 3.
    pid_t Spawn(const std::vector<std::string>& args, int fd3 = -1) {
        std::vector<std::string> env = {"DISPLAY=" + display_, "HOME=" + (root_ / "home").string(),
                                        "XDG_RUNTIME_DIR=" + (root_ / "run").string(),
                                        // A temporary folder of the desk's own: the editor's
                                        // snapshots there meet no other program's clean-up, and
                                        // its start's clean-up meets no other program's folders.
                                        "TMPDIR=" + (root_ / "tmp").string(), "QT_QPA_PLATFORM=xcb",
                                        // Dead keys and the compose key go through Qt's compose
                                        // input method, which commits what they compose.
                                        "QT_IM_MODULE=compose",
                                        "LANG=C.UTF-8", std::string("PATH=") + (std::getenv("PATH") ?: "/usr/bin:/bin")};
        std::vector<char*> argv, envp;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = (root_ / "children.log").string();
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd3 >= 0) posix_spawn_file_actions_adddup2(&actions, fd3, 3);
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    static void End(pid_t& pid) {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        for (int i = 0; i < 30; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = 0;
                return;
            }
            std::this_thread::sleep_for(100ms);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = 0;
    }
    int Run(const std::string& command) {
        return std::system(("DISPLAY=" + display_ + " timeout 30 sh -c " + TypingShellQuote(command)).c_str());
    }
    std::string Output(const std::string& command) {
        std::string out;
        FILE* p = popen(("DISPLAY=" + display_ + " timeout 30 sh -c " + TypingShellQuote(command)).c_str(), "r");
        if (!p) return out;
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        pclose(p);
        return out;
    }
    static std::string FirstLine(const std::string& s) { return s.substr(0, s.find('\n')); }
    std::string VisibleWindow(const std::string& title) {
        return FirstLine(Output("xdotool search --onlyvisible --name " + TypingShellQuote(title) + " 2>/dev/null"));
    }

    fs::path root_;
    std::string display_, window_, saved_, label_;
    pid_t xvfb_ = 0, openbox_ = 0, app_ = 0, clip_ = 0;
    int grabs_ = 0;
    std::vector<std::string> spareKeys_;
};

// Where the editor's window puts things at 1280 x 860 (the first text of a
// new label, its text panel, the table pop-up).
constexpr int kToolText[] = {175, 50}, kToolTable[] = {385, 50};
constexpr int kBold[] = {1051, 253}, kSizeBox[] = {1118, 223}, kCentre[] = {1061, 371};
constexpr int kFitWidth[] = {1016, 581}, kVertical[] = {1199, 426};
constexpr int kFirstTextEnd[] = {510, 201}, kFirstTextStart[] = {322, 200};
constexpr int kTableTwoByTwoOnScreen[] = {584, 156}, kFirstCell[] = {392, 208};
constexpr int kOutsideLabel[] = {700, 450};
// The label's first object lies within this part of the canvas.
constexpr int kBoxLeft = 312, kBoxTop = 180, kBoxRight = 990, kBoxBottom = 300;

// Heights of the bands of dark rows in the box: one a line of text.
std::vector<int> TypingInkBands(const TypingGrab& g) {
    std::vector<int> bands;
    int start = -1;
    // Only inside the selected text's frame (its blue handles stand out
    // about five pixels beyond it): the label's own edges are no text.
    int left = kBoxRight, right = kBoxLeft;
    for (int y = kBoxTop; y <= kBoxBottom && y < g.height; ++y)
        for (int x = kBoxLeft; x < kBoxRight && x < g.width; ++x)
            if (g.Blueish(x, y)) left = std::min(left, x), right = std::max(right, x);
    if (right - left > 12)
        left += 5, right -= 5;
    else
        left = kBoxLeft, right = kBoxRight;
    for (int y = kBoxTop; y <= kBoxBottom && y < g.height; ++y) {
        bool ink = false;
        for (int x = left + 1; x < right && x < g.width && !ink; ++x)
            ink = g.Grey(x, y) < 90 && !g.Blueish(x, y);
        if (ink && start < 0) start = y;
        if (!ink && start >= 0) {
            bands.push_back(y - start);
            start = -1;
        }
    }
    if (start >= 0) bands.push_back(kBoxBottom - start);
    return bands;
}

// The side of the largest square of solid black in the box.
int TypingLargestBlackSquare(const TypingGrab& g) {
    const int w = kBoxRight - kBoxLeft, h = kBoxBottom - kBoxTop;
    std::vector<int> prev(size_t(w) + 1, 0), cur(size_t(w) + 1, 0);
    int best = 0;
    for (int y = 0; y < h && kBoxTop + y < g.height; ++y) {
        for (int x = 1; x <= w && kBoxLeft + x - 1 < g.width; ++x) {
            const bool black = g.Grey(kBoxLeft + x - 1, kBoxTop + y) < 40;
            cur[size_t(x)] = black ? 1 + std::min({prev[size_t(x)], prev[size_t(x) - 1], cur[size_t(x) - 1]}) : 0;
            best = std::max(best, cur[size_t(x)]);
        }
        std::swap(prev, cur);
    }
    return best;
}

// Ink cut to its bounding box.
struct TypingInkMask {
    int width = 0, height = 0;
    std::vector<uint8_t> ink;
};

template <class IsInk>
TypingInkMask TypingCutInk(int x0, int y0, int x1, int y1, IsInk isInk) {
    int left = x1, top = y1, right = x0 - 1, bottom = y0 - 1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (isInk(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    TypingInkMask m;
    if (right < left) return m;
    m.width = right - left + 1;
    m.height = bottom - top + 1;
    m.ink.resize(size_t(m.width) * size_t(m.height));
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) m.ink[size_t(y) * size_t(m.width) + size_t(x)] = isInk(left + x, top + y);
    return m;
}

// The share of ink in each cell of a grid laid over the mask.
std::vector<double> TypingCoverage(const TypingInkMask& m, int cols, int rows) {
    std::vector<double> ink(size_t(cols * rows), 0), all(size_t(cols * rows), 0);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            const size_t cell = size_t((y * rows / m.height) * cols + x * cols / m.width);
            all[cell] += 1;
            ink[cell] += m.ink[size_t(y) * size_t(m.width) + size_t(x)];
        }
    for (size_t i = 0; i < ink.size(); ++i) ink[i] = all[i] > 0 ? ink[i] / all[i] : 0;
    return ink;
}

// The saved label as the engine prints it, read through its API.
std::optional<NCWRasterImage> TypingRenderThroughTheEngine(const std::string& path) {
    static bool started = false;
    if (!started) {
        printer_test::UsePrinterFolder(printer_test::ShippedBundleDir());
        ngxcore::CLayoutSheet::m_bAutoInit = true;
        ngxcore::InstallSystemFontSource();
        ngxcore::CTextObj::GetTextPanel();
        NgxCoreManager::instance().initializeByLocaleID(1033, "Nuvex Typing");
        started = NgxCoreManager::instance().isNgxCoreInitialized();
        if (!started) return std::nullopt;
    }
    NCWNgx doc;
    if (doc.open(path) != NCWError::NoError) return std::nullopt;
    return doc.getPrintingImage(0);
}

// The text on the canvas against the engine's print of the saved label:
// the same shape of ink (its bounding box's proportions) and, cell by cell
// of a grid over it, about the same share of ink. A box drawn solid, or
// text at another size, fails both.
void ExpectCanvasMatchesTheEngine(const TypingGrab& grab, const std::string& saved, int lines) {
    const std::optional<NCWRasterImage> printed = TypingRenderThroughTheEngine(saved);
    ASSERT_TRUE(printed) << "the engine could not print " << saved;
    const TypingInkMask engine = TypingCutInk(0, 0, printed->width, printed->height, [&](int x, int y) {
        const uint32_t p = printed->pixel(x, y);
        const int alpha = int(p >> 24);
        const int grey = (int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF)) / 3;
        return alpha > 128 && grey < 128;
    });
    // The canvas shows the text's frame dotted in mid grey; the ink inside
    // it is the text's (the label's edge is no ink of the text).
    int left = kBoxRight, top = kBoxBottom, right = kBoxLeft, bottom = kBoxTop;
    for (int y = kBoxTop; y < std::min(kBoxBottom, grab.height); ++y)
        for (int x = kBoxLeft; x < std::min(kBoxRight, grab.width); ++x) {
            const size_t at = (size_t(y) * size_t(grab.width) + size_t(x)) * 3;
            if (grab.rgb[at] == 128 && grab.rgb[at + 1] == 128 && grab.rgb[at + 2] == 128)
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                bottom = std::max(bottom, y);
        }
    ASSERT_LT(left + 10, right) << "no frame of the text on the canvas";
    const TypingInkMask canvas = TypingCutInk(left + 1, top + 1, right, bottom, [&](int x, int y) {
        return grab.Grey(x, y) < 110 && !grab.Blueish(x, y);
    });
    ASSERT_GT(engine.width * engine.height, 0) << "nothing printed";
    ASSERT_GT(canvas.width * canvas.height, 0) << "nothing on the canvas";
    const double engineShape = double(engine.width) / engine.height;
    const double canvasShape = double(canvas.width) / canvas.height;
    EXPECT_NEAR(canvasShape / engineShape, 1.0, 0.08)
        << "ink " << canvas.width << " x " << canvas.height << " on the canvas, " << engine.width << " x "
        << engine.height << " printed";
    const int cols = 8;
    const std::vector<double> a = TypingCoverage(canvas, cols, lines), b = TypingCoverage(engine, cols, lines);
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], b[i], 0.1) << "ink share of cell " << i % cols << ", line " << i / cols;
}

int TypingTotalLength(const std::vector<TypingRun>& runs) {
    int n = 0;
    for (const TypingRun& r : runs) n += r.length;
    return n;
}

class TypingJourney : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        desk_ = new TypingDesk;
        why_ = desk_->Start();
    }
    static void TearDownTestSuite() {
        delete desk_;
        desk_ = nullptr;
    }
    void SetUp() override {
        if (!why_.empty()) GTEST_SKIP() << "no real X display for the typing journey: " << why_;
        const std::string launch = desk_->Launch();
        if (!launch.empty()) GTEST_SKIP() << launch;
    }
    void TearDown() override {
        if (desk_) desk_->Quit();
    }
    // A new text "Hello Label" in bold 16 pt, centred, in a fixed frame,
    // the caret on a new line under it.
    void StyledFirstLine() {
        TypingDesk& d = *desk_;
        d.Click(kToolText[0], kToolText[1]);
        d.Type("Hello Label", 40);
        d.Key("ctrl+a");
        d.Click(kBold[0], kBold[1]);
        // The width no longer follows the input: the frame stays and the
        // text shrinks to fit it, as a user keeps a label's layout. It is
        // fixed before the size is chosen: a text whose length follows its
        // input takes the thickness of a new size, and a frame fixed after
        // that would hold one line of it.
        d.Click(kFitWidth[0], kFitWidth[1]);
        d.Click(kSizeBox[0], kSizeBox[1], 3);
        d.Type("16", 40);
        d.Key("Return");
        d.Click(kCentre[0], kCentre[1]);
        d.Click(kFirstTextEnd[0], kFirstTextEnd[1]);
        d.Key("End");
        d.Key("Return");
    }
    static TypingDesk* desk_;
    static std::string why_;
};

TypingDesk* TypingJourney::desk_ = nullptr;
std::string TypingJourney::why_;

// A table of two by two cells put on the label from the toolbar, its first
// cell double-clicked to type into.
void EditTheFirstCellOfANewTable(TypingDesk& d) {
    d.Click(kToolTable[0], kToolTable[1]);
    d.ClickScreen(kTableTwoByTwoOnScreen[0], kTableTwoByTwoOnScreen[1]);
    d.Click(kFirstCell[0], kFirstCell[1], 2);
}

// Every run in one size and bold, no larger than the 16 pt chosen.
void ExpectOneStyle(const std::vector<TypingRun>& runs, bool bold) {
    ASSERT_FALSE(runs.empty());
    for (const TypingRun& r : runs) {
        EXPECT_EQ(r.size, runs.front().size) << "a run of " << r.length << " units";
        if (bold) {
            EXPECT_EQ(r.weight, 700) << "a run of " << r.length << " units in " << r.size;
        }
    }
}

double TypingPoints(const std::string& size) { return std::atof(size.c_str()); }

}  // namespace

TEST_F(TypingJourney, TypedTextKeepsTheSizeAndStyleAtTheCaret) {
    TypingDesk& d = *desk_;
    StyledFirstLine();
    d.Type("\u65E5\u672C\u8A9E");
    d.Type(" abc");
    d.Key("Return");
    d.Type("\u0645\u0631\u062D\u0628\u0627");
    d.Key("Return");
    d.Type("ok \u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35");
    d.Key("Return");
    d.Type("ok \u0928\u092E\u0938\u094D\u0924\u0947");
    // Backspace over a CJK character takes it and nothing else.
    d.Type("\u5B57");
    d.Key("BackSpace");
    const TypingGrab grab = d.Grab();
    ASSERT_GT(grab.width, 0);
    const auto runs = d.SaveAndReadRuns("typed");
    ASSERT_TRUE(runs);
    // "Hello Label" CR, 日本語 " abc" CR, 5 Arabic CR, "ok " + 6 Thai CR,
    // "ok " + 6 Devanagari units.
    EXPECT_EQ(TypingTotalLength(*runs), 12 + 8 + 6 + 10 + 9);
    ExpectOneStyle(*runs, true);
    EXPECT_LE(TypingPoints(runs->front().size), 16.0);
    EXPECT_GE(TypingPoints(runs->front().size), 6.0) << "shrunk to fit five lines, not to the floor";
    // On the canvas every line is about as tall as the others.
    const std::vector<int> bands = TypingInkBands(grab);
    ASSERT_GE(bands.size(), 5u);
    const auto [low, high] = std::minmax_element(bands.begin(), bands.end());
    EXPECT_GE(*low * 3, *high) << "a line far smaller than the others";
}

TEST_F(TypingJourney, ATableCellKeepsItsSizeWhileTyping) {
    TypingDesk& d = *desk_;
    EditTheFirstCellOfANewTable(d);
    d.Type("Cell A", 250);
    const TypingGrab grab = d.Grab();
    ASSERT_GT(grab.width, 0);
    const auto runs = d.SaveAndReadRuns("cell");
    ASSERT_TRUE(runs);
    EXPECT_EQ(TypingTotalLength(*runs), 6);
    ExpectOneStyle(*runs, false);
    EXPECT_GE(TypingPoints(runs->front().size), 5.0);
}

TEST_F(TypingJourney, APasteAndComposedTextTakeTheCaretStyleAndUndoAsOneStep) {
    TypingDesk& d = *desk_;
    StyledFirstLine();
    d.OfferClipboard("\u0645\u0631\u062D\u0628\u0627 \u65E5\u672C abc");
    d.Key("ctrl+v");
    const TypingGrab pasted = d.Grab();
    ASSERT_GT(pasted.width, 0);
    EXPECT_LT(TypingLargestBlackSquare(pasted), 24) << "a solid black area in the text box";
    d.Type("Q");
    // On the canvas the two lines are about as tall as each other.
    const TypingGrab typed = d.Grab();
    ASSERT_GT(typed.width, 0);
    const std::vector<int> bands = TypingInkBands(typed);
    ASSERT_GE(bands.size(), 2u);
    EXPECT_GE(*std::min_element(bands.begin(), bands.end()) * 3, *std::max_element(bands.begin(), bands.end()));
    // A dead key and a compose-key sequence, composed by the input method:
    // e acute, then the copyright sign.
    d.Compose("dead_acute e Multi_key o c");
    const auto runs = d.SaveAndReadRuns("pasted");
    ASSERT_TRUE(runs);
    // "Hello Label" CR, then 5 Arabic, a space, 2 Han, a space, "abc", "Q",
    // and the two composed characters.
    EXPECT_EQ(TypingTotalLength(*runs), 12 + 12 + 1 + 2);
    EXPECT_EQ(d.XPath("contains(string(//*[local-name()='text']), 'Q\u00E9\u00A9')"), "true")
        << d.XPath("string(//*[local-name()='text'])");
    ExpectOneStyle(*runs, true);
    EXPECT_GE(TypingPoints(runs->front().size), 8.0);
    // The editing ends; the canvas then shows what the engine prints of the
    // saved label.
    d.Click(kOutsideLabel[0], kOutsideLabel[1]);
    const TypingGrab ended = d.Grab();
    ASSERT_GT(ended.width, 0);
    EXPECT_LT(TypingLargestBlackSquare(ended), 24);
    ExpectCanvasMatchesTheEngine(ended, d.SavedPath(), 2);
    // Undo takes the editing back as one step (the new line, the paste,
    // what was typed and what was composed after it) and leaves the first
    // line as it was styled.
    d.Key("ctrl+z");
    const auto undone = d.SaveAndReadRuns("undone");
    ASSERT_TRUE(undone);
    EXPECT_EQ(TypingTotalLength(*undone), 11);
    ExpectOneStyle(*undone, true);
    EXPECT_EQ(undone->front().size, "16pt");
}

TEST_F(TypingJourney, VerticalTextTypedInAVerticalObject) {
    TypingDesk& d = *desk_;
    d.Click(kToolText[0], kToolText[1]);
    d.Type("ab", 60);
    d.Click(kVertical[0], kVertical[1]);
    d.Click(kFirstTextStart[0], kFirstTextStart[1] + 10);
    d.Key("ctrl+End");
    d.Type("\u7E26\u66F8\u304D");
    const TypingGrab grab = d.Grab();
    ASSERT_GT(grab.width, 0);
    const auto runs = d.SaveAndReadRuns("vertical");
    ASSERT_TRUE(runs);
    EXPECT_EQ(d.XPath("string((//*[local-name()='textStyle'])[1]/@vertical)"), "true");
    EXPECT_EQ(TypingTotalLength(*runs), 5);
    ExpectOneStyle(*runs, false);
}

// Four lines typed into one cell of a table and the same lines pasted into
// the next cell (Tab, then Return to edit it): both cells fit their text
// alike. The pasted lines once kept the size they came in at and ran out of
// their cell.
TEST_F(TypingJourney, LinesPastedIntoATableCellFitItAsTypedLinesDo) {
    TypingDesk& d = *desk_;
    EditTheFirstCellOfANewTable(d);
    d.Type("one", 120);
    d.Key("Return");
    d.Type("two", 120);
    d.Key("Return");
    d.Type("three", 120);
    d.Key("Return");
    d.Type("four", 120);
    d.Key("Tab");
    d.Key("Return");
    d.OfferClipboard("one\ntwo\nthree\nfour");
    d.Key("ctrl+v");
    const auto runs = d.SaveAndReadRuns("cells");
    ASSERT_TRUE(runs);
    EXPECT_EQ(TypingTotalLength(*runs), 2 * 18);
    ExpectOneStyle(*runs, false);
}
