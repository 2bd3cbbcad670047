#pragma once
// Every test starts from the fixture registry: the description folder set to
// the fixtures, both registry lists unread and an empty printer list.
#include <gtest/gtest.h>

#include <string>

#include "printer/device/Prnlist.h"
#include "printer/model/NxDevInfo.h"
#include "printer/model/PrinterRegistry.h"

namespace ngxcore {

inline std::string PrinterFixtureDir() {
    return std::string(NUVEX_FIXTURES_DIR) + "/printer/device";
}

class PrinterFixtureTest : public ::testing::Test {
protected:
    void SetUp() override { UseFolder(PrinterFixtureDir()); }
    void TearDown() override { UseFolder(PrinterFixtureDir()); }

    static void UseFolder(const std::string& folder) {
        GetPrinterList()->ResetForTesting();
        NxDevInfo::m_nxd_path = folder;
        ResetPrinterRegistry();
    }
};

}  // namespace ngxcore
