#pragma once
// Ease curves: a progress value turned into an eased value along one of the
// 31 kinds of oSEase::EType (Kernel/Numbers/oMath.h), in single precision.
//
//     float const k = oClamp(_oEaseValue(oSEase::OutBack, t), 0.f, 1.f);
//
// Neither t nor the result is clamped: "Back" and "Elastic" overshoot, and
// callers clamp. "OutExpo" and the second half of "InOutExpo" are not
// rescaled and end just below 1. A kind of 31 or more gives t. Pure.

#include "Kernel/Numbers/oMath.h"

float _oEaseValue(oSEase::EType kind, float t);
