#pragma once

#include "common/Connect.h"
#include "common/PrinterSpec.h"

// Reads the printer's 32-byte transfer status reply (header 81 20 42) into the
// shared status record while files are transferred, and turns it into the
// error code and the process status. Short-lived: each transfer step builds one.
class TemplateStatus {
public:
    TemplateStatus(Connect* connect, const PrinterSpec& spec, Port port);

    // Asks for a reply (ESC i F S, or the MIB object on the network) and reads it.
    bool updateTemplateStatus();
    // Reads a reply the printer sends by itself after a transfer step.
    bool receiveStatus(bool notify);
    bool checkTransStatus();
    bool checkTemplateHeader();

private:
    // The transfer status object of a network printer: true for a whole reply.
    bool readMib();

    // Without a channel every exchange fails through a channel without observer.
    Connect noChannel_{nullptr};
    Connect* connect_;
    PrinterSpec spec_;
    Port port_;
};
