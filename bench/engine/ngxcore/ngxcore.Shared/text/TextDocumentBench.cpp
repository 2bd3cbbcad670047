// Open and save of a label with 500 mixed-script text objects, against the
// same work done directly: unzip with minizip, parse with libxml2, walk the
// text elements, shape every text with HarfBuzz and load its glyphs with
// FreeType, dump the XML and zip it again.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PeerComparison.h"
#include "PrinterTestState.h"
#include "document/LayoutPage.h"
#include "document/Ngx.h"
#include "document/NgxCore.h"
#include "fonts/NxSystemFontsFC.h"
#include "printer/device/Prnlist.h"
#include "printer/sheet/LaySheet.h"
#include "text/TextObj.h"

using namespace ngxcore;

namespace {

// The fixture picks texts by i % 4, so with 500 objects each of these four is used 125 times.
const char16_t* const kTexts[] = {
    u"Label 12 office",
    u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645",
    u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD",
    u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\r\u7B2C\u4E8C\u884C",
};

// Both benchmarks read the package that this constructor saves, and both write to out, so the
// input stays the same for every iteration and either benchmark can run first.
struct Fixture {
    std::string folder, package, out;
    std::unique_ptr<Ngx> doc;
    Fixture() {
        // mkdtemp() writes the chosen name over the X's, so the template has to be a writable
        // array and not a string literal.
        char tmpl[] = "/tmp/nuvex-textbench-XXXXXX";
        folder = mkdtemp(tmpl);
        package = folder + "/label.ngx";
        out = folder + "/again.ngx";
        // The core is shut down first so that the initialization does not run on top of an earlier
        // one. Printer folder, auto-init flag and font source follow before the document is
        // created.
        UninitializeNgxCore();
        InitializeNgxCore(1033, u"Nuvex Bench", u"", u"");
        printer_test::UsePrinterFolder(std::string(NUVEX_FIXTURES_DIR) + "/printer/sheet");
        CLayoutSheet::m_bAutoInit = true;
        InstallSystemFontSource();
        doc = NewDoc();
        for (int i = 0; i < 500; ++i) {
            // Each frame is 500 units high and starts 10 below the last, so the frames overlap:
            // object 0 spans 100 to 600, object 499 spans 5090 to 5590.
            auto* t = new CTextObj(CRect(100, 100 + 10 * i, 3000, 600 + 10 * i));
            t->SetRoot(doc.get());
            t->SetText(kTexts[i % 4], true);
            doc->GetCurrentPage()->Add(t, nullptr);
        }
        doc->saveNgx(package);
    }
    // The document goes before the core it was created under, and the folder last, with both
    // packages in it.
    ~Fixture() {
        doc.reset();
        UninitializeNgxCore();
        std::filesystem::remove_all(folder);
    }
    static std::unique_ptr<Ngx> NewDoc() {
        std::unique_ptr<INgx> d = CreateNgx(u"Tape One", 0);
        return std::unique_ptr<Ngx>(dynamic_cast<Ngx*>(d.release()));
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void OursOpenSave(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        auto doc = Fixture::NewDoc();
        benchmark::DoNotOptimize(doc->loadNgx(f.package, INgx::SerializePlain));
        benchmark::DoNotOptimize(doc->saveNgx(f.out));
    }
}

// Returns an empty string when the entry is missing or cannot be opened. The read loop stops at 0
// (end of entry) and at negative values (errors), so a failed read yields the bytes gathered until
// then.
std::string ReadEntry(unzFile zip, const char* name) {
    std::string data;
    if (unzLocateFile(zip, name, 0) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK) return data;
    char buf[65536];
    for (int n; (n = unzReadCurrentFile(zip, buf, sizeof buf)) > 0;) data.append(buf, n);
    unzCloseCurrentFile(zip);
    return data;
}

// Siblings are handled by the loop and children by recursion, so the stack depth follows the
// nesting of the XML and not the number of text objects.
void WalkAndShape(xmlNodePtr node, hb_font_t* font, FT_Face face, hb_buffer_t* buf) {
    for (xmlNodePtr n = node; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (xmlStrEqual(n->name, BAD_CAST "data") && n->children && n->children->content) {
            // Clearing also resets direction, script and language. Otherwise the new text would be
            // appended to the last one and the guess below would keep the old properties.
            hb_buffer_clear_contents(buf);
            hb_buffer_add_utf8(buf, reinterpret_cast<const char*>(n->children->content), -1, 0, -1);
            hb_buffer_guess_segment_properties(buf);
            hb_shape(font, buf, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
            // After hb_shape() the codepoint field holds a glyph index, which is what
            // FT_Load_Glyph() expects.
            for (unsigned i = 0; i < count; ++i) FT_Load_Glyph(face, info[i].codepoint, FT_LOAD_DEFAULT);
        }
        WalkAndShape(n->children, font, face, buf);
    }
}

void DirectOpenSave(benchmark::State& state) {
    Fixture& f = Shared();
    FT_Library lib;
    FT_Init_FreeType(&lib);
    FT_Face face;
    FT_New_Face(lib, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face);
    // Sizes are in 1/64 point: 24 points at 720 dpi make 240 pixels per em. The size is set before
    // the HarfBuzz font is created, because that font takes its scale from the face.
    FT_Set_Char_Size(face, 0, 24 * 64, 720, 720);
    hb_font_t* font = hb_ft_font_create_referenced(face);
    hb_buffer_t* buf = hb_buffer_create();
    for (auto _ : state) {
        unzFile in = unzOpen(f.package.c_str());
        const std::string label = ReadEntry(in, "label.xml");
        const std::string prop = ReadEntry(in, "prop.xml");
        unzClose(in);
        xmlDocPtr doc = xmlReadMemory(label.data(), static_cast<int>(label.size()), "label.xml", nullptr, 0);
        if (doc) WalkAndShape(xmlDocGetRootElement(doc), font, face, buf);
        // If parsing fails, these stay null and 0, and label.xml is written as an empty entry.
        xmlChar* dumped = nullptr;
        int size = 0;
        if (doc) xmlDocDumpMemory(doc, &dumped, &size);
        zipFile zip = zipOpen(f.out.c_str(), APPEND_STATUS_CREATE);
        zipOpenNewFileInZip(zip, "label.xml", nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6);
        zipWriteInFileInZip(zip, dumped, static_cast<unsigned>(size));
        zipCloseFileInZip(zip);
        zipOpenNewFileInZip(zip, "prop.xml", nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6);
        zipWriteInFileInZip(zip, prop.data(), static_cast<unsigned>(prop.size()));
        zipCloseFileInZip(zip);
        zipClose(zip, nullptr);
        xmlFree(dumped);
        xmlFreeDoc(doc);
    }
    hb_buffer_destroy(buf);
    hb_font_destroy(font);
    // This also frees the face, so the HarfBuzz font, which holds a reference to it, is destroyed
    // first.
    FT_Done_FreeType(lib);
}

BENCHMARK(OursOpenSave)->Unit(benchmark::kMillisecond);
BENCHMARK(DirectOpenSave)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return nuvexbench::RunAgainstPeers(
        argc, argv, {{"OursOpenSave", "DirectOpenSave", "open + save of 500 text objects: ours / direct"}});
}
