// A label with a frame along its printable area, a text and a code reaches
// the printer at full size on the head: the frame spans the medium's
// printable dots across and along, starts where the medium starts under the
// head, and the code reads from what the emulator took in.
#include "../../AppTestSupport.h"
#include "../../Printer/EmulatorSupport.h"
#include "BarcodeTestImage.h"
#include "Document/DocumentController.h"
#include "FacadePrint.h"
#include "Print/Images/NGXDocument+PrintImage.h"
#include "RasterDecoder.h"
#include "common/PaperBuilder.h"
#include "common/PrinterSpecBuilder.h"

#include "NCWMedia.h"
#include "NCWPaper.h"
#include "NCWPrinter.h"
#include "NCWSheet.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWRect.h"
#include "Object/NCWText.h"

namespace {

class LabelOnTheHead : public printer_test::DocumentOnEmulator {
protected:
    void SetUp() override {
        DocumentOnEmulator::SetUp();
        document->changePrinter(NCWPrinter::HV_2120NWB);
        AppPreferences::Printer::setPrinter(NCWPrinter::HV_2120NWB);
        PrinterSpec spec;
        PrinterSpecBuilder().getPrinterSpec(spec, MODEL_HV_2120NWB);
        PaperBuilder().createPaperList(spec, RasterPrintOption(), papers);
    }

    // The pages the emulator took in for one label of the document as it stands.
    rasterdecode::Stream print(const QString& printerName) {
        printer.clearReceived();
        const std::optional<PrinterManagerError> result =
            printer_test::printThroughFacade(*document, printerName);
        EXPECT_TRUE(result && *result == PrinterManagerError::success());
        printer.waitUntilConnectionsClosed(10000);
        return rasterdecode::decode(printer.received());
    }

    PaperMap papers;
};

struct Ink {
    int left = std::numeric_limits<int>::max(), right = -1, top = std::numeric_limits<int>::max(),
        bottom = -1;
};

Ink inkOnTheHead(const rasterdecode::Page& page) {
    Ink ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, y) != rasterdecode::NONE) {
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// The page without the frame, so that the decoder meets the code alone;
// across the feed (as a landscape label reads) or along it.
nuvex::testing::GreyImage codeArea(const rasterdecode::Page& page, const Ink& frame, bool across,
                                   int quiet = 20) {
    constexpr int inside = 12;
    nuvex::testing::GreyImage g;
    g.width = (across ? page.height() : page.width) + 2 * quiet;
    g.height = (across ? page.width : page.height()) + 2 * quiet;
    g.pixels.assign(size_t(g.width) * size_t(g.height), 255);
    for (int y = frame.top + inside; y <= frame.bottom - inside; ++y)
        for (int x = frame.left + inside; x <= frame.right - inside; ++x)
            if (page.at(x, y) != rasterdecode::NONE) {
                const int column = across ? y : x, row = across ? x : y;
                g.pixels[size_t(row + quiet) * size_t(g.width) + size_t(column + quiet)] = 0;
            }
    return g;
}

// What a scan of single lines reads first: the decoder's merge of the lines
// of a whole picture fails an assertion of its own on these pages.
nuvex::testing::Decoded readCode(const nuvex::testing::GreyImage& g) {
    nuvex::testing::Decoded decoded;
    for (int y = 0; y < g.height && !decoded.ok; y += 3) {
        constexpr int repeats = 8;
        nuvex::testing::GreyImage line{g.width, repeats, {}};
        for (int k = 0; k < repeats; ++k)
            line.pixels.insert(line.pixels.end(), g.pixels.begin() + long(size_t(y) * size_t(g.width)),
                               g.pixels.begin() + long(size_t(y + 1) * size_t(g.width)));
        decoded = nuvex::testing::Decode(line, {.formats = "Code128", .tryHarder = false});
    }
    return decoded;
}

}  // namespace

TEST_F(LabelOnTheHead, EveryOrientationOfDieCutLabelsPrintsAtFullSize) {
    const struct {
        NCWMedia media;
        uint16_t paperId;  // the medium in the model's media list
        NCWPaperOrientation orientation;
    } cells[] = {
        {NCWMedia::HV_62mm_100mm, 10, NCWPaperOrientation::Landscape},
        {NCWMedia::HV_62mm_100mm, 10, NCWPaperOrientation::Portrait},
        {NCWMedia::HV_102mm_51mm, 41, NCWPaperOrientation::Landscape},
        {NCWMedia::HV_102mm_51mm, 41, NCWPaperOrientation::Portrait},
        {NCWMedia::HV_102mm_152mm, 48, NCWPaperOrientation::Portrait},
    };
    const QString printerName = identity();
    NCWPaper& paper = document->ngx().sheet().paper();
    auto frame = document->createRectObject();
    auto text = document->createTextObject();
    text->setText("Shelf 7");
    auto barcode = document->createBarcodeObject();
    barcode->setBcdProtocol(7);  // CODE128
    barcode->setData("NV42");
    NGXDocument::addObject(barcode, document->ngx());
    for (const auto& c : cells) {
        SCOPED_TRACE(c.media.mediaName(false) +
                     (c.orientation == NCWPaperOrientation::Portrait ? " portrait" : ""));
        const Paper& medium = papers.at(c.paperId);
        printeremu::StatusReply loaded = EmulatedPrinter::loaded();
        loaded.mediaWidth = medium.statusWidth_mm;
        loaded.mediaLength = medium.statusLength_mm;
        printer.setStatus(loaded);
        paper.setMedia(c.media);
        paper.setOrientation(c.orientation);
        const DRect area = paper.printRect();
        frame->setObjRect(area);
        text->setObjRect(DRect(area.origin.x + area.size.width / 10, area.origin.y + area.size.height / 10,
                               area.size.width / 3, area.size.height / 4));
        barcode->setPosition(
            DPoint{area.origin.x + area.size.width * 0.1, area.origin.y + area.size.height * 0.5});

        const rasterdecode::Stream stream = print(printerName);
        ASSERT_TRUE(stream.ok()) << stream.error;
        ASSERT_EQ(stream.pages.size(), 1u);
        const rasterdecode::Page& page = stream.pages[0];
        const Ink ink = inkOnTheHead(page);
        EXPECT_NEAR(ink.left, medium.leftBlank_dot, 2);
        EXPECT_NEAR(ink.right - ink.left + 1, medium.printableWidth_dot, 2);
        EXPECT_NEAR(ink.bottom - ink.top + 1, medium.printableLength_dot, 4);
        EXPECT_LE(ink.top, 2);
        const bool across = c.orientation == NCWPaperOrientation::Landscape;
        const auto decoded = readCode(codeArea(page, ink, across));
        EXPECT_EQ(decoded.text, "NV42") << decoded.error;
    }
}
