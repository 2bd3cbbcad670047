#include "agent/QSMNetworkWrite.h"

#include "SDKInterface/QSISettings.h"
#include "agent/TVNPKWLanConnectController.h"

QSMSocketWriteResult QSMNetworkWrite(std::mutex& lock, bool& hasOpened, const std::function<bool()>& open,
                                     std::span<const std::uint8_t> data) {
    std::lock_guard<std::mutex> l(lock);
    auto& controller = TVNPKWLanConnectController::sharedController();
    if (hasOpened && !controller.isOpen()) hasOpened = false;
    if (!hasOpened) {
        if (!open()) return QSMSocketWriteResultNotConnected;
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
        clock->sleepFor(QSISettings::current().networkWritePoll);
    }
    return QSMSocketWriteResultSuccess;
}

void QSMNetworkClose(std::mutex& lock, bool& hasOpened) {
    std::lock_guard<std::mutex> l(lock);
    if (hasOpened) TVNPKWLanConnectController::sharedController().closeSocket();
    hasOpened = false;
}

void QSMNetworkPrepareForJob(std::mutex& lock, bool& hasOpened) {
    std::lock_guard<std::mutex> l(lock);
    auto& controller = TVNPKWLanConnectController::sharedController();
    if (hasOpened && controller.peerHasClosed()) {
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
