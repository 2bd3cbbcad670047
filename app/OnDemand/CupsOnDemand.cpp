// libcups's functions as the editor calls them, each reaching the library
// loaded on the first call. Without the library the machine has no print
// queues: no destination, no option, no PPD.
#include "OnDemand/OnDemandLibrary.h"

#include <cups/cups.h>
#include <cups/ppd.h>

namespace {

OnDemandLibrary& cups() {
    static OnDemandLibrary library("libcups.so.2");
    return library;
}

}  // namespace

extern "C" {

int cupsGetDests2(http_t* http, cups_dest_t** dests) {
    static auto* const f = cups().function<int(http_t*, cups_dest_t**)>("cupsGetDests2");
    if (f) return f(http, dests);
    if (dests) *dests = nullptr;
    return 0;
}

void cupsFreeDests(int count, cups_dest_t* dests) {
    static auto* const f = cups().function<void(int, cups_dest_t*)>("cupsFreeDests");
    if (f) f(count, dests);
}

cups_dest_t* cupsGetNamedDest(http_t* http, const char* name, const char* instance) {
    static auto* const f = cups().function<cups_dest_t*(http_t*, const char*, const char*)>("cupsGetNamedDest");
    return f ? f(http, name, instance) : nullptr;
}

const char* cupsGetOption(const char* name, int count, cups_option_t* options) {
    static auto* const f = cups().function<const char*(const char*, int, cups_option_t*)>("cupsGetOption");
    return f ? f(name, count, options) : nullptr;
}

const char* cupsGetPPD2(http_t* http, const char* name) {
    static auto* const f = cups().function<const char*(http_t*, const char*)>("cupsGetPPD2");
    return f ? f(http, name) : nullptr;
}

ppd_file_t* ppdOpenFile(const char* path) {
    static auto* const f = cups().function<ppd_file_t*(const char*)>("ppdOpenFile");
    return f ? f(path) : nullptr;
}

void ppdClose(ppd_file_t* ppd) {
    static auto* const f = cups().function<void(ppd_file_t*)>("ppdClose");
    if (f) f(ppd);
}

}  // extern "C"
