// libcurl's functions as the editor calls them, each reaching the library
// loaded on the first call. Without the library a transfer fails as libcurl
// fails one it cannot start.
#include "OnDemand/OnDemandLibrary.h"

#include <curl/curl.h>

#include <cstdarg>

namespace {

OnDemandLibrary& curl() {
    static OnDemandLibrary library("libcurl.so.4");
    return library;
}

}  // namespace

// Every option and every information item the editor uses takes one value
// of a register's width (a long, a curl_off_t, a pointer, a function), which
// goes on as it came.
static_assert(sizeof(long) == sizeof(void*) && sizeof(curl_off_t) == sizeof(void*));

extern "C" {

CURLcode curl_global_init(long flags) {
    static auto* const f = curl().function<CURLcode(long)>("curl_global_init");
    return f ? f(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init() {
    static auto* const f = curl().function<CURL*()>("curl_easy_init");
    return f ? f() : nullptr;
}

// Parenthesised: curl.h may define a checking macro of the same name.
CURLcode(curl_easy_setopt)(CURL* handle, CURLoption option, ...) {
    va_list values;
    va_start(values, option);
    void* value = va_arg(values, void*);
    va_end(values);
    static auto* const f = curl().function<CURLcode(CURL*, CURLoption, ...)>("curl_easy_setopt");
    return f ? f(handle, option, value) : CURLE_FAILED_INIT;
}

CURLcode(curl_easy_getinfo)(CURL* handle, CURLINFO info, ...) {
    va_list values;
    va_start(values, info);
    void* value = va_arg(values, void*);
    va_end(values);
    static auto* const f = curl().function<CURLcode(CURL*, CURLINFO, ...)>("curl_easy_getinfo");
    return f ? f(handle, info, value) : CURLE_FAILED_INIT;
}

CURLcode curl_easy_perform(CURL* handle) {
    static auto* const f = curl().function<CURLcode(CURL*)>("curl_easy_perform");
    return f ? f(handle) : CURLE_FAILED_INIT;
}

void curl_easy_cleanup(CURL* handle) {
    static auto* const f = curl().function<void(CURL*)>("curl_easy_cleanup");
    if (f) f(handle);
}

const char* curl_easy_strerror(CURLcode code) {
    static auto* const f = curl().function<const char*(CURLcode)>("curl_easy_strerror");
    return f ? f(code) : "libcurl could not be loaded";
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    static auto* const f = curl().function<curl_slist*(curl_slist*, const char*)>("curl_slist_append");
    return f ? f(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
    static auto* const f = curl().function<void(curl_slist*)>("curl_slist_free_all");
    if (f) f(list);
}

}  // extern "C"
