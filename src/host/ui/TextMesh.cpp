/*
 * Registers the 3D label's fields, `clearOf` among them, with an empty method list.
 */
#include "host/ui/TextMesh.h"

namespace snowroll {

SNOWROLL_REGISTER(TextMesh,
                  {SNOWROLL_FIELD(TextMesh, text), SNOWROLL_FIELD(TextMesh, color),
                   SNOWROLL_FIELD(TextMesh, outlineColor), SNOWROLL_FIELD(TextMesh, clearOf)},
                  {})

}  // namespace snowroll
