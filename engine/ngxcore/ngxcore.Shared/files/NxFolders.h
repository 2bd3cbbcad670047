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
// caller owns the folder and removes it, then calls ReleaseTempFolder.
//
// The process holds a shared lock on the folder until then (or until it
// ends, however it ends), which is how RemoveAbandonedTempFolders tells the
// folder of a running process from one left by a process that was killed.
std::string CreateTempFolder();
// A new folder made from an mkdtemp pattern (ending in "XXXXXX"), held by
// this process as CreateTempFolder's are. UTF-8, no trailing slash; empty
// when none could be made.
std::string MakeHeldFolder(const std::string& pattern);
// Gives up the lock that CreateTempFolder or MakeHeldFolder took on this
// folder; a path they did not make is ignored.
void ReleaseTempFolder(const std::string& path);
// Removes, with all they hold, the folders of the temporary folder that
// belong to this user, are held by no running process and have the name
// CreateTempFolder gives or, with a prefix, that prefix and mkdtemp's six
// letters. Nothing else there is touched. The number removed.
int RemoveAbandonedTempFolders(const std::string& prefix = {});

}  // namespace ngxcore
