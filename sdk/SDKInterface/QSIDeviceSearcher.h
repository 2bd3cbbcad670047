#pragma once
// The SDK's public entry to printers: searching one interface, finding one
// printer again by its identity, asking one address for its printer, and
// making a device again from a stored identity.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SDKInterface/QSIDevice.h"
#include "SDKInterface/QSIError.h"
#include "Utility/zd_bimap.h"

class QSMDeviceInquiry;

enum QSIDeviceSearcherError : std::uint64_t {
    QSIDeviceSearcherErrorNone = 0,
    QSIDeviceSearcherErrorCompleted = 1,
    QSIDeviceSearcherErrorUnsupportedModel = 2,
    QSIDeviceSearcherErrorFailed = 3,
};

class QSIDeviceSearcherResult {
public:
    static std::shared_ptr<QSIDeviceSearcherResult> create() {
        return std::shared_ptr<QSIDeviceSearcherResult>(new QSIDeviceSearcherResult);
    }
    std::uint64_t error() const {
        std::lock_guard<std::mutex> l(m_);
        return error_;
    }
    std::shared_ptr<QSIDevice> device() const {
        std::lock_guard<std::mutex> l(m_);
        return device_;
    }
    std::shared_ptr<QSIErrorDetail> errorDetail() const {
        std::lock_guard<std::mutex> l(m_);
        return errorDetail_;
    }
    void setError(std::uint64_t e) {
        std::lock_guard<std::mutex> l(m_);
        error_ = e;
    }
    void setDevice(std::shared_ptr<QSIDevice> d) {
        std::lock_guard<std::mutex> l(m_);
        device_ = std::move(d);
    }
    void setErrorDetail(std::shared_ptr<QSIErrorDetail> d) {
        std::lock_guard<std::mutex> l(m_);
        errorDetail_ = std::move(d);
    }

private:
    QSIDeviceSearcherResult() = default;
    mutable std::mutex m_;
    std::uint64_t error_ = 0;
    std::shared_ptr<QSIDevice> device_;
    std::shared_ptr<QSIErrorDetail> errorDetail_;
};

using QSIDeviceSearcherHandler = std::function<void(std::shared_ptr<QSIDeviceSearcherResult>)>;

class QSIDeviceSearcher : public std::enable_shared_from_this<QSIDeviceSearcher> {
public:
    static std::shared_ptr<QSIDeviceSearcher> create();

    std::shared_ptr<QSMDeviceInquiry> inquiry() const;

    // Each starts the search and returns at once. Interface searches run and
    // report on the main queue; the static-address search on a background
    // thread. USB and network searches give no end report.
    void searchDevice(QSIDeviceSearcherHandler handler, std::uint64_t interfaceNumber);
    void searchDevice(QSIDeviceSearcherHandler handler, std::uint64_t interfaceNumber,
                      const std::string& identifyName);
    void searchDeviceStaticIPAddress(QSIDeviceSearcherHandler handler, const std::string& staticIPAddress);
    void stop();

    // Accepted and ignored, as the design keeps them for the mock searcher.
    virtual void searchDevice(QSIDeviceSearcherHandler) {}
    virtual void searchDeviceTimeout(QSIDeviceSearcherHandler, double) {}
    virtual void searchDeviceOld(QSIDeviceSearcherHandler, std::uint64_t) {}
    virtual void searchDeviceTimeout(QSIDeviceSearcherHandler, std::uint64_t, double) {}
    virtual void searchDeviceIdentifierName(QSIDeviceSearcherHandler, const std::string&) {}
    virtual void searchDeviceIdentifierName(QSIDeviceSearcherHandler, const std::string&, double) {}

    std::shared_ptr<QSIDeviceSearcherResult> createResult(std::shared_ptr<QSIDevice> device,
                                                          std::uint64_t error);

    static std::shared_ptr<QSIDevice> deserialize(const std::optional<std::string>& identifyName);
    static std::optional<nlohmann::json> dictionaryFromIdentifyName(
        const std::optional<std::string>& identifyName);

    virtual ~QSIDeviceSearcher() = default;

protected:
    QSIDeviceSearcher() = default;

private:
    void setInquiry(std::shared_ptr<QSMDeviceInquiry> inquiry);
    // Sets the inquiry the interface asks for; false for an undefined
    // interface, which searches nothing.
    bool selectInquiry(std::uint64_t interfaceNumber);
    void startOnMain(QSIDeviceSearcherHandler handler, std::optional<std::string> identifyName);

    mutable std::mutex m_;
    // Counts the searches asked for and the stops: a search still waiting
    // for the main queue starts only while it is the latest request.
    std::uint64_t requests_ = 0;
    std::shared_ptr<QSMDeviceInquiry> inquiry_;
};

namespace qsi {

class Device;

// The core searcher: exported, but it reports no device.
class DeviceSeacher {
public:
    enum SearchResult : std::uint32_t { Success = 0, Error = 1 };
    using Handler = std::function<void(std::vector<std::shared_ptr<qsi::Device>>, SearchResult)>;

    static std::unique_ptr<DeviceSeacher> create();
    virtual ~DeviceSeacher() = default;
    virtual void searchDevice(Handler& handler);
    virtual void searchDevice(zd::element::ModelInterface::Number interfaceNumber, Handler& handler);
    virtual void searchDevice(const std::string& identifyName, Handler& handler);
};

}  // namespace qsi

using QSIDeviceSearcherSearchResult = std::uint64_t;
const zd::Bimap<qsi::DeviceSeacher::SearchResult, QSIDeviceSearcherSearchResult>&
QSIDeviceSearcherSearchResultTransMap();
