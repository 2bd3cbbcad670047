/*
 * Wraps a shared core generator behind a class that callers obtain from create(). A call to
 * generateWithDevice answers with one result object that carries the job, a result code and an
 * error detail together. The two map functions pair the core's enumerations with the public ones.
 */
#pragma once
// Makes device-information inquiry jobs for devices.
#include <cstdint>
#include <memory>

#include "SDKInterface/QSIInquireDeviceInfoJob.h"

enum QSIInquireDeviceInfoJobGeneratorInquireCategory : std::uint64_t {
    QSIInquireDeviceInfoJobGeneratorInquireCategoryStatusAndCapabilities = 0,
};
enum QSIInquireDeviceInfoJobGeneratorGenerateResult : std::uint64_t {
    QSIInquireDeviceInfoJobGeneratorGenerateResultSuccess = 0,
    QSIInquireDeviceInfoJobGeneratorGenerateResultWarning = 1,
    QSIInquireDeviceInfoJobGeneratorGenerateResultError = 2,
};

const zd::Bimap<qsi::InquireDeviceInfoJobGenerator::GenerateResult,
                QSIInquireDeviceInfoJobGeneratorGenerateResult>&
QSIInquireDeviceInfoJobGeneratorResultTransMap();
const zd::Bimap<qsi::InquireDeviceInfoJobGenerator::InquireCategory,
                QSIInquireDeviceInfoJobGeneratorInquireCategory>&
QSIInquireDeviceInfoJobGeneratorInquireCategoryTransMap();

// A fresh result reads as Success with a null job and a null detail, so code that fails has to set
// the result itself; a null job alone does not change the code.
struct QSIInquireDeviceInfoJobGeneratorResult {
    std::shared_ptr<QSIInquireDeviceInfoJob> job;
    QSIInquireDeviceInfoJobGeneratorGenerateResult result =
        QSIInquireDeviceInfoJobGeneratorGenerateResultSuccess;
    std::shared_ptr<QSIErrorDetail> errorDetail;
};

class QSIInquireDeviceInfoJobGenerator {
public:
    static std::shared_ptr<QSIInquireDeviceInfoJobGenerator> create();
    // A category outside the enumeration makes no job (result Error).
    std::shared_ptr<QSIInquireDeviceInfoJobGeneratorResult> generateWithDevice(
        const std::shared_ptr<QSIDevice>& device, QSIInquireDeviceInfoJobGeneratorInquireCategory category);
    // Hands out shared ownership, so the core generator can outlive this wrapper.
    std::shared_ptr<qsi::InquireDeviceInfoJobGenerator> pInquireDeviceInfoJobGenerator() const {
        return generator_;
    }

private:
    // Private, so outside code gets instances from create() and holds them by shared_ptr.
    QSIInquireDeviceInfoJobGenerator() = default;
    std::shared_ptr<qsi::InquireDeviceInfoJobGenerator> generator_;
};
