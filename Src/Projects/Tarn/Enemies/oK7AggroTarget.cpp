/*
 * Keeps one queue of attached attackers per attacker type around an entity and works out how many
 * more it can take. Slot counts, ratio and circle size start as pickers in the settings and are
 * read through listeners that Link sets up and Unlink destroys. The scene context found at
 * activation adds extra slots, and without one the slot queries give 0. Free slots are computed
 * from queue lengths on demand, so attaching and detaching have no counter to keep in step.
 * Attaching does not check for room; that question is left to the caller.
 */
#include "Tarn/Enemies/oK7AggroTarget.h"

#include <algorithm>
#include <cmath>

#include "GameEntity/oEntity.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Enemies/oK7Aggro.h"
#include "Tarn/Enemies/oK7AggroAttacker.h"
#include "Tarn/Scene/oK7GameScene.h"

namespace
{
	constexpr float c_fPi = 3.14159265359f;
	constexpr float c_fHalfPi = 1.57079632679f;
	// A summed z smaller than this is treated as zero, and the heading is then a quarter turn to
	// the side given by the sign of x.
	constexpr float c_fSmallAxis = 1e-6f;
} // namespace

// --- settings ------------------------------------------------------------------------------------

void oCK7EntityCpntAggroTargetSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Aggro Target");
	// Serialize decides by this minor which fields a file holds, so a field added to the stream
	// needs a higher c_uMinor and its own test there.
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::GameEntityCategory);
}
oREGISTER_CLASS(oCK7EntityCpntAggroTargetSettings)

oCK7EntityCpntAggroTargetSettings::oCK7EntityCpntAggroTargetSettings()
{
	// The type given here is the type the getters read later: GetInt for the slots, GetFloat for
	// ratio and size, GetBool for the input flag. A plain 3 for the ratio would store the wrong
	// type.
	m_oNbWeakMeleeSlotValuePicker.SetOwnerAndDefaultValue(*this, 3);
	m_oNbStrongMeleeSlotValuePicker.SetOwnerAndDefaultValue(*this, 2);
	m_oNbRangedSlotValuePicker.SetOwnerAndDefaultValue(*this, 2);
	m_oAttackerPerAttackRatioValuePicker.SetOwnerAndDefaultValue(*this, 3.f);
	m_oAggroCircleSizeValuePicker.SetOwnerAndDefaultValue(*this, 2.f);
	m_oNeedPlayerInputValuePicker.SetOwnerAndDefaultValue(*this, false);
}

oIMetaClass const* oCK7EntityCpntAggroTargetSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntAggroTarget>::MetaClass();
}

// Fields are read in the order in which the minors added them, and that order must stay. A field
// newer than the file is not read and keeps its constructor default: a minor 0 file gives only the
// weak slots, so the ratio stays 3.
bool oCK7EntityCpntAggroTargetSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Saving writes the complete current layout; loading takes a field only when the file's minor
	// has reached the one that introduced it.
	auto from = [&](unsigned first) { return saving || minor >= first; };
	if (!s.Serialize(m_oNbWeakMeleeSlotValuePicker, nullptr))
		return false;
	if (from(1) && !(s.Serialize(m_oNbStrongMeleeSlotValuePicker, nullptr) && s.Serialize(m_oNbRangedSlotValuePicker, nullptr) &&
					   s.Serialize(m_oAttackerPerAttackRatioValuePicker, nullptr)))
		return false;
	// Minor 1 held the ratio as an integer: it becomes a float default of
	// the same value.
	if (!saving && minor == 1)
	{
		oCEntityValueUnion& ratio = m_oAttackerPerAttackRatioValuePicker.GrabDefaultValue();
		if (ratio.GetType() == oCEntityValueUnion::Int)
		{
			// The integer is copied out before ClearValue touches the picker that holds it. A
			// stored 4 comes back as 4.0, which GetAttackerPerAttackRatio can read with GetFloat.
			float const value = float(ratio.GetInt());
			m_oAttackerPerAttackRatioValuePicker.ClearValue();
			ratio.SetValue(value);
		}
	}
	if (from(2) && !s.Serialize(m_oAggroCircleSizeValuePicker, nullptr))
		return false;
	return !from(3) || s.Serialize(m_oNeedPlayerInputValuePicker, nullptr);
}

void oCK7EntityCpntAggroTargetSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oNbWeakMeleeSlotValuePicker.OnGameRegister();
	m_oNbStrongMeleeSlotValuePicker.OnGameRegister();
	m_oNbRangedSlotValuePicker.OnGameRegister();
	m_oAttackerPerAttackRatioValuePicker.OnGameRegister();
	m_oAggroCircleSizeValuePicker.OnGameRegister();
	m_oNeedPlayerInputValuePicker.OnGameRegister();
}

// Mirrors OnGameRegister: the pickers leave first, while the base is still registered.
void oCK7EntityCpntAggroTargetSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oNbWeakMeleeSlotValuePicker.OnGameUnregister();
	m_oNbStrongMeleeSlotValuePicker.OnGameUnregister();
	m_oNbRangedSlotValuePicker.OnGameUnregister();
	m_oAttackerPerAttackRatioValuePicker.OnGameUnregister();
	m_oAggroCircleSizeValuePicker.OnGameUnregister();
	m_oNeedPlayerInputValuePicker.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// --- component: life cycle -----------------------------------------------------------------------

void oCK7EntityCpntAggroTarget::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntAggroTarget)

void oCK7EntityCpntAggroTarget::Link()
{
	oIEntityCpnt::Link();
	oCEntity& entity = GrabEntity();
	oCK7EntityCpntAggroTargetSettings const& s = Settings();
	m_oNbWeakMeleeSlotListener.Init(entity, s.m_oNbWeakMeleeSlotValuePicker);
	m_oNbStrongMeleeSlotListener.Init(entity, s.m_oNbStrongMeleeSlotValuePicker);
	m_oNbRangedSlotListener.Init(entity, s.m_oNbRangedSlotValuePicker);
	m_oAttackerPerAttackRatioListener.Init(entity, s.m_oAttackerPerAttackRatioValuePicker);
	m_oAggroCircleSizeListener.Init(entity, s.m_oAggroCircleSizeValuePicker);
	m_oNeedPlayerInputListener.Init(entity, s.m_oNeedPlayerInputValuePicker);
}

void oCK7EntityCpntAggroTarget::Unlink()
{
	m_oNbWeakMeleeSlotListener.Destroy();
	m_oNbStrongMeleeSlotListener.Destroy();
	m_oNbRangedSlotListener.Destroy();
	m_oAttackerPerAttackRatioListener.Destroy();
	m_oAggroCircleSizeListener.Destroy();
	m_oNeedPlayerInputListener.Destroy();
	oIEntityCpnt::Unlink();
}

// The context is looked up before the pre-update is connected. Having none is allowed: the
// component still updates, but offers no slots.
void oCK7EntityCpntAggroTarget::InternActivate()
{
	m_pAggroSceneContext = oK7FindAggroContext(*this);
	if (m_pAggroSceneContext)
		m_pAggroSceneContext->RegisterTarget(*this);
	ConnectToPreUpdate(c_iPreUpdatePriority);
}

// Pre-updates stop first, so none runs on a half-released target. With no context to unregister
// from, the queues are emptied here directly. The pointer is dropped last, and from then on the
// slot queries answer 0.
void oCK7EntityCpntAggroTarget::InternDeactivate()
{
	DisconnectToPreUpdate(c_iPreUpdatePriority);
	if (m_pAggroSceneContext)
		m_pAggroSceneContext->UnregisterTarget(*this);
	else
		DetachAllAttackerFromTarget();
	m_pAggroSceneContext = nullptr;
}

// Sums the horizontal parts of the unit vectors from the attackers to this entity, then turns the
// circle if one attacker is alone. The input check comes last, so attackers about to be dropped
// still count for the angle.
void oCK7EntityCpntAggroTarget::PreUpdate(oSTime const&)
{
	oCVec3 const at = GrabEntity().GetPosition();
	float sx = 0.f, sz = 0.f;
	for (oTQueue const& queue : m_aAttachedAttackers)
		for (oCK7EntityCpntAggroAttacker const* attacker : queue)
		{
			oCVec3 d = at - attacker->GrabEntity().GetPosition();
			float const length = d.GetNorm();
			// An attacker standing exactly on the target has no direction, and dividing by its
			// zero length would spoil the sum.
			if (length > 0.f)
			{
				sx += d.m_fX / length;
				sz += d.m_fZ / length;
			}
		}
	// Only a lone attacker turns the circle, so that slot 0 faces it; a
	// sum that is not a number is not above 0 and changes nothing.
	if (GetAttachedAttackerCount() == 1 && sx * sx + sz * sz > 0.f)
	{
		// The angle is measured from +z towards +x. The sum points from attacker to target, so
		// half a turn is added to look back at the attacker. With the attacker 2 m away on +x the
		// sum is (-1, 0), the angle is -pi/2, and adding pi gives pi/2, which is +x.
		float const angle = std::fabs(sz) < c_fSmallAxis ? (sx >= 0.f ? c_fHalfPi : -c_fHalfPi) : std::atan2(sx, sz);
		m_fAggroCircleAngle = angle + c_fPi;
	}
	if (GetAttachedAttackerCount() > 0 && NeedsPlayerInput() && !_PlayerHasInput())
		DetachAllAttackerFromTarget();
}

void oCK7EntityCpntAggroTarget::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	if (!IsDebugDrawRequested())
		return;
	for (oTQueue const& queue : m_aAttachedAttackers)
		for (oCK7EntityCpntAggroAttacker const* attacker : queue)
			renderer.DrawCircleXZ(attacker->GetAggroPosition(), 1.f, oCImDrawOpt(oColors::Cyan));
}

bool oCK7EntityCpntAggroTarget::_PlayerHasInput() const
{
	// Outside a game scene there is no player, so no input.
	oCK7GameScene const* scene = oK7GetScene(*this);
	return scene && scene->PlayerHasInput();
}

// --- slots ---------------------------------------------------------------------------------------

int oCK7EntityCpntAggroTarget::GetNbRemainingWeakMeleeAttackerSlot() const
{
	if (!m_pAggroSceneContext)
		return 0;
	int const w = m_oNbWeakMeleeSlotListener.GetValue().GetInt() + m_pAggroSceneContext->GetAdditionalWeakSlot();
	return std::max(0, w - int(m_aAttachedAttackers[oEK7AttackerType::Melee].GetLength()));
}

// The other side of the same clamp: with 3 weak slots and 4 Melee attached, no weak slot remains
// and 1 strong slot is in use.
int oCK7EntityCpntAggroTarget::GetNbWeakAttackerUsingStrongAttackerSlot() const
{
	if (!m_pAggroSceneContext)
		return 0;
	int const w = m_oNbWeakMeleeSlotListener.GetValue().GetInt() + m_pAggroSceneContext->GetAdditionalWeakSlot();
	return std::max(0, int(m_aAttachedAttackers[oEK7AttackerType::Melee].GetLength()) - w);
}

// Not clamped, so a negative result shows by how many the target is overfull. With 2 strong slots,
// 2 StrongMelee and one Melee spilling over from the weak slots, it is 2 - 2 - 1 = -1.
int oCK7EntityCpntAggroTarget::GetNbRemainingWeakAndStrongMeleeAttackerSlot() const
{
	if (!m_pAggroSceneContext)
		return 0;
	int const s = m_oNbStrongMeleeSlotListener.GetValue().GetInt() + m_pAggroSceneContext->GetAdditionalWeakOrStrongSlot();
	return s - int(m_aAttachedAttackers[oEK7AttackerType::StrongMelee].GetLength()) - GetNbWeakAttackerUsingStrongAttackerSlot();
}

int oCK7EntityCpntAggroTarget::GetNbRemainingRangedAttackerSlot() const
{
	if (!m_pAggroSceneContext)
		return 0;
	int const r = m_oNbRangedSlotListener.GetValue().GetInt() + m_pAggroSceneContext->GetAdditionalRangedSlot();
	return r - int(m_aAttachedAttackers[oEK7AttackerType::Ranged].GetLength());
}

// Any type other than StrongMelee and Ranged is counted as Melee. A negative strong remainder also
// eats into the weak one: with defaults, 1 Melee and 3 StrongMelee leave 2 weak and -1 strong, so
// 1 slot is free for Melee.
int oCK7EntityCpntAggroTarget::GetNbFreeSlotForAttackerType(int type) const
{
	if (!m_pAggroSceneContext || (NeedsPlayerInput() && !_PlayerHasInput()))
		return 0;
	switch (type)
	{
	case oEK7AttackerType::StrongMelee: return GetNbRemainingWeakAndStrongMeleeAttackerSlot();
	case oEK7AttackerType::Ranged: return GetNbRemainingRangedAttackerSlot();
	default: return GetNbRemainingWeakMeleeAttackerSlot() + GetNbRemainingWeakAndStrongMeleeAttackerSlot();
	}
}

// Needs the context like the other queries, although it adds none of its slots. The player's input
// plays no part here.
int oCK7EntityCpntAggroTarget::GrabNbSlotForAttackerType(int type) const
{
	if (!m_pAggroSceneContext)
		return 0;
	int const w = m_oNbWeakMeleeSlotListener.GetValue().GetInt();
	int const s = m_oNbStrongMeleeSlotListener.GetValue().GetInt();
	switch (type)
	{
	case oEK7AttackerType::StrongMelee: return s;
	case oEK7AttackerType::Ranged: return m_oNbRangedSlotListener.GetValue().GetInt();
	default: return w + s;
	}
}

// Number of attackers of this type that may hold a turn at once. Rounding up gives a partly filled
// group its own turn: 7 attackers at ratio 3 give ceil(2.33) = 3. A ratio of 0.5 with 4 attackers
// would give 8 and is held to 4.
int oCK7EntityCpntAggroTarget::ComputeMaxAttackingAttackerForType(int type) const
{
	unsigned const n = GetQueue(type).GetLength();
	float const ratio = GetAttackerPerAttackRatio();
	// A ratio not above 0 is the smallest one: every attacker holds a turn.
	// The quotient is compared before it becomes an integer, so an infinite
	// one never does.
	if (n == 0 || !(ratio > 0.f))
		return int(n);
	float const turns = std::ceil(float(n) / ratio);
	return turns < float(n) ? int(turns) : int(n);
}

float oCK7EntityCpntAggroTarget::GetAggroCircleSize() const { return m_oAggroCircleSizeListener.GetValue().GetFloat(); }

unsigned oCK7EntityCpntAggroTarget::GetAttachedAttackerCount() const
{
	unsigned count = 0;
	for (oTQueue const& queue : m_aAttachedAttackers)
		count += queue.GetLength();
	return count;
}

// --- attachment ----------------------------------------------------------------------------------

void oCK7EntityCpntAggroTarget::AttachAttackerToTarget(oCK7EntityCpntAggroAttacker& attacker)
{
	// One queue entry per attacker: a second one would outlive the
	// attacker's detachment.
	if (IsAttackerAttachedToTarget(attacker))
		return;
	if (oCK7EntityCpntAggroTarget* other = attacker.GetCurrentAggroTarget(); other && other != this)
		other->DetachAttackerFromTarget(attacker);
	GrabQueue(attacker.GetAttackerType()).AddCopy(&attacker);
	attacker.SetCurrentAggroTarget(this);
}

// Meant for the target the attacker is attached to: the attacker's link is cleared even when no
// entry is found here. The queue is chosen by the attacker's present type, so that type must not
// change while it is attached.
void oCK7EntityCpntAggroTarget::DetachAttackerFromTarget(oCK7EntityCpntAggroAttacker& attacker)
{
	oTQueue& queue = GrabQueue(attacker.GetAttackerType());
	for (unsigned i = 0; i < queue.GetLength(); ++i)
		if (queue[i] == &attacker)
		{
			queue.Remove(i);
			break;
		}
	attacker.SetCurrentAggroTarget(nullptr);
}

void oCK7EntityCpntAggroTarget::DetachAllAttackerFromTarget()
{
	// Walks backwards because each detachment removes the entry at i and shifts those behind it.
	// The length is tested again in case more than one entry went during a call.
	for (oTQueue& queue : m_aAttachedAttackers)
		for (unsigned i = queue.GetLength(); i-- > 0;)
			if (i < queue.GetLength())
				DetachAttackerFromTarget(*queue[i]);
}

bool oCK7EntityCpntAggroTarget::IsAttackerAttachedToTarget(oCK7EntityCpntAggroAttacker const& attacker) const
{
	for (oCK7EntityCpntAggroAttacker const* a : GetQueue(attacker.GetAttackerType()))
		if (a == &attacker)
			return true;
	return false;
}

// Includes the difference in height: 3 m across and 4 m up give 5.
float oCK7EntityCpntAggroTarget::ComputeDistBetweenTargetAndAttacker(oCK7EntityCpntAggroAttacker const& attacker) const
{
	return (GrabEntity().GetPosition() - attacker.GrabEntity().GetPosition()).GetNorm();
}

oCK7EntityCpntAggroTarget::oTQueue& oCK7EntityCpntAggroTarget::GrabQueue(int type)
{
	if (type < 0 || type >= int(c_uTypeCount))
	{
		// The caller gets a writable queue, so the spare one is emptied at each such request.
		m_aNoQueue.Clear();
		return m_aNoQueue;
	}
	return m_aAttachedAttackers[type];
}

oCK7EntityCpntAggroTarget::oTQueue const& oCK7EntityCpntAggroTarget::GetQueue(int type) const
{
	return type < 0 || type >= int(c_uTypeCount) ? m_aNoQueue : m_aAttachedAttackers[type];
}

float& oCK7EntityCpntAggroTarget::GrabAttackTimer(int type)
{
	if (type < 0 || type >= int(c_uTypeCount))
	{
		// Reset for the same reason: a value written through an earlier out-of-range request must
		// not be read back.
		m_fNoTimer = 0.f;
		return m_fNoTimer;
	}
	return m_afAttackTimer[type];
}

float oCK7EntityCpntAggroTarget::GetAttackTimer(int type) const
{
	return type < 0 || type >= int(c_uTypeCount) ? 0.f : m_afAttackTimer[type];
}
