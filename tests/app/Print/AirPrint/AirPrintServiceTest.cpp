/*
 * Checks the list of supported models, the replacement of white in images, and the way queues are
 * found, chosen and printed to through AirPrintService. The Service tests run against a fake
 * system with one supported and one unsupported queue. The stored driver name ties the later tests
 * together: print() and the print panel are tried with different stored names, and the printer
 * menu is expected to store one when its entry is chosen. The menu test also reaches the engine's
 * printer list, which outlives the fixture, and so clears up after itself.
 */
#include "../../AppTestSupport.h"
#include "AirPrintFakeSystem.h"
#include "AirPrintNotifications.h"
#include "Document/NGXDocument.h"
#include "Printer/AirPrintService.h"
#include "Printer/PrintViewController.h"
#include "Printer/SearchPrinterMenu.h"
#include "Resources/NuvexResources.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

using airprint_test::FakeSystemTest;

namespace {

// Registered while statics are initialised, so before the tests run. GoogleTest sets environments
// up in the order they were added and tears them down in reverse, so the engine is up before the
// second one and goes after it.
const auto* const kEngine = ::testing::AddGlobalTestEnvironment(new AppEngineEnvironment);
const auto* const kHold = ::testing::AddGlobalTestEnvironment(new GuiThreadHoldEnvironment);

}  // namespace

TEST(AirPrintModelList, ShippedListNamesTheSupportedModel) {
    // Reads the real list and not a fixture, so a model added to that list has to be added here
    // too.
    EXPECT_EQ(AirPrintService::readModelList(AirPrintService::modelListPath()),
              QStringList{QStringLiteral("Tavimo XU-300W")});
}

TEST(AirPrintModelList, AnythingButADictionaryOfKeysIsNoList) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("AirPrintModelList.plist"));
    // No value means the file is no list at all, which differs from an empty list, the answer for
    // a dictionary without keys.
    struct Case {
        const char* xml;
        std::optional<QStringList> keys;
    };
    // Only keys of the outer dictionary count: the x inside A's value is not reported. The refused
    // files have, in turn, an array at the top, values without keys, a key without a value, a tag
    // closed wrongly and no plist element around the dictionary.
    const Case cases[] = {
        {"<plist "
         "version=\"1.0\"><dict><key>A</key><dict><key>x</key><true/></dict><key>B</key><string/></dict></"
         "plist>",
         QStringList{QStringLiteral("A"), QStringLiteral("B")}},
        {"<plist version=\"1.0\"><dict/></plist>", QStringList{}},
        {"<plist version=\"1.0\"><array><string>A</string></array></plist>", std::nullopt},
        {"<plist version=\"1.0\"><dict><string>A</string><string>B</string></dict></plist>", std::nullopt},
        {"<plist version=\"1.0\"><dict><key>A</key></dict></plist>", std::nullopt},
        {"<plist version=\"1.0\"><dict><key>A</key><string>B</dict></plist>", std::nullopt},
        {"<dict><key>A</key><string/></dict>", std::nullopt},
    };
    for (const Case& c : cases) {
        // The same path is written anew for each case, so an answer kept from an earlier read
        // would fail here.
        writeFile(path, c.xml);
        EXPECT_EQ(AirPrintService::readModelList(path), c.keys) << c.xml;
    }
    EXPECT_EQ(AirPrintService::readModelList(dir.filePath(QStringLiteral("missing.plist"))), std::nullopt);
}

TEST(AirPrintImage, OnlyPureWhiteBecomes254) {
    // One row of three pixels: pure white, white but for one step of blue, and fully transparent.
    // Only the first may change, to 254 in all three colours with its alpha kept.
    QImage image(3, 1, QImage::Format_ARGB32_Premultiplied);
    image.setPixel(0, 0, qRgba(255, 255, 255, 255));
    image.setPixel(1, 0, qRgba(255, 255, 254, 255));
    image.setPixel(2, 0, qRgba(0, 0, 0, 0));
    const QImage out = AirPrintService::replaceWhiteColor(image);
    EXPECT_EQ(out.pixel(0, 0), qRgba(254, 254, 254, 255));
    EXPECT_EQ(out.pixel(1, 0), qRgba(255, 255, 254, 255));
    EXPECT_EQ(out.pixel(2, 0), qRgba(0, 0, 0, 0));
}

class Service : public FakeSystemTest {
protected:
    void SetUp() override {
        FakeSystemTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        dir.holdStore();
        // The type of "label" is the shipped list's model with "-AirPrint" added. "office" has a
        // type too, but not a supported one, so it stands for a queue that exists and must not be
        // offered.
        fake->queues = {{QStringLiteral("label"), QStringLiteral("Tavimo XU-300W-AirPrint"), {}},
                        {QStringLiteral("office"), QStringLiteral("Generic Office Laser"), {}}};
    }
    PrefsFolder dir;
};

TEST_F(Service, SearchListsTheSupportedQueuesAtOnce) {
    int calls = 0;
    QStringList found;
    AirPrintService::searchAirPrintPrinter([&](const QStringList& names) {
        ++calls;
        found = names;
    });
    // No events are processed in between, so the callback has run, once, before the search
    // returned.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(found, QStringList{QStringLiteral("label")});

    AirPrintService::setSelectedPrinterName(QStringLiteral("label"));
    EXPECT_EQ(AirPrintService::modelCode(), QStringLiteral("XU-300W"));
    AirPrintService::setSelectedPrinterName(QStringLiteral("office"));
    // Choosing the unsupported queue does not keep the model code of "label".
    EXPECT_EQ(AirPrintService::modelCode(), std::nullopt);
    // Any queue with a type has an interface, supported or not.
    EXPECT_EQ(AirPrintService::modelInterface(QStringLiteral("office")), QStringLiteral("AirPrint"));
    EXPECT_EQ(AirPrintService::modelInterface(QStringLiteral("nowhere")), std::nullopt);
}

TEST_F(Service, PrintWithoutAnAvailableQueueDoesNothing) {
    NGXDocument document;
    airprint_test::PostedNames posted;
    // Nothing stored, a queue that is not supported, and a stored text that describes a USB
    // printer and is no queue's name.
    for (const std::optional<QString>& stored :
         {std::optional<QString>(), std::optional<QString>(QStringLiteral("office")),
          std::optional<QString>(QStringLiteral("{\"ModelInterface\":\"USB\"}"))}) {
        AppPreferences::Printer::setDriverName(stored);
        AirPrintService::print(document, true);
    }
    EXPECT_FALSE(AirPrintService::isShowingPrintPanel());
    EXPECT_TRUE(posted.names.isEmpty());
}

TEST_F(Service, PanelShowsTheModelPictureOfAStoredQueue) {
    AppPreferences::Printer::setPrinter(NCWPrinter::XU_300W);
    NGXDocument document;
    document.changePrinter(NCWPrinter::XU_300W);
    PrintViewController panel;
    panel.setRepresentedObject(&document);
    // "label" goes first on purpose: its picture is on the panel when "office" comes, so the empty
    // icon then shows that the old picture was taken away.
    for (const char* queue : {"label", "office"}) {
        AppPreferences::Printer::setDriverName(QString::fromLatin1(queue));
        panel.updatePrintSettings(document);
        const QPixmap shown = panel.printerIcon()->pixmap();
        if (QLatin1String(queue) == QLatin1String("label")) {
            ASSERT_FALSE(shown.isNull());
            EXPECT_EQ(
                shown.toImage(),
                nuvexImage(QStringLiteral("TVPrinterImage_XU-300W"), panel.printerIcon()->size()).toImage());
        } else {
            EXPECT_TRUE(shown.isNull());
        }
        // The panel itself is never shown, so isVisible() would be false whatever the button's
        // state. isVisibleTo asks whether it would show along with the panel.
        EXPECT_FALSE(panel.checkButton()->isVisibleTo(&panel));
    }
}

TEST_F(Service, PrinterMenuOffersTheQueueAndTheEngineKnowsItsModel) {
    // This list is static and outlives the menu object, so it is emptied before and after the
    // test.
    SearchPrinterMenu::airPrintPrinters().clear();
    QPushButton button;
    button.setMenu(new QMenu(&button));
    SearchPrinterMenu menu;
    menu.setMenu(&button);
    menu.menuWillOpen();
    QAction* entry = nullptr;
    QElapsedTimer clock;
    clock.start();
    // The entry may turn up only after events have been processed, so they are run in short turns,
    // for 5 seconds at most.
    while (!entry && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (QAction* a : button.menu()->actions())
            if (a->text() == QStringLiteral("label") && a->isVisible()) entry = a;
    }
    ASSERT_NE(entry, nullptr);
    for (QAction* a : button.menu()->actions()) EXPECT_NE(a->text(), QStringLiteral("office"));
    const auto installed = NCWNgx::installedPrinterList();
    // The queue has to be known to the engine as well as to the menu, since the choice below is
    // expected to yield its model.
    EXPECT_NE(std::find(installed.begin(), installed.end(), "label"), installed.end());

    entry->trigger();
    menu.menuDidClose();
    // A few turns of the event loop let work queued by the choice and the closing finish before
    // the settings are read.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(AppPreferences::Printer::DriverName(), QStringLiteral("label"));
    EXPECT_EQ(AppPreferences::Printer::printer(), NCWPrinter(NCWPrinter::XU_300W));
    // Takes the queue out of the engine's list again, which would otherwise still hold it for
    // later tests.
    NCWNgx::deleteManualPrinter("label");
    SearchPrinterMenu::airPrintPrinters().clear();
}
