/*
 * Carries an entity along with the one it stands on. The detector's contact signal picks the
 * carrier, whose move and orientation signals then drive the rider directly, outside the step. A
 * non-null m_pCarrier means that three signal connections to it are in place, so linking and
 * unlinking go through one pair of methods. The touched flag gathers what the detector reported
 * since the last StepUpdate, which reads and then clears it.
 */
#include "GameEntity/Body/oEntityCpntCollisionVolumeFollowLinker.h"

#include <cmath>

#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Math/Geometry/oImRenderer.h"
#include "Serialization/oSerializer.h"

void oCEntityCpntCollisionVolumeFollowLinkerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Collision Volume Movement Linker");
	meta.SetHelp(oCTStrLiteral<char>("When Activated, the entity follow entity rotation & movement it stand on."));
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::ToolMove);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Physic());
}
oREGISTER_CLASS(oCEntityCpntCollisionVolumeFollowLinkerSettings)

oCEntityCpntCollisionVolumeFollowLinkerSettings::oCEntityCpntCollisionVolumeFollowLinkerSettings()
{
	m_oDetector.SetOwner(*this);
	m_oDetector.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntCollisionVolumeDetectorSettings>::MetaClass(), true);
}

oIMetaClass const* oCEntityCpntCollisionVolumeFollowLinkerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntCollisionVolumeFollowLinker>::MetaClass();
}

bool oCEntityCpntCollisionVolumeFollowLinkerSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !s.Serialize(m_oDetector, nullptr))
		return false;
	// Saving writes the current layout. Data of minor 0 ends after the picker, so nothing more is
	// read and m_fMinDownNormal keeps its value.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	return minor < 1 || s.Serialize(m_fMinDownNormal, nullptr);
}

void oCEntityCpntCollisionVolumeFollowLinker::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntCollisionVolumeFollowLinker)

void oCEntityCpntCollisionVolumeFollowLinker::Link()
{
	oIEntityCpnt::Link();
	m_pDetector = static_cast<oCEntityCpntCollisionVolumeDetector*>(
		Settings().m_oDetector.GetCpnt(GrabEntity(), *oCTRegisterClass<oCEntityCpntCollisionVolumeDetector>::MetaClass()));
}

void oCEntityCpntCollisionVolumeFollowLinker::Unlink()
{
	m_pDetector = nullptr;
	oIEntityCpnt::Unlink();
}

void oCEntityCpntCollisionVolumeFollowLinker::InternActivate()
{
	ConnectToStepUpdate(c_iStepPriority);
	// Without a detector nothing can name a carrier, so the component switches itself off.
	if (m_pDetector)
		m_pDetector->m_oContactSignal.Add(this, &oCEntityCpntCollisionVolumeFollowLinker::_OnCollisionDetect);
	else
		AutoDeactivate();
}

void oCEntityCpntCollisionVolumeFollowLinker::InternDeactivate()
{
	if (IsConnectedToStepUpdate())
		DisconnectToStepUpdate(c_iStepPriority);
	if (m_pDetector)
		m_pDetector->m_oContactSignal.Remove(this, &oCEntityCpntCollisionVolumeFollowLinker::_OnCollisionDetect);
	// The carrier's signals hold a pointer to this component, so they must be cut here or the
	// carrier would go on moving the rider.
	if (m_pCarrier)
		_UnlinkToCurrentCarrier();
}

// Tests the flag before clearing it. A supporting group in step 1 keeps the carrier and leaves the
// flag false; if step 2 brings none, the carrier is dropped there.
void oCEntityCpntCollisionVolumeFollowLinker::StepUpdate(oSTime const&)
{
	if (!m_bTouchedThisStep && m_pCarrier)
		_UnlinkToCurrentCarrier();
	m_bTouchedThisStep = false;
}

void oCEntityCpntCollisionVolumeFollowLinker::_OnCollisionDetect(oCCollisionData const& group)
{
	if (m_bTouchedThisStep)
		return;
	bool supports = false;
	// One steep enough contact is sufficient. With the default 0.5, a normal of (0, -0.8, 0.6)
	// supports the rider, while a wall with y = 0 does not; exactly -0.5 fails too.
	for (unsigned i = 0; i < group.m_aContacts.GetLength() && !supports; ++i)
		supports = group.m_aContacts[i].m_v3Normal.m_fY < -Settings().m_fMinDownNormal;
	oIMetaClass const* volumeClass = oCTRegisterClass<oCEntityCpntCollisionVolume>::MetaClass();
	// The class test must come before the cast below, because m_pOwner carries no type of its own.
	if (!supports || !group.m_pOwner || !group.m_pOwnerMetaClass || !group.m_pOwnerMetaClass->IsKindOf(*volumeClass))
		return;
	oCEntity* carrier = static_cast<oCEntityCpntCollisionVolume*>(group.m_pOwner)->GetEntity();
	// Touching the same carrier again keeps its connections and the stored orientation; only the
	// flag is set.
	if (carrier && carrier != m_pCarrier)
	{
		if (m_pCarrier)
			_UnlinkToCurrentCarrier();
		_LinkToCarrier(*carrier);
	}
	m_bTouchedThisStep = true;
}

void oCEntityCpntCollisionVolumeFollowLinker::_LinkToCarrier(oCEntity& carrier)
{
	m_pCarrier = &carrier;
	carrier.m_oMoveSignal.Add(this, &oCEntityCpntCollisionVolumeFollowLinker::_CarrierMoved);
	carrier.m_oOrientationSignal.Add(this, &oCEntityCpntCollisionVolumeFollowLinker::_CarrierRotated);
	carrier.m_oDestroyedSignal.Add(this, &oCEntityCpntCollisionVolumeFollowLinker::_CarrierDestroyed);
	// The first turn is measured from this orientation.
	m_qCarrierOrientation = carrier.GetOrientation();
}

// Needs a non-null m_pCarrier; the callers test it.
void oCEntityCpntCollisionVolumeFollowLinker::_UnlinkToCurrentCarrier()
{
	m_pCarrier->m_oMoveSignal.Remove(this, &oCEntityCpntCollisionVolumeFollowLinker::_CarrierMoved);
	m_pCarrier->m_oOrientationSignal.Remove(this, &oCEntityCpntCollisionVolumeFollowLinker::_CarrierRotated);
	m_pCarrier->m_oDestroyedSignal.Remove(this, &oCEntityCpntCollisionVolumeFollowLinker::_CarrierDestroyed);
	m_pCarrier = nullptr;
}

void oCEntityCpntCollisionVolumeFollowLinker::_CarrierMoved(oCVec3 const& from, oCVec3& to)
{
	// Only the delta counts: a carrier going from x = 3 to x = 4 shifts the rider by 1 in x,
	// wherever it stands.
	oCEntity& rider = GrabEntity();
	rider.MoveTo(rider.GetPosition() + (to - from));
}

void oCEntityCpntCollisionVolumeFollowLinker::_CarrierRotated(oCQuaternion const& q)
{
	oCEntity& rider = GrabEntity();
	oCVec3 const carrier = m_pCarrier->GetPosition();
	// Takes the rider's offset into the carrier's old frame, then out through the new orientation,
	// so the distance to the carrier stays the same.
	oCVec3 const rel = q.TransformVector(m_qCarrierOrientation.InvTransformVector(rider.GetPosition() - carrier));
	float const d = q.ComputeAtXZAngle() - m_qCarrierOrientation.ComputeAtXZAngle();
	if (std::fabs(d) <= c_fMaxHeadingStep)
	{
		// Multiplies the rider's orientation by the yaw quaternion (0, s, 0, c), written out. For
		// an identity rider and d = 0.5 the result is about (0, 0.247, 0, 0.969). The carrier's
		// pitch and roll shift the rider but do not tilt it.
		float const s = std::sin(d * 0.5f), c = std::cos(d * 0.5f);
		oCQuaternion const o = rider.GetOrientation();
		rider.SetOrientation(oCQuaternion(c * o.m_fX - s * o.m_fZ, c * o.m_fY + s * o.m_fW, c * o.m_fZ + s * o.m_fX, c * o.m_fW - s * o.m_fY));
	}
	rider.MoveTo(carrier + rel);
	// Stored last, since both the offset and the heading step need the old value. It is also
	// stored when the heading step was too large, so that turn is not made up later.
	m_qCarrierOrientation = q;
}

// With the pointer cleared, neither StepUpdate nor InternDeactivate will try to unlink from the
// destroyed entity.
void oCEntityCpntCollisionVolumeFollowLinker::_CarrierDestroyed(oCEntity&) { m_pCarrier = nullptr; }

void oCEntityCpntCollisionVolumeFollowLinker::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	// Draws the carrier's last known axes at the rider's position.
	if (!IsDebugDrawRequested() || !m_pCarrier)
		return;
	oCVec3 const p = GetEntity()->GetPosition();
	oCImDrawOpt const options;
	renderer.DrawLine(p, p + m_qCarrierOrientation.ComputeRight(), 1.f, oColors::Red, options);
	renderer.DrawLine(p, p + m_qCarrierOrientation.ComputeUp(), 1.f, oColors::Green, options);
	renderer.DrawLine(p, p + m_qCarrierOrientation.ComputeAt(), 1.f, oColors::Blue, options);
}
