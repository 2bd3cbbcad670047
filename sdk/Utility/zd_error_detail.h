#pragma once
// The inner layers' error record: how serious, what kind of cause, and a
// message for people. Copies share the message text, which never changes.
#include <cstdint>
#include <memory>
#include <string>

namespace zd::error {

enum class Level : std::uint32_t { Warning = 0, Error = 1 };
enum class Cause : std::uint32_t { Usage = 0, Image = 1, System = 2 };

// The one message of a failure inside the SDK that has no more to say.
inline constexpr const char* kGenericMessage = "internal error";

struct Detail {
    Level level;
    Cause cause;
    std::shared_ptr<const std::string> message;

    Detail(Level l, Cause c, const std::string& text)
        : level(l), cause(c), message(std::make_shared<const std::string>(text)) {}
    Detail(Level l, Cause c, std::shared_ptr<const std::string> text)
        : level(l), cause(c), message(std::move(text)) {}
};

}  // namespace zd::error
