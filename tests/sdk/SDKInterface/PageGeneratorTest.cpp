/*
 * Checks how printable pages are generated and when their image files are made and deleted.
 * Generating a page calls no handler; the first preview asks the create handler for a file, later
 * previews reuse the outcome, and the delete handler runs when the last holder lets the page go.
 * The handlers from creator() and deleter() record each call in a Calls object, which therefore
 * has to outlive the pages.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "SDKInterface/QSIPageGenerator.h"

namespace {
namespace fs = std::filesystem;

// The folder and all in it go when the scope ends, also when an ASSERT returns early.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string t = (fs::temp_directory_path() / "nuvex-pagegen-XXXXXX").string();
        path = mkdtemp(t.data());
    }
    ~TempDir() { fs::remove_all(path); }
};

struct Calls {
    int creates = 0;
    std::vector<std::int64_t> ids;
    std::vector<std::string> deletes;
};

// The record is captured by reference and the fixed answer by value, so one Calls can serve
// several pages while each handler keeps its own path and outcome.
QSIPageCreateImageFileHandler creator(Calls& c, std::optional<std::string> path, bool ok,
                                      std::optional<std::string> comment = std::nullopt) {
    return [&c, path, ok, comment](std::int64_t id) {
        ++c.creates;
        c.ids.push_back(id);
        return QSIPageCreateImageFileHandlerReturns::initWithFilePath(path, ok, comment);
    };
}
QSIPageDeleteImageFileHandler deleter(Calls& c) {
    return [&c](const std::string& p) { c.deletes.push_back(p); };
}
}  // namespace

TEST(PageGenerator, GenerationSucceedsAndTouchesNothing) {
    Calls c;
    auto a = QSIPageGenerator::generateWithPath(std::nullopt);
    EXPECT_EQ(a->result, QSIPageGenerateResultSuccess);
    ASSERT_TRUE(a->page);
    auto pages = a->page->getPages();
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 1u);
    // A single page lists itself, so callers can treat it like a layout page with one part.
    EXPECT_EQ((*pages)[0], a->page);

    // This handler would report failure if asked. Success here shows that generation does not
    // depend on it.
    auto b = QSIPageGenerator::generateWithCreateImageFileHandler(creator(c, std::nullopt, false), deleter(c));
    EXPECT_EQ(b->result, QSIPageGenerateResultSuccess);
    auto l = QSIPageGenerator::generateWithCreateImageFileHandler(creator(c, std::nullopt, false), deleter(c),
                                                                  QSILayoutPageSettings::initWithSegmentation(3));
    ASSERT_TRUE(l->layoutPage);
    auto first = *l->layoutPage->getPages();
    auto second = *l->layoutPage->getPages();
    ASSERT_EQ(first.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Each getPages() call wraps the parts anew, but around the same inner pages. Identity has
        // to be judged by page_(), not by the wrapper's pointer.
        EXPECT_NE(first[i], second[i]);
        EXPECT_EQ(first[i]->page_(), second[i]->page_());
    }
    EXPECT_EQ(c.creates, 0);
    // Zero, negative and missing settings all count as no parts: generation succeeds with a layout
    // page that is empty, not null.
    for (auto s : {QSILayoutPageSettings::initWithSegmentation(0), QSILayoutPageSettings::initWithSegmentation(-1),
                   std::shared_ptr<QSILayoutPageSettings>()}) {
        auto e = QSIPageGenerator::generateWithPath(std::string("x.png"), s);
        EXPECT_EQ(e->result, QSILayoutPageGenerateResultSuccess);
        EXPECT_TRUE(e->layoutPage->getPages()->empty());
    }
    // The settings object keeps the number as given; a negative one only turns into no parts when
    // the layout page is generated.
    EXPECT_EQ(QSILayoutPageSettings::initWithSegmentation(-7)->getSegmentation(), -7);
    EXPECT_FALSE(QSIPrintable::initPrivateWithQSIPrintable(nullptr)->getPages());
}

TEST(PageGenerator, HandlerFormsDrawConsecutiveIdentifiers) {
    Calls c;
    auto a = QSIPageGenerator::generateWithCreateImageFileHandler(creator(c, std::nullopt, false), deleter(c));
    auto b = QSIPageGenerator::generateWithCreateImageFileHandler(creator(c, std::nullopt, false), deleter(c),
                                                                  QSILayoutPageSettings::initWithSegmentation(0));
    auto d = QSIPageGenerator::generateWithCreateImageFileHandler(creator(c, std::nullopt, false), deleter(c));
    // The previews make the identifiers visible, since only they call the create handler. If the
    // first form drew n, the empty layout page drew n + 1 and the third n + 2.
    a->page->previewWithPrintSetting(nullptr, [](auto, auto) {});
    d->page->previewWithPrintSetting(nullptr, [](auto, auto) {});
    ASSERT_EQ(c.ids.size(), 2u);
    EXPECT_EQ(c.ids[1], c.ids[0] + 2);  // the empty layout page used one up all the same
}

TEST(PageGenerator, PreviewShowsTheWholeFileAndMakesItOnce) {
    TempDir dir;
    auto file = dir.path / "label.png";
    ASSERT_EQ(std::system(("/usr/bin/convert -size 30x60 xc:black '" + file.string() + "'").c_str()), 0);
    // Declared outside the block below, because the delete call is recorded only when the pages go
    // at the block's end.
    Calls c;
    {
        auto l = QSIPageGenerator::generateWithCreateImageFileHandler(creator(c, file.string(), true), deleter(c),
                                                                      QSILayoutPageSettings::initWithSegmentation(2));
        auto pages = *l->layoutPage->getPages();
        int calls = 0;
        // A part previews the whole file, not its half: the height is still 60, with 30 x 60 x 3 =
        // 5400 bytes of colour.
        pages[1]->previewWithPrintSetting(nullptr, [&](std::shared_ptr<QSIPreviewImage> img, QSIPagePreviewResult r) {
            ++calls;
            EXPECT_EQ(r, QSIPagePreviewResultSuccess);
            ASSERT_TRUE(img);
            EXPECT_EQ(img->height, 60);
            EXPECT_EQ(img->rgb.size(), 30u * 60 * 3);
        });
        pages[0]->previewWithPrintSetting(QSIPrintSettings::generateDefaultWithModelNumber(0), [&](auto, auto) { ++calls; });
        EXPECT_EQ(calls, 2);
        // Both parts share one file, so the second preview makes none, and nothing is deleted
        // while either part is held.
        EXPECT_EQ(c.creates, 1);
        EXPECT_TRUE(c.deletes.empty());
    }
    EXPECT_EQ(c.deletes, std::vector<std::string>{file.string()});

    // A file that is no image: no picture, but the page's own result.
    auto junk = dir.path / "junk.png";
    std::FILE* f = std::fopen(junk.c_str(), "w");
    std::fputs("nope", f);
    std::fclose(f);
    int calls = 0;
    // Success with a null image is a possible answer, so a preview handler must test the image as
    // well as the result.
    QSIPageGenerator::generateWithPath(junk.string())->page->previewWithPrintSetting(nullptr, [&](auto img, auto r) {
        ++calls;
        EXPECT_FALSE(img);
        EXPECT_EQ(r, QSIPagePreviewResultSuccess);
    });
    // A create handler that fails: Error, and it is never asked again.
    Calls failing;
    // The handler names a file that exists but reports failure. The path is then ignored, and the
    // delete handler is not called for it at the end.
    auto p = QSIPageGenerator::generateWithCreateImageFileHandler(creator(failing, file.string(), false, "full"),
                                                                  deleter(failing));
    for (int i = 0; i < 2; ++i)
        p->page->previewWithPrintSetting(nullptr, [&](auto img, auto r) {
            ++calls;
            EXPECT_FALSE(img);
            EXPECT_EQ(r, QSIPagePreviewResultError);
        });
    // success with no path counts as a failure
    Calls noPath;
    QSIPageGenerator::generateWithCreateImageFileHandler(creator(noPath, std::nullopt, true), deleter(noPath))
        ->page->previewWithPrintSetting(nullptr, [&](auto img, auto r) {
            ++calls;
            EXPECT_FALSE(img);
            EXPECT_EQ(r, QSIPagePreviewResultError);
        });
    // One call for the junk file, two for the failing handler and one for the missing path.
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(failing.creates, 1);
    // The page must go before the check, as deletion happens on release. The page without a path
    // was a temporary and is already gone.
    p.reset();
    EXPECT_TRUE(failing.deletes.empty());
    EXPECT_TRUE(noPath.deletes.empty());
}
