/*
 * Chooses the hero an enemy fights and turns a pending attack request into a state change of its
 * controller. A target update gathers the nodes that pass the sight test, offers them to the
 * arbiter, and falls back on a distance rule when the arbiter picks none. The controller is found
 * at Link and guards most of the work, so activation and deactivation must both run between Link
 * and Unlink. The sight test is not a pure question: it updates the cached ray and the grace
 * timers that the next test reads.
 */
#include "Tarn/Enemies/oK7AggroAttacker.h"

#include <cmath>

#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Runtime/oConsole.h"
#include "Physics/oPhysicFilter.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Enemies/oK7Aggro.h"
#include "Tarn/Enemies/oK7AggroTarget.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"

namespace
{
	// Indexed by the enum's value, so the order must follow oEK7AttackerType. A value added there
	// without a label here would leave a null pointer at the end of the table.
	char const* const c_aszAttackerTypes[oEK7AttackerType::Count] = {"No Aggro", "Melee", "Strong Melee", "Ranged", "Special", "Leader", "PNJ"};

	template <class T>
	T* AttackerFind(oCEntity const& entity, bool activeOnly)
	{
		return static_cast<T*>(entity.FindFirstEntityCpnt(*oCTRegisterClass<T>::MetaClass(), oCHashId(), activeOnly));
	}

	// Height is left out: offsets of 3 in X and 4 in Z give 5, whatever the difference in Y.
	float FlatDistance(oCVec3 const& a, oCVec3 const& b) { return std::hypot(a.m_fX - b.m_fX, a.m_fZ - b.m_fZ); }

	// Away by more than the threshold; a position that is not a number never is.
	bool MovedAway(oCVec3 const& a, oCVec3 const& b)
	{
		// Both sides are squared, which spares a root: the limit is 0.0025, so a move of 0.04
		// (0.0016) stays below it and one of 0.06 (0.0036) passes.
		return (a - b).GetSquareNorm() > oCK7EntityCpntAggroAttacker::c_fSightMoveThreshold * oCK7EntityCpntAggroAttacker::c_fSightMoveThreshold;
	}
} // namespace

oCTStr<char> oEK7AttackerType::GetLabel(int value) { return IsValid(value) ? oCTStr<char>(c_aszAttackerTypes[value]) : oCTStr<char>(""); }

// Each value under its fixed id, as "i" with its label.
void oEnumStaticConstructor(oCEnumMetaClass& meta, oEK7AttackerType::EType*)
{
	meta.SetName(oCTStrLiteral<char>("oEK7AttackerType"));
	meta.SetLabel(oCTStrLiteral<char>("Aggro Type"));
	// The id follows from the value: Melee gets 280254487 and PNJ 280254492. Renumbering the enum
	// would therefore move the ids too.
	for (int value = 0; value < oEK7AttackerType::Count; ++value)
		meta.AddEnumValue(oEK7AttackerType::c_uFirstValueId + unsigned(value), value, oCTStrLiteral<char>("i"), oCTStr<char>(c_aszAttackerTypes[value]));
}
oREGISTER_ENUM(oEK7AttackerType::EType)

// --- settings ------------------------------------------------------------------------------------

void oCK7EntityCpntAggroAttackerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Aggro Attacker");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::GameEntityCategory);
}
oREGISTER_CLASS(oCK7EntityCpntAggroAttackerSettings)

oCK7EntityCpntAggroAttackerSettings::oCK7EntityCpntAggroAttackerSettings()
{
	m_oTimeAfterPreviousAggroAttackValuePicker.SetOwnerAndDefaultValue(*this, 0.5f);
	m_oMultiAggroAttackChanceValuePicker.SetOwnerAndDefaultValue(*this, 0.15f);
}

oIMetaClass const* oCK7EntityCpntAggroAttackerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntAggroAttacker>::MetaClass();
}

bool oCK7EntityCpntAggroAttackerSettings::Serialize(oISerializer& s)
{
	if (!oCEntityCpntAttackPosComputerSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Saving writes the full current layout, while loading goes by the minor version stored with
	// the data. Data of minor 2, for example, gives the type and the three slots, and both pickers
	// keep what they held before.
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	auto from = [&](unsigned first) { return saving || minor >= first; };
	if (from(1))
	{
		// Read into a local int first, so that a value outside the table is refused before it can
		// reach m_eAttackerType.
		int type = int(m_eAttackerType);
		if (!s.Serialize(type, nullptr))
			return false;
		if (!oEK7AttackerType::IsValid(type))
		{
			oReportError("Tarn", "an aggro attacker of type %d (not 0 to 6): refused", type);
			return false;
		}
		m_eAttackerType = oEK7AttackerType::EType(type);
	}
	if (from(2) && !(s.Serialize(m_iAdditionalWeakSlot, nullptr) && s.Serialize(m_iAdditionalWeakOrStrongSlot, nullptr) &&
					   s.Serialize(m_iAdditionalRangedSlot, nullptr)))
		return false;
	if (from(3) && !s.Serialize(m_oTimeAfterPreviousAggroAttackValuePicker, nullptr))
		return false;
	return !from(4) || s.Serialize(m_oMultiAggroAttackChanceValuePicker, nullptr);
}

void oCK7EntityCpntAggroAttackerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oCEntityCpntAttackPosComputerSettings::OnGameRegister(owner);
	m_oTimeAfterPreviousAggroAttackValuePicker.OnGameRegister();
	m_oMultiAggroAttackChanceValuePicker.OnGameRegister();
}

void oCK7EntityCpntAggroAttackerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// The reverse of OnGameRegister: the pickers leave before the base does.
	m_oTimeAfterPreviousAggroAttackValuePicker.OnGameUnregister();
	m_oMultiAggroAttackChanceValuePicker.OnGameUnregister();
	oCEntityCpntAttackPosComputerSettings::OnGameUnregister(owner);
}

// --- component: life cycle -----------------------------------------------------------------------

void oCK7EntityCpntAggroAttacker::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntAggroAttacker)

void oCK7EntityCpntAggroAttacker::Link()
{
	oCEntityCpntAttackPosComputer::Link();
	oCEntity& entity = GrabEntity();
	// Inactive controllers count as well, so the link does not depend on the controller being
	// active already.
	m_pEnemyController = AttackerFind<oCK7EntityCpntCrazyEnemyController>(entity, false);
	if (!m_pEnemyController)
		oReportError("Tarn", "%.*s: an aggro attacker without an enemy controller stays inert", int(GetFullName().GetLength()),
			GetFullName().GetPtr());
	// Set up even without a controller, which lets Unlink destroy both listeners unconditionally.
	m_oTimeAfterPreviousAggroAttackListener.Init(entity, Settings().m_oTimeAfterPreviousAggroAttackValuePicker);
	m_oMultiAggroAttackChanceListener.Init(entity, Settings().m_oMultiAggroAttackChanceValuePicker);
}

void oCK7EntityCpntAggroAttacker::Unlink()
{
	m_pEnemyController = nullptr;
	m_oTimeAfterPreviousAggroAttackListener.Destroy();
	m_oMultiAggroAttackChanceListener.Destroy();
	oCEntityCpntAttackPosComputer::Unlink();
}

void oCK7EntityCpntAggroAttacker::InternActivate()
{
	// The base is not activated either. InternDeactivate makes the same test, so the base sees
	// both calls or neither, as long as the controller pointer does not change in between.
	if (!m_pEnemyController)
		return;
	// The arbiter is known before the base's first target choice: a Leader
	// that found its hero there would otherwise never lead, as the same
	// target chosen again is no new choice.
	m_pAggroSceneContext = oK7FindAggroContext(*this);
	oCEntityCpntAttackPosComputer::InternActivate();
	if (m_pAggroSceneContext)
		m_pAggroSceneContext->RegisterAttacker(*this);
}

void oCK7EntityCpntAggroAttacker::InternDeactivate()
{
	if (!m_pEnemyController)
		return;
	// Must come while the arbiter pointer is still set, since UnsetAsContextLeader does nothing
	// without it.
	UnsetAsContextLeader();
	if (m_pAggroSceneContext)
	{
		if (m_pCurrentAggroTarget)
			m_pAggroSceneContext->AttackerAskToBeExitAggroMode(*this);
		m_pAggroSceneContext->UnregisterAttacker(*this);
	}
	// Cleared before the base deactivates, so that a target update run from there could not attach
	// this attacker again.
	m_pAggroSceneContext = nullptr;
	oCEntityCpntAttackPosComputer::InternDeactivate();
}

oTEntityValueSignal* oCK7EntityCpntAggroAttacker::GrabValueSignal(int id)
{
	return id == c_iTargetIsGorvaldSignalId ? &m_oTargetIsGorvaldSignal : oCEntityCpntAttackPosComputer::GrabValueSignal(id);
}

void oCK7EntityCpntAggroAttacker::StepUpdate(oSTime const& time)
{
	oCEntityCpntAttackPosComputer::StepUpdate(time);
	// A request that cannot be carried out yet stays pending and is tried again at the next step.
	// The base step runs first, so a request dropped there by a change of aggro target is not
	// acted on.
	if (m_bAttackRequested && m_pEnemyController && !m_pEnemyController->IsInIncapacitantState() && m_pEnemyController->WasHostile())
	{
		m_pEnemyController->SetStateAsMoveToAttack();
		m_bAttackRequested = false;
	}
}

// --- what the arbiter asks -------------------------------------------------------------------------

bool oCK7EntityCpntAggroAttacker::IsInControl() const { return !m_pEnemyController || m_pEnemyController->IsInControl(); }

// Without a controller this answers false while IsInControl answers true: such an attacker counts
// as in control and idle.
bool oCK7EntityCpntAggroAttacker::IsMovingToAttackOrIsAttackingOrIsInAttackCooldown() const
{
	return m_pEnemyController && m_pEnemyController->IsMovingToAttackOrIsAttackingOrIsInAttackCooldown();
}

bool oCK7EntityCpntAggroAttacker::IsStateMoveToAttack() const { return m_pEnemyController && m_pEnemyController->IsStateMoveToAttack(); }

// --- attachment ----------------------------------------------------------------------------------

void oCK7EntityCpntAggroAttacker::SetCurrentAggroTarget(oCK7EntityCpntAggroTarget* target)
{
	// A turn is held on a target: leaving it drops the request, so that an
	// attacker attached again waits for a turn of its own instead of
	// answering a stale one (and cutting its next attack short).
	if (target != m_pCurrentAggroTarget)
		m_bAttackRequested = false;
	m_pCurrentAggroTarget = target;
	if (target)
		m_pLastAggroTarget = target;
}

void oCK7EntityCpntAggroAttacker::ForceExitAggroMode()
{
	// The arbiter does the detaching, because the target keeps its own record of the attacker;
	// clearing the pointer here would leave the two sides in disagreement.
	if (m_pCurrentAggroTarget && m_pAggroSceneContext)
		m_pAggroSceneContext->AttackerAskToBeExitAggroMode(*this);
}

void oCK7EntityCpntAggroAttacker::ForceUpdateDetection()
{
	if (!m_pEnemyController)
		return;
	// Reset before the choice, because the node test that runs inside it compares against this
	// point. The position values come last, once the target is settled.
	m_v3SightFrom = oCVec3(0.f, 0.f, 0.f);
	_UpdateCurrentTarget();
	_UpdateTargetPosValues();
}

void oCK7EntityCpntAggroAttacker::SetAsContextLeader()
{
	if (m_pAggroSceneContext && IsLeaderType())
		m_pAggroSceneContext->SetContextLeader(*this);
}

void oCK7EntityCpntAggroAttacker::UnsetAsContextLeader()
{
	// The type is not tested: the arbiter ignores the call unless this attacker is its leader.
	if (m_pAggroSceneContext)
		m_pAggroSceneContext->UnsetContextLeader(*this);
}

// --- target choice -------------------------------------------------------------------------------

void oCK7EntityCpntAggroAttacker::_UpdateCurrentTarget()
{
	if (!m_pEnemyController)
		return;
	m_aDetectedNodes.Clear();
	if (m_pEnemyController->IsNavMeshLeftOut())
	{
		_SetCurrentTarget(nullptr);
		UnsetAsContextLeader();
		return;
	}
	oTGpnFilter test(this, &oCK7EntityCpntAggroAttacker::TestIsAggroTargetValidAndPhysicLineOfSight);
	_DetectTarget(m_aDetectedNodes, &test);
	if (m_aDetectedNodes.IsEmpty())
	{
		_SetCurrentTarget(nullptr);
		UnsetAsContextLeader();
		return;
	}
	// Placed after the empty case on purpose of order: an incapacitated enemy still loses its
	// target when nothing is detected, but otherwise keeps the one it has.
	if (m_pEnemyController->IsInIncapacitantState())
		return;
	oCEntityCpntGpn* chosen = nullptr;
	// Leader, Special, PNJ and No Aggro attackers skip the arbiter and go by distance below, as
	// does an attached type for which no slot was free.
	if (m_pAggroSceneContext && oEK7AttackerType::IsAttached(GetAttackerType()))
		chosen = m_pAggroSceneContext->ComputeAttackerDetectedTarget(*this, m_aDetectedNodes);
	if (!chosen)
	{
		oCEntityCpntGpn* first = m_aDetectedNodes[0];
		oCEntityCpntGpn* current = GetTarget();
		oCVec3 const at = GrabEntity().GetPosition();
		// The margin keeps the enemy from swinging between two heroes at nearly equal distance.
		// With the first node at 5 m, a current target at 5.8 m is kept and one at 6.5 m is given
		// up.
		if (!current || FlatDistance(at, current->GetGpn().m_v3Position) - FlatDistance(at, first->GetGpn().m_v3Position) > c_fSwitchTargetMargin)
			chosen = first;
	}
	// The current target stays; nothing is published and the lead is not asked for.
	if (!chosen)
		return;
	_SetCurrentTarget(chosen);
	_PublishTargetIsGorvald(*chosen);
	if (IsLeaderType())
		SetAsContextLeader();
}

void oCK7EntityCpntAggroAttacker::_PublishTargetIsGorvald(oCEntityCpntGpn const& chosen)
{
	oCEntity const* entity = chosen.GetEntity();
	// A node whose entity has no hero controller sends no signal.
	if (oCK7EntityCpntHeroController const* hero = entity ? AttackerFind<oCK7EntityCpntHeroController>(*entity, false) : nullptr)
		m_oTargetIsGorvaldSignal.Call(oCEntityValueUnion(hero->IsGorvald()));
}

bool oCK7EntityCpntAggroAttacker::TestIsAggroTargetValidAndPhysicLineOfSight(oCGlobalPositioningNode const& node)
{
	oCEntityCpntGpn const* gpn = oCEntityCpntGpn::FromNode(node);
	oCEntity* entity = gpn ? gpn->GetEntity() : nullptr;
	if (!entity || !m_pEnemyController)
		return false;
	if (GetAttackerType() != oEK7AttackerType::PNJ && !AttackerFind<oCK7EntityCpntAggroTarget>(*entity, true))
		return false;
	if (m_pEnemyController->IsStateBase() || m_pEnemyController->IsStateAlert())
		if (oCK7EntityCpntHeroController const* hero = AttackerFind<oCK7EntityCpntHeroController>(*entity, false); hero && !hero->m_bPlayerMachineActive)
			return false;
	oCEntityCpntGpnDetector const* detector = GetDetector();
	if (!detector || !detector->TestLineOfSight())
		return true;
	oCVec3 const lift(0.f, c_fSightHeight, 0.f);
	oCVec3 const from = GrabEntity().GetPosition() + lift, to = node.m_v3Position + lift;
	oCK7GameScene* scene = oK7GetScene(*this);
	// One pair of ends serves all nodes, so testing two heroes who stand apart casts a ray for
	// each in turn. The ends are stored only when a ray is cast, so slow drift adds up: at 0.02 a
	// step, the third step (0.06) casts again.
	if (MovedAway(from, m_v3SightFrom) || MovedAway(to, m_v3SightTo))
	{
		m_v3SightFrom = from;
		m_v3SightTo = to;
		oCVec3 hit;
		++m_uRayCasts;
		// Without a scene no ray is cast and the line counts as clear.
		m_bLineOfSightClear = !(scene && oK7PhysicsUtils::QuickRayCast(*scene, from, to, oCPhysicRaycastFilter(1024, 0, 65535), &hit, nullptr));
	}
	float const delta = GetLastTime().m_fDelta;
	float* lost = nullptr;
	if (scene && entity == scene->GrabBrannic().m_pEntity)
		lost = &m_fBrannicSightLostTime;
	else if (scene && entity == scene->GrabGorvald().m_pEntity)
		lost = &m_fGorvaldSightLostTime;
	// Grace belongs to the two heroes' entities only; for another entity the ray's result decides
	// at once.
	if (!lost)
		return m_bLineOfSightClear;
	if (m_bLineOfSightClear)
	{
		*lost = 0.f;
		return true;
	}
	*lost += delta;
	// With steps of 0.1 s, a hero just lost is accepted at 0.1 and 0.2 and refused at 0.3. The
	// timers start at 100, so a hero not yet seen gets no grace until a clear line has set its
	// timer to 0.
	return *lost <= c_fSightGraceTime;
}
