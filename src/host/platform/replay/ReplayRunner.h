#pragma once
// `snowroll sim --replay FILE`: a recorded session run again headless, frame
// by frame with its recorded durations and inputs, from its seed and its
// store's starting keys (in memory: the player's own store is never touched).
#include <string>

namespace snowroll::replay {

// Prints "replay: <hash>" of the final state. 0 when the session ran and, if
// the recording has its end hash, ended there too; 1 when it ended elsewhere;
// 2 for a file that is not a recording or a scene that is not there.
int RunReplay(const std::string& file);

}  // namespace snowroll::replay
