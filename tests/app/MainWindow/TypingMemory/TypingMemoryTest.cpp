// A long text typed key by key into a new text, as a user types it: Text is
// pressed on a new label of the default medium, each key goes to the canvas
// of the editor's own window, and the canvas is drawn after each key. Whatever
// the editor keeps for the text (its drawing, its runs, what each key copies)
// must stay small beside the label: a bound on the peak resident memory, in
// the default frame mode and with the height following the input, in a first
// window and in a second one beside it.
#include "../../PrefsFolder.h"
#include "Document/DocumentController.h"
#include "LabelObjectSettings/TVFontSettingViewController.h"
#include "LargeBlockMemory.h"
#include "MainWindow/MainWindowController.h"

#include "NCWNgx.h"
#include "Object/NCWText.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kCharacters = 5000;
constexpr const char kPhrase[] = "Labels print sharp and clear on tape. ";
constexpr double kBoundMiB = 50;

char keyAt(int i) { return kPhrase[i % (sizeof(kPhrase) - 1)]; }

double statusMiB(const std::string& key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, key.size() + 1, key + ":") == 0) return std::stod(line.substr(key.size() + 1)) / 1024;
    return 0;
}

// The peak starts over from the present resident size.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Window {
    Window() {
        document = DocumentController::shared().newDocument();
        controller = std::make_unique<MainWindowController>();
        controller->setDocument(document);
        controller->resize(1280, 860);
        controller->show();
        QCoreApplication::processEvents();
        controller->repaint();
    }
    ~Window() {
        controller.reset();
        DocumentController::shared().removeDocument(*document);
    }
    NGXDocument* document = nullptr;
    std::unique_ptr<MainWindowController> controller;
};

// Types the text into a new text of the window and answers how far the peak
// resident memory rose over the empty label.
double typeLongText(Window& w, bool heightFollows, std::string& typed) {
    NGXView* view = w.controller->editingView();
    EXPECT_TRUE(view);
    if (!view) return 0;
    resetPeak();
    const double before = statusMiB("VmRSS");
    w.controller->addTextObject(nullptr);
    for (int i = 0; i < kCharacters; ++i) {
        QTest::keyClick(view, keyAt(i));
        view->repaint();
        QCoreApplication::processEvents();
        // The box ticked in the sidebar once the text has its first key.
        if (i == 0 && heightFollows) {
            auto* panel = w.controller->findChild<TVFontSettingViewController*>();
            EXPECT_TRUE(panel);
            if (panel && !panel->adjustHeightCheck->isChecked()) panel->adjustHeightCheck->click();
            QCoreApplication::processEvents();
            // The box ends the editing; the user clicks back behind the last
            // character (a key typed into a text that is only selected
            // replaces it).
            if (!w.document->selectedObjects().empty())
                if (auto text = std::dynamic_pointer_cast<NCWText>(w.document->selectedObjects().front()))
                    view->startTextEdit(text, text->charCount());
        }
    }
    auto text = w.document->selectedObjects().empty()
                    ? nullptr
                    : std::dynamic_pointer_cast<NCWText>(w.document->selectedObjects().front());
    QTest::keyClick(view, Qt::Key_Escape);
    view->repaint();
    // What follows the typing a moment later counts too.
    QTest::qWait(2500);
    EXPECT_TRUE(text);
    if (text) {
        typed = text->text();
        // The height follows: with the width ticked too the frame is free,
        // without it the text wraps.
        if (heightFollows) {
            EXPECT_TRUE(text->control() == NCWTextControl::FREE || text->control() == NCWTextControl::LONGTEXT);
        }
    }
    return statusMiB("VmHWM") - before;
}

class TypingMemoryTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        dir.holdStore();
        NCWNgx::initializeNGX(1033, "Nuvex Test");
    }
    PrefsFolder dir;
};

TEST_P(TypingMemoryTest, FiveThousandKeysKeepThePeakWithinBoundInEachWindow) {
    // The editor's own setting of the C library's heap.
    keepLargeBlocksInHeap();
    std::string expected;
    for (int i = 0; i < kCharacters; ++i) expected += keyAt(i);
    Window first;
    std::string typed;
    EXPECT_LE(typeLongText(first, GetParam(), typed), kBoundMiB);
    EXPECT_EQ(typed, expected);
    Window second;
    EXPECT_LE(typeLongText(second, GetParam(), typed), kBoundMiB);
    EXPECT_EQ(typed, expected);
}

INSTANTIATE_TEST_SUITE_P(FrameModes, TypingMemoryTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HeightFollowsInput" : "DefaultFrame"; });

}  // namespace
