/*
 * Turns a particle's remaining life into a sprite-sheet cell or a texture offset, with settings
 * objects holding the curves and effector objects applying them to a tank. Each settings class
 * names its effector through GetRuntimeClass, and the effector reads those settings back on every
 * call. For the sub-image index, birth and update must agree on which serial numbers are fixed
 * picks, so both build the same oSFixedPicks: birth writes the selected particles' cell and the
 * update then leaves them alone. The UV ramp has no birth step and recomputes its offset from
 * scratch on each update.
 */
#include "Render/Particles/oParticleSubImageEffectors.h"

#include <cmath>
#include <cstdlib>

#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Particles/oParticleEffectorHelpers.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	// Fixed picks are on, with the selection of a serial number; a period of
	// 0 has no remainder to compare and selects nothing.
	struct oSFixedPicks
	{
		// A count of 0 switches the picks off even with the flag set, so the default ratio leaves
		// all particles on the curve.
		explicit oSFixedPicks(oC3dParticleEffectorSubImageIndexSettings const& s)
			: m_bOn(s.m_bFixedPicIndex && s.m_oFixedPicRatio.m_uX != 0), m_uCount(s.m_oFixedPicRatio.m_uX), m_uPeriod(s.m_oFixedPicRatio.m_uY)
		{
		}
		// With count 1 and period 4, ids 4, 8 and 12 are selected; a count at or above a nonzero
		// period selects every id.
		bool Selects(uint32_t id) const { return m_uPeriod != 0 && id % m_uPeriod < m_uCount; }
		bool m_bOn;
		uint32_t m_uCount, m_uPeriod;
	};

	// 0 at birth, 1 at the end of the life or with no life left.
	float AgeRatio(oCParticleTankSprite const& p)
	{
		float const q = p.m_fLife / p.m_fTotalLife;
		// The negated test also catches the NaN of 0 / 0. A life of 1.5 out of 2 gives 0.25, and a
		// life above the total is held at 0.
		return !(q > 0.f) ? 1.f : 1.f - std::min(q, 1.f);
	}
} // namespace

// --- sub-image index -----------------------------------------------------------------------------

void oC3dParticleEffectorSubImageIndexSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("SubImage index"));
}
oREGISTER_CLASS(oC3dParticleEffectorSubImageIndexSettings)

void oC3dParticleEffectorSubImageIndex::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorSubImageIndex)

oC3dParticleEffectorSubImageIndexSettings::oC3dParticleEffectorSubImageIndexSettings() : m_oIndexOverTime(oParticleLinearCurve(0.f, 7.f)) {}

oIMetaClass const* oC3dParticleEffectorSubImageIndexSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorSubImageIndex>::MetaClass();
}

bool oC3dParticleEffectorSubImageIndexSettings::Serialize(oISerializer& s)
{
	// The steps sit in a lambda so that an early failure and a full read both end in the one
	// oParticleEffectorLoaded call below.
	auto body = [&]() {
		unsigned minor = 0;
		if (!oI3dParticleEffectorSetting::Serialize(s) || !oParticleEffectorMinor(s, c_uClassId, c_uMinor, minor) ||
			!oSerializeParticleCurve(s, m_oIndexOverTime, minor <= 2))
			return false;
		if (minor >= 2 && !oSTSerialize<oCUInt2>::Serialize(s, m_oFixedPicRatio, nullptr))
			return false;
		// Minor 0 data ends here, so the range and the flag keep the values they already had.
		if (minor == 0)
			return true;
		// This float is read and thrown away, and written as 0, to keep the fields after it in
		// place.
		float dropped = 0.f;
		return s.Serialize(dropped, nullptr) && oSTSerialize<oCUInt2>::Serialize(s, m_oFixedPicRange, nullptr) &&
			   s.Serialize(m_bFixedPicIndex, nullptr);
	};
	return oParticleEffectorLoaded(s, *this, body());
}

void oC3dParticleEffectorSubImageIndex::InitNewParticle(oCParticleTankSprite& p)
{
	oC3dParticleEffectorSubImageIndexSettings const& settings =
		*static_cast<oC3dParticleEffectorSubImageIndexSettings const*>(GetSettings());
	oSFixedPicks const picks(settings);
	// A cell that is already set wins: only a particle still holding the no-cell value gets a
	// pick.
	if (!picks.m_bOn || !picks.Selects(p.m_uId) || p.m_fSubImage != c_fParticleNoFrame)
		return;
	uint32_t const lo = std::min(settings.m_oFixedPicRange.m_uX, settings.m_oFixedPicRange.m_uY);
	uint32_t const hi = std::max(settings.m_oFixedPicRange.m_uX, settings.m_oFixedPicRange.m_uY);
	uint32_t k = lo;
	// A range of (2, 5) has a span of 4, so a draw of 10 gives 2 + 10 % 4 = 4, stored as -4. A
	// range of one cell makes no draw and leaves the rand() sequence as it was.
	if (lo != hi)
	{
		// The span in 64 bits: (0, 0xFFFFFFFF) has 2^32 cells.
		uint64_t const span = uint64_t(hi) - lo + 1;
		k = uint32_t(lo + uint64_t(unsigned(std::rand())) % span);
	}
	p.m_fSubImage = -float(k);
}

void oC3dParticleEffectorSubImageIndex::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const&)
{
	oC3dParticleEffectorSubImageIndexSettings const& settings =
		*static_cast<oC3dParticleEffectorSubImageIndexSettings const*>(GetSettings());
	oCCurveReader const curve(settings.m_oIndexOverTime);
	oSFixedPicks const picks(settings);
	if (picks.m_bOn)
	{
		// Selected particles are skipped because writing the curve here would overwrite the cell
		// they got at birth.
		oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
			if (!picks.Selects(p.m_uId))
				p.m_fSubImage = curve(AgeRatio(p));
		});
		return;
	}
	oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) { p.m_fSubImage = curve(AgeRatio(p)); });
}

bool _oC3dParticleEffectorSubImageIndexSettings_Ui_GetFixedPicIndexVarsVisible(oCRecSubject const& subject)
{
	// Without a parent object the fields stay hidden.
	void const* object = oParticleSubjectParentObject(subject);
	return object && static_cast<oC3dParticleEffectorSubImageIndexSettings const*>(object)->m_bFixedPicIndex;
}

// --- UV ramp -------------------------------------------------------------------------------------

void oC3dParticleEffectorUvRampSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("UV ramp"));
}
oREGISTER_CLASS(oC3dParticleEffectorUvRampSettings)

void oC3dParticleEffectorUvRamp::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorUvRamp)

oC3dParticleEffectorUvRampSettings::oC3dParticleEffectorUvRampSettings()
	: m_oUOverTime(oParticleLinearCurve(1.f, 1.f)), m_oVOverTime(oParticleLinearCurve(1.f, 1.f))
{
}

oIMetaClass const* oC3dParticleEffectorUvRampSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorUvRamp>::MetaClass();
}

// The particle is dereferenced without a test, so it must not be null.
oCVec2 oC3dParticleEffectorUvRampSettings::GetUvAtLife(oCParticleTankSprite const* particle) const
{
	return GetUvAtLife(oParticleLifeFraction(*particle));
}

bool oC3dParticleEffectorUvRampSettings::Serialize(oISerializer& s)
{
	auto body = [&]() {
		unsigned minor = 0;
		if (!oI3dParticleEffectorSetting::Serialize(s) || !oParticleEffectorMinor(s, c_uClassId, c_uMinor, minor) ||
			!oSerializeParticleCurve(s, m_oUOverTime, minor == 0) || !oSerializeParticleCurve(s, m_oVOverTime, minor == 0) ||
			!oSTSerialize<oCFloatInterval>::Serialize(s, m_oRandomOffset, nullptr) || !s.Serialize(m_bRandomOffset, nullptr))
			return false;
		// Only a read is checked: an offset that is not finite would spread to the texture offset
		// of every particle.
		return s.IsSaving() || (std::isfinite(m_oRandomOffset.m_fMin) && std::isfinite(m_oRandomOffset.m_fMax));
	};
	return oParticleEffectorLoaded(s, *this, body());
}

void oC3dParticleEffectorUvRamp::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const&)
{
	oC3dParticleEffectorUvRampSettings const& settings = *static_cast<oC3dParticleEffectorUvRampSettings const*>(GetSettings());
	oCCurveReader const u(settings.m_oUOverTime);
	oCCurveReader const v(settings.m_oVOverTime);
	float const lo = settings.m_oRandomOffset.m_fMin, hi = settings.m_oRandomOffset.m_fMax;
	if (!settings.m_bRandomOffset)
	{
		oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
			float const t = oParticleLifeFraction(p);
			// Here the interval serves as a plain pair, min for U and max for V: (0.25, 0.5) with
			// both curves at 1 gives (1.25, 1.5).
			p.m_v2UvOffset = oCVec2(u(t) + lo, v(t) + hi);
		});
		return;
	}
	// A generator of our own, seeded as the shared one would be, so the
	// offsets are the same and other effectors' draws are untouched.
	oCRandom random(1);
	oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
		// Reseeding for each particle makes its offset depend on its id alone, not on its slot or
		// on how many particles come before it. The product wraps in 32 bits.
		random.SetSeed(p.m_uId * 214013u + 2531011u);
		// The U draw must come before the V draw, as swapping them would exchange the two offsets.
		float const ou = random.GetFloat(lo, hi);
		float const ov = random.GetFloat(lo, hi);
		float const t = oParticleLifeFraction(p);
		p.m_v2UvOffset = oCVec2(ou + u(t), ov + v(t));
	});
}
