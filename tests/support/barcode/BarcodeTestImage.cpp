/*
 * Turns encoder output into grey images and reads them back through zxing-cpp. Widths or a bool
 * matrix become rows of '1' and '0', which a single renderer draws as black on white with a quiet
 * zone. Decoding copies the library's results into plain structs that hold no reference to the
 * image.
 */
#include "BarcodeTestImage.h"

#include <ZXing/ReadBarcode.h>

#include <fstream>

namespace nuvex::testing {

// The first row sets the width: longer rows are cut there and shorter ones end in white. The quiet
// zone counts in modules, so "101" at scale 2 with quiet 10 is (3 + 20) * 2 = 46 pixels wide, and
// its last module covers x = 24 and 25. No rows give an image without pixels, which DecodeAll
// answers with an empty list.
GreyImage RenderModuleRows(const std::vector<std::string>& rows, int scale, int rowHeight, int quiet)
{
    GreyImage img;
    if (rows.empty()) return img;
    const int cols = static_cast<int>(rows.front().size());
    img.width = (cols + 2 * quiet) * scale;
    img.height = (static_cast<int>(rows.size()) * rowHeight + 2 * quiet) * scale;
    img.pixels.assign(static_cast<size_t>(img.width) * img.height, 255);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < cols && c < static_cast<int>(rows[r].size()); ++c) {
            if (rows[r][c] != '1') continue;
            const int x0 = (quiet + c) * scale;
            const int y0 = (quiet + static_cast<int>(r) * rowHeight) * scale;
            for (int y = y0; y < y0 + rowHeight * scale; ++y)
                for (int x = x0; x < x0 + scale; ++x) img.pixels[static_cast<size_t>(y) * img.width + x] = 0;
        }
    }
    return img;
}

GreyImage RenderMatrix(const std::vector<std::vector<bool>>& modules, int scale, int quiet)
{
    std::vector<std::string> rows;
    rows.reserve(modules.size());
    for (const auto& row : modules) {
        std::string s;
        for (bool b : row) s += b ? '1' : '0';
        rows.push_back(std::move(s));
    }
    return RenderModuleRows(rows, scale, 1, quiet);
}

// Widths {2, 1, 3} give "110111". A zero or negative width adds nothing but still flips the
// colour, so {2, 0, 1} gives "111".
std::string WidthsToModules(const std::vector<int>& widths, bool startsWithBar)
{
    std::string s;
    bool bar = startsWithBar;
    for (int w : widths) {
        s.append(static_cast<size_t>(w > 0 ? w : 0), bar ? '1' : '0');
        bar = !bar;
    }
    return s;
}

static ZXing::DecodeHints HintsFor(const DecodeOptions& o)
{
    ZXing::DecodeHints hints;
    // With no formats named, the library's own default selection stays in force.
    if (!o.formats.empty()) hints.setFormats(ZXing::BarcodeFormatsFromString(o.formats));
    hints.setTryHarder(o.tryHarder);
    hints.setTryRotate(o.tryHarder);
    hints.setIsPure(o.pure);
    hints.setValidateCode39CheckSum(o.validateCode39CheckSum);
    hints.setValidateITFCheckSum(o.validateITFCheckSum);
    hints.setReturnCodabarStartEnd(o.returnCodabarStartEnd);
    // Read reports an add-on if there is one; Require accepts EAN symbols only with it.
    hints.setEanAddOnSymbol(o.requireEanAddOn ? ZXing::EanAddOnSymbol::Require : ZXing::EanAddOnSymbol::Read);
    return hints;
}

static Decoded FromResult(const ZXing::Result& r)
{
    Decoded d;
    d.ok = r.isValid();
    d.format = ZXing::ToString(r.format());
    d.text = r.text();
    d.bytes.assign(r.bytes().begin(), r.bytes().end());
    d.symbologyId = r.symbologyIdentifier();
    d.ecLevel = r.ecLevel();
    d.sequenceIndex = r.sequenceIndex();
    d.sequenceSize = r.sequenceSize();
    d.sequenceId = r.sequenceId();
    if (r.error()) d.error = r.error().msg();
    return d;
}

std::vector<Decoded> DecodeAll(const GreyImage& image, const DecodeOptions& options)
{
    std::vector<Decoded> out;
    if (image.pixels.empty()) return out;
    // The view only points at the pixels, so the image must outlive the reading.
    ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum);
    for (const auto& r : ZXing::ReadBarcodes(view, HintsFor(options))) out.push_back(FromResult(r));
    return out;
}

// Returns the first valid symbol. Otherwise ok stays false and error holds the first result's
// message, or "no symbol found" if there was none.
Decoded Decode(const GreyImage& image, const DecodeOptions& options)
{
    auto all = DecodeAll(image, options);
    for (auto& d : all)
        if (d.ok) return d;
    Decoded none;
    none.error = all.empty() ? "no symbol found" : all.front().error;
    return none;
}

bool WritePgm(const GreyImage& image, const std::string& path)
{
    std::ofstream f(path, std::ios::binary);
    f << "P5\n" << image.width << ' ' << image.height << "\n255\n";
    f.write(reinterpret_cast<const char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    // If the file could not be opened, the writes do nothing and this returns false.
    return static_cast<bool>(f);
}

}  // namespace nuvex::testing
