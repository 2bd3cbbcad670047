// The BlueZ library functions the Bluetooth transport calls (its SDP client
// and address parsing), each reaching the library opened on the first call
// (QSMOnDemandLibrary). Without the library no SDP session opens, as
// without a Bluetooth stack.
#include <cerrno>

#pragma GCC visibility push(hidden)
#include <bluetooth/bluetooth.h>
#include <bluetooth/sdp.h>
#include <bluetooth/sdp_lib.h>
#pragma GCC visibility pop

#include "Utility/QSMOnDemandLibrary.h"

#define BLUEZ(name) QSM_ON_DEMAND_FUNCTION(bluetooth, name)

extern "C" {

int bachk(const char* text) {
    auto* f = BLUEZ(bachk);
    return f ? f(text) : -1;
}

int str2ba(const char* text, bdaddr_t* address) {
    auto* f = BLUEZ(str2ba);
    return f ? f(text, address) : -1;
}

sdp_session_t* sdp_connect(const bdaddr_t* source, const bdaddr_t* destination, uint32_t flags) {
    if (auto* f = BLUEZ(sdp_connect)) return f(source, destination, flags);
    errno = ENOSYS;
    return nullptr;
}

int sdp_close(sdp_session_t* session) {
    auto* f = BLUEZ(sdp_close);
    return f ? f(session) : -1;
}

int sdp_get_socket(const sdp_session_t* session) {
    auto* f = BLUEZ(sdp_get_socket);
    return f ? f(session) : -1;
}

int sdp_set_notify(sdp_session_t* session, sdp_callback_t* callback, void* userdata) {
    auto* f = BLUEZ(sdp_set_notify);
    return f ? f(session, callback, userdata) : -1;
}

int sdp_service_search_attr_async(sdp_session_t* session, const sdp_list_t* search, sdp_attrreq_type_t type,
                                  const sdp_list_t* attributes) {
    auto* f = BLUEZ(sdp_service_search_attr_async);
    return f ? f(session, search, type, attributes) : -1;
}

int sdp_process(sdp_session_t* session) {
    auto* f = BLUEZ(sdp_process);
    return f ? f(session) : -1;
}

sdp_list_t* sdp_list_append(sdp_list_t* list, void* data) {
    auto* f = BLUEZ(sdp_list_append);
    return f ? f(list, data) : nullptr;
}

void sdp_list_free(sdp_list_t* list, sdp_free_func_t freeData) {
    if (auto* f = BLUEZ(sdp_list_free)) f(list, freeData);
}

uuid_t* sdp_uuid16_create(uuid_t* uuid, uint16_t value) {
    auto* f = BLUEZ(sdp_uuid16_create);
    return f ? f(uuid, value) : nullptr;
}

int sdp_uuid_cmp(const void* a, const void* b) {
    auto* f = BLUEZ(sdp_uuid_cmp);
    return f ? f(a, b) : -1;
}

sdp_record_t* sdp_extract_pdu(const uint8_t* pdu, int size, int* scanned) {
    auto* f = BLUEZ(sdp_extract_pdu);
    return f ? f(pdu, size, scanned) : nullptr;
}

int sdp_extract_seqtype(const uint8_t* buffer, int size, uint8_t* type, int* length) {
    auto* f = BLUEZ(sdp_extract_seqtype);
    return f ? f(buffer, size, type, length) : 0;
}

void sdp_record_free(sdp_record_t* record) {
    if (auto* f = BLUEZ(sdp_record_free)) f(record);
}

sdp_data_t* sdp_data_get(const sdp_record_t* record, uint16_t attribute) {
    auto* f = BLUEZ(sdp_data_get);
    return f ? f(record, attribute) : nullptr;
}

int sdp_get_access_protos(const sdp_record_t* record, sdp_list_t** protocols) {
    auto* f = BLUEZ(sdp_get_access_protos);
    return f ? f(record, protocols) : -1;
}

int sdp_get_proto_port(const sdp_list_t* list, int protocol) {
    auto* f = BLUEZ(sdp_get_proto_port);
    return f ? f(list, protocol) : 0;
}

int sdp_get_uuidseq_attr(const sdp_record_t* record, uint16_t attribute, sdp_list_t** sequence) {
    auto* f = BLUEZ(sdp_get_uuidseq_attr);
    return f ? f(record, attribute, sequence) : -1;
}

}  // extern "C"
