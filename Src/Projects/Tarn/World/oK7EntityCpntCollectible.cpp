/*
 * Runs a pickup from load to collection. The settings hold what designers choose and read older
 * stored layouts field by field; the record holds one taken flag; the component ties both to the
 * scene. Link and InternActivate join the scene's lists and restore the flag, then PreUpdate moves
 * the object, looks for a hero in reach and ends in _Pickup or expiry. Both of those, like
 * ForcePickupBadge, finish in _SetCollected, which sets m_bCollected and so stops later updates.
 * Registration flags remember what was joined, so that teardown undoes just that.
 */
#include "Tarn/World/oK7EntityCpntCollectible.h"

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"

#include <cmath>
#include <cstdlib>

namespace
{
	// Indexed by EType, so the order must follow the enum: Coin is 4 and stands fifth here.
	char const* const c_aszTypes[] = {"Badge", "Health", "Energy", "Potion", "Coin", "Dice", "Bone"};

	// A quaternion holds half the angle: a quarter turn of 1.5708 rad gives sine and cosine of
	// 0.7854, about 0.707 each.
	oCQuaternion TurnAboutY(float angle) { return oCQuaternion(0.f, std::sin(angle * 0.5f), 0.f, std::cos(angle * 0.5f)); }

	// A stored int that must lie in [0, count): reported and refused outside.
	bool SerializeRanged(oISerializer& s, int& value, int count, char const* what)
	{
		// A failed read returns before the range test, so a stream error is not reported as a bad
		// value.
		if (!s.Serialize(value, nullptr))
			return false;
		// Saving skips the range test. On loading with count 7, a stored 6 passes while 7 or -1 is
		// reported and makes the whole Serialize fail.
		if (s.IsSaving() || (value >= 0 && value < count))
			return true;
		oReportError("Collectible", "stored %s %d is not one of 0 to %d: the collectible is refused", what, value, count - 1);
		return false;
	}
} // namespace

oCTStr<char> oSK7CollectibleType::GetLabel(unsigned value) { return _oK7Label(c_aszTypes, Count, value); }

// --- record ----------------------------------------------------------------------------------

void oCK7EntityCpntCollectiblePersistentData::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Collectible Persistent Data"));
}
oREGISTER_CLASS(oCK7EntityCpntCollectiblePersistentData)

bool oCK7EntityCpntCollectiblePersistentData::Serialize(oISerializer& s)
{
	// The base's fields come first in the stream; swapping the two calls would misread existing
	// saves.
	return oCEntityCpntPersistentData::Serialize(s) && s.Serialize(m_bCollected, nullptr);
}

// --- settings --------------------------------------------------------------------------------

void oCK7EntityCpntCollectibleSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Collectible"));
}
oREGISTER_CLASS(oCK7EntityCpntCollectibleSettings)

oCK7EntityCpntCollectibleSettings::oCK7EntityCpntCollectibleSettings()
{
	m_oFeedbackCpnt.SetOwner(*this);
	m_oLifeTimeValuePicker.SetOwnerAndDefaultValue(*this, true);
	m_oFallValuePicker.SetOwnerAndDefaultValue(*this, false);
	m_oStopOnLandingValuePicker.SetOwnerAndDefaultValue(*this, false);
}

oIMetaClass const* oCK7EntityCpntCollectibleSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntCollectible>::MetaClass(); }

bool oCK7EntityCpntCollectibleSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Saving writes the newest layout, loading follows the minor version the file was stored with.
	// Fields newer than the file are not read and keep their defaults from the class.
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	auto since = [minor](unsigned n) { return minor >= n; };
	// Pickers of old files, read and dropped.
	auto dropPicker = [&s, saving, minor](unsigned from) {
		// The pickers exist in files from minor `from` up to 14. With from 5, a minor 7 file has
		// one to skip, while minor 4 and minor 15 files have none. Without the dummy read, the
		// fields behind it would be read from the wrong place.
		if (saving || minor < from || minor > 14)
			return true;
		oCEntityCpntPicker dropped;
		return s.Serialize(dropped, nullptr);
	};
	// From here on the order of the calls is the stored layout. A new field needs a higher
	// c_uMinor and its own since test at the end; moving a line breaks the reading of existing
	// files.
	if (since(1) && !SerializeRanged(s, m_eType, oSK7CollectibleType::Count, "type"))
		return false;
	if (!dropPicker(2))
		return false;
	if (since(3) && (!s.Serialize(m_iBadgeCount, nullptr) || !s.Serialize(m_iHealthAmount, nullptr)))
		return false;
	if (since(4) && !s.Serialize(m_iEnergyAmount, nullptr))
		return false;
	if (!dropPicker(5))
		return false;
	if (since(5) && (!s.Serialize(m_bAttractable, nullptr) || !s.Serialize(m_fAttractSpeed, nullptr)))
		return false;
	if (since(6) && !s.Serialize(m_fLifeTime, nullptr))
		return false;
	if (since(7) && !s.Serialize(m_oLifeTimeValuePicker, nullptr))
		return false;
	if (since(8) && (!s.Serialize(m_oFallValuePicker, nullptr) || !s.Serialize(m_fGravity, nullptr)))
		return false;
	if (since(9) && !s.Serialize(m_oStopOnLandingValuePicker, nullptr))
		return false;
	if (since(10) && !s.Serialize(m_bAttractedByStone, nullptr))
		return false;
	if (since(11) && !m_oGroundFilter.Serialize(s, nullptr))
		return false;
	if (since(12) && !s.Serialize(m_fSpinSpeed, nullptr))
		return false;
	if (since(13) && !s.Serialize(m_oFeedbackCpnt, nullptr))
		return false;
	if (since(14) && !s.Serialize(m_iPotionPortions, nullptr))
		return false;
	// A minor 14 file stops giving data here: it has read both dropped pickers and the potion
	// portions, and the attraction height and range stay at 0.5 and 5.
	if (since(15) && (!s.Serialize(m_fAttractHeight, nullptr) || !s.Serialize(m_fAttractRange, nullptr)))
		return false;
	if (since(16) && !s.Serialize(m_bTargetGorvaldOnStart, nullptr))
		return false;
	if (since(17) && !s.Serialize(m_bSaved, nullptr))
		return false;
	if (since(18) && (!SerializeRanged(s, m_eChapter, oSK7LevelSettingsItems::Count, "chapter") || !s.Serialize(m_fDogCircleRadius, nullptr)))
		return false;
	// A file older than minor 19 is complete without this field, so its absence counts as success.
	return !since(19) || s.Serialize(m_fDogTrackRange, nullptr);
}

void oCK7EntityCpntCollectibleSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oFeedbackCpnt.OnGameRegister();
	m_oLifeTimeValuePicker.OnGameRegister();
	m_oFallValuePicker.OnGameRegister();
	m_oStopOnLandingValuePicker.OnGameRegister();
}

// Undoes OnGameRegister in reverse order, the base last.
void oCK7EntityCpntCollectibleSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oStopOnLandingValuePicker.OnGameUnregister();
	m_oFallValuePicker.OnGameUnregister();
	m_oLifeTimeValuePicker.OnGameUnregister();
	m_oFeedbackCpnt.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

oCEntityCpntPersistentData* oCK7EntityCpntCollectibleSettings::NewPersistentData() const
{
	return oCTRegisterClass<oCK7EntityCpntCollectiblePersistentData>::MetaClass()->CreateObjectPtrT<oCK7EntityCpntCollectiblePersistentData>();
}

void oCK7EntityCpntCollectibleSettings::InitPersistentData(oCEntityCpntPersistentData& record) const
{
	oIEntityCpntSettings::InitPersistentData(record);
	// The record arrives as the base type, so its class is checked before the cast; a record of
	// another class keeps what the base set.
	if (record.GetMetaClass()->IsKindOf(*oCTRegisterClass<oCK7EntityCpntCollectiblePersistentData>::MetaClass()))
		static_cast<oCK7EntityCpntCollectiblePersistentData&>(record).m_bCollected = false;
}

// --- component -------------------------------------------------------------------------------

void oCK7EntityCpntCollectible::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntCollectible)

oCK7EntityCpntCollectiblePersistentData* oCK7EntityCpntCollectible::_Record() const
{
	// Gives null both for no record and for a record of another class. Callers must test it, as a
	// collectible works without one.
	oCEntityCpntPersistentData* record = GetPersistentData();
	return record && record->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCK7EntityCpntCollectiblePersistentData>::MetaClass())
			   ? static_cast<oCK7EntityCpntCollectiblePersistentData*>(record)
			   : nullptr;
}

void oCK7EntityCpntCollectible::Link()
{
	oIEntityCpnt::Link();
	oCK7EntityCpntCollectibleSettings const& settings = Settings();
	m_pFeedbackCpnt = settings.m_oFeedbackCpnt.GetCpnt(GrabEntity());
	m_oLifeTimeListener.Init(GrabEntity(), settings.m_oLifeTimeValuePicker);
	m_oFallListener.Init(GrabEntity(), settings.m_oFallValuePicker);
	m_oStopOnLandingListener.Init(GrabEntity(), settings.m_oStopOnLandingValuePicker);
	// Registration needs a started scene. The flag remembers whether it took place, since Unlink
	// and _SetCollected may both come to unregister and just the first may do so.
	if (oCK7GameScene* scene = oK7GetScene(*this); scene && scene->IsStarted())
	{
		scene->RegisterCollectible(GrabEntity(), unsigned(settings.m_eType));
		m_bRegistered = true;
	}
	// Spreads the ground rays over the frames: the first twelve linked collectibles get slots 0 to
	// 9, then 0 and 1 again.
	m_uFrameSlot = s_uCollectibleCount % c_uProbePeriod;
	++s_uCollectibleCount;
}

void oCK7EntityCpntCollectible::Unlink()
{
	if (oCK7GameScene* scene = oK7GetScene(*this); scene && m_bRegistered)
		scene->UnregisterCollectible(GrabEntity(), unsigned(Settings().m_eType));
	m_bRegistered = false;
	// Takes the handler off the hero's destroyed signal; left there, it would call into an
	// unlinked component.
	_DropTarget();
	m_pFeedbackCpnt = nullptr;
	m_oLifeTimeListener.Destroy();
	m_oFallListener.Destroy();
	m_oStopOnLandingListener.Destroy();
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCK7EntityCpntCollectible::GrabValueSignal(int id)
{
	return id == c_iTargetSignalId ? &m_oTargetSignal : oIEntityCpnt::GrabValueSignal(id);
}

// Writes height on a hit and leaves it alone on a miss. Callers pass m_fGroundHeight itself, so a
// miss keeps the last known ground.
bool oCK7EntityCpntCollectible::_ProbeGround(oCVec3 const& from, oCVec3 const& to, float& height) const
{
	oCK7GameScene* scene = oK7GetScene(*this);
	oCPhysicFilter const& filter = Settings().m_oGroundFilter;
	oCVec3 hit(0.f, 0.f, 0.f);
	if (!scene || !oK7PhysicsUtils::QuickRayCast(*scene, from, to, oCPhysicRaycastFilter(filter.GetMask(), 0, filter.GetGroup()), &hit, nullptr))
		return false;
	height = hit.m_fY;
	return true;
}

void oCK7EntityCpntCollectible::InternActivate()
{
	ConnectToPreUpdate(c_iPrePriority);
	oCK7GameScene* scene = oK7GetScene(*this);
	oCK7EntityCpntCollectibleSettings const& settings = Settings();
	if (oCK7EntityCpntCollectiblePersistentData const* record = _Record())
	{
		// Treasures are counted by the scene whether taken or not, so this runs before the taken
		// flag is acted on. m_bLoadedRegistered makes InternDeactivate take the count back.
		if (_IsTreasure() && scene)
		{
			m_bLoadedCollected = record->m_bCollected;
			scene->RegisterLoadedCollectible(oSK7CollectibleTypeIds::ProgressionKind(settings.m_eType), m_bLoadedCollected);
			m_bLoadedRegistered = true;
		}
		// False leaves the record and the chapter count alone, as both already hold this
		// collection from the earlier pickup. The feedback restarts and the scene's list is still
		// left.
		m_bCollected = record->m_bCollected;
		if (m_bCollected)
			_SetCollected(false);
	}
	oCVec3 const p = GrabEntity().GetPosition();
	// If nothing is hit, the ground height stays at the lowest float, which step 6 of PreUpdate
	// reads as ground far below.
	_ProbeGround(p + oCVec3(0.f, c_fStartProbeAbove, 0.f), p - oCVec3(0.f, c_fStartProbeBelow, 0.f), m_fGroundHeight);
	// A random start angle in steps of a thousandth of a turn, so neighbours do not spin in step:
	// a remainder of 250 gives 1.5708 rad, a quarter turn.
	float const angle = float(std::rand() % 1000) * 0.001f * 6.2831853f;
	GrabEntity().SetOrientation(TurnAboutY(angle) * GrabEntity().GetOrientation());
	GrabEntity().m_oNamedEventSignal.Add(this, &oCK7EntityCpntCollectible::_OnNamedEvent);
	m_bNamedEvents = true;
	// Sets the target directly, without the range and validity tests of SetTargetIfValid. An
	// attractable collectible other than a badge still drops a hero no player drives at its next
	// update.
	if (scene && scene->IsStarted() && settings.m_bTargetGorvaldOnStart && scene->GrabGorvald().m_pEntity && scene->GrabGorvald().m_pController)
		_SetTarget(*scene->GrabGorvald().m_pController);
}

void oCK7EntityCpntCollectible::InternDeactivate()
{
	_DropTarget();
	DisconnectToPreUpdate(c_iPrePriority);
	if (m_bNamedEvents)
		GrabEntity().m_oNamedEventSignal.Remove(this, &oCK7EntityCpntCollectible::_OnNamedEvent);
	m_bNamedEvents = false;
	if (m_bLoadedRegistered)
	{
		// The record is read afresh, so a treasure taken and saved since activation is given back
		// as collected, although m_bLoadedCollected still says otherwise.
		oCK7EntityCpntCollectiblePersistentData const* record = _Record();
		if (oCK7GameScene* scene = oK7GetScene(*this))
			scene->UnregisterLoadedCollectible(oSK7CollectibleTypeIds::ProgressionKind(Settings().m_eType), record && record->m_bCollected);
	}
	m_bLoadedRegistered = false;
}

// The zone is an upright cylinder around the collectible. With range 5 and height 0.5, a hero 3 m
// and 4 m away on the two flat axes is just inside (25 <= 25), but one 0.6 m higher is out.
bool oCK7EntityCpntCollectible::_IsPointInAttractRange(oCVec3 const& point) const
{
	oCK7EntityCpntCollectibleSettings const& settings = Settings();
	if (!settings.m_bAttractable)
		return false;
	oCVec3 const p = GrabEntity().GetPosition();
	float const dx = point.m_fX - p.m_fX, dz = point.m_fZ - p.m_fZ;
	return dx * dx + dz * dz <= settings.m_fAttractRange * settings.m_fAttractRange && std::fabs(point.m_fY - p.m_fY) <= settings.m_fAttractHeight;
}

bool oCK7EntityCpntCollectible::_IsWithinReach(oCVec3 const& point) const
{
	oCVec3 const d = point - GrabEntity().GetPosition();
	// The per-axis tests reject far points early; the sphere decides the rest. An offset of 0.3 on
	// both X and Z passes each axis but fails the sphere, as 0.18 is more than 0.16.
	return std::fabs(d.m_fX) <= c_fPickupReach && std::fabs(d.m_fY) <= c_fPickupReach && std::fabs(d.m_fZ) <= c_fPickupReach &&
		   d.GetSquareNorm() <= c_fPickupReach * c_fPickupReach;
}

bool oCK7EntityCpntCollectible::IsTargetValid(oCK7EntityCpntHeroController const* hero) const
{
	return hero && (hero->m_bPlayerMachineActive || Settings().m_eType == oSK7CollectibleType::Badge);
}

bool oCK7EntityCpntCollectible::SetTargetIfValid(oCK7EntityCpntHeroController* hero, bool forced)
{
	if (hero && forced)
	{
		// Dropping first matters when the hero is already the target: _SetTarget would otherwise
		// return early and the target signal would not be sent again.
		_DropTarget();
		_SetTarget(*hero);
		return true;
	}
	if (!hero || m_pTarget || !IsTargetValid(hero) || !hero->GetEntity() || !_IsPointInAttractRange(hero->GetEntity()->GetPosition()))
		return false;
	_SetTarget(*hero);
	return true;
}

void oCK7EntityCpntCollectible::_SetTarget(oCK7EntityCpntHeroController& hero)
{
	// Setting the same hero again sends no signal and adds no second destroyed handler.
	if (m_pTarget == &hero)
		return;
	_DropTarget();
	m_pTarget = &hero;
	m_pTargetEntity = hero.GetEntity();
	if (m_pTargetEntity)
		m_pTargetEntity->m_oDestroyedSignal.Add(this, &oCK7EntityCpntCollectible::_OnTargetDestroyed);
	m_oTargetSignal.Call(oCEntityValueUnion(hero.IsGorvald()));
}

void oCK7EntityCpntCollectible::_DropTarget()
{
	// Works with no target too, so callers need not test. The entity is kept apart from the
	// controller because the handler must come off the very entity it was put on.
	if (m_pTargetEntity)
		m_pTargetEntity->m_oDestroyedSignal.Remove(this, &oCK7EntityCpntCollectible::_OnTargetDestroyed);
	m_pTargetEntity = nullptr;
	m_pTarget = nullptr;
}

void oCK7EntityCpntCollectible::_OnTargetDestroyed(oCEntity&) { _DropTarget(); }

void oCK7EntityCpntCollectible::_OnNamedEvent(oCGameNamedEvent const& event)
{
	if (!event.GetName().Equals(oCTStrLiteral<char>("ATTRACTED_BY_GORVALD")))
		return;
	// Forced, so the event pulls the collectible from beyond its attraction range and away from
	// another hero.
	if (oCK7GameScene* scene = oK7GetScene(*this); scene && scene->GrabGorvald().m_pController)
		SetTargetIfValid(scene->GrabGorvald().m_pController, true);
}

void oCK7EntityCpntCollectible::PreUpdate(oSTime const& time)
{
	// A taken collectible stays in the update list but does nothing more: no spin, no fall, no
	// second reward.
	if (m_bCollected)
		return;
	oCK7EntityCpntCollectibleSettings const& settings = Settings();
	oCEntity& entity = GrabEntity();
	float const dt = time.m_fDelta;
	oCK7GameScene* scene = oK7GetScene(*this);
	// 1-2. Spin, and the frame's slot.
	entity.SetOrientation(TurnAboutY(settings.m_fSpinSpeed * dt) * entity.GetOrientation());
	++m_uFrameSlot;
	// 3. Attraction towards the target.
	if (settings.m_bAttractable && m_pTarget)
	{
		// Control can pass from player to computer while the collectible is on its way; then
		// anything but a badge lets go and may be given a target again later.
		if (!m_pTarget->m_bPlayerMachineActive && settings.m_eType != oSK7CollectibleType::Badge)
			_DropTarget();
		else if (oCEntity const* hero = m_pTarget->GetEntity())
		{
			oCVec3 d = hero->GetPosition() - entity.GetPosition();
			// Almost on the hero the offset stays unnormalized: dividing by a length near zero
			// would blow up, while the tiny offset gives a negligible step.
			if (d.GetSquareNorm() > c_fVecNormalizeSqEpsilon)
				d.Normalize();
			entity.MoveTo(entity.GetPosition() + d * (dt * settings.m_fAttractSpeed));
		}
	}
	// 4. Pickup.
	if (m_pTarget)
	{
		// With a target set, no other hero can take the collectible. An attractable one without a
		// target is not picked up by touch at all, as the branch below excludes it.
		if (m_pTarget->GetEntity() && _IsWithinReach(m_pTarget->GetEntity()->GetPosition()))
			_Pickup();
	}
	else if (!settings.m_bAttractable && scene && scene->IsStarted())
		for (oSK7HeroSlot* slot : {&scene->GrabBrannic(), &scene->GrabGorvald()})
		{
			// The two heroes are tried in a fixed order and the loop ends at the first in reach,
			// so two heroes on the spot do not both get the reward.
			oCK7EntityCpntHeroController* hero = slot->m_pController;
			if (!slot->m_pEntity || !hero || !IsTargetValid(hero) || !_IsWithinReach(slot->m_pEntity->GetPosition()))
				continue;
			// The target is set before the pickup because health and energy are paid to m_pTarget.
			// If _Pickup declines as the HUD is not built, the target stays and the branch above
			// tries again next frame.
			_SetTarget(*hero);
			_Pickup();
			break;
		}
	if (m_bCollected)
		return;
	// 5. Life time.
	if (m_oLifeTimeListener.GetValue().GetBool())
	{
		// Time adds up while the value is true; when it turns false the timer pauses and keeps
		// what it has.
		m_fLifeTimer += dt;
		if (m_fLifeTimer >= settings.m_fLifeTime)
		{
			_SetCollected(true);
			return;
		}
	}
	// 6. Fall: a collectible whose ground was never found keeps falling.
	if (m_bFalling && m_oFallListener.GetValue().GetBool())
	{
		oCVec3 p = entity.GetPosition();
		if (m_uFrameSlot % c_uProbePeriod == 0)
		{
			++m_uFallProbes;
			// The ray starts above both the collectible and the known ground, so one that has sunk
			// still finds the surface: at height 1 with ground at 3 it runs from 5 down to -5.
			oCVec3 const from(p.m_fX, std::fmax(p.m_fY, m_fGroundHeight) + c_fFallProbeAbove, p.m_fZ);
			_ProbeGround(from, from - oCVec3(0.f, c_fFallProbeLength, 0.f), m_fGroundHeight);
		}
		if (p.m_fY > m_fGroundHeight)
		{
			// Speed is raised before the position moves: from rest, at 9.81 m/s² and a step of 0.1
			// s, the speed becomes 0.981 and the drop is 0.0981 m.
			m_fFallSpeed += settings.m_fGravity * dt;
			p.m_fY -= m_fFallSpeed * dt;
			entity.MoveTo(p);
		}
		// Tests the height just moved to, so an overshoot is set back on the ground in the same
		// frame. Unless the stop value is true, falling stays on and the collectible follows when
		// a later probe finds lower ground.
		if (p.m_fY < m_fGroundHeight)
		{
			m_fFallSpeed = 0.f;
			entity.MoveTo(oCVec3(p.m_fX, m_fGroundHeight, p.m_fZ));
			if (m_oStopOnLandingListener.GetValue().GetBool())
				m_bFalling = false;
		}
	}
	// 7.
	if (m_uFrameSlot > c_uProbePeriod - 1)
		m_uFrameSlot = 0;
}

void oCK7EntityCpntCollectible::_Pickup()
{
	oCK7GameScene* scene = oK7GetScene(*this);
	// Nothing is paid and nothing marked as taken until the scene runs and has its HUD, so the
	// collectible stays available.
	if (!scene || !scene->IsStarted() || !scene->IsHudBuilt())
		return;
	oCK7EntityCpntCollectibleSettings const& settings = Settings();
	switch (settings.m_eType)
	{
	case oSK7CollectibleType::Badge:
		scene->AddBadges(settings.m_iBadgeCount);
		break;
	case oSK7CollectibleType::Health:
		if (m_pTarget)
		{
			m_pTarget->Heal(float(settings.m_iHealthAmount));
			// Health is read after healing and held at zero or more, as converting a negative
			// float to unsigned is undefined in C++.
			scene->GrabHud().SetPlayerHealth(m_pTarget->m_bHasFirstPad, unsigned(std::fmax(0.f, m_pTarget->GetCurrentHealth())), true);
		}
		break;
	case oSK7CollectibleType::Energy:
		if (m_pTarget)
			m_pTarget->_ComboIncrementGauge(float(settings.m_iEnergyAmount));
		break;
	case oSK7CollectibleType::Potion:
		// Portions go to this hero whoever touched the potion; without his controller the potion
		// is still used up.
		if (oCK7EntityCpntHeroController* brannic = scene->GrabBrannic().m_pController)
			brannic->IncrementPotionPortion(settings.m_iPotionPortions);
		break;
	// Treasures pay nothing here; their chapter count is raised in _SetCollected.
	default:
		break;
	}
	if (settings.m_eType != oSK7CollectibleType::Badge)
		for (oSK7HeroSlot* slot : {&scene->GrabBrannic(), &scene->GrabGorvald()})
			if (slot->m_pController)
				slot->m_pController->VibrateController(0.18f, 0.25f, 2, false, oCVec3(0.f, 0.f, 0.f), 20.f);
	_SetCollected(true);
}

void oCK7EntityCpntCollectible::ForcePickupBadge()
{
	if (Settings().m_eType != oSK7CollectibleType::Badge || m_bCollected)
		return;
	// Needs no target and no HUD, unlike _Pickup. Without a scene no badges are paid, yet the
	// collectible still counts as taken.
	if (oCK7GameScene* scene = oK7GetScene(*this))
		scene->AddBadges(Settings().m_iBadgeCount);
	_SetCollected(true);
}

void oCK7EntityCpntCollectible::_SetCollected(bool record)
{
	// Deactivating first makes the feedback start over even if it is already running.
	SafeDeactivateCpnt(m_pFeedbackCpnt);
	SafeActivateCpnt(m_pFeedbackCpnt);
	m_bCollected = true;
	oCK7GameScene* scene = oK7GetScene(*this);
	if (scene && m_bRegistered)
		scene->UnregisterCollectible(GrabEntity(), unsigned(Settings().m_eType));
	m_bRegistered = false;
	oCK7EntityCpntCollectiblePersistentData* saved = _Record();
	// The record and the progression change together or not at all: both need the record argument,
	// the saved setting and a record of the right class.
	if (!record || !Settings().m_bSaved || !saved)
		return;
	saved->m_bCollected = true;
	// Dice (5) placed in chapter 5 are counted as kind 1 of chapter 3.
	if (_IsTreasure() && scene)
		scene->SetCollectibleCollected(oSK7CollectibleTypeIds::ProgressionKind(Settings().m_eType), oSK7CollectibleTypeIds::CountedChapter(Settings().m_eChapter));
}
