#include "agent/QSMBluetoothDevice.h"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <bluetooth/bluetooth.h>

#include "SDKInterface/QSIExecutor.h"
#include "SDKInterface/QSISettings.h"
#include "agent/QSMBlueZ.h"

namespace {

constexpr int kTimeoutStatus = static_cast<int>(0xE00002D6);
constexpr std::size_t kStatusReplySize = 32;

std::string withoutMakerName(std::string text) {
    const std::string maker = "Tavimo ";
    for (std::size_t at; (at = text.find(maker)) != std::string::npos;) text.erase(at, maker.size());
    return text;
}

bool validAddress(const std::string& text) {
    return bachk(text.c_str()) == 0;
}

}  // namespace

void QSMBluetoothReader::rfcommChannelData(const std::uint8_t* data, std::size_t length) {
    std::lock_guard<std::mutex> l(m_);
    receivedData_.insert(receivedData_.end(), data, data + length);
}

bool QSMBluetoothReader::readData(double timeout, QSMBytes& data) {
    auto clock = QSIClock::current();
    const double step = QSISettings::current().waitStep;
    double elapsed = 0;
    for (;;) {
        {
            std::lock_guard<std::mutex> l(m_);
            if (receivedData_.size() >= kStatusReplySize) {
                data.assign(receivedData_.begin(), receivedData_.begin() + kStatusReplySize);
                receivedData_.erase(receivedData_.begin(), receivedData_.begin() + kStatusReplySize);
                return true;
            }
        }
        clock->sleepFor(step);
        elapsed += step;
        if (elapsed >= timeout) return false;
    }
}

QSMBluetoothDevice::QSMBluetoothDevice(std::string address, std::optional<std::string> name,
                                       std::string model)
    : address_(std::move(address)),
      name_(std::move(name)),
      model_(std::move(model)),
      reader_(std::make_shared<QSMBluetoothReader>()) {}

QSMBluetoothDevice::~QSMBluetoothDevice() {
    close();
}

std::shared_ptr<QSMBluetoothDevice> QSMBluetoothDevice::bluetoothDeviceWithIdentifyName(
    const std::optional<std::string>& identifyName) {
    auto d = dictionaryFromIdentifyName(identifyName);
    if (!d) return nullptr;
    auto model = textMember(*d, "Model Name");
    auto address = textMember(*d, "Connection Address");
    if (!model || !address || !validAddress(*address)) return nullptr;
    return bluetoothDeviceWithRawDevice(*address, textMember(*d, "Connection Name"), *model);
}

nlohmann::json QSMBluetoothDevice::identifyDictionary() const {
    // Without a name from the system the address stands in.
    return {{ZDElementModelInterfaceKey, ZDElementModelInterfaceStringBluetooth},
            {"Model Name", model_},
            {"Connection Name", name_.value_or(address_)},
            {"Connection Address", address_}};
}

std::uint64_t QSMBluetoothDevice::modelName() const {
    return ZDElementModelName::convertToNumber(withoutMakerName(model_));
}

int QSMBluetoothDevice::open() {
    std::lock_guard<std::mutex> l(lockObject_);
    return openLocked();
}

void QSMBluetoothDevice::close() {
    std::lock_guard<std::mutex> l(lockObject_);
    closeLocked();
}

int QSMBluetoothDevice::openLocked() {
    if (channel_ >= 0) return 0;
    const QSISettings s = QSISettings::current();
    auto adapter = QSMBlueZ::adapterPath();
    if (!adapter) return kTimeoutStatus;
    auto known = QSMBlueZ::devices(*adapter);
    if (!known) return kTimeoutStatus;
    const QSMBlueZDevice* device = nullptr;
    for (const auto& d : *known)
        if (d.address == address_) device = &d;
    if (!device) return kTimeoutStatus;
    if (!device->paired && !QSMBlueZ::pair(device->path, s.bluetoothPairTimeout)) return kTimeoutStatus;
    auto link = QSMBluetoothLink::current();
    if (!link) return kTimeoutStatus;
    auto channel = link->sppChannel(address_, s.bluetoothSdpTimeout);
    if (!channel) return kTimeoutStatus;
    int mtu = 127;
    int fd = link->connectRfcomm(address_, *channel, mtu);
    if (fd < 0) return kTimeoutStatus;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        ::close(fd);
        return kTimeoutStatus;
    }
    channel_ = fd;
    mtu_ = mtu > 0 ? mtu : 127;
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    auto reader = reader_;
    const int wake = wakeRead_;
    auto peerClosed = peerClosed_;
    peerClosed->store(false);
    // What the printer sends is collected as it comes, like a channel delegate.
    readerThread_ = std::thread([fd, wake, reader, peerClosed] {
        std::uint8_t chunk[512];
        for (;;) {
            pollfd p[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
            int r = ::poll(p, 2, -1);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0 || (p[1].revents & (POLLIN | POLLHUP))) return;
            if (p[0].revents & POLLIN) {
                ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
                if (n > 0) {
                    reader->rfcommChannelData(chunk, static_cast<std::size_t>(n));
                } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    peerClosed->store(true);
                    return;
                }
            } else if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
                peerClosed->store(true);
                return;
            }
        }
    });
    return 0;
}

void QSMBluetoothDevice::closeLocked() {
    if (channel_ < 0) return;
    char byte = 0;
    (void)!::write(wakeWrite_, &byte, 1);
    if (readerThread_.joinable()) readerThread_.join();
    ::close(channel_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
    channel_ = wakeRead_ = wakeWrite_ = -1;
}

void QSMBluetoothDevice::prepareForJob() {
    std::lock_guard<std::mutex> l(lockObject_);
    if (channel_ >= 0 && peerClosed_->load()) closeLocked();
}

QSMSocketWriteResult QSMBluetoothDevice::write(std::span<const std::uint8_t> data) {
    try {
        std::lock_guard<std::mutex> l(lockObject_);
        if (channel_ < 0 && openLocked() != 0) return QSMSocketWriteResultNotConnected;
        // One channel write per MTU-sized piece; empty data is one empty write.
        std::size_t done = 0;
        do {
            std::size_t piece = std::min<std::size_t>(static_cast<std::size_t>(mtu_), data.size() - done);
            std::size_t sent = 0;
            do {
                ssize_t n = ::send(channel_, data.data() + done + sent, piece - sent, MSG_NOSIGNAL);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) {
                    // A dead channel is not kept: the next job opens it anew.
                    closeLocked();
                    return QSMSocketWriteResultError;
                }
                sent += static_cast<std::size_t>(n);
            } while (sent < piece);
            done += piece;
        } while (done < data.size());
        return QSMSocketWriteResultSuccess;
    } catch (...) {
        return QSMSocketWriteResultError;
    }
}

std::optional<QSMBytes> QSMBluetoothDevice::read(QSMSocketReadResult& result) {
    try {
        std::lock_guard<std::mutex> l(lockObject_);
        if (channel_ < 0 && openLocked() != 0) {
            result = QSMSocketReadResultNotConnected;
            return std::nullopt;
        }
        QSMBytes data;
        if (reader_->readData(QSISettings::current().bluetoothReadTimeout, data)) {
            result = QSMSocketReadResultSuccess;
            return data;
        }
        result = QSMSocketReadResultTimeout;
        return std::nullopt;
    } catch (...) {
        result = QSMSocketReadResultError;
        return std::nullopt;
    }
}

bool QSMBluetoothDeviceInquiry::isPrinter(std::uint32_t deviceClass) {
    return ((deviceClass >> 8) & 0x1F) == 6 && ((deviceClass >> 2) & 0x3F) == 32;
}

bool QSMBluetoothDeviceInquiry::checkIsTargetModel(const std::string& model) {
    return ZDElementModelName::convertToNumber(withoutMakerName(model)) != ZDElementModelNameNumber_Undefined;
}

QSMBluetoothDeviceInquiry::~QSMBluetoothDeviceInquiry() {
    {
        std::lock_guard<std::mutex> l(lockObject_);
        stopped_ = true;
        inquiryHandler_ = nullptr;
    }
    cv_.notify_all();
    join();
}

void QSMBluetoothDeviceInquiry::join() {
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id())
        worker_.join();
    else if (worker_.joinable())
        worker_.detach();
}

void QSMBluetoothDeviceInquiry::searchIncrementally(QSMDeviceInquiryHandler handler) {
    start(std::nullopt, std::move(handler));
}

void QSMBluetoothDeviceInquiry::searchDevice(const std::string& identifyName,
                                             QSMDeviceInquiryHandler handler) {
    start(identifyName, std::move(handler));
}

void QSMBluetoothDeviceInquiry::start(std::optional<std::string> identifyName,
                                      QSMDeviceInquiryHandler handler) {
    {
        std::lock_guard<std::mutex> l(lockObject_);
        stopped_ = true;
    }
    cv_.notify_all();
    join();
    std::lock_guard<std::mutex> l(lockObject_);
    stopped_ = false;
    searchedIdentifyName_ = std::move(identifyName);
    inquiryHandler_ = std::move(handler);
    const std::uint64_t generation = ++generation_;
    worker_ = std::thread([this, generation] {
        try {
            run(generation);
        } catch (...) {
            report(nullptr, 3, generation, true);
        }
    });
}

void QSMBluetoothDeviceInquiry::stop() {
    {
        std::lock_guard<std::mutex> l(lockObject_);
        stopped_ = true;
        // No end report after a stop; the handler (and the searcher it
        // holds) is let go.
        inquiryHandler_ = nullptr;
    }
    cv_.notify_all();
}

void QSMBluetoothDeviceInquiry::report(std::shared_ptr<QSMDeviceConcrete> device, std::uint64_t status,
                                       std::uint64_t generation, bool last) {
    QSMDeviceInquiryHandler handler;
    {
        std::lock_guard<std::mutex> l(lockObject_);
        if (stopped_ || generation != generation_) return;
        handler = inquiryHandler_;
        if (last) inquiryHandler_ = nullptr;
    }
    if (!handler) return;
    // Reports arrive on the main queue, in order.
    std::weak_ptr<QSMBluetoothDeviceInquiry> weak = weak_from_this();
    QSIExecutor::postMain([weak, handler, device, status, generation] {
        auto self = weak.lock();
        if (!self) return;
        {
            std::lock_guard<std::mutex> l(self->lockObject_);
            if (self->generation_ != generation || (self->stopped_ && status == 0)) return;
        }
        handler(device, status);
    });
}

void QSMBluetoothDeviceInquiry::handleDeviceFound(const std::string& address,
                                                  const std::optional<std::string>& name,
                                                  std::uint64_t generation) {
    auto link = QSMBluetoothLink::current();
    if (!link) return;
    auto model = link->hcrModelName(address, QSISettings::current().bluetoothSdpTimeout);
    if (!model || !checkIsTargetModel(*model)) return;
    // The model number is that of the name without the maker's name, as the
    // target test reads it.
    auto device = QSMBluetoothDevice::bluetoothDeviceWithRawDevice(address, name, *model);
    std::optional<std::string> searched;
    {
        std::lock_guard<std::mutex> l(lockObject_);
        searched = searchedIdentifyName_;
        if (searched && !QSMBluetoothDevice::check(device->identifyName(), searched)) return;
        if (!notifiedAddressSet_.insert(address).second) return;
    }
    report(device, 0, generation, false);
}

void QSMBluetoothDeviceInquiry::run(std::uint64_t generation) {
    auto stopped = [&] {
        std::lock_guard<std::mutex> l(lockObject_);
        return stopped_ || generation != generation_;
    };
    auto adapter = QSMBlueZ::adapterPath();
    if (!adapter) {
        report(nullptr, 3, generation, true);
        return;
    }
    std::set<std::string> examined;
    auto paired = QSMBlueZ::devices(*adapter);
    if (!paired) {
        report(nullptr, 3, generation, true);
        return;
    }
    for (const auto& d : *paired) {
        if (stopped()) return;
        if (!d.paired) continue;
        examined.insert(d.path);
        // Paired devices skip the printer-class test.
        handleDeviceFound(d.address, d.name, generation);
    }
    if (!QSMBlueZ::startDiscovery(*adapter)) {
        report(nullptr, 3, generation, true);
        return;
    }
    const QSISettings s = QSISettings::current();
    auto clock = QSIClock::current();
    const double end = clock->now() + s.bluetoothDiscoveryLength;
    bool failed = false;
    while (clock->now() < end) {
        if (stopped()) {
            QSMBlueZ::stopDiscovery(*adapter);
            return;
        }
        auto found = QSMBlueZ::devices(*adapter);
        if (!found) {
            failed = true;
            break;
        }
        for (const auto& d : *found) {
            if (examined.count(d.path)) continue;
            if (!isPrinter(d.deviceClass)) continue;
            examined.insert(d.path);
            handleDeviceFound(d.address, d.name, generation);
        }
        std::unique_lock<std::mutex> l(lockObject_);
        cv_.wait_for(l, std::chrono::duration<double>(clock->realSeconds(s.waitStep)),
                     [&] { return stopped_ || generation != generation_; });
    }
    QSMBlueZ::stopDiscovery(*adapter);
    report(nullptr, failed ? 3 : 1, generation, true);
}
