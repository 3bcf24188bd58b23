/*
 * Governs the enemies that leave a tent's spawners and answers blows on the tent. Link subscribes
 * to each spawner found on the entity; a spawned enemy then passes through _OnEntitySpawned, which
 * turns it away when the tent's quota is full, sends it out, or stuns it if the tent has no hit
 * points left. Accepted enemies stay listed, with their signals connected, until they are lost or
 * the tent is deactivated or destroyed. Hit records an alert position, plays the reaction
 * ChooseHitAnimation picks and passes the blow to the base; that position is the target given to
 * enemies sent out later.
 */
#include "Tarn/World/Hazards/oK7EntityCpntTentController.h"

#include <algorithm>
#include <cmath>

#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaCategory.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Enemies/oK7EnemySpawner.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Scene/oK7GameScene.h"

// --- settings -------------------------------------------------------------------------------

void oCK7EntityCpntTentControllerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Tent Controller"));
	meta.SetIcon(oIcons::K7Game);
	oCMetaClassCategory::Set(meta, oCMetaClassCategory(oCTStrLiteral<char>("Tarn Controller"), oIcons::K7Game));
}
oREGISTER_CLASS(oCK7EntityCpntTentControllerSettings)

oCK7EntityCpntTentControllerSettings::oCK7EntityCpntTentControllerSettings()
{
	for (unsigned i = 0; i < c_uReactionCount; ++i)
		GrabReactionPicker(i)->SetOwner(*this);
	m_oEnemyExitCpnt.SetOwner(*this);
	m_oSideHitMinOffsetValuePicker.SetOwnerAndDefaultValue(*this, 2.f);
	m_oMaxEnemiesValuePicker.SetOwnerAndDefaultValue(*this, 2);
}

oCEntityCpntPicker const* oCK7EntityCpntTentControllerSettings::GetReactionPicker(unsigned i) const
{
	// The position in this table serves three ways: Serialize stores the pickers by it, Link fills
	// m_apReactions by it, and Hit indexes that array with an EReaction. Reordering it would break
	// old files and play the wrong reactions.
	oCEntityCpntPicker const* const pickers[c_uReactionCount] = {&m_oAlertHitCpnt, &m_oFrontHitCpnt, &m_oBackHitCpnt, &m_oPushPosXFrontHitCpnt,
		&m_oPushPosXBackHitCpnt, &m_oPushNegXFrontHitCpnt, &m_oPushNegXBackHitCpnt};
	return i < c_uReactionCount ? pickers[i] : nullptr;
}

oIMetaClass const* oCK7EntityCpntTentControllerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntTentController>::MetaClass();
}

bool oCK7EntityCpntTentControllerSettings::Serialize(oISerializer& s)
{
	if (!oCK7EntityCpntHittableSettings::Serialize(s))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor > c_uMinor)
		return false; // fields of a later minor are not known here
	// Each later minor only appends fields, so the tests run in ascending order. A minor 3 file
	// gives the reactions, stun time, exit distance and side offset, then leaves the exit
	// component and the maximum of 2 as constructed.
	if (minor >= 1)
		for (unsigned i = 0; i < c_uReactionCount; ++i)
			if (!s.Serialize(*GrabReactionPicker(i), nullptr))
				return false;
	if (minor >= 2 && (!s.Serialize(m_fStunTime, nullptr) || !s.Serialize(m_fExitDistance, nullptr)))
		return false;
	if (minor >= 3 && !s.Serialize(m_oSideHitMinOffsetValuePicker, nullptr))
		return false;
	if (minor >= 4 && !s.Serialize(m_oEnemyExitCpnt, nullptr))
		return false;
	return minor < 5 || s.Serialize(m_oMaxEnemiesValuePicker, nullptr);
}

void oCK7EntityCpntTentControllerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oCK7EntityCpntHittableSettings::OnGameRegister(owner);
	for (unsigned i = 0; i < c_uReactionCount; ++i)
		GrabReactionPicker(i)->OnGameRegister();
	m_oEnemyExitCpnt.OnGameRegister();
	m_oSideHitMinOffsetValuePicker.OnGameRegister();
	m_oMaxEnemiesValuePicker.OnGameRegister();
}

void oCK7EntityCpntTentControllerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Mirrors OnGameRegister, with the base last; a new picker needs a line in both.
	for (unsigned i = 0; i < c_uReactionCount; ++i)
		GrabReactionPicker(i)->OnGameUnregister();
	m_oEnemyExitCpnt.OnGameUnregister();
	m_oSideHitMinOffsetValuePicker.OnGameUnregister();
	m_oMaxEnemiesValuePicker.OnGameUnregister();
	oCK7EntityCpntHittableSettings::OnGameUnregister(owner);
}

// --- component ------------------------------------------------------------------------------

void oCK7EntityCpntTentController::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCK7EntityCpntTentController)

void oCK7EntityCpntTentController::Link()
{
	oCK7EntityCpntHittable::Link();
	oCEntity& entity = GrabEntity();
	oCK7EntityCpntTentControllerSettings const& s = Settings();
	for (unsigned i = 0; i < oCK7EntityCpntTentControllerSettings::c_uReactionCount; ++i)
		m_apReactions[i] = s.GetReactionPicker(i)->GetCpnt(entity);
	m_pEnemyExitCpnt = s.m_oEnemyExitCpnt.GetCpnt(entity);
	m_oSideHitMinOffsetListener.Init(entity, s.m_oSideHitMinOffsetValuePicker);
	m_oMaxEnemiesListener.Init(entity, s.m_oMaxEnemiesValuePicker);
	// May be null; the error is raised once here, and the spawn and hit paths test the pointer
	// themselves.
	m_pHitPoint = oK7FindHitPoint(entity);
	if (!m_pHitPoint)
		oReportError("Tarn", "%s: the tent has no hit-point component: it sends no enemy out and ignores hits", GetFullName().GetPtr());
	oCTVector<oIEntityCpnt*> spawners;
	entity.FindAllEntityCpnt(spawners, *oCTRegisterClass<oCK7EntityCpntEnemySpawner>::MetaClass(), false);
	for (oIEntityCpnt* cpnt : spawners)
	{
		auto* spawner = static_cast<oCK7EntityCpntEnemySpawner*>(cpnt);
		spawner->m_oOnEntitySpawned.Add(this, &oCK7EntityCpntTentController::_OnEntitySpawned);
		// Kept so that Unlink removes the handler from exactly the spawners it was added to.
		m_apSpawners.AddCopy(spawner);
	}
}

void oCK7EntityCpntTentController::Unlink()
{
	// Only the spawners are disconnected here; the listed enemies are released by InternDeactivate
	// and Destroy.
	for (oCK7EntityCpntEnemySpawner* spawner : m_apSpawners)
		spawner->m_oOnEntitySpawned.Remove(this, &oCK7EntityCpntTentController::_OnEntitySpawned);
	m_apSpawners.Clear();
	for (oIEntityCpnt*& reaction : m_apReactions)
		reaction = nullptr;
	m_pEnemyExitCpnt = nullptr;
	m_pHitPoint = nullptr;
	m_oSideHitMinOffsetListener.Destroy();
	m_oMaxEnemiesListener.Destroy();
	oCK7EntityCpntHittable::Unlink();
}

void oCK7EntityCpntTentController::Destroy()
{
	// The enemies may outlive the tent: it stops listening to them.
	_ForgetAll();
	oCK7EntityCpntHittable::Destroy();
}

void oCK7EntityCpntTentController::InternDeactivate()
{
	oCK7EntityCpntHittable::InternDeactivate();
	// Enemies still outside no longer count towards the maximum after this, so a reactivated tent
	// starts from an empty list.
	_ForgetAll();
}

oTEntityValueSignal* oCK7EntityCpntTentController::GrabValueSignal(int id)
{
	return id == c_iAlertPosSignalId ? &m_oAlertPosSignal : oCK7EntityCpntHittable::GrabValueSignal(id);
}

// Clamped before the conversion: -1 would otherwise become a huge unsigned number and lift the
// limit, whereas 0 turns every spawned enemy away.
unsigned oCK7EntityCpntTentController::GetMaxEnemies() const { return unsigned(std::max(m_oMaxEnemiesListener.GetValue().GetInt(), 0)); }

void oCK7EntityCpntTentController::_OnEntitySpawned(oCEntity& entity)
{
	// Tested before anything is connected, so a refused enemy leaves nothing to undo. With a
	// maximum of 2, the third is despawned while two are listed.
	if (m_aSpawnedEnemies.GetLength() >= GetMaxEnemies())
	{
		entity.Despawn(true);
		return;
	}
	auto* enemy = static_cast<oCK7EntityCpntCrazyEnemyController*>(
		entity.FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntCrazyEnemyController>::MetaClass(), oCHashId(), false));
	// An entity without the crazy enemy controller is left as it spawned: not listed, not counted
	// and given no orders.
	if (!m_pHitPoint || !enemy)
		return;
	m_aSpawnedEnemies.AddCopy(&entity);
	// Both ends are watched, since an enemy may be removed without dying, and the list holds plain
	// pointers.
	entity.m_oDestroyedSignal.Add(this, &oCK7EntityCpntTentController::_OnEnemyDestroyed);
	if (oCEntityCpntHitPoint* hp = oK7FindHitPoint(entity))
		hp->m_oDeathSignal.Add(this, &oCK7EntityCpntTentController::_OnEnemyDeath);
	oCK7GameScene const* scene = oK7GetScene(*this);
	// Without a scene the difficulty counts as not hard.
	bool const hard = scene && scene->GetGameDifficulty() == oSK7GameDifficulty::Hard;
	// On Hard even a tent with no hit points left sends its enemies out unstunned.
	if (m_pHitPoint->GetHitPoint() > 0.f || hard)
	{
		enemy->UpdateTargetPos(m_v3AlertPos);
		// The goal lies ahead of the enemy's own facing, not the tent's: at x 10 facing along +X,
		// an exit distance of 3 sends it to x 13.
		enemy->SetStateAsForcedToMove(entity.GetPosition() + entity.GetOrientation().ComputeAt() * Settings().m_fExitDistance);
		SafeActivateCpnt(m_pEnemyExitCpnt);
	}
	else
	{
		enemy->UpdateStun(Settings().m_fStunTime);
		enemy->SetStateAsStunned();
	}
}

void oCK7EntityCpntTentController::_OnEnemyDeath(oCEntityCpntHitPoint& hitPoint)
{
	if (oCEntity* entity = hitPoint.GetEntity())
		_Lose(*entity);
}

void oCK7EntityCpntTentController::_Forget(oCEntity& entity)
{
	// Undoes the connections made in _OnEntitySpawned; a signal added there has to be removed here
	// too.
	entity.m_oDestroyedSignal.Remove(this, &oCK7EntityCpntTentController::_OnEnemyDestroyed);
	if (oCEntityCpntHitPoint* hp = oK7FindHitPoint(entity))
		hp->m_oDeathSignal.Remove(this, &oCK7EntityCpntTentController::_OnEnemyDeath);
}

void oCK7EntityCpntTentController::_Lose(oCEntity& entity)
{
	// Runs backwards so that a removal does not shift entries still to be visited.
	for (unsigned i = m_aSpawnedEnemies.GetLength(); i-- > 0;)
		if (m_aSpawnedEnemies[i] == &entity)
			m_aSpawnedEnemies.Remove(i);
	// Both signals are dropped at once, so an enemy that died is not reported again when its
	// entity is destroyed.
	_Forget(entity);
}

void oCK7EntityCpntTentController::_ForgetAll()
{
	for (oCEntity* entity : m_aSpawnedEnemies)
		_Forget(*entity);
	// Cleared after the loop, since _Forget leaves the list alone and the loop is walking it.
	m_aSpawnedEnemies.Clear();
}

void oCK7EntityCpntTentController::_UpdateAlertPos(oCVec3 const& position)
{
	// Repeated blows from an attacker who has not moved raise no signal.
	if (position.m_fX == m_v3AlertPos.m_fX && position.m_fY == m_v3AlertPos.m_fY && position.m_fZ == m_v3AlertPos.m_fZ)
		return;
	m_v3AlertPos = position;
	m_oAlertPosSignal.Call(oCEntityValueUnion(m_v3AlertPos));
}

oCK7EntityCpntTentController::EReaction oCK7EntityCpntTentController::ChooseHitAnimation(oCVec3 const& point, oCVec3 const& direction,
	bool alert) const
{
	oCEntity const& entity = GrabEntity();
	oCQuaternion const q = entity.GetOrientation();
	// In the tent's own frame, X tells the side and the sign of Z front from back, however the
	// tent is turned.
	oCVec3 const local = q.InvTransformVector(point - entity.GetPosition());
	oCVec3 dir = q.InvTransformVector(direction);
	// Only the horizontal heading counts: (0.5, -0.8, 0.1) flattens to a length of about 0.51, and
	// normalising gives X about 0.98, a sideways push.
	dir.m_fY = 0.f;
	// A nearly vertical blow leaves almost no length here; it is not normalised, and its tiny X
	// fails both push tests.
	if (dir.GetSquareNorm() > 0.000003f)
		dir.Normalize();
	float const minOffset = m_oSideHitMinOffsetListener.GetValue().GetFloat();
	bool const side = std::fabs(local.m_fX) > minOffset;
	// 0.7 admits headings within about 45 degrees of the X axis. With an offset of 2, a hit at X
	// -2.5, Z 1.2 heading +X gives PushPosXFrontHit; at X 1.5 it would not push.
	if (dir.m_fX > 0.7f && side)
		return local.m_fZ > 0.f ? PushPosXFrontHit : PushPosXBackHit;
	if (dir.m_fX < -0.7f && side)
		return local.m_fZ > 0.f ? PushNegXFrontHit : PushNegXBackHit;
	// Comes after the pushes, so an alert blow far enough to the side still pushes the tent.
	if (alert)
		return AlertHit;
	// A point at exactly Z 0 is neither front nor back here, whereas the pushes above count it as
	// back.
	return local.m_fZ < 0.f ? BackHit : local.m_fZ > 0.f ? FrontHit
														 : NoReaction;
}

void oCK7EntityCpntTentController::Hit(oCEntityHitData const& hit)
{
	// Written as a negated comparison, so hit points that are not a number are refused as well.
	if (!m_pHitPoint || !(m_pHitPoint->GetHitPoint() > 0.f))
		return;
	oCK7Damage const* damage = oK7As<oCK7Damage>(hit.m_pDamage);
	if (!damage || !IsDamageFilterMatchWithHittableFilter(*damage))
		return;
	bool const alert = damage->m_eElement == oSK7Element::Alert;
	// An alert blow carries its own position; other blows point to where the attacker stands, and
	// one without an attacker keeps the last position.
	if (alert)
		_UpdateAlertPos(damage->m_v3AlertPosition);
	else if (hit.m_pAttacker && hit.m_pAttacker->GetEntity())
		_UpdateAlertPos(hit.m_pAttacker->GetEntity()->GetPosition());
	EReaction const reaction = ChooseHitAnimation(hit.m_v3Position, hit.m_m4AttackMatrix.GetRow(2), alert);
	// NoReaction is not an index into the array, so it has to be ruled out first.
	if (reaction != NoReaction)
		SafeActivateCpnt(m_apReactions[reaction]);
	// Last, so the alert position and the reaction are settled before the base handles the blow.
	oCK7EntityCpntHittable::Hit(hit);
}
