// Service discovery over the Avahi daemon, on a threaded poll of its own.
// Handlers run on the poll thread; the inquiry moves its reports to the main
// queue itself.
#include <memory>

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/address.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>
#include <avahi-common/thread-watch.h>
#include <avahi-common/timeval.h>

#include "agent/QSMBackendSlot.h"
#include "agent/QSMNetService.h"

namespace {

// Names handed to Avahi go without the final dot the SDK's records carry: "_ipp._tcp." becomes
// "_ipp._tcp". At most one dot is taken off, and empty text stays empty.
std::string withoutTrailingDot(std::string s) {
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
// The way back, for names Avahi reports. A name that already ends in a dot is left alone.
std::string withTrailingDot(std::string s) {
    if (s.empty() || s.back() != '.') s.push_back('.');
    return s;
}

// Owns the poll thread and the one client that all browses and resolves share. Once the thread
// runs, Avahi objects are touched only under the poll lock or on that thread. Operations keep a
// plain pointer to this object and take its lock as they are destroyed, so they must go before it
// does.
class AvahiDiscovery final : public QSMServiceDiscovery {
public:
    AvahiDiscovery() {
        poll_ = avahi_threaded_poll_new();
        if (!poll_) return;
        int error = 0;
        // NO_FAIL lets the client be made while the daemon is not running. The thread starts only
        // afterwards, so no event is handled while the client is still being set up.
        client_ =
            avahi_client_new(avahi_threaded_poll_get(poll_), AVAHI_CLIENT_NO_FAIL, nullptr, nullptr, &error);
        if (!client_ || avahi_threaded_poll_start(poll_) < 0) {
            // Without a running thread no event would ever arrive. The null client_ makes browse
            // and resolve report failure at once.
            if (client_) avahi_client_free(client_);
            client_ = nullptr;
        }
    }
    ~AvahiDiscovery() override {
        // The thread stops first, so no callback is running when the client is freed, and the
        // client goes before the poll that it is attached to.
        if (poll_) avahi_threaded_poll_stop(poll_);
        if (client_) avahi_client_free(client_);
        if (poll_) avahi_threaded_poll_free(poll_);
    }

    struct Browse final : Operation {
        AvahiDiscovery* owner;
        AvahiServiceBrowser* browser = nullptr;
        Found found;
        Failed failed;
        ~Browse() override {
            // The poll thread holds this lock while it runs callbacks, so this waits for one in
            // progress, and none can reach the object afterwards. Avahi forbids taking the lock on
            // the poll thread itself: an operation must not be destroyed from inside a handler
            // that runs there.
            avahi_threaded_poll_lock(owner->poll_);
            if (browser) avahi_service_browser_free(browser);
            avahi_threaded_poll_unlock(owner->poll_);
        }
    };

    // One lookup with at most one result. An answer, a failure, the timer or destruction ends it,
    // whichever comes first, and destruction calls no handler.
    struct Resolve final : Operation {
        AvahiDiscovery* owner;
        QSMNetService service;
        AvahiServiceResolver* resolver = nullptr;
        AvahiTimeout* timeout = nullptr;
        Resolved resolved;
        NotResolved notResolved;
        bool done = false;
        ~Resolve() override {
            avahi_threaded_poll_lock(owner->poll_);
            finish();
            avahi_threaded_poll_unlock(owner->poll_);
        }
        // May run twice, first from a callback and later from the destructor: each pointer is
        // cleared once it is freed.
        void finish() {  // poll lock held or on the poll thread
            if (resolver) avahi_service_resolver_free(resolver);
            resolver = nullptr;
            if (timeout) owner->api()->timeout_free(timeout);
            timeout = nullptr;
            done = true;
        }
    };

    std::unique_ptr<Operation> browse(const std::string& type, const std::string& domain, Found found,
                                      Failed failed) override {
        auto op = std::make_unique<Browse>();
        op->owner = this;
        op->found = std::move(found);
        op->failed = std::move(failed);
        if (!client_) {
            // Runs on the caller's thread before browse has returned, so the handler cannot count
            // on holding the operation yet.
            if (op->failed) op->failed(AVAHI_ERR_NO_DAEMON);
            return op;
        }
        avahi_threaded_poll_lock(poll_);
        op->browser = avahi_service_browser_new(
            client_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, withoutTrailingDot(type).c_str(),
            withoutTrailingDot(domain).c_str(), AvahiLookupFlags(0), &AvahiDiscovery::onBrowse, op.get());
        // The client keeps only its last error, so it is read before the lock is given up and
        // another call can replace it.
        int error = op->browser ? 0 : avahi_client_errno(client_);
        avahi_threaded_poll_unlock(poll_);
        // The lock is free again here, so the handler may start another operation.
        if (!op->browser && op->failed) op->failed(error);
        return op;
    }

    std::unique_ptr<Operation> resolve(const QSMNetService& service, double timeout, Resolved resolved,
                                       NotResolved notResolved) override {
        auto op = std::make_unique<Resolve>();
        op->owner = this;
        op->service = service;
        op->resolved = std::move(resolved);
        op->notResolved = std::move(notResolved);
        if (!client_) {
            if (op->notResolved) op->notResolved();
            return op;
        }
        avahi_threaded_poll_lock(poll_);
        // Both protocol arguments are INET: the query goes out over IPv4 and asks for an IPv4
        // address.
        op->resolver = avahi_service_resolver_new(
            client_, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, service.name.c_str(),
            withoutTrailingDot(service.type).c_str(), withoutTrailingDot(service.domain).c_str(),
            AVAHI_PROTO_INET, AvahiLookupFlags(0), &AvahiDiscovery::onResolve, op.get());
        bool started = op->resolver != nullptr;
        if (started) {
            timeval tv;
            // Seconds become milliseconds, 2.5 giving 2500, with no jitter added. The value must
            // not be negative, as it is cast to unsigned. The timer is made under the same lock as
            // the resolver, so neither callback can run before both pointers are stored.
            avahi_elapse_time(&tv, static_cast<unsigned>(timeout * 1000), 0);
            op->timeout = api()->timeout_new(api(), &tv, &AvahiDiscovery::onTimeout, op.get());
        }
        avahi_threaded_poll_unlock(poll_);
        if (!started && op->notResolved) op->notResolved();
        return op;
    }

private:
    const AvahiPoll* api() const { return avahi_threaded_poll_get(poll_); }

    // Passes on new services and failures; other events, removals among them, are ignored. A
    // service seen on several interfaces or protocols arrives as several events with the same
    // name, type and domain, so found can be called more than once for it.
    static void onBrowse(AvahiServiceBrowser*, AvahiIfIndex, AvahiProtocol, AvahiBrowserEvent event,
                         const char* name, const char* type, const char* domain, AvahiLookupResultFlags,
                         void* userdata) {
        auto* op = static_cast<Browse*>(userdata);
        // An exception must not travel through Avahi's C frames, so one thrown by a handler ends
        // here.
        try {
            if (event == AVAHI_BROWSER_NEW && name && type && domain) {
                QSMNetService s;
                s.name = name;
                s.type = withTrailingDot(type);
                s.domain = withTrailingDot(domain);
                if (op->found) op->found(s);
            } else if (event == AVAHI_BROWSER_FAILURE) {
                if (op->failed) op->failed(avahi_client_errno(op->owner->client_));
            }
        } catch (...) {
        }
    }

    static void onResolve(AvahiServiceResolver*, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event,
                          const char*, const char*, const char*, const char* host,
                          const AvahiAddress* address, uint16_t port, AvahiStringList* txt,
                          AvahiLookupResultFlags, void* userdata) {
        auto* op = static_cast<Resolve*>(userdata);
        if (op->done) return;
        try {
            if (event == AVAHI_RESOLVER_FOUND) {
                // Starts from the service that was asked for, so its name, type and domain stay as
                // the caller wrote them.
                QSMNetService s = op->service;
                if (host) s.hostName = host;
                if (address) {
                    char text[AVAHI_ADDRESS_STR_MAX];
                    avahi_address_snprint(text, sizeof text, address);
                    s.addresses.push_back(text);
                }
                s.port = port;
                // An entry "rp=ipp" gives the key rp and three bytes. A key without "=" has no
                // value and gets an empty vector. The size is needed because a value may contain
                // zero bytes.
                for (AvahiStringList* l = txt; l; l = avahi_string_list_get_next(l)) {
                    char* key = nullptr;
                    char* value = nullptr;
                    size_t size = 0;
                    if (avahi_string_list_get_pair(l, &key, &value, &size) == 0 && key) {
                        std::vector<std::uint8_t> v;
                        if (value) v.assign(value, value + size);
                        s.txt.emplace(key, std::move(v));
                    }
                    avahi_free(key);
                    avahi_free(value);
                }
                auto resolved = op->resolved;
                // The lookup is closed before the handler runs, so even a handler that throws
                // leaves no resolver or timer behind.
                op->finish();
                if (resolved) resolved(s);
            } else {
                auto notResolved = op->notResolved;
                op->finish();
                if (notResolved) notResolved();
            }
        } catch (...) {
        }
    }

    // The timer's end of the lookup: finish also frees the resolver, so no answer can follow the
    // failure reported here.
    static void onTimeout(AvahiTimeout*, void* userdata) {
        auto* op = static_cast<Resolve*>(userdata);
        if (op->done) return;
        auto notResolved = op->notResolved;
        op->finish();
        try {
            if (notResolved) notResolved();
        } catch (...) {
        }
    }

    AvahiThreadedPoll* poll_ = nullptr;
    AvahiClient* client_ = nullptr;
};

}  // namespace

// The constructor throws nothing when it gets no client, so such an object is kept like any other
// until the next install.
std::shared_ptr<QSMServiceDiscovery> QSMServiceDiscovery::current() {
    return QSMBackendSlot<QSMServiceDiscovery>::current([] { return std::make_shared<AvahiDiscovery>(); });
}

void QSMServiceDiscovery::install(std::shared_ptr<QSMServiceDiscovery> discovery) {
    QSMBackendSlot<QSMServiceDiscovery>::install(std::move(discovery));
}
