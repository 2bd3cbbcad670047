#pragma once
// The core inquiry job and its reply: the printer's status as JSON text,
// decoded only when asked, and the capabilities of its model, one typed JSON
// value per key path.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "SDKInterface/QSIDeviceCore.h"
#include "SDKInterface/QSIError.h"
#include "SDKInterface/ZDElement.h"

namespace qsi {

class InquireDeviceInfoJob : public std::enable_shared_from_this<InquireDeviceInfoJob> {
public:
    enum Result : std::uint32_t { Success = 0, Error = 1, Canceled = 2 };

    struct InquireReply {
        struct Status {
            enum Error : std::uint32_t {
                MediaNotInstalled = 0,
                CoverOpen = 1,
                PrinterBusy = 2,
                CutterJam = 3,
                HighVoltageAdapter = 4,
                WeakBattery = 5,
                CheckBatteryAndPowerCable = 6,
                PowerCableUnplugged = 7,
                TubeNotSet = 8,
                TubeError = 9,
                UnknownError = 10,
            };
            static constexpr const char* errors_key = "errors";

            std::set<Error> errors() const;
            std::unique_ptr<zd::element::MediaSize::Number> media_size() const;
            std::unique_ptr<zd::element::MediaBackgroundColor::Number> media_background_color() const;
            std::unique_ptr<zd::element::MediaTextColor::Number> media_text_color() const;

            std::string data;
        };
        struct Capability {
            enum Type : std::uint32_t { Undefined = 0, Feature = 1, Parameter = 2, Property = 3 };
            struct ParameterKey {
                static constexpr const char* min = "min";
                static constexpr const char* max = "max";
                static constexpr const char* unit = "unit";
            };
            Type type = Undefined;
            std::string data;
        };

        Status status;
        std::map<std::string, Capability> capabilities;
    };

    using Handler = std::function<void(const InquireReply&, Result, const std::unique_ptr<error::Detail>&)>;

    virtual ~InquireDeviceInfoJob() = default;
    // The base answers at once, on the calling thread: "no function".
    virtual void inquire(Handler& handler);
    virtual void cancel() {}
    virtual std::shared_ptr<Device> device() const { return nullptr; }
};

// The member under `key` when the text is a JSON object and the member a string.
std::unique_ptr<std::string> InquireDeviceInfoJob_InquireReply_Status_decode(const std::string& json,
                                                                             const std::string& key);

class InquireDeviceInfoJobGenerator {
public:
    enum InquireCategory : std::uint32_t { StatusAndCapabilities = 0 };
    enum GenerateResult : std::uint32_t { Success = 0, Warning = 1, Error = 2 };

    static std::unique_ptr<InquireDeviceInfoJobGenerator> create() {
        return std::make_unique<InquireDeviceInfoJobGenerator>();
    }
    virtual ~InquireDeviceInfoJobGenerator() = default;
    virtual std::tuple<std::shared_ptr<InquireDeviceInfoJob>, GenerateResult, std::unique_ptr<error::Detail>>
    generate(const std::shared_ptr<Device>& device, InquireCategory category);
};

}  // namespace qsi
