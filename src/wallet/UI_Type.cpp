/*
 * Registers UI_Type and exposes Mode as its one listed field.
 */
#include "wallet/UI_Type.h"

namespace snowroll {

SNOWROLL_REGISTER(UI_Type, {SNOWROLL_FIELD(UI_Type, Mode)}, {})

}  // namespace snowroll
