// Every model the editor offers, with the emulator answering as that model
// itself would (its device id and its status reply): the models the SDK
// drives print one label through the editor's print path with the frame
// across the medium's printable dots; every other model is refused by the
// search by address, so no job can reach it under another model's commands.
#include "../../AppTestSupport.h"
#include "../../Printer/EmulatorSupport.h"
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
#include "Object/NCWRect.h"

#include <optional>

namespace {

class EveryModel : public printer_test::DocumentOnEmulator {
protected:
    // Empty when the facade reports nothing in time. The wait for the connections to close comes
    // before the return so that the caller reads printer.received() after the job's stream has
    // ended, or the wait has run out.
    std::optional<PrinterManagerError> print(const QString& printerName) {
        const std::optional<PrinterManagerError> result =
            printer_test::printThroughFacade(*document, printerName);
        printer.waitUntilConnectionsClosed(10000);
        return result;
    }
};

}  // namespace

TEST_F(EveryModel, PrintsOneLabelOnEachModelTheSDKDrivesAndRefusesTheOthers) {
    constexpr uint8_t tape = 0x01, dieCut = 0x0B;
    // A row without a driven model takes the refusal path, ends at the continue and never reads
    // its paperId of 0; a row with one prints and is measured against that paper.
    const struct {
        NCWPrinter model;
        char series, code;  // the status reply's series and model code characters
        NCWMedia media;
        uint8_t mediaType;
        std::optional<Model> driven;  // the SDK's model, for the models it prints on
        uint16_t paperId = 0;         // the medium in that model's media list
    } rows[] = {
        {NCWPrinter::HV_310N, '4', '3', NCWMedia::HV_62mm_100mm, dieCut, std::nullopt},
        {NCWPrinter::HV_420W, '4', '6', NCWMedia::HV_62mm_100mm, dieCut, std::nullopt},
        {NCWPrinter::HV_440NW, '4', '7', NCWMedia::HV_62mm_100mm, dieCut, std::nullopt},
        {NCWPrinter::HV_600, '4', '8', NCWMedia::HV_62mm_100mm, dieCut, std::nullopt},
        {NCWPrinter::HV_620W, '4', '9', NCWMedia::HV_62mm_100mm, dieCut, std::nullopt},
        {NCWPrinter::HV_640NWB, '4', 'A', NCWMedia::HV_62mm_100mm, dieCut, std::nullopt},
        {NCWPrinter::HV_2100, '4', 'C', NCWMedia::HV_62mm_100mm, dieCut, MODEL_HV_2100, 10},
        {NCWPrinter::HV_2120NWB, '4', 'D', NCWMedia::HV_62mm_100mm, dieCut, MODEL_HV_2120NWB, 10},
        {NCWPrinter::HV_2140NWB, '4', 'E', NCWMedia::HV_62mm_100mm, dieCut, std::nullopt},
        {NCWPrinter::NX_R250W, '0', 'h', NCWMedia::NX_12mm, tape, std::nullopt},
        {NCWPrinter::NX_S140W, '0', 'f', NCWMedia::NX_12mm, tape, std::nullopt},
        {NCWPrinter::NX_S180TKW, '0', 'm', NCWMedia::NX_12mm, tape, std::nullopt},
        {NCWPrinter::NX_S160W, '0', 't', NCWMedia::NX_12mm, tape, std::nullopt},
        {NCWPrinter::NX_T410W, '0', 'n', NCWMedia::NX_12mm, tape, std::nullopt},
        {NCWPrinter::NX_R270W, '0', 'o', NCWMedia::NX_12mm, tape, std::nullopt},
        {NCWPrinter::NX_R290NW, '0', 'p', NCWMedia::NX_12mm, tape, std::nullopt},
        {NCWPrinter::NX_R210BT, '0', 'r', NCWMedia::NX_12mm, tape, std::nullopt},
        {NCWPrinter::NX_R230BT, '0', 'v', NCWMedia::NX_12mm, tape, MODEL_NX_R230BT, 11},
        // Printed through the system print panel; it has no status reply of its own.
        {NCWPrinter::XU_300W, 0, 0, NCWMedia::HV_62mm_100mm, dieCut, std::nullopt},
    };
    NCWPaper& paper = document->ngx().sheet().paper();
    auto frame = document->createRectObject();
    for (const auto& row : rows) {
        // Cuts off the first 7 characters, the maker's name and its space; only their number
        // counts, so a model name must begin with them.
        const std::string name = row.model.modelName().substr(std::string("Tavimo ").size());
        SCOPED_TRACE(name);
        // Drops the bytes of the row before, so that the page count below speaks of this row
        // alone.
        printer.clearReceived();
        const std::size_t connectionsBefore = printer.connections();
        printer.setDeviceId("MFG:Tavimo;CMD:X;MDL:" + name + ";CLS:PRINTER;");
        printeremu::StatusReply status;
        // The comma puts both assignments under the one if; a row with 0 keeps the codes that
        // StatusReply starts with.
        if (row.series) status.seriesCode = uint8_t(row.series), status.modelCode = uint8_t(row.code);
        status.mediaType = row.mediaType;
        // Stays as constructed for a refused row, which leaves the loop body before it is read.
        Paper medium;
        if (row.driven) {
            PrinterSpec spec;
            // The SDK's own media list gives both the size the emulator reports as loaded and the
            // dots expected on the head, so the two cannot drift apart.
            PrinterSpecBuilder().getPrinterSpec(spec, *row.driven);
            PaperMap papers;
            PaperBuilder().createPaperList(spec, RasterPrintOption(), papers);
            ASSERT_TRUE(papers.count(row.paperId));
            medium = papers.at(row.paperId);
            status.mediaWidth = medium.statusWidth_mm;
            status.mediaLength = medium.statusLength_mm;
        }
        printer.setStatus(status);

        // The this-> is needed, as the new variable already hides the method in its own
        // initialiser. An empty identity is a refusal.
        const QString identity = this->identity();
        if (!row.driven) {
            EXPECT_TRUE(identity.isEmpty()) << identity.toStdString();
            // The refusal must come without a new connection to the emulator.
            EXPECT_EQ(printer.connections(), connectionsBefore);
            continue;
        }
        ASSERT_FALSE(identity.isEmpty());
        document->changePrinter(row.model);
        AppPreferences::Printer::setPrinter(row.model);
        AppPreferences::Printer::setDriverName(identity);
        paper.setMedia(row.media);
        // A tape has no length of its own, so 30 mm is fixed here instead of one that follows the
        // content.
        if (row.mediaType == tape) {
            paper.setAutoLength(false);
            paper.setPaperLength(NCWPaper::convertMMToPixel(30));
        }
        // Read after model, medium and length are set, so that the frame traces the area they
        // give; its outline then marks the edges measured below.
        frame->setObjRect(paper.printRect());

        const std::optional<PrinterManagerError> result = print(identity);
        ASSERT_TRUE(result);
        EXPECT_TRUE(*result == PrinterManagerError::success());
        const rasterdecode::Stream stream = rasterdecode::decode(printer.received());
        ASSERT_TRUE(stream.ok()) << stream.error;
        ASSERT_EQ(stream.pages.size(), 1u);
        const rasterdecode::Page& page = stream.pages[0];
        // Both start outside the page, so a blank one fails the checks: at a width of 720 the span
        // is -1 - 720 + 1 = -720.
        int left = page.width, right = -1;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width; ++x)
                if (page.at(x, y) != rasterdecode::NONE) left = std::min(left, x), right = std::max(right, x);
        EXPECT_NEAR(left, medium.leftBlank_dot, 2);
        // Both end columns count, hence the + 1: ink from column 10 to 109 is 100 dots wide.
        EXPECT_NEAR(right - left + 1, medium.printableWidth_dot, 2);
    }
}
