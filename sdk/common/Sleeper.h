#pragma once

#include <chrono>
#include <functional>

// Every wait of the common print library goes through here, so a test can count
// the waits and skip them. The default sleeps for real.
class Sleeper {
public:
    using Function = std::function<void(std::chrono::milliseconds)>;

    static void sleep(std::chrono::milliseconds duration);
    static void sleepSeconds(int seconds) { sleep(std::chrono::seconds(seconds)); }

    // Installs `function` (an empty one restores real sleeping); returns the one it replaces.
    static Function install(Function function);

    // Installs a sleeper for a scope and restores the previous one after it.
    class Scoped {
    public:
        explicit Scoped(Function function) : previous_(install(std::move(function))) {}
        ~Scoped() { install(std::move(previous_)); }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        Function previous_;
    };
};
