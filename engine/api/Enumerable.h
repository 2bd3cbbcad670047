#pragma once
// The cases of a payload-free enumeration, listed by walking positions 0, 1,
// 2 ... until one is no case, so a list never has gaps whatever raw values
// the cases carry. An enumeration derives from EnumerableCase<Self, N> and
// declares its cases as `enum Case : int` in position order.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

template <class E>
struct Enumerable {
    static std::vector<E> values() {
        std::vector<E> all;
        for (int64_t at = 0;; ++at) {
            std::optional<E> e = E::atPosition(at);
            if (!e) break;
            all.push_back(*e);
        }
        return all;
    }
    static size_t count() { return values().size(); }
    static std::vector<std::pair<size_t, E>> enumerate() {
        std::vector<std::pair<size_t, E>> out;
        for (E e : values()) out.emplace_back(out.size(), e);
        return out;
    }
};

template <class Derived, int N>
class EnumerableCase : public Enumerable<Derived> {
public:
    static constexpr int kCaseCount = N;

    constexpr int position() const { return position_; }
    size_t hashValue() const { return static_cast<size_t>(position_); }

    static std::optional<Derived> atPosition(int64_t at) {
        if (at < 0 || at >= N) return std::nullopt;
        return Derived(static_cast<typename Derived::Case>(at));
    }

    friend constexpr bool operator==(const Derived& a, const Derived& b) { return a.position_ == b.position_; }

protected:
    constexpr explicit EnumerableCase(int at) : position_(at) {}

private:
    int position_;
};

// The case whose raw value is `raw`, looking through a table of raw values in
// position order.
template <class E, size_t N>
std::optional<E> CaseByRaw(int64_t raw, const int64_t (&raws)[N]) {
    for (size_t at = 0; at < N; ++at)
        if (raws[at] == raw) return E(static_cast<typename E::Case>(at));
    return std::nullopt;
}

// Hashing by position, for unordered containers of any of these enumerations.
struct EnumerableHash {
    template <class E>
    size_t operator()(const E& e) const {
        return e.hashValue();
    }
};
