// The printer registry files from outside: driverlist.json, a NUL byte, then
// printerlist.json. Both lists are enumerated, looked up by name and model ID,
// changed in memory, and the registered printers made into printer objects
// over a few of the shipped descriptions.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "PrinterTestState.h"
#include "printer/device/CNXPrinter.h"
#include "printer/device/Prnlist.h"
#include "printer/model/PrinterRegistry.h"
#include "printer/model/infoDll.h"

namespace {

// Descriptions the seeds' drivers name, copied once from the shipped bundle.
void CopyRegistryDescriptions() {
    static const bool copied = [] {
        const std::string bundle = printer_test::ShippedBundleDir();
        for (const char* name : {"HV-2120NWB.json", "NX-S140W.json", "NX-R210BT.json", "nxemct.ini"}) {
            std::error_code ec;
            std::filesystem::copy_file(bundle + "/" + name, fuzz::ScratchFolder() + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        return true;
    }();
    (void)copied;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ngxcore;
    if (size > (1u << 20)) return 0;
    CopyRegistryDescriptions();
    const auto [drivers, printers] = fuzz::SplitAtNul(data, size);
    fuzz::WriteScratch("driverlist.json", drivers);
    fuzz::WriteScratch("printerlist.json", printers);
    printer_test::UsePrinterFolder(fuzz::ScratchFolder());

    std::vector<_PRINTER_INFO> registered(size_t(EnumPrinterInfo(2, nullptr)));
    if (!registered.empty()) registered.resize(size_t(EnumPrinterInfo(2, registered.data())));
    std::vector<_PRINTER_INFO> supported(size_t(EnumDriverInfo(2, nullptr)));
    if (!supported.empty()) supported.resize(size_t(EnumDriverInfo(2, supported.data())));

    size_t made = 0;
    for (size_t i = 0; i < registered.size() && i < 8; ++i) {
        const _PRINTER_INFO& p = registered[i];
        char16_t driver[64];
        getDriverName(p.strPrinterName.c_str(), driver, 64);
        // The model ID of the printer's description, of its model with
        // another sub code, and of its series alone.
        const int id = infoDll::getInfoDllPtr(p.strDriverName)->GetNuvexId();
        char16_t name[260];
        for (const uint32_t asked : {uint32_t(id), uint32_t(id) ^ 0x10000u, uint32_t(id) & 0xFFu})
            GetPrinterNameByID(asked, name, 260, p.strPrinterName.c_str());
        if (made < 3 && GetPrinterList()->CreateNxPrinter(p.strPrinterName.c_str(), 0, true)) ++made;
    }
    if (!supported.empty()) {
        AddJsonPrinter(u"Fuzz Printer", supported.front().strDriverName, u"");
        GetPrinterList()->CreateNxPrinter(u"Fuzz Printer", 0, true);
        DeleteJsonPrinter(u"Fuzz Printer");
    }
    if (!registered.empty()) DeleteJsonPrinter(registered.front().strPrinterName);
    ClearJsonPrinter();
    printer_test::UsePrinterFolder(fuzz::ScratchFolder());
    return 0;
}
