#pragma once
// A searcher that hands out mock devices built from registrations instead of
// searching for printers; its searches report at once, on the calling thread.
// The other searches of QSIDeviceSearcher are inherited and look for real
// printers.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SDKInterface/QSIDeviceMock.h"
#include "SDKInterface/QSIDeviceSearcher.h"

using QSIDeviceSearcherMockHandler =
    std::function<void(std::vector<std::shared_ptr<QSIDevice>>, QSIDeviceSearcherSearchResult)>;

class QSIDeviceSearcherMock : public QSIDeviceSearcher {
public:
    using Perform = std::function<void(std::shared_ptr<QSMDeviceConcreteMock>)>;
    // Numbers are kept as given, even outside their elements.
    struct Registration {
        std::uint64_t modelName = 0;
        std::uint64_t modelInterface = 0;
        std::uint64_t mediaSize = 0;
        Perform perform;
    };

    static std::shared_ptr<QSIDeviceSearcherMock> create();

    void setLogIdentifier(const std::optional<std::string>& identifier) { logIdentifier_ = identifier; }
    const std::optional<std::string>& logIdentifier() const { return logIdentifier_; }
    const std::vector<Registration>& mockDevices() const { return mockDevices_; }

    void registerMockDeviceWithModel(std::uint64_t model, std::uint64_t interface, std::uint64_t media);
    void registerMockDeviceWithModel(std::uint64_t model, std::uint64_t interface, std::uint64_t media,
                                     Perform perform);

    // New devices every call; each empties its identifier's output file.
    std::vector<std::shared_ptr<QSMDeviceConcreteMock>> generateDevices();
    std::shared_ptr<QSMDeviceConcreteMock> generateDeviceWithModel(std::uint64_t model,
                                                                   std::uint64_t interface);

    using QSIDeviceSearcher::searchDevice;
    // Without registrations a search reports one HV-2120NWB on the network
    // (or on the interface asked).
    void searchDevice(const QSIDeviceSearcherMockHandler& handler);
    void searchDevice(const QSIDeviceSearcherMockHandler& handler, std::uint64_t interfaceNumber);
    void searchDeviceIdentifierName(const QSIDeviceSearcherMockHandler& handler,
                                    const std::string& identifyName);

private:
    QSIDeviceSearcherMock() = default;
    std::vector<std::shared_ptr<QSIDevice>> generateOrDefault(std::uint64_t interfaceNumber);

    std::optional<std::string> logIdentifier_;
    std::vector<Registration> mockDevices_;
};
