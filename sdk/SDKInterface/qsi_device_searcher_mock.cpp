#include "SDKInterface/qsi_device_searcher_mock.h"

#include "SDKInterface/QSIDeviceSearcherMock.h"
#include "Utility/TVCppBridgeString.h"
#include "agent/QSMDeviceWrapper.h"

namespace qsi {

namespace {
QSIDeviceSearcherMockHandler forward(DeviceSeacher::Handler& handler) {
    // The mock searcher calls back before it returns, so the reference holds.
    return [&handler](std::vector<std::shared_ptr<QSIDevice>> devices, QSIDeviceSearcherSearchResult result) {
        if (handler)
            handler(DeviceSeacherMock::Impl::cppDevices(devices),
                    QSIDeviceSearcherSearchResultTransMap().back(result));
    };
}
}  // namespace

std::vector<std::shared_ptr<qsi::Device>> DeviceSeacherMock::Impl::cppDevices(
    const std::vector<std::shared_ptr<QSIDevice>>& devices) {
    std::vector<std::shared_ptr<qsi::Device>> out;
    out.reserve(devices.size());
    for (const auto& d : devices) out.push_back(std::make_shared<qsm::DeviceWrapper>(d));
    return out;
}

std::unique_ptr<DeviceSeacherMock> DeviceSeacherMock::create() {
    std::unique_ptr<DeviceSeacherMock> m(new DeviceSeacherMock);
    m->impl_ = std::make_shared<Impl>(Impl{QSIDeviceSearcherMock::create()});
    return m;
}

void DeviceSeacherMock::searchDevice(Handler& handler) {
    impl_->searcher->searchDevice(forward(handler));
}

void DeviceSeacherMock::searchDevice(zd::element::ModelInterface::Number interfaceNumber, Handler& handler) {
    impl_->searcher->searchDevice(forward(handler), static_cast<std::uint64_t>(interfaceNumber));
}

void DeviceSeacherMock::searchDevice(const std::string& identifyName, Handler& handler) {
    impl_->searcher->searchDeviceIdentifierName(forward(handler), identifyName);
}

void DeviceSeacherMock::setLogIdentifier(const std::string& identifier) {
    impl_->searcher->setLogIdentifier(wrap_util::stringWithCppString(identifier));
}

void DeviceSeacherMock::resisterMockDevice(zd::element::ModelName::Number model,
                                           zd::element::ModelInterface::Number interface,
                                           zd::element::MediaSize::Number media) {
    // Widened with their sign, as the platform word takes them.
    auto widen = [](std::uint32_t n) {
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(n)));
    };
    impl_->searcher->registerMockDeviceWithModel(widen(model), widen(interface), widen(media));
}

}  // namespace qsi
