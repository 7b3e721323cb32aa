#pragma once
// One rule for the lists that game code may change while they are walked: the
// world's behaviours, routines, delayed calls and systems, and an object's
// components. A walk calls game code (an Awake adds a component, an Update
// creates objects, a system's hook brings in another system), so while a walk
// is under way its list is blocked: it only grows, at its end, and an entry
// taken out leaves an empty place behind (null, or marked finished) that walks
// skip. The places close only while no walk is under way, so a walk never
// loses its place. A frame's step over a list reaches the entries the list had
// when it began, and what is added meanwhile waits for the next step; a walk
// that finishes a job (every Start still due, a hook of every system) also
// reaches what joins as it goes.
#include <cstddef>
#include <type_traits>

namespace snowroll {

class ListWalk {
public:
    // How many walks of one list are under way; kept beside the list.
    class Count {
    public:
        bool blocked() const { return walks_ > 0; }

    private:
        friend class ListWalk;
        int walks_ = 0;
    };

    // Calls visit on each entry the list had when the walk began: a pointer for
    // a list of pointers or owning pointers, else the entry itself (read it before
    // calling out: a list that grows may move its entries).
    template <typename List, typename Visit>
    static void Each(List& list, Count& count, Visit&& visit) {
        const ListWalk walk(count);
        const size_t end = list.size();
        for (size_t i = 0; i < end; ++i) Visit1(list[i], visit);
    }
    // The same, reaching the entries added during the walk too.
    template <typename List, typename Visit>
    static void EachAsItGrows(List& list, Count& count, Visit&& visit) {
        const ListWalk walk(count);
        for (size_t i = 0; i < list.size(); ++i) Visit1(list[i], visit);
    }

    ListWalk(const ListWalk&) = delete;
    ListWalk& operator=(const ListWalk&) = delete;

private:
    explicit ListWalk(Count& count) : count_(count) { ++count_.walks_; }
    ~ListWalk() { --count_.walks_; }

    template <typename Entry, typename Visit>
    static void Visit1(Entry& entry, Visit& visit) {
        if constexpr (std::is_pointer_v<Entry>)
            visit(entry);
        else if constexpr (requires { entry.get(); })
            visit(entry.get());
        else
            visit(entry);
    }

    Count& count_;
};

}  // namespace snowroll
