#pragma once
// USB printers: discovery by their descriptors and IEEE 1284 device
// identifier, and the bulk pipes of their printer-class interface. The USB
// layer under it is a backend: libusb by default; tests may install another.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "agent/QSMDeviceConcrete.h"

enum QSMIOKitIOResult : std::uint64_t {
    QSMIOKitIOResultSuccess = 0,
    QSMIOKitIOResultTimeout = 1,
    QSMIOKitIOResultError = 2
};

struct QSMIOKitUSBInfo {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::string deviceId;
    std::string serialNumber;
};

// The USB layer: lists printer-class devices and opens one's interface.
class QSMUSBBackend {
public:
    struct Candidate {
        std::uint16_t vendorId = 0;
        std::uint16_t productId = 0;
        // The raw GET_DEVICE_ID reply and the raw serial-number string
        // descriptor; none when the request failed.
        std::optional<std::vector<std::uint8_t>> deviceIdReply;
        std::optional<std::vector<std::uint8_t>> serialDescriptor;
    };
    // An opened printer-class interface (alternate setting 0) with its bulk pipes.
    class Channel {
    public:
        virtual ~Channel() = default;
        virtual QSMIOKitIOResult bulkWrite(std::span<const std::uint8_t> data) = 0;
        // One pipe read of at most one packet; zero bytes when nothing came
        // within waitSeconds.
        virtual QSMIOKitIOResult bulkRead(std::vector<std::uint8_t>& out, double waitSeconds) = 0;
    };
    virtual ~QSMUSBBackend() = default;
    virtual std::vector<Candidate> list() = 0;
    virtual std::unique_ptr<Channel> open(const QSMIOKitUSBInfo& info) = 0;

    static std::shared_ptr<QSMUSBBackend> current();
    // No backend puts the libusb one back.
    static void install(std::shared_ptr<QSMUSBBackend> backend);
};

class QSMIOKitManager {
public:
    // One call per qualifying printer: the vendor setting (when set) matches,
    // and the 1284 text and the serial number can both be read.
    void inquire(const std::function<void(const QSMIOKitUSBInfo&)>& handler);
    std::unique_ptr<QSMUSBBackend::Channel> inquireInterface(const QSMIOKitUSBInfo& info);

    // The text of a GET_DEVICE_ID reply: the big-endian length of the first
    // two bytes (at most 254), up to the first zero byte; none when not UTF-8.
    static std::optional<std::string> get1284String(std::span<const std::uint8_t> reply);
    // The text of a string descriptor; none unless its length and type hold.
    static std::optional<std::string> createStringFromStringDescriptor(
        std::span<const std::uint8_t> descriptor);
};

class QSMIOKitUSBInterface {
public:
    explicit QSMIOKitUSBInterface(std::unique_ptr<QSMUSBBackend::Channel> channel)
        : channel_(std::move(channel)) {}
    QSMIOKitIOResult write(std::span<const std::uint8_t> data);
    QSMIOKitIOResult read(std::vector<std::uint8_t>& out);
    QSMIOKitIOResult read(std::vector<std::uint8_t>& out, double timeout, double interval);

private:
    std::mutex lockObject_;
    std::unique_ptr<QSMUSBBackend::Channel> channel_;
    // A read gave up since the last write: the printer may still hand in the
    // reply it was waiting for.
    bool readGaveUp_ = false;
};

class QSMUSBDevice : public QSMDeviceConcrete {
public:
    explicit QSMUSBDevice(QSMIOKitUSBInfo info) : usbInfo_(std::move(info)) {}
    static std::shared_ptr<QSMUSBDevice> usbDeviceWithUSBInfo(QSMIOKitUSBInfo info) {
        return std::make_shared<QSMUSBDevice>(std::move(info));
    }
    static std::shared_ptr<QSMUSBDevice> usbDeviceWithIdentifyName(
        const std::optional<std::string>& identifyName);
    static bool check(const std::optional<std::string>& a, const std::optional<std::string>& b) {
        return checkSame(a, b, "Serial Number");
    }
    static std::map<std::string, std::string> parseDeviceId(const std::string& deviceId);

    const QSMIOKitUSBInfo& usbInfo() const { return usbInfo_; }
    nlohmann::json identifyDictionary() const override;
    std::uint64_t interface() const override { return ZDElementModelInterfaceNumberUSB; }
    std::uint64_t modelName() const override;
    std::optional<std::string> modelNameString() const;

    QSMSocketWriteResult write(std::span<const std::uint8_t> data) override;
    std::optional<QSMBytes> read(QSMSocketReadResult& result) override;
    static QSMSocketWriteResult writeResultFromIOResult(QSMIOKitIOResult result);
    static QSMSocketReadResult readResultFromIOResult(QSMIOKitIOResult result);

private:
    std::shared_ptr<QSMIOKitUSBInterface> inquireUsbInterfaceOnce();
    // A transfer failure means the interface is gone (the printer was
    // unplugged or restarted): the next write or read opens it anew, as for a
    // device that never had one, instead of failing on it for good.
    void dropFailedInterface(const std::shared_ptr<QSMIOKitUSBInterface>& intf);

    QSMIOKitUSBInfo usbInfo_;
    mutable std::mutex m_;
    mutable std::optional<std::map<std::string, std::string>> deviceIdDictionary_;
    std::shared_ptr<QSMIOKitUSBInterface> usbInterface_;
};

class QSMUSBDeviceInquiry : public QSMDeviceInquiry {
public:
    void searchIncrementally(QSMDeviceInquiryHandler handler) override;
    void searchDevice(const std::string& identifyName, QSMDeviceInquiryHandler handler) override;
    // Returns once no search is running; there is nothing to cancel.
    void stop() override { std::lock_guard<std::mutex> l(lockObject_); }
    void search(const std::function<void(std::shared_ptr<QSMUSBDevice>)>& handler);

private:
    std::mutex lockObject_;
};
