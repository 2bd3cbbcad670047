#pragma once
// The core searcher over a mock searcher: hands its mock devices to a core
// handler, once, before the search call returns.
#include <memory>
#include <string>
#include <vector>

#include "SDKInterface/QSIDeviceSearcher.h"

class QSIDeviceSearcherMock;

namespace qsi {

class DeviceSeacherMock : public DeviceSeacher {
public:
    struct Impl {
        std::shared_ptr<QSIDeviceSearcherMock> searcher;
        static std::vector<std::shared_ptr<qsi::Device>> cppDevices(
            const std::vector<std::shared_ptr<QSIDevice>>& devices);
    };

    static std::unique_ptr<DeviceSeacherMock> create();
    ~DeviceSeacherMock() override = default;

    void searchDevice(Handler& handler) override;
    void searchDevice(zd::element::ModelInterface::Number interfaceNumber, Handler& handler) override;
    void searchDevice(const std::string& identifyName, Handler& handler) override;

    void setLogIdentifier(const std::string& identifier);
    void resisterMockDevice(zd::element::ModelName::Number model,
                            zd::element::ModelInterface::Number interface,
                            zd::element::MediaSize::Number media);

private:
    DeviceSeacherMock() = default;
    std::shared_ptr<Impl> impl_;
};

}  // namespace qsi
