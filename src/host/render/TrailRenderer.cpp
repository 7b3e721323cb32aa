/*
 * Registers the trail's settings and Clear() by name; the private clear counter stays out of the
 * registration.
 */
#include "host/render/TrailRenderer.h"

namespace snowroll {

SNOWROLL_REGISTER(TrailRenderer,
                  {SNOWROLL_FIELD(TrailRenderer, emitting), SNOWROLL_FIELD(TrailRenderer, time),
                   SNOWROLL_FIELD(TrailRenderer, width), SNOWROLL_FIELD(TrailRenderer, color)},
                  {SNOWROLL_METHOD(TrailRenderer, Clear)})

}  // namespace snowroll
