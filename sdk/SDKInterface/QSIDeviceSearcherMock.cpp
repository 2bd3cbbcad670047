#include "SDKInterface/QSIDeviceSearcherMock.h"

#include "SDKInterface/QSIExecutor.h"

std::shared_ptr<QSIDeviceSearcherMock> QSIDeviceSearcherMock::create() {
    return std::shared_ptr<QSIDeviceSearcherMock>(new QSIDeviceSearcherMock);
}

void QSIDeviceSearcherMock::registerMockDeviceWithModel(std::uint64_t model, std::uint64_t interface,
                                                        std::uint64_t media) {
    mockDevices_.push_back(Registration{model, interface, media, nullptr});
}

void QSIDeviceSearcherMock::registerMockDeviceWithModel(std::uint64_t model, std::uint64_t interface,
                                                        std::uint64_t media, Perform perform) {
    mockDevices_.push_back(Registration{model, interface, media, std::move(perform)});
}

std::shared_ptr<QSMDeviceConcreteMock> QSIDeviceSearcherMock::generateDeviceWithModel(
    std::uint64_t model, std::uint64_t interface) {
    auto d = QSIDeviceMock::createWithIdentifier(logIdentifier_);
    d->setModelNumber(model);
    d->setInterfaceNumber(interface);
    return d;
}

std::vector<std::shared_ptr<QSMDeviceConcreteMock>> QSIDeviceSearcherMock::generateDevices() {
    std::vector<std::shared_ptr<QSMDeviceConcreteMock>> devices;
    for (const auto& r : mockDevices_) {
        auto d = generateDeviceWithModel(r.modelName, r.modelInterface);
        d->setMedia(r.mediaSize);
        // Runs after the search returns, beside whatever the caller does next.
        if (r.perform) QSIExecutor::postGlobal([perform = r.perform, d] { perform(d); });
        devices.push_back(std::move(d));
    }
    return devices;
}

std::vector<std::shared_ptr<QSIDevice>> QSIDeviceSearcherMock::generateOrDefault(
    std::uint64_t interfaceNumber) {
    auto made = generateDevices();
    if (made.empty())
        made.push_back(generateDeviceWithModel(ZDElementModelNameNumberHV_2120NWB, interfaceNumber));
    return std::vector<std::shared_ptr<QSIDevice>>(made.begin(), made.end());
}

void QSIDeviceSearcherMock::searchDevice(const QSIDeviceSearcherMockHandler& handler) {
    auto devices = generateOrDefault(ZDElementModelInterfaceNumberNetwork);
    if (handler) handler(std::move(devices), 0);
}

void QSIDeviceSearcherMock::searchDevice(const QSIDeviceSearcherMockHandler& handler,
                                         std::uint64_t interfaceNumber) {
    std::vector<std::shared_ptr<QSIDevice>> kept;
    for (auto& d : generateOrDefault(interfaceNumber))
        if (d->interface() == interfaceNumber) kept.push_back(d);
    if (handler) handler(std::move(kept), 0);
}

void QSIDeviceSearcherMock::searchDeviceIdentifierName(const QSIDeviceSearcherMockHandler& handler,
                                                       const std::string&) {
    searchDevice(handler);
}
