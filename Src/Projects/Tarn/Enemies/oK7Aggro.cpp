/*
 * Decides which enemy fights which target in a scene, when each one's turn to attack comes and
 * where it stands meanwhile. Detection hands an attacker's nodes to ComputeAttackerDetectedTarget,
 * which attaches it to the best target with a free slot. Each frame the scheduler step first turns
 * the attack queues of the targets, type by type, then spreads the melee attackers on a circle
 * around their target. Attackers, targets and leader are held as plain pointers, so each must be
 * unregistered before it is destroyed.
 */
#include "Tarn/Enemies/oK7Aggro.h"

#include <cmath>
#include <limits>

#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/Enemies/oK7AggroAttacker.h"
#include "Tarn/Enemies/oK7AggroTarget.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7AggroSceneContext::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7AggroSceneContext)

namespace
{
	constexpr float c_fTwoPi = 6.28318530718f;

	template <class T>
	bool RemoveFirst(oCTVector<T*>& list, T const* item)
	{
		// Takes out the first match and leaves any further one, so an item registered twice needs
		// two removals.
		for (unsigned i = 0; i < list.GetLength(); ++i)
			if (list[i] == item)
			{
				list.Remove(i);
				return true;
			}
		return false;
	}

	bool IsFinite(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }
} // namespace

oCK7AggroSceneContext::oCK7AggroSceneContext() : m_oUpdateStep(c_iUpdatePriority, oCTStrLiteral<char>("Aggro")) {}

oCK7AggroSceneContext::~oCK7AggroSceneContext() = default;

void oCK7AggroSceneContext::AddToScene(oIGameScene& scene)
{
	oIGameSceneContext::AddToScene(scene);
	m_oUpdateStep.SetPriority(c_iUpdatePriority);
	// The call is bound to this object, so the step has to leave the scheduler before the context
	// goes away.
	m_oUpdateStep.m_oCall = oCTCall1<oSTime const&>(this, &oCK7AggroSceneContext::_AggroUpdate);
	scene.GrabScheduler().AddStep(m_oUpdateStep);
}

void oCK7AggroSceneContext::RemoveFromScene(oIGameScene& scene)
{
	// A step that is in no scheduler has nothing to be removed from.
	if (m_oUpdateStep.GetScheduler())
		scene.GrabScheduler().RemoveStep(m_oUpdateStep);
	oIGameSceneContext::RemoveFromScene(scene);
}

// --- registration --------------------------------------------------------------------------------

void oCK7AggroSceneContext::RegisterAttacker(oCK7EntityCpntAggroAttacker& attacker) { m_aAttackers.AddCopy(&attacker); }

void oCK7AggroSceneContext::UnregisterAttacker(oCK7EntityCpntAggroAttacker& attacker)
{
	// Detached first, while the attacker is still fully registered; then the leader pointer and
	// the list entry go, so that neither outlives it.
	AttackerAskToBeExitAggroMode(attacker);
	if (m_pLeader == &attacker)
		m_pLeader = nullptr;
	RemoveFirst(m_aAttackers, &attacker);
}

void oCK7AggroSceneContext::RegisterTarget(oCK7EntityCpntAggroTarget& target) { m_aTargets.AddCopy(&target); }

void oCK7AggroSceneContext::UnregisterTarget(oCK7EntityCpntAggroTarget& target)
{
	target.DetachAllAttackerFromTarget();
	// The last target is only compared; a target gone is forgotten so that a
	// new one at the same address earns no bonus.
	for (oCK7EntityCpntAggroAttacker* attacker : m_aAttackers)
		if (attacker->GetLastAggroTarget() == &target)
			attacker->_ForgetLastAggroTarget();
	RemoveFirst(m_aTargets, &target);
}

// --- target assignment ---------------------------------------------------------------------------

oCEntityCpntGpn* oCK7AggroSceneContext::ComputeAttackerDetectedTarget(oCK7EntityCpntAggroAttacker& attacker, oCTVector<oCEntityCpntGpn*> const& detected)
{
	int const type = attacker.GetAttackerType();
	m_aPairs.Clear();
	for (oCEntityCpntGpn* gpn : detected)
	{
		oCEntity* entity = gpn ? gpn->GetEntity() : nullptr;
		oCK7EntityCpntAggroTarget* target = entity ? static_cast<oCK7EntityCpntAggroTarget*>(entity->FindFirstEntityCpnt(
														 *oCTRegisterClass<oCK7EntityCpntAggroTarget>::MetaClass(), oCHashId(), false))
												   : nullptr;
		// Nodes without an entity, without a target component or without a free slot for this type
		// drop out here. Two nodes of one target give two pairs.
		if (target && target->GetNbFreeSlotForAttackerType(type) > 0)
			m_aPairs.AddCopy(oSGpnTargetPair{gpn, target});
	}
	ComputeCanAttachTargetList(attacker, m_aPairs);
	oCK7EntityCpntAggroAttacker* displaced = nullptr;
	// The result points into m_aPairs, so that list must not change before the return below.
	oSGpnTargetPair const* best = ComputeBestTargetToAttach(attacker, m_aPairs, displaced);
	// With no candidate the attacker's present attachment is left as it is.
	if (!best)
		return nullptr;
	oCK7EntityCpntAggroTarget* current = attacker.GetCurrentAggroTarget();
	// The old target is left before the new one is joined, so the attacker does not hold slots at
	// both.
	if (current && current != best->m_pTarget)
		current->DetachAttackerFromTarget(attacker);
	if (!best->m_pTarget->IsAttackerAttachedToTarget(attacker))
		best->m_pTarget->AttachAttackerToTarget(attacker);
	return best->m_pGpn;
}

void oCK7AggroSceneContext::ComputeCanAttachTargetList(oCK7EntityCpntAggroAttacker const& attacker, oTPairs& pairs) const
{
	int const type = attacker.GetAttackerType();
	// Going backwards, a removal shifts just the entries already checked. Length 3 visits 2, 1, 0,
	// and an empty list ends at once without the unsigned index wrapping.
	for (unsigned i = pairs.GetLength(); i-- > 0;)
		if (pairs[i].m_pTarget->GrabNbSlotForAttackerType(type) <= 0)
			pairs.Remove(i);
}

oCK7AggroSceneContext::oSGpnTargetPair const* oCK7AggroSceneContext::ComputeBestTargetToAttach(
	oCK7EntityCpntAggroAttacker const& attacker, oTPairs const& pairs, oCK7EntityCpntAggroAttacker*& displaced) const
{
	displaced = nullptr;
	int const type = attacker.GetAttackerType();
	oSGpnTargetPair const* best = nullptr;
	float bestScore = 0.f;
	// From the last to the first, replaced only by a strictly greater score:
	// on a tie the later one in detection order stays.
	for (unsigned i = pairs.GetLength(); i-- > 0;)
	{
		oCK7EntityCpntAggroTarget const* target = pairs[i].m_pTarget;
		// Free slots are the base of the score, which draws attackers to the emptier target: 3
		// free slots beat 2 when no bonus applies. The two bonuses exclude each other, being
		// attached taking precedence over having been attached last.
		float score = float(target->GetNbFreeSlotForAttackerType(type));
		if (target->IsAttackerAttachedToTarget(attacker))
			score += c_fAlreadyAttachedScore;
		else if (target == attacker.GetLastAggroTarget())
			score += c_fLastTargetScore;
		if (!best || score > bestScore)
		{
			best = &pairs[i];
			bestScore = score;
		}
	}
	return best;
}

void oCK7AggroSceneContext::AttackerAskToBeExitAggroMode(oCK7EntityCpntAggroAttacker& attacker)
{
	if (oCK7EntityCpntAggroTarget* target = attacker.GetCurrentAggroTarget())
		target->DetachAttackerFromTarget(attacker);
}

void oCK7AggroSceneContext::ComputeAttackerInAggroList(oCTVector<oCK7EntityCpntAggroAttacker*>& list) const
{
	// The caller's list is emptied first, then filled in registration order; a registered attacker
	// without a target is left out.
	list.Clear();
	for (oCK7EntityCpntAggroAttacker* attacker : m_aAttackers)
		if (attacker->GetCurrentAggroTarget())
			list.AddCopy(attacker);
}

void oCK7AggroSceneContext::ForceUpdateAllAttackerDetection()
{
	++m_uDetectionPasses;
	// An attacker's detection may attach or detach others but never
	// registers one: the list stays as it is while it runs.
	for (unsigned i = 0; i < m_aAttackers.GetLength(); ++i)
		m_aAttackers[i]->ForceUpdateDetection();
}

// --- the leader ----------------------------------------------------------------------------------

void oCK7AggroSceneContext::SetContextLeader(oCK7EntityCpntAggroAttacker& attacker)
{
	// The first leader stays: a second one asking is ignored, and has to ask again after the first
	// is unset or unregistered.
	if (!m_pLeader)
		m_pLeader = &attacker;
}

void oCK7AggroSceneContext::UnsetContextLeader(oCK7EntityCpntAggroAttacker& attacker)
{
	if (m_pLeader == &attacker)
		m_pLeader = nullptr;
}

// The extra slots come from the leader's settings at each call, so they vanish as soon as there is
// no leader.
int oCK7AggroSceneContext::GetAdditionalWeakSlot() const { return m_pLeader ? m_pLeader->Settings().m_iAdditionalWeakSlot : 0; }
int oCK7AggroSceneContext::GetAdditionalWeakOrStrongSlot() const { return m_pLeader ? m_pLeader->Settings().m_iAdditionalWeakOrStrongSlot : 0; }
int oCK7AggroSceneContext::GetAdditionalRangedSlot() const { return m_pLeader ? m_pLeader->Settings().m_iAdditionalRangedSlot : 0; }

unsigned oCK7AggroSceneContext::GetTotalAttachedAttackerCount() const
{
	unsigned count = 0;
	for (oCK7EntityCpntAggroTarget const* target : m_aTargets)
		count += target->GetAttachedAttackerCount();
	return count;
}

// --- the frame -----------------------------------------------------------------------------------

void oCK7AggroSceneContext::_AggroUpdate(oSTime const& time)
{
	// The turns draw random numbers, so the order of the types fixes which draw each one gets.
	// Positions come last and therefore use the queues as this frame's turns left them.
	ComputeCurrentFrameAttacksForType(oEK7AttackerType::Melee, time);
	ComputeCurrentFrameAttacksForType(oEK7AttackerType::StrongMelee, time);
	ComputeCurrentFrameAttacksForType(oEK7AttackerType::Ranged, time);
	ComputeCurrentFrameAttackersPosition();
}

void oCK7AggroSceneContext::ComputeCurrentFrameAttacksForType(int type, oSTime const& time)
{
	for (unsigned i = 0; i < m_aTargets.GetLength(); ++i)
		_TurnsOfTarget(*m_aTargets[i], type, time.m_fDelta);
}

void oCK7AggroSceneContext::_TurnsOfTarget(oCK7EntityCpntAggroTarget& target, int type, float delta)
{
	oCK7EntityCpntAggroTarget::oTQueue& queue = target.GrabQueue(type);
	float& timer = target.GrabAttackTimer(type);
	unsigned const n = queue.GetLength();
	// Never more than the queue holds, whatever the ratio.
	unsigned const max = unsigned(target.ComputeMaxAttackingAttackerForType(type));
	bool approach = false;
	if (max > 0)
	{
		bool multi = false;
		unsigned j = 0;
		// The first max entries of the queue hold the attack turns, and j walks through them. A
		// kept attacker moves j on; a rotated one does not, because the next entry slides into its
		// place. The visit count keeps rotation from going round more than once.
		for (unsigned visit = 0; visit < n && j < max && j < queue.GetLength(); ++visit)
		{
			oCK7EntityCpntAggroAttacker& a = *queue[j];
			// A running timer makes even an idle attacker count as busy, which is what spaces the
			// attacks of this type on this target.
			bool const busy = a.IsMovingToAttackOrIsAttackingOrIsInAttackCooldown() || a.IsAttackRequested() || timer > 0.f;
			// An attacker keeps its turn while busy, unless it is out of control or the previous
			// rotation won the multi-attack draw; that win forces the next visit to rotate as
			// well.
			if (busy && !multi && a.IsInControl())
			{
				if (a.IsStateMoveToAttack() || a.IsAttackRequested())
					approach = true;
				++j;
				continue;
			}
			queue.Remove(j);
			queue.AddCopy(&a);
			// Once one has gone to the back, index max - 1 holds the attacker that just moved into
			// the front. From A B C D with max 2, rotating A gives B C D A and asks C, while B
			// keeps its turn. When max equals the queue length, the rotated attacker itself is
			// asked again.
			queue[max - 1]->RequestAttack();
			// The pause comes from the attacker that gave up its turn, not from the one just
			// asked.
			timer = a.GetTimeAfterPreviousAggroAttack();
			float const r = oK7RandomFraction();
			multi = a.GetMultiAggroAttackChance() > r;
		}
	}
	// The timer stands still while an attacker holding a turn is still approaching or has a
	// request open, so the walk to the target does not use up the pause.
	if (!approach)
		timer -= delta;
}

void oCK7AggroSceneContext::ComputeCurrentFrameAttackersPosition()
{
	for (oCK7EntityCpntAggroTarget* target : m_aTargets)
	{
		oCK7EntityCpntAggroTarget::oTQueue const& melee = target->GetQueue(oEK7AttackerType::Melee);
		oCK7EntityCpntAggroTarget::oTQueue const& strong = target->GetQueue(oEK7AttackerType::StrongMelee);
		unsigned const n = melee.GetLength() + strong.GetLength();
		oCVec3 const centre = target->GrabEntity().GetPosition();
		float const radius = target->GetAggroCircleSize();
		// Without melee attackers there is nothing to place, and a centre, radius or angle that is
		// no finite number would spread into the slots; the attackers then keep their earlier
		// positions.
		if (n == 0 || !IsFinite(centre) || !std::isfinite(radius) || !std::isfinite(target->GetAggroCircleAngle()))
			continue;
		m_aCandidates.Clear();
		for (oCK7EntityCpntAggroAttacker* a : melee)
			m_aCandidates.AddCopy(a);
		for (oCK7EntityCpntAggroAttacker* a : strong)
			m_aCandidates.AddCopy(a);
		for (unsigned i = 0; i < n; ++i)
		{
			// Slots are evenly spaced: 4 attackers, radius 3 and circle angle 0 give offsets of +3
			// in z, +3 in x, -3 in z and -3 in x.
			float const angle = float(i) * c_fTwoPi / float(n) + target->GetAggroCircleAngle();
			oCVec3 const slot = centre + oCVec3(radius * std::sin(angle), 0.f, radius * std::cos(angle));
			unsigned chosen = 0;
			float best = std::numeric_limits<float>::infinity();
			for (unsigned c = 0; c < m_aCandidates.GetLength(); ++c)
			{
				oCVec3 const p = m_aCandidates[c]->GrabEntity().GetPosition();
				// The squared distance on the ground is enough for comparing, so no root is taken.
				float d = (p.m_fX - slot.m_fX) * (p.m_fX - slot.m_fX) + (p.m_fZ - slot.m_fZ) * (p.m_fZ - slot.m_fZ);
				// An attacker at no number comes last, not first.
				if (!(d == d))
					d = std::numeric_limits<float>::infinity();
				// On equal distances the later candidate wins, and strong melee attackers stand
				// after the ordinary ones in the list.
				if (d <= best)
				{
					best = d;
					chosen = c;
				}
			}
			m_aCandidates[chosen]->SetAggroPosition(slot);
			// Taken out once placed, so with as many slots as candidates each attacker gets
			// exactly one. The choice goes slot by slot: an early slot may take an attacker that
			// stands nearer to a later one.
			m_aCandidates.Remove(chosen);
		}
	}
}

oCK7AggroSceneContext* oK7FindAggroContext(oIEntityCpnt const& cpnt)
{
	// The game's own scene hands over its context directly. For another scene the search goes from
	// entity to entity context to scene and looks the context up by class; a missing link gives
	// null, which callers have to check.
	if (oCK7GameScene* scene = oK7GetScene(cpnt))
		return scene->GetAggroContext();
	oCEntity const* entity = cpnt.GetEntity();
	oCEntitySceneContext const* context = entity ? entity->GetEntityContext() : nullptr;
	oIGameScene const* scene = context ? context->GetScene() : nullptr;
	return scene ? static_cast<oCK7AggroSceneContext*>(scene->FindSceneContext(oCTKindTester<oIGameSceneContext, oCK7AggroSceneContext>()))
				 : nullptr;
}
