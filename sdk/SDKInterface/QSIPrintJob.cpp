/*
 * Carries print requests from the public objects to the core job and brings the core's callbacks
 * back as public codes and error details. A generator first makes a job from a device and
 * settings; the job then unwraps the printables and starts the core print with adapted handlers.
 * Exceptions at generation become an Error result, and exceptions at the start of a print become
 * an Error completion. A job wrapper without a core ignores cancel and the handler setters.
 */
#include "SDKInterface/QSIPrintJob.h"

#include "agent/QSMDeviceWrapper.h"

const zd::Bimap<qsi::PrintJob::Result, QSIPrintJobResult>& QSIPrintJobResultTransMap() {
    static const zd::Bimap<qsi::PrintJob::Result, QSIPrintJobResult> map{
        {qsi::PrintJob::Success, QSIPrintJobResultSuccess},
        {qsi::PrintJob::Error, QSIPrintJobResultError},
        {qsi::PrintJob::Canceled, QSIPrintJobResultCanceled}};
    return map;
}

const zd::Bimap<qsi::PrintJobGenerator::GenerateResult, QSIPrintJobGeneratorGenerateResult>&
QSIPrintJobGeneratorGenerateResultTransMap() {
    static const zd::Bimap<qsi::PrintJobGenerator::GenerateResult, QSIPrintJobGeneratorGenerateResult> map{
        {qsi::PrintJobGenerator::Success, QSIPrintJobGeneratorGenerateResultSuccess},
        {qsi::PrintJobGenerator::Warning, QSIPrintJobGeneratorGenerateResultWarning},
        {qsi::PrintJobGenerator::Error, QSIPrintJobGeneratorGenerateResultError}};
    return map;
}

// A plain cast, with no map to miss: the public type is an integer with the core's own numbers, so
// CoverOpen arrives as 3.
QSIPrintJobInterruption QSIPrintJobInterruptionTrans(qsi::PrintJob::Interruption i) {
    return static_cast<QSIPrintJobInterruption>(i);
}

std::shared_ptr<QSIPrintJob> QSIPrintJob::initPrivateWithQSIPrintJob(std::shared_ptr<qsi::PrintJob> job,
                                                                     std::shared_ptr<QSIDevice> device) {
    auto r = std::shared_ptr<QSIPrintJob>(new QSIPrintJob);
    r->printJob_ = std::move(job);
    // Keeps the device object alive for as long as the job wrapper and lets printDevice() answer
    // without asking the core.
    r->device_ = std::move(device);
    return r;
}

std::shared_ptr<QSIPrintSettings> QSIPrintJob::printSettings() const {
    if (!printJob_) return nullptr;
    return QSIPrintSettings::initPrivateWithQSIPrintJob(printJob_->printSettings());
}

void QSIPrintJob::printWithPages(const std::vector<std::shared_ptr<QSIPrintable>>& pages,
                                 QSIPrintJobCompletionHandler completion, QSIPrintJobInterruptionHandler interruption) {
    // Declared as the core's function type, not with auto, because PrintJob::print takes its
    // handlers by non-const reference and a bare lambda could not bind to that. The completion is
    // captured by copy, since the call may come on the worker thread after this method has
    // returned.
    qsi::PrintJob::CompletionHandler onEnd = [completion](qsi::PrintJob::Result r,
                                                          std::unique_ptr<qsi::error::Detail> d) {
        // A code the map does not hold is reported as Error, so a failed lookup does not cost the
        // caller the completion.
        QSIPrintJobResult result = QSIPrintJobResultError;
        try {
            result = QSIPrintJobResultTransMap().forword(r);
        } catch (...) {
        }
        if (completion) completion(result, QSIErrorDetail::errorDetailWithCppErrorDetailPtr(d));
    };
    qsi::PrintJob::InterruptionHandler onStop = [interruption](qsi::PrintJob::Interruption i,
                                                               const qsi::error::Detail& d) {
        // An empty interruption handler is allowed; the interruption is then dropped and the
        // completion is unaffected.
        if (interruption) interruption(QSIPrintJobInterruptionTrans(i), QSIErrorDetail::errorDetailWithCppErrorDetail(d));
    };
    // Null entries are left out and the order is kept: a list of page, null, page reaches the core
    // as two printables.
    std::vector<std::shared_ptr<qsi::Printable>> core;
    for (auto& p : pages)
        if (p) core.push_back(p->printable_());
    try {
        // A missing job is thrown on purpose, so it ends in the same catch, and with the same
        // Error completion, as a print that fails to start.
        if (!printJob_) throw std::runtime_error("no job");
        printJob_->print(core, onEnd, onStop);
    } catch (...) {
        // No exception leaves the SDK: a print that could not start still ends once.
        onEnd(qsi::PrintJob::Error, std::make_unique<qsi::error::Detail>(qsi::error::Level::Error,
                                                                         qsi::error::Cause::System,
                                                                         zd::error::kGenericMessage));
    }
}

void QSIPrintJob::printWithPage(const std::shared_ptr<QSIPrintable>& page, QSIPrintJobCompletionHandler completion,
                                QSIPrintJobInterruptionHandler interruption) {
    // A null page becomes a list with one null entry, which printWithPages filters out, so the
    // core receives an empty list.
    printWithPages({page}, std::move(completion), std::move(interruption));
}

void QSIPrintJob::cancel() {
    if (printJob_) printJob_->cancel();
}

void QSIPrintJob::setWaitHandler(QSIPrintJobWaitHandler handler) {
    if (printJob_) printJob_->setWaitHandler(std::move(handler));
}

void QSIPrintJob::setProgressHandler(QSIPrintJobProgressHandler handler) {
    if (printJob_) printJob_->setProgressHandler(std::move(handler));
}

std::shared_ptr<QSIPrintJobGenerator> QSIPrintJobGenerator::create() {
    auto r = std::shared_ptr<QSIPrintJobGenerator>(new QSIPrintJobGenerator);
    // Ownership passes from the core's unique_ptr to a shared_ptr, so that the accessor can share
    // it.
    r->generator_ = qsi::PrintJobGenerator::create();
    return r;
}

std::shared_ptr<QSIPrintJobGeneratorResult> QSIPrintJobGenerator::generateWithDevice(
    const std::shared_ptr<QSIDevice>& device, const std::shared_ptr<QSIPrintSettings>& settings) {
    auto r = std::make_shared<QSIPrintJobGeneratorResult>();
    try {
        // A generator whose core was taken away makes no job.
        if (!generator_) throw std::runtime_error("no generator");
        auto core = std::make_shared<qsm::DeviceWrapper>(device);
        // The settings are copied, so the core generator does not work on the caller's own object.
        // Without settings the defaults are those for the device's model, which is why the device
        // wrapper has to exist first.
        qsi::PrintSettings s = settings && settings->container() ? *settings->container()
                                                                 : qsi::PrintSettings::generateDefault(core->modelName());
        auto [job, result, detail] = generator_->generate(core, s);
        // Translated before the job is stored: if the lookup throws, the result becomes Error and
        // the job stays null.
        r->result = QSIPrintJobGeneratorGenerateResultTransMap().forword(result);
        if (job) r->job = QSIPrintJob::initPrivateWithQSIPrintJob(job, device);
        if (detail) r->errorDetail = QSIErrorDetail::errorDetailWithCppErrorDetail(*detail);
    } catch (...) {
        // The exception's own text is not passed on; the detail stays null unless it was already
        // stored.
        r->result = QSIPrintJobGeneratorGenerateResultError;
    }
    return r;
}
