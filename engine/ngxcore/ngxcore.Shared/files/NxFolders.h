#pragma once
// The engine's own folders: the resource bundles shipped beside the engine
// library, a per-user folder for each printer, and unique temporary folders.
#include <string>

namespace ngxcore {

// The "resources" folder beside the binary that holds the engine's code (the
// engine library, or a program linking the engine statically). UTF-8, no
// trailing slash.
std::string GetResourceRootDir();

// Paths of the bundles "fonts", "ngxdata", "nxd" and "icu" (extension
// "bundle") in the resources folder, in this order. A bundle that is not
// there gives the empty string, so a missing install shows at once instead
// of as a path that opens nothing.
void GetResourceDir(std::string& fontsDir, std::string& dataDir, std::string& nxdDir, std::string& icuDir);

// The user's documents folder.
std::u16string getApplicationDataDirectory();
std::u16string getApplicationDataDirectoryNative();

// The folder NxPrinters/<printerName> in the documents folder, created with
// any missing parents. Empty when it cannot be made, and for a printer name
// that is empty or could leave that folder (a slash, a backslash or "..").
std::u16string makeNxPrinterDirectory(const std::u16string& printerName);
bool makeNxPrinterDirectoryNative(const std::u16string& path);

// A new, empty folder in the temporary folder, readable by its owner only,
// named "NGX", the local time as yyyyMMddHHmmss, eight random digits and a
// unique suffix. UTF-8, ending in "/"; empty when none could be made. The
// caller owns the folder and removes it.
std::string CreateTempFolder();

}  // namespace ngxcore
