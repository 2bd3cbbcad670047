#pragma once
// The BlueZ daemon over D-Bus (libdbus-1): the adapter, its known devices,
// discovery and pairing. Each call opens a private connection to the system
// bus (DBUS_SYSTEM_BUS_ADDRESS is honoured) and closes it again; a discovery
// keeps its own until it is stopped.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct DBusConnection;

struct QSMBlueZDevice {
    std::string path;
    std::string address;
    std::optional<std::string> name;
    std::uint32_t deviceClass = 0;
    bool paired = false;
    // Heard in the running (or last) discovery: the daemon shows a signal
    // strength only then. A paired device is listed whether it is near or not.
    bool answered = false;
    std::vector<std::string> uuids;
};

class QSMBlueZ {
public:
    // The first adapter's object path, or none (no bus, no daemon, no adapter).
    static std::optional<std::string> adapterPath();
    // Devices known under the adapter; none when the daemon cannot be asked.
    static std::optional<std::vector<QSMBlueZDevice>> devices(const std::string& adapter);
    // A running discovery. The daemon counts a discovery for the client that
    // asked for it, ends it when that client leaves the bus and lets no other
    // client stop it: the session keeps the connection that started it, and
    // stops the discovery over it when the session goes.
    class Discovery {
    public:
        ~Discovery();
        Discovery(const Discovery&) = delete;
        Discovery& operator=(const Discovery&) = delete;

    private:
        friend class QSMBlueZ;
        Discovery(DBusConnection* connection, std::string adapter);
        DBusConnection* connection_;
        std::string adapter_;
    };
    // None when the daemon would not start it.
    static std::unique_ptr<Discovery> startDiscovery(const std::string& adapter);
    // True once the device is paired; false after an error or the time-out.
    static bool pair(const std::string& devicePath, double timeout);
};
