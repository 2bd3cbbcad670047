#include "SDKInterface/QSIDeviceMock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <filesystem>

#include "SDKInterface/QSIPrintSettings.h"
#include "SDKInterface/QSISettings.h"
#include "agent/QSMDeviceWrapper.h"
#include "agent/QSMPrintSettingsToOldCommon.h"
#include "common/PaperBuilder.h"
#include "common/PrinterSpecBuilder.h"

namespace {

constexpr std::uint8_t kInitialStatus[32] = {0x80, 0x20, 0x42, 0,    0, 0x30, 0x04, 0, 0, 0, 0x3E,
                                             0x0A, 0,    0,    0x15, 0, 0,    0,    0, 0, 0, 0,
                                             0,    0,    0,    0x01, 0, 0,    0,    0, 0, 0};
constexpr std::size_t kMediaWidthByte = 10, kMediaTypeByte = 11, kMediaLengthByte = 17;
constexpr std::size_t kStatusTypeByte = 18, kPhaseTypeByte = 19;
constexpr std::uint8_t kPrintingCompleted = 0x01, kPhaseChange = 0x06, kPhaseReceiving = 0x00;
// "Print" (more pages follow) and "print with feeding" (the last page). The
// common library sends each page in one write that ends with one of them.
constexpr std::uint8_t kPrintCommand = 0x0C, kPrintWithFeedCommand = 0x1A;

// The simulated time a transfer of `bytes` takes at `kbps`, in the order of
// operations the mock has always used.
void simulateTransfer(std::size_t bytes, double kbps) {
    if (kbps == 0) return;
    const double micros = std::trunc(static_cast<double>(bytes) * 8 / 1000 * 1000000 / kbps);
    if (micros > 0) QSIClock::current()->sleepFor(micros / 1e6);
}

bool writeAll(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// One folder per process, made by mkdtemp (mode 0700), so no other user can
// plant or read the output files and no path can point elsewhere. Its name is
// the process's own, so nothing would ever reuse it: it goes with the process.
struct OutputFolder {
    std::string path;
    pid_t owner = ::getpid();

    OutputFolder() {
        std::error_code ec;
        auto base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string t = (base / "VandrelMock.XXXXXX").string();
        if (::mkdtemp(t.data())) path = std::move(t);
    }
    // A child forked without exec that exits normally leaves its parent's
    // folder alone.
    ~OutputFolder() {
        std::error_code ec;
        if (!path.empty() && ::getpid() == owner) std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

std::shared_ptr<QSMDeviceConcreteMock> QSIDeviceMock::createWithIdentifier(
    const std::optional<std::string>& identifier) {
    return QSMDeviceConcreteMock::initPrivateWithIdentifier(identifier);
}

std::string QSMDeviceConcreteMock::outputFolder() {
    static const OutputFolder folder;
    return folder.path;
}

bool QSMDeviceConcreteMock::isPlainFileNamePart(const std::string& text) {
    return text.find('/') == std::string::npos && text.find('\0') == std::string::npos &&
           text.find("..") == std::string::npos;
}

std::string QSMDeviceConcreteMock::filepathFor(const std::optional<std::string>& identifier) {
    // A missing identifier reads as the platform's text for no object.
    const std::string name = identifier.value_or("(null)");
    const std::string folder = outputFolder();
    if (folder.empty() || !isPlainFileNamePart(name)) return std::string();
    return folder + "/" + name + kOutputSuffix;
}

std::shared_ptr<QSMDeviceConcreteMock> QSMDeviceConcreteMock::initPrivateWithIdentifier(
    const std::optional<std::string>& identifier) {
    auto d = std::shared_ptr<QSMDeviceConcreteMock>(new QSMDeviceConcreteMock);
    d->identifier_ = identifier;
    const std::string path = filepathFor(identifier);
    if (!path.empty()) {
        ::unlink(path.c_str());
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    }
    return d;
}

std::string QSMDeviceConcreteMock::filepath() const {
    std::lock_guard<std::recursive_mutex> l(m_);
    return filepathFor(identifier_);
}

QSMSocketWriteResult QSMDeviceConcreteMock::write(std::span<const std::uint8_t> data) {
    // Only a file that exists is appended to; a failure still reports success.
    const std::string path = filepath();
    if (!path.empty()) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            if (writeAll(fd, data.data(), data.size())) ::fsync(fd);
            ::close(fd);
        }
    }
    if (!data.empty() && (data.back() == kPrintCommand || data.back() == kPrintWithFeedCommand)) {
        std::lock_guard<std::recursive_mutex> l(m_);
        pageReplies_ = {kPrintingCompleted, kPhaseChange};
    }
    simulateTransfer(data.size(), writeSpeedKbps());
    return QSMSocketWriteResultSuccess;
}

std::optional<QSMBytes> QSMDeviceConcreteMock::read(QSMSocketReadResult& result) {
    QSMBytes reply;
    {
        std::lock_guard<std::recursive_mutex> l(m_);
        reply = statusLocked();
        // Without these replies the status loop never sees the page end and
        // fails the print. Only the status and phase type differ from the
        // current reply, so model, medium and set bytes still show.
        if (!pageReplies_.empty() && reply.size() > kPhaseTypeByte) {
            reply[kStatusTypeByte] = pageReplies_.front();
            if (pageReplies_.front() == kPhaseChange) reply[kPhaseTypeByte] = kPhaseReceiving;
        }
        if (!pageReplies_.empty()) pageReplies_.erase(pageReplies_.begin());
    }
    simulateTransfer(reply.size(), readSpeedKbps());
    result = QSMSocketReadResultSuccess;
    return reply;
}

std::shared_ptr<QSMMIBInterface> QSMDeviceConcreteMock::mibInterface() {
    auto self = std::static_pointer_cast<QSMDeviceConcreteMock>(shared_from_this());
    return std::shared_ptr<QSMMIBInterface>(self, static_cast<QSMMIBInterface*>(self.get()));
}

QSMMIBInterfaceResult QSMDeviceConcreteMock::communicate(const std::string&, std::optional<QSMBytes>& out) {
    out = statusBytes();
    return QSMMIBInterfaceResultSuccess;
}

QSMBytes& QSMDeviceConcreteMock::statusLocked() {
    if (!statusBytes_) statusBytes_ = statusBytesInitialValue();
    return *statusBytes_;
}

QSMBytes QSMDeviceConcreteMock::statusBytes() {
    std::lock_guard<std::recursive_mutex> l(m_);
    return statusLocked();
}

void QSMDeviceConcreteMock::setStatusBytes(QSMBytes bytes) {
    std::lock_guard<std::recursive_mutex> l(m_);
    statusBytes_ = std::move(bytes);
}

QSMBytes QSMDeviceConcreteMock::statusBytesInitialValue() {
    QSMBytes b(std::begin(kInitialStatus), std::end(kInitialStatus));
    auto self = shared_from_this();
    qsm::PrintSettingsToOldCommon converter(std::make_shared<qsm::DeviceWrapper>(self));
    PrinterSpec spec;
    PrinterSpecBuilder().getPrinterSpec(spec, converter.model());
    b[3] = spec.statusSeriesCode;
    b[4] = spec.statusModelCode;
    return b;
}

void QSMDeviceConcreteMock::setStatusByteToIndex(std::uint64_t index, std::uint8_t byte) {
    std::lock_guard<std::recursive_mutex> l(m_);
    auto& s = statusLocked();
    if (index < s.size() && index < 32) s[index] = byte;
}

void QSMDeviceConcreteMock::setMedia(std::uint64_t mediaNumber) {
    std::uint8_t width = 0, length = 0, type = 0;
    // Only a media size names a medium: the settings conversion reads any
    // number past them as _Undefined, whose media id is a real label's.
    if (mediaNumber < ZDElementMediaSizeNumber_Undefined) {
        auto settings = qsi::PrintSettings::generateDefault(
            static_cast<zd::element::ModelName::Number>(static_cast<std::uint32_t>(modelNumber())));
        settings.set(zd::element_set::PrintSettings::MediaSize, static_cast<double>(mediaNumber));
        qsm::PrintSettingsToOldCommon converter(std::make_shared<qsm::DeviceWrapper>(shared_from_this()),
                                                settings);
        const RasterPrintOption option = converter.convert();
        PrinterSpec spec;
        PrinterSpecBuilder().getPrinterSpec(spec, converter.model());
        PaperMap papers;
        PaperBuilder().createPaperList(spec, option, papers);
        auto it = papers.find(option.paper_id);
        if (it != papers.end()) {
            width = it->second.statusWidth_mm;
            length = it->second.statusLength_mm;
            type = static_cast<std::uint8_t>(it->second.mediaType);
        }
    }
    std::lock_guard<std::recursive_mutex> l(m_);
    auto& s = statusLocked();
    if (s.size() < 32) return;  // a caller's shorter reply has no medium bytes
    s[kMediaWidthByte] = width;
    s[kMediaLengthByte] = length;
    s[kMediaTypeByte] = type;
}

std::optional<std::string> QSMDeviceConcreteMock::identifier() const {
    std::lock_guard<std::recursive_mutex> l(m_);
    return identifier_;
}
void QSMDeviceConcreteMock::setLogIdentifier(const std::optional<std::string>& identifier) {
    std::lock_guard<std::recursive_mutex> l(m_);
    identifier_ = identifier;
}
std::uint64_t QSMDeviceConcreteMock::modelNumber() const {
    std::lock_guard<std::recursive_mutex> l(m_);
    return modelNumber_;
}
void QSMDeviceConcreteMock::setModelNumber(std::uint64_t n) {
    std::lock_guard<std::recursive_mutex> l(m_);
    modelNumber_ = n;
}
std::uint64_t QSMDeviceConcreteMock::interfaceNumber() const {
    std::lock_guard<std::recursive_mutex> l(m_);
    return interfaceNumber_;
}
void QSMDeviceConcreteMock::setInterfaceNumber(std::uint64_t n) {
    std::lock_guard<std::recursive_mutex> l(m_);
    interfaceNumber_ = n;
}
double QSMDeviceConcreteMock::writeSpeedKbps() const {
    std::lock_guard<std::recursive_mutex> l(m_);
    return writeSpeedKbps_;
}
void QSMDeviceConcreteMock::setWriteSpeedKbps(double kbps) {
    std::lock_guard<std::recursive_mutex> l(m_);
    writeSpeedKbps_ = kbps;
}
double QSMDeviceConcreteMock::readSpeedKbps() const {
    std::lock_guard<std::recursive_mutex> l(m_);
    return readSpeedKbps_;
}
void QSMDeviceConcreteMock::setReadSpeedKbps(double kbps) {
    std::lock_guard<std::recursive_mutex> l(m_);
    readSpeedKbps_ = kbps;
}
