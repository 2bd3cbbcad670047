#include "common/PrinterStatus.h"

unsigned char PrinterStatus::status_byte_[PrinterStatus::kReplySize] = {};
std::atomic<ErrorCode> PrinterStatus::error_code_{ERROR_NONE};
int PrinterStatus::process_status_ = 0;
PrinterStatus::BatteryNormalized PrinterStatus::battery_normalized_;
uint8_t PrinterStatus::label_color_ = 0xFF;
uint8_t PrinterStatus::ink_color_ = 0xFF;
uint16_t PrinterStatus::label_id_ = 0xFFFF;
bool PrinterStatus::mode9_ = false;
uint16_t PrinterStatus::label_type_ = 0xFFFF;
uint8_t PrinterStatus::tube_ribbon_ = 0xFF;
uint8_t PrinterStatus::tube_ = 0xFF;
uint8_t PrinterStatus::tube_ribbon_level_ = 0xFF;
uint8_t PrinterStatus::tube_ribbon_ink_color_ = 0xFF;

unsigned char PrinterStatus::replyByte(int index) {
    return index >= 0 && index < kReplySize ? status_byte_[index] : 0xFF;
}

using Battery = PrinterStatus::BatteryNormalized;

Battery::BatteryNormalized(PSBatteryMode mode, unsigned char a, unsigned char b) {
    switch (mode) {
        case BATTERY_NONE:
            *this = BatteryNon();
            break;
        case BATTERY_FY_COMMAND:
            *this = BatteryFromFYCommand(a, b);
            break;
        case BATTERY_GK415_COMMAND:
            *this = BatteryFromGK415Command(a);
            break;
        case BATTERY_GK620_COMMAND:
            *this = BatteryFromGK620Command(a);
            break;
        case BATTERY_FROM_STATUS:
            *this = BatteryFromStatus(a);
            break;
        default:
            break;
    }
}

Battery Battery::BatteryFromStatus(unsigned char b) {
    Battery r;
    const int top = b >> 5;
    if (top == 1) {
        r.externalPower = (b >> 4) & 1;
        const int low = b & 0x07;
        if (low == 7) {
            r.levelAvailable = 0;
        } else {
            r.maxLevel = 4;
            r.level = 4 - low;
            r.levelAvailable = 1;
        }
        if (r.externalPower == 1)
            r.state = 4;
        else if (r.level == r.maxLevel)
            r.state = 0;
        else if (r.level == 0)
            r.state = 3;
        else if (r.level < r.maxLevel / 2)
            r.state = 2;
        else
            r.state = 1;
    } else if (top == 0) {
        const int low = b & 0x1F;
        if (low == 4) {
            r.externalPower = 1;
        } else {
            r.externalPower = 0;
            r.maxLevel = 3;
            r.level = 3 - low;
            r.levelAvailable = 1;
        }
        r.state = b;
    }
    return r;
}

Battery Battery::BatteryFromGK620Command(unsigned char p) {
    Battery r;
    r.level = p;
    r.maxLevel = 100;
    r.externalPower = -1;
    r.levelAvailable = 1;
    r.state = p;
    return r;
}

Battery Battery::BatteryFromGK415Command(unsigned char p) {
    Battery r;
    r.state = p >= 194 ? 3 : p >= 183 ? 2 : 1;
    r.level = r.state - 1;
    r.maxLevel = 2;
    r.externalPower = -1;
    r.levelAvailable = 1;
    return r;
}

Battery Battery::BatteryFromFYCommand(unsigned char type, unsigned char power) {
    Battery r;
    if (type == 0) {
        r.level = 1;
        r.maxLevel = 1;
        r.levelAvailable = 1;
        r.state = 0;
    } else if (type == 1 || type == 2) {
        // Two battery kinds with their own voltage steps.
        const int high = type == 1 ? 151 : 116;
        const int middle = type == 1 ? 132 : 107;
        r.maxLevel = 2;
        r.levelAvailable = 1;
        r.state = power >= high ? 3 : power >= middle ? 2 : 1;
        r.level = r.state - 1;
    }
    return r;
}

Battery Battery::BatteryNon() {
    Battery r;
    r.externalPower = 1;
    r.levelAvailable = 0;
    return r;
}
