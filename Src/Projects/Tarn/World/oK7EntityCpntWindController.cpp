/*
 * Blows the entities touching a collision volume along the wind entity's own forward axis. Link
 * binds the value listeners and finds the picked components; each pre-update then processes the
 * collisions, gathers what was touched, drops what stands behind level geometry and pushes the
 * rest. A physics volume's body takes an impulse, while a character is displaced directly. The
 * volume's box does not limit the push: it gives the start of the shelter ray and the extent of
 * the debug arrows. An optional component is switched according to whether a hero was reached.
 */
#include "Tarn/World/oK7EntityCpntWindController.h"

#include <cmath>

#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/Body/oEntityCpntPhysicVolume.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Geometry/oImRenderer.h"
#include "Physics/oPhysicObject.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaCategory.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"

namespace
{
	// Level geometry (groups 1 and 2) shelters.
	oCPhysicRaycastFilter const c_oWindShelterFilter(3, 0, 65535);
} // namespace

// --- settings -------------------------------------------------------------------------------

void oCK7EntityCpntWindControllerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Wind"));
	meta.SetIcon(oIcons::K7Game);
	oCMetaClassCategory::Set(meta, oCMetaClassCategory(oCTStrLiteral<char>("Tarn Controller"), oIcons::K7Game));
}
oREGISTER_CLASS(oCK7EntityCpntWindControllerSettings)

oCK7EntityCpntWindControllerSettings::oCK7EntityCpntWindControllerSettings()
{
	m_oStrengthValuePicker.SetOwnerAndDefaultValue(*this, 2.f);
	m_oMinStrengthValuePicker.SetOwnerAndDefaultValue(*this, 0.1f);
	m_oPartnerFactorValuePicker.SetOwnerAndDefaultValue(*this, 0.1f);
	m_oCollisionVolumeCpnt.SetOwner(*this);
	m_oCollisionVolumeCpnt.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntCollisionVolumeSettings>::MetaClass(), false);
	m_oPushingHeroCpnt.SetOwner(*this);
}

oIMetaClass const* oCK7EntityCpntWindControllerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntWindController>::MetaClass();
}

bool oCK7EntityCpntWindControllerSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor > c_uMinor)
		return false; // fields of a later minor are not known here
	// Strength and volume are in every minor. Data of minor 1 adds the pushing-hero component and
	// stops, so the minimum strength and the partner factor both keep the constructor's 0.1.
	if (!s.Serialize(m_oStrengthValuePicker, nullptr) || !s.Serialize(m_oCollisionVolumeCpnt, nullptr))
		return false;
	if (minor >= 1 && !s.Serialize(m_oPushingHeroCpnt, nullptr))
		return false;
	if (minor >= 2 && !s.Serialize(m_oMinStrengthValuePicker, nullptr))
		return false;
	return minor < 3 || s.Serialize(m_oPartnerFactorValuePicker, nullptr);
}

void oCK7EntityCpntWindControllerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	for (oCEntityCpntValuePicker* p : {&m_oStrengthValuePicker, &m_oMinStrengthValuePicker, &m_oPartnerFactorValuePicker})
		p->OnGameRegister();
	m_oCollisionVolumeCpnt.OnGameRegister();
	m_oPushingHeroCpnt.OnGameRegister();
}

void oCK7EntityCpntWindControllerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oCollisionVolumeCpnt.OnGameUnregister();
	m_oPushingHeroCpnt.OnGameUnregister();
	for (oCEntityCpntValuePicker* p : {&m_oStrengthValuePicker, &m_oMinStrengthValuePicker, &m_oPartnerFactorValuePicker})
		p->OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// --- component ------------------------------------------------------------------------------

void oCK7EntityCpntWindController::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCK7EntityCpntWindController)

void oCK7EntityCpntWindController::Link()
{
	oIEntityCpnt::Link();
	oCEntity& entity = GrabEntity();
	oCK7EntityCpntWindControllerSettings const& s = Settings();
	m_oStrengthListener.Init(entity, s.m_oStrengthValuePicker);
	m_oMinStrengthListener.Init(entity, s.m_oMinStrengthValuePicker);
	m_oPartnerFactorListener.Init(entity, s.m_oPartnerFactorValuePicker);
	m_pCollisionVolume = static_cast<oCEntityCpntCollisionVolume*>(
		s.m_oCollisionVolumeCpnt.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntCollisionVolume>::MetaClass()));
	m_pPushingHeroCpnt = s.m_oPushingHeroCpnt.GetCpnt(entity);
}

void oCK7EntityCpntWindController::Unlink()
{
	for (oCEntityCpntValueListener* l : {&m_oStrengthListener, &m_oMinStrengthListener, &m_oPartnerFactorListener})
		l->Destroy();
	m_pCollisionVolume = nullptr;
	m_pPushingHeroCpnt = nullptr;
	oIEntityCpnt::Unlink();
}

void oCK7EntityCpntWindController::InternActivate()
{
	oIEntityCpnt::InternActivate();
	ConnectToPreUpdate(c_iPrePriority);
}

void oCK7EntityCpntWindController::InternDeactivate()
{
	DisconnectToPreUpdate(c_iPrePriority);
	oIEntityCpnt::InternDeactivate();
}

oCBox3 oCK7EntityCpntWindController::ComputeLocalBox() const
{
	oCBox3 box;
	// An empty box at the origin is the answer when there is no active ghost box. The shelter ray
	// then starts level with the wind entity itself, and the debug arrows shrink to a point.
	box.m_v3Min = box.m_v3Max = oCVec3(0.f, 0.f, 0.f);
	if (!m_pCollisionVolume || !m_pCollisionVolume->IsActivated())
		return box;
	oIRigidObject const* object = m_pCollisionVolume->GetPhysicObject();
	// This kind check is what makes the static_cast below valid; volumes of other shapes give the
	// empty box.
	if (!object || object->GetKind() != oSPhysicObjectKind::GhostBox)
		return box;
	// The box is centred on the entity's origin: a half extent of (2, 1, 5) spans (-2, -1, -5) to
	// (2, 1, 5).
	oCVec3 const half = static_cast<oIGhostBox const*>(object)->GetHalfExtent();
	box.m_v3Min = half * -1.f;
	box.m_v3Max = half;
	return box;
}

oCVec3 oCK7EntityCpntWindController::ComputeDirection() const { return GetEntity() ? GetEntity()->GetOrientation().ComputeAt() : oCVec3(0.f, 0.f, 1.f); }

bool oCK7EntityCpntWindController::_IsSheltered(oCVec3 const& position, oCBox3 const& box) const
{
	oCK7GameScene* scene = oK7GetScene(*this);
	// Without a scene no ray can be cast, and everything counts as exposed.
	if (!scene)
		return false;
	oCEntity const& self = *GetEntity();
	oCMatrix4 placement = oCMatrix4::Identity;
	// The scale stays at one so that the matrix holds only a rotation and a translation, as the
	// orthonormal inverse below requires.
	placement.SetPlacement(self.GetOrientation(), oCVec3(1.f, 1.f, 1.f), self.GetPosition());
	oCVec3 local = placement.OrthoNormInvTransformPoint(position);
	// Only Z changes, so the ray runs parallel to the wind. With a box from -5 to 5 in Z, a target
	// at local (1, 0, 2) is tested from (1, 0, -5), over 7 units.
	local.m_fZ = box.m_v3Min.m_fZ; // onto the upwind face
	// Both ends are raised by the same world-space amount, which keeps the ray's direction.
	oCVec3 const lift(0.f, c_fShelterRayLift, 0.f);
	oCVec3 const from = placement.TransformPoint(local) + lift;
	return oK7PhysicsUtils::QuickRayCast(*scene, from, position + lift, c_oWindShelterFilter, nullptr, nullptr);
}

void oCK7EntityCpntWindController::PreUpdate(oSTime const& time)
{
	// The strength must be strictly above the minimum: 0.1 against 0.1 blows nothing. An infinite
	// strength would pass that comparison, hence the separate finite test.
	float const dt = time.m_fDelta;
	float const strength = m_oStrengthListener.GetValue().GetFloat();
	// A NaN strength or minimum fails the comparison: no wind.
	if (!m_pCollisionVolume || !m_pCollisionVolume->IsActivated() || !(strength > m_oMinStrengthListener.GetValue().GetFloat()) ||
		!std::isfinite(strength))
		return;
	// Processed before Gather reads the volume, so that the loop works on this frame's contacts.
	m_pCollisionVolume->ProcessCollisions();
	// Once per touched component: an entity touching at several points is
	// blown once a frame.
	m_oTouched.Gather(*m_pCollisionVolume);
	oCEntity& self = GrabEntity();
	oCVec3 const direction = ComputeDirection();
	oCBox3 const box = ComputeLocalBox();
	float const partner = m_oPartnerFactorListener.GetValue().GetFloat();
	bool pushingHero = false;
	for (oIEntityCpnt* touched : m_oTouched)
	{
		oCEntity* entity = touched->GetEntity();
		// Shelter is tested at the entity's position only, so an entity is either fully blown or
		// not at all. A sheltered hero does not count as pushed either.
		if (!entity || entity == &self || _IsSheltered(entity->GetPosition(), box))
			continue;
		auto* hero = static_cast<oCK7EntityCpntHeroController*>(
			entity->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntHeroController>::MetaClass(), oCHashId(), false));
		// The physics volume takes precedence: an entity that has one is never displaced by the
		// branch below, even when its body is null, and the partner factor does not apply to it.
		if (auto* volume = static_cast<oCEntityCpntPhysicVolume*>(
				entity->FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntPhysicVolume>::MetaClass(), oCHashId(), false)))
		{
			// Scaling by the frame time makes the impulses add up to the strength over one second,
			// whatever the frame rate.
			if (oIDynamicBody* body = volume->GetBody())
				body->ApplyCentralImpulse(direction * (strength * dt));
		}
		else if (entity->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntPhysic>::MetaClass(), oCHashId(), false))
		{
			float factor = 1.f;
			if (hero)
			{
				// Characters that are not heroes keep the full factor, as does a hero driven by a
				// player; only a computer-driven hero is scaled.
				factor = hero->IsPlayerDriven() ? 1.f : partner;
				// A strength of zero can get this far when the minimum is negative; the controller
				// then stays still.
				if (strength != 0.f)
					hero->VibrateController(0.2f, 0.1f, 2, false, oCVec3(0.f, 0.f, 0.f), 20.f);
			}
			// Here the strength is a speed. With strength 2 and a frame of 0.02 s, a player's hero
			// moves 0.04 units and a partner at factor 0.1 moves 0.004. A factor that is not
			// finite leaves that partner in place without affecting the others.
			if (std::isfinite(factor))
				entity->MoveTo(entity->GetPosition() + direction * (strength * dt * factor));
		}
		// One exposed hero is enough, whichever branch handled it.
		pushingHero = pushingHero || hero;
	}
	_SetIsPushingHero(pushingHero);
}

void oCK7EntityCpntWindController::_SetIsPushingHero(bool pushing)
{
	// Only a change goes through, so the picked component is not activated anew on each frame a
	// hero spends in the wind.
	if (pushing == m_bIsPushingHero)
		return;
	m_bIsPushingHero = pushing;
	// None may be picked: the null-safe entries.
	pushing ? oIEntityCpnt::SafeActivateCpnt(m_pPushingHeroCpnt) : oIEntityCpnt::SafeDeactivateCpnt(m_pPushingHeroCpnt);
}

void oCK7EntityCpntWindController::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (!IsActivated() || !GetEntity() || (!info.HasFlag(c_iDebugDrawFlagId) && !IsDebugDrawRequested()))
		return;
	oCBox3 const box = ComputeLocalBox();
	oCEntity const& self = *GetEntity();
	oCMatrix4 placement = oCMatrix4::Identity;
	placement.SetPlacement(self.GetOrientation(), oCVec3(1.f, 1.f, 1.f), self.GetPosition());
	oCImDrawOpt const options(oCColor(0.6f, 0.8f, 1.f, 1.f));
	// Three arrows across the box, from its upwind face to its downwind face.
	for (int i = 0; i < 3; ++i)
	{
		// The factors 0, 0.5 and 1 put the arrows at both sides and the middle: a box from -2 to 2
		// in X gives -2, 0 and 2.
		float const x = box.m_v3Min.m_fX + (box.m_v3Max.m_fX - box.m_v3Min.m_fX) * (0.5f * float(i));
		oCVec3 const from = placement.TransformPoint(oCVec3(x, box.GetCenterY(), box.m_v3Min.m_fZ));
		oCVec3 const to = placement.TransformPoint(oCVec3(x, box.GetCenterY(), box.m_v3Max.m_fZ));
		renderer.DrawArrow(from, to, 0.5f, options);
	}
}
