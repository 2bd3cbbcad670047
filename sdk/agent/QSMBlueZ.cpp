/*
 * Asks the BlueZ daemon about adapters and devices and tells it to discover or pair, with blocking
 * calls on the D-Bus system bus. A lookup fetches the daemon's whole object tree and keeps only
 * adapters and devices; nothing is cached, so each lookup shows the state of that moment. Small
 * owner types close connections and release messages on every return path. A discovery takes over
 * the connection that started it. Failures come back as an empty or false result, and the daemon's
 * error text is dropped.
 */
#include "agent/QSMBlueZ.h"

#include <memory>

#include <dbus/dbus.h>

namespace {

// libdbus requires a private connection to be closed before its last reference is dropped, so the
// order of the two calls matters.
struct ConnectionDeleter {
    void operator()(DBusConnection* c) const {
        dbus_connection_close(c);
        dbus_connection_unref(c);
    }
};
using Connection = std::unique_ptr<DBusConnection, ConnectionDeleter>;

struct MessageDeleter {
    void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
using Message = std::unique_ptr<DBusMessage, MessageDeleter>;

// A DBusError must be initialised before a call can fill it, and freed afterwards because its text
// may be allocated.
struct Error {
    DBusError e;
    Error() { dbus_error_init(&e); }
    ~Error() { dbus_error_free(&e); }
};

Connection connect() {
    Error err;
    DBusConnection* c = dbus_bus_get_private(DBUS_BUS_SYSTEM, &err.e);
    if (!c) return nullptr;
    // libdbus turns this on for bus connections; left on, losing the bus would end the whole
    // process.
    dbus_connection_set_exit_on_disconnect(c, FALSE);
    return Connection(c);
}

// A blocking call's reply time-out is real time: the daemon answers at its
// own pace, whatever clock the SDK's own waits run on.
int timeoutMs(double seconds) {
    // Rounds to the nearest millisecond, so 5.0 gives 5000. Zero and negative times become 1
    // because libdbus reads -1 as a request for its default time-out.
    return seconds <= 0 ? 1 : static_cast<int>(seconds * 1000 + 0.5);
}

// Sends a method call without arguments and waits for the answer. libdbus turns an error reply
// into err and returns null, so an error from the daemon, a time-out and a lost bus all look the
// same to the caller: an empty Message.
Message call(DBusConnection* c, const char* path, const char* iface, const char* method, double timeout) {
    Message m(dbus_message_new_method_call("org.bluez", path, iface, method));
    if (!m) return nullptr;
    Error err;
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(c, m.get(), timeoutMs(timeout), &err.e);
    return Message(reply);
}

// Reads a variant's basic value into the device record.
void readProperty(DBusMessageIter* variant, const std::string& key, QSMBlueZDevice& d) {
    // The type is checked together with the key, because get_basic writes whatever type the
    // message holds into the variable it is given. A known key with an unexpected type is skipped.
    int type = dbus_message_iter_get_arg_type(variant);
    if (type == DBUS_TYPE_STRING && (key == "Address" || key == "Name" || key == "Alias")) {
        const char* s = nullptr;
        // s points into the message, so the text has to be copied before the reply is released.
        dbus_message_iter_get_basic(variant, &s);
        if (!s) return;
        // Name wins over Alias in either order: Name overwrites what is there, while Alias only
        // fills an empty name.
        if (key == "Address")
            d.address = s;
        else if (key == "Name")
            d.name = s;
        else if (!d.name)
            d.name = s;
    } else if (type == DBUS_TYPE_UINT32 && key == "Class") {
        dbus_uint32_t v = 0;
        dbus_message_iter_get_basic(variant, &v);
        d.deviceClass = v;
    } else if (type == DBUS_TYPE_INT16 && key == "RSSI") {
        // Being present is enough; the strength itself is not read.
        d.answered = true;
    } else if (type == DBUS_TYPE_BOOLEAN && key == "Paired") {
        dbus_bool_t v = FALSE;
        dbus_message_iter_get_basic(variant, &v);
        d.paired = v;
    } else if (type == DBUS_TYPE_ARRAY && key == "UUIDs") {
        DBusMessageIter a;
        dbus_message_iter_recurse(variant, &a);
        while (dbus_message_iter_get_arg_type(&a) == DBUS_TYPE_STRING) {
            const char* s = nullptr;
            dbus_message_iter_get_basic(&a, &s);
            if (s) d.uuids.push_back(s);
            dbus_message_iter_next(&a);
        }
    }
}

struct Objects {
    std::vector<std::string> adapters;
    std::vector<QSMBlueZDevice> devices;
};

// GetManagedObjects: a{oa{sa{sv}}}; only adapters and devices are kept.
std::optional<Objects> managedObjects() {
    Connection c = connect();
    if (!c) return std::nullopt;
    Message reply = call(c.get(), "/", "org.freedesktop.DBus.ObjectManager", "GetManagedObjects", 5.0);
    // None means the daemon could not be asked. A daemon that answers but knows no adapter or
    // device gives an Objects with empty lists instead.
    if (!reply || dbus_message_get_type(reply.get()) != DBUS_MESSAGE_TYPE_METHOD_RETURN) return std::nullopt;
    Objects out;
    DBusMessageIter top, objects;
    if (!dbus_message_iter_init(reply.get(), &top) || dbus_message_iter_get_arg_type(&top) != DBUS_TYPE_ARRAY)
        return std::nullopt;
    dbus_message_iter_recurse(&top, &objects);
    // Each entry pairs an object path with its interfaces, each interface with its properties, and
    // each property name with a variant. An iterator is checked for its type before every read or
    // descent, so an entry of another shape is passed over and the walk goes on.
    while (dbus_message_iter_get_arg_type(&objects) == DBUS_TYPE_DICT_ENTRY) {
        DBusMessageIter entry, ifaces;
        dbus_message_iter_recurse(&objects, &entry);
        const char* path = nullptr;
        if (dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_OBJECT_PATH) {
            dbus_message_iter_get_basic(&entry, &path);
            // Moves from the key to the value of the same entry. The same step is made for the
            // interface name and the property name below.
            dbus_message_iter_next(&entry);
            if (dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_ARRAY) {
                dbus_message_iter_recurse(&entry, &ifaces);
                while (dbus_message_iter_get_arg_type(&ifaces) == DBUS_TYPE_DICT_ENTRY) {
                    DBusMessageIter ie, props;
                    dbus_message_iter_recurse(&ifaces, &ie);
                    const char* iface = nullptr;
                    if (dbus_message_iter_get_arg_type(&ie) == DBUS_TYPE_STRING) {
                        dbus_message_iter_get_basic(&ie, &iface);
                        dbus_message_iter_next(&ie);
                        std::string name = iface ? iface : "";
                        if (name == "org.bluez.Adapter1" && path) out.adapters.push_back(path);
                        if (name == "org.bluez.Device1" && path &&
                            dbus_message_iter_get_arg_type(&ie) == DBUS_TYPE_ARRAY) {
                            QSMBlueZDevice d;
                            d.path = path;
                            dbus_message_iter_recurse(&ie, &props);
                            while (dbus_message_iter_get_arg_type(&props) == DBUS_TYPE_DICT_ENTRY) {
                                DBusMessageIter pe, variant;
                                dbus_message_iter_recurse(&props, &pe);
                                const char* key = nullptr;
                                if (dbus_message_iter_get_arg_type(&pe) == DBUS_TYPE_STRING) {
                                    dbus_message_iter_get_basic(&pe, &key);
                                    dbus_message_iter_next(&pe);
                                    if (key && dbus_message_iter_get_arg_type(&pe) == DBUS_TYPE_VARIANT) {
                                        dbus_message_iter_recurse(&pe, &variant);
                                        readProperty(&variant, key, d);
                                    }
                                }
                                dbus_message_iter_next(&props);
                            }
                            out.devices.push_back(std::move(d));
                        }
                    }
                    dbus_message_iter_next(&ifaces);
                }
            }
        }
        dbus_message_iter_next(&objects);
    }
    return out;
}

}  // namespace

std::optional<std::string> QSMBlueZ::adapterPath() {
    auto o = managedObjects();
    if (!o || o->adapters.empty()) return std::nullopt;
    // The first one in the order of the daemon's reply; with several adapters the others are not
    // used.
    return o->adapters.front();
}

std::optional<std::vector<QSMBlueZDevice>> QSMBlueZ::devices(const std::string& adapter) {
    auto o = managedObjects();
    if (!o) return std::nullopt;
    std::vector<QSMBlueZDevice> out;
    // The slash keeps adapters apart whose paths begin alike: for /org/bluez/hci1 a device below
    // /org/bluez/hci10 does not match.
    for (auto& d : o->devices)
        if (d.path.rfind(adapter + "/", 0) == 0) out.push_back(std::move(d));
    return out;
}

// Takes ownership of the connection; the destructor closes it.
QSMBlueZ::Discovery::Discovery(DBusConnection* connection, std::string adapter)
    : connection_(connection), adapter_(std::move(adapter)) {}

QSMBlueZ::Discovery::~Discovery() {
    // Wrapping the pointer first makes sure the connection is closed after the stop request,
    // whatever the answer is. The request can hold up the destructor for as long as five seconds.
    Connection c(connection_);
    (void)call(c.get(), adapter_.c_str(), "org.bluez.Adapter1", "StopDiscovery", 5.0);
}

std::unique_ptr<QSMBlueZ::Discovery> QSMBlueZ::startDiscovery(const std::string& adapter) {
    Connection c = connect();
    if (!c) return nullptr;
    // Printers of the serial-port kind are classic devices: discover those.
    {
        // BlueZ keeps a filter for each client, so it must be set over the connection that starts
        // the discovery, and before the start.
        Message m(dbus_message_new_method_call("org.bluez", adapter.c_str(), "org.bluez.Adapter1",
                                               "SetDiscoveryFilter"));
        if (m) {
            DBusMessageIter args, dict, entry, variant;
            const char* key = "Transport";
            const char* value = "bredr";
            // Builds the single argument, a dictionary of type a{sv} with one entry. Containers
            // are closed in the reverse order of opening, and append_basic takes the address of
            // the string pointer, not the pointer itself.
            dbus_message_iter_init_append(m.get(), &args);
            dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &dict);
            dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
            dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
            dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "s", &variant);
            dbus_message_iter_append_basic(&variant, DBUS_TYPE_STRING, &value);
            dbus_message_iter_close_container(&entry, &variant);
            dbus_message_iter_close_container(&dict, &entry);
            dbus_message_iter_close_container(&args, &dict);
            Error err;
            DBusMessage* reply =
                dbus_connection_send_with_reply_and_block(c.get(), m.get(), timeoutMs(5.0), &err.e);
            // The answer is not examined: if the filter is refused, the discovery still starts,
            // only without it.
            if (reply) dbus_message_unref(reply);
        }
    }
    Message reply = call(c.get(), adapter.c_str(), "org.bluez.Adapter1", "StartDiscovery", 5.0);
    if (!reply || dbus_message_get_type(reply.get()) != DBUS_MESSAGE_TYPE_METHOD_RETURN) return nullptr;
    // The constructor is private, so make_unique cannot be used. From here on the session owns the
    // connection; on the earlier returns c closes it.
    return std::unique_ptr<Discovery>(new Discovery(c.release(), adapter));
}

// Blocks until the daemon answers or the time is up. BlueZ answers with an error when the device
// is already paired, which gives false here, so callers check the paired flag first.
bool QSMBlueZ::pair(const std::string& devicePath, double timeout) {
    Connection c = connect();
    if (!c) return false;
    Message reply = call(c.get(), devicePath.c_str(), "org.bluez.Device1", "Pair", timeout);
    return reply && dbus_message_get_type(reply.get()) == DBUS_MESSAGE_TYPE_METHOD_RETURN;
}
