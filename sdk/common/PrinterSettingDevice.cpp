// The settings facade's Wi-Fi Direct, Bluetooth, power-off and print-default
// settings: text in and out, commands through the configuration connection.
#include <cstdint>

#include "common/PrinterSetting.h"
#include "common/PrinterSettingWalk.h"

using namespace printer_setting;

namespace {

bool isOneOf012(const std::string& v) {
    return v == "0" || v == "1" || v == "2";
}

}  // namespace

// ---------------------------------------------------------------- Wi-Fi Direct

bool PrinterSetting::setWFDenable(const std::string& value) {
    return isOneOf012(value) ? ws_->sendESWFDenable_W(Util::toInt(value)) : refuse();
}

bool PrinterSetting::getWFDenable(std::string& value) {
    int v = 0;
    if (!ws_->sendESWFDenable_R(v)) return false;
    value = Util::toStr(v);
    return true;
}

bool PrinterSetting::setWFDConnectMethod(const std::string& value) {
    return isOneOf012(value) ? ws_->sendESWFDConnectMethod_W(Util::toInt(value)) : refuse();
}

bool PrinterSetting::getWFDConnectMethod(std::string& value) {
    int v = 0;
    if (!ws_->sendESWFDConnectMethod_R(v)) return false;
    value = Util::toStr(v);
    return true;
}

bool PrinterSetting::setWFDAutoGeneration(const std::string& value) {
    return ws_->sendESWFDAutoGeneration_W(value != "0");
}

bool PrinterSetting::getWFDAutoGeneration(std::string& value) {
    bool automatic = false;
    if (!ws_->sendESWFDAutoGeneration_R(automatic)) return false;
    value = automatic ? "1" : "0";
    return true;
}

bool PrinterSetting::setWFDStaticSSID(const std::string& ssid) {
    return ws_->sendESWFDStaticSSID_W(ssid);
}
bool PrinterSetting::getWFDStaticSSID(std::string& ssid) {
    return ws_->sendESWFDStaticSSID_R(ssid);
}
bool PrinterSetting::setWFDStaticKey(const std::string& key) {
    return ws_->sendESWFDStaticKey_W(key);
}
bool PrinterSetting::getWFDStaticKey(std::string& key) {
    return ws_->sendESWFDStaticKey_R(key);
}

bool PrinterSetting::AddWDirectConfigData_forWrite(const int* ids, const std::string* values, int count) {
    if (!(getNetSettingSupportedList() & 0x2000)) return true;
    return eachWrite(ids, values, count, [&](int id, const std::string& v) {
        switch (id) {
            case WIRELESSDIRECT_KEY:
                return v.size() >= 64 ? refuse() : setWFDStaticKey(v);
            case WIRELESSDIRECT_SSID:
                return v.size() >= 26 ? refuse() : setWFDStaticSSID(v);
            case WIRELESSDIRECT_KEY_CREATE_MODE:
                return setWFDAutoGeneration(v);
            default:
                return true;
        }
    });
}

bool PrinterSetting::GetWDirectConfigData_forWrite(const int* ids, std::string* values, int count) {
    return eachRead(ids, values, count, false, nullptr, [&](int id, std::string& v) {
        switch (id) {
            case WIRELESSDIRECT_SSID:
                Util::writeLog("WIRELESSDIRECT_SSID");
                return ws_->sendESWFDStaticSSID_R(v);
            case WIRELESSDIRECT_KEY_CREATE_MODE:
                Util::writeLog("WIRELESSDIRECT_KEY_CREATE_MODE");
                return getWFDAutoGeneration(v);
            default:
                return true;
        }
    });
}

// ---------------------------------------------------------------- Bluetooth

bool PrinterSetting::setBTVisibility(const std::string& value) {
    return ws_->sendESBTVisibility_W(value != "0");
}

bool PrinterSetting::getBTVisibility(std::string& value) {
    const bool ok = ws_->sendESBTVisibility_R(value);
    if (value != "0" && value != "1") {
        PrinterStatus::error_code_ = ERROR_COMMUNICATION;
        return false;
    }
    return ok;
}

bool PrinterSetting::setBTDevName(const std::string& name) {
    return ws_->sendESBTDevName_W(name);
}
bool PrinterSetting::getBTDevName(std::string& name) {
    return ws_->sendESBTDevName_R(name);
}

bool PrinterSetting::setBTOnBoot(const std::string& mode) {
    return isOneOf012(mode) ? ws_->sendESBTOnBoot_W(static_cast<unsigned char>(Util::toInt(mode))) : refuse();
}

bool PrinterSetting::getBTOnBoot(std::string& mode) {
    unsigned char byte = 0;
    if (!ws_->sendESBTOnBoot_R(byte)) return false;
    mode = Util::toStr(byte);
    return true;
}

bool PrinterSetting::setBluetoothReconnection(const std::string& value) {
    if (value == "0") return ws_->setBluetoothReconnection(1);
    if (value == "1") return ws_->setBluetoothReconnection(2);
    return refuse();
}

bool PrinterSetting::getBluetoothReconnection(std::string& value) {
    signed char v = 0;
    if (!ws_->getBluetoothReconnection(v) || (v != 1 && v != 2)) return false;
    value = v == 2 ? "1" : "0";
    return true;
}

bool PrinterSetting::setBTPinCode(const std::string& pin) {
    return ws_->sendESBTPinCode_W(pin);
}

bool PrinterSetting::setBTPinCodeEE(const int* ids, const std::string* values, int count) {
    int enable = -1, option = -1;
    for (int i = 0; ids && values && i < count && (enable < 0 || option < 0); ++i) {
        if (ids[i] == BT_PINCODE_ENABLE) enable = i;
        if (ids[i] == BT_PINCODE_OPTION) option = i;
    }
    if (enable < 0 && option < 0) return refuse();
    std::string first, second;
    if (enable >= 0 && option >= 0) {
        first = values[enable];
        second = values[option];
    } else if (enable >= 0) {
        first = values[enable];
        second = first == "1" ? "1" : "0";
    } else {
        first = "1";
        second = values[option];
    }
    return ws_->sendESBTPinCodeEE_W(first != "0", second != "0");
}

bool PrinterSetting::AddBluetoothConfigData_forWrite(const int* ids, const std::string* values, int count) {
    const uint32_t mask = getBluetoothSettingSupportedList();
    return eachWrite(ids, values, count, [&](int id, const std::string& v) {
        switch (id) {
            case BT_ISDISCOVERABLE:
                return (mask & 0x10) ? setBTVisibility(v) : true;
            case BT_DEVICENAME:
                return (mask & 0x20) ? setBTDevName(v) : true;
            case BT_BOOTMODE:
                return (mask & 0x200) ? setBTOnBoot(v) : true;
            case BT_RECONNECTION:
                return (mask & 0x4000) ? setBluetoothReconnection(v) : true;
            default:
                return true;
        }
    });
}

bool PrinterSetting::GetBluetoothConfigData_forWrite(const int* ids, std::string* values, int count) {
    Util::writeLog("GetBluetoothConfigData_forWrite");
    const uint32_t mask = readMask(spec_.bluetoothSettings);
    return eachRead(ids, values, count, false, "GetBluetoothConfigData_forWrite cancel_flag",
                    [&](int id, std::string& v) {
                        switch (id) {
                            case BT_DEVICENAME:
                                Util::writeLog("GetBluetoothConfigData_forWrite BT_DEVICENAME");
                                return (mask & 0x20) ? ws_->sendESBTDevName_R(v) : true;
                            case BT_BOOTMODE:
                                Util::writeLog("GetBluetoothConfigData_forWrite BT_BOOTMODE");
                                return (mask & 0x200) ? getBTOnBoot(v) : true;
                            case BT_ISDISCOVERABLE:
                                Util::writeLog("GetBluetoothConfigData_forWrite BT_ISDISCOVERABLE");
                                return (mask & 0x10) ? getBTVisibility(v) : true;
                            case BT_RECONNECTION:
                                return (mask & 0x4000) ? getBluetoothReconnection(v) : true;
                            default:
                                return true;
                        }
                    });
}

// ---------------------------------------------------------------- power-off

bool PrinterSetting::AddPowerConfigData_forWrite(const int* ids, const std::string* values, int count) {
    const uint32_t mask = getPowerSettingSupportedList();
    return eachWrite(ids, values, count, [&](int id, const std::string& v) {
        if (id == PRINTER_POWEROFFTIME && (mask & 0x1)) return ws_->setACAutoOffCommand(v);
        if (id == PRINTER_POWEROFFTIME_BATTERY && (mask & 0x2)) return ws_->setLiAutoOff(v);
        return true;
    });
}

bool PrinterSetting::GetPowerConfigData_forWrite(const int* ids, std::string* values, int count) {
    Util::writeLog("GetPowerConfigData_forWrite");
    const uint32_t mask = readMask(spec_.powerSettings);
    return eachRead(ids, values, count, false, nullptr, [&](int id, std::string& v) {
        if (id == PRINTER_POWEROFFTIME && (mask & 0x1)) {
            Util::writeLog("PRINTER_POWEROFFTIME");
            return ws_->getACAutoOff(v);
        }
        if (id == PRINTER_POWEROFFTIME_BATTERY && (mask & 0x2)) {
            Util::writeLog("PRINTER_POWEROFFTIME_BATTERY");
            return ws_->getLiAutoOff(v);
        }
        return true;
    });
}

// ---------------------------------------------------------------- print defaults

namespace {

// The text as the value of one byte, `low` to `high`. A text that is no
// decimal number, or one the byte cannot hold, is refused: cut to 8 bits,
// "257" would set speed 1 and "254" density -2.
bool byteValue(const std::string& text, int low, int high, int& value) {
    int64_t v = 0;
    if (!Util::toWholeNumber(text, 4, v)) return false;
    value = int(v);
    return value >= low && value <= high;
}

bool unsignedByte(const std::string& text, unsigned char& value) {
    int v = 0;
    if (!byteValue(text, 0, 255, v)) return false;
    value = static_cast<unsigned char>(v);
    return true;
}

}  // namespace

bool PrinterSetting::setJPEGHalf(const std::string& value) {
    unsigned char v = 0;
    return !unsignedByte(value, v) || v > 1 ? refuse() : ws_->setJPEGHalf(v);
}

bool PrinterSetting::getJPEGHalf(std::string& value) {
    unsigned char v = 0;
    if (!ws_->getJPEGHalf(v)) return false;
    if (v > 1) return refuse();
    value = v ? "1" : "0";
    return true;
}

bool PrinterSetting::setJPEGScale(const std::string& value) {
    unsigned char v = 0;
    return !unsignedByte(value, v) || v > 1 ? refuse() : ws_->setJPEGScale(v);
}

bool PrinterSetting::getJPEGScale(std::string& value) {
    unsigned char v = 0;
    if (!ws_->getJPEGScale(v)) return false;
    if (v > 1) return refuse();
    value = v ? "1" : "0";
    return true;
}

bool PrinterSetting::setDensity(const std::string& value) {
    int v = 0;
    if (!byteValue(value, -128, 127, v)) return refuse();
    return ws_->setDensity(static_cast<signed char>(v));
}

bool PrinterSetting::getDensity(std::string& value) {
    signed char v = 0;
    if (!ws_->getDensity(v)) return false;
    value = Util::toStr(v);
    return true;
}

bool PrinterSetting::setSpeed(const std::string& value) {
    unsigned char v = 0;
    return !unsignedByte(value, v) || v > 3 ? refuse() : ws_->setSpeed(v);
}

bool PrinterSetting::getSpeed(std::string& value) {
    unsigned char v = 0;
    if (!ws_->getSpeed(v)) return false;
    if (v > 3) return refuse();
    value = Util::toStr(v);
    return true;
}

bool PrinterSetting::AddPrintConfigData_forWrite(const int* ids, const std::string* values, int count) {
    const uint32_t mask = getPrintSettingSupportedList();
    return eachWrite(ids, values, count, [&](int id, const std::string& v) {
        switch (id) {
            case PRINT_JPEG_HALFTONE:
                return (mask & 0x1) ? setJPEGHalf(v) : true;
            case PRINT_JPEG_SCALE:
                return (mask & 0x2) ? setJPEGScale(v) : true;
            case PRINT_DENSITY:
                return (mask & 0x4) ? setDensity(v) : true;
            case PRINT_SPEED:
                return (mask & 0x8) ? setSpeed(v) : true;
            default:
                return true;
        }
    });
}

bool PrinterSetting::GetPrintConfigData_forWrite(const int* ids, std::string* values, int count) {
    Util::writeLog("GetPrintConfigData_forWrite");
    const uint32_t mask = readMask(spec_.printerSettings);
    return eachRead(ids, values, count, false, "GetPrintConfigData_forWrite cancel_flag",
                    [&](int id, std::string& v) {
                        switch (id) {
                            case PRINT_JPEG_HALFTONE:
                                Util::writeLog("PRINT_JPEG_HALFTONE");
                                return (mask & 0x1) ? getJPEGHalf(v) : true;
                            case PRINT_JPEG_SCALE:
                                Util::writeLog("PRINT_JPEG_SCALE");
                                return (mask & 0x2) ? getJPEGScale(v) : true;
                            case PRINT_DENSITY:
                                Util::writeLog("PRINT_DENSITY");
                                return (mask & 0x4) ? getDensity(v) : true;
                            case PRINT_SPEED:
                                Util::writeLog("PRINT_SPEED");
                                return (mask & 0x8) ? getSpeed(v) : true;
                            default:
                                return true;
                        }
                    });
}
