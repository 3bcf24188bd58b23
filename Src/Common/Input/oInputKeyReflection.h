#pragma once
// The key event kinds as a reflected enumeration ("Input Event Kind"), for
// data that stores a kind by its value id: Pressed 8319, JustStroke 8320,
// JustReleased 8321.

#include "Input/oInputKey.h"
#include "Reflection/oMetaEnum.h"

oDECLARE_ENUM(oSInputKeyEventKind::EType, oSInputKeyEventKind::c_uClassId)
