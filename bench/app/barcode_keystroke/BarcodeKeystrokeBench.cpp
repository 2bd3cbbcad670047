/*
 * Times one keystroke at the end of a 1,799-character QR text, as the barcode data input handles
 * it, against a single libqrencode encode of 1,800 characters. Both sides start from the same
 * sample text, and main pairs them by their registered names, so a renamed benchmark needs its
 * pair changed too.
 */
#include "../AppBenchSupport.h"

#include "Barcode/CoreBcdProtocol+EditInfo.h"
#include "Barcode/EditBarcodeDataInput.h"
#include "Document/NGXDocument.h"
#include "Object/NCWBarcode.h"

#include <benchmark/benchmark.h>
#include <qrencode.h>

namespace {

// Mixed text a user might paste: letters, digits, punctuation, spaces.
QString sampleText() {
    // The unit has 34 characters, so 53 rounds give 1,802 and the final cut drops two.
    const QString unit = QStringLiteral("Nuvex label 0123456789, lot A-17; ");
    QString s;
    while (s.size() < 1800) s += unit;
    return s.left(1800);
}

void BM_Keystroke(benchmark::State& state) {
    NGXDocument doc;
    auto qr = doc.createBarcodeObject();
    qr->setBcdProtocol(CoreBcdProtocol::QRCODE);
    EditBarcodeDataInput in;
    in.setBarcode(qr);
    in.initBarcodeInfo();
    in.loadData();
    const QString base = sampleText().left(1799);
    in.textChanged(base, {base.size(), 0});
    const QString typed = base + u'x';
    for (auto _ : state) {
        in.textChanged(typed, {typed.size(), 0});
        // Taking the key back again is not part of the measure.
        state.PauseTiming();
        if (in.text() != typed) state.SkipWithError("the keystroke was refused");
        in.deleteCommand();
        // Puts the 1,799 characters and the cursor back, so that each timed call adds the same one
        // character.
        in.textChanged(base, {base.size(), 0});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMicrosecond);

void BM_QrencodeOnce(benchmark::State& state) {
    const QByteArray text = sampleText().toUtf8();
    for (auto _ : state) {
        // Version 0 lets the library pick the smallest symbol that fits; 1,800 ASCII bytes are
        // within the 2,331 that level M can hold.
        QRcode* code = QRcode_encodeString8bit(text.constData(), 0, QR_ECLEVEL_M);
        benchmark::DoNotOptimize(code);
        QRcode_free(code);
    }
}
BENCHMARK(BM_QrencodeOnce)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return appbench::RunEditorBenchmarks(argc, argv,
                                         {{"BM_Keystroke", "BM_QrencodeOnce", "keystroke / libqrencode encode"}});
}
