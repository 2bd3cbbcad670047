#pragma once
// Printing through the public interface: a generator makes a job for one
// device and one settings object; the job prints lists of printables and
// reports at most one interruption, then exactly one completion, both on the
// print's worker thread (or on the caller's thread for a failure found first).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "SDKInterface/QSIDevice.h"
#include "SDKInterface/QSIError.h"
#include "SDKInterface/QSIPage.h"
#include "SDKInterface/QSIPrintJobCore.h"
#include "SDKInterface/QSIPrintSettings.h"
#include "Utility/zd_bimap.h"

enum QSIPrintJobResult : std::uint64_t { QSIPrintJobResultSuccess = 0, QSIPrintJobResultError = 1, QSIPrintJobResultCanceled = 2 };
enum QSIPrintJobGeneratorGenerateResult : std::uint64_t {
    QSIPrintJobGeneratorGenerateResultSuccess = 0,
    QSIPrintJobGeneratorGenerateResultWarning = 1,
    QSIPrintJobGeneratorGenerateResultError = 2,
};
// The same numbers as qsi::PrintJob::Interruption, 0 to 19.
using QSIPrintJobInterruption = std::uint64_t;

const zd::Bimap<qsi::PrintJob::Result, QSIPrintJobResult>& QSIPrintJobResultTransMap();
const zd::Bimap<qsi::PrintJobGenerator::GenerateResult, QSIPrintJobGeneratorGenerateResult>&
QSIPrintJobGeneratorGenerateResultTransMap();
QSIPrintJobInterruption QSIPrintJobInterruptionTrans(qsi::PrintJob::Interruption interruption);

using QSIPrintJobCompletionHandler = std::function<void(QSIPrintJobResult, std::shared_ptr<QSIErrorDetail>)>;
using QSIPrintJobInterruptionHandler = std::function<void(QSIPrintJobInterruption, std::shared_ptr<QSIErrorDetail>)>;
// Called on the print's worker thread with true while the printer leaves a
// request unanswered (switched off, out of reach) and with false once that
// wait has ended; the print goes on waiting within its time-outs meanwhile.
using QSIPrintJobWaitHandler = std::function<void(bool printerNotAnswering)>;
// Called on the print's worker thread before each page with the pages printed
// so far and the print's page count (each copy a page of its own), and once
// more when all are printed: what went out when a print ends early.
using QSIPrintJobProgressHandler = std::function<void(std::int64_t printedPages, std::int64_t pageCount)>;

class QSIPrintJob {
public:
    static std::shared_ptr<QSIPrintJob> initPrivateWithQSIPrintJob(std::shared_ptr<qsi::PrintJob> job,
                                                                   std::shared_ptr<QSIDevice> device = nullptr);
    void printWithPages(const std::vector<std::shared_ptr<QSIPrintable>>& pages, QSIPrintJobCompletionHandler completion,
                        QSIPrintJobInterruptionHandler interruption);
    void printWithPage(const std::shared_ptr<QSIPrintable>& page, QSIPrintJobCompletionHandler completion,
                       QSIPrintJobInterruptionHandler interruption);
    // Ends the print, its waits on the printer included, without waiting for it.
    void cancel();
    // For the prints started after it.
    void setWaitHandler(QSIPrintJobWaitHandler handler);
    // For the prints started after it.
    void setProgressHandler(QSIPrintJobProgressHandler handler);
    std::shared_ptr<qsi::PrintJob> printJob() const { return printJob_; }
    void setPrintJob(std::shared_ptr<qsi::PrintJob> job) { printJob_ = std::move(job); }
    // The job's device and a settings object sharing the job's store.
    std::shared_ptr<QSIDevice> printDevice() const { return device_; }
    std::shared_ptr<QSIPrintSettings> printSettings() const;

private:
    QSIPrintJob() = default;
    std::shared_ptr<qsi::PrintJob> printJob_;
    std::shared_ptr<QSIDevice> device_;
};

struct QSIPrintJobGeneratorResult {
    std::shared_ptr<QSIPrintJob> job;
    QSIPrintJobGeneratorGenerateResult result = QSIPrintJobGeneratorGenerateResultSuccess;
    std::shared_ptr<QSIErrorDetail> errorDetail;
};

class QSIPrintJobGenerator {
public:
    static std::shared_ptr<QSIPrintJobGenerator> create();
    std::shared_ptr<QSIPrintJobGeneratorResult> generateWithDevice(const std::shared_ptr<QSIDevice>& device,
                                                                   const std::shared_ptr<QSIPrintSettings>& settings);
    std::shared_ptr<qsi::PrintJobGenerator> pPrintJobGenerator() const { return generator_; }
    void setPPrintJobGenerator(std::shared_ptr<qsi::PrintJobGenerator> generator) {
        generator_ = std::move(generator);
    }

private:
    QSIPrintJobGenerator() = default;
    std::shared_ptr<qsi::PrintJobGenerator> generator_;
};
