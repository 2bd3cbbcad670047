#pragma once
// The device-information inquiry on the common print library: each inquiry
// reads the printer's status on a device agent of its own and joins it with
// the capabilities of the device's model from the capability database.
#include <map>
#include <memory>
#include <string>

#include "SDKInterface/qsi_inquire_device_info_job.h"
#include "agent/QSMDeviceAgent.h"
#include "agent/QSMInquireDeviceInfoJobAgentTaskViaOldCommon.h"
#include "agent/ZDCapabilityValue.h"

namespace qsi {

std::map<std::string, InquireDeviceInfoJob::InquireReply::Capability> transCapability(
    const std::map<std::string, zd::database::capability::Value>& leaves);

class InquireDeviceInfoJobViaOldCommon : public InquireDeviceInfoJob {
public:
    static std::shared_ptr<InquireDeviceInfoJobViaOldCommon> make_shared(
        const std::shared_ptr<Device>& device) {
        return std::shared_ptr<InquireDeviceInfoJobViaOldCommon>(
            new InquireDeviceInfoJobViaOldCommon(device));
    }
    void inquire(Handler& handler) override;
    void cancel() override { storage.cancelAllAgent(); }
    std::shared_ptr<Device> device() const override { return device_; }

    std::shared_ptr<qsm::InquireDeviceInfoJobAgentTaskViaOldCommon> makeTask() const;

private:
    explicit InquireDeviceInfoJobViaOldCommon(std::shared_ptr<Device> d) : device_(std::move(d)) {}
    std::shared_ptr<Device> device_;
    qsm::DeviceAgentStorage storage;
};

}  // namespace qsi
