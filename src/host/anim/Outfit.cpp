#include "host/anim/Outfit.h"

namespace snowroll {

SNOWROLL_REGISTER(Outfit, {SNOWROLL_FIELD(Outfit, color), SNOWROLL_FIELD(Outfit, footOffset)}, {})

}  // namespace snowroll
