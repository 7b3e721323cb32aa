/*
 * Registers the label's text, colours, size and alignment as fields, with an empty method list.
 */
#include "host/ui/Text.h"

namespace snowroll {

SNOWROLL_REGISTER(Text,
                  {SNOWROLL_FIELD(Text, text), SNOWROLL_FIELD(Text, color), SNOWROLL_FIELD(Text, fontSize),
                   SNOWROLL_FIELD(Text, alignment), SNOWROLL_FIELD(Text, outlineColor)},
                  {})

}  // namespace snowroll
