/*
 * Turns contacts from a collision volume detector into kills, respawns, swimming or despawns,
 * according to what touched the zone. Activation subscribes to the detector and reads the
 * collision volume's bounds, from which the water level is derived; OnContact then finds the
 * touching entity and _Deal picks the outcome. Contacts repeat while an entity stays inside, so
 * the enemy, swimming and despawn branches carry their own guards against acting again. The list
 * of splashed enemies survives deactivation and is dropped, with its signal subscriptions, at
 * Unlink or destruction.
 */
#include "Tarn/World/Zones/oK7EntityCpntDeadZone.h"

#include "Basis/oGameReport.h"
#include "Game/Objects/oSpawner.h"
#include "GameEntity/Body/oEntityCpntCollisionVolumeDetector.h"
#include "GameEntity/Look/oEntityCpntFx.h"
#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntDamage.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntHittable.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

#include <algorithm>
#include <cmath>

void oCK7EntityCpntDeadZoneSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Dead Zone"));
}
oREGISTER_CLASS(oCK7EntityCpntDeadZoneSettings)

oCK7EntityCpntDeadZoneSettings::oCK7EntityCpntDeadZoneSettings()
{
	m_oWaterFxCpnt.SetOwner(*this);
	m_oWaterFxCpnt.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntFxSettings>::MetaClass(), false);
}

oIMetaClass const* oCK7EntityCpntDeadZoneSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntDeadZone>::MetaClass(); }

bool oCK7EntityCpntDeadZoneSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// Saving writes the newest layout, while loading follows the stored minor: data of minor 1
	// yields only the ignore flag, and kill-hero, water and the effect picker keep their
	// constructed values. A new field belongs at the end, behind a higher minor.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor >= 1 && !s.Serialize(m_bIgnoreOtherEntities, nullptr))
		return false;
	if (minor >= 2 && (!s.Serialize(m_bKillHero, nullptr) || !s.Serialize(m_bIsWater, nullptr)))
		return false;
	return minor < 3 || s.Serialize(m_oWaterFxCpnt, nullptr);
}

void oCK7EntityCpntDeadZoneSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oWaterFxCpnt.OnGameRegister();
}

void oCK7EntityCpntDeadZoneSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oWaterFxCpnt.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntDeadZoneSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	m_oWaterFxCpnt.GameCheck(type, report, owner);
	// _Kill takes its damage record from this kind of component, so its absence is worth reporting
	// before the game starts.
	if (type == oSGameCheck::PreStart && !owner.FindFirstEntityCpntSettings(oCHashId(), *oCTRegisterClass<oCK7EntityCpntDamageSettings>::MetaClass(), true))
		report.AddEntry(oSGameReportLevel::Warn, oCTStrLiteral<char>("Dead zone: its entity has no damage component, so it kills nobody"), 0, owner.GetGoOwner());
}

bool oCK7EntityCpntDeadZoneSettings::IsWaterZone(oISerializable const* object)
{
	auto const* zone = oK7KindCast<oCK7EntityCpntDeadZoneSettings>(const_cast<oISerializable*>(object));
	return zone && zone->m_bIsWater;
}

void oCK7EntityCpntDeadZone::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntDeadZone)

void oCK7EntityCpntDeadZone::Link()
{
	oIEntityCpnt::Link();
	m_pWaterFx = Settings().m_oWaterFxCpnt.GetCpnt(GrabEntity());
	// A zero box holds until a volume supplies bounds. It passes the test in UpdateWaterLevel and
	// adds nothing, so without a volume the level is the entity's own height.
	m_oBounds.m_v3Min = m_oBounds.m_v3Max = oCVec3(0.f, 0.f, 0.f);
}

// The list compares addresses, so an entry left behind could deny the splash to a later enemy
// created at the same address.
void oCK7EntityCpntDeadZone::_OnSplashedDestroyed(oCEntity& entity)
{
	entity.m_oDestroyedSignal.Remove(this, &oCK7EntityCpntDeadZone::_OnSplashedDestroyed);
	m_apSplashed.erase(std::remove(m_apSplashed.begin(), m_apSplashed.end(), &entity), m_apSplashed.end());
}

void oCK7EntityCpntDeadZone::_ForgetSplashed()
{
	for (oCEntity* entity : m_apSplashed)
		entity->m_oDestroyedSignal.Remove(this, &oCK7EntityCpntDeadZone::_OnSplashedDestroyed);
	m_apSplashed.clear();
}

// Covers destruction without a prior Unlink; after one, the list is already empty and nothing
// happens.
oCK7EntityCpntDeadZone::~oCK7EntityCpntDeadZone() { _ForgetSplashed(); }

void oCK7EntityCpntDeadZone::Unlink()
{
	_ForgetSplashed();
	if (m_bFollowing)
		GrabEntity().m_oPositionSignal.Remove(this, &oCK7EntityCpntDeadZone::UpdateWaterLevel);
	m_bFollowing = false;
	m_pWaterFx = nullptr;
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCK7EntityCpntDeadZone::GrabValueSignal(int id)
{
	return id == c_iSplashSignalId ? &m_oSplashSignal : oIEntityCpnt::GrabValueSignal(id);
}

void oCK7EntityCpntDeadZone::InternActivate()
{
	oCEntity& entity = GrabEntity();
	m_pDetector = static_cast<oCEntityCpntCollisionVolumeDetector*>(
		entity.FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntCollisionVolumeDetector>::MetaClass(), oCHashId(), false));
	if (m_pDetector)
		m_pDetector->m_oContactSignal.Add(this, &oCK7EntityCpntDeadZone::OnContact);
	if (auto* volume = static_cast<oCEntityCpntCollisionVolume*>(
			entity.FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntCollisionVolume>::MetaClass(), oCHashId(), false)))
		volume->_GetLocalBounds(m_oBounds);
	// Subscribed once, until Unlink: the level follows the entity's moves
	// also while the zone is off.
	if (!m_bFollowing)
		entity.m_oPositionSignal.Add(this, &oCK7EntityCpntDeadZone::UpdateWaterLevel);
	m_bFollowing = true;
	UpdateWaterLevel(entity.GetPosition());
}

void oCK7EntityCpntDeadZone::InternDeactivate()
{
	// Only the contacts stop here. The position signal stays connected until Unlink, which is why
	// m_bFollowing is left set.
	if (m_pDetector)
		m_pDetector->m_oContactSignal.Remove(this, &oCK7EntityCpntDeadZone::OnContact);
	m_pDetector = nullptr;
}

// Adds half the scaled height of the local bounds to the entity's height. At Y 10, with bounds
// from -1 to 1 and a Y scale of 3, the level is 10 + 1 * 3 = 13. Bounds with a minimum above their
// maximum on some axis are ignored and leave the level at 10.
void oCK7EntityCpntDeadZone::UpdateWaterLevel(oCVec3 const& position)
{
	m_fWaterLevel = position.m_fY;
	oCBox3 const& b = m_oBounds;
	if (b.m_v3Min.m_fX <= b.m_v3Max.m_fX && b.m_v3Min.m_fY <= b.m_v3Max.m_fY && b.m_v3Min.m_fZ <= b.m_v3Max.m_fZ)
		m_fWaterLevel += std::fabs((b.m_v3Max.m_fY - b.m_v3Min.m_fY) * 0.5f) * GrabEntity().GetScale().m_fY;
}

void oCK7EntityCpntDeadZone::OnContact(oCCollisionData const& data)
{
	// The cast below is valid only for an entity component, so the owner's metaclass is tested
	// first; contacts of other owners are dropped.
	if (!data.m_pOwner || !data.m_pOwnerMetaClass || !data.m_pOwnerMetaClass->IsKindOf(*oCTRegisterClass<oIEntityCpnt>::MetaClass()))
		return;
	if (oCEntity* entity = static_cast<oIEntityCpnt*>(data.m_pOwner)->GetEntity())
		_Deal(*entity);
}

namespace
{
	template <class T>
	T* oZoneFind(oCEntity const& entity)
	{
		return static_cast<T*>(entity.FindFirstEntityCpnt(*oCTRegisterClass<T>::MetaClass(), oCHashId(), false));
	}
} // namespace

void oCK7EntityCpntDeadZone::_Deal(oCEntity& entity)
{
	oCK7EntityCpntDeadZoneSettings const& s = Settings();
	if (oCK7EntityCpntCrazyEnemyController const* enemy = oZoneFind<oCK7EntityCpntCrazyEnemyController>(entity))
	{
		// With the surface at 13, an enemy at 12.6 is left alone because 13 is less than 13.1,
		// while one at 12.5 is dealt with. Returning here also holds back the splash until that
		// depth.
		if (s.m_bIsWater && m_fWaterLevel < entity.GetPosition().m_fY + c_fDrownDepth)
			return;
		// The hit reception chooses the death type from the zone (water: an
		// ordinary death). A body is not killed again.
		if (!enemy->IsStateDead())
			_Kill(entity);
		// Each enemy splashes once: one lying in the zone touches it every
		// step, and a body (killed by a throw's end over the water, say)
		// falling in splashes too.
		if (std::find(m_apSplashed.begin(), m_apSplashed.end(), &entity) != m_apSplashed.end())
			return;
		// The list entry and the destroyed subscription are made together and must be undone
		// together, as _OnSplashedDestroyed and _ForgetSplashed do.
		m_apSplashed.push_back(&entity);
		entity.m_oDestroyedSignal.Add(this, &oCK7EntityCpntDeadZone::_OnSplashedDestroyed);
		_Splash(entity);
		return;
	}
	oCK7GameScene* scene = oK7GetScene(*this);
	oSK7HeroSlot* slot = nullptr;
	if (scene && scene->GrabBrannic().m_pEntity == &entity)
		slot = &scene->GrabBrannic();
	else if (scene && scene->GrabGorvald().m_pEntity == &entity)
		slot = &scene->GrabGorvald();
	if (slot)
	{
		oCK7EntityCpntHeroController* hero = oZoneFind<oCK7EntityCpntHeroController>(entity);
		if (!hero)
			return;
		if (!s.m_bIsWater)
		{
			// The partner is tested first, so the kill-hero flag has a say only for the hero the
			// player drives.
			if (!hero->IsPlayerDriven())
				scene->InstantRespawnHeroToLastValidPosition(*hero, true, false);
			else if (s.m_bKillHero)
				_Kill(entity);
			else
				scene->FadeToRespawnHeroToLastValidPosition(*hero);
			return;
		}
		// Being already swimming ends the matter here; without that test the hit point loss below
		// would be taken again at every contact. With the surface at 13 and a swim depth of 1, a
		// hero at 12.5 still wades and one at 12 starts to swim.
		if (hero->IsSwimming() || m_fWaterLevel < entity.GetPosition().m_fY + hero->HeroSettings().m_fSwimDepth)
			return;
		hero->StartSwimming(m_fWaterLevel);
		oSK7GameDifficulty::EType const difficulty = scene->GetGameDifficulty();
		float const loss = difficulty == oSK7GameDifficulty::Hard ? 2.f : (difficulty == oSK7GameDifficulty::Medium ? 1.f : 0.f);
		if (loss > 0.f)
			hero->Damage(loss, false);
		return;
	}
	// Contacts go on until the entity is really gone, so one whose despawn was already asked is
	// not asked again.
	if (s.m_bIgnoreOtherEntities || (scene && scene->GetDolmar() == &entity) || entity.IsDespawnAsked())
		return;
	entity.Despawn(false);
}

void oCK7EntityCpntDeadZone::_Kill(oCEntity& entity)
{
	auto* damage = oZoneFind<oCK7EntityCpntDamage>(GrabEntity());
	auto* hittable = oZoneFind<oCK7EntityCpntHittable>(entity);
	if (!damage || !hittable)
		return;
	// The record is borrowed from the damage component for this one hit and handed back right
	// after it. Both components are checked before it is taken, so the early returns leave no
	// record outstanding.
	oCBasicDamage* record = damage->NewDamage();
	if (!record)
		return;
	oCEntityHitData hit;
	hit.m_pDamage = record;
	hit.m_pAttacker = this;
	hit.m_v3Position = entity.GetPosition();
	hit.m_v3Normal = oCVec3(0.f, 1.f, 0.f);
	hittable->Hit(hit);
	damage->DeleteDamage(*record);
}

void oCK7EntityCpntDeadZone::_Splash(oCEntity const& entity)
{
	oCVec3 const at = entity.GetPosition();
	// The splash is placed at the entity's X and Z but at the water level's height. Dry zones come
	// through here too, and there the level is simply the height computed from the volume.
	m_oSplashSignal.Call(oCEntityValueUnion(oCVec3(at.m_fX, m_fWaterLevel, at.m_fZ)));
	SafeActivateCpnt(m_pWaterFx);
}
