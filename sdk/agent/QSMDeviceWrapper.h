#pragma once
// The core device over a public device object: the job layer asks it for the
// model, the interface and the transport behind it.
#include <memory>

#include "SDKInterface/QSIDevice.h"
#include "SDKInterface/QSIDeviceCore.h"

namespace qsm {

class DeviceWrapper : public qsi::Device {
public:
    explicit DeviceWrapper(std::shared_ptr<QSIDevice> device) : device_(std::move(device)) {}
    // Numbers outside the elements read as _Undefined.
    zd::element::ModelName::Number modelName() const override {
        auto n = device_ ? device_->modelName() : ZDElementModelNameNumber_Undefined;
        return n < ZDElementModelNameNumber_Undefined ? static_cast<zd::element::ModelName::Number>(n)
                                                      : zd::element::ModelName::_Undefined;
    }
    zd::element::ModelInterface::Number interface() const override {
        auto n = device_ ? device_->interface() : ZDElementModelInterfaceNumber_Undefined;
        return n < ZDElementModelInterfaceNumber_Undefined ? static_cast<zd::element::ModelInterface::Number>(n)
                                                           : zd::element::ModelInterface::_Undefined;
    }
    std::string identifyName() const override { return device_ ? device_->identifyName() : std::string(); }
    std::shared_ptr<QSIDevice> device() const { return device_; }

private:
    std::shared_ptr<QSIDevice> device_;
};

}  // namespace qsm
