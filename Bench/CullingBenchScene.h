#pragma once
// The culling benchmarks' scene: a camera at the origin looking along -Z
// with a 60 degree opening, 16:9, near 0.5, far 200, and 16,384 boxes
// scattered around it: about a quarter of them lie in view, so most tests
// end at an early plane.

#include <benchmark/benchmark.h>

#include <vector>

#include "Kernel/Numbers/oMath.h"
#include "Kernel/Numbers/oRandom.h"
#include "Math/Geometry/oPlane.h"

inline oCFrustum const& CullingBenchFrustum()
{
	static oCFrustum s_oFrustum = [] {
		oCMatrix4 proj;
		proj.PerspectiveRH(c_fPi / 3.f, 16.f / 9.f, 0.5f, 200.f, false);
		oCFrustum f;
		f.ComputePlanesFromMatrix(proj);
		return f;
	}();
	return s_oFrustum;
}

inline std::vector<oCBox3> const& CullingBenchBoxes()
{
	static std::vector<oCBox3> s_aBoxes = [] {
		std::vector<oCBox3> a(1 << 14);
		oCRandom r(2024);
		for (oCBox3& b : a)
		{
			oCVec3 const c(r.GetFloatAroundZero(150.f), r.GetFloatAroundZero(30.f), r.GetFloatAroundZero(150.f));
			oCVec3 const h(r.GetFloat(0.2f, 3.f), r.GetFloat(0.2f, 3.f), r.GetFloat(0.2f, 3.f));
			b = oCBox3{c - h, c + h};
		}
		return a;
	}();
	return s_aBoxes;
}

// The landed culling loop: a plane set's IsBoxOutside over every box.
inline void CullingBenchPlaneSetBoxes(benchmark::State& state)
{
	oCFrustum const& f = CullingBenchFrustum();
	std::vector<oCBox3> const& a = CullingBenchBoxes();
	for (auto _ : state)
	{
		unsigned n = 0;
		for (oCBox3 const& b : a)
			n += f.IsBoxOutside(b);
		benchmark::DoNotOptimize(n);
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(a.size()));
}
