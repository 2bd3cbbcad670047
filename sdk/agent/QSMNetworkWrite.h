#pragma once
// The write of the network and static-address devices over the shared
// connection controller.
#include <functional>
#include <mutex>
#include <span>
#include <string>

#include "agent/QSMDeviceConcrete.h"

// open configures and opens the controller for the device. A write that ends
// by time-out leaves the device closed, so that the next write connects anew;
// so does a connection that another device's write has taken over meanwhile,
// which the device neither writes to nor closes.
QSMSocketWriteResult QSMNetworkWrite(std::mutex& lock, bool& hasOpened, const std::function<bool()>& open,
                                     std::span<const std::uint8_t> data);
void QSMNetworkClose(std::mutex& lock, bool& hasOpened);
// Before a job's first write: the connection stays open between jobs, so the
// printer may have closed it since (a restart, an interrupted job). A closed
// one is dropped here and the job's first write connects anew, rather than
// writing into a dead connection until the write time-out. Within a job the
// connection is never replaced, so no job continues on a printer that lost
// its beginning.
void QSMNetworkPrepareForJob(std::mutex& lock, bool& hasOpened);
// Points the controller at the host, on the print port and time-outs of the
// current settings, and opens it.
bool QSMNetworkOpen(const std::string& host);
