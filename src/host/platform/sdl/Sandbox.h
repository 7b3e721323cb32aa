#pragma once
// "RenderSandbox": a small snow stage built in code that shows what the
// renderer draws — racers walking with their balls, trails and name tags,
// props of every mesh shape, see-through glass, lava and water, snow and
// confetti, and a few interface elements.
namespace snowroll {

class World;

void BuildRenderSandbox(World& world);

}  // namespace snowroll
