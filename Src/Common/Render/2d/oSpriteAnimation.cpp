/*
 * Turns elapsed seconds into a frame number for a sprite range and reads or writes that range as
 * versioned data. ComputeOffset and IsFinished both take the frame count from _GetPlayableCount,
 * where 0 stands for an unplayable range or rate, so neither divides by a bad rate.
 */
#include "Render/2d/oSpriteAnimation.h"

#include <cmath>

#include "Kernel/Numbers/oUnit.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"

void oCSpriteAnimDef::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	oREGISTER_ATTRIBUTE(meta, oCSpriteAnimDef, m_sName, 37378171)
	->SetLabel(oCTStrLiteral<char>("Name"));
	oIMetaAttribute* fps = oREGISTER_ATTRIBUTE(meta, oCSpriteAnimDef, m_fFps, 37378172);
	fps->SetLabel(oCTStrLiteral<char>("FPS"));
	fps->SetUnit(oCUnit::FPS);
	oREGISTER_ATTRIBUTE(meta, oCSpriteAnimDef, m_iStart, 37378173)
	->SetLabel(oCTStrLiteral<char>("Start frame"));
	oREGISTER_ATTRIBUTE(meta, oCSpriteAnimDef, m_iEnd, 37378174)
	->SetLabel(oCTStrLiteral<char>("End frame"));
	oREGISTER_ATTRIBUTE(meta, oCSpriteAnimDef, m_bLoop, 37378175)
	->SetLabel(oCTStrLiteral<char>("Loop"));
	oREGISTER_ATTRIBUTE(meta, oCSpriteAnimDef, m_bHorizontalFlip, 37378176)
	->SetLabel(oCTStrLiteral<char>("Horizontal Flip"));
}
oREGISTER_CLASS(oCSpriteAnimDef)

uint32_t oCSpriteAnimDef::_GetPlayableCount() const
{
	// Widened before subtracting: the full int32 range holds 2^32 frames, which overflows int32
	// and is rejected below as too large for the result.
	int64_t const n = int64_t(m_iEnd) - int64_t(m_iStart) + 1;
	// The negated comparison also turns away a NaN rate.
	if (n <= 0 || n > int64_t(UINT32_MAX) || !(m_fFps > 0.f) || !std::isfinite(m_fFps))
		return 0;
	return uint32_t(n);
}

float oCSpriteAnimDef::ComputeOffset(float t) const
{
	uint32_t const n = _GetPlayableCount();
	if (n == 0)
		return float(m_iStart);
	if (!m_bLoop && t > float(n) / m_fFps)
		return float(m_iEnd);
	// Truncated toward zero, then taken as unsigned 32 bits (a negative time
	// wraps like the stored frames do); past int64 the time has no meaning.
	double const k = std::trunc(double(m_fFps) * double(t));
	// Written as a negation so that a NaN time lands here too, before the integer cast that would
	// be undefined for it.
	if (!(std::fabs(k) < 9.0e18))
		return float(m_iStart);
	// With 10 frames, k = 12 gives 2, while k = -1 becomes 4294967295 and gives 5.
	uint32_t const frame = uint32_t(uint64_t(int64_t(k))) % n;
	return float(int64_t(m_iStart) + int64_t(frame));
}

bool oCSpriteAnimDef::IsFinished(float t) const
{
	if (m_bLoop)
		return false;
	uint32_t const n = _GetPlayableCount();
	return n == 0 ? t > 0.f : t > float(n) / m_fFps;
}

bool oCSpriteAnimDef::Serialize(oISerializer& s, char const*)
{
	// Reading replaces this with the stored version, which then decides the optional fields.
	int version = c_iVersion;
	if (!s.Serialize(version, nullptr) || !s.Serialize(m_fFps, nullptr) || !s.Serialize(m_iStart, nullptr) || !s.Serialize(m_iEnd, nullptr) ||
		!s.Serialize(m_bLoop, nullptr))
		return false;
	if (version >= 2 && !s.Serialize(m_sName, nullptr))
		return false;
	return version < 3 || s.Serialize(m_bHorizontalFlip, nullptr);
}
