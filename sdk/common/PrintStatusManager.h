#pragma once

#include <vector>

#include "common/Connect.h"
#include "common/Paper.h"
#include "common/PrinterSpec.h"
#include "common/PrinterStatus.h"

// Command bytes shared by the status reads and the other commands of the
// library: the mode switches around a battery query and the queries.
inline constexpr unsigned char setRasterModeCommand[] = {0x1B, 0x69, 0x61, 0x01};
inline constexpr unsigned char setRasterModeFYCommand[] = {0x1B, 0x69, 0x61, 0x00};
inline constexpr unsigned char setDefaultModeCommand[] = {0x1B, 0x69, 0x61, 0xFF};
inline constexpr unsigned char getBatteryPowerCommand[] = {0x55, 0x0E, 0x04, 0x01};
inline constexpr unsigned char getBatteryPowerGK620Command[] = {0x55, 0x0E, 0x05, 0x00};
inline constexpr unsigned char getBatteryPowerFYCommand[] = {0x1B, 0x7E, 0x65, 0x50, 0x04, 0x04};
inline constexpr unsigned char getBatteryTypeFYCommand[] = {0x1B, 0x7E, 0x65, 0x50, 0x05, 0x00};

// Requests or receives the printer's 32-byte status reply into PrinterStatus and
// interprets it: the error code, the process status the print loop follows, the
// loaded medium, its colours and the battery. Short-lived: each status operation
// of a session builds one, every printed page too. It reads the session's
// printer description in place, not a copy of it: the description outlives it.
class PrintStatusManager {
public:
    PrintStatusManager(Connect* connect, const PrinterSpec& spec, Port port, PrinterStatus& status);

    void getStatus();
    bool receiveStatus();
    bool receiveStatusFromMIB();
    void receivePrintStatusWithStatusCheck();
    bool isReadyMIB();

    void checkStatus();
    void checkPrinter();
    void checkProcessResponse();
    void checkPhaseChange();
    void checkNotification();
    void getErrorInfo();
    void checkPaper(const Paper& paper);
    void getLabelInfo(const std::vector<Paper>& papers);

    void updateStatus(const Paper& paper);
    void updateStatus();
    void checkStatusNotCheckedBattery(const Paper& paper);
    void updateLabelInfo(const std::vector<Paper>& papers);

    void enabledMode9();
    void getBattery();
    void getBatteryFromStatus();
    void getBatteryFYcommand();
    void getBatteryGK415command();
    void getBatteryGK620command();

private:
    bool failedOrCancelled() const;
    void message(int number);
    // Sends `command` and reads a one-byte reply; false when none arrived.
    bool queryByte(const unsigned char* command, int length, unsigned char& reply);
    void applyTubeError();

    // Without a channel every exchange fails through a channel without observer.
    Connect noChannel_{nullptr};
    Connect* connect_;
    const PrinterSpec& spec_;
    Port port_;
};
