// The libusb-1.0 functions the USB transport calls, each reaching the
// library opened on the first call (QSMOnDemandLibrary). Without the
// library USB is reported as unsupported, as libusb reports a platform
// without it.
#pragma GCC visibility push(hidden)
#include <libusb.h>
#pragma GCC visibility pop

#include "Utility/QSMOnDemandLibrary.h"

#define LIBUSB(name) QSM_ON_DEMAND_FUNCTION(libusb, name)

extern "C" {

int libusb_init(libusb_context** context) {
    auto* f = LIBUSB(libusb_init);
    return f ? f(context) : LIBUSB_ERROR_NOT_SUPPORTED;
}

void libusb_exit(libusb_context* context) {
    if (auto* f = LIBUSB(libusb_exit)) f(context);
}

ssize_t libusb_get_device_list(libusb_context* context, libusb_device*** list) {
    auto* f = LIBUSB(libusb_get_device_list);
    return f ? f(context, list) : ssize_t{LIBUSB_ERROR_NOT_SUPPORTED};
}

void libusb_free_device_list(libusb_device** list, int unrefDevices) {
    if (auto* f = LIBUSB(libusb_free_device_list)) f(list, unrefDevices);
}

int libusb_get_device_descriptor(libusb_device* device, struct libusb_device_descriptor* descriptor) {
    auto* f = LIBUSB(libusb_get_device_descriptor);
    return f ? f(device, descriptor) : LIBUSB_ERROR_NOT_SUPPORTED;
}

int libusb_get_config_descriptor(libusb_device* device, uint8_t index, struct libusb_config_descriptor** config) {
    auto* f = LIBUSB(libusb_get_config_descriptor);
    return f ? f(device, index, config) : LIBUSB_ERROR_NOT_SUPPORTED;
}

void libusb_free_config_descriptor(struct libusb_config_descriptor* config) {
    if (auto* f = LIBUSB(libusb_free_config_descriptor)) f(config);
}

int libusb_open(libusb_device* device, libusb_device_handle** handle) {
    auto* f = LIBUSB(libusb_open);
    return f ? f(device, handle) : LIBUSB_ERROR_NOT_SUPPORTED;
}

void libusb_close(libusb_device_handle* handle) {
    if (auto* f = LIBUSB(libusb_close)) f(handle);
}

int libusb_set_auto_detach_kernel_driver(libusb_device_handle* handle, int enable) {
    auto* f = LIBUSB(libusb_set_auto_detach_kernel_driver);
    return f ? f(handle, enable) : LIBUSB_ERROR_NOT_SUPPORTED;
}

int libusb_claim_interface(libusb_device_handle* handle, int interfaceNumber) {
    auto* f = LIBUSB(libusb_claim_interface);
    return f ? f(handle, interfaceNumber) : LIBUSB_ERROR_NOT_SUPPORTED;
}

int libusb_release_interface(libusb_device_handle* handle, int interfaceNumber) {
    auto* f = LIBUSB(libusb_release_interface);
    return f ? f(handle, interfaceNumber) : LIBUSB_ERROR_NOT_SUPPORTED;
}

int libusb_set_interface_alt_setting(libusb_device_handle* handle, int interfaceNumber, int alternateSetting) {
    auto* f = LIBUSB(libusb_set_interface_alt_setting);
    return f ? f(handle, interfaceNumber, alternateSetting) : LIBUSB_ERROR_NOT_SUPPORTED;
}

int libusb_control_transfer(libusb_device_handle* handle, uint8_t requestType, uint8_t request, uint16_t value,
                            uint16_t index, unsigned char* data, uint16_t length, unsigned int timeout) {
    auto* f = LIBUSB(libusb_control_transfer);
    return f ? f(handle, requestType, request, value, index, data, length, timeout) : LIBUSB_ERROR_NOT_SUPPORTED;
}

int libusb_bulk_transfer(libusb_device_handle* handle, unsigned char endpoint, unsigned char* data, int length,
                         int* transferred, unsigned int timeout) {
    auto* f = LIBUSB(libusb_bulk_transfer);
    return f ? f(handle, endpoint, data, length, transferred, timeout) : LIBUSB_ERROR_NOT_SUPPORTED;
}

}  // extern "C"
