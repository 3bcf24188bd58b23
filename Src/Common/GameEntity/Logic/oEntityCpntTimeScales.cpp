/*
 * Runs two time effects, one on the scene's time scale and one on a single entity's. The scene
 * effect adds a modifier and a scheduler step on activation, rewrites the modifier's value at each
 * step and takes both away when its time is over or the component is destroyed. The entity effect
 * joins the pre-update on activation and on deactivation, moves the entity's scale towards the
 * current target and leaves once it is there. Both read their times and scales from the settings
 * at each update, so an edit takes effect while they run.
 */
#include "GameEntity/Logic/oEntityCpntTimeScales.h"

#include <cmath>
#include <initializer_list>

#include "Engine/App/oGame.h"
#include "Engine/Scene/oGameScene.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"

namespace
{
	// Registering and unregistering both go through this type, which ties the step to
	// _UnscaledUpdate.
	typedef oCTArrayScheduleStep<oCEntityCpntTimeScale, &oCEntityCpntTimeScale::_UnscaledUpdate> oTUnscaledStep;

	void oRegisterTimeSettings(oCMetaClass& meta, char const* label, unsigned minor, char const* help)
	{
		meta.SetLabel(label);
		meta.SetVersion(oCVersion(1, minor));
		meta.SetIcon(oIcons::EntityCpntTimeScale);
		meta.SetHelp(oCTStr<char>(help));
	}

	// Comparisons with a NaN are false, so a NaN time would keep the scene effect from ever
	// reaching its end, and a NaN scale would never equal the freeze's current scale. Infinite
	// values pass this check. The fields already hold what was read when it fails.
	bool oRefuseNaN(std::initializer_list<float> values, char const* owner)
	{
		for (float value : values)
			if (std::isnan(value))
			{
				oReportError("Entity", "%s holds a scale or a time that is not a number: it is not read", owner);
				return false;
			}
		return true;
	}
} // namespace

// --- time scale -------------------------------------------------------------------------------

void oCEntityCpntTimeScaleSettings::StaticConstructor(oCMetaClass& meta)
{
	oRegisterTimeSettings(meta, "Time Scale", c_uMinor,
		"When activated, scale time of the scene during an unscaled time, then immediatly auto-deactivates.");
}
oREGISTER_CLASS(oCEntityCpntTimeScaleSettings)

oCEntityCpntTimeScaleSettings::oCEntityCpntTimeScaleSettings() { SetAutoDeactivate(true); }

oIMetaClass const* oCEntityCpntTimeScaleSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntTimeScale>::MetaClass(); }

bool oCEntityCpntTimeScaleSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// The old flag is stored ahead of the scale and times, so it must be read here to keep the
	// later fields aligned.
	if (!saving && minor <= 1)
	{
		bool flag = false;
		if (!s.Serialize(flag, "m_bAutoDeactivate"))
			return false;
		SetAutoDeactivate(flag);
	}
	// Minor 0 has no stored scale: m_fScale keeps the value it had, 0.2 on new settings.
	if ((minor >= 1 && !s.Serialize(m_fScale, "m_fScale")) || !s.Serialize(m_fHoldTime, "m_fHoldTime") || !s.Serialize(m_fBlendTime, "m_fBlendTime"))
		return false;
	return saving || oRefuseNaN({m_fScale, m_fHoldTime, m_fBlendTime}, "a time scale");
}

void oCEntityCpntTimeScale::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntTimeScale)

float oCEntityCpntTimeScale::_GetUnscaledTime() const
{
	// Each link may be absent, and a scene of another class makes the cast give null; the time is
	// then 0.
	oCEntitySceneContext* context = GetEntity() ? GetEntity()->GetEntityContext() : nullptr;
	oCGameScene* scene = context ? dynamic_cast<oCGameScene*>(context->GetScene()) : nullptr;
	return scene && scene->GetGame() ? scene->GetGame()->GetTime().m_fCurrent : 0.f;
}

void oCEntityCpntTimeScale::InternActivate()
{
	// The value is set before the modifier is added, so the scene does not see the 0 it was built
	// with. On a restart during the blend it puts the full effect back at once.
	m_oModifier.m_fValue = GetSettingsAs<oCEntityCpntTimeScaleSettings>().m_fScale;
	m_fStartTime = _GetUnscaledTime();
	// Already running: the effect starts over from now.
	if (!m_bRunning)
		_ConnectToUnscaledUpdate();
}

// Without a context or scene nothing is joined and m_bRunning stays false, so a later activation
// tries again.
void oCEntityCpntTimeScale::_ConnectToUnscaledUpdate()
{
	oCEntitySceneContext* context = GrabEntity().GetEntityContext();
	oIGameScene* scene = context ? context->GetScene() : nullptr;
	if (!scene)
		return;
	m_bRunning = true;
	m_pHolder = &context->GrabTimeScaleModifiers();
	m_pHolder->AddMod(m_oModifier);
	m_pScheduler = &scene->GrabPreUpdateScheduler();
	oTUnscaledStep::RegisterToScheduler(*m_pScheduler, *this, oCTStr<char>(), c_iUpdatePriority, c_uClassId, false);
}

// Called from the step itself at the end of the effect and from Destroy, so a second call must do
// nothing. The priority and class id must match those used to register.
void oCEntityCpntTimeScale::_DisconnectToUnscaledUpdate()
{
	if (!m_bRunning)
		return;
	m_bRunning = false;
	if (m_pScheduler)
		oTUnscaledStep::UnregisterFromScheduler(*m_pScheduler, *this, c_iUpdatePriority, c_uClassId);
	if (m_pHolder)
		m_pHolder->RemoveMod(m_oModifier);
	m_pScheduler = nullptr;
	m_pHolder = nullptr;
}

void oCEntityCpntTimeScale::_UnscaledUpdate(oSTime const& time)
{
	oCEntityCpntTimeScaleSettings const& settings = GetSettingsAs<oCEntityCpntTimeScaleSettings>();
	float const elapsed = time.m_fCurrent - m_fStartTime;
	float const hold = settings.m_fHoldTime;
	float const blend = settings.m_fBlendTime;
	// With a scale, hold and blend of 0.2, the factor is 0.2 at 0.1 s, 0.2 + 0.8 * 0.1 / 0.2 = 0.6
	// at 0.3 s, and the modifier is gone from 0.4 s on. This test comes first so that the last
	// branch is reached only with a blend above 0, which keeps its division from dividing by zero.
	if (elapsed >= hold + blend)
		_DisconnectToUnscaledUpdate();
	else if (elapsed < hold)
		m_oModifier.m_fValue = settings.m_fScale;
	else
		m_oModifier.m_fValue = settings.m_fScale + (1.f - settings.m_fScale) * (elapsed - hold) / blend;
}

void oCEntityCpntTimeScale::Destroy()
{
	// Before the base's Destroy, because the scheduler and the modifiers would otherwise keep
	// references to this component.
	_DisconnectToUnscaledUpdate();
	oIEntityCpnt::Destroy();
}

// --- entity time freeze ---------------------------------------------------------------------

void oCEntityCpntEntityTimeFreezeSettings::StaticConstructor(oCMetaClass& meta)
{
	oRegisterTimeSettings(meta, "Entity Time Freeze", 0,
		"While activated, the entity time is scaled to the given scale. \n NOTE : The effect is NOT stackable");
}
oREGISTER_CLASS(oCEntityCpntEntityTimeFreezeSettings)

oIMetaClass const* oCEntityCpntEntityTimeFreezeSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntEntityTimeFreeze>::MetaClass();
}

oIEntityCpnt* oCEntityCpntEntityTimeFreezeSettings::NewCpnt() const { return oNew<oCEntityCpntEntityTimeFreeze>(*this); }

bool oCEntityCpntEntityTimeFreezeSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !s.Serialize(m_fScale, "m_fScale") || !s.Serialize(m_fBlendInTime, "m_fBlendInTime") ||
		!s.Serialize(m_fBlendOutTime, "m_fBlendOutTime"))
		return false;
	return s.IsSaving() || oRefuseNaN({m_fScale, m_fBlendInTime, m_fBlendOutTime}, "an entity time freeze");
}

void oCEntityCpntEntityTimeFreeze::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntEntityTimeFreeze)

void oCEntityCpntEntityTimeFreeze::_Join()
{
	// Activation and deactivation both come here, and deactivating during the blend-in finds the
	// update still connected; joining again would register it twice.
	if (!IsConnectedToPreUpdate())
		ConnectToPreUpdate(c_iUpdatePriority);
}

void oCEntityCpntEntityTimeFreeze::Unlink()
{
	if (IsConnectedToPreUpdate())
		DisconnectToPreUpdate(c_iUpdatePriority);
	oIEntityCpnt::Unlink();
}

void oCEntityCpntEntityTimeFreeze::UpdateEntityScale(float scale)
{
	// Both are written together because the blend continues from m_fCurrentScale and does not read
	// the entity's scale back.
	GrabEntity().SetTimeScale(scale);
	m_fCurrentScale = scale;
}

void oCEntityCpntEntityTimeFreeze::PreUpdate(oSTime const&)
{
	auto const& settings = GetSettingsAs<oCEntityCpntEntityTimeFreezeSettings>();
	// The phase's own delta: the entity's time scale, which this changes,
	// must not slow the blend.
	float const dt = GetLastTime().m_fDelta;
	bool const active = IsActivated();
	float const target = active ? settings.m_fScale : 1.f;
	float const blend = active ? settings.m_fBlendInTime : settings.m_fBlendOutTime;
	// Tested before moving, so the update that reaches the target stays connected and the next one
	// leaves. A freeze with a scale of 1 leaves on its first update.
	if (m_fCurrentScale == target)
	{
		DisconnectToPreUpdate(c_iUpdatePriority);
		return;
	}
	float next = target;
	// A blend time of 0 or less jumps straight to the target.
	if (blend > 0.f)
	{
		// The direction comes from the settings and not from the gap, so the current scale is
		// expected to lie between 1 and m_fScale.
		float const sign = active ? (settings.m_fScale >= 1.f ? 1.f : -1.f) : (settings.m_fScale <= 1.f ? 1.f : -1.f);
		// At most 1 scale unit per update. With scale 0.2, blend-in 0.5 and dt 0.25, the step is
		// -0.5: the scale goes from 1 to 0.5, then the gap of -0.3 is smaller than the step and is
		// taken instead, so the scale does not overshoot to 0.
		float const step = (dt / blend < 1.f ? dt / blend : 1.f) * sign;
		float const gap = target - m_fCurrentScale;
		next = std::fabs(gap) < std::fabs(step) ? m_fCurrentScale + gap : m_fCurrentScale + step;
	}
	UpdateEntityScale(next);
}
