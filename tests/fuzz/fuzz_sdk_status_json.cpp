// The status JSON text of an inquiry reply from outside (a NUL byte, then a
// capability's JSON text): read by the core reply and by the typed views the
// library hands its callers, for every kind of capability.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScratch.h"
#include "SDKInterface/QSIDeviceCapability.h"
#include "SDKInterface/QSIInquireDeviceInfoJob.h"
#include "SDKInterface/qsi_inquire_device_info_job.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Reply = qsi::InquireDeviceInfoJob::InquireReply;
    if (size > (1u << 18)) return 0;
    const auto [statusText, capabilityText] = fuzz::SplitAtNul(data, size);

    Reply reply;
    reply.status.data = std::string(statusText);
    reply.status.errors();
    reply.status.media_size();
    reply.status.media_background_color();
    reply.status.media_text_color();
    for (const char* key : {"MediaSize", "errors", ""})
        qsi::InquireDeviceInfoJob_InquireReply_Status_decode(reply.status.data, key);
    for (const auto type : {Reply::Capability::Feature, Reply::Capability::Parameter, Reply::Capability::Property,
                            Reply::Capability::Undefined})
        reply.capabilities[std::to_string(int(type))] = {type, std::string(capabilityText)};

    const auto wrapped = QSIInquireDeviceInfoJobInquireReply::initWithReply(reply);
    const auto status = wrapped->status();
    status->errors();
    status->mediaSize();
    status->mediaBackgroundColor();
    status->mediaTextColor();
    for (const auto& [key, capability] : *wrapped->capabilities()) {
        if (!capability) continue;
        if (auto feature = capability->getFeature()) feature->feature();
        if (auto parameter = capability->getParameter()) {
            parameter->min();
            parameter->max();
            parameter->unit();
        }
        if (auto property = capability->getProperty()) {
            property->getNumber();
            property->getString();
            property->getArray();
            property->getDictionary();
        }
    }
    return 0;
}
