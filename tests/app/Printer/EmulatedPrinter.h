#pragma once
// A static-address HV-2120NWB on the printer emulator (127.0.0.1, ephemeral
// ports) with 62 x 100 mm labels loaded; the SDK's waits run fast and its
// main queue is the GUI thread, as in the editor. The printer tests and the
// print benchmarks share it.
#include "CrossThread.h"
#include "Printer/PrintRecords.h"
#include "Printer/SDKFacade.h"
#include "Printer/SDKInterface.h"
#include "Printer/SDKOperations.h"
#include "PrinterEmulator.h"
#include "SdkTestSettings.h"
#include "common/Sleeper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QString>

#include <optional>

namespace printer_test {

// How long a wait with no time of its own lasts: a print of many labels
// takes several times longer in a sanitized build.
#if defined(__SANITIZE_THREAD__)
inline constexpr int kEventually = 80000;
#elif defined(__SANITIZE_ADDRESS__)
inline constexpr int kEventually = 40000;
#else
inline constexpr int kEventually = 20000;
#endif

// Runs the GUI thread's events until the condition holds or the time is up.
// Between them the thread sleeps until the next event comes, or a
// millisecond for what another thread changes: looking again and again
// would take a core from the print it waits for.
template <class Condition>
bool waitUntil(Condition condition, int milliseconds = kEventually) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (condition()) break;
        QTimer tick;
        tick.setSingleShot(true);
        tick.setTimerType(Qt::PreciseTimer);
        tick.start(1);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

class EmulatedPrinter {
public:
    printeremu::PrinterEmulator printer;
    sdktest::SettingsGuard guard{[this](QSISettings& s) {
        s.snmpPort = printer.snmpPort();
        s.tcpPort = printer.printPort();
        s.networkWriteTimeout = 2000;
        s.staticProbeTimeout = 2.0;
    }};
    Sleeper::Scoped noWaits{[](std::chrono::milliseconds) {}};

    // The emulator answers as the model with its labels loaded; status
    // inquiries start at once.
    void start() {
        SDKInterface::installGUIThreadExecutor();
        SDKStatusOperation::setStartDelay(0.0);
        printer.setDeviceId("MFG:Tavimo;CMD:X;MDL:HV-2120NWB;CLS:PRINTER;");
        printer.setStatus(loaded());
    }
    void stop() { SDKStatusOperation::setStartDelay(3.0); }

    static printeremu::StatusReply loaded() {
        printeremu::StatusReply s;
        s.seriesCode = 0x34;
        s.modelCode = 0x44;
        s.mediaWidth = 62;
        s.mediaType = 0x0B;
        s.mediaLength = 100;
        return s;
    }

    // The identity of the printer on the emulator, found by its address:
    // empty when nothing answered, none when the search did not end in time.
    std::optional<QString> findIdentity(int milliseconds = 20000) {
        QString name;
        bool done = false;
        SDKFacade::searchPrinter(
            [&](std::shared_ptr<Printer> p) {
                CrossThread::post(qApp, [&, p] {
                    if (p) name = p->identifyName();
                    done = true;
                });
            },
            QStringLiteral("127.0.0.1"));
        if (!waitUntil([&] { return done; }, milliseconds)) return std::nullopt;
        return name;
    }

    static PrintSettings settings() {
        return PrintSettings{NCWMedia::HV_62mm_100mm,
                             NCWPaperOrientation::Landscape,
                             1,
                             true,
                             true,
                             false,
                             false,
                             false,
                             false,
                             ZDElementPrintQualityNumberNormalResolutionDoubleSpeed,
                             PrintDetail::StartPrinting::AfterRacievingData,
                             PrintDetail::HalfTone::General,
                             true};
    }
};

}  // namespace printer_test
