/*
 * Finds printers over USB, network or Bluetooth and rebuilds a device object from its saved
 * identify name. A search first picks and holds an inquiry for the interface, then starts it from
 * the main queue, and each device found goes to the caller's handler wrapped in a result. A search
 * by static IP address runs on a global queue instead. The mutex guards the held inquiry and a
 * request counter, through which stop() or a newer search cancels one still waiting on the main
 * queue.
 */
#include "SDKInterface/QSIDeviceSearcher.h"

#include "SDKInterface/QSIExecutor.h"
#include "agent/QSMBluetoothDevice.h"
#include "agent/QSMNetworkDevice.h"
#include "agent/QSMStaticNetworkDevice.h"
#include "agent/QSMUSBDevice.h"

// The searcher has to be owned by a shared_ptr, because the searches call shared_from_this() to
// stay alive until their queued work has run.
std::shared_ptr<QSIDeviceSearcher> QSIDeviceSearcher::create() {
    return std::shared_ptr<QSIDeviceSearcher>(new QSIDeviceSearcher);
}

std::shared_ptr<QSMDeviceInquiry> QSIDeviceSearcher::inquiry() const {
    std::lock_guard<std::mutex> l(m_);
    return inquiry_;
}

void QSIDeviceSearcher::setInquiry(std::shared_ptr<QSMDeviceInquiry> inquiry) {
    // Declared outside the locked block so that the old inquiry is released after the mutex is
    // unlocked. Its destructor may do real work, and the mutex is not recursive, so a call back
    // into this searcher under the lock would deadlock.
    std::shared_ptr<QSMDeviceInquiry> previous;
    {
        std::lock_guard<std::mutex> l(m_);
        previous = std::move(inquiry_);
        inquiry_ = std::move(inquiry);
    }
    // A released Bluetooth inquiry stops itself.
}

// Returns whether the search should go on. For _Undefined it returns false, and searchDevice then
// ends without calling the handler.
bool QSIDeviceSearcher::selectInquiry(std::uint64_t interfaceNumber) {
    switch (interfaceNumber) {
        case ZDElementModelInterfaceNumberUSB:
            setInquiry(std::make_shared<QSMUSBDeviceInquiry>());
            return true;
        case ZDElementModelInterfaceNumberNetwork:
            setInquiry(QSMNetworkDeviceInquiry::create());
            return true;
        case ZDElementModelInterfaceNumberBluetooth:
            setInquiry(QSMBluetoothDeviceInquiry::create());
            return true;
        case ZDElementModelInterfaceNumber_Undefined:
            return false;
        default:
            return true;  // goes on with the inquiry already held
    }
}

void QSIDeviceSearcher::searchDevice(QSIDeviceSearcherHandler handler, std::uint64_t interfaceNumber) {
    try {
        if (!selectInquiry(interfaceNumber)) return;
        startOnMain(std::move(handler), std::nullopt);
    } catch (...) {
    }
}

void QSIDeviceSearcher::searchDevice(QSIDeviceSearcherHandler handler, std::uint64_t interfaceNumber,
                                     const std::string& identifyName) {
    try {
        if (!selectInquiry(interfaceNumber)) return;
        startOnMain(std::move(handler), identifyName);
    } catch (...) {
    }
}

void QSIDeviceSearcher::startOnMain(QSIDeviceSearcherHandler handler,
                                    std::optional<std::string> identifyName) {
    auto self = shared_from_this();
    std::uint64_t request;
    {
        std::lock_guard<std::mutex> l(m_);
        // Takes a number for this search. If it gets 1 and stop() raises the counter to 2 before
        // the main queue runs the block, the block sees 2 against 1 and returns.
        request = ++requests_;
    }
    QSIExecutor::postMain([self, request, handler = std::move(handler), identifyName = std::move(identifyName)] {
        // Stopped (or replaced by a newer search) before the main queue got
        // to it: the search never starts, so it neither reports nor keeps
        // the searcher alive through its handler.
        {
            std::lock_guard<std::mutex> l(self->m_);
            if (self->requests_ != request) return;
        }
        // Read when the block runs, through a pointer of its own, so replacing the held inquiry
        // during the search does not destroy this one. It is null when an unlisted interface
        // number came before any inquiry was held.
        auto inquiry = self->inquiry();
        if (!inquiry) return;
        // The report handler keeps the searcher and the caller's handler for
        // as long as the inquiry keeps it.
        QSMDeviceInquiryHandler report = [self, handler](std::shared_ptr<QSMDeviceConcrete> device,
                                                         std::uint64_t error) {
            auto result = self->createResult(std::move(device), error);
            if (handler) handler(result);
        };
        // Tests whether a name was given, not whether it has text: an empty name still starts the
        // search by name.
        if (identifyName)
            inquiry->searchDevice(*identifyName, report);
        else
            inquiry->searchIncrementally(report);
    });
}

void QSIDeviceSearcher::searchDeviceStaticIPAddress(QSIDeviceSearcherHandler handler,
                                                    const std::string& staticIPAddress) {
    try {
        // The probe keeps its own inquiry: a search started meanwhile on
        // this searcher replaces the held one, and the probe still reports.
        auto inquiry = std::make_shared<QSMStaticNetworkDeviceInquiry>();
        // Holding the probe here as well lets stop() reach it.
        setInquiry(inquiry);
        auto self = shared_from_this();
        QSIExecutor::postGlobal([self, inquiry, handler = std::move(handler), staticIPAddress] {
            inquiry->searchDeviceWithIPAddress(
                staticIPAddress, [self, handler](std::shared_ptr<QSMDeviceConcrete> d, std::uint64_t e) {
                    auto result = self->createResult(std::move(d), e);
                    if (handler) handler(result);
                });
        });
    } catch (...) {
    }
}

void QSIDeviceSearcher::stop() {
    {
        std::lock_guard<std::mutex> l(m_);
        // Cancels a search still queued; the call below stops an inquiry already held. It runs
        // without the lock, as inquiry() takes the same mutex itself.
        ++requests_;
    }
    if (auto i = inquiry()) i->stop();
}

std::shared_ptr<QSIDeviceSearcherResult> QSIDeviceSearcher::createResult(std::shared_ptr<QSIDevice> device,
                                                                         std::uint64_t error) {
    auto r = QSIDeviceSearcherResult::create();
    r->setDevice(std::move(device));
    // Codes 0 to 3 pass unchanged; a larger one, such as 4, is stored as 0.
    r->setError(error <= 3 ? error : 0);
    return r;
}

std::optional<nlohmann::json> QSIDeviceSearcher::dictionaryFromIdentifyName(
    const std::optional<std::string>& identifyName) {
    return QSMDeviceConcrete::dictionaryFromIdentifyName(identifyName);
}

// Gives null for a name that does not parse to an object, has no interface text or names an
// unknown interface, and also when anything throws.
std::shared_ptr<QSIDevice> QSIDeviceSearcher::deserialize(const std::optional<std::string>& identifyName) {
    try {
        auto d = dictionaryFromIdentifyName(identifyName);
        if (!d || !d->is_object()) return nullptr;
        auto kind = QSMDeviceConcrete::textMember(*d, ZDElementModelInterfaceKey);
        if (!kind) return nullptr;
        if (*kind == ZDElementModelInterfaceStringUSB)
            return QSMUSBDevice::usbDeviceWithIdentifyName(identifyName);
        if (*kind == ZDElementModelInterfaceStringNetwork) {
            // Static and searched network devices share one interface text, so the two extra keys
            // tell them apart. With only one of them present, the name is read as a plain network
            // device.
            if (d->contains(QSMStaticNetworkDeviceIPAddress) && d->contains(QSMStaticNetworkDeviceModelName))
                return QSMStaticNetworkDevice::staticNetworkDeviceWithIdentifyName(identifyName);
            return QSMNetworkDevice::networkDeviceWithIdentifyName(identifyName);
        }
        if (*kind == ZDElementModelInterfaceStringBluetooth)
            return QSMBluetoothDevice::bluetoothDeviceWithIdentifyName(identifyName);
    } catch (...) {
    }
    return nullptr;
}

namespace qsi {

std::unique_ptr<DeviceSeacher> DeviceSeacher::create() {
    return std::make_unique<DeviceSeacher>();
}

// The three overloads answer before they return, with an empty first argument and Error, whatever
// interface or name is asked for.
void DeviceSeacher::searchDevice(Handler& handler) {
    if (handler) handler({}, Error);
}
void DeviceSeacher::searchDevice(zd::element::ModelInterface::Number, Handler& handler) {
    if (handler) handler({}, Error);
}
void DeviceSeacher::searchDevice(const std::string&, Handler& handler) {
    if (handler) handler({}, Error);
}

}  // namespace qsi

const zd::Bimap<qsi::DeviceSeacher::SearchResult, QSIDeviceSearcherSearchResult>&
QSIDeviceSearcherSearchResultTransMap() {
    // Built once, on the first call, and shared by reference afterwards.
    static const zd::Bimap<qsi::DeviceSeacher::SearchResult, QSIDeviceSearcherSearchResult> trans_map{
        {qsi::DeviceSeacher::Success, 0}, {qsi::DeviceSeacher::Error, 1}};
    return trans_map;
}
