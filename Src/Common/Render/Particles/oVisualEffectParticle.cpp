/*
 * Plays one owned particle effect as an ingredient of a composite: starting, pausing and settings
 * changes are translated into calls on it, and the setting saves its description after the common
 * part.
 */
#include "Render/Particles/oVisualEffectParticle.h"

#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"

void oCVisualEffectParticle::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Visual effect particle"));
	meta.SetIcon(oIcons::Particle);
}
oREGISTER_CLASS(oCVisualEffectParticle)

void oCVisualEffectParticle::OnSettingsChanged()
{
	// The cast relies on the particle setting naming this class as its runtime, so the settings
	// held here are of that kind.
	static_cast<oCVisualEffectParticleSetting const*>(GetSettings())->m_oEffectSetting.SynchronizeRuntime(m_oEffect);
}

void oCVisualEffectParticle::OnSettingsCleared() { m_oEffect.SetSettings(nullptr); }

void oCVisualEffectParticle::Start(oSTime const& time)
{
	// Stop and Pause both go through StopAutoEmit, so emission is allowed again before the burst.
	m_oEffect.SetAllowAutoEmit(true);
	m_oEffect.StartEmit(time);
	m_oEffect._WakeUp();
}

void oCVisualEffectParticle::Pause(bool paused)
{
	if (paused)
	{
		// Read before StopAutoEmit changes it; an effect whose emission was already off then stays
		// off after resuming.
		m_bAutoEmitBeforePause = m_oEffect.GetAllowAutoEmit();
		m_oEffect.StopAutoEmit(false);
		m_oEffect.Pause(true);
		return;
	}
	m_oEffect.Pause(false);
	m_oEffect.SetAllowAutoEmit(m_bAutoEmitBeforePause);
}

bool oCVisualEffectParticle::TraverseRuntimes(oIRsRuntimeTraverser& traverser)
{
	return oIVisualEffect::TraverseRuntimes(traverser) && m_oEffect.TraverseRuntimes(traverser);
}

void oCVisualEffectParticleSetting::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("VFX Particle"));
	meta.SetIcon(oIcons::Particle);
}
oREGISTER_CLASS(oCVisualEffectParticleSetting)

oIMetaClass const* oCVisualEffectParticleSetting::GetRuntimeClass() const { return oCTRegisterClass<oCVisualEffectParticle>::MetaClass(); }

bool oCVisualEffectParticleSetting::Serialize(oISerializer& s)
{
	// A failure in the base part skips the description.
	return oIVisualEffectSetting::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oEffectSetting), nullptr);
}
