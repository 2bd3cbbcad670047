/*
 * Exercises the print settings wrapper and the core object under it. A category can hold a number
 * and a string side by side, a second write replaces the first of its kind, and a copy writes into
 * the same store as its source. Each test builds its own settings, so none depends on another
 * having run.
 */
#include <gtest/gtest.h>

#include "SDKInterface/QSIPrintSettings.h"

TEST(PrintSettings, DefaultsHoldNothingForAnyModel) {
    for (std::uint64_t model : {0ull, 1ull, 4242ull, ~0ull}) {
        auto s = QSIPrintSettings::generateDefaultWithModelNumber(model);
        ASSERT_TRUE(s && s->container());
        for (std::uint64_t c = 0; c <= 21; ++c) {
            EXPECT_FALSE(s->getValueForCategory(c)) << c;
            EXPECT_FALSE(s->getStringForCategory(c)) << c;
        }
    }
}

TEST(PrintSettings, NumbersAndStringsAreSeparateAndReplace) {
    auto s = QSIPrintSettings::generateDefaultWithModelNumber(0);
    s->setValue(3, ZDElementSetPrintSettingsNumberPrintCopies);
    EXPECT_EQ(s->getValueForCategory(15), 3.0);
    s->setValue(2, 15);
    EXPECT_EQ(s->getValueForCategory(15), 2.0);
    EXPECT_FALSE(s->getStringForCategory(15));

    s->setString("Landscape", 1);
    // Category 1 now holds both kinds. Writing the number 0 must leave the string alone, and 0.0
    // has to read back as a value, not as an empty optional.
    s->setValue(0, 1);
    EXPECT_EQ(s->getStringForCategory(1), "Landscape");
    EXPECT_EQ(s->getValueForCategory(1), 0.0);
    s->setString("Portrait", 1);
    EXPECT_EQ(s->getValueForCategory(1), 0.0);

    // Absent arguments store 0 and the empty text; nothing is checked.
    s->setValue(std::nullopt, 99);
    s->setString(std::nullopt, 99);
    EXPECT_EQ(s->getValueForCategory(99), 0.0);
    EXPECT_EQ(s->getStringForCategory(99), "");

    // Stored bytes that are not UTF-8 read back as no string at all.
    s->setString("caf\xc3\xa9", 2);
    EXPECT_EQ(s->getStringForCategory(2), "caf\xc3\xa9");
    s->setString("caf\xe9", 2);
    EXPECT_FALSE(s->getStringForCategory(2));
    // Goes through the core container instead of setString, which shows that the UTF-8 check
    // happens on reading. The byte 0xFF occurs nowhere in valid UTF-8.
    s->container()->set(static_cast<qsi::PrintSettings::Number>(3), std::string("\xff"));
    EXPECT_FALSE(s->getStringForCategory(3));
}

TEST(PrintSettings, CopiesShareOneStoreThatOutlivesTheOriginal) {
    auto a = QSIPrintSettings::generateDefaultWithModelNumber(0);
    auto b = a->copy();
    EXPECT_NE(a->container(), b->container());
    b->setValue(1, ZDElementSetPrintSettingsNumberPrintCollate);
    EXPECT_EQ(a->getValueForCategory(19), 1.0);
    // Taken by value: this core object alone must keep the store alive once both wrappers are
    // reset.
    qsi::PrintSettings core = *a->container();
    a.reset();
    b.reset();
    EXPECT_EQ(*core.getValue(qsi::PrintSettings::Number::PrintCollate), 1.0);
}

TEST(PrintSettings, CategoryNamesAreExact) {
    EXPECT_EQ(ZDElementSetPrintSettings::convertToNumber("PrintCollate"), 19u);
    EXPECT_EQ(ZDElementSetPrintSettings::convertToNumber("printcollate"), 20u);
    EXPECT_EQ(ZDElementSetPrintSettings::convertToString(21), "_Undefined");
    EXPECT_STREQ(ZDElementSetPrintSettingsKey, "PrintSettings");
}

TEST(PrintSettings, AStoreIsMadeOnFirstWriteOfAPlainCoreObject) {
    qsi::PrintSettings s;
    EXPECT_FALSE(s.getValue(qsi::PrintSettings::Number::PrintCopies));
    s.set(qsi::PrintSettings::Number::PrintCopies, 4);
    EXPECT_EQ(*s.getValue(qsi::PrintSettings::Number::PrintCopies), 4.0);
}
