/*
 * Plays three timed effects over whatever camera is in use: a field of view curve, a noise and a
 * shake. LoadData looks up the scene's camera context, Entering puts the effect on, Update
 * recomputes its value or strength from the block time, and Exiting takes it off. UnloadData takes
 * it off too, for a block unloaded in the middle of its span. The first two blocks hang their own
 * modifier through oAttach and oDetach and record it in a flag, while the last one starts and
 * stops an oCCameraShake.
 */
#include "CinematicGame/Camera/oCamEffectCineBlocs.h"

#include <algorithm>
#include <cmath>

#include "Cinematic/oCinematic.h"
#include "CinematicGame/Camera/oCamRootCineBlocs.h"
#include "Game/Cameras/oCameraSceneContext.h"
#include "Kernel/Numbers/oUnit.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oMathCurvesSerialize.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	constexpr char const* c_szNoiseIcon = "Editor/Icon/camera-noise.png";
	constexpr float c_fEffectPi = 3.14159265f;

	// The flag keeps the modifier from being added twice when a block is entered again without an
	// exit. With a null context the flag stays false, so the matching oDetach has nothing to
	// remove.
	void oAttach(oCCameraSceneContext* context, oCCameraModifier& modifier, bool& attached)
	{
		if (context && !attached)
		{
			context->GrabRootModifier().AddModifier(modifier);
			attached = true;
		}
	}
	// Removes only what oAttach added, so Exiting followed by UnloadData removes the modifier
	// once. The context must be the one it was attached to.
	void oDetach(oCCameraSceneContext* context, oCCameraModifier& modifier, bool& attached)
	{
		if (context && attached)
			context->GrabRootModifier().RemoveModifier(modifier);
		attached = false;
	}
} // namespace

// --- field of view ----------------------------------------------------------------------------

void oCCineBlocCamFov::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Camera Fov");
	meta.SetVersion(oCVersion(1, 2));
	meta.SetIcon(oIcons::Camera);
}
oREGISTER_CLASS(oCCineBlocCamFov)

oCCineBlocCamFov::oCCineBlocCamFov() : oIDurationCineBloc(1.f)
{
	// Drops any points the curve starts with, so the two inserted below are its only ones.
	m_oFovCurve.m_aoPoints.Clear();
	m_oFovCurve.Insert(oCControlPoint(oCVec2(0.f, 70.f), oSControlPointControl::Linear));
	m_oFovCurve.Insert(oCControlPoint(oCVec2(1.f, 70.f), oSControlPointControl::Linear));
	m_oFovCurve.DiscretiseCurve();
}

bool oCCineBlocCamFov::Serialize(oISerializer& s)
{
	if (!oIDurationCineBloc::Serialize(s))
		return false;
	// Saving writes the newest layout, so this 2 has to move together with the minor in
	// SetVersion.
	unsigned const minor = s.IsSaving() ? 2u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.IsSaving() && minor == 0)
	{
		// The old float has to be read although its value is unused, or the curve would be read
		// from the wrong place in the stream.
		float dropped = 0.f;
		if (!s.Serialize(dropped, nullptr))
			return false;
	}
	return oSTSerialize<oCControlPointCurve>::Serialize(s, m_oFovCurve, nullptr);
}

// Turns block time into the curve's 0 to 1 range: with a duration of 4 s, t = 1 evaluates the
// curve at 0.25. The 0.01 s floor keeps a block of zero length from dividing by zero.
float oCCineBlocCamFov::ComputeFov(float t) const { return m_oFovCurve.EvalAtLinear(t / std::max(GetDuration(), 0.01f)).m_fY; }

void oCCineBlocCamFov::GetUiPoints(oCTVector<oCVec2>& points) const
{
	points.Clear();
	float const D = GetDuration();
	// Steps of 1/16 are exact in a float, so the last sample falls exactly on 1. Unlike the other
	// two blocks' points, the heights here are degrees, not a 0 to 1 strength.
	for (unsigned i = 0; i <= 16; ++i)
	{
		float const x = float(i) * 0.0625f;
		points.AddCopy(oCVec2(x * D, m_oFovCurve.EvalAtLinear(x).m_fY));
	}
}

void oCCineBlocCamFov::LoadData()
{
	oIDurationCineBloc::LoadData();
	m_pContext = oCineCameraContextOf(*this);
}

void oCCineBlocCamFov::UnloadData()
{
	// A level unloaded mid-block must not leave the view at its field of view.
	oDetach(m_pContext, m_oModifier, m_bAttached);
	oIDurationCineBloc::UnloadData();
}

void oCCineBlocCamFov::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	// An earlier run may have left the weight at 0 after a value that was not finite.
	m_oModifier.m_fWeight = 1.f;
	oAttach(m_pContext, m_oModifier, m_bAttached);
}

void oCCineBlocCamFov::Exiting(oSTime const& time)
{
	oDetach(m_pContext, m_oModifier, m_bAttached);
	oIDurationCineBloc::Exiting(time);
}

void oCCineBlocCamFov::Update(oSTime const& time)
{
	float const fov = ComputeFov(time.m_fCurrent);
	// A curve read with values that are not numbers leaves the view alone.
	m_oModifier.m_fWeight = std::isfinite(fov) ? 1.f : 0.f;
	if (std::isfinite(fov))
		m_oModifier.m_fFov = fov;
}

// --- noise ------------------------------------------------------------------------------------

void oCCineBlocCamNoise::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Camera noise");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(c_szNoiseIcon);
	// The four vectors live in the modifier, not in the block, so they are exposed through getter
	// and setter pairs. The ease time and intensity are plain fields and are registered directly.
	oREGISTER_PROPERTY(meta, oCCineBlocCamNoise, UiGetMoveAmount, UiSetMoveAmount, 110888546)
	->SetLabel(oCTStrLiteral<char>("Move magnitude"));
	oREGISTER_PROPERTY(meta, oCCineBlocCamNoise, UiGetMoveFrequency, UiSetMoveFrequency, 110888547)
	->SetLabel(oCTStrLiteral<char>("Move frequency"));
	oREGISTER_PROPERTY(meta, oCCineBlocCamNoise, UiGetRollAmount, UiSetRollAmount, 110888548)
	->SetLabel(oCTStrLiteral<char>("Roll magnitude"));
	oREGISTER_PROPERTY(meta, oCCineBlocCamNoise, UiGetRollFrequency, UiSetRollFrequency, 110888549)
	->SetLabel(oCTStrLiteral<char>("Roll frequency"));
	oIMetaAttribute* ease = oREGISTER_ATTRIBUTE(meta, oCCineBlocCamNoise, m_fEaseInOut, 110888545);
	ease->SetLabel(oCTStrLiteral<char>("Ease time"));
	ease->SetUnit(oCUnit::S);
	oREGISTER_ATTRIBUTE(meta, oCCineBlocCamNoise, m_fMaxIntensity, 110895920)
	->SetUnit(oCUnit::Percent);
}
oREGISTER_CLASS(oCCineBlocCamNoise)

bool oCCineBlocCamNoise::Serialize(oISerializer& s)
{
	if (!oICineBloc::Serialize(s))
		return false;
	// Loading goes through locals so that a failed read, or a value that is not finite, leaves
	// these three fields as they were. When saving, the locals simply carry the current values.
	float duration = m_fDuration, ease = m_fEaseInOut, intensity = m_fMaxIntensity;
	if (!s.Serialize(duration, nullptr) || !m_oCamModifier.Serialize(s, nullptr) || !s.Serialize(ease, nullptr) || !s.Serialize(intensity, nullptr))
		return false;
	if (!s.IsSaving())
	{
		if (!std::isfinite(duration) || !std::isfinite(ease) || !std::isfinite(intensity))
		{
			oCTStr<char> const source = s.GetDebugDataSourceName();
			oReportError("Cinematic", "%.*s: camera noise value is not a number", int(source.GetLength()), source.GetPtr());
			return false;
		}
		m_fDuration = duration;
		m_fEaseInOut = ease;
		m_fMaxIntensity = intensity;
	}
	return true;
}

// With D = 5, E = 1 and I = 1, t = 0.5 gives x = 0.5 and an intensity of 0.5, while t = 0.25 and t
// = 4.75 both give x = 0.25 and about 0.15. Between t = 1 and t = 4 the result is the full I.
float oCCineBlocCamNoise::GetIntensityAt(float t) const
{
	float const I = m_fMaxIntensity, E = m_fEaseInOut, D = m_fDuration;
	// Without an ease time there is no ramp, and the divisions by E below must not be reached.
	if (E == 0.f || I == 0.f)
		return I;
	float x;
	if (t < E)
		x = t / E;
	else if (t > D - E)
		x = (D - t) / E;
	else
		return I;
	// c runs from 0 at x = 0 to 1 at x = 1 and is level at both ends, so the ramp meets the flat
	// middle without a kink.
	float const c = (1.f + std::cos(-c_fEffectPi * (1.f - x))) * 0.5f;
	return I * std::clamp(E * c, 0.f, E) / E;
}

// Draws the envelope relative to its peak: m_fMaxIntensity does not scale it, and straight edges
// stand in for the cosine ramps.
void oCCineBlocCamNoise::GetUiPoints(oCTVector<oCVec2>& points) const
{
	points.Clear();
	float const E = m_fEaseInOut, D = m_fDuration;
	if (E == 0.f)
	{
		points.AddCopy(oCVec2(0.f, 1.f));
		points.AddCopy(oCVec2(D, 1.f));
		return;
	}
	points.AddCopy(oCVec2(0.f, 0.f));
	points.AddCopy(oCVec2(E, 1.f));
	points.AddCopy(oCVec2(D - E, 1.f));
	points.AddCopy(oCVec2(D, 0.f));
}

void oCCineBlocCamNoise::LoadData()
{
	oICineBloc::LoadData();
	m_pContext = oCineCameraContextOf(*this);
}

void oCCineBlocCamNoise::UnloadData()
{
	oDetach(m_pContext, m_oCamModifier, m_bAttached);
	oICineBloc::UnloadData();
}

void oCCineBlocCamNoise::Entering(oSTime const& time)
{
	oICineBloc::Entering(time);
	oAttach(m_pContext, m_oCamModifier, m_bAttached);
}

void oCCineBlocCamNoise::Exiting(oSTime const& time)
{
	oDetach(m_pContext, m_oCamModifier, m_bAttached);
	oICineBloc::Exiting(time);
}

void oCCineBlocCamNoise::Update(oSTime const& time) { m_oCamModifier.m_fWeight = GetIntensityAt(time.m_fCurrent); }

// --- shake ------------------------------------------------------------------------------------

void oCCineBlocCamShake::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Camera shake");
	meta.SetVersion(oCVersion(1, 2));
	meta.SetIcon(c_szNoiseIcon);
}
oREGISTER_CLASS(oCCineBlocCamShake)

bool oCCineBlocCamShake::Serialize(oISerializer& s)
{
	if (!oICineBloc::Serialize(s))
		return false;
	unsigned const minor = s.IsSaving() ? 2u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oSTSerialize<oCCameraShake>::Serialize(s, m_oShake, nullptr) || !s.Serialize(m_fDuration, nullptr))
		return false;
	// Older files lack the fields tested for here and below, which then keep the values they have.
	// In a new block that means a decay from time 0 and no attenuation.
	if (minor >= 1 && !s.Serialize(m_fDecayStart, nullptr))
		return false;
	if (minor >= 2 && (!s.Serialize(m_bAttenuate, nullptr) || !s.Serialize(m_bUseContextRadii, nullptr) || !s.Serialize(m_fInnerRadius, nullptr) ||
						  !s.Serialize(m_fOuterRadius, nullptr)))
		return false;
	if (!s.IsSaving() && (!std::isfinite(m_fDuration) || !std::isfinite(m_fDecayStart) || !std::isfinite(m_fInnerRadius) || !std::isfinite(m_fOuterRadius)))
	{
		oCTStr<char> const source = s.GetDebugDataSourceName();
		oReportError("Cinematic", "%.*s: camera shake value is not a number", int(source.GetLength()), source.GetPtr());
		return false;
	}
	return true;
}

// Shows the decay alone, since the attenuation depends on a distance known only during play.
void oCCineBlocCamShake::GetUiPoints(oCTVector<oCVec2>& points) const
{
	points.Clear();
	points.AddCopy(oCVec2(0.f, 1.f));
	points.AddCopy(oCVec2(m_fDecayStart, 1.f));
	points.AddCopy(oCVec2(GetDuration(), 0.f));
}

void oCCineBlocCamShake::LoadData()
{
	oICineBloc::LoadData();
	// Without a scene the context of a previous load stays.
	if (GetCinematicScene())
		m_pContext = oCineCameraContextOf(*this);
	if (m_pContext)
		m_oShake.Init(*m_pContext);
}

void oCCineBlocCamShake::UnloadData()
{
	if (IsEntered() && m_oShake.GetContext())
		m_oShake.Stop();
	oICineBloc::UnloadData();
}

void oCCineBlocCamShake::Entering(oSTime const& time)
{
	oICineBloc::Entering(time);
	// The last Update of an earlier run may have left a strength near 0, so the scales return to 1
	// before the new start.
	m_oShake.SetScales(1.f, 1.f);
	m_oShake.Start(time);
}

void oCCineBlocCamShake::Exiting(oSTime const& time)
{
	if (m_oShake.GetContext())
		m_oShake.Stop();
	oICineBloc::Exiting(time);
}

// With D = 2, a decay start of 0.5 and t = 1.25, the decay gives 1 - 0.75 / 1.5 = 0.5. At 15 m
// between radii of 10 and 20, the attenuation is also 0.5, and the strength becomes 0.25.
float oCCineBlocCamShake::ComputeStrength(float t) const
{
	float const D = GetDuration(), s = m_fDecayStart;
	// A decay start at or past the end is tested first, which keeps D - s above zero in the
	// division and leaves the decay at 1 for the whole span.
	float k = s >= D || s > t ? 1.f : 1.f - (t - s) / (D - s);
	if (m_bAttenuate && m_pContext)
	{
		// Without a cinematic context the distance is measured from the world origin.
		oCVec3 const origin = GetCinematicContext() ? GetCinematicContext()->m_m4Transform.GetTranslation() : oCVec3(0.f, 0.f, 0.f);
		oCVec3 d = m_pContext->m_v3CamShakePosition - origin;
		// Height is ignored in this mode: a position 3 m aside and 4 m up counts as 3 m away
		// instead of 5.
		if (m_pContext->m_bCamShakeFlatDistance)
			d.m_fY = 0.f;
		float const dist = d.GetNorm();
		float const inner = m_bUseContextRadii ? m_pContext->m_fCamShakeInnerRadius : m_fInnerRadius;
		float const outer = m_bUseContextRadii ? m_pContext->m_fCamShakeOuterRadius : m_fOuterRadius;
		// The division is reached only when the distance lies strictly between the two radii, so
		// equal or swapped radii cannot make it divide by zero. They give a hard step at the outer
		// radius instead.
		float const a = dist >= outer ? 0.f : dist <= inner ? 1.f
															: (dist - outer) / (inner - outer);
		k *= a;
	}
	return k;
}

void oCCineBlocCamShake::Update(oSTime const& time)
{
	// The strength scales every axis: the modifier's own weight belongs to
	// its fade-out transition.
	m_oShake.SetScales(ComputeStrength(time.m_fCurrent), 1.f);
	m_oShake.Update(time);
}
