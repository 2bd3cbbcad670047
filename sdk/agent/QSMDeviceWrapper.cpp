#include "agent/QSMDeviceWrapper.h"

#include "Utility/TVCppBridgeData.h"
#include "agent/QSMDeviceConcrete.h"

namespace qsm {

std::shared_ptr<DeviceConcrete> DeviceConcrete::safetyCast(const std::shared_ptr<qsi::Device>& device) {
    auto concrete = std::dynamic_pointer_cast<DeviceConcrete>(device);
    if (!concrete) throw DeviceConcreteException();
    return concrete;
}

Socket::WriteResult toCppResult(QSMSocketWriteResult result) {
    return result <= QSMSocketWriteResultError ? static_cast<Socket::WriteResult>(result) : Socket::Error;
}

Socket::ReadResult toCppResult(QSMSocketReadResult result) {
    return result <= QSMSocketReadResultError ? static_cast<Socket::ReadResult>(result) : Socket::Error;
}

MIBInterface::Result toCppResult(QSMMIBInterfaceResult result) {
    return result <= QSMMIBInterfaceResultError ? static_cast<MIBInterface::Result>(result) : MIBInterface::Error;
}

struct DeviceWrapper::Impl {
    std::shared_ptr<QSIDevice> device;
};

DeviceWrapper::DeviceWrapper(std::shared_ptr<QSIDevice> device)
    : impl_(std::make_shared<Impl>(Impl{std::move(device)})) {}

DeviceWrapper::~DeviceWrapper() = default;

std::shared_ptr<QSIDevice> DeviceWrapper::device() const {
    return impl_->device;
}

std::string DeviceWrapper::identifyName() const {
    return impl_->device ? impl_->device->identifyName() : std::string();
}

zd::element::ModelInterface::Number DeviceWrapper::interface() const {
    auto n = impl_->device ? impl_->device->interface() : ZDElementModelInterfaceNumber_Undefined;
    return n < ZDElementModelInterfaceNumber_Undefined ? static_cast<zd::element::ModelInterface::Number>(n)
                                                       : zd::element::ModelInterface::_Undefined;
}

zd::element::ModelName::Number DeviceWrapper::modelName() const {
    auto n = impl_->device ? impl_->device->modelName() : ZDElementModelNameNumber_Undefined;
    return n < ZDElementModelNameNumber_Undefined ? static_cast<zd::element::ModelName::Number>(n)
                                                  : zd::element::ModelName::_Undefined;
}

std::shared_ptr<MIBInterface> DeviceWrapper::mibInterface() {
    auto concrete = std::dynamic_pointer_cast<QSMDeviceConcrete>(impl_->device);
    auto mib = concrete ? concrete->mibInterface() : nullptr;
    if (!mib) return nullptr;
    return std::make_shared<MIBInterfaceWrapper>(std::move(mib));
}

Socket::WriteResult DeviceWrapper::write(const std::shared_ptr<CppData>& data) {
    // A public device that is no transport has no channel to write to.
    auto socket = std::dynamic_pointer_cast<QSMSocket>(impl_->device);
    if (!socket) return Error;
    return toCppResult(socket->write(wrap_util::dataWithCppDataNoCopyNoFreePointer(data)));
}

void DeviceWrapper::prepareForJob() {
    if (auto socket = std::dynamic_pointer_cast<QSMSocket>(impl_->device)) socket->prepareForJob();
}

std::shared_ptr<CppData> DeviceWrapper::read(ReadResult* result) {
    auto socket = std::dynamic_pointer_cast<QSMSocket>(impl_->device);
    QSMSocketReadResult r = QSMSocketReadResultError;
    std::optional<QSMBytes> got;
    if (socket) got = socket->read(r);
    if (result) *result = toCppResult(r);
    return wrap_util::CppData(got ? std::make_shared<const QSMBytes>(std::move(*got)) : nullptr);
}

MIBInterface::Result MIBInterfaceWrapper::communicate(const std::string& oid, std::int32_t* output) {
    if (!mib_ || !output) return Error;
    return toCppResult(mib_->communicate(oid, *output));
}

MIBInterface::Result MIBInterfaceWrapper::communicate(const std::string& oid, std::string* output) {
    std::optional<std::string> got;
    auto r = mib_ ? mib_->communicate(oid, got) : QSMMIBInterfaceResultError;
    if (output) *output = got.value_or(std::string());
    return toCppResult(r);
}

MIBInterface::Result MIBInterfaceWrapper::communicate(const std::string& oid,
                                                      std::shared_ptr<CppData>* output) {
    std::optional<QSMBytes> got;
    auto r = mib_ ? mib_->communicate(oid, got) : QSMMIBInterfaceResultError;
    if (output)
        *output = wrap_util::CppData(got ? std::make_shared<const QSMBytes>(std::move(*got)) : nullptr);
    return toCppResult(r);
}

}  // namespace qsm
