#pragma once
// The data files that picture and embedded objects keep beside label.xml in
// the package's temporary folder.
#include <cstdint>
#include <string>

#include "image/BitmapFormat.h"

namespace ngxcore {

class CNgxCtrl;

// A name read from label.xml names a member of the package's own folder:
// not empty, no "/", "\" or "..".
bool IsPlainMemberName(const std::u16string& name);

// Writes the bytes to a new uniquely named file (name + "." + extension, or
// just the name when the extension is empty) and enters it in the package;
// the name, or empty when the file could not be written completely.
std::u16string WritePackageDataFile(CNgxCtrl& ctx, const unsigned char* bytes, uint32_t length,
                                    const std::u16string& extension);

// The whole named member, or null (size 0) when the name is not a plain
// member name, the file is missing or it passes the package's member limit.
ByteArray ReadPackageDataFile(CNgxCtrl& ctx, const std::u16string& name, uint32_t& size);

}  // namespace ngxcore
