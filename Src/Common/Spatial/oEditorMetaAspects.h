#pragma once
// Meta aspects that make a reflected value which is not an object transform
// editable as a 3D handle: a position with an optional rotation
// (oCPosRotMetaAspect, with pick, move and rotate adapters), an angle drawn
// as an arc (oCAngleMetaAspect) and a radius (oCRadiusMetaAspect). A class
// creates the aspect in its static constructor, registers it (which attaches
// the adapters) and points its accessors at its fields:
//
//     oCPosRotMetaAspect* handle = oNew<oCPosRotMetaAspect>();
//     meta.RegisterAspect(*handle, 0, c_sEmpty);           // keeps the name "PosRot"
//     handle->SetFromFields(meta.FindField(c_uTargetId, false), nullptr, oCVec3(1.f));
//     handle->SetLabel(oCTStrLiteral<char>("Target"));
//
// Each accessor reads through a callback when one is set, else through a
// reflected field of the subject's object (whole value), else gives its
// default; a field holding another type also gives the default. Main thread.

#include <initializer_list>

#include "Kernel/Containers/oVector.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Vectors/oQuaternion.h"
#include "Math/Vectors/oVec.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oSubject.h"

class oCDebugDrawInfo;
class oCOArc3;
class oCOBox3;

// Reads one value of a subject: T is float, bool, oCVec3 or oCQuaternion.
template <class T>
class oCTMetaSubjectGetter
{
public:
	typedef T (*oTCallback)(oCSubject const&);

	oCTMetaSubjectGetter() = default;
	explicit oCTMetaSubjectGetter(T const& defaultValue) : m_tDefault(defaultValue) {}

	T GetValue(oCSubject const& subject) const;
	oIMetaField const* GetField() const { return m_pField; }

	oTCallback m_pCallback = nullptr;
	oIMetaField const* m_pField = nullptr;
	T m_tDefault = T();
};

// Writes one value of a subject: T is oCVec3 or oCQuaternion. The field is
// written with the subject's index as its extra argument; with neither a
// callback nor a field nothing is written.
template <class T>
class oCTMetaSubjectSetter
{
public:
	typedef void (*oTCallback)(oCSubject const&, T const&);

	void SetValue(oCSubject const& subject, T const& value) const;
	oIMetaField const* GetField() const { return m_pField; }

	oTCallback m_pCallback = nullptr;
	oIMetaField const* m_pField = nullptr;
};

// What the aspects below share: an enabled switch, further fields they stand
// for, and the colours they draw in.
class oIAdditionnalMetaAspect : public oIMetaAspect
{
public:
	bool IsExpressionOfField(oIMetaField const& field) const override;
	bool IsVisible(oCSubject const&) const { return true; }
	// Pre-selected, then selected: their own colour when its flag is set,
	// else the information's. Otherwise oColors::Disable when not enabled,
	// the enabled colour when enabled and flagged, else the information's.
	oCColor GetDrawColor(oCSubject const& subject, oCDebugDrawInfo const& info) const;

	oCTMetaSubjectGetter<bool> m_oEnabled{true};
	oCTVector<oIMetaField const*> m_apExpressedFields;
	oCColor m_oEnabledColor = oColors::White;
	oCColor m_oSelectedColor = oColors::White;
	oCColor m_oPreSelectedColor = oColors::White;
	bool m_bUseEnabledColor = false;
	bool m_bUseSelectedColor = false;
	bool m_bUsePreSelectedColor = false;

protected:
	// True for the field of any of the accessors given.
	static bool _IsFieldOf(oIMetaField const& field, std::initializer_list<oIMetaField const*> fields);
};

// A position, with an optional rotation, expressed in a reference frame
// (the world when no reference accessor is set). Registration adds, under
// this aspect, "PosRotPick3d" (a box of the half extents about the
// position; none when a half extent is not above 0), "PosRotMove3d" and
// "PosRotRotate3d".
class oCPosRotMetaAspect : public oIAdditionnalMetaAspect
{
public:
	oCPosRotMetaAspect();

	// Position and rotation read and written through the two fields (either
	// may be null), the half extents constant or read from a third field.
	void SetFromFields(oIMetaField const* position, oIMetaField const* rotation, oCVec3 const& halfExtents);
	void SetFromFields(oIMetaField const* position, oIMetaField const* rotation, oIMetaField const* halfExtents);

	void SetClass(oCMetaClass* meta) override;
	bool IsExpressionOfField(oIMetaField const& field) const override;

	// The pick box in the world: reference placement times the subject's
	// placement, from -h to +h. False (box untouched) when h is not above 0
	// on every axis.
	bool _ComputeWorldBounding(oCSubject const& subject, oCOBox3& box) const;

	oCTMetaSubjectSetter<oCVec3> m_oPositionSetter;
	oCTMetaSubjectSetter<oCQuaternion> m_oRotationSetter;
	oCTMetaSubjectGetter<oCVec3> m_oPosition;
	oCTMetaSubjectGetter<oCQuaternion> m_oRotation{oCQuaternion::Identity};
	oCTMetaSubjectGetter<oCVec3> m_oReferencePosition;
	oCTMetaSubjectGetter<oCQuaternion> m_oReferenceRotation{oCQuaternion::Identity};
	oCTMetaSubjectGetter<oCVec3> m_oPickHalfExtents;
};

// An angle in radians drawn as an arc of the radius about the axis at the
// centre, from -angle/2 to +angle/2. Two adapters are announced per value,
// for the class to attach.
class oCAngleMetaAspect : public oIAdditionnalMetaAspect
{
public:
	oCAngleMetaAspect();

	// Copies the getter; with a field, the aspect takes the field's name.
	void SetAngle(oCTMetaSubjectGetter<float> const& getter);
	unsigned GetAdaptersCount(oCVariant const&) const override { return 2; }
	bool IsExpressionOfField(oIMetaField const& field) const override;

	// The arc's cosine axis is the direction of angle 0: +Y crossed with the
	// unit axis, or +X when that cross is zero (an axis along Y); a zero axis
	// becomes +Z. The sine axis is the axis crossed with that direction.
	void _ComputeArc(oCSubject const& subject, oCOArc3& arc) const;
	// Writes the angle's field on the object; false without a field.
	bool _SetAngle(void* object, float value) const;

	oCTMetaSubjectGetter<float> m_oAngle;
	oCTMetaSubjectGetter<float> m_oRadius;
	oCTMetaSubjectGetter<oCVec3> m_oAxis;
	oCTMetaSubjectGetter<oCVec3> m_oCenter;
};

// A radius read and written through a float field, picked at the centre
// moved by the radius along +Z.
class oCRadiusMetaAspect : public oIAdditionnalMetaAspect
{
public:
	bool IsExpressionOfField(oIMetaField const& field) const override;

	// 0 without a field or an object.
	float _GetRadius(void* object) const;
	bool _SetRadius(void* object, float value) const;
	oCVec3 _GetPickPosition(oCSubject const& subject) const;

	oIMetaField const* m_pRadiusField = nullptr;
	oCTMetaSubjectGetter<oCVec3> m_oCenter;
};
