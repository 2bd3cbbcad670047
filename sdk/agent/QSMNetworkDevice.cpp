#include "agent/QSMNetworkDevice.h"

#include "SDKInterface/QSIExecutor.h"
#include "SDKInterface/QSISettings.h"
#include "Utility/TVCppBridgeString.h"
#include "agent/QSMMIBAgent.h"
#include "agent/QSMNetworkWrite.h"

QSMNetworkDevice::QSMNetworkDevice(QSMNetService service, std::string uuid)
    : service_(std::move(service)), uuid_(std::move(uuid)) {}

QSMNetworkDevice::~QSMNetworkDevice() {
    close();
}

std::shared_ptr<QSMNetworkDevice> QSMNetworkDevice::networkDeviceWithNetService(QSMNetService service,
                                                                                std::string uuid) {
    return std::make_shared<QSMNetworkDevice>(std::move(service), std::move(uuid));
}

std::shared_ptr<QSMNetworkDevice> QSMNetworkDevice::networkDeviceWithIdentifyName(
    const std::optional<std::string>& identifyName) {
    auto d = dictionaryFromIdentifyName(identifyName);
    if (!d) return nullptr;
    auto domain = textMember(*d, "Service Domain");
    auto type = textMember(*d, "Service Type");
    auto name = textMember(*d, "Service Name");
    auto uuid = textMember(*d, "Service UUID");
    if (!domain || !type || !name || !uuid) return nullptr;
    QSMNetService s;
    s.domain = *domain;
    s.type = *type;
    s.name = *name;
    return networkDeviceWithNetService(std::move(s), *uuid);
}

QSMNetService QSMNetworkDevice::netService() const {
    std::lock_guard<std::mutex> l(serviceLock_);
    return service_;
}

nlohmann::json QSMNetworkDevice::identifyDictionary() const {
    QSMNetService s = netService();
    return {{ZDElementModelInterfaceKey, ZDElementModelInterfaceStringNetwork},
            {"Service Domain", s.domain},
            {"Service Type", s.type},
            {"Service Name", s.name},
            {"Service UUID", uuid_}};
}

bool QSMNetworkDevice::shouldResolve() const {
    std::lock_guard<std::mutex> l(serviceLock_);
    return !service_.hostName;
}

bool QSMNetworkDeviceResolver::completed() const {
    std::lock_guard<std::mutex> l(m_);
    return completed_;
}

void QSMNetworkDeviceResolver::netServiceDidResolveAddress(const QSMNetService& resolved) {
    std::lock_guard<std::mutex> l(m_);
    completed_ = true;
    resolved_ = resolved;
    cv_.notify_all();
}

void QSMNetworkDeviceResolver::netServiceDidNotResolve() {
    std::lock_guard<std::mutex> l(m_);
    completed_ = true;
    cv_.notify_all();
}

bool QSMNetworkDeviceResolver::resolve(QSMNetService& service, double timeout) {
    {
        std::lock_guard<std::mutex> l(m_);
        completed_ = false;
        resolved_.reset();
    }
    auto discovery = QSMServiceDiscovery::current();
    if (!discovery) return false;
    std::weak_ptr<QSMNetworkDeviceResolver> weak = weak_from_this();
    auto op = discovery->resolve(
        service, timeout,
        [weak](const QSMNetService& s) {
            if (auto self = weak.lock()) self->netServiceDidResolveAddress(s);
        },
        [weak] {
            if (auto self = weak.lock()) self->netServiceDidNotResolve();
        });
    auto clock = QSIClock::current();
    const double step = QSISettings::current().waitStep;
    double elapsed = 0;
    while (!completed()) {
        if (elapsed >= timeout) break;
        clock->sleepFor(step);
        elapsed += step;
    }
    op.reset();
    std::lock_guard<std::mutex> l(m_);
    if (resolved_) {
        service.hostName = resolved_->hostName;
        service.addresses = resolved_->addresses;
        service.port = resolved_->port;
        service.txt = resolved_->txt;
    }
    return completed_;
}

bool QSMNetworkDevice::resolve() {
    QSMNetService service = netService();
    const bool completed =
        QSMNetworkDeviceResolver::create()->resolve(service, QSISettings::current().resolveTimeout);
    std::lock_guard<std::mutex> s(serviceLock_);
    service_.hostName = service.hostName;
    service_.addresses = service.addresses;
    service_.port = service.port;
    service_.txt = service.txt;
    return completed;
}

bool QSMNetworkDevice::open() {
    if (shouldResolve() && !resolve()) return false;
    QSMNetService s = netService();
    // The host to connect to: the resolved IPv4 address (the one SNMP uses
    // too), else the first address, else the host name.
    std::string host = QSMNetServiceUtility::getIPv4String(s).value_or(
        s.addresses.empty() ? s.hostName.value_or(std::string()) : s.addresses.front());
    return QSMNetworkOpen(host);
}

QSMSocketWriteResult QSMNetworkDevice::write(std::span<const std::uint8_t> data) {
    return QSMNetworkWrite(
        lock_, hasOpened_, [this] { return open(); }, data);
}

std::optional<QSMBytes> QSMNetworkDevice::read(QSMSocketReadResult& result) {
    result = QSMSocketReadResultNotConnected;
    return std::nullopt;
}

void QSMNetworkDevice::prepareForJob() {
    QSMNetworkPrepareForJob(lock_, hasOpened_);
}

void QSMNetworkDevice::close() {
    QSMNetworkClose(lock_, hasOpened_);
}

std::shared_ptr<QSMMIBInterface> QSMNetworkDevice::mibInterface() {
    if (shouldResolve() && !resolve()) return nullptr;
    return QSMMIBAgent::mibAgentWithIPAddress(QSMNetServiceUtility::getIPv4String(netService()));
}

QSMNetworkDeviceInquiry::~QSMNetworkDeviceInquiry() {
    std::lock_guard<std::recursive_mutex> l(lock_);
    browser_.reset();
    resolvingServices_.clear();
}

bool QSMNetworkDeviceInquiry::checkIsTargetService(const QSMNetService& service) {
    return ZDElementModelName::convertToNumber(QSMNetServiceUtility::getModelName(service)) !=
           ZDElementModelNameNumber_Undefined;
}

std::optional<std::string> QSMNetworkDeviceInquiry::retrieveUUID(const QSMNetService& service) {
    auto it = service.txt.find("UUID");
    if (it == service.txt.end()) return std::string();
    std::string text(it->second.begin(), it->second.end());
    if (!wrap_util::isValidUtf8(text)) return std::nullopt;
    return text;
}

void QSMNetworkDeviceInquiry::searchIncrementally(QSMDeviceInquiryHandler handler) {
    startSearch(std::nullopt, std::move(handler));
}

void QSMNetworkDeviceInquiry::searchDevice(const std::string& identifyName, QSMDeviceInquiryHandler handler) {
    startSearch(identifyName, std::move(handler));
}

void QSMNetworkDeviceInquiry::startSearch(std::optional<std::string> identifyName,
                                          QSMDeviceInquiryHandler handler) {
    std::lock_guard<std::recursive_mutex> l(lock_);
    searchedIdentifyName_ = std::move(identifyName);
    handler_ = std::move(handler);
    resolvingServices_.clear();
    userCancelled_ = false;
    pendingResolutions_ = 0;
    ++generation_;
    auto discovery = QSMServiceDiscovery::current();
    if (!discovery) {
        handleSearchError(inquiryErrorWithErrorDict(-1));
        return;
    }
    std::weak_ptr<QSMNetworkDeviceInquiry> weak = weak_from_this();
    const std::uint64_t generation = generation_;
    // The discovery layer calls back on a thread of its own; the inquiry's
    // work and its reports move to the main queue. The callbacks hold the
    // inquiry weakly: releasing it stops the search.
    browser_ = discovery->browse(
        "_pdl-datastream._tcp.", "local.",
        [weak, generation](const QSMNetService& s) {
            QSIExecutor::postMain([weak, generation, s] {
                if (auto self = weak.lock()) {
                    std::lock_guard<std::recursive_mutex> l(self->lock_);
                    if (self->generation_ == generation && !self->userCancelled_) self->didFindService(s);
                }
            });
        },
        [weak, generation](int error) {
            QSIExecutor::postMain([weak, generation, error] {
                if (auto self = weak.lock()) {
                    std::lock_guard<std::recursive_mutex> l(self->lock_);
                    if (self->generation_ == generation)
                        self->handleSearchError(inquiryErrorWithErrorDict(error));
                }
            });
        });
}

void QSMNetworkDeviceInquiry::didFindService(const QSMNetService& service) {
    if (!checkIsTargetService(service)) return;
    auto discovery = QSMServiceDiscovery::current();
    if (!discovery) return;
    std::weak_ptr<QSMNetworkDeviceInquiry> weak = weak_from_this();
    const std::uint64_t generation = generation_;
    ++pendingResolutions_;
    resolvingServices_.push_back(discovery->resolve(
        service, QSISettings::current().resolveTimeout,
        [weak, generation](const QSMNetService& s) {
            QSIExecutor::postMain([weak, generation, s] {
                if (auto self = weak.lock()) {
                    std::lock_guard<std::recursive_mutex> l(self->lock_);
                    if (self->generation_ != generation) return;
                    self->didResolve(s);
                    self->resolutionEnded();
                }
            });
        },
        [weak, generation] {
            QSIExecutor::postMain([weak, generation] {
                if (auto self = weak.lock()) {
                    std::lock_guard<std::recursive_mutex> l(self->lock_);
                    if (self->generation_ == generation) self->resolutionEnded();
                }
            });
        }));
}

void QSMNetworkDeviceInquiry::resolutionEnded() {
    if (pendingResolutions_ > 0) --pendingResolutions_;
    if (userCancelled_ && pendingResolutions_ == 0) handler_ = nullptr;
}

std::shared_ptr<QSMNetworkDevice> QSMNetworkDeviceInquiry::createQSMDevice(const QSMNetService& service) {
    auto uuid = retrieveUUID(service);
    if (!uuid) return nullptr;
    return QSMNetworkDevice::networkDeviceWithNetService(service, *uuid);
}

std::uint64_t QSMNetworkDeviceInquiry::inquiryErrorWithErrorDict(int) {
    return 3;
}

void QSMNetworkDeviceInquiry::didResolve(const QSMNetService& service) {
    auto device = createQSMDevice(service);
    // A resolved service for which no device can be made reports nothing.
    if (!device) return;
    if (searchedIdentifyName_ && !QSMNetworkDevice::check(device->identifyName(), searchedIdentifyName_))
        return;
    if (handler_) handler_(device, 0);
}

void QSMNetworkDeviceInquiry::handleSearchError(std::uint64_t status) {
    if (handler_) handler_(nullptr, status);
}

void QSMNetworkDeviceInquiry::stop() {
    std::lock_guard<std::recursive_mutex> l(lock_);
    userCancelled_ = true;
    // Resolutions already started go on and are still reported.
    browser_.reset();
    if (pendingResolutions_ == 0) handler_ = nullptr;
}
