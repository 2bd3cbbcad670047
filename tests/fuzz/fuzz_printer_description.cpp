// A printer description file as the registry finds it: read by the model
// cache, then made into a printer object with its papers, resolutions and
// sheet.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScratch.h"
#include "PrinterTestState.h"
#include "printer/device/CNXPrinter.h"
#include "printer/device/Prnlist.h"

namespace {

// Makes a printer from a description file whose content is the input, while the two lists beside
// it stay fixed. The same name stands in the CreateNxPrinter call, the printer list and the driver
// list, whose nxd_json entry names the file the input is written to. The printer is then asked for
// its resolution, sheet, papers and ink colours.
constexpr char kPrinterList[] =
    R"([{"printer_name": "Tavimo HV-2120NWB", "driver_name": "Tavimo HV-2120NWB", "libfile_name": "",)"
    R"( "port_name": "USB"}])";
constexpr char kDriverList[] =
    R"([{"name": "Tavimo HV-2120NWB", "nxd_json": ["HV-2120NWB.json"], "f1": 277872640, "f2": 0,)"
    R"( "feed": {"min": 35, "precut_free": 0}}])";

// The length leaves out the closing NUL, so the file holds only the JSON text.
void WriteText(const char* name, const char* text) {
    fuzz::WriteScratch(name, reinterpret_cast<const uint8_t*>(text), std::char_traits<char>::length(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ngxcore;
    if (size > (1u << 20)) return 0;
    WriteText("printerlist.json", kPrinterList);
    WriteText("driverlist.json", kDriverList);
    fuzz::WriteScratch("HV-2120NWB.json", data, size);
    printer_test::UsePrinterFolder(fuzz::ScratchFolder());

    CNXPrinter* printer = GetPrinterList()->CreateNxPrinter(u"Tavimo HV-2120NWB", 0, true);
    if (printer) {
        printer->GetCurRes();
        _SHEETINFO sheet;
        // The paper ID is read from sheet only after the query reports success.
        if (printer->GetSheetMetrics(&sheet)) printer->GetTapeListByPaperID(sheet.wPaperID);
        MediaColorItemList inks;
        printer->EnumMediaColorItems(&inks, CNXPrinter::CategoryInk);
    }
    printer_test::UsePrinterFolder(fuzz::ScratchFolder());
    return 0;
}
