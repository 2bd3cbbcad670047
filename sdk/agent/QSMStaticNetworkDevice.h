#pragma once
// A printer reached at an address the user typed in: raw printing over TCP
// and MIB access over SNMP, found by asking the address for its IEEE 1284
// device identifier.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "agent/QSMDeviceConcrete.h"

inline constexpr const char* QSMStaticNetworkDeviceIPAddress = "Device IP";
inline constexpr const char* QSMStaticNetworkDeviceModelName = "Model Name";
// The printer's IEEE 1284 device identifier object.
inline constexpr const char* QSMStaticNetworkDevice1284OID = "1.3.6.1.4.1.7351.2.3.9.1.1.7.0";

class QSMStaticNetworkDevice : public QSMDeviceConcrete {
public:
    QSMStaticNetworkDevice(std::string ipAddress, std::string modelNameString);
    ~QSMStaticNetworkDevice() override;
    static std::shared_ptr<QSMStaticNetworkDevice> staticNetworkDeviceWithIPAddress(
        std::string ipAddress, std::string modelNameString);
    static std::shared_ptr<QSMStaticNetworkDevice> staticNetworkDeviceWithIdentifyName(
        const std::optional<std::string>& identifyName);
    static std::optional<std::string> getIPAddressWithIdentify(
        const std::optional<std::string>& identifyName);
    static bool check(const std::optional<std::string>& a, const std::optional<std::string>& b) {
        return checkSame(a, b, QSMStaticNetworkDeviceIPAddress);
    }

    std::string ipAddress() const { return ipAddress_; }
    std::string modelNameString() const { return modelNameString_; }
    nlohmann::json identifyDictionary() const override;
    std::string description() const { return identifyName(); }
    std::uint64_t interface() const override { return ZDElementModelInterfaceNumberNetwork; }
    std::uint64_t modelName() const override { return ZDElementModelName::convertToNumber(modelNameString_); }

    QSMSocketWriteResult write(std::span<const std::uint8_t> data) override;
    std::optional<QSMBytes> read(QSMSocketReadResult& result) override;
    void prepareForJob() override;
    std::shared_ptr<QSMMIBInterface> mibInterface() override;
    bool open();
    void close();

private:
    std::string ipAddress_;
    std::string modelNameString_;
    std::mutex lock_;
    bool hasOpened_ = false;
};

class QSMStaticNetworkDeviceInquiry : public QSMDeviceInquiry {
public:
    // Nothing to browse: reports (none, 3) at once.
    void searchIncrementally(QSMDeviceInquiryHandler handler) override;
    void searchDevice(const std::string& identifyName, QSMDeviceInquiryHandler handler) override;
    void stop() override {}
    // Exactly one report: (device, 0), (none, 2) for a model not supported,
    // (none, 3) without an answer.
    void searchDeviceWithIPAddress(const std::optional<std::string>& address,
                                   QSMDeviceInquiryHandler handler);

    static std::optional<std::string> inquiryModelName(const std::optional<std::string>& address);
    static std::optional<std::string> inquiryIEEE1284DeviceID(const std::optional<std::string>& address);
    static std::optional<std::string> getModelName(const std::string& deviceId);

    // Kept for the inquiry interface's shape; the probe keeps no state.
    std::mutex lockObject;
    QSMDeviceInquiryHandler inquiryHandler;
};
