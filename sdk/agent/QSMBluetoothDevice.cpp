/*
 * Talks to a Bluetooth printer over an RFCOMM channel and searches for such printers. Writes and
 * reads open the channel on demand; a thread of its own collects what the printer sends into a
 * shared reader, from which read takes fixed-size status replies. Device methods that use the
 * channel hold one lock, and the reader has another, so bytes can arrive while a read waits. A
 * search runs on a detached thread: known paired devices first, then a timed discovery. Its shared
 * state carries a generation number, by which an outdated search notices that its results are no
 * longer wanted.
 */
#include "agent/QSMBluetoothDevice.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <bluetooth/bluetooth.h>

#include "SDKInterface/QSIExecutor.h"
#include "SDKInterface/QSISettings.h"
#include "agent/QSMBlueZ.h"

namespace {

// Every failing step of openLocked returns this same status, so callers learn that opening failed
// but not where. The callers here only test for a value other than 0.
constexpr int kTimeoutStatus = static_cast<int>(0xE00002D6);
constexpr std::size_t kStatusReplySize = 32;

// Removes every occurrence of the maker's name together with the space after it. Each round
// shortens the text and searches from the start again, so the loop ends. The name without a
// following space is kept.
std::string withoutMakerName(std::string text) {
    const std::string maker = "Tavimo ";
    for (std::size_t at; (at = text.find(maker)) != std::string::npos;) text.erase(at, maker.size());
    return text;
}

// bachk accepts six pairs of hex digits with colons between them, such as 00:11:22:AA:BB:CC, and
// returns 0 for them.
bool validAddress(const std::string& text) {
    return bachk(text.c_str()) == 0;
}

}  // namespace

void QSMBluetoothReader::rfcommChannelData(const std::uint8_t* data, std::size_t length) {
    std::lock_guard<std::mutex> l(m_);
    // Pieces are joined in order of arrival. Where one ends says nothing about where a reply ends,
    // so readData goes by the byte count alone.
    receivedData_.insert(receivedData_.end(), data, data + length);
}

void QSMBluetoothReader::clear() {
    std::lock_guard<std::mutex> l(m_);
    receivedData_.clear();
    readGaveUp_ = false;
}

// Clears the buffer only if the last read gave up. Otherwise the bytes may be replies nobody has
// read yet, and they must survive the next write.
void QSMBluetoothReader::dropLateReply() {
    std::lock_guard<std::mutex> l(m_);
    if (!readGaveUp_) return;
    readGaveUp_ = false;
    receivedData_.clear();
}

// Takes exactly one reply from the front. Pieces of 20 and 12 bytes make one reply; of 40 bytes,
// 32 are taken and 8 stay for the next read. Time is counted in steps, not by a clock: with a step
// of 0.5 and a timeout of 2 the buffer is looked at four times, and not again after the last
// sleep.
bool QSMBluetoothReader::readData(double timeout, QSMBytes& data) {
    const double step = QSISettings::current().waitStep;
    double elapsed = 0;
    for (;;) {
        {
            // The lock covers only the look at the buffer. Held during the sleep, it would keep
            // the reader thread from adding the reply being waited for.
            std::lock_guard<std::mutex> l(m_);
            if (receivedData_.size() >= kStatusReplySize) {
                data.assign(receivedData_.begin(), receivedData_.begin() + kStatusReplySize);
                receivedData_.erase(receivedData_.begin(), receivedData_.begin() + kStatusReplySize);
                readGaveUp_ = false;
                return true;
            }
        }
        // A cancelled job stops waiting for the reply.
        const bool gaveUp = !QSIJobWaits::sleepFor(step) || (elapsed += step) >= timeout;
        if (gaveUp) {
            std::lock_guard<std::mutex> l(m_);
            // Remembered for the next write, which then discards what has arrived by that time. A
            // further read without a write in between can still take the late reply, and that
            // clears the mark.
            readGaveUp_ = true;
            return false;
        }
    }
}

// The pipe lets code that waits in poll notice the cancel. Both ends are non-blocking and are not
// passed on to child programs.
QSMBluetoothCancel::QSMBluetoothCancel() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        read_ = fds[0];
        write_ = fds[1];
    }
}

QSMBluetoothCancel::~QSMBluetoothCancel() {
    if (read_ >= 0) ::close(read_);
    if (write_ >= 0) ::close(write_);
}

void QSMBluetoothCancel::raise() {
    // Only the first call writes. The flag is set before the byte, so whoever is woken by the pipe
    // finds it already raised.
    if (raised_.exchange(true, std::memory_order_acq_rel)) return;
    if (write_ >= 0) {
        const char byte = 1;
        (void)!::write(write_, &byte, 1);
    }
}

// True when the cancel was raised, false when the time ran out first. Less than one whole
// millisecond left counts as run out.
bool QSMBluetoothCancel::waitFor(double seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!raised()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // poll ignores a negative descriptor, so without a pipe this is a plain sleep. The slices
        // of at most 100 ms then bound how late the flag is seen: 250 ms are waited as 100, 100
        // and 50.
        pollfd p = {read_, POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
    }
    return true;
}

// The answer of a link that has no record cache of its own; a search then depends on the models
// this process remembers.
std::optional<std::string> QSMBluetoothLink::cachedHcrModelName(const std::string&) {
    return std::nullopt;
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
    // Model and address are required, the name is not. The address is checked here because it
    // comes from stored text.
    if (!model || !address || !validAddress(*address)) return nullptr;
    return bluetoothDeviceWithRawDevice(*address, textMember(*d, "Connection Name"), *model);
}

// Writes the members that bluetoothDeviceWithIdentifyName reads back. A device without a name
// therefore returns with its address as its name.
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

// write and read already hold this lock, which cannot be taken twice by one thread, so they call
// openLocked and closeLocked directly.
int QSMBluetoothDevice::open() {
    std::lock_guard<std::mutex> l(lockObject_);
    return openLocked();
}

void QSMBluetoothDevice::close() {
    std::lock_guard<std::mutex> l(lockObject_);
    closeLocked();
}

// Finds the device at the daemon, pairs it if needed, asks for its serial-port channel and
// connects. Does nothing on an open channel. The caller must hold lockObject_, and pairing and the
// service query can each block for their own time-out.
int QSMBluetoothDevice::openLocked() {
    if (channel_ >= 0) return 0;
    const QSISettings s = QSISettings::current();
    auto adapter = QSMBlueZ::adapterPath();
    if (!adapter) return kTimeoutStatus;
    auto known = QSMBlueZ::devices(*adapter);
    if (!known) return kTimeoutStatus;
    const QSMBlueZDevice* device = nullptr;
    // Addresses are compared as text, so the spelling must be the daemon's, letter case included.
    // device points into known, which has to stay alive until pairing is done.
    for (const auto& d : *known)
        if (d.address == address_) device = &d;
    if (!device) return kTimeoutStatus;
    if (!device->paired && !QSMBlueZ::pair(device->path, s.bluetoothPairTimeout)) return kTimeoutStatus;
    auto link = QSMBluetoothLink::current();
    if (!link) return kTimeoutStatus;
    auto channel = link->sppChannel(address_, s.bluetoothSdpTimeout, nullptr);
    if (!channel) return kTimeoutStatus;
    int mtu = 127;
    int fd = link->connectRfcomm(address_, *channel, mtu);
    if (fd < 0) return kTimeoutStatus;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        ::close(fd);
        return kTimeoutStatus;
    }
    // Members are set only once all descriptors exist, so channel_ >= 0 also means that the wake
    // pipe is there for closeLocked.
    channel_ = fd;
    // The size must be positive: with 0, write would cut empty pieces and never get to the end of
    // its data.
    mtu_ = mtu > 0 ? mtu : 127;
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    auto reader = reader_;
    // Bytes from an earlier connection and the old closed mark are removed before the thread
    // starts, so nothing the new thread stores is wiped.
    reader->clear();
    const int wake = wakeRead_;
    auto peerClosed = peerClosed_;
    peerClosed->store(false);
    // What the printer sends is collected as it comes, like a channel delegate.
    readerThread_ = std::thread([fd, wake, reader, peerClosed] {
        std::uint8_t chunk[512];
        for (;;) {
            // Waits without a time limit for either the channel or the wake pipe, so closeLocked
            // needs the pipe to end the thread.
            pollfd p[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
            int r = ::poll(p, 2, -1);
            if (r < 0 && errno == EINTR) continue;
            // The wake pipe is tested first, so a close takes effect even while the printer keeps
            // sending.
            if (r < 0 || (p[1].revents & (POLLIN | POLLHUP))) return;
            if (p[0].revents & POLLIN) {
                // Must not block even if the data is gone after all, or a wake-up would go
                // unnoticed. Zero bytes mean the peer has closed the channel.
                ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
                if (n > 0) {
                    reader->rfcommChannelData(chunk, static_cast<std::size_t>(n));
                } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    // The thread only leaves a mark. It cannot close the channel itself, since
                    // closeLocked joins this very thread.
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
    // The thread must be gone before the descriptors are closed. Otherwise it could go on polling
    // numbers that the system has meanwhile given to other files.
    if (readerThread_.joinable()) readerThread_.join();
    ::close(channel_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
    channel_ = wakeRead_ = wakeWrite_ = -1;
}

// Drops a channel that the printer closed between jobs, so that the next write opens a new one
// instead of failing on the dead one. A working channel stays open.
void QSMBluetoothDevice::prepareForJob() {
    std::lock_guard<std::mutex> l(lockObject_);
    if (channel_ >= 0 && peerClosed_->load()) closeLocked();
}

// Opens the channel if needed and sends everything, or reports an error, after which part of the
// data may already have gone out. Nothing is sent a second time.
QSMSocketWriteResult QSMBluetoothDevice::write(std::span<const std::uint8_t> data) {
    try {
        std::lock_guard<std::mutex> l(lockObject_);
        if (channel_ < 0 && openLocked() != 0) return QSMSocketWriteResultNotConnected;
        // A new request: a reply that came too late for its read must not be
        // taken as this one's.
        reader_->dropLateReply();
        // One channel write per MTU-sized piece; empty data is one empty write.
        std::size_t done = 0;
        do {
            // With an mtu_ of 127, 300 bytes go out as pieces of 127, 127 and 46.
            std::size_t piece = std::min<std::size_t>(static_cast<std::size_t>(mtu_), data.size() - done);
            std::size_t sent = 0;
            do {
                // send may take only part of a piece, so the inner loop goes on from sent.
                // MSG_NOSIGNAL turns a closed peer into an error code instead of a signal that
                // would end the process.
                ssize_t n = ::send(channel_, data.data() + done + sent, piece - sent, MSG_NOSIGNAL);
                // In a do loop this jumps to the test at the end; sent has not changed, so an
                // unfinished piece is tried again.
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

// Sets result on every path. The device lock is held for the whole wait, so a write or close from
// another thread waits as well. After a fresh open the buffer is empty, and only bytes sent from
// then on can answer.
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
        // A cancelled job ends here too, and the caller cannot tell it from a printer that did not
        // answer.
        result = QSMSocketReadResultTimeout;
        return std::nullopt;
    } catch (...) {
        result = QSMSocketReadResultError;
        return std::nullopt;
    }
}

// Bits 8 to 12 of the class are the major class, 6 for imaging; bits 2 to 7 are the minor class,
// where 32 is the printer bit alone. 0x040680 gives 6 and 32 and passes. 0x0406C0, with the
// scanner bit set as well, gives 48 and does not.
bool QSMBluetoothDeviceInquiry::isPrinter(std::uint32_t deviceClass) {
    return ((deviceClass >> 8) & 0x1F) == 6 && ((deviceClass >> 2) & 0x3F) == 32;
}

bool QSMBluetoothDeviceInquiry::checkIsTargetModel(const std::string& model) {
    return ZDElementModelName::convertToNumber(withoutMakerName(model)) != ZDElementModelNameNumber_Undefined;
}

QSMBluetoothDeviceInquiry::~QSMBluetoothDeviceInquiry() {
    end();
}

// Does not wait for the search thread, which keeps the state alive through its own pointer. The
// cancel cuts short a service query and the notification ends the pause between two looks, so the
// thread soon finds it is no longer wanted.
void QSMBluetoothDeviceInquiry::end() {
    std::shared_ptr<QSMBluetoothCancel> cancel;
    QSMDeviceInquiryHandler released;
    {
        std::lock_guard<std::mutex> l(state_->lockObject);
        state_->stopped = true;
        // No end report after a stop; the handler (and the searcher it
        // holds) is let go, outside the lock.
        released = std::move(state_->inquiryHandler);
        state_->inquiryHandler = nullptr;
        cancel = state_->cancel;
    }
    if (cancel) cancel->raise();
    state_->cv.notify_all();
}

void QSMBluetoothDeviceInquiry::searchIncrementally(QSMDeviceInquiryHandler handler) {
    start(std::nullopt, std::move(handler));
}

void QSMBluetoothDeviceInquiry::searchDevice(const std::string& identifyName,
                                             QSMDeviceInquiryHandler handler) {
    start(identifyName, std::move(handler));
}

// Starts a search for one device, or for any when identifyName is empty, and replaces one that is
// still running. The replaced handler is let go without an end report.
void QSMBluetoothDeviceInquiry::start(std::optional<std::string> identifyName,
                                      QSMDeviceInquiryHandler handler) {
    auto cancel = std::make_shared<QSMBluetoothCancel>();
    std::shared_ptr<QSMBluetoothCancel> previous;
    QSMDeviceInquiryHandler released;
    std::uint64_t generation;
    {
        std::lock_guard<std::mutex> l(state_->lockObject);
        // A search still running for an earlier call ends on its own once it
        // sees the new generation; nobody waits for it.
        previous = std::exchange(state_->cancel, cancel);
        released = std::exchange(state_->inquiryHandler, std::move(handler));
        state_->stopped = false;
        state_->searchedIdentifyName = std::move(identifyName);
        // Raised under the same lock that swaps the handler and the cancel, so an older thread
        // cannot reach the new handler with its old number.
        generation = ++state_->generation;
    }
    if (previous) previous->raise();
    state_->cv.notify_all();
    auto state = state_;
    // run and report are static and get shared pointers, so the detached thread never touches the
    // inquiry object, which may be gone before it.
    std::thread([state, generation, cancel] {
        try {
            run(state, generation, cancel);
        } catch (...) {
            // Status 3 ends a search that failed, 1 one that ran its course, and 0 comes with a
            // found device.
            report(state, nullptr, 3, generation, true);
        }
    }).detach();
}

void QSMBluetoothDeviceInquiry::stop() {
    end();
}

void QSMBluetoothDeviceInquiry::report(const std::shared_ptr<State>& state,
                                       std::shared_ptr<QSMDeviceConcrete> device, std::uint64_t status,
                                       std::uint64_t generation, bool last) {
    QSMDeviceInquiryHandler handler;
    {
        std::lock_guard<std::mutex> l(state->lockObject);
        if (!state->wanted(generation)) return;
        handler = state->inquiryHandler;
        // Clearing the handler makes the end report the last: anything reported later for this
        // search finds no handler.
        if (last) state->inquiryHandler = nullptr;
    }
    if (!handler) return;
    // Reports arrive on the main queue, in order; one that was queued before
    // a stop is dropped there.
    std::weak_ptr<State> weak = state;
    QSIExecutor::postMain([weak, handler, device, status, generation] {
        auto self = weak.lock();
        if (!self) return;
        {
            std::lock_guard<std::mutex> l(self->lockObject);
            if (!self->wanted(generation)) return;
        }
        // Called without the lock, so the handler may itself stop this search or start another.
        handler(device, status);
    });
}

namespace {

// Model names that service queries of this process found, by address: the
// SDK's own share of the system's record cache, so that a paired printer
// found once is listed at once by later searches.
std::mutex& bluetoothFoundModelsLock() {
    static std::mutex* m = new std::mutex;  // outlives detached search threads at exit
    return *m;
}
// The map is handed out without protection; callers hold bluetoothFoundModelsLock for as long as
// they use it.
std::map<std::string, std::string>& bluetoothFoundModels() {
    static auto* models = new std::map<std::string, std::string>;
    return *models;
}

// Asks this process's own finds first, then the link's cache. The link is called after the lock is
// released, so a slow answer does not hold up other searches.
std::optional<std::string> bluetoothCachedModel(QSMBluetoothLink& link, const std::string& address) {
    {
        std::lock_guard<std::mutex> l(bluetoothFoundModelsLock());
        auto found = bluetoothFoundModels().find(address);
        if (found != bluetoothFoundModels().end()) return found->second;
    }
    return link.cachedHcrModelName(address);
}

void bluetoothRememberModel(const std::string& address, const std::string& model) {
    std::lock_guard<std::mutex> l(bluetoothFoundModelsLock());
    bluetoothFoundModels()[address] = model;
}

}  // namespace

// Common end of both search phases: drops models the SDK does not know, devices other than the one
// searched for and addresses already reported, then posts the rest.
void QSMBluetoothDeviceInquiry::handleDeviceFound(const std::shared_ptr<State>& state, std::uint64_t generation,
                                                  const std::string& address,
                                                  const std::optional<std::string>& name,
                                                  const std::string& model) {
    if (!checkIsTargetModel(model)) return;
    // The model number is that of the name without the maker's name, as the
    // target test reads it.
    auto device = QSMBluetoothDevice::bluetoothDeviceWithRawDevice(address, name, model);
    {
        std::lock_guard<std::mutex> l(state->lockObject);
        if (state->searchedIdentifyName &&
            !QSMBluetoothDevice::check(device->identifyName(), state->searchedIdentifyName))
            return;
        // Looking up and adding the address is one step under the lock. It comes after the name
        // check, so a device that does not match is not marked as reported.
        if (!state->notifiedAddressSet.insert(address).second) return;
    }
    report(state, device, 0, generation, false);
}

// The body of one search. A search that is no longer wanted returns without an end report; the
// other ways out send one.
void QSMBluetoothDeviceInquiry::run(const std::shared_ptr<State>& state, std::uint64_t generation,
                                    const std::shared_ptr<QSMBluetoothCancel>& cancel) {
    auto wanted = [&] {
        std::lock_guard<std::mutex> l(state->lockObject);
        return state->wanted(generation);
    };
    auto adapter = QSMBlueZ::adapterPath();
    if (!adapter) {
        report(state, nullptr, 3, generation, true);
        return;
    }
    auto link = QSMBluetoothLink::current();
    // Devices delivered or ruled out; the others are looked at again while
    // the discovery runs.
    std::set<std::string> settled;
    auto paired = QSMBlueZ::devices(*adapter);
    if (!paired) {
        report(state, nullptr, 3, generation, true);
        return;
    }
    for (const auto& d : *paired) {
        if (!wanted()) return;
        if (!d.paired || !link) continue;
        // Paired devices skip the printer-class test and the service query:
        // only a record the system already holds counts, since asking a paired
        // device that is away would stall the search. Without one the device
        // is found, like any other, when it answers the discovery.
        auto model = bluetoothCachedModel(*link, d.address);
        if (!model) continue;
        // Settled even if the model turns out not to be a target, so the discovery loop does not
        // look at it again.
        settled.insert(d.path);
        handleDeviceFound(state, generation, d.address, d.name, *model);
    }
    auto discovery = QSMBlueZ::startDiscovery(*adapter);
    if (!discovery) {
        report(state, nullptr, 3, generation, true);
        return;
    }
    const QSISettings s = QSISettings::current();
    auto clock = QSIClock::current();
    // Limits when a new round may begin, not the total time: a service query started shortly
    // before the end can still run for its own time-out.
    const double end = clock->now() + s.bluetoothDiscoveryLength;
    bool failed = false;
    while (clock->now() < end) {
        if (!wanted()) return;  // the session stops the discovery as it goes
        auto found = QSMBlueZ::devices(*adapter);
        if (!found) {
            failed = true;
            break;
        }
        for (const auto& d : *found) {
            if (!wanted()) break;
            // Only a device heard in this discovery is asked for its records.
            if (settled.count(d.path) || !d.answered || !isPrinter(d.deviceClass) || !link) continue;
            // Marked before the query, so a device that gives no model is asked once in this
            // search and not in every round.
            settled.insert(d.path);
            auto model = bluetoothCachedModel(*link, d.address);
            if (!model) {
                model = link->hcrModelName(d.address, s.bluetoothSdpTimeout, cancel.get());
                if (model) bluetoothRememberModel(d.address, *model);
            }
            // The query may have taken long, so the search is checked again before the result is
            // used.
            if (model && wanted()) handleDeviceFound(state, generation, d.address, d.name, *model);
        }
        std::unique_lock<std::mutex> l(state->lockObject);
        // The pause between two looks at the device list. The condition is tested under the lock
        // that stop and start take for their change, so a notification cannot slip in unseen
        // between the test and the wait.
        state->cv.wait_for(l, std::chrono::duration<double>(clock->realSeconds(s.waitStep)),
                           [&] { return !state->wanted(generation); });
    }
    // The discovery is stopped before the end is reported, so a caller that reacts by opening a
    // device does not meet this search's discovery still running.
    discovery.reset();
    report(state, nullptr, failed ? 3 : 1, generation, true);
}
