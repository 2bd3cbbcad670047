#pragma once
// A network printer found by service discovery: raw printing over TCP to its
// resolved host and MIB access over SNMP to its IPv4 address.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "agent/QSMDeviceConcrete.h"
#include "agent/QSMNetService.h"

// Resolves one discovered service to its host and addresses, waiting at most
// a time-out. The discovery layer's answers may come on any thread, also
// after the wait has given up, so the resolver is always shared.
class QSMNetworkDeviceResolver : public std::enable_shared_from_this<QSMNetworkDeviceResolver> {
public:
    static std::shared_ptr<QSMNetworkDeviceResolver> create() {
        return std::shared_ptr<QSMNetworkDeviceResolver>(new QSMNetworkDeviceResolver);
    }
    // True when an answer of either kind came within the time-out; a resolved
    // service's host, addresses, port and TXT record are copied into `service`.
    bool resolve(QSMNetService& service, double timeout);
    bool completed() const;
    void netServiceDidResolveAddress(const QSMNetService& resolved);
    void netServiceDidNotResolve();

private:
    QSMNetworkDeviceResolver() = default;
    mutable std::mutex m_;
    std::condition_variable cv_;
    bool completed_ = false;
    std::optional<QSMNetService> resolved_;
};

class QSMNetworkDevice : public QSMDeviceConcrete {
public:
    QSMNetworkDevice(QSMNetService service, std::string uuid);
    ~QSMNetworkDevice() override;
    static std::shared_ptr<QSMNetworkDevice> networkDeviceWithNetService(QSMNetService service,
                                                                         std::string uuid);
    static std::shared_ptr<QSMNetworkDevice> networkDeviceWithIdentifyName(
        const std::optional<std::string>& identifyName);
    static bool check(const std::optional<std::string>& a, const std::optional<std::string>& b) {
        return checkSame(a, b, "Service UUID");
    }

    QSMNetService netService() const;
    std::string uuid() const { return uuid_; }
    nlohmann::json identifyDictionary() const override;
    std::string description() const { return identifyName(); }
    std::uint64_t interface() const override { return ZDElementModelInterfaceNumberNetwork; }
    std::string model() const { return QSMNetServiceUtility::getModelName(netService()); }
    std::uint64_t modelName() const override { return ZDElementModelName::convertToNumber(model()); }

    QSMSocketWriteResult write(std::span<const std::uint8_t> data) override;
    std::optional<QSMBytes> read(QSMSocketReadResult& result) override;
    void prepareForJob() override;
    std::shared_ptr<QSMMIBInterface> mibInterface() override;
    bool open();
    void close();
    bool shouldResolve() const;
    bool resolve();

private:
    mutable std::mutex serviceLock_;
    QSMNetService service_;
    std::string uuid_;
    std::mutex lock_;
    bool hasOpened_ = false;
};

class QSMNetworkDeviceInquiry : public QSMDeviceInquiry,
                                public std::enable_shared_from_this<QSMNetworkDeviceInquiry> {
public:
    static std::shared_ptr<QSMNetworkDeviceInquiry> create() {
        return std::shared_ptr<QSMNetworkDeviceInquiry>(new QSMNetworkDeviceInquiry);
    }
    ~QSMNetworkDeviceInquiry() override;
    void searchIncrementally(QSMDeviceInquiryHandler handler) override;
    void searchDevice(const std::string& identifyName, QSMDeviceInquiryHandler handler) override;
    void stop() override;

    static bool checkIsTargetService(const QSMNetService& service);
    // A device for a resolved service; none when its UUID cannot be read.
    static std::shared_ptr<QSMNetworkDevice> createQSMDevice(const QSMNetService& service);
    // Every browsing error is the inquiry's failure, status 3.
    static std::uint64_t inquiryErrorWithErrorDict(int error);
    // None when the "UUID" value is not UTF-8; the empty text without one.
    static std::optional<std::string> retrieveUUID(const QSMNetService& service);

private:
    QSMNetworkDeviceInquiry() = default;
    void startSearch(std::optional<std::string> identifyName, QSMDeviceInquiryHandler handler);
    void didFindService(const QSMNetService& service);
    void didResolve(const QSMNetService& service);
    void handleSearchError(std::uint64_t status);
    void resolutionEnded();

    std::recursive_mutex lock_;
    std::unique_ptr<QSMServiceDiscovery::Operation> browser_;
    QSMDeviceInquiryHandler handler_;
    std::optional<std::string> searchedIdentifyName_;
    std::vector<std::unique_ptr<QSMServiceDiscovery::Operation>> resolvingServices_;
    bool userCancelled_ = false;
    std::uint64_t generation_ = 0;
    // Resolutions under way: after stop, the handler (and the searcher it
    // holds) is let go once they are over.
    int pendingResolutions_ = 0;
};
