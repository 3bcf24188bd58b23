#pragma once
// Metaclasses of the engine's common value types (strings, hash ids, unique
// ids, unit conversions, the easing enumeration, the math vectors). Include
// this header wherever members of these types are reflected.

#include "Kernel/Hashes/oHashId.h"
#include "Kernel/Numbers/oMath.h"
#include "Kernel/Hashes/oUniqueId.h"
#include "Kernel/Numbers/oUnit.h"
#include "Math/Vectors/oVec.h"
#include "Reflection/oMetaEnum.h"
#include "Reflection/oVariant.h"

// The metaclass of the narrow or wide string; its name and label are fixed.
class oCStringMetaClass : public oCMetaClass
{
public:
	static constexpr unsigned c_uNarrowClassId = 17615498; // "oCTString<oCharA>", "ASCII string"
	static constexpr unsigned c_uWideClassId = 17615499;   // "oCTString<oCharW>", "Wide string"

	explicit oCStringMetaClass(unsigned classId);
	void SetName(oCTStr<char> const&) override {}
	void SetLabel(oCTStr<char> const&) override {}
};

oIMetaClass* oGetStringMetaClass();
oIMetaClass* oGetWideStringMetaClass();
oIMetaClass* _oInitializeStringMetaClass(bool wide);

template <>
struct oSTMetaTypeOf<oCTString<char>>
{
	static oIMetaType const* Get() { return oGetStringMetaClass(); }
	static oIMetaType const* Initialize() { return _oInitializeStringMetaClass(false); }
};
template <>
struct oSTMetaTypeOf<oCTString<wchar_t>>
{
	static oIMetaType const* Get() { return oGetWideStringMetaClass(); }
	static oIMetaType const* Initialize() { return _oInitializeStringMetaClass(true); }
};

// A root value type declared in another module, registered here.
#define oREFLECTED_EXTERNAL_CLASS(Type, Id, Name) \
	template <> \
	struct oSTClassTraits<Type> \
	{ \
		static constexpr unsigned c_uClassId = Id; \
		typedef oCNullClass Super; \
		static char const* ClassName() { return Name; } \
		static void StaticConstructor(oCMetaClass& meta); \
		static constexpr bool c_bHasStaticConstructor = true; \
		static constexpr bool c_bKindOnly = false; \
		static constexpr bool c_bAbstract = false; \
	};

oREFLECTED_EXTERNAL_CLASS(oCVariant, 17615403, "oCVariant")
oREFLECTED_EXTERNAL_CLASS(oCHashId, 272726144, "oCHashId")
oREFLECTED_EXTERNAL_CLASS(oCUniqueId, 17615402, "oCUniqueId")
oREFLECTED_EXTERNAL_CLASS(oCUnitConvert, 280155349, "oCUnitConvert")
oREFLECTED_EXTERNAL_CLASS(oCVec2, 0x001CBAD2, "oCVec2")
oREFLECTED_EXTERNAL_CLASS(oCVec3, 0x001CBAD1, "oCVec3")
oREFLECTED_EXTERNAL_CLASS(oCVec3f, 0x001CBADB, "oCVec3f")
oREFLECTED_EXTERNAL_CLASS(oCVec4, 0x027EFC2A, "oCVec4")
oREFLECTED_EXTERNAL_CLASS(oCInt2, 0x001CBAD4, "oCInt2")
oREFLECTED_EXTERNAL_CLASS(oCUInt2, 0x001CBAEA, "oCUInt2")

oDECLARE_ENUM(oSEase::EType, oSEase::c_uClassId)

// The attributes of the unique id, for the code that shows unique ids.
extern oIMetaAttribute* g_pUniqueIdVal1MetaField;
extern oIMetaAttribute* g_pUniqueIdVal2MetaField;
extern oIMetaAttribute* g_pUniqueIdVal3MetaField;
extern oIMetaAttribute* g_pUniqueIdVal4MetaField;
extern oCTStr<char> const c_sUniqueIdValLabel;

#include "Kernel/Numbers/oColor.h"
#include "Math/Geometry/oInterval.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oQuaternion.h"
#include "Math/Geometry/oRect.h"
oREFLECTED_EXTERNAL_CLASS(oCColor, 17615398, "oCColor")
oREFLECTED_EXTERNAL_CLASS(oCMatrix4, 0x0066E2BA, "oCMatrix4")
oREFLECTED_EXTERNAL_CLASS(oCQuaternion, 0x0150FB20, "oCQuaternion")
oREFLECTED_EXTERNAL_CLASS(oCSpherical, 0x001CBADD, "oCSpherical")
oREFLECTED_EXTERNAL_CLASS(oCCylindrical, 0x001CBAE3, "oCCylindrical")
oREFLECTED_EXTERNAL_CLASS(oCFloatInterval, 0x04DE8660, "oCFloatInterval")
oREFLECTED_EXTERNAL_CLASS(oCIntInterval, 0x11355E9D, "oCIntInterval")
oREFLECTED_EXTERNAL_CLASS(oCUIntInterval, 0x114F80B2, "oCUIntInterval")
oREFLECTED_EXTERNAL_CLASS(oCVec3Interval, 0x10E76116, "oCVec3Interval")
oREFLECTED_EXTERNAL_CLASS(oCColorInterval, 0x10DE29FF, "oCColorInterval")
oREFLECTED_EXTERNAL_CLASS(oCTriBool, 0x05B17385, "oCTriBool")
oREFLECTED_EXTERNAL_CLASS(oCIntRect, 0x001CBAD5, "oCIntRect")
oREFLECTED_EXTERNAL_CLASS(oCUIntRect, 0x0002E1AE, "oCUIntRect")
oREFLECTED_EXTERNAL_CLASS(oCFloatRect, 0x0CB975C5, "oCFloatRect")
