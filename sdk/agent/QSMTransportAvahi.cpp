// The Avahi client functions the network discovery calls, each reaching the
// library opened on the first call (QSMOnDemandLibrary). Without the
// libraries a client cannot be made, as when the daemon is missing.
#pragma GCC visibility push(hidden)
#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/address.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>
#include <avahi-common/thread-watch.h>
#include <avahi-common/timeval.h>
#pragma GCC visibility pop

#include "Utility/QSMOnDemandLibrary.h"

#define AVAHI_CLIENT(name) QSM_ON_DEMAND_FUNCTION(avahiClient, name)
#define AVAHI_COMMON(name) QSM_ON_DEMAND_FUNCTION(avahiCommon, name)

extern "C" {

AvahiThreadedPoll* avahi_threaded_poll_new(void) {
    auto* f = AVAHI_COMMON(avahi_threaded_poll_new);
    return f ? f() : nullptr;
}

void avahi_threaded_poll_free(AvahiThreadedPoll* poll) {
    if (auto* f = AVAHI_COMMON(avahi_threaded_poll_free)) f(poll);
}

const AvahiPoll* avahi_threaded_poll_get(AvahiThreadedPoll* poll) {
    auto* f = AVAHI_COMMON(avahi_threaded_poll_get);
    return f ? f(poll) : nullptr;
}

int avahi_threaded_poll_start(AvahiThreadedPoll* poll) {
    auto* f = AVAHI_COMMON(avahi_threaded_poll_start);
    return f ? f(poll) : -1;
}

int avahi_threaded_poll_stop(AvahiThreadedPoll* poll) {
    auto* f = AVAHI_COMMON(avahi_threaded_poll_stop);
    return f ? f(poll) : -1;
}

void avahi_threaded_poll_lock(AvahiThreadedPoll* poll) {
    if (auto* f = AVAHI_COMMON(avahi_threaded_poll_lock)) f(poll);
}

void avahi_threaded_poll_unlock(AvahiThreadedPoll* poll) {
    if (auto* f = AVAHI_COMMON(avahi_threaded_poll_unlock)) f(poll);
}

struct timeval* avahi_elapse_time(struct timeval* tv, unsigned ms, unsigned jitter) {
    auto* f = AVAHI_COMMON(avahi_elapse_time);
    return f ? f(tv, ms, jitter) : tv;
}

char* avahi_address_snprint(char* text, size_t length, const AvahiAddress* address) {
    if (auto* f = AVAHI_COMMON(avahi_address_snprint)) return f(text, length, address);
    if (text && length) text[0] = '\0';
    return nullptr;
}

AvahiStringList* avahi_string_list_get_next(AvahiStringList* list) {
    auto* f = AVAHI_COMMON(avahi_string_list_get_next);
    return f ? f(list) : nullptr;
}

int avahi_string_list_get_pair(AvahiStringList* list, char** key, char** value, size_t* size) {
    auto* f = AVAHI_COMMON(avahi_string_list_get_pair);
    return f ? f(list, key, value, size) : AVAHI_ERR_NOT_SUPPORTED;
}

void avahi_free(void* p) {
    if (auto* f = AVAHI_COMMON(avahi_free)) f(p);
}

AvahiClient* avahi_client_new(const AvahiPoll* poll, AvahiClientFlags flags, AvahiClientCallback callback,
                              void* userdata, int* error) {
    if (auto* f = AVAHI_CLIENT(avahi_client_new)) return f(poll, flags, callback, userdata, error);
    if (error) *error = AVAHI_ERR_NOT_SUPPORTED;
    return nullptr;
}

void avahi_client_free(AvahiClient* client) {
    if (auto* f = AVAHI_CLIENT(avahi_client_free)) f(client);
}

int avahi_client_errno(AvahiClient* client) {
    auto* f = AVAHI_CLIENT(avahi_client_errno);
    return f ? f(client) : AVAHI_ERR_NOT_SUPPORTED;
}

AvahiServiceBrowser* avahi_service_browser_new(AvahiClient* client, AvahiIfIndex interface, AvahiProtocol protocol,
                                               const char* type, const char* domain, AvahiLookupFlags flags,
                                               AvahiServiceBrowserCallback callback, void* userdata) {
    auto* f = AVAHI_CLIENT(avahi_service_browser_new);
    return f ? f(client, interface, protocol, type, domain, flags, callback, userdata) : nullptr;
}

int avahi_service_browser_free(AvahiServiceBrowser* browser) {
    auto* f = AVAHI_CLIENT(avahi_service_browser_free);
    return f ? f(browser) : AVAHI_ERR_NOT_SUPPORTED;
}

AvahiServiceResolver* avahi_service_resolver_new(AvahiClient* client, AvahiIfIndex interface, AvahiProtocol protocol,
                                                 const char* name, const char* type, const char* domain,
                                                 AvahiProtocol aprotocol, AvahiLookupFlags flags,
                                                 AvahiServiceResolverCallback callback, void* userdata) {
    auto* f = AVAHI_CLIENT(avahi_service_resolver_new);
    return f ? f(client, interface, protocol, name, type, domain, aprotocol, flags, callback, userdata) : nullptr;
}

int avahi_service_resolver_free(AvahiServiceResolver* resolver) {
    auto* f = AVAHI_CLIENT(avahi_service_resolver_free);
    return f ? f(resolver) : AVAHI_ERR_NOT_SUPPORTED;
}

}  // extern "C"
