// Where the page image sits: the blank dots before it in every line, the blank
// lines before it, the medium's offset under a wider head, and the crop that
// fitting to the whole medium needs.
#include <algorithm>

#include "common/RasterData.h"

namespace {

using S = PrinterStatus;

constexpr int kPaperCustom = 254;

// Half of a signed difference, truncated toward zero; nothing when the image is
// clearly narrower.
int half(int d) {
    // An odd excess rounds up: 5 gives 3 and 4 gives 2. For -1 and -2 the division already yields
    // 0, so the result is never negative.
    return d <= -3 ? 0 : (d + 1) / 2;
}

}  // namespace

// Only scale mode 4 crops; in other modes the image passes through untouched and counts as
// success.
bool RasterData::adjustFitToPaper(Image& image, int& width, int& height, int bytesPerPixel) {
    if (option.scalemode != 4) return true;
    return cropToPaper(image, width, height, bytesPerPixel,
                       double(qualitySetting.magnificationOfMarginForFitToPaper()));
}

bool RasterData::cropToPaper(Image& image, int& width, int& height, int bytesPerPixel, double m) {
    // An alignment other than 1, 2 or 3 sets no margin, so these zeros then mean no crop on that
    // axis.
    int top = 0, bottom = 0, left = 0, right = 0;
    // Both calls may also lower the offsets held in `option`, which getLeftMargin and getTopMargin
    // read for placement. A second call would take the base off what is left: with base 10, an
    // offset of 30 becomes 20, then 10.
    getFitToPaperHeightMargin(height, top, bottom, m);
    getFitToPaperWidthMargin(width, left, right, m);
    const int newWidth = width - left - right;
    const int newHeight = height - top - bottom;
    // Checked before the sizes become size_t, where a negative one would turn huge. The image,
    // width and height are still unchanged on this failure.
    if (newWidth <= 0 || newHeight <= 0) {
        S::error_code_ = ERROR_INVALID_DATA;
        return false;
    }
    const size_t px = size_t(bytesPerPixel);
    Image cropped(size_t(newWidth) * size_t(newHeight) * px, 255);
    for (int i = 0; top + i < height && i < newHeight; ++i) {
        const unsigned char* src = image.data() + (size_t(top + i) * width + size_t(left)) * px;
        std::copy(src, src + size_t(newWidth) * px, cropped.begin() + long(size_t(i) * newWidth * px));
    }
    image = std::move(cropped);
    width = newWidth;
    height = newHeight;
    return true;
}

void RasterData::getFitToPaperWidthMargin(int width, int& left, int& right, double m) {
    int base = paper.leftMargin_dot;
    if (spec.spaceCommand && option.label_margin > 0 && option.orientation == 2)
        base = int(option.label_margin * m);
    const int p = paper.printableWidth_dot;
    const bool portrait = option.orientation == 1;
    // Outside portrait the axes trade places: the vertical alignment and the top margin decide
    // what happens across the width. The height and placement methods swap them likewise.
    const int a = portrait ? option.halign : option.valign;
    int& offset = portrait ? option.left_margin : option.top_margin;
    if (a == 3) {
        if (portrait)
            setRightBottomPositionOffset(base, width, right, left, p);
        else
            setRightBottomPositionOffset(base, width, left, right, p);
    } else if (a == 2) {
        setCenterPositionOffset(width, left, right, p);
    } else if (a == 1) {
        setLeftPositionOffset(base, width, right, left, offset, p);
    }
}

// The margin is taken off the near side, less what the offset already covers, and the far side
// loses whatever still overhangs. With base 12, size 720 and extent 696 in portrait, offset 5
// crops 7 left and 17 right and becomes 0; offset 20 crops 0 left and 32 right and stays as 8, so
// 688 dots start at dot 8.
void RasterData::setLeftPositionOffset(int base, int size, int& right, int& left, int& offset, int extent) {
    int& far = option.orientation == 1 ? right : left;
    int& near = option.orientation == 1 ? left : right;
    far = std::max(0, size - base - extent + offset);
    if (offset < base) {
        near = base - offset;
        offset = 0;
    } else {
        near = 0;
        offset = offset - base;
    }
}

void RasterData::getFitToPaperHeightMargin(int height, int& top, int& bottom, double m) {
    int base = int(paper.topMargin_dot * m);
    if (spec.spaceCommand && option.label_margin > 0 && option.orientation == 1)
        base = int(option.label_margin * m);
    const int e = int(paper.printableLength_dot * m);
    // With no fixed length the extent is the image less a base at both ends, so centre and bottom
    // alignment each crop exactly one base per end.
    const int x = e != 0 ? e : height - 2 * base;
    const bool portrait = option.orientation == 1;
    int& field = portrait ? option.top_margin : option.left_margin;
    int o = int(field * m);
    const int a = portrait ? option.valign : option.halign;
    if (a == 3) {
        setRightBottomPositionOffset(base, height, bottom, top, x);
    } else if (a == 2) {
        setCenterPositionOffset(height, top, bottom, x);
    } else if (a == 1) {
        setTopPositionOffset(base, height, bottom, top, o, e);
        // The offset was scaled by m for the crop, so the remainder is scaled back. With m 2 and
        // base 12, a field of 10 becomes 20, leaves 8 and is stored as 4; fractions are dropped.
        field = m != 0 ? int(o / m) : 0;
    }
}

void RasterData::setTopPositionOffset(int base, int size, int& bottom, int& top, int& offset, int extent) {
    // Without a fixed length nothing can overhang, so the bottom loses just the base.
    bottom = extent != 0 ? std::max(0, size - base - extent + offset) : base;
    const int d = base - offset;
    if (d < 0) {
        top = 0;
        offset = offset - base;
    } else {
        top = d;
        offset = 0;
    }
}

void RasterData::setCenterPositionOffset(int size, int& first, int& second, int extent) {
    first = second = half(size - extent);
}

void RasterData::setRightBottomPositionOffset(int base, int size, int& first, int& second, int extent) {
    first = base;
    second = std::max(0, size - extent - base);
}

// Settles margins and limits first, since the page commands are created last from the finished
// state. Failures before that point set the error code and create no command.
bool RasterData::preCreateRasterDataFromOneBitmap(int width, int height, int pageCount) {
    int widthLimit = paper.printableWidth_dot + paper.leftBlank_dot;
    // A custom medium is the sizes the option gives or, on the models that read
    // a custom-paper file, the file's: either may claim more dots than the head
    // has, and the dots past the head would be lost while the page succeeds.
    const bool custom = option.paper_id == kPaperCustom || paper.id == kPaperCustom;
    if (custom && (widthLimit == 0 || widthLimit > spec.headWidth_dot)) {
        S::error_code_ = ERROR_INVALID_PARAMETER;
        return false;
    }
    leftMargin = getLeftMargin(paper.printableWidth_dot, width);
    int lengthLimit;
    if (paper.printableLength_dot != 0) {
        lengthLimit = int(float(paper.printableLength_dot) * qualitySetting.magnificationOfCuttingPaperHeight());
        topMargin = getTopMargin(lengthLimit, height);
    } else {
        // Equal lengths leave no slack, so centre and bottom alignment give 0 and only alignment 1
        // adds its offset: an image of 1000 lines with a top margin of 30 makes a page of 1030.
        const int t = getTopMargin(height, height);
        lengthLimit = height + t;
        // The page length of a continuous medium comes from the image; the
        // length fields are 16 bits, so longer pages cannot be described.
        if (lengthLimit > 0xFFFF || lengthLimit <= 0) {
            S::error_code_ = ERROR_MARGIN;
            return false;
        }
        topMargin = t;
        // Stored in `paper` because blankLines and the line count below read it. While it stays
        // nonzero, a later call takes the fixed-length branch above.
        paper.length_dot = paper.printableLength_dot = uint16_t(lengthLimit);
    }
    // The sign of leftMargin is tested before the blank dots are added, as they could hide a
    // negative value.
    if (paper.printableWidth_dot < width || lengthLimit < height || leftMargin < 0) {
        S::error_code_ = ERROR_MARGIN;
        return false;
    }
    leftMargin += paper.leftBlank_dot;
    // Must come before the paper offset is added: the limit here counts from the medium's edge,
    // not from the head's.
    if (!checkMargin(width, height, widthLimit, lengthLimit)) {
        S::error_code_ = ERROR_MARGIN;
        return false;
    }
    if (spec.usesPaperOffset) {
        const int p = getPaperLeftMargin(paper.printableWidth_dot);
        paperOffset = p + paper.leftBlank_dot;
        leftMargin += p;
        // From here the limit serves only the flip below.
        widthLimit = paper.width_dot;
    }
    // Measures the margin from the opposite edge: limit 720, width 600 and margin 20 give 100.
    if (spec.mode9Flip && usesMode9()) leftMargin = widthLimit - width - leftMargin;
    rasterLineCount = paper.printableLength_dot;
    createStartPageCommand(width, height, pageCount);
    createOtherPageCommand(width, height, pageCount);
    // The commands report failure only through the shared error code, so that decides the result.
    return PrinterStatus::error_code_ == ERROR_NONE;
}

// Slack d of 100 and offset 10 at alignment 1 give 10 in portrait and 90 otherwise; a half turn
// then swaps the two sides, making 10 into 90.
int RasterData::getLeftMargin(int printableWidth, int width) const {
    const int d = printableWidth - width;
    const bool portrait = option.orientation == 1;
    const int a = portrait ? option.halign : option.valign;
    const int o = portrait ? option.left_margin : option.top_margin;
    int result = 0;
    if (a == 1)
        result = portrait ? o : d - o;
    else if (a == 2)
        result = d / 2;
    else if (a == 3)
        result = portrait ? d : 0;
    if (isRotate180()) result = d - result;
    return result;
}

// The half turn is not applied here, unlike in getLeftMargin: blankLines exchanges the leading and
// trailing lines later.
int RasterData::getTopMargin(int printableLength, int height) const {
    const int d = printableLength - height;
    const bool portrait = option.orientation == 1;
    const int a = portrait ? option.valign : option.halign;
    const int o = portrait ? option.top_margin : option.left_margin;
    if (a == 3) return d;
    if (a == 2) return d / 2;
    if (a == 1) return int(float(o) * qualitySetting.magnificationOfTopMargin());
    return 0;
}

bool RasterData::checkMargin(int width, int height, int widthLimit, int lengthLimit) const {
    return leftMargin >= 0 && topMargin >= 0 && leftMargin + width <= widthLimit &&
           topMargin + height <= lengthLimit;
}

int RasterData::getPaperLeftMargin(int printableWidth) const {
    // The same choice of head as in lineBytes, so the offset fits the line that is sent.
    const int head = (spec.tube && paper.isTube) ? spec.tubeHeadWidth_dot : spec.headWidth_dot;
    if (!paper.usePaperPosition) return 0;
    if (option.paper_position == 3) return head - printableWidth;
    if (option.paper_position == 2) return (head - printableWidth) / 2;
    return 0;
}
