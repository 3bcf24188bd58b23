/*
 * Gives timeline blocks their shared base: saving and loading across format versions, naming, fade
 * curves and the owner that resolves their pointers. Loading goes down the class chain, each level
 * reading its own fields after its base's, so field order is the file format. A block keeps an
 * unowned link to the cinematic playing it, which serves its scene and context lookups and is
 * undone on destruction.
 */
#include "Cinematic/oCineBloc.h"

#include "Cinematic/oCinematic.h"

#include <algorithm>

#include "Kernel/Numbers/oUnit.h"
#include "Kernel/Runtime/oAssert.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"

void oICineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Cinematic bloc");
	meta.SetVersion(oCVersion(1, 4));
	// The editor's items; the line has none (MoveBlocUp and MoveBlocDown).
	oREGISTER_ATTRIBUTE(meta, oICineBloc, m_sBlocName, 110988084);
	oREGISTER_ATTRIBUTE(meta, oICineBloc, m_fStartTime, 20563015)
	->SetUnit(oCUnit::S);
	oREGISTER_PROPERTY(meta, oICineBloc, GetDuration, SetDuration, 20563016);
	oREGISTER_ATTRIBUTE(meta, oICineBloc, m_bEnabled, 110895821);
}
oREGISTER_CLASS(oICineBloc)

bool oICineBloc::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	// The 4 used for saving must match the minor given to SetVersion: a new field needs both
	// raised and its read guarded by the new minor. A cooked file of minor 3 holds start, enabled,
	// line; an uncooked one holds start, enabled, name, line.
	unsigned const minor = s.IsSaving() ? 4u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	float start = m_fStartTime;
	bool enabled = m_bEnabled;
	unsigned line = m_uLine;
	oCTString<char> name = m_sBlocName;
	if (!s.Serialize(start, nullptr))
		return false;
	if (minor >= 1 && !s.Serialize(enabled, nullptr))
		return false;
	// Cooked files of minors 2 and 3 dropped the name.
	bool const hasName = minor >= 4 || (minor >= 2 && !s.m_bCooked);
	if (hasName && !s.Serialize(name, nullptr))
		return false;
	if (minor >= 3 && !s.Serialize(line, nullptr))
		return false;
	// A start time that is not a number would never be reached.
	if (!s.IsSaving() && !(start == start))
		return false;
	// Members change only here, once every read has passed, so a refused read leaves this part of
	// the block as it was.
	m_fStartTime = start;
	m_bEnabled = enabled;
	m_sBlocName = name;
	m_uLine = line;
	return true;
}

bool oICineBloc::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (oISerializable::OnLoadingChangedClassHierarchy(info))
		return true;
	if (info.m_oVersion != oSClassInfo(1, 0))
		return false;
	return info.HandleClassNameChange("oCCineBloc", ClassName());
}

// Reached only by classes that don't override it; callers ask CanSetDuration first.
void oICineBloc::SetDuration(float)
{
	oASSERT(false && "this block computes its own duration");
}

void oICineBloc::BuildBlocName(oCTString<char>& out) const
{
	if (!m_sBlocName.IsEmpty())
		out += m_sBlocName;
	else
		BuildShortName(out);
}

oIGoPtrOwner* oICineBloc::GetActualOwner() const
{
	if (m_pHost)
		return m_pHost;
	return m_pCinematic ? m_pCinematic->GetContext().m_pGoPtrOwner : nullptr;
}

void oICineBloc::GetFadeInOutPoints(oCTVector<oCVec2>& points, float fade) const
{
	if (fade > 0.f)
		GetFadeInOutPoints(points, fade, fade);
}

void oICineBloc::GetFadeInOutPoints(oCTVector<oCVec2>& points, float fadeIn, float fadeOut) const
{
	// With a duration of 4 and both fades at 1, the points are (0, 0), (1, 1), (3, 1), (4, 0).
	float const duration = GetDuration();
	points.Clear();
	points.AddCopy(oCVec2(0.f, 0.f));
	points.AddCopy(oCVec2(fadeIn, 1.f));
	points.AddCopy(oCVec2(duration - fadeOut, 1.f));
	points.AddCopy(oCVec2(duration, 0.f));
}

float oICineBloc::ComputeFadeInOutWeight(float t, float duration, float fadeIn, float fadeOut)
{
	// The threshold also keeps the divisions below away from zero. Only the upper side is clamped,
	// so t is expected within 0 and duration: for duration 4 and fadeOut 2, t = 3 gives 0.5.
	constexpr float c_fNoFade = 1e-7f;
	float w = 1.f;
	if (fadeIn > c_fNoFade && t < fadeIn)
		w = std::min(t / fadeIn, 1.f);
	if (fadeOut > c_fNoFade && t > duration - fadeOut)
		w = std::min((duration - t) / fadeOut, 1.f);
	return w;
}

void oIDurationCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Duration cinematic bloc");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oIDurationCineBloc)

bool oIDurationCineBloc::Serialize(oISerializer& s)
{
	if (!oICineBloc::Serialize(s))
		return false;
	float duration = m_fDuration;
	if (!s.Serialize(duration, nullptr))
		return false;
	// NaN is the one value that differs from itself.
	if (!s.IsSaving() && !(duration == duration))
		return false;
	m_fDuration = duration;
	return true;
}

oIGameScene* oICineBloc::GetCinematicScene() const { return m_pCinematic ? m_pCinematic->GetScene() : nullptr; }

oCCinematicContext* oICineBloc::GetCinematicContext() const { return m_pCinematic ? &m_pCinematic->GrabContext() : nullptr; }

oCTCallSignal1<oICineBloc&> oICineBloc::ms_oBlocEntered;

oICineBloc::~oICineBloc()
{
	// Derived parts are already destroyed here, so the Exiting and UnloadData that RemoveBloc may
	// call run in their base versions only. A block whose overrides must run has to be removed
	// before it is deleted.
	if (m_pCinematic)
		m_pCinematic->RemoveBloc(*this);
}
