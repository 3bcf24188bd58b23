/*
 * Builds damage records from designer settings, sends them through an entity's hit entry to its
 * hittable, and turns the feedback written there into component activations. The component that
 * makes the two records reads the feedback once the hit call returns, then frees both. The
 * hittable listens to the entity's hit signal between its activation and its deactivation, and
 * passes an accepted hit on as value signals and to its own listeners. Sibling pointers are looked
 * up in Link and cleared in Unlink, so they are usable only in between.
 */
#include "GameEntity/Combat/oEntityDamage.h"

#include <cmath>

#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Spatial/Positioning/oGlobalPositioningNode.h"

// --- records -------------------------------------------------------------------------------------

void oCBasicDamage::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Basic Damage"); }
oREGISTER_CLASS(oCBasicDamage)

void oCBasicDamageFeedback::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Basic Damage Feedback"); }
oREGISTER_CLASS(oCBasicDamageFeedback)

oCEntity* oGetGpnEntity(oCGlobalPositioningNode const& node)
{
	oIMetaClass const* meta = node.m_oOwner.GetMetaClass();
	if (node.m_oOwner.IsNull() || !meta)
		return nullptr;
	// The owner can be an object of any class, and the cast below checks nothing, so the class
	// test has to come first. Both the component base itself and classes derived from it pass.
	oIMetaClass const& cpnt = *oCTRegisterClass<oIEntityCpnt>::MetaClass();
	if (meta != &cpnt && !meta->IsKindOf(cpnt))
		return nullptr;
	// Components derive from oIEntityCpnt alone: the address is the base's.
	return static_cast<oIEntityCpnt*>(node.m_oOwner.GetTarget())->GetEntity();
}

bool oIsFiniteVec3(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }

bool oCheckHitDamage(oCEntityHitData const& hit)
{
	// Zero and negative damage pass; a missing record, NaN and either infinity do not. Callers may
	// read the record only after a true result.
	if (hit.m_pDamage && std::isfinite(hit.m_pDamage->m_fDamage))
		return true;
	char const* who = hit.m_pAttacker ? hit.m_pAttacker->GetFullName().GetPtr() : "no attacker";
	oReportError("Entity", "a hit from %s %s: not delivered", who, hit.m_pDamage ? "has a damage that is not a number" : "has no damage record");
	return false;
}

// --- basic damage --------------------------------------------------------------------------------

void oCEntityCpntBasicDamageSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Basic Damage");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::EntityCpntDamage);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Attack());
}
oREGISTER_CLASS(oCEntityCpntBasicDamageSettings)

oCEntityCpntBasicDamageSettings::oCEntityCpntBasicDamageSettings()
{
	SetAutoDeactivate(true);
	m_oActivateOnDamageDealt.SetOwner(*this);
	m_oActivateOnKill.SetOwner(*this);
}

oIMetaClass const* oCEntityCpntBasicDamageSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntBasicDamage>::MetaClass();
}

bool oCEntityCpntBasicDamageSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// Locked on: each activation is one self-hit.
	SetAutoDeactivate(true);
	// Fields are read without names, so the order of these statements is the stored layout and
	// must not change, even though the minors are not ascending. A minor 3 load reads damage, push
	// force, push duration and the two pickers; the push scale, the direction ratio and the hit
	// values keep what the object already held.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_fDamage, nullptr))
		return false;
	if (minor >= 4 && !s.Serialize(m_fPushScale, nullptr))
		return false;
	if (minor >= 3 && (!s.Serialize(m_fPushForce, nullptr) || !s.Serialize(m_fPushDuration, nullptr)))
		return false;
	if (minor >= 5 && !s.Serialize(m_fPushAttackerDirRatio, nullptr))
		return false;
	if (minor >= 8 && (!s.Serialize(m_fHitValue1, nullptr) || !s.Serialize(m_fHitValue2, nullptr)))
		return false;
	if (minor >= 2 && (!s.Serialize(m_oActivateOnDamageDealt, nullptr) || !s.Serialize(m_oActivateOnKill, nullptr)))
		return false;
	// The extra picker must be consumed although nothing keeps it: left unread, the next
	// positional read would start on its data.
	if (!s.IsSaving() && minor == 6)
	{
		oCEntityCpntPicker dropped;
		if (!s.Serialize(dropped, nullptr))
			return false;
	}
	return true;
}

void oCEntityCpntBasicDamage::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntBasicDamage)

void oCEntityCpntBasicDamage::Link()
{
	oIEntityCpnt::Link();
	m_pOnDamageDealt = Settings().m_oActivateOnDamageDealt.GetCpnt(GrabEntity());
	m_pOnKill = Settings().m_oActivateOnKill.GetCpnt(GrabEntity());
}

void oCEntityCpntBasicDamage::Unlink()
{
	m_pOnDamageDealt = nullptr;
	m_pOnKill = nullptr;
	oIEntityCpnt::Unlink();
}

oCBasicDamage* oCEntityCpntBasicDamage::NewDamage() const
{
	oCBasicDamage* damage = oNew<oCBasicDamage>();
	SetupBasicDamage(*damage);
	return damage;
}

oCBasicDamageFeedback* oCEntityCpntBasicDamage::NewDamageFeedback() const { return oNew<oCBasicDamageFeedback>(); }

// Pairs with NewDamage, which allocates with oNew: a record on the stack must never come here. A
// derived class that allocates its records another way has to override both.
void oCEntityCpntBasicDamage::DeleteDamage(oCBasicDamage& damage) const { oDelete(&damage); }

void oCEntityCpntBasicDamage::DeleteDamageFeedback(oCBasicDamageFeedback& feedback) const { oDelete(&feedback); }

void oCEntityCpntBasicDamage::ProcessDamageFeedback(oCBasicDamageFeedback& feedback)
{
	// The two tests are independent. A killing blow that removed 5 points activates the
	// damage-dealt sibling first, then the kill sibling; a feedback still at its defaults, as
	// after a refused hit, activates neither.
	if (feedback.m_fLostHitPoints > 0.f)
		SafeActivateCpnt(m_pOnDamageDealt);
	if (feedback.m_bKilled)
		SafeActivateCpnt(m_pOnKill);
}

void oCEntityCpntBasicDamage::SetupBasicDamage(oCBasicDamage& damage) const
{
	oCEntityCpntBasicDamageSettings const& s = Settings();
	damage.m_fDamage = s.m_fDamage;
	// The scale is folded in here, so readers of the record see only the product: a force of 2
	// with the default scale of 100 gives 200, and a force of 0 stays 0 whatever the scale.
	damage.m_fPushForce = s.m_fPushForce * s.m_fPushScale;
	damage.m_fPushDuration = s.m_fPushDuration;
	damage.m_fPushAttackerDirRatio = s.m_fPushAttackerDirRatio;
	damage.m_fHitValue1 = s.m_fHitValue1;
	damage.m_fHitValue2 = s.m_fHitValue2;
}

void oCEntityCpntBasicDamage::InternActivate()
{
	oCEntity& entity = GrabEntity();
	// Only an active hittable takes the hit, and through the entity's own
	// entry, as any other hit: its signals and its listeners all run.
	if (!entity.FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntHittable>::MetaClass(), oCHashId(), true))
		return;
	oCBasicDamage* damage = NewDamage();
	oCBasicDamageFeedback* feedback = NewDamageFeedback();
	oCEntityHitData hit;
	hit.m_pDamage = damage;
	hit.m_pFeedback = feedback;
	hit.m_pAttacker = this;
	hit.m_v3Position = entity.GetPosition();
	// A self-hit has no point of contact, so the entity's own position and the +Y axis fill the
	// two fields.
	hit.m_v3Normal = oCVec3(0.f, 1.f, 0.f);
	entity.OnHit(hit);
	// OnHit has returned, so the listeners' results are in the feedback. It must be read before
	// the two deletes below.
	ProcessDamageFeedback(*feedback);
	DeleteDamageFeedback(*feedback);
	DeleteDamage(*damage);
}

// --- hittable ------------------------------------------------------------------------------------

void oCEntityCpntHittableSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Hittable");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::EntityCpntHittable);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Attack());
}
oREGISTER_CLASS(oCEntityCpntHittableSettings)

oCEntityCpntHittableSettings::oCEntityCpntHittableSettings() { m_oActivateOnHit.SetOwner(*this); }

oIMetaClass const* oCEntityCpntHittableSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntHittable>::MetaClass(); }

bool oCEntityCpntHittableSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_oActivateOnHit, "m_oActivateOnHit");
}

void oCEntityCpntHittable::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntHittable)

void oCEntityCpntHittable::Link()
{
	oIEntityCpnt::Link();
	m_pOnHit = Settings().m_oActivateOnHit.GetCpnt(GrabEntity());
}

void oCEntityCpntHittable::Unlink()
{
	m_pOnHit = nullptr;
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCEntityCpntHittable::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iHitPositionSignalId: return &m_oHitPositionSignal;
	case c_iHitNormalSignalId: return &m_oHitNormalSignal;
	case c_iHitValue1SignalId: return &m_oHitValue1Signal;
	case c_iHitValue2SignalId: return &m_oHitValue2Signal;
	case c_iDamageSignalId: return &m_oDamageSignal;
	default: return oIEntityCpnt::GrabValueSignal(id);
	}
}

void oCEntityCpntHittable::InternActivate() { GrabEntity().m_oHitSignal.Add(this, &oCEntityCpntHittable::_OnEntityHit); }

// Remove has to name the same object and method as the Add at activation, or the subscription
// would outlive the active state.
void oCEntityCpntHittable::InternDeactivate() { GrabEntity().m_oHitSignal.Remove(this, &oCEntityCpntHittable::_OnEntityHit); }

void oCEntityCpntHittable::_OnEntityHit(oCEntityHitData const& hit)
{
	// The activation test comes first, so an inactive hittable stays silent about a bad hit
	// instead of reporting an error. The damage test protects the reads through m_pDamage below.
	if (!IsActivated() || !oCheckHitDamage(hit))
		return;
	// These four values go out before Hit, so whatever the hit listeners or the on-hit sibling
	// trigger finds them already updated for this hit.
	m_oHitPositionSignal.Call(oCEntityValueUnion(hit.m_v3Position));
	m_oHitNormalSignal.Call(oCEntityValueUnion(hit.m_v3Normal));
	m_oHitValue1Signal.Call(oCEntityValueUnion(hit.m_pDamage->m_fHitValue1));
	m_oHitValue2Signal.Call(oCEntityValueUnion(hit.m_pDamage->m_fHitValue2));
	Hit(hit);
}

void oCEntityCpntHittable::Hit(oCEntityHitData const& hit)
{
	// Hit is public and can be called without passing through _OnEntityHit, hence its own null
	// test. It does not repeat the test for a finite damage.
	if (!hit.m_pDamage)
		return;
	m_oHitSignal.Call(hit);
	m_oDamageSignal.Call(oCEntityValueUnion(hit.m_pDamage->m_fDamage));
	// Feedback is optional. The mark is set after the listeners have run, so they cannot rely on
	// it during their call, but the on-hit sibling is activated with it in place.
	if (hit.m_pFeedback)
		hit.m_pFeedback->m_bHit = true;
	SafeActivateCpnt(m_pOnHit);
}
