#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/BitmapData.h"
#include "common/Paper.h"
#include "common/PrintQualitySetting.h"
#include "common/PrinterSpec.h"
#include "common/PrinterStatus.h"
#include "common/RasterPrintOption.h"

// Appends `tail` to `head`.
template <typename T>
std::vector<T>& operator+=(std::vector<T>& head, const std::vector<T>& tail) {
    head.reserve(head.size() + tail.size());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// One page of a raster model: the page image turned into packed dots, placed on
// the head, encoded as raster lines (`rasterBuffer`, ending with the print
// command byte), and the three blocks of control commands that go in front of
// it for the first, a following and the last page of the job. Built for one
// page and thrown away after it. Failures go to PrinterStatus::error_code_.
class RasterData {
public:
    enum PageMode : int {
        PAGE_FIRST = 0,
        PAGE_OTHER = 1,
        PAGE_LAST = 2,
    };

    using Bytes = std::vector<unsigned char>;
    // A working image: one byte a dot (grey, later 0 black / 255 white), rows contiguous.
    using Image = std::vector<unsigned char>;

    RasterData();
    RasterData(RasterPrintOption& option, PrinterSpec& spec, Paper& paper, PrinterStatus& status);
    virtual ~RasterData();
    RasterData(const RasterData&) = delete;
    RasterData& operator=(const RasterData&) = delete;

    virtual void setSwitchDynamicCommand(Bytes& block);
    virtual bool createPrnDate(BitmapData& bitmap, double scale, int& width, int& height, int pageCount,
                               int pageIndex);
    virtual void createStartPageCommand(int width, int height, int pageCount);
    virtual void setDensity(Bytes& block);
    virtual bool convertBitmapToRaster(unsigned char* packed, int width, int height, bool isLastPage);
    virtual bool convertBitmapToRasterPrnData(unsigned char* packed, int width, int height);

    // Page commands.
    void createOtherPageCommand(int width, int height, int pageCount);
    void createNextPageCommand(Bytes& block, PageMode mode, int pageCount);
    void setInitCommand(Bytes& block);
    void setAdditionalMediaInfoCommand(Bytes& block, const Paper& paper);
    void setChangeStatusMode(Bytes& block, bool on);
    void setPrintInformation(Bytes& block, PageMode mode);
    void setAdvancedMode(Bytes& block);
    void setVariousMode(Bytes& block);
    void setAutoCutPage(Bytes& block);
    void setCopyNumCommand(Bytes& block, int pages);
    void setSpaceCommand(Bytes& block);
    void setInitCommandMode9(Bytes& block);
    void setCompressModeCommand(Bytes& block);
    void setAdditionalBinMediaInfo(Bytes& block);
    bool shouldSetAdditionalMediaInfo(const Paper& paper) const;
    bool isRotate180() const;
    bool usesMode9() const { return spec.mode9 && option.mode9; }

    // The page image.
    bool createRasterDataFromColorData(BitmapData& bitmap, int pageCount, int pageIndex);
    double getScale(int width, int height) const;
    double calculateScale(int width, int height, int boxWidth, int boxLength) const;
    bool makeOneBitBitmapFromColor(BitmapData& bitmap, Bytes& packed, double scale, int& width, int& height);
    // The common page in one pass: grey bytes in memory, binary halftone, at
    // most the quarter turn, nothing else to do; false (and nothing done) for
    // any other page.
    bool packGreyDirectly(BitmapData& bitmap, Bytes& packed, double scale, int& width, int& height);
    bool convertColorToGrayImage(Image& grey, int width, int height, const unsigned char* rgb, int gammaFlag);
    bool convertColorToGrayImage(Image& grey, int width, int height, const std::string& path, int gammaFlag);
    bool copyOriginalPixel(BitmapData& bitmap, Image& grey, long size);
    bool readFile(Image& out, long size, const std::string& path);
    void adjustBitmapDirection(BitmapData& bitmap, Image& image, int& width, int& height);
    void adjustOrientation(Image& image, int& bitmapWidth, int& bitmapHeight, int& width, int& height);
    static void rotate(Image& out, const Image& in, int width, int height);
    bool adjustBitmapSize(BitmapData& bitmap, Image& out, Image& in, double scale, int& width, int& height);
    static bool resize(const Image& in, Image& out, int inWidth, int inHeight, int outWidth, int outHeight,
                       double xScale, double yScale);
    static void calcOriginalPos(int sourceCount, int count, double scale, std::vector<int>& positions);
    static int cutZeroLine(const Image& image, int width, int height);
    void adjustFlip(Image& image, int width, int height);
    static void flip(unsigned char* out, const unsigned char* in, int width, int height);
    void adjustHalftone(Image& image, int width, int height);
    static void rotate180(Image& image, int width, int height);
    bool isNeedAdjustHighResolutionMode() const;
    bool adjustHighResolutionMode(Image& image, int width, int height);
    static int getOneBitBitmap(int width, int height, const Image& image, Bytes& packed);

    // Placement.
    bool adjustFitToPaper(Image& image, int& width, int& height, int bytesPerPixel = 1);
    void getFitToPaperWidthMargin(int width, int& left, int& right, double m);
    void getFitToPaperHeightMargin(int height, int& top, int& bottom, double m);
    void setLeftPositionOffset(int base, int size, int& right, int& left, int& offset, int extent);
    void setTopPositionOffset(int base, int size, int& bottom, int& top, int& offset, int extent);
    static void setCenterPositionOffset(int size, int& first, int& second, int extent);
    static void setRightBottomPositionOffset(int base, int size, int& first, int& second, int extent);
    bool preCreateRasterDataFromOneBitmap(int width, int height, int pageCount);
    int getLeftMargin(int printableWidth, int width) const;
    int getTopMargin(int printableLength, int height) const;
    bool checkMargin(int width, int height, int widthLimit, int lengthLimit) const;
    int getPaperLeftMargin(int printableWidth) const;

    // Line encoding.
    int lineBytes() const;
    bool createRawData(const unsigned char* packed, int width, int height, int lineBytes);
    bool createTiffData(const unsigned char* packed, int width, int height, int lineBytes);
    int setZeroData(Bytes& out, int lineBytes, int count) const;
    void writeLineCommand(Bytes& out, int length) const;
    // PackBits of `n` bytes into `out`, which holds at least 2 n + 2 bytes (a
    // byte and a pair, "a b b", take four).
    static int compressData(const unsigned char* in, int n, unsigned char* out);
    // The same as literal runs only, for lines PackBits would make longer.
    static int literalRuns(const unsigned char* in, int n, unsigned char* out);
    static unsigned char reverseByte(unsigned char v);
    static int stripNullData(int count, Bytes& out);
    static int getBlock(const unsigned char* line, int start, int end);

    int32_t rasterLineCount = 0;
    Bytes rasterBuffer;
    int32_t rasterBufferSize = 0;
    Bytes startPageCommand;
    Bytes otherPageCommand;
    Bytes lastPageCommand;
    Paper paper;
    RasterPrintOption option;
    PrinterSpec spec;
    qorm::PrintQualitySetting qualitySetting;
    int32_t leftMargin = 0;
    int32_t paperOffset = 0;
    int32_t topMargin = 0;

protected:
    // Refuses pages whose buffers would not fit in memory a page can sensibly take.
    static bool sizeAcceptable(long width, long height, long bytesPerPixel);
    void setBuffer(Bytes&& data);
    // The crop of fit to paper, with the margins scaled by `m`.
    bool cropToPaper(Image& image, int& width, int& height, int bytesPerPixel, double m);
};
