// The proof print-out: its buffering, its job frame and a full proof run by
// ghostscript.
#include <gtest/gtest.h>

#include <string>

#include "DictTestSupport.h"
#include "fonttool/PhPrint.h"
#include "fonttool/QFont.h"

using namespace ngxcore;

TEST(Proof, FrameAndBlocks) {
    TempFolder tmp;
    const std::string out = tmp / "empty.ps";
    ASSERT_EQ(ph_print_start(nullptr, nullptr, nullptr, out.c_str(), nullptr), 0);
    EXPECT_EQ(ph_print_end(), 0);
    // A job with no content is its frame alone: two bytes written at the start and the same two at
    // the end.
    EXPECT_EQ(ReadAll(out), (std::vector<std::uint8_t>{0x04, 0x0A, 0x04, 0x0A}));

    const std::string big = tmp / "big.ps";
    ASSERT_EQ(ph_print_start(nullptr, nullptr, nullptr, big.c_str(), nullptr), 0);
    // With the two opening bytes, 1000 in all: one block of 512 at once, 488 at the end.
    const std::string bytes(998, 'x');
    // With the opening pair, these 510 bytes fill the 512-byte block exactly, yet it reaches the
    // file only when more bytes arrive.
    ph_pwrite(bytes.data(), 510);
    EXPECT_EQ(ReadAll(big).size(), 0u) << "nothing before the buffer is full";
    ph_pwrite(bytes.data() + 510, 488);
    EXPECT_EQ(ReadAll(big).size(), 512u);
    ph_print_end();
    // The 1000 bytes so far plus the closing pair.
    EXPECT_EQ(ReadAll(big).size(), 1002u);

    // Cancelling drops what is buffered from then on.
    std::int32_t cancel = 0;
    const std::string dropped = tmp / "cancel.ps";
    // The job keeps the address of cancel and looks at it again later, so the variable must live
    // until ph_print_end.
    ASSERT_EQ(ph_print_start(nullptr, nullptr, nullptr, dropped.c_str(), &cancel), 0);
    EXPECT_TRUE(ph_is_print_continue());
    ph_pout("kept?");
    cancel = 1;
    EXPECT_FALSE(ph_is_print_continue());
    ph_print_end();
    // Text buffered before the cancel is lost too, and so are the opening bytes.
    EXPECT_EQ(ReadAll(dropped).size(), 0u);

    EXPECT_EQ(ph_print_start(nullptr, nullptr, nullptr, (tmp / "no/such/dir.ps").c_str(), nullptr), PH_ERR_PRINT_OPEN);
    EXPECT_FALSE(q_fexist((tmp / "no/such/dir.ps").c_str()));
}

TEST(Proof, TextResourceStopsAtControlBytes) {
    TempFolder tmp;
    // Output stops at the 0x1A byte, so "def" is left out. A missing resource prints nothing and
    // still returns 0.
    WriteAll(tmp / "res.txt", {'a', 'b', 'c', 0x1A, 'd', 'e', 'f'});
    const std::string out = tmp / "res.ps";
    ASSERT_EQ(ph_print_start(nullptr, nullptr, nullptr, out.c_str(), nullptr), 0);
    EXPECT_EQ(ph_text_resource_print((tmp / "res.txt").c_str()), 0);
    EXPECT_EQ(ph_text_resource_print((tmp / "missing.txt").c_str()), 0);
    ph_print_end();
    EXPECT_EQ(ReadAll(out), (std::vector<std::uint8_t>{0x04, 0x0A, 'a', 'b', 'c', 0x04, 0x0A}));
}

TEST(Proof, FullProofRunsInGhostscript) {
    TempFolder tmp;
    Q_FONT_HANDLE font = q_open_font((tmp / "proof.qe").c_str());
    // The day comes before the month in this struct: 15, 6, 2004 is printed below as 6/ 15/ 2004.
    const Q_DATE when{5, 30, 9, 15, 6, 2004};
    ASSERT_EQ(q_font(font, 160, 179, "Proof (Sans)", 172, "1.0", 153, &when, 0), 0);
    const std::string out = tmp / "proof.ps";
    for (int hint : {0, 1, 2}) {
        ASSERT_EQ(ph_print_start(nullptr, nullptr, nullptr, out.c_str(), nullptr), 0);
        EXPECT_FALSE(ph_common_header_print(1));
        ph_down_load_info_print(font, 3, hint, 101, 103);
        ph_pout("DraftBegin\n");
        for (int code = 101; code <= 103; ++code)
            ph_print("%d %d { n 0 0 m 800 0 l 800 %d l 400 900 500 1000 0 700 c cp } Draft\n", code, 40 + code,
                     600 + code);
        ph_pout("DraftEnd\n");
        // These operators are not part of PostScript, so they have to be defined by what was
        // printed earlier in the job, or ghostscript reports an error.
        ph_pout("/HintList [ [0 0 0 700] [0 350 800 350] ] def 100 40 0 xh 350 60 1 yh\n");
        ph_pout("{ n 0 0 m 800 0 l 800 700 l 400 900 500 1000 0 700 c cp } Page2\n");
        ph_print_end();
        // Pointer and size come from two separate reads; both temporaries live until the string
        // has copied the bytes.
        const std::string text(reinterpret_cast<const char*>(ReadAll(out).data()), ReadAll(out).size());
        const char* names[] = {"Adobe Compatible Hint", "Tavimo Hint", "No Hint"};
        EXPECT_NE(text.find(std::string("/Hint (Hint Type : ") + names[hint] + " ) def"), std::string::npos);
        // The parentheses of the font name are escaped, because the name lands inside a PostScript
        // string that is itself delimited by them.
        EXPECT_NE(text.find("/numchar 3 def/CodeRange (FontName : Proof \\(Sans\\)  Code : 101 - 103) def"),
                  std::string::npos)
            << text.substr(0, 400);
        EXPECT_NE(text.find("Date :  6/ 15/ 2004  Version : 1.0)def"), std::string::npos);
        // Error text is merged into the output, and RunCommand adds "exit" on a failing status, so
        // both signs of trouble can be searched for in gs.
        const std::string gs = RunCommand("gs -q -dBATCH -dNOPAUSE -sDEVICE=nullpage '" + out + "' 2>&1");
        EXPECT_EQ(gs.find("exit"), std::string::npos) << gs;
        EXPECT_EQ(gs.find("Error"), std::string::npos) << gs;
    }
    // A PostScript error reaches the error handler, which prints its page.
    ASSERT_EQ(ph_print_start(nullptr, nullptr, nullptr, out.c_str(), nullptr), 0);
    ph_common_header_print(1);
    ph_pout("nosuchoperator\n");
    ph_print_end();
    // The txtwrite device turns the page into plain text on standard output, which makes the words
    // of the error page searchable.
    const std::string gs = RunCommand("gs -q -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=- '" + out + "' 2>&1");
    EXPECT_NE(gs.find("Offending Command"), std::string::npos) << gs;
    EXPECT_NE(gs.find("this name is not defined in a dictionary"), std::string::npos) << gs;
    q_close_font(font);
}
