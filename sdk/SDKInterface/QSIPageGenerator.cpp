/*
 * Builds pages and layout pages from an image path or from a pair of create and delete handlers.
 * The public methods adapt their arguments, then run the matching core call through pageResult,
 * which wraps the product, translates the result code and turns an exception into an Error result.
 * The core calls get images from qsm::ImageGenerator and put them into print pages, a layout
 * becoming one print page per image.
 */
#include "SDKInterface/QSIPageGenerator.h"

#include "agent/QSMImageGenerator.h"
#include "agent/QSMPrintPage.h"

namespace qsi {

namespace {
// Keeps the order of the images: three images give a layout of three pages, and an empty list
// gives a layout without pages.
std::shared_ptr<LayoutPage> layoutOf(const std::vector<std::shared_ptr<zd::Image>>& images) {
    std::vector<std::shared_ptr<Page>> pages;
    for (auto& i : images) pages.push_back(std::make_shared<qsm::PrintPage>(i));
    return std::make_shared<LayoutPage>(std::move(pages));
}
}  // namespace

// The core forms report Success whenever they return; a failure reaches the public side as an
// exception, which pageResult catches.
std::pair<std::shared_ptr<Page>, PageGenerator::GenerateResult> PageGenerator::generateWithPath(
    const std::string& path) {
    return {std::make_shared<qsm::PrintPage>(qsm::ImageGenerator::generateWithPath(path)), Success};
}

std::pair<std::shared_ptr<Page>, PageGenerator::GenerateResult>
PageGenerator::generateWithCreateAndDeleteImageFileHandler(const CreateHandler& create, const DeleteHandler& del) {
    return {std::make_shared<qsm::PrintPage>(
                qsm::ImageGenerator::generateWithCreateAndDeleteImageFileHandler(create, del)),
            Success};
}

std::pair<std::shared_ptr<LayoutPage>, PageGenerator::GenerateResult> PageGenerator::generateWithPath(
    const std::string& path, const LayoutPageSettings& s) {
    return {layoutOf(qsm::ImageGenerator::generateWithPath(path, s)), Success};
}

std::pair<std::shared_ptr<LayoutPage>, PageGenerator::GenerateResult>
PageGenerator::generateWithCreateAndDeleteImageFileHandler(const CreateHandler& create, const DeleteHandler& del,
                                                          const LayoutPageSettings& s) {
    return {layoutOf(qsm::ImageGenerator::generateWithCreateAndDeleteImageFileHandler(create, del, s)), Success};
}

}  // namespace qsi

// The map is built on the first call and shared afterwards. The language makes that first
// construction thread-safe, and the returned reference stays valid until the program's static
// objects are destroyed.
const zd::Bimap<qsi::PageGenerator::GenerateResult, QSIPageGenerateResult>& QSIPageGenerateResultTransMap() {
    static const zd::Bimap<qsi::PageGenerator::GenerateResult, QSIPageGenerateResult> map{
        {qsi::PageGenerator::Success, QSIPageGenerateResultSuccess},
        {qsi::PageGenerator::Warning, QSIPageGenerateResultWarning},
        {qsi::PageGenerator::Error, QSIPageGenerateResultError}};
    return map;
}

// Holds the same pairs as the page map, but under a separate public enumeration, so the type of a
// result tells page and layout apart.
const zd::Bimap<qsi::PageGenerator::GenerateResult, QSILayoutPageGenerateResult>&
QSILayoutPageGenerateResultTransMap() {
    static const zd::Bimap<qsi::PageGenerator::GenerateResult, QSILayoutPageGenerateResult> map{
        {qsi::PageGenerator::Success, QSILayoutPageGenerateResultSuccess},
        {qsi::PageGenerator::Warning, QSILayoutPageGenerateResultWarning},
        {qsi::PageGenerator::Error, QSILayoutPageGenerateResultError}};
    return map;
}

namespace {
// The public handlers behind the core's: identifiers widen to 64 bits, absent
// texts become empty references, and nothing a handler throws leaves the SDK.
qsi::PageGenerator::CreateHandler coreCreate(QSIPageCreateImageFileHandler create) {
    // The handler is moved into the closure, since it may be called long after the generating call
    // has returned. What the handler itself refers to must live as long.
    return [create = std::move(create)](std::int32_t id)
               -> std::tuple<std::shared_ptr<std::string>, bool, std::shared_ptr<std::string>> {
        // A missing handler and a null answer look the same to the core: no path, success false,
        // no comment.
        if (!create) return {nullptr, false, nullptr};
        auto answer = create(static_cast<std::int64_t>(id));
        if (!answer) return {nullptr, false, nullptr};
        // The path is copied out of the answer object, which may go away after this call. An
        // absent path becomes a null pointer, which stays distinct from a present but empty text.
        auto path = answer->filePath ? std::make_shared<std::string>(*answer->filePath) : nullptr;
        auto comment =
            answer->errorDetailComment ? std::make_shared<std::string>(*answer->errorDetailComment) : nullptr;
        // The success flag goes on as the handler gave it, even when the path is null.
        return {path, answer->success, comment};
    };
}
qsi::PageGenerator::DeleteHandler coreDelete(QSIPageDeleteImageFileHandler del) {
    return [del = std::move(del)](const std::string& path) {
        // Deleting is optional: without a handler the request is dropped silently.
        if (del) del(path);
    };
}
// Null settings count as 0 segments, so a layout call without settings still goes to the core.
std::int32_t segments(const std::shared_ptr<QSILayoutPageSettings>& s) { return s ? s->getSegmentation() : 0; }

// R selects the result struct, core makes the pair of product and code, and wrap turns the core
// product into its public object. The core runs once, before this function returns, which is why
// callers may pass lambdas that capture their parameters by reference and move out of them.
template <class R, class Wrap, class Core>
std::shared_ptr<R> pageResult(Core core, Wrap wrap, const auto& map) {
    auto r = std::make_shared<R>();
    try {
        auto [made, result] = core();
        // The two result structs name their member differently, page and layoutPage. The branch
        // that does not fit R is discarded at compile time; with a plain if, both would have to
        // compile and neither instantiation would.
        if constexpr (std::is_same_v<R, QSIPageGeneratorGeneratePageResult>) {
            if (made) r->page = wrap(made);
        } else {
            if (made) r->layoutPage = wrap(made);
        }
        r->result = map.forword(result);
    } catch (...) {
        // 2 is the Error value in both public enumerations, and the decltype cast picks the one
        // that belongs to R. Renumbering either enumeration would break this line.
        r->result = decltype(r->result)(2);
    }
    return r;
}
}  // namespace

std::shared_ptr<QSIPageGeneratorGeneratePageResult> QSIPageGenerator::generateWithPath(
    const std::optional<std::string>& path) {
    // An absent path goes on as an empty string and takes the same route as a given one.
    return pageResult<QSIPageGeneratorGeneratePageResult>(
        [&] { return qsi::PageGenerator::generateWithPath(path.value_or(std::string())); },
        QSIPage::initPrivateWithQSIPage, QSIPageGenerateResultTransMap());
}

std::shared_ptr<QSIPageGeneratorGeneratePageResult> QSIPageGenerator::generateWithCreateImageFileHandler(
    QSIPageCreateImageFileHandler create, QSIPageDeleteImageFileHandler del) {
    return pageResult<QSIPageGeneratorGeneratePageResult>(
        [&] {
            // Moving from the captured parameters is sound because the lambda runs a single time;
            // a second run would find the handlers moved out.
            return qsi::PageGenerator::generateWithCreateAndDeleteImageFileHandler(coreCreate(std::move(create)),
                                                                                   coreDelete(std::move(del)));
        },
        QSIPage::initPrivateWithQSIPage, QSIPageGenerateResultTransMap());
}

std::shared_ptr<QSIPageGeneratorGenerateLayoutPageResult> QSIPageGenerator::generateWithPath(
    const std::optional<std::string>& path, const std::shared_ptr<QSILayoutPageSettings>& settings) {
    return pageResult<QSIPageGeneratorGenerateLayoutPageResult>(
        [&] {
            // The settings object is a temporary built from the segment count; it lives until the
            // core call has returned.
            return qsi::PageGenerator::generateWithPath(path.value_or(std::string()),
                                                        qsi::LayoutPageSettings(segments(settings)));
        },
        QSILayoutPage::initPrivateWithQSILayoutPage, QSILayoutPageGenerateResultTransMap());
}

std::shared_ptr<QSIPageGeneratorGenerateLayoutPageResult> QSIPageGenerator::generateWithCreateImageFileHandler(
    QSIPageCreateImageFileHandler create, QSIPageDeleteImageFileHandler del,
    const std::shared_ptr<QSILayoutPageSettings>& settings) {
    return pageResult<QSIPageGeneratorGenerateLayoutPageResult>(
        [&] {
            return qsi::PageGenerator::generateWithCreateAndDeleteImageFileHandler(
                coreCreate(std::move(create)), coreDelete(std::move(del)), qsi::LayoutPageSettings(segments(settings)));
        },
        QSILayoutPage::initPrivateWithQSILayoutPage, QSILayoutPageGenerateResultTransMap());
}
