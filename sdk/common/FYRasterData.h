#pragma once

#include "common/RasterData.h"

// The sheet printers' page: their own command mode, an ESC ~ page-start block
// (feed, density, two-ply, dash line, speed, case, paper and length) and raster
// lines that carry only the non-blank stretches at absolute positions, with
// explicit line feeds between them; Mode 9 where model and options allow it.
// The stream is complete by itself.
class FYRasterData : public RasterData {
public:
    FYRasterData(RasterPrintOption& option, PrinterSpec& spec, Paper& paper, PrinterStatus& status);

    void setSwitchDynamicCommand(Bytes& block) override;
    void createStartPageCommand(int width, int height, int pageCount) override;
    void setDensity(Bytes& block) override;
    bool convertBitmapToRaster(unsigned char* image, int width, int height, bool isLastPage) override;

    void setDuplexMode(Bytes& block);
    void set2plyMode(Bytes& block);
    void setFeed(Bytes& block);
    void setDashLine(Bytes& block);
    void setSpped(Bytes& block);
    void setPrinterCase(Bytes& block);
    void setPaper(Bytes& block);
    void setPaperWidth(Bytes& block);
    void setPaperLength(Bytes& block, int height);

    bool convertBitmapToTiff(const unsigned char* image, int width, int height);
    int makeRasterDataTiff(const unsigned char* image, int lineBytes, int lines, int pageLines, Bytes& out);
    int make1RasterData(const unsigned char* line, int lineBytes, int leftOffset, Bytes& out);
    static int linefeed(int lines, Bytes& out);
    static bool whiteRows(const unsigned char* row, int length);
};
