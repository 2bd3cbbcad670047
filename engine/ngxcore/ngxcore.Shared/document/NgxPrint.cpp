// The print canvas and the print image: the page drawn into a canvas that
// works in printer dots, for one of three regions of the sheet.

#include "base/MulDiv.h"
#include "canvas/CanvasPrintSettings.h"
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "printer/device/CNXPrinter.h"
#include "printer/sheet/LaySheet.h"

namespace ngxcore {

// Maps 720 logical units to the reference canvas's resolution, shifts the origin by the paper
// margin when printing directly, and for sheets of automatic length tells the printer the length.
// With dev.cx at 300, an x of 360 lands on dot 150.
void Ngx::OnPrepareDCPrn(NxCanvas* canvas, NxCanvas* reference, bool printImage) {
    if (!canvas || !reference) return;
    CLayoutSheet* s = GetLayoutSheet();
    if (!s) return;
    const tagSIZE dev{reference->GetDeviceCaps(88), reference->GetDeviceCaps(90)};
    canvas->SetMapMode(8);
    canvas->SetWindowExt(720, 720);
    CNXPrinter* printer = s->GetNxPrinter();
    // Without a printer the resolution equals the logical units.
    const tagSIZE prn = printer ? s->GetPrinterResolution() : tagSIZE{720, 720};
    const bool portrait = s->IsPortrait();
    int64_t x = 0, y = 0;
    if (printImage) {
        tagRECT sheet{}, printable{};
        GetSheetRect(&sheet, &printable, true);
        if (portrait) {
            x = printable.left;
            y = printable.top;
        } else {
            x = (sheet.bottom - sheet.top) - printable.top - (printable.bottom - printable.top);
            y = printable.left;
        }
        x = MulDiv(int(x), int(prn.cx), 720);
        y = MulDiv(int(y), int(prn.cy), 720);
    } else if (printer) {
        _SHEETINFO info;
        if (printer->GetSheetMetrics(&info)) {
            // The margins are used as they come, without the division by 720; the step below just
            // converts them from the printer's resolution to the canvas's.
            x = info.wOrientation == 1 ? info.rcPaperMargin.left : info.rcPaperMargin.right;
            y = info.rcPaperMargin.top;
        }
    }
    // Guards the divisions below against a resolution of zero. A margin of 30 dots at 300 becomes
    // 60 at 600.
    if (prn.cx > 0 && prn.cy > 0) {
        const int64_t devX = portrait ? dev.cx : dev.cy, devY = portrait ? dev.cy : dev.cx;
        if (devX != prn.cx) x = MulDiv(int(x), int(devX), int(prn.cx));
        if (devY != prn.cy) y = MulDiv(int(y), int(devY), int(prn.cy));
    }
    canvas->SetViewportExt(int(dev.cx), int(dev.cy));
    const tagPOINT origin = portrait ? tagPOINT{x, y} : tagPOINT{y, x};
    // For a print image the viewport origin is left alone, so one set beforehand, as
    // DrawPrintingImage does, is not overwritten here.
    if (!printImage) canvas->SetViewportOrg(-float(origin.x), -float(origin.y));
    canvas->SetWindowOrg(0.0f, 0.0f);

    if (s->IsAuto()) {
        // The length depends on the present contents, so the sheet is measured anew and not taken
        // from the cache.
        ClearSheetRectCache();
        tagRECT sheet{};
        GetSheetRect(&sheet, nullptr, true);
        // Length in dots along the feed: 1440 units at a dev.cy of 300 give 600. At least 1 is
        // passed on, even for an empty sheet.
        int length = portrait ? MulDiv(int(sheet.bottom - sheet.top), int(dev.cy), 720)
                              : MulDiv(int(sheet.right - sheet.left), int(dev.cx), 720);
        if (length < 1) length = 1;
        if (printer) {
            // The mapping is saved and put back around the reset, the mode before the extents, so
            // the set-up above holds whatever the reset does to the canvas.
            const int mode = canvas->GetMapMode();
            const CSize vpExt = canvas->GetViewportExt(), winExt = canvas->GetWindowExt();
            const tagPOINTF vpOrg = canvas->GetViewportOrg(), winOrg = canvas->GetWindowOrg();
            printer->ResetDCWithLength(canvas, uint32_t(length), 0, portrait ? 1 : 2, printImage);
            canvas->SetMapMode(mode);
            canvas->SetViewportExt(vpExt);
            canvas->SetWindowExt(winExt);
            canvas->SetViewportOrg(vpOrg);
            canvas->SetWindowOrg(winOrg);
        }
    }
}

// Sizes stay in units of 720 while origins are in dots. Without a sheet or printer it returns
// false and leaves both outputs untouched.
bool Ngx::setupCanvasPrintSettings(tagCanvasPrintSettings& settings, CNXPrinter*& printerOut,
                                   PrintingImageRegion region) {
    CLayoutSheet* s = GetLayoutSheet();
    CNXPrinter* printer = s ? s->GetNxPrinter() : nullptr;
    if (!printer) return false;
    const tagSIZE res = printer->GetCurRes();
    const bool portrait = s->IsPortrait();
    // In landscape the page's x axis runs along the printer's y axis, so the resolutions swap.
    const int64_t rx = portrait ? res.cx : res.cy, ry = portrait ? res.cy : res.cx;
    settings.resolutionX = uint32_t(rx);
    settings.resolutionY = uint32_t(ry);
    tagRECT sheet{}, printable{};
    GetSheetRect(&sheet, &printable, true);
    const int minL = s->GetMarginMin(0), minT = s->GetMarginMin(1), minR = s->GetMarginMin(2),
              minB = s->GetMarginMin(3);
    int64_t ox = 0, oy = 0;
    // Region 1 is the sheet less its minimum margins, 2 the whole sheet with origin 0, and any
    // other value the printable area.
    if (region == 1) {
        settings.width = (sheet.right - sheet.left) - minL - minR;
        settings.height = (sheet.bottom - sheet.top) - minT - minB;
        ox = minL;
        oy = minT;
    } else if (region == 2) {
        settings.width = sheet.right - sheet.left;
        settings.height = sheet.bottom - sheet.top;
    } else {
        settings.width = printable.right - printable.left;
        settings.height = printable.bottom - printable.top;
        ox = printable.left;
        oy = printable.top;
    }
    // Negative, so that the region's corner falls on dot 0: a left margin of 72 units at 300 gives
    // -30.
    settings.originX = -MulDiv(int(ox), int(rx), 720);
    settings.originY = -MulDiv(int(oy), int(ry), 720);
    settings.monochrome = GetMonoMode();
    printerOut = printer;
    return true;
}

// Gives the size in dots of the printable area, the region that is neither 1 nor 2, with the same
// swap of axes in landscape.
bool Ngx::getPrintingBitmapSize(tagSIZE& size) {
    CLayoutSheet* s = GetLayoutSheet();
    CNXPrinter* printer = s ? s->GetNxPrinter() : nullptr;
    if (!printer) return false;
    tagRECT sheet{}, printable{};
    GetSheetRect(&sheet, &printable, true);
    const tagSIZE res = printer->GetCurRes();
    const bool portrait = s->IsPortrait();
    const int64_t ex = portrait ? res.cx : res.cy, ey = portrait ? res.cy : res.cx;
    // What a scratch canvas's LPtoDP gives at (720, 720) -> (ex, ey): rounded to nearest.
    auto toDevice = [](int64_t v, int64_t ext) {
        const double d = double(v) * double(ext) / 720.0;
        // The cast cuts towards zero, so half a dot is added away from zero first: 366 units at
        // 300 are 152.5 and give 153.
        return int64_t(d < 0 ? d - 0.5 : d + 0.5);
    };
    size.cx = toDevice(printable.right - printable.left, ex);
    size.cy = toDevice(printable.bottom - printable.top, ey);
    return true;
}

// The shared path of the three getters below: settings, canvas, origin, drawing, in that order.
// The printer pointer is valid only once the set-up has succeeded.
bool Ngx::DrawPrintingImage(NxCanvas& canvas, PrintingImageRegion region) {
    tagCanvasPrintSettings settings{};
    settings.monochrome = false;
    CNXPrinter* printer = nullptr;
    if (!setupCanvasPrintSettings(settings, printer, region)) return false;
    // Canvas creation takes the engine lock itself, and so does the draw: in
    // turn, never nested.
    if (!canvas.CreateCanvas(u"WINSPOOL", printer->getPrinterName(), settings)) return false;
    // Moves the region's corner to the canvas's corner and has to come before the drawing.
    canvas.SetViewportOrg(float(int32_t(settings.originX)), float(int32_t(settings.originY)));
    DrawImpl(&canvas, nullptr, 0xFFFFFFFF, true);
    return true;
}

// The image is taken while the local canvas still exists; a failed draw gives null.
cairo_surface_t* Ngx::getPrintingImage(PrintingImageRegion region) {
    NxCanvas canvas;
    return DrawPrintingImage(canvas, region) ? canvas.TakePrintingImage() : nullptr;
}

// Rows are taken only after a successful draw, so a failed one leaves the outputs as they were.
bool Ngx::getPrintingRows(PrintingImageRegion region, int& width, int& height, std::vector<uint8_t>& rows) {
    NxCanvas canvas;
    return DrawPrintingImage(canvas, region) && canvas.TakePrintingRows(width, height, rows);
}

// Differs from getPrintingRows in the last step alone, which also fills `grey`.
bool Ngx::getPrintingRowsAsDrawn(PrintingImageRegion region, int& width, int& height, bool& grey,
                                 std::vector<uint8_t>& rows) {
    NxCanvas canvas;
    return DrawPrintingImage(canvas, region) && canvas.TakePrintingRowsAsDrawn(width, height, grey, rows);
}

}  // namespace ngxcore
