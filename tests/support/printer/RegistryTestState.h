#pragma once
// The description folder, both registry lists and the model cache are
// process-wide; a test that reads descriptions starts them afresh here.
#include <string>

#include "files/NxFolders.h"
#include "printer/model/NxDevInfo.h"
#include "printer/model/PrinterRegistry.h"
#include "printer/model/infoDll.h"

namespace printer_test {

// Both registry lists unread and the model cache empty, so that the next use
// reads the descriptions of folder.
inline void UseDescriptionFolder(const std::string& folder) {
    ngxcore::ResetPrinterRegistry();
    ngxcore::g_infoDll_list.clear();
    ngxcore::NxDevInfo::m_nxd_path = folder;
}

// The description bundle the build puts beside the libraries, found the way
// the engine finds it; empty when it is not there.
inline std::string ShippedBundleDir() {
    std::string fonts, data, nxd, icu;
    ngxcore::GetResourceDir(fonts, data, nxd, icu);
    return nxd;
}

}  // namespace printer_test
