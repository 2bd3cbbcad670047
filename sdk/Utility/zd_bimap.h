#pragma once
// A two-way table between a core enumeration and its public counterpart. A pair
// is taken only when neither of its values is in the table yet, so with
// duplicates in a list the first pair wins.
#include <initializer_list>
#include <map>
#include <stdexcept>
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
    const Right& forword(const Left& left) const { return lookUp(forward_, left); }
    const Left& back(const Right& right) const { return lookUp(backward_, right); }
    std::size_t size() const { return forward_.size(); }

private:
    // The error's text is part of the interface, with its two blanks,
    // whatever the standard library's own map::at says.
    template <typename Map>
    static const typename Map::mapped_type& lookUp(const Map& map, const typename Map::key_type& key) {
        auto it = map.find(key);
        if (it == map.end()) throw std::out_of_range("map::at:  key not found");
        return it->second;
    }

    std::map<Left, Right> forward_;
    std::map<Right, Left> backward_;
};

}  // namespace zd
