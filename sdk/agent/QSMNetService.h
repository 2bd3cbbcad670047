#pragma once
// A discovered network service and the service-discovery layer that finds and
// resolves such services. The default layer speaks to the Avahi daemon;
// another one can be installed in its place (tests install a scripted one).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct QSMNetService {
    std::string name;
    std::string type;
    std::string domain;
    // Filled by resolution.
    std::optional<std::string> hostName;
    std::vector<std::string> addresses;  // numeric texts in the order resolved
    std::uint16_t port = 0;
    std::map<std::string, std::vector<std::uint8_t>> txt;
};

class QSMServiceDiscovery {
public:
    virtual ~QSMServiceDiscovery() = default;

    // A running browse or resolution; releasing it stops it.
    class Operation {
    public:
        virtual ~Operation() = default;
    };

    using Found = std::function<void(const QSMNetService&)>;
    using Failed = std::function<void(int error)>;
    using Resolved = std::function<void(const QSMNetService&)>;
    using NotResolved = std::function<void()>;

    virtual std::unique_ptr<Operation> browse(const std::string& type, const std::string& domain, Found found,
                                              Failed failed) = 0;
    // Exactly one of the two handlers is called, the failure one also when the
    // time-out passes first.
    virtual std::unique_ptr<Operation> resolve(const QSMNetService& service, double timeout,
                                               Resolved resolved, NotResolved notResolved) = 0;

    static std::shared_ptr<QSMServiceDiscovery> current();
    // No layer puts the Avahi layer back.
    static void install(std::shared_ptr<QSMServiceDiscovery> discovery);
};

class QSMNetServiceUtility {
public:
    // The model name within the instance name: without the maker's name and
    // a blank, and without a bracketed tail and the blanks before it.
    static std::string getModelName(const QSMNetService& service);
    static std::optional<std::string> getIPv4String(const QSMNetService& service);
};
