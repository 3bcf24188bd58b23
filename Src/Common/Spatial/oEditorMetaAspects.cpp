/*
 * Turns reflected positions, rotations, angles and radii into values an editor can draw, pick and
 * change in 3D. The getter and setter templates carry the data between a subject and its callback
 * or field, and the aspects build boxes, arcs and colours from what they read. When the position
 * aspect is attached to a class it creates pick, move and rotate adapters, which read through its
 * getters and write back through its setters. These adapters refer to the aspect instead of
 * copying its accessors, so accessors set after registration still take effect, and the aspect
 * must outlive them.
 */
#include "Spatial/oEditorMetaAspects.h"

#include <cmath>

#include "Math/Geometry/oArc.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oImRenderer.h"
#include "Math/Vectors/oMatrix.h"
#include "Reflection/oMetaValueTypes.h"
#include "Spatial/oMove3dAccess.h"
#include "Spatial/oPick3dAccess.h"

// --- accessors ------------------------------------------------------------------------

template <class T>
T oCTMetaSubjectGetter<T>::GetValue(oCSubject const& subject) const
{
	// A callback wins even when a field is also set, and its result is returned without falling
	// back to the default.
	if (m_pCallback)
		return m_pCallback(subject);
	void* object = subject.GetValue().GetData();
	if (!m_pField || !object)
		return m_tDefault;
	oCVariant value;
	if (!m_pField->_GetValue(object, value, oIMetaField::c_uWholeField, 0))
		return m_tDefault;
	T const* read = value.GetPtrAs<T>(oSTMetaTypeOf<T>::Get());
	return read ? *read : m_tDefault;
}

template <class T>
void oCTMetaSubjectSetter<T>::SetValue(oCSubject const& subject, T const& value) const
{
	if (m_pCallback)
	{
		m_pCallback(subject, value);
		return;
	}
	void* object = subject.GetValue().GetData();
	oIMetaType const* type = oSTMetaTypeOf<T>::Get();
	if (!m_pField || !object || !type)
		return;
	// The variant is built on a non-const address, which the const parameter cannot give.
	T copy = value;
	m_pField->SetValue(object, oCVariant(&copy, *type, false), oIMetaField::c_uWholeField, subject.GetAspectWord());
}

// The template bodies live in this source file, so a getter or setter for a further type needs its
// own line here or its users fail to link.
template class oCTMetaSubjectGetter<float>;
template class oCTMetaSubjectGetter<bool>;
template class oCTMetaSubjectGetter<oCVec3>;
template class oCTMetaSubjectGetter<oCQuaternion>;
template class oCTMetaSubjectSetter<oCVec3>;
template class oCTMetaSubjectSetter<oCQuaternion>;

// --- common part ------------------------------------------------------------------------

bool oIAdditionnalMetaAspect::_IsFieldOf(oIMetaField const& field, std::initializer_list<oIMetaField const*> fields)
{
	// Fields are compared by address. A null entry, from an accessor without a field, can never
	// match, so callers pass their accessors' fields unchecked.
	for (oIMetaField const* f : fields)
		if (f == &field)
			return true;
	return false;
}

bool oIAdditionnalMetaAspect::IsExpressionOfField(oIMetaField const& field) const
{
	for (oIMetaField const* f : m_apExpressedFields)
		if (f == &field)
			return true;
	return false;
}

// The order of the tests is the priority: a subject both pre-selected and selected takes the
// pre-selected branch, and a disabled one shows the disabled colour only while it is neither.
oCColor oIAdditionnalMetaAspect::GetDrawColor(oCSubject const& subject, oCDebugDrawInfo const& info) const
{
	if (info.m_bPreSelected)
		return m_bUsePreSelectedColor ? m_oPreSelectedColor : info.m_oColor;
	if (info.m_bSelected)
		return m_bUseSelectedColor ? m_oSelectedColor : info.m_oColor;
	if (!m_oEnabled.GetValue(subject))
		return oColors::Disable;
	return m_bUseEnabledColor ? m_oEnabledColor : info.m_oColor;
}

// --- position and rotation ------------------------------------------------------------------

namespace
{
	class oCPosRotPick3dAdapter : public oITMetaAdapterImpl<oIPick3dAccess>
	{
	public:
		explicit oCPosRotPick3dAdapter(oCPosRotMetaAspect const& aspect) : m_rAspect(aspect) {}
		void GetBoundingBox(oCSubject const& subject, oCOBox3& box) const override
		{
			// A failed computation leaves the box as the caller passed it, so it is emptied here
			// to keep stale extents from being used.
			if (!m_rAspect._ComputeWorldBounding(subject, box))
				box.m_b3Box = oCBox3::Empty;
		}
		using oIPick3dAccess::GetBoundingBox;
		int IntersectsRay(oCSubject const& subject, oCVec3 const& from, oCVec3 const& to, float& distance) const override
		{
			oCOBox3 box;
			// The hit parameter goes into a local first, so the caller's distance changes on a hit
			// only.
			float t = 0.f;
			if (!m_rAspect._ComputeWorldBounding(subject, box) || !box.IntersectsSegment(from, to, &t))
				return Missed;
			distance = t;
			return Hit;
		}

	private:
		oCPosRotMetaAspect const& m_rAspect;
	};

	class oCPosRotMove3dAdapter : public oIMove3dAdapterImpl
	{
	public:
		explicit oCPosRotMove3dAdapter(oCPosRotMetaAspect const& aspect) : m_rAspect(aspect) {}
		// The offset is a world one: turned back into the reference frame.
		void Move(oCSubject const& subject, oCVec3 const& delta) const override
		{
			// The stored position is relative to the reference frame. If the reference rotation
			// takes +X to +Y, a world offset of (0, 2, 0) becomes (2, 0, 0) before it is added.
			oCVec3 const local = m_rAspect.m_oReferenceRotation.GetValue(subject).InvTransformVector(delta);
			m_rAspect.m_oPositionSetter.SetValue(subject, m_rAspect.m_oPosition.GetValue(subject) + local);
		}

	private:
		oCPosRotMetaAspect const& m_rAspect;
	};

	class oCPosRotRotate3dAdapter : public oIRotate3dAdapterImpl
	{
	public:
		explicit oCPosRotRotate3dAdapter(oCPosRotMetaAspect const& aspect) : m_rAspect(aspect) {}
		// About the unit axis (a turn about a longer axis would scale the
		// rotation); a zero axis turns nothing. The position stays.
		void Rotate(oCSubject const& subject, oCVec3 const&, oCVec3 const& axis, float angle) const override
		{
			float const length = axis.GetNorm();
			// Written as a negated comparison so that a NaN length also returns, before the
			// division below.
			if (!(length > 0.f))
				return;
			oCVec3 const n = axis * (1.f / length);
			// A quaternion holds the half angle: a quarter turn about +Z gives about (0, 0, 0.707,
			// 0.707).
			float const s = std::sin(angle * 0.5f);
			oCQuaternion const q(n.m_fX * s, n.m_fY * s, n.m_fZ * s, std::cos(angle * 0.5f));
			m_rAspect.m_oRotationSetter.SetValue(subject, q * m_rAspect.m_oRotation.GetValue(subject));
		}
		void GetOrientation(oCSubject const& subject, oCQuaternion& out) const override
		{
			out = m_rAspect.m_oRotation.GetValue(subject) * m_rAspect.m_oReferenceRotation.GetValue(subject);
		}

	private:
		oCPosRotMetaAspect const& m_rAspect;
	};
} // namespace

oCPosRotMetaAspect::oCPosRotMetaAspect() { SetName(oCTStrLiteral<char>("PosRot")); }

void oCPosRotMetaAspect::SetFromFields(oIMetaField const* position, oIMetaField const* rotation, oCVec3 const& halfExtents)
{
	m_oPositionSetter.m_pField = position;
	m_oPosition.m_pField = position;
	m_oRotationSetter.m_pField = rotation;
	m_oRotation.m_pField = rotation;
	// With a null rotation field the getter falls back to this value, so the handle reads as
	// unrotated.
	m_oRotation.m_tDefault = oCQuaternion::Identity;
	// The callback and the field both come before the default in the getter, so both are cleared
	// for the constant extents to be used.
	m_oPickHalfExtents.m_pCallback = nullptr;
	m_oPickHalfExtents.m_pField = nullptr;
	m_oPickHalfExtents.m_tDefault = halfExtents;
}

void oCPosRotMetaAspect::SetFromFields(oIMetaField const* position, oIMetaField const* rotation, oIMetaField const* halfExtents)
{
	// Zero extents become the default, so a third field that cannot be read yields no pick box
	// instead of one of arbitrary size.
	SetFromFields(position, rotation, oCVec3::Null);
	m_oPickHalfExtents.m_pField = halfExtents;
}

void oCPosRotMetaAspect::SetClass(oCMetaClass* meta)
{
	oIAdditionnalMetaAspect::SetClass(meta);
	if (!meta)
		return;
	meta->AddMetaAdapter(*oNew<oCPosRotPick3dAdapter>(*this), this, GetNewDynamicId(), oCTStrLiteral<char>("PosRotPick3d"));
	meta->AddMetaAdapter(*oNew<oCPosRotMove3dAdapter>(*this), this, GetNewDynamicId(), oCTStrLiteral<char>("PosRotMove3d"));
	meta->AddMetaAdapter(*oNew<oCPosRotRotate3dAdapter>(*this), this, GetNewDynamicId(), oCTStrLiteral<char>("PosRotRotate3d"));
}

bool oCPosRotMetaAspect::IsExpressionOfField(oIMetaField const& field) const
{
	return _IsFieldOf(field, {m_oPositionSetter.GetField(), m_oRotationSetter.GetField(), m_oPosition.GetField(),
								 m_oRotation.GetField(), m_oPickHalfExtents.GetField()}) ||
		   oIAdditionnalMetaAspect::IsExpressionOfField(field);
}

bool oCPosRotMetaAspect::_ComputeWorldBounding(oCSubject const& subject, oCOBox3& box) const
{
	oCVec3 const h = m_oPickHalfExtents.GetValue(subject);
	// The negated form also rejects NaN extents.
	if (!(h.m_fX > 0.f && h.m_fY > 0.f && h.m_fZ > 0.f))
		return false;
	oCMatrix4 reference, local;
	reference.SetPlacement(m_oReferenceRotation.GetValue(subject), oCVec3(1.f), m_oReferencePosition.GetValue(subject));
	local.SetPlacement(m_oRotation.GetValue(subject), oCVec3(1.f), m_oPosition.GetValue(subject));
	// The subject's placement applies first, then the reference's. With an unrotated reference at
	// (10, 0, 0) and a position of (1, 2, 0), the box is centred at (11, 2, 0).
	box.m_m4Transform.Mul(reference, local);
	box.m_b3Box = oCBox3{oCVec3(-h.m_fX, -h.m_fY, -h.m_fZ), h};
	return true;
}

// --- angle ------------------------------------------------------------------------------------

oCAngleMetaAspect::oCAngleMetaAspect() { SetName(oCTStrLiteral<char>("Angle")); }

void oCAngleMetaAspect::SetAngle(oCTMetaSubjectGetter<float> const& getter)
{
	m_oAngle = getter;
	// A getter that has no field, such as one with just a callback, leaves the current name in
	// place.
	if (getter.GetField())
		SetName(getter.GetField()->GetName());
}

bool oCAngleMetaAspect::IsExpressionOfField(oIMetaField const& field) const
{
	return _IsFieldOf(field, {m_oAngle.GetField()}) || oIAdditionnalMetaAspect::IsExpressionOfField(field);
}

void oCAngleMetaAspect::_ComputeArc(oCSubject const& subject, oCOArc3& arc) const
{
	oCVec3 n = m_oAxis.GetValue(subject);
	oCVec3 reference = oCVec3::UnitX;
	if (n.GetSquareNorm() > c_fVecNormalizeSqEpsilon)
	{
		n = n.GetNormalized();
		// This is +Y crossed with n, written out. An axis of (0, 0, 2) normalizes to +Z and gives
		// (1, 0, 0), so the second arc direction, n crossed with it, is +Y. For an axis along Y
		// the product vanishes and cannot be normalized, hence the test below and the +X set
		// beforehand.
		oCVec3 const cross(n.m_fZ, 0.f, -n.m_fX);
		if (cross.GetSquareNorm() > c_fVecNormalizeSqEpsilon)
			reference = cross.GetNormalized();
	}
	else
		n = oCVec3::UnitZ;
	float const angle = m_oAngle.GetValue(subject);
	// The range is centred on the reference direction: an angle of 1 radian spans -0.5 to +0.5.
	arc = oCOArc3(m_oCenter.GetValue(subject), reference, n.Cross(reference), m_oRadius.GetValue(subject), -angle * 0.5f, angle * 0.5f);
}

// Writes go through the getter's field and ignore its callback, so an angle supplied by a callback
// alone returns false. The checks run left to right, so nothing is dereferenced before it is
// tested.
bool oCAngleMetaAspect::_SetAngle(void* object, float value) const
{
	oIMetaField const* field = m_oAngle.GetField();
	oIMetaType const* type = oSTMetaTypeOf<float>::Get();
	return field && object && type && field->SetValue(object, oCVariant(&value, *type, false), oIMetaField::c_uWholeField, 0);
}

// --- radius -----------------------------------------------------------------------------------

bool oCRadiusMetaAspect::IsExpressionOfField(oIMetaField const& field) const
{
	return _IsFieldOf(field, {m_pRadiusField}) || oIAdditionnalMetaAspect::IsExpressionOfField(field);
}

float oCRadiusMetaAspect::_GetRadius(void* object) const
{
	oCVariant value;
	if (!m_pRadiusField || !object || !m_pRadiusField->_GetValue(object, value, oIMetaField::c_uWholeField, 0))
		return 0.f;
	float const* radius = value.GetPtrAs<float>(oSTMetaTypeOf<float>::Get());
	return radius ? *radius : 0.f;
}

bool oCRadiusMetaAspect::_SetRadius(void* object, float value) const
{
	oIMetaType const* type = oSTMetaTypeOf<float>::Get();
	return m_pRadiusField && object && type &&
		   m_pRadiusField->SetValue(object, oCVariant(&value, *type, false), oIMetaField::c_uWholeField, 0);
}

oCVec3 oCRadiusMetaAspect::_GetPickPosition(oCSubject const& subject) const
{
	// A centre of (1, 2, 3) with radius 5 is picked at (1, 2, 8). An unreadable radius counts as
	// 0, which puts the pick point on the centre.
	return m_oCenter.GetValue(subject) + oCVec3(0.f, 0.f, _GetRadius(subject.GetValue().GetData()));
}
