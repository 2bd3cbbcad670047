#include "printer/model/PrinterRegistry.h"

#include <algorithm>

#include "base/TextEncoding.h"
#include "files/JsonLoader.h"
#include "printer/model/NxDevInfo.h"
#include "printer/model/infoDll.h"

namespace ngxcore {

Json::Value g_json_driver_list;
Json::Value g_json_printer_list;
bool g_bPrinterListLoaded = false;
std::vector<std::u16string> g_ignorePrinter_list;
std::mutex mtxPrinter;
const char HVCodeList[] = "OPQRS";

namespace {

constexpr size_t kPrinterNameCapacity = 260;

// A string member of an entry as UTF-8; empty when the entry is no object or
// the member is no string.
std::string entryString(const Json::Value& entry, const char* key) {
    return getJsonString(jsonMember(entry, key));
}

std::u16string entryString16(const Json::Value& entry, const char* key) {
    return u8ToU16string(entryString(entry, key).c_str());
}

bool isIgnored(const std::u16string& driverName) {
    return std::find(g_ignorePrinter_list.begin(), g_ignorePrinter_list.end(), driverName) !=
           g_ignorePrinter_list.end();
}

// The entries of a list; a list that is neither an array nor an object has none.
bool hasEntries(const Json::Value& list) {
    return list.isArray() || list.isObject();
}

// The registered printers as EnumPrinterInfo counts them; mtxPrinter held.
std::vector<_PRINTER_INFO> collectPrinters() {
    std::vector<_PRINTER_INFO> printers;
    LoadPrinterListImpl();
    if (g_json_printer_list.isNull()) {
        printers.resize(static_cast<size_t>(EnumDriverInfoImpl(2, nullptr)));
        if (!printers.empty()) EnumDriverInfoImpl(2, printers.data());
        return printers;
    }
    if (!hasEntries(g_json_printer_list)) return printers;
    for (const Json::Value& entry : g_json_printer_list) {
        _PRINTER_INFO info;
        info.strDriverName = entryString16(entry, "driver_name");
        if (isIgnored(info.strDriverName)) continue;
        info.strPrinterName = entryString16(entry, "printer_name");
        info.strPortName = entryString16(entry, "port_name");
        info.strLibFileName = entryString16(entry, "libfile_name");
        printers.push_back(std::move(info));
    }
    return printers;
}

bool loadList(Json::Value& list, const char* fileName) {
    if (list.isNull()) loadJsonFile(NxDevInfo::m_nxd_path + fileName, list);
    return !list.isNull();
}

}  // namespace

bool LoadDriverListImpl() {
    return loadList(g_json_driver_list, "/driverlist.json");
}

bool LoadPrinterListImpl() {
    if (!g_json_printer_list.isNull()) return true;
    const bool loaded = loadList(g_json_printer_list, "/printerlist.json");
    g_bPrinterListLoaded = true;
    return loaded;
}

int EnumPrinterInfo(unsigned short /*level*/, _PRINTER_INFO* pInfo) {
    const std::lock_guard<std::mutex> lock(mtxPrinter);
    std::vector<_PRINTER_INFO> printers = collectPrinters();
    if (pInfo) std::move(printers.begin(), printers.end(), pInfo);
    return static_cast<int>(printers.size());
}

int EnumDriverInfo(unsigned short level, _PRINTER_INFO* pInfo) {
    const std::lock_guard<std::mutex> lock(mtxPrinter);
    return EnumDriverInfoImpl(level, pInfo);
}

int EnumDriverInfoImpl(unsigned short /*level*/, _PRINTER_INFO* pInfo) {
    if (!LoadDriverListImpl() || !hasEntries(g_json_driver_list)) return 0;
    int count = 0;
    for (const Json::Value& entry : g_json_driver_list) {
        std::u16string name = entryString16(entry, "name");
        if (isIgnored(name)) continue;
        if (pInfo) {
            _PRINTER_INFO& info = pInfo[count];
            info.strPrinterName = name;
            info.strPortName.clear();
            info.strLibFileName.clear();
            info.strDriverName = std::move(name);
        }
        ++count;
    }
    return count;
}

uint32_t ConvertHVID(uint32_t dwModelID) {
    const char series = static_cast<char>(dwModelID & 0xFF);
    const char sub = static_cast<char>((dwModelID >> 8) & 0xFF);
    if (series == '0' && sub != 0 && std::strchr(HVCodeList, sub)) return (dwModelID & ~0xFFu) | '4';
    return dwModelID;
}

bool GetPrinterNameByID(uint32_t dwModelID, char16_t* pszName, int /*nSize*/,
                        const char16_t* pszPreferredName) {
    const uint32_t wanted = ConvertHVID(dwModelID);
    if ((wanted & 0xFFFF) == 0 || !pszName) return false;

    // Counting and filling in one locked step: nothing can change the registry
    // between them. The driver list is read first, since the model caches
    // asked for below bind their descriptions through it, and a cache made
    // without it would stay without description for the rest of the process.
    std::vector<_PRINTER_INFO> printers;
    {
        const std::lock_guard<std::mutex> lock(mtxPrinter);
        LoadDriverListImpl();
        printers = collectPrinters();
    }

    const std::u16string preferred = pszPreferredName ? std::u16string(pszPreferredName) : std::u16string();
    int level = 0;
    const std::u16string* chosen = nullptr;
    for (const _PRINTER_INFO& printer : printers) {
        const int id = infoDll::getInfoDllPtr(printer.strDriverName)->GetNuvexId();
        if (id == -1) continue;
        const uint32_t registered = ConvertHVID(static_cast<uint32_t>(id));
        if ((registered & 0xFF) != (wanted & 0xFF)) continue;
        const bool sameModel = (registered & 0xFFFF) == (wanted & 0xFFFF);
        if (level == 0) {
            chosen = &printer.strPrinterName;
            level = 1;
        }
        if (!sameModel) continue;
        if (level < 2) {
            chosen = &printer.strPrinterName;
            level = 2;
        }
        if (registered != wanted) continue;
        if (level < 3) {
            chosen = &printer.strPrinterName;
            level = 3;
        }
        if (pszPreferredName && printer.strPrinterName == preferred) {
            chosen = &printer.strPrinterName;
            level = 4;
            break;
        }
    }
    if (level == 0) return false;
    // The buffer holds 260 characters; a longer name is cut to fit.
    const size_t n = std::min(chosen->size(), kPrinterNameCapacity - 1);
    std::copy_n(chosen->data(), n, pszName);
    pszName[n] = 0;
    return true;
}

bool getDriverName(const char16_t* pszPrinterName, char16_t* pszDriverName, size_t nSize) {
    if (!pszPrinterName || !pszDriverName || nSize == 0) return false;
    const std::u16string printerName(pszPrinterName);
    const std::lock_guard<std::mutex> lock(mtxPrinter);
    if (!LoadPrinterListImpl() || !hasEntries(g_json_printer_list)) return false;
    for (const Json::Value& entry : g_json_printer_list) {
        if (entryString16(entry, "printer_name") != printerName) continue;
        const std::u16string driver = entryString16(entry, "driver_name");
        const size_t n = std::min(driver.size(), nSize - 1);
        std::copy_n(driver.data(), n, pszDriverName);
        pszDriverName[n] = 0;
        return true;
    }
    return false;
}

bool AddJsonPrinter(const std::u16string& strPrinterName, const std::u16string& strDriverName,
                    const std::u16string& strPortName) {
    if (strPrinterName.empty() || strDriverName.empty()) return false;
    const std::lock_guard<std::mutex> lock(mtxPrinter);
    if (!LoadDriverListImpl() || !hasEntries(g_json_driver_list)) return false;
    const bool known =
        std::any_of(g_json_driver_list.begin(), g_json_driver_list.end(),
                    [&](const Json::Value& e) { return entryString16(e, "name") == strDriverName; });
    if (!known) return false;
    if (g_json_printer_list.isNull() && !g_bPrinterListLoaded) LoadPrinterListImpl();
    // Only an array (or no list yet) can take another entry.
    if (!g_json_printer_list.isNull() && !g_json_printer_list.isArray()) return false;

    DeleteJsonPrinterImpl(strPrinterName);
    Json::Value entry(Json::objectValue);
    entry["printer_name"] = u16stringToString(strPrinterName, 0);
    entry["driver_name"] = u16stringToString(strDriverName, 0);
    entry["libfile_name"] = "";
    entry["port_name"] = strPortName.empty() ? std::string("USB") : u16stringToString(strPortName, 0);
    g_json_printer_list.append(std::move(entry));
    return true;
}

void DeleteJsonPrinter(const std::u16string& strPrinterName) {
    const std::lock_guard<std::mutex> lock(mtxPrinter);
    DeleteJsonPrinterImpl(strPrinterName);
}

void DeleteJsonPrinterImpl(const std::u16string& strPrinterName) {
    if (!g_json_printer_list.isArray()) return;
    const std::string name = u16stringToString(strPrinterName, 0);
    for (Json::ArrayIndex i = 0; i < g_json_printer_list.size(); ++i) {
        if (entryString(g_json_printer_list[i], "printer_name") != name) continue;
        Json::Value removed;
        g_json_printer_list.removeIndex(i, &removed);
        return;
    }
}

void ClearJsonPrinter() {
    const std::lock_guard<std::mutex> lock(mtxPrinter);
    // An empty list, not an unread one: a clear must not be undone by a later
    // read of the file.
    g_json_printer_list = Json::Value(Json::arrayValue);
    g_bPrinterListLoaded = true;
}

void ResetPrinterRegistry() {
    const std::lock_guard<std::mutex> lock(mtxPrinter);
    g_json_driver_list = Json::Value();
    g_json_printer_list = Json::Value();
    g_bPrinterListLoaded = false;
    g_ignorePrinter_list.clear();
}

}  // namespace ngxcore
