/*
 * Maps a node of the capability tree to a type and its content, and back to names through the type
 * keys. Lookups go through one helper that answers JSON null for whatever is absent, so the
 * methods test for null and need no exceptions.
 */
#include "agent/ZDCapabilityValue.h"

#include "Utility/zd_json_text.h"

namespace zd::database::capability {

namespace {
// Returns a reference and copies nothing, so the result must not outlast node.
const nlohmann::json& member(const nlohmann::json& node, const std::string& key) {
    static const nlohmann::json null;
    if (!node.is_object()) return null;
    auto it = node.find(key);
    return it == node.end() ? null : *it;
}
}  // namespace

const std::vector<std::string>& Value::typeKeys() {
    static const std::vector<std::string> keys{"=feature", "=parameter", "=property"};
    return keys;
}

std::string Value::keyForType(Type type) {
    switch (type) {
        case feature:
            return "=feature";
        case parameter:
            return "=parameter";
        case property:
            return "=property";
        default:
            return std::string();
    }
}

// An unknown or empty key matches none of the three and gives none.
Value::Type Value::typeForKey(const std::string& key) {
    for (Type t : {feature, parameter, property})
        if (keyForType(t) == key) return t;
    return none;
}

bool Value::isLeafNode(const nlohmann::json& node) {
    for (const auto& k : typeKeys())
        if (!member(node, k).is_null()) return true;
    return false;
}

// The first fit wins: {"=feature": 5, "=property": 1} becomes a property, because a feature must
// be an array.
Value::Value(const nlohmann::json& leaf) {
    if (!isLeafNode(leaf)) return;
    const auto& f = member(leaf, "=feature");
    const auto& p = member(leaf, "=parameter");
    const auto& q = member(leaf, "=property");
    if (f.is_array()) {
        type = feature;
        data = zd::json::dump(f);
    } else if (p.is_object()) {
        type = parameter;
        data = zd::json::dump(p);
    } else if (!q.is_null()) {
        type = property;
        data = zd::json::dump(q);
    }
}

nlohmann::json Value::to_json() const {
    return nlohmann::json{{"type", keyForType(type)}, {"data", data}};
}

std::string Value::encode() const {
    return zd::json::dump(to_json());
}

void Value::decode(const std::string& text) {
    // With exceptions off, malformed text gives a discarded value; null in its place lets type end
    // as none.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) doc = nullptr;
    const auto& t = member(doc, "type");
    type = typeForKey(t.is_string() ? t.get<std::string>() : std::string());
    data = zd::json::dump(member(doc, "data"));
}

}  // namespace zd::database::capability
