/*
 * Blends grid values at a local position and derives a normal frame from the heights. A position
 * becomes a cell and two fractions, the cell becomes four offsets, and an oHmMix4 overload blends
 * the values there. The buffer versions check that the data covers the grid before anything is
 * read.
 */
#include "Game/Terrain/oHmSampling.h"

#include <cmath>

#include "Kernel/Numbers/oMath.h"

namespace
{
	// Index and fraction along one axis of N points spaced s apart.
	void oHmAxisCell(float u, unsigned n, float s, uint64_t& index, float& fraction)
	{
		// Negated because NaN fails every comparison; it must not reach the integer conversion
		// below.
		if (!(u >= 0.f)) // below 0, and NaN
		{
			index = 0;
			fraction = 0.f;
			return;
		}
		// The last point is read as the far end of the last cell, so the neighbour at index + 1
		// stays in the row. With 5 points spaced 2 apart, 8 or more gives index 3 and fraction 1.
		if (u >= float(n) * s - s)
		{
			index = n - 2;
			fraction = 1.f;
			return;
		}
		float const t = u / s;
		float const f = std::floor(t);
		index = uint64_t(f);
		fraction = t - f;
		// A spacing so small that t rounds past the last cell.
		if (index > n - 2)
		{
			index = n - 2;
			fraction = 1.f;
		}
	}
} // namespace

bool oHmComputeSampleCell(oCUInt2 const& count, oCVec2 const& sizeByPoint, oCVec2 const& localPos, uint64_t (&offsets)[4],
	oCVec2& fraction)
{
	// Below 2 points, the unsigned n - 2 in oHmAxisCell would wrap.
	if (count.m_uX < 2 || count.m_uY < 2)
		return false;
	uint64_t ix = 0, iz = 0;
	oHmAxisCell(localPos.m_fX, count.m_uX, sizeByPoint.m_fX, ix, fraction.m_fX);
	oHmAxisCell(localPos.m_fY, count.m_uY, sizeByPoint.m_fY, iz, fraction.m_fY);
	uint64_t const row = count.m_uX;
	// With rows of 5 points, cell (3, 1) gives offsets 8, 9, 13 and 14.
	offsets[0] = ix + iz * row;
	offsets[1] = offsets[0] + 1;
	offsets[2] = offsets[0] + row;
	offsets[3] = offsets[2] + 1;
	return true;
}

float oHmMix4(float const* values, uint64_t const indices[4], oCVec2 const& fraction)
{
	return oLerp4(values[indices[0]], values[indices[1]], values[indices[2]], values[indices[3]], fraction.m_fX, fraction.m_fY);
}

oCColor4u oHmMix4(oCColor4u const* values, uint64_t const indices[4], oCVec2 const& fraction)
{
	oCColor4u c;
	c.Lerp4(values[indices[0]], values[indices[1]], values[indices[2]], values[indices[3]], fraction.m_fX, fraction.m_fY);
	return c;
}

unsigned char oHmMix4(unsigned char const* values, uint64_t const indices[4], oCVec2 const& fraction)
{
	// Truncated, but each pair of weights still totals 255: a fraction of 0.5 gives 127 and 128.
	uint32_t const wx = uint32_t(fraction.m_fX * 255.f);
	uint32_t const wz = uint32_t(fraction.m_fY * 255.f);
	uint32_t const row0 = (255u - wx) * values[indices[0]] + wx * values[indices[1]];
	uint32_t const row1 = (255u - wx) * values[indices[2]] + wx * values[indices[3]];
	// Weights total 255 × 255: dividing by that (rounded) keeps a uniform
	// channel at its value, where a shift by 16 bits would lose up to 2.
	return (unsigned char)(((255u - wz) * row0 + wz * row1 + 65025u / 2u) / 65025u);
}

namespace
{
	// Multiplied in 64 bits, as 65536 x 65536 points would wrap to 0 in 32 and pass for covered.
	bool oHmCovers(unsigned length, oCUInt2 const& count) { return uint64_t(length) >= uint64_t(count.m_uX) * count.m_uY; }
} // namespace

float oHmGetLocalHeightAtLocalPos(oCTBuffer<float const> const& heights, oCUInt2 const& count, oCVec2 const& sizeByPoint,
	oCVec2 const& localPos)
{
	if (!oHmCovers(heights.GetLength(), count))
		return 0.f;
	return oHmGetValueAtLocalPos<float>(heights.GetData(), 1, count, sizeByPoint, localPos);
}

oCColor4u oHmGetColorAtLocalPos(oCTBuffer<oCColor4u const> const& colors, oCUInt2 const& count, oCVec2 const& sizeByPoint,
	oCVec2 const& localPos)
{
	if (!oHmCovers(colors.GetLength(), count))
		return oCColor4u(0, 0, 0, 0);
	return oHmGetValueAtLocalPos<oCColor4u>(colors.GetData(), 1, count, sizeByPoint, localPos);
}

unsigned char oHmGetByteAtLocalPos(unsigned char const* data, uint64_t stride, oCUInt2 const& count, oCVec2 const& sizeByPoint,
	oCVec2 const& localPos)
{
	// No length is known here, so the caller must make sure the data spans the whole grid at this
	// stride.
	return oHmGetValueAtLocalPos<unsigned char>(data, stride, count, sizeByPoint, localPos);
}

unsigned char oHmGetByteAtLocalPos(oCHmByteSampleHelper const& helper, oCVec2 const& localPos)
{
	return oHmGetByteAtLocalPos(helper.m_pData, helper.m_uStride, helper.m_u2PointCount, helper.m_v2SizeByPoint, localPos);
}

void oHmComputeNormalBinormalTangent(oCTBuffer<float const> const& heights, oCUInt2 const& count, oCVec2 const& sizeByPoint,
	unsigned i, unsigned j, oCVec3& normal, oCVec3& binormal, oCVec3& tangent)
{
	unsigned const w = count.m_uX;
	if (i == 0 || j == 0 || i + 1 >= w || j + 1 >= count.m_uY || !oHmCovers(heights.GetLength(), count))
	{
		normal = oCVec3(0.f, 1.f, 0.f);
		binormal = oCVec3(0.f, 0.f, 1.f);
		tangent = oCVec3(1.f, 0.f, 0.f);
		return;
	}
	float const* h = heights.GetData();
	uint64_t const at = uint64_t(j) * w + i;
	// The two neighbours lie two spacings apart, hence the factor 2.
	binormal = oCVec3(0.f, h[at + w] - h[at - w], 2.f * sizeByPoint.m_fY);
	binormal.Normalize();
	tangent = oCVec3(2.f * sizeByPoint.m_fX, h[at + 1] - h[at - 1], 0.f);
	tangent.Normalize();
	// The order makes the normal point up: (0, 0, 1) x (1, 0, 0) = (0, 1, 0). A slope rising 1 per
	// unit along X gives about (-0.71, 0.71, 0).
	normal = binormal.Cross(tangent);
}
