/*
 * Turns vCard text of versions 2.1, 3.0 and 4.0 into contacts. Physical lines are first joined
 * into logical ones, then the logical lines between BEGIN and END are gathered per card, and each
 * gathered card is parsed, decoded and mapped onto the contact's fields. A line that cannot be
 * parsed or decoded drops its whole card, which adds to the skipped count, and reading goes on
 * with the next card. Limits given by the caller bound the file, the number of cards, and each
 * card's size, properties and picture.
 */
#include "VCardReader.h"

#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// bytes of non-ASCII text are where char is signed.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && Upper(s.substr(0, prefix.size())) == Upper(prefix);
}

// One content line: [group.]NAME *(;PARAM[=VALUE]) : VALUE
struct ContentLine {
    // Upper case like the name, so that "item1" and "ITEM1" are one group; empty when the line has
    // none.
    std::string group;
    std::string name;                                         // upper case
    std::vector<std::pair<std::string, std::string>> params;  // names upper case
    std::string value;

    std::vector<std::string> paramValues(std::string_view wanted) const {
        std::vector<std::string> out;
        for (const auto& [n, v] : params)
            if (n == wanted) out.push_back(v);
        return out;
    }
    // The first parameter of that name wins. Names are stored in upper case, so the wanted name
    // must be upper case too.
    std::optional<std::string> param(std::string_view wanted) const {
        for (const auto& [n, v] : params)
            if (n == wanted) return v;
        return std::nullopt;
    }
    // TYPE values, however the version spells them: TYPE=a,b, TYPE="a,b",
    // repeated TYPE parameters and 2.1's bare words.
    std::vector<std::string> types() const {
        std::vector<std::string> out;
        for (const auto& [n, v] : params) {
            if (n != "TYPE") continue;
            size_t start = 0;
            // Empty items are dropped: "HOME,,VOICE" gives HOME and VOICE. For the last item comma
            // is the size, so start becomes one more than the size and the loop ends.
            while (start <= v.size()) {
                size_t comma = v.find(',', start);
                if (comma == std::string::npos) comma = v.size();
                if (comma > start) out.push_back(Upper(std::string_view(v).substr(start, comma - start)));
                start = comma + 1;
            }
        }
        return out;
    }
    bool hasType(std::string_view t) const {
        const auto all = types();
        return std::find(all.begin(), all.end(), t) != all.end();
    }
};

// Walks the line once with a single cursor; a missing name, an unclosed quote or a missing ':'
// gives nullopt. For example "item1.TEL;type=WORK:555" gives group ITEM1, name TEL, parameter
// TYPE=WORK and value 555. The last dot separates the group, so a group may itself hold dots.
std::optional<ContentLine> ParseContentLine(std::string_view line) {
    ContentLine out;
    size_t at = 0;
    // Name and group up to the first ';' or ':'.
    while (at < line.size() && line[at] != ';' && line[at] != ':') ++at;
    if (at == line.size()) return std::nullopt;
    std::string_view head = line.substr(0, at);
    if (const size_t dot = head.rfind('.'); dot != std::string_view::npos) {
        out.group = Upper(head.substr(0, dot));
        head = head.substr(dot + 1);
    }
    if (head.empty()) return std::nullopt;
    out.name = Upper(head);
    while (at < line.size() && line[at] == ';') {
        ++at;
        const size_t start = at;
        while (at < line.size() && line[at] != '=' && line[at] != ';' && line[at] != ':') ++at;
        if (at == line.size()) return std::nullopt;
        std::string pname = Upper(line.substr(start, at - start));
        if (line[at] != '=') {
            // 2.1 writes the type words bare; ENCODING and CHARSET values too.
            if (pname == "QUOTED-PRINTABLE" || pname == "BASE64" || pname == "8BIT" || pname == "7BIT")
                out.params.emplace_back("ENCODING", pname);
            else if (!pname.empty())
                out.params.emplace_back("TYPE", pname);
            // The cursor already stands on the ';' or ':' that ended the word, so the loop
            // condition goes on from there.
            continue;
        }
        ++at;
        std::string pvalue;
        if (at < line.size() && line[at] == '"') {
            const size_t close = line.find('"', at + 1);
            if (close == std::string_view::npos) return std::nullopt;
            // The quotes go but commas stay, so TYPE="a",b is stored as a,b and split later by
            // types(). Taking the quoted part whole also keeps a ':' or ';' inside it from ending
            // the parameter.
            pvalue = std::string(line.substr(at + 1, close - at - 1));
            at = close + 1;
            // A list may go on after a quoted part: TYPE="a",b
            while (at < line.size() && line[at] != ';' && line[at] != ':') pvalue += line[at++];
        } else {
            const size_t start2 = at;
            while (at < line.size() && line[at] != ';' && line[at] != ':') ++at;
            pvalue = std::string(line.substr(start2, at - start2));
        }
        if (at == line.size()) return std::nullopt;
        out.params.emplace_back(std::move(pname), std::move(pvalue));
    }
    if (at >= line.size() || line[at] != ':') return std::nullopt;
    // Only the first ':' after the parameters separates, so a value such as 12:30 stays whole.
    out.value = std::string(line.substr(at + 1));
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Gives back raw bytes, not text: "=C3=A9" becomes the two bytes C3 A9, and their character set is
// dealt with afterwards. An '=' followed by one character only, or by anything but two hex digits,
// fails the whole value.
std::optional<std::string> DecodeQuotedPrintable(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '=') {
            out += in[i];
            continue;
        }
        if (i + 1 == in.size()) break;  // a soft break left at the end
        if (i + 2 >= in.size()) return std::nullopt;
        const int hi = HexDigit(in[i + 1]), lo = HexDigit(in[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// Takes both the standard and the URL alphabet and passes over padding and white space; any other
// character fails. Each character adds six bits and a byte leaves as soon as eight are waiting:
// "TWFu" holds 24 bits and gives the three bytes of "Man".
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view in, size_t limit) {
    std::vector<uint8_t> out;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : in) {
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+' || c == '-') v = 62;
        else if (c == '/' || c == '_') v = 63;
        else if (c == '=' || c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        else return std::nullopt;
        // acc is never cleared: old bits fall off the top of the unsigned value, and no more than
        // the 12 lowest are ever still waiting.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // Tested before the byte is added, so a result of exactly limit bytes passes. Bits
            // left over at the end are dropped: "TQ==" holds 12 bits and gives one byte.
            if (out.size() >= limit) return std::nullopt;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
        }
    }
    return out;
}

// Bytes in the named character set to UTF-8; absent for an unknown set or
// bytes the set does not hold.
std::optional<std::string> ToUtf8(const std::string& bytes, const std::string& charset) {
    const std::string cs = Upper(charset);
    // These need no converter, and an empty name counts as UTF-8.
    if (cs.empty() || cs == "UTF-8" || cs == "UTF8" || cs == "US-ASCII") return bytes;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, void (*)(UConverter*)> conv(ucnv_open(charset.c_str(), &status), ucnv_close);
    if (U_FAILURE(status) || !conv) return std::nullopt;
    // A converter by default puts a substitute character for bytes it cannot map. Stopping makes
    // them an error, so the caller gets nullopt instead of altered text.
    ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::unique_ptr<UConverter, void (*)(UConverter*)> utf8(ucnv_open("UTF-8", &status), ucnv_close);
    if (U_FAILURE(status) || !utf8) return std::nullopt;
    // A code point takes at most four bytes in UTF-8, hence four for each source byte. Should the
    // room still run out, the conversion reports an error and the result is nullopt.
    std::string out(bytes.size() * 4 + 4, '\0');
    char* target = out.data();
    const char* source = bytes.data();
    // Without a pivot buffer of the caller's, ICU uses one of its own and needs the whole input in
    // one call, so the flush argument must be true.
    ucnv_convertEx(utf8.get(), conv.get(), &target, out.data() + out.size(), &source, bytes.data() + bytes.size(),
                   nullptr, nullptr, nullptr, nullptr, true, true, &status);
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(static_cast<size_t>(target - out.data()));
    return out;
}

bool IsUtf8(const std::string& bytes) {
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const int32_t length = static_cast<int32_t>(bytes.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        // U8_NEXT moves i past the sequence and sets c negative when it is ill-formed.
        U8_NEXT(s, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

// The escapes a text value may hold; any other backslash stays as written.
bool Escape(std::string_view value, size_t& i, std::string& out) {
    if (value[i] != '\\' || i + 1 >= value.size()) return false;
    const char n = value[i + 1];
    if (n == 'n' || n == 'N') out += '\n';
    else if (n == '\\' || n == ',' || n == ';') out += n;
    else return false;
    // Leaves i on the escape's second character, so that the caller's own ++i steps past both.
    // When false is returned, i has not moved and the caller deals with the character itself.
    ++i;
    return true;
}

// Splits a structured value at unescaped separators and resolves escapes.
std::vector<std::string> SplitUnescape(std::string_view value, char separator) {
    // Starting with one part keeps parts.back() valid and makes an empty value one empty string.
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < value.size(); ++i) {
        // Escapes are tried before the separator, so an escaped one becomes text: with ';',
        // "A\;B;C" gives "A;B" and "C".
        if (Escape(value, i, parts.back())) continue;
        if (value[i] == separator)
            parts.emplace_back();
        else
            parts.back() += value[i];
    }
    return parts;
}

std::string Unescape(std::string_view value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i)
        if (!Escape(value, i, out)) out += value[i];
    return out;
}

// Cards may leave out trailing fields; a missing one reads as empty.
std::string Part(const std::vector<std::string>& parts, size_t i) { return i < parts.size() ? parts[i] : ""; }

// The order decides when a number carries several types. FAX comes first because HOME then only
// chooses between the two fax labels, and a fax without HOME counts as a work fax. CELL with WORK
// gives mobile, as the kind of phone goes before the place.
std::string PhoneLabel(const ContentLine& l) {
    if (l.hasType("FAX")) return l.hasType("HOME") ? VCardLabel::HomeFax : VCardLabel::WorkFax;
    if (l.hasType("CELL")) return VCardLabel::Mobile;
    if (l.hasType("PAGER")) return VCardLabel::Pager;
    if (l.hasType("MAIN")) return VCardLabel::Main;
    if (l.hasType("HOME")) return VCardLabel::Home;
    if (l.hasType("WORK")) return VCardLabel::Work;
    return "";
}

std::string PlaceLabel(const ContentLine& l) {
    if (l.hasType("HOME")) return VCardLabel::Home;
    if (l.hasType("WORK")) return VCardLabel::Work;
    return "";
}

// The label a value's group gives it (an item's X-ABLABEL); the user's own
// text, or one of the known labels in its bracketed form.
std::optional<std::string> GroupLabel(const std::vector<ContentLine>& lines, const std::string& group) {
    // Lines without a group all have an empty one, so without this test they would take the label
    // of any ungrouped X-ABLABEL.
    if (group.empty()) return std::nullopt;
    for (const ContentLine& l : lines) {
        if (l.group != group || l.name != "X-ABLABEL") continue;
        std::string v = Unescape(l.value);
        // The two marks take four characters each, and a length above 8 means there is text
        // between them: "_$!<Mobile>!$_" has 14 characters, and the six from position 4 are
        // "Mobile".
        if (v.size() > 8 && v.rfind("_$!<", 0) == 0 && v.compare(v.size() - 4, 4, ">!$_") == 0) {
            const std::string known = Upper(v.substr(4, v.size() - 8));
            if (known == "HOME") return std::string(VCardLabel::Home);
            if (known == "WORK") return std::string(VCardLabel::Work);
            if (known == "MOBILE") return std::string(VCardLabel::Mobile);
            if (known == "HOMEFAX") return std::string(VCardLabel::HomeFax);
            if (known == "WORKFAX") return std::string(VCardLabel::WorkFax);
            if (known == "MAIN") return std::string(VCardLabel::Main);
            if (known == "PAGER") return std::string(VCardLabel::Pager);
            if (known == "OTHER") return std::string(VCardLabel::Other);
            // A bracketed label outside the known ones loses its marks but keeps its letter case.
            return v.substr(4, v.size() - 8);
        }
        return v;
    }
    return std::nullopt;
}

// One card from its unfolded lines (BEGIN and END left out); absent when
// broken.
std::optional<VCardContact> BuildCard(const std::vector<std::string>& raw, const VCardReader::Limits& limits) {
    if (raw.size() > limits.maxPropertiesPerCard) return std::nullopt;
    std::vector<ContentLine> lines;
    std::string version;
    // All lines are parsed before any is mapped, because VERSION may stand anywhere and GroupLabel
    // searches the whole card for a label that may come after its value.
    for (const std::string& r : raw) {
        if (r.empty()) continue;
        auto line = ParseContentLine(r);
        if (!line) return std::nullopt;
        if (line->name == "VERSION") version = line->value;
        lines.push_back(std::move(*line));
    }
    // A card without a VERSION line ends here too. If there are several, the last one counts.
    if (version != "2.1" && version != "3.0" && version != "4.0") return std::nullopt;

    VCardContact card;
    for (ContentLine& l : lines) {
        // Transfer encodings first, then the character set.
        const std::string encoding = Upper(l.param("ENCODING").value_or(""));
        const bool binary = encoding == "B" || encoding == "BASE64";
        // The escapes stand for bytes in the line's character set, so they must be bytes again
        // before ToUtf8 can read them.
        if (encoding == "QUOTED-PRINTABLE") {
            auto decoded = DecodeQuotedPrintable(l.value);
            if (!decoded) return std::nullopt;
            l.value = std::move(*decoded);
        }
        if (!binary) {
            // A card naming no character set whose text is no UTF-8 comes from
            // a desktop mail program writing its system's single-byte text.
            std::string charset = l.param("CHARSET").value_or("");
            // For example, a lone byte E9 is not valid UTF-8; read as windows-1252 it is an
            // accented e and becomes C3 A9.
            if (charset.empty() && !IsUtf8(l.value)) charset = "windows-1252";
            auto text = ToUtf8(l.value, charset);
            if (!text) return std::nullopt;
            l.value = std::move(*text);
        }
        const std::string& n = l.name;
        if (n == "PHOTO") {
            // The value is still base64 text here, since binary lines skip the character set step.
            // With several pictures the last one decoded stays.
            if (binary) {
                auto bytes = DecodeBase64(l.value, limits.maxImageBytes);
                if (!bytes) return std::nullopt;
                card.imageData = std::move(*bytes);
            } else if (StartsWithNoCase(l.value, "data:")) {
                const size_t comma = l.value.find(',');
                if (comma == std::string::npos) return std::nullopt;
                const std::string header = Upper(std::string_view(l.value).substr(0, comma));
                // ";BASE64" has 7 characters. A data URI in another encoding only leaves the
                // picture out, while broken base64 drops the card.
                if (header.size() < 7 || header.compare(header.size() - 7, 7, ";BASE64") != 0) continue;
                auto bytes = DecodeBase64(std::string_view(l.value).substr(comma + 1), limits.maxImageBytes);
                if (!bytes) return std::nullopt;
                card.imageData = std::move(*bytes);
            }
            // Any other reference is a link elsewhere, never followed.
        } else if (n == "FN") {
            card.fullName = Unescape(l.value);
        } else if (n == "N") {
            const auto p = SplitUnescape(l.value, ';');
            // N holds family, given, middle, prefix and suffix in this order, which is not the
            // order of the struct's members.
            card.familyName = Part(p, 0);
            card.givenName = Part(p, 1);
            card.middleName = Part(p, 2);
            card.namePrefix = Part(p, 3);
            card.nameSuffix = Part(p, 4);
        } else if (n == "ORG") {
            // Only the first unit below the organization is kept, as the department; deeper ones
            // are dropped.
            const auto p = SplitUnescape(l.value, ';');
            card.organizationName = Part(p, 0);
            card.departmentName = Part(p, 1);
        } else if (n == "TITLE") {
            card.jobTitle = Unescape(l.value);
        } else if (n == "UID") {
            card.identifier = Unescape(l.value);
        } else if (n == "TEL") {
            std::string number = Unescape(l.value);
            // Version 4.0 may write a number as a tel: URI, and the scheme is no part of what a
            // label shows.
            if (StartsWithNoCase(number, "tel:")) number.erase(0, 4);
            // A label from the value's group goes before its TYPE words, which serve only when the
            // group gives none.
            card.phoneNumbers.push_back({GroupLabel(lines, l.group).value_or(PhoneLabel(l)), number});
        } else if (n == "EMAIL") {
            card.emailAddresses.push_back({GroupLabel(lines, l.group).value_or(PlaceLabel(l)), Unescape(l.value)});
        } else if (n == "URL") {
            card.urlAddresses.push_back({GroupLabel(lines, l.group).value_or(PlaceLabel(l)), Unescape(l.value)});
        } else if (n == "CATEGORIES") {
            // A text list; a card may spread it over several lines.
            for (std::string& category : SplitUnescape(l.value, ','))
                if (!category.empty() && std::find(card.categories.begin(), card.categories.end(),
                                                   category) == card.categories.end())
                    card.categories.push_back(std::move(category));
        } else if (n == "ADR") {
            const auto p = SplitUnescape(l.value, ';');
            // Fields 0 and 1 of ADR are the post office box and the extended address. The struct
            // has no member for them, so reading starts at field 2.
            VCardPostalAddress a{Part(p, 2), Part(p, 3), Part(p, 4), Part(p, 5), Part(p, 6)};
            card.postalAddresses.push_back({GroupLabel(lines, l.group).value_or(PlaceLabel(l)), std::move(a)});
        }
    }
    return card;
}

// Works on the raw text because lines must be joined before they can be parsed. Only the part
// before the first ':' is searched, so the same words inside a value do not count.
bool QuotedPrintableLine(std::string_view line) {
    const size_t colon = line.find(':');
    return colon != std::string_view::npos && Upper(line.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

}  // namespace

VCardReader::Result VCardReader::read(std::string_view text, const Limits& limits) {
    Result result;
    // Text over the limit is not read at all and shows as one skipped entry with no contacts.
    if (text.size() > limits.maxFileBytes) {
        result.skipped = 1;
        return result;
    }
    // With the byte order mark left in, the first line would not match BEGIN:VCARD and the first
    // card would be lost.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    // Physical lines, then logical ones: a line that starts with a space or a
    // tab goes on the one before; a quoted-printable value ending in "=" goes
    // on with the next line.
    std::vector<std::string> logical;
    bool continueQp = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end;
        // CR and LF together end one line, and either one alone ends a line as well.
        if (at < text.size() && text[at] == '\r') ++at;
        if (at < text.size() && text[at] == '\n') ++at;
        // A soft break just before the card's end breaks nothing: the end
        // line is the card's, and the value ends there.
        if (continueQp && !logical.empty() && !(StartsWithNoCase(line, "END:VCARD") && line.size() == 9)) {
            logical.back().pop_back();  // the soft break's "="
            logical.back().append(line);
        } else if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !logical.empty()) {
            // Only the one character that marks the fold is removed; further blanks belong to the
            // value.
            logical.back().append(line.substr(1));
        } else {
            logical.emplace_back(line);
        }
        continueQp = false;
        // Tests the joined line, not the piece just read, because only its beginning names the
        // encoding. A value broken over three lines thus keeps joining, and the '=' padding of a
        // base64 line is not taken for a soft break.
        if (!logical.empty() && QuotedPrintableLine(logical.back())) {
            // Spaces and tabs after a soft break are the padding of a mail
            // transport, never the value's: a value's own are encoded.
            std::string& last = logical.back();
            const size_t end = last.find_last_not_of(" \t");
            // Blanks are cut only when an '=' stands before them; otherwise the line keeps its end
            // as it is.
            if (end != std::string::npos && last[end] == '=') last.erase(end + 1);
            continueQp = !last.empty() && last.back() == '=';
        }
    }

    // Holds a value only between BEGIN and END; lines outside a card are passed over.
    std::optional<std::vector<std::string>> current;
    size_t currentBytes = 0;
    bool oversized = false;
    for (const std::string& l : logical) {
        // Together with the prefix test, the length makes this a match of the whole line in either
        // letter case: BEGIN:VCARD has 11 characters, END:VCARD 9.
        if (StartsWithNoCase(l, "BEGIN:VCARD") && l.size() == 11) {
            if (current) ++result.skipped;  // a card that never ended
            current.emplace();
            currentBytes = 0;
            oversized = false;
            continue;
        }
        if (!current) continue;
        if (StartsWithNoCase(l, "END:VCARD") && l.size() == 9) {
            std::optional<VCardContact> card;
            if (!oversized) card = BuildCard(*current, limits);
            // Once maxCards contacts are held, further good cards count as skipped.
            if (card && result.contacts.size() < limits.maxCards)
                result.contacts.push_back(std::move(*card));
            else
                ++result.skipped;
            current.reset();
            continue;
        }
        currentBytes += l.size();
        // With a limit of 100 properties, the 101st line is still stored and makes BuildCard
        // refuse the card, while the 102nd sets oversized. The remaining lines are then dropped,
        // but END is still seen, so the card is counted once.
        if (currentBytes > limits.maxCardBytes || current->size() >= limits.maxPropertiesPerCard + 1) {
            oversized = true;
            continue;
        }
        current->push_back(l);
    }
    // The text ended inside a card.
    if (current) ++result.skipped;
    return result;
}

// Gives nullopt when the file cannot be opened or read in full, or is over the size limit, whereas
// broken cards only show in the result's skipped count. An empty file gives a result without
// contacts.
std::optional<VCardReader::Result> VCardReader::readFile(const std::string& path, const Limits& limits) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg returns -1 on failure. The size is tested before the buffer is allocated, so an
    // oversized file costs no memory.
    if (size < 0 || static_cast<uint64_t>(size) > limits.maxFileBytes) return std::nullopt;
    in.seekg(0);
    std::string text(static_cast<size_t>(size), '\0');
    if (!in.read(text.data(), size)) return std::nullopt;
    return read(text, limits);
}
