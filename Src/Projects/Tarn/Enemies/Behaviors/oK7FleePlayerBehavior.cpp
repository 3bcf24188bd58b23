/*
 * Moves an enemy away from its controller's alert position and lets it rest once it is far enough.
 * Each update first settles whether to stand or flee from the base's reached flag and the two
 * settings distances, then waits out the replan timer, then searches for a target. The search
 * turns one vector around the threat and keeps the first point that _HasPath accepts.
 */
#include "Tarn/Enemies/Behaviors/oK7FleePlayerBehavior.h"

#include <cmath>

#include "Detour/Requests/oDetourRequest.h"
#include "Detour/oDetourWorld.h"
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Enemies/Behaviors/oK7HoldingBehavior.h"
#include "Tarn/Enemies/oK7EnemyController.h"

char const* const oCK7EntityCpntFleePlayerEnemyBehaviorSettings::c_szOldClassName = "oCK7EntityCpntFleePlayerSettings";

void oCK7EntityCpntFleePlayerEnemyBehaviorSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Flee Player Enemy Behavior");
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCK7EntityCpntFleePlayerEnemyBehaviorSettings)

oIMetaClass const* oCK7EntityCpntFleePlayerEnemyBehaviorSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntFleePlayerEnemyBehavior>::MetaClass();
}

bool oCK7EntityCpntFleePlayerEnemyBehaviorSettings::Serialize(oISerializer& s)
{
	if (!oIK7EntityCpntEnemyBehaviorSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Minor 0 stored only the base, so the step and the delay keep their defaults.
	if (!saving && minor < 1)
		return true;
	if (!s.Serialize(m_fAngleStep, nullptr) || !s.Serialize(m_fReplanDelay, nullptr))
		return false;
	if (saving)
		return true;
	// The negated test catches NaN too, which would otherwise never let the search loop advance
	// properly.
	if (!(m_fAngleStep > 0.f) || !std::isfinite(m_fAngleStep))
	{
		oReportError("Tarn", "a flee behaviour with an angle step out of range: straight away only");
		// Being larger than a half turn, it ends the candidate loop after angle 0.
		m_fAngleStep = 7.f; // past a half turn
	}
	if (!(m_fReplanDelay >= 0.f && std::isfinite(m_fReplanDelay)))
	{
		oReportError("Tarn", "a flee behaviour with a replan delay out of range: taken as 0");
		m_fReplanDelay = 0.f;
	}
	return true;
}

bool oCK7EntityCpntFleePlayerEnemyBehaviorSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (info.HandleClassNameChange(c_szOldClassName, ClassName()))
		return true;
	return oIK7EntityCpntEnemyBehaviorSettings::OnLoadingChangedClassHierarchy(info);
}

void oCK7EntityCpntFleePlayerEnemyBehavior::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntFleePlayerEnemyBehavior)

void oCK7EntityCpntFleePlayerEnemyBehavior::InternActivate()
{
	oIK7EntityCpntEnemyBehavior::InternActivate();
	// Out of combat there is nothing to flee from, so the behavior ends itself at once.
	if (m_pEnemyController && m_pEnemyController->GetCurrentBehavior() == this && !m_pEnemyController->IsInCombat())
		AutoDeactivate();
	// A timer left from an earlier run must not delay the first search.
	m_fReplanTimer = 0.f;
}

void oCK7EntityCpntFleePlayerEnemyBehavior::PreUpdate(oSTime const& time)
{
	if (!m_pEnemyController || m_pEnemyController->IsStateBase())
	{
		AutoDeactivate();
		return;
	}
	oCK7EntityCpntFleePlayerEnemyBehaviorSettings const& s = Settings();
	oCVec3 const threat = m_pEnemyController->GetAlertPos();
	oCVec3 const at = GrabEntity().GetPosition();
	oCVec3 away = at - threat;
	float const d = std::sqrt(away.GetSquareNorm());
	// Two distances keep the enemy from switching back and forth. With a reach of 10 and a leave
	// of 6 it flees until past 6 and at least 10 away, then stands until the threat is nearer than
	// 6.
	if (m_bTargetReached)
	{
		if (!(d < s.m_fLeaveDistance))
			return;
	}
	else if (!(d < s.m_fReachDistance))
	{
		// When the leave distance is not below the reach distance, an enemy exactly at the reach
		// distance neither searches nor arrives in this update.
		if (d > s.m_fLeaveDistance || d > s.m_fReachDistance)
		{
			SetPosToMove(at);
			SetDirectionToLook(away);
			TargetLocationReached();
			// Cleared so that the next flight can search at once.
			m_fReplanTimer = 0.f;
		}
		return;
	}
	// The last target stays in force while waiting. The update that brings the timer to 0 still
	// returns: with a delay of 1 s and updates of 0.25 s, four count down and the fifth searches.
	if (m_fReplanTimer > 0.f)
	{
		m_fReplanTimer -= time.m_fDelta;
		return;
	}
	// On the threat itself (within a millimetre across): its facing is the
	// way out, not straight up or a division by zero.
	bool const across = away.m_fX * away.m_fX + away.m_fZ * away.m_fZ > c_fOnThreat * c_fOnThreat;
	// The test is made across the ground but the division uses the full distance, so the direction
	// keeps its vertical part.
	oCVec3 const unit = across && std::isfinite(d) ? away * (1.f / d) : oSK7HoldingBehavior::Forward(*this);
	// The target lies beyond the reach distance, so the enemy crosses that distance before it gets
	// to the point: a reach of 10 aims at 10.5 from the threat.
	oCVec3 const v = unit * (s.m_fReachDistance + c_fFleeMargin);
	if (!_HasNavMeshes())
	{
		SetPosToMove(threat + v);
		return;
	}
	m_uCandidates = 0;
	bool accepted = false;
	// A step of 1 tries 0, -1, +1, -2, +2, -3 and +3, seven candidates at most.
	for (float a = 0.f; a <= 3.1415927f && !accepted; a += s.m_fAngleStep)
	{
		// At no turn and at a half turn both signs give the same point, so it is tried once.
		bool const single = a == 0.f || a == 3.1415927f;
		for (float sign : {-1.f, 1.f})
		{
			if (single && sign < 0.f)
				continue;
			oCVec3 const candidate = threat + oSK7HoldingBehavior::TurnAboutY(v, sign * a);
			++m_uCandidates;
			if (_HasPath(at, candidate))
			{
				SetPosToMove(candidate);
				accepted = true;
				break;
			}
		}
	}
	// Set even when no candidate had a path, so a failed search also waits and the previous target
	// stands meanwhile.
	m_fReplanTimer = s.m_fReplanDelay;
}

bool oCK7EntityCpntFleePlayerEnemyBehavior::_HasNavMeshes() const
{
	// A link missing anywhere in this chain counts as no meshes, which sends PreUpdate straight
	// away from the threat without a search.
	oCEntitySceneContext* entities = GrabEntity().GetEntityContext();
	oIGameScene* scene = entities ? entities->GetScene() : nullptr;
	oCDetourSceneContext* navigation = scene ? oFindDetourContext(*scene) : nullptr;
	return navigation && !navigation->GetWorld().GetNavMeshes().IsEmpty();
}

bool oCK7EntityCpntFleePlayerEnemyBehavior::_HasPath(oCVec3 const& from, oCVec3 const& to)
{
	auto* profile = static_cast<oCEntityCpntPathfindingProfile*>(
		GrabEntity().FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntPathfindingProfile>::MetaClass(), oCHashId(), false));
	oCDetourNavMeshByTiles* mesh = profile ? profile->GetNavMesh() : nullptr;
	// An enemy without a mesh refuses every candidate, unlike a scene without meshes, where no
	// path is asked for.
	if (!mesh)
		return false;
	oCDetourRequest request;
	if (!request.Initialize(*mesh))
		return false;
	bool const found = request.FindPath(from, to, oCDetourRequestProfile(), false, false);
	// The result is held in a local so that an initialized request is terminated whether or not a
	// path was found.
	request.Terminate();
	return found;
}
