#pragma once
// The two operations of the facade's serial queue: one print job, and one
// status and capability inquiry.
#include "Printer/AbstractOperation.h"
#include "Printer/PrintRecords.h"
#include "Printer/PrinterManagerError.h"
#include "Printer/SDKInterface.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SDKPrintOperation final : public AbstractOperation {
public:
    using Handler = std::function<void(PrinterManagerError)>;
    SDKPrintOperation(QString deviceName, PrintJobParam param, Handler interruption, Handler completion);

    // Makes one layout page per label, then the job, then runs it. Every way
    // out reports once and brings the operation to finished.
    void start() override;
    // While waiting or preparing, marks the operation so that it prints
    // nothing; while running, asks the job to cancel.
    void cancel() override;
    // Before the operation is queued: told while the printer does not answer.
    void setPrinterWaitHandler(std::function<void(bool printerNotAnswering)> handler) {
        printerWait_ = std::move(handler);
    }
    // Before the operation is queued: told before each page of the job with
    // the pages printed so far and the job's page count.
    void setProgressHandler(std::function<void(int64_t printedPages, int64_t pageCount)> handler) {
        progress_ = std::move(handler);
    }

protected:
    void mainBody(std::function<void(bool)> mainBodyCompletion) override;

private:
    void endEarly(const PrinterManagerError& error);

    QString deviceName_;
    PrintJobParam param_;
    Handler interruption_;
    Handler completion_;
    std::function<void(bool)> printerWait_;
    std::function<void(int64_t, int64_t)> progress_;
    std::vector<std::shared_ptr<QSILayoutPage>> pages_;
    std::shared_ptr<QSIPrintJob> printJob_;
};

class SDKStatusOperation final : public AbstractOperation {
public:
    using Completion = SDKInterface::InquireCompletion;
    SDKStatusOperation(QString deviceName, Completion completion);

    // Waits first (the printer may still be settling after the previous
    // job), then makes and runs the inquiry.
    void start() override;
    void cancel() override;

    // The wait before asking, 3 seconds unless changed.
    static double startDelay();
    static void setStartDelay(double seconds);

protected:
    void mainBody(std::function<void(bool)> mainBodyCompletion) override;

private:
    void endEarly(const PrinterManagerError& error);

    QString deviceName_;
    Completion completion_;
    std::shared_ptr<QSIInquireDeviceInfoJob> inquireJob_;
};
