#include "agent/QSMUSBDevice.h"

#include <map>

#include "SDKInterface/QSISettings.h"
#include "agent/QSMDeviceId.h"
#include "Utility/TVCppBridgeString.h"

namespace {

// Enough for any reply the printer sends; a printer that keeps on sending is
// not waited out before a write.
constexpr int kLatePacketsDropped = 64;

}  // namespace

std::optional<std::string> QSMIOKitManager::get1284String(std::span<const std::uint8_t> reply) {
    if (reply.size() < 2) return std::nullopt;
    std::size_t length = (std::size_t(reply[0]) << 8) | reply[1];
    if (length >= 255) length = 254;
    std::size_t available = reply.size() - 2;
    if (length > available) length = available;
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        if (reply[2 + i] == 0) break;
        text.push_back(static_cast<char>(reply[2 + i]));
    }
    if (!wrap_util::isValidUtf8(text)) return std::nullopt;
    return text;
}

std::optional<std::string> QSMIOKitManager::createStringFromStringDescriptor(
    std::span<const std::uint8_t> d) {
    if (d.size() < 2 || d[0] == 0 || d[1] != 3) return std::nullopt;
    std::size_t length = std::min<std::size_t>(d[0], d.size());
    std::u16string units;
    for (std::size_t i = 2; i + 1 < length; i += 2)
        units.push_back(static_cast<char16_t>(d[i] | (d[i + 1] << 8)));
    // UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

void QSMIOKitManager::inquire(const std::function<void(const QSMIOKitUSBInfo&)>& handler) {
    auto backend = QSMUSBBackend::current();
    if (!backend) return;
    const auto vendor = QSISettings::current().usbVendorId;
    for (const auto& c : backend->list()) {
        if (vendor && c.vendorId != *vendor) continue;
        if (!c.deviceIdReply || !c.serialDescriptor) continue;
        auto id = get1284String(*c.deviceIdReply);
        auto serial = createStringFromStringDescriptor(*c.serialDescriptor);
        if (!id || !serial) continue;
        handler(QSMIOKitUSBInfo{c.vendorId, c.productId, *id, *serial});
    }
}

std::unique_ptr<QSMUSBBackend::Channel> QSMIOKitManager::inquireInterface(const QSMIOKitUSBInfo& info) {
    auto backend = QSMUSBBackend::current();
    if (!backend) return nullptr;
    bool attached = false;
    inquire([&](const QSMIOKitUSBInfo& found) {
        if (found.vendorId == info.vendorId && found.productId == info.productId &&
            found.deviceId == info.deviceId && found.serialNumber == info.serialNumber)
            attached = true;
    });
    if (!attached) return nullptr;
    return backend->open(info);
}

QSMIOKitIOResult QSMIOKitUSBInterface::write(std::span<const std::uint8_t> data) {
    std::lock_guard<std::mutex> l(lockObject_);
    if (readGaveUp_) {
        // What the printer has handed in since answers the request whose read
        // gave up; left in the pipe, it would be read as this request's reply.
        readGaveUp_ = false;
        std::vector<std::uint8_t> late;
        for (int packets = 0; packets < kLatePacketsDropped; ++packets)
            if (channel_->bulkRead(late, 0) != QSMIOKitIOResultSuccess || late.empty()) break;
    }
    return channel_->bulkWrite(data);
}

QSMIOKitIOResult QSMIOKitUSBInterface::read(std::vector<std::uint8_t>& out) {
    const QSISettings s = QSISettings::current();
    return read(out, s.usbReadTimeout, s.usbReadInterval);
}

QSMIOKitIOResult QSMIOKitUSBInterface::read(std::vector<std::uint8_t>& out, double timeout, double interval) {
    std::lock_guard<std::mutex> l(lockObject_);
    auto clock = QSIClock::current();
    double elapsed = 0;
    std::vector<std::uint8_t> buffer;
    if (channel_->bulkRead(buffer, interval) != QSMIOKitIOResultSuccess) return QSMIOKitIOResultError;
    for (;;) {
        if (!buffer.empty()) {
            readGaveUp_ = false;
            out = std::move(buffer);
            return QSMIOKitIOResultSuccess;
        }
        clock->sleepFor(interval);
        elapsed += interval;
        if (!(elapsed < timeout)) {
            readGaveUp_ = true;
            return QSMIOKitIOResultTimeout;
        }
        if (channel_->bulkRead(buffer, interval) != QSMIOKitIOResultSuccess) return QSMIOKitIOResultError;
    }
}

std::map<std::string, std::string> QSMUSBDevice::parseDeviceId(const std::string& deviceId) {
    std::map<std::string, std::string> fields;
    for (const std::string& piece : QSMDeviceIdPieces(deviceId)) {
        std::size_t colon = piece.find(':');
        if (colon != std::string::npos) {
            std::size_t next = piece.find(':', colon + 1);
            fields[piece.substr(0, colon)] =
                piece.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1);
        }
    }
    return fields;
}

std::optional<std::string> QSMUSBDevice::modelNameString() const {
    std::lock_guard<std::mutex> l(m_);
    if (!deviceIdDictionary_) deviceIdDictionary_ = parseDeviceId(usbInfo_.deviceId);
    auto it = deviceIdDictionary_->find("MDL");
    if (it == deviceIdDictionary_->end()) return std::nullopt;
    return it->second;
}

std::uint64_t QSMUSBDevice::modelName() const {
    return ZDElementModelName::convertToNumber(modelNameString());
}

nlohmann::json QSMUSBDevice::identifyDictionary() const {
    return {{ZDElementModelInterfaceKey, ZDElementModelInterfaceStringUSB},
            {"Vendor ID", usbInfo_.vendorId},
            {"Product ID", usbInfo_.productId},
            {"Device 1284 ID", usbInfo_.deviceId},
            {"Serial Number", usbInfo_.serialNumber}};
}

std::shared_ptr<QSMUSBDevice> QSMUSBDevice::usbDeviceWithIdentifyName(
    const std::optional<std::string>& identifyName) {
    auto d = dictionaryFromIdentifyName(identifyName);
    if (!d || !d->is_object()) return nullptr;
    auto number = [&](const char* key) -> std::optional<std::uint16_t> {
        auto it = d->find(key);
        if (it == d->end() || !it->is_number()) return std::nullopt;
        // A USB ID is 16 bits: a number outside them names no device.
        const double value = it->get<double>();
        if (!(value >= 0 && value <= 65535)) return std::nullopt;
        return static_cast<std::uint16_t>(value);
    };
    auto vendor = number("Vendor ID");
    auto product = number("Product ID");
    auto id = textMember(*d, "Device 1284 ID");
    auto serial = textMember(*d, "Serial Number");
    if (!vendor || !product || !id || !serial) return nullptr;
    return usbDeviceWithUSBInfo(QSMIOKitUSBInfo{*vendor, *product, *id, *serial});
}

std::shared_ptr<QSMIOKitUSBInterface> QSMUSBDevice::inquireUsbInterfaceOnce() {
    std::lock_guard<std::mutex> l(m_);
    if (!usbInterface_) {
        auto channel = QSMIOKitManager().inquireInterface(usbInfo_);
        if (channel) usbInterface_ = std::make_shared<QSMIOKitUSBInterface>(std::move(channel));
    }
    return usbInterface_;
}

QSMSocketWriteResult QSMUSBDevice::writeResultFromIOResult(QSMIOKitIOResult r) {
    switch (r) {
        case QSMIOKitIOResultSuccess:
            return QSMSocketWriteResultSuccess;
        case QSMIOKitIOResultTimeout:
            return QSMSocketWriteResultTimeout;
        default:
            return QSMSocketWriteResultError;
    }
}

QSMSocketReadResult QSMUSBDevice::readResultFromIOResult(QSMIOKitIOResult r) {
    switch (r) {
        case QSMIOKitIOResultSuccess:
            return QSMSocketReadResultSuccess;
        case QSMIOKitIOResultTimeout:
            return QSMSocketReadResultTimeout;
        default:
            return QSMSocketReadResultError;
    }
}

void QSMUSBDevice::dropFailedInterface(const std::shared_ptr<QSMIOKitUSBInterface>& intf) {
    std::lock_guard<std::mutex> l(m_);
    if (usbInterface_ == intf) usbInterface_.reset();
}

QSMSocketWriteResult QSMUSBDevice::write(std::span<const std::uint8_t> data) {
    try {
        auto intf = inquireUsbInterfaceOnce();
        if (!intf) return QSMSocketWriteResultNotConnected;
        const QSMIOKitIOResult r = intf->write(data);
        if (r == QSMIOKitIOResultError) dropFailedInterface(intf);
        return writeResultFromIOResult(r);
    } catch (...) {
        return QSMSocketWriteResultError;
    }
}

std::optional<QSMBytes> QSMUSBDevice::read(QSMSocketReadResult& result) {
    try {
        auto intf = inquireUsbInterfaceOnce();
        if (!intf) {
            result = QSMSocketReadResultError;
            return std::nullopt;
        }
        std::vector<std::uint8_t> data;
        const QSMIOKitIOResult r = intf->read(data);
        if (r == QSMIOKitIOResultError) dropFailedInterface(intf);
        result = readResultFromIOResult(r);
        if (r != QSMIOKitIOResultSuccess) return std::nullopt;
        return data;
    } catch (...) {
        result = QSMSocketReadResultError;
        return std::nullopt;
    }
}

void QSMUSBDeviceInquiry::search(const std::function<void(std::shared_ptr<QSMUSBDevice>)>& handler) {
    QSMIOKitManager().inquire([&](const QSMIOKitUSBInfo& info) {
        auto device = QSMUSBDevice::usbDeviceWithUSBInfo(info);
        if (device->modelName() != ZDElementModelNameNumber_Undefined) handler(device);
    });
}

void QSMUSBDeviceInquiry::searchIncrementally(QSMDeviceInquiryHandler handler) {
    std::lock_guard<std::mutex> l(lockObject_);
    search([&](std::shared_ptr<QSMUSBDevice> d) {
        if (handler) handler(d, 0);
    });
}

void QSMUSBDeviceInquiry::searchDevice(const std::string& identifyName, QSMDeviceInquiryHandler handler) {
    std::lock_guard<std::mutex> l(lockObject_);
    search([&](std::shared_ptr<QSMUSBDevice> d) {
        if (handler && QSMUSBDevice::check(d->identifyName(), identifyName)) handler(d, 0);
    });
}
