// Writes the layout chooser's local templates: for each paper type two
// categories of a few labels (two texts and a barcode), every label on
// another medium of the series and laid out for it, and each category's
// Sample.bmp rendered from its first label.
#include "NCWNgx.h"
#include "NCWObjectManager.h"
#include "NCWPaper.h"
#include "NCWPrinter.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Label {
    const char* name;
    const char* title;
    const char* detail;
    const char* barcode;
};

struct Category {
    const char* name;
    std::vector<Label> labels;
};

struct PaperType {
    const char* folder;
    NCWPrinter printer;
    std::vector<Category> categories;
};

// A 24-bit bottom-up BMP of the image over white.
bool writeBmp(const NCWRasterImage& image, const std::filesystem::path& path) {
    if (image.width <= 0 || image.height <= 0) return false;
    const uint32_t rowBytes = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(image.height);
    std::vector<uint8_t> out(54 + pixelBytes, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<uint32_t>(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(image.width));
    put32(22, static_cast<uint32_t>(image.height));
    out[26] = 1;
    out[28] = 24;
    put32(34, pixelBytes);
    for (int y = 0; y < image.height; ++y) {
        uint8_t* row = out.data() + 54 + static_cast<size_t>(image.height - 1 - y) * rowBytes;
        for (int x = 0; x < image.width; ++x) {
            // Premultiplied: white shows through by what alpha leaves.
            const uint32_t p = image.pixel(x, y);
            const uint32_t a = p >> 24;
            for (int c = 0; c < 3; ++c) {
                const uint32_t v = (p >> (8 * c)) & 0xff;
                row[x * 3 + c] = static_cast<uint8_t>(std::min<uint32_t>(255, v + (255 - a)));
            }
        }
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

// Media a template reads well on, those the printer's description offers, in
// this order.
std::vector<NCWMedia> templateMedia(NCWPrinter printer) {
    const std::vector<NCWMedia> wanted =
        printer.printerType() == NCWPrinterType::HV
            ? std::vector<NCWMedia>{NCWMedia::HV_62mm,       NCWMedia::HV_29mm_90mm, NCWMedia::HV_62mm_29mm,
                                    NCWMedia::HV_38mm_90mm,  NCWMedia::HV_54mm,      NCWMedia::HV_102mm_51mm,
                                    NCWMedia::HV_50mm}
            : std::vector<NCWMedia>{NCWMedia::NX_12mm, NCWMedia::NX_18mm, NCWMedia::NX_24mm, NCWMedia::NX_36mm,
                                    NCWMedia::NX_HS_11_7mm, NCWMedia::NX_9mm};
    const std::vector<NCWMedia> offered = printer.mediaList();
    std::vector<NCWMedia> media;
    for (const NCWMedia& m : wanted)
        if (std::find(offered.begin(), offered.end(), m) != offered.end()) media.push_back(m);
    return media;
}

// Engine units are 720 an inch: ten to a point.
constexpr double kUnitsPerPoint = 10;

// The label of a medium as every template is laid out: the long side across
// (die-cut labels turned if need be; continuous media run along x), and for
// continuous media the given length.
void setUpPaper(NCWPaper& paper, NCWMedia medium, double length) {
    paper.setMedia(medium);
    if (medium.isDiecut()) {
        paper.setOrientation(NCWPaperOrientation::Landscape);
        const DRect r = paper.printRect();
        if (r.size.height > r.size.width) paper.setOrientation(NCWPaperOrientation::Portrait);
    } else {
        paper.setAutoLength(false);
        paper.setPaperLength(length);
    }
}

// The print area that every printer of the series offering the medium
// leaves: the chooser opens a template with whichever printer is chosen.
DRect commonPrintArea(NCWPrinter maker, NCWMedia medium, double length) {
    DRect common;
    bool first = true;
    for (NCWPrinter printer : NCWPrinter::values()) {
        if (!(printer.printerType() == maker.printerType())) continue;
        const std::vector<NCWMedia> offered = printer.mediaList();
        if (std::find(offered.begin(), offered.end(), medium) == offered.end()) continue;
        NCWNgx doc(printer);
        setUpPaper(doc.sheet().paper(), medium, length);
        const DRect r = doc.sheet().paper().printRect();
        doc.close();
        if (first) {
            common = r;
            first = false;
            continue;
        }
        const double left = std::max(common.origin.x, r.origin.x), top = std::max(common.origin.y, r.origin.y);
        const double right = std::min(common.origin.x + common.size.width, r.origin.x + r.size.width);
        const double bottom = std::min(common.origin.y + common.size.height, r.origin.y + r.size.height);
        common = DRect(left, top, right - left, bottom - top);
    }
    return common;
}

// A text on one line in a frame that follows it, horizontal, at the largest
// size (from `points` down) whose line fits `room`; its size, or none when no
// size from four points fits.
std::shared_ptr<NCWText> addText(NCWObjectManager& manager, const std::string& text, DSize room, int64_t points) {
    auto object = std::dynamic_pointer_cast<NCWText>(manager.newObject(NCWObjectType::TEXT));
    if (!object) return nullptr;
    manager.add(object);
    object->setVertical(false);
    object->setControl(NCWTextControl::FREE);
    object->setText(text);
    for (int64_t size = points; size >= 4; --size) {
        object->setFontSize(size);
        const DRect r = object->objRect();
        if (r.size.width <= room.width && r.size.height <= room.height) return object;
    }
    manager.deleteObject(*object);
    return nullptr;
}

void placeAt(NCWObject& object, double x, double y) {
    const DRect r = object.objRect();
    object.setObjRect(DRect(x, y, r.size.width, r.size.height));
}

// The label's two lines of text left and its CODE128 right, inside the
// print area every printer of the series leaves for the medium. A
// continuous medium is made as long as the texts at a size its width gives
// them need. False when something does not fit.
bool makeLabel(const PaperType& type, const Label& label, NCWMedia medium, const std::filesystem::path& path) {
    // Room along a continuous medium first: its length follows from the layout.
    double length = 12000;
    DRect area = commonPrintArea(type.printer, medium, length);
    if (area.size.width <= 0 || area.size.height <= 0) return false;
    NCWNgx doc(type.printer);
    NCWPaper& paper = doc.sheet().paper();
    setUpPaper(paper, medium, length);
    NCWObjectManager& manager = doc.sheet().objectManager();
    const double gap = area.size.height * 0.06;

    // The barcode's width follows its data and module width and its height
    // the label's: the widest module that leaves the texts half the label.
    auto barcode = std::dynamic_pointer_cast<NCWBarcode>(manager.newObject(NCWObjectType::BARCODE));
    if (!barcode) return false;
    barcode->setBcdProtocol(7);  // CODE128
    barcode->setData(label.barcode);
    manager.add(barcode);
    for (NCWBarcodeWidth::Case w : {NCWBarcodeWidth::Default, NCWBarcodeWidth::Medium, NCWBarcodeWidth::Small}) {
        barcode->setWidth(w);
        if (!medium.isDiecut() || barcode->objRect().size.width <= area.size.width / 2) break;
    }
    DRect bar = barcode->objRect();
    // The bars no higher than the smallest print area of the series, with a
    // little room: opened for another printer the barcode may move by a dot
    // or two.
    const double slack = 16;
    if (bar.size.height > area.size.height - 2 * slack) {
        barcode->setObjRect(DRect(bar.origin.x, bar.origin.y, bar.size.width, area.size.height - 2 * slack));
        bar = barcode->objRect();
    }
    if (std::getenv("NUVEX_TEMPLATE_TRACE"))
        std::fprintf(stderr, "%s %s area %g,%g %gx%g bar %gx%g\n", label.name, medium.mediaName(false).c_str(),
                     area.origin.x, area.origin.y, area.size.width, area.size.height, bar.size.width, bar.size.height);
    if (bar.size.height > area.size.height || bar.size.width > area.size.width / 2 + 1) return false;

    // The title takes the upper half, the detail most of the rest.
    const double textRoom = medium.isDiecut() ? area.size.width - bar.size.width - gap : length;
    const double titleHeight = (area.size.height - gap) * 0.55, detailHeight = (area.size.height - gap) * 0.45;
    // Sizes a label is read at: a wide roll is no reason for a poster.
    constexpr int64_t kLargestTitle = 28, kLargestDetail = 20;
    auto title = addText(manager, label.title, {textRoom, titleHeight},
                         std::min(kLargestTitle, static_cast<int64_t>(titleHeight / kUnitsPerPoint / 1.3)));
    if (!title) return false;
    // The detail never outgrows the title.
    auto detail = addText(manager, label.detail, {textRoom, detailHeight},
                          std::min({title->fontSize(), kLargestDetail,
                                    static_cast<int64_t>(detailHeight / kUnitsPerPoint / 1.3)}));
    if (!detail) return false;
    const double texts = std::max(title->objRect().size.width, detail->objRect().size.width);
    if (!medium.isDiecut()) {
        // As long as the texts, the gap and the barcode, with the medium's margins.
        const DRect sheet = paper.getRealSheetRect();
        length = texts + gap + bar.size.width + (sheet.size.width - area.size.width);
        paper.setPaperLength(length);
        area = commonPrintArea(type.printer, medium, length);
    }
    placeAt(*title, area.origin.x, area.origin.y);
    placeAt(*detail, area.origin.x, area.origin.y + titleHeight + gap);
    placeAt(*barcode, area.origin.x + area.size.width - bar.size.width,
            area.origin.y + (area.size.height - bar.size.height) / 2);
    return doc.save(path.string()) == NCWError::NoError;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <template language folder>\n", argv[0]);
        return 2;
    }
    NCWNgx::initializeNGX(1033, "Nuvex Template Maker");
    const std::vector<PaperType> types{
        {"Label",
         NCWPrinter::NX_S140W,
         {{"Office",
           {{"File Folder", "Quarterly Reports", "Shelf 4, Room 210", "10042"},
            {"Name Badge", "Visitor", "Reception desk", "20417"},
            {"Cable Tag", "Network Switch A", "Port 1-24", "30991"},
            {"Asset Tag", "Property of Nuvex", "Inventory item", "40023"}}},
          {"Home",
           {{"Spice Jar", "Cinnamon", "Ground, best before June", "51230"},
            {"Storage Box", "Winter Clothes", "Attic, left shelf", "52118"},
            {"Garden Marker", "Tomatoes", "Planted in May", "53307"}}}}},
        {"Roll",
         NCWPrinter::HV_620W,
         {{"Shipping",
           {{"Address", "Nuvex Warehouse", "12 Harbour Road", "60015"},
            {"Fragile", "Handle With Care", "This side up", "60231"},
            {"Return", "Return To Sender", "Parcel service", "60477"}}},
          {"Food",
           {{"Price Tag", "Fresh Bread", "Baked today", "70019"},
            {"Ingredients", "Apple Pie", "Flour, apples, butter, sugar", "70254"},
            {"Lunch Box", "Monday", "Keep refrigerated", "70388"},
            {"Jam Jar", "Strawberry Jam", "Homemade", "70412"}}}}},
    };
    const std::filesystem::path root = argv[1];
    int failures = 0;
    for (const PaperType& type : types) {
        const std::vector<NCWMedia> media = templateMedia(type.printer);
        if (media.empty()) {
            std::fprintf(stderr, "no media for %s\n", type.folder);
            return 1;
        }
        size_t next = 0;
        for (const Category& category : type.categories) {
            const std::filesystem::path folder = root / type.folder / category.name;
            std::filesystem::create_directories(folder);
            for (size_t i = 0; i < category.labels.size(); ++i) {
                const Label& label = category.labels[i];
                const std::filesystem::path file = folder / (std::string(label.name) + ".ngx");
                const NCWMedia medium = media[next++ % media.size()];
                if (!makeLabel(type, label, medium, file)) {
                    std::fprintf(stderr, "could not write %s\n", file.c_str());
                    ++failures;
                    continue;
                }
                if (i != 0) continue;
                NCWNgx sample(type.printer);
                std::optional<NCWRasterImage> image;
                if (sample.open(file.string()) == NCWError::NoError) image = sample.getThumbnailImageWidth(160);
                sample.close();
                if (!image || !writeBmp(*image, folder / "Sample.bmp")) {
                    std::fprintf(stderr, "no sample picture for %s\n", folder.c_str());
                    ++failures;
                }
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
