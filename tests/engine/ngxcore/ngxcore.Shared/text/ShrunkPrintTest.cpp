// Texts that must shrink to fit their frames, in every script mixture, at
// lengths from a few words to the text limit, in frames from a label's to a
// small round label's, printed one at a time: each print image, the size
// the fit settled on and its lines are compared with the results kept in
// tests/fixtures/text/shrunk-prints-<setup>.txt. The fit may be reached by
// other work, never to another result, down to the dot. Setting
// NUVEX_RECORD_SHRUNK_PRINTS=1 writes the files anew from the present code;
// NUVEX_SHRUNK_PRINT_IMAGES=<folder> also writes every print image there,
// one file a case, to count the dots two builds part on. The setups printed
// one after another on one page must give the same results.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TextTestSupport.h"

using namespace ngxcore;

namespace {
// Apart from the names of the other text tests built in one unit with these.
namespace shrunk {

std::string FixtureOf(const std::string& setup) {
    return std::string(NUVEX_FIXTURES_DIR) + "/text/shrunk-prints-" + setup + ".txt";
}
std::string ShippedPrinters() { return std::string(NUVEX_FIXTURES_DIR) + "/../../resources/nxd.bundle"; }

struct Mixture {
    const char* name;
    std::u16string cycle;
};

const Mixture kMixtures[] = {
    {"latin", u"Label 12 office shelf 0042, tape 9 mm black on white; ready to print today. "},
    {"latin-japanese", u"Label 12 \u68DA 0042 \u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3067\u3059\u3002 tape 9 mm "},
    {"latin-arabic-japanese", u"Label 12 \u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 "
                              u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8 tape 9 "},
    {"five-scripts", u"Label 12 office \u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 "
                     u"\u0928\u092E\u0938\u094D\u0924\u0947 \u0926\u0941\u0928\u093F\u092F\u093E "
                     u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3067\u3059\u3002 \U0001F600\U0001F680 tape 9 mm. "},
    {"japanese", u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3067\u3059\u3002\u30E9\u30D9\u30EB\u3092"
                 u"\u5370\u5237\u3057\u307E\u3059\u3002\u6771\u4EAC\u90FD\u5343\u4EE3\u7530\u533A"},
};

// The words of a mixture's cycle (each with the space after it; Japanese a
// character a word) drawn in an order of the seed's, to units code units,
// never cutting a surrogate pair: a text of its own for every seed.
std::u16string TextOf(const Mixture& m, size_t units, uint32_t seed) {
    std::vector<std::u16string> words;
    const auto japanese = [](char16_t c) { return c >= 0x3000 && c <= 0x9FFF; };
    for (size_t i = 0; i < m.cycle.size();) {
        size_t end = i + 1;
        if (!japanese(m.cycle[i]))
            while (end < m.cycle.size() && m.cycle[end - 1] != u' ' && !japanese(m.cycle[end])) ++end;
        words.push_back(m.cycle.substr(i, end - i));
        i = end;
    }
    // A generator of its own, so that the texts do not hang on a library's.
    uint32_t state = seed * 2654435761u + 1;
    std::u16string s;
    while (s.size() < units) {
        state = state * 1664525u + 1013904223u;
        s += words[(state >> 8) % words.size()];
    }
    size_t n = units;
    if (s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF) --n;
    return s.substr(0, n);
}

const size_t kLengths[] = {12, 40, 100, 250, 500};

struct Frame {
    const char* name;
    int width, height;
};

// From a label's to a 24 mm round label's, and a narrow column.
const Frame kFrames[] = {
    {"label", 2400, 1400},
    {"tape-24", 2000, 600},
    {"round-24", 620, 620},
    {"narrow", 500, 1600},
};

enum class Fit { InsertedFit, VerticalFit, ShrinkAutoLF };

struct Corpus {
    const char* name;
    Fit setup;
    uint32_t firstSeed;  // of the texts, a set of its own for each setup
};
const Corpus kInserted{"inserted-fit", Fit::InsertedFit, 7};
const Corpus kVertical{"vertical-fit", Fit::VerticalFit, 207};
const Corpus kShrinkAutoLF{"fixed-shrink-autolf", Fit::ShrinkAutoLF, 407};

struct Printed {
    std::string record;
    int width = 0, height = 0;
    std::vector<uint8_t> rows;
};

uint64_t Fnv(const std::vector<uint8_t>& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

// A print image as its dots, a bit each (1 where a pixel is not white),
// after a line of its width and height.
void WriteDots(const std::string& path, const Printed& p) {
    std::ofstream img(path, std::ios::binary | std::ios::trunc);
    img << p.width << ' ' << p.height << '\n';
    const size_t pixels = size_t(p.width) * size_t(p.height);
    const size_t bytes = pixels ? p.rows.size() / pixels : 0;
    std::vector<uint8_t> bits((pixels + 7) / 8);
    for (size_t i = 0; i < pixels && bytes > 0; ++i)
        for (size_t b = 0; b < bytes; ++b)
            if (p.rows[i * bytes + b] != 0xFF) {
                bits[i / 8] |= uint8_t(1u << (i % 8));
                break;
            }
    img.write(reinterpret_cast<const char*>(bits.data()), std::streamsize(bits.size()));
}

struct Case {
    std::string name;
    std::u16string text;
    const Frame* frame;
    bool cjk;
};

// Every text of the setup, in the order they are printed.
std::vector<Case> CasesOf(const Corpus& s) {
    std::vector<Case> cases;
    for (const Mixture& m : kMixtures)
        for (size_t length : kLengths)
            for (const Frame& f : kFrames)
                for (uint32_t seed = 1; seed <= 2; ++seed) {
                    // The Japanese face for the mixtures of Japanese, on
                    // every other seed, as a user picks it.
                    const bool cjk = std::string(m.name).find("japanese") != std::string::npos && seed == 2;
                    const std::u16string text = TextOf(m, length, s.firstSeed + uint32_t(cases.size()));
                    cases.push_back({std::string(m.name) + ' ' + std::to_string(length) + ' ' + f.name + ' ' +
                                         std::to_string(seed),
                                     text, &f, cjk});
                }
    return cases;
}

class ShrunkPrint : public text_test::TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        printer_test::UsePrinterFolder(ShippedPrinters());
        page = NewDocument(u"Tavimo HV-2100");
        ASSERT_TRUE(page);
        page->SetShowMode(enumShowMode(3));
        tagRECT sheet{};
        page->GetSheetRect(&sheet, &printable, true);
    }
    void TearDown() override {
        page.reset();
        TextTest::TearDown();
    }

    // The text fitted in its frame on the page, printed, and taken off again.
    Printed Print(const std::u16string& text, const Frame& f, Fit setup, bool cjkFace) {
        const long left = printable.left + 40, top = printable.top + 40;
        auto* t = new CTextObj(CRect(left, top, left + f.width, top + f.height));
        t->SetRoot(page.get());
        t->m_fontCur.SetFaceName(cjkFace ? u"Noto Sans CJK JP" : u"DejaVu Sans");
        t->m_fontCur.SetPoint(240, 240);
        if (cjkFace || setup == Fit::VerticalFit) t->m_fontCur.elfLogFont.lfCharSet = 128;
        t->m_nOrgPoint = 240;
        t->m_bUndetermined = false;
        if (setup == Fit::ShrinkAutoLF) {
            t->m_nTextControl = FIXEDFRAME;
            t->m_bShrink = t->m_bAutoLF = t->m_bAspectNormal = 1;
            t->m_nHAlign = HALIGN_CENTER;
        } else {
            t->m_nTextControl = LONGTEXTFIXED;
            t->NormaliseOptions();
            t->m_nHAlign = HALIGN_JUSTIFY;
            t->m_nVAlign = VALIGN_CENTER;
            t->m_bVertical = setup == Fit::VerticalFit;
        }
        t->SetText(text, true);
        page->GetCurrentPage()->Add(t, nullptr);
        Printed p;
        std::ostringstream out;
        out << "point " << t->LargestRunPoint() << " lines " << t->m_vecLine.size() << " object "
            << t->m_fontCur.m_nPoint;
        for (const CLineInfo& l : t->m_vecLine) out << ' ' << l.m_nStart << '-' << l.m_nEnd;
        const bool printed = page->getPrintingRows(PrintingImageRegion(0), p.width, p.height, p.rows);
        EXPECT_TRUE(printed);
        out << "\nimage " << p.width << ' ' << p.height << ' ' << p.rows.size() << ' ' << std::hex << Fnv(p.rows)
            << '\n';
        p.record = out.str();
        page->Remove(t, false);
        return p;
    }

    std::unique_ptr<Ngx> page;
    tagRECT printable{};

    // Every case of the setup printed and compared with the kept one, or
    // kept anew.
    void ExpectKept(const Corpus& s) {
        const std::string fixture = FixtureOf(s.name);
        const char* record = std::getenv("NUVEX_RECORD_SHRUNK_PRINTS");
        const bool recording = record && std::string(record) == "1";
        const char* images = std::getenv("NUVEX_SHRUNK_PRINT_IMAGES");
        const std::map<std::string, std::string> kept =
            recording ? std::map<std::string, std::string>{} : text_test::ReadKeptCases(fixture);
        if (!recording) {
            ASSERT_FALSE(kept.empty()) << "no kept results in " << fixture;
        }
        std::ofstream out;
        if (recording) {
            out.open(fixture, std::ios::trunc);
            ASSERT_TRUE(out) << fixture;
        }
        size_t cases = 0, shrunk = 0;
        for (const Case& c : CasesOf(s)) {
            const Printed p = Print(c.text, *c.frame, s.setup, c.cjk);
            ++cases;
            shrunk += p.record.rfind("point 240 ", 0) != 0;
            if (images)
                WriteDots(std::string(images) + '/' + s.name + '-' + std::to_string(cases) + ".dots", p);
            if (recording) {
                out << "case " << c.name << '\n' << p.record;
                continue;
            }
            const auto it = kept.find(c.name);
            if (it == kept.end()) {
                ADD_FAILURE() << "no kept result for " << c.name;
                continue;
            }
            EXPECT_EQ(it->second, p.record) << c.name;
        }
        if (!recording) {
            EXPECT_EQ(kept.size(), cases);
        }
        // Most of the corpus shrinks: the search is what it checks.
        EXPECT_GT(shrunk * 4, cases * 3) << shrunk << " of " << cases << " texts shrank";
    }
};

TEST_F(ShrunkPrint, InsertedTextsPrintAsKept) { ExpectKept(kInserted); }
TEST_F(ShrunkPrint, VerticalTextsPrintAsKept) { ExpectKept(kVertical); }
TEST_F(ShrunkPrint, ShrunkFixedFramesPrintAsKept) { ExpectKept(kShrinkAutoLF); }

// A text fits as it does on a fresh page whatever the texts printed before
// it in the process: the setups one after another, in either order, on one
// page. The texts of five scripts with emoji open the most fallback faces,
// and the setups ask for them in other character sets.
class ShrunkPrintInTurn : public ShrunkPrint,
                          public ::testing::WithParamInterface<std::vector<const Corpus*>> {};

TEST_P(ShrunkPrintInTurn, TextsPrintAsOnAFreshPage) {
    for (const Corpus* s : GetParam()) {
        const std::map<std::string, std::string> kept = text_test::ReadKeptCases(FixtureOf(s->name));
        ASSERT_FALSE(kept.empty()) << "no kept results for " << s->name;
        for (const Case& c : CasesOf(*s)) {
            if (c.name.rfind("five-scripts ", 0) != 0) continue;
            const auto it = kept.find(c.name);
            ASSERT_NE(it, kept.end()) << s->name << ' ' << c.name;
            EXPECT_EQ(it->second, Print(c.text, *c.frame, s->setup, c.cjk).record)
                << s->name << ' ' << c.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Setups, ShrunkPrintInTurn,
                         ::testing::Values(std::vector<const Corpus*>{&kInserted, &kVertical, &kShrinkAutoLF},
                                           std::vector<const Corpus*>{&kVertical, &kShrinkAutoLF,
                                                                      &kInserted}),
                         [](const ::testing::TestParamInfo<std::vector<const Corpus*>>& info) {
                             // "InsertedFitFirst": the setup printed first.
                             std::string name;
                             bool upper = true;
                             for (const char* c = info.param.front()->name; *c; ++c) {
                                 if (*c != '-')
                                     name += upper ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
                                 upper = *c == '-';
                             }
                             return name + "First";
                         });

}  // namespace shrunk
}  // namespace
