/*
 * Keeps a local copy of the symbol's font name and index beside the engine object. The setters
 * check a value, change the copy and send the whole record; updateProperties overwrites the copy
 * with the engine's. Previews are drawn from the copy.
 */
#include "NCWSymbol.h"

#include "CanonicalText.h"
#include "RefusalMessage.h"

#include "base/TextEncoding.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/NxFreeType.h"

#include <algorithm>

namespace {
// The installed face a font name stands for: label files and the symbol
// catalogue name faces that the fonts bundle maps onto installed ones.
std::string InstalledFace(const std::string& name) {
    // Without the font family table no alias can be resolved, so the name stands for itself.
    if (!ngxcore::g_Fontfamily) return name;
    const std::u16string resolved = ngxcore::ResolveFaceAlias(ngxcore::u8ToU16string(name.c_str()));
    return ngxcore::u16stringToString(resolved, 0);
}
}  // namespace

NCWSymbol::NCWSymbol(std::shared_ptr<ISymbolObjIOS> iSymbolObj, std::shared_ptr<INgxIOS> iNgx)
    : NCWObject(iSymbolObj, std::move(iNgx)), iSymbolObj_(std::move(iSymbolObj)) {
    // Tests the member, since the parameter has been moved from by now.
    if (iSymbolObj_) iSymbolObj_->getProperty(symbolProperty_);
}

void NCWSymbol::setFontName(const std::string& name) {
    const std::vector<std::string> fonts = iNgx_ ? iNgx_->getSymbolFont() : std::vector<std::string>{};
    const std::string face = InstalledFace(name);
    // A name passes if the document lists either the name itself or the installed face it maps to.
    const bool listed = std::any_of(fonts.begin(), fonts.end(), [&](const std::string& f) {
        return CanonicallyEqual(f, name) || CanonicallyEqual(f, face);
    });
    if (!listed || !iSymbolObj_) {
        ReportRefusal("FontName did NOT update because of invalid value");
        return;
    }
    // The name is stored as given, not as the resolved face.
    symbolProperty_.fontName = name;
    iSymbolObj_->setProperty(symbolProperty_);
}

void NCWSymbol::setIndex(int64_t index) {
    // Only the lower bound is checked here; 0 is accepted.
    if (index < 0 || !iSymbolObj_) {
        ReportRefusal("Index did NOT update because of invalid value");
        return;
    }
    symbolProperty_.index = index;
    iSymbolObj_->setProperty(symbolProperty_);
}

void NCWSymbol::updateProperties() {
    NCWObject::updateProperties();
    if (iSymbolObj_) iSymbolObj_->getProperty(symbolProperty_);
}

std::optional<NCWRasterImage> NCWSymbol::getImage(const DSize& size, const NCWPreviewColor& color) {
    if (!iSymbolObj_) return std::nullopt;
    return DrawPreview(size, color, 720, [&](NCWCanvas& canvas) {
        const double m = imageMargin;
        canvas.iNxCanvas()->invalidateRect(DRect(m, m, size.width - 2 * m, size.height - 2 * m));
        // The symbol is laid out in the full image size, while the invalidated area is inset by
        // the margin.
        iSymbolObj_->drawPart(*canvas.iNxCanvas(), DRect(0, 0, size.width, size.height),
                              symbolProperty_.fontName, symbolProperty_.index);
    });
}
