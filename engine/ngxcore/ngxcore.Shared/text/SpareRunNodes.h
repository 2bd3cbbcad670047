#pragma once
// List nodes of text runs kept for the next list that needs them.
#include <cstddef>
#include <iterator>
#include <list>

namespace ngxcore {

class CNxString;
using CNxStringList = std::list<CNxString*>;

// Every layout of a fit joins the runs and cuts them again, keeps the
// layout of a size aside and orders each line's runs into lists of their
// own: the list nodes let go on the way are kept per thread and taken again
// rather than freed and allocated anew.
class SpareRunNodes {
public:
    static constexpr size_t kKept = 4096;
    // A node from the spares, or a new one, holding run before pos.
    static CNxStringList::iterator Insert(CNxStringList& list, CNxStringList::iterator pos, CNxString* run) {
        CNxStringList& spare = Nodes();
        if (spare.empty()) return list.insert(pos, run);
        spare.front() = run;
        list.splice(pos, spare, spare.begin());
        return std::prev(pos);
    }
    // Takes the node at it out of the list; the node after it.
    static CNxStringList::iterator Erase(CNxStringList& list, CNxStringList::iterator it) {
        CNxStringList& spare = Nodes();
        if (spare.size() >= kKept) return list.erase(it);
        const auto next = std::next(it);
        spare.splice(spare.begin(), list, it);
        return next;
    }
    // The list holds the runs of [first, last), in its own nodes first.
    template <class It>
    static void Assign(CNxStringList& list, It first, It last) {
        const size_t want = static_cast<size_t>(std::distance(first, last));
        CNxStringList& spare = Nodes();
        while (list.size() < want && !spare.empty()) list.splice(list.end(), spare, spare.begin());
        while (list.size() > want && spare.size() < kKept)
            spare.splice(spare.begin(), list, std::prev(list.end()));
        list.assign(first, last);
    }
    // Gives the list's nodes to the spares while they take more; the nodes
    // left over stay in the list.
    static void Release(CNxStringList& list) {
        CNxStringList& spare = Nodes();
        while (!list.empty() && spare.size() < kKept)
            spare.splice(spare.begin(), list, std::prev(list.end()));
    }

    // Empties the list, its nodes to the spares while they take more. A
    // list let go as the thread ends, after the spares are gone, frees its
    // own: a text object may outlive them.
    static void Free(CNxStringList& list) {
        if (!Closed()) Release(list);
        list.clear();
    }

    // Gives the nodes of two lists to the spares as it goes.
    struct Giver {
        CNxStringList& first;
        CNxStringList& second;
        ~Giver() {
            Release(first);
            Release(second);
        }
    };

private:
    struct Spares {
        CNxStringList nodes;
        ~Spares() { Closed() = true; }
    };
    static CNxStringList& Nodes() {
        thread_local Spares spare;
        return spare.nodes;
    }
    // Plain storage, readable after the spares are gone.
    static bool& Closed() {
        thread_local bool closed = false;
        return closed;
    }
};

}  // namespace ngxcore
