#pragma once
// Each bridge test starts from an engine that is down and printer state read
// afresh from the shipped description bundle.
#include "NgxCoreManager.h"
#include "RegistryTestState.h"
#include "PrinterTestState.h"
#include "fonts/NxSystemFontsFC.h"
#include "printer/sheet/LaySheet.h"
#include "text/TextObj.h"

#include <gtest/gtest.h>

namespace bridge_test {

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        NgxCoreManager::instance().unInitialize();
        printer_test::UsePrinterFolder(printer_test::ShippedBundleDir());
        ngxcore::CLayoutSheet::m_bAutoInit = true;
        // The catalogue installs itself only where its object file is linked
        // in whole, as in the deliverable; a test links it piecemeal.
        ngxcore::InstallSystemFontSource();
        // Likewise the text kind registers itself from the text object's
        // file, which the wrapper reaches only through the interface.
        ngxcore::CTextObj::GetTextPanel();
    }
    void TearDown() override {
        NgxCoreManager::instance().unInitialize();
        ngxcore::GetPrinterList()->ResetForTesting();
    }
    static void Start(int64_t locale = 1033) {
        NgxCoreManager::instance().initializeByLocaleID(locale, "Nuvex Test");
        ASSERT_TRUE(NgxCoreManager::instance().isNgxCoreInitialized());
    }
};

}  // namespace bridge_test
