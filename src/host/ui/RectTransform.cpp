#include "host/ui/RectTransform.h"

namespace snowroll {

SNOWROLL_REGISTER(RectTransform,
                  {SNOWROLL_FIELD(RectTransform, anchorMin), SNOWROLL_FIELD(RectTransform, anchorMax),
                   SNOWROLL_FIELD(RectTransform, anchoredPosition), SNOWROLL_FIELD(RectTransform, sizeDelta),
                   SNOWROLL_FIELD(RectTransform, pivot)},
                  {})

}  // namespace snowroll
