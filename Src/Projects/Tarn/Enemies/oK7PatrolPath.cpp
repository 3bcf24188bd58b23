/*
 * Leads a group of enemies round a closed loop of points. Activation moves the path's own entity
 * to the first point, spawns one enemy for each formation slot with a model, and connects
 * PreUpdate. From then on the entity jumps from point to point while the enemies walk:
 * _SendSlotTargets reads the formation's slots, which move with the entity, and hands each enemy
 * its position and look direction. PreUpdate times the wait, the turn and the departure, and
 * _NextPoint advances the loop. The patrol list holds plain pointers, whose entries are dropped
 * through each entity's destroyed signal.
 */
#include "Tarn/Enemies/oK7PatrolPath.h"

#include <cmath>

#include "Basis/oGameReport.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Tarn/Enemies/oK7EnemySpawner.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Tarn/Enemies/oK7Formation.h"
#include "Tarn/Enemies/oK7PatrolEnemyBehavior.h"

namespace
{
	constexpr float c_fPi = 3.14159265358979f;
	// Compared with a squared length: a direction shorter than about 0.0017 counts as none when an
	// enemy is spawned.
	constexpr float c_fMinDirectionSq = 3e-6f;

	// Brings an angle into -pi to pi, so that a difference of two yaws is the short way round:
	// from 3.0 to -3.0 the raw -6.0 becomes about 0.28.
	float WrapAngle(float a)
	{
		a = std::remainder(a, 2.f * c_fPi);
		return a > c_fPi ? a - 2.f * c_fPi : a < -c_fPi ? a + 2.f * c_fPi
														: a;
	}

	float YawOf(oCVec3 const& at) { return std::atan2(at.m_fX, at.m_fZ); }

	bool IsNotZero(oCVec3 const& v) { return v.m_fX != 0.f || v.m_fY != 0.f || v.m_fZ != 0.f; }
} // namespace

// --- point settings ------------------------------------------------------------------------------

void oCK7PatrolPathPositioningSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn PatrolPath Positionning");
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCK7PatrolPathPositioningSettings)

bool oCK7PatrolPathPositioningSettings::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s) || !s.Serialize(m_oLocator, nullptr) || !oSTSerialize<oCVec3>::Serialize(s, m_v3Direction, nullptr))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if ((saving || minor >= 1) && !s.Serialize(m_bNoWait, nullptr))
		return false;
	if (!saving && m_pOwner)
		SetOwner(*m_pOwner);
	return true;
}

void oCK7PatrolPathPositioningSettings::SetOwner(oCK7EntityCpntPatrolPathSettings& owner)
{
	m_pOwner = &owner;
	m_oLocator.SetOwner(owner);
}

// --- path settings -------------------------------------------------------------------------------

void oCK7EntityCpntPatrolPathSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn PatrolPath");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::GameEntityCategory);
}
oREGISTER_CLASS(oCK7EntityCpntPatrolPathSettings)

oCK7EntityCpntPatrolPathSettings::oCK7EntityCpntPatrolPathSettings()
{
	SetActivateOnStart(true);
	SetAutoDeactivate(false);
	m_oFormationPicker.SetOwner(*this);
	m_oFormationPicker.SetMetaClassFilter(*oCTRegisterClass<oCK7EntityCpntFormationSettings>::MetaClass(), false);
	m_oWaitTimeValuePicker.SetOwnerAndDefaultValue(*this, 3.f);
}

oCK7EntityCpntPatrolPathSettings::~oCK7EntityCpntPatrolPathSettings()
{
	// A load cut short leaves entries it never filled.
	for (oCK7PatrolPathPositioningSettings* point : m_aPoints)
	{
		if (!point)
			continue;
		point->ClearOwner();
		oDelete(point);
	}
}

oIMetaClass const* oCK7EntityCpntPatrolPathSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntPatrolPath>::MetaClass(); }

bool oCK7EntityCpntPatrolPathSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !oSerializeOwnedPtrVector(s, m_aPoints, nullptr) || !s.Serialize(m_oFormationPicker, nullptr))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Minor 0 files lack the wait time, and minor 0 and 1 files the departure flag; those members
	// keep the values they had, and the wait still goes through the range check below.
	if ((saving || minor >= 1) && !s.Serialize(m_oWaitTimeValuePicker, nullptr))
		return false;
	if ((saving || minor >= 2) && !s.Serialize(m_bTurnAtDeparture, nullptr))
		return false;
	if (saving)
		return true;
	// A wait that is not a number never ends; a negative one is no wait.
	float const wait = m_oWaitTimeValuePicker.GetDefaultValue().GetFloat();
	// The negated compare also catches NaN, for which wait >= 0 is false; the second test catches
	// infinity. A wait of 0 passes.
	if (!(wait >= 0.f) || !std::isfinite(wait))
	{
		oReportError("Tarn", "a patrol path with a wait time out of range: refused");
		return false;
	}
	return true;
}

void oCK7EntityCpntPatrolPathSettings::AdoptPoints()
{
	// Entries a load never filled go (the pointers are filled once the
	// whole file is read, so not before).
	for (unsigned i = m_aPoints.GetLength(); i-- > 0;)
		if (!m_aPoints[i])
			m_aPoints.Remove(i);
	for (oCK7PatrolPathPositioningSettings* point : m_aPoints)
		if (!point->GetOwner())
			point->SetOwner(*this);
}

void oCK7EntityCpntPatrolPathSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	AdoptPoints();
	m_oFormationPicker.OnGameRegister();
	for (oCK7PatrolPathPositioningSettings* point : m_aPoints)
		point->OnGameRegister();
	m_oWaitTimeValuePicker.OnGameRegister();
}

void oCK7EntityCpntPatrolPathSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oFormationPicker.OnGameUnregister();
	for (oCK7PatrolPathPositioningSettings* point : m_aPoints)
		point->OnGameUnregister();
	m_oWaitTimeValuePicker.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntPatrolPathSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	// Other check types end here, as does a path that has both a point and a formation. If both
	// are missing, the report names the point.
	if (type != oSGameCheck::PreStart || (!m_aPoints.IsEmpty() && m_oFormationPicker.GetCpntSettings(owner)))
		return;
	oCTString<char> name;
	BuildShortName(name);
	report.AddEntry(oSGameReportLevel::Error,
		oCTFormat<char>(oCTStrLiteral<char>("K7PatrolPath {} has no {}: it spawns and moves nothing."), name,
			oCTStr<char>(m_aPoints.IsEmpty() ? "point" : "formation")),
		0, owner.GetGoOwner());
}

// --- running point -------------------------------------------------------------------------------

void oCK7PatrolPathPositioning::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7PatrolPathPositioning)

void oCK7PatrolPathPositioning::Init(oCK7EntityCpntPatrolPath& path, oCK7PatrolPathPositioningSettings const& settings)
{
	m_pPath = &path;
	m_pSettings = &settings;
	settings.m_oLocator.SetupLocator(path.GrabEntity(), m_oWorldLocator);
}

void oCK7PatrolPathPositioning::Destroy()
{
	m_oWorldLocator.Destroy();
	m_pPath = nullptr;
	m_pSettings = nullptr;
}

// --- component -----------------------------------------------------------------------------------

void oCK7EntityCpntPatrolPath::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntPatrolPath)

void oCK7EntityCpntPatrolPath::Link()
{
	oIEntityCpnt::Link();
	oCK7EntityCpntPatrolPathSettings const& s = Settings();
	oCEntity& entity = GrabEntity();
	// Set once: the records hold bound locators and are never moved after.
	m_aPoints.SetLength(s.m_aPoints.GetLength(), true);
	for (unsigned i = 0; i < m_aPoints.GetLength(); ++i)
		m_aPoints[i].Init(*this, *s.m_aPoints[i]);
	// The cast rests on the metaclass passed to the picker. Null is allowed: InternActivate,
	// _SendSlotTargets and DebugDraw test for it.
	m_pFormation = static_cast<oCK7EntityCpntFormation*>(s.m_oFormationPicker.GetCpnt(entity, *oCTRegisterClass<oCK7EntityCpntFormation>::MetaClass()));
	oK7RegisterOwnSpawner(entity, m_oSpawner);
	m_oWaitTimeListener.Init(entity, s.m_oWaitTimeValuePicker);
}

void oCK7EntityCpntPatrolPath::Unlink()
{
	m_pFormation = nullptr;
	for (oCK7PatrolPathPositioning& point : m_aPoints)
		point.Destroy();
	m_aPoints.Clear();
	// Forgotten first: the despawn below must not come back here.
	for (oSK7PatrolEntity const& e : m_aPatrolEntities)
		e.m_pEntity->m_oDestroyedSignal.Remove(this, &oCK7EntityCpntPatrolPath::_OnDestroyed);
	m_aPatrolEntities.Clear();
	m_oSpawner.DespawnAll();
	oK7UnregisterOwnSpawner(m_oSpawner);
	m_oWaitTimeListener.Destroy();
	oIEntityCpnt::Unlink();
}

void oCK7EntityCpntPatrolPath::InternActivate()
{
	if (m_aPoints.IsEmpty() || !m_pFormation)
	{
		// GameCheck names it too; said once at run time, where a level
		// waiting on the patrol would otherwise stand still silently.
		if (!m_bReported)
			oReportError("Tarn", "a patrol path without %s was activated: it spawns and moves nothing", m_aPoints.IsEmpty() ? "points" : "a formation");
		m_bReported = true;
		return;
	}
	// The entity has to stand at the first point before _Spawn, since the slots' world matrices
	// follow it; spawned earlier, the enemies would appear round the old place.
	oCMatrix4 t = oCMatrix4::Identity;
	m_aPoints[0].ComputePatrolPathTransform(t);
	GrabEntity().Teleport(t.GetTranslation(), GrabEntity().GetOrientation());
	_SendSlotTargets();
	_SetFacing(YawOf(t.GetAt()));
	_Spawn();
	m_fYaw = WrapAngle(YawOf(t.GetAt()));
	if (!IsConnectedToPreUpdate())
		ConnectToPreUpdate(c_iPreUpdatePriority);
}

void oCK7EntityCpntPatrolPath::InternDeactivate()
{
	if (IsConnectedToPreUpdate())
		DisconnectToPreUpdate(c_iPreUpdatePriority);
}

oCVec3 oCK7EntityCpntPatrolPath::_PointDirection() const
{
	return m_uCurrentPoint < m_aPoints.GetLength() && m_aPoints[m_uCurrentPoint].m_pSettings ? m_aPoints[m_uCurrentPoint].m_pSettings->m_v3Direction
																							 : oCVec3(0.f, 0.f, 0.f);
}

void oCK7EntityCpntPatrolPath::_Spawn()
{
	oCEntitySceneContext* context = GrabEntity().GetEntityContext();
	if (!context)
		return;
	oCTVector<oCMatrix4> slots;
	m_pFormation->ComputeFormationWorldTransforms(slots);
	oCTVector<oCK7FormationPositioning> const& records = m_pFormation->GetSlots();
	oCVec3 const direction = _PointDirection();
	for (unsigned s = 0; s < records.GetLength(); ++s)
	{
		// A slot without a resolved model is skipped but keeps its number: with models in slots 0
		// and 2, the enemies get m_iSlot 0 and 2, not 0 and 1.
		oCEntitySettingsGo* model = records[s].m_pSettings ? records[s].m_pSettings->m_oEntityModel.Get() : nullptr;
		if (!model)
			continue;
		oCMatrix4 const& w = slots[s];
		oCEntitySpawnData data;
		data.m_v3Position = w.GetTranslation();
		// The point's direction wins if it is long enough to build a rotation from: (0, 0, 0.01)
		// has a square of 1e-4 and is used, (0, 0, 0.001) gives 1e-6 and falls back to the slot's
		// axes.
		data.m_qOrientation = direction.GetSquareNorm() > c_fMinDirectionSq ? oCQuaternion::FromAtAndUp(direction, oCVec3(0.f, 1.f, 0.f))
																			: oCQuaternion::FromAtAndUp(w.GetAt(), w.GetUp());
		oCEntity* entity = context->CreateNewEntity(model->GetEntitySettings());
		if (!entity)
			continue;
		m_oSpawner.AddSpawnableObject(*entity, data);
		auto* behavior = static_cast<oCK7EntityCpntPatrolEnemyBehavior*>(
			entity->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntPatrolEnemyBehavior>::MetaClass(), oCHashId(), false));
		if (!behavior)
		{
			// Only enemies the path can lead stay.
			entity->Despawn(true);
			continue;
		}
		// m_aPatrolEntities keeps plain pointers to the entity and its behaviour, so the entry
		// must go when the entity does; _OnDestroyed removes it.
		entity->m_oDestroyedSignal.Add(this, &oCK7EntityCpntPatrolPath::_OnDestroyed);
		m_aPatrolEntities.AddCopy(oSK7PatrolEntity{entity, behavior, int(s)});
	}
	_SendSlotTargets();
}

void oCK7EntityCpntPatrolPath::_SendSlotTargets()
{
	if (!m_pFormation || m_aPatrolEntities.IsEmpty())
		return;
	oCTVector<oCMatrix4> slots;
	m_pFormation->ComputeFormationWorldTransforms(slots);
	oCVec3 const direction = _PointDirection();
	for (oSK7PatrolEntity const& e : m_aPatrolEntities)
	{
		// A formation changed under the path leaves an index past its list.
		if (e.m_iSlot < 0 || unsigned(e.m_iSlot) >= slots.GetLength())
			continue;
		oCMatrix4 const& w = slots[unsigned(e.m_iSlot)];
		e.m_pBehavior->SetPosToMove(w.GetTranslation());
		// A direction set on the point makes the whole group look the same way; without one each
		// enemy looks along its own slot.
		e.m_pBehavior->SetDirectionToLook(IsNotZero(direction) ? direction : w.GetAt());
	}
}

// Replaces the entity's whole orientation by a turn about Y, so any pitch or roll is lost. The
// slots swing round with it, which is why the targets are sent again.
void oCK7EntityCpntPatrolPath::_SetFacing(float yaw)
{
	m_fYaw = WrapAngle(yaw);
	oCQuaternion q;
	q.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), m_fYaw);
	GrabEntity().SetOrientation(q);
	_SendSlotTargets();
}

float oCK7EntityCpntPatrolPath::ComputePointYaw(unsigned point) const
{
	if (point >= m_aPoints.GetLength())
		return m_fYaw;
	oCMatrix4 t = oCMatrix4::Identity;
	m_aPoints[point].ComputePatrolPathTransform(t);
	oCVec3 const at = t.GetAt();
	// A forward with almost no Z is taken as exactly a quarter turn to one side; with X at 0 too,
	// as for one pointing straight up, the result is +pi/2.
	if (std::fabs(at.m_fZ) < 1e-6f)
		return at.m_fX >= 0.f ? c_fPi * 0.5f : -c_fPi * 0.5f;
	return std::atan2(at.m_fX, at.m_fZ);
}

void oCK7EntityCpntPatrolPath::PreUpdate(oSTime const& time)
{
	bool const atDeparture = Settings().m_bTurnAtDeparture;
	float const dt = time.m_fDelta;
	float const wait = m_oWaitTimeListener.GetValue().GetFloat();
	// FLT_MAX means that no turn is under way. A path that turns at departure enters neither
	// branch, since _NextPoint sets its facing.
	if (m_fWantedYaw != FLT_MAX && !atDeparture)
	{
		float const current = YawOf(GrabEntity().GetOrientation().ComputeAt());
		float const d = WrapAngle(m_fWantedYaw - current);
		// The step is the frame's limit or the remaining angle, whichever is smaller, with the
		// sign of d. With a limit of 0.1, d = -0.5 gives -0.1 and the turn goes on; d = 0.04 gives
		// 0.04, equal to d, so the turn ends on the exact yaw.
		float const step = std::fmin(c_fRotationSpeed * dt, std::fabs(d)) * (d >= 0.f ? 1.f : -1.f);
		if (step == d)
		{
			_SetFacing(m_fWantedYaw);
			m_fWantedYaw = FLT_MAX;
			m_fAfterRotationTime = 0.f;
			m_bRotationDone = true;
		}
		else
			_SetFacing(m_fYaw + step);
	}
	else if (!m_bRotationDone && !atDeparture && (m_fForceMoveTime > c_fPatrolForceMoveTimer || m_fWaitTime >= wait))
	{
		// The yaw is that of the point the group was last sent to, not the next one. Setting
		// m_fWantedYaw starts the turn on the following frame.
		float const a = ComputePointYaw(m_uCurrentPoint);
		if (std::fabs(a - m_fYaw) <= c_fAlreadyFaced)
		{
			m_bRotationDone = true;
			// No turn was made, so the pause after one is marked as already served.
			m_fAfterRotationTime = c_fWaitAfterRotation;
		}
		else
			m_fWantedYaw = a;
	}
	// An empty group does not count as arrived, so neither timer below advances for it.
	m_bAllArrived = !m_aPatrolEntities.IsEmpty();
	m_bSomeArrived = false;
	for (oSK7PatrolEntity const& e : m_aPatrolEntities)
	{
		bool const reached = e.m_pBehavior->IsTargetReached();
		m_bAllArrived = m_bAllArrived && reached;
		m_bSomeArrived = m_bSomeArrived || reached;
	}
	if (m_bAllArrived)
	{
		// The wait grows only in frames where every enemy stands on its slot, and keeps its sum if
		// one steps off.
		m_fWaitTime += dt;
		if (m_aPoints[m_uCurrentPoint].m_pSettings->m_bNoWait)
			m_fWaitTime = wait;
	}
	if (m_bSomeArrived)
		m_fForceMoveTime += dt;
	// Leaving needs the full wait first. Then either the whole group is on its slots and the pause
	// after the turn has passed, or the force timer has reached its limit.
	if ((m_bRotationDone || atDeparture) && m_fWaitTime >= wait)
	{
		m_fAfterRotationTime += dt;
		if ((m_bAllArrived && m_fAfterRotationTime >= c_fWaitAfterRotation) || m_fForceMoveTime >= c_fPatrolForceMoveTimer)
		{
			m_bRotationDone = false;
			_NextPoint();
		}
	}
}

void oCK7EntityCpntPatrolPath::_NextPoint()
{
	// The last point leads back to the first: with three points 0, 1, 2, 0. A path of one point
	// returns to itself and starts its timers afresh.
	m_uCurrentPoint = m_uCurrentPoint + 1 < m_aPoints.GetLength() ? m_uCurrentPoint + 1 : 0;
	m_fForceMoveTime = 0.f;
	m_fWaitTime = 0.f;
	oCMatrix4 t = oCMatrix4::Identity;
	m_aPoints[m_uCurrentPoint].ComputePatrolPathTransform(t);
	// Only the path's entity jumps; its orientation is kept and the enemies walk to the slots' new
	// places.
	GrabEntity().Teleport(t.GetTranslation(), GrabEntity().GetOrientation());
	_SendSlotTargets();
	if (Settings().m_bTurnAtDeparture)
		_SetFacing(ComputePointYaw(m_uCurrentPoint));
}

void oCK7EntityCpntPatrolPath::_OnDestroyed(oCEntity& entity)
{
	entity.m_oDestroyedSignal.Remove(this, &oCK7EntityCpntPatrolPath::_OnDestroyed);
	for (unsigned i = 0; i < m_aPatrolEntities.GetLength(); ++i)
		if (m_aPatrolEntities[i].m_pEntity == &entity)
		{
			m_aPatrolEntities.Remove(i);
			return;
		}
}

void oCK7EntityCpntPatrolPath::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	bool const selected = IsDebugDrawRequested();
	// The slots in local form, so that the whole layout can be drawn at each point as if the
	// formation stood there.
	oCTVector<oCMatrix4> local;
	if (m_pFormation)
		m_pFormation->ComputeFormationLocalTransforms(local);
	for (oCK7PatrolPathPositioning const& point : m_aPoints)
	{
		oCMatrix4 t = oCMatrix4::Identity;
		point.ComputePatrolPathTransform(t);
		oCVec3 const p = t.GetTranslation() + oCVec3(0.f, 0.01f, 0.f);
		oCVec3 const d = IsNotZero(point.m_pSettings->m_v3Direction) ? point.m_pSettings->m_v3Direction : t.GetAt();
		renderer.DrawCircleXZ(p, 0.5f, oCImDrawOpt(selected ? oColors::Red : oColors::DarkGreen));
		renderer.DrawArrow(p, p + d * (selected ? 1.f : 0.5f), 0.3f, oCImDrawOpt(selected ? oColors::DarkGreen : oColors::Black));
		for (oCMatrix4 const& slot : local)
			renderer.DrawCircleXZ(t.TransformPoint(slot.GetTranslation()), 0.2f, oCImDrawOpt(oColors::Black));
	}
	for (oSK7PatrolEntity const& e : m_aPatrolEntities)
		e.m_pEntity->DebugDraw(renderer, info);
}
