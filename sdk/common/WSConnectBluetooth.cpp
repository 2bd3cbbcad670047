// The escape commands of the configuration connection for Bluetooth, the
// wireless state at power-on and Wi-Fi Direct. Reads go out at once; writes
// only append to the escape batch. PINs and keys never reach the trace hook.
#include <string.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/MIBObjects.h"
#include "common/PrinterStatus.h"
#include "common/Util.h"
#include "common/WSConnect.h"

namespace {

using Command = std::vector<unsigned char>;

const Command kBTWrite = {0x1B, 0x69, 0x58, 0x42, 0x32, 0x01, 0x00};
const Command kWFD = {0x1B, 0x69, 0x58, 0x2A, 0x31};

constexpr size_t kPinMax = 16;
constexpr size_t kNameMax = 30;
constexpr size_t kSsidMax = 32;
constexpr size_t kKeyMax = 64;

bool refuse() {
    PrinterStatus::error_code_ = ERROR_INVALID_PARAMETER;
    return false;
}

bool noReply() {
    PrinterStatus::error_code_ = ERROR_COMMUNICATION;
    return false;
}

unsigned char byteOf(int value) {
    return value == 2 ? 0x02 : value == 1 ? 0x01 : 0x00;
}

// The received count as the bytes actually placed in a buffer of `room` bytes.
int placed(int count, int room) {
    return std::min(count, room);
}

// Text of the bytes up to the first zero, at most `length` of them.
std::string upToZero(const unsigned char* data, size_t length) {
    const auto end = std::find(data, data + length, 0);
    return std::string(data, end);
}

struct Wiped {
    unsigned char* data;
    size_t size;
    ~Wiped() { explicit_bzero(data, size); }
};

}  // namespace

bool CWSConnect::queryByte(std::initializer_list<unsigned char> request, int length, unsigned char& value) {
    Command out(request);
    unsigned char reply[3] = {0, 0, 0};
    if (!connect_->sendReceive(int(out.size()), out.data(), length, reply)) return false;
    value = reply[length - 1];
    return true;
}

// ---------------------------------------------------------------- Bluetooth

bool CWSConnect::sendESBTPinCode_R(std::string& pin) {
    unsigned char request[8] = {0x1B, 0x69, 0x58, 0x42, 0x31, 0x01, 0x00, 0x00};
    unsigned char reply[kPinMax] = {};
    Wiped wipe{reply, sizeof reply};
    if (!connect_->sendReceive(8, request, int(kPinMax), reply)) return false;
    pin = upToZero(reply, kPinMax);
    return true;
}

bool CWSConnect::sendESBTPinCode_W(const std::string& pin) {
    if (pin.size() > kPinMax) return refuse();
    unsigned char command[25] = {0x1B, 0x69, 0x58, 0x42, 0x32, 0x01, 0x00, 0x00};
    Wiped wipe{command, sizeof command};
    command[8] = uint8_t(pin.size());
    std::memcpy(command + 9, pin.data(), pin.size());
    addEscape(command, 25);
    return true;
}

bool CWSConnect::sendESBTPinCodeEE_W(bool first, bool second) {
    const unsigned char command[9] = {
        0x1B, 0x69, 0x58, 0x42, 0x32, 0x01, 0x00, 0x03, uint8_t(!first ? 0 : second ? 2 : 1)};
    addEscape(command, 9);
    return true;
}

bool CWSConnect::sendESBTDevName_R(std::string& name) {
    unsigned char request[8] = {0x1B, 0x69, 0x58, 0x42, 0x31, 0x01, 0x00, 0x01};
    if (!connect_->send(8, request)) return false;
    Util::writeLog("sendESBTDevName_R send OK");
    unsigned char buffer[32] = {};
    int n = 0;
    for (int attempt = 0; attempt < 3 && n <= 0; ++attempt) n = connect_->receive(32, buffer, false);
    if (n <= 0) return noReply();
    n = placed(n, 32);
    const int length = buffer[0];
    if (length >= 31) return noReply();
    if (n <= length) {
        const int missing = length + 1 - n;
        const int more = connect_->receive(missing, buffer + n, true);
        if (more <= 0 || n + placed(more, missing) <= length) return noReply();
    }
    name.assign(reinterpret_cast<const char*>(buffer + 1), size_t(length));
    return true;
}

bool CWSConnect::sendESBTDevName_W(const std::string& name) {
    if (name.size() > kNameMax) return refuse();
    Command command = kBTWrite;
    command.push_back(0x01);
    command.push_back(uint8_t(name.size()));
    command.insert(command.end(), name.begin(), name.end());
    addEscape(command.data(), int(command.size()));
    return true;
}

bool CWSConnect::sendESBTVisibility_R(std::string& value) {
    unsigned char v = 0;
    if (!queryByte({0x1B, 0x69, 0x58, 0x42, 0x31, 0x01, 0x00, 0x02}, 1, v)) return false;
    value = Util::toStr(v);
    return true;
}

bool CWSConnect::sendESBTVisibility_W(bool visible) {
    const unsigned char command[9] = {
        0x1B, 0x69, 0x58, 0x42, 0x32, 0x01, 0x00, 0x02, uint8_t(visible ? 1 : 0)};
    addEscape(command, 9);
    return true;
}

bool CWSConnect::sendESBTenable_R(std::string& value) {
    unsigned char v = 0;
    if (!queryByte({0x1B, 0x69, 0x58, 0x32, 0x31, 0x02, 0x00, 0x00, 0x03}, 3, v)) return false;
    value = Util::toStr(v);
    return true;
}

bool CWSConnect::sendESBTenable_W(bool on) {
    const unsigned char command[10] = {0x1B, 0x69, 0x58, 0x32, 0x32,
                                       0x03, 0x00, 0x00, 0x03, uint8_t(on ? 1 : 0)};
    addEscape(command, 10);
    return true;
}

bool CWSConnect::getBTOnBootFY(unsigned char& mode) {
    return queryByte({0x1B, 0x69, 0x58, 0x42, 0x31, 0x01, 0x00, 0x06}, 1, mode);
}

bool CWSConnect::setBTOnBootFY(unsigned char mode) {
    const unsigned char command[9] = {0x1B, 0x69, 0x58, 0x42, 0x32, 0x01, 0x00, 0x06, mode};
    addEscape(command, 9);
    return true;
}

// A model without a USB Bluetooth entry counts as mask 0.
bool CWSConnect::usesFYBluetoothOnBoot() const {
    const auto it = spec_.bluetoothSettings.find(PORT_USB);
    const uint32_t mask = it == spec_.bluetoothSettings.end() ? 0 : it->second;
    return (mask & 0x2200) == 0x2200 || spec_.statusSeriesCode == '6';
}

bool CWSConnect::sendESBTOnBoot_R(unsigned char& mode) {
    return usesFYBluetoothOnBoot() ? getBTOnBootFY(mode) : getWirelessOnBoot(mode);
}

bool CWSConnect::sendESBTOnBoot_W(unsigned char mode) {
    return usesFYBluetoothOnBoot() ? setBTOnBootFY(mode) : setWirelessOnBoot(mode);
}

// ---------------------------------------------------------------- wireless at power-on

bool CWSConnect::getWirelessOnBoot(unsigned char& value) {
    return port_ == PORT_NETWORK ? getWirelessOnBootMIB(value) : getWirelessOnBootEsc(value);
}

bool CWSConnect::getWirelessOnBootMIB(unsigned char& value) {
    std::string text;
    if (!connect_->sendReceive(MIB_tvPowerOnNetworkSetting, text)) return false;
    // A text without a number is a broken reply, not the setting 0.
    const size_t digit = text.find_first_not_of(" \t");
    if (digit == std::string::npos || text[digit] < '0' || text[digit] > '9') return noReply();
    value = uint8_t(Util::toInt(text) & 0xFF);
    return true;
}

bool CWSConnect::getWirelessOnBootEsc(unsigned char& value) {
    setModelSpecificParameters();
    unsigned char request[7];
    std::memcpy(request, getWirelessOnBoot_, 7);
    unsigned char reply[3] = {};
    if (!connect_->sendReceive(7, request, 3, reply)) return false;
    value = reply[2];
    return true;
}

bool CWSConnect::setWirelessOnBoot(unsigned char value) {
    setModelSpecificParameters();
    setWirelessOnBoot_[7] = value;
    addEscape(setWirelessOnBoot_, 8);
    return true;
}

// ---------------------------------------------------------------- Wi-Fi Direct

bool CWSConnect::sendESWFDenable_R(int& value) {
    Util::writeLog("sendESWFDenable_R start");
    unsigned char v = 0;
    if (!queryByte({0x1B, 0x69, 0x58, 0x2A, 0x31, 0x02, 0x00, 0x00, 0x00}, 3, v)) {
        Util::writeLog("sendESWFDenable_R sendReceive error");
        return false;
    }
    value = v == 1 || v == 2 ? v : 0;
    return true;
}

bool CWSConnect::sendESWFDenable_W(int value) {
    const unsigned char command[10] = {0x1B, 0x69, 0x58, 0x2A, 0x31, 0x03, 0x00, 0x01, 0x00, byteOf(value)};
    addEscape(command, 10);
    return true;
}

bool CWSConnect::sendESWFDConnectMethod_R(int& value) {
    unsigned char v = 0;
    if (!queryByte({0x1B, 0x69, 0x58, 0x2A, 0x31, 0x02, 0x00, 0x00, 0x04}, 3, v)) return false;
    value = v == 1 || v == 2 ? v : 0;
    return true;
}

bool CWSConnect::sendESWFDConnectMethod_W(int value) {
    const unsigned char command[10] = {0x1B, 0x69, 0x58, 0x2A, 0x31, 0x03, 0x00, 0x01, 0x04, byteOf(value)};
    addEscape(command, 10);
    return true;
}

bool CWSConnect::sendESWFDAutoGeneration_R(bool& automatic) {
    unsigned char v = 0;
    if (!queryByte({0x1B, 0x69, 0x58, 0x2A, 0x31, 0x02, 0x00, 0x00, 0x05}, 3, v)) return false;
    automatic = v == 1;
    return true;
}

bool CWSConnect::sendESWFDAutoGeneration_W(bool automatic) {
    const unsigned char command[10] = {0x1B, 0x69, 0x58, 0x2A, 0x31,
                                       0x03, 0x00, 0x01, 0x05, uint8_t(automatic)};
    addEscape(command, 10);
    return true;
}

bool CWSConnect::sendESWFDStaticSSID_R(std::string& ssid) {
    unsigned char request[9] = {0x1B, 0x69, 0x58, 0x2A, 0x31, 0x02, 0x00, 0x00, 0x02};
    if (!connect_->send(9, request)) {
        Util::writeLog("sendGetData receive error");
        return false;
    }
    // Room for the longest SSID the write takes, after the two length bytes.
    unsigned char buffer[2 + kSsidMax] = {};
    constexpr int room = int(sizeof buffer);
    int n = connect_->receive(room, buffer, false);
    if (n < 2) return noReply();
    n = placed(n, room);
    const int length = buffer[0] + 256 * buffer[1];
    // A longer length names no SSID, and one cut at the bytes that came would
    // read back as another name.
    if (length > int(kSsidMax)) return noReply();
    const int have = n - 2;
    if (have < length) {
        const int missing = length - have;
        const int more = connect_->receive(missing, buffer + 2 + have, true);
        if (more <= 0 || have + placed(more, missing) < length) return noReply();
    }
    ssid = upToZero(buffer + 2, size_t(length));
    return true;
}

bool CWSConnect::sendESWFDStaticSSID_W(const std::string& ssid) {
    if (ssid.size() > kSsidMax) return refuse();
    Command command = kWFD;
    command.insert(command.end(), {uint8_t(ssid.size() + 2), 0x00, 0x01, 0x02});
    command.insert(command.end(), ssid.begin(), ssid.end());
    addEscape(command.data(), int(command.size()));
    return true;
}

bool CWSConnect::sendESWFDStaticKey_R(std::string& key) {
    unsigned char request[9] = {0x1B, 0x69, 0x58, 0x2A, 0x31, 0x02, 0x00, 0x00, 0x01};
    unsigned char ignored[2] = {};
    // The printer's first answer to this query carries nothing the key needs.
    connect_->sendReceive(9, request, 2, ignored);
    unsigned char buffer[72] = {};
    Wiped wipe{buffer, sizeof buffer};
    int n = connect_->receive(72, buffer, false);
    if (n <= 0) return noReply();
    n = placed(n, 72);
    const int length = 256 * buffer[0] + buffer[1];
    if (length > int(kKeyMax)) {
        Util::writeLog("NETKEY_MAX size error");
        return noReply();
    }
    const int have = std::max(n - 2, 0);
    if (have < length) {
        const int missing = length - have;
        const int more = connect_->receive(missing, buffer + 2 + have, true);
        if (more <= 0 || have + placed(more, missing) < length) {
            Util::writeLog("receive size error");
            return noReply();
        }
    }
    key = upToZero(buffer + 2, size_t(length));
    return true;
}

bool CWSConnect::sendESWFDStaticKey_W(const std::string& key) {
    if (key.size() > kKeyMax) return refuse();
    Command command = kWFD;
    command.insert(command.end(), {uint8_t(key.size() + 2), 0x00, 0x01, 0x01});
    command.insert(command.end(), key.begin(), key.end());
    addEscape(command.data(), int(command.size()));
    explicit_bzero(command.data(), command.size());
    return true;
}
