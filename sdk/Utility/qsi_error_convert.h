/*
 * Copies an element layer error detail into the interface layer's own type, by value or, through
 * the same conversion, on the heap.
 */
#pragma once
// The interface layer's error detail and its making from the element layer's.
#include <memory>
#include <string>

#include "Utility/zd_error_detail.h"

namespace qsi::error {

// convertDetail casts the element layer's numbers straight to these enumerations, so the values of
// both layers must stay in step.
enum class Level : std::uint32_t { Warning = 0, Error = 1 };
enum class Cause : std::uint32_t { Usage = 0, Image = 1, System = 2 };

struct Detail {
    Level level;
    Cause cause;
    std::shared_ptr<const std::string> comment;

    Detail(Level l, Cause c, const std::string& text)
        : level(l), cause(c), comment(std::make_shared<const std::string>(text)) {}
    Detail(Level l, Cause c, std::shared_ptr<const std::string> text)
        : level(l), cause(c), comment(std::move(text)) {}
};

// The message is copied into a new string, so the result shares nothing with d; a null message
// stays a null comment.
inline Detail convertDetail(const zd::error::Detail& d) {
    return Detail(static_cast<Level>(d.level), static_cast<Cause>(d.cause),
                  d.message ? std::make_shared<const std::string>(*d.message) : nullptr);
}

inline std::unique_ptr<Detail> convertDetailPtr(const zd::error::Detail& d) {
    return std::make_unique<Detail>(convertDetail(d));
}

}  // namespace qsi::error
