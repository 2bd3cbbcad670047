#include <gtest/gtest.h>

#include "SDKInterface/ZDElement.h"

TEST(Element, NamesAndNumbersRoundTrip) {
    EXPECT_EQ(ZDElementMediaSize::convertToString(0), "L3_5mm");
    for (std::uint64_t n : {36ull, 37ull, ~0ull})
        EXPECT_EQ(ZDElementMediaSize::convertToString(n), "_Undefined");
    EXPECT_EQ(ZDElementMediaSize::convertToNumber("L3_5mm"), 0u);
    for (const char* t : {"_Undefined", "l3_5mm", ""})
        EXPECT_EQ(ZDElementMediaSize::convertToNumber(t), 36u) << t;
    EXPECT_EQ(ZDElementMediaSize::convertToNumber(std::nullopt), 36u);
    EXPECT_EQ(ZDElementModelName::convertToNumber("HV-2100"), 1u);
    EXPECT_EQ(ZDElementModelMajor::convertToString(1), "NX");
    EXPECT_EQ(ZDElementMediaBackgroundColor::convertToNumber("FabricBlue"), 31u);
    EXPECT_EQ(ZDElementMediaTextColor::convertToNumber("FabricBlue"), 7u);
    EXPECT_EQ(ZDElementSetPrintSettings::convertToNumber("PrintSettings"), 20u);
    EXPECT_STREQ(ZDElementSetPrintSettingsKey, "PrintSettings");
    EXPECT_STREQ(ZDElementModelNameStringNX_R230BT, "NX-R230BT");
    EXPECT_STREQ(ZDElementDeviceStatusDetailStringCancelKey, "CancelKey");
    EXPECT_EQ(zd::element::MediaSize::convertToNumber("L62mm"), zd::element::MediaSize::L62mm);
    EXPECT_EQ(zd::element::ModelInterface::convertToNumber(nullptr), zd::element::ModelInterface::_Undefined);
    for (std::uint64_t n = 0; n < ZDElementMediaBackgroundColorNumber_Undefined; ++n)
        EXPECT_EQ(
            ZDElementMediaBackgroundColor::convertToNumber(ZDElementMediaBackgroundColor::convertToString(n)),
            n);
}
