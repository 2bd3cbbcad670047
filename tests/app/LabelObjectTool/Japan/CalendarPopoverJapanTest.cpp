// The calendar popover of an engine started for Japan: its two buttons
// preview and report the Japanese formats of their layouts.
#include "../../PrefsFolder.h"
#include "../Dialogs/DialogsTestSupport.h"
#include "LabelObjectTool/InsertCalendarObjectViewController.h"

#include <QTemporaryDir>

namespace {

// Starts the engine for Japan, with preferences in a temporary folder, then clicks each calendar
// button and compares its preview with the format reported. The environment's SetUp runs before
// the tests, and it redirects the preferences before initialising the engine. The recorder
// outlives both popovers and collects their reports in click order.
class JapanEngine : public testing::Environment {
public:
    void SetUp() override {
        PrefsFolder::useProgramStore(dir.filePath(QStringLiteral("prefs.ini")));
        NCWNgx::initializeNGX(1041, "Nuvex Test");
    }
    QTemporaryDir dir;
};
// googletest takes ownership of the environment; the variable exists so that registration happens
// during static initialisation.
const auto* const env = testing::AddGlobalTestEnvironment(new JapanEngine);

struct Recorder : QObject, InsertCalendarObjectViewControllerDelegate {
    std::vector<NCWCalendarFormat> formats;
    void insertCalendarObjectViewController(InsertCalendarObjectViewController&,
                                            NCWCalendarFormat format) override {
        formats.push_back(format);
    }
};

using CalendarPopoverJapan = DialogsTest;

TEST_F(CalendarPopoverJapan, NormalIsJapan2AndSingleLineJapan1InPreviewAndReport) {
    ASSERT_EQ(NCWCalendarFormat::getFormatList(),
              (std::vector<NCWCalendarFormat>{NCWCalendarFormat::Japan1, NCWCalendarFormat::Japan2}));
    Recorder recorder;
    for (bool normal : {true, false}) {
        auto* popover = new InsertCalendarObjectViewController(document);
        popover->setDelegate(&recorder);
        // Previews are compared at twice the button's size in both directions.
        const QSize normalSize = popover->normalCalendarButton->size() * 2;
        const QSize lineSize = popover->lineCalendarButton->size() * 2;
        EXPECT_EQ(popover->normalCalendarButton->image(),
                  engineCalendar(*document, NCWCalendarFormat::Japan2, normalSize));
        EXPECT_EQ(popover->lineCalendarButton->image(),
                  engineCalendar(*document, NCWCalendarFormat::Japan1, lineSize));
        // A QPointer turns null when its object is destroyed, so the check below demands deletion,
        // not mere hiding.
        QPointer<Popover> host = present(popover);
        (normal ? popover->normalCalendarButton : popover->lineCalendarButton)->click();
        drainEvents();
        EXPECT_FALSE(host);
    }
    EXPECT_EQ(recorder.formats,
              (std::vector<NCWCalendarFormat>{NCWCalendarFormat::Japan2, NCWCalendarFormat::Japan1}));
}

}  // namespace
