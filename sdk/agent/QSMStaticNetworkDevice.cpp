#include "agent/QSMStaticNetworkDevice.h"

#include "SDKInterface/QSISettings.h"
#include "agent/QSMDeviceId.h"
#include "agent/QSMMIBAgent.h"
#include "agent/QSMNetworkWrite.h"

QSMStaticNetworkDevice::QSMStaticNetworkDevice(std::string ipAddress, std::string modelNameString)
    : ipAddress_(std::move(ipAddress)), modelNameString_(std::move(modelNameString)) {}

QSMStaticNetworkDevice::~QSMStaticNetworkDevice() {
    close();
}

std::shared_ptr<QSMStaticNetworkDevice> QSMStaticNetworkDevice::staticNetworkDeviceWithIPAddress(
    std::string ipAddress, std::string modelNameString) {
    return std::make_shared<QSMStaticNetworkDevice>(std::move(ipAddress), std::move(modelNameString));
}

std::shared_ptr<QSMStaticNetworkDevice> QSMStaticNetworkDevice::staticNetworkDeviceWithIdentifyName(
    const std::optional<std::string>& identifyName) {
    auto d = dictionaryFromIdentifyName(identifyName);
    if (!d) return nullptr;
    auto ip = textMember(*d, QSMStaticNetworkDeviceIPAddress);
    auto model = textMember(*d, QSMStaticNetworkDeviceModelName);
    if (!ip || !model) return nullptr;
    return staticNetworkDeviceWithIPAddress(*ip, *model);
}

std::optional<std::string> QSMStaticNetworkDevice::getIPAddressWithIdentify(
    const std::optional<std::string>& identifyName) {
    auto d = dictionaryFromIdentifyName(identifyName);
    if (!d) return std::nullopt;
    return textMember(*d, QSMStaticNetworkDeviceIPAddress);
}

nlohmann::json QSMStaticNetworkDevice::identifyDictionary() const {
    return {{ZDElementModelInterfaceKey, ZDElementModelInterfaceStringNetwork},
            {QSMStaticNetworkDeviceModelName, modelNameString_},
            {QSMStaticNetworkDeviceIPAddress, ipAddress_}};
}

bool QSMStaticNetworkDevice::open() {
    return QSMNetworkOpen(ipAddress_);
}

QSMSocketWriteResult QSMStaticNetworkDevice::write(std::span<const std::uint8_t> data) {
    return QSMNetworkWrite(
        lock_, hasOpened_, [this] { return open(); }, data);
}

std::optional<QSMBytes> QSMStaticNetworkDevice::read(QSMSocketReadResult& result) {
    // Replies of network printers come over SNMP.
    result = QSMSocketReadResultNotConnected;
    return std::nullopt;
}

void QSMStaticNetworkDevice::prepareForJob() {
    QSMNetworkPrepareForJob(lock_, hasOpened_);
}

void QSMStaticNetworkDevice::close() {
    QSMNetworkClose(lock_, hasOpened_);
}

std::shared_ptr<QSMMIBInterface> QSMStaticNetworkDevice::mibInterface() {
    return QSMMIBAgent::mibAgentWithIPAddress(ipAddress_);
}

void QSMStaticNetworkDeviceInquiry::searchIncrementally(QSMDeviceInquiryHandler handler) {
    if (handler) handler(nullptr, 3);
}

void QSMStaticNetworkDeviceInquiry::searchDevice(const std::string& identifyName,
                                                 QSMDeviceInquiryHandler handler) {
    searchDeviceWithIPAddress(QSMStaticNetworkDevice::getIPAddressWithIdentify(identifyName),
                              std::move(handler));
}

void QSMStaticNetworkDeviceInquiry::searchDeviceWithIPAddress(const std::optional<std::string>& address,
                                                              QSMDeviceInquiryHandler handler) {
    std::shared_ptr<QSMStaticNetworkDevice> device;
    std::uint64_t status = 3;
    try {
        auto model = inquiryModelName(address);
        if (model) {
            if (ZDElementModelName::convertToNumber(*model) == ZDElementModelNameNumber_Undefined) {
                status = 2;
            } else if (address) {
                device = QSMStaticNetworkDevice::staticNetworkDeviceWithIPAddress(*address, *model);
                status = device ? 0 : 3;
            }
        }
    } catch (...) {
        device.reset();
        status = 3;
    }
    if (handler) handler(device, status);
}

std::optional<std::string> QSMStaticNetworkDeviceInquiry::inquiryModelName(
    const std::optional<std::string>& address) {
    auto id = inquiryIEEE1284DeviceID(address);
    if (!id) return std::nullopt;
    return getModelName(*id);
}

std::optional<std::string> QSMStaticNetworkDeviceInquiry::inquiryIEEE1284DeviceID(
    const std::optional<std::string>& address) {
    auto agent = QSMMIBAgent::mibAgentWithIPAddress(address);
    std::optional<nlohmann::json> info;
    auto r = agent->query(address, QSMStaticNetworkDevice1284OID, kSnmpTypeOctetString, TVSNMPManagerAddBytes,
                          info, QSISettings::current().staticProbeTimeout);
    if (r != QSMMIBInterfaceResultSuccess || !info || !info->contains(QSMStaticNetworkDevice1284OID))
        return std::nullopt;
    const auto& v = (*info)[QSMStaticNetworkDevice1284OID];
    if (!v.is_binary()) return std::nullopt;
    std::string text;
    for (std::uint8_t b : v.get_binary()) {
        if (b == 0) break;
        if (b > 127) return std::nullopt;
        text.push_back(static_cast<char>(b));
    }
    return text;
}

std::optional<std::string> QSMStaticNetworkDeviceInquiry::getModelName(const std::string& deviceId) {
    for (const std::string& piece : QSMDeviceIdPieces(deviceId)) {
        std::size_t colon = piece.find(':');
        if (colon != std::string::npos && piece.find(':', colon + 1) == std::string::npos &&
            piece.substr(0, colon) == "MDL")
            return piece.substr(colon + 1);
    }
    return std::nullopt;
}
