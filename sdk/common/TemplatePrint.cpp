#include "common/TemplatePrint.h"

#include "common/PrinterStatus.h"

namespace {

using S = PrinterStatus;

constexpr int kMaxObjectName = 20;
constexpr int kMessageCopyStarts = 14;
constexpr int kMessageCopyEnded = 15;

}  // namespace

std::vector<unsigned char> TemplatePrint::template_print_command_;
std::mutex TemplatePrint::command_mutex_;

TemplatePrint::TemplatePrint(Port port, CommunicationObserver* observer, Model model,
                             RasterPrintOption& option)
    : BasePrinter(port, observer, model), option(option) {}

TemplatePrint::TemplatePrint(Model model, Port port) : BasePrinter(model, port) {}

std::vector<unsigned char> TemplatePrint::command() {
    std::lock_guard<std::mutex> lock(command_mutex_);
    return template_print_command_;
}

void TemplatePrint::append(const unsigned char* data, int length) {
    if (data == nullptr || length <= 0) return;
    std::lock_guard<std::mutex> lock(command_mutex_);
    template_print_command_.insert(template_print_command_.end(), data, data + length);
}

bool TemplatePrint::supported() const {
    if (isSupported(SUPPORT_TEMPLATE_PRINT)) return true;
    S::error_code_ = ERROR_TEMPLATE_PRINT;
    return false;
}

bool TemplatePrint::initNXTCommand(int templateNumber) {
    if (!supported()) return false;
    S::error_code_ = ERROR_NONE;
    {
        std::lock_guard<std::mutex> lock(command_mutex_);
        template_print_command_.clear();
    }
    const unsigned char start[] = {0x1B, 0x69, 0x61, 0x03, 0x5E, 0x49, 0x49};
    append(start, sizeof start);
    if (templateNumber < 1 || templateNumber > 99) {
        S::error_code_ = ERROR_INVALID_PARAMETER;
        return false;
    }
    const unsigned char select[] = {0x5E,
                                    0x54,
                                    0x53,
                                    '0',
                                    static_cast<unsigned char>('0' + templateNumber / 10),
                                    static_cast<unsigned char>('0' + templateNumber % 10)};
    append(select, sizeof select);
    return true;
}

bool TemplatePrint::replaceText(unsigned char* text, int length) {
    if (!supported()) return false;
    append(text, length);
    const unsigned char tab = 0x09;
    append(&tab, 1);
    return true;
}

bool TemplatePrint::replaceTextIndex(unsigned char* text, int length, int objectNumber) {
    if (!supported()) return false;
    const int limit = spec_.templateMaxObjectIndex;
    if (objectNumber < 1 || objectNumber > limit) {
        S::error_code_ = ERROR_TEMPLATE_NOT_FOUND;
        return false;
    }
    const unsigned char select[] = {0x5E, 0x4F, 0x53};
    append(select, sizeof select);
    if (limit < 100) {
        const unsigned char digits[] = {static_cast<unsigned char>('0' + objectNumber / 10),
                                        static_cast<unsigned char>('0' + objectNumber % 10)};
        append(digits, sizeof digits);
    } else {
        if (limit > 999 || objectNumber > 999) {
            S::error_code_ = ERROR_TEMPLATE_NOT_FOUND;
            return false;
        }
        const unsigned char digits[] = {static_cast<unsigned char>('0' + objectNumber / 100),
                                        static_cast<unsigned char>('0' + objectNumber / 10 % 10),
                                        static_cast<unsigned char>('0' + objectNumber % 10)};
        append(digits, sizeof digits);
    }
    return replaceText(text, length);
}

bool TemplatePrint::replaceTextName(unsigned char* text, int textLength, unsigned char* name,
                                    int nameLength) {
    if (!supported()) return false;
    if (nameLength > kMaxObjectName) return false;
    const unsigned char select[] = {0x5E, 0x4F, 0x4E};
    append(select, sizeof select);
    append(name, nameLength);
    const unsigned char end = 0x00;
    append(&end, 1);
    return replaceText(text, textLength);
}

bool TemplatePrint::addToNXTCommand(unsigned char* data, int length) {
    if (!supported()) return false;
    append(data, length);
    return true;
}

void TemplatePrint::addStringToTemplateCommand(const std::string& text) {
    append(reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
}

bool TemplatePrint::printNXTCommand() {
    if (!supported()) return false;
    init(option);
    const bool withStatus = option.bidirectional && spec_.bidirectional;
    auto stopped = [] { return S::error_code_ != ERROR_NONE || cancel_flag; };
    if (withStatus) getPrinterStatus(paper_);
    if (stopped()) return false;
    if (withStatus) waitForPaper();
    if (stopped()) return false;

    const unsigned char finish[] = {0x5E, 0x46, 0x46, 0x1B, 0x69, 0x61, 0x00, 0x1B, 0x40};
    append(finish, sizeof finish);
    if (option.numberofcopies <= 0) return true;

    const bool net = port_ == PORT_NET;
    int page = 0;
    do {
        if (net && withStatus) waitForPaper();
        if (stopped()) return false;
        // Each copy carries its own suffix only: a suffix left in the shared
        // buffer would make later copies ask for extra status replies.
        std::vector<unsigned char> bytes = command();
        if (!net) bytes.insert(bytes.end(), {0x1B, 0x69, 0x53});
        bytes.insert(bytes.end(), {0x1B, 0x69, 0x61, 0xFF});
        connect_->sendMessage(kMessageCopyStarts);
        if (!connect_->send(int(bytes.size()), bytes.data())) return false;
        if (cancel_flag) return false;
        page = updatePrintPage(page, option, CHECK_STATUS_COMMAND, option.numberofcopies);
        if (S::error_code_ != ERROR_NONE) return false;
        connect_->sendMessage(kMessageCopyEnded);
    } while (page < option.numberofcopies);
    return true;
}
