#pragma once

#include <string>
#include <vector>

#include "common/BasePrinter.h"
#include "common/BitmapData.h"
#include "common/RasterData.h"

// The session that prints page bitmaps: per page it checks the printer, builds
// the page's raster data for the model family, sends the preamble, the block and
// raster data of each copy, runs the print-end check and closes the page's
// raster commands. Progress goes to the observer: 12 building, 13 built, 14 a
// copy about to be sent, 15 a copy sent, 21 page done, 22 page failed.
class RasterPrint : public BasePrinter {
public:
    RasterPrint(Port port, CommunicationObserver* observer, Model model, RasterPrintOption& option);
    ~RasterPrint() override;

    bool printBitmap(BitmapData& bitmap, int pageIndex, int pageCount);
    bool createPrintData(BitmapData& bitmap, int pageIndex, int pageCount);
    bool printPrn(std::string& path);

    // `out` is set whenever a builder was made, also on failure.
    bool createRasterDataUsingBitmapData(BitmapData& bitmap, std::unique_ptr<RasterData>& out, int pageCount,
                                         int pageIndex);
    void createRasterData(RasterData* rd, std::vector<unsigned char>& out, int pageNumber, int pageCount);
    bool print(RasterData* rd, int pageIndex, int pageCount);
    bool print(RasterData* rd);
    bool sendRasterData(int size, unsigned char* data);
    bool checkStatusBeforePrint();
    bool shouldCheckStatusBeforePrint(Paper& paper);
    void sendNameBatchInfo();
    bool checkLabelLengthLimit(RasterData* rd);
    void setPaper(Paper& paper);
    static void addStatusCommand(std::vector<unsigned char>& data);

    // The copies whose raster, page end and all, has gone out whole: the
    // printer prints them even when the job is cancelled or fails after.
    int copiesSent() const { return copiesSent_; }

    RasterPrintOption option;

private:
    int copiesSent_ = 0;

    void message(int number);
    std::vector<unsigned char> preamble(RasterData* rd, bool withInvalidate);
};
