#pragma once
// Simulated printers for callers that test against the SDK without one. A mock
// device appends what a job writes to its output file, answers every read and
// every MIB data query with a status reply that fits its model and medium, and
// can be slowed down to a chosen transfer speed.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "SDKInterface/QSIDevice.h"
#include "agent/QSMDeviceConcrete.h"

class QSMDeviceConcreteMock;

// The declared type of a mock device; the SDK never makes one itself.
class QSIDeviceMock : public QSIDevice {
public:
    static std::shared_ptr<QSMDeviceConcreteMock> createWithIdentifier(
        const std::optional<std::string>& identifier);

    std::string identifyName() const override { return "Mock"; }
    std::uint64_t interface() const override { return ZDElementModelInterfaceNumber_Undefined; }
    std::uint64_t modelName() const override { return ZDElementModelNameNumber_Undefined; }
    virtual void setMedia(std::uint64_t) {}
    virtual void setStatusByteToIndex(std::uint64_t, std::uint8_t) {}
};

class QSMDeviceConcreteMock : public QSMDeviceConcrete, public QSMMIBInterface {
public:
    static constexpr const char* kOutputSuffix = "QSMDeviceConcreteMock.output";

    // Empties (or makes) the identifier's output file.
    static std::shared_ptr<QSMDeviceConcreteMock> initPrivateWithIdentifier(
        const std::optional<std::string>& identifier);

    std::string identifyName() const override { return "Mock"; }
    std::uint64_t interface() const override { return interfaceNumber(); }
    std::uint64_t modelName() const override { return modelNumber(); }

    // The output file in the SDK's own mock folder, or the empty text when the
    // identifier is no plain file-name part (the device then writes nothing).
    std::string filepath() const;
    // The folder every mock output file lives in: made once per process,
    // private to the user, removed with its files when the process ends.
    // Empty when it cannot be made.
    static std::string outputFolder();
    static bool isPlainFileNamePart(const std::string& text);

    // A write that ends with a print command makes the next two reads answer
    // as a printer does once the page is out: "printing completed", then the
    // phase change back to receiving. Every other read gets the current reply.
    QSMSocketWriteResult write(std::span<const std::uint8_t> data) override;
    std::optional<QSMBytes> read(QSMSocketReadResult& result) override;
    std::shared_ptr<QSMMIBInterface> mibInterface() override;

    QSMMIBInterfaceResult communicate(const std::string&, std::int32_t&) override {
        return QSMMIBInterfaceResultSuccess;
    }
    QSMMIBInterfaceResult communicate(const std::string& oid, std::int32_t& out, std::uint64_t) override {
        return communicate(oid, out);
    }
    QSMMIBInterfaceResult communicate(const std::string&, std::optional<std::string>&) override {
        return QSMMIBInterfaceResultSuccess;
    }
    QSMMIBInterfaceResult communicate(const std::string& oid, std::optional<std::string>& out,
                                      std::uint64_t) override {
        return communicate(oid, out);
    }
    QSMMIBInterfaceResult communicate(const std::string& oid, std::optional<QSMBytes>& out) override;
    QSMMIBInterfaceResult communicate(const std::string& oid, std::optional<QSMBytes>& out,
                                      std::uint64_t) override {
        return communicate(oid, out);
    }

    // The current reply, made from statusBytesInitialValue on first use.
    QSMBytes statusBytes();
    void setStatusBytes(QSMBytes bytes);
    QSMBytes statusBytesInitialValue();
    // An index at 32 or beyond changes nothing.
    void setStatusByteToIndex(std::uint64_t index, std::uint8_t byte);
    // Writes the medium's width, type and length codes into bytes 10, 11 and 17.
    void setMedia(std::uint64_t mediaNumber);

    std::optional<std::string> identifier() const;
    void setLogIdentifier(const std::optional<std::string>& identifier);
    std::uint64_t modelNumber() const;
    void setModelNumber(std::uint64_t n);
    std::uint64_t interfaceNumber() const;
    void setInterfaceNumber(std::uint64_t n);
    double writeSpeedKbps() const;
    void setWriteSpeedKbps(double kbps);
    double readSpeedKbps() const;
    void setReadSpeedKbps(double kbps);

private:
    QSMDeviceConcreteMock() = default;
    QSMBytes& statusLocked();
    static std::string filepathFor(const std::optional<std::string>& identifier);

    // Searches may hand the device to "perform" callables on other threads.
    mutable std::recursive_mutex m_;
    std::optional<std::string> identifier_;
    std::uint64_t modelNumber_ = 0;
    std::uint64_t interfaceNumber_ = 0;
    std::optional<QSMBytes> statusBytes_;
    double writeSpeedKbps_ = 0;
    double readSpeedKbps_ = 0;
    // Status types still to answer for the last page printed, first one first.
    std::vector<std::uint8_t> pageReplies_;
};
