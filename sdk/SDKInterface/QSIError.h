#pragma once
// The public error detail of a warned, failed or interrupted SDK operation.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Utility/TVCppBridgeString.h"
#include "Utility/qsi_error_convert.h"

class QSIErrorDetail {
public:
    static std::shared_ptr<QSIErrorDetail> create() {
        return std::shared_ptr<QSIErrorDetail>(new QSIErrorDetail);
    }

    std::uint64_t level() const {
        std::lock_guard<std::mutex> l(m_);
        return level_;
    }
    std::uint64_t cause() const {
        std::lock_guard<std::mutex> l(m_);
        return cause_;
    }
    std::optional<std::string> comment() const {
        std::lock_guard<std::mutex> l(m_);
        return comment_;
    }
    void setLevel(std::uint64_t v) {
        std::lock_guard<std::mutex> l(m_);
        level_ = v;
    }
    void setCause(std::uint64_t v) {
        std::lock_guard<std::mutex> l(m_);
        cause_ = v;
    }
    void setComment(std::optional<std::string> v) {
        std::lock_guard<std::mutex> l(m_);
        comment_ = std::move(v);
    }

    // Numbers outside the numbering become 0; a comment that is not UTF-8 none.
    static std::shared_ptr<QSIErrorDetail> errorDetailWithCppErrorDetail(const qsi::error::Detail& d) {
        auto r = create();
        auto level = static_cast<std::uint32_t>(d.level);
        auto cause = static_cast<std::uint32_t>(d.cause);
        r->setLevel(level == 1 ? 1 : 0);
        r->setCause(cause <= 2 ? cause : 0);
        if (d.comment) r->setComment(wrap_util::stringWithCppString(*d.comment));
        return r;
    }
    static std::shared_ptr<QSIErrorDetail> errorDetailWithCppErrorDetailPtr(
        const std::unique_ptr<qsi::error::Detail>& d) {
        return d ? errorDetailWithCppErrorDetail(*d) : nullptr;
    }

private:
    QSIErrorDetail() = default;
    mutable std::mutex m_;
    std::uint64_t level_ = 0;
    std::uint64_t cause_ = 0;
    std::optional<std::string> comment_;
};
