/*
 * Forwards start-up, shutdown, temporary folder and printer calls to the engine's free functions,
 * converting most strings on the way. One flag, set from the engine's own answer, decides whether
 * a start-up or shutdown does anything. The folder and printer calls do not consult it.
 */
#include "NgxCoreManager.h"

#include "BridgeConversions.h"
#include "document/NgxCore.h"
#include "files/NxFolders.h"

NgxCoreManager& NgxCoreManager::instance() {
    static NgxCoreManager shared;  // created once, under the runtime's guard
    return shared;
}

// The first success fixes the language and application name: later calls with other values are
// ignored until unInitialize has run.
void NgxCoreManager::initialize(const std::string& languageCode, const std::string& appName) {
    if (isNgxCoreInitialized_) return;
    isNgxCoreInitialized_ =
        ngxcore::InitializeNgxCore(bridge::ToEngineUnits(languageCode), bridge::ToEngineUnits(appName), u"", u"");
}

// Shares its flag with initialize, so whichever of the two succeeds first blocks the other.
void NgxCoreManager::initializeByLocaleID(int64_t localeId, const std::string& appName) {
    if (isNgxCoreInitialized_) return;
    isNgxCoreInitialized_ = ngxcore::InitializeNgxCore(ngxcore::Low32(localeId), bridge::ToEngineUnits(appName), u"", u"");
}

// The test pairs each shutdown with one successful start-up; a repeated call returns without
// reaching the engine.
void NgxCoreManager::unInitialize() {
    if (!isNgxCoreInitialized_) return;
    ngxcore::UninitializeNgxCore();
    isNgxCoreInitialized_ = false;
}

int NgxCoreManager::removeAbandonedTempFolders(const std::string& prefix) {
    return ngxcore::RemoveAbandonedTempFolders(prefix);
}

std::string NgxCoreManager::makeHeldFolder(const std::string& pattern) { return ngxcore::MakeHeldFolder(pattern); }

bool NgxCoreManager::addPrinter(const std::string& printerName, const std::string& driverName,
                                const std::string& portName) {
    return ngxcore::AddPrinter(bridge::ToEngineString(printerName), bridge::ToEngineString(driverName),
                               bridge::ToEngineString(portName));
}

void NgxCoreManager::deletePrinter(const std::string& printerName) {
    ngxcore::DeletePrinter(bridge::ToEngineString(printerName));
}

void NgxCoreManager::clearPrinter() { ngxcore::ClearPrinter(); }

std::vector<std::string> NgxCoreManager::getInstalledPrinters() {
    return bridge::FromEngineStrings(ngxcore::getInstalledPrinters());
}

std::vector<std::string> NgxCoreManager::getSupportedDrivers() {
    return bridge::FromEngineStrings(ngxcore::getSupportedPrinters());
}
