#pragma once

#include <atomic>
#include <cstdint>

#include "common/ErrorCode.h"
#include "common/PrinterSpec.h"

// The process-wide status record: the last 32-byte reply and what was read from
// it. One session runs at a time (see SessionLock); only the error code is written
// from other threads (by a cancel), so it alone is atomic.
class PrinterStatus {
public:
    static constexpr int kReplySize = 32;

    // A battery reading normalised across the models' sources; -1 is unknown.
    struct BatteryNormalized {
        int32_t level = -1;
        int32_t maxLevel = -1;
        int32_t externalPower = -1;
        int32_t levelAvailable = -1;
        int32_t state = -1;

        BatteryNormalized() = default;
        // Applies the rule of `mode` to the bytes read (`a`, and `b` for the
        // sheet printers' power byte).
        BatteryNormalized(PSBatteryMode mode, unsigned char a, unsigned char b);

        static BatteryNormalized BatteryFromStatus(unsigned char b);
        static BatteryNormalized BatteryFromGK620Command(unsigned char p);
        static BatteryNormalized BatteryFromGK415Command(unsigned char p);
        static BatteryNormalized BatteryFromFYCommand(unsigned char type, unsigned char power);
        static BatteryNormalized BatteryNon();

        bool operator==(const BatteryNormalized&) const = default;
    };

    // The byte at `index` of the last reply, 0xFF for an index outside it: colour
    // byte positions come from the model record and are never trusted blindly.
    static unsigned char replyByte(int index);

    static unsigned char status_byte_[kReplySize];
    static std::atomic<ErrorCode> error_code_;
    static int process_status_;
    static BatteryNormalized battery_normalized_;
    static uint8_t label_color_;
    static uint8_t ink_color_;
    static uint16_t label_id_;
    static bool mode9_;
    static uint16_t label_type_;
    static uint8_t tube_ribbon_;
    static uint8_t tube_;
    static uint8_t tube_ribbon_level_;
    static uint8_t tube_ribbon_ink_color_;
};
