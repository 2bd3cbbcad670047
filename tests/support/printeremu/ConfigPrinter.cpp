#include "ConfigPrinter.h"

namespace printeremu {

namespace {

const std::string kUel = "\x1b%-12345X";
const std::string kInquire = "@PJL INQUIRE OBJTVNET\r\n";
const std::string kSet = "@PJL DEFAULT OBJTVNET=\"";
const std::string kDefault(
    "\x1b"
    "ia\xff",
    4);

// The objects the emulated agent serves from the store, as text.
const std::map<std::string, std::string>& snmpObjects() {
    static const std::map<std::string, std::string> table = {
        {"458949", "1.3.6.1.4.1.7351.2.4.3.7351.5.15.2.0"},
        {"459010", "1.3.6.1.4.1.7351.2.4.3.7351.5.15.3.0"},
        {"458970.2", "1.3.6.1.4.1.7351.2.4.4.1240.5.2.1.1.4.2"},
    };
    return table;
}

std::uint32_t le32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(s[at + std::size_t(i)]);
    return v;
}

}  // namespace

ConfigPrinter::ConfigPrinter(PrinterEmulator& printer) : printer_(printer) {
    printer_.setResponder([this](const std::uint8_t* d, std::size_t n) { return onBytes(d, n); });
}

ConfigPrinter::~ConfigPrinter() {
    printer_.setResponder(nullptr);
}

std::map<std::string, std::string> ConfigPrinter::settings() const {
    std::lock_guard<std::mutex> l(m_);
    return store_;
}
void ConfigPrinter::set(const std::string& key, const std::string& value) {
    {
        std::lock_guard<std::mutex> l(m_);
        store_[key] = value;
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
bool ConfigPrinter::resetSeen() const {
    std::lock_guard<std::mutex> l(m_);
    return reset_;
}

void ConfigPrinter::publish() {
    std::map<std::string, std::string> copy = settings();
    for (const auto& [key, oid] : snmpObjects()) {
        auto it = copy.find(key);
        if (it != copy.end())
            printer_.setObject(oid, std::vector<std::uint8_t>(it->second.begin(), it->second.end()));
    }
}

// Applies the set lines between the envelope's two exit sequences; split
// values ("…=" then "=…" under the same key) are joined.
bool ConfigPrinter::applyPjl(const std::string& pjl, std::map<std::string, std::string>& into) {
    const std::string head = kUel + "@PJL\r\n";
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
        if (colon == std::string::npos || body.find_first_of("\"\r\n") != std::string::npos) return false;
        const std::string key = body.substr(0, colon);
        std::string value = body.substr(colon + 1);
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
    return splitKey.empty();
}

// A whole job has arrived once its header's length and the default-mode
// command are there; a job is applied only when all of it parses.
bool ConfigPrinter::tryJob(std::vector<std::uint8_t> reply[1]) {
    std::string& b = pending_;
    // A PJL inquiry: answered from the store.
    if (b.compare(0, kUel.size(), kUel) == 0) {
        const std::size_t q = b.find(kInquire);
        if (q == std::string::npos || b.size() < q + kInquire.size() + kUel.size()) return false;
        const std::size_t k0 = b.find(kSet);
        const std::size_t k1 = k0 == std::string::npos ? k0 : b.find("\"\r\n", k0 + kSet.size());
        if (k1 == std::string::npos) return false;
        const std::string key = b.substr(k0 + kSet.size(), k1 - k0 - kSet.size());
        auto it = store_.find(key);
        if (it != store_.end()) {
            const std::string text = kInquire + "\"" + key + ":" + it->second + "\"\r\n";
            reply->assign(text.begin(), text.end());
        }
        b.erase(0, q + kInquire.size() + kUel.size());
        return true;
    }
    if (b.size() < 4) return false;
    if (!(b[0] == '\x1b' && b[1] == 'i' && b[2] == 'a')) {
        errors_.push_back("unknown command");
        b.clear();
        return false;
    }
    std::size_t p = 4;
    std::string body;
    if (b.size() >= p + 4 && b.compare(p, 4, "\x1biUO") == 0) {
        if (b.size() < p + 16) return false;
        const std::uint32_t length = le32(b, p + 8);
        if (length > 1u << 20) {
            errors_.push_back("bad length");
            b.clear();
            return false;
        }
        if (b.size() < p + 16 + length + 4) return false;
        // The length counts the save command even when no escape command came
        // before the PJL part and so no save was sent.
        std::size_t bodyLength = length;
        if (b.compare(p + 16 + length, 4, kDefault) != 0 && length >= 3 &&
            b.compare(p + 16 + length - 3, 4, kDefault) == 0)
            bodyLength = length - 3;
        body = b.substr(p + 16, bodyLength);
        p += 16 + bodyLength;
    } else if (b.size() >= p + kUel.size() && b.compare(p, kUel.size(), kUel) == 0) {
        // No header (the GK form): the PJL envelope runs up to the default mode.
        const std::size_t end = b.find(kUel + kDefault, p + kUel.size());
        if (end == std::string::npos) return false;
        body = b.substr(p, end + kUel.size() - p);
        p = end + kUel.size();
    }
    if (b.size() < p + 4) return false;
    if (b.compare(p, 4, kDefault) != 0) {
        errors_.push_back("no default mode");
        b.clear();
        return false;
    }
    p += 4;
    bool reset = false;
    if (b.size() >= p + 4 && b.compare(p, 4, "\x1biUx") == 0) {
        reset = true;
        p += 4;
    }
    b.erase(0, p);
    // The escape commands come first, closed by the save command when any; the
    // PJL envelope follows.
    const std::size_t pjlAt = body.find(kUel);
    std::string pjl = pjlAt == std::string::npos ? std::string() : body.substr(pjlAt);
    std::map<std::string, std::string> next = store_;
    if (!pjl.empty() && !applyPjl(pjl, next)) {
        errors_.push_back("bad PJL part");
        return true;
    }
    store_ = next;
    ++jobs_;
    reset_ = reset_ || reset;
    return true;
}

std::vector<std::uint8_t> ConfigPrinter::onBytes(const std::uint8_t* data, std::size_t n) {
    std::vector<std::uint8_t> out;
    {
        std::lock_guard<std::mutex> l(m_);
        pending_.append(reinterpret_cast<const char*>(data), n);
        std::vector<std::uint8_t> reply[1];
        while (!pending_.empty() && tryJob(reply)) {
            out.insert(out.end(), reply[0].begin(), reply[0].end());
            reply[0].clear();
        }
    }
    publish();
    return out;
}

}  // namespace printeremu
