/*
 * Tests finding USB printers and exchanging data with them, on a fake USB layer installed in place
 * of the real one. The fake holds a list of printers that a test can fill, unplug and plug in
 * again, and the channels it opens move bytes to and from those printers. The fixture installs a
 * new fake before a test and takes it away afterwards, and its search helper gathers the devices
 * found. The first test needs no fake: it feeds raw descriptor bytes straight to the parsers.
 */
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "SdkTestSettings.h"
#include "SDKInterface/QSIDeviceSearcher.h"
#include "agent/QSMUSBDevice.h"

namespace {

// Builds a reply with a two-byte length, high byte first, followed by the text. The length counts
// its own two bytes, so "MDL:X;" with 6 characters gets 00 08. A lengthField of zero or more
// replaces it, to make replies whose length does not match the text.
std::vector<std::uint8_t> deviceIdReply(const std::string& text, int lengthField = -1) {
    int n = lengthField >= 0 ? lengthField : static_cast<int>(text.size() + 2);
    std::vector<std::uint8_t> r(2 + text.size());
    r[0] = static_cast<std::uint8_t>(n >> 8);
    r[1] = static_cast<std::uint8_t>(n & 0xFF);
    std::copy(text.begin(), text.end(), r.begin() + 2);
    return r;
}

// Builds a USB string descriptor: total length in bytes, type 3, then UTF-16 with the low byte
// first, so "A" becomes 04 03 41 00. The length has to fit one byte, which allows at most 126 code
// units.
std::vector<std::uint8_t> stringDescriptor(const std::u16string& s) {
    std::vector<std::uint8_t> d{static_cast<std::uint8_t>(2 + 2 * s.size()), 3};
    for (char16_t c : s) {
        d.push_back(static_cast<std::uint8_t>(c & 0xFF));
        d.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return d;
}

// A USB layer with printers on it: what umockdev cannot replay of a printer
// (class requests, bulk pipes, removal during a transfer).
class FakeUsb : public QSMUSBBackend {
public:
    struct Printer {
        Candidate candidate;
        // What was written is joined into one run of bytes, whereas bulkIn keeps replies apart,
        // and one read takes one whole reply.
        std::vector<std::uint8_t> bulkOut;
        std::vector<std::vector<std::uint8_t>> bulkIn;
        bool removed = false;
        int plugs = 0;  // a channel opened before the printer was plugged in again is dead
    };
    // Guards the list and the printers' state, since transfers may come from another thread than
    // the test.
    std::mutex m;
    std::vector<std::shared_ptr<Printer>> printers;
    // Counts successful opens only, so a test can tell a reused channel from a new one.
    int opens = 0;

    std::vector<Candidate> list() override {
        std::lock_guard<std::mutex> l(m);
        std::vector<Candidate> out;
        for (auto& p : printers)
            if (!p->removed) out.push_back(p->candidate);
        return out;
    }

    class FakeChannel : public Channel {
    public:
        // Remembers the plug count at the time of opening. It is read through p_, as p has been
        // moved from by then, so p_ must stay declared before plug_.
        FakeChannel(FakeUsb* usb, std::shared_ptr<Printer> p)
            : usb_(usb), p_(std::move(p)), plug_(p_->plugs) {}
        QSMIOKitIOResult bulkWrite(std::span<const std::uint8_t> data) override {
            std::lock_guard<std::mutex> l(usb_->m);
            // A channel opened before a replugging stays dead even though the printer is back,
            // because its plug count no longer matches.
            if (p_->removed || p_->plugs != plug_) return QSMIOKitIOResultError;
            p_->bulkOut.insert(p_->bulkOut.end(), data.begin(), data.end());
            return QSMIOKitIOResultSuccess;
        }
        // The timeout is ignored and the call returns at once. An empty queue gives success with
        // no bytes; an error is kept for a dead channel.
        QSMIOKitIOResult bulkRead(std::vector<std::uint8_t>& out, double) override {
            std::lock_guard<std::mutex> l(usb_->m);
            if (p_->removed || p_->plugs != plug_) return QSMIOKitIOResultError;
            out.clear();
            if (!p_->bulkIn.empty()) {
                out = p_->bulkIn.front();
                p_->bulkIn.erase(p_->bulkIn.begin());
            }
            return QSMIOKitIOResultSuccess;
        }

    private:
        FakeUsb* usb_;
        std::shared_ptr<Printer> p_;
        int plug_;
    };

    // Matches by vendor id alone and takes the first printer still plugged in, so tests that
    // transfer data add just one. With no match it returns null and counts nothing.
    std::unique_ptr<Channel> open(const QSMIOKitUSBInfo& info) override {
        std::lock_guard<std::mutex> l(m);
        for (auto& p : printers) {
            if (p->removed || p->candidate.vendorId != info.vendorId) continue;
            ++opens;
            return std::make_unique<FakeChannel>(this, p);
        }
        return nullptr;
    }

    // Returns the shared printer, so a test can still change it after adding it: drop its serial,
    // queue replies or unplug it.
    std::shared_ptr<Printer> add(std::uint16_t vendor, const std::string& id, const std::u16string& serial) {
        auto p = std::make_shared<Printer>();
        p->candidate.vendorId = vendor;
        p->candidate.productId = 0x2042;
        p->candidate.deviceIdReply = deviceIdReply(id);
        p->candidate.serialDescriptor = stringDescriptor(serial);
        std::lock_guard<std::mutex> l(m);
        printers.push_back(p);
        return p;
    }
};

class Usb : public ::testing::Test {
protected:
    sdktest::SettingsGuard guard;
    std::shared_ptr<FakeUsb> usb = std::make_shared<FakeUsb>();
    void SetUp() override { QSMUSBBackend::install(usb); }
    void TearDown() override { QSMUSBBackend::install(nullptr); }

    std::vector<std::pair<std::shared_ptr<QSMDeviceConcrete>, std::uint64_t>> search() {
        std::vector<std::pair<std::shared_ptr<QSMDeviceConcrete>, std::uint64_t>> found;
        // The callback fills a local vector by reference, which relies on the inquiry reporting
        // before it returns.
        QSMUSBDeviceInquiry().searchIncrementally(
            [&](std::shared_ptr<QSMDeviceConcrete> d, std::uint64_t e) { found.emplace_back(d, e); });
        return found;
    }
};

}  // namespace

TEST(UsbDescriptors, DeviceIdAndStringDescriptors) {
    std::string longText(300, 'A');
    // The field claims 512 bytes and 300 characters are there, yet 254 are kept.
    auto reply = deviceIdReply(longText, 0x0200);
    auto text = QSMIOKitManager::get1284String(reply);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), 254u);
    // The field claims 255, but the result stops at the 12 characters really present.
    EXPECT_EQ(QSMIOKitManager::get1284String(deviceIdReply("MDL:HV-2100;", 255))->size(), 12u);
    // The explicit size of 11 keeps the zero byte inside the string. The text ends at that zero,
    // and what follows is dropped.
    EXPECT_EQ(QSMIOKitManager::get1284String(deviceIdReply(std::string("MDL:X;\0junk", 11))), "MDL:X;");
    // FF FE is not valid UTF-8, so there is no result instead of a damaged one. On the next line a
    // single byte is too short even for the length field.
    EXPECT_FALSE(QSMIOKitManager::get1284String(deviceIdReply("\xFF\xFE")));
    EXPECT_FALSE(QSMIOKitManager::get1284String(std::vector<std::uint8_t>{0x00}));

    // The result is UTF-8: U+00E9 becomes the two bytes C3 A9.
    EXPECT_EQ(QSMIOKitManager::createStringFromStringDescriptor(stringDescriptor(u"A1\u00E9")), "A1\xC3\xA9");
    // A length of 0 does not even cover the header, and on the next line type 2 is not a string
    // descriptor. Both give no result.
    EXPECT_FALSE(QSMIOKitManager::createStringFromStringDescriptor(std::vector<std::uint8_t>{0, 3}));
    EXPECT_FALSE(QSMIOKitManager::createStringFromStringDescriptor(std::vector<std::uint8_t>{4, 2, 'a', 0}));
    // A length byte past the bytes really there is cut to them.
    EXPECT_EQ(QSMIOKitManager::createStringFromStringDescriptor(std::vector<std::uint8_t>{200, 3, 'x', 0}),
              "x");

    // The semicolon at the end closes the fourth field and does not add an empty fifth.
    auto fields = QSMUSBDevice::parseDeviceId("MFG:X;CMD:Y;MDL:HV-2100;CLS:PRINTER;");
    EXPECT_EQ(fields["MDL"], "HV-2100");
    EXPECT_EQ(fields.size(), 4u);
}

TEST_F(Usb, NoDeviceGivesNoReport) {
    EXPECT_TRUE(search().empty());
}

TEST_F(Usb, APrinterIsFoundOnceWithItsFiveIdentityKeys) {
    usb->add(0x1234, "MFG:X;CMD:Y;MDL:HV-2100;CLS:PRINTER;", u"SN0001");
    usb->add(0x1234, "MFG:X;CMD:Y;MDL:FY-112;CLS:PRINTER;", u"SN0002");  // not a supported model
    auto noSerial = usb->add(0x1234, "MFG:X;CMD:Y;MDL:HV-2100;", u"SN0003");
    // This model is supported, but without a serial number the printer is passed over, which
    // leaves one of the three.
    noSerial->candidate.serialDescriptor.reset();
    auto found = search();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].second, 0u);
    auto id = nlohmann::json::parse(found[0].first->identifyName());
    std::set<std::string> keys;
    for (auto it = id.begin(); it != id.end(); ++it) keys.insert(it.key());
    EXPECT_EQ(keys, (std::set<std::string>{"ModelInterface", "Vendor ID", "Product ID", "Device 1284 ID",
                                           "Serial Number"}));
    EXPECT_EQ(id["Serial Number"], "SN0001");
    EXPECT_EQ(found[0].first->modelName(), 1u);

    // The search goes by the vendor id in the settings: the printers are still there with 0x1234,
    // but none matches 0x4321.
    QSISettings::update([](QSISettings& s) { s.usbVendorId = 0x4321; });
    EXPECT_TRUE(search().empty());
}

TEST_F(Usb, TheSearcherReportsEachPrinterOnTheMainQueueAndNoEnd) {
    usb->add(0x1234, "MFG:X;CMD:Y;MDL:HV-2100;CLS:PRINTER;", u"A");
    usb->add(0x1234, "MFG:X;CMD:Y;MDL:HV-2120NWB;CLS:PRINTER;", u"B");
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::uint64_t> errors;
    std::atomic<bool> onMain{true};
    std::thread::id mainThread;
    // Stands in for the main queue by running each task on a thread of its own and joining it. The
    // thread id is noted anew for each task, because it differs from one to the next.
    QSIExecutor::installMainQueue([&](QSIExecutor::Task task) {
        std::thread([&, task] {
            {
                // The lock is released before the task runs, because the report handler takes the
                // same mutex and would otherwise deadlock.
                std::lock_guard<std::mutex> l(m);
                mainThread = std::this_thread::get_id();
            }
            task();
        }).join();
    });
    auto searcher = QSIDeviceSearcher::create();
    searcher->searchDevice(
        [&](std::shared_ptr<QSIDeviceSearcherResult> r) {
            std::lock_guard<std::mutex> l(m);
            if (std::this_thread::get_id() != mainThread) onMain = false;
            errors.push_back(r->error());
            cv.notify_all();
        },
        0);
    std::unique_lock<std::mutex> l(m);
    EXPECT_TRUE(cv.wait_for(l, std::chrono::seconds(5), [&] { return errors.size() >= 2; }));
    // Waits a little longer after the two printers, to catch a third report such as one that marks
    // the end of the search.
    EXPECT_FALSE(cv.wait_for(l, std::chrono::milliseconds(30), [&] { return errors.size() > 2; }));
    EXPECT_EQ(errors, (std::vector<std::uint64_t>{0, 0}));
    EXPECT_TRUE(onMain);
}

TEST_F(Usb, WritesReachBulkOutAndRemovalMidWriteIsAnError) {
    auto printer = usb->add(0x1234, "MFG:X;CMD:Y;MDL:HV-2100;CLS:PRINTER;", u"SN9");
    auto found = search();
    ASSERT_EQ(found.size(), 1u);
    auto device = found[0].first;
    std::vector<std::uint8_t> job{0x1B, 0x69, 0x53};
    EXPECT_EQ(device->write(job), QSMSocketWriteResultSuccess);
    EXPECT_EQ(printer->bulkOut, job);

    printer->bulkIn.push_back(std::vector<std::uint8_t>(32, 0x80));
    QSMSocketReadResult result;
    auto reply = device->read(result);
    EXPECT_EQ(result, QSMSocketReadResultSuccess);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->size(), 32u);
    // With nothing queued the channel reports success and no bytes, which the device turns into a
    // timeout, not an error.
    EXPECT_FALSE(device->read(result));
    EXPECT_EQ(result, QSMSocketReadResultTimeout);

    printer->removed = true;
    EXPECT_EQ(device->write(job), QSMSocketWriteResultError);
    // The write and both reads shared one channel. The write after the removal added no successful
    // open.
    EXPECT_EQ(usb->opens, 1);

    // Rebuilt from its identity while unplugged, then plugged in again.
    auto rebuilt = QSIDeviceSearcher::deserialize(device->identifyName());
    auto concrete = std::dynamic_pointer_cast<QSMDeviceConcrete>(rebuilt);
    ASSERT_TRUE(concrete);
    // This device never had a channel, so the result is NotConnected, whereas the device above
    // lost an open one and got Error.
    EXPECT_EQ(concrete->write(job), QSMSocketWriteResultNotConnected);
    EXPECT_FALSE(concrete->read(result));
    EXPECT_EQ(result, QSMSocketReadResultError);
    printer->removed = false;
    // Raising the count along with the return makes the channel opened earlier unusable, as after
    // a real replugging.
    ++printer->plugs;
    EXPECT_EQ(concrete->write(job), QSMSocketWriteResultSuccess);

    // The device whose interface went with the unplugging opens it anew.
    EXPECT_EQ(device->write(job), QSMSocketWriteResultSuccess);
    // One open from the first write, one by the rebuilt device and one by the original device,
    // whose old channel was dead.
    EXPECT_EQ(usb->opens, 3);
    printer->bulkIn.push_back(std::vector<std::uint8_t>(32, 0x80));
    EXPECT_TRUE(device->read(result));
    EXPECT_EQ(result, QSMSocketReadResultSuccess);
}

// The printer keeps a reply that comes after its read gave up until the pipe
// is read: the next request's read must not take it, while a job that waits
// on by reading again, or a request after a printer that never answered,
// still gets its own reply.
TEST_F(Usb, AReplyThatComesAfterItsReadGaveUpIsNotTheNextReply) {
    auto printer = usb->add(0x1234, "MFG:X;CMD:Y;MDL:HV-2100;CLS:PRINTER;", u"SN9");
    auto found = search();
    ASSERT_EQ(found.size(), 1u);
    auto device = found[0].first;
    const std::vector<std::uint8_t> request{0x1B, 0x69, 0x53};
    // The fill byte marks whose reply it is: 0x11 is the late one, 0x80 the answer to the current
    // request.
    auto printerReplies = [&](std::uint8_t fill) {
        std::lock_guard<std::mutex> l(usb->m);
        printer->bulkIn.push_back(std::vector<std::uint8_t>(32, fill));
    };
    QSMSocketReadResult result;
    // In the first round a stale reply waits in the pipe when the second request is sent; in the
    // second round there is none. Skipping one reply per timed-out read would pass the first round
    // but lose the real 0x80 in the second.
    for (bool lateReply : {true, false}) {
        SCOPED_TRACE(lateReply);
        ASSERT_EQ(device->write(request), QSMSocketWriteResultSuccess);
        EXPECT_FALSE(device->read(result));
        EXPECT_EQ(result, QSMSocketReadResultTimeout);
        if (lateReply) printerReplies(0x11);
        ASSERT_EQ(device->write(request), QSMSocketWriteResultSuccess);
        printerReplies(0x80);
        auto reply = device->read(result);
        EXPECT_EQ(result, QSMSocketReadResultSuccess);
        EXPECT_EQ(reply, std::vector<std::uint8_t>(32, 0x80));
    }

    // No request is sent between these two reads, so the reply that arrives after the timeout
    // still belongs to the waiting job and must be delivered.
    EXPECT_FALSE(device->read(result));
    printerReplies(0x81);
    auto reply = device->read(result);
    EXPECT_EQ(result, QSMSocketReadResultSuccess);
    EXPECT_EQ(reply, std::vector<std::uint8_t>(32, 0x81));
    // Two rounds of two requests make 12 bytes, so getting rid of a stale reply sent nothing extra
    // to the printer.
    EXPECT_EQ(printer->bulkOut.size(), 4 * request.size());
}
