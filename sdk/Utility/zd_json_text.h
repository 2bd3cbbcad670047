#pragma once
// The one-line JSON text the SDK has always written for its status replies
// and capability values: ": " after a key, ", " between members and elements,
// members in byte order of their keys, small integers in decimal and every
// other number with 17 significant digits.
#include <string>

#include <nlohmann/json.hpp>

namespace zd::json {

std::string dump(const nlohmann::json& value);
void dump(const nlohmann::json& value, std::string& out);

}  // namespace zd::json
