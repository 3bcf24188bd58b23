/*
 * Implements the set-up of the float quantizer and the packing of normals and rotations built on
 * it. A calibration gathers a range or per-axis sums, Set turns it into packing parameters, and
 * Quantize and Dequantize must then use the same ones. Normals and rotations are both reduced to
 * components of known range before the float quantizers see them.
 */
#include "Math/Curves/oQuantizer.h"

#include "Kernel/Numbers/oMath.h"
#include "Math/Vectors/oQuaternion.h"

#include <cmath>

unsigned oCFloatQuantizerCalibration::ComputeQuantumsCountForError(float error) const
{
	// The worst error is half a step. For a range of 1 and an error of 0.125 this gives 5 quanta,
	// a step of 0.25.
	return oRoundFloatToUIntCeil((m_fMax - m_fMin) * 0.5f / error + 1.f);
}

void oCFloatQuantizer::Set(oCFloatQuantizerCalibration const& c, unsigned n)
{
	m_fRangeMin = c.m_fMin;
	m_fRangeMax = c.m_fMax;
	// Quanta run from 0 to n - 1; n = 0 wraps to all ones, which the next call treats as
	// degenerate.
	m_uHighestQuantum = n - 1;
	_ComputeStepAndScale();
}

void oCFloatQuantizer::_ComputeStepAndScale()
{
	float const range = m_fRangeMax - m_fRangeMin;
	if (range > 1e-7f && m_uHighestQuantum != 0 && m_uHighestQuantum != 0xFFFFFFFFu)
	{
		m_fStep = range / float(m_uHighestQuantum);
		m_fScale = float(m_uHighestQuantum) / range;
	}
	else
	{
		// With a zero step every quantum decodes to the range minimum, and the division by a zero
		// or negative range is avoided.
		m_fStep = 0.f;
		m_fScale = 0.f;
	}
}

void oCA16B15NormalQuantizerCalibration::Add(oCVec3 const& n)
{
	m_afSum[0] += std::fabs(n.m_fX);
	m_afSum[1] += std::fabs(n.m_fY);
	m_afSum[2] += std::fabs(n.m_fZ);
}

unsigned const oCA16B15NormalQuantizer::c_aauCComp[3][3] = {
	{0xFFFFFFFFu, 2, 1},
	{2, 0xFFFFFFFFu, 0},
	{1, 0, 0xFFFFFFFFu},
};

void oCA16B15NormalQuantizer::Set(unsigned a, unsigned b)
{
	m_uA = a;
	m_uB = b;
	m_uC = (a < 3 && b < 3) ? c_aauCComp[a][b] : 0xFFFFFFFFu;
}

// Stores the two axes with the smallest sums and rebuilds the largest, where the square root
// magnifies rounding least. Sums of 5, 1, 3 give A = 1, B = 2, C = 0.
void oCA16B15NormalQuantizer::Set(oCA16B15NormalQuantizerCalibration const& c)
{
	float const* s = c.m_afSum;
	unsigned a = 0;
	if (s[1] < s[a]) a = 1;
	if (s[2] < s[a]) a = 2;
	unsigned const o1 = (a + 1) % 3, o2 = (a + 2) % 3;
	Set(a, s[o2] < s[o1] ? o2 : o1);
}

void oCA16B15NormalQuantizer::Quantize(oCVec3 const& v, unsigned short* out) const
{
	oCVec3 n = v;
	n.Normalize();
	out[0] = (unsigned short)oCFloatQuantizer::SignedNorm16.Quantize(n[int(m_uA)]);
	unsigned w1 = oCFloatQuantizer::SignedNorm15.Quantize(n[int(m_uB)]) & 0x7FFFu;
	if (std::signbit(n[int(m_uC)]))
		w1 |= 0x8000u;
	out[1] = (unsigned short)w1;
}

void oCA16B15NormalQuantizer::Dequantize(unsigned short const* in, oCVec3& out) const
{
	float const a = oCFloatQuantizer::SignedNorm16.Dequantize(in[0]);
	float const b = oCFloatQuantizer::SignedNorm15.Dequantize(in[1] & 0x7FFFu);
	float const sq = a * a + b * b;
	// Rounding can push the sum of squares just above 1; the clamp keeps the root real.
	float c = std::sqrt(1.f - (sq < 1.f ? sq : 1.f));
	if (in[1] & 0x8000u)
		c = -c;
	out[int(m_uA)] = a;
	out[int(m_uB)] = b;
	out[int(m_uC)] = c;
	out.Normalize();
}

oC4F16QuaternionQuantizer::oC4F16QuaternionQuantizer()
	: m_oAxis(oCFloatQuantizerCalibration(-1.f, 1.f), 65535u), m_oAngle(oCFloatQuantizerCalibration(-3.1415927f, 3.1415927f), 65535u)
{
}

void oC4F16QuaternionQuantizer::Quantize(oCQuaternion const& q, unsigned short* out) const
{
	// q and -q are the same rotation; a negative w would give an angle above
	// pi, outside the angle range, so the quaternion is flipped first.
	oCQuaternion const p = q.m_fW < 0.f ? -q : q;
	// With w in 0 to 1 the angle lies in 0 to pi. The clamp absorbs a w slightly above 1, which
	// has no arc cosine.
	float const angle = 2.f * oACos(oClamp(p.m_fW, -1.f, 1.f));
	oCVec3 axis = p.GetVector();
	// A rotation by zero has no axis; its zero vector is stored as it is, and the zero angle
	// cancels it on decoding.
	if (axis.GetSquareNorm() > 0.f)
		axis *= 1.f / axis.GetNorm();
	out[0] = (unsigned short)m_oAxis.Quantize(axis.m_fX);
	out[1] = (unsigned short)m_oAxis.Quantize(axis.m_fY);
	out[2] = (unsigned short)m_oAxis.Quantize(axis.m_fZ);
	out[3] = (unsigned short)m_oAngle.Quantize(angle);
}

void oC4F16QuaternionQuantizer::Dequantize(unsigned short const* in, oCQuaternion& q) const
{
	float const h = m_oAngle.Dequantize(in[3]) * 0.5f;
	float const s = std::sin(h);
	q.Set(m_oAxis.Dequantize(in[0]) * s, m_oAxis.Dequantize(in[1]) * s, m_oAxis.Dequantize(in[2]) * s, std::cos(h));
}
