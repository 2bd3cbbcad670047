#pragma once
// How every category builder of the settings facade walks the caller's two
// lists. Internal to PrinterSetting*.cpp.
#include <string>

#include "common/BasePrinter.h"
#include "common/PrinterStatus.h"
#include "common/Util.h"

namespace printer_setting {

inline bool refuse(const char* log = nullptr) {
    if (log) Util::writeLog(log);
    PrinterStatus::error_code_ = ERROR_INVALID_PARAMETER;
    return false;
}

// A cancel counts whatever a status read recorded after it.
inline bool stopped(bool watchError) {
    if (BasePrinter::cancel_flag) {
        PrinterStatus::error_code_ = ERROR_CANCELLED;
        return true;
    }
    return watchError && PrinterStatus::error_code_ != ERROR_NONE;
}

// A write builder: stops on a cancel or a recorded error, skips empty values,
// ends at the first value `handle` fails. `handle` returns true for identifiers
// it does not handle.
template <class Handle>
bool eachWrite(const int* ids, const std::string* values, int count, Handle handle) {
    for (int i = 0; i < count; ++i) {
        if (stopped(true)) return false;
        if (values[i].empty()) continue;
        if (!handle(ids[i], values[i])) return false;
    }
    return true;
}

// A read builder: `handle` fills the value at the identifier's position.
// `stopLog`, when given, is written when the walk stops early.
template <class Handle>
bool eachRead(const int* ids, std::string* values, int count, bool watchError, const char* stopLog,
              Handle handle) {
    for (int i = 0; i < count; ++i) {
        if (stopped(watchError) || !handle(ids[i], values[i])) {
            if (stopLog) Util::writeLog(stopLog);
            return false;
        }
    }
    return true;
}

}  // namespace printer_setting
