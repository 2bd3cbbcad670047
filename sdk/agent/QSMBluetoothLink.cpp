// Service records through libbluetooth's SDP client and RFCOMM sockets.
#include <memory>

#include <sys/socket.h>
#include <unistd.h>

#include <bluetooth/bluetooth.h>
#include <bluetooth/rfcomm.h>
#include <bluetooth/sdp.h>
#include <bluetooth/sdp_lib.h>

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

// The records of one service class, with all attributes.
template <typename Use>
auto withRecords(const std::string& address, std::uint16_t serviceClass, Use use) -> decltype(use(nullptr)) {
    bdaddr_t target;
    if (str2ba(address.c_str(), &target) != 0) return {};
    bdaddr_t any = {{0, 0, 0, 0, 0, 0}};
    std::unique_ptr<sdp_session_t, SessionDeleter> session(sdp_connect(&any, &target, SDP_RETRY_IF_BUSY));
    if (!session) return {};
    uuid_t uuid;
    sdp_uuid16_create(&uuid, serviceClass);
    std::unique_ptr<sdp_list_t, ListDeleter> search(sdp_list_append(nullptr, &uuid));
    std::uint32_t range = 0x0000FFFF;
    std::unique_ptr<sdp_list_t, ListDeleter> attributes(sdp_list_append(nullptr, &range));
    sdp_list_t* found = nullptr;
    if (sdp_service_search_attr_req(session.get(), search.get(), SDP_ATTR_REQ_RANGE, attributes.get(),
                                    &found) != 0)
        return {};
    std::unique_ptr<sdp_list_t, RecordListDeleter> records(found);
    return use(records.get());
}

class BluetoothLink final : public QSMBluetoothLink {
public:
    std::optional<std::string> hcrModelName(const std::string& address, double) override {
        return withRecords(address, kHCRServiceClass, [](sdp_list_t* records) -> std::optional<std::string> {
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

    std::optional<int> sppChannel(const std::string& address, double) override {
        return withRecords(address, kSerialPortServiceClass, [](sdp_list_t* records) -> std::optional<int> {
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
