/*
 * Hashes integer lattice points into pseudo-random values, averages neighbours and blends between
 * them with a cosine to get smooth noise in one and two dimensions. The image fillers add octaves
 * of the 2D noise for each pixel and pack the result as opaque ARGB. The hash reads a static seed,
 * which both fillers overwrite and leave set, so later direct 2D calls see the last image's seed.
 * The 3D simplex noise is separate: it takes its gradients from the permutation table and ignores
 * the seeds.
 */
#include "Math/Vectors/oNoise.h"

#include "Kernel/Containers/oVector.h"

#include <cmath>

int32_t oCPerlinNoise1d::ms_iSeed = 0;
int32_t oCPerlinNoise2d::ms_iSeed = 0;

// The header's extern declaration gives this const array external linkage; without that include it
// would be private to this translation unit.
const uint8_t perm[256] = {
	151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225, 140, 36, 103, 30, 69, 142,
	8, 99, 37, 240, 21, 10, 23, 190, 6, 148, 247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203,
	117, 35, 11, 32, 57, 177, 33, 88, 237, 149, 56, 87, 174, 20, 125, 136, 171, 168, 68, 175, 74, 165,
	71, 134, 139, 48, 27, 166, 77, 146, 158, 231, 83, 111, 229, 122, 60, 211, 133, 230, 220, 105, 92, 41,
	55, 46, 245, 40, 244, 102, 143, 54, 65, 25, 63, 161, 1, 216, 80, 73, 209, 76, 132, 187, 208, 89,
	18, 169, 200, 196, 135, 130, 116, 188, 159, 86, 164, 100, 109, 198, 173, 186, 3, 64, 52, 217, 226, 250,
	124, 123, 5, 202, 38, 147, 118, 126, 255, 82, 85, 212, 207, 206, 59, 227, 47, 16, 58, 17, 182, 189,
	28, 42, 223, 183, 170, 213, 119, 248, 152, 2, 44, 154, 163, 70, 221, 153, 101, 155, 167, 43, 172, 9,
	129, 22, 39, 253, 19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104, 218, 246, 97, 228, 251, 34,
	242, 193, 238, 210, 144, 12, 191, 179, 162, 241, 81, 51, 145, 235, 249, 14, 239, 107, 49, 192, 214, 31,
	181, 199, 106, 157, 184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205, 93, 222, 114,
	67, 29, 24, 72, 243, 141, 128, 195, 78, 66, 215, 61, 156, 180};

namespace
{
	constexpr float c_fNoisePi = 3.1415927f;

	// Lattice hash in wrapping 32-bit arithmetic: a value in (-1, 1].
	float oNoiseLattice(uint32_t n)
	{
		// Unsigned arithmetic makes the overflow well defined. The mask keeps 31 bits, so h / 2^30
		// lies in [0, 2). For n = 0, h is 1376312589 and the result is about -0.282.
		n = (n << 13) ^ n;
		uint32_t h = (n * (n * n * 15731u + 789221u) + 1376312589u) & 0x7FFFFFFFu;
		return float(1.0 - double(h) / 1073741824.0);
	}

	inline float oNoiseCosineBlend(float a, float b, float f)
	{
		// The weight t is 0 at f = 0, 0.5 at f = 0.5 and 1 at f = 1, with zero slope at both ends,
		// so neighbouring cells join without a crease.
		float t = (1.f - std::cos(f * c_fNoisePi)) * 0.5f;
		return a * (1.f - t) + b * t;
	}

	// Adding as unsigned avoids signed overflow, which is undefined: the largest int32 plus 1
	// wraps to the smallest.
	inline int32_t oNoiseWrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

	// Truncation, minus 1 where the truncation is above the value.
	inline int32_t oNoiseFloor(float f)
	{
		// For example -1.25 truncates to -1 and becomes -2, while -2.0 and 2.75 give -2 and 2. The
		// value must fit in an int32_t.
		int32_t i = int32_t(f);
		return float(i) > f ? i - 1 : i;
	}

	inline uint8_t oNoisePerm(int32_t i) { return perm[i & 255]; }

	// The octave sum of one pixel.
	float oNoiseOctaves(uint32_t x, uint32_t y, float persistence, int octaves, float zoom)
	{
		// With persistence 0.5 and three octaves the amplitudes are 1, 0.5 and 0.25, so the sum
		// stays within ±1.75. A count of zero or less gives 0. A larger zoom stretches the
		// pattern, and it must not be zero because it divides the coordinates.
		float sum = 0.f, frequency = 1.f, amplitude = 1.f;
		for (int k = 0; k < octaves; ++k)
		{
			sum += oCPerlinNoise2d::InterpolatedNoise(float(x) * frequency / zoom, float(y) * frequency / zoom) *
				   amplitude;
			frequency *= 2.f;
			amplitude *= persistence;
		}
		return sum;
	}

	// Truncated and clamped to 0..255: sums beyond the nominal range (several
	// octaves, factors above 1) saturate instead of wrapping to dark values.
	inline uint32_t oNoiseChannel(float f)
	{
		// The negated test also sends NaN to 0; converting NaN or an out-of-range float to an
		// integer would be undefined.
		if (!(f > 0.f))
			return 0u;
		return f >= 255.f ? 255u : uint32_t(f);
	}
} // namespace

// ---------------------------------------------------------------------------

float oCPerlinNoise1d::Noise(int32_t x)
{
	// The seed only shifts the lattice: x = 5 with seed 3 gives the same value as x = 8 with seed
	// 0.
	return oNoiseLattice(uint32_t(oNoiseWrapAdd(x, ms_iSeed)));
}

float oCPerlinNoise1d::SmoothNoise25(int32_t x)
{
	// The weights add up to 2.5, and NormalizedNoise depends on that: its factor 0.2 brings ±2.5
	// to ±0.5. Change them together.
	return Noise(x) + Noise(oNoiseWrapAdd(x, -1)) + 0.5f * Noise(oNoiseWrapAdd(x, 1));
}

float oCPerlinNoise1d::InterpolatedNoise25(float x)
{
	// For x = 3.25 this blends points 3 and 4 with f = 0.25, which gives point 4 a weight of about
	// 0.146.
	int32_t i = int32_t(x);
	float f = x - float(i);
	return oNoiseCosineBlend(SmoothNoise25(i), SmoothNoise25(oNoiseWrapAdd(i, 1)), f);
}

// ---------------------------------------------------------------------------

float oCPerlinNoise2d::Noise(int32_t x, int32_t y)
{
	// Both coordinates fold into one number, so (57, 0) and (0, 1) share a value, and raising the
	// seed by 1 moves the pattern one step in x.
	return oNoiseLattice(uint32_t(x) + 57u * uint32_t(y) + uint32_t(ms_iSeed));
}

float oCPerlinNoise2d::SmoothNoise(int32_t x, int32_t y)
{
	int32_t xm = oNoiseWrapAdd(x, -1), xp = oNoiseWrapAdd(x, 1), ym = oNoiseWrapAdd(y, -1), yp = oNoiseWrapAdd(y, 1);
	// The nine weights total 4/16 + 4/8 + 1/4 = 1, so smoothing keeps the range of Noise.
	float corners = (Noise(xm, ym) + Noise(xp, ym) + Noise(xm, yp) + Noise(xp, yp)) / 16.f;
	float sides = (Noise(xm, y) + Noise(xp, y) + Noise(x, ym) + Noise(x, yp)) / 8.f;
	float centre = Noise(x, y) / 4.f;
	return centre + sides + corners;
}

float oCPerlinNoise2d::InterpolatedNoise(float x, float y)
{
	int32_t ix = int32_t(x), iy = int32_t(y);
	float fx = x - float(ix), fy = y - float(iy);
	int32_t ix1 = oNoiseWrapAdd(ix, 1), iy1 = oNoiseWrapAdd(iy, 1);
	// Blends along x on rows iy and iy1, then along y between the two results. Each call costs
	// four smoothed points of nine hashes, 36 in all.
	float i1 = oNoiseCosineBlend(SmoothNoise(ix, iy), SmoothNoise(ix1, iy), fx);
	float i2 = oNoiseCosineBlend(SmoothNoise(ix, iy1), SmoothNoise(ix1, iy1), fx);
	return oNoiseCosineBlend(i1, i2, fy);
}

void oCPerlinNoise2d::Generate(uint32_t* pixels, float persistence, int octaves, uint32_t width, uint32_t height,
	float red, float green, float blue, int32_t seed, float zoom)
{
	// Set before the null test, so even a call without pixels changes the shared seed.
	ms_iSeed = seed;
	if (!pixels)
		return;
	for (uint32_t y = 0; y < height; ++y)
		for (uint32_t x = 0; x < width; ++x)
		{
			// The added 1 moves a single octave from ±1 to 0..2, which 127.5 scales to 0..255; a
			// sum of 0 with factor 1 gives 127.
			float v = oNoiseOctaves(x, y, persistence, octaves, zoom) + 1.f;
			pixels[uint64_t(y) * width + x] = 0xFF000000u | oNoiseChannel(v * red * 127.5f) << 16 |
											  oNoiseChannel(v * green * 127.5f) << 8 |
											  oNoiseChannel(v * blue * 127.5f);
		}
}

void oCPerlinNoise2d::GenerateNormalized(uint32_t* pixels, float persistence, int octaves, uint32_t width,
	uint32_t height, float red, float green, float blue, int32_t seed,
	float zoom)
{
	ms_iSeed = seed;
	uint64_t const uCount = uint64_t(width) * height;
	if (!pixels || uCount == 0)
		return;
	// The range is known only after the last pixel, so the sums are kept and the colours written
	// in a second pass.
	oCTVector<float> aSums;
	float* pSums = aSums.InsertN(0, unsigned(uCount));
	// Starting both at 0 keeps zero inside the range: sums from 0.2 to 0.8 give a minimum of 0,
	// and the darkest pixel becomes 0.25 rather than 0.
	float fMin = 0.f, fMax = 0.f;
	for (uint32_t y = 0; y < height; ++y)
		for (uint32_t x = 0; x < width; ++x)
		{
			float s = oNoiseOctaves(x, y, persistence, octaves, zoom);
			pSums[uint64_t(y) * width + x] = s;
			fMin = s < fMin ? s : fMin;
			fMax = s > fMax ? s : fMax;
		}
	float fLargest = red > green ? red : green;
	fLargest = blue > fLargest ? blue : fLargest;
	// Factors 2, 1 and 0.5 become 1, 0.5 and 0.25. If none is positive they stay as they are,
	// which avoids dividing by zero, and the channels clamp to 0.
	if (fLargest > 0.f)
	{
		red /= fLargest;
		green /= fLargest;
		blue /= fLargest;
	}
	float const fRange = fMax - fMin;
	for (uint64_t i = 0; i < uCount; ++i)
	{
		// A zero range (every sum 0) has no spread: those pictures are black.
		float o = fRange > 0.f ? (pSums[i] - fMin) / fRange : 0.f;
		pixels[i] = 0xFF000000u | oNoiseChannel(red * o * 255.f) << 16 | oNoiseChannel(green * o * 255.f) << 8 |
					oNoiseChannel(blue * o * 255.f);
	}
}

// ---------------------------------------------------------------------------

float oCPerlinNoise3d::Grad(int32_t hash, float x, float y, float z)
{
	// Each gradient adds two of the three coordinates with signs: hash 0 gives x + y, 5 gives -x +
	// z. Values 12 to 15 repeat four of the twelve directions.
	int32_t h = hash & 15;
	float u = h < 8 ? x : y;
	float v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
	return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

float oCPerlinNoise3d::Noise(float x, float y, float z)
{
	constexpr float F = 0.33333334f;
	constexpr float G = 0.16666667f;
	// Skewing by F turns the simplex grid into unit cubes, so a floor finds the cell; G undoes the
	// skew. For (0.5, 0.5, 0.5), s is 0.5, the cell is (1, 1, 1), t is 0.5 and the offset from its
	// origin is 0.
	float s = (x + y + z) * F;
	int32_t i = oNoiseFloor(x + s), j = oNoiseFloor(y + s), k = oNoiseFloor(z + s);
	float t = float(i + j + k) * G;
	float x0 = x - (float(i) - t), y0 = y - (float(j) - t), z0 = z - (float(k) - t);

	// The order of the offsets picks one of six tetrahedra: step first along the largest offset,
	// then along the middle one. Offsets (0.3, 0.1, 0.2) give corners (1, 0, 0) and (1, 0, 1).
	int32_t i1, j1, k1, i2, j2, k2;
	if (x0 >= y0)
	{
		if (y0 >= z0)
		{
			i1 = 1;
			j1 = 0;
			k1 = 0;
			i2 = 1;
			j2 = 1;
			k2 = 0;
		}
		else if (x0 >= z0)
		{
			i1 = 1;
			j1 = 0;
			k1 = 0;
			i2 = 1;
			j2 = 0;
			k2 = 1;
		}
		else
		{
			i1 = 0;
			j1 = 0;
			k1 = 1;
			i2 = 1;
			j2 = 0;
			k2 = 1;
		}
	}
	else
	{
		if (y0 < z0)
		{
			i1 = 0;
			j1 = 0;
			k1 = 1;
			i2 = 0;
			j2 = 1;
			k2 = 1;
		}
		else if (x0 < z0)
		{
			i1 = 0;
			j1 = 1;
			k1 = 0;
			i2 = 0;
			j2 = 1;
			k2 = 1;
		}
		else
		{
			i1 = 0;
			j1 = 1;
			k1 = 0;
			i2 = 1;
			j2 = 1;
			k2 = 0;
		}
	}

	// Each step along the cell unskews by another G, hence the added 1/6, 1/3 and 1/2.
	float const afX[4] = {x0, x0 - float(i1) + G, x0 - float(i2) + 0.33333334f, x0 - 1.f + 0.5f};
	float const afY[4] = {y0, y0 - float(j1) + G, y0 - float(j2) + 0.33333334f, y0 - 1.f + 0.5f};
	float const afZ[4] = {z0, z0 - float(k1) + G, z0 - float(k2) + 0.33333334f, z0 - 1.f + 0.5f};
	int32_t const aiI[4] = {0, i1, i2, 1}, aiJ[4] = {0, j1, j2, 1}, aiK[4] = {0, k1, k2, 1};

	float sum = 0.f;
	for (int c = 0; c < 4; ++c)
	{
		// Corners whose squared distance exceeds 0.6 add nothing; the others fade as the fourth
		// power, reaching zero smoothly.
		float r = 0.6f - afX[c] * afX[c] - afY[c] * afY[c] - afZ[c] * afZ[c];
		if (r < 0.f)
			continue;
		// The nesting makes the hash depend on the order of k, j and i. The pattern repeats every
		// 256 cells along each skewed axis.
		int32_t h = oNoisePerm(i + aiI[c] + oNoisePerm(j + aiJ[c] + oNoisePerm(k + aiK[c])));
		r *= r;
		sum += r * r * Grad(h, afX[c], afY[c], afZ[c]);
	}
	return 32.f * sum;
}
