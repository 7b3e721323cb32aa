#include "host/ui/TextMesh.h"

namespace snowroll {

SNOWROLL_REGISTER(TextMesh, {SNOWROLL_FIELD(TextMesh, text), SNOWROLL_FIELD(TextMesh, color)}, {})

}  // namespace snowroll
