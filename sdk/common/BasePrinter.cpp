/*
 * Holds the common part of talking to a printer: choosing the paper, reading status, following a
 * page until it ends, cancelling, and asking for versions, counters and serial numbers. The
 * model's spec_ steers nearly all of it, and connect_ carries the bytes. Outcomes are reported
 * mainly through the static error code in PrinterStatus rather than return values, and cancel_flag
 * is static too, so both are shared by all printer objects. Status readers reset the error code
 * before they ask, so a caller has to look at it before the next call.
 */
#include "common/BasePrinter.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "common/MIBObjects.h"
#include "common/PaperBuilder.h"
#include "common/PrintStatusManager.h"
#include "common/PrinterSpecBuilder.h"
#include "common/Sleeper.h"
#include "common/Util.h"

// Set by cancel() and polled by the status loops; atomic so that it may be set from another thread
// while a loop runs.
std::atomic<bool> BasePrinter::cancel_flag{false};

namespace {

using S = PrinterStatus;

constexpr uint16_t kCustomPaperId = 254;
constexpr int32_t kCustomPaperKind = 0x0008;
constexpr int kModelJW830N = 25;

// Progress messages of the print-status loop.
constexpr int kMessageNoMedia = 23;
constexpr int kMessagePaused = 24;
constexpr int kMessageResumed = 25;
constexpr int kMessageWaiting = 27;

// Limits on polling rounds, not seconds. The loops add one-second pauses of their own, so time
// spent in the reads comes on top.
constexpr int kStatusLoopRounds = 180;
constexpr int kPaperWaitRounds = 30;

constexpr int kStatusFeatureWaitingMessage = 0x04;

// Low byte first: 0x2C 0x01 gives 300.
uint16_t le16(const unsigned char* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

// Position of `pattern` in data[from, size) where at least `minRemaining` bytes
// are left, or -1.
int findBytes(const unsigned char* data, int size, int from, const unsigned char* pattern, int patternLength,
              int minRemaining) {
    // The loop bound keeps both the compare and the bytes the caller wants to read after a match
    // inside the buffer. With size 20 and minRemaining 17, the last position tried is 3.
    for (int p = std::max(from, 0); size - p >= std::max(minRemaining, patternLength); ++p) {
        if (std::memcmp(data + p, pattern, size_t(patternLength)) == 0) return p;
    }
    return -1;
}

// Takes at most `length` bytes, so the data need not contain a terminating zero.
std::string textUntilZero(const unsigned char* data, int length) {
    int n = 0;
    while (n < length && data[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(data), size_t(n));
}

}  // namespace

// Creating a printer clears the shared cancel_flag and status, so it also drops a cancel still
// pending for another object.
BasePrinter::BasePrinter(Port port, CommunicationObserver* observer, Model model)
    : connect_(std::make_unique<Connect>(observer)), port_(port), model_(model) {
    cancel_flag = false;
    clearStatus();
}

BasePrinter::BasePrinter(Model model, Port port)
    : connect_(std::make_unique<Connect>(nullptr)), port_(port), model_(model) {
    cancel_flag = false;
    clearStatus();
}

// Unlike the other two constructors this one loads the spec without clearing the shared status;
// only cancel_flag is reset.
BasePrinter::BasePrinter(Model model)
    : connect_(std::make_unique<Connect>(nullptr)), port_(PORT_USB), model_(model) {
    cancel_flag = false;
    loadSpec();
}

BasePrinter::~BasePrinter() = default;

void BasePrinter::loadSpec() {
    // Reloaded from a fresh record: applying a block twice would list every port twice.
    spec_ = PrinterSpec();
    PrinterSpecBuilder().getPrinterSpec(spec_, model_);
}

// Also resets cancel_flag, so it must not be called while a cancel still has to be noticed. Status
// bytes go to zero, while label, ink and tube codes get all bits set, which keeps them apart from
// a code of 0.
void BasePrinter::clearStatus() {
    cancel_flag = false;
    S::error_code_ = ERROR_NONE;
    std::memset(S::status_byte_, 0, sizeof S::status_byte_);
    S::battery_normalized_ = S::BatteryNormalized();
    S::label_color_ = S::ink_color_ = 0xFF;
    S::tube_ = S::tube_ribbon_ = S::tube_ribbon_level_ = S::tube_ribbon_ink_color_ = 0xFF;
    S::label_id_ = S::label_type_ = 0xFFFF;
    loadSpec();
}

// Picks paper_ for the job in a fixed order: the custom paper file for models with that paper
// kind, then a paper the caller has already filled in, then the paper list by id. Failure shows
// only in the error code.
void BasePrinter::init(RasterPrintOption option) {
    S::error_code_ = ERROR_NONE;
    paper_.name.clear();
    paper_.width_dot = 0;
    paper_.printableWidth_dot = 0;
    if (spec_.paperKinds == kCustomPaperKind) {
        getCustomPaperinfo(option);
        return;
    }
    // Both printable sizes must be set for the caller's paper to be taken; if either is zero, the
    // list is searched by paper_id.
    if (option.paper.printableWidth_dot != 0 && option.paper.printableLength_dot != 0) {
        paper_ = option.paper;
        return;
    }
    PaperMap papers;
    PaperBuilder().createPaperList(spec_, option, papers);
    auto it = papers.find(option.paper_id);
    if (it == papers.end()) {
        S::error_code_ = ERROR_WRONG_MEDIA;
        return;
    }
    paper_ = it->second;
    if (paper_.id == kCustomPaperId) {
        // The head moves in whole bytes; the medium is still taken so the caller
        // sees what was asked for.
        if (option.custom_width % 8 != 0) S::error_code_ = ERROR_WRONG_MEDIA;
        paper_.printableWidth_dot = uint16_t(option.custom_width);
        paper_.length_dot = paper_.printableLength_dot = paper_.formLength_dot =
            uint16_t(option.custom_length);
    }
}

// Reads paper_ from a file of printer commands: finds the record for this model, then the first
// medium record behind it, and picks sizes from fixed offsets. Every failure returns false with
// ERROR_CUSTOM_PAPER, and paper_ is not touched until all length checks have passed.
bool BasePrinter::getCustomPaperinfo(RasterPrintOption option) {
    auto fail = [] {
        S::error_code_ = ERROR_CUSTOM_PAPER;
        return false;
    };
    if (option.custompaper_path.empty()) return fail();
    unsigned char* raw = nullptr;
    int size = 0;
    if (!Util::readFile(option.custompaper_path, raw, size)) return fail();
    // readFile hands over an array allocated for the caller; the unique_ptr frees it on each
    // return below.
    const std::unique_ptr<unsigned char[]> file(raw);
    if (size <= 0) return fail();
    S::error_code_ = ERROR_CUSTOM_PAPER;

    // The ESC i U O record that names this model's series and model codes.
    static const unsigned char kModelRecord[] = {0x1B, 0x69, 0x55, 0x4F};
    int p = -1;
    // A file may hold records for several models, so the search resumes one byte after each match
    // until both codes agree. The 17 bytes required after a match cover the codes at p + 5 and p +
    // 6 and keep p + 16, where the next search starts, inside the file.
    for (int from = 0; (p = findBytes(file.get(), size, from, kModelRecord, 4, 17)) >= 0; from = p + 1) {
        if (file[p + 5] == spec_.statusSeriesCode && file[p + 6] == spec_.statusModelCode) break;
    }
    if (p < 0) return fail();
    S::error_code_ = ERROR_NONE;

    static const unsigned char kMediaRecord[] = {0x1B, 0x69, 0x55, 0x77, 0x01};
    const int match = findBytes(file.get(), size, p + 16, kMediaRecord, 5, 6);
    if (match < 0) return fail();
    const int q = match + 5;
    // The medium data run to byte q + 116; a file that ends before is refused
    // rather than read past its end.
    if (size - q < 117) return fail();
    // All offsets from here on count from the first byte after the medium record's five-byte
    // prefix.
    const unsigned char* d = file.get() + q;

    paper_.id = kCustomPaperId;
    paper_.width_mm = d[2];
    paper_.length_mm = le16(d + 3);
    paper_.rightBlank_dot = 0;
    paper_.leftBlank_dot = le16(d + 6);
    paper_.leftBlank_byte = paper_.leftBlank_dot / 8;
    paper_.printableWidth_dot = le16(d + 8);
    paper_.printableLength_dot = paper_.formLength_dot = le16(d + 10);
    // Millimetres to dots, rounded down: 102 mm at 203 dpi is 815.2, so 815. With a printable
    // width of 800, the left margin below becomes (815 - 800 + 1) / 2 = 8, an odd remainder being
    // rounded up.
    paper_.width_dot = uint16_t(double(spec_.dpiX) * paper_.width_mm / 25.4);
    // A printable width wider than the medium leaves no side margin rather than a wrapped one.
    paper_.leftMargin_dot =
        uint16_t(std::max(0, (int(paper_.width_dot) - int(paper_.printableWidth_dot) + 1) / 2));
    paper_.topMargin_dot = le16(d + 115);
    // The top margin counts at both ends: 24 and 1200 printable dots give 1248. A printable length
    // of zero keeps the total at zero instead of leaving just the two margins.
    paper_.length_dot =
        paper_.printableLength_dot != 0 ? uint16_t(2 * paper_.topMargin_dot + paper_.printableLength_dot) : 0;
    return true;
}

// Lists what the spec offers, with the custom entry sized from the option.
std::vector<Paper> BasePrinter::getPaperList(RasterPrintOption& option) {
    PaperMap papers;
    PaperBuilder().createPaperList(spec_, option, papers);
    std::vector<Paper> list;
    list.reserve(papers.size() + 1);
    for (auto& [id, paper] : papers) {
        if (id == kCustomPaperId) {
            paper.printableWidth_dot = uint16_t(option.custom_width);
            paper.length_dot = paper.printableLength_dot = paper.formLength_dot =
                uint16_t(option.custom_length);
        }
        list.push_back(paper);
    }
    if (spec_.paperKinds == kCustomPaperKind) {
        // Works through paper_, so listing papers on such a model replaces the paper this object
        // holds and can set the error code.
        getCustomPaperinfo(option);
        list.push_back(paper_);
    }
    return list;
}

bool BasePrinter::isSupported(PSSupportFunc function) const {
    auto it = spec_.supportFunctions.find(port_);
    if (it == spec_.supportFunctions.end()) return false;
    // All requested bits must be present: asking for 0x06 where the port offers only 0x02 gives
    // false. A port absent from the table supports nothing.
    return (it->second & function) == function;
}

// Sends nothing itself. The loops see the flag and call sendCancelData() from the thread that is
// using the connection.
void BasePrinter::cancel() {
    cancel_flag = true;
    S::error_code_ = ERROR_CANCELLED;
}

// Tells the printer to drop the job after a cancel or an error. It stays silent when there is
// neither, when the link itself has failed, and for models without an invalidate length. The error
// code is put back after sending, so callers still see the original reason.
void BasePrinter::sendCancelData() {
    const ErrorCode saved = S::error_code_;
    if (!cancel_flag && saved == ERROR_NONE) return;
    if (saved == ERROR_COMMUNICATION) return;
    const int n = spec_.invalidateLength;
    if (n == 0) return;
    // The invalidate prefix of zeros flushes a half-sent raster line before the command.
    std::vector<unsigned char> data(static_cast<size_t>(n), 0x00);
    if (spec_.commandProtocol.isCancelCommandAvailable())
        data.insert(data.end(), {0x1B, 0x69, 0x18});
    else
        data.insert(data.end(), {0x1B, 0x40});
    connect_->send(int(data.size()), data.data());
    S::error_code_ = saved;
}

void BasePrinter::getPrinterStatus() {
    S::error_code_ = ERROR_NONE;
    S status;
    PrintStatusManager(connect_.get(), spec_, port_, status).updateStatus(Paper());
    // Runs after each such read, not just after a cancel: any error other than a communication
    // failure also makes the printer drop its data.
    sendCancelData();
}

void BasePrinter::getPrinterStatus(Paper& paper) {
    S::error_code_ = ERROR_NONE;
    S status;
    // Passes a copy, so the caller's paper stays as it was.
    PrintStatusManager(connect_.get(), spec_, port_, status).updateStatus(Paper(paper));
    // A cancel is reported only when the read found no error, so a real fault is not hidden by it.
    if (cancel_flag && S::error_code_ == ERROR_NONE) S::error_code_ = ERROR_CANCELLED;
}

void BasePrinter::getPrinterStatusNotCheckedBattery(Paper paper) {
    S::error_code_ = ERROR_NONE;
    S status;
    PrintStatusManager(connect_.get(), spec_, port_, status).checkStatusNotCheckedBattery(paper);
    // Same precedence as above, but the printer is also told to drop the job.
    if (cancel_flag && S::error_code_ == ERROR_NONE) {
        sendCancelData();
        S::error_code_ = ERROR_CANCELLED;
    }
}

bool BasePrinter::getPrinterStatusWithoutCheckedPaper() {
    getPrinterStatus();
    const int ps = S::process_status_;
    const ErrorCode e = S::error_code_;
    // The medium-related codes do not stop a status read that ignores the medium.
    if (ps == 0 || ps == 7 || e == ERROR_NONE || e == ERROR_NO_MEDIA || e == ERROR_MEDIA_UNKNOWN ||
        e == ERROR_MEDIA_14 || e == ERROR_WRONG_MEDIA) {
        S::error_code_ = ERROR_NONE;
        return true;
    }
    return false;
}

void BasePrinter::updateLabelInfo(std::vector<Paper> papers) {
    S::error_code_ = ERROR_NONE;
    S status;
    PrintStatusManager(connect_.get(), spec_, port_, status).updateLabelInfo(papers);
}

void BasePrinter::receivePrintStatus(RasterPrintOption) {
    S status;
    PrintStatusManager manager(connect_.get(), spec_, port_, status);
    // Over the network up to three reads are made, over other ports one.
    const int reads = port_ == PORT_NET ? 3 : 1;
    // The further reads catch a reply that lags behind the printer's state;
    // after one that went unanswered for its whole budget they would only
    // keep a printer that is gone waiting two budgets more.
    for (int i = 0; i < reads; ++i)
        if (!manager.receiveStatus() && (S::error_code_ == ERROR_COMMUNICATION || cancel_flag)) break;
}

// Returns the index of the next page to print. checkPrintStatus() yields 1 to advance or pageCount
// to stop, so at page 2 of 5 a stop gives 2 + 5 = 7, which is past the end and finishes the
// caller's loop.
int BasePrinter::updatePrintPage(int pageIndex, RasterPrintOption option, CheckStatus check, int pageCount) {
    const int next = pageIndex + checkPrintStatus(option, check, pageIndex, pageCount);
    if (next >= pageCount && spec_.ignoreErrorAfterLastPage &&
        (S::error_code_ == ERROR_NO_MEDIA || S::error_code_ == ERROR_MEDIA_UNKNOWN))
        S::error_code_ = ERROR_NONE;
    return next;
}

// Polls until the current page has ended. Returns 1 to go on with the next page, or pageCount to
// abandon the job; the reason for stopping is left in the error code or cancel_flag.
int BasePrinter::checkPrintStatus(RasterPrintOption option, CheckStatus check, int pageIndex, int pageCount) {
    const bool net = port_ == PORT_NET;
    const int next = pageIndex + 1;
    if (net && (option.check_print_end == 3 || (option.check_print_end == 2 && next < pageCount)))
        Sleeper::sleepSeconds(1);
    // A printer that cannot answer is given a fixed ten seconds per page instead.
    if (!spec_.bidirectional) {
        Sleeper::sleepSeconds(10);
        return 1;
    }
    auto finishAtLastPage = [&] {
        if (!net && option.print_end_wait > 0) Sleeper::sleepSeconds(option.print_end_wait);
        return 1;
    };
    // phase follows a pause: 0 is normal, 1 means a pause was reported, 2 means the pause has just
    // ended. count is the timeout counter compared with kStatusLoopRounds.
    int phase = 0;
    int count = 1;
    for (;;) {
        // With check_print_end 1 no status is read at all; with 2 it is read for every page but
        // the last.
        if (option.check_print_end == 1) return next < pageCount ? 1 : finishAtLastPage();
        if (option.check_print_end == 2 && next >= pageCount) return finishAtLastPage();
        if (cancel_flag) {
            sendCancelData();
            return pageCount;
        }
        if (net && model_ == kModelJW830N) return 1;

        // Cleared every round, so an error from an earlier round that has since gone away does not
        // end the job.
        S::error_code_ = ERROR_NONE;
        receivePrintStatus(option);
        if (S::error_code_ == ERROR_COMMUNICATION) {
            sendCancelData();
            return pageCount;
        }
        if (cancel_flag) return pageCount;

        const int ps = S::process_status_;
        // Each paused round sets count back to zero, so a printer may stay paused for as long as
        // it likes without timing out. The first round with another status moves phase to 2 and
        // reports the resume once.
        if (ps == 3) {
            connect_->sendMessage(kMessagePaused);
            phase = 1;
            count = 0;
        } else if (phase == 1) {
            phase = 2;
        }
        if (ps == 4 || phase == 2) {
            count = 0;
            connect_->sendMessage(kMessageResumed);
            phase = 0;
        }
        if (((spec_.variousModeMask & kStatusFeatureWaitingMessage) && ps == 8) ||
            (ps == 6 && option.is_peel && net)) {
            count = 0;
            connect_->sendMessage(kMessageWaiting);
        }
        const bool noMedia = S::error_code_ == ERROR_NO_MEDIA && spec_.waitsForPaper;
        if (noMedia) {
            if (count + pageIndex < pageCount && (!net || count >= 3)) connect_->sendMessage(kMessageNoMedia);
            // Together with the increment at the end, a round without paper costs 6 instead of 1.
            // Starting from 1, count reads 6, 12, 18 at the limit check and reaches 180 in round
            // 30.
            count += 5;
        } else if (ps == 2) {
            sendCancelData();
            return pageCount;
        }

        // Which statuses end a page depends on how the caller checks. Over the network, 7 ends it
        // in every mode; otherwise command mode accepts 7, raster mode 0 or 5, and the remaining
        // mode all three.
        bool pageEnded = false;
        if (net && ps == 7) {
            pageEnded = true;
        } else if (check == CHECK_STATUS_COMMAND) {
            if (ps == 3 || ps == 8 || ps == 6) {
                // Provokes a fresh reply from a printer that only reports changes.
                unsigned char request[] = {0x1B, 0x69, 0x53};
                connect_->send(sizeof request, request);
            }
            pageEnded = ps == 7;
        } else if (check == CHECK_STATUS_RASTER) {
            pageEnded = ps == 0 || ps == 5;
        } else {
            pageEnded = ps == 0 || ps == 7 || ps == 5;
        }
        if (pageEnded) {
            // The page itself is done, so running out of paper behind it is not reported as an
            // error of this page.
            if (S::error_code_ == ERROR_NO_MEDIA && spec_.waitsForPaper) S::error_code_ = ERROR_NONE;
            return 1;
        }

        // Paces the polling over the network; other ports go straight into the next read.
        if (net) Sleeper::sleepSeconds(1);
        if (count >= kStatusLoopRounds) {
            sendCancelData();
            // A page that never ended is a failed job, not a finished one.
            if (S::error_code_ == ERROR_NONE) S::error_code_ = ERROR_COMMUNICATION;
            return pageCount;
        }
        ++count;
        if (!spec_.bidirectional) {
            Sleeper::sleepSeconds(10);
            return 1;
        }
    }
}

// Gives the user time to load paper, asking again about once a second for up to 30 rounds. Returns
// as soon as the error is no longer one of the two paper errors; if the rounds run out, that error
// stays set for the caller.
void BasePrinter::waitForPaper() {
    auto waiting = [] {
        return S::error_code_ == ERROR_NO_MEDIA || S::error_code_ == ERROR_MEDIA_CANNOT_BE_FED;
    };
    if (!spec_.waitsForPaper || !waiting()) return;
    if (cancel_flag) {
        sendCancelData();
        return;
    }
    for (int round = 0; round < kPaperWaitRounds; ++round) {
        connect_->sendMessage(kMessageNoMedia);
        getPrinterStatusNotCheckedBattery(paper_);
        // A cancel seen during an otherwise good read has become ERROR_CANCELLED with the cancel
        // data already sent, so it leaves here and is not sent twice. The check below handles a
        // cancel while paper is still missing.
        if (!waiting()) return;
        if (cancel_flag) {
            sendCancelData();
            return;
        }
        Sleeper::sleepSeconds(1);
    }
}

// Asks for the text on the printer's display, which is possible only over the network. All spaces
// are removed, so "READY TO PRINT" comes back as "READYTOPRINT".
std::string BasePrinter::getDeviceStatus() {
    S::error_code_ = ERROR_NONE;
    if (port_ != PORT_NET) return {};
    std::string text;
    if (!connect_->sendReceive(MIB_CONSOLE_DISPLAY_TEXT, text)) return {};
    Util::replaceStr(text, " ", "");
    return text;
}

unsigned int BasePrinter::getPageCounter() {
    S::error_code_ = ERROR_NONE;
    if (port_ != PORT_NET) return 0;
    unsigned char reply[36] = {};
    if (!connect_->sendReceive(MIB_INFO_COUNTER, sizeof reply, reply)) return 0;
    // Bytes 10 to 13 hold the counter, high byte first: 00 00 01 2C is 300. A result of 0 can also
    // mean another port or a failed query.
    return (unsigned(reply[10]) << 24) | (unsigned(reply[11]) << 16) | (unsigned(reply[12]) << 8) | reply[13];
}

std::string BasePrinter::getMediaVer() {
    if (!spec_.mediaVersionCommand) return {};
    unsigned char command[] = {0x1B, 0x69, 0x55, 0x76};
    if (!connect_->send(sizeof command, command)) return {};
    unsigned char reply[8] = {};
    // Capped at the buffer size, so the later arithmetic holds even if more bytes are reported
    // than were asked for.
    const int received = std::min(connect_->receive(sizeof reply, reply, false), int(sizeof reply));
    if (received <= 0) return {};
    const int n = reply[0];
    // The first byte is the text length and only seven bytes can follow it in the buffer, so 8 or
    // more is refused.
    if (n >= 8) {
        S::error_code_ = ERROR_INVALID_PARAMETER;
        return {};
    }
    // The length byte is trusted only as far as bytes arrived.
    return textUntilZero(reply + 1, std::min(n, received - 1));
}

std::string BasePrinter::getMediaFileVer(std::string path) {
    if (!spec_.mediaVersionCommand) return {};
    S::error_code_ = ERROR_NONE;
    unsigned char* raw = nullptr;
    int size = 0;
    if (!Util::readFile(path, raw, size)) {
        S::error_code_ = ERROR_FILE_OPEN;
        return {};
    }
    const std::unique_ptr<unsigned char[]> file(raw);
    if (size <= 9) return {};
    static const unsigned char kMediaRecord[] = {0x1B, 0x69, 0x55, 0x77};
    // Ten bytes are required from the match on, because the version text occupies bytes 7 to 9 of
    // the record.
    const int match = findBytes(file.get(), size, 0, kMediaRecord, 4, 10);
    if (match < 0) return {};
    return textUntilZero(file.get() + match + 7, 3);
}

// The reply is one length byte followed by that many characters, and an incomplete one gives an
// empty string. USB collects it in one buffer, while other ports read the length first and then
// exactly the rest.
std::string BasePrinter::getSerialNumber() {
    if (!spec_.serialNumberCommand) return {};
    unsigned char command[] = {0x1B, 0x69, 0x61, 0xFA, 0x55, 0x0C, 0x82, 0x1B, 0x69, 0x61, 0xFF};
    if (!connect_->send(sizeof command, command)) return {};
    if (port_ == PORT_USB) {
        unsigned char reply[32] = {};
        int received = 0;
        // The reply may arrive in two pieces, so a second read is allowed. It is skipped once the
        // length byte is satisfied: a length of 15 is complete at 16 bytes.
        for (int read = 0; read < 2 && received < int(sizeof reply); ++read) {
            const int room = int(sizeof reply) - received;
            const int count = connect_->receive(room, reply + received, false);
            if (count > 0) received += std::min(count, room);
            if (received >= 1 && received == reply[0] + 1) break;
        }
        // Also refuses surplus bytes and a length of zero; the 32-byte buffer limits the serial to
        // 31 characters.
        if (received < 2 || received != reply[0] + 1) return {};
        return std::string(reinterpret_cast<const char*>(reply + 1), reply[0]);
    }
    unsigned char length = 0;
    if (connect_->receive(1, &length, true) < 1) return {};
    std::vector<unsigned char> serial(length);
    if (length > 0 && std::min(connect_->receive(length, serial.data(), true), int(length)) < int(length))
        return {};
    return std::string(serial.begin(), serial.end());
}

// A two-byte length, low byte first, precedes the report, so it can be at most 65535 bytes long. A
// report cut short is dropped whole rather than returned in part.
std::string BasePrinter::getSystemReport() {
    unsigned char command[] = {0x1B, 0x69, 0x58, 0x47};
    if (!connect_->send(sizeof command, command)) return {};
    unsigned char header[2] = {};
    if (connect_->receive(sizeof header, header, true) < int(sizeof header)) return {};
    const int n = le16(header);
    if (n == 0) return {};
    std::vector<unsigned char> report(static_cast<size_t>(n));
    if (std::min(connect_->receive(n, report.data(), true), n) < n) return {};
    return std::string(report.begin(), report.end());
}
