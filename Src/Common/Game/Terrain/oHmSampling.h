#pragma once
// Reading a terrain grid at a local position. A grid is row-major with local
// X fastest; point (i, j) lies at (i × s.x, j × s.y) for the spacing s (the
// size by point). Between points the four neighbours blend bilinearly:
//
//     float h = oHmGetLocalHeightAtLocalPos(heights, count, spacing, oCVec2(1.5f, 0.f));
//
// Along each axis a coordinate below 0 reads the first point and one at or
// past (N - 1) × s the last. A grid of fewer than 2 points on an axis has no
// cell to blend: the samplers answer zero for it (0, transparent black,
// byte 0) rather than address point -1.
//
// Bytes blend in integers with weights out of 255 and round to nearest, so
// that a channel of one value everywhere reads that value (255 reads 255: a
// fully painted mask accepts every candidate).

#include <cstdint>

#include "Kernel/Containers/oVector.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Vectors/oVec.h"

// One byte channel of a grid: the first byte of the channel, the bytes
// between two points, the point count and the spacing.
struct oCHmByteSampleHelper
{
	unsigned char const* m_pData = nullptr;
	uint64_t m_uStride = 0;
	oCUInt2 m_u2PointCount;
	oCVec2 m_v2SizeByPoint;
};

// The cell and the fractions of a local position; false when the grid has
// fewer than 2 points on an axis. offsets: near-left, near-right, far-left,
// far-right, in points (multiply by the stride for elements).
bool oHmComputeSampleCell(oCUInt2 const& count, oCVec2 const& sizeByPoint, oCVec2 const& localPos, uint64_t (&offsets)[4],
	oCVec2& fraction);

// The four-sample blend alone, indices near-left, near-right, far-left,
// far-right.
float oHmMix4(float const* values, uint64_t const indices[4], oCVec2 const& fraction);
oCColor4u oHmMix4(oCColor4u const* values, uint64_t const indices[4], oCVec2 const& fraction);
unsigned char oHmMix4(unsigned char const* values, uint64_t const indices[4], oCVec2 const& fraction);

// T = float, oCColor4u or unsigned char; stride counts elements of T between
// two points.
template <class T>
T oHmGetValueAtLocalPos(T const* data, uint64_t stride, oCUInt2 const& count, oCVec2 const& sizeByPoint, oCVec2 const& localPos)
{
	uint64_t offsets[4];
	oCVec2 fraction;
	if (!data || !oHmComputeSampleCell(count, sizeByPoint, localPos, offsets, fraction))
		return T();
	for (uint64_t& o : offsets)
		o *= stride;
	return oHmMix4(data, offsets, fraction);
}

// Stride 1; a buffer shorter than the grid answers zero.
float oHmGetLocalHeightAtLocalPos(oCTBuffer<float const> const& heights, oCUInt2 const& count, oCVec2 const& sizeByPoint,
	oCVec2 const& localPos);
oCColor4u oHmGetColorAtLocalPos(oCTBuffer<oCColor4u const> const& colors, oCUInt2 const& count, oCVec2 const& sizeByPoint,
	oCVec2 const& localPos);
unsigned char oHmGetByteAtLocalPos(unsigned char const* data, uint64_t stride, oCUInt2 const& count, oCVec2 const& sizeByPoint,
	oCVec2 const& localPos);
unsigned char oHmGetByteAtLocalPos(oCHmByteSampleHelper const& helper, oCVec2 const& localPos);

// Border points (first or last row or column) get the flat frame: normal
// (0, 1, 0), binormal (0, 0, 1), tangent (1, 0, 0). Inside, central
// differences: binormal = normalize(0, h(i, j+1) - h(i, j-1), 2 s.y),
// tangent = normalize(2 s.x, h(i+1, j) - h(i-1, j), 0), normal = binormal ×
// tangent (not normalized again). A buffer shorter than the grid gives the
// flat frame.
void oHmComputeNormalBinormalTangent(oCTBuffer<float const> const& heights, oCUInt2 const& count, oCVec2 const& sizeByPoint,
	unsigned i, unsigned j, oCVec3& normal, oCVec3& binormal, oCVec3& tangent);
