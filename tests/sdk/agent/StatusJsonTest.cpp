#include <gtest/gtest.h>

#include "Utility/zd_json_text.h"
#include "agent/QSMInquireDeviceInfoJobAgentTaskViaOldCommon.h"
#include "agent/QSMOldCommonStatusToJson.h"

namespace {
std::string statusText(std::uint16_t id, std::uint8_t colour, std::uint8_t ink, ErrorCode code) {
    PrinterStatus::label_id_ = id;
    PrinterStatus::label_color_ = colour;
    PrinterStatus::ink_color_ = ink;
    PrinterStatus::error_code_ = code;
    return zd::json::dump(qsm::OldCommonStatusToJson(PrinterStatus()).convert());
}
}  // namespace

TEST(StatusJson, TextIsExactAndErrorsOnlyForPrinterFaults) {
    EXPECT_EQ(
        statusText(16, 1, 8, ERROR_COVER_OPEN),
        R"({"MediaBackgroundColor": "White", "MediaSize": "L62mm", "MediaTextColor": "Black", "errors": [1]})");
    const std::string clean =
        R"({"MediaBackgroundColor": "White", "MediaSize": "L62mm", "MediaTextColor": "Black"})";
    EXPECT_EQ(statusText(16, 1, 8, ERROR_NONE), clean);
    EXPECT_EQ(statusText(16, 1, 8, ERROR_CANCELLED), clean);
    const std::pair<ErrorCode, int> errors[] = {{ERROR_MEDIA_UNKNOWN, 0}, {ERROR_PRINTER_BUSY, 2},
                                                {ERROR_CUTTER_JAM, 3},    {ERROR_HIGH_VOLTAGE_ADAPTER, 4},
                                                {ERROR_STATUS_1_BIT3, 5}, {ERROR_EXT_31, 6},
                                                {ERROR_EXT_30, 7},        {ERROR_TUBE_MISSING, 8},
                                                {ERROR_TUBE_RIBBON, 9},   {static_cast<ErrorCode>(4), 10},
                                                {ERROR_COMMUNICATION, 10}};
    for (auto [code, n] : errors) EXPECT_EQ(qsm::error(code), n) << code;
    EXPECT_NE(statusText(16, 1, 8, static_cast<ErrorCode>(4)).find(R"("errors": [10])"), std::string::npos);
}

TEST(StatusJson, UnknownMediaAndColoursReadAsUndefined) {
    PrinterStatus::label_color_ = 0;
    PrinterStatus::ink_color_ = 0;
    qsm::OldCommonStatusToJson c{PrinterStatus()};
    std::vector<std::uint16_t> undefined{0, 42, 47, 51, 54, 58, 0x00FF, 0xFFFF};
    for (std::uint16_t id = 28; id <= 38; ++id) undefined.push_back(id);
    for (auto id : undefined) {
        PrinterStatus::label_id_ = id;
        EXPECT_STREQ(c.media_name(), "_Undefined") << id;
    }
    const std::pair<std::uint16_t, const char*> named[] = {
        {1, "L17mmx54mm"}, {27, "HS23_6mm"}, {39, "L54mmx29mm"}, {50, "L103mmx164mm"}, {57, "L58mmDia"}};
    for (auto [id, name] : named) {
        PrinterStatus::label_id_ = id;
        EXPECT_STREQ(c.media_name(), name);
    }
    PrinterStatus::ink_color_ = 0x0A;
    PrinterStatus::label_color_ = 0x0A;
    EXPECT_STREQ(c.text_color(), "Gold");
    EXPECT_STREQ(c.background_color(), "_Undefined");
    PrinterStatus::ink_color_ = 0x09;
    PrinterStatus::label_color_ = 0x09;
    EXPECT_STREQ(c.text_color(), "_Undefined");
    EXPECT_STREQ(c.background_color(), "ClearWithWhiteInk");
    PrinterStatus::label_color_ = 0x21;
    EXPECT_STREQ(c.background_color(), "MatteClear");
    PrinterStatus::error_code_ = ERROR_NONE;
}

TEST(StatusJson, OnlyAFailedExchangeKeepsTheStatusOut) {
    using Task = qsm::InquireDeviceInfoJobAgentTaskViaOldCommon;
    for (int code : {6, 17, 18, 19, 20})
        EXPECT_FALSE(Task::errorCodeIsPrinterStatus(static_cast<ErrorCode>(code))) << code;
    for (int code : {0, 1, 4, 5, 7, 16, 21, 31, 37, 55})
        EXPECT_TRUE(Task::errorCodeIsPrinterStatus(static_cast<ErrorCode>(code))) << code;
}
