/*
 * Checks the byte stream that TemplatePrint builds and sends when a template stored in the printer
 * is printed. A test opens a session, starts the command with initNXTCommand, appends replacement
 * texts and then prints, and compares TemplatePrint::command() or the observer's sent list with
 * literal bytes. The command and the error code are static, so they belong to the class and not to
 * a session.
 */
#include <gtest/gtest.h>

#include "common/TemplatePrint.h"
#include "ScriptedObserver.h"

namespace {

using S = PrinterStatus;

class ScriptedTemplatePrint : public TemplatePrint {
public:
    using TemplatePrint::TemplatePrint;
    PrinterSpec& spec() { return spec_; }
};

// printer_ is the last member and so is destroyed first, while the observer it points to and the
// counting sleeper still exist.
class TemplatePrinting : public ::testing::Test {
protected:
    void SetUp() override {
        // Both are static and would otherwise carry a cancel or an error over from an earlier
        // test.
        BasePrinter::cancel_flag = false;
        S::error_code_ = ERROR_NONE;
        // A medium given in full, so the session needs no catalogue lookup,
        // and copies that end without a status read.
        option_.paper.printableWidth_dot = 384;
        option_.paper.printableLength_dot = 800;
        option_.check_print_end = 1;
        option_.bidirectional = false;
    }

    // Replaces the previous session, so a reference from an earlier call dangles afterwards.
    // Options such as numberofcopies are set before this call, because option_ is handed over at
    // construction.
    ScriptedTemplatePrint& session(Port port = PORT_USB, uint16_t objectLimit = 50) {
        printer_ = std::make_unique<ScriptedTemplatePrint>(port, &observer_, MODEL_HV_620W, option_);
        printer_->spec().supportFunctions[port] = SUPPORT_BASIC | SUPPORT_TEMPLATE_PRINT;
        printer_->spec().templateMaxObjectIndex = objectLimit;
        return *printer_;
    }

    ScriptedObserver observer_;
    RasterPrintOption option_;
    CountingSleeper sleeper_;
    std::unique_ptr<ScriptedTemplatePrint> printer_;
};

const Bytes kStart = {0x1B, 0x69, 0x61, 0x03, 0x5E, 0x49, 0x49};

// The left side is taken by value, so kStart and other operands stay unchanged.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST_F(TemplatePrinting, TemplateNumberSelectsOrRefuses) {
    auto& p = session();
    EXPECT_TRUE(p.initNXTCommand(7));
    EXPECT_EQ(TemplatePrint::command(), kStart + Bytes({0x5E, 0x54, 0x53, 0x30, 0x30, 0x37}));
    EXPECT_FALSE(p.initNXTCommand(100));
    EXPECT_EQ(S::error_code_, ERROR_INVALID_PARAMETER);
    // The refused number still restarted the command: the selection of template 7 is gone and just
    // the opening bytes remain.
    EXPECT_EQ(TemplatePrint::command(), kStart);
    EXPECT_FALSE(p.initNXTCommand(0));
}

// The limit sets the digit count: number 5 is written as 05 under a limit of 50 and as 005 under
// 200. The loop does not reset the error code itself, and the two cases expecting ERROR_NONE come
// first.
TEST_F(TemplatePrinting, ObjectNumbersTakeTheDigitsOfTheModelsLimit) {
    unsigned char text[] = {'A', 'b'};
    struct Case {
        uint16_t limit;
        int number;
        bool ok;
        Bytes appended;
        ErrorCode code;
    };
    const Case cases[] = {
        {50, 5, true, {0x5E, 0x4F, 0x53, 0x30, 0x35, 'A', 'b', 0x09}, ERROR_NONE},
        {200, 5, true, {0x5E, 0x4F, 0x53, 0x30, 0x30, 0x35, 'A', 'b', 0x09}, ERROR_NONE},
        {50, 51, false, {}, ERROR_TEMPLATE_NOT_FOUND},
        {50, 0, false, {}, ERROR_TEMPLATE_NOT_FOUND},
        // A limit beyond three digits leaves the object select unfinished.
        {1200, 1000, false, {0x5E, 0x4F, 0x53}, ERROR_TEMPLATE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        auto& p = session(PORT_USB, c.limit);
        ASSERT_TRUE(p.initNXTCommand(1));
        const Bytes before = TemplatePrint::command();
        EXPECT_EQ(p.replaceTextIndex(text, 2, c.number), c.ok) << c.limit << "/" << c.number;
        EXPECT_EQ(S::error_code_, c.code);
        EXPECT_EQ(TemplatePrint::command(), before + c.appended) << c.limit << "/" << c.number;
    }
}

TEST_F(TemplatePrinting, ObjectNamesUpToTwentyBytes) {
    auto& p = session();
    ASSERT_TRUE(p.initNXTCommand(1));
    const Bytes before = TemplatePrint::command();
    unsigned char text[] = {'x'};
    unsigned char name[21];
    std::fill(std::begin(name), std::end(name), 'n');
    EXPECT_FALSE(p.replaceTextName(text, 1, name, 21));
    EXPECT_EQ(TemplatePrint::command(), before);
    // An overlong name is refused by the return value alone, with no error code set.
    EXPECT_EQ(S::error_code_, ERROR_NONE);
    EXPECT_TRUE(p.replaceTextName(text, 1, name, 2));
    p.addStringToTemplateCommand("^CO");
    EXPECT_EQ(TemplatePrint::command(),
              before + Bytes({0x5E, 0x4F, 0x4E, 'n', 'n', 0x00, 'x', 0x09, '^', 'C', 'O'}));
}

// Comparing whole sends shows that the suffix is added per copy and does not pile up in the stored
// command, which would make the second send longer than the first.
TEST_F(TemplatePrinting, EveryCopySendsTheCommandWithItsOwnSuffix) {
    option_.numberofcopies = 3;
    auto& p = session();
    ASSERT_TRUE(p.initNXTCommand(7));
    unsigned char text[] = {'4', '2'};
    ASSERT_TRUE(p.replaceTextIndex(text, 2, 1));
    ASSERT_TRUE(p.printNXTCommand());
    const Bytes built = kStart + Bytes{0x5E, 0x54, 0x53, 0x30, 0x30, 0x37, 0x5E, 0x4F, 0x53, 0x30, 0x31, '4',
                                       '2',  0x09, 0x5E, 0x46, 0x46, 0x1B, 0x69, 0x61, 0x00, 0x1B, 0x40};
    const Bytes copy = built + Bytes{0x1B, 0x69, 0x53, 0x1B, 0x69, 0x61, 0xFF};
    ASSERT_EQ(observer_.sent.size(), 3u);
    for (const Bytes& sent : observer_.sent) EXPECT_EQ(sent, copy);
    EXPECT_EQ(observer_.count(14), 3);
    EXPECT_EQ(observer_.count(15), 3);
}

TEST_F(TemplatePrinting, NetworkCopiesAskForNoStatusReply) {
    option_.numberofcopies = 1;
    auto& p = session(PORT_NET);
    ASSERT_TRUE(p.initNXTCommand(2));
    ASSERT_TRUE(p.printNXTCommand());
    ASSERT_EQ(observer_.sent.size(), 1u);
    const Bytes& sent = observer_.sent[0];
    ASSERT_GE(sent.size(), 10u);
    // Ten bytes reach back over the end of the built command, which shows that the closing four
    // bytes follow it directly, without the 1B 69 53 that the USB copies carry between them.
    EXPECT_EQ(Bytes(sent.end() - 10, sent.end()),
              (Bytes{0x1B, 0x69, 0x61, 0x00, 0x1B, 0x40, 0x1B, 0x69, 0x61, 0xFF}));
}

TEST_F(TemplatePrinting, NoCopiesSendNothing) {
    option_.numberofcopies = 0;
    auto& p = session();
    ASSERT_TRUE(p.initNXTCommand(3));
    // Zero copies count as success, not as an error.
    EXPECT_TRUE(p.printNXTCommand());
    EXPECT_TRUE(observer_.sent.empty());
}

TEST_F(TemplatePrinting, WithoutTemplatePrintingEveryStepFails) {
    auto& p = session();
    p.spec().supportFunctions[PORT_USB] = SUPPORT_BASIC;
    unsigned char text[] = {'x'};
    EXPECT_FALSE(p.initNXTCommand(1));
    EXPECT_EQ(S::error_code_, ERROR_TEMPLATE_PRINT);
    // Reset so that the next check proves replaceText sets the code itself.
    S::error_code_ = ERROR_NONE;
    EXPECT_FALSE(p.replaceText(text, 1));
    EXPECT_EQ(S::error_code_, ERROR_TEMPLATE_PRINT);
    EXPECT_FALSE(p.printNXTCommand());
    EXPECT_TRUE(observer_.sent.empty());
    // The same model on a port it offers no template printing on.
    auto& net = session(PORT_NET);
    // A port without any entry has to behave like one whose entry lacks the template bit.
    net.spec().supportFunctions.erase(PORT_NET);
    S::error_code_ = ERROR_NONE;
    EXPECT_FALSE(net.initNXTCommand(1));
    EXPECT_EQ(S::error_code_, ERROR_TEMPLATE_PRINT);
}
