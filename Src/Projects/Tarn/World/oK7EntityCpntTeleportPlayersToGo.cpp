/*
 * Teleports the heroes present in the scene onto a level object chosen in the settings. The
 * settings hold the target pointer and follow it through registration and unregistration. The
 * component keeps no state: InternActivate reads the target's place once, so a target that moves
 * afterwards does not carry the heroes along.
 */
#include "Tarn/World/oK7EntityCpntTeleportPlayersToGo.h"

#include "Engine/Objects/oGameObject.h"
#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7EntityCpntTeleportPlayersToGoSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Teleport To Go"));
}
oREGISTER_CLASS(oCK7EntityCpntTeleportPlayersToGoSettings)

oCK7EntityCpntTeleportPlayersToGoSettings::oCK7EntityCpntTeleportPlayersToGoSettings()
	: m_oTargetGo(*this, static_cast<oCGameObject*>(nullptr), oSGoPtrContext::Default)
{
	SetAutoDeactivate(true);
}

oIMetaClass const* oCK7EntityCpntTeleportPlayersToGoSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntTeleportPlayersToGo>::MetaClass();
}

bool oCK7EntityCpntTeleportPlayersToGoSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// Set again after the base has serialized, so the flag ends up on whatever the base left
	// there.
	SetAutoDeactivate(true); // locked on
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!m_oTargetGo.Serialize(s, nullptr))
		return false;
	// Data of minor 0 ends with the target; the flag then keeps its default, false.
	return minor < 1 || s.Serialize(m_bUseTargetOrientation, nullptr);
}

void oCK7EntityCpntTeleportPlayersToGoSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oTargetGo._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCK7EntityCpntTeleportPlayersToGoSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnPostGameRegister(owner);
	m_oTargetGo.SceneChanged();
}

void oCK7EntityCpntTeleportPlayersToGoSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oTargetGo.Unresolve();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

oCVec3 oCK7EntityCpntTeleportPlayersToGoSettings::GetTargetGoPosition() const
{
	oCGameObject const* target = m_oTargetGo.Get();
	return target ? target->GetPos() : oCVec3(0.f, 0.f, 0.f);
}

oCQuaternion oCK7EntityCpntTeleportPlayersToGoSettings::GetTargetGoOrientation() const
{
	oCGameObject const* target = m_oTargetGo.Get();
	return target ? target->GetRot() : oCQuaternion::Identity;
}

void oCK7EntityCpntTeleportPlayersToGo::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntTeleportPlayersToGo)

void oCK7EntityCpntTeleportPlayersToGo::InternActivate()
{
	oCK7EntityCpntTeleportPlayersToGoSettings const& settings = Settings();
	oCVec3 const p = settings.GetTargetGoPosition();
	// Without the option the heroes are turned to the identity, they do not keep the rotation they
	// had.
	oCQuaternion const q = settings.m_bUseTargetOrientation ? settings.GetTargetGoOrientation() : oCQuaternion::Identity;
	oCK7GameScene* scene = oK7GetScene(*this);
	if (!scene || p == oCVec3(0.f, 0.f, 0.f))
		return;
	// Both heroes receive the same position and rotation. A slot without an entity is skipped, and
	// if both are empty the camera flag is not touched.
	for (oSK7HeroSlot* hero : {&scene->GrabBrannic(), &scene->GrabGorvald()})
		if (hero->m_pEntity)
		{
			hero->m_pEntity->Teleport(p, q);
			scene->SetTeleportCameraFlag(true);
		}
}
