#include "common/WSConnect.h"

#include <string.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "common/MIBObjects.h"
#include "common/PrinterStatus.h"
#include "common/Util.h"

namespace {

constexpr char kQ = '"';
constexpr char kSetPrefix[] = "@PJL DEFAULT OBJTVNET=\"";
constexpr char kUel[] = "\x1b%-12345X";
constexpr char kInquireEcho[] = "@PJL INQUIRE OBJTVNET\r\n";
// The inquiry request is the key plus this many fixed bytes.
constexpr int kInquiryFixed = 73;
// Hex text of a string or of bytes, terminator included.
constexpr int kHexCapacity = 1024;
constexpr size_t kRawLimit = 1023;
constexpr size_t kWepLimit = 170;

void fail(ErrorCode code) {
    PrinterStatus::error_code_ = code;
}

void wipe(void* data, size_t size) {
    if (size) explicit_bzero(data, size);
}

// Every configuration key the printer also serves as an SNMP object.
const std::map<std::string, const char*>& mibTable() {
    static const std::map<std::string, const char*> table = {
        {"458877", MIB_tvpsWLanName},
        {"458878", MIB_tvpsWLanCommMode},
        {"458879", MIB_tvpsWLanChannel},
        {"458881", MIB_tvpsWLanAuthMode},
        {"459337", MIB_tvpsWLanInnerAuthMode},
        {"458880", MIB_tvpsWLanEncryptMode},
        {"458883", MIB_tvpsWLanAuthUserID},
        {"458961.2", MIB_tvMultiIFNodeName_2},
        {"458950.2", MIB_tvMultiIFTCPIPDNSIPSetup_2},
        {"458951.2", MIB_tvMultiIFPrimaryDNSIPAddress_2},
        {"458952.2", MIB_tvMultiIFSecondaryDNSIPAddress_2},
        {"458970.2", MIB_tvMultiIFTCPIPMethod_2},
        {"458967.2", MIB_tvMultiIFTCPIPAddress_2},
        {"458968.2", MIB_tvMultiIFTCPIPSubnetMask_2},
        {"458969.2", MIB_tvMultiIFTCPIPGateway_2},
        {"458949", MIB_tvIPv6Enable},
        {"459010", MIB_tvIPv6Priority},
        {"458983.2", MIB_tvMultiIFIPv6AddressCount_2},
        {"458989.2.1", MIB_tvMultiIFIPv6StaticAddress_2},
        {"458988.2.1", MIB_tvMultiIFIPv6StaticAddressEnable_2},
        {"458991.2", MIB_tvMultiIFPrimaryDNSIPv6Address_2},
        {"458992.2", MIB_tvMultiIFSecondaryDNSIPv6Address_2},
        {"458971.2", MIB_tvMultiIFTCPIPUpdate},
    };
    return table;
}

// Pieces between "-" (or another separator); nothing after a final separator.
std::vector<std::string> pieces(const std::string& text, char separator) {
    return Util::split(text, separator);
}

// Whether a text sent as it stands stays one whole value of its set line. A
// quote, CR or LF would end the line; any other control byte (ESC opens the
// exit sequence that ends the PJL) is no character of a PJL string; a last
// "=" marks the first half of a value split over two lines, so the printer
// would join the next line to it. A tab is a PJL string character.
bool staysInItsLine(const std::string& text) {
    if (!text.empty() && text.back() == '=') return false;
    return std::none_of(text.begin(), text.end(), [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return c == kQ || (u < 0x20 && c != '\t');
    });
}

// Whether a decimal number can be read from the front of the text, as the
// stream read of Util::toInt takes it.
bool startsWithNumber(const std::string& text) {
    size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i != std::string::npos && (text[i] == '+' || text[i] == '-')) ++i;
    return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
}

// Whether the piece is one byte in hex: one or two hex digits.
bool isHexByte(std::string_view p) {
    return !p.empty() && p.size() <= 2 &&
           std::all_of(p.begin(), p.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Whether the text is the byte list of an address: `count` bytes in hex,
// joined by "-".
bool isByteList(const std::string& text, size_t count) {
    const auto parts = pieces(text, '-');
    return parts.size() == count && text.back() != '-' &&
           std::all_of(parts.begin(), parts.end(), [](const std::string& p) { return isHexByte(p); });
}

// Whether the text is a string's hex form: bytes joined by "-", each one or
// two hex digits, a digit below 10 hex padded with a space, and a lone byte
// written 0x and its digits.
bool isHexText(const std::string& text) {
    if (text.empty()) return true;
    const auto parts = pieces(text, '-');
    if (text.back() == '-') return false;
    return std::all_of(parts.begin(), parts.end(), [&](const std::string& piece) {
        std::string_view p(piece);
        if (parts.size() == 1 && p.substr(0, 2) == "0x") p.remove_prefix(2);
        if (p.size() == 2 && p[0] == ' ') p.remove_prefix(1);
        return isHexByte(p);
    });
}

std::string buildInquiry(const std::string& key) {
    std::string r = kUel;
    r += "@PJL\r\n";
    r += kSetPrefix;
    r += key;
    r += "\"\r\n";
    r += kInquireEcho;
    r += kUel;
    return r;
}

// Holds a buffer that may carry secrets and wipes it when it goes.
struct WipedBuffer {
    explicit WipedBuffer(size_t n) : data(n, 0) {}
    ~WipedBuffer() { wipe(data.data(), data.size()); }
    std::vector<char> data;
};

}  // namespace

CWSConnect::CWSConnect(Port port, CommunicationObserver* observer, Model model)
    : BasePrinter(port, observer, model) {
    std::memcpy(sendCommands_, byES_SendCommands, sizeof sendCommands_);
    std::memcpy(getWirelessOnBoot_, byES_GetWirelessOnBoot, sizeof getWirelessOnBoot_);
    std::memcpy(setWirelessOnBoot_, byES_SetWirelessOnBoot, sizeof setWirelessOnBoot_);
    PrinterStatus::error_code_ = ERROR_NONE;
    std::memset(PrinterStatus::status_byte_, 0, sizeof PrinterStatus::status_byte_);
}

CWSConnect::~CWSConnect() {
    clearsetData();
    esSetData.shrink_to_fit();
}

void CWSConnect::clearsetData() {
    wipe(esSetData.data(), esSetData.size());
    esSetData.clear();
    wipe(pjlSetData.data(), pjlSetData.size());
    pjlSetDataLength = 0;
}

void CWSConnect::addEscape(const unsigned char* bytes, int length) {
    if (length <= 0) return;
    // Growing the vector would leave a copy of earlier commands in freed memory.
    if (esSetData.size() + size_t(length) > esSetData.capacity()) {
        std::vector<unsigned char> grown;
        grown.reserve(std::max<size_t>(64, 2 * (esSetData.size() + size_t(length))));
        grown.assign(esSetData.begin(), esSetData.end());
        wipe(esSetData.data(), esSetData.size());
        esSetData.swap(grown);
    }
    esSetData.insert(esSetData.end(), bytes, bytes + length);
}

void CWSConnect::setModelSpecificParameters() {
    sendCommands_[5] = spec_.statusSeriesCode;
    sendCommands_[6] = spec_.statusModelCode;
    if (spec_.statusSeriesCode == '7') {
        getWirelessOnBoot_[5] = 0x01;
        setWirelessOnBoot_[5] = 0x01;
    }
}

int CWSConnect::addESRaster(unsigned char* target) {
    std::memcpy(target,
                spec_.statusSeriesCode == '6' ? byES_setRasterModeFYCommand : byES_setRasterModeCommand, 4);
    return 4;
}

bool CWSConnect::sendESRaster() {
    unsigned char command[4];
    addESRaster(command);
    return connect_->send(4, command);
}

bool CWSConnect::addESDefMode() {
    return sendESDefMode();
}

bool CWSConnect::sendESDefMode() {
    unsigned char command[4];
    std::memcpy(command, byES_setDefaultModeCommand, 4);
    return connect_->send(4, command);
}

bool CWSConnect::sendSetData(bool reset) {
    const char series = char(spec_.statusSeriesCode);
    std::string head, tail;
    if (pjlSetDataLength > 0) {
        head = std::string(kUel) + "@PJL\r\n";
        createSetIntData("458867", 0, head);
        createSetIntData("458865", 1, tail);
        tail += kUel;
    }
    const size_t pjlPart = pjlSetDataLength > 0 ? head.size() + size_t(pjlSetDataLength) + tail.size() : 0;
    std::vector<unsigned char> job;
    job.reserve(esSetData.size() + pjlPart + 31);
    struct Wipe {
        std::vector<unsigned char>& v;
        ~Wipe() { wipe(v.data(), v.capacity()); }
    } wipeJob{job};

    unsigned char raster[4];
    addESRaster(raster);
    job.insert(job.end(), raster, raster + 4);
    if (series != '2') {
        setModelSpecificParameters();
        const uint32_t length = uint32_t(esSetData.size() + pjlPart + (series != '4' ? 3 : 0));
        for (int i = 0; i < 4; ++i) sendCommands_[8 + i] = uint8_t(length >> (8 * i));
        job.insert(job.end(), sendCommands_, sendCommands_ + 16);
    }
    job.insert(job.end(), esSetData.begin(), esSetData.end());
    if (!esSetData.empty() && series != '2' && series != '4')
        job.insert(job.end(), byES_SaveCommand, byES_SaveCommand + 3);
    if (pjlPart) {
        job.insert(job.end(), head.begin(), head.end());
        job.insert(job.end(), pjlSetData.begin(), pjlSetData.begin() + pjlSetDataLength);
        job.insert(job.end(), tail.begin(), tail.end());
    }
    job.insert(job.end(), byES_setDefaultModeCommand, byES_setDefaultModeCommand + 4);
    if (reset) job.insert(job.end(), byES_ResetCommand, byES_ResetCommand + 4);
    return connect_->send(int(job.size()), job.data());
}

// ---------------------------------------------------------------- reads

bool CWSConnect::sendGetIntData(const std::string& key, int& value) {
    if (port_ != PORT_NETWORK) return sendGetIntDataFromPJL(key, value);
    std::string text;
    bool ok = getValueFromMIB(key, text);
    // A value that is no number is a broken reply, not the setting 0.
    if (ok && !startsWithNumber(text)) {
        fail(ERROR_COMMUNICATION);
        ok = false;
        text.clear();
    }
    value = Util::toInt(text);
    return ok;
}

bool CWSConnect::sendGetRawStringData(const std::string& key, std::string& value) {
    return port_ == PORT_NETWORK ? getValueFromMIB(key, value) : sendGetRawStringDataFromPJL(key, value);
}

bool CWSConnect::sendGetStringData(const std::string& key, std::string& value) {
    return port_ == PORT_NETWORK ? getValueFromMIB(key, value) : sendGetStringDataFromPJL(key, value);
}

bool CWSConnect::sendGetBinaryData(const std::string& key, std::string& value, bool ipv6) {
    return port_ == PORT_NETWORK ? getValueFromMIB(key, value) : sendGetBinaryDataFromPJL(key, value, ipv6);
}

bool CWSConnect::sendGetStringDataForIPv6AddressList(const std::string& oid, std::string& value) {
    if (port_ != PORT_NETWORK) {
        fail(ERROR_INVALID_PARAMETER);
        return false;
    }
    return connect_->sendReceive(oid, value);
}

bool CWSConnect::getValueFromMIB(const std::string& key, std::string& value) {
    const auto it = mibTable().find(key);
    if (it == mibTable().end()) return false;
    // Read into a scratch text so that a failed read leaves the output alone.
    std::string read = value;
    if (!connect_->sendReceive(it->second, read)) return false;
    value = read;
    if (key == "458989.2.1") return IPv6AddressForMIB(value);
    return true;
}

bool CWSConnect::sendStringRead(const std::string& key, std::string& value) {
    if (kInquiryFixed + key.size() > size_t(kPjlCapacity)) {
        fail(ERROR_INVALID_PARAMETER);
        return false;
    }
    const std::string request = buildInquiry(key);
    WipedBuffer buffer(kPjlCapacity);
    if (!sendGetData(request.data(), int(request.size()), key, buffer.data.data(), kPjlCapacity))
        return false;
    value.assign(buffer.data.data());
    return true;
}

bool CWSConnect::sendGetIntDataFromPJL(const std::string& key, int& value) {
    std::string text;
    if (!sendStringRead(key, text)) {
        Util::writeLog("sendGetIntDataFromPJL error");
        return false;
    }
    if (!startsWithNumber(text)) {
        Util::writeLog("sendGetIntDataFromPJL error");
        fail(ERROR_COMMUNICATION);
        return false;
    }
    value = Util::toInt(text);
    return true;
}

bool CWSConnect::sendGetRawStringDataFromPJL(const std::string& key, std::string& value) {
    return sendStringRead(key, value);
}

bool CWSConnect::sendGetStringDataFromPJL(const std::string& key, std::string& value) {
    std::string text;
    if (!sendStringRead(key, text)) return false;
    // Pieces that are no hex bytes would be read as 0 and end the text there.
    if (!isHexText(text)) {
        fail(ERROR_COMMUNICATION);
        return false;
    }
    return HexStringToString(text.c_str(), value);
}

bool CWSConnect::sendGetBinaryDataFromPJL(const std::string& key, std::string& value, bool ipv6) {
    std::string text, address;
    if (!sendStringRead(key, text)) return false;
    // A printer without the address answers an empty value; anything else
    // must be the whole address, or the text shown would be another one.
    if (!text.empty() && !isByteList(text, ipv6 ? 16 : 4)) {
        fail(ERROR_COMMUNICATION);
        return false;
    }
    // The IPv4 decoder appends; the address replaces what the output held.
    if (!(ipv6 ? HexStringToIPv6Address(text.c_str(), address)
               : HexStringToIPv4Address(text.c_str(), address)))
        return false;
    value = address;
    return true;
}

bool CWSConnect::sendGetData(const char* request, int length, const std::string& key, char* value,
                             int limit) {
    WipedBuffer reply(kPjlCapacity);
    limit = std::clamp(limit, 0, kPjlCapacity);
    std::vector<unsigned char> out(request, request + length);
    if (!connect_->send(length, out.data())) return false;
    const int got = connect_->receive(limit, reinterpret_cast<unsigned char*>(reply.data.data()), false);
    if (got < 1) {
        fail(ERROR_COMMUNICATION);
        return false;
    }
    const std::string_view text(reply.data.data(), size_t(std::min(got, limit)));
    const size_t echo = text.find(kInquireEcho);
    const size_t open = echo == text.npos ? text.npos : text.find(kQ, echo + sizeof kInquireEcho - 1);
    const size_t colon = open == text.npos ? text.npos : text.find(':', open + 1);
    if (colon == text.npos || text.substr(open + 1, colon - open - 1) != key) {
        fail(ERROR_COMMUNICATION);
        return false;
    }
    const size_t close = text.find(kQ, colon + 1);
    if (close == text.npos) {
        fail(ERROR_COMMUNICATION);
        return false;
    }
    // The value lies inside a reply of at most kPjlCapacity bytes, so it and its
    // terminator fit the caller's buffer of the same size.
    const size_t n = close - colon - 1;
    // A PJL value ends with its line. A closing quote found past a CR or LF
    // belongs to other text, and a zero byte would cut the value short.
    const std::string_view found = text.substr(colon + 1, n);
    if (std::any_of(found.begin(), found.end(), [](char c) {
            const unsigned char u = static_cast<unsigned char>(c);
            return u < 0x20 && c != '\t';
        })) {
        fail(ERROR_COMMUNICATION);
        return false;
    }
    std::memcpy(value, text.data() + colon + 1, n);
    value[n] = '\0';
    return true;
}

bool CWSConnect::sendESBTPinCodeEE_R(bool& pinOn, bool& pinOption) {
    unsigned char request[8] = {0x1B, 0x69, 0x58, 0x42, 0x31, 0x01, 0x00, 0x03};
    unsigned char reply[1] = {0};
    if (!connect_->sendReceive(8, request, 1, reply)) return false;
    pinOn = reply[0] == 2 || reply[0] == 1;
    pinOption = reply[0] == 2;
    return true;
}

bool CWSConnect::HexStringToString(const char* hex, std::string& out) {
    if (!hex) return false;
    const std::string text(hex);
    if (text.size() > size_t(kHexCapacity)) return false;
    std::string bytes;
    for (const std::string& piece : pieces(text, '-')) {
        const char c = char(Util::toIntFromHex(piece) & 0xFF);
        if (c == '\0') break;
        bytes += c;
    }
    out = bytes;
    return true;
}

bool CWSConnect::HexStringToIPv4Address(const char* hex, std::string& out) {
    if (!hex) return true;
    const auto parts = pieces(hex, '-');
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '.';
        out += Util::toStr(Util::toIntFromHex(parts[i]) & 0xFF);
    }
    return true;
}

bool CWSConnect::HexStringToIPv6Address(const char* hex, std::string& out) {
    out.clear();
    if (!hex) return true;
    const auto parts = pieces(hex, '-');
    for (size_t i = 0; i < parts.size(); ++i) {
        out += parts[i];
        if (i % 2 == 1 && i + 1 < parts.size()) out += ':';
    }
    return true;
}

bool CWSConnect::IPv6AddressForMIB(std::string& value) {
    const size_t x = value.find('x');
    if (value.size() > 3999 || x == std::string::npos) {
        value.clear();
        return false;
    }
    const auto parts = pieces(value.substr(x + 1), ':');
    // The object holds the sixteen bytes or none; a list of other bytes would
    // read as a shorter or a different address.
    const bool bytes = std::all_of(parts.begin(), parts.end(), [](const std::string& p) { return isHexByte(p); });
    if (!parts.empty() && (parts.size() != 16 || !bytes || value.back() == ':')) {
        value.clear();
        fail(ERROR_COMMUNICATION);
        return false;
    }
    std::string result;
    for (size_t i = 0; i < parts.size(); ++i) {
        result += parts[i];
        if (i % 2 == 1 && i + 1 < parts.size()) result += ':';
    }
    value = result;
    return true;
}

bool CWSConnect::WepHexStringToString(const char* hex, std::string& out) {
    if (!hex) return false;
    std::string text(hex);
    if (text.size() >= 256) return false;
    text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
    out = text;
    return true;
}

// ---------------------------------------------------------------- writes

void CWSConnect::createSetIntData(const std::string& key, int value, std::string& out) {
    out += kSetPrefix;
    out += key;
    out += ':';
    out += Util::toStr(value);
    out += "\"\r\n";
}

bool CWSConnect::appendPjlLines(const std::string& first, const std::string& second) {
    if (size_t(pjlSetDataLength) + first.size() + second.size() > size_t(kPjlCapacity)) {
        fail(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::memcpy(pjlSetData.data() + pjlSetDataLength, first.data(), first.size());
    pjlSetDataLength += int32_t(first.size());
    std::memcpy(pjlSetData.data() + pjlSetDataLength, second.data(), second.size());
    pjlSetDataLength += int32_t(second.size());
    return true;
}

bool CWSConnect::setIntData(const std::string& key, int value) {
    std::string line;
    createSetIntData(key, value, line);
    return appendPjlLines(line, "");
}

// Adds the hex value in one line, or in two when it reaches `splitAt` + 1
// characters: the first ends "=", the second repeats the key and starts "=".
bool CWSConnect::setSplitHex(const std::string& key, const std::string& hex, size_t splitAt) {
    const std::string prefix = std::string(kSetPrefix) + key + ":";
    std::string first, second;
    struct Wipe {
        std::string& a;
        std::string& b;
        ~Wipe() {
            wipe(a.data(), a.size());
            wipe(b.data(), b.size());
        }
    } wipeLines{first, second};
    if (splitAt && hex.size() > splitAt) {
        first = prefix + hex.substr(0, splitAt) + "=\"\r\n";
        second = prefix + "=" + hex.substr(splitAt) + "\"\r\n";
    } else {
        first = prefix + hex + "\"\r\n";
    }
    return appendPjlLines(first, second);
}

bool CWSConnect::setStringData(const std::string& key, const std::string& text, unsigned int maxCount) {
    WipedBuffer hex(kHexCapacity);
    const int count = int(std::min<size_t>(maxCount, 0x7FFFFFFF));
    if (!StringToHexString(text, hex.data.data(), kHexCapacity, count)) return false;
    std::string h(hex.data.data());
    const bool ok = setSplitHex(key, h, 95);
    wipe(h.data(), h.size());
    return ok;
}

bool CWSConnect::setStringData(const std::string& key, const std::string& text) {
    WipedBuffer hex(kHexCapacity);
    if (!StringToHexString(text, hex.data.data(), kHexCapacity,
                           int(std::min<size_t>(text.size(), 0x7FFFFFFF))))
        return false;
    std::string h(hex.data.data());
    const bool ok = setSplitHex(key, h, 0);
    wipe(h.data(), h.size());
    return ok;
}

bool CWSConnect::setRawStringData(const std::string& key, const std::string& text) {
    if (!staysInItsLine(text) || text.size() > kRawLimit) {
        fail(ERROR_INVALID_PARAMETER);
        return false;
    }
    return setSplitHex(key, text, 0);
}

bool CWSConnect::setStringDataHexWEP(const std::string& key, const std::string& text) {
    if (!staysInItsLine(text) || text.size() > kWepLimit) {
        fail(ERROR_INVALID_PARAMETER);
        return false;
    }
    WipedBuffer dashed(256);
    StringToWepHexString(text, 0, dashed.data.data());
    std::string d(dashed.data.data());
    const bool ok = setSplitHex(key, d, 0);
    wipe(d.data(), d.size());
    return ok;
}

bool CWSConnect::setBinaryData(const std::string& key, const unsigned char* data, int length) {
    WipedBuffer hex(kHexCapacity);
    if (!BinaryDataToHexString(data, length, hex.data.data(), kHexCapacity)) return false;
    std::string h(hex.data.data());
    const bool ok = setSplitHex(key, h, 23);
    wipe(h.data(), h.size());
    return ok;
}

bool CWSConnect::StringToHexString(const std::string& text, char* out, int capacity, int maxCount) {
    const long count = std::min<long>(long(text.size()), std::max(maxCount, 0));
    if (3 * count > capacity || capacity < 5) return false;
    char* p = out;
    if (count == 1) {
        std::snprintf(p, 5, "0x%2x", unsigned(static_cast<unsigned char>(text[0])));
        return true;
    }
    for (long i = 0; i < count; ++i) {
        if (i) *p++ = '-';
        std::snprintf(p, 3, "%2x", unsigned(static_cast<unsigned char>(text[size_t(i)])));
        p += 2;
    }
    *p = '\0';
    return true;
}

bool CWSConnect::StringToWepHexString(const std::string& key, int, char* out) {
    size_t o = 0;
    for (char c : key) {
        if (o % 3 == 2) out[o++] = '-';
        out[o++] = c;
    }
    out[o] = '\0';
    return true;
}

bool CWSConnect::BinaryDataToHexString(const unsigned char* data, int length, char* out, int capacity) {
    if (length < 0 || 3L * length > capacity || capacity < 1) {
        fail(ERROR_INVALID_PARAMETER);
        return false;
    }
    char* p = out;
    for (int i = 0; i < length; ++i) {
        if (i) *p++ = '-';
        std::snprintf(p, 3, "%02x", unsigned(data[i]));
        p += 2;
    }
    *p = '\0';
    return true;
}

bool CWSConnect::HexStringToBinaryData(const char* text, unsigned char* out, int& count, bool ipv6) {
    return ipv6 ? HexStringToBinaryDataForIPv6(text, out, count)
                : HexStringToBinaryDataForIPv4(text, out, count);
}

bool CWSConnect::HexStringToBinaryDataForIPv6(const char* text, unsigned char* out, int& count) {
    std::vector<unsigned char> bytes;
    if (text) {
        for (const std::string& piece : pieces(text, '-')) {
            const uint32_t v = uint32_t(Util::toIntFromHex(piece)) & 0xFFFF;
            bytes.push_back(uint8_t(v >> 8));
            bytes.push_back(uint8_t(v));
        }
    }
    if (int(bytes.size()) > count) {
        fail(ERROR_COMMUNICATION);
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), out);
    count = int(bytes.size());
    return true;
}

bool CWSConnect::HexStringToBinaryDataForIPv4(const char* text, unsigned char* out, int& count) {
    const auto parts = text ? pieces(text, '-') : std::vector<std::string>{};
    unsigned char bytes[4];
    if (parts.size() != 4 || count < 4) {
        fail(ERROR_INVALID_PARAMETER);
        return false;
    }
    for (size_t i = 0; i < 4; ++i) {
        const int v = Util::toInt(parts[i]);
        // A piece without a number (as in 10..0.1) would pass as an octet of 0,
        // and one with more after its number (1O for 10) as that number.
        if (parts[i].empty() || parts[i].find_first_not_of("0123456789") != std::string::npos || v > 255 ||
            v < 0) {
            fail(ERROR_INVALID_PARAMETER);
            return false;
        }
        bytes[i] = uint8_t(v);
    }
    std::memcpy(out, bytes, 4);
    count = 4;
    return true;
}
