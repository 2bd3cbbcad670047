#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "common/BasePrinter.h"
#include "common/WSConnect.h"

// The identifiers a caller of the settings facade puts into its identifier list.
enum PrinterSettingID : int {
    NET_WIRELESS_ON_BOOT = 1,
    NET_WIRELESS_MODE = 2,
    NET_USED_IPV6 = 3,
    NET_PRIORITY_IPV6 = 4,
    NET_IPV4_BOOTMETHOD = 5,
    NET_STATIC_IPV4ADDRESS = 6,
    NET_IPV4_SUBNET_MASK = 7,
    NET_IPV4_GATEWAY = 8,
    NET_IPV4_DNS_METHOD = 9,
    NET_PRIMARY_DNS_IPV4ADDRESS = 10,
    NET_SECOND_DNS_IPV4ADDRESS = 11,
    NET_IPV6_BOOTMETHOD = 12,
    NET_STATIC_IPV6ADDRESS = 13,
    NET_PRIMARY_DNS_IPV6ADDRESS = 14,
    NET_SECOND_DNS_IPV6ADDRESS = 15,
    NET_IPV6ADDRESS_LIST = 16,
    NET_COMMUNICATION_MODE = 17,
    NET_WLAN_SSID = 18,
    NET_CHANNEL = 19,
    NET_AUTHENTICATION_METHOD = 20,
    NET_ENCRYPTIONMODE = 21,
    NET_WLAN_WEP_KEY = 22,
    NET_PASSPHRASE = 23,
    NET_USER_ID = 24,
    NET_PASSWORD = 25,
    NET_NODENAME = 26,
    WIRELESSDIRECT_KEY_CREATE_MODE = 27,
    WIRELESSDIRECT_SSID = 28,
    WIRELESSDIRECT_KEY = 29,
    BT_ISDISCOVERABLE = 30,
    BT_DEVICENAME = 31,
    BT_BOOTMODE = 34,
    PRINTER_POWEROFFTIME = 35,
    PRINTER_POWEROFFTIME_BATTERY = 36,
    PRINT_JPEG_HALFTONE = 37,
    PRINT_JPEG_SCALE = 38,
    PRINT_DENSITY = 39,
    PRINT_SPEED = 40,
    BT_RECONNECTION = 44,
    BT_PINCODE_ENABLE = 54,
    BT_PINCODE_OPTION = 55,
    PRINTER_RESET = 254,
};

// The facade's own numbering of the printer's configuration objects.
enum _DeviceConfigID : int {
    DCID_WLanName = 0,
    DCID_WLanCommMode = 1,
    DCID_WLanChannel = 2,
    DCID_WLanAuthMode = 3,
    DCID_WLanInnerAuthMode = 4,
    DCID_WLanEncryptMode = 5,
    DCID_WLanWEPKeyIndex = 6,
    DCID_WLanWEPKeySize1 = 7,
    DCID_WLanWEPKeyFormat1 = 8,
    DCID_WLanWEPKey1 = 9,
    DCID_WLanPassphrase = 10,
    DCID_WLanAuthUserID = 11,
    DCID_WLanAuthPassword = 12,
    DCID_NodeName = 17,
    DCID_DNSIPSetup = 18,
    DCID_PrimaryDNSIPAddress = 19,
    DCID_SecondaryDNSIPAddress = 20,
    DCID_IPv4BootMethod = 21,
    DCID_IPv4Address = 22,
    DCID_IPv4SubnetMask = 23,
    DCID_IPv4Gateway = 24,
    DCID_IPv4Update = 25,
    DCID_IPv6Enable = 31,
    DCID_IPv6Priority = 32,
    DCID_IPv6AddressList = 33,
    DCID_IPv6AddressCount = 34,
    DCID_IPv6StaticAddress = 35,
    DCID_IPv6StaticAddressEnable = 36,
    DCID_PrimaryDNSIPv6Address = 37,
    DCID_SecondaryDNSIPv6Address = 38,
};

// The settings facade: a caller writes or reads a printer's own settings as two
// parallel lists, identifiers and texts. A write queues every accepted value in
// the facade's configuration connection and sends them as one job once every
// category has been built; a read asks the printer one value at a time. Both
// hold the library's session lock for their whole run, so they never interleave
// with a print or an inquiry; BasePrinter::cancel from another thread stops a
// batch between identifiers. Failures leave their reason in
// PrinterStatus::error_code_. Secret values never reach a log text.
class PrinterSetting : public BasePrinter {
public:
    PrinterSetting(Port port, CommunicationObserver* observer, Model model);
    ~PrinterSetting() override;

    bool setPrinterSetting(const int* ids, const std::string* values, int count);
    bool getPrinterSetting(const int* ids, std::string* values, int count);
    static bool reset(const int* ids, int count);

    // The masks a write uses on this session (a network session writes as USB).
    uint32_t getNetSettingSupportedList() const;
    uint32_t getBluetoothSettingSupportedList() const;
    uint32_t getPowerSettingSupportedList() const;
    uint32_t getPrintSettingSupportedList() const;

    // --- category builders
    bool AddConfigData_forWrite(const int* ids, const std::string* values, int count);
    bool GetConfigData_forWrite(const int* ids, std::string* values, int count);
    bool AddAccessPointConfigData_forWrite(const int* ids, const std::string* values, int count);
    bool GetAccessPointConfigData_forWrite(const int* ids, std::string* values, int count);
    bool AddWiFiConfigData_forWrite(const int* ids, const std::string* values, int count);
    bool GetWiFiConfigData_forWrite(const int* ids, std::string* values, int count);
    bool AddIPv6ConfigData_forWrite(const int* ids, const std::string* values, int count);
    bool GetIPv6ConfigData_forWrite(const int* ids, std::string* values, int count);
    bool AddWDirectConfigData_forWrite(const int* ids, const std::string* values, int count);
    bool GetWDirectConfigData_forWrite(const int* ids, std::string* values, int count);
    bool AddBluetoothConfigData_forWrite(const int* ids, const std::string* values, int count);
    bool GetBluetoothConfigData_forWrite(const int* ids, std::string* values, int count);
    bool AddPowerConfigData_forWrite(const int* ids, const std::string* values, int count);
    bool GetPowerConfigData_forWrite(const int* ids, std::string* values, int count);
    bool AddPrintConfigData_forWrite(const int* ids, const std::string* values, int count);
    bool GetPrintConfigData_forWrite(const int* ids, std::string* values, int count);

    // --- typed access by configuration identifier
    bool setIntData(_DeviceConfigID id, std::string value);
    bool setBinaryData(_DeviceConfigID id, std::string value);
    bool setStringData(_DeviceConfigID id, std::string value);
    bool setRawStringData(_DeviceConfigID id, std::string value);
    bool getIntData(_DeviceConfigID id, std::string& value);
    bool getBinaryData(_DeviceConfigID id, std::string& value);
    bool getStringData(_DeviceConfigID id, std::string& value);
    bool getRawStringData(_DeviceConfigID id, std::string& value);

    // --- wireless LAN and addresses
    bool isWLanEnabled();
    bool setWLan(bool on);
    bool getWirelessOnBoot(std::string& value);
    bool setWirelessOnBoot(const std::string& value);
    bool getIPv6AddressList(std::string& list, int interfaceNumber);
    bool sendGetBinaryDataHexToString(const std::string& key, std::string& value, bool ipv6);

    // --- Wi-Fi Direct
    bool setWFDenable(const std::string& value);
    bool getWFDenable(std::string& value);
    bool setWFDConnectMethod(const std::string& value);
    bool getWFDConnectMethod(std::string& value);
    bool setWFDAutoGeneration(const std::string& value);
    bool getWFDAutoGeneration(std::string& value);
    bool setWFDStaticSSID(const std::string& ssid);
    bool getWFDStaticSSID(std::string& ssid);
    bool setWFDStaticKey(const std::string& key);
    bool getWFDStaticKey(std::string& key);

    // --- Bluetooth
    bool setBTVisibility(const std::string& value);
    bool getBTVisibility(std::string& value);
    bool setBTDevName(const std::string& name);
    bool getBTDevName(std::string& name);
    bool setBTOnBoot(const std::string& mode);
    bool getBTOnBoot(std::string& mode);
    bool setBluetoothReconnection(const std::string& value);
    bool getBluetoothReconnection(std::string& value);
    bool setBTPinCode(const std::string& pin);
    bool setBTPinCodeEE(const int* ids, const std::string* values, int count);

    // --- print defaults
    bool setJPEGHalf(const std::string& value);
    bool getJPEGHalf(std::string& value);
    bool setJPEGScale(const std::string& value);
    bool getJPEGScale(std::string& value);
    bool setDensity(const std::string& value);
    bool getDensity(std::string& value);
    bool setSpeed(const std::string& value);
    bool getSpeed(std::string& value);

    bool hexWEPKey() const { return hexWEPKey_; }
    // The configuration connection, whose batches tests look at.
    CWSConnect& connection() { return *ws_; }

private:
    // The object key of `id`, or false with error 39 (and `log` when given).
    bool keyOf(_DeviceConfigID id, std::string& key, const char* log) const;
    uint32_t writeMask(const std::map<Port, uint32_t>& masks) const;
    uint32_t readMask(const std::map<Port, uint32_t>& masks) const;
    bool hasEntry(const std::map<Port, uint32_t>& masks) const;

    void getInnerMapReady();
    std::map<_DeviceConfigID, std::string> innerMap_;
    bool hexWEPKey_ = false;
    std::unique_ptr<CWSConnect> ws_;
};
