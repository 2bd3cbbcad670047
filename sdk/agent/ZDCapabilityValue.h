#pragma once
// One typed capability of a printer model, a leaf of the capability
// database: a feature (a list), a parameter (an object of min, max and unit)
// or a property (any value), its content kept as one-line JSON text.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zd::database::capability {

class Value {
public:
    enum Type : std::uint32_t { none = 0, feature = 1, parameter = 2, property = 3 };

    Value() = default;
    explicit Value(const nlohmann::json& leaf);

    static bool isLeafNode(const nlohmann::json& node);
    static const std::vector<std::string>& typeKeys();
    static std::string keyForType(Type type);
    static Type typeForKey(const std::string& key);

    nlohmann::json to_json() const;
    std::string encode() const;
    void decode(const std::string& text);

    Type type = none;
    std::string data;
};

}  // namespace zd::database::capability
