#include "common/PrinterSetting.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "common/MIBObjects.h"
#include "common/PrinterSettingWalk.h"
#include "common/SessionLock.h"

using namespace printer_setting;
using S = PrinterStatus;

namespace {

bool isIPv6(_DeviceConfigID id) {
    return id == DCID_IPv6AddressList || id == DCID_IPv6StaticAddress || id == DCID_PrimaryDNSIPv6Address ||
           id == DCID_SecondaryDNSIPv6Address;
}

// Authentication method → (authentication mode, inner authentication mode).
constexpr int kAuthModes[14][2] = {{1, 0},  {2, 0},  {3, 0},  {7, 0},  {13, 1}, {13, 4}, {13, 6},
                                   {15, 4}, {15, 6}, {16, 2}, {16, 3}, {16, 4}, {16, 5}, {17, 0}};

// The sixteen bytes of an IPv6 address in its standard text forms: "::" for
// the run of zero groups, a dotted quad for the last 32 bits, upper or lower
// case. A zone ("%eth0") names an interface of this host, not part of the
// printer's address, and is dropped.
bool standardIPv6(const std::string& text, unsigned char (&bytes)[16]) {
    const std::string address = text.substr(0, text.find('%'));
    return inet_pton(AF_INET6, address.c_str(), bytes) == 1;
}

bool isDecimalIn(const std::string& text, int low, int high, int& value) {
    if (text.empty() || text.size() > 2 || (text.size() == 2 && text[0] == '0') ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    value = std::stoi(text);
    return value >= low && value <= high;
}

// Whether the text is one decimal integer that an int holds, spaces around it
// aside. Util::toInt reads 0 from "x" and clamps "99999999999"; neither is a
// number the user gave.
bool isInteger(const std::string& text) {
    int64_t v = 0;
    return Util::toWholeNumber(text, 10, v) && v >= INT32_MIN && v <= INT32_MAX;
}

bool isHexDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

bool isBootMethod(const std::string& v) {
    return v == "0" || v == "3" || v == "5" || v == "6" || v == "7";
}

}  // namespace

PrinterSetting::PrinterSetting(Port port, CommunicationObserver* observer, Model model)
    : BasePrinter(port, observer, model), ws_(std::make_unique<CWSConnect>(port, observer, model)) {
    getInnerMapReady();
}

PrinterSetting::~PrinterSetting() = default;

// Configuration identifier -> configuration object key, in ascending identifier
// order; filled once and never changed.
void PrinterSetting::getInnerMapReady() {
    innerMap_ = {
        {DCID_WLanName, "458877"},
        {DCID_WLanCommMode, "458878"},
        {DCID_WLanChannel, "458879"},
        {DCID_WLanAuthMode, "458881"},
        {DCID_WLanInnerAuthMode, "459337"},
        {DCID_WLanEncryptMode, "458880"},
        {DCID_WLanWEPKeyIndex, "458885"},
        {DCID_WLanWEPKeySize1, "458887.1"},
        {DCID_WLanWEPKeyFormat1, "458888.1"},
        {DCID_WLanWEPKey1, "458889.1"},
        {DCID_WLanPassphrase, "458890"},
        {DCID_WLanAuthUserID, "458883"},
        {DCID_WLanAuthPassword, "458884"},
        {DCID_NodeName, "458961.2"},
        {DCID_DNSIPSetup, "458950.2"},
        {DCID_PrimaryDNSIPAddress, "458951.2"},
        {DCID_SecondaryDNSIPAddress, "458952.2"},
        {DCID_IPv4BootMethod, "458970.2"},
        {DCID_IPv4Address, "458967.2"},
        {DCID_IPv4SubnetMask, "458968.2"},
        {DCID_IPv4Gateway, "458969.2"},
        {DCID_IPv4Update, "458971.2"},
        {DCID_IPv6Enable, "458949"},
        {DCID_IPv6Priority, "459010"},
        {DCID_IPv6AddressList, "458985.2"},
        {DCID_IPv6AddressCount, "458983.2"},
        {DCID_IPv6StaticAddress, "458989.2.1"},
        {DCID_IPv6StaticAddressEnable, "458988.2.1"},
        {DCID_PrimaryDNSIPv6Address, "458991.2"},
        {DCID_SecondaryDNSIPv6Address, "458992.2"},
    };
}

// ---------------------------------------------------------------- batches

bool PrinterSetting::reset(const int* ids, int count) {
    if (!ids) return false;
    return std::find(ids, ids + std::max(count, 0), int(PRINTER_RESET)) != ids + std::max(count, 0);
}

bool PrinterSetting::setPrinterSetting(const int* ids, const std::string* values, int count) {
    SessionLock lock;
    cancel_flag = false;
    S::error_code_ = ERROR_NONE;
    if (count > 0 && (!ids || !values)) return refuse();
    if (!isSupported(SUPPORT_PRINTER_SETTING)) {
        S::error_code_ = ERROR_SETTING_NOT_SUPPORTED;
        return false;
    }
    if (spec_.bidirectional && (!getPrinterStatusWithoutCheckedPaper() || S::error_code_ != ERROR_NONE)) {
        sendCancelData();
        return false;
    }
    // Each write starts from empty batches and leaves none behind: a refused
    // batch's values never travel with a later one, and secrets are wiped.
    struct Clear {
        CWSConnect& ws;
        ~Clear() { ws.clearsetData(); }
    } clear{*ws_};
    ws_->clearsetData();
    using Builder = bool (PrinterSetting::*)(const int*, const std::string*, int);
    for (Builder b :
         {&PrinterSetting::AddBluetoothConfigData_forWrite, &PrinterSetting::AddConfigData_forWrite,
          &PrinterSetting::AddPowerConfigData_forWrite, &PrinterSetting::AddPrintConfigData_forWrite})
        if (!(this->*b)(ids, values, count) || S::error_code_ != ERROR_NONE) return false;
    return ws_->sendSetData(reset(ids, count));
}

bool PrinterSetting::getPrinterSetting(const int* ids, std::string* values, int count) {
    SessionLock lock;
    cancel_flag = false;
    S::error_code_ = ERROR_NONE;
    if (count > 0 && (!ids || !values)) return refuse();
    if (!isSupported(SUPPORT_PRINTER_SETTING) || !spec_.bidirectional) {
        S::error_code_ = ERROR_SETTING_NOT_SUPPORTED;
        return false;
    }
    if (!getPrinterStatusWithoutCheckedPaper() || S::error_code_ != ERROR_NONE) {
        sendCancelData();
        return false;
    }
    for (int i = 0; i < count; ++i) values[i].clear();
    if (!ws_->sendESRaster()) return false;
    bool result = false;
    auto failed = [&] { return !result && S::error_code_ != ERROR_NONE; };
    if (hasEntry(spec_.bluetoothSettings)) {
        result = GetBluetoothConfigData_forWrite(ids, values, count);
    } else {
        Util::writeLog("support_bluetooth_settings_ end");
    }
    if (failed()) {
        sendCancelData();
    } else {
        if (hasEntry(spec_.netSettings)) result = GetConfigData_forWrite(ids, values, count);
        if (!failed()) {
            if (hasEntry(spec_.powerSettings)) result = GetPowerConfigData_forWrite(ids, values, count);
            if (!failed() && hasEntry(spec_.printerSettings))
                result = GetPrintConfigData_forWrite(ids, values, count);
        }
    }
    ws_->sendESDefMode();
    return result;
}

// ---------------------------------------------------------------- masks

uint32_t PrinterSetting::writeMask(const std::map<Port, uint32_t>& masks) const {
    auto it = masks.find(port_ == PORT_NETWORK ? PORT_USB : port_);
    return it == masks.end() ? 0 : it->second;
}
uint32_t PrinterSetting::readMask(const std::map<Port, uint32_t>& masks) const {
    auto it = masks.find(port_);
    return it == masks.end() ? 0 : it->second;
}
bool PrinterSetting::hasEntry(const std::map<Port, uint32_t>& masks) const {
    return masks.count(port_) != 0;
}
uint32_t PrinterSetting::getNetSettingSupportedList() const {
    return writeMask(spec_.netSettings);
}
uint32_t PrinterSetting::getBluetoothSettingSupportedList() const {
    return writeMask(spec_.bluetoothSettings);
}
uint32_t PrinterSetting::getPowerSettingSupportedList() const {
    return writeMask(spec_.powerSettings);
}
uint32_t PrinterSetting::getPrintSettingSupportedList() const {
    return writeMask(spec_.printerSettings);
}

// ---------------------------------------------------------------- typed access

bool PrinterSetting::keyOf(_DeviceConfigID id, std::string& key, const char* log) const {
    auto it = innerMap_.find(id);
    if (it == innerMap_.end()) return refuse(log);
    key = it->second;
    return true;
}

bool PrinterSetting::setIntData(_DeviceConfigID id, std::string value) {
    std::string key;
    if (!keyOf(id, key, "setIntData ERROR_INVALID_PARAMETER")) return false;
    if (!isInteger(value)) return refuse("setIntData ERROR_INVALID_PARAMETER");
    return ws_->setIntData(key, Util::toInt(value));
}

bool PrinterSetting::setBinaryData(_DeviceConfigID id, std::string value) {
    std::string key;
    if (!keyOf(id, key, "setBinaryData ERROR_INVALID_PARAMETER")) return false;
    unsigned char bytes[16] = {};
    const bool ipv6 = isIPv6(id);
    if (ipv6 && standardIPv6(value, bytes)) return ws_->setBinaryData(key, bytes, 16);
    // Otherwise the groups as written, "." and ":" alike as separators.
    std::replace(value.begin(), value.end(), '.', '-');
    std::replace(value.begin(), value.end(), ':', '-');
    // A group is 16 bits: more digits, or letters that are no hex digits,
    // would be cut or read as 0 and write another address.
    if (ipv6) {
        size_t digits = 0;
        for (char c : value) {
            digits = c == '-' ? 0 : digits + 1;
            if (digits > 4 || (c != '-' && !std::isxdigit(static_cast<unsigned char>(c)))) return refuse();
        }
    }
    int count = ipv6 ? 16 : 4;
    if (!CWSConnect::HexStringToBinaryData(value.c_str(), bytes, count, ipv6)) return false;
    // Fewer groups than eight name no address: the printer would take the
    // bytes given as the front of one.
    if (ipv6 && count != 16) return refuse();
    return ws_->setBinaryData(key, bytes, count);
}

bool PrinterSetting::setStringData(_DeviceConfigID id, std::string value) {
    std::string key;
    if (!keyOf(id, key, nullptr)) return false;
    if (hexWEPKey_ && id == DCID_WLanWEPKey1) return ws_->setStringDataHexWEP(key, value);
    return ws_->setStringData(key, value, 64);
}

bool PrinterSetting::setRawStringData(_DeviceConfigID id, std::string value) {
    std::string key;
    if (!keyOf(id, key, "setRawStringData ERROR_INVALID_PARAMETER")) return false;
    return ws_->setRawStringData(key, value);
}

bool PrinterSetting::getIntData(_DeviceConfigID id, std::string& value) {
    std::string key;
    if (!keyOf(id, key, nullptr)) return false;
    int number = -1;
    if (!ws_->sendGetIntData(key, number)) return false;
    if (id == DCID_WLanWEPKeyFormat1 && (number == 1 || number == 2)) hexWEPKey_ = number == 1;
    value = Util::toStr(number);
    return true;
}

bool PrinterSetting::getBinaryData(_DeviceConfigID id, std::string& value) {
    std::string key;
    if (!keyOf(id, key, "getBinaryData ERROR_INVALID_PARAMETER")) return false;
    if (port_ != PORT_NETWORK) return sendGetBinaryDataHexToString(key, value, isIPv6(id));
    std::string read;
    if (!ws_->sendGetStringData(key, read)) return false;
    // The objects of the IPv6 DNS servers give the byte list ("0x20:01:...")
    // that the static address's read already turns into the address's groups.
    if (isIPv6(id) && read.rfind("0x", 0) == 0 && !CWSConnect::IPv6AddressForMIB(read)) return false;
    value = read;
    return true;
}

bool PrinterSetting::getStringData(_DeviceConfigID id, std::string& value) {
    std::string key;
    return keyOf(id, key, nullptr) && ws_->sendGetStringData(key, value);
}

bool PrinterSetting::getRawStringData(_DeviceConfigID id, std::string& value) {
    std::string key;
    return keyOf(id, key, nullptr) && ws_->sendGetRawStringData(key, value);
}

// ---------------------------------------------------------------- wireless LAN

bool PrinterSetting::isWLanEnabled() {
    int on = -1;
    ws_->sendGetIntData("459138.2", on);
    return on == 1;
}

bool PrinterSetting::setWLan(bool on) {
    return ws_->setIntData("459138.2", on ? 1 : 0);
}

bool PrinterSetting::getWirelessOnBoot(std::string& value) {
    Util::writeLog("getWirelessOnBoot");
    unsigned char byte = 0;
    if (!ws_->getWirelessOnBoot(byte)) return false;
    value = Util::toStr(byte);
    return true;
}

bool PrinterSetting::setWirelessOnBoot(const std::string& value) {
    if (value != "0" && value != "1" && value != "2")
        return refuse(("setWirelessOnBoot ERROR_INVALID_PARAMETER" + value).c_str());
    return ws_->setWirelessOnBoot(static_cast<unsigned char>(value[0] - '0'));
}

bool PrinterSetting::AddConfigData_forWrite(const int* ids, const std::string* values, int count) {
    const uint32_t mask = getNetSettingSupportedList();
    if (!(mask & 0x20)) return true;
    if (!AddAccessPointConfigData_forWrite(ids, values, count)) return false;
    if (!AddWiFiConfigData_forWrite(ids, values, count)) return false;
    if ((mask & 0x3) == 0x3 && !AddIPv6ConfigData_forWrite(ids, values, count)) return false;
    if ((mask & 0x2000) && !AddWDirectConfigData_forWrite(ids, values, count)) return false;
    return true;
}

bool PrinterSetting::GetConfigData_forWrite(const int* ids, std::string* values, int count) {
    const uint32_t mask = readMask(spec_.netSettings);
    if (!(mask & 0x20)) return true;
    if (!GetAccessPointConfigData_forWrite(ids, values, count)) return false;
    if (!GetWiFiConfigData_forWrite(ids, values, count)) return false;
    if ((mask & 0x3) == 0x3 && !GetIPv6ConfigData_forWrite(ids, values, count)) return false;
    if ((mask & 0x2000) && !GetWDirectConfigData_forWrite(ids, values, count)) return false;
    return true;
}

bool PrinterSetting::AddAccessPointConfigData_forWrite(const int* ids, const std::string* values, int count) {
    std::string authMode, innerMode;
    return eachWrite(ids, values, count, [&](int id, const std::string& v) {
        switch (id) {
            case NET_COMMUNICATION_MODE:
                return setIntData(DCID_WLanCommMode, v);
            case NET_WLAN_SSID:
                return v.size() <= 32 ? setStringData(DCID_WLanName, v) : refuse();
            case NET_CHANNEL:
                return setIntData(DCID_WLanChannel, v);
            case NET_AUTHENTICATION_METHOD: {
                // A method outside the table names no modes; queuing 0 would
                // set an authentication the user never chose.
                int method = 0;
                if (!isDecimalIn(v, 0, 13, method)) return refuse();
                authMode = Util::toStr(kAuthModes[method][0]);
                innerMode = Util::toStr(kAuthModes[method][1]);
                if (!setIntData(DCID_WLanAuthMode, authMode)) return false;
                return setIntData(DCID_WLanInnerAuthMode, innerMode);
            }
            case NET_ENCRYPTIONMODE:
                return setIntData(DCID_WLanEncryptMode, v);
            case NET_WLAN_WEP_KEY: {
                const char* size = nullptr;
                const char* form = nullptr;
                switch (v.size()) {
                    case 5:
                        size = "1", form = "2";
                        break;
                    case 10:
                        size = "1", form = "1";
                        break;
                    case 13:
                        size = "2", form = "2";
                        break;
                    case 26:
                        size = "2", form = "1";
                        break;
                    default:
                        return refuse();
                }
                // The hexadecimal form carries the key's digits as they stand.
                if (form[0] == '1' && !isHexDigits(v)) return refuse();
                hexWEPKey_ = form[0] == '1';
                setIntData(DCID_WLanWEPKeyIndex, "1");
                setIntData(DCID_WLanWEPKeySize1, size);
                setIntData(DCID_WLanWEPKeyFormat1, form);
                return setStringData(DCID_WLanWEPKey1, v);
            }
            case NET_PASSPHRASE:
                if (v.size() < 8 || v.size() > 63) return refuse("NET_PASSPHRASE ERROR_INVALID_PARAMETER");
                return setStringData(DCID_WLanPassphrase, v);
            case NET_USER_ID:
                if (v.size() > 64) return refuse("NET_USER_ID ERROR_INVALID_PARAMETER");
                return setRawStringData(DCID_WLanAuthUserID, v);
            case NET_PASSWORD:
                if (v.size() > 32) return refuse("NET_PASSWORD ERROR_INVALID_PARAMETER");
                return setRawStringData(DCID_WLanAuthPassword, v);
            default:
                return true;
        }
    });
}

bool PrinterSetting::GetAccessPointConfigData_forWrite(const int* ids, std::string* values, int count) {
    return eachRead(ids, values, count, true, nullptr, [&](int id, std::string& v) {
        switch (id) {
            case NET_COMMUNICATION_MODE:
                Util::writeLog("NET_COMMUNICATION_MODE");
                return getIntData(DCID_WLanCommMode, v);
            case NET_WLAN_SSID:
                return getStringData(DCID_WLanName, v);
            case NET_CHANNEL:
                Util::writeLog("NET_CHANNEL");
                return getIntData(DCID_WLanChannel, v);
            case NET_AUTHENTICATION_METHOD: {
                Util::writeLog("NET_AUTHENTICATION_METHOD");
                std::string mode, inner;
                if (!getIntData(DCID_WLanAuthMode, mode)) {
                    Util::writeLog("DCID_WLanAuthMode error");
                    return false;
                }
                const bool ok = getIntData(DCID_WLanInnerAuthMode, inner);
                const int m = Util::toInt(mode), n = Util::toInt(inner);
                for (int method = 0; method < 14; ++method) {
                    const bool any = kAuthModes[method][0] != 13 && kAuthModes[method][0] != 15 &&
                                     kAuthModes[method][0] != 16;
                    if (kAuthModes[method][0] == m && (any || kAuthModes[method][1] == n)) {
                        v = Util::toStr(method);
                        return ok;
                    }
                }
                return refuse("NET_AUTHENTICATION_METHOD ERROR_INVALID_PARAMETER2");
            }
            case NET_ENCRYPTIONMODE:
                Util::writeLog("NET_ENCRYPTIONMODE");
                return getIntData(DCID_WLanEncryptMode, v);
            default:
                return true;
        }
    });
}

// ---------------------------------------------------------------- wireless and IPv4

bool PrinterSetting::AddWiFiConfigData_forWrite(const int* ids, const std::string* values, int count) {
    const uint32_t mask = getNetSettingSupportedList();
    static const std::map<int, _DeviceConfigID> addresses = {
        {NET_STATIC_IPV4ADDRESS, DCID_IPv4Address},
        {NET_IPV4_SUBNET_MASK, DCID_IPv4SubnetMask},
        {NET_IPV4_GATEWAY, DCID_IPv4Gateway},
        {NET_PRIMARY_DNS_IPV4ADDRESS, DCID_PrimaryDNSIPAddress},
        {NET_SECOND_DNS_IPV4ADDRESS, DCID_SecondaryDNSIPAddress},
    };
    return eachWrite(ids, values, count, [&](int id, const std::string& v) {
        switch (id) {
            case NET_WIRELESS_ON_BOOT:
                return (mask & 0x04) ? setWirelessOnBoot(v) : true;
            case NET_WIRELESS_MODE: {
                if (!(mask & 0x08)) return true;
                bool wlan = false;
                const char* direct = nullptr;
                if (mask & 0x10) {
                    if (v == "0") wlan = false, direct = "0";
                    if (v == "1") wlan = true, direct = "0";
                    if (v == "2") wlan = false, direct = "2";
                    if (v == "3") wlan = true, direct = "1";
                } else {
                    if (v == "1") wlan = true, direct = "0";
                    if (v == "2") wlan = false, direct = "1";
                }
                if (!direct) return true;
                return setWLan(wlan) && setWFDenable(direct);
            }
            case NET_NODENAME:
                if (!(mask & 0x40)) return true;
                return v.size() <= 32 ? setRawStringData(DCID_NodeName, v) : refuse();
            case NET_IPV4_BOOTMETHOD:
                if (!isBootMethod(v)) return refuse("NET_IPV4_BOOTMETHOD ERROR_INVALID_PARAMETER");
                return setIntData(DCID_IPv4BootMethod, v);
            case NET_IPV4_DNS_METHOD:
                return setIntData(DCID_DNSIPSetup, v);
            default: {
                auto it = addresses.find(id);
                return it == addresses.end() ? true : setBinaryData(it->second, v);
            }
        }
    });
}

bool PrinterSetting::GetWiFiConfigData_forWrite(const int* ids, std::string* values, int count) {
    const uint32_t mask = readMask(spec_.netSettings);
    static const std::map<int, _DeviceConfigID> addresses = {
        {NET_STATIC_IPV4ADDRESS, DCID_IPv4Address},
        {NET_IPV4_SUBNET_MASK, DCID_IPv4SubnetMask},
        {NET_IPV4_GATEWAY, DCID_IPv4Gateway},
        {NET_PRIMARY_DNS_IPV4ADDRESS, DCID_PrimaryDNSIPAddress},
        {NET_SECOND_DNS_IPV4ADDRESS, DCID_SecondaryDNSIPAddress},
    };
    return eachRead(ids, values, count, true, nullptr, [&](int id, std::string& v) {
        switch (id) {
            case NET_WIRELESS_ON_BOOT:
                return (mask & 0x04) ? getWirelessOnBoot(v) : true;
            case NET_WIRELESS_MODE: {
                if (!(mask & 0x08)) return true;
                // A read the printer answered badly, or not at all, says nothing
                // about the wireless LAN; taking it as off would report a mode.
                // The network session has no object for it and keeps "off".
                int on = -1;
                if (!ws_->sendGetIntData("459138.2", on) && S::error_code_ != ERROR_NONE) return false;
                const bool wlan = on == 1;
                if (!(mask & 0x10)) {
                    v = wlan ? "1" : "2";
                    return true;
                }
                std::string direct;
                if (!getWFDenable(direct)) return false;
                if (direct == "0") v = wlan ? "1" : "0";
                if (direct == "2" && !wlan) v = "2";
                if (direct == "1" && wlan) v = "3";
                return true;
            }
            case NET_NODENAME:
                Util::writeLog("NET_NODENAME");
                return (mask & 0x40) ? getRawStringData(DCID_NodeName, v) : true;
            case NET_IPV4_BOOTMETHOD:
                getIntData(DCID_IPv4BootMethod, v);
                return isBootMethod(v) ? true : refuse("NET_IPV4_BOOTMETHOD ERROR_INVALID_PARAMETER");
            case NET_IPV4_DNS_METHOD:
                return getIntData(DCID_DNSIPSetup, v);
            case NET_SECOND_DNS_IPV4ADDRESS:
                Util::writeLog("NET_SECOND_DNS_IPV4ADDRESS");
                return getBinaryData(DCID_SecondaryDNSIPAddress, v);
            default: {
                auto it = addresses.find(id);
                return it == addresses.end() ? true : getBinaryData(it->second, v);
            }
        }
    });
}

// ---------------------------------------------------------------- IPv6

namespace {

// The IPv6 identifiers with their configuration identifier and whether the
// value is an address; the list has its own reader.
struct IPv6Item {
    int id;
    const char* name;
    _DeviceConfigID dcid;
    bool address;
};
constexpr IPv6Item kIPv6Items[] = {
    {NET_USED_IPV6, "NET_USED_IPV6", DCID_IPv6Enable, false},
    {NET_PRIORITY_IPV6, "NET_PRIORITY_IPV6", DCID_IPv6Priority, false},
    {NET_IPV6_BOOTMETHOD, "NET_IPV6_BOOTMETHOD", DCID_IPv6StaticAddressEnable, false},
    {NET_STATIC_IPV6ADDRESS, "NET_STATIC_IPV6ADDRESS", DCID_IPv6StaticAddress, true},
    {NET_PRIMARY_DNS_IPV6ADDRESS, "NET_PRIMARY_DNS_IPV6ADDRESS", DCID_PrimaryDNSIPv6Address, true},
    {NET_SECOND_DNS_IPV6ADDRESS, "NET_SECOND_DNS_IPV6ADDRESS", DCID_SecondaryDNSIPv6Address, true},
};

const IPv6Item* ipv6Item(int id) {
    for (const IPv6Item& item : kIPv6Items)
        if (item.id == id) return &item;
    return nullptr;
}

}  // namespace

bool PrinterSetting::AddIPv6ConfigData_forWrite(const int* ids, const std::string* values, int count) {
    return eachWrite(ids, values, count, [&](int id, const std::string& v) {
        const IPv6Item* item = ipv6Item(id);
        if (!item) return true;
        return item->address ? setBinaryData(item->dcid, v) : setIntData(item->dcid, v);
    });
}

bool PrinterSetting::GetIPv6ConfigData_forWrite(const int* ids, std::string* values, int count) {
    return eachRead(ids, values, count, true, nullptr, [&](int id, std::string& v) {
        if (id == NET_IPV6ADDRESS_LIST) {
            Util::writeLog("NET_IPV6ADDRESS_LIST");
            return getIPv6AddressList(v, 2);
        }
        const IPv6Item* item = ipv6Item(id);
        if (!item) return true;
        Util::writeLog(item->name);
        return item->address ? getBinaryData(item->dcid, v) : getIntData(item->dcid, v);
    });
}

bool PrinterSetting::getIPv6AddressList(std::string& list, int interfaceNumber) {
    if (interfaceNumber != 2) return false;
    int count = -1;
    if (!ws_->sendGetIntData(innerMap_.at(DCID_IPv6AddressCount), count)) return false;
    if (count == 0) list.clear();
    if (count <= 0) return true;
    list.clear();
    for (int n = 1; n <= count; ++n) {
        std::string entry;
        const bool ok = port_ == PORT_NETWORK
                            ? ws_->sendGetStringDataForIPv6AddressList(
                                  MIB_tvMultiIFIPv6Address_2 + Util::toStr(n), entry) &&
                                  CWSConnect::IPv6AddressForMIB(entry)
                            : sendGetBinaryDataHexToString(
                                  innerMap_.at(DCID_IPv6AddressList) + "." + Util::toStr(n), entry, true);
        if (!ok) return false;
        list += entry;
        if (n < count) list += ',';
    }
    return true;
}

bool PrinterSetting::sendGetBinaryDataHexToString(const std::string& key, std::string& value, bool ipv6) {
    if (port_ != PORT_NETWORK) return ws_->sendGetBinaryData(key, value, ipv6);
    if (!ws_->sendGetStringData(key, value)) return false;
    return ipv6 ? CWSConnect::IPv6AddressForMIB(value) : true;
}
