/*
 * Checks that each driver enumerated from the shipped description folder yields device
 * capabilities, a paper list, a default paper and an ID with a non-zero low half. The folder must
 * be selected before the first enumeration, as the driver names come from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegistryTestState.h"
#include "base/TextEncoding.h"
#include "printer/model/PrinterRegistry.h"
#include "printer/model/infoDll.h"

using namespace ngxcore;

TEST(ShippedDescriptions, EveryDriverBindsPapersAndResolutions) {
    const std::string nxd = printer_test::ShippedBundleDir();
    ASSERT_FALSE(nxd.empty());
    printer_test::UseDescriptionFolder(nxd);

    std::vector<_PRINTER_INFO> drivers(static_cast<size_t>(EnumDriverInfo(2, nullptr)));
    ASSERT_FALSE(drivers.empty());
    ASSERT_EQ(EnumDriverInfo(2, drivers.data()), static_cast<int>(drivers.size()));
    for (const _PRINTER_INFO& driver : drivers) {
        const std::string name = u16stringToString(driver.strDriverName, 0);
        infoDll* info = infoDll::getInfoDllPtr(driver.strDriverName);
        EXPECT_GT(info->GetDevCaps(13, nullptr), 0u) << name;
        const unsigned res = info->GetRes();
        // GetRes packs both resolutions into one number, horizontal in the low 16 bits and
        // vertical above them.
        const tagSIZE sizeRes{static_cast<int64_t>(res & 0xFFFF), static_cast<int64_t>(res >> 16)};
        EXPECT_GT(info->GetTapeList(nullptr, false, sizeRes), 0) << name;
        EXPECT_GT(info->GetDefaultPaperID(), 0) << name;
        EXPECT_NE(info->GetNuvexId() & 0xFFFF, 0) << name;
    }
    printer_test::UseDescriptionFolder(nxd);
}
