#include "common/PrintStatusManager.h"

#include <bit>
#include <cstring>
#include <utility>

#include "common/BasePrinter.h"
#include "common/MIBObjects.h"

namespace {

using S = PrinterStatus;

constexpr unsigned char kStatusRequest[] = {0x1B, 0x69, 0x53};

// Status reply layout.
constexpr int kSeriesCode = 3;
constexpr int kModelCode = 4;
constexpr int kBattery = 6;
constexpr int kExtendedError = 7;
constexpr int kErrorInfo1 = 8;
constexpr int kErrorInfo2 = 9;
constexpr int kMediaWidth = 10;
constexpr int kMediaType = 11;
constexpr int kMode = 15;
constexpr int kMediaLength = 17;
constexpr int kStatusType = 18;
constexpr int kPhaseType = 19;
constexpr int kPhaseNumberHigh = 20;
constexpr int kPhaseNumberLow = 21;
constexpr int kNotification = 22;
constexpr int kTube = 27;
constexpr int kTubeRibbon = 28;
constexpr int kTubeRibbonLevel = 29;

constexpr unsigned char kHeatShrinkTube = 0x11;

constexpr int kMessageStatusStart = 8;
constexpr int kMessageStatusDone = 11;

unsigned char b(int index) {
    return S::replyByte(index);
}

bool isError() {
    return S::error_code_ != ERROR_NONE;
}

void setError(ErrorCode code, int process) {
    S::error_code_ = code;
    S::process_status_ = process;
}

template <size_t N, size_t M>
std::vector<unsigned char> concat(const unsigned char (&a)[N], const unsigned char (&c)[M]) {
    std::vector<unsigned char> v(a, a + N);
    v.insert(v.end(), c, c + M);
    return v;
}

template <size_t N, size_t M, size_t K>
std::vector<unsigned char> concat(const unsigned char (&a)[N], const unsigned char (&c)[M],
                                  const unsigned char (&d)[K]) {
    std::vector<unsigned char> v = concat(a, c);
    v.insert(v.end(), d, d + K);
    return v;
}

}  // namespace

PrintStatusManager::PrintStatusManager(Connect* connect, const PrinterSpec& spec, Port port, PrinterStatus&)
    : connect_(connect ? connect : &noChannel_), spec_(spec), port_(port) {}

bool PrintStatusManager::failedOrCancelled() const {
    return isError() || BasePrinter::cancel_flag;
}

void PrintStatusManager::message(int number) {
    if (connect_->observer()) connect_->sendMessage(number);
}

void PrintStatusManager::getStatus() {
    if (!spec_.bidirectional) return;
    std::memset(S::status_byte_, 0, sizeof S::status_byte_);
    S::error_code_ = ERROR_NONE;
    if (BasePrinter::cancel_flag) return;
    bool ok = false;
    if (port_ == PORT_NET) {
        // A value cut short is no reply, as on the other ports; a longer one
        // gives its first 32 bytes.
        ok = connect_->sendReceiveSize(MIB_STATUS_REQUEST, S::kReplySize, S::status_byte_) >= S::kReplySize;
    } else {
        unsigned char request[sizeof kStatusRequest];
        std::memcpy(request, kStatusRequest, sizeof request);
        // Only a whole reply is a reply: a short one would leave zeros that read
        // as a valid status.
        ok = connect_->send(sizeof request, request) &&
             connect_->receive(S::kReplySize, S::status_byte_, true) == S::kReplySize;
    }
    if (!ok) {
        std::memset(S::status_byte_, 0, sizeof S::status_byte_);
        // A session without an observer keeps the channel's own code.
        if (S::error_code_ != ERROR_INVALID_PARAMETER) S::error_code_ = ERROR_COMMUNICATION;
        S::process_status_ = 2;
    }
}

bool PrintStatusManager::receiveStatus() {
    if (!spec_.bidirectional) return true;
    if (port_ == PORT_NET) {
        getStatus();
        // A failed or skipped read left zeros, which would read as a malformed
        // reply and hide the real error.
        if (failedOrCancelled()) return false;
    } else {
        std::memset(S::status_byte_, 0, sizeof S::status_byte_);
        if (connect_->receive(S::kReplySize, S::status_byte_, true) != S::kReplySize) {
            if (S::error_code_ == ERROR_NONE) S::error_code_ = ERROR_COMMUNICATION;
            // What arrived is not a reply; nothing of it is interpreted.
            std::memset(S::status_byte_, 0, sizeof S::status_byte_);
            return false;
        }
    }
    checkStatus();
    return S::error_code_ == ERROR_NONE && !BasePrinter::cancel_flag;
}

bool PrintStatusManager::receiveStatusFromMIB() {
    if (!spec_.bidirectional) return S::error_code_ == ERROR_NONE;
    if (BasePrinter::cancel_flag) return false;
    S::process_status_ = 6;
    getStatus();
    if (failedOrCancelled()) return false;
    checkStatus();
    return S::error_code_ == ERROR_NONE;
}

void PrintStatusManager::receivePrintStatusWithStatusCheck() {
    if (!spec_.bidirectional) return;
    getStatus();
    if (!failedOrCancelled()) checkStatus();
}

bool PrintStatusManager::isReadyMIB() {
    if (!spec_.bidirectional) return true;
    if (BasePrinter::cancel_flag || port_ != PORT_NET) return true;
    unsigned char state = 0;
    if (!connect_->sendReceive(MIB_HR_PRINTER_STATUS, 1, &state)) {
        // The caller's wait ends either way; the error tells it why.
        setError(ERROR_COMMUNICATION, 2);
        return true;
    }
    if (state == 3) {
        S::error_code_ = ERROR_NONE;
        return true;
    }
    return false;
}

void PrintStatusManager::checkStatus() {
    // Only a reply with the status header is read for its status type: the
    // same byte of anything else could pass for a finished page.
    if (b(0) != 0x80 || b(1) != 0x20 || b(2) != 0x42) {
        setError(ERROR_INVALID_STATUS_REPLY, 2);
        return;
    }
    switch (b(kStatusType)) {
        case 0:
            checkPrinter();
            if (isError()) {
                S::process_status_ = 2;
                return;
            }
            S::process_status_ = 7;
            checkProcessResponse();
            if (isError()) return;
            checkPhaseChange();
            if (isError()) return;
            if (S::process_status_ == 5) S::process_status_ = 7;
            getErrorInfo();
            break;
        case 1:
            S::process_status_ = 1;
            break;
        case 2:
        case 24:
            S::error_code_ = ERROR_COMMUNICATION;
            getErrorInfo();
            break;
        case 5:
            setError(ERROR_COMMUNICATION, 2);
            checkNotification();
            break;
        case 6:
            setError(ERROR_COMMUNICATION, 2);
            checkPhaseChange();
            break;
        default:
            setError(ERROR_COMMUNICATION, 2);
            break;
    }
}

void PrintStatusManager::checkPrinter() {
    if (b(0) != 0x80 || b(1) != 0x20 || b(2) != 0x42)
        S::error_code_ = ERROR_INVALID_STATUS_REPLY;
    else if (b(kSeriesCode) != spec_.statusSeriesCode || b(kModelCode) != spec_.statusModelCode)
        S::error_code_ = ERROR_NOT_SAME_MODEL;
    else
        S::error_code_ = ERROR_NONE;
}

void PrintStatusManager::checkPhaseChange() {
    switch (b(kPhaseType)) {
        case 0:
            setError(ERROR_NONE, 5);
            break;
        case 1:
            // Phase number 20 during printing means the cover was opened.
            if (b(kPhaseNumberHigh) == 0 && b(kPhaseNumberLow) == 20)
                setError(ERROR_COVER_OPEN, 2);
            else
                setError(ERROR_NONE, 6);
            break;
        default:
            break;
    }
}

void PrintStatusManager::checkNotification() {
    switch (b(kNotification)) {
        case 1:
            setError(ERROR_COVER_OPEN, 2);
            break;
        case 2:
            setError(ERROR_NONE, 0);
            break;
        case 3:
            setError(ERROR_CANCEL_KEY, 3);
            break;
        case 4:
            setError(ERROR_NONE, 4);
            break;
        case 5:
            setError(ERROR_NONE, 8);
            break;
        default:
            break;
    }
}

void PrintStatusManager::checkProcessResponse() {
    switch (b(kNotification)) {
        case 1:
        case 3:
        case 4:
        case 5:
            checkNotification();
            break;
        default:
            if (b(kPhaseType) == 1) checkPhaseChange();
            break;
    }
}

void PrintStatusManager::applyTubeError() {
    if (b(kTube) == 0)
        S::error_code_ = ERROR_TUBE_MISSING;
    else if (b(kTubeRibbon) == 0 || b(kTubeRibbonLevel) == 3 || b(kTubeRibbonLevel) == 4)
        S::error_code_ = ERROR_TUBE_RIBBON;
}

void PrintStatusManager::getErrorInfo() {
    const unsigned char first = b(kErrorInfo1);
    if (std::popcount(first) == 1) {
        static constexpr ErrorCode kFirst[8] = {
            ERROR_NO_MEDIA,     ERROR_NO_MEDIA,      ERROR_CUTTER_JAM,           ERROR_STATUS_1_BIT3,
            ERROR_PRINTER_BUSY, ERROR_COMMUNICATION, ERROR_HIGH_VOLTAGE_ADAPTER, ERROR_SYSTEM};
        setError(kFirst[std::countr_zero(first)], 2);
        return;
    }
    const unsigned char second = b(kErrorInfo2);
    if (std::popcount(second) == 1 && second != 0x08) {
        if (second == 0x04) {
            S::error_code_ = ERROR_NONE;
            return;
        }
        static constexpr ErrorCode kSecond[8] = {
            ERROR_WRONG_MEDIA, ERROR_EXPANSION_BUFFER_FULL, ERROR_NONE,  ERROR_NONE, ERROR_COVER_OPEN,
            ERROR_CANCEL_KEY,  ERROR_MEDIA_CANNOT_BE_FED,   ERROR_SYSTEM};
        setError(kSecond[std::countr_zero(second)], 2);
        return;
    }
    // Extended error codes; 21 to 28 have none of their own.
    static constexpr std::pair<unsigned char, ErrorCode> kExtended[] = {
        {20, ERROR_TUBE_RIBBON}, {29, ERROR_EXT_29},       {30, ERROR_EXT_30},
        {31, ERROR_EXT_31},      {32, ERROR_TUBE_MISSING}, {33, ERROR_LABEL_NOT_FOUND},
        {34, ERROR_EXT_34},      {35, ERROR_EXT_35},       {36, ERROR_EXT_36},
    };
    for (const auto& [value, extended] : kExtended) {
        if (b(kExtendedError) == value) S::error_code_ = extended;
    }
    const ErrorCode code = S::error_code_;
    if (code == ERROR_NONE) return;
    if (code != ERROR_COMMUNICATION) {
        S::process_status_ = 2;
    } else if (spec_.tube) {
        applyTubeError();
        S::process_status_ = 2;
    }
}

void PrintStatusManager::checkPaper(const Paper& paper) {
    if (spec_.waitsForPaper && b(kMediaType) == 0) S::error_code_ = ERROR_NO_MEDIA;
    if (!spec_.statusMediaInfo || paper.name.empty()) return;
    if (paper.isTube) {
        if (!spec_.tube) return;
        const ErrorCode before = S::error_code_;
        S::error_code_ = ERROR_NONE;
        applyTubeError();
        if (S::error_code_ != ERROR_NONE)
            S::process_status_ = 2;
        else
            S::error_code_ = before;
        return;
    }
    if ((b(kMediaWidth) == 0 && b(kMediaLength) == 0) || b(kMediaType) == 0) {
        setError(ERROR_MEDIA_UNKNOWN, 2);
        return;
    }
    const bool matches = b(kMediaWidth) == paper.statusWidth_mm && b(kMediaLength) == paper.statusLength_mm &&
                         (b(kMediaType) != kHeatShrinkTube || paper.mediaType == kHeatShrinkTube) &&
                         (spec_.colorType != 2 || b(spec_.inkColorIndex) == paper.inkColor);
    if (!matches) setError(ERROR_WRONG_MEDIA, 2);
}

void PrintStatusManager::getLabelInfo(const std::vector<Paper>& papers) {
    if (!spec_.statusMediaInfo) return;
    const unsigned char width = b(kMediaWidth), length = b(kMediaLength), type = b(kMediaType);
    if ((width == 0 && length == 0) || type == 0) S::error_code_ = ERROR_MEDIA_UNKNOWN;
    S::label_id_ = 0x00FF;
    if (papers.empty()) {
        S::label_color_ = S::ink_color_ = S::tube_ribbon_ink_color_ = 0xFF;
        S::error_code_ = ERROR_LABEL_NOT_FOUND;
        return;
    }
    bool found = false;
    for (const Paper& p : papers) {
        const bool typeFits = type == kHeatShrinkTube
                                  ? p.mediaType == kHeatShrinkTube
                                  : (p.mediaType == 0 || p.mediaType == 1 || uint8_t(p.mediaType) == type);
        bool match = width == p.statusWidth_mm && length == p.statusLength_mm && typeFits;
        if (match && p.isTwoColor) match = b(spec_.inkColorIndex) == p.inkColor;
        if (match) {
            S::label_id_ = p.id;
            S::label_type_ = type;
            found = true;
        }
        if (spec_.tube) {
            S::tube_ = b(kTube);
            S::tube_ribbon_ = b(kTubeRibbon);
            S::tube_ribbon_level_ = b(kTubeRibbonLevel);
        }
    }
    S::label_color_ = S::ink_color_ = S::tube_ribbon_ink_color_ = 0xFF;
    if (!found) {
        S::error_code_ = ERROR_LABEL_NOT_FOUND;
        return;
    }
    if (spec_.colorType != 255) {
        S::label_color_ = b(spec_.labelColorIndex);
        S::ink_color_ = b(spec_.inkColorIndex);
        if (spec_.tube) S::tube_ribbon_ink_color_ = b(spec_.tubeInkColorIndex);
    }
}

void PrintStatusManager::updateStatus(const Paper& paper) {
    if (!spec_.bidirectional) return;
    message(kMessageStatusStart);
    getStatus();
    if (failedOrCancelled()) return;
    checkStatus();
    if (failedOrCancelled()) return;
    checkPaper(paper);
    enabledMode9();
    if (b(0) == 0x80) getBattery();
    if (!failedOrCancelled()) message(kMessageStatusDone);
}

void PrintStatusManager::updateStatus() {
    updateStatus(Paper());
}

void PrintStatusManager::checkStatusNotCheckedBattery(const Paper& paper) {
    if (!spec_.bidirectional) return;
    message(kMessageStatusStart);
    getStatus();
    if (failedOrCancelled()) return;
    checkStatus();
    if (failedOrCancelled()) return;
    checkPaper(paper);
    message(kMessageStatusDone);
}

void PrintStatusManager::updateLabelInfo(const std::vector<Paper>& papers) {
    if (!spec_.bidirectional) return;
    message(kMessageStatusStart);
    getStatus();
    if (failedOrCancelled()) return;
    getLabelInfo(papers);
    if (failedOrCancelled()) return;
    checkStatus();
    if (failedOrCancelled()) return;
    enabledMode9();
    if (b(0) == 0x80) {
        getBattery();
        if (isError()) return;
    }
    if (!BasePrinter::cancel_flag) message(kMessageStatusDone);
}

void PrintStatusManager::enabledMode9() {
    S::mode9_ = b(kMode) == 1 && spec_.mode9;
}

void PrintStatusManager::getBattery() {
    if (!spec_.bidirectional) return;
    switch (spec_.batteryMode) {
        case BATTERY_FROM_STATUS:
            getBatteryFromStatus();
            break;
        case BATTERY_GK620_COMMAND:
            getBatteryGK620command();
            break;
        case BATTERY_GK415_COMMAND:
            getBatteryGK415command();
            break;
        case BATTERY_FY_COMMAND:
            getBatteryFYcommand();
            break;
        default:
            S::battery_normalized_ = PrinterStatus::BatteryNormalized();
            break;
    }
}

void PrintStatusManager::getBatteryFromStatus() {
    S::battery_normalized_ = PrinterStatus::BatteryNormalized();
    const unsigned char byte = b(kBattery);
    if (byte != 0xFF) S::battery_normalized_ = PrinterStatus::BatteryNormalized::BatteryFromStatus(byte);
}

bool PrintStatusManager::queryByte(const unsigned char* command, int length, unsigned char& reply) {
    std::vector<unsigned char> bytes(command, command + length);
    if (!connect_->send(length, bytes.data())) return false;
    unsigned char received = 0;
    if (connect_->receive(1, &received, true) < 1) return false;
    reply = received;
    return true;
}

void PrintStatusManager::getBatteryGK620command() {
    S::battery_normalized_ = PrinterStatus::BatteryNormalized();
    const auto command = concat(setRasterModeCommand, getBatteryPowerGK620Command, setDefaultModeCommand);
    unsigned char p = 0;
    if (queryByte(command.data(), int(command.size()), p) && !failedOrCancelled())
        S::battery_normalized_ = PrinterStatus::BatteryNormalized::BatteryFromGK620Command(p);
}

void PrintStatusManager::getBatteryGK415command() {
    S::battery_normalized_ = PrinterStatus::BatteryNormalized();
    const auto command = concat(setRasterModeCommand, getBatteryPowerCommand, setDefaultModeCommand);
    unsigned char p = 0;
    if (queryByte(command.data(), int(command.size()), p) && !failedOrCancelled())
        S::battery_normalized_ = PrinterStatus::BatteryNormalized::BatteryFromGK415Command(p);
}

void PrintStatusManager::getBatteryFYcommand() {
    S::battery_normalized_ = PrinterStatus::BatteryNormalized();
    const auto typeCommand = concat(setRasterModeFYCommand, getBatteryTypeFYCommand);
    unsigned char type = 0xFF;
    if (!queryByte(typeCommand.data(), int(typeCommand.size()), type) || failedOrCancelled()) return;
    const auto powerCommand = concat(getBatteryPowerFYCommand, setDefaultModeCommand);
    unsigned char power = 0;
    if (!queryByte(powerCommand.data(), int(powerCommand.size()), power) || failedOrCancelled()) return;
    S::battery_normalized_ = PrinterStatus::BatteryNormalized::BatteryFromFYCommand(type, power);
}
