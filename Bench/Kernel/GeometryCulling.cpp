// Culling rate of boxes against a six-plane view frustum: every culled object
// of every view runs this every frame. The engine's test takes one corner per
// plane (picked from the sign bits of the normal) and stops at the first plane
// that culls; the reference tests all eight corners against each plane.
#include "CullingBenchScene.h"
#include "Math/Geometry/oPlane.h"

#include "Kernel/Numbers/oMath.h"
#include "Kernel/Numbers/oRandom.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

static oCFrustum const& GeometryBenchFrustum() { return CullingBenchFrustum(); }
static std::vector<oCBox3> const& GeometryBenchBoxes() { return CullingBenchBoxes(); }

// Outside one plane when all eight corners lie beyond it (with the same
// 0.001 margin as the engine's test, so both cull the same boxes).
static bool GeometryBenchEightCornersOutside(oCPlaneSet const& set, oCBox3 const& box)
{
	oCVec3 c[8];
	box.GetCorners(c);
	for (uint32_t i = 0; i < set.m_uCount; ++i)
	{
		oCPlane const& p = set.m_aPlanes[i];
		bool bAll = true;
		for (oCVec3 const& v : c)
			bAll &= p.m_v3Normal.Dot(v) > p.m_fDistance + 0.001f;
		if (bAll)
			return true;
	}
	return false;
}

static void GeometryBenchCheckAgreement()
{
	static bool s_bChecked = false;
	if (s_bChecked)
		return;
	s_bChecked = true;
	size_t uCulled = 0, uDiffer = 0;
	for (oCBox3 const& b : GeometryBenchBoxes())
	{
		bool const bA = GeometryBenchFrustum().IsBoxOutside(b);
		uCulled += bA;
		uDiffer += bA != GeometryBenchEightCornersOutside(GeometryBenchFrustum(), b);
	}
	std::fprintf(stderr, "%zu of %zu boxes culled; the two tests differ on %zu\n", uCulled,
		GeometryBenchBoxes().size(), uDiffer);
	if (uDiffer)
		std::abort();
}

static void BM_PlaneSetBoxOutside(benchmark::State& state)
{
	GeometryBenchCheckAgreement();
	CullingBenchPlaneSetBoxes(state);
}

static void BM_EightCornerBoxOutside(benchmark::State& state)
{
	GeometryBenchCheckAgreement();
	oCFrustum const& f = GeometryBenchFrustum();
	std::vector<oCBox3> const& a = GeometryBenchBoxes();
	for (auto _ : state)
	{
		unsigned n = 0;
		for (oCBox3 const& b : a)
			n += GeometryBenchEightCornersOutside(f, b);
		benchmark::DoNotOptimize(n);
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(a.size()));
}

// The same boxes placed by a matrix (world bounds first, then one corner per plane).
static void BM_PlaneSetPlacedBoxOutside(benchmark::State& state)
{
	oCFrustum const& f = GeometryBenchFrustum();
	std::vector<oCBox3> const& a = GeometryBenchBoxes();
	oCMatrix4 m;
	m.SetRotation(oCVec3(0.1f, 0.7f, 0.f));
	for (auto _ : state)
	{
		unsigned n = 0;
		for (oCBox3 const& b : a)
			n += f.IsBoxOutside(b, m);
		benchmark::DoNotOptimize(n);
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(a.size()));
}

static void BM_PlaneSetSphereOutside(benchmark::State& state)
{
	oCFrustum const& f = GeometryBenchFrustum();
	std::vector<oCBox3> const& a = GeometryBenchBoxes();
	for (auto _ : state)
	{
		unsigned n = 0;
		for (oCBox3 const& b : a)
			n += f.IsSphereOutside(b.GetCenter(), b.GetRadius());
		benchmark::DoNotOptimize(n);
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(a.size()));
}

BENCHMARK(BM_PlaneSetBoxOutside);
BENCHMARK(BM_EightCornerBoxOutside);
BENCHMARK(BM_PlaneSetPlacedBoxOutside);
BENCHMARK(BM_PlaneSetSphereOutside);
