// The USB layer over libusb-1.0: printer-class interfaces (class 7), the
// IEEE 1284 GET_DEVICE_ID request, string descriptors, alternate setting 0
// and the bulk pipes. The kernel's printer driver is detached while the
// interface is claimed and attached again when it is released.
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <libusb.h>

#include "SDKInterface/QSISettings.h"
#include "agent/QSMBackendSlot.h"
#include "agent/QSMUSBDevice.h"

namespace {

constexpr std::uint8_t kPrinterClass = 7;
constexpr unsigned kControlTimeoutMs = 5000;

struct Context {
    libusb_context* ctx = nullptr;
    Context() {
        if (libusb_init(&ctx) != 0) ctx = nullptr;
    }
    ~Context() {
        if (ctx) libusb_exit(ctx);
    }
};

struct DeviceList {
    libusb_device** list = nullptr;
    ssize_t count = 0;
    explicit DeviceList(libusb_context* ctx) {
        count = ctx ? libusb_get_device_list(ctx, &list) : 0;
        if (count < 0) count = 0;
    }
    ~DeviceList() {
        if (list) libusb_free_device_list(list, 1);
    }
};

struct HandleDeleter {
    void operator()(libusb_device_handle* h) const { libusb_close(h); }
};
using Handle = std::unique_ptr<libusb_device_handle, HandleDeleter>;

struct ConfigDeleter {
    void operator()(libusb_config_descriptor* c) const { libusb_free_config_descriptor(c); }
};
using Config = std::unique_ptr<libusb_config_descriptor, ConfigDeleter>;

// The first printer-class interface: its number and alternate setting 0.
const libusb_interface_descriptor* printerInterface(const libusb_config_descriptor* config) {
    for (int i = 0; i < config->bNumInterfaces; ++i) {
        const libusb_interface& intf = config->interface[i];
        for (int a = 0; a < intf.num_altsetting; ++a) {
            if (intf.altsetting[a].bInterfaceClass == kPrinterClass) {
                // Alternate setting 0 of that interface, whose pipes are used.
                for (int z = 0; z < intf.num_altsetting; ++z)
                    if (intf.altsetting[z].bAlternateSetting == 0) return &intf.altsetting[z];
                return &intf.altsetting[a];
            }
        }
    }
    return nullptr;
}

// A printer-class device, opened: its configuration, which holds the
// interface, and the handle.
struct OpenedPrinter {
    Config config;
    const libusb_interface_descriptor* intf = nullptr;
    Handle handle;
};

std::optional<OpenedPrinter> openPrinter(libusb_device* dev) {
    OpenedPrinter p;
    libusb_config_descriptor* raw = nullptr;
    if (libusb_get_config_descriptor(dev, 0, &raw) != 0 || !raw) return std::nullopt;
    p.config.reset(raw);
    p.intf = printerInterface(p.config.get());
    if (!p.intf) return std::nullopt;
    libusb_device_handle* h = nullptr;
    if (libusb_open(dev, &h) != 0 || !h) return std::nullopt;
    p.handle.reset(h);
    return p;
}

// The reply to the 1284 GET_DEVICE_ID request, or nothing when it fails.
std::optional<std::vector<std::uint8_t>> deviceIdReply(const OpenedPrinter& p) {
    std::vector<std::uint8_t> reply(256, 0);
    int n = libusb_control_transfer(p.handle.get(), 0xA1, 0, 0,
                                    static_cast<std::uint16_t>(p.intf->bInterfaceNumber << 8), reply.data(),
                                    static_cast<std::uint16_t>(reply.size()), kControlTimeoutMs);
    if (n < 0) return std::nullopt;
    reply.resize(static_cast<std::size_t>(n));
    return reply;
}

// The serial-number string descriptor, or nothing when the device names
// none or the request fails.
std::optional<std::vector<std::uint8_t>> serialDescriptor(const OpenedPrinter& p,
                                                          const libusb_device_descriptor& desc) {
    if (!desc.iSerialNumber) return std::nullopt;
    std::vector<std::uint8_t> s(255, 0);
    int m = libusb_get_string_descriptor(p.handle.get(), desc.iSerialNumber, 0x0409, s.data(),
                                         static_cast<int>(s.size()));
    if (m < 0) return std::nullopt;
    s.resize(static_cast<std::size_t>(m));
    return s;
}

class LibusbChannel final : public QSMUSBBackend::Channel {
public:
    LibusbChannel(std::shared_ptr<Context> ctx, Handle handle, int interfaceNumber, std::uint8_t out,
                  std::uint8_t in, int inPacket)
        : ctx_(std::move(ctx)),
          handle_(std::move(handle)),
          interface_(interfaceNumber),
          out_(out),
          in_(in),
          inPacket_(inPacket > 0 ? inPacket : 64) {}
    ~LibusbChannel() override { libusb_release_interface(handle_.get(), interface_); }

    QSMIOKitIOResult bulkWrite(std::span<const std::uint8_t> data) override {
        std::size_t done = 0;
        // The whole stream goes in one transfer, without a time-out.
        do {
            int sent = 0;
            int chunk = static_cast<int>(std::min<std::size_t>(data.size() - done, 1 << 30));
            int r = libusb_bulk_transfer(handle_.get(), out_, const_cast<std::uint8_t*>(data.data() + done),
                                         chunk, &sent, 0);
            if (r != 0) return QSMIOKitIOResultError;
            done += static_cast<std::size_t>(sent);
        } while (done < data.size());
        return QSMIOKitIOResultSuccess;
    }

    QSMIOKitIOResult bulkRead(std::vector<std::uint8_t>& out, double waitSeconds) override {
        out.assign(static_cast<std::size_t>(inPacket_), 0);
        int got = 0;
        double real = QSIClock::current()->realSeconds(waitSeconds);
        unsigned ms = real <= 0 ? 1 : static_cast<unsigned>(real * 1000 + 1);
        int r = libusb_bulk_transfer(handle_.get(), in_, out.data(), inPacket_, &got, ms);
        if (r == LIBUSB_ERROR_TIMEOUT)
            got = 0;
        else if (r != 0)
            return QSMIOKitIOResultError;
        out.resize(static_cast<std::size_t>(got));
        return QSMIOKitIOResultSuccess;
    }

private:
    std::shared_ptr<Context> ctx_;
    Handle handle_;
    int interface_;
    std::uint8_t out_, in_;
    int inPacket_;
};

class LibusbBackend final : public QSMUSBBackend {
public:
    LibusbBackend() : ctx_(std::make_shared<Context>()) {}

    std::vector<Candidate> list() override {
        std::lock_guard<std::mutex> l(m_);
        std::vector<Candidate> out;
        DeviceList devices(ctx_->ctx);
        for (ssize_t i = 0; i < devices.count; ++i) {
            libusb_device* dev = devices.list[i];
            libusb_device_descriptor desc;
            if (libusb_get_device_descriptor(dev, &desc) != 0) continue;
            std::optional<OpenedPrinter> printer = openPrinter(dev);
            if (!printer) continue;
            Candidate c;
            c.vendorId = desc.idVendor;
            c.productId = desc.idProduct;
            if (auto reply = deviceIdReply(*printer)) c.deviceIdReply = std::move(*reply);
            if (auto s = serialDescriptor(*printer, desc)) c.serialDescriptor = std::move(*s);
            out.push_back(std::move(c));
        }
        return out;
    }

    std::unique_ptr<QSMUSBBackend::Channel> open(const QSMIOKitUSBInfo& info) override {
        std::lock_guard<std::mutex> l(m_);
        DeviceList devices(ctx_->ctx);
        std::unique_ptr<QSMUSBBackend::Channel> kept;
        for (ssize_t i = 0; i < devices.count; ++i) {
            libusb_device* dev = devices.list[i];
            libusb_device_descriptor desc;
            if (libusb_get_device_descriptor(dev, &desc) != 0) continue;
            if (desc.idVendor != info.vendorId || desc.idProduct != info.productId) continue;
            std::optional<OpenedPrinter> printer = openPrinter(dev);
            if (!printer) continue;
            const libusb_interface_descriptor* intf = printer->intf;
            Handle& handle = printer->handle;
            // The same printer: its 1284 text and serial number.
            std::optional<std::vector<std::uint8_t>> reply = deviceIdReply(*printer);
            if (!reply || QSMIOKitManager::get1284String(*reply) != info.deviceId) continue;
            std::optional<std::vector<std::uint8_t>> s = serialDescriptor(*printer, desc);
            if (!s || QSMIOKitManager::createStringFromStringDescriptor(*s) != info.serialNumber) continue;
            libusb_set_auto_detach_kernel_driver(handle.get(), 1);
            if (libusb_claim_interface(handle.get(), intf->bInterfaceNumber) != 0) continue;
            std::uint8_t alt = 0;
            if (libusb_control_transfer(handle.get(), 0x81, 0x0A, 0, intf->bInterfaceNumber, &alt, 1,
                                        kControlTimeoutMs) == 1 &&
                alt != 0)
                libusb_set_interface_alt_setting(handle.get(), intf->bInterfaceNumber, 0);
            int out = -1, in = -1, inPacket = 0;
            for (int e = 0; e < intf->bNumEndpoints; ++e) {
                const libusb_endpoint_descriptor& ep = intf->endpoint[e];
                if ((ep.bmAttributes & 0x03) != LIBUSB_TRANSFER_TYPE_BULK) continue;
                if ((ep.bEndpointAddress & 0x80) && in < 0) {
                    in = ep.bEndpointAddress;
                    inPacket = ep.wMaxPacketSize;
                } else if (!(ep.bEndpointAddress & 0x80) && out < 0) {
                    out = ep.bEndpointAddress;
                }
            }
            if (out < 0 || in < 0) {
                libusb_release_interface(handle.get(), intf->bInterfaceNumber);
                kept.reset();
                continue;
            }
            // The last interface seen decides.
            kept = std::make_unique<LibusbChannel>(ctx_, std::move(handle), intf->bInterfaceNumber,
                                                   static_cast<std::uint8_t>(out),
                                                   static_cast<std::uint8_t>(in), inPacket);
        }
        return kept;
    }

private:
    std::mutex m_;
    std::shared_ptr<Context> ctx_;
};

}  // namespace

std::shared_ptr<QSMUSBBackend> QSMUSBBackend::current() {
    return QSMBackendSlot<QSMUSBBackend>::current([] { return std::make_shared<LibusbBackend>(); });
}

void QSMUSBBackend::install(std::shared_ptr<QSMUSBBackend> backend) {
    QSMBackendSlot<QSMUSBBackend>::install(std::move(backend));
}
