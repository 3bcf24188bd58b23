/*
 * Evaluates a curve or a noise function at the block's time and passes the result to a method of a
 * level object. Both method blocks follow one path: LoadData resolves the delegate, each Update
 * computes a float and sends it through InvokeWithFloat to oCineInvokeDelegate, and UnloadData
 * unresolves it. The constructors and destructors bracket all of this with the delegate's
 * Initialize and Terminate. Serialize reads the parts in a fixed order and refuses numbers that
 * are not finite.
 */
#include "Cinematic/oFloatRampCineBlocs.h"

#include <cmath>

#include "Kernel/Runtime/oConsole.h"
#include "Math/Curves/oRamp.h"
#include "Math/Vectors/oNoise.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oMathCurvesSerialize.h"

// The item type is tested before the cast to a method. A missing return type and an explicit void
// both count as no result, and the argument count is tested before argument 0 is read.
bool oFloatSetterMethodSelector(oIMetaItem const& item)
{
	if (item.GetItemType() != oSMetaItemType::Method)
		return false;
	oIMetaMethod const& method = static_cast<oIMetaMethod const&>(item);
	oIMetaType const* result = method.GetReturnValue().GetType();
	bool const noResult = !result || result == oSTMetaTypeOf<void>::Get();
	return noResult && method.GetArgumentsCount() == 1 && method.GetArguments()[0].GetType() == oSTMetaTypeOf<float>::Get();
}

bool oCineInvokeDelegate(oCGoDelegate const& delegate, oCTBuffer<oCVariant const> const& arguments, oICineBloc const& bloc, bool& warned)
{
	// Two tests in turn: without arguments, whether there is anything to call; with them, whether
	// the signature fits. Only the second failure is an error, so a level object that is absent
	// does not fill the log.
	if (!delegate.CanInvoke())
		return false; // nothing named, or not found: silent
	if (!delegate.CanInvoke(arguments))
	{
		// Update comes here each frame, so without the flag the same error would repeat for as
		// long as the playhead is inside the block.
		if (!warned)
			oReportError("Cinematic", "%s '%s': method %u does not take %u argument(s) of the block's type; not called",
				bloc.GetMetaClass()->GetName().GetPtr(), bloc.GetBlocName().GetPtr(), delegate.GetMethodId(), arguments.GetLength());
		warned = true;
		return false;
	}
	// The null result pointer means that whatever the method returns is not collected.
	return delegate.Invoke(arguments, nullptr);
}

namespace
{
	bool InvokeWithFloat(oCGoDelegate const& delegate, float value, oICineBloc const& bloc, bool& warned)
	{
		// The buffer only views this local variant, so both must outlive the call below.
		oCVariant const argument(&value, *oSTMetaTypeOf<float>::Get(), false);
		return oCineInvokeDelegate(delegate, oCTBuffer<oCVariant const>(&argument, 1), bloc, warned);
	}
	bool Finite(float v) { return std::isfinite(v); }
} // namespace

// --- curve base -----------------------------------------------------------------------------

void oIFloatRampCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Float ramp");
	// Minor 1 is where the control point curve replaced the float ramp; Serialize tests it.
	meta.SetVersion(oCVersion(1, 1));
}
oREGISTER_CLASS(oIFloatRampCineBloc)

oIFloatRampCineBloc::oIFloatRampCineBloc() : oIDurationCineBloc(1.f) { m_oRamp.Linear(); }

bool oIFloatRampCineBloc::Serialize(oISerializer& s)
{
	if (!oIDurationCineBloc::Serialize(s))
		return false;
	// The class id is this base's own, so the version looked up is that of the curve part,
	// whatever version the derived block has.
	if (s.IsSaving() || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1)
		return oSTSerialize<oCControlPointCurve>::Serialize(s, m_oRamp, nullptr);
	oCFloatRamp old;
	if (!oSTSerialize<oCFloatRamp>::Serialize(s, old, nullptr))
		return false;
	m_oRamp.ConvertFromFloatRamp(old);
	return true;
}

void oIFloatRampCineBloc::GetUiPoints(oCTVector<oCVec2>& points) const
{
	float const d = GetDuration();
	// In a block of 4 seconds, a point at x = 0.25 is shown at 1 second; the heights are
	// unchanged.
	for (oCControlPoint const& p : m_oRamp.m_aoPoints)
		points.AddCopy(oCVec2(p.m_v2Center.m_fX * d, p.m_v2Center.m_fY));
}

float oIFloatRampCineBloc::EvaluateRampAt(float t) const
{
	// A zero duration (kept out by the editor) reads the curve's start.
	float const d = GetDuration();
	// At 3 seconds in a block of 4 the curve is read at 0.75.
	return m_oRamp.EvalAtLinear(d > 0.f ? t / d : 0.f).m_fY;
}

void oCBasicFloatRampCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Basic Float ramp");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCBasicFloatRampCineBloc)

float oCBasicFloatRampCineBloc::EvaluateAtCinematicTime(float t) const
{
	float const d = GetDuration();
	float x = t - GetStartTime();
	// For a block starting at 10 and lasting 2, t = 11.5 gives x = 1.5 and so the curve at 0.75; t
	// = 9 gives its start and t = 13 its end.
	x = x <= 0.f ? 0.f : (x >= d ? d : x);
	return EvaluateRampAt(x);
}

// --- ramp method ----------------------------------------------------------------------------

void oCFloatRampMethodCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Invoke GO method along float ramp");
	meta.SetVersion(oCVersion(1, 0));
	oREGISTER_ATTRIBUTE(meta, oCFloatRampMethodCineBloc, m_fMagnitude, 119976901);
	oREGISTER_ATTRIBUTE(meta, oCFloatRampMethodCineBloc, m_oDelegate, 119976977);
}
oREGISTER_CLASS(oCFloatRampMethodCineBloc)

oCFloatRampMethodCineBloc::oCFloatRampMethodCineBloc() { m_oDelegate.Initialize(*this); }

oCFloatRampMethodCineBloc::~oCFloatRampMethodCineBloc() { m_oDelegate.Terminate(); }

// The magnitude is read into a local, so a failed read or a value that is not finite leaves the
// member as it was. The curve is already replaced by then.
bool oCFloatRampMethodCineBloc::Serialize(oISerializer& s)
{
	float magnitude = m_fMagnitude;
	if (!oIFloatRampCineBloc::Serialize(s) || !s.Serialize(magnitude, nullptr) || !m_oDelegate.Serialize(s, nullptr))
		return false;
	if (!s.IsSaving() && !Finite(magnitude))
	{
		oReportError("Cinematic", "Float ramp method block: the magnitude is not finite");
		return false;
	}
	m_fMagnitude = magnitude;
	return true;
}

// Clearing the flag lets a reload report a wrong signature again.
void oCFloatRampMethodCineBloc::LoadData()
{
	oIFloatRampCineBloc::LoadData();
	m_bWarned = false;
	m_oDelegate.Resolve();
}

void oCFloatRampMethodCineBloc::OnPostGameRegister() { m_oDelegate.SceneChanged(); }

// Undoes LoadData in reverse: the delegate first, then the base.
void oCFloatRampMethodCineBloc::UnloadData()
{
	m_oDelegate.Unresolve();
	oIFloatRampCineBloc::UnloadData();
}

void oCFloatRampMethodCineBloc::Update(oSTime const& time)
{
	// The curve is evaluated only when there is something to call. A curve value of 0.25 with a
	// magnitude of 90 passes 22.5.
	if (m_oDelegate.CanInvoke())
		InvokeWithFloat(m_oDelegate, EvaluateRampAt(time.m_fCurrent) * m_fMagnitude, *this, m_bWarned);
}

// --- noise method ---------------------------------------------------------------------------

void oCFloatNoiseMethodCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Invoke GO method with float noise");
	// Minor 1 added the two fade durations.
	meta.SetVersion(oCVersion(1, 1));
	oREGISTER_ATTRIBUTE(meta, oCFloatNoiseMethodCineBloc, m_fMagnitude, 119976902);
	oREGISTER_ATTRIBUTE(meta, oCFloatNoiseMethodCineBloc, m_fMean, 119976903);
	oREGISTER_ATTRIBUTE(meta, oCFloatNoiseMethodCineBloc, m_fFrequency, 119976904);
	oREGISTER_ATTRIBUTE(meta, oCFloatNoiseMethodCineBloc, m_fPhase, 119976905);
	oREGISTER_ATTRIBUTE(meta, oCFloatNoiseMethodCineBloc, m_fFadeInDuration, 119976906);
	oREGISTER_ATTRIBUTE(meta, oCFloatNoiseMethodCineBloc, m_fFadeOutDuration, 119976907);
	oREGISTER_ATTRIBUTE(meta, oCFloatNoiseMethodCineBloc, m_oDelegate, 119976908);
}
oREGISTER_CLASS(oCFloatNoiseMethodCineBloc)

oCFloatNoiseMethodCineBloc::oCFloatNoiseMethodCineBloc() : oIDurationCineBloc(1.f) { m_oDelegate.Initialize(*this); }

oCFloatNoiseMethodCineBloc::~oCFloatNoiseMethodCineBloc() { m_oDelegate.Terminate(); }

bool oCFloatNoiseMethodCineBloc::Serialize(oISerializer& s)
{
	if (!oIDurationCineBloc::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// The array follows the stored order, with the mean before the magnitude, unlike the members'
	// declaration. It starts from the current values, so a minor 0 block, which stores no fades,
	// keeps the ones it had: 0.3 in a new block.
	float v[6] = {m_fMean, m_fMagnitude, m_fFrequency, m_fPhase, m_fFadeInDuration, m_fFadeOutDuration};
	for (unsigned i = 0; i < 4; ++i)
		if (!s.Serialize(v[i], nullptr))
			return false;
	if (saving || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1)
		if (!s.Serialize(v[4], nullptr) || !s.Serialize(v[5], nullptr))
			return false;
	if (!m_oDelegate.Serialize(s, nullptr))
		return false;
	if (!saving)
	{
		// All six are checked before any is assigned, so a refused block keeps its old numbers.
		for (float f : v)
			if (!Finite(f))
			{
				oReportError("Cinematic", "Float noise method block: a value is not finite");
				return false;
			}
		m_fMean = v[0];
		m_fMagnitude = v[1];
		m_fFrequency = v[2];
		m_fPhase = v[3];
		m_fFadeInDuration = v[4];
		m_fFadeOutDuration = v[5];
	}
	return true;
}

float oCFloatNoiseMethodCineBloc::_EvaluateAt(float t, float amplitude, float offset) const
{
	// The phase is subtracted after the frequency is applied, so it shifts the noise coordinate:
	// with frequency 10 and phase 5, t = 0.5 reads the noise at 0.
	float v = oCPerlinNoise1d::InterpolatedNoise25(m_fFrequency * t - m_fPhase) * amplitude;
	// With a duration of 1 and fades of 0.3, both t = 0.15 and t = 0.85 halve the noise. The
	// fade-in is tested first, so where the two overlap it alone applies.
	float const d = GetDuration();
	// A fade not above 0 is no fade (its rule would divide by it).
	if (t < m_fFadeInDuration && m_fFadeInDuration > 0.f)
		v = v * t / m_fFadeInDuration;
	else if (t > d - m_fFadeOutDuration && m_fFadeOutDuration > 0.f)
		v = v * (d - t) / m_fFadeOutDuration;
	// Added after the fades, so at a faded edge the result settles on the offset and not on 0.
	return v + offset;
}

void oCFloatNoiseMethodCineBloc::GetUiPoints(oCTVector<oCVec2>& points) const
{
	float const d = GetDuration();
	// A duration of 1.05 gives n = 10, so ten points 0.105 apart and then the end point. A
	// duration not above 0 gives the end point alone and never reaches the conversion to unsigned.
	unsigned const n = d > 0.f ? unsigned(std::floor(d / 0.1f)) : 0u;
	points.Clear();
	for (unsigned i = 0; i < n; ++i)
	{
		float const t = d / float(n) * float(i);
		points.AddCopy(oCVec2(t, _EvaluateAt(t, 0.5f, 0.5f)));
	}
	points.AddCopy(oCVec2(d, _EvaluateAt(d, 0.5f, 0.5f)));
}

void oCFloatNoiseMethodCineBloc::LoadData()
{
	oIDurationCineBloc::LoadData();
	m_bWarned = false;
	m_oDelegate.Resolve();
}

void oCFloatNoiseMethodCineBloc::OnPostGameRegister() { m_oDelegate.SceneChanged(); }

void oCFloatNoiseMethodCineBloc::UnloadData()
{
	m_oDelegate.Unresolve();
	oIDurationCineBloc::UnloadData();
}

void oCFloatNoiseMethodCineBloc::Update(oSTime const& time)
{
	// The mean goes in as the offset, so the fades pull the value towards the mean.
	if (m_oDelegate.CanInvoke())
		InvokeWithFloat(m_oDelegate, _EvaluateAt(time.m_fCurrent, m_fMagnitude, m_fMean), *this, m_bWarned);
}
