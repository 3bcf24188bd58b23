/*
 * Keeps a target object placed relative to this one by recomputing its position and rotation in a
 * scheduler step, each only when its dirty flag is up. Setters of the frame and of the offset
 * raise a flag instead of writing to the target, and _ApplyTransform clears it when it writes. The
 * step runs only between _TryToActivate and _Deactivate, and activation needs a scene and a
 * resolved target, so registration has to come first. Flags raised while inactive stay up for the
 * first step after activation.
 */
#include "Game/Attach/oLocalTransformGo.h"

#include "Engine/Objects/oGoCategory.h"
#include "Kernel/Runtime/oConsole.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Kernel/Numbers/oUnit.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Threading/oScheduler.h"

namespace
{
	typedef oCTGameAtomArrayScheduleStep<oCLocalTransformGo, &oCLocalTransformGo::_ApplyTransform, oCLocalTransformGo::c_iStepPriority,
		oCLocalTransformGo::c_uStepId, false>
		oTLocalTransformStep;

	// Pi / 180: 90 degrees become about 1.5708 radians.
	constexpr float c_fLocalDegToRad = 0.017453292f;
} // namespace

void oCLocalTransformGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Local transform");
	meta.SetVersion(oCVersion(1, 0));
	meta.AddFlags(4u);
	oREGISTER_ATTRIBUTE(meta, oCLocalTransformGo, m_bActiveOnStart, 120072001);
	oREGISTER_ATTRIBUTE(meta, oCLocalTransformGo, m_pLocalTransformedGo, 120072002);
	oREGISTER_ATTRIBUTE(meta, oCLocalTransformGo, m_v3InitLocalTranslation, 120072003)
	->SetUnit(oCUnit::M);
	oREGISTER_ATTRIBUTE(meta, oCLocalTransformGo, m_qInitLocalRotation, 120072004);
	oREGISTER_METHOD(meta, oCLocalTransformGo, Sc_IsActive, c_uScIsActiveId);
	oREGISTER_METHOD(meta, oCLocalTransformGo, Sc_ToggleActivation, c_uScToggleActivationId);
	oREGISTER_METHOD(meta, oCLocalTransformGo, Sc_SetActive, c_uScSetActiveId, "Active");
	oREGISTER_METHOD(meta, oCLocalTransformGo, Sc_Activate, c_uScActivateId);
	oREGISTER_METHOD(meta, oCLocalTransformGo, Sc_Deactivate, c_uScDeactivateId);
	oREGISTER_METHOD(meta, oCLocalTransformGo, Sc_SetLocalTranslationX, c_uScSetLocalTranslationXId, "Distance");
	oREGISTER_METHOD(meta, oCLocalTransformGo, Sc_SetLocalTranslationY, c_uScSetLocalTranslationYId, "Distance");
	oREGISTER_METHOD(meta, oCLocalTransformGo, Sc_SetLocalTranslationZ, c_uScSetLocalTranslationZId, "Distance");
	oREGISTER_METHOD(meta, oCLocalTransformGo, Sc_SetLocalRotationX, c_uScSetLocalRotationXId, "Angle");
	oREGISTER_METHOD(meta, oCLocalTransformGo, Sc_SetLocalRotationY, c_uScSetLocalRotationYId, "Angle");
	oREGISTER_METHOD(meta, oCLocalTransformGo, Sc_SetLocalRotationZ, c_uScSetLocalRotationZId, "Angle");
}
oREGISTER_CLASS(oCLocalTransformGo)

oCLocalTransformGo::oCLocalTransformGo() : m_pLocalTransformedGo(*this, oSGoPtrContext::Default) {}

// An object destroyed while active must leave the scheduler, which holds the step registered for
// it.
oCLocalTransformGo::~oCLocalTransformGo() { _Deactivate(); }

bool oCLocalTransformGo::Serialize(oISerializer& s)
{
	if (!oCDynPosRotGo::Serialize(s) || !m_pLocalTransformedGo.Serialize(s, nullptr) ||
		!oSTSerialize<oCVec3>::Serialize(s, m_v3InitLocalTranslation, nullptr) ||
		!oSTSerialize<oCQuaternion>::Serialize(s, m_qInitLocalRotation, nullptr) || !s.Serialize(m_bActiveOnStart, nullptr))
		return false;
	if (s.IsSaving())
		return true;
	// A NaN offset would carry the target off to nowhere.
	if (!oIsFinitePlacement(m_v3InitLocalTranslation, m_qInitLocalRotation))
	{
		oReportError("LocalTransform", "the offset of '%s' is not finite", GetGoName().GetPtr());
		return false;
	}
	// A failed read returns earlier, so the offset in use changes only once the whole read has
	// passed.
	_ResetLocal();
	return true;
}

void oCLocalTransformGo::OnGameRegister()
{
	oCDynPosRotGo::OnGameRegister();
	m_pLocalTransformedGo._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCLocalTransformGo::OnPostGameRegister()
{
	oCGameObject::OnPostGameRegister();
	m_pLocalTransformedGo.SceneChanged();
}

void oCLocalTransformGo::OnGameUnregister()
{
	// The step belongs to the scene being left.
	_Deactivate();
	m_pLocalTransformedGo.Unresolve();
	oCDynPosRotGo::OnGameUnregister();
}

void oCLocalTransformGo::GameStart()
{
	oCDynPosRotGo::GameStart();
	_ResetLocal();
	// _ResetLocal copies the offset without raising flags. Both are raised here so that the first
	// step places the target even if the frame never moves.
	m_bTranslationDirty = true;
	m_bRotationDirty = true;
	if (m_bActiveOnStart)
		_TryToActivate();
}

void oCLocalTransformGo::GameStop()
{
	_Deactivate();
	// No flag is needed for this reset: the step has been left, and the next start raises both.
	_ResetLocal();
	oCDynPosRotGo::GameStop();
}

void oCLocalTransformGo::SetPos(oCVec3 const& pos)
{
	// An equal value raises no flag, so setting the frame to the place it already has causes no
	// write to the target.
	if (pos == m_v3CurPos)
		return;
	oCDynPosRotGo::SetPos(pos);
	m_bTranslationDirty = true;
}

void oCLocalTransformGo::SetRot(oCQuaternion const& rot)
{
	if (rot == m_qCurRot)
		return;
	oCDynPosRotGo::SetRot(rot);
	m_bRotationDirty = true;
	// The offset turns with the frame: left unmarked, the target would keep
	// its old place until the next move.
	if (m_v3CurLocalTranslation != oCVec3::Null)
		m_bTranslationDirty = true;
}

void oCLocalTransformGo::Sc_ToggleActivation()
{
	if (m_bActive)
		_Deactivate();
	else
		_TryToActivate();
}

void oCLocalTransformGo::Sc_SetActive(bool active)
{
	if (active == m_bActive)
		return;
	if (active)
		_TryToActivate();
	else
		_Deactivate();
}

void oCLocalTransformGo::Sc_Activate()
{
	if (!m_bActive)
		_TryToActivate();
}

void oCLocalTransformGo::Sc_Deactivate()
{
	if (m_bActive)
		_Deactivate();
}

void oCLocalTransformGo::Sc_SetLocalTranslationX(float distance)
{
	// A changed copy goes through the setter, which keeps the other two axes and ignores an
	// unchanged distance.
	oCVec3 t = m_v3CurLocalTranslation;
	t.m_fX = distance;
	SetCurLocalTranslation(t);
}

void oCLocalTransformGo::Sc_SetLocalTranslationY(float distance)
{
	oCVec3 t = m_v3CurLocalTranslation;
	t.m_fY = distance;
	SetCurLocalTranslation(t);
}

void oCLocalTransformGo::Sc_SetLocalTranslationZ(float distance)
{
	oCVec3 t = m_v3CurLocalTranslation;
	t.m_fZ = distance;
	SetCurLocalTranslation(t);
}

void oCLocalTransformGo::Sc_SetLocalRotationX(float angle) { _SetLocalAngle(0, angle); }

void oCLocalTransformGo::Sc_SetLocalRotationY(float angle) { _SetLocalAngle(1, angle); }

void oCLocalTransformGo::Sc_SetLocalRotationZ(float angle) { _SetLocalAngle(2, angle); }

void oCLocalTransformGo::_SetLocalAngle(unsigned axis, float degrees)
{
	// The rotation is kept as a quaternion, so its angles are taken out, one is replaced and the
	// three are converted back. The axis indexes the vector's floats from X on: it must be 0, 1 or
	// 2, and the three floats must lie next to each other.
	oCVec3 angles = m_qCurLocalRotation.ComputeEuler();
	(&angles.m_fX)[axis] = degrees * c_fLocalDegToRad;
	SetCurLocalRotation(angles);
}

void oCLocalTransformGo::SetCurLocalTranslation(oCVec3 const& translation)
{
	if (translation == m_v3CurLocalTranslation)
		return;
	m_v3CurLocalTranslation = translation;
	m_bTranslationDirty = true;
}

void oCLocalTransformGo::SetCurLocalRotation(oCQuaternion const& rotation)
{
	if (rotation == m_qCurLocalRotation)
		return;
	// Only the rotation is marked: the local rotation plays no part in _CompteTransformedPos, so
	// the target turns on the spot.
	m_qCurLocalRotation = rotation;
	m_bRotationDirty = true;
}

void oCLocalTransformGo::SetCurLocalRotation(oCVec3 const& angles)
{
	oCQuaternion rotation;
	rotation.SetFromEuler(angles);
	SetCurLocalRotation(rotation);
}

// With the frame at (1, 0, 0) and an offset of (0, 0, 2), an unturned frame gives (1, 0, 2) and a
// half turn about Y gives (1, 0, -2).
oCVec3 oCLocalTransformGo::_CompteTransformedPos() const { return m_v3CurPos + m_qCurRot.TransformVector(m_v3CurLocalTranslation); }

// Quaternion products do not commute, so swapping the factors would in general give another
// rotation.
oCQuaternion oCLocalTransformGo::_CompteTransformedRot() const { return m_qCurRot * m_qCurLocalRotation; }

void oCLocalTransformGo::_ApplyTransform(oSTime const&)
{
	// Returning before the flags are cleared keeps a pending change until the target is resolved
	// again.
	oCGameObject* target = m_pLocalTransformedGo.Get();
	if (!target)
		return;
	if (m_bTranslationDirty)
	{
		m_bTranslationDirty = false;
		target->SetCurPos(_CompteTransformedPos());
	}
	if (m_bRotationDirty)
	{
		m_bRotationDirty = false;
		target->SetCurRot(_CompteTransformedRot());
	}
}

void oCLocalTransformGo::_TryToActivate()
{
	// Gives up silently: without a scene or a resolved target the object stays inactive and the
	// step is not joined later by itself, so Sc_IsActive tells whether a call took effect. The
	// m_bActive test prevents a second registration.
	oCGameScene* scene = GetScene();
	if (m_bActive || !scene || !m_pLocalTransformedGo.IsResolved())
		return;
	oTLocalTransformStep::Register(scene->GrabScheduler(), *this);
	// Kept so that _Deactivate leaves the scheduler that was joined, whatever GetScene returns by
	// then.
	m_pStepScene = scene;
	m_bActive = true;
}

void oCLocalTransformGo::_Deactivate()
{
	m_bActive = false;
	// Null when the step was not joined or has been left already, as when the destructor follows
	// OnGameUnregister.
	if (!m_pStepScene)
		return;
	oTLocalTransformStep::Unregister(m_pStepScene->GrabScheduler(), *this);
	m_pStepScene = nullptr;
}

void oCLocalTransformGo::_ResetLocal()
{
	m_v3CurLocalTranslation = m_v3InitLocalTranslation;
	m_qCurLocalRotation = m_qInitLocalRotation;
}
