#pragma once
// The one process-wide owner of the engine's start-up and of its registry of
// printers added by hand.
#include <cstdint>
#include <string>
#include <vector>

class NgxCoreManager {
public:
    static NgxCoreManager& instance();

    // Either start-up does nothing once one has succeeded; a refused one may
    // be tried again.
    void initialize(const std::string& languageCode, const std::string& appName);
    void initializeByLocaleID(int64_t localeId, const std::string& appName);
    // Shuts the engine down and forgets the start-up, so a later one starts
    // the engine again.
    void unInitialize();
    bool isNgxCoreInitialized() const { return isNgxCoreInitialized_; }
    // The temporary folders that ended processes left behind (the engine's,
    // and those named with the prefix); the number removed.
    int removeAbandonedTempFolders(const std::string& prefix);
    // A folder from an mkdtemp pattern, held while this process runs.
    std::string makeHeldFolder(const std::string& pattern);

    bool addPrinter(const std::string& printerName, const std::string& driverName, const std::string& portName);
    void deletePrinter(const std::string& printerName);
    void clearPrinter();
    std::vector<std::string> getInstalledPrinters();
    std::vector<std::string> getSupportedDrivers();

    NgxCoreManager(const NgxCoreManager&) = delete;
    NgxCoreManager& operator=(const NgxCoreManager&) = delete;

private:
    NgxCoreManager() = default;
    bool isNgxCoreInitialized_ = false;
};
