/*
 * Keeps the fill amount within [0, 1], on waking and through the setter; NaN becomes 0, since a
 * clamp by comparisons could let it through.
 */
#include "host/ui/Image.h"

#include <cmath>

namespace snowroll {

void Image::SetFillAmount(float amount) { fillAmount = std::isnan(amount) ? 0.0f : math::Clamp01(amount); }

void Image::Awake() { SetFillAmount(fillAmount); }

SNOWROLL_REGISTER(Image,
                  {SNOWROLL_FIELD(Image, sprite), SNOWROLL_FIELD(Image, color), SNOWROLL_FIELD(Image, fillMethod),
                   SNOWROLL_FIELD(Image, fillAmount)},
                  {})

}  // namespace snowroll
