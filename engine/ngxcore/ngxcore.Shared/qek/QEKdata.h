#pragma once
// The engine's data files found by numeric resource id: outline pictures and
// engine bitmaps live in the data bundle folder under fixed names; a host may
// register external files for ids too.
#include <map>
#include <string>

namespace ngxcore {

extern std::string g_strQekPath;                     // the data bundle folder
extern std::map<int, std::string> g_resourceMap;     // id -> "/name" inside the folder
extern std::map<int, std::string> g_ExtResourceMap;  // id -> complete path

// Records the data bundle folder and enters the built-in table.
void InitQEKdata(const std::string& path);
// Enters or replaces an external resource.
void AddExtRes(int id, const std::string& path);
// The full path of the id's file: the external path when one is registered,
// else the folder followed by the built-in name (the folder alone for an id
// without one). Empty when the path would be 1024 characters or more. The
// text stays valid after later lookups.
const char* MAKEINTRESOURCEA(int id);

}  // namespace ngxcore
