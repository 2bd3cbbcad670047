#pragma once
// Reading of the engine's JSON data files (string tables, printer
// descriptions and registries).
#include <istream>
#include <string>

#include <json/value.h>

namespace ngxcore {

// Parses the whole stream into value, comments allowed, a leading UTF-8
// byte-order mark skipped. The parser's success flag.
bool loadJsonStream(std::istream& in, Json::Value& value);
// The same for the file at a UTF-8 path; false, value untouched, when the
// file cannot be opened.
bool loadJsonFile(const std::string& path, Json::Value& value);
// Copies every member of source into destination under its name, replacing
// members of the same name and keeping the others. Does nothing unless the
// source is an object and the destination an object or null.
void copyJsonChildValue(Json::Value& destination, const Json::Value& source);
// A member of an object, or the null value. Unlike operator[] it never
// inserts, and it reads any other kind of value as having no members.
const Json::Value& jsonMember(const Json::Value& object, const char* key);

}  // namespace ngxcore
