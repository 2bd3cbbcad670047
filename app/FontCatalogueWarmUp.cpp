#include "FontCatalogueWarmUp.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

#include <cstdlib>

FontCatalogueWarmUp::FontCatalogueWarmUp() {
    std::future<bool> application = application_.get_future();
    std::promise<void> configured;
    configured_ = configured.get_future().share();
    thread_ = std::thread([application = std::move(application), configured = std::move(configured)]() mutable {
        // The thread's blocks come from a heap of its own, which the C library
        // grows a page at a time, by a call that changes the process's
        // mappings: some two hundred of them here, beside a GUI thread that is
        // mapping libraries and faulting their pages in. Grown in one step,
        // and kept when freed (keepLargeBlocksInHeap), it needs no more.
        void* volatile block = std::malloc(4 << 20);
        std::free(block);
        // fontconfig's own start, parsing its configuration files and mapping
        // its caches, is the larger half and owes nothing to Qt; Qt's later
        // call finds it done.
        FcInit();
        configured.set_value();
        if (!application.get()) return;
        QFontDatabase::families();
        // The first text shaped in the application's font asks for the
        // fallback families of that font, which Qt keeps for every thread.
        QFontMetricsF(QGuiApplication::font()).horizontalAdvance(QStringLiteral("Nuvex"));
    });
}

FontCatalogueWarmUp::~FontCatalogueWarmUp() { finish(); }

void FontCatalogueWarmUp::applicationCreated() {
    if (told_) return;
    told_ = true;
    application_.set_value(true);
}

void FontCatalogueWarmUp::waitForConfiguration() { configured_.wait(); }

void FontCatalogueWarmUp::finish() {
    if (!told_) {
        told_ = true;
        application_.set_value(false);
    }
    if (thread_.joinable()) thread_.join();
}
