#pragma once
#include <string>

// The user's language as a BCP 47 tag: the first usable one of LANGUAGE (its
// first entry), LC_ALL, LC_MESSAGES and LANG; Chinese gains its script
// ("zh_CN" gives "zh-Hans-CN"). "en-GB" when none is usable.
std::string CurrentLanguageTag();
