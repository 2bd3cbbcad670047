/*
 * Checks how a printer's status bytes are turned into JSON text, and which error codes count as a
 * status at all. The status lives in static fields of PrinterStatus, so the tests write those
 * fields and then ask the converter, which reads them at the time of the call. Because the fields
 * are shared, values stay behind from one test to the next, and a test has to set what it depends
 * on. Chosen samples pin the exact text and the edges of the code ranges, and a last test goes
 * through the full range of media ids and colour codes.
 */
#include <gtest/gtest.h>

#include "Utility/zd_json_text.h"
#include "agent/QSMInquireDeviceInfoJobAgentTaskViaOldCommon.h"
#include "agent/QSMOldCommonStatusToJson.h"

namespace {
// Fills the four static fields, then converts and dumps. The PrinterStatus object passed in
// carries none of these values itself, and they remain set after the return.
std::string statusText(std::uint16_t id, std::uint8_t colour, std::uint8_t ink, ErrorCode code) {
    PrinterStatus::label_id_ = id;
    PrinterStatus::label_color_ = colour;
    PrinterStatus::ink_color_ = ink;
    PrinterStatus::error_code_ = code;
    return zd::json::dump(qsm::OldCommonStatusToJson(PrinterStatus()).convert());
}
}  // namespace

TEST(StatusJson, TextIsExactAndErrorsOnlyForPrinterFaults) {
    // The whole text is compared, so the order of the keys and the spaces after colons and commas
    // are fixed as well. Label id 16 reads as L62mm, background 1 as White, ink 8 as Black, and
    // the open cover as error 1.
    EXPECT_EQ(
        statusText(16, 1, 8, ERROR_COVER_OPEN),
        R"({"MediaBackgroundColor": "White", "MediaSize": "L62mm", "MediaTextColor": "Black", "errors": [1]})");
    // Without a fault the errors key is left out altogether, rather than given as an empty list.
    const std::string clean =
        R"({"MediaBackgroundColor": "White", "MediaSize": "L62mm", "MediaTextColor": "Black"})";
    EXPECT_EQ(statusText(16, 1, 8, ERROR_NONE), clean);
    // A cancelled job is not a fault of the printer, so it gives the same text as no error.
    EXPECT_EQ(statusText(16, 1, 8, ERROR_CANCELLED), clean);
    // The JSON has its own error numbers, apart from the values of ErrorCode. Two rows share 10:
    // the bare code 4 and ERROR_COMMUNICATION.
    const std::pair<ErrorCode, int> errors[] = {{ERROR_MEDIA_UNKNOWN, 0}, {ERROR_PRINTER_BUSY, 2},
                                                {ERROR_CUTTER_JAM, 3},    {ERROR_HIGH_VOLTAGE_ADAPTER, 4},
                                                {ERROR_STATUS_1_BIT3, 5}, {ERROR_EXT_31, 6},
                                                {ERROR_EXT_30, 7},        {ERROR_TUBE_MISSING, 8},
                                                {ERROR_TUBE_RIBBON, 9},   {static_cast<ErrorCode>(4), 10},
                                                {ERROR_COMMUNICATION, 10}};
    for (auto [code, n] : errors) EXPECT_EQ(qsm::error(code), n) << code;
    // Goes through the full conversion once more, to show that the number from error() is what
    // lands in the list.
    EXPECT_NE(statusText(16, 1, 8, static_cast<ErrorCode>(4)).find(R"("errors": [10])"), std::string::npos);
}

TEST(StatusJson, UnknownMediaAndColoursReadAsUndefined) {
    PrinterStatus::label_color_ = 0;
    PrinterStatus::ink_color_ = 0;
    // Built once, before the fields change. The checks below work because the converter looks at
    // the static fields on each call and keeps no copy from its construction.
    qsm::OldCommonStatusToJson c{PrinterStatus()};
    // These are the edges of the unused ranges: 42 and 47, 51 and 54, then 58 just past the last
    // medium, and the largest 16-bit id. The loop adds 28 to 38.
    std::vector<std::uint16_t> undefined{0, 42, 47, 51, 54, 58, 0x00FF, 0xFFFF};
    for (std::uint16_t id = 28; id <= 38; ++id) undefined.push_back(id);
    for (auto id : undefined) {
        PrinterStatus::label_id_ = id;
        // STREQ compares the characters; comparing two C strings with EXPECT_EQ would compare
        // their addresses.
        EXPECT_STREQ(c.media_name(), "_Undefined") << id;
    }
    // The named ids sit beside those gaps: 27 and 39 enclose 28 to 38, 50 comes just before 51,
    // and 57 is the last one.
    const std::pair<std::uint16_t, const char*> named[] = {
        {1, "L17mmx54mm"}, {27, "HS23_6mm"}, {39, "L54mmx29mm"}, {50, "L103mmx164mm"}, {57, "L58mmDia"}};
    for (auto [id, name] : named) {
        PrinterStatus::label_id_ = id;
        EXPECT_STREQ(c.media_name(), name);
    }
    // Ink and background have separate tables, so one code can be known in one and not in the
    // other: 0x0A is Gold as ink but undefined as background, and 0x09 is the other way round.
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
    // The error code is static and outlives the test, so it is left at none.
    PrinterStatus::error_code_ = ERROR_NONE;
}

TEST(StatusJson, OnlyAFailedExchangeKeepsTheStatusOut) {
    using Task = qsm::InquireDeviceInfoJobAgentTaskViaOldCommon;
    // These five codes mean that the exchange with the printer failed, so there is no status to
    // report.
    for (int code : {6, 17, 18, 19, 20})
        EXPECT_FALSE(Task::errorCodeIsPrinterStatus(static_cast<ErrorCode>(code))) << code;
    // Includes the direct neighbours of the codes above: 5 and 7 around 6, and 16 and 21 around 17
    // to 20. Code 0, no error, counts as a status too.
    for (int code : {0, 1, 4, 5, 7, 16, 21, 31, 37, 55})
        EXPECT_TRUE(Task::errorCodeIsPrinterStatus(static_cast<ErrorCode>(code))) << code;
}

TEST(StatusJson, EveryMediumAndColourByItsName) {
    // The ids are the same ones the settings conversion produces as paper_id: L62mm is 16 in both
    // directions. A medium added to one table belongs in the other.
    const std::pair<std::uint16_t, const char*> media[] = {
        {1, "L17mmx54mm"},    {2, "L17mmx87mm"},   {3, "L23mmx23mm"},    {4, "L29mmx42mm"},
        {5, "L29mmx90mm"},    {6, "L38mmx90mm"},   {7, "L39mmx48mm"},    {8, "L52mmx29mm"},
        {9, "L62mmx29mm"},    {10, "L62mmx100mm"}, {11, "L12mm"},        {12, "L29mm"},
        {13, "L38mm"},        {14, "L50mm"},       {15, "L54mm"},        {16, "L62mm"},
        {17, "L60mmx86mm"},   {18, "L3_5mm"},      {19, "L6mm"},         {20, "L9mm"},
        {21, "L18mm"},        {22, "L24mm"},       {23, "HS5_8mm"},      {24, "HS8_8mm"},
        {25, "HS11_7mm"},     {26, "HS17_7mm"},    {27, "HS23_6mm"},     {39, "L54mmx29mm"},
        {40, "L102mm"},       {41, "L102mmx51mm"}, {48, "L102mmx152mm"}, {49, "L103mm"},
        {50, "L103mmx164mm"}, {55, "L12mmDia"},    {56, "L24mmDia"},     {57, "L58mmDia"}};
    const std::pair<int, const char*> backgrounds[] = {{0x00, "Standard"},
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
    // Much shorter than the background table, and not a subset of it: 0xF0 is CleaningBlack here
    // but CleaningWhite there, and 0x0A exists just here.
    const std::pair<int, const char*> texts[] = {
        {0x00, "Standard"},      {0x01, "White"},        {0x02, "Others"},      {0x04, "Red"},
        {0x05, "Blue"},          {0x08, "Black"},        {0x0A, "Gold"},        {0x62, "FabricBlue"},
        {0xF0, "CleaningBlack"}, {0xF1, "StencilBlack"}, {0xFF, "Incompatible"}};
    // Looks a code up in the expected table, with _Undefined for a code that has no row. Taking
    // the table by reference keeps its array size, which the range loop needs. The std::string
    // result makes the comparisons below go by content.
    auto find = [](auto& table, int key) -> std::string {
        for (auto& [k, name] : table)
            if (k == key) return name;
        return "_Undefined";
    };
    qsm::OldCommonStatusToJson c{PrinterStatus()};
    // The counter is an int because a 16-bit one would wrap from 0xFFFF to 0 and the loop would
    // never end. The same holds for the 8-bit colour codes below.
    for (int id = 0; id <= 0xFFFF; ++id) {
        PrinterStatus::label_id_ = static_cast<std::uint16_t>(id);
        // ASSERT stops at the first mismatch, so a broken table does not print thousands of
        // failures. The colour loop has just 256 codes and goes on after one.
        ASSERT_EQ(c.media_name(), find(media, id)) << id;
    }
    for (int code = 0; code <= 0xFF; ++code) {
        // Both fields can take the same code, because each getter reads its own field.
        PrinterStatus::label_color_ = static_cast<std::uint8_t>(code);
        PrinterStatus::ink_color_ = static_cast<std::uint8_t>(code);
        EXPECT_EQ(c.background_color(), find(backgrounds, code)) << code;
        EXPECT_EQ(c.text_color(), find(texts, code)) << code;
    }
}
