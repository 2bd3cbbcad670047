// The gallery's second level of 40 templates (preview, size text and tiles)
// against the engine API previewing the same files at the same scale.
#include <benchmark/benchmark.h>

#include "AppPreferences.h"
#include "CommonOperateWrapper.h"
#include "LayoutTemplate/LayoutViewController.h"
#include "NCWNgx.h"
#include "PeerComparison.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Created on first use and kept for the whole process, so both benchmarks read the same copies.
// The directory and its contents are removed when the static is destroyed at exit.
QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// 40 labels in one category, copied round-robin from the shipped ones.
QStringList makeCategory() {
    // The lambda runs once and its result is kept, an empty list included. It needs the
    // QApplication from main, because applicationDirPath depends on it.
    static QStringList files = [] {
        QStringList shipped;
        QDirIterator it(QCoreApplication::applicationDirPath() + QStringLiteral("/NuvexEditor.resources/Template/en/Label"),
                        {QStringLiteral("*.ngx")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) shipped << it.next();
        QStringList out;
        if (shipped.isEmpty()) return out;
        const QString category = folder().filePath(QStringLiteral("Template/en/Label/Bench"));
        QDir().mkpath(category);
        for (int i = 0; i < 40; ++i) {
            // Two digits padded with zero give label00.ngx to label39.ngx, so sorting by name
            // keeps the order of i.
            const QString to = category + QStringLiteral("/label%1.ngx").arg(i, 2, 10, QLatin1Char('0'));
            // The index wraps around: with 15 shipped files, i = 17 copies shipped[2].
            QFile::copy(shipped[i % shipped.size()], to);
            out << to;
        }
        return out;
    }();
    return files;
}

void BM_GalleryLevel2(benchmark::State& state) {
    if (makeCategory().isEmpty()) return state.SkipWithError("no templates");
    // The same root that makeCategory built Template/en/Label/Bench under.
    LayoutViewController::resourceFolder() = folder().path();
    LayoutViewController::recentDocumentURLs() = [] { return QStringList(); };
    LayoutViewController gallery;
    gallery.setPrinter(NCWPrinter::NX_S140W);
    gallery.reloadCollectionItems();
    gallery.clickKindItem(1);
    for (auto _ : state) {
        gallery.reloadCollectionItems();
        // Objects released with deleteLater wait for this event, and no event loop runs here.
        // Sending it inside the loop keeps them from piling up over the passes and counts their
        // destruction in the time.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.counters["tiles"] = static_cast<double>(gallery.layoutMediaArray().size());
    }
}
BENCHMARK(BM_GalleryLevel2)->Unit(benchmark::kMillisecond);

void BM_EnginePreviews(benchmark::State& state) {
    const QStringList files = makeCategory();
    if (files.isEmpty()) return state.SkipWithError("no templates");
    LayoutViewController sizing;
    // Turns the display zoom into the engine's scale: a scaledDpi of twice ngxRucentDpi gives f =
    // 2 and doubles every preview's scale.
    const double f = CommonOperateWrapper::scaledDpi() / CommonOperateWrapper::ngxRucentDpi;
    for (auto _ : state) {
        for (const QString& file : files) {
            NCWNgx doc;
            if (doc.open(file.toStdString()) != NCWError::NoError) return state.SkipWithError("open failed");
            const DRect r = doc.sheet().paper().getRealSheetRect();
            const double scale = sizing.displayZoom(QRectF(0, 0, r.size.width, r.size.height)) * f;
            benchmark::DoNotOptimize(doc.getThumbnailImage(scale));
            doc.close();
        }
    }
}
BENCHMARK(BM_EnginePreviews)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin when constructed; a platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir prefs;
    AppPreferences::setStoreFile(prefs.filePath(QStringLiteral("prefs.ini")));
    NCWNgx::initializeNGX(1033, "Nuvex Bench");
    return nuvexbench::RunAgainstPeers(argc, argv,
                                       {{"BM_GalleryLevel2", "BM_EnginePreviews", "gallery level 2 / engine previews"}});
}
