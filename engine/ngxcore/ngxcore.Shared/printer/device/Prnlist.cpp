#include "printer/device/Prnlist.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "base/FormatString.h"
#include "base/StringU16.h"
#include "base/TextEncoding.h"
#include "printer/device/CNXPrinter.h"
#include "printer/model/PrinterRegistry.h"

namespace ngxcore {

std::mutex mtxPrinterList;

const uint16_t wPrinterFlag[3] = {2, 4, 1};

CPrinterList PrnList;

namespace {

// The registered printers at this moment. The registry may change between
// counting and filling, so the array gets room for more than was counted and
// only what the filling call reports is kept.
std::vector<_PRINTER_INFO> RegisteredPrinters(uint16_t level) {
    const int count = EnumPrinterInfo(level, nullptr);
    if (count <= 0) return {};
    std::vector<_PRINTER_INFO> printers(size_t(count) * 2 + 16);
    const int filled = EnumPrinterInfo(level, printers.data());
    printers.resize(size_t(std::clamp(filled, 0, int(printers.size()))));
    return printers;
}

}  // namespace

CPrinterList* GetPrinterList() {
    return &PrnList;
}

CPrinterList::~CPrinterList() {
    DeleteAll();
}

void CPrinterList::DeleteAll() {
    for (CNXPrinter* printer : m_listPrinter) {
        printer->FreePrinter();
        delete printer;
    }
    m_listPrinter.clear();
}

void CPrinterList::ResetForTesting() {
    std::lock_guard<std::mutex> lock(mtxPrinterList);
    DeleteAll();
    m_strCurrentName.clear();
    m_dwCurrentID = 0;
}

CNXPrinter* CPrinterList::GetNxPrinter(const char16_t* name, uint32_t modelID) {
    for (CNXPrinter* printer : m_listPrinter) {
        if (modelID != 0) {
            if (printer->m_NuvexInfo.dwModelID == modelID) return printer;
        } else if (strcmp_u16(printer->m_szPrinterName, name ? name : u"") == 0) {
            return printer;
        }
    }
    return nullptr;
}

CNXPrinter* CPrinterList::AddNxPrinter(CNXPrinter* printer) {
    if (printer == nullptr) return nullptr;
    m_listPrinter.push_back(printer);
    return printer;
}

CNXPrinter* CPrinterList::CreateNxPrinter(const char16_t* name, uint32_t modelID, bool) {
    if (name == nullptr) name = u"";
    std::lock_guard<std::mutex> lock(mtxPrinterList);
    if (CNXPrinter* known = GetNxPrinter(name, 0)) return known;

    // Bit 16 of the id asks for a printer of that model even by name.
    auto created = std::make_unique<CNXPrinter>();
    if (created->CreatePrinter(name, (modelID & 0x10000) ? modelID : 0))
        return AddNxPrinter(created.release());
    if (CNXPrinter* known = GetNxPrinter(name, modelID)) return known;

    if (modelID != 0) {
        char16_t registered[260] = {};
        if (GetPrinterNameByID(modelID, registered, 260, nullptr)) {
            if (CNXPrinter* known = GetNxPrinter(registered, 0)) return known;
            if (created->CreatePrinter(registered, modelID)) return AddNxPrinter(created.release());
        }
    }
    for (uint16_t level : wPrinterFlag)
        if (CreatePrinterFromList(created.get(), level)) return AddNxPrinter(created.release());
    return nullptr;
}

bool CPrinterList::CreatePrinterFromList(CNXPrinter* printer, uint16_t level) {
    if (printer == nullptr) return false;
    for (const _PRINTER_INFO& info : RegisteredPrinters(level))
        if (printer->CreatePrinter(info.strPrinterName.c_str(), 0)) return true;
    return false;
}

std::u16string CPrinterList::GetPrinterName(CNXPrinter* printer) {
    return printer ? printer->getPrinterName() : std::u16string();
}

void CPrinterList::SetCurrentPrinter(CNXPrinter* printer) {
    if (printer == nullptr) return;
    std::lock_guard<std::mutex> lock(mtxPrinterList);
    m_strCurrentName = printer->getPrinterName();
    m_dwCurrentID = printer->m_NuvexInfo.dwModelID;
}

void CPrinterList::SetCurrentPrinter(const char16_t* name, uint32_t modelID) {
    std::lock_guard<std::mutex> lock(mtxPrinterList);
    m_strCurrentName = name ? name : u"";
    m_dwCurrentID = modelID;
}

bool CPrinterList::SetPrinterDefault(const char16_t* name, bool) {
    CNXPrinter* printer = CreateNxPrinter(name ? name : u"", 0, false);
    if (printer == nullptr) return false;
    SetCurrentPrinter(printer);
    return true;
}

std::pair<std::u16string, uint32_t> CPrinterList::CurrentNameAndID() {
    // Copied under the lock: another thread may be setting them.
    std::lock_guard<std::mutex> lock(mtxPrinterList);
    return {m_strCurrentName, m_dwCurrentID};
}

CNXPrinter* CPrinterList::GetCurrentPrinter() {
    bool empty;
    {
        std::lock_guard<std::mutex> lock(mtxPrinterList);
        empty = m_listPrinter.empty();
    }
    if (empty) SetPrinterDefault(CurrentNameAndID().first.c_str(), true);
    const auto [name, id] = CurrentNameAndID();
    return CreateNxPrinter(name.c_str(), id, false);
}

bool CPrinterList::GetCurrentPrinterName(std::u16string& out, bool asID) {
    const auto [name, id] = CurrentNameAndID();
    out = asID ? u8ToU16string(FormatString("%04X", id).c_str()) : name;
    return !out.empty();
}

bool CPrinterList::GetDefaultPrinterName(std::u16string& out) {
    const std::vector<_PRINTER_INFO> printers = RegisteredPrinters(4);
    if (printers.empty()) return false;
    out = printers.front().strPrinterName;
    return true;
}

}  // namespace ngxcore
