#pragma once
// Every sheet test starts from a known process state: the registry reads the
// given description folder afresh, the printer list is empty and the
// sheet-wide defaults are back at their initial values.
#include "PrinterTestState.h"
#include "printer/sheet/LaySheet.h"

#include <gtest/gtest.h>

#include <string>

namespace sheet_test {

inline std::string FixtureFolder() {
    return std::string(NUVEX_FIXTURES_DIR) + "/printer/sheet";
}

inline void ResetPrinterState(const std::string& folder) {
    printer_test::UsePrinterFolder(folder);
    ngxcore::CLayoutSheet::m_bAutoInit = true;
    ngxcore::CLayoutSheet::m_rgbMonoPaperInit = 0x00FFFFFF;
    ngxcore::CLayoutSheet::m_rgbMonoInkInit = 0x000000;
}

// No registry files at all: no printer can be created.
class NoPrinterTest : public ::testing::Test {
protected:
    void SetUp() override { ResetPrinterState(FixtureFolder() + "/absent"); }
    void TearDown() override { ngxcore::GetPrinterList()->ResetForTesting(); }
};

// The three fixture printers: "Tape One" (360 dpi tape with automatic
// length and multicolour media), "Label One" (203 dpi die-cut labels, model
// 0G) and "ZK One" (180 dpi tape of series 4).
class FixturePrinterTest : public ::testing::Test {
protected:
    void SetUp() override { ResetPrinterState(FixtureFolder()); }
    void TearDown() override { ngxcore::GetPrinterList()->ResetForTesting(); }

    ngxcore::CNXPrinter* Printer(const char16_t* name) {
        return ngxcore::GetPrinterList()->CreateNxPrinter(name, 0, false);
    }
};

}  // namespace sheet_test
