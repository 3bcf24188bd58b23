// The ray casts' tree: on random meshes, every cast and height probe of a
// mesh that has its tree answers as the scan does, hit for hit (the triangle,
// the fraction, the point and the colour to the bit). The scan is done here
// one triangle at a time, each alone in a mesh of its own (too small for a
// tree), and the answers combined by the rule of each cast. Then the tree
// follows every change of the mesh, and a first cast from several threads at
// once shares one tree.

#include "Kernel/Numbers/oRandom.h"
#include "Spatial/oTriangleMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace
{
	constexpr unsigned c_uNone = 0xFFFFFFFFu;

	// One answer of a cast or a probe.
	struct oSTreeAnswer
	{
		bool m_bHit = false;
		unsigned m_uTriangle = c_uNone;
		float m_fFraction = 0.f; // or the probe's height
		oCVec3 m_v3Point;
		oCColor m_oColour;
	};

	bool oSameBits(float a, float b)
	{
		return std::memcmp(&a, &b, sizeof(float)) == 0;
	}

	void oExpectSame(oSTreeAnswer const& tree, oSTreeAnswer const& scan, std::string const& what)
	{
		ASSERT_EQ(tree.m_bHit, scan.m_bHit) << what;
		if (!scan.m_bHit)
			return;
		EXPECT_EQ(tree.m_uTriangle, scan.m_uTriangle) << what;
		EXPECT_TRUE(oSameBits(tree.m_fFraction, scan.m_fFraction)) << what << ": " << tree.m_fFraction << " vs " << scan.m_fFraction;
		EXPECT_TRUE(oSameBits(tree.m_v3Point.m_fX, scan.m_v3Point.m_fX) && oSameBits(tree.m_v3Point.m_fY, scan.m_v3Point.m_fY) &&
					oSameBits(tree.m_v3Point.m_fZ, scan.m_v3Point.m_fZ))
			<< what;
		EXPECT_TRUE(std::memcmp(&tree.m_oColour, &scan.m_oColour, sizeof(oCColor)) == 0) << what;
	}

	// Each triangle of the mesh alone, with its corners and their colours.
	std::vector<std::unique_ptr<oSTriangleMesh>> oSingles(oSTriangleMesh const& mesh)
	{
		std::vector<std::unique_ptr<oSTriangleMesh>> singles;
		for (oSTriangle const& t : mesh.m_aTriangles)
		{
			singles.push_back(std::make_unique<oSTriangleMesh>());
			oSVertex* v = singles.back()->AddVertices(3);
			for (int k = 0; k < 3; ++k)
				v[k] = mesh.m_aVertices[t.m_auIndex[k]];
			singles.back()->SetTriangleCount(1)[0].Set(0, 1, 2);
		}
		return singles;
	}

	enum class ECast
	{
		First,       // RayCast
		FirstFront,  // RayCastFrontFaceCulling
		Closest,     // RayCastClosest, half-line
		ClosestUpTo, // RayCastClosest with a limit
		ClosestFrontUpTo,
	};

	oSTreeAnswer oCast(oSTriangleMesh const& m, ECast cast, oCVec3 const& s, oCVec3 const& e, float limit)
	{
		oSTreeAnswer a;
		oSTriangleMeshHit hit;
		switch (cast)
		{
		case ECast::First: a.m_bHit = m.RayCast(s, e, &a.m_v3Point); break;
		case ECast::FirstFront: a.m_bHit = m.RayCastFrontFaceCulling(s, e, &a.m_v3Point); break;
		case ECast::Closest: a.m_bHit = m.RayCastClosest(s, e, &a.m_v3Point); break;
		case ECast::ClosestUpTo:
		case ECast::ClosestFrontUpTo:
			a.m_bHit = cast == ECast::ClosestUpTo ? m.RayCastClosest(s, e, limit, &hit) : m.RayCastClosestFrontFace(s, e, limit, &hit);
			a.m_uTriangle = hit.m_uTriangle;
			a.m_fFraction = hit.m_fFraction;
			a.m_v3Point = hit.m_v3Point;
			break;
		}
		return a;
	}

	// The scan's answer from the singles: the first counting triangle, or the
	// smallest fraction (the first triangle among equal ones).
	oSTreeAnswer oScanCast(std::vector<std::unique_ptr<oSTriangleMesh>> const& singles, ECast cast, oCVec3 const& s, oCVec3 const& e,
		float limit)
	{
		bool const first = cast == ECast::First || cast == ECast::FirstFront;
		bool const front = cast == ECast::FirstFront || cast == ECast::ClosestFrontUpTo;
		bool const limited = cast == ECast::ClosestUpTo || cast == ECast::ClosestFrontUpTo;
		oSTreeAnswer best;
		for (unsigned i = 0; i < singles.size(); ++i)
		{
			oSTriangleMeshHit hit;
			bool const got = front ? singles[i]->RayCastClosestFrontFace(s, e, limited ? limit : 3.4028235e38f, &hit)
								   : singles[i]->RayCastClosest(s, e, limited ? limit : 3.4028235e38f, &hit);
			if (!got || (best.m_bHit && !(hit.m_fFraction < best.m_fFraction)))
				continue;
			best.m_bHit = true;
			best.m_fFraction = hit.m_fFraction;
			best.m_v3Point = hit.m_v3Point;
			best.m_uTriangle = limited ? i : c_uNone; // the point forms tell no triangle
			if (first)
				break;
		}
		return best;
	}

	oSTreeAnswer oProbe(oSTriangleMesh const& m, oCVec2 const& xz, oCMatrix4 const& matrix, bool keepHighest)
	{
		oSTreeAnswer a;
		a.m_bHit = m.RayCastY(xz, matrix, keepHighest, &a.m_v3Point, &a.m_oColour);
		a.m_fFraction = a.m_v3Point.m_fY;
		return a;
	}

	oSTreeAnswer oScanProbe(std::vector<std::unique_ptr<oSTriangleMesh>> const& singles, oCVec2 const& xz, oCMatrix4 const& matrix,
		bool keepHighest)
	{
		oSTreeAnswer best;
		best.m_v3Point = oCVec3(xz.m_fX, -3.4028235e38f, xz.m_fY);
		for (std::unique_ptr<oSTriangleMesh> const& single : singles)
		{
			oSTreeAnswer const one = oProbe(*single, xz, matrix, false);
			if (!one.m_bHit || !(one.m_v3Point.m_fY > best.m_v3Point.m_fY))
				continue;
			best = one;
			if (!keepHighest)
				break;
		}
		best.m_fFraction = best.m_v3Point.m_fY;
		return best;
	}

	// The mesh kinds of the table.
	void oSoup(oSTriangleMesh& m, oCRandom& random, unsigned count, float size, oCVec3 const& offset)
	{
		for (unsigned i = 0; i < count; ++i)
		{
			oCVec3 const c(random.GetFloat(-10.f, 10.f), random.GetFloat(-10.f, 10.f), random.GetFloat(-10.f, 10.f));
			auto corner = [&] { return c + offset + oCVec3(random.GetFloat(-size, size), random.GetFloat(-size, size), random.GetFloat(-size, size)); };
			oCVec3 const a = corner(), b = corner(), d = corner();
			unsigned const first = m.GetNbVertices();
			m.AddTriangleAndVertices(a, b, d);
			for (unsigned k = 0; k < 3; ++k)
				m.m_aVertices[first + k].m_oColor = oCColor(random.GetUnit(), random.GetUnit(), random.GetUnit(), 1.f);
		}
	}

	// Layers of bumpy ground over each other (floors and roofs), each grid
	// cell two triangles, the vertices shared.
	void oLayeredGround(oSTriangleMesh& m, oCRandom& random, unsigned n, unsigned layers)
	{
		for (unsigned layer = 0; layer < layers; ++layer)
		{
			unsigned const base = m.GetNbVertices();
			oSVertex* v = m.AddVertices(n * n);
			for (unsigned z = 0; z < n; ++z)
				for (unsigned x = 0; x < n; ++x)
				{
					v[z * n + x].m_v3Position = oCVec3(float(x), float(layer) * 3.f + random.GetFloat(-1.f, 1.f), float(z));
					v[z * n + x].m_oColor = oCColor(float(layer) / float(layers), random.GetUnit(), 0.5f, 1.f);
				}
			for (unsigned z = 0; z + 1 < n; ++z)
				for (unsigned x = 0; x + 1 < n; ++x)
				{
					unsigned const a = base + z * n + x;
					unsigned const t = m.GetNbTriangles();
					m.SetTriangleCount(t + 2);
					m.m_aTriangles[t].Set(a, a + n, a + 1);
					m.m_aTriangles[t + 1].Set(a + 1, a + n, a + n + 1);
				}
		}
	}

	// Every kind of cast and both probes at random rays and points around the
	// mesh's box, against the scan.
	void oExpectTreeAnswersAsTheScan(oSTriangleMesh const& mesh, oCRandom& random, unsigned rays, oCMatrix4 const& matrix)
	{
		std::vector<std::unique_ptr<oSTriangleMesh>> const singles = oSingles(mesh);
		oCVec3 lo(3.4e38f, 3.4e38f, 3.4e38f), hi(-3.4e38f, -3.4e38f, -3.4e38f);
		for (oSVertex const& v : mesh.m_aVertices)
			if (std::isfinite(v.m_v3Position.m_fX) && std::isfinite(v.m_v3Position.m_fY) && std::isfinite(v.m_v3Position.m_fZ))
				lo = oCVec3::Min(lo, v.m_v3Position), hi = oCVec3::Max(hi, v.m_v3Position);
		auto inside = [&](float grow) {
			oCVec3 const g = (hi - lo) * grow;
			return oCVec3(random.GetFloat(lo.m_fX - g.m_fX, hi.m_fX + g.m_fX), random.GetFloat(lo.m_fY - g.m_fY, hi.m_fY + g.m_fY),
				random.GetFloat(lo.m_fZ - g.m_fZ, hi.m_fZ + g.m_fZ));
		};
		unsigned hits = 0;
		for (unsigned r = 0; r < rays; ++r)
		{
			oCVec3 start = inside(0.5f), end = inside(0.2f);
			// Some rays run along an axis, some straight down, one in ten
			// starts within the mesh.
			if (r % 7 == 3)
				end.m_fX = start.m_fX, end.m_fZ = start.m_fZ;
			if (r % 11 == 5)
				end.m_fY = start.m_fY;
			float const limit = random.GetFloat(0.f, 1.5f);
			for (ECast cast : {ECast::First, ECast::FirstFront, ECast::Closest, ECast::ClosestUpTo, ECast::ClosestFrontUpTo})
			{
				oSTreeAnswer const scan = oScanCast(singles, cast, start, end, limit);
				oSTreeAnswer tree = oCast(mesh, cast, start, end, limit);
				if (cast != ECast::ClosestUpTo && cast != ECast::ClosestFrontUpTo)
					tree.m_uTriangle = c_uNone, tree.m_fFraction = scan.m_fFraction;
				oExpectSame(tree, scan, "ray " + std::to_string(r) + ", cast " + std::to_string(int(cast)));
				hits += scan.m_bHit;
			}
			oCVec2 const xz = inside(0.1f).GetXZ();
			for (bool keepHighest : {false, true})
			{
				oSTreeAnswer const scan = oScanProbe(singles, xz, matrix, keepHighest);
				oExpectSame(oProbe(mesh, xz, matrix, keepHighest), scan, "probe " + std::to_string(r) + (keepHighest ? ", highest" : ", first"));
				hits += scan.m_bHit;
			}
		}
		EXPECT_GT(hits * 4, rays) << "the rays hit the mesh often enough to compare";
		EXPECT_EQ(mesh.HasRayCastTree(), mesh.GetNbTriangles() >= oSTriangleMesh::c_uRayTreeMinTriangles);
	}
} // namespace

TEST(TriangleMeshRayTree, EveryCastAnswersAsTheScan)
{
	oCMatrix4 turned;
	turned.SetRotation(oCVec3(0.3f, 1.1f, -0.2f));
	turned.SetTranslation(oCVec3(5.f, -2.f, 1.f));
	struct oSCase
	{
		char const* m_szWhy;
		std::function<void(oSTriangleMesh&, oCRandom&)> m_fnBuild;
		oCMatrix4 m_m4Probe;
	};
	oSCase const cases[] = {
		{"a soup of small triangles", [](oSTriangleMesh& m, oCRandom& r) { oSoup(m, r, 3000, 0.6f, oCVec3(0.f, 0.f, 0.f)); }, oCMatrix4::Identity},
		{"a soup of large overlapping triangles", [](oSTriangleMesh& m, oCRandom& r) { oSoup(m, r, 800, 8.f, oCVec3(0.f, 0.f, 0.f)); },
			oCMatrix4::Identity},
		{"three layers of ground: floors under roofs", [](oSTriangleMesh& m, oCRandom& r) { oLayeredGround(m, r, 24, 3); },
			oCMatrix4::Identity},
		{"ground probed through a turned and moved matrix", [](oSTriangleMesh& m, oCRandom& r) { oLayeredGround(m, r, 20, 2); }, turned},
		{"far from the origin", [](oSTriangleMesh& m, oCRandom& r) { oSoup(m, r, 1500, 1.f, oCVec3(20000.f, -7000.f, 3000.f)); },
			oCMatrix4::Identity},
		{"ties: every triangle twice, degenerate and not-a-number triangles",
			[](oSTriangleMesh& m, oCRandom& r) {
				oSoup(m, r, 600, 1.f, oCVec3(0.f, 0.f, 0.f));
				unsigned const n = m.GetNbTriangles();
				for (unsigned i = 0; i < n; ++i)
				{
					oSTriangle const twin = m.m_aTriangles[(i * 7) % n];
					m.SetTriangleCount(m.GetNbTriangles() + 1).GetLast() = twin;
				}
				m.AddTriangleAndVertices(oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 1.f, 1.f), oCVec3(2.f, 2.f, 2.f));
				m.AddTriangleAndVertices(oCVec3(0.f, NAN, 0.f), oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 0.f, 1.f));
				m.AddTriangleAndVertices(oCVec3(-1.f, 0.f, -1.f), oCVec3(INFINITY, 0.f, 0.f), oCVec3(0.f, 0.f, 1.f));
			},
			oCMatrix4::Identity},
		{"too few triangles for a tree", [](oSTriangleMesh& m, oCRandom& r) { oSoup(m, r, 40, 3.f, oCVec3(0.f, 0.f, 0.f)); },
			oCMatrix4::Identity},
	};
	unsigned seed = 114;
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCRandom random(++seed);
		oSTriangleMesh mesh;
		c.m_fnBuild(mesh, random);
		oExpectTreeAnswersAsTheScan(mesh, random, 160, c.m_m4Probe);
	}
}

// The tree never outlives the geometry it was built from: a change through
// the mesh's functions, a change of its arrays, or a write in place followed
// by DropRayCastTree, and the next casts answer for the new geometry (as a
// copy's first cast, a scan, does).
TEST(TriangleMeshRayTree, FollowsEveryChangeOfTheMesh)
{
	oCRandom random(9);
	oSTriangleMesh mesh, other;
	oLayeredGround(mesh, random, 16, 1);
	oLayeredGround(other, random, 16, 1);
	for (oSVertex& v : other.m_aVertices)
		v.m_v3Position.m_fY += 10.f;
	auto heightAt = [](oSTriangleMesh const& m) {
		oCVec3 hit;
		EXPECT_TRUE(m.RayCastClosest(oCVec3(7.3f, 100.f, 6.1f), oCVec3(7.3f, -100.f, 6.1f), &hit));
		return hit.m_fY;
	};
	auto scanned = [&] {
		oSTriangleMesh copy;
		copy.CopyFrom(mesh, true);
		return heightAt(copy);
	};
	float const before = heightAt(mesh);
	EXPECT_FALSE(mesh.HasRayCastTree()) << "the first cast scans";
	EXPECT_EQ(heightAt(mesh), before);
	ASSERT_TRUE(mesh.HasRayCastTree()) << "the second builds the tree";

	struct
	{
		char const* m_szWhy;
		std::function<void()> m_fnChange;
		bool m_bMovesTheHit;
	} const changes[] = {
		{"copied from a mesh of the same counts, into the same storage", [&] { mesh.CopyFrom(other, true); }, true},
		{"moved in place, then told",
			[&] {
				for (oSVertex& v : mesh.m_aVertices)
					v.m_v3Position.m_fY -= 4.f;
				mesh.DropRayCastTree();
			},
			true},
		{"a triangle taken off behind the mesh's functions", [&] { mesh.m_aTriangles.SetLength(mesh.GetNbTriangles() - 1); }, false},
		{"grown by a triangle far away",
			[&] { mesh.AddTriangleAndVertices(oCVec3(100.f, 0.f, 100.f), oCVec3(101.f, 0.f, 100.f), oCVec3(100.f, 0.f, 101.f)); }, false},
		{"emptied and built again",
			[&] {
				mesh.ClearContent();
				mesh.AddMesh(other, false);
			},
			true},
	};
	for (auto const& c : changes)
	{
		SCOPED_TRACE(c.m_szWhy);
		float const old = heightAt(mesh);
		ASSERT_TRUE(mesh.HasRayCastTree());
		c.m_fnChange();
		float const expected = scanned();
		EXPECT_EQ(heightAt(mesh), expected);
		EXPECT_EQ(heightAt(mesh), expected) << "through the new tree";
		EXPECT_EQ(old != expected, c.m_bMovesTheHit);
	}
}

// A first cast on several threads at once: each answers as the scan, and
// one tree is kept.
TEST(TriangleMeshRayTree, ThreadsCastingAtOnceShareOneTree)
{
	oCRandom random(3);
	oSTriangleMesh mesh;
	oLayeredGround(mesh, random, 50, 2);
	oCVec3 const start(7.3f, 40.f, 6.1f), end(7.1f, -40.f, 6.4f);
	// A copy's first cast scans.
	oSTriangleMesh scanned;
	scanned.CopyFrom(mesh, true);
	oSTriangleMeshHit expected;
	bool const hits = scanned.RayCastClosest(start, end, 1.f, &expected);
	EXPECT_TRUE(hits);
	for (int round = 0; round < 4; ++round)
	{
		mesh.DropRayCastTree();
		mesh.RayCastClosest(start, end, 1.f, nullptr); // the scan's turn
		std::vector<std::thread> threads;
		std::vector<int> same(8, 0);
		for (int t = 0; t < 8; ++t)
			threads.emplace_back([&, t] {
				oSTriangleMeshHit hit;
				bool const got = mesh.RayCastClosest(start, end, 1.f, &hit);
				same[size_t(t)] = got == hits && (!got || (hit.m_uTriangle == expected.m_uTriangle && oSameBits(hit.m_fFraction, expected.m_fFraction)));
			});
		for (std::thread& t : threads)
			t.join();
		for (int ok : same)
			EXPECT_TRUE(ok) << "round " << round;
		EXPECT_TRUE(mesh.HasRayCastTree());
	}
}
