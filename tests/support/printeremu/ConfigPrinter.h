#pragma once
// The configuration side of an emulated printer: a settings store keyed by the
// printer's network-configuration object keys, fed by configuration jobs on the
// print port and read back by PJL inquiry there or by SNMP. Written from the
// job layout; it shares no code with the SDK.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "PrinterEmulator.h"

namespace printeremu {

class ConfigPrinter {
public:
    // Attaches to the emulator's print port and serves its SNMP objects.
    explicit ConfigPrinter(PrinterEmulator& printer);
    ~ConfigPrinter();
    ConfigPrinter(const ConfigPrinter&) = delete;
    ConfigPrinter& operator=(const ConfigPrinter&) = delete;

    // Values as the job carried them (split values joined, still in their encoding).
    std::map<std::string, std::string> settings() const;
    void set(const std::string& key, const std::string& value);
    std::vector<std::string> errors() const;
    std::size_t jobsApplied() const;
    bool resetSeen() const;

private:
    std::vector<std::uint8_t> onBytes(const std::uint8_t* data, std::size_t n);
    bool tryJob(std::vector<std::uint8_t> reply[1]);
    bool applyPjl(const std::string& pjl, std::map<std::string, std::string>& into);
    void publish();

    PrinterEmulator& printer_;
    mutable std::mutex m_;
    std::string pending_;
    std::map<std::string, std::string> store_;
    std::vector<std::string> errors_;
    std::size_t jobs_ = 0;
    bool reset_ = false;
};

}  // namespace printeremu
