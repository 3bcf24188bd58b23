/*
 * Each entity step turns what a detector sees into one steering vector and publishes it as a
 * signal. The settings hold pickers for the detector, the node component, the speed and the
 * velocity; Link resolves them into pointers and listeners, which the step reads until Unlink
 * drops them. The step gathers neighbours, picks a behaviour by the stored type, stores the result
 * and sends it, so the getter, the signal and the debug arrow share one vector. Activation only
 * connects the step, so Link has to come first for a detector, node, speed or velocity to count.
 */
#include "GameEntity/Move/oEntityCpntGroupSteering.h"

#include "Basis/oGameReport.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

// Effective folds the type into 0 to 7 before indexing, so -1 or 12 both read entry 0. The strings
// must stay in enum order: nothing else ties a label to its value.
char const* oSSteeringType::GetLabel(int type)
{
	static char const* const labels[Count] = {"Flee", "Seek", "Arrival", "Arrival At Speed", "Evade", "Separation", "Cohesion", "Alignment"};
	return labels[Effective(type)];
}

void oCEntityCpntGroupSteeringSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Group Steering");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::PathFinding);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Move());
}
oREGISTER_CLASS(oCEntityCpntGroupSteeringSettings)

oCEntityCpntGroupSteeringSettings::oCEntityCpntGroupSteeringSettings()
{
	m_oDetectorPicker.SetOwner(*this);
	m_oDetectorPicker.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntGpnDetectorSettings>::MetaClass(), true);
	m_oGpnPicker.SetOwner(*this);
	m_oGpnPicker.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntGpnSettings>::MetaClass(), true);
	// The type of each default matches the getter the step uses: GetFloat for the speed, GetVec3
	// for the velocity.
	m_oSpeed.SetOwnerAndDefaultValue(*this, 0.f);
	m_oVelocity.SetOwnerAndDefaultValue(*this, oCVec3(0.f, 0.f, 0.f));
}

oIMetaClass const* oCEntityCpntGroupSteeringSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntGroupSteering>::MetaClass(); }

bool oCEntityCpntGroupSteeringSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// Saving writes the current layout; loading follows the minor version stored with the class.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_oDetectorPicker, "m_oDetectorPicker") || !s.Serialize(m_oGpnPicker, "m_oGpnPicker") ||
		!s.Serialize(m_eSteeringType, "m_eSteeringType") || !s.Serialize(m_oSteeringDef, "m_oSteeringDef"))
		return false;
	// Reached on loading only, since saving sets minor to 1. Both values are still read so that
	// the stream stands at the right place for whatever follows, and the two pickers keep their
	// constructor defaults of zero.
	if (minor == 0)
	{
		float speed = 0.f;
		oCVec3 velocity;
		return s.Serialize(speed, "m_fSpeed") && oSTSerialize<oCVec3>::Serialize(s, velocity, "m_v3Velocity");
	}
	return s.Serialize(m_oSpeed, "m_oSpeed") && s.Serialize(m_oVelocity, "m_oVelocity");
}

void oCEntityCpntGroupSteeringSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oDetectorPicker.OnGameRegister();
	m_oGpnPicker.OnGameRegister();
	m_oSpeed.OnGameRegister();
	m_oVelocity.OnGameRegister();
}

// Undoes the registration in reverse order, the base class last.
void oCEntityCpntGroupSteeringSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oVelocity.OnGameUnregister();
	m_oSpeed.OnGameUnregister();
	m_oGpnPicker.OnGameUnregister();
	m_oDetectorPicker.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntGroupSteeringSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	if (type != oSGameCheck::PreStart)
		return;
	// Looks for settings classes, whereas Link looks for the matching component classes. The two
	// tests are independent, so an entity lacking both gets two warnings.
	if (!m_oDetectorPicker.GetCpntSettings(owner, *oCTRegisterClass<oCEntityCpntGpnDetectorSettings>::MetaClass()))
		report.AddEntry(oSGameReportLevel::Warn, oCTStrLiteral<char>("Group Steering without a positioning-node detector steers nowhere"), 0, owner.GetGoOwner());
	if (!m_oGpnPicker.GetCpntSettings(owner, *oCTRegisterClass<oCEntityCpntGpnSettings>::MetaClass()))
		report.AddEntry(oSGameReportLevel::Warn, oCTStrLiteral<char>("Group Steering without a positioning-node component steers nowhere"), 0, owner.GetGoOwner());
}

void oCEntityCpntGroupSteering::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntGroupSteering)

void oCEntityCpntGroupSteering::Link()
{
	oIEntityCpnt::Link();
	oCEntity& entity = GrabEntity();
	oCEntityCpntGroupSteeringSettings const& s = Settings();
	// The casts rely on the meta class handed to GetCpnt. Either pointer may be null, and the step
	// tests both.
	m_pDetector = static_cast<oCEntityCpntGpnDetector*>(s.m_oDetectorPicker.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntGpnDetector>::MetaClass()));
	m_pGpn = static_cast<oCEntityCpntGpn*>(s.m_oGpnPicker.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntGpn>::MetaClass()));
	m_oSpeedListener.Init(entity, s.m_oSpeed);
	m_oVelocityListener.Init(entity, s.m_oVelocity);
}

void oCEntityCpntGroupSteering::Unlink()
{
	m_oSpeedListener.Destroy();
	m_oVelocityListener.Destroy();
	m_pDetector = nullptr;
	m_pGpn = nullptr;
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCEntityCpntGroupSteering::GrabValueSignal(int id)
{
	return id == c_iSteeringSignalId ? &m_oSteeringSignal : oIEntityCpnt::GrabValueSignal(id);
}

void oCEntityCpntGroupSteering::InternActivate() { ConnectToStepUpdate(c_iStepPriority); }

// Disconnects first, then sends a zero vector, so that receivers of the signal do not go on with
// the last steering.
void oCEntityCpntGroupSteering::InternDeactivate()
{
	DisconnectToStepUpdate(c_iStepPriority);
	m_v3Steering = oCVec3(0.f, 0.f, 0.f);
	m_oSteeringSignal.Call(oCEntityValueUnion(m_v3Steering));
}

void oCEntityCpntGroupSteering::StepUpdate(oSTime const&)
{
	// The list is a member reused between steps, so it must be emptied even when the detector is
	// absent or inactive; otherwise old node pointers would steer the entity.
	m_aNeighbours.Clear();
	if (m_pDetector && m_pDetector->IsActivated())
		m_pDetector->ComputeDetecteds(m_aNeighbours, nullptr);
	// Zero is the result of each path that picks no behaviour.
	m_v3Steering = oCVec3(0.f, 0.f, 0.f);
	// Without its own node there is nothing to steer from.
	if (!m_aNeighbours.IsEmpty() && m_pGpn)
	{
		oCSteeringDef const& def = Settings().m_oSteeringDef;
		oCGlobalPositioningNode const& node = m_pGpn->GetGpn();
		oCVec3 const& first = m_aNeighbours[0]->m_v3Position;
		float const speed = m_oSpeedListener.GetValue().GetFloat();
		// The first four behaviours steer by the first neighbour alone, in the detector's order,
		// and by the speed; the other four take the whole list and ignore the speed.
		switch (oSSteeringType::Effective(Settings().m_eSteeringType))
		{
		case oSSteeringType::Flee: m_v3Steering = oSteeringFlee(def, node, first, speed); break;
		case oSSteeringType::Seek: m_v3Steering = oSteeringSeek(def, node, first, speed); break;
		case oSSteeringType::Arrival: m_v3Steering = oSteeringArrival(def, node, first, speed); break;
		case oSSteeringType::ArrivalAtSpeed:
			m_v3Steering = oSteeringArrivalAtSpeed(def, node, first, speed, m_oVelocityListener.GetValue().GetVec3());
			break;
		case oSSteeringType::Evade: m_v3Steering = oSteeringEvade(def, node, m_aNeighbours); break;
		case oSSteeringType::Separation: m_v3Steering = oSteeringSeparation(def, node, m_aNeighbours); break;
		case oSSteeringType::Cohesion: m_v3Steering = oSteeringCohesion(def, node, m_aNeighbours); break;
		case oSSteeringType::Alignment: m_v3Steering = oSteeringAlignement(def, node, m_aNeighbours); break;
		default: break;
		}
	}
	// Sent on every step, zero included, so losing the last neighbour reaches the receivers.
	m_oSteeringSignal.Call(oCEntityValueUnion(m_v3Steering));
}

void oCEntityCpntGroupSteering::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	if (!IsDebugDrawRequested() || !IsActivated())
		return;
	oCVec3 const p = GrabEntity().GetPosition();
	// One unit of steering draws as one unit of length: at (1, 0, 1) a steering of (0, 0, 2) ends
	// at (1, 0, 3).
	renderer.DrawArrow(p, p + m_v3Steering, 0.3f, oCImDrawOpt(oColors::DarkCyan));
}
