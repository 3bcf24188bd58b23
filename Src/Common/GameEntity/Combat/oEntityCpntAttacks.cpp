/*
 * Turns an active attack into hits: one pass at activation, then one per entity step unless the
 * settings auto-deactivate. A pass asks its sensor for candidates, skips entities already in the
 * hit list, and sends each new one a hit built from a damage record shared by the pass and a
 * feedback of its own. Link resolves the sibling components through the settings' pickers and
 * Unlink drops them; without its damage component or sensor a pass does nothing. The hit list is
 * emptied at each activation, which limits a target to one hit per activation. The settings also
 * read older file layouts, chosen by minor version.
 */
#include "GameEntity/Combat/oEntityCpntAttacks.h"

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/Spawning/oEntityLocators.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Numbers/oColor.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	bool oHolds(oCTVector<oCEntity*> const& list, oCEntity const* entity)
	{
		for (oCEntity const* e : list)
			if (e == entity)
				return true;
		return false;
	}

	// The contact, the on-touch sibling: what both attacks do before a hit.
	void oPublishContact(oTEntityValueSignal& point, oTEntityValueSignal& normal, oCVec3 const& p, oCVec3 const& n)
	{
		point.Call(oCEntityValueUnion(p));
		normal.Call(oCEntityValueUnion(n));
	}

	void oRaiseAttackHit(oCEntity& entity, oCVec3 const& point, oCVec3 const& normal, oCBasicDamageFeedback const* feedback)
	{
		// The event carries the feedback by pointer and both attacks delete it soon after, so
		// receivers should read it during the event and not keep it.
		entity.TriggerEvent(oCGameNamedHitEvent(c_sEventAttackHit, point, normal, feedback));
	}
} // namespace

// --- collision attack ----------------------------------------------------------------------------

void oCEntityCpntCollisionAttackSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Collision Attack");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::EntityCpntCollisionAttack);
	meta.SetHelp("Allow to hit entities colliding with a CollisionVolume. An entity can be hit only once during the whole activation of the cpnt.");
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Attack());
}
oREGISTER_CLASS(oCEntityCpntCollisionAttackSettings)

oCEntityCpntCollisionAttackSettings::oCEntityCpntCollisionAttackSettings()
{
	m_oActivateOnTouch.SetOwner(*this);
	m_oDamage.SetOwner(*this);
	// The filters name settings classes, while Link looks up the matching component classes. The
	// on-touch and on-hit pickers have no filter, so their sibling can be of another kind.
	m_oDamage.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntBasicDamageSettings>::MetaClass(), true);
	m_oCollisionVolume.SetOwner(*this);
	m_oCollisionVolume.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntCollisionVolumeSettings>::MetaClass(), true);
	m_oActivateOnHit.SetOwner(*this);
}

oIMetaClass const* oCEntityCpntCollisionAttackSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntCollisionAttack>::MetaClass();
}

bool oCEntityCpntCollisionAttackSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Saving writes the current layout; loading follows the minor stored with this class. A minor
	// 0 file holds the three pickers and the old flag and ends there, so the newer fields keep
	// their defaults.
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_oActivateOnTouch, nullptr) || !s.Serialize(m_oDamage, nullptr) || !s.Serialize(m_oCollisionVolume, nullptr))
		return false;
	if (!saving && minor == 0)
	{
		bool autoDeactivate = false;
		if (!s.Serialize(autoDeactivate, nullptr))
			return false;
		// The flag has no field in this class, so the loaded value goes through the setter.
		SetAutoDeactivate(autoDeactivate);
	}
	if (minor >= 2 && !s.Serialize(m_bStopAfterFirstHit, nullptr))
		return false;
	return minor < 3 || s.Serialize(m_oActivateOnHit, nullptr);
}

void oCEntityCpntCollisionAttack::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntCollisionAttack)

void oCEntityCpntCollisionAttack::Destroy()
{
	m_apHitEntities.Clear();
	oIEntityCpnt::Destroy();
}

void oCEntityCpntCollisionAttack::Link()
{
	oIEntityCpnt::Link();
	oCEntity& entity = GrabEntity();
	oCEntityCpntCollisionAttackSettings const& s = Settings();
	m_pOnTouch = s.m_oActivateOnTouch.GetCpnt(entity);
	m_pOnHit = s.m_oActivateOnHit.GetCpnt(entity);
	// The component class passed to the lookup is what the static_cast relies on; keep the two in
	// step.
	m_pDamage = static_cast<oCEntityCpntBasicDamage*>(s.m_oDamage.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntBasicDamage>::MetaClass()));
	m_pVolume = static_cast<oCEntityCpntCollisionVolume*>(
		s.m_oCollisionVolume.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntCollisionVolume>::MetaClass()));
}

void oCEntityCpntCollisionAttack::Unlink()
{
	// With these null, a pass returns at its first checks instead of using components that are no
	// longer linked.
	m_pOnTouch = m_pOnHit = nullptr;
	m_pDamage = nullptr;
	m_pVolume = nullptr;
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCEntityCpntCollisionAttack::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iContactPointSignalId: return &m_oContactPointSignal;
	case c_iContactNormalSignalId: return &m_oContactNormalSignal;
	case c_iHitEntitySignalId: return &m_oHitEntitySignal;
	default: return oIEntityCpnt::GrabValueSignal(id);
	}
}

void oCEntityCpntCollisionAttack::InternActivate()
{
	// List and stop flag are reset before the pass, since it reads both. The pass also runs before
	// "ATTACK" is triggered, so hits of the first pass trigger their "ATTACK_HIT" ahead of it.
	m_apHitEntities.Clear();
	m_bStopped = false;
	_Attack();
	GrabEntity().TriggerEvent(oCGameNamedEvent(c_sEventAttack));
	if (!Settings().IsAutoDeactivate())
		ConnectToStepUpdate(c_iStepPriority);
}

void oCEntityCpntCollisionAttack::InternDeactivate()
{
	// An auto-deactivating activation never connects, hence the test.
	if (IsConnectedToStepUpdate())
		DisconnectToStepUpdate(c_iStepPriority);
}

void oCEntityCpntCollisionAttack::StepUpdate(oSTime const&) { _Attack(); }

void oCEntityCpntCollisionAttack::_Attack()
{
	bool const stopAfterFirst = Settings().m_bStopAfterFirstHit;
	// Once stopped, the component stays active and connected but its remaining passes do nothing;
	// the next activation clears the flag.
	if (stopAfterFirst && m_bStopped)
		return;
	// The volume must have been activated elsewhere: the attack does not switch it on, and passes
	// are empty while it is off.
	if (!m_pDamage || !m_pVolume || !m_pVolume->IsActivated())
		return;
	m_pVolume->ProcessCollisions();
	oCTVector<oCCollisionData> groups;
	m_pVolume->ComputeSortedCollisionData(groups);
	oCBasicDamage* damage = m_pDamage->NewDamage(); // one record serves the whole pass
	oIMetaClass const& cpntClass = *oCTRegisterClass<oIEntityCpnt>::MetaClass();
	for (oCCollisionData const& group : groups)
	{
		oIMetaClass const* meta = group.m_pOwnerMetaClass;
		// The owner comes as an untyped pointer with its class, so the cast below holds only for
		// entity components. Groups of other owners are skipped.
		if (!group.m_pOwner || !meta || (meta != &cpntClass && !meta->IsKindOf(cpntClass)))
			continue;
		oCEntity* target = static_cast<oIEntityCpnt*>(group.m_pOwner)->GetEntity();
		// Several volumes of one entity give several groups, and the first one decides the
		// contact. Groups A1, A2, B yield two hits: A with the contact of A1, then B. The skips
		// come before the feedback is made, so none is left undeleted.
		if (!target || oHolds(m_apHitEntities, target))
			continue;
		oCBasicDamageFeedback* feedback = m_pDamage->NewDamageFeedback();
		// Recorded before the target is told, so a target that does not take the hit is still not
		// tried again in this activation.
		m_apHitEntities.AddCopy(target);
		oCVec3 const point = group.GetAverageContactPoint();
		oCVec3 const normal = group.GetAverageNormal();
		oPublishContact(m_oContactPointSignal, m_oContactNormalSignal, point, normal);
		// The contact signals have already been called, so listeners hold this target's contact
		// when the sibling starts.
		SafeActivateCpnt(m_pOnTouch);
		oCEntityHitData hit;
		hit.m_pDamage = damage;
		hit.m_pFeedback = feedback;
		hit.m_pAttacker = this;
		hit.m_v3Position = point;
		hit.m_v3Normal = normal;
		m_pVolume->ComputeWorldLocatorMatrix(hit.m_m4AttackMatrix);
		target->OnHit(hit);
		m_oHitEntity.SetValue(oCTypedPtr(target, *oCTRegisterClass<oCEntity>::MetaClass()));
		m_oHitEntitySignal.Call(m_oHitEntity);
		m_pDamage->ProcessDamageFeedback(*feedback);
		oRaiseAttackHit(GrabEntity(), point, normal, feedback);
		// Copied out because the feedback is deleted before the flag is used.
		bool const taken = feedback->m_bHit;
		m_pDamage->DeleteDamageFeedback(*feedback);
		if (taken)
		{
			SafeActivateCpnt(m_pOnHit);
			// Only a hit that was taken stops the attack. With targets A (not taken), B (taken)
			// and C, both A and B get OnHit while C is never reached.
			if (stopAfterFirst)
			{
				m_bStopped = true;
				// Leaves the loop, not the method, so the shared damage record is still deleted
				// below.
				break;
			}
		}
	}
	m_pDamage->DeleteDamage(*damage);
}

// --- swipe attack --------------------------------------------------------------------------------

void oCEntityCpntSwipeAttackSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Swipe Attack");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::EntityCpntSwipeAttack);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Attack());
}
oREGISTER_CLASS(oCEntityCpntSwipeAttackSettings)

oCEntityCpntSwipeAttackSettings::oCEntityCpntSwipeAttackSettings()
{
	m_oActivateOnTouch.SetOwner(*this);
	m_oActivateOnMiss.SetOwner(*this);
	m_oDamage.SetOwner(*this);
	m_oDamage.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntBasicDamageSettings>::MetaClass(), true);
	m_oDetector.SetOwner(*this);
	m_oDetector.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntGpnDetectorSettings>::MetaClass(), true);
}

oIMetaClass const* oCEntityCpntSwipeAttackSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntSwipeAttack>::MetaClass(); }

// The order of reads is the file format. A minor 0 file gives on-touch, the node-id pickers,
// damage, one float, then the inline sensor fields; a minor 3 file gives the flag, on-touch,
// damage and detector. Dropped values must still be read, or everything after them would be taken
// from the wrong place.
bool oCEntityCpntSwipeAttackSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Only minor 3 stores this flag, and it stands ahead of the on-touch picker.
	if (!saving && minor == 3)
	{
		bool autoDeactivate = false;
		if (!s.Serialize(autoDeactivate, nullptr))
			return false;
		SetAutoDeactivate(autoDeactivate);
	}
	if (!s.Serialize(m_oActivateOnTouch, nullptr))
		return false;
	if (minor >= 5 && !s.Serialize(m_oActivateOnMiss, nullptr))
		return false;
	if (!saving && minor < 2)
	{
		oCTVector<oCGpnIdPicker> dropped;
		if (!oSTSerialize<oCTVector<oCGpnIdPicker>>::Serialize(s, dropped, nullptr))
			return false;
	}
	if (!s.Serialize(m_oDamage, nullptr))
		return false;
	if (!saving && minor == 0)
	{
		float dropped = 0.f;
		if (!s.Serialize(dropped, nullptr))
			return false;
	}
	if (minor >= 2)
		return s.Serialize(m_oDetector, nullptr);
	// The sensor these files described inline is gone: read and dropped,
	// the attack has no detector.
	bool droppedFlag = false;
	oCEntityCpntValuePicker droppedValue;
	if (!s.Serialize(droppedFlag, nullptr) || !s.Serialize(droppedValue, nullptr))
		return false;
	for (int i = 0; i < 4; ++i)
	{
		float droppedFloat = 0.f;
		if (!s.Serialize(droppedFloat, nullptr))
			return false;
	}
	oC3dGraphicObjectCpntLocator droppedLocators[2];
	return s.Serialize(droppedLocators[0], nullptr) && s.Serialize(droppedLocators[1], nullptr);
}

void oCEntityCpntSwipeAttack::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntSwipeAttack)

void oCEntityCpntSwipeAttack::Destroy()
{
	m_apHitEntities.Clear();
	oIEntityCpnt::Destroy();
}

void oCEntityCpntSwipeAttack::Link()
{
	oIEntityCpnt::Link();
	oCEntity& entity = GrabEntity();
	oCEntityCpntSwipeAttackSettings const& s = Settings();
	m_pOnTouch = s.m_oActivateOnTouch.GetCpnt(entity);
	m_pOnMiss = s.m_oActivateOnMiss.GetCpnt(entity);
	m_pDamage = static_cast<oCEntityCpntBasicDamage*>(s.m_oDamage.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntBasicDamage>::MetaClass()));
	m_pDetector = static_cast<oCEntityCpntGpnDetector*>(s.m_oDetector.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntGpnDetector>::MetaClass()));
}

void oCEntityCpntSwipeAttack::Unlink()
{
	m_pOnTouch = m_pOnMiss = nullptr;
	m_pDamage = nullptr;
	m_pDetector = nullptr;
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCEntityCpntSwipeAttack::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iContactPointSignalId: return &m_oContactPointSignal;
	case c_iContactNormalSignalId: return &m_oContactNormalSignal;
	default: return oIEntityCpnt::GrabValueSignal(id);
	}
}

void oCEntityCpntSwipeAttack::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (IsDebugDrawRequested() && m_pDetector)
		m_pDetector->DebugDraw(renderer, info);
}

void oCEntityCpntSwipeAttack::InternActivate()
{
	// Emptied before the pass, which would otherwise skip the targets of the previous activation.
	// The argument true marks this as the pass that may report a miss.
	m_apHitEntities.Clear();
	_Attack(true);
	GrabEntity().TriggerEvent(oCGameNamedEvent(c_sEventAttack));
	if (!Settings().IsAutoDeactivate())
		ConnectToStepUpdate(c_iStepPriority);
}

void oCEntityCpntSwipeAttack::InternDeactivate()
{
	if (IsConnectedToStepUpdate())
		DisconnectToStepUpdate(c_iStepPriority);
}

void oCEntityCpntSwipeAttack::StepUpdate(oSTime const&) { _Attack(false); }

// Unlike the collision attack, there is no stop after a taken hit: a pass works through all
// detected nodes, and the outcome goes out only through the feedback processing and the hit event.
void oCEntityCpntSwipeAttack::_Attack(bool first)
{
	if (!m_pDetector || !m_pDamage)
		return;
	oCEntityCpntGpnDetector::oTNodes nodes;
	m_pDetector->ComputeDetecteds(nodes, nullptr);
	// A miss means no node at all, judged before any filtering. A first pass that finds one node
	// without an entity activates neither on-miss nor on-touch.
	if (nodes.IsEmpty())
	{
		if (first)
			SafeActivateCpnt(m_pOnMiss);
		return;
	}
	// The attacker's position and the detection matrix are taken once, before any target reacts,
	// so all hits of the pass share them.
	oCVec3 const from = GrabEntity().GetPosition();
	oCBasicDamage* damage = m_pDamage->NewDamage();
	oCMatrix4 matrix;
	m_pDetector->ComputeDetectionMatrix(matrix);
	for (oCGlobalPositioningNode const* node : nodes)
	{
		oCEntity* target = oGetGpnEntity(*node);
		// An entity with several detected nodes is hit through the first one in the list, whose
		// contact is used.
		if (!target || oHolds(m_apHitEntities, target))
			continue;
		m_apHitEntities.AddCopy(target);
		oCVec3 point, normal;
		node->ComputeColPosNorm(from, point, normal);
		oPublishContact(m_oContactPointSignal, m_oContactNormalSignal, point, normal);
		SafeActivateCpnt(m_pOnTouch);
		oCBasicDamageFeedback* feedback = m_pDamage->NewDamageFeedback();
		oCEntityHitData hit;
		hit.m_pDamage = damage;
		hit.m_pFeedback = feedback;
		hit.m_pAttacker = this;
		hit.m_v3Position = point;
		hit.m_v3Normal = normal;
		hit.m_m4AttackMatrix = matrix;
		target->OnHit(hit);
		m_pDamage->ProcessDamageFeedback(*feedback);
		oRaiseAttackHit(GrabEntity(), point, normal, feedback);
		m_pDamage->DeleteDamageFeedback(*feedback);
	}
	// The loop has no early exit, so this is reached once for each record made above.
	m_pDamage->DeleteDamage(*damage);
}
