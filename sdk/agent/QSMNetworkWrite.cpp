#include "agent/QSMNetworkWrite.h"

#include "SDKInterface/QSISettings.h"
#include "agent/TVNPKWLanConnectController.h"

namespace {

// The shared connection is this device's: opened for it and not replaced
// since by another device's (the device's open flag stands for the device).
bool networkHoldsConnection(TVNPKWLanConnectController& controller, const bool& hasOpened) {
    return controller.isOpen() && controller.owner() == &hasOpened;
}

// The shared controller holds one connection: a write to another printer
// that opened it while a write was under way dropped that write's bytes,
// and the writer was still told they were written. Writes, and the closing
// and checking of the connection, take it one at a time, after the
// device's own lock.
std::mutex& networkConnectionLock() {
    static std::mutex* m = new std::mutex;  // outlives devices released at exit
    return *m;
}

}  // namespace

QSMSocketWriteResult QSMNetworkWrite(std::mutex& lock, bool& hasOpened, const std::function<bool()>& open,
                                     std::span<const std::uint8_t> data) {
    std::lock_guard<std::mutex> l(lock);
    std::lock_guard<std::mutex> connection(networkConnectionLock());
    auto& controller = TVNPKWLanConnectController::sharedController();
    if (hasOpened && !networkHoldsConnection(controller, hasOpened)) hasOpened = false;
    if (!hasOpened) {
        if (!open()) return QSMSocketWriteResultNotConnected;
        controller.setOwner(&hasOpened);
        hasOpened = true;
    }
    controller.writeData(data);
    auto clock = QSIClock::current();
    while (!controller.writeCompleted()) {
        if (controller.writeTimeoutOccurred()) {
            // The time-out closed the connection.
            hasOpened = false;
            return QSMSocketWriteResultTimeout;
        }
        if (controller.connectionLost()) {
            // So did the printer, or it never took one. The result is the
            // time-out's, only sooner: the next job connects anew.
            hasOpened = false;
            return QSMSocketWriteResultTimeout;
        }
        clock->sleepFor(QSISettings::current().networkWritePoll);
    }
    return QSMSocketWriteResultSuccess;
}

void QSMNetworkClose(std::mutex& lock, bool& hasOpened) {
    std::lock_guard<std::mutex> l(lock);
    std::lock_guard<std::mutex> connection(networkConnectionLock());
    auto& controller = TVNPKWLanConnectController::sharedController();
    if (hasOpened && controller.owner() == &hasOpened) controller.closeSocket();
    hasOpened = false;
}

void QSMNetworkPrepareForJob(std::mutex& lock, bool& hasOpened) {
    std::lock_guard<std::mutex> l(lock);
    std::lock_guard<std::mutex> connection(networkConnectionLock());
    auto& controller = TVNPKWLanConnectController::sharedController();
    if (!hasOpened) return;
    if (!networkHoldsConnection(controller, hasOpened)) {
        hasOpened = false;
    } else if (controller.peerHasClosed()) {
        controller.closeSocket();
        hasOpened = false;
    }
}

bool QSMNetworkOpen(const std::string& host) {
    const QSISettings settings = QSISettings::current();
    auto& c = TVNPKWLanConnectController::sharedController();
    c.setupControllerForDevice(host, settings.tcpPort, settings.networkWriteTimeout,
                               settings.networkReadTimeout);
    return c.openSocket();
}
