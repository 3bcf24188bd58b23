/*
 * Control blocks drive one effect runtime through a pointer that ResolveVfx looks up by name, so
 * entering and exiting need no search of their own. That pointer belongs to the pool passed in, so
 * it must be resolved again whenever the pool's runtimes are rebuilt. Event blocks hold no runtime
 * and build their event from the block's name on each entry.
 */
#include "Game/Vfx/oVfxCineBlocs.h"

#include "Basis/oGameReport.h"
#include "Basis/oGameReportVocabulary.h"
#include "Cinematic/oCinematic.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "Engine/Objects/oGameObject.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Particles/oVisualEffect.h"

void oCVfxControlCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
	meta.SetLabel(oCTStrLiteral<char>("VFX Schedule"));
	meta.SetIcon(oIcons::VFx);
}
oREGISTER_CLASS(oCVfxControlCineBloc)

bool oCVfxControlCineBloc::Serialize(oISerializer& s)
{
	if (!oIDurationCineBloc::Serialize(s) || !s.Serialize(m_sVfxName, nullptr))
		return false;
	// Minor 0 data ends at the name; reading a flag there would consume bytes of whatever follows,
	// so m_bLowPerf keeps its value.
	if (!s.IsSaving() && s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() == 0)
		return true;
	return s.Serialize(m_bLowPerf, nullptr);
}

void oCVfxControlCineBloc::ResolveVfx(oCVisualEffectSettings const& group, oCVisualEffectRtPool& pool)
{
	// Cleared first so that a failed lookup cannot leave the runtime of an earlier resolve behind.
	m_pResolved = nullptr;
	int const index = group.FindSettingIndex(m_sVfxName);
	// Settings and runtimes are matched by index alone. A negative index means no match, and a
	// pool shorter than the group also leaves the block unresolved: index 2 with 2 runtimes fails.
	if (index >= 0 && unsigned(index) < pool.GetLength())
		m_pResolved = pool.GetRuntime(unsigned(index));
}

void oCVfxControlCineBloc::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	if (m_pResolved && _Plays())
		m_pResolved->Start(time);
}

void oCVfxControlCineBloc::Exiting(oSTime const& time)
{
	if (m_pResolved && _Plays())
		m_pResolved->Stop(false);
	oIDurationCineBloc::Exiting(time);
}

void oCVfxControlCineBloc::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	if (!m_sVfxName.IsEmpty())
		return;
	if (oCGameReportEntry* entry = report.AddEntry(oSGameReportLevel::Warn, oCTStrLiteral<char>("CineBloc with empty VFX name found"), 0, atom))
		entry->SetCategory(oGameReportCategories::Vfx);
}

void oCVfxEventCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
	meta.SetLabel(oCTStrLiteral<char>("Game Named Event"));
	meta.SetIcon(oIcons::Lightning);
}
oREGISTER_CLASS(oCVfxEventCineBloc)

bool oCVfxEventCineBloc::Serialize(oISerializer& s)
{
	if (!oICineBloc::Serialize(s))
		return false;
	// Saving returns here too, so an old file's extra name is not written back.
	if (s.IsSaving() || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() > 0)
		return true;
	oCTString<char> name;
	if (!s.Serialize(name, nullptr))
		return false;
	SetBlocName(name);
	return true;
}

void oCVfxEventCineBloc::Entering(oSTime const& time)
{
	oIInstantCineBloc::Entering(time);
	oCGameNamedEvent const event(GetBlocName());
	if (m_pReceiver)
		m_pReceiver->OnGameNamedEvent(event);
	if (oCCinematicContext* context = GetCinematicContext(); context && context->m_pHost)
		context->m_pHost->OnGameNamedEvent(event);
}
