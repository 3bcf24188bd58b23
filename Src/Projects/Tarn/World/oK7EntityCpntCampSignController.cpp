/*
 * Runs a camp's entrance sign from the zone check to the entry into the camp. The settings hold
 * the picked detector, the camp and the title, and the component looks the detector up in Link.
 * Each PreUpdate first refreshes the zone state, then reads input if a hero is there and the scene
 * has started. A press switches PreUpdate over to a countdown, which ends in a single call to
 * _EnterCamp.
 */
#include "Tarn/World/oK7EntityCpntCampSignController.h"

#include "Engine/Scene/oGameStream.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7CampAreaGo.h"

#include <algorithm>

void oCK7EntityCpntCampSignControllerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn CampSign"));
	meta.SetIcon(oIcons::K7Game);
	oCMetaClassCategory::Set(meta, oCMetaClassCategory(oCTStrLiteral<char>("Tarn Controller"), oIcons::K7Game));
}
oREGISTER_CLASS(oCK7EntityCpntCampSignControllerSettings)

oCK7EntityCpntCampSignControllerSettings::oCK7EntityCpntCampSignControllerSettings()
	: m_oCampArea(*this, static_cast<oCK7CampAreaGo*>(nullptr), oSGoPtrContext::Default)
{
	SetAutoDeactivate(false);
	m_oZoneDetector.SetOwner(*this);
	// The picker is filtered to detector settings, matching the detector class that Link asks for
	// and casts to.
	m_oZoneDetector.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntGpnDetectorSettings>::MetaClass(), true);
}

oIMetaClass const* oCK7EntityCpntCampSignControllerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntCampSignController>::MetaClass();
}

bool oCK7EntityCpntCampSignControllerSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// Set again after the base has been read, so a loaded value cannot turn it on.
	SetAutoDeactivate(false); // locked off
	// Saving writes the current layout; loading follows the minor version found in the data.
	// Reading a member that an older version did not store would consume the bytes of whatever
	// comes next.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_oZoneDetector, nullptr))
		return false;
	if (!s.IsSaving() && minor == 1)
	{
		oCTResourceRef<oCGameStream> level; // the camp's own level once: dropped
		if (!oSTSerialize<oCTResourceRef<oCGameStream>>::Serialize(s, level, nullptr))
			return false;
	}
	if (minor >= 1 && !m_oTitle.Serialize(s, nullptr))
		return false;
	return minor < 2 || m_oCampArea.Serialize(s, nullptr);
}

void oCK7EntityCpntCampSignControllerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oZoneDetector.OnGameRegister();
	m_oTitle.OnGameRegister(oCRscRequest::Default);
	m_oCampArea._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCK7EntityCpntCampSignControllerSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnPostGameRegister(owner);
	m_oCampArea.SceneChanged();
}

void oCK7EntityCpntCampSignControllerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Released in the reverse order of OnGameRegister, with the base last.
	m_oCampArea.Unresolve();
	m_oTitle.OnGameUnregister();
	m_oZoneDetector.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// --- component -------------------------------------------------------------------------------

void oCK7EntityCpntCampSignController::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntCampSignController)

void oCK7EntityCpntCampSignController::Link()
{
	oIEntityCpnt::Link();
	m_pZoneDetector =
		static_cast<oCEntityCpntGpnDetector*>(Settings().m_oZoneDetector.GetCpnt(GrabEntity(), *oCTRegisterClass<oCEntityCpntGpnDetector>::MetaClass()));
}

void oCK7EntityCpntCampSignController::Unlink()
{
	// The pointer is only borrowed from the entity, so it is dropped here and not destroyed.
	m_pZoneDetector = nullptr;
	oIEntityCpnt::Unlink();
}

void oCK7EntityCpntCampSignController::InternActivate() { ConnectToPreUpdate(c_iPrePriority); }

void oCK7EntityCpntCampSignController::InternDeactivate() { DisconnectToPreUpdate(c_iPrePriority); }

oCK7GameScene* oCK7EntityCpntCampSignController::_GetGameScene() const
{
	return oK7GetScene(*this);
}

void oCK7EntityCpntCampSignController::PreUpdate(oSTime const& time)
{
	// Once confirmed, neither the zone nor the input is looked at again, so a second press cannot
	// restart the delay.
	if (m_bConfirmed)
	{
		if (m_fLoadDelay > 0.f)
		{
			// Clamping to exactly 0 makes the equality test below reliable, and the outer test
			// then keeps _EnterCamp from running twice. With updates of 0.125 s the delay goes
			// 0.3, 0.175, 0.05, 0, so the camp is entered on the third update after the press.
			m_fLoadDelay = std::max(0.f, m_fLoadDelay - time.m_fDelta);
			if (m_fLoadDelay == 0.f)
				_EnterCamp();
		}
		return;
	}
	oCK7GameScene* scene = _GetGameScene();
	_CheckZone(scene);
	if (scene && scene->IsStarted() && m_bHeroInZone)
		_CheckInput(*scene);
}

void oCK7EntityCpntCampSignController::_CheckZone(oCK7GameScene* scene)
{
	if (!m_pZoneDetector)
		return;
	oCEntityCpntGpnDetector::oTNodes nodes;
	m_pZoneDetector->ComputeDetecteds(nodes, nullptr);
	// The HUD is touched only when this holds, which also guarantees that scene is not null in
	// both branches below.
	bool const hud = scene && scene->IsStarted() && scene->IsHudBuilt();
	if (!nodes.IsEmpty())
	{
		// m_bHeroInZone still has the value of the previous update here, so this is true on entry
		// and not while the hero stays.
		if (hud && !m_bHeroInZone)
			if (oCK7CampAreaGo const* camp = Settings().m_oCampArea.Get())
			{
				oCK7BasicHud& panel = scene->GrabHud();
				uint32_t scores[3] = {}, rewards[3] = {};
				camp->GetMedalScoreAndReward(scores[0], rewards[0], scores[1], rewards[1], scores[2], rewards[2]);
				panel.m_uBestScore = camp->m_uHighScore;
				for (unsigned medal = 0; medal < 3; ++medal)
				{
					panel.m_aMedals[medal].m_uRewardAmount = rewards[medal];
					// Reaching a medal's score exactly is enough: a best score of 500 against 300,
					// 500 and 800 gives true, true, false.
					panel.m_aMedals[medal].m_bObtained = camp->m_uHighScore >= scores[medal];
				}
				panel.ShowCampPanel(Settings().m_oTitle.GetSentenceIfSet());
			}
		m_bHeroInZone = true;
	}
	else if (m_bHeroInZone)
	{
		m_bHeroInZone = false;
		if (hud)
			scene->GrabHud().HideCampPanel();
	}
}

void oCK7EntityCpntCampSignController::_CheckInput(oCK7GameScene& scene)
{
	bool pressed = false;
	// Brannic is asked first. Once his press is taken, Gorvald's action is neither read nor eaten
	// in this update. A hero without a controller is skipped.
	for (oSK7HeroSlot* hero : {&scene.GrabBrannic(), &scene.GrabGorvald()})
		if (!pressed && hero->m_pController)
		{
			oCInputKeyAction& interact = hero->m_pController->GrabKeyAction(oCK7EntityCpntHeroController::Interact);
			pressed = interact._GetAndEat(interact.GetJustStroke());
		}
	if (!pressed)
		return;
	if (scene.IsHudBuilt())
		scene.GrabHud().PlayCampPanelAnim();
	// The delay starts at its full length here and is first reduced in the next PreUpdate.
	m_bConfirmed = true;
	m_fLoadDelay = c_fLoadDelay;
}

void oCK7EntityCpntCampSignController::_EnterCamp()
{
	oCK7GameScene* scene = _GetGameScene();
	oCK7CampAreaGo* camp = Settings().m_oCampArea.Get();
	if (!scene || !camp || scene->m_pCampArea)
		return;
	// A confirmed sign no longer runs _CheckZone, so a hero leaving the zone cannot hide the panel
	// any more; it is hidden here instead.
	if (scene->IsHudBuilt())
		scene->GrabHud().HideCampPanel();
	camp->EnterCamp();
}
