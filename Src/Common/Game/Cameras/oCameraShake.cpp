/*
 * Shakes the camera by writing seven sine waves (three moves, three turns, field of view) into one
 * camera modifier. Start draws each axis's random offsets and puts the modifier under the scene
 * context's root modifier, Update recomputes the waves from the time since Start, and Stop lets
 * the modifier fade out. The axes keep no running state: a value depends on the elapsed time, the
 * settings and the draws made at Start. Without m_pContext these three calls do nothing.
 */
#include "Game/Cameras/oCameraShake.h"

#include <cmath>

#include "Basis/oCameraSettings.h"
#include "Game/Cameras/oCameraGo.h"
#include "Kernel/Numbers/oRandom.h"
#include "Kernel/Numbers/oUnit.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"

namespace
{
	constexpr float c_fShakePi = 3.1415927f;
	constexpr float c_fShakeBlendOut = 0.1f;

	// In [0, 0.999].
	float oShakeDraw() { return float(unsigned(oRand()) % 1000u) * 0.001f; }

	void oAtLeast(oIMetaAttribute* attribute, float minimum) { attribute->AddConstraint(*oNew<oCTMinMetaConstraint<float>>(minimum)); }
} // namespace

// --- axis --------------------------------------------------------------------------

void oCCameraShakeAxis::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Camera shake");
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/camera-noise.png"));
	meta.SetVersion(oCVersion(1, 2));
	oREGISTER_ATTRIBUTE(meta, oCCameraShakeAxis, m_fAmplitudeMean, oIMetaItem::GetNewDynamicId());
	oAtLeast(oREGISTER_ATTRIBUTE(meta, oCCameraShakeAxis, m_fAmplitudeBias, oIMetaItem::GetNewDynamicId()), 0.f);
	oAtLeast(oREGISTER_ATTRIBUTE(meta, oCCameraShakeAxis, m_fFrequenceMean, oIMetaItem::GetNewDynamicId()), 0.1f);
	oAtLeast(oREGISTER_ATTRIBUTE(meta, oCCameraShakeAxis, m_fFrequenceBias, oIMetaItem::GetNewDynamicId()), 0.f);
	oREGISTER_ATTRIBUTE(meta, oCCameraShakeAxis, m_bInverseSinRand, 278329370)
	->SetLabel(oCTStrLiteral<char>("Random amplitude sign at start"));
}
oREGISTER_CLASS(oCCameraShakeAxis)

void oCCameraShakeAxis::Start()
{
	// A draw d maps to (2d - 1) times the bias, so a bias of 0.4 and a draw of 0.75 add 0.2. The
	// offset then stays fixed until the next Start.
	m_fAmplitudeOffset = 2.f * oShakeDraw() * m_fAmplitudeBias - m_fAmplitudeBias;
	m_fFrequenceOffset = 2.f * oShakeDraw() * m_fFrequenceBias - m_fFrequenceBias;
	m_bInverted = m_bInverseSinRand && (oRand() & 1) != 0;
}

float oCCameraShakeAxis::Compute(float t, float amplitudeScale, float frequencyScale) const
{
	float const sign = m_bInverted ? -1.f : 1.f;
	// The factor is half a turn, so a frequency of 2 is one full cycle per second: with amplitude
	// 0.25, no offsets and scales of 1, t = 0.25 gives the peak of 0.25. Negating the time mirrors
	// the wave, and at t = 0 the result is 0 either way.
	return (m_fAmplitudeMean + m_fAmplitudeOffset) * amplitudeScale * std::sin(sign * t * (m_fFrequenceMean + m_fFrequenceOffset) * c_fShakePi * frequencyScale);
}

void oCCameraShakeAxis::BuildShortName(oCTString<char>& out) const
{
	out += m_fAmplitudeMean > 0.f || m_fAmplitudeBias > 0.f ? oCTStrLiteral<char>("Yes (amplitude > 0)") : oCTStrLiteral<char>("No");
}

bool oCCameraShakeAxis::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	// Saving writes the newest layout. A loaded minor version 0 has no sign flag, and the axis
	// keeps the one it has.
	unsigned const minor = s.IsSaving() ? 2 : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Read into a copy: a record that fails leaves the axis as it was.
	float values[4] = {m_fAmplitudeMean, m_fAmplitudeBias, m_fFrequenceMean, m_fFrequenceBias};
	bool inverse = m_bInverseSinRand;
	if (!s.Serialize(values[0], "m_fAmplitudeMean") || !s.Serialize(values[1], "m_fAmplitudeBias") || !s.Serialize(values[2], "m_fFrequenceMean") || !s.Serialize(values[3], "m_fFrequenceBias"))
		return false;
	if (minor >= 1 && !s.Serialize(inverse, "m_bInverseSinRand"))
		return false;
	if (s.IsSaving())
		return true;
	for (float v : values)
		if (!std::isfinite(v))
			return oCameraRecordRefuse(s, "a camera shake axis");
	if (minor == 1)
	{
		// Full ranges then, half ranges around a mean now.
		values[1] *= 0.5f;
		// Needs the range already halved. A record of 1 with range 0.4 covers 1 to 1.4 and becomes
		// mean 1.2 with bias 0.2, the same span.
		values[0] += values[1];
		values[3] *= 0.5f;
		values[2] += values[3];
	}
	m_fAmplitudeMean = values[0];
	m_fAmplitudeBias = values[1];
	m_fFrequenceMean = values[2];
	m_fFrequenceBias = values[3];
	m_bInverseSinRand = inverse;
	return true;
}

// --- shake -------------------------------------------------------------------------

void oCCameraShake::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Camera shake");
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/camera-noise.png"));
	// Matched by index with the fields below, so both arrays need the same order and the 7 entries
	// the loop walks.
	oCUnit const* const units[] = {&oCUnit::M, &oCUnit::M, &oCUnit::M, &oCUnit::Rad, &oCUnit::Rad, &oCUnit::Rad, &oCUnit::Deg};
	oIMetaAttribute* const fields[] = {
		oREGISTER_ATTRIBUTE(meta, oCCameraShake, m_oMoveX, 278173510),
		oREGISTER_ATTRIBUTE(meta, oCCameraShake, m_oMoveY, 278173511),
		oREGISTER_ATTRIBUTE(meta, oCCameraShake, m_oMoveZ, 278173512),
		oREGISTER_ATTRIBUTE(meta, oCCameraShake, m_oRollX, 278173520),
		oREGISTER_ATTRIBUTE(meta, oCCameraShake, m_oRollY, 278173521),
		oREGISTER_ATTRIBUTE(meta, oCCameraShake, m_oRollZ, 278173522),
		oREGISTER_ATTRIBUTE(meta, oCCameraShake, m_oFov, 278173530),
	};
	for (unsigned i = 0; i < 7; ++i)
		fields[i]->SetUnit(*units[i]);
}
oREGISTER_CLASS(oCCameraShake)

bool oCCameraShake::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && s.Serialize(m_oMoveX, "m_oMoveX") && s.Serialize(m_oMoveY, "m_oMoveY") && s.Serialize(m_oMoveZ, "m_oMoveZ") && s.Serialize(m_oRollX, "m_oRollX") && s.Serialize(m_oRollY, "m_oRollY") && s.Serialize(m_oRollZ, "m_oRollZ") && s.Serialize(m_oFov, "m_oFov");
}

void oCCameraShake::Start(oSTime const& time)
{
	if (!m_pContext)
		return;
	oCCameraModifier& root = m_pContext->GrabRootModifier();
	// A restart can find the modifier still attached, for example while it fades after Stop, so it
	// is detached before being started again.
	if (root.HasModifier(m_oModifier))
		root.RemoveModifier(m_oModifier);
	// Kind 3 and 0.1 s serve the fade-out at Stop; set before the start,
	// which takes the whole duration as done (a shake stopped before any
	// update would otherwise fade over the default second).
	m_oModifier.m_eTransitionMode = oECameraTransitionMode::EaseOut;
	m_oModifier.m_fDuration = c_fShakeBlendOut;
	m_oModifier.Start(root, true);
	m_fStartTime = time.m_fCurrent;
	for (oCCameraShakeAxis* axis : {&m_oMoveX, &m_oMoveY, &m_oMoveZ, &m_oRollX, &m_oRollY, &m_oRollZ, &m_oFov})
		axis->Start();
	// Each wave is 0 at t = 0, so this clears the offsets a previous run left in the modifier.
	_Evaluate(0.f);
}

void oCCameraShake::Update(oSTime const& time)
{
	if (m_pContext)
		_Evaluate(time.m_fCurrent - m_fStartTime);
}

void oCCameraShake::Stop()
{
	if (m_pContext)
		m_oModifier.StopAndRemove(false);
}

void oCCameraShake::_Evaluate(float t)
{
	// The scales are read on every call, so a change shows at the next Update. The frequency scale
	// multiplies the whole elapsed time, which shifts the phase: at t = 3 with frequency 1, going
	// from 1 to 1.5 moves the sine's argument from 3 to 4.5 half turns.
	float const a = m_fAmplitudeScale, f = m_fFrequencyScale;
	m_oModifier.m_v3Move = oCVec3(m_oMoveX.Compute(t, a, f), m_oMoveY.Compute(t, a, f), m_oMoveZ.Compute(t, a, f));
	m_oModifier.m_fTurnX = m_oRollX.Compute(t, a, f);
	m_oModifier.m_fTurnY = m_oRollY.Compute(t, a, f);
	m_oModifier.m_fRoll = m_oRollZ.Compute(t, a, f);
	m_oModifier.m_fFovOffset = m_oFov.Compute(t, a, f);
}
