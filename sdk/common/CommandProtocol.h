#pragma once

#include <cstdint>

namespace qorm {

// The command-protocol version of a model and the newer commands it implies.
class CommandProtocol {
public:
    enum Version : int32_t {
        Version99 = 99,
        Version100 = 100,
        Version101 = 101,
    };

    explicit CommandProtocol(Version version = Version99) : version(version) {}
    CommandProtocol(const CommandProtocol&) = default;
    CommandProtocol(CommandProtocol&&) = default;
    CommandProtocol& operator=(const CommandProtocol&) = default;
    CommandProtocol& operator=(CommandProtocol&&) = default;
    virtual ~CommandProtocol() = default;

    // 99, 100 and 101 only; the model blocks carry no other number, so any
    // other is a programming error (the block parser refuses it before it gets here).
    static Version versionForInt(int value);
    static bool isKnownVersion(int value) { return value == 99 || value == 100 || value == 101; }

    bool isCancelCommandAvailable() const { return version >= Version100; }
    bool shouldOutputLastPageCommandWhenMode9() const { return version >= Version101; }
    bool isMode9AvailableInCompressCommand() const { return version >= Version101; }
    bool isMode9InitCommandUnavailable() const { return version >= Version101; }
    bool isSupportBidirectionWhenSendingTemplateCommand() const { return version >= Version101; }
    bool isUnavailableGetStatusViaUSBPrint() const { return version >= Version101; }

    bool operator==(const CommandProtocol&) const = default;

    Version version;
};

}  // namespace qorm
