/*
 * Connects the trail ingredient to the one trail effect it owns, passing settings changes and
 * runtime traversal on to it, and saves that effect's description with the setting.
 */
#include "Render/Particles/oVisualEffectTrail.h"

#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"

void oCVisualEffectTrail::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Visual effect trail"));
	meta.SetIcon(oIcons::Particle);
}
oREGISTER_CLASS(oCVisualEffectTrail)

void oCVisualEffectTrail::OnSettingsChanged()
{
	// The effect is given the embedded description, not the outer setting; the cast holds because
	// the trail setting names this class as its runtime.
	static_cast<oCVisualEffectTrailSetting const*>(GetSettings())->m_oEffectSetting.SynchronizeRuntime(m_oEffect);
}

bool oCVisualEffectTrail::TraverseRuntimes(oIRsRuntimeTraverser& traverser)
{
	return oIVisualEffect::TraverseRuntimes(traverser) && m_oEffect.TraverseRuntimes(traverser);
}

void oCVisualEffectTrailSetting::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("VFX Trail"));
	meta.SetIcon(oIcons::Particle);
}
oREGISTER_CLASS(oCVisualEffectTrailSetting)

oIMetaClass const* oCVisualEffectTrailSetting::GetRuntimeClass() const { return oCTRegisterClass<oCVisualEffectTrail>::MetaClass(); }

bool oCVisualEffectTrailSetting::Serialize(oISerializer& s)
{
	// A failure in the base part skips the description.
	return oIVisualEffectSetting::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oEffectSetting), nullptr);
}
