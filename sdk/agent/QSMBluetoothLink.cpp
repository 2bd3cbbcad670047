// Service records through libbluetooth's SDP client and RFCOMM sockets.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <bluetooth/bluetooth.h>
#include <bluetooth/rfcomm.h>
#include <bluetooth/sdp.h>
#include <bluetooth/sdp_lib.h>

#include "SDKInterface/QSISettings.h"
#include "agent/QSMBackendSlot.h"
#include "agent/QSMBluetoothDevice.h"

namespace {

constexpr std::uint16_t kHCRServiceClass = 0x1125;
constexpr std::uint16_t kSerialPortServiceClass = 0x1101;
constexpr std::uint16_t kModelNameAttribute = 0x0302;
// The RFCOMM default frame size of the kernel.
constexpr int kDefaultMtu = 127;

struct SessionDeleter {
    void operator()(sdp_session_t* s) const { sdp_close(s); }
};
struct ListDeleter {
    void operator()(sdp_list_t* l) const { sdp_list_free(l, nullptr); }
};
struct RecordListDeleter {
    void operator()(sdp_list_t* l) const {
        sdp_list_free(l, reinterpret_cast<sdp_free_func_t>(sdp_record_free));
    }
};

// Waits until `fd` is ready for `events`, the deadline passes or the cancel
// is raised; true only when ready. Polls in short slices so that a cancel
// without a descriptor is still seen soon.
bool bluetoothLinkWait(int fd, short events, std::chrono::steady_clock::time_point deadline,
                       const QSMBluetoothCancel* cancel) {
    for (;;) {
        if (cancel && cancel->raised()) return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p[2] = {{fd, events, 0}, {cancel ? cancel->fd() : -1, POLLIN, 0}};
        const int r = ::poll(p, 2, static_cast<int>(std::min<long long>(left.count(), 100)));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 || p[1].revents) return false;
        if (p[0].revents & events) return true;
        if (p[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
    }
}

// What the asynchronous search hands back: the records of the reply.
struct BluetoothLinkReply {
    bool done = false;
    sdp_list_t* records = nullptr;
    ~BluetoothLinkReply() { RecordListDeleter()(records); }
};

// The reply of a service-search-attribute request is one sequence of
// attribute lists, one list per record.
void bluetoothLinkReplied(std::uint8_t type, std::uint16_t status, std::uint8_t* rsp, std::size_t size,
                          void* udata) {
    auto* reply = static_cast<BluetoothLinkReply*>(udata);
    reply->done = true;
    if (status != 0 || type != SDP_SVC_SEARCH_ATTR_RSP || !rsp || size == 0 || size > 0x7FFFFFFF) return;
    int left = static_cast<int>(size);
    std::uint8_t dtd = 0;
    int length = 0;
    const int head = sdp_extract_seqtype(rsp, left, &dtd, &length);
    if (head <= 0 || length <= 0) return;
    rsp += head;
    left -= head;
    while (left > 0) {
        int used = 0;
        sdp_record_t* record = sdp_extract_pdu(rsp, left, &used);
        if (!record) break;
        if (used <= 0 || used > left) {
            sdp_record_free(record);
            break;
        }
        reply->records = sdp_list_append(reply->records, record);
        rsp += used;
        left -= used;
    }
}

// The records of one service class, with all attributes. The session is
// opened and asked without blocking, so that an absent device costs at most
// the time-out and a cancel ends the wait at once.
template <typename Use>
auto withRecords(const std::string& address, std::uint16_t serviceClass, double timeout,
                 const QSMBluetoothCancel* cancel, Use use) -> decltype(use(nullptr)) {
    bdaddr_t target;
    if (str2ba(address.c_str(), &target) != 0) return {};
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(QSIClock::current()->realSeconds(timeout)));
    bdaddr_t any = {{0, 0, 0, 0, 0, 0}};
    std::unique_ptr<sdp_session_t, SessionDeleter> session(sdp_connect(&any, &target, SDP_NON_BLOCKING));
    if (!session) return {};
    const int sock = sdp_get_socket(session.get());
    if (sock < 0 || !bluetoothLinkWait(sock, POLLOUT, deadline, cancel)) return {};
    int error = 0;
    socklen_t errorLength = sizeof error;
    if (::getsockopt(sock, SOL_SOCKET, SO_ERROR, &error, &errorLength) != 0 || error != 0) return {};
    uuid_t uuid;
    sdp_uuid16_create(&uuid, serviceClass);
    std::unique_ptr<sdp_list_t, ListDeleter> search(sdp_list_append(nullptr, &uuid));
    std::uint32_t range = 0x0000FFFF;
    std::unique_ptr<sdp_list_t, ListDeleter> attributes(sdp_list_append(nullptr, &range));
    BluetoothLinkReply reply;
    if (sdp_set_notify(session.get(), bluetoothLinkReplied, &reply) != 0) return {};
    if (sdp_service_search_attr_async(session.get(), search.get(), SDP_ATTR_REQ_RANGE, attributes.get()) != 0)
        return {};
    // A long reply comes in several parts; each part sends the next request.
    while (!reply.done) {
        if (!bluetoothLinkWait(sock, POLLIN, deadline, cancel)) return {};
        if (sdp_process(session.get()) != 0 && !reply.done) return {};
    }
    return use(reply.records);
}

// The model name of an HCR record, or none.
std::optional<std::string> bluetoothLinkModelOf(sdp_record_t* record) {
    sdp_list_t* classes = nullptr;
    if (sdp_get_service_classes(record, &classes) != 0) return std::nullopt;
    uuid_t hcr;
    sdp_uuid16_create(&hcr, kHCRServiceClass);
    bool isHcr = false;
    for (sdp_list_t* c = classes; c; c = c->next)
        if (c->data && sdp_uuid_cmp(c->data, &hcr) == 0) isHcr = true;
    sdp_list_free(classes, std::free);
    if (!isHcr) return std::nullopt;
    sdp_data_t* d = sdp_data_get(record, kModelNameAttribute);
    if (!d || !SDP_IS_TEXT_STR(d->dtd) || !d->val.str) return std::nullopt;
    return std::string(d->val.str, strnlen(d->val.str, 1024));
}

// The daemon keeps the records of earlier service discoveries per adapter in
// <folder>/<adapter address>/cache/<device address>, a key file whose
// [ServiceRecords] group holds each record as hexadecimal text.
std::optional<std::string> bluetoothLinkCachedModel(const std::string& folder, const std::string& address) {
    std::string upper = address;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::error_code ec;
    for (std::filesystem::directory_iterator adapters(folder, ec), end; !ec && adapters != end;
         adapters.increment(ec)) {
        std::ifstream in(adapters->path() / "cache" / upper);
        bool inRecords = false;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line.front() == '[') {
                inRecords = line == "[ServiceRecords]";
                continue;
            }
            const auto equals = line.find('=');
            if (!inRecords || equals == std::string::npos) continue;
            const std::string hex = line.substr(equals + 1);
            // An SDP record is at most a few kilobytes; anything else is not one.
            if (hex.size() % 2 != 0 || hex.size() > 2 * 65536) continue;
            std::vector<std::uint8_t> bytes;
            bytes.reserve(hex.size() / 2);
            bool valid = true;
            for (std::size_t i = 0; i < hex.size() && valid; i += 2) {
                auto digit = [&](char c) {
                    if (c >= '0' && c <= '9') return c - '0';
                    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
                    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
                    valid = false;
                    return 0;
                };
                bytes.push_back(static_cast<std::uint8_t>(digit(hex[i]) * 16 + digit(hex[i + 1])));
            }
            if (!valid || bytes.empty()) continue;
            int used = 0;
            std::unique_ptr<sdp_record_t, decltype(&sdp_record_free)> record(
                sdp_extract_pdu(bytes.data(), static_cast<int>(bytes.size()), &used), &sdp_record_free);
            if (!record) continue;
            if (auto model = bluetoothLinkModelOf(record.get())) return model;
        }
    }
    return std::nullopt;
}

class BluetoothLink final : public QSMBluetoothLink {
public:
    std::optional<std::string> cachedHcrModelName(const std::string& address) override {
        return bluetoothLinkCachedModel(QSISettings::current().bluetoothCacheFolder, address);
    }

    std::optional<std::string> hcrModelName(const std::string& address, double timeout,
                                            const QSMBluetoothCancel* cancel) override {
        return withRecords(address, kHCRServiceClass, timeout, cancel,
                           [](sdp_list_t* records) -> std::optional<std::string> {
            for (sdp_list_t* r = records; r; r = r->next) {
                auto* record = static_cast<sdp_record_t*>(r->data);
                sdp_data_t* d = sdp_data_get(record, kModelNameAttribute);
                if (d && SDP_IS_TEXT_STR(d->dtd) && d->val.str)
                    return std::string(d->val.str, static_cast<std::size_t>(
                                                       d->unitSize > 0 ? strnlen(d->val.str, 1024) : 0));
            }
            return std::nullopt;
        });
    }

    std::optional<int> sppChannel(const std::string& address, double timeout,
                                  const QSMBluetoothCancel* cancel) override {
        return withRecords(address, kSerialPortServiceClass, timeout, cancel,
                           [](sdp_list_t* records) -> std::optional<int> {
            for (sdp_list_t* r = records; r; r = r->next) {
                auto* record = static_cast<sdp_record_t*>(r->data);
                sdp_list_t* protos = nullptr;
                if (sdp_get_access_protos(record, &protos) != 0) continue;
                int channel = sdp_get_proto_port(protos, RFCOMM_UUID);
                for (sdp_list_t* p = protos; p; p = p->next)
                    sdp_list_free(static_cast<sdp_list_t*>(p->data), nullptr);
                sdp_list_free(protos, nullptr);
                if (channel > 0) return channel;
            }
            return std::nullopt;
        });
    }

    int connectRfcomm(const std::string& address, int channel, int& mtu) override {
        sockaddr_rc addr{};
        addr.rc_family = AF_BLUETOOTH;
        addr.rc_channel = static_cast<std::uint8_t>(channel);
        if (str2ba(address.c_str(), &addr.rc_bdaddr) != 0) return -1;
        int fd = ::socket(AF_BLUETOOTH, SOCK_STREAM | SOCK_CLOEXEC, BTPROTO_RFCOMM);
        if (fd < 0) return -1;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            return -1;
        }
        mtu = kDefaultMtu;
        return fd;
    }
};

}  // namespace

std::shared_ptr<QSMBluetoothLink> QSMBluetoothLink::current() {
    return QSMBackendSlot<QSMBluetoothLink>::current([] { return std::make_shared<BluetoothLink>(); });
}

void QSMBluetoothLink::install(std::shared_ptr<QSMBluetoothLink> link) {
    QSMBackendSlot<QSMBluetoothLink>::install(std::move(link));
}
