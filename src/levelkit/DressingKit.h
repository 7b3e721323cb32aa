#pragma once
// The look a level scene gets on top of its layout: the sky choice of the
// middle levels, ground and wall colours drawn at load from the level's own
// palette, and scrolling water on its water strips.
#include "levelkit/JsonText.h"
#include "levelkit/Recipe.h"

namespace snowroll::levelkit {

// `objects` is the scene's list of root objects, complete but for the look.
void AddLevelLook(Json& objects, const Recipe& recipe);

}  // namespace snowroll::levelkit
