// The game scene's registry of heroes, dog and stone, its checkpoints,
// teleports, respawns and game overs, the heroes' hit points, the combat
// mode, the camera limits, the objectives and the distance queries.

#include "Tarn/Scene/oK7GameScene.h"

#include "Game/Cameras/oCameraGo.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/oEntityNamedEvent.h"
#include "GameEntity/oEntitySceneContext.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Input/oInputModule.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/World/oK7WorldObjects.h"

#include <algorithm>
#include <cmath>

// Keeps two hero slots that registration fills and unregistration empties, and nearly everything
// else reads the entity and controller through them, so code has to cope with a slot that is empty
// for now. Positions remembered in a slot outlive the entity: they place the next one that
// registers and serve as respawn points. A checkpoint feeds the teleport, which refreshes those
// positions so that old ones are not used afterwards. A game over fades to black, and once the
// screen is black _DeathStep revives, teleports, reloads the progression and reapplies the saved
// hero records. Records for an absent hero wait in his slot until a controller is there.
oCK7GameScene* oK7GetScene(oIEntityCpnt const& cpnt)
{
	oCEntity const* entity = cpnt.GetEntity();
	oCEntitySceneContext const* context = entity ? entity->GetEntityContext() : nullptr;
	// An unattached component or an entity without context ends here as a null scene, so callers
	// have to test the result.
	return oK7KindCast<oCK7GameScene>(context ? context->GetScene() : nullptr);
}

// --- registry --------------------------------------------------------------------------------

void oCK7GameScene::_RegisterHero(oSK7HeroSlot& slot, oCEntity& entity, oCK7EntityCpntHeroController& controller, bool signalFirst)
{
	// The slot holds one hero at a time. A second entity that arrives before the first has left is
	// parked, and _UnregisterHero promotes it. There is one waiting place, so a later newcomer
	// takes it from an earlier one. The current entity registering again changes nothing.
	if (slot.m_pEntity || slot.m_pController)
	{
		if (slot.m_pEntity != &entity)
			slot.m_pWaitingEntity = &entity, slot.m_pWaitingController = &controller;
		return;
	}
	slot.m_pEntity = &entity;
	slot.m_pController = &controller;
	entity.m_oNamedEventSignal.Add(this, &oCK7GameScene::_NamedEvent);
	if (slot.m_bFormerLevel)
	{
		// The remembered positions belong to the former level, so they are replaced by where this
		// entity stands. This has to come before SetPosition below, which would otherwise move the
		// hero to coordinates of another level.
		slot.m_bFormerLevel = false;
		slot.m_v3LastValidPos = slot.m_v3TeleportPos = slot.m_v3PartnerTeleportPos = entity.GetPosition();
	}
	if (signalFirst)
		slot.m_oRegistered.Call(true);
	// A hero who unregistered and comes back reappears where he was last valid, not where his new
	// entity was placed. signalFirst decides whether the listeners run before or after this move.
	entity.SetPosition(slot.m_v3LastValidPos);
	if (!signalFirst)
		slot.m_oRegistered.Call(true);
	// A teleport asked for too early is done once the second hero is in. It fails without a
	// checkpoint, and the flag then stays set for a later registration to try again.
	if (m_bTeleportWhenRegistered && m_aHeroes[0].IsRegistered() && m_aHeroes[1].IsRegistered())
		m_bTeleportWhenRegistered = !TeleportHerosPosToCheckPoint();
}

void oCK7GameScene::_UnregisterHero(oSK7HeroSlot& slot, oCEntity& entity)
{
	// A parked entity that leaves only gives up its waiting place; the current hero, his signal
	// and his positions are untouched.
	if (slot.m_pWaitingEntity == &entity)
	{
		slot.m_pWaitingEntity = nullptr;
		slot.m_pWaitingController = nullptr;
		return;
	}
	if (slot.m_pEntity != &entity)
		return;
	// Read while the entity is still there: these three positions are what the next entity in this
	// slot starts from.
	oCVec3 const at = entity.GetPosition();
	slot.m_v3LastValidPos = at;
	slot.m_v3TeleportPos = at;
	slot.m_v3PartnerTeleportPos = at;
	entity.m_oNamedEventSignal.Remove(this, &oCK7GameScene::_NamedEvent);
	slot.m_pEntity = nullptr;
	slot.m_pController = nullptr;
	// Called after the pointers are cleared, so listeners already find the slot empty.
	slot.m_oRegistered.Call(false);
	if (oCEntity* waiting = slot.m_pWaitingEntity)
	{
		oCK7EntityCpntHeroController& controller = *slot.m_pWaitingController;
		// The waiting place is emptied before the promotion, and the slot itself was emptied
		// above; otherwise _RegisterHero would park the entity again. The last argument makes slot
		// 1 signal before its hero is moved and slot 0 after.
		slot.m_pWaitingEntity = nullptr;
		slot.m_pWaitingController = nullptr;
		_RegisterHero(slot, *waiting, controller, &slot == &m_aHeroes[1]);
	}
}

// Same parking scheme as for the heroes, but with no signal, no event subscription and no
// remembered position: the dog stays where its entity stands.
void oCK7GameScene::RegisterHeroPipkin(oCEntity& entity, oCK7EntityCpntPipkinController& controller)
{
	if (m_pPipkinEntity)
	{
		if (m_pPipkinEntity != &entity)
			m_pWaitingPipkinEntity = &entity, m_pWaitingPipkinController = &controller;
		return;
	}
	m_pPipkinEntity = &entity;
	m_pPipkinController = &controller;
}

void oCK7GameScene::UnregisterHeroPipkin(oCEntity& entity)
{
	if (m_pWaitingPipkinEntity == &entity)
	{
		m_pWaitingPipkinEntity = nullptr;
		m_pWaitingPipkinController = nullptr;
		return;
	}
	if (m_pPipkinEntity != &entity)
		return;
	m_pPipkinEntity = nullptr;
	m_pPipkinController = nullptr;
	if (oCEntity* waiting = m_pWaitingPipkinEntity)
	{
		oCK7EntityCpntPipkinController& controller = *m_pWaitingPipkinController;
		// Cleared first, so that the promoted dog is not also left as its own successor.
		m_pWaitingPipkinEntity = nullptr;
		m_pWaitingPipkinController = nullptr;
		RegisterHeroPipkin(*waiting, controller);
	}
}

void oCK7GameScene::RegisterDolmar(oCEntity& entity, oCK7EntityCpntDolmarController& controller)
{
	// There is no waiting place for the stone: a second one is ignored and has to register again
	// after the first has gone.
	if (m_pDolmarEntity || m_pDolmarController)
		return;
	m_pDolmarEntity = &entity;
	m_pDolmarController = &controller;
	m_oDolmarRegistered.Call(true);
}

void oCK7GameScene::UnregisterDolmar(oCEntity& entity)
{
	if (m_pDolmarEntity != &entity)
		return;
	m_pDolmarEntity = nullptr;
	m_pDolmarController = nullptr;
	m_oDolmarRegistered.Call(false);
}

bool oCK7GameScene::IsBrannicFirstPad() const { return m_aHeroes[0].m_pController && m_aHeroes[0].m_pController->m_bHasFirstPad; }
bool oCK7GameScene::IsGorvaldFirstPad() const { return m_aHeroes[1].m_pController && m_aHeroes[1].m_pController->m_bHasFirstPad; }

// The mode is kept even when slot 0 is empty, but then no controller is told. Only the controller
// of slot 0 is called, for itself and its partner.
void oCK7GameScene::Set2PlayersMode(bool on)
{
	m_b2Players = on;
	if (m_aHeroes[0].m_pController)
		m_aHeroes[0].m_pController->SetCoopModeOfHeroAndPartner(on);
}

bool oCK7GameScene::PlayerHasInput() const
{
	oCK7EntityCpntHeroController const* c = m_aHeroes[0].m_pController;
	// Activation is a count, not a switch: input works while it is above zero, and the lock
	// overrides it. Only slot 0 is asked.
	return c && c->m_iInputActivation > 0 && !c->m_bInputLocked;
}

unsigned oCK7GameScene::GetControllerIndex(bool firstPad) const
{
	oCK7EntityCpntHeroController const* a = m_aHeroes[0].m_pController;
	oCK7EntityCpntHeroController const* b = m_aHeroes[1].m_pController;
	// Which pad belongs to whom is only decided with both heroes present, so one missing
	// controller gives c_uNoController for either pad.
	if (!a || !b)
		return c_uNoController;
	// Only slot 0's flag is read. If it is not set, slot 1 counts as the first pad:
	// GetControllerIndex(true) then returns slot 1's input config and GetControllerIndex(false)
	// slot 0's.
	oCK7EntityCpntHeroController const* first = a->m_bHasFirstPad ? a : b;
	oCK7EntityCpntHeroController const* other = first == a ? b : a;
	return unsigned((firstPad ? first : other)->m_iInputConfig);
}

// --- distance queries ------------------------------------------------------------------------

bool oCK7GameScene::_NearXZ(oSK7HeroSlot const& slot, oCVec3 const& p, float d) const
{
	if (!slot.m_pEntity)
		return false;
	oCVec3 const at = slot.m_pEntity->GetPosition();
	// The zone is a square of half side d with its border included, not a circle. With d = 5, a
	// hero 4 away on both axes is inside although he is about 5.7 away.
	return std::fabs(at.m_fX - p.m_fX) <= d && std::fabs(at.m_fZ - p.m_fZ) <= d;
}

bool oCK7GameScene::_NearXZY(oSK7HeroSlot const& slot, oCVec3 const& p, float d, float below, float above) const
{
	if (!_NearXZ(slot, p, d))
		return false;
	float const y = slot.m_pEntity->GetPosition().m_fY;
	// Both bounds are signed offsets from p, so a floor under p needs a negative value. With p at
	// height 10, below = -2 and above = 3 accept heights 8 to 13.
	return y >= p.m_fY + below && y <= p.m_fY + above;
}

namespace
{
	void DrawZone(oCImRenderer const& r, oCVec3 const& min, oCVec3 const& max, bool inside, bool single)
	{
		oCImDrawOpt options(inside ? oCColor(0.176f, 0.38f, 0.051f, 0.2f) : oCColor(0.859f, 0.408f, 0.302f, 0.2f));
		options.m_bAlphaBlend = true;
		options.m_bWireframe = false;
		r.DrawAABox(min, max, options);
		// The filled box is drawn in both cases; the wireframe outline is added on top unless
		// single is set.
		if (!single)
		{
			options.m_bWireframe = true;
			r.DrawAABox(min, max, options);
		}
	}
}

void oCK7GameScene::DebugDrawZoneNearXZPosition(oCImRenderer const& r, oCVec3 const& p, float d, bool inside, bool single)
{
	// The footprint is the square that _NearXZ tests. That test ignores height, so the box is just
	// drawn very tall, 1000 up and 1000 down.
	DrawZone(r, oCVec3(p.m_fX - d, p.m_fY - 1000.f, p.m_fZ - d), oCVec3(p.m_fX + d, p.m_fY + 1000.f, p.m_fZ + d), inside, single);
}

void oCK7GameScene::DebugDrawZoneNearXZandYPosition(oCImRenderer const& r, oCVec3 const& p, float d, float h, bool inside, bool single)
{
	// One height means the same reach both ways: h = 2 becomes the offsets -2 and 2.
	DebugDrawZoneNearXZandYPosition(r, p, d, -h, h, inside, single);
}

void oCK7GameScene::DebugDrawZoneNearXZandYPosition(oCImRenderer const& r, oCVec3 const& p, float d, float below, float above, bool inside, bool single)
{
	DrawZone(r, oCVec3(p.m_fX - d, p.m_fY + below, p.m_fZ - d), oCVec3(p.m_fX + d, p.m_fY + above, p.m_fZ + d), inside, single);
}

// --- checkpoints -----------------------------------------------------------------------------

bool oCK7GameScene::SetCurrentCheckpoint(oCK7EntityCpntCheckpoint& checkpoint)
{
	// A level change names where the heroes go (travel, a quest's replay, a
	// camp): its checkpoint replaces even one the heroes reached.
	bool const replaceable = m_bCheckpointReplaceable || m_bCheckpointFromLevelChange;
	// A refused checkpoint gets false. The one already current gets true, with no second save and
	// no change to whether it can be replaced.
	if (!replaceable || m_pCheckpoint == &checkpoint)
		return m_pCheckpoint == &checkpoint;
	// The old checkpoint is still the current one while it is switched off. If that clears the
	// slot through UnsetCurrentCheckpoint, nothing is lost, as both fields are written just below.
	if (m_pCheckpoint)
		oIEntityCpnt::SafeDeactivate(m_pCheckpoint);
	m_pCheckpoint = &checkpoint;
	// A checkpoint that activates on start is only a default and gives way to the next one. Any
	// other holds the slot until it is unset, a level change applies or SetFirstCheckPoint takes
	// over.
	m_bCheckpointReplaceable = checkpoint.GetSettings() && checkpoint.GetSettings()->IsActivateOnStart();
	RequestSave();
	return true;
}

// Only the current checkpoint can empty the slot, so a replaced one that is switched off late does
// not remove its successor. An empty slot accepts any checkpoint again.
void oCK7GameScene::UnsetCurrentCheckpoint(oCK7EntityCpntCheckpoint& checkpoint)
{
	if (m_pCheckpoint != &checkpoint)
		return;
	m_pCheckpoint = nullptr;
	m_bCheckpointReplaceable = true;
}

void oCK7GameScene::SetFirstCheckPoint()
{
	oCGameObject* object = FindGameObjectByNameAndType(oCTStr<char>(c_sFirstCheckpointName), oCEntitySpawnerGo::c_uClassId);
	// The cast relies on the class id given to the search. A missing spawner, entity or checkpoint
	// component leaves the current checkpoint as it was.
	oCEntity* entity = object ? static_cast<oCEntitySpawnerGo*>(object)->GetEntity() : nullptr;
	oIEntityCpnt* found = entity ? entity->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntCheckpoint>::MetaClass(), oCHashId(), false) : nullptr;
	if (!found)
		return;
	// The one it replaces is switched off, as a replaced current checkpoint
	// is: left on, its next activation would change nothing. The slot is
	// taken first, so that its deactivation leaves the slot alone.
	oCK7EntityCpntCheckpoint* const previous = m_pCheckpoint;
	m_pCheckpoint = static_cast<oCK7EntityCpntCheckpoint*>(found);
	// Set before the activation below, so the first checkpoint stays a default that the next one
	// reached can replace.
	m_bCheckpointReplaceable = true;
	if (previous && previous != m_pCheckpoint)
		oIEntityCpnt::SafeDeactivate(previous);
	oIEntityCpnt::SafeActivate(m_pCheckpoint);
}

// --- teleport and respawn ------------------------------------------------------------------------

void oCK7GameScene::_RequestCut()
{
	if (m_pCameraContext)
		m_pCameraContext->RequestCameraCut();
}

// Only switching the flag on asks for a camera cut; clearing it leaves the camera context alone.
void oCK7GameScene::SetTeleportCameraFlag(bool on)
{
	m_bTeleportCamera = on;
	if (on)
		_RequestCut();
}

bool oCK7GameScene::TeleportHerosPosToCheckPoint()
{
	// Nothing is moved unless both heroes and a checkpoint are there, so the pair is not split.
	// The false result is what keeps m_bTeleportWhenRegistered set in _RegisterHero.
	if (!m_aHeroes[0].IsRegistered() || !m_aHeroes[1].IsRegistered() || !m_pCheckpoint)
		return false;
	oCMatrix4 spawn = oCMatrix4::Identity;
	m_pCheckpoint->ComputeCheckPointSpawnPos(spawn);
	oCQuaternion const orientation = oCQuaternion::FromAtAndUp(spawn.GetAt(), oCVec3(0.f, 1.f, 0.f));
	_TeleportHeros(spawn.GetTranslation(), true, &orientation);
	_UpdateHeroesLastValidPosition(true);
	m_bTeleportCamera = true;
	_RequestCut();
	return true;
}

// Moves whichever of the two heroes and the dog exist. With offsets they stand apart around the
// position, without them all get the same point. A null orientation leaves each one facing as he
// did.
void oCK7GameScene::_TeleportHeros(oCVec3 const& position, bool withOffsets, oCQuaternion const* orientation)
{
	oCEntity* const entities[3] = {m_aHeroes[0].m_pEntity, m_aHeroes[1].m_pEntity, m_pPipkinEntity};
	oCVec3 const offsets[3] = {c_v3BrannicDeltaPos, c_v3GorvaldDeltaPos, c_v3PipkinDeltaPos};
	for (int i = 0; i < 3; ++i)
		if (entities[i])
			entities[i]->Teleport(withOffsets ? position + offsets[i] : position, orientation ? *orientation : entities[i]->GetOrientation());
	for (oSK7HeroSlot& hero : m_aHeroes)
		if (hero.m_pController)
			hero.m_pController->m_bSmoothArenaMidpoint = false;
	// Has to follow the moves, as it reads the entities' new positions. Without it, a respawn soon
	// after would bring a hero back to where he was before the teleport.
	_UpdateHeroesLastValidPosition(true);
	_UpdateHeroCameraStagingActivatorPosition(true);
	_UpdateHerosSectorizationActivatorsPosition();
}

void oCK7GameScene::InstantRespawnHeroToLastValidPosition(oCK7EntityCpntHeroController& controller, bool cameraCut, bool resetState)
{
	// The slot is found by its controller. If none matches, nobody is moved, but the state reset
	// and the camera cut below still happen.
	for (oSK7HeroSlot& hero : m_aHeroes)
		if (hero.m_pController == &controller && hero.m_pEntity)
			hero.m_pEntity->Teleport(hero.m_v3LastValidPos, hero.m_pEntity->GetOrientation());
	if (resetState)
		controller.ChangeStateToDefault();
	if (cameraCut)
	{
		m_bTeleportCamera = true;
		_RequestCut();
	}
}

// Moves nobody: it marks the hero's slot and starts the fade, so the hero is still at his old
// place when this returns.
void oCK7GameScene::FadeToRespawnHeroToLastValidPosition(oCK7EntityCpntHeroController& controller)
{
	for (oSK7HeroSlot& hero : m_aHeroes)
		if (hero.m_pController == &controller)
			hero.m_bRespawn = true;
	m_oHud.SetBlackScreenVisible(true, c_fRespawnFade);
}

bool oCK7GameScene::_UpdateHeroesLastValidPosition(bool forced)
{
	// Forced means the present place is taken as it is, with no nav mesh test, and the result is
	// true even if no hero is registered.
	if (forced)
	{
		for (oSK7HeroSlot& hero : m_aHeroes)
			if (hero.m_pEntity)
				hero.m_v3LastValidPos = hero.m_pEntity->GetPosition();
		_UpdateHeroesLastValidPositionsForTeleport(true);
		return true;
	}
	if (!GetDetourContext())
		return false;
	unsigned stored = 0;
	for (oSK7HeroSlot& hero : m_aHeroes)
	{
		if (!hero.m_pEntity || !hero.m_pController)
			continue;
		oCVec3 const at = hero.m_pEntity->GetPosition();
		// All three tests have to pass. Otherwise the slot keeps its older position, which is what
		// makes it usable after a fall or in a forbidden zone.
		if (hero.m_pController->IsPositionOnValidNavMeshForRespawn(at) && hero.m_pController->CanSavePositionForRespawn() &&
			!hero.m_pController->IsOnInvalidZoneForSavingTheLastValidPosition())
		{
			hero.m_v3LastValidPos = at;
			++stored;
		}
	}
	// True only if both heroes were stored in this very pass. With one stored the result is false,
	// although his new position is kept.
	return stored == 2;
}

// Keeps two places for each hero: the last one valid for himself, and the last one on his way that
// is valid for his partner.
void oCK7GameScene::_UpdateHeroesLastValidPositionsForTeleport(bool forced)
{
	if (forced)
	{
		for (oSK7HeroSlot& hero : m_aHeroes)
			if (hero.m_pEntity)
				hero.m_v3TeleportPos = hero.m_v3PartnerTeleportPos = hero.m_pEntity->GetPosition();
		return;
	}
	if (!GetDetourContext())
		return;
	for (unsigned h = 0; h < 2; ++h)
	{
		oSK7HeroSlot& hero = m_aHeroes[h];
		oSK7HeroSlot const& partner = m_aHeroes[1 - h];
		if (!hero.m_pEntity || !hero.m_pController || !hero.m_pController->CanSavePositionForRespawn())
			continue;
		oCVec3 const at = hero.m_pEntity->GetPosition();
		// No else here: off the mesh, the earlier valid place is kept.
		if (hero.m_pController->IsPositionOnValidNavMesh(at))
			hero.m_v3TeleportPos = at;
		// The hero's place is tested with the partner's controller, because the two may not accept
		// the same mesh. Where only the hero can stand, his own position advances and the
		// partner's stays behind. With no partner to ask, the hero's own valid place serves.
		if (partner.m_pEntity && partner.m_pController)
		{
			if (partner.m_pController->IsPositionOnValidNavMesh(at))
				hero.m_v3PartnerTeleportPos = at;
		}
		else
			hero.m_v3PartnerTeleportPos = hero.m_v3TeleportPos;
	}
}

// --- death and game over ------------------------------------------------------------------------

void oCK7GameScene::FadeToReloadToLastCheckpoint()
{
	// Requests stay off from here until _DeathStep enables them again, after the heroes are back
	// at the checkpoint.
	if (m_pSavesContext)
		m_pSavesContext->m_bRequestsEnabled = false;
	// Set even without a HUD. Unlike ForceGameOver, this path leaves the heroes' states and inputs
	// alone.
	m_bDeath = true;
	if (m_oHud.IsCreated())
	{
		m_oHud.SetBlackScreenVisible(true, c_fGameOverFade);
		if (m_pQuestContext && m_pQuestContext->m_pCurrentSecondaryQuest)
			m_oHud.SetGameOverLabel(m_oHud.m_sRunningQuestGameOver);
	}
}

void oCK7GameScene::ForceGameOver(oCTStr<char> const& text)
{
	if (m_pSavesContext)
		m_pSavesContext->m_bRequestsEnabled = false;
	m_bDeath = true;
	if (m_oHud.IsCreated())
	{
		m_oHud.SetBlackScreenVisible(true, c_fGameOverFade);
		// A running secondary quest has its own game over label, which wins over the text passed
		// in.
		bool const quest = m_pQuestContext && m_pQuestContext->m_pCurrentSecondaryQuest;
		m_oHud.SetGameOverLabel(quest ? oCTStr<char>(m_oHud.m_sRunningQuestGameOver) : text);
	}
	for (oSK7HeroSlot& hero : m_aHeroes)
		if (hero.m_pController)
			hero.m_pController->ChangeStateToDefault();
	// Input activation is counted, so it is taken away once however many game overs are forced
	// before the reload. _DeathStep gives it back once, under the same flag.
	if (!m_bGameOverInput)
	{
		for (oSK7HeroSlot& hero : m_aHeroes)
			if (hero.m_pController)
				hero.m_pController->DeactivateInputs();
		m_bGameOverInput = true;
	}
}

void oCK7GameScene::_DeathStep()
{
	// Everything below would be visible to the player, so it waits for full black. Until then the
	// step does nothing and can be called again.
	if (!m_oHud.GetBlackScreenFullyVisible())
		return;
	for (oSK7HeroSlot& hero : m_aHeroes)
		if (hero.m_pController)
		{
			hero.m_pController->RevivePlayer(true);
			if (m_bGameOverInput)
				hero.m_pController->ActivateInputs();
		}
	m_bGameOverInput = false;
	// The fade back starts here, but the rest still runs within this same call.
	m_oHud.SetBlackScreenVisible(false, c_fGameOverFade);
	m_bDeath = false;
	m_bSacredFlameRunning = false;
	TeleportHerosPosToCheckPoint();
	if (m_pSavesContext)
	{
		m_pSavesContext->m_bRequestsEnabled = true;
		// Applying the slot can overwrite the progression, difficulty included. The value in use
		// now is put back afterwards, and the respawn health below is computed from it.
		oSK7GameDifficulty::EType const difficulty = GetGameDifficulty();
		m_pSavesContext->ApplyProgressionSlotToGameScene(m_pSavesContext->m_uCurrentProgressionSlot, true);
		m_oProgression.m_eDifficulty = difficulty;
	}
	// This health is also what a hero without a held record keeps; for the others the records
	// applied next have the last word.
	for (oCK7EntityCpntHeroController* hero : {m_aHeroes[1].m_pController, m_aHeroes[0].m_pController})
		if (hero)
			hero->SetHealthOnRespawn(GetGameDifficulty());
	// The reload brings the level's heroes with their defaults: they get
	// back what they held at the last checkpoint's save.
	_ApplyHeroRecords(true);
}

// --- hit points ------------------------------------------------------------------------------

namespace
{
	// Null for an empty slot as well as for a hero without the component, so one test covers both.
	// The cast holds because the search is made by that class.
	oCEntityCpntHitPoint* FindHitPoint(oSK7HeroSlot const& slot)
	{
		oIEntityCpnt* found =
			slot.m_pEntity ? slot.m_pEntity->FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntHitPoint>::MetaClass(), oCHashId(), false) : nullptr;
		return static_cast<oCEntityCpntHitPoint*>(found);
	}
}

bool oCK7GameScene::ComputeHeroHealthRatio(float& ratio) const
{
	oSK7HeroSlot const& h1 = m_aHeroes[0];
	// On false, ratio is left as the caller had it.
	if (!h1.m_pController)
		return false;
	auto of = [](oSK7HeroSlot const& slot) {
		oCEntityCpntHitPoint const* hp = FindHitPoint(slot);
		// No component or a maximum of 0 counts as 0, which also avoids a division by zero.
		float const r = hp && hp->GetMaxHitPoint() > 0.f ? hp->GetHitPoint() / hp->GetMaxHitPoint() : 0.f;
		return std::isfinite(r) ? std::clamp(r, 0.f, 1.f) : 0.f;
	};
	ratio = of(h1);
	// With two players the weaker hero counts: 8 of 10 and 3 of 6 give 0.5, not 0.8.
	if (h1.m_pController->m_bTwoPlayersMode && m_aHeroes[1].IsRegistered())
		ratio = std::min(ratio, of(m_aHeroes[1]));
	return true;
}

void oCK7GameScene::_HudHealth(oSK7HeroSlot const& slot)
{
	oCEntityCpntHitPoint const* hp = FindHitPoint(slot);
	if (!hp || !m_oHud.IsCreated())
		return;
	// A slot without a controller is shown as player 2, like a hero who does not hold the first
	// pad.
	bool const player2 = !(slot.m_pController && slot.m_pController->m_bHasFirstPad);
	// The HUD counts whole half-hearts.
	m_oHud.SetPlayerMaxHealth(!player2, unsigned(std::max(0.f, hp->GetMaxHitPoint())));
	// The fraction is cut off, so 5.7 shows as 5. Negative values are raised to 0 first, since
	// converting them to unsigned is undefined.
	m_oHud.SetPlayerHealth(!player2, unsigned(std::max(0.f, hp->GetHitPoint())), false);
}

void oCK7GameScene::AddHerosMaxHitPoints(float amount)
{
	for (oSK7HeroSlot& hero : m_aHeroes)
		if (oCEntityCpntHitPoint* hp = FindHitPoint(hero))
		{
			// The sum is capped at c_fMaxHitPoints, so a hero close to the limit gains less than
			// amount.
			hp->SetMaxHitPoint(std::min(c_fMaxHitPoints, hp->GetMaxHitPoint() + amount), false);
			_HudHealth(hero);
		}
}

// Hero 0 speaks for both, and 0 means that he is absent or has no hit points component.
int oCK7GameScene::GetHerosMaxHitPoints() const
{
	oCEntityCpntHitPoint const* hp = FindHitPoint(m_aHeroes[0]);
	return hp ? int(hp->GetMaxHitPoint()) : 0;
}

void oCK7GameScene::HealHerosCurrentHitPoints(float amount)
{
	for (oSK7HeroSlot& hero : m_aHeroes)
		if (oCEntityCpntHitPoint* hp = FindHitPoint(hero))
		{
			hp->EarnHitPoints(amount);
			_HudHealth(hero);
		}
}

void oCK7GameScene::SetHerosCurrentHitPointsToFull()
{
	for (oSK7HeroSlot& hero : m_aHeroes)
		if (oCEntityCpntHitPoint* hp = FindHitPoint(hero))
		{
			hp->ResetHitPoint(hp->GetMaxHitPoint(), hp->GetMaxHitPoint());
			_HudHealth(hero);
		}
}

// A missing hero counts as 0, so the result is above 0 only when both are present with hit points
// left.
float oCK7GameScene::GetHerosMinCurrentHitPoints() const
{
	oCEntityCpntHitPoint const* a = FindHitPoint(m_aHeroes[0]);
	oCEntityCpntHitPoint const* b = FindHitPoint(m_aHeroes[1]);
	return std::min(a ? a->GetHitPoint() : 0.f, b ? b->GetHitPoint() : 0.f);
}

// Reaches only the controllers registered now. The value is not kept in the slot, so a hero who
// arrives later does not get it from here; the same goes for the two setters below.
void oCK7GameScene::SetHeroesEnergyMaxSup(float value)
{
	for (oSK7HeroSlot& hero : m_aHeroes)
		if (hero.m_pController)
			hero.m_pController->SetComboGaugeMaxSup(value);
}

void oCK7GameScene::SetHeroesEnergyAutoRegenSup(float value)
{
	for (oSK7HeroSlot& hero : m_aHeroes)
		if (hero.m_pController)
			hero.m_pController->SetComboGaugeAutoRegenSup(value);
}

void oCK7GameScene::SetHeroesPotionMax(int count)
{
	for (oSK7HeroSlot& hero : m_aHeroes)
		if (hero.m_pController)
			hero.m_pController->SetPotionMax(count);
}

// --- the heroes' records in the game save --------------------------------------------------------

void oCK7GameScene::StoreHeroRecordsInSave()
{
	if (!m_pGameSave)
		return;
	for (unsigned h = 0; h < oCK7GameSave::c_uHeroCount; ++h)
	{
		oSK7HeroSlot const& slot = m_aHeroes[h];
		oCK7EntityCpntHeroController const* controller = slot.m_pController;
		// A hero still to receive the save's record has nothing newer.
		if (!controller || slot.m_bSavedRecordPending)
			continue;
		oSK7SavedHero& saved = m_pGameSave->m_aoHeroes[h];
		// Marks the record as real. _ApplyHeroRecords skips entries without it, so a hero who was
		// never stored does not receive empty values.
		saved.m_bHeld = true;
		oCK7EntityCpntHeroControllerPersistentData& record = saved.m_oController;
		record.m_uPotionPortionCount = controller->GetPotionPortionCount();
		record.m_fComboGauge = controller->GetComboGauge();
		record.m_fPipkinGauge = controller->GetPipkinGauge();
		record.m_uPotionMaxCount = controller->GetPotionMax();
		record.m_fComboGaugeMaxBonus = controller->GetComboGaugeMaxSup();
		record.m_fComboGaugeAutoRegenBonus = controller->GetComboGaugeAutoRegenSup();
		// Without hit points of his own, 0 says "none": a respawn's health.
		oCEntityCpntHitPoint const* hp = FindHitPoint(slot);
		saved.m_oHitPoints.m_fMaxHitPoint = hp ? hp->GetMaxHitPoint() : 0.f;
		saved.m_oHitPoints.m_fCurrentHitPoint = hp ? hp->GetHitPoint() : 0.f;
	}
}

void oCK7GameScene::ApplyHeroRecordsFromSave() { _ApplyHeroRecords(false); }

void oCK7GameScene::_ApplyHeroRecords(bool respawnHealth)
{
	if (!m_pGameSave)
		return;
	for (unsigned h = 0; h < oCK7GameSave::c_uHeroCount; ++h)
	{
		oSK7HeroSlot& slot = m_aHeroes[h];
		oSK7SavedHero const& saved = m_pGameSave->m_aoHeroes[h];
		// Set before the record is applied, as _ApplyHeroRecord reads it and clears it. It also
		// has to survive in the slot for a hero who is absent now and gets his record later.
		slot.m_bSavedRecordRespawnHealth = respawnHealth && saved.m_bHeld;
		if (!saved.m_bHeld)
			slot.m_bSavedRecordPending = false;
		else if (slot.m_pController)
			_ApplyHeroRecord(slot, saved);
		else
			slot.m_bSavedRecordPending = true;
	}
}

// Only marks the records and applies none, even to heroes already present;
// _ApplyPendingHeroRecords does that. The health will be the saved one, not a respawn's.
void oCK7GameScene::_MarkHeroRecordsPending()
{
	if (!m_pGameSave)
		return;
	for (unsigned h = 0; h < oCK7GameSave::c_uHeroCount; ++h)
	{
		m_aHeroes[h].m_bSavedRecordPending = m_pGameSave->m_aoHeroes[h].m_bHeld;
		m_aHeroes[h].m_bSavedRecordRespawnHealth = false;
	}
}

void oCK7GameScene::_ApplyPendingHeroRecords()
{
	// Can be called repeatedly: a hero without a controller stays pending, and applying the record
	// clears the mark, so it happens once.
	for (unsigned h = 0; h < oCK7GameSave::c_uHeroCount; ++h)
		if (m_aHeroes[h].m_bSavedRecordPending && m_aHeroes[h].m_pController && m_pGameSave)
			_ApplyHeroRecord(m_aHeroes[h], m_pGameSave->m_aoHeroes[h]);
}

void oCK7GameScene::_ApplyHeroRecord(oSK7HeroSlot& slot, oSK7SavedHero const& saved)
{
	// Both marks are consumed before any early return, so a record that cannot be applied is not
	// tried again.
	slot.m_bSavedRecordPending = false;
	bool const respawnHealth = slot.m_bSavedRecordRespawnHealth;
	slot.m_bSavedRecordRespawnHealth = false;
	oCK7EntityCpntHeroController* controller = slot.m_pController;
	if (!controller || !saved.m_bHeld)
		return;
	// Each value only when it differs: an unchanged hero is not touched.
	// Values no save reader refuses (the record made in memory) are held
	// within their limits here too.
	auto bonus = [](float v) { return std::isfinite(v) && v > 0.f ? v : 0.f; };
	oCK7EntityCpntHeroControllerPersistentData const& record = saved.m_oController;
	// The bonuses come before the gauge, because the gauge is clamped to a maximum read from the
	// controller. In the other order, a gauge filled into the bonus part could be cut to the old
	// maximum.
	if (bonus(record.m_fComboGaugeAutoRegenBonus) != controller->GetComboGaugeAutoRegenSup())
		controller->SetComboGaugeAutoRegenSup(bonus(record.m_fComboGaugeAutoRegenBonus));
	if (bonus(record.m_fComboGaugeMaxBonus) != controller->GetComboGaugeMaxSup())
		controller->SetComboGaugeMaxSup(bonus(record.m_fComboGaugeMaxBonus));
	// Likewise the potion limit is set before the portions are filled in.
	unsigned const potionMax = std::min(record.m_uPotionMaxCount, oCK7EntityCpntHeroControllerPersistentData::c_uMaxPotionCount);
	if (potionMax != controller->GetPotionMax())
		controller->SetPotionMax(int(potionMax));
	if (record.m_uPotionPortionCount != controller->GetPotionPortionCount())
		controller->SetPotionPortionCount(record.m_uPotionPortionCount);
	float const combo = std::clamp(bonus(record.m_fComboGauge), 0.f, controller->GetComboGaugeMax());
	if (combo != controller->GetComboGauge())
	{
		controller->SetComboGauge(combo, false);
		controller->ResetComboGaugeHud();
	}
	// An unreadable dog gauge falls back to full, while an unreadable combo gauge falls back to
	// empty.
	float const dog = std::isfinite(record.m_fPipkinGauge) ? std::clamp(record.m_fPipkinGauge, 0.f, 1.f) : 1.f;
	if (dog != controller->GetPipkinGauge())
		controller->SetPipkinGauge(dog);

	oCEntityCpntHitPoint* hp = FindHitPoint(slot);
	if (!hp)
		return;
	float const max = saved.m_oHitPoints.m_fMaxHitPoint;
	float const current = saved.m_oHitPoints.m_fCurrentHitPoint;
	// A stored 0 means that no maximum was recorded, so the hero keeps his own. Setting the
	// maximum comes first, as the current value is limited by it: a saved 10 with a maximum of 6
	// restores 6.
	float const maximum = std::isfinite(max) && max > 0.f ? std::min(max, c_fMaxHitPoints) : hp->GetMaxHitPoint();
	if (maximum != hp->GetMaxHitPoint())
		hp->SetMaxHitPoint(maximum, false);
	// Saved while down (or a record without hit points): at 0 he would go
	// down again as he arrives; he comes back as a respawn brings him.
	// After a game over too.
	float restored = !respawnHealth && std::isfinite(current) && current > 0.f
						 ? std::min(current, maximum)
						 : oCK7EntityCpntHeroController::ComputeHealthOnRespawn(maximum, GetGameDifficulty());
	// Written as a negation so that NaN is caught along with 0: he then comes back with full
	// health instead of arriving down.
	if (!(restored > 0.f))
		restored = maximum;
	if (restored != hp->GetHitPoint())
		hp->ResetHitPoint(restored, maximum);
	_HudHealth(slot);
}

// --- stone -----------------------------------------------------------------------------------

void oCK7GameScene::SetDolmarAvailable(bool available, bool force)
{
	// An unchanged value is skipped. Force sends it again, which is needed for a stone that
	// registered after the value was set, since RegisterDolmar does not pass it on.
	if (!force && available == m_bDolmarAvailable)
		return;
	m_bDolmarAvailable = available;
	_UpdateDolmarAvailableOnController(available);
}

void oCK7GameScene::_UpdateDolmarAvailableOnController(bool available)
{
	// Without a stone, the hero in slot 1 is not told either; only m_bDolmarAvailable remembers
	// the choice.
	if (!m_pDolmarController)
		return;
	oCK7EntityCpntHeroController* h2 = m_aHeroes[1].m_pController;
	if (available)
	{
		// The stone is put in its state before the hero is told, and his idle is restarted last so
		// that it begins with the stone available.
		m_pDolmarController->ChooseHandleStateCarriedOrOnGround(true);
		if (h2)
		{
			h2->SetDolmarAvailable(true);
			h2->RestartCurrentStateIfIdle();
		}
	}
	else
	{
		// The reverse order here: the hero is told first, and only then is the stone put far away.
		if (h2)
			h2->SetDolmarAvailable(false);
		m_pDolmarController->SetOnGround(c_v3DolmarFarFarAwayPosition);
	}
}

// --- combat -----------------------------------------------------------------------------------

void oCK7GameScene::CombatModeAddEnemy(oCK7EntityCpntCrazyEnemyController& enemy)
{
	// Each enemy is listed once, so a single removal is enough to take it out again.
	if (m_apCombatEnemies.Find(&enemy))
		return;
	m_apCombatEnemies.AddCopy(&enemy);
	// Sent for each enemy added, not just the first, so listeners can get several starts before
	// one end.
	if (m_pEntityContext)
		m_pEntityContext->TriggerEvent(oCGameNamedEvent(oCTStrLiteral<char>("START_COMBAT_MODE")));
	// The timer is only ever raised here: 8 seconds left with a floor of 5 stays 8.
	m_fCombatTimer = std::max(m_fCombatTimer, c_fCombatFloor);
}

void oCK7GameScene::PlayerMadeCombatAction(float duration) { m_fCombatTimer = std::max(m_fCombatTimer, duration); }

void oCK7GameScene::CombatModeRemoveEnemy(oCK7EntityCpntCrazyEnemyController& enemy)
{
	// An enemy not in the list stops here, so removing one twice does not send a second end event.
	if (!m_apCombatEnemies.FindAndRemove(&enemy))
		return;
	if (m_apCombatEnemies.IsEmpty())
		_CombatModeEnd();
}

void oCK7GameScene::_CombatModeEnd()
{
	if (m_pEntityContext)
		m_pEntityContext->TriggerEvent(oCGameNamedEvent(oCTStrLiteral<char>("END_COMBAT_MODE")));
	// Also drops whatever time PlayerMadeCombatAction had added: the last enemy's removal ends the
	// mode at once.
	m_fCombatTimer = 0.f;
}

// --- camera limits and objectives ------------------------------------------------------------

void oCK7GameScene::RegisterCameraLimit(oCK7CameraLimitGo& limit)
{
	// The links live inside the limit itself, so it can be in one list at a time; m_pList tells
	// whether it is. Since the list points into the limit, it has to be unregistered before it is
	// destroyed.
	if (limit.m_pList)
		return;
	limit.m_pPrev = m_oCameraLimits.m_pLast;
	limit.m_pNext = nullptr;
	limit.m_pList = &m_oCameraLimits;
	(m_oCameraLimits.m_pLast ? m_oCameraLimits.m_pLast->m_pNext : m_oCameraLimits.m_pFirst) = &limit;
	m_oCameraLimits.m_pLast = &limit;
	++m_oCameraLimits.m_uCount;
}

void oCK7GameScene::UnregisterCameraLimit(oCK7CameraLimitGo& limit)
{
	// Nothing happens for a limit that is in no list or in another one. Otherwise its neighbours
	// are joined, and a missing neighbour means that the list's own end moves: taking A out of A,
	// B makes B the first, with no previous.
	if (limit.m_pList != &m_oCameraLimits)
		return;
	(limit.m_pPrev ? limit.m_pPrev->m_pNext : m_oCameraLimits.m_pFirst) = limit.m_pNext;
	(limit.m_pNext ? limit.m_pNext->m_pPrev : m_oCameraLimits.m_pLast) = limit.m_pPrev;
	// Cleared so that the limit can be registered again.
	limit.m_pPrev = limit.m_pNext = nullptr;
	limit.m_pList = nullptr;
	--m_oCameraLimits.m_uCount;
}

void oCK7GameScene::AddObjectiveToDisplay(oCK7EntityCpntDisplayedObjective& objective)
{
	// There is no test for duplicates, and the list holds a pointer, so the objective has to be
	// removed before it is destroyed.
	m_apObjectives.AddCopy(&objective);
	if (m_oHud.IsCreated())
		m_oHud.UpdateQuestHintList(*this);
}

void oCK7GameScene::RemoveObjectiveToDisplay(oCK7EntityCpntDisplayedObjective& objective)
{
	m_apObjectives.FindAndRemove(&objective);
	// The hints are refreshed even if the objective was not in the list.
	if (m_oHud.IsCreated())
		m_oHud.UpdateQuestHintList(*this);
}
