/*
 * Registers the outfit's fields under their own names; the component is plain data and does no
 * work each frame.
 */
#include "host/anim/Outfit.h"

namespace snowroll {

SNOWROLL_REGISTER(Outfit,
                  {SNOWROLL_FIELD(Outfit, color), SNOWROLL_FIELD(Outfit, footOffset), SNOWROLL_FIELD(Outfit, hat),
                   SNOWROLL_FIELD(Outfit, hatColor), SNOWROLL_FIELD(Outfit, scarf), SNOWROLL_FIELD(Outfit, scarfColor),
                   SNOWROLL_FIELD(Outfit, thumbnail)},
                  {})

}  // namespace snowroll
