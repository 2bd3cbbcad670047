#pragma once
// The engine's localised texts: strings.json in the language folder chosen for
// the engine language, looked up by numeric string id.
#include <json/value.h>

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <string>

namespace ngxcore {

class NgxLocalRes {
public:
    NgxLocalRes() = default;
    NgxLocalRes(uint32_t languageId, const std::string& resourcePath);
    virtual ~NgxLocalRes() = default;

    bool init(uint32_t languageId, const std::string& resourcePath);
    bool initStringResource(std::istream& stream);
    // The folder (resourcePath + "/" + entry) for the language; "en" when no
    // folder fits or the language is unknown; empty when resourcePath cannot be read.
    static std::string GetLocalizePath(uint32_t languageId, const std::string& resourcePath);
    // UTF-8 text of the id; empty for an unknown id, a missing member or no table.
    std::string LoadString(uint32_t id) const;

    const std::string& folder() const { return m_folder; }

    static const std::map<uint32_t, std::string> m_strings;

private:
    std::string m_folder;
    Json::Value m_json;  // null until a file has been loaded
};

extern std::unique_ptr<NgxLocalRes> g_NgxLocalRes;

}  // namespace ngxcore
