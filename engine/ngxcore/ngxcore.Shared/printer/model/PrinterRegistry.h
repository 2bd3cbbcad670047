#pragma once
// The printer registry: the supported drivers of driverlist.json and the
// registered printers of printerlist.json, both in the printer-description
// folder. Each file is read once, on first need; registering, removing and
// clearing printers change the list in memory only.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <json/value.h>

namespace ngxcore {

// One registry entry as handed to callers.
struct _PRINTER_INFO {
    std::u16string strPrinterName;
    std::u16string strPortName;
    std::u16string strLibFileName;
    std::u16string strDriverName;
};

// Process-wide registry state, all guarded by mtxPrinter. When the printer
// list's lock is held too, it is taken first.
extern Json::Value g_json_driver_list;                    // null until a read succeeds
extern Json::Value g_json_printer_list;                   // null until a read succeeds
extern bool g_bPrinterListLoaded;                         // a read was attempted, or the list was cleared
extern std::vector<std::u16string> g_ignorePrinter_list;  // driver names hidden from the enumerations
extern std::mutex mtxPrinter;

// The sub characters of the one series whose model IDs ConvertHVID maps.
extern const char HVCodeList[];

// Lazy reading, for callers that already hold mtxPrinter: each reads its file
// when its list is null and reports whether the list is there now. Reading the
// printer list sets g_bPrinterListLoaded whatever the outcome.
bool LoadDriverListImpl();
bool LoadPrinterListImpl();

// The registered printers whose driver is not ignored; without a printer list
// every supported driver stands in for one. With a null output the count,
// otherwise that many records are filled. The level is not used.
int EnumPrinterInfo(unsigned short level, _PRINTER_INFO* pInfo);
// The supported drivers that are not ignored, the driver name as printer and
// driver name. EnumDriverInfoImpl does the same without taking the lock.
int EnumDriverInfo(unsigned short level, _PRINTER_INFO* pInfo);
int EnumDriverInfoImpl(unsigned short level, _PRINTER_INFO* pInfo);

// Writes the name of the registered printer that best matches the model ID
// into pszName, which must hold 260 characters (nSize is not consulted):
// the preferred name among printers of exactly this ID, then the first
// printer of this ID, of this two-character model, of this series.
bool GetPrinterNameByID(uint32_t dwModelID, char16_t* pszName, int nSize, const char16_t* pszPreferredName);
// The driver of a registered printer, cut to nSize - 1 characters.
bool getDriverName(const char16_t* pszPrinterName, char16_t* pszDriverName, size_t nSize);
// Maps the IDs of series '0' with a sub character of HVCodeList to series '4'.
uint32_t ConvertHVID(uint32_t dwModelID);

// Registers a printer (an empty port becomes "USB"), replacing an entry of the
// same name; false for an empty name or a driver the driver list lacks.
bool AddJsonPrinter(const std::u16string& strPrinterName, const std::u16string& strDriverName,
                    const std::u16string& strPortName);
// Removes the first entry of that name. The Impl form takes no lock.
void DeleteJsonPrinter(const std::u16string& strPrinterName);
void DeleteJsonPrinterImpl(const std::u16string& strPrinterName);
// Empties the in-memory printer list and marks it as read.
void ClearJsonPrinter();

// For tests only: puts the registry back into its state at load (both lists
// null and unread, the ignore list empty).
void ResetPrinterRegistry();

}  // namespace ngxcore
