/*
 * Checks how CurrentLanguageTag() picks a language from the environment. LANGUAGE goes before
 * LANG, unset, empty, C and POSIX values are passed over, and en-GB is left when nothing is
 * usable.
 */
#include "CurrentLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(CurrentLanguageTest, FirstUsableVariableAsTag) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lang;
        const char* tag;
    } cases[] = {
        {nullptr, nullptr, nullptr, "en-GB"},
        {nullptr, "C", "POSIX", "en-GB"},
        {nullptr, nullptr, "de_DE.UTF-8", "de-DE"},
        {"fr_CA:en", nullptr, "de_DE", "fr-CA"},
        {"", "C.UTF-8", "ja_JP.UTF-8@x", "ja-JP"},
        {nullptr, "zh_CN.UTF-8", nullptr, "zh-Hans-CN"},
        {nullptr, "zh_TW", nullptr, "zh-Hant-TW"},
    };
    for (const Case& c : cases) {
        const auto set = [](const char* name, const char* value) {
            if (value) setenv(name, value, 1);
            else unsetenv(name);
        };
        set("LANGUAGE", c.language);
        set("LC_ALL", c.lcAll);
        // No case sets LC_MESSAGES, so a value inherited from the shell must not decide one.
        unsetenv("LC_MESSAGES");
        set("LANG", c.lang);
        EXPECT_EQ(CurrentLanguageTag(), c.tag) << (c.lang ? c.lang : "-");
    }
}
