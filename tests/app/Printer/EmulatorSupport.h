#pragma once
// A static-address HV-2120NWB on the printer emulator (127.0.0.1, ephemeral
// ports) with 62 x 100 mm labels loaded; the SDK's waits run fast and its
// main queue is the GUI thread, as in the editor.
#include "AppPreferences.h"
#include "Printer/SDKFacade.h"
#include "Printer/SDKInterface.h"
#include "Printer/SDKOperations.h"
#include "PrinterEmulator.h"
#include "SdkTestSettings.h"
#include "common/Sleeper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace printer_test {

// Spins the GUI thread's events until the condition holds or the time is up.
template <class Condition>
bool waitUntil(Condition condition, int milliseconds = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

class EmulatorTest : public testing::Test {
protected:
    printeremu::PrinterEmulator printer;
    sdktest::SettingsGuard guard{[this](QSISettings& s) {
        s.snmpPort = printer.snmpPort();
        s.tcpPort = printer.printPort();
        s.networkWriteTimeout = 2000;
        s.staticProbeTimeout = 2.0;
    }};
    Sleeper::Scoped noWaits{[](std::chrono::milliseconds) {}};
    QTemporaryDir dir;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        AppPreferences::setStoreFile(dir.filePath(QStringLiteral("prefs.ini")));
        SDKInterface::installGUIThreadExecutor();
        SDKStatusOperation::setStartDelay(0.0);
        printer.setDeviceId("MFG:Tavimo;CMD:X;MDL:HV-2120NWB;CLS:PRINTER;");
        printer.setStatus(loaded());
    }
    void TearDown() override {
        SDKStatusOperation::setStartDelay(3.0);
        AppPreferences::setStoreFile(dir.filePath(QStringLiteral("after.ini")));
    }

    static printeremu::StatusReply loaded() {
        printeremu::StatusReply s;
        s.seriesCode = 0x34;
        s.modelCode = 0x44;
        s.mediaWidth = 62;
        s.mediaType = 0x0B;
        s.mediaLength = 100;
        return s;
    }

    // The identity of the printer on the emulator, found by its address.
    QString identity() {
        QString name;
        bool done = false;
        SDKFacade::searchPrinter(
            [&](std::shared_ptr<Printer> p) {
                QMetaObject::invokeMethod(qApp, [&, p] {
                    if (p) name = p->identifyName();
                    done = true;
                });
            },
            QStringLiteral("127.0.0.1"));
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return name;
    }

    QString label(const QString& name) {
        QImage image(696, 1109, QImage::Format_Grayscale8);
        image.fill(Qt::white);
        QPainter(&image).fillRect(40, 40, 300, 200, Qt::black);
        QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    static PrintSettings settings() {
        return PrintSettings{NCWMedia::HV_62mm_100mm, NCWPaperOrientation::Landscape, 1, true, true, false, false,
                             false, false, ZDElementPrintQualityNumberNormalResolutionDoubleSpeed,
                             PrintDetail::StartPrinting::AfterRacievingData, PrintDetail::HalfTone::General, true};
    }
};

}  // namespace printer_test
