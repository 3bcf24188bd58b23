#pragma once
// The value that value signals carry between the components of an entity:
// one of eight kinds, tagged. Only the slot of the current kind means
// something; the others keep what they last held, so a listener of another
// kind reads its own slot of the publisher's union.
//
//     oCEntityValueUnion speed(2.5f);           // kind Float
//     oCEntityValueUnion mine(0.f);
//     if (mine.CopyValue(speed)) ...            // true: the float changed
//     if (mine.CopyValue(speed)) ...            // false: same value again
//
// Stored form (class 228062179, version 1.3): kind, float, int, bool, vector,
// colour, texture reference (minor 2 on), string (minor 1 on), unit (minor 3
// on). A kind outside 0-7 or a unit outside 0-2 fails the read.
//
// The texture slot keeps its reference only: nothing loads it yet.

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Runtime/oSignal.h"
#include "Kernel/Strings/oString.h"
#include "Math/Vectors/oVec.h"
#include "Reflection/oMetaEnum.h"
#include "Reflection/oMetaTypes.h"
#include "Resource/oResourceRef.h"
#include "Serialization/oSerializer.h"

class oCEnumMetaClass;

// The editor unit of a float value.
struct oEEntityValueUnionDataUnit
{
	enum EType : int
	{
		Default = 0,
		Angle = 1, // stored in radians, shown in degrees
		Ratio = 2,
		Count = 3,
	};
	static constexpr unsigned c_uFirstValueId = 280161055;
	// Registered as "oEEntityValueUnionDataUnit", labelled "Value Union Data Unit".
	static constexpr unsigned c_uClassId = c_uFirstValueId - 1;
	// "Default", "Angle", "Ratio"; empty out of range.
	static oCTStr<char> GetLabel(int unit);
};
oDECLARE_ENUM(oEEntityValueUnionDataUnit::EType, oEEntityValueUnionDataUnit::c_uClassId)

class oCEntityValueUnion : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityValueUnion, oISerializable, 228062179)
public:
	enum EType : int
	{
		Float = 0,
		Int = 1,
		Bool = 2,
		Vec3 = 3,
		Color = 4,
		String = 5,
		Texture = 6,
		Ptr = 7,
		Count = 8,
	};
	static constexpr unsigned c_uFirstValueId = 265469255;
	// The kinds are registered as the enumeration "oCEntityValueUnion",
	// labelled "Value Union type".
	static constexpr unsigned c_uKindClassId = c_uFirstValueId - 1;
	// "Float", "Int", "Bool", "Vec3", "Color", "String", "Texture", "Ptr";
	// empty out of range.
	static oCTStr<char> GetLabel(int kind);

	oCEntityValueUnion() = default;
	explicit oCEntityValueUnion(float v) { SetValue(v); }
	explicit oCEntityValueUnion(int v) { SetValue(v); }
	oCEntityValueUnion(int v, oCEnumMetaClass const& enumClass) { SetValue(v, enumClass); }
	explicit oCEntityValueUnion(bool v) { SetValue(v); }
	explicit oCEntityValueUnion(oCVec3 const& v) { SetValue(v); }
	explicit oCEntityValueUnion(oCColor const& v) { SetValue(v); }
	explicit oCEntityValueUnion(oCTStr<char> const& v) { SetValue(v); }
	explicit oCEntityValueUnion(oCTypedPtr const& v) { SetValue(v); }
	// Every slot, kind and unit.
	oCEntityValueUnion(oCEntityValueUnion const&) = default;
	oCEntityValueUnion& operator=(oCEntityValueUnion const&) = default;

	bool Serialize(oISerializer& s) override;

	// Each sets the kind and its own slot only.
	void SetValue(float v);
	void SetValue(int v); // clears the enum class
	void SetValue(int v, oCEnumMetaClass const& enumClass);
	void SetValue(bool v);
	void SetValue(oCVec3 const& v);
	void SetValue(oCColor const& v);
	void SetValue(oCTStr<char> const& v);
	void SetValue(oCResourceRef const& texture);
	void SetValue(oCTypedPtr const& v);
	void SetType(EType kind) { m_eType = kind; }
	void SetUnit(oEEntityValueUnionDataUnit::EType unit) { m_eUnit = unit; }

	// Copies the unit, then the slot of the receiver's own kind when it
	// differs from the other's same slot; true when it changed. Floats count
	// any difference, a NaN on either side included, as a change.
	bool CopyValue(oCEntityValueUnion const& other);
	// Appends the value as text; "???" for an unknown kind.
	void FormatValue(oCTString<char>& out) const;

	// The texture is never loaded yet: registration keeps the reference only.
	void OnGameRegister() {}
	void OnGameUnregister() {}

	EType GetType() const { return m_eType; }
	oEEntityValueUnionDataUnit::EType GetUnit() const { return m_eUnit; }
	float GetFloat() const { return m_fValue; }
	int GetInt() const { return m_iValue; }
	oCEnumMetaClass const* GetEnumClass() const { return m_pEnumClass; }
	bool GetBool() const { return m_bValue; }
	oCVec3 const& GetVec3() const { return m_v3Value; }
	oCColor const& GetColor() const { return m_cValue; }
	oCTString<char> const& GetString() const { return m_sValue; }
	oCResourceRef const& GetTextureRef() const { return m_oTextureRef; }
	oCTypedPtr const& GetPtr() const { return m_oPtr; }

private:
	EType m_eType = Float;
	oEEntityValueUnionDataUnit::EType m_eUnit = oEEntityValueUnionDataUnit::Default;
	float m_fValue = 0.f;
	int m_iValue = 0;
	oCEnumMetaClass const* m_pEnumClass = nullptr; // not saved
	bool m_bValue = false;
	oCVec3 m_v3Value = oCVec3(0.f, 0.f, 0.f);
	oCColor m_cValue = oCColor(1.f, 1.f, 1.f, 1.f);
	oCTString<char> m_sValue;
	oCResourceRef m_oTextureRef;
	oCTypedPtr m_oPtr; // not saved
};

// The signal a publishing component calls with its value.
typedef oCTCallSignal1<oCEntityValueUnion const&> oTEntityValueSignal;

oDECLARE_ENUM(oCEntityValueUnion::EType, oCEntityValueUnion::c_uKindClassId)
