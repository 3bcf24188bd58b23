/*
 * Times matrix products, inverses and point transforms of the engine against glm, and the
 * conversion of a planar YUV picture to RGBA. Both sides of each matrix comparison start from one
 * generator, whose values are copied element by element into the glm matrices. Inputs and output
 * arrays are allocated before the timed loop. After each pass the output pointer is handed out and
 * memory is clobbered, so the compiler has to carry out the stores.
 */
#include "Kernel/Numbers/oColor.h"
#include "Math/Vectors/oMatrix.h"

#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include <vector>

namespace
{
	// Must stay a power of two: the products wrap their neighbour index with & (count - 1), so
	// 1023 + 1 becomes 0.
	constexpr int c_iMatrixBenchCount = 1024;

	// Each matrix combines a rotation with a translation and so has an inverse. Index 100 gets the
	// angles 1, 2, 3 and the translation (100, 1, -100).
	std::vector<oCMatrix4> MatrixBenchMatrices()
	{
		std::vector<oCMatrix4> a(c_iMatrixBenchCount);
		for (int i = 0; i < c_iMatrixBenchCount; ++i)
		{
			a[i].SetRotation(oCVec3(i * 0.01f, i * 0.02f, i * 0.03f));
			a[i].SetTranslation(oCVec3(float(i), 1.f, -float(i)));
		}
		return a;
	}

	// glm's first index is the column, so row r of the engine's matrix becomes column r here. In
	// glm's terms each matrix is the transpose.
	std::vector<glm::mat4> MatrixBenchGlmMatrices()
	{
		std::vector<oCMatrix4> a = MatrixBenchMatrices();
		std::vector<glm::mat4> g(a.size());
		for (size_t i = 0; i < a.size(); ++i)
			for (int r = 0; r < 4; ++r)
				for (int c = 0; c < 4; ++c)
					g[i][r][c] = a[i].m_af[r][c];
		return g;
	}
} // namespace

static void BM_MatrixMul_Tarn(benchmark::State& state)
{
	std::vector<oCMatrix4> a = MatrixBenchMatrices(), out(a.size());
	for (auto _ : state)
	{
		for (int i = 0; i < c_iMatrixBenchCount; ++i)
			out[i].Mul(a[i], a[(i + 1) & (c_iMatrixBenchCount - 1)]);
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * c_iMatrixBenchCount);
}
BENCHMARK(BM_MatrixMul_Tarn);

static void BM_MatrixMul_Glm(benchmark::State& state)
{
	std::vector<glm::mat4> a = MatrixBenchGlmMatrices(), out(a.size());
	for (auto _ : state)
	{
		// The operands are swapped against the engine's Mul(a[i], a[i + 1]) because transposing a
		// product reverses its factors.
		for (int i = 0; i < c_iMatrixBenchCount; ++i)
			out[i] = a[(i + 1) & (c_iMatrixBenchCount - 1)] * a[i];
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * c_iMatrixBenchCount);
}
BENCHMARK(BM_MatrixMul_Glm);

static void BM_MatrixInverse_Tarn(benchmark::State& state)
{
	std::vector<oCMatrix4> a = MatrixBenchMatrices(), out(a.size());
	for (auto _ : state)
	{
		for (int i = 0; i < c_iMatrixBenchCount; ++i)
			out[i].TryInvert(a[i]);
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * c_iMatrixBenchCount);
}
BENCHMARK(BM_MatrixInverse_Tarn);

static void BM_MatrixInverse_Glm(benchmark::State& state)
{
	std::vector<glm::mat4> a = MatrixBenchGlmMatrices(), out(a.size());
	for (auto _ : state)
	{
		for (int i = 0; i < c_iMatrixBenchCount; ++i)
			out[i] = glm::inverse(a[i]);
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * c_iMatrixBenchCount);
}
BENCHMARK(BM_MatrixInverse_Glm);

static void BM_TransformPoints_Tarn(benchmark::State& state)
{
	// Both point benchmarks must take the same index for their work to match.
	oCMatrix4 m = MatrixBenchMatrices()[7];
	std::vector<oCVec3> in(c_iMatrixBenchCount), out(in.size());
	for (int i = 0; i < c_iMatrixBenchCount; ++i)
		in[i] = oCVec3(float(i), float(i) * 0.5f, -float(i));
	for (auto _ : state)
	{
		// The whole batch goes through one call, whereas the glm version transforms point by
		// point.
		m.TransformPoints(in.data(), out.data(), c_iMatrixBenchCount);
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * c_iMatrixBenchCount);
}
BENCHMARK(BM_TransformPoints_Tarn);

static void BM_TransformPoints_Glm(benchmark::State& state)
{
	glm::mat4 m = MatrixBenchGlmMatrices()[7];
	std::vector<glm::vec3> in(c_iMatrixBenchCount), out(in.size());
	for (int i = 0; i < c_iMatrixBenchCount; ++i)
		in[i] = glm::vec3(float(i), float(i) * 0.5f, -float(i));
	for (auto _ : state)
	{
		// The fourth component of 1 makes the translation apply. It stays 1 under these matrices,
		// so it can be dropped without a divide.
		for (int i = 0; i < c_iMatrixBenchCount; ++i)
			out[i] = glm::vec3(m * glm::vec4(in[i], 1.f));
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * c_iMatrixBenchCount);
}
BENCHMARK(BM_TransformPoints_Glm);

// One 1920x1080 video picture to RGBA (time per frame is the figure).
static void BM_YuvToRgba1080p(benchmark::State& state)
{
	// The strides are wider than the rows, 1984 for 1920 and 992 for 960, so the converter has to
	// skip padding at the end of each row.
	uint32_t const w = 1920, h = 1080, strideY = 1920 + 64, strideUV = 960 + 32;
	// The chroma planes have half the width and half the height of the luma plane: 992 * 540 =
	// 535680 bytes each.
	std::vector<uint8_t> y(size_t(strideY) * h), u(size_t(strideUV) * (h / 2)), v(u.size());
	for (size_t i = 0; i < y.size(); ++i)
		y[i] = uint8_t(i * 7);
	for (size_t i = 0; i < u.size(); ++i)
	{
		u[i] = uint8_t(i * 3);
		v[i] = uint8_t(i * 5 + 1);
	}
	std::vector<uint8_t> dst(size_t(w) * 4 * h);
	for (auto _ : state)
	{
		bool b = oColorConversion::YUV422_TO_RGBA32(dst.data(), dst.size(), y.data(), y.size(), u.data(), v.data(),
			u.size(), w, h, w * 4, strideY, strideUV);
		benchmark::DoNotOptimize(b);
		benchmark::ClobberMemory();
	}
	// Counts output bytes, 1920 * 4 * 1080 = 8294400 per picture.
	state.SetBytesProcessed(state.iterations() * int64_t(dst.size()));
}
BENCHMARK(BM_YuvToRgba1080p)->Unit(benchmark::kMillisecond);
