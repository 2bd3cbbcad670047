/*
 * Plays a printer whose settings can be read and written. Bytes from the emulator gather in
 * pending_ and are taken off its front one whole item at a time: a query answered from memory, or
 * a job that changes it. PJL lines change store_ and escape commands change escape_; publish()
 * then copies both out as management objects, so the two ways of reading agree. m_ guards this
 * state: tryJob, tryQuery and escapeValue run with it held, while publish() locks it itself and
 * must be called without it.
 */
#include "ConfigPrinter.h"

#include <cstdio>
#include <thread>

namespace printeremu {

namespace {

// Command bytes written as hex text, so literals with zero bytes stay readable.
std::string B(const char* hex) {
    std::string out;
    unsigned v = 0;
    int digits = 0;
    for (const char* p = hex; *p; ++p) {
        if (*p == ' ') continue;
        // Setting bit 0x20 folds A-F onto a-f, so "F" gives 15. The text must consist of pairs of
        // hex digits; blanks may stand anywhere.
        v = v * 16 + unsigned(*p <= '9' ? *p - '0' : (*p | 0x20) - 'a' + 10);
        if (++digits == 2) {
            out += char(v);
            v = 0;
            digits = 0;
        }
    }
    return out;
}

const std::string kUel = "\x1b%-12345X";
const std::string kInquire = "@PJL INQUIRE OBJTVNET\r\n";
const std::string kSet = "@PJL DEFAULT OBJTVNET=\"";
const std::string kModeHead = B("1B 69 61");
// These are the first three bytes of kDefault, so a mode command is recognised whatever mode its
// fourth byte names.
const std::string kDefault = B("1B 69 61 FF");
const std::string kHeader = B("1B 69 55 4F");
const std::string kReset = B("1B 69 55 78");
const std::string kSave = B("1B 7E 53");

// Chooses how snmpText turns a stored value into object text: Int and Raw go out as stored, the
// others are read as hex pieces first.
enum class Kind { Int, Text, Raw, IPv4, IPv6 };
// Ties a key of store_ to the object that shows its value; publish() passes over a row whose key
// is not stored.
struct Object {
    const char* key;
    const char* oid;
    Kind kind;
};
// The objects the emulated agent serves from the store, each as octet-string text.
const Object kObjects[] = {
    {"458877", "1.3.6.1.4.1.7351.2.4.3.100.11.1.3.0", Kind::Text},
    {"458878", "1.3.6.1.4.1.7351.2.4.3.100.11.1.4.0", Kind::Int},
    {"458879", "1.3.6.1.4.1.7351.2.4.3.100.11.1.5.0", Kind::Int},
    {"458881", "1.3.6.1.4.1.7351.2.4.3.100.11.11.11.0", Kind::Int},
    {"459337", "1.3.6.1.4.1.7351.2.4.3.100.11.11.15.0", Kind::Int},
    {"458880", "1.3.6.1.4.1.7351.2.4.3.100.11.11.1.0", Kind::Int},
    {"458883", "1.3.6.1.4.1.7351.2.4.3.100.11.11.13.0", Kind::Raw},
    {"458961.2", "1.3.6.1.4.1.7351.2.4.4.1240.1.5.1.4.2", Kind::Raw},
    {"458950.2", "1.3.6.1.4.1.7351.2.4.4.99.1.1.1.1.2", Kind::Int},
    {"458951.2", "1.3.6.1.4.1.7351.2.4.4.99.1.1.1.2.2", Kind::IPv4},
    {"458952.2", "1.3.6.1.4.1.7351.2.4.4.99.1.1.1.3.2", Kind::IPv4},
    {"458970.2", "1.3.6.1.4.1.7351.2.4.4.1240.5.2.1.1.4.2", Kind::Int},
    {"458967.2", "1.3.6.1.4.1.7351.2.4.4.1240.5.2.1.1.1.2", Kind::IPv4},
    {"458968.2", "1.3.6.1.4.1.7351.2.4.4.1240.5.2.1.1.2.2", Kind::IPv4},
    {"458969.2", "1.3.6.1.4.1.7351.2.4.4.1240.5.2.1.1.3.2", Kind::IPv4},
    {"458971.2", "1.3.6.1.4.1.7351.2.4.4.1240.5.2.1.1.5.2", Kind::Int},
    {"458949", "1.3.6.1.4.1.7351.2.4.3.7351.5.15.2.0", Kind::Int},
    {"459010", "1.3.6.1.4.1.7351.2.4.3.7351.5.15.3.0", Kind::Int},
    {"458983.2", "1.3.6.1.4.1.7351.2.4.4.1240.5.15.1.1.1.2", Kind::Int},
    {"458988.2.1", "1.3.6.1.4.1.7351.2.4.4.1240.5.15.4.1.2.2.1", Kind::Int},
    {"458989.2.1", "1.3.6.1.4.1.7351.2.4.4.1240.5.15.4.1.3.2.1", Kind::IPv6},
    {"458991.2", "1.3.6.1.4.1.7351.2.4.4.1240.5.15.5.1.1.2", Kind::IPv6},
    {"458992.2", "1.3.6.1.4.1.7351.2.4.4.1240.5.15.5.1.2.2", Kind::IPv6},
};
// Keys with this prefix form a list of open length. What follows the prefix is appended to
// kAddressListOid, so "458985.2.3" is served under the list's OID with "3" at its end.
const char kAddressListKey[] = "458985.2.";
const char kAddressListOid[] = "1.3.6.1.4.1.7351.2.4.4.1240.5.15.2.1.2.2.";
const char kOnBootOid[] = "1.3.6.1.4.1.7351.3.3.9.1.1.4.0";
const char kAutoOffOid[] = "1.3.6.1.4.1.7351.3.3.9.1.1.3.0";
const char kAutoOffBatteryOid[] = "1.3.6.1.4.1.7351.3.3.9.1.1.5.0";

// Lowest byte first: 02 01 00 00 gives 258. The caller makes sure that four bytes are there.
std::uint32_t le32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(s[at + std::size_t(i)]);
    return v;
}

// Needs the whole literal to have arrived, unlike couldBe, which also accepts a beginning of it.
bool at(const std::string& s, std::size_t p, const std::string& lit) {
    return s.size() >= p + lit.size() && s.compare(p, lit.size(), lit) == 0;
}
// True when what is there so far could still grow into `lit`.
bool couldBe(const std::string& s, std::size_t p, const std::string& lit) {
    // With nothing left at p this is true, so callers check the length before they read on. 1B 69
    // could still become 1B 69 61, but 1B 7E could not. p must not lie past the end, or the
    // subtraction wraps.
    const std::size_t n = std::min(lit.size(), s.size() - p);
    return s.compare(p, n, lit, 0, n) == 0;
}

// The hex pieces of a stored value ("0x41", "41-42", "c0-a8-01-0a") as bytes.
bool hexBytes(const std::string& value, std::string& out) {
    std::string v = value.compare(0, 2, "0x") == 0 ? value.substr(2) : value;
    out.clear();
    std::size_t p = 0;
    // An empty value succeeds with no bytes. The <= gives a trailing dash one more round, so "41-"
    // fails on its empty last piece.
    while (p <= v.size() && !v.empty()) {
        std::size_t dash = v.find('-', p);
        if (dash == std::string::npos) dash = v.size();
        unsigned byte = 0;
        if (std::sscanf(v.substr(p, dash - p).c_str(), "%x", &byte) != 1 || byte > 255) return false;
        out += char(byte);
        p = dash + 1;
    }
    return true;
}

// A value that is not made of hex pieces is served as stored. "0a-0b" becomes "10.11" as IPv4 and
// "0x0a:0b" as IPv6.
std::string snmpText(const std::string& value, Kind kind) {
    std::string bytes;
    if (kind == Kind::Int || kind == Kind::Raw) return value;
    if (!hexBytes(value, bytes)) return value;
    if (kind == Kind::Text) return bytes;
    std::string out;
    char piece[8];
    if (kind == Kind::IPv4) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            std::snprintf(piece, sizeof piece, i ? ".%u" : "%u", unsigned(std::uint8_t(bytes[i])));
            out += piece;
        }
        return out;
    }
    out = "0x";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(piece, sizeof piece, i ? ":%02x" : "%02x", unsigned(std::uint8_t(bytes[i])));
        out += piece;
    }
    return out;
}

// The code under which the management objects hold a power-off time.
int autoOffCode(int minutes) {
    // The index is the code: 60 minutes is code 6, 1 minute is code 11 and 15 minutes is code 21.
    // For a time not listed the result is -1, and publish() leaves the object as it was.
    static const int table[] = {0, 10, 20, 30, 40, 50, 60, 120, 240, 480, 720, 1,
                                2, 3,  4,  5,  6,  7,  8,  9,   90,  15,  25};
    for (int code = 0; code < int(std::size(table)); ++code)
        if (table[code] == minutes) return code;
    return -1;
}

}  // namespace

// Lets the emulator's thread finish an answer before the printer goes away.
struct ConfigPrinter::Guard {
    // Held for the whole of an answer, its delay included, so the destructor waits for a running
    // answer before it clears owner.
    std::mutex m;
    ConfigPrinter* owner = nullptr;
};

// The responder keeps its own share of guard_. A call that comes after this object is gone
// therefore finds owner null and answers nothing, where a captured this would dangle.
ConfigPrinter::ConfigPrinter(PrinterEmulator& printer, PowerFamily family)
    : printer_(printer), family_(family), guard_(std::make_shared<Guard>()) {
    guard_->owner = this;
    printer_.setResponder([g = guard_](const std::uint8_t* d, std::size_t n) {
        std::lock_guard<std::mutex> l(g->m);
        return g->owner ? g->owner->onBytes(d, n) : std::vector<std::uint8_t>{};
    });
}

ConfigPrinter::~ConfigPrinter() {
    {
        // Released before the responder is removed, so a call waiting on the guard can run
        // through, find no owner and return.
        std::lock_guard<std::mutex> l(guard_->m);
        guard_->owner = nullptr;
    }
    printer_.setResponder(nullptr);
}

std::map<std::string, std::string> ConfigPrinter::settings() const {
    std::lock_guard<std::mutex> l(m_);
    return store_;
}
// Stores the value unchecked. The inner block frees m_ before publish(), which locks it again; one
// thread must not lock a std::mutex twice.
void ConfigPrinter::set(const std::string& key, const std::string& value) {
    {
        std::lock_guard<std::mutex> l(m_);
        store_[key] = value;
    }
    publish();
}
std::map<std::string, std::string> ConfigPrinter::escapeSettings() const {
    std::lock_guard<std::mutex> l(m_);
    return escape_;
}
// The value is the raw bytes a command would carry, not hex text: a density of 5 is the single
// byte 05.
void ConfigPrinter::setEscape(const std::string& name, const std::string& bytes) {
    {
        std::lock_guard<std::mutex> l(m_);
        escape_[name] = bytes;
    }
    publish();
}
std::vector<std::string> ConfigPrinter::errors() const {
    std::lock_guard<std::mutex> l(m_);
    return errors_;
}
std::size_t ConfigPrinter::jobsApplied() const {
    std::lock_guard<std::mutex> l(m_);
    return jobs_;
}
// Set by an applied job that ended with the reset command; later jobs without one leave it true.
bool ConfigPrinter::resetSeen() const {
    std::lock_guard<std::mutex> l(m_);
    return reset_;
}
// For each applied job, when the buffer it came in began to fill and when it was applied. Jobs
// that arrive together in one delivery share the first time.
std::vector<std::pair<std::chrono::steady_clock::time_point, std::chrono::steady_clock::time_point>>
ConfigPrinter::jobTimes() const {
    std::lock_guard<std::mutex> l(m_);
    return times_;
}
void ConfigPrinter::setStatus(const StatusReply& status) {
    std::lock_guard<std::mutex> l(m_);
    status_ = status;
}
// Silence drops only the reply: jobs are still applied, queries counted and objects published.
void ConfigPrinter::setSilent(bool silent) {
    std::lock_guard<std::mutex> l(m_);
    silent_ = silent;
}
// When on, a PJL inquiry is answered with ".9" added to the key it asked for and the value
// unchanged.
void ConfigPrinter::setEchoOtherKey(bool on) {
    std::lock_guard<std::mutex> l(m_);
    otherKey_ = on;
}
// Goes out as the last byte of the 32-byte power answer.
void ConfigPrinter::setValidity(std::uint8_t flag) {
    std::lock_guard<std::mutex> l(m_);
    validity_ = flag;
}
// The wait comes once for a delivery that yields reply bytes, however many queries it held; a job
// by itself yields none and is not held up.
void ConfigPrinter::setAnswerDelay(int milliseconds) {
    std::lock_guard<std::mutex> l(m_);
    delayMs_ = milliseconds;
}
// Includes a PJL inquiry for a key that is not stored, although no bytes are sent back for it.
std::size_t ConfigPrinter::queriesAnswered() const {
    std::lock_guard<std::mutex> l(m_);
    return queries_;
}

// An unset name gives an empty string, which the query answers turn into a zero byte or a zero
// length.
std::string ConfigPrinter::escapeValue(const std::string& name) const {
    auto it = escape_.find(name);
    return it == escape_.end() ? std::string() : it->second;
}

// Works on copies so that m_ is not held while the emulator is called. A setting that is absent
// leaves its object alone; nothing is withdrawn here.
void ConfigPrinter::publish() {
    std::map<std::string, std::string> store, escape;
    {
        std::lock_guard<std::mutex> l(m_);
        store = store_;
        escape = escape_;
    }
    auto serve = [this](const std::string& oid, const std::string& text) {
        printer_.setObject(oid, std::vector<std::uint8_t>(text.begin(), text.end()));
    };
    for (const Object& o : kObjects) {
        auto it = store.find(o.key);
        if (it != store.end()) serve(o.oid, snmpText(it->second, o.kind));
    }
    // The map is sorted, so the keys with this prefix stand together from lower_bound on.
    for (auto it = store.lower_bound(kAddressListKey);
         it != store.end() && it->first.rfind(kAddressListKey, 0) == 0; ++it)
        serve(kAddressListOid + it->first.substr(sizeof kAddressListKey - 1),
              snmpText(it->second, Kind::IPv6));
    // Gives -1 for an unset or empty value, which keeps a stored zero byte apart from no value at
    // all.
    auto byte = [&](const char* name) {
        auto it = escape.find(name);
        return it == escape.end() || it->second.empty() ? -1 : int(std::uint8_t(it->second[0]));
    };
    if (byte("wireless.onboot") >= 0) serve(kOnBootOid, std::to_string(byte("wireless.onboot")));
    // The objects hold a code of the time; the commands carried minutes (FY) or
    // tens and units.
    for (const char* source : {"ac", "li"}) {
        const std::string s = std::string("power.") + source;
        const int t = byte((s + ".t").c_str()), u = byte((s + ".u").c_str());
        if (t < 0) continue;
        // With t = 2 and u = 5 this is 25 minutes, served as code 22; for FY, t = 25 gives the
        // same. Units that were never set count as 0.
        const int minutes = family_ == PowerFamily::FY ? t : t * 10 + std::max(u, 0);
        const int code = autoOffCode(minutes);
        if (code >= 0) serve(source[0] == 'a' ? kAutoOffOid : kAutoOffBatteryOid, std::to_string(code));
    }
}

// Applies the set lines between the envelope's two exit sequences; split
// values ("…=" then "=…" under the same key) are joined.
bool ConfigPrinter::applyPjl(const std::string& pjl, std::map<std::string, std::string>& into) {
    const std::string head = kUel + "@PJL\r\n";
    // The length check keeps the opening and closing sequences from sharing bytes, and so keeps
    // end from falling before p.
    if (pjl.compare(0, head.size(), head) != 0 || pjl.size() < head.size() + kUel.size() ||
        pjl.compare(pjl.size() - kUel.size(), kUel.size(), kUel) != 0)
        return false;
    std::size_t p = head.size();
    const std::size_t end = pjl.size() - kUel.size();
    std::string splitKey, splitValue;
    while (p < end) {
        const std::size_t eol = pjl.find("\"\r\n", p);
        if (eol == std::string::npos || eol >= end || pjl.compare(p, kSet.size(), kSet) != 0) return false;
        const std::string body = pjl.substr(p + kSet.size(), eol - p - kSet.size());
        const std::size_t colon = body.find(':');
        // A quote or line break inside the body means that a line was not ended properly, so the
        // whole part is refused.
        if (colon == std::string::npos || body.find_first_of("\"\r\n") != std::string::npos) return false;
        const std::string key = body.substr(0, colon);
        std::string value = body.substr(colon + 1);
        // "k:ab=" followed by "k:=cd" stores "abcd" under k. The second half must be the very next
        // line, and an "=" at its end is kept as text.
        if (!splitKey.empty()) {
            if (key != splitKey || value.empty() || value[0] != '=') return false;
            value = splitValue + value.substr(1);
            splitKey.clear();
        } else if (!value.empty() && value.back() == '=') {
            splitKey = key;
            splitValue = value.substr(0, value.size() - 1);
            p = eol + 3;
            continue;
        }
        into[key] = value;
        p = eol + 3;
    }
    // A first half still waiting for its second makes the whole part invalid.
    return splitKey.empty();
}

// The escape commands of a job from `p` up to its save command, its PJL
// envelope or its end; false at the first command that is unknown or cut short.
bool ConfigPrinter::applyEscapes(const std::string& e, std::size_t& p,
                                 std::map<std::string, std::string>& into) const {
    // Commands with a single value byte right behind the head. Several heads may write one name,
    // as for "speed", so it does not matter which form a job uses. With its tail, 1B 7E 64 05 00
    // is a density of 5 in five bytes.
    static const struct {
        std::string head;
        const char* name;
        std::size_t tail;  // bytes after the value byte that must be 00 / 01
        char tailByte;
    } oneByte[] = {
        {B("1B 69 58 42 32 01 00 02"), "bt.visibility", 0, 0},
        {B("1B 69 58 42 32 01 00 03"), "bt.pinmode", 0, 0},
        {B("1B 69 58 42 32 01 00 06"), "bt.onboot", 0, 0},
        {B("1B 69 58 42 32 01 00 08"), "bt.reconnect", 0, 0},
        {B("1B 69 58 32 32 03 00 00 03"), "bt.enable", 0, 0},
        {B("1B 69 58 4A 32 01 00"), "jpeg.half", 0, 0},
        {B("1B 7E 65 4A 01"), "jpeg.half", 0, 0},
        {B("1B 7E 65 61 01"), "jpeg.scale", 0, 0},
        {B("1B 7E 65 56 01"), "speed", 0, 0},
        {B("1B 69 58 75 32 03 00 00 00"), "speed", 0, 0},
        {B("1B 69 58 65 32 01 00"), "density", 0, 0},
        {B("1B 7E 64"), "density", 1, 0},
        {B("1B 7E 65 74"), "power.ac.t", 1, 1},
        {B("1B 7E 74"), "power.li.t", 1, 1},
    };
    const std::string btPin = B("1B 69 58 42 32 01 00 00"), btName = B("1B 69 58 42 32 01 00 01");
    const std::string onBoot = B("1B 69 58 4B 32"), wfd = B("1B 69 58 2A 31");
    const std::string powerT = B("1B 69 55 41 00"), powerU = B("1B 69 55 41 02");
    // These families put a source byte ahead of the value: 0 is kept under "ac", 1 under "li".
    const bool sourced =
        family_ == PowerFamily::NX || family_ == PowerFamily::HV6 || family_ == PowerFamily::HV2100;
    while (p < e.size()) {
        // p stays on the envelope, which applyPjl needs whole, whereas the save command below is
        // stepped over.
        if (at(e, p, kUel)) return true;
        if (at(e, p, kSave)) {
            p += 3;
            return true;
        }
        bool matched = false;
        for (const auto& c : oneByte) {
            if (!at(e, p, c.head)) continue;
            const std::size_t v = p + c.head.size();
            if (e.size() < v + 1 + c.tail || (c.tail && e[v + 1] != c.tailByte)) return false;
            into[c.name] = e.substr(v, 1);
            p = v + 1 + c.tail;
            matched = true;
            break;
        }
        if (matched) continue;
        if (at(e, p, btPin)) {
            // The command is 25 bytes whatever the PIN's length: 8 of head, a length of at most 16
            // and a 16-byte field, of which only the used part is kept.
            if (e.size() < p + 25 || std::uint8_t(e[p + 8]) > 16) return false;
            into["bt.pin"] = e.substr(p + 9, std::uint8_t(e[p + 8]));
            p += 25;
        } else if (at(e, p, btName)) {
            // A missing length byte counts as 0, and the size check on the next line then refuses
            // the command.
            const std::size_t n = e.size() > p + 8 ? std::uint8_t(e[p + 8]) : 0;
            if (e.size() < p + 9 + n || n > 30) return false;
            into["bt.name"] = e.substr(p + 9, n);
            p += 9 + n;
        } else if (at(e, p, onBoot)) {
            if (e.size() < p + 8 || e[p + 6] != 0) return false;
            into["wireless.onboot"] = e.substr(p + 7, 1);
            p += 8;
        } else if (at(e, p, wfd)) {
            if (e.size() < p + 9) return false;
            // The count is sent low byte first and covers the 01 byte, the item number and the
            // value. A one-byte value thus has a count of 3 and a command of 10 bytes. A count
            // below 2 is refused, as count - 2 would wrap.
            const std::size_t count = std::uint8_t(e[p + 5]) | std::size_t(std::uint8_t(e[p + 6])) << 8;
            if (count < 2 || e[p + 7] != 1 || e.size() < p + 7 + count) return false;
            const std::string value = e.substr(p + 9, count - 2);
            static const std::map<char, const char*> items = {
                {0, "wfd.enable"}, {1, "wfd.key"}, {2, "wfd.ssid"}, {4, "wfd.method"}, {5, "wfd.auto"}};
            auto item = items.find(e[p + 8]);
            if (item == items.end() ||
                ((item->first == 1 || item->first == 2) ? value.size() > 64 : value.size() != 1))
                return false;
            into[item->second] = value;
            p += 7 + count;
        } else if (at(e, p, powerT) || at(e, p, powerU)) {
            const bool units = e[p + 4] == 2;
            // FY takes neither of these commands and NX takes no units, so a job that holds one is
            // turned down whole.
            if (family_ == PowerFamily::FY || (units && family_ == PowerFamily::NX)) return false;
            std::string source = "ac";
            std::size_t v = p + 5;
            if (sourced) {
                if (e.size() < v + 2 || std::uint8_t(e[v]) > 1) return false;
                source = e[v] ? "li" : "ac";
                ++v;
            }
            if (e.size() < v + 1) return false;
            into["power." + source + (units ? ".u" : ".t")] = e.substr(v, 1);
            p = v + 1;
        } else {
            return false;
        }
    }
    return true;
}

// Escape queries are answered with their reply lengths from the store; false
// when more bytes are needed. `known` tells whether the front is a query.
bool ConfigPrinter::tryQuery(std::vector<std::uint8_t>& reply, bool& known) {
    const std::string& b = pending_;
    known = true;
    auto value = [this](const char* name) {
        const std::string v = escapeValue(name);
        return v.empty() ? char(0) : v[0];
    };
    // Two zero bytes lead, so an unset setting is answered with three zeros.
    auto three = [&](const char* name) { reply = {0, 0, std::uint8_t(value(name))}; };
    auto want = [&](std::size_t n) { return b.size() >= n; };
    std::size_t used = 0;
    struct Simple {
        std::string request;
        const char* name;
        int length;  // 1 or 3
    };
    static const Simple simple[] = {
        {B("1B 69 58 42 31 01 00 02"), "bt.visibility", 1},
        {B("1B 69 58 42 31 01 00 03"), "bt.pinmode", 1},
        {B("1B 69 58 42 31 01 00 06"), "bt.onboot", 1},
        {B("1B 69 58 42 31 01 00 08"), "bt.reconnect", 1},
        {B("1B 69 58 32 31 02 00 00 03"), "bt.enable", 3},
        {B("1B 69 58 2A 31 02 00 00 00"), "wfd.enable", 3},
        {B("1B 69 58 2A 31 02 00 00 04"), "wfd.method", 3},
        {B("1B 69 58 2A 31 02 00 00 05"), "wfd.auto", 3},
        {B("1B 69 58 4A 31 01 00"), "jpeg.half", 3},
        {B("1B 69 58 75 31 03 00 00 00 00"), "speed", 3},
        {B("1B 69 58 65 31 01 00"), "density", 3},
        {B("1B 7E 65 4A 00 00"), "jpeg.half", 1},
        {B("1B 7E 65 61 00 00"), "jpeg.scale", 1},
        {B("1B 7E 65 56 00"), "speed", 1},
    };
    for (const Simple& s : simple) {
        // While few bytes are there several requests are still possible. The first of them makes
        // the call wait, and the search starts over when more bytes come.
        if (!couldBe(b, 0, s.request)) continue;
        if (!want(s.request.size())) return false;
        if (s.length == 1)
            reply = {std::uint8_t(value(s.name))};
        else
            three(s.name);
        used = s.request.size();
        break;
    }
    // The table has already made the answer, so the special forms below are skipped.
    if (used) {
    } else if (couldBe(b, 0, B("1B 69 58 42 31 01 00 00"))) {
        if (!want(8)) return false;
        std::string pin = escapeValue("bt.pin");
        // The answer is 16 bytes long whatever the PIN's length, filled up with zeros.
        pin.resize(16, '\0');
        reply.assign(pin.begin(), pin.end());
        used = 8;
    } else if (couldBe(b, 0, B("1B 69 58 42 31 01 00 01"))) {
        if (!want(8)) return false;
        const std::string name = escapeValue("bt.name");
        reply = {std::uint8_t(name.size())};
        reply.insert(reply.end(), name.begin(), name.end());
        used = 8;
    } else if (couldBe(b, 0, B("1B 69 58 4B 31"))) {
        if (!want(7)) return false;
        three("wireless.onboot");
        used = 7;
    } else if (couldBe(b, 0, B("1B 69 58 2A 31 02 00 00 02"))) {
        if (!want(9)) return false;
        const std::string ssid = escapeValue("wfd.ssid");
        // The length goes low byte first here, the other way round from the key's answer below.
        reply = {std::uint8_t(ssid.size()), std::uint8_t(ssid.size() >> 8)};
        reply.insert(reply.end(), ssid.begin(), ssid.end());
        used = 9;
    } else if (couldBe(b, 0, B("1B 69 58 2A 31 02 00 00 01"))) {
        if (!want(9)) return false;
        // An acknowledgement first, then the key with its length high byte first.
        const std::string key = escapeValue("wfd.key");
        reply = {0, 0, std::uint8_t(key.size() >> 8), std::uint8_t(key.size())};
        reply.insert(reply.end(), key.begin(), key.end());
        used = 9;
    } else if (couldBe(b, 0, B("1B 7E 65 55 00"))) {
        if (!want(5)) return false;
        // A block of fixed size, zero except for density at byte 4 and the two power times at
        // bytes 12 and 13.
        reply.assign(36, 0);
        reply[4] = std::uint8_t(value("density"));
        reply[12] = std::uint8_t(value("power.ac.t"));
        reply[13] = std::uint8_t(value("power.li.t"));
        used = 5;
    } else if (couldBe(b, 0, B("1B 69 55 41"))) {
        const bool sourced =
            family_ == PowerFamily::NX || family_ == PowerFamily::HV6 || family_ == PowerFamily::HV2100;
        // The source byte follows the step byte, so these families' query is one byte longer.
        const std::size_t n = sourced ? 6 : 5;
        if (!want(n)) return false;
        const char step = b[4];
        const std::string source = sourced && b[5] ? "li" : "ac";
        // NX answers step 1 with one byte. The other families but FY answer with 32 bytes, the
        // value at 30 and the validity flag at 31; step 1 reads ".t" and step 3 ".u". Other
        // combinations count as unknown.
        if (family_ == PowerFamily::NX && step == 1) {
            reply = {std::uint8_t(value(("power." + source + ".t").c_str()))};
        } else if (family_ != PowerFamily::NX && family_ != PowerFamily::FY && (step == 1 || step == 3)) {
            reply.assign(32, 0);
            reply[30] = std::uint8_t(value(("power." + source + (step == 1 ? ".t" : ".u")).c_str()));
            reply[31] = validity_;
        } else {
            known = false;
            return false;
        }
        used = n;
    } else if (couldBe(b, 0, B("1B 69 53"))) {
        if (!want(3)) return false;
        reply = status_.bytes();
        used = 3;
    } else {
        known = false;
        return false;
    }
    pending_.erase(0, used);
    ++queries_;
    return true;
}

// A whole job has arrived once its header's length and the default-mode
// command are there; a job is applied only when all of it parses.
bool ConfigPrinter::tryJob(std::vector<std::uint8_t>& reply) {
    std::string& b = pending_;
    // A PJL inquiry: answered from the store.
    if (b.compare(0, kUel.size(), kUel) == 0) {
        const std::size_t q = b.find(kInquire);
        if (q == std::string::npos || b.size() < q + kInquire.size() + kUel.size()) return false;
        // The key asked for is the quoted text of the first DEFAULT line. For "458878" holding 5,
        // the answer is the INQUIRE line followed by "458878:5" in quotes.
        const std::size_t k0 = b.find(kSet);
        const std::size_t k1 = k0 == std::string::npos ? k0 : b.find("\"\r\n", k0 + kSet.size());
        if (k1 == std::string::npos) return false;
        std::string key = b.substr(k0 + kSet.size(), k1 - k0 - kSet.size());
        auto it = store_.find(key);
        if (it != store_.end()) {
            if (otherKey_) key += ".9";
            const std::string text = kInquire + "\"" + key + ":" + it->second + "\"\r\n";
            reply.assign(text.begin(), text.end());
        }
        b.erase(0, q + kInquire.size() + kUel.size());
        ++queries_;
        return true;
    }
    if (!couldBe(b, 0, kModeHead)) {
        bool known = false;
        if (tryQuery(reply, known)) return true;
        if (!known) {
            // The length of an unknown command cannot be told, so there is no next command to go
            // on from and the whole buffer is dropped.
            errors_.push_back("unknown command");
            b.clear();
        }
        return false;
    }
    if (b.size() < 4) return false;
    std::size_t p = 4;
    std::string body;
    // A mode command on its own (a read switching modes) is taken once what
    // follows cannot be a job's header or envelope.
    if (b.size() == 4) return false;
    if (!couldBe(b, p, kHeader) && !couldBe(b, p, kUel)) {
        // True with an empty reply: the mode command is used up, and onBytes goes straight on to
        // what follows it.
        b.erase(0, 4);
        return true;
    }
    if (at(b, p, kHeader)) {
        // The header takes 16 bytes and holds the body's length in its bytes 8 to 11.
        if (b.size() < p + 16) return false;
        const std::uint32_t length = le32(b, p + 8);
        // More than 1,048,576 bytes is refused at once, where waiting for them would hold up
        // whatever comes next.
        if (length > 1u << 20) {
            errors_.push_back("bad length");
            b.clear();
            return false;
        }
        // The length counts the save command even when no escape command came
        // before the PJL part and so no save was sent.
        const std::size_t start = p + 16;
        std::size_t bodyLength = length;
        // With a length of 103 and no save command, the default-mode command starts 100 bytes into
        // the body, which is cut there. This is tried before the full length is waited for, since
        // such a job is three bytes shorter than its header says.
        if (length >= 3 && b.size() >= start + length + 1 && b.compare(start + length - 3, 4, kDefault) == 0)
            bodyLength = length - 3;
        else if (b.size() < start + length + 4)
            return false;
        body = b.substr(p + 16, bodyLength);
        p += 16 + bodyLength;
    } else if (at(b, p, kUel)) {
        // No header (the GK form): the PJL envelope runs up to the default mode.
        // An inquiry after a lone mode command is no such envelope.
        const std::size_t end = b.find(kUel + kDefault, p + kUel.size());
        const std::size_t inquiry = b.find(kInquire, p);
        // This also holds when end is npos, the largest value, so an inquiry with no default mode
        // behind it is recognised. Only the mode command is taken, and the next round answers the
        // inquiry.
        if (inquiry != std::string::npos && inquiry < end) {
            b.erase(0, 4);
            return true;
        }
        if (end == std::string::npos) return false;
        body = b.substr(p, end + kUel.size() - p);
        p = end + kUel.size();
    } else {
        return false;
    }
    if (b.size() < p + 4) return false;
    if (b.compare(p, 4, kDefault) != 0) {
        errors_.push_back("no default mode");
        b.clear();
        return false;
    }
    p += 4;
    bool reset = false;
    // Only a reset that has begun is waited for; a job with nothing behind it is applied at once.
    if (b.size() < p + 4 && couldBe(b, p, kReset) && b.size() > p) return false;
    if (at(b, p, kReset)) {
        reset = true;
        p += 4;
    }
    // The job leaves the buffer before it is parsed, so a bad one is noted once and the bytes
    // behind it are still handled.
    b.erase(0, p);
    // The escape commands come first, closed by the save command when any; the
    // PJL envelope follows.
    std::map<std::string, std::string> next = store_, nextEscape = escape_;
    std::size_t p2 = 0;
    // p2 ends behind the save command or on the envelope; the rest must be empty or one complete
    // envelope.
    if (!applyEscapes(body, p2, nextEscape)) {
        errors_.push_back("bad escape part");
        return true;
    }
    const std::string pjl = body.substr(p2);
    if (!pjl.empty() && !applyPjl(pjl, next)) {
        errors_.push_back("bad PJL part");
        return true;
    }
    // Both parts were parsed into copies, so a job refused above has changed no setting.
    store_ = next;
    escape_ = nextEscape;
    ++jobs_;
    reset_ = reset_ || reset;
    times_.emplace_back(pendingSince_, std::chrono::steady_clock::now());
    return true;
}

// The emulator's responder calls this with the guard held. A delivery may hold part of an item or
// several, and the replies are joined in order.
std::vector<std::uint8_t> ConfigPrinter::onBytes(const std::uint8_t* data, std::size_t n) {
    std::vector<std::uint8_t> out;
    int delay;
    bool silent;
    {
        std::lock_guard<std::mutex> l(m_);
        if (pending_.empty()) pendingSince_ = std::chrono::steady_clock::now();
        pending_.append(reinterpret_cast<const char*>(data), n);
        std::vector<std::uint8_t> reply;
        // tryJob is true when it has taken something off the front, so this ends once the rest is
        // incomplete or has been dropped.
        while (!pending_.empty() && tryJob(reply)) {
            out.insert(out.end(), reply.begin(), reply.end());
            reply.clear();
            if (pending_.empty()) pendingSince_ = std::chrono::steady_clock::now();
        }
        delay = delayMs_;
        silent = silent_;
    }
    // m_ is free during the wait, so other threads can still read and change the settings.
    if (delay && !out.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    // Done before the reply is returned, so whoever receives it finds the objects already up to
    // date.
    publish();
    if (silent) return {};
    return out;
}

}  // namespace printeremu
