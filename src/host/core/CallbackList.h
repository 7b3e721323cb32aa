#pragma once
// The behaviours that have one kind of frame work to do (a Start still due, a
// frame update, a late update, a physics-step update), in the order they joined
// the world, so a frame costs what has work and nothing for the rest.
//
// An entry is keyed by the behaviour's join number, so one that leaves and
// comes back (switched off, then on) takes back its old place, even while the
// list is walked: the walk finds its way by number, never by position. It
// keeps the walk rule of ListWalk.h as the full list of behaviours had it: a
// walk reaches, in join order, every entry joined before `end` that is on the
// list when the walk gets to its place, and an entry taken out leaves an empty
// place, closed only between walks.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace snowroll {

class Behaviour;

class CallbackList {
public:
    // Puts the behaviour at the place of its join number (a new number goes last).
    void Add(uint64_t order, Behaviour* behaviour) {
        if (entries_.empty() || entries_.back().order < order) {
            entries_.push_back({order, behaviour});
            return;
        }
        const auto it = Find(order);
        if (it != entries_.end() && it->order == order) {
            if (!it->behaviour) --empty_;
            it->behaviour = behaviour;
        } else {
            entries_.insert(it, Entry{order, behaviour});
        }
    }
    void Remove(uint64_t order) {
        const auto it = Find(order);
        if (it == entries_.end() || it->order != order || !it->behaviour) return;
        it->behaviour = nullptr;
        ++empty_;
    }

    // Calls visit on each behaviour on the list that joined before `end`.
    template <typename Visit>
    void Walk(uint64_t end, Visit&& visit) {
        ++walks_;
        size_t i = 0;
        while (i < entries_.size() && entries_[i].order < end) {
            const Entry entry = entries_[i];
            if (entry.behaviour) visit(entry.behaviour);
            // The visit may have put entries before this one: find it again.
            if (i < entries_.size() && entries_[i].order == entry.order)
                ++i;
            else
                i = static_cast<size_t>(Find(entry.order + 1) - entries_.begin());
        }
        --walks_;
    }

    // Closes the empty places; only between walks.
    void Compact() {
        assert(walks_ == 0 && "the places close between walks");
        if (empty_ == 0) return;
        std::erase_if(entries_, [](const Entry& e) { return e.behaviour == nullptr; });
        empty_ = 0;
    }

    bool blocked() const { return walks_ > 0; }

private:
    struct Entry {
        uint64_t order;
        Behaviour* behaviour;  // null: left, its place not yet closed
    };
    std::vector<Entry>::iterator Find(uint64_t order) {
        return std::lower_bound(entries_.begin(), entries_.end(), order,
                                [](const Entry& e, uint64_t o) { return e.order < o; });
    }

    std::vector<Entry> entries_;  // by join number
    size_t empty_ = 0;
    int walks_ = 0;
};

}  // namespace snowroll
