// 200 barcodes (CODE128, EAN-13, QR Code, Data Matrix, PDF417) set up on
// barcode objects of a 300-dpi document and drawn into a print image, next to
// zint encoding the same data and rasterising it to its bitmap buffer at the
// same module size.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <memory>
#include <string>
#include <vector>

#include "PeerComparison.h"
#include "barcode/object/BcdObj.h"
#include "canvas/CanvasPrintSettings.h"
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "document/NgxCore.h"

namespace {

constexpr int kSymbols = 200;
constexpr int kDpi = 300;

struct Input {
    unsigned protocol;
    std::string data;
    int zintSymbology;
    float zintScale;  // zint draws two pixels a module at scale 1
};

// Module sizes at 300 dpi: linear bar width 1 gives 3 dots, the cell size 4 six;
// linear bars are half an inch long, zint's 50 modules of 3 dots.
std::vector<Input> Inputs() {
    std::vector<Input> out;
    for (int i = 0; i < kSymbols; ++i) {
        const std::string n = std::to_string(100000 + i * 7919);
        switch (i % 5) {
            case 0: out.push_back({ngxcore::kProtoCode128, "NX-" + n, BARCODE_CODE128, 1.5f}); break;
            case 1: out.push_back({ngxcore::kProtoEan13, "490" + n.substr(0, 6) + "123", BARCODE_EANX, 1.5f}); break;
            case 2: out.push_back({ngxcore::kProtoQrcode, "https://nuvex.example/item/" + n, BARCODE_QRCODE, 3.0f}); break;
            case 3: out.push_back({ngxcore::kProtoDataMatrix, "LOT " + n + " EXP 2030", BARCODE_DATAMATRIX, 3.0f}); break;
            default: out.push_back({ngxcore::kProtoPdf417, "Shipment " + n + " to dock 7", BARCODE_PDF417, 1.5f}); break;
        }
    }
    return out;
}

struct Engine {
    Engine() {
        ok = ngxcore::InitializeNgxCore(1033, u"Nuvex Bench", u"", u"");
        if (!ok) return;
        std::unique_ptr<ngxcore::INgx> d = ngxcore::CreateNgx(u"Tavimo HV-2100", 0);
        doc.reset(dynamic_cast<ngxcore::Ngx*>(d.release()));
        ok = doc != nullptr;
    }
    bool ok = false;
    std::unique_ptr<ngxcore::Ngx> doc;
};

Engine& TheEngine() {
    static Engine engine;
    return engine;
}

void BM_Ours(benchmark::State& state) {
    Engine& e = TheEngine();
    if (!e.ok) {
        state.SkipWithError("no engine document");
        return;
    }
    ngxcore::g_bInitNgx = true;
    ngxcore::NxCanvas canvas;
    ngxcore::tagCanvasPrintSettings s;
    s.width = 2880;
    s.height = 2880;
    s.resolutionX = s.resolutionY = kDpi;
    if (!canvas.CreateCanvas(u"", u"printer", s)) {
        state.SkipWithError("no print canvas");
        return;
    }
    const std::vector<Input> inputs = Inputs();
    for (auto _ : state) {
        for (const Input& in : inputs) {
            ngxcore::CBcdObj o(ngxcore::CRect(360, 360, 2000, 720));
            o.SetRoot(e.doc.get());
            o.barcodeData.protocol = int32_t(in.protocol);
            o.barcodeData.barWidth = 1;
            o.barcodeData.humanReadable = false;
            o.SetText(std::u16string(in.data.begin(), in.data.end()), false);
            o.Draw(&canvas, ngxcore::INxObj::Print);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}

void BM_Zint(benchmark::State& state) {
    const std::vector<Input> inputs = Inputs();
    for (auto _ : state) {
        for (const Input& in : inputs) {
            zint_symbol* symbol = ZBarcode_Create();
            symbol->symbology = in.zintSymbology;
            symbol->scale = in.zintScale;
            symbol->show_hrt = 0;
            benchmark::DoNotOptimize(ZBarcode_Encode_and_Buffer(
                symbol, reinterpret_cast<const unsigned char*>(in.data.data()), int(in.data.size()), 0));
            benchmark::DoNotOptimize(symbol->bitmap);
            ZBarcode_Delete(symbol);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}

BENCHMARK(BM_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return nuvexbench::RunAgainstPeers(argc, argv, {{"BM_Ours", "BM_Zint", "ours / zint"}});
}
