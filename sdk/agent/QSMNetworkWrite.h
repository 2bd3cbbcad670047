#pragma once
// The write of the network and static-address devices over the shared
// connection controller.
#include <functional>
#include <mutex>
#include <span>
#include <string>

#include "agent/QSMDeviceConcrete.h"

// open configures and opens the controller for the device. A write that ends
// by time-out leaves the device closed, so that the next write connects anew.
QSMSocketWriteResult QSMNetworkWrite(std::mutex& lock, bool& hasOpened, const std::function<bool()>& open,
                                     std::span<const std::uint8_t> data);
void QSMNetworkClose(std::mutex& lock, bool& hasOpened);
// Points the controller at the host, on the print port and time-outs of the
// current settings, and opens it.
bool QSMNetworkOpen(const std::string& host);
