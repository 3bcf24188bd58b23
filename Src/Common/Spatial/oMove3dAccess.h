#pragma once
// Moving, turning and scaling editor subjects with the 3D gizmo. A class gives its subjects an
// oIMove3dAccess adapter; the gizmo asks along which axes it may act
// (GetFreedom) and hands over each change as a world offset:
//
//     class oCMyMoveAdapter : public oIMove3dAdapterImpl
//     {
//         void Move(oCSubject const& subject, oCVec3 const& delta) const override {...}
//     };
//     meta.AddMetaAdapter(*oNew<oCMyMoveAdapter>(), nullptr, 0, c_sEmpty);
//
// oCFuncMove3dAccess forwards to a function; oCFieldMove3dAccess adds the
// offset to a reflected oCVec3 field of the subject's object.

#include "Math/Vectors/oAxisFreedom.h"
#include "Reflection/oAccess.h"

class oCQuaternion;
class oCVec3;

// The common base of the move, rotate and scale accesses.
class oITransform3dAccess : public oIAccess
{
	oREFLECTED_VIRTUAL_CLASS(oITransform3dAccess, oIAccess, 30584693)
public:
	virtual oCAxisFreedom GetFreedom(oCSubject const&) const { return oCAxisFreedom::All; }
};

class oIMove3dAccess : public oITransform3dAccess
{
	oREFLECTED_VIRTUAL_CLASS(oIMove3dAccess, oITransform3dAccess, 1856086)
public:
	virtual void Move(oCSubject const& subject, oCVec3 const& delta) const = 0;
	// The subject's move access, or null.
	static oIMove3dAccess const* Find(oCSubject const& subject);
};

class oCFuncMove3dAccess : public oIMove3dAccess
{
	oREFLECTED_VIRTUAL_CLASS(oCFuncMove3dAccess, oIMove3dAccess, 3931745)
public:
	typedef void (*oTFunction)(oCSubject const&, oCVec3 const&);
	explicit oCFuncMove3dAccess(oTFunction function = nullptr) : m_pFunction(function) {}
	// No function: nothing moves (rather than a call through null).
	void Move(oCSubject const& subject, oCVec3 const& delta) const override
	{
		if (m_pFunction)
			m_pFunction(subject, delta);
	}

private:
	oTFunction m_pFunction;
};

// Moves the oCVec3 that a reflected field of the subject's object holds.
class oCFieldMove3dAccess : public oIMove3dAccess
{
	oREFLECTED_VIRTUAL_CLASS(oCFieldMove3dAccess, oIMove3dAccess, 43686560)
	oREFLECTED_ABSTRACT
public:
	// The field holding the position; null when the subject has none.
	virtual oIMetaField const*
	GetPositionField(oCSubject const& subject) const = 0;
	// Nothing happens without a field, an object, or a field that does not
	// read and write an oCVec3.
	void Move(oCSubject const& subject, oCVec3 const& delta) const override;
};

// The base of a class's move adapter: the adapter is the access itself.
class oIMove3dAdapterImpl : public oITMetaAdapterImpl<oIMove3dAccess>
{
};

// Turning editor subjects: the gizmo hands over an angle in radians about an
// axis through a point.
class oIRotate3dAccess : public oITransform3dAccess
{
	oREFLECTED_VIRTUAL_CLASS(oIRotate3dAccess, oITransform3dAccess, 1856084)
public:
	virtual void Rotate(oCSubject const& subject, oCVec3 const& point, oCVec3 const& axis, float angle) const = 0;
	virtual void SetOrientation(oCSubject const&, oCQuaternion const&) const {}
	// The identity unless overridden.
	virtual void GetOrientation(oCSubject const& subject, oCQuaternion& out) const;
	// The two axes the gizmo aligns to: X and Y, and false, unless overridden.
	virtual bool GetBestStandardAxis(oCSubject const& subject, oCVec3& first, oCVec3& second) const;
};

// Scaling editor subjects. The scale operation itself is left to each class.
class oIScale3dAccess : public oITransform3dAccess
{
	oREFLECTED_VIRTUAL_CLASS(oIScale3dAccess, oITransform3dAccess, 1856085)
public:
	virtual void Scale(oCSubject const& subject, oCVec3 const& factors) const = 0;
	virtual bool CanScaleWithPivot(oCSubject const&) const { return false; }
	// Called only when CanScaleWithPivot answers true.
	virtual void ScaleWithPivot(oCSubject const&, oCVec3 const& pivot, oCVec3 const& factors) const {}
};

class oIRotate3dAdapterImpl : public oITMetaAdapterImpl<oIRotate3dAccess>
{
};
