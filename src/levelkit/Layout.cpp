/*
 * Lays the four racers' lanes across a track of a given width; level defaults and racer names
 * stand beside it.
 */
#include "levelkit/Layout.h"

#include <cmath>

namespace snowroll::levelkit {

const char* RacerName(Racer racer) {
    switch (racer) {
        case Racer::Player:
            return "Player";
        case Racer::Blue:
            return "Blue";
        case Racer::Green:
            return "Green";
        case Racer::Yellow:
            return "Yellow";
    }
    return "?";
}

double DefaultCentre(int level) { return level >= 4 ? 6 : 0; }

std::optional<Lanes> PlaceLanes(double centre, double width) {
    auto fits = [&](double x) { return std::abs(x) + kLaneWidth / 2 <= width / 2 + 1e-9; };
    if (!fits(centre)) return std::nullopt;
    Lanes lanes{centre, 0, 0, 0};
    size_t next = 1;
    const double farthest = width / kLanePitch + 1;
    for (int step = 1; step <= farthest && next < lanes.size(); ++step)
        for (const int side : {+1, -1}) {
            // With centre 6 and width 29, x = 18 fails the fit, so the lanes come out as 6, 12, 0
            // and -6, in the order of kRacers.
            const double x = centre + side * step * kLanePitch;
            if (next < lanes.size() && fits(x)) lanes[next++] = x;
        }
    if (next < lanes.size()) return std::nullopt;
    return lanes;
}

}  // namespace snowroll::levelkit
