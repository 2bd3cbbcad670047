// The typed element and attribute helpers of CNgxCtrl: they fix the textual
// form of every value in label.xml.
#include "base/StringU16.h"
#include "base/TextEncoding.h"
#include "base/ValueList.h"
#include "package/Base64.h"
#include "package/NgxCtrl.h"
#include "package/NumberText.h"

#include <libxml/xpathInternals.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace ngxcore {

namespace {

// The escape digits of U+0000 to U+001F are the first 32 characters.
constexpr char16_t chCode[] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVW";

struct XmlCharDeleter {
    void operator()(xmlChar* p) const { xmlFree(p); }
};
using XmlString = std::unique_ptr<xmlChar, XmlCharDeleter>;

const char* Str(const xmlChar* s) {
    return reinterpret_cast<const char*>(s);
}

// XML holds no control character but tab, line feed and carriage return,
// and neither U+FFFE nor U+FFFF, not even as a reference: one of them in a
// text (a record merged from a database file holds any) made a label.xml
// that no parser reads back, and the whole label was lost with it. Such
// characters are left out.
std::string XmlText(std::string utf8) {
    size_t to = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x20 && !CNgxCtrl::XmlCanHold(byte)) continue;
        // U+FFFE and U+FFFF are EF BF BE and EF BF BF.
        if (byte == 0xEF && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(utf8[i + 2]) & 0xFE) == 0xBE) {
            i += 2;
            continue;
        }
        utf8[to++] = utf8[i];
    }
    utf8.resize(to);
    return utf8;
}

// The items of a "A=0,B,C" name list with their C-enumeration values: each
// item's trimmed name, and its own value after "=" or the one before plus one.
// Every attribute of an enumeration walks its list, so nothing is copied.
template <typename Visit>
bool WalkEnum(const char* names, Visit visit) {
    if (!names) return false;
    const std::string_view list(names);
    int32_t running = 0;
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        const size_t end = comma == std::string_view::npos ? list.size() : comma;
        std::string_view item = list.substr(start, end - start);
        const size_t eq = item.find('=');
        // The digits after "=" end at the comma that ends the item.
        if (eq != std::string_view::npos) running = std::atoi(names + start + eq + 1);
        if (visit(trimStringView(item.substr(0, eq)), running)) return true;
        if (comma == std::string_view::npos) return false;
        ++running;
        start = comma + 1;
    }
}

// UTF-8 of an engine string up to its first U+0000. The names, numbers and
// lengths of a label are plain ASCII, which needs no converter.
std::string Utf8Of(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c == 0) break;
        if (c >= 0x80) return u16stringToString(text, 0);
        out += static_cast<char>(c);
    }
    return out;
}

std::u16string Utf16Of(const char* text) {
    std::u16string out;
    for (const char* p = text; *p; ++p) {
        if (static_cast<unsigned char>(*p) >= 0x80) return u8ToU16string(text);
        out += static_cast<char16_t>(*p);
    }
    return out;
}

// An attribute's value as xmlGetProp gives it (names compared without
// namespaces), borrowed from the tree when it is the single text node that
// every parsed or written attribute has, copied only otherwise.
class AttrValue {
public:
    AttrValue(xmlNodePtr node, const char* name) {
        if (!node || !name) return;
        xmlAttrPtr attr = xmlHasProp(node, BAD_CAST name);
        if (!attr) return;
        const xmlNode* only = attr->type == XML_ATTRIBUTE_NODE ? attr->children : nullptr;
        if (only && !only->next && (only->type == XML_TEXT_NODE || only->type == XML_CDATA_SECTION_NODE) &&
            only->content) {
            m_text = Str(only->content);
            return;
        }
        m_owned.reset(xmlGetProp(node, BAD_CAST name));
        m_text = m_owned ? Str(m_owned.get()) : nullptr;
    }
    explicit operator bool() const { return m_text != nullptr; }
    const char* get() const { return m_text; }

private:
    const char* m_text = nullptr;
    XmlString m_owned;
};

// The leading number of a text as strtod reads it, and whether it has one
// that is finite. Lengths are written as plain decimals with a few digits;
// those are read here directly (digits over a power of ten, both exact, is
// the correctly rounded value strtod gives too), anything else by strtod.
bool LeadingNumber(const char* text, double& value) {
    static constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    int64_t digits = 0;
    int count = 0, decimals = 0;
    for (; *p >= '0' && *p <= '9' && count < 9; ++p, ++count) digits = digits * 10 + (*p - '0');
    if (count > 0 && *p == '.' && p[1] >= '0' && p[1] <= '9') {
        for (++p; *p >= '0' && *p <= '9' && decimals < 8; ++p, ++decimals) digits = digits * 10 + (*p - '0');
    }
    // More digits, an exponent, a hexadecimal prefix, a bare point or
    // anything before the digits: strtod's own reading.
    const char next = *p;
    if (count == 0 || count + decimals > 15 || (next >= '0' && next <= '9') || next == '.' || next == 'e' ||
        next == 'E' || next == 'x' || next == 'X') {
        char* end = nullptr;
        value = NumberOfText(text, &end);
        if (end == text || !std::isfinite(value)) {
            value = 0.0;
            return false;
        }
        return true;
    }
    value = double(digits) / kTens[decimals];
    if (negative) value = -value;
    return true;
}

// A length text's leading number in internal units: scaled by the unit the
// text's last two characters name when it is longer than two characters.
int64_t ScaledLength(const char* text, double value) {
    const size_t n = std::strlen(text);
    if (n > 2) {
        const std::string_view unit(text + n - 2, 2);
        if (unit == "pt")
            value *= 10.0;
        else if (unit == "in")
            value *= 720.0;
        else if (unit == "cm")
            value *= 720.0 / 2.54;
        else if (unit == "mm")
            value *= 720.0 / 25.4;
    }
    return ClampToInteger(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

int64_t LengthOfText(const char* text) {
    double value = 0.0;
    LeadingNumber(text, value);
    return ScaledLength(text, value);
}

// A length in tenths of a point as points: the whole points and, when there
// are any, one decimal of tenths. Below 100000pt that is the "%gpt" text of
// the points; a longer length keeps every digit, where six significant ones
// would read back as another length. Every label object writes several
// lengths, and formatting a double costs more than the rest.
void FormatLength(int64_t length, char (&text)[64]) {
    char* p = text;
    if (length < 0) *p++ = '-';
    const uint64_t magnitude = length < 0 ? uint64_t(0) - uint64_t(length) : uint64_t(length);
    p = std::to_chars(p, text + sizeof text, magnitude / 10).ptr;
    if (const uint64_t tenths = magnitude % 10) {
        *p++ = '.';
        *p++ = static_cast<char>('0' + tenths);
    }
    std::memcpy(p, "pt", 3);
}

}  // namespace

// ---- element writers ----

xmlNodePtr CNgxCtrl::NewElement(const char* name, xmlNodePtr parent, const char* uri, bool plainNameUsesUri,
                                const char* text) {
    if (!parent || !m_pDoc || !name) return nullptr;
    xmlNsPtr ns;
    const char* local = name;
    if (const char* colon = std::strchr(name, ':')) {
        if (uri) {
            ns = GetNameSpaceByURI(uri);
        } else {
            const std::string prefix(name, static_cast<size_t>(colon - name));
            ns = GetNameSpaceByPrefix(prefix.c_str());
        }
        local = colon + 1;
    } else {
        ns = plainNameUsesUri ? GetNameSpaceByURI(uri) : m_ns[NS_MAIN];
    }
    // The text is stored literally; escaping happens when the tree is written.
    return text ? xmlNewTextChild(parent, ns, BAD_CAST local, BAD_CAST text)
                : xmlNewChild(parent, ns, BAD_CAST local, nullptr);
}

xmlNodePtr CNgxCtrl::CreateNode(const char* name, xmlNodePtr parent, const char* uri) {
    return NewElement(name, parent, uri, true, nullptr);
}

xmlNodePtr CNgxCtrl::CreateNodeData(const char* name, const std::u16string& text, xmlNodePtr parent,
                                    const char* uri, bool escape) {
    const std::string utf8 = XmlText(Utf8Of(escape ? ChangeCtlCode(text) : text));
    return NewElement(name, parent, uri, true, utf8.c_str());
}

xmlNodePtr CNgxCtrl::CreateNodeData(const char* name, const char16_t* text, xmlNodePtr parent,
                                    const char* uri, bool escape) {
    if (!text) return nullptr;
    return CreateNodeData(name, std::u16string(text), parent, uri, escape);
}

xmlNodePtr CNgxCtrl::CreateNodeData(const char* name, int64_t value, xmlNodePtr parent, const char* uri) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%" PRId64, value);
    return NewElement(name, parent, uri, false, digits);
}

xmlNodePtr CNgxCtrl::CreateNodeData(const char* name, int32_t value, xmlNodePtr parent, const char* uri) {
    return CreateNodeData(name, static_cast<int64_t>(value), parent, uri);
}

xmlNodePtr CNgxCtrl::CreateNodeData(const char* name, int16_t value, xmlNodePtr parent, const char* uri) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(value));
    return NewElement(name, parent, uri, false, digits);
}

xmlNodePtr CNgxCtrl::CreateNodeData(const char* name, double value, xmlNodePtr parent, const char* uri) {
    // The "%f" text, but with "." under every locale the process may be in.
    char digits[512];
    *std::to_chars(digits, digits + sizeof digits - 1, value, std::chars_format::fixed, 6).ptr = '\0';
    return CreateNodeData(name, u8ToU16string(digits), parent, uri, false);
}

xmlNodePtr CNgxCtrl::CreateNodeData(const char* name, float value, xmlNodePtr parent, const char* uri) {
    return CreateNodeData(name, static_cast<double>(value), parent, uri);
}

xmlNodePtr CNgxCtrl::CreateNodeData64(const char* name, const unsigned char* bytes, int32_t count,
                                      xmlNodePtr parent, const char* uri) {
    if (!bytes) return nullptr;
    const std::string text = base64_encode(bytes, count > 0 ? static_cast<uint32_t>(count) : 0);
    return NewElement(name, parent, uri, true, text.c_str());
}

// ---- element readers ----

xmlXPathObjectPtr CNgxCtrl::Evaluate(const char* name, xmlNodePtr parent) {
    if (!parent || !name || !m_pXPathCtx) return nullptr;
    const std::string path = std::strchr(name, ':') ? std::string(name) : std::string("nx:") + name;
    // An object element read from the file again lies in a tree of its own;
    // the evaluation takes its context node only from the context's tree.
    xmlDocPtr own = m_pXPathCtx->doc;
    if (parent->doc) m_pXPathCtx->doc = parent->doc;
    xmlXPathObjectPtr result = xmlXPathNodeEval(parent, BAD_CAST path.c_str(), m_pXPathCtx);
    m_pXPathCtx->doc = own;
    return result;
}

namespace {

// A plain element name, "local" or "prefix:local": read by walking the
// parent's children instead of compiling and running an XPath expression.
// Anything else (paths, predicates, axes) gives false.
bool SplitPlainElementName(const char* name, std::string_view& prefix, const char*& local) {
    const char* colon = nullptr;
    for (const char* c = name; *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (u == ':') {
            if (colon || c == name) return false;
            colon = c;
        } else if (!(std::isalnum(u) || u == '_' || u == '-' || u == '.' || u >= 0x80)) {
            return false;
        }
    }
    if (!*name || (colon && !colon[1])) return false;
    // Names start with a letter or an underscore.
    const char* start = colon ? colon + 1 : name;
    const unsigned char first = static_cast<unsigned char>(*start);
    if (!(std::isalpha(first) || first == '_' || first >= 0x80)) return false;
    prefix = colon ? std::string_view(name, static_cast<size_t>(colon - name)) : std::string_view("nx");
    local = start;
    return true;
}

}  // namespace

const xmlChar* CNgxCtrl::PrefixURI(const char* prefix, size_t length) {
    const std::string_view wanted(prefix, length);
    for (const auto& [known, uri] : m_prefixURIs)
        if (known == wanted) return uri;
    std::string key(wanted);
    const xmlChar* uri = m_pXPathCtx ? xmlXPathNsLookup(m_pXPathCtx, BAD_CAST key.c_str()) : nullptr;
    m_prefixURIs.emplace_back(std::move(key), uri);
    return uri;
}

template <typename Visit>
bool CNgxCtrl::ForEachPlainChild(const char* name, xmlNodePtr parent, Visit visit, bool& handled) {
    handled = false;
    std::string_view prefix;
    const char* local = nullptr;
    if (!parent || !name || !m_pXPathCtx || !SplitPlainElementName(name, prefix, local)) return false;
    if (parent->type != XML_ELEMENT_NODE && parent->type != XML_DOCUMENT_NODE) return false;
    handled = true;
    // An unbound prefix matches nothing, as the expression would fail.
    const xmlChar* uri = PrefixURI(prefix.data(), prefix.size());
    if (!uri) return false;
    for (xmlNodePtr c = parent->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE || !c->ns || !c->ns->href) continue;
        if (std::strcmp(reinterpret_cast<const char*>(c->name), local) != 0) continue;
        if (!xmlStrEqual(c->ns->href, uri)) continue;
        if (!visit(c)) return true;
    }
    return true;
}

int CNgxCtrl::GetNodeCount(const char* name, xmlNodePtr parent) {
    int plain = 0;
    bool handled = false;
    ForEachPlainChild(name, parent, [&](xmlNodePtr) { ++plain; return true; }, handled);
    if (handled) return plain;
    xmlXPathObjectPtr result = Evaluate(name, parent);
    if (!result) return 0;
    const int count = result->nodesetval ? result->nodesetval->nodeNr : 0;
    xmlXPathFreeObject(result);
    return count;
}

xmlNodePtr CNgxCtrl::GetNode(const char* name, xmlNodePtr parent, int index) {
    if (index < 0) return nullptr;
    xmlNodePtr found = nullptr;
    bool handled = false;
    int seen = 0;
    ForEachPlainChild(name, parent, [&](xmlNodePtr c) {
        if (seen++ != index) return true;
        found = c;
        return false;
    }, handled);
    if (handled) return found;
    xmlXPathObjectPtr result = Evaluate(name, parent);
    if (!result) return nullptr;
    xmlNodePtr node = nullptr;
    if (result->nodesetval && index < result->nodesetval->nodeNr) node = result->nodesetval->nodeTab[index];
    xmlXPathFreeObject(result);
    return node;
}

std::vector<xmlNodePtr> CNgxCtrl::GetNodes(const char* name, xmlNodePtr parent) {
    std::vector<xmlNodePtr> nodes;
    bool handled = false;
    ForEachPlainChild(
        name, parent,
        [&](xmlNodePtr c) {
            nodes.push_back(c);
            return true;
        },
        handled);
    if (handled) return nodes;
    xmlXPathObjectPtr result = Evaluate(name, parent);
    if (!result) return nodes;
    if (result->nodesetval)
        nodes.assign(result->nodesetval->nodeTab, result->nodesetval->nodeTab + result->nodesetval->nodeNr);
    xmlXPathFreeObject(result);
    return nodes;
}

bool CNgxCtrl::GetNodeData(xmlNodePtr node, std::u16string& text, bool unescape) {
    if (!node) {
        text.clear();
        return false;
    }
    return GetNodeTypedValue(text, node, unescape);
}

bool CNgxCtrl::GetNodeData(const char* name, xmlNodePtr parent, std::u16string& text, int index,
                           bool unescape) {
    return GetNodeData(GetNode(name, parent, index), text, unescape);
}

bool CNgxCtrl::GetNodeTypedValue(const char* name, std::u16string& text, xmlNodePtr parent, int index,
                                 bool unescape) {
    xmlNodePtr node = GetNode(name, parent, index);
    return node ? GetNodeTypedValue(text, node, unescape) : false;
}

bool CNgxCtrl::GetNodeTypedValue(std::u16string& text, xmlNodePtr node, bool unescape) {
    if (!node) return false;
    XmlString content(xmlNodeGetContent(node));
    if (!content) return false;
    text = Utf16Of(Str(content.get()));
    if (unescape) text = ChangeCtlCodeRev(text);
    return true;
}

// The numeric readers read a node's own content, which only text-like nodes
// (a path ending in "text()") carry.
bool CNgxCtrl::GetNodeTypedValue(int64_t* value, xmlNodePtr node) {
    if (!node || !node->content || !value) return false;
    *value = ClampedInteger<int64_t>(Str(node->content));
    return true;
}

bool CNgxCtrl::GetNodeTypedValue(int32_t* value, xmlNodePtr node) {
    if (!node || !node->content || !value) return false;
    *value = ClampedInteger<int32_t>(Str(node->content));
    return true;
}

bool CNgxCtrl::GetNodeTypedValue(double* value, xmlNodePtr node) {
    if (!node || !node->content || !value) return false;
    *value = FiniteNumber(Str(node->content));
    return true;
}

bool CNgxCtrl::GetNodeTypedValue(float* value, xmlNodePtr node) {
    double d = 0;
    if (!GetNodeTypedValue(&d, node) || !value) return false;
    *value = ClampToFloat(d);
    return true;
}

bool CNgxCtrl::GetNodeTypedValue(const char* name, int64_t* value, xmlNodePtr parent, int index) {
    return GetNodeTypedValue(value, GetNode(name, parent, index));
}

bool CNgxCtrl::GetNodeTypedValue(const char* name, int32_t* value, xmlNodePtr parent, int index) {
    return GetNodeTypedValue(value, GetNode(name, parent, index));
}

bool CNgxCtrl::GetNodeTypedValue(const char* name, double* value, xmlNodePtr parent, int index) {
    return GetNodeTypedValue(value, GetNode(name, parent, index));
}

bool CNgxCtrl::GetNodeTypedValue(const char* name, float* value, xmlNodePtr parent, int index) {
    return GetNodeTypedValue(value, GetNode(name, parent, index));
}

bool CNgxCtrl::GetNodeTypedValue64(xmlNodePtr node, std::string& bytes) {
    if (!node) return false;
    XmlString content(xmlNodeGetContent(node));
    if (!content) return false;
    bytes = base64_decode(Str(content.get()));
    return true;
}

// ---- attribute writers ----

void CNgxCtrl::SetAttributeString(const char* name, const std::u16string& value, xmlNodePtr node) {
    if (node) xmlNewProp(node, BAD_CAST name, BAD_CAST XmlText(Utf8Of(value)).c_str());
}

void CNgxCtrl::SetAttributeString(const char* name, const std::string& value, xmlNodePtr node) {
    if (node) xmlNewProp(node, BAD_CAST name, BAD_CAST XmlText(value).c_str());
}

void CNgxCtrl::SetAttributeString(const char* name, const char* value, xmlNodePtr node) {
    if (node && value) xmlNewProp(node, BAD_CAST name, BAD_CAST XmlText(value).c_str());
}

bool CNgxCtrl::SetAttributeLong(const char* name, int64_t value, xmlNodePtr node) {
    if (!node) return true;
    char digits[32];
    *std::to_chars(digits, digits + sizeof digits - 1, value).ptr = '\0';
    xmlNewProp(node, BAD_CAST name, BAD_CAST digits);
    return true;
}

void CNgxCtrl::SetAttributeLength(const char* name, int64_t length, xmlNodePtr node) {
    if (!node) return;
    char text[64];
    FormatLength(length, text);
    xmlNewProp(node, BAD_CAST name, BAD_CAST text);
}

bool CNgxCtrl::SetAttributeBOOL(const char* name, bool value, xmlNodePtr node) {
    if (!node) return false;
    xmlNewProp(node, BAD_CAST name, BAD_CAST(value ? "true" : "false"));
    return true;
}

bool CNgxCtrl::SetAttributeColor(const char* name, uint32_t colour, xmlNodePtr node) {
    if (!node) return false;
    static constexpr char kHex[] = "0123456789ABCDEF";
    char text[8] = {'#'};
    for (int i = 0; i < 3; ++i) {
        const uint32_t byte = (colour >> (8 * i)) & 0xFF;
        text[1 + 2 * i] = kHex[byte >> 4];
        text[2 + 2 * i] = kHex[byte & 0xF];
    }
    xmlNewProp(node, BAD_CAST name, BAD_CAST text);
    return true;
}

bool CNgxCtrl::SetAttributeList(const char* name, const int32_t* values, int count, xmlNodePtr node) {
    if (!node) return false;
    std::string text;
    for (int i = 0; values && i < count; ++i) {
        if (i) text += ' ';
        text += std::to_string(values[i]);
    }
    xmlNewProp(node, BAD_CAST name, BAD_CAST text.c_str());
    return true;
}

bool CNgxCtrl::SetAttributeEnum(const char* name, int32_t value, xmlNodePtr node, const char* names) {
    if (!node) return false;
    return WalkEnum(names, [&](std::string_view itemName, int32_t itemValue) {
        if (itemValue != value) return false;
        xmlNewProp(node, BAD_CAST name, BAD_CAST std::string(itemName).c_str());
        return true;
    });
}

// ---- attribute readers ----

std::u16string CNgxCtrl::GetAttributeString(const char* name, xmlNodePtr node, const std::u16string& def) {
    const AttrValue value(node, name);
    return value ? Utf16Of(value.get()) : def;
}

int64_t CNgxCtrl::GetAttributeLong(const char* name, xmlNodePtr node, int64_t def) {
    const AttrValue value(node, name);
    return value ? ClampedInteger<int64_t>(value.get()) : def;
}

bool CNgxCtrl::GetAttributeBOOL(const char* name, xmlNodePtr node, bool def) {
    const AttrValue value(node, name);
    return value ? std::strcmp(value.get(), "true") == 0 : def;
}

uint32_t CNgxCtrl::GetAttributeColor(const char* name, xmlNodePtr node, uint32_t def) {
    const AttrValue value(node, name);
    if (!value) return def;
    const std::string_view text(value.get());
    auto pair = [&](size_t at) -> uint32_t {
        if (at >= text.size()) return 0;
        char two[3] = {text[at], at + 1 < text.size() ? text[at + 1] : '\0', '\0'};
        return static_cast<uint32_t>(std::strtol(two, nullptr, 16)) & 0xFF;
    };
    return pair(1) | (pair(3) << 8) | (pair(5) << 16);
}

int32_t CNgxCtrl::GetAttributeEnum(const char* name, xmlNodePtr node, const char* names, int32_t def) {
    const AttrValue value(node, name);
    const std::string_view text = value ? std::string_view(value.get()) : std::string_view();
    int32_t found = def;
    WalkEnum(names, [&](std::string_view itemName, int32_t itemValue) {
        if (itemName != text) return false;
        found = itemValue;
        return true;
    });
    return found;
}

int CNgxCtrl::GetAttributeList(const char* name, xmlNodePtr node, int32_t* values, int count, int32_t def) {
    if (!node) return 0;
    const AttrValue value(node, name);
    // An absent attribute reads as an empty list, which has one empty field.
    const std::string_view list = value ? std::string_view(value.get()) : std::string_view();
    int read = 0;
    size_t start = 0;
    bool more = true;
    std::string field;
    for (int i = 0; i < count; ++i) {
        if (more) {
            const size_t space = list.find(' ', start);
            field.assign(list.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
            if (values) values[i] = ClampedInteger<int32_t>(field.c_str());
            ++read;
            more = space != std::string_view::npos;
            start = more ? space + 1 : list.size();
        } else if (values) {
            values[i] = def;
        }
    }
    return read;
}

// ---- conversions ----

std::u16string CNgxCtrl::PtdpiToPt(int64_t length) {
    char text[64];
    FormatLength(length, text);
    return Utf16Of(text);
}

// Lengths of a label stay within the 32-bit range, so a text beyond it (or
// one that is no finite number) cannot become an undefined conversion.
int64_t CNgxCtrl::PtToPtdpi(const std::u16string& text) {
    double value = FiniteNumber(u16stringToString(text, 0).c_str());
    if (text.size() > 2) {
        const std::u16string unit = text.substr(text.size() - 2);
        if (unit == u"pt")
            value *= 10.0;
        else if (unit == u"in")
            value *= 720.0;
        else if (unit == u"cm")
            value *= 720.0 / 2.54;
        else if (unit == u"mm")
            value *= 720.0 / 25.4;
    }
    return ClampToInteger(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

bool CNgxCtrl::IsLengthText(const std::u16string& text) {
    const std::string narrow = u16stringToString(text, 0);
    char* end = nullptr;
    const double value = NumberOfText(narrow.c_str(), &end);
    return end != narrow.c_str() && std::isfinite(value);
}

int64_t CNgxCtrl::GetAttributeLength(const char* name, xmlNodePtr node, const std::u16string& def) {
    const AttrValue value(node, name);
    double number = 0.0;
    if (value && LeadingNumber(value.get(), number)) return ScaledLength(value.get(), number);
    return LengthOfText(Utf8Of(def).c_str());
}

std::u16string CNgxCtrl::ChangeCtlCode(const std::u16string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c < 0x20) {
            out += u'\\';
            out += chCode[c];
        } else if (c == u'\\') {
            out += u"\\\\";
        } else {
            out += c;
        }
    }
    return out;
}

std::u16string CNgxCtrl::ChangeCtlCodeRev(const std::u16string& text) {
    const size_t n = text.size();
    if (n <= 1) return text;
    std::u16string out;
    out.reserve(n);
    size_t i = 0;
    while (i < n - 1) {
        const char16_t c = text[i];
        if (c != u'\\') {
            out += c;
            ++i;
            continue;
        }
        const char16_t d = text[i + 1];
        if (d == u'\\') {
            out += u'\\';
        } else {
            for (char16_t k = 0; k < 32; ++k) {
                if (chCode[k] == d) {
                    out += k;
                    break;
                }
            }
        }
        i += 2;
    }
    if (i == n - 1) out += text[n - 1];  // a last unit no escape pair took, a lone backslash included
    return out;
}

}  // namespace ngxcore
