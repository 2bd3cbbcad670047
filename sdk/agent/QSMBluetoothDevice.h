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

// Lets a wait give up early: stopping or releasing a search raises it, and a
// link's waits watch its descriptor beside their own.
class QSMBluetoothCancel {
public:
    QSMBluetoothCancel();
    ~QSMBluetoothCancel();
    QSMBluetoothCancel(const QSMBluetoothCancel&) = delete;
    QSMBluetoothCancel& operator=(const QSMBluetoothCancel&) = delete;

    void raise();
    bool raised() const { return raised_.load(std::memory_order_acquire); }
    // Readable once raised; -1 when no pipe could be made (then only raised()
    // tells, and waits look at it between short polls).
    int fd() const { return read_; }
    // Waits up to `seconds` of real time; true once raised.
    bool waitFor(double seconds) const;

private:
    std::atomic<bool> raised_{false};
    int read_ = -1;
    int write_ = -1;
};

class QSMBluetoothLink {
public:
    virtual ~QSMBluetoothLink() = default;
    // Attribute 0x0302 of the device's record of service class 0x1125 as the
    // system holds it from an earlier service discovery: no radio traffic, so
    // it answers at once, also for a device that is away.
    virtual std::optional<std::string> cachedHcrModelName(const std::string& address);
    // The queries below ask the device itself. Each gives up after `timeout`
    // clock seconds, or as soon as `cancel` (which may be null) is raised.
    // Attribute 0x0302 of the device's record of service class 0x1125.
    virtual std::optional<std::string> hcrModelName(const std::string& address, double timeout,
                                                    const QSMBluetoothCancel* cancel) = 0;
    // The RFCOMM channel of the device's record of service class 0x1101.
    virtual std::optional<int> sppChannel(const std::string& address, double timeout,
                                          const QSMBluetoothCancel* cancel) = 0;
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
    // Forgets what a channel that has gone sent: none of it answers what the
    // next channel asks.
    void clear();
    // Called before each write: once a read has given up, what came since
    // belongs to the request that read was for.
    void dropLateReply();

private:
    std::mutex m_;
    QSMBytes receivedData_;
    bool readGaveUp_ = false;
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

// A search runs on a worker thread of its own, which holds only the search's
// shared state: stopping or releasing the inquiry raises the state's cancel and
// returns at once, without waiting for the worker (the caller is the GUI
// thread); the worker notices at its next step or wait and ends silently.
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

    struct State {
        std::mutex lockObject;
        std::condition_variable cv;
        QSMDeviceInquiryHandler inquiryHandler;
        std::optional<std::string> searchedIdentifyName;
        std::set<std::string> notifiedAddressSet;
        std::uint64_t generation = 0;
        bool stopped = false;
        // Raised when the search of the current generation is to end.
        std::shared_ptr<QSMBluetoothCancel> cancel;
        // Under lockObject: the search of `g` is still wanted.
        bool wanted(std::uint64_t g) const { return !stopped && generation == g; }
    };

private:
    QSMBluetoothDeviceInquiry() : state_(std::make_shared<State>()) {}
    void start(std::optional<std::string> identifyName, QSMDeviceInquiryHandler handler);
    void end();
    static void run(const std::shared_ptr<State>& state, std::uint64_t generation,
                    const std::shared_ptr<QSMBluetoothCancel>& cancel);
    static void handleDeviceFound(const std::shared_ptr<State>& state, std::uint64_t generation,
                                  const std::string& address, const std::optional<std::string>& name,
                                  const std::string& model);
    static void report(const std::shared_ptr<State>& state, std::shared_ptr<QSMDeviceConcrete> device,
                       std::uint64_t status, std::uint64_t generation, bool last);

    std::shared_ptr<State> state_;
};
