#pragma once
// The job layer's view of a device: a byte channel, an optional MIB channel
// and the model and interface numbers; and the adapters that present a
// transport device and its MIB agent that way.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "SDKInterface/QSIDevice.h"
#include "SDKInterface/QSIDeviceCore.h"
#include "Utility/qsm_cpp_data.h"

class QSMMIBInterface;
enum QSMSocketWriteResult : std::uint64_t;
enum QSMSocketReadResult : std::uint64_t;
enum QSMMIBInterfaceResult : std::uint64_t;

namespace qsm {

class Socket {
public:
    // Number for number the transport's write and read results.
    enum WriteResult : std::uint32_t { Success = 0, NotConnected = 1, Timeout = 2, Error = 3 };
    using ReadResult = WriteResult;

    virtual ~Socket() = default;
    virtual WriteResult write(const std::shared_ptr<CppData>& data) = 0;
    // Always sets the result; the buffer is never null.
    virtual std::shared_ptr<CppData> read(ReadResult* result) = 0;
    // Once per job, before its first write (see QSMSocket::prepareForJob).
    virtual void prepareForJob() {}
};

class MIBInterface {
public:
    enum Result : std::uint32_t { Success = 0, Timeout = 1, Error = 2 };

    virtual ~MIBInterface() = default;
    virtual Result communicate(const std::string& oid, std::int32_t* output) = 0;
    virtual Result communicate(const std::string& oid, std::string* output) = 0;
    virtual Result communicate(const std::string& oid, std::shared_ptr<CppData>* output) = 0;
};

// The transports' results, number for number; a number no transport gives
// reads as a failure.
Socket::WriteResult toCppResult(QSMSocketWriteResult result);
Socket::ReadResult toCppResult(QSMSocketReadResult result);
MIBInterface::Result toCppResult(QSMMIBInterfaceResult result);

class DeviceConcreteException : public std::exception {
public:
    const char* what() const noexcept override {
        return "Design Error: Every Device Object must be DeviceConcrete.";
    }
};

class DeviceConcrete : public qsi::Device, public Socket {
public:
    std::string identifyName() const override { return std::string(); }
    zd::element::ModelInterface::Number interface() const override {
        return zd::element::ModelInterface::_Undefined;
    }
    zd::element::ModelName::Number modelName() const override { return zd::element::ModelName::_Undefined; }
    virtual std::shared_ptr<MIBInterface> mibInterface() { return nullptr; }

    // Shares ownership with `device`; throws DeviceConcreteException for a
    // null device or one that is not a device concrete.
    static std::shared_ptr<DeviceConcrete> safetyCast(const std::shared_ptr<qsi::Device>& device);
};

// Over a public device object; the device lives as long as the wrapper.
class DeviceWrapper : public DeviceConcrete {
public:
    explicit DeviceWrapper(std::shared_ptr<QSIDevice> device);
    ~DeviceWrapper() override;

    // Numbers outside the elements read as _Undefined.
    std::string identifyName() const override;
    zd::element::ModelInterface::Number interface() const override;
    zd::element::ModelName::Number modelName() const override;
    std::shared_ptr<MIBInterface> mibInterface() override;
    WriteResult write(const std::shared_ptr<CppData>& data) override;
    std::shared_ptr<CppData> read(ReadResult* result) override;
    void prepareForJob() override;

    std::shared_ptr<QSIDevice> device() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

// Made anew for every mibInterface call.
class MIBInterfaceWrapper : public MIBInterface {
public:
    explicit MIBInterfaceWrapper(std::shared_ptr<QSMMIBInterface> mib) : mib_(std::move(mib)) {}
    Result communicate(const std::string& oid, std::int32_t* output) override;
    // The caller's text and buffer are replaced whatever the result.
    Result communicate(const std::string& oid, std::string* output) override;
    Result communicate(const std::string& oid, std::shared_ptr<CppData>* output) override;

private:
    std::shared_ptr<QSMMIBInterface> mib_;
};

}  // namespace qsm
