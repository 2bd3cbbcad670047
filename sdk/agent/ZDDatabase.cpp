#include "agent/ZDDatabase.h"

#include <filesystem>
#include <fstream>

namespace zd {

std::vector<std::string> split(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(delimiter, start);
        if (at == std::string::npos) {
            if (start < text.size()) pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string filepathForSameDir(const std::string& path, char delimiter, const std::string& name) {
    auto pieces = split(path, delimiter);
    if (!pieces.empty()) pieces.pop_back();
    std::string out;
    for (const auto& p : pieces) {
        out += p;
        out += delimiter;
    }
    return out + name;
}

namespace database_detail {

bool loadFile(const std::string& path, YAML::Node& out) {
    if (path.empty()) return false;
    // Only a file: a folder opens as a stream that fails on its first read,
    // and the YAML reader loses memory over such a stream.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    try {
        out = YAML::Load(in);
        return true;
    } catch (const std::exception&) {
        // Not well-formed: as if the file were not there.
        return false;
    }
}

nlohmann::json parseTree(const YAML::Node& node) {
    std::string text;
    try {
        text = YAMLtoJSONCompatibleString(node);
    } catch (const std::exception&) {
        return nlohmann::json();
    }
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    return parsed.is_discarded() ? nlohmann::json() : parsed;
}

}  // namespace database_detail

}  // namespace zd
