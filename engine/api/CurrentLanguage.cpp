/*
 * Tries four environment variables in turn, trims each to its language part and has ICU turn that
 * into a tag. An empty string means "nothing usable" between the helpers, so a bad value falls
 * through to the next variable.
 */
#include "CurrentLanguage.h"

#include <unicode/locid.h>

#include <cstdlib>

namespace {

// "C" and "POSIX" name no language; the rest of a POSIX name after '.' or '@'
// is an encoding or a modifier that ICU need not see.
std::string LanguagePart(std::string value) {
    // The list is cut before the encoding: "de_DE.UTF-8:en" becomes "de_DE.UTF-8", then "de_DE".
    const size_t colon = value.find(':');
    if (colon != std::string::npos) value.resize(colon);
    const size_t cut = value.find_first_of(".@");
    if (cut != std::string::npos) value.resize(cut);
    if (value == "C" || value == "POSIX") return {};
    return value;
}

std::string ToTag(const std::string& posix) {
    if (posix.empty()) return {};
    icu::Locale locale(posix.c_str());
    if (locale.isBogus() || std::string(locale.getLanguage()).empty()) return {};
    UErrorCode status = U_ZERO_ERROR;
    // Only the script is taken from the likely subtags; the country stays as given, so "zh_TW"
    // becomes "zh-Hant-TW" but plain "zh" becomes "zh-Hans" without a country.
    if (std::string(locale.getLanguage()) == "zh" && std::string(locale.getScript()).empty()) {
        icu::Locale likely = locale;
        likely.addLikelySubtags(status);
        if (U_SUCCESS(status) && *likely.getScript() != '\0') {
            std::string name = std::string("zh_") + likely.getScript();
            if (*locale.getCountry() != '\0') name += std::string("_") + locale.getCountry();
            locale = icu::Locale::createFromName(name.c_str());
        }
        // ICU calls do nothing when handed a failed status, so it is cleared before the tag is
        // made.
        status = U_ZERO_ERROR;
    }
    std::string tag = locale.toLanguageTag<std::string>(status);
    if (U_FAILURE(status) || tag.empty() || tag == "und") return {};
    return tag;
}

}  // namespace

std::string CurrentLanguageTag() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr) continue;
        const std::string tag = ToTag(LanguagePart(value));
        if (!tag.empty()) return tag;
    }
    return "en-GB";
}
