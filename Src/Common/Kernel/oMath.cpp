/*
 * Defines the text labels of the ease curves.
 */
#include "Kernel/oMath.h"

// Position is the ease value: families run In, Out, InOut, so OutQuad is 4 and Linear, last, is
// 30.
char const* const oSEase::c_asEaseGlyphLabel[oSEase::Count] = {
  "InSine",    "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",    "InCubic",
  "OutCubic",  "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InQuint",      "OutQuint",
  "InOutQuint", "InExpo",    "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",      "InOutCirc",
  "InBack",    "OutBack",    "InOutBack",    "InElastic", "OutElastic", "InOutElastic", "InBounce",
  "OutBounce", "InOutBounce", "Linear",
};
