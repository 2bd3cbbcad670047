// Automatic power-off times and print defaults of the configuration connection.
// Each printer family speaks its own command form and encoding; the entry
// operations pick the family from the series code and the power mask.
#include <string>
#include <vector>

#include "common/MIBObjects.h"
#include "common/PrinterStatus.h"
#include "common/Util.h"
#include "common/WSConnect.h"

namespace {

using Command = std::vector<unsigned char>;

bool refuse() {
    PrinterStatus::error_code_ = ERROR_INVALID_PARAMETER;
    return false;
}

bool inRange(int v, int low, int high) {
    return v >= low && v <= high;
}

// Whether the text is one decimal number, spaces around it aside: what
// Util::toInt would read from anything else is no value the user or the
// printer gave.
bool isDecimal(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    const size_t last = text.find_last_not_of(" \t");
    size_t i = first;
    if (text[i] == '-' || text[i] == '+') ++i;
    if (i > last) return false;
    for (; i <= last; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

constexpr uint32_t kMains = 0x01;
constexpr uint32_t kBattery = 0x02;

}  // namespace

// A model without an entry for the port counts as mask 0: the general family.
uint32_t CWSConnect::powerMask(Port port) const {
    const auto it = spec_.powerSettings.find(port);
    return it == spec_.powerSettings.end() ? 0 : it->second;
}

unsigned int CWSConnect::changeAutoOffTimeFromCommand(int code) {
    if (inRange(code, 0, 6)) return unsigned(code * 10);
    if (inRange(code, 11, 19)) return unsigned(code - 10);
    switch (code) {
        case 7:
            return 120;
        case 8:
            return 240;
        case 9:
            return 480;
        case 10:
            return 720;
        case 20:
            return 90;
        case 21:
            return 15;
        case 22:
            return 25;
        default:
            PrinterStatus::error_code_ = ERROR_INVALID_PARAMETER;
            return 0;
    }
}

// ---------------------------------------------------------------- entry operations

bool CWSConnect::getACAutoOff(std::string& minutes) {
    const char series = char(spec_.statusSeriesCode);
    if (series == '0') return port_ == PORT_NETWORK ? false : getAutoOffEscCommandNX(minutes, true);
    if (port_ == PORT_NETWORK) return getACAutoOffMIBFY(minutes);
    if (series == '6') return getACAutoOffESCCommandFY(minutes);
    const uint32_t mask = powerMask(port_);
    if (isPowerOffTimeTypeEqualTo(mask, 0x10 | kMains)) return getACAutoOffESCCommandMZ7(minutes);
    if (isPowerOffTimeTypeEqualTo(mask, 0x20 | kMains)) return getAutoOffEscCommandHV6(minutes, true);
    if (isPowerOffTimeTypeEqualTo(mask, 0x40 | kMains)) return getAutoOffEscCommandHV2100(minutes, true);
    if (isPowerOffTimeTypeEqualTo(mask, 0x30 | kMains)) return getACAutoOffESCCommandMZ9000a(minutes);
    return getAutoOffEscCommandOther(minutes);
}

bool CWSConnect::setACAutoOffCommand(const std::string& minutes) {
    if (!isDecimal(minutes)) return refuse();
    const char series = char(spec_.statusSeriesCode);
    if (series == '0') return setAutoOffESCCommandNX(minutes, true);
    if (series == '6') return setACAutoOffCommandEscFY(minutes);
    const uint32_t mask = powerMask(PORT_USB);
    if (isPowerOffTimeTypeEqualTo(mask, 0x10 | kMains)) return setACAutoOffESCCommandMZ7(minutes);
    if (isPowerOffTimeTypeEqualTo(mask, 0x20 | kMains)) return setAutoOffEscCommandHV6(minutes, true);
    if (isPowerOffTimeTypeEqualTo(mask, 0x40 | kMains)) return setAutoOffEscCommandHV2100(minutes, true);
    if (isPowerOffTimeTypeEqualTo(mask, 0x30 | kMains)) return setACAutoOffESCCommandMZ9000a(minutes);
    return setACAutoOffESCCommandOther(minutes);
}

bool CWSConnect::getLiAutoOff(std::string& minutes) {
    if (port_ == PORT_NETWORK) return getLiAutoOffMIBCommandFY(minutes);
    if (spec_.statusSeriesCode == '0') return getAutoOffEscCommandNX(minutes, false);
    if ((powerMask(port_) & 0x22) == 0x22) return getAutoOffEscCommandHV6(minutes, false);
    return getLiAutoOffESCCommandFY(minutes);
}

bool CWSConnect::setLiAutoOff(const std::string& minutes) {
    if (!isDecimal(minutes)) return refuse();
    if (spec_.statusSeriesCode == '0') return setAutoOffESCCommandNX(minutes, false);
    if ((powerMask(port_) & 0x22) == 0x22) return setAutoOffEscCommandHV6(minutes, false);
    return setLiAutoOffESCCommandFY(minutes);
}

// ---------------------------------------------------------------- FY

namespace {
constexpr int kFYBlock = 36;
}

bool CWSConnect::getACAutoOffESCCommandFY(std::string& minutes) {
    unsigned char request[5] = {0x1B, 0x7E, 0x65, 0x55, 0x00};
    unsigned char reply[kFYBlock] = {};
    if (!connect_->sendReceive(5, request, kFYBlock, reply)) return false;
    minutes = Util::toStr(reply[12]);
    return true;
}

bool CWSConnect::getLiAutoOffESCCommandFY(std::string& minutes) {
    unsigned char request[5] = {0x1B, 0x7E, 0x65, 0x55, 0x00};
    unsigned char reply[kFYBlock] = {};
    if (!connect_->sendReceive(5, request, kFYBlock, reply)) return false;
    minutes = Util::toStr(reply[13]);
    return true;
}

bool CWSConnect::setACAutoOffCommandEscFY(const std::string& minutes) {
    const int m = Util::toInt(minutes);
    if (!inRange(m, 0, 120)) return refuse();
    const unsigned char command[6] = {0x1B, 0x7E, 0x65, 0x74, uint8_t(m), 0x01};
    addEscape(command, 6);
    return true;
}

bool CWSConnect::setLiAutoOffESCCommandFY(const std::string& minutes) {
    const int m = Util::toInt(minutes);
    if (!inRange(m, 0, 120)) return refuse();
    const unsigned char command[5] = {0x1B, 0x7E, 0x74, uint8_t(m), 0x01};
    addEscape(command, 5);
    return true;
}

bool CWSConnect::mibAutoOff(const char* oid, std::string& minutes) {
    std::string text;
    if (!connect_->sendReceive(oid, text)) return false;
    // A code outside the table names no time; 0 minutes would pass for a real
    // setting. The conversion has recorded the error.
    if (!isDecimal(text)) return refuse();
    const ErrorCode before = PrinterStatus::error_code_;
    PrinterStatus::error_code_ = ERROR_NONE;
    const unsigned int converted = changeAutoOffTimeFromCommand(Util::toInt(text));
    if (PrinterStatus::error_code_ != ERROR_NONE) return false;
    PrinterStatus::error_code_ = before;
    minutes = Util::toStr(int32_t(converted));
    return true;
}

bool CWSConnect::getACAutoOffMIBFY(std::string& minutes) {
    return mibAutoOff(MIB_tvAutoPowerOffTimeSetting, minutes);
}

bool CWSConnect::getLiAutoOffMIBCommandFY(std::string& minutes) {
    return mibAutoOff(MIB_tvAutoPowerOffTimeLiionSetting, minutes);
}

// ---------------------------------------------------------------- NX

bool CWSConnect::getAutoOffEscCommandNX(std::string& minutes, bool ac) {
    unsigned char request[6] = {0x1B, 0x69, 0x55, 0x41, 0x01, uint8_t(ac ? 0 : 1)};
    unsigned char reply[1] = {};
    if (!connect_->sendReceive(6, request, 1, reply)) return false;
    minutes = Util::toStr(reply[0] * 10);
    return true;
}

bool CWSConnect::setAutoOffESCCommandNX(const std::string& minutes, bool ac) {
    const int m = Util::toInt(minutes);
    if (!inRange(m, 0, 2550)) return refuse();
    const unsigned char command[7] = {0x1B, 0x69, 0x55, 0x41, 0x00, uint8_t(ac ? 0 : 1), uint8_t(m / 10)};
    addEscape(command, 7);
    return true;
}

// ---------------------------------------------------------------- MZ7, MZ9000a, HV6, HV2100

bool CWSConnect::readTwoStepAutoOff(std::string& minutes, int s, bool validity, int maximum) {
    int t = 0;
    for (int step = 0; step < 2; ++step) {
        Command request = {0x1B, 0x69, 0x55, 0x41, uint8_t(step == 0 ? 0x01 : 0x03)};
        if (s >= 0) request.push_back(uint8_t(s));
        unsigned char reply[32] = {};
        if (!connect_->sendReceive(int(request.size()), request.data(), 32, reply)) return false;
        if (validity && reply[31] != 0x01) {
            PrinterStatus::error_code_ = ERROR_SYSTEM;
            return false;
        }
        t = step == 0 ? reply[30] * 10 : t + reply[30];
    }
    if (maximum >= 0 && t > maximum) return refuse();
    minutes = Util::toStr(t);
    return true;
}

bool CWSConnect::getACAutoOffESCCommandMZ7(std::string& minutes) {
    return readTwoStepAutoOff(minutes, -1, false, -1);
}

bool CWSConnect::setACAutoOffESCCommandMZ7(const std::string& minutes) {
    const int m = Util::toInt(minutes);
    if (!inRange(m, 0, 60)) return refuse();
    return setACAutoOffESCCommandMZ7Command(m);
}

bool CWSConnect::setACAutoOffESCCommandMZ7Command(int minutes) {
    const unsigned char command[12] = {0x1B, 0x69, 0x55, 0x41, 0x00, uint8_t(minutes / 10),
                                       0x1B, 0x69, 0x55, 0x41, 0x02, uint8_t(minutes < 10 ? minutes : 0)};
    addEscape(command, 12);
    return true;
}

bool CWSConnect::getACAutoOffESCCommandMZ9000a(std::string& minutes) {
    return getACAutoOffESCCommandMZ7(minutes);
}

bool CWSConnect::setACAutoOffESCCommandMZ9000a(const std::string& minutes) {
    const int m = Util::toInt(minutes);
    if (!inRange(m, 0, 720)) return refuse();
    return setACAutoOffESCCommandMZ7Command(m);
}

bool CWSConnect::getAutoOffEscCommandHV6(std::string& minutes, bool ac) {
    return readTwoStepAutoOff(minutes, ac ? 0 : 1, true, 60);
}

bool CWSConnect::getAutoOffEscCommandHV2100(std::string& minutes, bool ac) {
    return readTwoStepAutoOff(minutes, ac ? 0 : 1, true, 720);
}

bool CWSConnect::setHVAutoOff(const std::string& minutes, bool ac, int maximum) {
    const int m = Util::toInt(minutes);
    if (!inRange(m, 0, maximum)) return refuse();
    const uint8_t s = ac ? 0 : 1;
    // The units go as 0: these printers keep the time in tens of minutes.
    const unsigned char command[14] = {0x1B, 0x69, 0x55, 0x41, 0x00, s, uint8_t(m / 10),
                                       0x1B, 0x69, 0x55, 0x41, 0x02, s, 0x00};
    addEscape(command, 14);
    return true;
}

bool CWSConnect::setAutoOffEscCommandHV6(const std::string& minutes, bool ac) {
    return setHVAutoOff(minutes, ac, 60);
}

bool CWSConnect::setAutoOffEscCommandHV2100(const std::string& minutes, bool ac) {
    return setHVAutoOff(minutes, ac, 720);
}

// ---------------------------------------------------------------- general family

bool CWSConnect::getAutoOffEscCommandOther(std::string& minutes) {
    unsigned char request[5] = {0x1B, 0x69, 0x55, 0x41, 0x01};
    unsigned char reply[32] = {};
    if (!connect_->sendReceive(5, request, 32, reply)) return false;
    minutes = Util::toStr(reply[30] * 10);
    return true;
}

bool CWSConnect::setACAutoOffESCCommandOther(const std::string& minutes) {
    const int m = Util::toInt(minutes);
    if (!inRange(m, 0, 60)) return refuse();
    const unsigned char command[6] = {0x1B, 0x69, 0x55, 0x41, 0x00, uint8_t(m / 10)};
    addEscape(command, 6);
    return true;
}

// ---------------------------------------------------------------- print defaults

namespace {

// One query whose answer is the last byte of a `length`-byte reply.
bool query(Connect& channel, Command request, int length, unsigned char& value) {
    unsigned char reply[36] = {};
    if (!channel.sendReceive(int(request.size()), request.data(), length, reply)) return false;
    value = reply[length - 1];
    return true;
}

}  // namespace

bool CWSConnect::getJPEGHalf(unsigned char& value) {
    return spec_.statusSeriesCode == '6' ? getJPEGHalfFY(value) : getJPEGHalfOther(value);
}

bool CWSConnect::setJPEGHalf(unsigned char value) {
    return spec_.statusSeriesCode == '6' ? setJPEGHalfFY(value) : setJPEGHalfOther(value);
}

bool CWSConnect::getJPEGHalfFY(unsigned char& value) {
    return query(*connect_, {0x1B, 0x7E, 0x65, 0x4A, 0x00, 0x00}, 1, value);
}

bool CWSConnect::setJPEGHalfFY(unsigned char value) {
    if (value > 1) return refuse();
    const unsigned char command[6] = {0x1B, 0x7E, 0x65, 0x4A, 0x01, value};
    addEscape(command, 6);
    return true;
}

bool CWSConnect::getJPEGHalfOther(unsigned char& value) {
    return query(*connect_, {0x1B, 0x69, 0x58, 0x4A, 0x31, 0x01, 0x00}, 3, value);
}

bool CWSConnect::setJPEGHalfOther(unsigned char value) {
    if (value > 1) return refuse();
    const unsigned char command[8] = {0x1B, 0x69, 0x58, 0x4A, 0x32, 0x01, 0x00, value};
    addEscape(command, 8);
    return true;
}

bool CWSConnect::getJPEGScale(unsigned char& value) {
    return query(*connect_, {0x1B, 0x7E, 0x65, 0x61, 0x00, 0x00}, 1, value);
}

bool CWSConnect::setJPEGScale(unsigned char value) {
    if (value > 1) return refuse();
    const unsigned char command[6] = {0x1B, 0x7E, 0x65, 0x61, 0x01, value};
    addEscape(command, 6);
    return true;
}

bool CWSConnect::getSpeed(unsigned char& value) {
    return spec_.statusSeriesCode == '6' ? getSpeedFY(value) : getSpeedOther(value);
}

bool CWSConnect::setSpeed(unsigned char value) {
    return spec_.statusSeriesCode == '6' ? setSpeedFY(value) : setSpeedOther(value);
}

bool CWSConnect::getSpeedFY(unsigned char& value) {
    return query(*connect_, {0x1B, 0x7E, 0x65, 0x56, 0x00}, 1, value);
}

bool CWSConnect::setSpeedFY(unsigned char value) {
    if (value > 4) return refuse();
    const unsigned char command[6] = {0x1B, 0x7E, 0x65, 0x56, 0x01, value};
    addEscape(command, 6);
    return true;
}

bool CWSConnect::getSpeedOther(unsigned char& value) {
    return query(*connect_, {0x1B, 0x69, 0x58, 0x75, 0x31, 0x03, 0x00, 0x00, 0x00, 0x00}, 3, value);
}

bool CWSConnect::setSpeedOther(unsigned char value) {
    if (value > 4) return refuse();
    const unsigned char command[10] = {0x1B, 0x69, 0x58, 0x75, 0x32, 0x03, 0x00, 0x00, 0x00, value};
    addEscape(command, 10);
    return true;
}

bool CWSConnect::getDensity(signed char& value) {
    return spec_.statusSeriesCode == '6' ? getDensityFY(value) : getDensityOther(value);
}

bool CWSConnect::setDensity(signed char value) {
    return spec_.statusSeriesCode == '6' ? setDensityFY(value) : setDensityOther(value);
}

bool CWSConnect::getDensityFY(signed char& value) {
    unsigned char request[5] = {0x1B, 0x7E, 0x65, 0x55, 0x00};
    unsigned char reply[kFYBlock] = {};
    if (!connect_->sendReceive(5, request, kFYBlock, reply)) return false;
    const unsigned char code = reply[4];
    if (code == 0xFF) {
        value = 10;
    } else if (code % 24 == 0) {
        value = static_cast<signed char>(code / 24);
    } else {
        return refuse();
    }
    return true;
}

bool CWSConnect::setDensityFY(signed char value) {
    if (!inRange(value, 0, 10)) return refuse();
    const unsigned char command[5] = {0x1B, 0x7E, 0x64, uint8_t(value == 10 ? 0xFF : value * 24), 0x00};
    addEscape(command, 5);
    return true;
}

bool CWSConnect::getDensityOther(signed char& value) {
    unsigned char raw = 0;
    if (!query(*connect_, {0x1B, 0x69, 0x58, 0x65, 0x31, 0x01, 0x00}, 3, raw)) return false;
    value = static_cast<signed char>(int(raw) - 128);
    return inRange(value, -5, 5) ? true : refuse();
}

bool CWSConnect::setDensityOther(signed char value) {
    if (!inRange(value, -5, 5)) return refuse();
    const unsigned char command[8] = {0x1B, 0x69, 0x58, 0x65, 0x32, 0x01, 0x00, uint8_t(value + 128)};
    addEscape(command, 8);
    return true;
}

bool CWSConnect::getBluetoothReconnection(signed char& value) {
    unsigned char raw = 0;
    if (!query(*connect_, {0x1B, 0x69, 0x58, 0x42, 0x31, 0x01, 0x00, 0x08}, 1, raw)) {
        Util::writeLog("getBluetoothReconnection receive error");
        return false;
    }
    if (raw != 1 && raw != 2) return refuse();
    value = static_cast<signed char>(raw);
    return true;
}

bool CWSConnect::setBluetoothReconnection(signed char value) {
    if (value != 1 && value != 2) return refuse();
    const unsigned char command[9] = {0x1B, 0x69, 0x58, 0x42, 0x32, 0x01, 0x00, 0x08, uint8_t(value)};
    addEscape(command, 9);
    return true;
}
