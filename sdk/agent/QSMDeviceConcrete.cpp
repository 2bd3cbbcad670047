#include "agent/QSMDeviceConcrete.h"

std::string QSMDeviceConcrete::identifyName() const {
    nlohmann::json d = identifyDictionary();
    if (d.empty()) return std::string();
    // Pretty-printed like the platform writer; invalid bytes never stop the text.
    return d.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<nlohmann::json> QSMDeviceConcrete::dictionaryFromIdentifyName(
    const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    nlohmann::json j = nlohmann::json::parse(*name, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

std::optional<std::string> QSMDeviceConcrete::textMember(const nlohmann::json& dict, const char* key) {
    if (!dict.is_object()) return std::nullopt;
    auto it = dict.find(key);
    if (it == dict.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

bool QSMDeviceConcrete::checkSame(const std::optional<std::string>& a, const std::optional<std::string>& b,
                                  const char* key) {
    auto da = dictionaryFromIdentifyName(a);
    auto db = dictionaryFromIdentifyName(b);
    if (!da || !db) return false;
    auto va = textMember(*da, key);
    auto vb = textMember(*db, key);
    if (!va || !vb) return false;
    if (va->empty() && vb->empty()) return false;
    return *va == *vb;
}
