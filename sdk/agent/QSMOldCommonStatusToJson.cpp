#include "agent/QSMOldCommonStatusToJson.h"

#include "SDKInterface/qsi_inquire_device_info_job.h"

namespace qsm {

namespace {

constexpr const char* kUndefined = "_Undefined";

// By medium identifier minus one; gaps are media no inquiry names.
constexpr const char* kMedia[57] = {
    "L17mmx54mm",   "L17mmx87mm", "L23mmx23mm",  "L29mmx42mm", "L29mmx90mm", "L38mmx90mm",   "L39mmx48mm",
    "L52mmx29mm",   "L62mmx29mm", "L62mmx100mm", "L12mm",      "L29mm",      "L38mm",        "L50mm",
    "L54mm",        "L62mm",      "L60mmx86mm",  "L3_5mm",     "L6mm",       "L9mm",         "L18mm",
    "L24mm",        "HS5_8mm",    "HS8_8mm",     "HS11_7mm",   "HS17_7mm",   "HS23_6mm",     kUndefined,
    kUndefined,     kUndefined,   kUndefined,    kUndefined,   kUndefined,   kUndefined,     kUndefined,
    kUndefined,     kUndefined,   kUndefined,    "L54mmx29mm", "L102mm",     "L102mmx51mm",  kUndefined,
    kUndefined,     kUndefined,   kUndefined,    kUndefined,   kUndefined,   "L102mmx152mm", "L103mm",
    "L103mmx164mm", kUndefined,   kUndefined,    kUndefined,   kUndefined,   "L12mmDia",     "L24mmDia",
    "L58mmDia"};

struct Code {
    std::uint8_t code;
    const char* name;
};

constexpr Code kBackground[] = {{0x00, "Standard"},
                                {0x01, "White"},
                                {0x02, "Others"},
                                {0x03, "Clear"},
                                {0x04, "Red"},
                                {0x05, "Blue"},
                                {0x06, "Yellow"},
                                {0x07, "Green"},
                                {0x08, "Black"},
                                {0x09, "ClearWithWhiteInk"},
                                {0x0B, "PremiumGold"},
                                {0x0C, "PremiumSilver"},
                                {0x0D, "PremiumOthers"},
                                {0x0E, "MaskingOthers"},
                                {0x20, "MatteWhite"},
                                {0x21, "MatteClear"},
                                {0x22, "MatteSilver"},
                                {0x23, "SatinGold"},
                                {0x24, "SatinSilver"},
                                {0x25, "PastelPurple"},
                                {0x30, "BlueWithWhiteInk"},
                                {0x31, "RedWithWhiteInk"},
                                {0x40, "FluorescentOrange"},
                                {0x41, "FluorescentYellow"},
                                {0x50, "BerryPink"},
                                {0x51, "LightGray"},
                                {0x52, "LimeGreen"},
                                {0x53, "SatinNavyBlue"},
                                {0x54, "SatinWineRed"},
                                {0x60, "FabricYellow"},
                                {0x61, "FabricPink"},
                                {0x62, "FabricBlue"},
                                {0x70, "TubeWhite"},
                                {0x80, "SelfLaminatedWhite"},
                                {0x90, "FlexibleWhite"},
                                {0x91, "FlexibleYellow"},
                                {0xF0, "CleaningWhite"},
                                {0xF1, "StencilWhite"},
                                {0xFF, "Incompatible"}};

constexpr Code kText[] = {{0x00, "Standard"},     {0x01, "White"},       {0x02, "Others"},
                          {0x04, "Red"},          {0x05, "Blue"},        {0x08, "Black"},
                          {0x0A, "Gold"},         {0x62, "FabricBlue"},  {0xF0, "CleaningBlack"},
                          {0xF1, "StencilBlack"}, {0xFF, "Incompatible"}};

template <std::size_t N>
const char* lookup(const Code (&table)[N], std::uint8_t code) {
    for (const auto& c : table)
        if (c.code == code) return c.name;
    return kUndefined;
}

}  // namespace

std::int32_t error(ErrorCode code) {
    switch (code) {
        case ERROR_MEDIA_UNKNOWN:
            return 0;
        case ERROR_COVER_OPEN:
            return 1;
        case ERROR_PRINTER_BUSY:
            return 2;
        case ERROR_CUTTER_JAM:
            return 3;
        case ERROR_HIGH_VOLTAGE_ADAPTER:
            return 4;
        case ERROR_STATUS_1_BIT3:
            return 5;
        case ERROR_EXT_31:
            return 6;
        case ERROR_EXT_30:
            return 7;
        case ERROR_TUBE_MISSING:
            return 8;
        case ERROR_TUBE_RIBBON:
            return 9;
        default:
            return 10;
    }
}

const char* OldCommonStatusToJson::media_name() const {
    const std::uint16_t index = static_cast<std::uint16_t>(PrinterStatus::label_id_ - 1);
    return index <= 56 ? kMedia[index] : kUndefined;
}

const char* OldCommonStatusToJson::background_color() const {
    return lookup(kBackground, PrinterStatus::label_color_);
}

const char* OldCommonStatusToJson::text_color() const {
    return lookup(kText, PrinterStatus::ink_color_);
}

nlohmann::json OldCommonStatusToJson::convert() const {
    nlohmann::json o = nlohmann::json::object();
    o["MediaSize"] = media_name();
    o["MediaBackgroundColor"] = background_color();
    o["MediaTextColor"] = text_color();
    const ErrorCode code = PrinterStatus::error_code_;
    if (code != ERROR_NONE && code != ERROR_CANCELLED)
        o[qsi::InquireDeviceInfoJob::InquireReply::Status::errors_key] = nlohmann::json::array({error(code)});
    return o;
}

}  // namespace qsm
