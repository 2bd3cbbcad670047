#pragma once

#include "common/RasterData.h"

enum COLORCONV : int {
    COLORCONV_WHITE = 0,
    COLORCONV_RED = 1,
    COLORCONV_BLACK = 2,
};

// A black-and-red page: the colour image is turned, scaled and fitted in colour,
// each pixel classed white, red or black, and every raster line sent as two
// planes (black, then red) with the two-colour line command. Mode 9 is never
// used. The command blocks are the base class's.
class BiColorRasterData : public RasterData {
public:
    enum Orientation : int {
        ORIENTATION_PORTRAIT = 1,
        ORIENTATION_LANDSCAPE = 2,
    };
    // plane 0 black, plane 1 red; packed rows, most significant bit leftmost.
    using Planes = std::vector<Bytes>;

    BiColorRasterData(RasterPrintOption& option, PrinterSpec& spec, Paper& paper, PrinterStatus& status);

    bool createPrnDate(BitmapData& bitmap, double scale, int& width, int& height, int pageCount,
                       int pageIndex) override;
    bool makeOneBitBitmapFromColor(BitmapData& bitmap, Planes& planes, double scale, int& width, int& height);
    bool makeOneBitBitmapFromRGB(BitmapData& bitmap, Planes& planes, double scale, int& width, int& height);
    bool adjustBitmapDirection(BitmapData& bitmap, Image& image, int& width, int& height);
    void adjustDirection(const Image& source, Image& image, int& width, int& height, Orientation orientation);
    static void rotate(Image& out, const Image& in, int width, int height);
    bool adjustBitmapSize(Image& out, Image& in, double scale, int& width, int& height, int sourceWidth,
                          int sourceHeight, const BitmapData& bitmap);
    static bool resize(const Image& in, Image& out, int inWidth, int inHeight, int outWidth, double xScale,
                       double yScale, int outHeight);
    static int cutZeroLine(const Image& classMap, int width, int height);
    static int getOneBitBitmap(int width, int height, const Image& classMap, Bytes& plane, COLORCONV color);
    static unsigned char getOneByte(const unsigned char* pixels, int count, COLORCONV color);
    bool convertBitmapToRasterPrnData(const Planes& planes, int width, int height);
    bool createRawData(const Planes& planes, int width, int height, int lineBytes);
    bool createTiffData(const Planes& planes, int width, int height, int lineBytes);
    int setZeroData(Bytes& out, int lineBytes, int lines) const;

    using RasterData::convertBitmapToRasterPrnData;

private:
    // Blank lines around the image, exchanged (and topMargin rewritten) for the half turn.
    void blankLines(int height, int& leading, int& trailing);
};
