#pragma once
// Every test starts from the fixture registry: the description folder set to
// the fixtures, both registry lists unread and an empty printer list.
#include <gtest/gtest.h>

#include <string>

#include "PrinterTestState.h"

namespace ngxcore {

inline std::string PrinterFixtureDir() {
    return std::string(NUVEX_FIXTURES_DIR) + "/printer/device";
}

class PrinterFixtureTest : public ::testing::Test {
protected:
    void SetUp() override { printer_test::UsePrinterFolder(PrinterFixtureDir()); }
    void TearDown() override { printer_test::UsePrinterFolder(PrinterFixtureDir()); }
};

}  // namespace ngxcore
