// Dictionaries, arrays and XML property lists over JSON values.
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

#include "TVFrameworks/TVCoreBase/TVCoreBase.h"
#include "Utility/CLocaleNumber.h"

namespace {

bool usable(const nlohmann::json* dict, const char* key) {
    return dict && key && dict->is_object();
}

std::optional<std::string> pathOf(TVURL url) {
    if (!url) return std::nullopt;
    char* p = TVFileUtilityConvertURLToPath(url);
    if (!p) return std::nullopt;
    std::string s = p;
    std::free(p);
    return s;
}

// Base64 of property-list data.
std::string base64(const std::vector<std::uint8_t>& b) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < b.size(); i += 3) {
        std::uint32_t v =
            b[i] << 16 | (i + 1 < b.size() ? b[i + 1] << 8 : 0) | (i + 2 < b.size() ? b[i + 2] : 0);
        out += t[(v >> 18) & 63];
        out += t[(v >> 12) & 63];
        out += i + 1 < b.size() ? t[(v >> 6) & 63] : '=';
        out += i + 2 < b.size() ? t[v & 63] : '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> unbase64(const std::string& s) {
    std::vector<std::uint8_t> out;
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : s) {
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '=' || std::isspace(static_cast<unsigned char>(c)))
            continue;
        else
            return std::nullopt;
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(acc >> bits));
        }
    }
    return out;
}

struct WriterDeleter {
    void operator()(xmlTextWriter* w) const { xmlFreeTextWriter(w); }
};
struct BufferDeleter {
    void operator()(xmlBuffer* b) const { xmlBufferFree(b); }
};
struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

bool writeValue(xmlTextWriter* w, const nlohmann::json& v, int depth) {
    if (depth > 256) return false;
    auto el = [&](const char* name, const std::string& text) {
        return xmlTextWriterWriteElement(w, BAD_CAST name, BAD_CAST text.c_str()) >= 0;
    };
    switch (v.type()) {
        case nlohmann::json::value_t::object: {
            if (xmlTextWriterStartElement(w, BAD_CAST "dict") < 0) return false;
            for (auto it = v.begin(); it != v.end(); ++it)
                if (!el("key", it.key()) || !writeValue(w, it.value(), depth + 1)) return false;
            return xmlTextWriterEndElement(w) >= 0;
        }
        case nlohmann::json::value_t::array: {
            if (xmlTextWriterStartElement(w, BAD_CAST "array") < 0) return false;
            for (const auto& e : v)
                if (!writeValue(w, e, depth + 1)) return false;
            return xmlTextWriterEndElement(w) >= 0;
        }
        case nlohmann::json::value_t::string:
            return el("string", v.get<std::string>());
        case nlohmann::json::value_t::boolean:
            return xmlTextWriterWriteElement(w, BAD_CAST(v.get<bool>() ? "true" : "false"), nullptr) >= 0;
        case nlohmann::json::value_t::number_integer:
            return el("integer", std::to_string(v.get<std::int64_t>()));
        case nlohmann::json::value_t::number_unsigned:
            return el("integer", std::to_string(v.get<std::uint64_t>()));
        case nlohmann::json::value_t::number_float: {
            // A property list's real always has a point, whatever the
            // process's locale (the editor runs in the user's).
            char buf[64];
            auto [end, ec] =
                std::to_chars(buf, buf + sizeof buf, v.get<double>(), std::chars_format::general, 17);
            if (ec != std::errc()) return false;
            return el("real", std::string(buf, end));
        }
        case nlohmann::json::value_t::binary:
            return el("data", base64(v.get_binary()));
        default:
            return false;  // no property-list form for null
    }
}

std::string textOf(xmlNode* n) {
    xmlChar* c = xmlNodeGetContent(n);
    std::string s = c ? reinterpret_cast<const char*>(c) : "";
    xmlFree(c);
    return s;
}

std::optional<nlohmann::json> readValue(xmlNode* n, int depth) {
    if (depth > 256 || !n || n->type != XML_ELEMENT_NODE) return std::nullopt;
    std::string name = reinterpret_cast<const char*>(n->name);
    if (name == "dict") {
        nlohmann::json d = nlohmann::json::object();
        std::optional<std::string> key;
        for (xmlNode* c = n->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE) continue;
            if (!key) {
                if (std::strcmp(reinterpret_cast<const char*>(c->name), "key") != 0) return std::nullopt;
                key = textOf(c);
            } else {
                auto v = readValue(c, depth + 1);
                if (!v) return std::nullopt;
                d[*key] = std::move(*v);
                key.reset();
            }
        }
        if (key) return std::nullopt;
        return d;
    }
    if (name == "array") {
        nlohmann::json a = nlohmann::json::array();
        for (xmlNode* c = n->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE) continue;
            auto v = readValue(c, depth + 1);
            if (!v) return std::nullopt;
            a.push_back(std::move(*v));
        }
        return a;
    }
    if (name == "string") return nlohmann::json(textOf(n));
    if (name == "true") return nlohmann::json(true);
    if (name == "false") return nlohmann::json(false);
    if (name == "integer") {
        std::string t = textOf(n);
        char* end = nullptr;
        long long v = std::strtoll(t.c_str(), &end, 10);
        if (t.empty() || *end) return std::nullopt;
        return nlohmann::json(v);
    }
    if (name == "real") {
        std::string t = textOf(n);
        char* end = nullptr;
        double v = CLocaleStrtod(t.c_str(), &end);
        if (t.empty() || *end) return std::nullopt;
        return nlohmann::json(v);
    }
    if (name == "data") {
        auto b = unbase64(textOf(n));
        if (!b) return std::nullopt;
        return nlohmann::json::binary(std::move(*b));
    }
    if (name == "date") return nlohmann::json(textOf(n));
    return std::nullopt;
}

}  // namespace

void TVCFDictionaryUtilityRelease(nlohmann::json* dict) {
    if (dict) *dict = nlohmann::json();
}

const nlohmann::json* TVCFDictionaryUtilityGetValue(const nlohmann::json* dict, const char* key) {
    if (!usable(dict, key)) return nullptr;
    auto it = dict->find(key);
    return it == dict->end() ? nullptr : &*it;
}

int TVCFDictionaryUtilityGetIntValue(const nlohmann::json* dict, const char* key) {
    auto v = TVCFDictionaryUtilityGetValue(dict, key);
    return v && v->is_number() ? static_cast<int>(v->get<double>()) : 0;
}

std::uint32_t TVCFDictionaryUtilityGetUInt32Value(const nlohmann::json* dict, const char* key) {
    auto v = TVCFDictionaryUtilityGetValue(dict, key);
    if (!v || !v->is_number()) return 0;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(v->get<std::int64_t>()));
}

bool TVCFDictionaryUtilityGetBooleanValue(const nlohmann::json* dict, const char* key) {
    auto v = TVCFDictionaryUtilityGetValue(dict, key);
    return v && v->is_boolean() && v->get<bool>();
}

std::uint32_t TVCFDictionaryUtilityGetBooleanAsUInt32Value(const nlohmann::json* dict, const char* key) {
    return TVCFDictionaryUtilityGetBooleanValue(dict, key) ? 1 : 0;
}

void TVCFDictionaryUtilityAddValue(nlohmann::json* dict, const char* key, const nlohmann::json& value) {
    if (usable(dict, key) && !dict->contains(key)) (*dict)[key] = value;
}

void TVCFDictionaryUtilityAddUInt32Value(nlohmann::json* dict, const char* key, std::uint32_t value) {
    TVCFDictionaryUtilityAddValue(dict, key, static_cast<std::int32_t>(value));
}

void TVCFDictionaryUtilityAddCStringValue(nlohmann::json* dict, const char* key, const char* value) {
    if (value) TVCFDictionaryUtilityAddValue(dict, key, std::string(value));
}

void TVCFDictionaryUtilitySetValue(nlohmann::json* dict, const char* key, const nlohmann::json& value) {
    if (usable(dict, key)) (*dict)[key] = value;
}

void TVCFDictionaryUtilitySetUInt32Value(nlohmann::json* dict, const char* key, std::uint32_t value) {
    TVCFDictionaryUtilitySetValue(dict, key, static_cast<std::int32_t>(value));
}

void TVCFDictionaryUtilitySetCStringValue(nlohmann::json* dict, const char* key, const char* value) {
    if (value) TVCFDictionaryUtilitySetValue(dict, key, std::string(value));
}

void TVCFDictionaryUtilitySetBooleanValue(nlohmann::json* dict, const char* key, int value) {
    TVCFDictionaryUtilitySetValue(dict, key, value != 0);
}

void TVCFDictionaryUtilitySetBytesValue(nlohmann::json* dict, const char* key, const char* value) {
    if (!value) return;
    std::vector<std::uint8_t> b(value, value + std::strlen(value));
    TVCFDictionaryUtilitySetValue(dict, key, nlohmann::json::binary(std::move(b)));
}

void dictSetValuesInDictApplier(const std::string& key, const nlohmann::json& value,
                                nlohmann::json* destination) {
    if (destination && destination->is_object()) (*destination)[key] = value;
}

int TVCFDictionaryUtilitySetValuesInDict(nlohmann::json* destination, const nlohmann::json* source) {
    if (!source) return 1;
    if (!destination || !destination->is_object() || !source->is_object()) return 0;
    for (auto it = source->begin(); it != source->end(); ++it)
        dictSetValuesInDictApplier(it.key(), it.value(), destination);
    return 0;
}

void TVCFArrayUtilitySetCFStringValue(nlohmann::json* array, const std::optional<std::string>& text) {
    if (!array || !text || !array->is_array()) return;
    for (const auto& e : *array)
        if (e == *text) return;
    array->push_back(*text);
}

void TVCFArrayUtilitySetCStringValue(nlohmann::json* array, const char* text) {
    if (text) TVCFArrayUtilitySetCFStringValue(array, std::string(text));
}

void TVCFArrayUtilityRemoveCFStringValue(nlohmann::json* array, const std::optional<std::string>& text) {
    if (!array || !text || !array->is_array()) return;
    for (auto it = array->begin(); it != array->end(); ++it) {
        if (*it == *text) {
            array->erase(it);
            return;
        }
    }
}

int TVCFPropertyListUtilityCopyFromURL(std::optional<nlohmann::json>& out, TVURL url) {
    auto path = pathOf(url);
    if (!path) return 1;
    // No network and no outside entities while reading.
    std::unique_ptr<xmlDoc, DocDeleter> doc(
        xmlReadFile(path->c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    out.reset();
    if (!doc) return 1;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || std::strcmp(reinterpret_cast<const char*>(root->name), "plist") != 0) return 1;
    xmlNode* value = root->children;
    while (value && value->type != XML_ELEMENT_NODE) value = value->next;
    out = readValue(value, 0);
    return out ? 0 : 1;
}

int TVCFPropertyListUtilityWriteToURL(TVURL url, const nlohmann::json& plist) {
    auto path = pathOf(url);
    if (!path) return 1;
    // The document is made in memory, where nothing can fail half-way; the
    // file is then written under a name of this write's own (another
    // process may be writing the same list) and renamed over the old one
    // only once every byte is on the disk.
    std::unique_ptr<xmlBuffer, BufferDeleter> buffer(xmlBufferCreate());
    if (!buffer) return 1;
    {
        std::unique_ptr<xmlTextWriter, WriterDeleter> w(xmlNewTextWriterMemory(buffer.get(), 0));
        if (!w) return 1;
        xmlTextWriterSetIndent(w.get(), 1);
        bool ok = xmlTextWriterStartDocument(w.get(), "1.0", "UTF-8", nullptr) >= 0 &&
                  xmlTextWriterStartElement(w.get(), BAD_CAST "plist") >= 0 &&
                  xmlTextWriterWriteAttribute(w.get(), BAD_CAST "version", BAD_CAST "1.0") >= 0 &&
                  writeValue(w.get(), plist, 0) && xmlTextWriterEndElement(w.get()) >= 0 &&
                  xmlTextWriterEndDocument(w.get()) >= 0 && xmlTextWriterFlush(w.get()) >= 0;
        if (!ok) return 1;
    }
    static std::atomic<unsigned> written{0};
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = *path + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(++written);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST && errno != EINTR) return 1;
    }
    if (fd < 0) return 1;
    // A list written again keeps the mode it had.
    struct stat existing;
    bool ok = ::stat(path->c_str(), &existing) != 0 || ::fchmod(fd, existing.st_mode & 07777) == 0;
    const auto* bytes = reinterpret_cast<const char*>(xmlBufferContent(buffer.get()));
    for (std::size_t put = 0, size = std::size_t(xmlBufferLength(buffer.get())); ok && put < size;) {
        const ssize_t n = ::write(fd, bytes + put, size - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            put += std::size_t(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path->c_str()) != 0) {
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
