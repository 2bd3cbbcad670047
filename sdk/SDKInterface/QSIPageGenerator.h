/*
 * Declares the public page generator, the core generator beneath it and the types that pass
 * between them. A caller supplies a path or handlers, with or without layout settings, and
 * receives a result object holding the printable and a code. The core class speaks in pairs and
 * tuples, while the public one uses result structs and an answer object, and the two map functions
 * link their result codes.
 */
#pragma once
// Turns label images into printables. Generation touches no file: the image
// file is read, and in the handler forms first made, when a page's image is
// first asked for (by a print or a preview).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "SDKInterface/QSIPage.h"
#include "Utility/zd_bimap.h"

// What a create handler answers with: where the image file is, whether making it worked, and an
// optional comment for the error detail. The private constructor leaves initWithFilePath as the
// way to make one, which sets the three fields together.
class QSIPageCreateImageFileHandlerReturns {
public:
    static std::shared_ptr<QSIPageCreateImageFileHandlerReturns> initWithFilePath(
        std::optional<std::string> filePath, bool success, std::optional<std::string> errorDetailComment) {
        auto r = std::shared_ptr<QSIPageCreateImageFileHandlerReturns>(new QSIPageCreateImageFileHandlerReturns);
        r->filePath = std::move(filePath);
        r->success = success;
        r->errorDetailComment = std::move(errorDetailComment);
        return r;
    }
    // Absent means no path was given, and the core then sees a null pointer.
    std::optional<std::string> filePath;
    bool success = false;
    std::optional<std::string> errorDetailComment;

private:
    QSIPageCreateImageFileHandlerReturns() = default;
};

using QSIPageCreateImageFileHandler =
    std::function<std::shared_ptr<QSIPageCreateImageFileHandlerReturns>(std::int64_t identifier)>;
using QSIPageDeleteImageFileHandler = std::function<void(const std::string& path)>;

// Carries the same numbers as the core's GenerateResult. Error must stay 2, because the
// generator's exception path writes that number directly.
enum QSIPageGenerateResult : std::uint64_t {
    QSIPageGenerateResultSuccess = 0,
    QSIPageGenerateResultWarning = 1,
    QSIPageGenerateResultError = 2,
};
// Bound by the same rule as the page enumeration: Error stays 2.
enum QSILayoutPageGenerateResult : std::uint64_t {
    QSILayoutPageGenerateResultSuccess = 0,
    QSILayoutPageGenerateResultWarning = 1,
    QSILayoutPageGenerateResultError = 2,
};

struct QSIPageGeneratorGeneratePageResult {
    // Null when generation threw before a page was made; check it before use, since the result
    // field starts out as Success.
    std::shared_ptr<QSIPage> page;
    QSIPageGenerateResult result = QSIPageGenerateResultSuccess;
};
struct QSIPageGeneratorGenerateLayoutPageResult {
    std::shared_ptr<QSILayoutPage> layoutPage;
    QSILayoutPageGenerateResult result = QSILayoutPageGenerateResultSuccess;
};

namespace qsi {

// Stateless: it has static functions alone, and the overloads that take LayoutPageSettings return
// a layout page instead of a page.
class PageGenerator {
public:
    enum GenerateResult : std::uint32_t { Success = 0, Warning = 1, Error = 2 };
    using CreateHandler =
        std::function<std::tuple<std::shared_ptr<std::string>, bool, std::shared_ptr<std::string>>(std::int32_t)>;
    using DeleteHandler = std::function<void(const std::string&)>;

    static std::pair<std::shared_ptr<Page>, GenerateResult> generateWithPath(const std::string& path);
    static std::pair<std::shared_ptr<Page>, GenerateResult> generateWithCreateAndDeleteImageFileHandler(
        const CreateHandler& create, const DeleteHandler& del);
    static std::pair<std::shared_ptr<LayoutPage>, GenerateResult> generateWithPath(const std::string& path,
                                                                                   const LayoutPageSettings& s);
    static std::pair<std::shared_ptr<LayoutPage>, GenerateResult> generateWithCreateAndDeleteImageFileHandler(
        const CreateHandler& create, const DeleteHandler& del, const LayoutPageSettings& s);
};

}  // namespace qsi

const zd::Bimap<qsi::PageGenerator::GenerateResult, QSIPageGenerateResult>& QSIPageGenerateResultTransMap();
const zd::Bimap<qsi::PageGenerator::GenerateResult, QSILayoutPageGenerateResult>&
QSILayoutPageGenerateResultTransMap();

// The settings argument chooses the overload, not its value: generateWithPath(path) makes a page,
// while generateWithPath(path, nullptr) makes a layout page with a segment count of 0.
class QSIPageGenerator {
public:
    static std::shared_ptr<QSIPageGeneratorGeneratePageResult> generateWithPath(
        const std::optional<std::string>& path);
    // Takes the handlers by value and moves them into closures for the core. They may run after
    // this call has returned, so whatever they capture has to stay alive until then.
    static std::shared_ptr<QSIPageGeneratorGeneratePageResult> generateWithCreateImageFileHandler(
        QSIPageCreateImageFileHandler create, QSIPageDeleteImageFileHandler del);
    static std::shared_ptr<QSIPageGeneratorGenerateLayoutPageResult> generateWithPath(
        const std::optional<std::string>& path, const std::shared_ptr<QSILayoutPageSettings>& settings);
    static std::shared_ptr<QSIPageGeneratorGenerateLayoutPageResult> generateWithCreateImageFileHandler(
        QSIPageCreateImageFileHandler create, QSIPageDeleteImageFileHandler del,
        const std::shared_ptr<QSILayoutPageSettings>& settings);
};
