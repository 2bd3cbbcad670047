#pragma once
// The configuration side of an emulated printer: a settings store keyed by the
// printer's network-configuration object keys and one for the settings its
// escape commands carry, fed by configuration jobs on the print port and read
// back by PJL inquiry or escape query there, or by SNMP. Written from the job
// and command layouts; it shares no code with the SDK.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "PrinterEmulator.h"

namespace printeremu {

// How the emulated model encodes its power-off times (the command family of
// its power settings); the shared power command "ESC i U A" reads differently
// per family.
enum class PowerFamily { Other, NX, MZ7, MZ9000a, HV6, HV2100, FY };

class ConfigPrinter {
public:
    // Attaches to the emulator's print port and serves its SNMP objects.
    explicit ConfigPrinter(PrinterEmulator& printer, PowerFamily family = PowerFamily::Other);
    ~ConfigPrinter();
    ConfigPrinter(const ConfigPrinter&) = delete;
    ConfigPrinter& operator=(const ConfigPrinter&) = delete;

    // Values as the job carried them (split values joined, still in their encoding).
    std::map<std::string, std::string> settings() const;
    void set(const std::string& key, const std::string& value);
    // Settings of the escape commands, by name ("bt.name", "wfd.key", "power.ac.t",
    // "density" …), as the bytes the command carried.
    std::map<std::string, std::string> escapeSettings() const;
    void setEscape(const std::string& name, const std::string& bytes);
    std::vector<std::string> errors() const;
    std::size_t jobsApplied() const;
    bool resetSeen() const;
    // When each applied job began and ended arriving.
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::chrono::steady_clock::time_point>>
    jobTimes() const;

    // The 32-byte status reply to ESC i S.
    void setStatus(const StatusReply& status);
    // Cues: answer no query; echo another key to a PJL inquiry; the validity
    // byte of the two-request power replies (01 when valid); wait before each answer.
    void setSilent(bool silent);
    void setEchoOtherKey(bool on);
    void setValidity(std::uint8_t flag);
    void setAnswerDelay(int milliseconds);
    std::size_t queriesAnswered() const;

private:
    struct Guard;
    std::vector<std::uint8_t> onBytes(const std::uint8_t* data, std::size_t n);
    // Consumes one whole request or job from the front of pending_; false when
    // more bytes are needed.
    bool tryJob(std::vector<std::uint8_t>& reply);
    bool tryQuery(std::vector<std::uint8_t>& reply, bool& known);
    bool applyPjl(const std::string& pjl, std::map<std::string, std::string>& into);
    bool applyEscapes(const std::string& escapes, std::size_t& p,
                      std::map<std::string, std::string>& into) const;
    std::string escapeValue(const std::string& name) const;
    void publish();

    PrinterEmulator& printer_;
    const PowerFamily family_;
    std::shared_ptr<Guard> guard_;
    mutable std::mutex m_;
    std::string pending_;
    std::chrono::steady_clock::time_point pendingSince_{};
    std::map<std::string, std::string> store_;
    std::map<std::string, std::string> escape_;
    std::vector<std::string> errors_;
    std::size_t jobs_ = 0, queries_ = 0;
    bool reset_ = false;
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::chrono::steady_clock::time_point>>
        times_;
    StatusReply status_;
    bool silent_ = false, otherKey_ = false;
    std::uint8_t validity_ = 1;
    int delayMs_ = 0;
};

}  // namespace printeremu
