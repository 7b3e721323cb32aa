#pragma once
// Object paths as the headless runner and outside checks write them: names
// joined by '/', each found (first in tree order, inactive objects included)
// among the descendants at any depth of the one before it; the first name is
// looked for among all objects of the open scenes. "Player/SnowBall" is the
// first object named SnowBall under the first object named Player.
#include <string_view>

namespace snowroll {

class GameObject;

GameObject* FindByLoosePath(std::string_view path);

}  // namespace snowroll
