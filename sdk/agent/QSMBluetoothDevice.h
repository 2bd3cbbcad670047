#pragma once
// Bluetooth printers: found among the paired devices and by discovery through
// BlueZ, told apart by their device class and the model name of their
// hardcopy-cable-replacement service record, and spoken to over the RFCOMM
// channel of their serial-port record. Service records and RFCOMM go through
// a link layer (libbluetooth by default) that tests may replace.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "agent/QSMDeviceConcrete.h"

class QSMBluetoothLink {
public:
    virtual ~QSMBluetoothLink() = default;
    // Attribute 0x0302 of the device's record of service class 0x1125.
    virtual std::optional<std::string> hcrModelName(const std::string& address, double timeout) = 0;
    // The RFCOMM channel of the device's record of service class 0x1101.
    virtual std::optional<int> sppChannel(const std::string& address, double timeout) = 0;
    // A connected RFCOMM stream and its MTU, or -1.
    virtual int connectRfcomm(const std::string& address, int channel, int& mtu) = 0;

    static std::shared_ptr<QSMBluetoothLink> current();
    static void install(std::shared_ptr<QSMBluetoothLink> link);
};

// Collects what the printer sends; a read takes 32 bytes, the size of the
// printer's status reply, and leaves the rest for the next read.
class QSMBluetoothReader {
public:
    void rfcommChannelData(const std::uint8_t* data, std::size_t length);
    bool readData(double timeout, QSMBytes& data);

private:
    std::mutex m_;
    QSMBytes receivedData_;
};

class QSMBluetoothDevice : public QSMDeviceConcrete {
public:
    QSMBluetoothDevice(std::string address, std::optional<std::string> name, std::string model);
    ~QSMBluetoothDevice() override;
    static std::shared_ptr<QSMBluetoothDevice> bluetoothDeviceWithRawDevice(std::string address,
                                                                            std::optional<std::string> name,
                                                                            std::string model) {
        return std::make_shared<QSMBluetoothDevice>(std::move(address), std::move(name), std::move(model));
    }
    static std::shared_ptr<QSMBluetoothDevice> bluetoothDeviceWithIdentifyName(
        const std::optional<std::string>& identifyName);
    static bool check(const std::optional<std::string>& a, const std::optional<std::string>& b) {
        return checkSame(a, b, "Connection Address");
    }

    std::string address() const { return address_; }
    std::string model() const { return model_; }
    nlohmann::json identifyDictionary() const override;
    std::string description() const { return identifyName(); }
    std::uint64_t interface() const override { return ZDElementModelInterfaceNumberBluetooth; }
    // The number of the model name without the maker's name.
    std::uint64_t modelName() const override;

    QSMSocketWriteResult write(std::span<const std::uint8_t> data) override;
    std::optional<QSMBytes> read(QSMSocketReadResult& result) override;
    // The channel stays open between jobs; one the printer has closed since
    // (switched off, out of range) is dropped so that the job opens it anew.
    void prepareForJob() override;
    // Both run on the calling thread; write and read hold the device lock.
    int open();
    void close();

private:
    int openLocked();
    void closeLocked();

    std::string address_;
    std::optional<std::string> name_;
    std::string model_;
    std::mutex lockObject_;
    int channel_ = -1;
    int mtu_ = 127;
    std::shared_ptr<QSMBluetoothReader> reader_;
    std::thread readerThread_;
    int wakeRead_ = -1, wakeWrite_ = -1;
    // Set by the reader thread when the channel ends from the printer's side.
    std::shared_ptr<std::atomic<bool>> peerClosed_ = std::make_shared<std::atomic<bool>>(false);
};

class QSMBluetoothDeviceInquiry : public QSMDeviceInquiry,
                                  public std::enable_shared_from_this<QSMBluetoothDeviceInquiry> {
public:
    static std::shared_ptr<QSMBluetoothDeviceInquiry> create() {
        return std::shared_ptr<QSMBluetoothDeviceInquiry>(new QSMBluetoothDeviceInquiry);
    }
    ~QSMBluetoothDeviceInquiry() override;  // releasing stops the search
    void searchIncrementally(QSMDeviceInquiryHandler handler) override;
    void searchDevice(const std::string& identifyName, QSMDeviceInquiryHandler handler) override;
    void stop() override;

    static bool isPrinter(std::uint32_t deviceClass);
    static bool checkIsTargetModel(const std::string& model);

private:
    QSMBluetoothDeviceInquiry() = default;
    void start(std::optional<std::string> identifyName, QSMDeviceInquiryHandler handler);
    void run(std::uint64_t generation);
    void handleDeviceFound(const std::string& address, const std::optional<std::string>& name,
                           std::uint64_t generation);
    void report(std::shared_ptr<QSMDeviceConcrete> device, std::uint64_t status, std::uint64_t generation,
                bool last);
    void join();

    std::mutex lockObject_;
    std::condition_variable cv_;
    QSMDeviceInquiryHandler inquiryHandler_;
    std::optional<std::string> searchedIdentifyName_;
    std::set<std::string> notifiedAddressSet_;
    std::uint64_t generation_ = 0;
    bool stopped_ = false;
    std::thread worker_;
};
