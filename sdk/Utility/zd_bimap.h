#pragma once
// A two-way table between a core enumeration and its public counterpart. A pair
// is taken only when neither of its values is in the table yet, so with
// duplicates in a list the first pair wins.
#include <initializer_list>
#include <map>
#include <utility>

namespace zd {

template <typename Left, typename Right>
class Bimap {
public:
    Bimap(std::initializer_list<std::pair<Left, Right>> pairs) {
        for (const auto& p : pairs) insert(p.first, p.second);
    }
    virtual ~Bimap() = default;
    Bimap(const Bimap&) = default;
    Bimap(Bimap&&) = default;
    virtual Bimap& operator=(const Bimap&) = default;
    virtual Bimap& operator=(Bimap&&) = default;

    bool insert(const Left& left, const Right& right) {
        auto [it, added] = forward_.emplace(left, right);
        if (!added) return false;
        if (!backward_.emplace(right, left).second) {
            forward_.erase(it);
            return false;
        }
        return true;
    }
    // Both throw std::out_of_range for a value the table lacks; the public
    // classes only pass values their own tables hold, and catch at their edge.
    const Right& forword(const Left& left) const { return forward_.at(left); }
    const Left& back(const Right& right) const { return backward_.at(right); }
    std::size_t size() const { return forward_.size(); }

private:
    std::map<Left, Right> forward_;
    std::map<Right, Left> backward_;
};

}  // namespace zd
