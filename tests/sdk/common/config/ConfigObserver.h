/*
 * Gives the SDK an observer whose byte calls share one loopback socket, opened on construction and
 * closed on destruction. A failed connect is only recorded, so a caller that needs the socket asks
 * connected() first.
 */
#pragma once
// The test observer of the configuration tests: bytes over TCP to the printer
// emulator's print port, text requests through the SDK's SNMP client. The
// session's port alone decides which read path is taken.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "MibAnswers.h"
#include "agent/QSMMIBAgent.h"
#include "common/CommunicationObserver.h"

namespace configtest {

// Owns the socket but only refers to the agent, which must outlive it.
class TcpObserver : public CommunicationObserver {
public:
    TcpObserver(std::uint16_t port, QSMMIBAgent& agent) : agent_(agent) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~TcpObserver() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool connected() const { return connected_; }

    // MSG_NOSIGNAL turns a write to a closed connection into a failed call instead of a SIGPIPE
    // that would end the test process. A partial send counts as failure.
    bool sendData(int length, unsigned char* data) override {
        return ::send(fd_, data, std::size_t(length), MSG_NOSIGNAL) == length;
    }
    bool sendDataReceiveData(int sendLength, unsigned char* sendData, int receiveLength,
                             unsigned char* receiveBuffer) override {
        // The parameter sendData hides the method of that name, hence this->.
        return this->sendData(sendLength, sendData) && receiveData(receiveLength, receiveBuffer, true) > 0;
    }
    // Waits up to 3 seconds, or 1 without wait, then makes a single recv, so fewer bytes than
    // asked may come back. A timeout gives 0.
    int receiveData(int length, unsigned char* buffer, bool wait) override {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, wait ? 3000 : 1000) <= 0) return 0;
        return int(::recv(fd_, buffer, std::size_t(length), 0));
    }
    // Reports success without sending anything.
    bool sendString(std::string) override { return true; }
    bool sendStringReceiveData(std::string request, int length, unsigned char* buffer) override {
        return sdktest::MibBytes(agent_, request, length, buffer);
    }
    bool sendStringReceiveString(std::string request, std::string& reply) override {
        return sdktest::MibString(agent_, request, reply);
    }
    bool sendMessage(int) override { return true; }

private:
    QSMMIBAgent& agent_;
    int fd_ = -1;
    bool connected_ = false;
};

}  // namespace configtest
