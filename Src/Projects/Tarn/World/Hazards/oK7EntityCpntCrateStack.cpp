/*
 * Runs a pile of crates that loses one crate per hit and lets the ones above drop. Activation
 * takes the spawner's entities into a list ordered from bottom to top, so a crate's index is also
 * its level. A hit turns its contact height into an index, and that crate leaves the list; the
 * collider then shrinks and the crates above get lower targets, which the pre-update moves them
 * to. The entity itself stands at the middle of the pile, so its height and m_fHalfHeight must
 * change together: their difference is the bottom that hits and falls are measured from.
 */
#include "Tarn/World/Hazards/oK7EntityCpntCrateStack.h"

#include <cmath>
#include <cstdint>

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/oEntity.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaCategory.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Tarn/Enemies/oK7EnemySpawner.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"

// --- settings -------------------------------------------------------------------------------

void oCK7EntityCpntCrateStackSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Crate Stack"));
	meta.SetIcon(oIcons::K7Game);
	oCMetaClassCategory::Set(meta, oCMetaClassCategory(oCTStrLiteral<char>("Tarn Controller"), oIcons::K7Game));
}
oREGISTER_CLASS(oCK7EntityCpntCrateStackSettings)

oCK7EntityCpntCrateStackSettings::oCK7EntityCpntCrateStackSettings()
{
	for (oCEntityCpntPicker* p : {&m_oCollisionVolumeCpnt, &m_oCrateSpawnerCpnt, &m_oEmptyCpnt})
		p->SetOwner(*this);
	m_oCollisionVolumeCpnt.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntCollisionVolumeSettings>::MetaClass(), false);
	m_oCrateSpawnerCpnt.SetMetaClassFilter(*oCTRegisterClass<oCK7EntityCpntEnemySpawnerSettings>::MetaClass(), false);
}

oIMetaClass const* oCK7EntityCpntCrateStackSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntCrateStack>::MetaClass();
}

bool oCK7EntityCpntCrateStackSettings::Serialize(oISerializer& s)
{
	// An old record holds no hittable: the hittable keeps its defaults.
	bool const withoutHittable = !s.IsSaving() && m_bStoredWithoutHittable;
	// The flag serves one load only. OnLoadingChangedClassHierarchy sets it before the fields are
	// read, and left set it would make a later load of a current record skip the hittable's
	// fields.
	m_bStoredWithoutHittable = false;
	if (withoutHittable ? !oIEntityCpntSettings::Serialize(s) : !oCK7EntityCpntHittableSettings::Serialize(s))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor > c_uMinor)
		return false; // fields of a later minor are not known here
	if (!s.Serialize(m_oCollisionVolumeCpnt, nullptr) || !s.Serialize(m_fGravity, nullptr) ||
		!oSTSerialize<oCVec3>::Serialize(s, m_v3CrateSize, nullptr) || !s.Serialize(m_oCrateSpawnerCpnt, nullptr))
		return false;
	// The jitter exists from minor 1 and the empty component from minor 2. A minor 0 record
	// therefore ends after the crate spawner, and both members keep the values they had. New
	// fields go at the end behind a higher minor, or older records would be read out of step.
	if (minor >= 1 && !s.Serialize(m_fRotationJitter, nullptr))
		return false;
	return minor < 2 || s.Serialize(m_oEmptyCpnt, nullptr);
}

bool oCK7EntityCpntCrateStackSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (info.HandleNewIntermediateClass(oIEntityCpntSettings::ClassName(), oCK7EntityCpntHittableSettings::ClassName(), false, 1, 0))
	{
		// Two levels came in (the game's hittable and the engine's): the
		// component settings' own entry is read from the file's table.
		++info.m_iSkip;
		m_bStoredWithoutHittable = true;
		return true;
	}
	return oCK7EntityCpntHittableSettings::OnLoadingChangedClassHierarchy(info);
}

void oCK7EntityCpntCrateStackSettings::OnGameRegister(oCEntitySettings& owner)
{
	oCK7EntityCpntHittableSettings::OnGameRegister(owner);
	for (oCEntityCpntPicker* p : {&m_oCollisionVolumeCpnt, &m_oCrateSpawnerCpnt, &m_oEmptyCpnt})
		p->OnGameRegister();
}

void oCK7EntityCpntCrateStackSettings::OnGameUnregister(oCEntitySettings& owner)
{
	for (oCEntityCpntPicker* p : {&m_oCollisionVolumeCpnt, &m_oCrateSpawnerCpnt, &m_oEmptyCpnt})
		p->OnGameUnregister();
	oCK7EntityCpntHittableSettings::OnGameUnregister(owner);
}

// --- component ------------------------------------------------------------------------------

void oCK7EntityCpntCrateStack::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCK7EntityCpntCrateStack)

void oCK7EntityCpntCrateStack::Destroy()
{
	// The crates are let go, not destroyed, so their signals must drop this component before the
	// list that names them is cleared.
	for (oCK7Crate const& crate : m_aCrates)
		crate.m_pEntity->m_oDestroyedSignal.Remove(this, &oCK7EntityCpntCrateStack::_RemoveCrateFromList);
	m_aCrates.Clear();
	m_bFalling = false;
	oCK7EntityCpntHittable::Destroy();
}

void oCK7EntityCpntCrateStack::Link()
{
	oCK7EntityCpntHittable::Link();
	oCEntity& entity = GrabEntity();
	oCK7EntityCpntCrateStackSettings const& s = Settings();
	m_pCollisionVolume = static_cast<oCEntityCpntCollisionVolume*>(
		s.m_oCollisionVolumeCpnt.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntCollisionVolume>::MetaClass()));
	m_pCrateSpawner = static_cast<oCK7EntityCpntEnemySpawner*>(
		s.m_oCrateSpawnerCpnt.GetCpnt(entity, *oCTRegisterClass<oCK7EntityCpntEnemySpawner>::MetaClass()));
	m_pEmptyCpnt = s.m_oEmptyCpnt.GetCpnt(entity);
	// The bottom is where the entity stood at its first link: later links
	// find it already centred on the pile.
	if (m_fBaseHeight == 0.f)
		m_fBaseHeight = entity.GetPosition().m_fY;
}

void oCK7EntityCpntCrateStack::Unlink()
{
	oCK7EntityCpntHittable::Unlink();
	m_pCollisionVolume = nullptr;
	m_pCrateSpawner = nullptr;
	m_pEmptyCpnt = nullptr;
}

oTEntityValueSignal* oCK7EntityCpntCrateStack::GrabValueSignal(int id)
{
	return id == c_iExtentSignalId ? &m_oExtentSignal : oCK7EntityCpntHittable::GrabValueSignal(id);
}

void oCK7EntityCpntCrateStack::InternActivate()
{
	oCK7EntityCpntHittable::InternActivate();
	_SpawnCrates();
}

void oCK7EntityCpntCrateStack::InternDeactivate() { oCK7EntityCpntHittable::InternDeactivate(); }

float oCK7EntityCpntCrateStack::_RandomTurn(float jitter)
{
	// A whole number of quarter turns plus an offset of at most jitter radians either way: a
	// random fraction of 0.75 with a jitter of 0.2 adds (1.5 - 1) * 0.2 = 0.1.
	float const quarter = float(oK7RandomChoice(4)) * float(M_PI) * 0.5f;
	return quarter + (2.f * oK7RandomFraction() - 1.f) * jitter;
}

void oCK7EntityCpntCrateStack::_SpawnCrates()
{
	if (!m_pCrateSpawner)
	{
		SafeDeactivate(this);
		return;
	}
	// Must come before the list is read: the loop below takes only the entities the spawner holds
	// at that moment.
	SafeActivateCpnt(m_pCrateSpawner);
	oCK7EntityCpntCrateStackSettings const& s = Settings();
	oCVec3 const at = GrabEntity().GetPosition();
	oCTVector<oCEntity*> const& spawned = m_pCrateSpawner->GetSpawned();
	for (unsigned i = m_aCrates.GetLength(); i < spawned.GetLength(); ++i)
	{
		oCEntity* entity = spawned[i];
		if (!entity)
			continue;
		oCK7Crate crate;
		crate.m_pEntity = entity;
		// The level comes from the crates kept so far, not from i, so a null entry leaves no gap
		// in the pile. With crates 2 high, the third one kept gets a target of 4.
		crate.m_fTargetHeight = float(m_aCrates.GetLength()) * s.m_v3CrateSize.m_fY;
		m_aCrates.AddCopy(crate);
		entity->m_oDestroyedSignal.Add(this, &oCK7EntityCpntCrateStack::_RemoveCrateFromList);
		oCQuaternion turn;
		turn.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), _RandomTurn(s.m_fRotationJitter));
		// Measured from m_fBaseHeight because the entity's own height may already be the middle of
		// the pile. Level 0 lands exactly on the base, so a crate's position is taken as its
		// underside.
		entity->Teleport(oCVec3(at.m_fX, m_fBaseHeight + crate.m_fTargetHeight, at.m_fZ), turn * entity->GetOrientation());
	}
	_UpdateColliderSize();
}

void oCK7EntityCpntCrateStack::_UpdateColliderSize()
{
	oCVec3 const size = Settings().m_v3CrateSize;
	float const n = float(m_aCrates.GetLength());
	// Half extents, to match an entity placed at the centre. Three crates 2 high give a half
	// height of 3 and a centre 3 above the base, so centre minus half height is the base again.
	m_oExtentSignal.Call(oCEntityValueUnion(oCVec3(size.m_fX * 0.5f, n * size.m_fY * 0.5f, size.m_fZ * 0.5f)));
	m_fHalfHeight = n * size.m_fY * 0.5f;
	oCEntity& entity = GrabEntity();
	oCVec3 const at = entity.GetPosition();
	entity.MoveTo(oCVec3(at.m_fX, m_fBaseHeight + m_fHalfHeight, at.m_fZ));
}

unsigned oCK7EntityCpntCrateStack::ComputeCrateIndex(float contactHeight) const
{
	unsigned const count = m_aCrates.GetLength();
	float const step = Settings().m_v3CrateSize.m_fY;
	float const bottom = GrabEntity().GetPosition().m_fY - m_fHalfHeight;
	// With the bottom at 0, a step of 2 and three crates, a contact at 4.5 gives 2.25 and so index
	// 2, the top crate. A contact at -0.5 still truncates to crate 0. The count stands for no
	// match, and a step of zero ends there too, as the division is then not finite.
	float const q = (contactHeight - bottom) / step;
	// Truncated towards zero; a negative index wraps past the top as an
	// unsigned one would, without converting a negative float to unsigned.
	if (!std::isfinite(q) || q >= float(count))
		return count;
	int64_t const index = int64_t(q);
	return index < 0 ? count : unsigned(index);
}

void oCK7EntityCpntCrateStack::Hit(oCEntityHitData const& hit)
{
	oCK7Damage const* damage = oK7As<oCK7Damage>(hit.m_pDamage);
	// The amount of damage is not read: each hit takes one crate. Damage that is null after the
	// cast counts as not magnetic.
	DestroyCrate(ComputeCrateIndex(hit.m_v3Position.m_fY), damage && damage->m_eElement == oSK7Element::Magnetic);
}

void oCK7EntityCpntCrateStack::DestroyCrate(unsigned index, bool byMagnet)
{
	if (m_aCrates.IsEmpty())
		return;
	// Turns the "no match" count of ComputeCrateIndex into the top crate, so a hit on a pile that
	// still has crates breaks one.
	if (index >= m_aCrates.GetLength())
		index = m_aCrates.GetLength() - 1;
	oCEntity* entity = m_aCrates[index].m_pEntity;
	entity->m_oDestroyedSignal.Remove(this, &oCK7EntityCpntCrateStack::_RemoveCrateFromList);
	// Out of the list before the event: the crate's own components may
	// remove it at once.
	m_aCrates.Remove(index);
	entity->TriggerEvent(oCGameNamedEvent(oCTStr<char>(byMagnet ? "OBJECT_DESTROYED_BY_MAGNETIC" : "OBJECT_DESTROYED")));
	if (!m_aCrates.IsEmpty())
	{
		_UpdateColliderSize();
		_StartFall();
		return;
	}
	// The last crate is gone: the entity goes back down to the base height, takes a new random
	// turn and hands over to the empty component.
	oCEntity& self = GrabEntity();
	oCVec3 const at = self.GetPosition();
	self.MoveTo(oCVec3(at.m_fX, m_fBaseHeight, at.m_fZ));
	oCQuaternion turn;
	turn.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), _RandomTurn(Settings().m_fRotationJitter));
	self.SetOrientation(turn * self.GetOrientation());
	SafeActivateCpnt(m_pEmptyCpnt);
}

void oCK7EntityCpntCrateStack::_StartFall()
{
	float const step = Settings().m_v3CrateSize.m_fY;
	for (unsigned i = 0; i < m_aCrates.GetLength(); ++i)
	{
		float const target = float(i) * step;
		// An exact comparison works because both sides are a whole level times the same step.
		// After crate 1 of four leaves, with a step of 2, targets 4 and 6 become 2 and 4 while
		// crate 0 stays at rest. A crate already in the air keeps its fall speed and just gets a
		// lower target.
		if (m_aCrates[i].m_fTargetHeight != target)
		{
			m_aCrates[i].m_fTargetHeight = target;
			m_aCrates[i].m_bFalling = true;
		}
	}
	_RecomputeFalling();
}

void oCK7EntityCpntCrateStack::_RecomputeFalling()
{
	m_bFalling = false;
	for (oCK7Crate const& crate : m_aCrates)
		m_bFalling = m_bFalling || crate.m_bFalling;
}

void oCK7EntityCpntCrateStack::PreUpdate(oSTime const& time)
{
	// Not the hittable's own step: a stack neither burns nor is pulled.
	if (m_bFalling)
		_Fall(time.m_fDelta);
}

void oCK7EntityCpntCrateStack::_Fall(float dt)
{
	oCVec3 const at = GrabEntity().GetPosition();
	float const bottom = at.m_fY - m_fHalfHeight;
	float const gravity = Settings().m_fGravity;
	for (oCK7Crate& crate : m_aCrates)
	{
		if (!crate.m_bFalling)
			continue;
		// Speed is raised before the move: with gravity 10 and steps of 0.1, the first step drops
		// 0.1 and the second 0.2. Gravity has to be positive, since at zero a crate starting from
		// rest hangs in place and stays marked as falling.
		crate.m_fFallSpeed += gravity * dt;
		oCVec3 p = crate.m_pEntity->GetPosition();
		p.m_fY -= crate.m_fFallSpeed * dt;
		// A gravity that is not a number lands the crate at once.
		if (!(crate.m_fTargetHeight < p.m_fY - bottom))
		{
			// Snaps to the exact level, so a long step cannot sink the crate below it, and puts it
			// back on the pile's axis.
			p = oCVec3(at.m_fX, bottom + crate.m_fTargetHeight, at.m_fZ);
			crate.m_fFallSpeed = 0.f;
			crate.m_bFalling = false;
		}
		crate.m_pEntity->MoveTo(p);
	}
	_RecomputeFalling();
}

void oCK7EntityCpntCrateStack::_RemoveCrateFromList(oCEntity& entity)
{
	// Walks backwards so that a removal does not shift entries still to be checked; an empty list
	// never enters the loop.
	for (unsigned i = m_aCrates.GetLength(); i-- > 0;)
		if (m_aCrates[i].m_pEntity == &entity)
			m_aCrates.Remove(i);
	entity.m_oDestroyedSignal.Remove(this, &oCK7EntityCpntCrateStack::_RemoveCrateFromList);
	// The crate that left may have been the last one falling.
	_RecomputeFalling();
}
