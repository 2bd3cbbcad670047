#include "printer/model/PrinterRegistry.h"

namespace ngxcore {

Json::Value g_json_driver_list;
Json::Value g_json_printer_list;
bool g_bPrinterListLoaded = false;
std::vector<std::u16string> g_ignorePrinter_list;
std::mutex mtxPrinter;
const char HVCodeList[] = "OPQRS";

}  // namespace ngxcore
