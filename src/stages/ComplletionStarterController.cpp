/*
 * Only registers the volume and exposes its link as a field.
 */
#include "stages/ComplletionStarterController.h"

namespace snowroll {

SNOWROLL_REGISTER(ComplletionStarterController, {SNOWROLL_FIELD(ComplletionStarterController, mainController)}, {})

}  // namespace snowroll
