#pragma once
// The MIB channel of the network transports: reads one object of one printer
// over SNMP, retrying until an answer arrives or the time budget is spent.
#include <memory>
#include <optional>
#include <string>

#include "agent/QSMDeviceConcrete.h"
#include "TVFrameworks/TVCoreNetwork/SNMP/TVSNMP.h"

class QSMMIBAgent : public QSMMIBInterface {
public:
    static std::shared_ptr<QSMMIBAgent> mibAgentWithIPAddress(std::optional<std::string> ipAddress) {
        return std::make_shared<QSMMIBAgent>(std::move(ipAddress));
    }
    explicit QSMMIBAgent(std::optional<std::string> ipAddress) : ipAddress_(std::move(ipAddress)) {}

    std::optional<std::string> ipAddress() const { return ipAddress_; }

    // The forms without a time-out use the MIB budget of the settings (60 s).
    QSMMIBInterfaceResult communicate(const std::string& oid, std::int32_t& outputInt) override;
    QSMMIBInterfaceResult communicate(const std::string& oid, std::int32_t& outputInt,
                                      std::uint64_t timeoutSec) override;
    QSMMIBInterfaceResult communicate(const std::string& oid,
                                      std::optional<std::string>& outputString) override;
    QSMMIBInterfaceResult communicate(const std::string& oid, std::optional<std::string>& outputString,
                                      std::uint64_t timeoutSec) override;
    QSMMIBInterfaceResult communicate(const std::string& oid, std::optional<QSMBytes>& outputData) override;
    QSMMIBInterfaceResult communicate(const std::string& oid, std::optional<QSMBytes>& outputData,
                                      std::uint64_t timeoutSec) override;

    QSMMIBInterfaceResult query(const std::optional<std::string>& address, const std::string& oid,
                                std::int32_t type, TVSNMPManagerAdder proc,
                                std::optional<nlohmann::json>& info, double timeoutSec);
    QSMMIBInterfaceResult query(const std::optional<std::string>& address, const TVSNMPManagerTable& table,
                                std::optional<nlohmann::json>& info, double timeoutSec);
    QSMMIBInterfaceResult query(const std::optional<std::string>& address, const TVSNMPManagerTable& table,
                                std::optional<nlohmann::json>& info);

private:
    std::optional<std::string> ipAddress_;
};
