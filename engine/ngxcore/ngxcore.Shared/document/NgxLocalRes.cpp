/*
 * Chooses the folder of localised texts that fits a language, loads its strings.json and answers
 * lookups by number. Loading runs from the choice of folder to the parsing of the file into a JSON
 * value held by the instance. A lookup takes two steps, from the number to a name in a table
 * shared by all instances, and from that name to the text in the JSON. Text therefore comes back
 * only after a load, and a miss in either step gives an empty string.
 */
#include "document/NgxLocalRes.h"

#include "files/JsonLoader.h"

#include <json/json.h>
#include <unicode/locid.h>
#include <unicode/uloc.h>

#include <dirent.h>

#include <fstream>
#include <memory>
#include <vector>

namespace ngxcore {

// Null until an instance is assigned to it; nothing here creates one.
std::unique_ptr<NgxLocalRes> g_NgxLocalRes;

namespace {

std::map<uint32_t, std::string> BuildStringTable() {
    std::map<uint32_t, std::string> t{
        {3303, "IDS_FONT_DEFFONTNAME_SB"},
        {3304, "IDS_FONT_DEFFONTNAME_MB"},
        {3305, "IDS_FONT_DEFFONTSTYLE_SB"},
        {3306, "IDS_FONT_DEFFONTSTYLE_MB"},
        {5952, "IDS_LAYOUTPAGE_NAME"},
        {15840, "IDS_BCD_INJUSTICE"},
        {15842, "IDS_BCD_INVALID"},
        {18716, "IDS_DT_DATEJ9"},
        {18735, "IDS_DT_DATES"},
        {18736, "IDS_DT_DATEL"},
        {18740, "IDS_DT_DATEJ20"},
        {18741, "IDS_DT_DATEJ21"},
        {18790, "IDS_DT_DATEE50"},
        {18871, "IDS_DT_DAYFORMAT"},
        {18899, "IDS_DT_TIME"},
        {18900, "IDS_DT_TIMEJ0"},
        {18901, "IDS_DT_TIMEJ1"},
        {18902, "IDS_DT_TIMEJ9"},
        {18906, "IDS_DT_TIMEJ2"},
        {18907, "IDS_DT_TIMEJ3"},
        {18914, "IDS_DT_TIMEE9"},
        {18951, "IDS_DT_TIMEN1"},
        {18952, "IDS_DT_TIMEN2"},
    };
    // Names a run of consecutive numbers: first 18717 with 0 to 17 gives IDS_DT_DATEE0 at 18717 up
    // to IDS_DT_DATEE17 at 18734. It assigns, so a range that reached a listed number would
    // replace its name.
    auto run = [&](uint32_t first, const std::string& stem, int from, int to) {
        for (int i = from; i <= to; ++i)
            t[first + static_cast<uint32_t>(i - from)] = stem + std::to_string(i);
    };
    run(18710, "IDS_DT_DATEJ", 0, 5);
    run(18717, "IDS_DT_DATEE", 0, 17);
    run(18760, "IDS_DT_DATEE", 20, 23);
    run(18791, "IDS_DT_WEEK", 1, 7);
    run(18798, "IDS_DT_WEEKJ", 1, 7);
    run(18903, "IDS_DT_TIMEE", 0, 2);
    run(18908, "IDS_DT_TIMEE", 3, 5);
    const char* units[] = {"MINUTES", "HOURS", "DAYS", "WEEKS", "MONTHS", "YEARS"};
    for (uint32_t i = 0; i < 6; ++i) t[18852 + i] = std::string("IDS_DT_UNIT_") + units[i];
    const char* lengths[] = {"MINUTE", "HOUR", "DAY", "WEEK", "MONTH", "YEAR"};
    // Singular and plural alternate: for i = 1, 18860 is HOUR and 18861 is HOURS.
    for (uint32_t i = 0; i < 6; ++i) {
        t[18858 + 2 * i] = std::string("IDS_DT_LENGTH_UNIT_") + lengths[i];
        t[18859 + 2 * i] = std::string("IDS_DT_LENGTH_UNIT_") + lengths[i] + "S";
    }
    return t;
}

bool HasEntry(const std::vector<std::string>& entries, const std::string& name) {
    for (const auto& e : entries)
        if (e == name) return true;
    return false;
}

}  // namespace

// Filled during static initialisation, so static initialisers in other source files cannot rely on
// it yet.
const std::map<uint32_t, std::string> NgxLocalRes::m_strings = BuildStringTable();

// Drops the result of init; a caller that must know whether loading worked constructs without
// arguments and calls init.
NgxLocalRes::NgxLocalRes(uint32_t languageId, const std::string& resourcePath) {
    init(languageId, resourcePath);
}

// Tries names from the most to the least specific and takes the first that the folder contains. A
// locale de_DE tries de-DE, then de, then DE. Names must match in case too.
std::string NgxLocalRes::GetLocalizePath(uint32_t languageId, const std::string& resourcePath) {
    const std::string fallback = resourcePath + "/en";
    char localeName[32] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLocaleForLCID(languageId, localeName, sizeof localeName, &status);
    if (U_FAILURE(status)) return fallback;

    DIR* dir = opendir(resourcePath.c_str());
    if (!dir) return {};
    std::vector<std::string> entries;
    while (dirent* e = readdir(dir)) entries.emplace_back(e->d_name);
    closedir(dir);

    const icu::Locale locale(localeName);
    const std::string language = locale.getLanguage();
    const std::string script = locale.getScript();
    const std::string country = locale.getCountry();
    std::vector<std::string> candidates;
    if (!language.empty() && !script.empty() && !country.empty())
        candidates.push_back(language + "-" + script + "-" + country);
    if (!language.empty() && !script.empty()) candidates.push_back(language + "-" + script);
    if (!language.empty() && !country.empty()) {
        candidates.push_back(language + "-" + country);
        // A locale of zh and CN without a script would otherwise miss a folder named by script, so
        // zh-Hans is tried before plain zh.
        if (language == "zh" && country == "CN") candidates.push_back("zh-Hans");
    }
    if (!language.empty()) candidates.push_back(language);
    if (!country.empty()) candidates.push_back(country);
    for (const auto& c : candidates)
        if (HasEntry(entries, c)) return resourcePath + "/" + c;
    // Not checked against the entries; a missing "en" folder shows when init fails to open the
    // file.
    return fallback;
}

bool NgxLocalRes::init(uint32_t languageId, const std::string& resourcePath) {
    // Set before the file is opened, so folder() can name a folder whose texts did not load.
    m_folder = GetLocalizePath(languageId, resourcePath);
    // An unreadable data folder gives no folder at all; never fall back to a
    // strings.json at the filesystem root.
    if (m_folder.empty()) return false;
    std::ifstream file(m_folder + "/strings.json", std::ios::binary);
    if (!file) return false;
    return initStringResource(file);
}

bool NgxLocalRes::initStringResource(std::istream& stream) {
    stream.seekg(0, std::ios::end);
    const auto size = stream.tellg();
    // Catches both an empty stream and the -1 of a stream that cannot seek, and leaves m_json as
    // it was.
    if (size <= 0) return false;
    stream.seekg(0, std::ios::beg);
    return loadJsonStream(stream, m_json);
}

std::string NgxLocalRes::LoadString(uint32_t id) const {
    if (m_json.isNull() || !m_json.isObject()) return {};
    const auto name = m_strings.find(id);
    if (name == m_strings.end()) return {};
    // Needs the object check above, since find rejects other kinds of value. It returns null for a
    // missing member without adding one.
    const Json::Value* member = m_json.find(name->second.data(), name->second.data() + name->second.size());
    if (!member || !member->isString()) return {};
    return member->asString();
}

}  // namespace ngxcore
