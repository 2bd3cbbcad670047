// Face names that no installed font carries, mapped to installed families
// by the fonts bundle's table.
#include <map>

#include <json/value.h>

#include "base/TextEncoding.h"
#include "document/Ngx.h"
#include "files/JsonLoader.h"
#include "files/NxFolders.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/NxFreeType.h"

namespace ngxcore {

namespace {

using AliasTable = std::map<std::u16string, std::vector<std::u16string>>;

const AliasTable& Aliases() {
    static const AliasTable table = [] {
        AliasTable t;
        std::string folder = Ngx::m_strFontPath;
        if (folder.empty()) {
            std::string data, nxd, icu;
            GetResourceDir(folder, data, nxd, icu);
        }
        Json::Value root;
        if (folder.empty() || !loadJsonFile(folder + "/FaceAliases.json", root) || !root.isObject()) return t;
        const Json::Value& aliases = root["aliases"];
        if (!aliases.isObject()) return t;
        for (const std::string& name : aliases.getMemberNames()) {
            const Json::Value& list = aliases[name];
            if (!list.isArray()) continue;
            auto& targets = t[u8ToU16string(name.c_str())];
            for (const Json::Value& v : list)
                if (v.isString()) targets.push_back(u8ToU16string(v.asCString()));
        }
        return t;
    }();
    return table;
}

// Whether a family of that local name is installed; "@" marks the
// vertical-writing variant of a face name.
bool Installed(const std::u16string& name) {
    if (!name.empty() && name[0] == u'@') return g_Fontfamily->FindLocalName(name.substr(1)) != nullptr;
    return g_Fontfamily->FindLocalName(name) != nullptr;
}

}  // namespace

std::u16string ResolveFaceAlias(const std::u16string& name) {
    if (name.empty() || Installed(name)) return name;
    const auto it = Aliases().find(name);
    if (it == Aliases().end()) return name;
    for (const std::u16string& target : it->second)
        if (Installed(target)) return target;
    return name;
}

}  // namespace ngxcore
