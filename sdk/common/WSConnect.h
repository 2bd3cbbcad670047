#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/BasePrinter.h"

// The session through which the library changes and reads a printer's own
// configuration. Writes only queue: escape commands in one batch, PJL set lines
// of the network-configuration object OBJTVNET in the other, and sendSetData
// sends both as one job. Reads go to the printer at once: by SNMP object on the
// network port, by PJL inquiry elsewhere. Failures are reported by a false result
// and PrinterStatus::error_code_; nothing throws.
//
// The batches may hold passphrases, keys and PINs: they are wiped when cleared and
// destroyed, the job buffer after its send, and no value reaches the trace hook.
class CWSConnect : public BasePrinter {
public:
    static constexpr int kPjlCapacity = 4000;

    // The command bytes as the printers expect them. The patched ones are copied
    // into each session before patching, so one session's series never leaks
    // into another's commands.
    static constexpr unsigned char byES_setRasterModeCommand[4] = {0x1B, 0x69, 0x61, 0x01};
    static constexpr unsigned char byES_setRasterModeFYCommand[4] = {0x1B, 0x69, 0x61, 0x00};
    static constexpr unsigned char byES_setDefaultModeCommand[4] = {0x1B, 0x69, 0x61, 0xFF};
    static constexpr unsigned char byES_SendCommands[16] = {0x1B, 0x69, 0x55, 0x4F, 0x10, 0xFF, 0xFF, 0x00,
                                                            0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
    static constexpr unsigned char byES_SaveCommand[4] = {0x1B, 0x7E, 0x53, 0x00};
    static constexpr unsigned char byES_GetWirelessOnBoot[7] = {0x1B, 0x69, 0x58, 0x4B, 0x31, 0x00, 0x00};
    static constexpr unsigned char byES_SetWirelessOnBoot[9] = {0x1B, 0x69, 0x58, 0x4B, 0x32,
                                                                0x00, 0x00, 0xFF, 0x00};
    static constexpr unsigned char byES_ResetCommand[4] = {0x1B, 0x69, 0x55, 0x78};

    CWSConnect(Port port, CommunicationObserver* observer, Model model);
    ~CWSConnect() override;
    CWSConnect(const CWSConnect&) = delete;
    CWSConnect& operator=(const CWSConnect&) = delete;

    // --- batches and the job
    void clearsetData();
    bool sendSetData(bool reset);
    void setModelSpecificParameters();
    int addESRaster(unsigned char* target);
    bool sendESRaster();
    bool addESDefMode();
    bool sendESDefMode();

    // --- reads
    bool sendGetIntData(const std::string& key, int& value);
    bool sendGetRawStringData(const std::string& key, std::string& value);
    bool sendGetStringData(const std::string& key, std::string& value);
    bool sendGetBinaryData(const std::string& key, std::string& value, bool ipv6);
    bool sendGetStringDataForIPv6AddressList(const std::string& oid, std::string& value);
    bool getValueFromMIB(const std::string& key, std::string& value);
    bool sendGetIntDataFromPJL(const std::string& key, int& value);
    bool sendGetRawStringDataFromPJL(const std::string& key, std::string& value);
    bool sendGetStringDataFromPJL(const std::string& key, std::string& value);
    bool sendGetBinaryDataFromPJL(const std::string& key, std::string& value, bool ipv6);
    // Sends `request`, reads one reply of at most `limit` bytes and copies the value
    // echoed for `key` into `value` (a buffer of kPjlCapacity bytes), terminated.
    bool sendGetData(const char* request, int length, const std::string& key, char* value, int limit);
    bool sendESBTPinCodeEE_R(bool& pinOn, bool& pinOption);

    static bool HexStringToString(const char* hex, std::string& out);
    static bool HexStringToIPv4Address(const char* hex, std::string& out);
    static bool HexStringToIPv6Address(const char* hex, std::string& out);
    static bool IPv6AddressForMIB(std::string& value);
    static bool WepHexStringToString(const char* hex, std::string& out);

    // --- writes
    bool setIntData(const std::string& key, int value);
    static void createSetIntData(const std::string& key, int value, std::string& out);
    bool setStringData(const std::string& key, const std::string& text, unsigned int maxCount);
    bool setStringData(const std::string& key, const std::string& text);
    bool setRawStringData(const std::string& key, const std::string& text);
    bool setStringDataHexWEP(const std::string& key, const std::string& text);
    bool setBinaryData(const std::string& key, const unsigned char* data, int length);

    static bool StringToHexString(const std::string& text, char* out, int capacity, int maxCount);
    static bool StringToWepHexString(const std::string& key, int unused, char* out);
    static bool BinaryDataToHexString(const unsigned char* data, int length, char* out, int capacity);
    static bool HexStringToBinaryData(const char* text, unsigned char* out, int& count, bool ipv6);
    static bool HexStringToBinaryDataForIPv6(const char* text, unsigned char* out, int& count);
    static bool HexStringToBinaryDataForIPv4(const char* text, unsigned char* out, int& count);

    // --- Bluetooth, wireless state at power-on and Wi-Fi Direct
    bool sendESBTPinCode_R(std::string& pin);
    bool sendESBTPinCode_W(const std::string& pin);
    bool sendESBTPinCodeEE_W(bool first, bool second);
    bool sendESBTDevName_R(std::string& name);
    bool sendESBTDevName_W(const std::string& name);
    bool sendESBTVisibility_R(std::string& value);
    bool sendESBTVisibility_W(bool visible);
    bool sendESBTenable_R(std::string& value);
    bool sendESBTenable_W(bool on);
    bool getBTOnBootFY(unsigned char& mode);
    bool setBTOnBootFY(unsigned char mode);
    bool sendESBTOnBoot_R(unsigned char& mode);
    bool sendESBTOnBoot_W(unsigned char mode);
    bool getWirelessOnBoot(unsigned char& value);
    bool getWirelessOnBootMIB(unsigned char& value);
    bool getWirelessOnBootEsc(unsigned char& value);
    bool setWirelessOnBoot(unsigned char value);
    bool sendESWFDenable_R(int& value);
    bool sendESWFDenable_W(int value);
    bool sendESWFDConnectMethod_R(int& value);
    bool sendESWFDConnectMethod_W(int value);
    bool sendESWFDAutoGeneration_R(bool& automatic);
    bool sendESWFDAutoGeneration_W(bool automatic);
    bool sendESWFDStaticSSID_R(std::string& ssid);
    bool sendESWFDStaticSSID_W(const std::string& ssid);
    bool sendESWFDStaticKey_R(std::string& key);
    bool sendESWFDStaticKey_W(const std::string& key);

    // --- automatic power-off, by command family
    bool getACAutoOff(std::string& minutes);
    bool setACAutoOffCommand(const std::string& minutes);
    bool getLiAutoOff(std::string& minutes);
    bool setLiAutoOff(const std::string& minutes);
    bool getACAutoOffESCCommandFY(std::string& minutes);
    bool getLiAutoOffESCCommandFY(std::string& minutes);
    bool setACAutoOffCommandEscFY(const std::string& minutes);
    bool setLiAutoOffESCCommandFY(const std::string& minutes);
    bool getACAutoOffMIBFY(std::string& minutes);
    bool getLiAutoOffMIBCommandFY(std::string& minutes);
    bool getAutoOffEscCommandNX(std::string& minutes, bool ac);
    bool setAutoOffESCCommandNX(const std::string& minutes, bool ac);
    bool getACAutoOffESCCommandMZ7(std::string& minutes);
    bool setACAutoOffESCCommandMZ7(const std::string& minutes);
    bool setACAutoOffESCCommandMZ7Command(int minutes);
    bool getACAutoOffESCCommandMZ9000a(std::string& minutes);
    bool setACAutoOffESCCommandMZ9000a(const std::string& minutes);
    bool getAutoOffEscCommandHV6(std::string& minutes, bool ac);
    bool setAutoOffEscCommandHV6(const std::string& minutes, bool ac);
    bool getAutoOffEscCommandHV2100(std::string& minutes, bool ac);
    bool setAutoOffEscCommandHV2100(const std::string& minutes, bool ac);
    bool getAutoOffEscCommandOther(std::string& minutes);
    bool setACAutoOffESCCommandOther(const std::string& minutes);
    static unsigned int changeAutoOffTimeFromCommand(int code);

    // --- print defaults and Bluetooth reconnection
    bool getJPEGHalf(unsigned char& value);
    bool setJPEGHalf(unsigned char value);
    bool getJPEGHalfFY(unsigned char& value);
    bool setJPEGHalfFY(unsigned char value);
    bool getJPEGHalfOther(unsigned char& value);
    bool setJPEGHalfOther(unsigned char value);
    bool getJPEGScale(unsigned char& value);
    bool setJPEGScale(unsigned char value);
    bool getSpeed(unsigned char& value);
    bool setSpeed(unsigned char value);
    bool getSpeedFY(unsigned char& value);
    bool setSpeedFY(unsigned char value);
    bool getSpeedOther(unsigned char& value);
    bool setSpeedOther(unsigned char value);
    bool getDensity(signed char& value);
    bool setDensity(signed char value);
    bool getDensityFY(signed char& value);
    bool setDensityFY(signed char value);
    bool getDensityOther(signed char& value);
    bool setDensityOther(signed char value);
    bool getBluetoothReconnection(signed char& value);
    bool setBluetoothReconnection(signed char value);

    // What the batches hold now, for the facade's checks and for tests.
    const std::vector<unsigned char>& escapeBatch() const { return esSetData; }
    std::string pjlBatch() const { return std::string(pjlSetData.data(), size_t(pjlSetDataLength)); }
    // The session's patched wireless-on-boot query.
    const unsigned char* wirelessOnBootQuery() const { return getWirelessOnBoot_; }

protected:
    // Appends escape commands to the escape batch (used by the per-feature writes).
    void addEscape(const unsigned char* bytes, int length);

private:
    bool usesFYBluetoothOnBoot() const;
    uint32_t powerMask(Port port) const;
    // The two-request power-off read; `validity` checks byte 31 of each reply.
    bool readTwoStepAutoOff(std::string& minutes, int s, bool validity, int maximum);
    bool setHVAutoOff(const std::string& minutes, bool ac, int maximum);
    bool mibAutoOff(const char* oid, std::string& minutes);
    // One escape query with a reply of `length` bytes; the last reply byte in `value`.
    bool queryByte(std::initializer_list<unsigned char> request, int length, unsigned char& value);
    bool sendStringRead(const std::string& key, std::string& value);
    bool appendPjlLines(const std::string& first, const std::string& second);
    bool setSplitHex(const std::string& key, const std::string& hex, size_t splitAt);

    std::vector<unsigned char> esSetData;
    std::array<char, kPjlCapacity> pjlSetData{};
    int32_t pjlSetDataLength = 0;

    unsigned char sendCommands_[16];
    unsigned char getWirelessOnBoot_[7];
    unsigned char setWirelessOnBoot_[9];
};
