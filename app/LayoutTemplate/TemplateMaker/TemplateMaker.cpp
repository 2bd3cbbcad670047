// Writes the layout chooser's local templates: for each paper type two
// categories of a few labels (texts, a barcode, a table), every label on
// another medium of the series, and each category's Sample.bmp rendered from
// its first label.
#include "NCWNgx.h"
#include "NCWObjectManager.h"
#include "NCWPaper.h"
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

// A text in a frame of its own, so it keeps to its part of the label.
std::shared_ptr<NCWObject> addText(NCWObjectManager& manager, const std::string& text, const DRect& frame,
                                   int64_t points) {
    auto object = manager.newObject(NCWObjectType::TEXT);
    if (auto t = std::dynamic_pointer_cast<NCWText>(object)) {
        t->setFontSize(points);
        t->setText(text);
        manager.add(object);
        object->setObjRect(frame);
    }
    return object;
}

bool makeLabel(const PaperType& type, const Label& label, NCWMedia medium, const std::filesystem::path& path) {
    NCWNgx doc(type.printer);
    NCWPaper& paper = doc.sheet().paper();
    paper.setMedia(medium);
    // Continuous media get a length of their own so the layout has room.
    if (!medium.isDiecut()) {
        paper.setAutoLength(false);
        paper.setPaperLength(paper.getRealSheetRect().size.height * (type.printer.printerType() == NCWPrinterType::HV ? 1.6 : 3.2));
    }
    const DRect r = paper.getRealSheetRect();
    if (std::getenv("NUVEX_TEMPLATE_TRACE"))
        std::fprintf(stderr, "%s %s %g %g %g %g\n", label.name, medium.mediaName(false).c_str(), r.origin.x, r.origin.y,
                     r.size.width, r.size.height);
    const double w = r.size.width, h = r.size.height;
    NCWObjectManager& manager = doc.sheet().objectManager();
    // Engine units are 720 an inch, so a tenth of the height in points.
    addText(manager, label.title, DRect(r.origin.x + w * 0.05, r.origin.y + h * 0.08, w * 0.5, h * 0.42),
            std::max<int64_t>(4, static_cast<int64_t>(h * 0.018)));
    addText(manager, label.detail, DRect(r.origin.x + w * 0.05, r.origin.y + h * 0.58, w * 0.5, h * 0.34),
            std::max<int64_t>(3, static_cast<int64_t>(h * 0.011)));
    if (auto object = manager.newObject(NCWObjectType::BARCODE)) {
        if (auto barcode = std::dynamic_pointer_cast<NCWBarcode>(object)) barcode->setData(label.barcode);
        manager.add(object);
        object->setObjRect(DRect(r.origin.x + w * 0.58, r.origin.y + h * 0.08, w * 0.22, h * 0.4));
    }
    if (auto table = manager.newObject(NCWObjectType::TABLE)) {
        manager.add(table);
        table->setObjRect(DRect(r.origin.x + w * 0.58, r.origin.y + h * 0.58, w * 0.36, h * 0.34));
    }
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
