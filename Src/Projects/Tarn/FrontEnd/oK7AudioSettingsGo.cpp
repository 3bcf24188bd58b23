/*
 * Computes three audio values each frame, combo intensity, enemy intensity and hero health ratio,
 * and keeps them in public fields for others to read. Registration links the object to its scene,
 * while a separate start/stop pair puts GameUpdate on that scene's scheduler and takes it off.
 * GameUpdate reads the combo counts from the HUD, the attacker count from the aggro context and
 * the health from the scene. Enemy intensity alone has memory between frames, held in the current
 * level and a fall timer.
 */
#include "Tarn/FrontEnd/oK7AudioSettingsGo.h"

#include "Engine/Objects/oGoCategory.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Enemies/oK7Aggro.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Threading/oScheduler.h"

#include <algorithm>
#include <cmath>

namespace
{
	typedef oCTGameAtomArrayScheduleStep<oCK7AudioSettingsGo, &oCK7AudioSettingsGo::GameUpdate, oCK7AudioSettingsGo::c_iStepPriority,
		oCK7AudioSettingsGo::c_uClassId, false>
		oTAudioSettingsStep;

	// NaN and both infinities become 0. An infinite level, once stored, could not be exceeded by a
	// later finite target.
	float oK7Finite(float value) { return std::isfinite(value) ? value : 0.f; }
} // namespace

void oCK7AudioSettingsGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Tarn audio settings"));
	meta.SetIcon(oIcons::Music);
	meta.SetVersion(oCVersion(1, c_uMinor));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Ui());
}
oREGISTER_CLASS(oCK7AudioSettingsGo)

bool oCK7AudioSettingsGo::Serialize(oISerializer& s)
{
	if (!oIImmaterialGo::Serialize(s))
		return false;
	// Saving writes the current minor, loading uses the one stored with the data. Data of minor 0
	// ends before the fall fields, which then keep their defaults of 0 and 4 seconds.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_fListenerWeight, nullptr) || !s.Serialize(m_fListenerHeightOffset, nullptr) || !s.Serialize(m_sParamName, nullptr) ||
		!s.Serialize(m_fComboFactor, nullptr) || !s.Serialize(m_fAttackerFactor, nullptr) || !s.Serialize(m_bFlag1, nullptr) ||
		!s.Serialize(m_bFlag2, nullptr))
		return false;
	return minor < 1 || (s.Serialize(m_fFallThreshold, nullptr) && s.Serialize(m_fFallDelay, nullptr));
}

oCK7GameScene* oCK7AudioSettingsGo::_GetK7Scene() const { return oK7KindCast<oCK7GameScene>(GetScene()); }

void oCK7AudioSettingsGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	if (oCK7GameScene* scene = _GetK7Scene())
		scene->RegisterAudioSettings(this);
}

void oCK7AudioSettingsGo::OnGameUnregister()
{
	// Only its own link: another object registered since keeps the scene's.
	if (oCK7GameScene* scene = _GetK7Scene())
		scene->UnregisterAudioSettings(this);
	oIImmaterialGo::OnGameUnregister();
}

void oCK7AudioSettingsGo::GameStart()
{
	oIImmaterialGo::GameStart();
	m_fFallTimer = 0.f;
	if (oCGameScene* scene = GetScene())
	{
		oTAudioSettingsStep::Register(scene->GrabScheduler(), *this);
		m_bStepped = true;
	}
}

void oCK7AudioSettingsGo::GameStop()
{
	// The flag limits the removal to a step that GameStart did register, so a stop without a
	// start, or a second stop, removes nothing.
	if (oCGameScene* scene = GetScene(); scene && m_bStepped)
		oTAudioSettingsStep::Unregister(scene->GrabScheduler(), *this);
	m_bStepped = false;
	oIImmaterialGo::GameStop();
}

// With threshold 0, delay 4 and level 1, a target of 0.5 is lower but above the threshold, so
// level and timer both stay. A target of 0 in frames of 0.5 s brings the timer to exactly 4 after
// eight frames, which is not yet enough; the ninth gives 4.5 and the level drops to 0 in one step.
void oCK7AudioSettingsGo::UpdateEnemyIntensity(float target, float dt)
{
	target = oK7Finite(target);
	if (target > m_fAttackerPressure)
	{
		m_fAttackerPressure = target;
		m_fFallTimer = 0.f;
	}
	else if (target == m_fAttackerPressure)
		m_fFallTimer = 0.f;
	else if (target <= m_fFallThreshold)
	{
		m_fFallTimer += std::isfinite(dt) ? std::max(0.f, dt) : 0.f;
		// The timer is kept: the next frame at the target resets it.
		if (m_fFallTimer > m_fFallDelay)
			m_fAttackerPressure = target;
	}
}

void oCK7AudioSettingsGo::GameUpdate(oSTime const& time)
{
	oCK7GameScene* scene = _GetK7Scene();
	if (!scene)
		return;
	// The counts the HUD was last given, shown or not.
	oCK7BasicHud const& hud = scene->GrabHud();
	// Each count becomes a float before the sum, so the addition cannot wrap as unsigned. Counts
	// of 3 and 5 with factor 0.25 give 2.
	m_fCombatIntensity = oK7Finite((float(hud.m_uLastComboCountP1) + float(hud.m_uLastComboCountP2)) * m_fComboFactor);
	oCK7AggroSceneContext const* aggro = scene->GetAggroContext();
	unsigned const attackers = aggro ? aggro->GetTotalAttachedAttackerCount() : 0;
	UpdateEnemyIntensity(float(attackers) * m_fAttackerFactor, time.m_fDelta);
	float ratio = 0.f;
	// When the scene gives no ratio, the last known one stays.
	if (scene->ComputeHeroHealthRatio(ratio))
		m_fHealthRatio = ratio;
}
