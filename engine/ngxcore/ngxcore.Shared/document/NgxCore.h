#pragma once
// The engine's exported entry points: start-up and shut-down, the document
// factory, the printer registry as seen from outside, and the registration of
// extra data files and display colours.
#include "document/INgx.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace ngxcore {

// Remembers that the Unicode library has been initialised; the one instance
// cleans the library up when the process ends.
class ICUInitializer {
public:
    ICUInitializer() = default;
    virtual ~ICUInitializer();

    bool m_bInit = false;
};
extern ICUInitializer g_icu;

// Indexes of SetResourceColor.
enum enumResColorType : int32_t {
    ResColorLinkText = 0,
    ResColorLinkParent = 1,
    ResColorLinkChild = 2,
    ResColorLinkShadow = 3,
    ResColorDateText = 4
};

// A locale name such as "en_US"; a name the Unicode library cannot map starts
// the engine in English (1033).
bool InitializeNgxCore(std::u16string localeName, std::u16string applicationName, std::u16string resourceRoot,
                       std::u16string extFontFolder);
// False, changing nothing, for language 0 and for a second start.
bool InitializeNgxCore(int32_t languageId, std::u16string applicationName, std::u16string resourceRoot,
                       std::u16string extFontFolder);
void UninitializeNgxCore();
// An empty pointer before start-up and after shut-down.
std::unique_ptr<INgx> CreateNgx(std::u16string printerName, uint32_t printerID);

bool AddPrinter(std::u16string printerName, std::u16string driverName, std::u16string port);
void DeletePrinter(std::u16string printerName);
void ClearPrinter();
std::list<std::u16string> getInstalledPrinters();
std::list<std::u16string> getSupportedPrinters();

void AddExtResource(int32_t id, std::string path);
void SetResourceColor(enumResColorType index, uint32_t colour);

}  // namespace ngxcore
