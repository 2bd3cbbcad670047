#pragma once
// What every transport device shares: the byte channel the job agent drives,
// the MIB channel of network printers, the search interface of each transport
// and the device identity written as JSON text.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SDKInterface/QSIDevice.h"

using QSMBytes = std::vector<std::uint8_t>;

enum QSMSocketWriteResult : std::uint64_t {
    QSMSocketWriteResultSuccess = 0,
    QSMSocketWriteResultNotConnected = 1,
    QSMSocketWriteResultTimeout = 2,
    QSMSocketWriteResultError = 3,
};
enum QSMSocketReadResult : std::uint64_t {
    QSMSocketReadResultSuccess = 0,
    QSMSocketReadResultNotConnected = 1,
    QSMSocketReadResultTimeout = 2,
    QSMSocketReadResultError = 3,
};

class QSMSocket {
public:
    virtual ~QSMSocket() = default;
    virtual QSMSocketWriteResult write(std::span<const std::uint8_t> data) = 0;
    // Always sets the result.
    virtual std::optional<QSMBytes> read(QSMSocketReadResult& result) = 0;
    // Called once per job, before its first write: a transport that keeps its
    // connection between jobs drops one the printer has closed meanwhile.
    virtual void prepareForJob() {}
};

enum QSMMIBInterfaceResult : std::uint64_t {
    QSMMIBInterfaceResultSuccess = 0,
    QSMMIBInterfaceResultTimeout = 1,
    QSMMIBInterfaceResultError = 2,
};

class QSMMIBInterface {
public:
    virtual ~QSMMIBInterface() = default;
    virtual QSMMIBInterfaceResult communicate(const std::string& oid, std::int32_t& outputInt) = 0;
    virtual QSMMIBInterfaceResult communicate(const std::string& oid, std::int32_t& outputInt,
                                              std::uint64_t timeoutSec) = 0;
    virtual QSMMIBInterfaceResult communicate(const std::string& oid,
                                              std::optional<std::string>& outputString) = 0;
    virtual QSMMIBInterfaceResult communicate(const std::string& oid,
                                              std::optional<std::string>& outputString,
                                              std::uint64_t timeoutSec) = 0;
    virtual QSMMIBInterfaceResult communicate(const std::string& oid,
                                              std::optional<QSMBytes>& outputData) = 0;
    virtual QSMMIBInterfaceResult communicate(const std::string& oid, std::optional<QSMBytes>& outputData,
                                              std::uint64_t timeoutSec) = 0;
};

class QSMDeviceConcrete : public QSIDevice, public QSMSocket {
public:
    std::string identifyName() const override;
    QSMSocketWriteResult write(std::span<const std::uint8_t>) override { return QSMSocketWriteResultSuccess; }
    std::optional<QSMBytes> read(QSMSocketReadResult& result) override {
        result = QSMSocketReadResultSuccess;
        return QSMBytes();
    }
    virtual std::shared_ptr<QSMMIBInterface> mibInterface() { return nullptr; }
    virtual nlohmann::json identifyDictionary() const { return nlohmann::json::object(); }

    // Parses an identity text; a value that is not an object or array at the
    // top level is accepted. None when the text is not JSON.
    static std::optional<nlohmann::json> dictionaryFromIdentifyName(const std::optional<std::string>& name);
    // Same printer when the key's values are equal, non-empty texts.
    static bool checkSame(const std::optional<std::string>& a, const std::optional<std::string>& b,
                          const char* key);
    // The text member of an identity object, or none.
    static std::optional<std::string> textMember(const nlohmann::json& dict, const char* key);
};

// The status numbers of a search report (those of QSIDeviceSearcherError).
using QSMDeviceInquiryHandler = std::function<void(std::shared_ptr<QSMDeviceConcrete>, std::uint64_t)>;

class QSMDeviceInquiry {
public:
    virtual ~QSMDeviceInquiry() = default;
    virtual void searchIncrementally(QSMDeviceInquiryHandler handler) = 0;
    virtual void searchDevice(const std::string& identifyName, QSMDeviceInquiryHandler handler) = 0;
    virtual void stop() = 0;
};
