/*
 * Checks start-up, shut-down, the choice of language and the printer registry through the one
 * manager that instance() returns. Running state and m_LangID are shared by the whole process, so
 * the order of calls matters: a start-up while the engine runs changes nothing, and another
 * language takes effect only after unInitialize().
 */
#include "BridgeTestSupport.h"
#include "document/Ngx.h"

#include <algorithm>

using bridge_test::BridgeTest;

using NgxCoreManagerTest = BridgeTest;

TEST_F(NgxCoreManagerTest, StartsOnceAndAgainAfterShutDown) {
    NgxCoreManager& m = NgxCoreManager::instance();
    m.unInitialize();  // before any start-up: nothing happens
    // Locale 0 is refused and leaves the engine down, so the next call can still start it.
    m.initializeByLocaleID(0, "App");
    EXPECT_FALSE(m.isNgxCoreInitialized());
    m.initializeByLocaleID(1041, "App");
    ASSERT_TRUE(m.isNgxCoreInitialized());
    EXPECT_EQ(ngxcore::Ngx::m_LangID, 1041);
    m.initializeByLocaleID(1033, "App");
    m.initialize("en_US", "App");
    EXPECT_EQ(ngxcore::Ngx::m_LangID, 1041);
    m.unInitialize();
    EXPECT_FALSE(m.isNgxCoreInitialized());
    m.initializeByLocaleID(1033, "App");
    EXPECT_TRUE(m.isNgxCoreInitialized());
    EXPECT_EQ(ngxcore::Ngx::m_LangID, 1033);
}

TEST_F(NgxCoreManagerTest, UnknownLanguageCodeStartsInEnglish) {
    // The length 11 covers xx_QQ, a zero and ja_JP. The part after the zero must not select
    // Japanese.
    NgxCoreManager::instance().initialize(std::string("xx_QQ\0ja_JP", 11), "App");
    ASSERT_TRUE(NgxCoreManager::instance().isNgxCoreInitialized());
    EXPECT_EQ(ngxcore::Ngx::m_LangID, 1033);
}

TEST_F(NgxCoreManagerTest, PrinterRegistryRoundTrip) {
    Start();
    NgxCoreManager& m = NgxCoreManager::instance();
    m.clearPrinter();
    EXPECT_TRUE(m.getInstalledPrinters().empty());
    const std::vector<std::string> drivers = m.getSupportedDrivers();
    ASSERT_FALSE(drivers.empty());
    EXPECT_NE(std::find(drivers.begin(), drivers.end(), "Tavimo NX-S140W"), drivers.end());
    // A printer needs a supported driver; its own name is free text and may lie outside the BMP.
    EXPECT_FALSE(m.addPrinter("Desk", "No Such Driver", "USB"));
    EXPECT_TRUE(m.addPrinter("Desk \xF0\x9F\x98\x80", "Tavimo NX-S140W", "USB"));
    EXPECT_EQ(m.getInstalledPrinters(), std::vector<std::string>{"Desk \xF0\x9F\x98\x80"});
    m.deletePrinter("Desk \xF0\x9F\x98\x80");
    EXPECT_TRUE(m.getInstalledPrinters().empty());
}
