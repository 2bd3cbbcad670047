#pragma once
// Reading a data file whole into a memory block, in the manner of a module's
// resources: the resource handle is the block's handle.
#include <cstdint>

#include "fontplatform/FontPlatform.h"

namespace ngxcore {

using HMODULE = void*;
using HRSRC = HGLOBAL;

// The file's bytes followed by 64 zero bytes; 0 for a type other than
// "TEXT" or a file that cannot be opened or held.
HRSRC FindResource(HMODULE module, const char* name, const char* type);
HGLOBAL LoadRes(HMODULE module, HRSRC resource);
void* LockResource(HGLOBAL resource);
int UnlockResource(HGLOBAL resource);
int FreeResource(HGLOBAL resource);

}  // namespace ngxcore
