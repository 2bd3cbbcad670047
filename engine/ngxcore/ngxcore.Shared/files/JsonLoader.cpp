#include "files/JsonLoader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include <json/reader.h>

namespace ngxcore {

bool loadJsonStream(std::istream& in, Json::Value& value) {
    try {
        // The lines keep their line feeds: joined without them, a line
        // comment would swallow the rest of the document. The stream's
        // buffer throws when its file cannot be read (a folder opened as a
        // file), which the stream's own state does not catch here.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);

        Json::CharReaderBuilder builder;
        builder["collectComments"] = true;
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        // JsonCpp throws for documents nested past its depth limit.
        return reader->parse(text.data(), text.data() + text.size(), &value, nullptr);
    } catch (const std::exception&) {
        return false;
    }
}

bool loadJsonFile(const std::string& path, Json::Value& value) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    return loadJsonStream(in, value);
}

void copyJsonChildValue(Json::Value& destination, const Json::Value& source) {
    if (!source.isObject() || !(destination.isObject() || destination.isNull())) return;
    for (auto it = source.begin(); it != source.end(); ++it) destination[it.name()] = *it;
}

const Json::Value& jsonMember(const Json::Value& object, const char* key) {
    if (!object.isObject()) return Json::Value::nullSingleton();
    const Json::Value* found = object.find(key, key + std::strlen(key));
    return found ? *found : Json::Value::nullSingleton();
}

}  // namespace ngxcore
