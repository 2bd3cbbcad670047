/*
 * Wraps core printables in shared objects that printing can treat alike through the base class.
 * The derived kinds keep the core object twice, once as a plain printable and once under its own
 * type, so that printing needs no cast and previewing or page listing can reach the specific
 * calls. getPages brings both kinds to a list of single pages: a page lists itself, a layout page
 * wraps its core pages. Instances come from static factories because the constructors are not
 * public.
 */
#pragma once
// The public printables: a page (one image) and a layout page (one label image
// cut into bands), each over its core, and the preview of a page.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "SDKInterface/QSIPrintSettings.h"
#include "SDKInterface/QSIPrintableCore.h"
#include "Utility/zd_bimap.h"

// Declared ahead because the base class names it in getPages before its definition, which itself
// needs the base.
class QSIPage;

class QSIPrintable : public std::enable_shared_from_this<QSIPrintable> {
public:
    static std::shared_ptr<QSIPrintable> initPrivateWithQSIPrintable(std::shared_ptr<qsi::Printable> p) {
        // Uses new rather than make_shared, which could not reach the protected constructor.
        auto r = std::shared_ptr<QSIPrintable>(new QSIPrintable);
        r->printable__ = std::move(p);
        return r;
    }
    virtual ~QSIPrintable() = default;
    // Nothing for a plain printable; the page kinds answer.
    virtual std::optional<std::vector<std::shared_ptr<QSIPage>>> getPages() { return std::nullopt; }
    std::shared_ptr<qsi::Printable> printable_() const { return printable__; }

protected:
    QSIPrintable() = default;
    std::shared_ptr<qsi::Printable> printable__;
};

// The preview's picture: the page's whole image file as 24-bit RGB rows.
struct QSIPreviewImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgb;
};

// Success and Warning are translated from the core; Error comes from the wrapper, when there is no
// image path, no page or no usable result.
enum QSIPagePreviewResult : std::uint64_t {
    QSIPagePreviewResultSuccess = 0,
    QSIPagePreviewResultWarning = 1,
    QSIPagePreviewResultError = 2,
};
const zd::Bimap<qsi::Page::PreviewResult, QSIPagePreviewResult>& QSIPagePreviewResultTransMap();

using QSIPagePreviewHandler = std::function<void(std::shared_ptr<QSIPreviewImage>, QSIPagePreviewResult)>;

class QSIPage : public QSIPrintable {
public:
    static std::shared_ptr<QSIPage> initPrivateWithQSIPage(std::shared_ptr<qsi::Page> page) {
        auto r = std::shared_ptr<QSIPage>(new QSIPage);
        // Copied here before the move on the next line; in the reverse order the base would
        // receive a null pointer.
        r->printable__ = page;
        r->page__ = std::move(page);
        return r;
    }
    std::optional<std::vector<std::shared_ptr<QSIPage>>> getPages() override {
        // shared_from_this needs an existing shared owner, which the factory provides. The list
        // holds this very object, not a new wrapper, and the cast holds because the object is a
        // QSIPage.
        return std::vector<std::shared_ptr<QSIPage>>{std::static_pointer_cast<QSIPage>(shared_from_this())};
    }
    // Calls the handler once, on this thread, before it returns.
    void previewWithPrintSetting(const std::shared_ptr<QSIPrintSettings>& settings, QSIPagePreviewHandler handler);
    std::shared_ptr<qsi::Page> page_() const { return page__; }

private:
    QSIPage() = default;
    // The same object as printable__, kept under its own type for preview.
    std::shared_ptr<qsi::Page> page__;
};

class QSILayoutPage : public QSIPrintable {
public:
    static std::shared_ptr<QSILayoutPage> initPrivateWithQSILayoutPage(std::shared_ptr<qsi::LayoutPage> lp) {
        auto r = std::shared_ptr<QSILayoutPage>(new QSILayoutPage);
        r->printable__ = lp;
        r->layoutPage__ = std::move(lp);
        return r;
    }
    // New wrappers on every call, over the same core pages.
    std::optional<std::vector<std::shared_ptr<QSIPage>>> getPages() override {
        // A missing core gives a present but empty list, unlike the base class, which answers
        // nullopt. Three core pages give three wrappers in the same order.
        std::vector<std::shared_ptr<QSIPage>> r;
        if (layoutPage__)
            for (auto& p : layoutPage__->getPages()) r.push_back(QSIPage::initPrivateWithQSIPage(p));
        return r;
    }
    std::shared_ptr<qsi::LayoutPage> layoutPage_() const { return layoutPage__; }

private:
    QSILayoutPage() = default;
    std::shared_ptr<qsi::LayoutPage> layoutPage__;
};

// Holds the segment count inside a core settings object, so the count has a single home and
// getSegmentation reads it back from there.
class QSILayoutPageSettings {
public:
    static std::shared_ptr<QSILayoutPageSettings> initWithSegmentation(std::int32_t count) {
        auto r = std::shared_ptr<QSILayoutPageSettings>(new QSILayoutPageSettings);
        // The count goes on as given, with no range check at this level.
        r->settings_ = std::make_shared<qsi::LayoutPageSettings>(count);
        return r;
    }
    // Dereferences without a check: the factory fills settings_ before the object is handed out.
    std::int32_t getSegmentation() const { return settings_->getSegmentationCount(); }
    std::shared_ptr<qsi::LayoutPageSettings> settings() const { return settings_; }

private:
    QSILayoutPageSettings() = default;
    std::shared_ptr<qsi::LayoutPageSettings> settings_;
};
