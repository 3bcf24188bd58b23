#pragma once
// What every TarnCook rule does with its result: the cooked object is
// written in binary at the cooked path, and a failed cook says why and
// leaves no cooked file that a later run would take as up to date.

#include "Resource/oCooking.h"

class oISerializable;

// True when written; else "cannot write <path>" on stderr and no file.
bool oTarnCookWrite(oISerializable& object, oCResourceCookingInfo const& info);
// "TarnCook: <reason>" on stderr, the cooked file removed; false.
bool oTarnCookFail(oCResourceCookingInfo const& info, char const* reason);
