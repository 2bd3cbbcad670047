// Every shipped template as the chooser opens it: on its own medium, with
// each printer of its paper type that offers that medium. Its objects stay
// inside the print area, its texts keep whole words (each on one line of ink)
// and its barcode decodes from the print image.
#include "ChooserFixture.h"

#include "../../engine/bridge/PrintImageGrey.h"
#include "BarcodeTestImage.h"
#include "NCWObjectManager.h"
#include "NCWPaper.h"
#include "NCWPrinter.h"
#include "NCWSheet.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWText.h"

#include <QDirIterator>

namespace {

// Runs of rows holding ink, top to bottom: one for a text on one line.
int inkBands(const nuvex::testing::GreyImage& image) {
    // A band is counted on the step from a clear row to an inked one, and inside carries the
    // previous row's state. Rows clear, ink, ink, clear, ink give 2; an image with no ink gives 0.
    // A clear row within a single line splits it too, as between the dot and stem of a lone i,
    // unless a taller letter beside it fills the gap.
    int bands = 0;
    bool inside = false;
    for (int y = 0; y < image.height; ++y) {
        bool ink = false;
        // The scan of a row ends at its first dark pixel, since one is enough to make the row
        // inked. The index is widened before the multiplication, so a large image can't overflow
        // int.
        for (int x = 0; x < image.width && !ink; ++x) ink = image.pixels[size_t(y) * size_t(image.width) + size_t(x)] < 128;
        if (ink && !inside) ++bands;
        inside = ink;
    }
    return bands;
}

// Each edge may overshoot by up to 1 unit, so rounding in the geometry doesn't fail a template.
// With outer from 0 to 100, an inner from -0.5 to 100.5 passes, while one ending at 101.5 fails.
bool within(const DRect& inner, const DRect& outer) {
    const double slack = 1;
    return inner.origin.x >= outer.origin.x - slack && inner.origin.y >= outer.origin.y - slack &&
           inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width + slack &&
           inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height + slack;
}

class ShippedTemplates : public PrefsTest {};

TEST_F(ShippedTemplates, EveryTemplateFitsAndDecodesOnEveryMediumItIsOfferedFor) {
    int opened = 0;
    for (const auto& [folder, type] : {std::pair{"Label", NCWPrinterType::NX}, std::pair{"Roll", NCWPrinterType::HV}}) {
        QDirIterator it(shippedTemplates() + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*.ngx")},
                        QDir::Files, QDirIterator::Subdirectories);
        // A missing or empty folder would otherwise skip the loop and pass unnoticed.
        ASSERT_TRUE(it.hasNext()) << folder;
        while (it.hasNext()) {
            const QString path = it.next();
            for (NCWPrinter printer : NCWPrinter::values()) {
                if (!(printer.printerType() == type)) continue;
                DocumentController& controller = DocumentController::shared();
                // Every printer gets a freshly opened document, because changePrinter below alters
                // the one it is called on.
                NGXDocument* document = controller.newDocument();
                ASSERT_TRUE(document && document->openNgxFile(path, false)) << path.toStdString();
                // Read before the printer changes: this is the file's own medium, which the check
                // after changePrinter compares against.
                const NCWMedia medium = document->ngx().sheet().paper().media();
                const std::vector<NCWMedia> offered = printer.mediaList();
                const bool offers = std::find(offered.begin(), offered.end(), medium) != offered.end();
                if (offers) {
                    // As the chooser opens a template: the chooser's printer replaces the file's.
                    document->changePrinter(printer);
                    const std::string where = path.mid(shippedTemplates().size()).toStdString() + " on " +
                                              medium.mediaName(false) + " with " + printer.modelName();
                    NCWPaper& paper = document->ngx().sheet().paper();
                    EXPECT_TRUE(paper.media() == medium) << where;
                    const DRect area = paper.printRect();
                    // Filled by the barcode met in the loop, the last one if there are several. It
                    // stays empty for a template without a barcode, which then fails below.
                    std::string data;
                    for (const auto& object : document->allObjects(true)) {
                        const DRect r = object->objRect();
                        EXPECT_TRUE(within(r, area))
                            << where << ": " << object->className() << " at " << r.origin.x << "," << r.origin.y << " "
                            << r.size.width << "x" << r.size.height << " in " << area.origin.x << "," << area.origin.y
                            << " " << area.size.width << "x" << area.size.height;
                        if (auto text = std::dynamic_pointer_cast<NCWText>(object)) {
                            const auto image = text->getObjectImage({r.size.width / 4, r.size.height / 4});
                            ASSERT_TRUE(image) << where;
                            EXPECT_EQ(inkBands(bridge_test::ToGrey(*image)), 1) << where << ": " << text->text();
                        }
                        if (auto barcode = std::dynamic_pointer_cast<NCWBarcode>(object)) data = barcode->data();
                    }
                    ASSERT_FALSE(data.empty()) << where;
                    const auto page = document->ngx().getPrintingImage(0);
                    ASSERT_TRUE(page) << where;
                    const nuvex::testing::Decoded read = nuvex::testing::Decode(bridge_test::ToGrey(*page));
                    EXPECT_TRUE(read.ok && read.text == data) << where << ": " << read.text << " " << read.error;
                    // Reached only for a pairing whose medium is offered and whose page was
                    // rendered.
                    ++opened;
                }
                controller.removeDocument(*document);
            }
        }
    }
    // Guards against a run in which no printer offers any template's medium, where every check
    // above would be skipped.
    EXPECT_GT(opened, 0);
}

}  // namespace
