#pragma once
// Stored forms of the kernel and math value types.

#include "Serialization/oSerializer.h"

class oCColor;
class oCVec2;
class oCVec3;
class oCVec3f;
class oCVec4;
class oCInt2;
class oCUInt2;
class oCQuaternion;
class oCMatrix4;
class oCUniqueId;
class oCHashId;
class oCDate;

#define oDECLARE_VALUE_SERIALIZE_(Type)                                     \
	template <>                                                            \
	struct oSTSerialize<Type>                                              \
	{                                                                      \
		static bool Serialize(oISerializer& s, Type& v, char const* name); \
	};
oDECLARE_VALUE_SERIALIZE_(oCColor)
oDECLARE_VALUE_SERIALIZE_(oCVec2)
oDECLARE_VALUE_SERIALIZE_(oCVec3)
oDECLARE_VALUE_SERIALIZE_(oCVec3f)
oDECLARE_VALUE_SERIALIZE_(oCVec4)
oDECLARE_VALUE_SERIALIZE_(oCInt2)
oDECLARE_VALUE_SERIALIZE_(oCUInt2)
oDECLARE_VALUE_SERIALIZE_(oCQuaternion)
oDECLARE_VALUE_SERIALIZE_(oCMatrix4)
oDECLARE_VALUE_SERIALIZE_(oCUniqueId)
oDECLARE_VALUE_SERIALIZE_(oCHashId)
oDECLARE_VALUE_SERIALIZE_(oCDate)
oDECLARE_VALUE_SERIALIZE_(oCVersion)
#undef oDECLARE_VALUE_SERIALIZE_
