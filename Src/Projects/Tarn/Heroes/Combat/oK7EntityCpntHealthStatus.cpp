/*
 * Mirrors an entity's hit points into the HUD as whole numbers, using two entry points that the
 * base hit-point component drives. Activation pushes the maximum and then the current health, and
 * each hit pushes the current health again. Both run the base behaviour first and then read the
 * hit points back, so the HUD shows the state after the base has done its work. No health is
 * stored here, and the bar is chosen afresh on each call.
 */
#include "Tarn/Heroes/Combat/oK7EntityCpntHealthStatus.h"

#include <cmath>

#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

namespace
{
	// The HUD counts whole hit points: truncated, never below 0.
	unsigned HealthWhole(float hitPoints) { return hitPoints > 0.f ? unsigned(std::trunc(hitPoints)) : 0u; }
}

void oCK7EntityCpntHealthStatusSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("K7 Health Status");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::EntityCpntHitPoint);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Attack());
}
oREGISTER_CLASS(oCK7EntityCpntHealthStatusSettings)

oIMetaClass const* oCK7EntityCpntHealthStatusSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntHealthStatus>::MetaClass();
}

oCEntityCpntPersistentData* oCK7EntityCpntHealthStatusSettings::NewPersistentData() const
{
	return oNew<oCK7EntityCpntHealthStatusPersistentData>();
}

void oCK7EntityCpntHealthStatusPersistentData::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("K7 HealthStatus Persistent Data");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCK7EntityCpntHealthStatusPersistentData)

void oCK7EntityCpntHealthStatus::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntHealthStatus)

void oCK7EntityCpntHealthStatus::InternActivate()
{
	oCEntityCpntHitPoint::InternActivate();
	oCK7GameScene* scene = oK7GetScene(*this);
	if (!scene || !scene->IsStarted() || !scene->GrabHud().IsCreated())
		return;
	oCEntity const* entity = GetEntity();
	oSK7HeroSlot const* slot = nullptr;
	// The null test matters because an unfilled hero slot must not count as a match. If neither
	// slot matches, slot stays null, which selects player 1's bar below, while a matched slot
	// without a controller selects player 2's.
	for (oSK7HeroSlot const* hero : {&scene->GrabBrannic(), &scene->GrabGorvald()})
		if (hero->m_pEntity && hero->m_pEntity == entity)
			slot = hero;
	// A hero's bar follows its pad; anything else fills player 1's.
	bool const player1 = !slot || (slot->m_pController && slot->m_pController->m_bHasFirstPad);
	oCK7BasicHud& hud = scene->GrabHud();
	hud.SetPlayerMaxHealth(player1, HealthWhole(GetMaxHitPoint()));
	hud.SetPlayerHealth(player1, HealthWhole(GetHitPoint()), true);
}

void oCK7EntityCpntHealthStatus::OnHit(oCEntityHitData const& hit)
{
	// The base must apply the hit before GetHitPoint is read. If a hit takes 3.0 down to 2.4, the
	// bar receives 2, and anything below 1 shows as 0.
	oCEntityCpntHitPoint::OnHit(hit);
	oCK7GameScene* scene = oK7GetScene(*this);
	if (!scene || !scene->GrabHud().IsCreated() || !GetEntity())
		return;
	bool player1 = false;
	if (GetEntity() == scene->GrabBrannic().m_pEntity)
		player1 = scene->IsBrannicFirstPad();
	else if (GetEntity() == scene->GrabGorvald().m_pEntity)
		player1 = scene->IsGorvaldFirstPad();
	else
		return;
	scene->GrabHud().SetPlayerHealth(player1, HealthWhole(GetHitPoint()), true);
}
