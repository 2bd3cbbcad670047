#pragma once
// The common print library's I/O over the performer an agent lends its task:
// bytes out without copying, blocking reads as one-second polls up to a limit,
// MIB reads by OID. Lives on the task's stack for the length of perform.
#include <string>

#include "agent/QSMDeviceAgent.h"
#include "common/CommunicationObserver.h"

namespace qsm {

class AgentTaskCommunicationObserver : public CommunicationObserver {
public:
    explicit AgentTaskCommunicationObserver(DeviceAgentTask::Performer& performer) : performer_(performer) {}

    // Seconds a waiting read polls before it gives up.
    static constexpr double kReceiveTimeout = 180.0;

    bool sendData(int length, unsigned char* data) override;
    bool sendDataReceiveData(int sendLength, unsigned char* sendData, int receiveLength,
                             unsigned char* receiveBuffer) override;
    int receiveData(int length, unsigned char* buffer, bool wait) override;
    bool sendString(std::string) override { return true; }
    bool sendStringReceiveData(std::string request, int length, unsigned char* buffer) override;
    int sendStringReceiveDataSize(std::string request, int length, unsigned char* buffer) override;
    bool sendStringReceiveString(std::string request, std::string& reply) override;
    bool sendMessage(int) override { return true; }

private:
    DeviceAgentTask::Performer& performer_;
};

}  // namespace qsm
