#pragma once
// UseDescriptionFolder for tests that make printer objects: those and the
// media-colour table they load are process-wide too.
#include <string>

#include "RegistryTestState.h"
#include "printer/device/MediaColorItem.h"
#include "printer/device/Prnlist.h"

namespace printer_test {

// No printer in the printer list, no media colours read, and the registry and
// model cache as UseDescriptionFolder leaves them. The printers go first:
// they point into the model cache.
inline void UsePrinterFolder(const std::string& folder) {
    ngxcore::GetPrinterList()->ResetForTesting();
    ngxcore::g_mapColorData.clear();
    UseDescriptionFolder(folder);
}

}  // namespace printer_test
