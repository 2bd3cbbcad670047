#pragma once
// Plain helpers over files, folders, dictionaries, arrays and property lists.
// "URLs" are file URLs ("file:///...") or plain paths. Dictionaries and arrays
// are JSON values; property lists are stored as XML property lists. A missing
// argument makes a function do nothing and return its value for that case.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using TVURL = const char*;

// Files. Results that are allocated (ConvertURLToPath) belong to the caller,
// who frees them with free().
char* TVFileUtilityConvertURLToPath(TVURL url);
std::int32_t fileExsistence(const char* path);
std::int32_t TVFileUtilityIsExist(TVURL url);
std::int32_t TVFileUtilityIsExistBundledApplication(TVURL bundle);
std::int32_t TVFileUtilityRemoveFile(TVURL url);
std::int32_t TVFileUtilityChmod(TVURL url);
std::int32_t permissionCheck(const char* folder, const char* file);
std::int32_t TVFileUtilityPermission(TVURL folder, TVURL file);
std::int32_t TVFileUtilityPermissionFile(TVURL file);

// Folders. Domains: -32766 system, -32765 local, -32764 network, -32763 user.
std::int32_t getCarbonDomainToDomainMask(std::int32_t domain);
std::optional<std::string> TVFileUtilityCreateURLRelativeToApplication(const char* relative,
                                                                       bool isDirectory);
std::optional<std::string> TVFileUtilityCreateURLRelativeToLibraryPrinters(std::int32_t domain,
                                                                           const char* relative,
                                                                           bool isDirectory);
std::optional<std::string> TVFileUtilityCreateURLRelativeToLibraryPrintersPPDs(const char* relative,
                                                                               bool isDirectory);
std::optional<std::string> TVFileUtilityCreateURLRelativeToLibraryPreferences(std::int32_t domain,
                                                                              const char* name,
                                                                              bool isDirectory);

// Installed printer descriptions (gzip-compressed PPD files).
std::optional<std::string> CopyCurrentLocale(TVURL bundle);
std::optional<std::string> CreatePPDFileURLWithModelName(const char* model, TVURL folder,
                                                         const char* localization);
std::optional<std::string> CreatePPDFileURLWithPPDName(const char* name, TVURL folder,
                                                       const char* localization);
std::optional<std::string> CreatePathToPPDFile(const char* model);
bool isPrtDrvInstalledWithModelName(const std::vector<std::optional<std::string>>& models);
bool isPrtDrvInstalledWithPPDName(const std::vector<std::optional<std::string>>& names);

// Dictionaries.
void TVCFDictionaryUtilityRelease(nlohmann::json* dict);
const nlohmann::json* TVCFDictionaryUtilityGetValue(const nlohmann::json* dict, const char* key);
int TVCFDictionaryUtilityGetIntValue(const nlohmann::json* dict, const char* key);
std::uint32_t TVCFDictionaryUtilityGetUInt32Value(const nlohmann::json* dict, const char* key);
bool TVCFDictionaryUtilityGetBooleanValue(const nlohmann::json* dict, const char* key);
std::uint32_t TVCFDictionaryUtilityGetBooleanAsUInt32Value(const nlohmann::json* dict, const char* key);
void TVCFDictionaryUtilityAddValue(nlohmann::json* dict, const char* key, const nlohmann::json& value);
void TVCFDictionaryUtilityAddUInt32Value(nlohmann::json* dict, const char* key, std::uint32_t value);
void TVCFDictionaryUtilityAddCStringValue(nlohmann::json* dict, const char* key, const char* value);
void TVCFDictionaryUtilitySetValue(nlohmann::json* dict, const char* key, const nlohmann::json& value);
void TVCFDictionaryUtilitySetUInt32Value(nlohmann::json* dict, const char* key, std::uint32_t value);
void TVCFDictionaryUtilitySetCStringValue(nlohmann::json* dict, const char* key, const char* value);
void TVCFDictionaryUtilitySetBooleanValue(nlohmann::json* dict, const char* key, int value);
void TVCFDictionaryUtilitySetBytesValue(nlohmann::json* dict, const char* key, const char* value);
int TVCFDictionaryUtilitySetValuesInDict(nlohmann::json* destination, const nlohmann::json* source);
// One pair of SetValuesInDict: sets it in the destination, replacing an equal key.
void dictSetValuesInDictApplier(const std::string& key, const nlohmann::json& value,
                                nlohmann::json* destination);

// Arrays of texts.
void TVCFArrayUtilitySetCFStringValue(nlohmann::json* array, const std::optional<std::string>& text);
void TVCFArrayUtilitySetCStringValue(nlohmann::json* array, const char* text);
void TVCFArrayUtilityRemoveCFStringValue(nlohmann::json* array, const std::optional<std::string>& text);

// Property lists: 0 on success, 1 otherwise. A write goes to a temporary
// file beside the target and is renamed into place.
int TVCFPropertyListUtilityCopyFromURL(std::optional<nlohmann::json>& out, TVURL url);
int TVCFPropertyListUtilityWriteToURL(TVURL url, const nlohmann::json& plist);

// The SDK ships no string tables: the key itself is the text.
std::optional<std::string> TVCFBundleUtilityCreateLocalizedString(const char* key);
