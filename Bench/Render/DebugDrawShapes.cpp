// 10k arrows, frusta, light stars and capsules a frame drawn through the debug
// renderer's composite shapes into a renderer that only counts and sums what
// it receives, beside a hand-written loop that computes the same geometry and
// issues the same primitive calls. The "allocs" counter is the number of heap
// allocations (operator new and the engine allocator) per frame; goal 0.
#include "Math/Geometry/oImRenderer.h"

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Numbers/oRandom.h"
#include "Math/Geometry/oSolidShapes.h"
#include "Support/CountingNew.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
	constexpr unsigned c_uShapes = 10000;

	// Counts every primitive and folds one coordinate of each into a sum, so that
	// nothing it is handed can be optimised away. Polylines and segment lists
	// are taken whole, as the GL back end takes them.
	class CCountingRenderer final : public oCImRenderer
	{
	public:
		// The draw methods are const overrides, so the tallies must be mutable to be updated from
		// them.
		mutable uint64_t m_uCalls = 0;
		mutable double m_dSum = 0.0;

		void Reset() const
		{
			m_uCalls = 0;
			m_dSum = 0.0;
		}

		void DrawSphere(float r, oCImDrawOpt const&) const override { Count(r); }
		void DrawSphere(oCMatrix4 const& m, float r, oCImDrawOpt const&) const override { Count(m.m_af[3][0] + r); }
		void DrawTriangleMesh(oSTriangleMesh const&, oCMatrix4 const& m, oCImDrawOpt const&) const override
		{
			Count(m.m_af[3][0]);
		}
		void DrawMeshBuffer(oTImResourcePtr<oCMeshBuffer> const&, oCMatrix4 const& m, oCImDrawOpt const&) const override
		{
			Count(m.m_af[3][0]);
		}
		void DrawCircle(oCVec3 const& c, float r, oCVec3 const&, oCVec3 const&, oCImDrawOpt const& o) const override
		{
			// The matrix element brings the orientation into the sum. A capsule's upper and lower
			// caps pass the same centre and radius and differ in their matrix alone, so without it
			// a missing flip would go unnoticed.
			Count(c.m_fX + r + o.m_m4Matrix.m_af[1][1]);
		}
		void DrawSemicircle(oCVec3 const& c, float r, oCVec3 const&, oCVec3 const&, oCImDrawOpt const& o) const override
		{
			Count(c.m_fX + r + o.m_m4Matrix.m_af[1][1]);
		}
		void DrawArc(oSImDrawArc const& a) const override { Count(a.m_oArc.m_fRadius); }
		void DrawPie(oSImDrawArc const& a) const override { Count(a.m_oArc.m_fRadius); }
		void DrawCylinder(oCCylinder const& c, oCImDrawOpt const& o) const override
		{
			Count(c.m_fRadius + c.m_fTop + o.m_m4Matrix.m_af[3][0]);
		}
		void DrawCylinder(oCCylinder const& c, oCMatrix4 const& m, oCImDrawOpt const&) const override
		{
			Count(c.m_fRadius + m.m_af[3][0]);
		}
		void DrawQuad(oCImVx const& a, oCImVx const&, oCImVx const&, oCImVx const&, oCImDrawOpt const&) const override
		{
			Count(a.m_v3Position.m_fX);
		}
		void DrawTriangle(oCImVx const& a, oCImVx const&, oCImVx const&, oCImDrawOpt const&) const override
		{
			Count(a.m_v3Position.m_fX);
		}
		// For point lists received here the length stands in for the contents; polylines and
		// segment lists go through CountPoints, which reads them.
		void DrawPolygon(oCTBuffer<oCVec3> const& p, oCImDrawOpt const&) const override { Count(float(p.GetLength())); }
		void DrawIcon(oIMetaItem const&, oCVec3 const& p, float, oEMetaIconType::Type, bool) const override { Count(p.m_fX); }
		void DrawIcon(oCTStr<char> const&, oCVec3 const& p, float, oCColor const&, bool) const override { Count(p.m_fX); }
		void DrawLine(oCVec3 const& a, oCVec3 const& b, float, oCColor const&, oCImDrawOpt const&) const override
		{
			Count(a.m_fX + b.m_fY);
		}
		void DrawLine(oCVec3 const& a, oCVec3 const& b, oCImDrawOpt const&) const override { Count(a.m_fX + b.m_fY); }
		void DrawPoints(oCTBuffer<oCVec3> const& p, oCImDrawOpt const&) const override { Count(float(p.GetLength())); }
		void DrawOBox(oCVec3 const& a, oCVec3 const&, oCMatrix4 const&, oCImDrawOpt const&) const override { Count(a.m_fX); }
		void DrawAABox(oCVec3 const& a, oCVec3 const&, oCImDrawOpt const&) const override { Count(a.m_fX); }
		void DrawAABoxCorners(oCVec3 const& a, oCVec3 const&, float, oCImDrawOpt const&) const override { Count(a.m_fX); }
		void DrawFacing3dText(oCTStr<char> const&, oTImResourcePtr<oCFont> const&, oCVec3 const& p, float,
			oCColor const&) const override
		{
			Count(p.m_fX);
		}
		void DrawFacing3dText(oCTStr<char> const&, oCFont const&, oCVec3 const& p, float, oCColor const&) const override
		{
			Count(p.m_fX);
		}
		void Draw3dTextInBox(oCTStr<char> const&, oCVec3 const& a, oCVec3 const&, oEGfxAlign::Type, oEGfxAlign::Type,
			bool, oTImResourcePtr<oCFont> const&, float, bool, oCImDrawOpt const&) const override
		{
			Count(a.m_fX);
		}
		void Draw3dTextInBox(oCTStr<char> const&, oCVec3 const& a, oCVec3 const&, oEGfxAlign::Type, oEGfxAlign::Type,
			bool, oCFont const&, float, bool, oCImDrawOpt const&) const override
		{
			Count(a.m_fX);
		}
		void DrawLine3d(oCTBuffer<oCVec3 const> const& p, oCImDrawOpt const&) const override { CountPoints(p); }
		void DrawSegments(oCTBuffer<oCVec3 const> const& p, float, oCColor const&, oCImDrawOpt const&) const override
		{
			CountPoints(p);
		}

	private:
		void Count(float v) const
		{
			++m_uCalls;
			m_dSum += v;
		}
		// A list counts as one call whatever its length, but every coordinate is read, so both
		// paths must really compute all their points. The sum does not depend on the order of the
		// points beyond rounding.
		void CountPoints(oCTBuffer<oCVec3 const> const& p) const
		{
			++m_uCalls;
			float s = 0.f;
			for (oCVec3 const& v : p)
				s += v.m_fX + v.m_fY + v.m_fZ;
			m_dSum += s;
		}
	};

	struct SArrow
	{
		oCVec3 m_v3From, m_v3To;
	};
	struct SStar
	{
		oCVec3 m_v3Centre;
		float m_fRadius, m_fRay;
	};
	// The options carry the capsule's placement as well as its colour, so each capsule needs its
	// own copy, while the other shapes share one set per frame.
	struct SCapsule
	{
		oCImDrawOpt m_oOptions;
		float m_fRadius, m_fHeight;
	};

	struct SScene
	{
		std::vector<SArrow> m_aArrows;
		std::vector<oSImDrawFrustum> m_aFrusta;
		std::vector<SStar> m_aStars;
		std::vector<SCapsule> m_aCapsules;
		// Empty lists standing in for a kind left out of a run.
		std::vector<SArrow> m_aNone;
		std::vector<oSImDrawFrustum> m_aNoFrusta;
		std::vector<SStar> m_aNoStars;
		std::vector<SCapsule> m_aNoCapsules;
		CCountingRenderer m_oRenderer;

		SScene()
		{
			// A fixed seed makes the scene the same from run to run, so timings and sums can be
			// compared.
			oCRandom r(34);
			auto point = [&r] {
				return oCVec3(r.GetFloatAroundZero(100.f), r.GetFloatAroundZero(20.f), r.GetFloatAroundZero(100.f));
			};
			// The camera must be set before drawing: arrow heads are sized by their distance from
			// it.
			m_oRenderer.m_v3CameraPosition = oCVec3(0.f, 10.f, 150.f);
			m_oRenderer.m_v3CameraUp = oCVec3::UnitY;
			m_oRenderer.m_v3CameraBack = oCVec3::UnitZ;
			for (unsigned i = 0; i < c_uShapes; ++i)
			{
				oCVec3 const from = point();
				m_aArrows.push_back({from, from + point() * 0.05f});
				m_aFrusta.emplace_back(point(), point(), r.GetFloat(0.5f, 1.5f), r.GetFloat(-1.f, 1.f), 0.5f, 20.f);
				m_aStars.push_back({point(), r.GetFloat(0.1f, 1.f), r.GetFloat(1.f, 5.f)});
				SCapsule c{oCImDrawOpt(oColors::Green), r.GetFloat(0.2f, 1.f), r.GetFloat(0.5f, 3.f)};
				c.m_oOptions.m_m4Matrix.SetRotation(oCVec3(r.GetFloat(0.f, 3.f), r.GetFloat(0.f, 3.f), 0.f));
				c.m_oOptions.m_m4Matrix.SetTranslation(point());
				m_aCapsules.push_back(c);
			}
		}
	};

	SScene& DebugDrawScene()
	{
		// Built on first use and then shared by every run, so creating the 40,000 shapes stays out
		// of the timed loops.
		static SScene s_oScene;
		return s_oScene;
	}

	void DrawThroughComposites(SScene const& s, unsigned kinds)
	{
		oCImRenderer const& r = s.m_oRenderer;
		oCImDrawOpt const options(oColors::Yellow);
		// Both arms are lvalues of the same type, so the loop refers to the chosen vector itself.
		// Putting a temporary in either arm would copy the whole list each frame and show up in
		// the allocation counters.
		for (SArrow const& a : kinds & 1 ? s.m_aArrows : s.m_aNone)
			r.DrawArrow(a.m_v3From, a.m_v3To, oCImRenderer::fDefaultArrowStrokeSize, options);
		for (oSImDrawFrustum const& f : kinds & 2 ? s.m_aFrusta : s.m_aNoFrusta)
			r.DrawFrustum(f, options);
		for (SStar const& l : kinds & 4 ? s.m_aStars : s.m_aNoStars)
			r.DrawLightStar(l.m_v3Centre, oColors::Orange, l.m_fRadius, l.m_fRay, options);
		for (SCapsule const& c : kinds & 8 ? s.m_aCapsules : s.m_aNoCapsules)
			r.DrawCapsule(c.m_fRadius, c.m_fHeight, c.m_oOptions);
	}

	// The same primitive calls, written out by hand for these inputs.
	void DrawByHand(SScene const& s, unsigned kinds)
	{
		// Reached through the interface, as callers of the composites reach it:
		// the compiler must not see the renderer's type and inline its calls.
		oCImRenderer const* renderer = &s.m_oRenderer;
		benchmark::DoNotOptimize(renderer);
		oCImRenderer const& r = *renderer;
		oCImDrawOpt const options(oColors::Yellow);
		for (SArrow const& a : kinds & 1 ? s.m_aArrows : s.m_aNone)
		{
			oCVec3 const d = a.m_v3To - a.m_v3From;
			float const dCam = a.m_v3To.GetDistance(r.m_v3CameraPosition);
			float const length = d.GetNorm();
			// Arrows whose tip is almost at the camera are skipped, as are those too short to have
			// a direction; the latter would divide by zero just below.
			if (dCam < 0.1f || length <= 3e-6f)
				continue;
			// The head grows with the distance from the camera, so it keeps about the same size on
			// screen: at 50 m the factor before the stroke size is 1, at 100 m it is 2.
			float const h = dCam * 0.02f * oCImRenderer::fDefaultArrowStrokeSize;
			oCVec3 const n = d * (1.f / length);
			oCVec3 side = n.Cross(oCVec3::UnitAll);
			side *= h / side.GetNorm();
			// Perpendicular to both the shaft and side, and scaled to the same length, so the four
			// corners c1 to c4 form a square cross around the head's base.
			oCVec3 w = d.Cross(side);
			w *= h / w.GetNorm();
			oCVec3 const b = a.m_v3To - n * h, t = a.m_v3To;
			oCVec3 const c1 = b - side, c2 = b + side, c3 = b - w, c4 = b + w;
			// One unbroken stroke: the shaft, then out and back from the tip to each corner, then
			// the base's four sides and two diagonals. Some edges are walked twice because a
			// polyline cannot lift its pen.
			oCVec3 const p[22] = {a.m_v3From, t, c1, t, c2, t, c3, t, c4, t, c1, c3, c1, c4, c2, c3, c2, c4, c1, c2, c3, c4};
			r.DrawLine3d(oCTBuffer<oCVec3 const>(p), options);
		}
		for (oSImDrawFrustum const& f : kinds & 2 ? s.m_aFrusta : s.m_aNoFrusta)
		{
			oCVec3 const fw = f.m_m4Matrix.GetAt(), up = f.m_m4Matrix.GetUp(), rt = f.m_m4Matrix.GetRight();
			oCVec3 const o = f.m_m4Matrix.GetTranslation();
			// Half the height at distance 1. With a field of view of 1 radian, t = 0.546, so the
			// half height is 0.27 at distance 0.5 and 10.9 at distance 20; the half width is that
			// times the aspect.
			float const t = std::tan(f.m_fFov * 0.5f);
			oCVec3 q[8];
			float const dist[2] = {f.m_fNear, f.m_fFar};
			for (int k = 0; k < 2; ++k)
			{
				oCVec3 const c = o + fw * dist[k], hh = up * (t * dist[k]), hw = rt * (t * dist[k] * f.m_fAspect);
				// Corners 0 to 3 are the near rectangle and 4 to 7 the far one, in the same
				// turning order, so q[i] and q[i + 4] share a side edge. The path below relies on
				// this.
				q[4 * k] = c + hh + hw;
				q[4 * k + 1] = c + hh - hw;
				q[4 * k + 2] = c - hh - hw;
				q[4 * k + 3] = c - hh + hw;
			}
			// Near rectangle, across to the far one and around it, then the three remaining side
			// edges. Sixteen points make 15 segments for 12 edges; 4-5, 1-2 and 6-7 are drawn
			// twice to keep the stroke unbroken.
			oCVec3 const p[16] = {q[0], q[1], q[2], q[3], q[0], q[4], q[7], q[6], q[5], q[4], q[5], q[1], q[2], q[6], q[7],
				q[3]};
			r.DrawLine3d(oCTBuffer<oCVec3 const>(p), options);
		}
		// Six axis directions and twelve diagonals. The diagonals are not normalised, so their
		// rays are longer by the square root of 2: with m_fRay = 2 they reach 2.83.
		static oCVec3 const c_av3Rays[18] = {{1.f, 0.f, 0.f}, {-1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {0.f, -1.f, 0.f},
			{0.f, 0.f, 1.f}, {0.f, 0.f, -1.f}, {1.f, 1.f, 0.f}, {1.f, -1.f, 0.f}, {-1.f, 1.f, 0.f}, {-1.f, -1.f, 0.f},
			{0.f, 1.f, 1.f}, {0.f, 1.f, -1.f}, {0.f, -1.f, 1.f}, {0.f, -1.f, -1.f}, {1.f, 0.f, 1.f}, {1.f, 0.f, -1.f},
			{-1.f, 0.f, 1.f}, {-1.f, 0.f, -1.f}};
		for (SStar const& l : kinds & 4 ? s.m_aStars : s.m_aNoStars)
		{
			oCMatrix4 m;
			m.SetTranslation(l.m_v3Centre);
			r.DrawSphere(m, l.m_fRadius, options);
			oCVec3 p[36];
			for (int i = 0; i < 18; ++i)
			{
				// Segments are read in pairs, so the centre is repeated before each tip: 18 rays,
				// 36 points.
				p[2 * i] = l.m_v3Centre;
				p[2 * i + 1] = l.m_v3Centre + c_av3Rays[i] * l.m_fRay;
			}
			r.DrawSegments(oCTBuffer<oCVec3 const>(p), 1.f, oColors::Orange, options);
		}
		for (SCapsule const& c : kinds & 8 ? s.m_aCapsules : s.m_aNoCapsules)
		{
			// Half the height up from the middle; the cylinder spans from this y to its negative,
			// and the round caps add the radius beyond it.
			oCVec3 const top(0.f, c.m_fHeight * 0.5f, 0.f);
			r.DrawCircle(top, c.m_fRadius, oCVec3::UnitX, oCVec3::UnitZ, c.m_oOptions);
			r.DrawSemicircle(top, c.m_fRadius, oCVec3::UnitY, oCVec3::UnitZ, c.m_oOptions);
			r.DrawSemicircle(top, c.m_fRadius, oCVec3::UnitY, oCVec3::UnitX, c.m_oOptions);
			r.DrawCylinder(oCCylinder(oCVec3::Null, c.m_fRadius, top.m_fY, -top.m_fY), c.m_oOptions);
			oCImDrawOpt bottom(c.m_oOptions);
			// Turning two axes around is a half turn about the third, so the matrix stays a
			// rotation and does not mirror. The same local point top then lands at the lower end,
			// and the three cap calls are repeated unchanged.
			bottom.m_m4Matrix.SetUp(-c.m_oOptions.m_m4Matrix.GetUp());
			bottom.m_m4Matrix.SetAt(-c.m_oOptions.m_m4Matrix.GetAt());
			r.DrawCircle(top, c.m_fRadius, oCVec3::UnitX, oCVec3::UnitZ, bottom);
			r.DrawSemicircle(top, c.m_fRadius, oCVec3::UnitY, oCVec3::UnitZ, bottom);
			r.DrawSemicircle(top, c.m_fRadius, oCVec3::UnitY, oCVec3::UnitX, bottom);
		}
	}

	// Both paths must hand the renderer the same calls; a difference means the
	// reference measures something else.
	void CheckAgreement(SScene const& s)
	{
		static bool s_bChecked = false;
		if (s_bChecked)
			return;
		// The flag is set before the comparison, which thus runs once per process, with all four
		// kinds, ahead of whichever benchmark comes first.
		s_bChecked = true;
		s.m_oRenderer.Reset();
		DrawThroughComposites(s, 15);
		uint64_t const calls = s.m_oRenderer.m_uCalls;
		double const sum = s.m_oRenderer.m_dSum;
		s.m_oRenderer.Reset();
		DrawByHand(s, 15);
		std::fprintf(stderr, "%llu primitive calls a frame (hand-written: %llu); sums %.3f and %.3f\n",
			(unsigned long long)calls, (unsigned long long)s.m_oRenderer.m_uCalls, sum, s.m_oRenderer.m_dSum);
		// The call counts must match exactly, but the sums may differ by rounding since the two
		// paths compute in a different order: a sum of 1,000,000 is allowed to be off by 2.
		if (calls != s.m_oRenderer.m_uCalls || std::fabs(sum - s.m_oRenderer.m_dSum) > 1e-6 * std::fabs(sum) + 1.0)
			std::abort();
	}

	// range(0): the kinds drawn, 1 arrows, 2 frusta, 4 light stars, 8 capsules.
	template <void (*TDraw)(SScene const&, unsigned)>
	void BenchDebugDrawFrame(benchmark::State& state)
	{
		SScene const& s = DebugDrawScene();
		CheckAgreement(s);
		unsigned const kinds = unsigned(state.range(0));
		// One frame before counting starts, so that anything allocated on first use is not charged
		// to the measured frames.
		TDraw(s, kinds); // warm-up
		uint64_t const bytes = oCBasicAllocator::GetTotalAlloc();
		oTestCountingNew::Start();
		for (auto _ : state)
		{
			TDraw(s, kinds);
			// The sum keeps growing across frames; it is made observable here, not checked.
			benchmark::DoNotOptimize(s.m_oRenderer.m_dSum);
		}
		// The right side of an assignment is evaluated first, so counting stops before the counter
		// map allocates its own entry.
		state.counters["allocs"] = double(oTestCountingNew::Stop()) / double(state.iterations());
		state.counters["allocBytes"] = double(oCBasicAllocator::GetTotalAlloc() - bytes) / double(state.iterations());
		// One item is one shape: kinds = 15 has four bits set and gives 40,000 per frame, a single
		// kind 10,000. Time per item is thus comparable between rows.
		state.SetItemsProcessed(int64_t(state.iterations()) * std::popcount(kinds) * c_uShapes);
	}
} // namespace

// 10k of each of the four shapes a frame (15), then each kind alone.
static void DebugDrawArgs(benchmark::internal::Benchmark* b)
{
	for (int kinds : {15, 1, 2, 4, 8})
		b->Arg(kinds);
	b->Unit(benchmark::kMicrosecond);
}
// Both registrations take the same arguments, so each composite row has a hand-written row with
// the same kinds to be read against.
BENCHMARK(BenchDebugDrawFrame<DrawThroughComposites>)->Name("DebugDraw/Composites")->Apply(DebugDrawArgs);
BENCHMARK(BenchDebugDrawFrame<DrawByHand>)->Name("DebugDraw/HandWrittenReference")->Apply(DebugDrawArgs);
