#pragma once
// The cores of printing: a job prints lists of printables and reports at most
// one interruption, then exactly one completion.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "SDKInterface/QSIDeviceCore.h"
#include "SDKInterface/QSIPrintSettings.h"
#include "SDKInterface/QSIPrintableCore.h"
#include "Utility/qsi_error_convert.h"

namespace qsi {

class PrintJob : public std::enable_shared_from_this<PrintJob> {
public:
    enum Result : std::uint32_t { Success = 0, Error = 1, Canceled = 2 };
    enum Interruption : std::uint32_t {
        MediaNotInstalled = 0, MediaMismatch = 1, UnsupportedMedia = 2, CoverOpen = 3, PrinterBusy = 4,
        CutterJam = 5, HighVoltageAdapter = 6, WeakBattery = 7, CheckBatteryAndPowerCable = 8,
        PowerCableUnplugged = 9, BufferFull = 10, MediaCannotBeFed = 11, TubeNotSet = 12, PrinterError53 = 13,
        TubeError = 14, PrinterError54 = 15, PrinterError55 = 16, ImageDataError = 17, OtherError = 18,
        Canceled_ = 19,
    };
    using CompletionHandler = std::function<void(Result, std::unique_ptr<error::Detail>)>;
    using InterruptionHandler = std::function<void(Interruption, const error::Detail&)>;
    // Told on the print's worker thread while the printer leaves a request
    // unanswered (true) and once that wait has ended (false).
    using WaitHandler = std::function<void(bool printerNotAnswering)>;
    // Told on the print's worker thread before each page with the pages
    // printed so far and the print's page count (every copy a page), and
    // once more when all are printed.
    using ProgressHandler = std::function<void(std::int64_t printedPages, std::int64_t pageCount)>;

    virtual ~PrintJob() = default;
    virtual std::string pagePropertyRequest() const { return std::string(); }
    virtual void print(const std::shared_ptr<Printable>& printable, CompletionHandler& completion,
                       InterruptionHandler& interruption) {
        print(std::vector<std::shared_ptr<Printable>>{printable}, completion, interruption);
    }
    virtual void print(const std::vector<std::shared_ptr<Printable>>&, CompletionHandler& completion,
                       InterruptionHandler&) {
        if (completion)
            completion(Error, std::make_unique<error::Detail>(error::Level::Error, error::Cause::System, "no function"));
    }
    virtual void cancel() {}
    // For the prints started after it.
    virtual void setWaitHandler(WaitHandler) {}
    virtual void setProgressHandler(ProgressHandler) {}
    virtual std::shared_ptr<Device> printDevice() const { return nullptr; }
    virtual PrintSettings printSettings() const {
        static const PrintSettings s = PrintSettings::generateDefault(zd::element::ModelName::_Undefined);
        return s;
    }
};

class PrintJobGenerator {
public:
    enum GenerateResult : std::uint32_t { Success = 0, Warning = 1, Error = 2 };
    static std::unique_ptr<PrintJobGenerator> create() { return std::make_unique<PrintJobGenerator>(); }
    virtual ~PrintJobGenerator() = default;
    virtual std::tuple<std::shared_ptr<PrintJob>, GenerateResult, std::unique_ptr<error::Detail>> generate(
        const std::shared_ptr<Device>& device, const PrintSettings& settings);
};

}  // namespace qsi
