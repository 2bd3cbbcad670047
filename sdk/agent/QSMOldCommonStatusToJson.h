#pragma once
// The printer status a session of the common print library left behind, as
// the JSON object the inquiry reply reads: the loaded medium, its two colours
// and, when the read ended with a printer error, that error.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "common/ErrorCode.h"
#include "common/PrinterStatus.h"

namespace qsm {

// The status error number the inquiry reply reports for an error code.
std::int32_t error(ErrorCode code);

class OldCommonStatusToJson {
public:
    explicit OldCommonStatusToJson(const PrinterStatus& status) : status_(status) {}

    nlohmann::json convert() const;
    const char* media_name() const;
    const char* background_color() const;
    const char* text_color() const;

private:
    [[maybe_unused]] const PrinterStatus& status_;  // its fields are process-wide
};

}  // namespace qsm
