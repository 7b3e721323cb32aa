#pragma once
// The measures every generated level keeps, and where the racers' lanes go
// across a connector. Floors are 1 thick with their top at y = 0; the track
// runs along +z.
#include <array>
#include <optional>

namespace snowroll::levelkit {

// A size-4 ball is 4 across and the mover keeps a skin clear on both sides:
// a lane needs 4.2 at the least.
inline constexpr double kLaneWidth = 5;
// Lanes stand side by side, one wall apart.
inline constexpr double kWallThickness = 1;
inline constexpr double kLanePitch = kLaneWidth + kWallThickness;
inline constexpr double kWallHeight = 4;
// Each lane has a gate at both ends; the connector starts this far past the
// near stage's edge and ends at least as far before the next stage.
inline constexpr double kGateThickness = 0.2;
inline constexpr double kConnectorClearance = 0.5;
// Hazard strips are cut into patches about this long, at least two of them.
inline constexpr double kTileLength = 2;
inline constexpr double kMinHazardLength = 2 * kTileLength;
// A lift needs its boarding volume, the ride and the trolley's length.
inline constexpr double kLiftBoarding = 2;
inline constexpr double kMinTrolleyLength = 6;
// Wander points keep more than a full ball's radius (2) from the walls.
inline constexpr double kPointMargin = 3;
// A stage has room for its wander points, and after a lift for a racer
// stepping off with a full ball ahead of it.
inline constexpr double kMinStageLength = 10;
inline constexpr double kMinStageWidth = 2 * kPointMargin + 1;
// The racers line up at z = 0 across x = -10 … 10 (two rivals) on the first stage.
inline constexpr double kStartLineReach = 10;

enum class Racer { Player, Blue, Green, Yellow };
inline constexpr std::array<Racer, 4> kRacers{Racer::Player, Racer::Blue, Racer::Green, Racer::Yellow};
const char* RacerName(Racer racer);

// The x of the line the player's connectors lie on: 0 for levels 1 to 3 and
// 6 from level 4 on, where the player is pulled while on a connector.
double DefaultCentre(int level);

// Lane centres by racer, indexed as kRacers.
using Lanes = std::array<double, 4>;
// The player's lane on the centre line and each rival's on the nearest free
// place one pitch apart (right before left), all within a track of this
// width centred on x = 0; none when four lanes do not fit.
std::optional<Lanes> PlaceLanes(double centre, double width);

}  // namespace snowroll::levelkit
