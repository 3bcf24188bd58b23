/*
 * Checks the velocity chosen by the avoidance solver against hand-worked cases and against a
 * second, plain implementation of the same cost search. A test fills a neighbour list, sets up the
 * agent, calls ComputeObstacles and then ComputeBestVelocity, because the search scores its cells
 * against the obstacles gathered before. The list owns the nodes and has to outlive their use,
 * since obstacles keep node pointers. Further tests cover bad input, stored settings of older
 * minors and the debug drawing.
 */
#include "Spatial/Steering/oRVO.h"

#include "Math/Geometry/oIntersect.h"
#include "Math/GeometryRecorder.h"
#include "Spatial/Positioning/oGlobalPositioningNode.h"
#include "Support/TestSerialization.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// Nodes owned by the test, listed as the solver takes them.
	struct SRvoNeighbours
	{
		// Each node has its own heap block, so the pointers in m_aNodes and the references
		// returned by Add stay valid when this vector grows.
		std::vector<std::unique_ptr<oCGlobalPositioningNode>> m_aOwned;
		oCTVector<oCGlobalPositioningNode const*> m_aNodes;

		oCGlobalPositioningNode& Add(oCVec3 const& p, float radius, oCVec3 const* velocity = nullptr)
		{
			m_aOwned.push_back(std::make_unique<oCGlobalPositioningNode>());
			oCGlobalPositioningNode& n = *m_aOwned.back();
			n.m_bHasPosition = true;
			n.m_v3Position = p;
			// A negative radius stands for a node without one: the flag stays off and 0 is stored.
			n.m_bHasRadius = radius >= 0.f;
			n.m_fRadius = radius >= 0.f ? radius : 0.f;
			if (velocity)
			{
				n.m_bHasVelocity = true;
				n.m_v3Velocity = *velocity;
			}
			m_aNodes.AddCopy(&n);
			return n;
		}
	};

	void RvoSetUp(oCRVOResult& rvo, oCRVOSettings const& settings, oCVec3 const& p, oCVec3 const& desired,
		float maxSpeed, oCVec3 const& current = oCVec3())
	{
		rvo.SetSettings(settings);
		rvo.m_v3Position = p;
		rvo.m_fRadius = 0.4f;
		rvo.SetCurrentVelocity(current);
		rvo.SetTargetVelocity(desired);
		rvo.SetVelocityMax(maxSpeed);
	}

	// The solver as the behaviour is described, over plain arrays, in
	// unscaled units (velocity scale 1).
	struct SRvoReference
	{
		struct SObstacle
		{
			float m_fX, m_fZ, m_fRadius, m_fVx, m_fVz, m_fDirX, m_fDirZ, m_fSide;
			bool m_bMoving;
		};
		std::vector<SObstacle> m_aObstacles;
		float m_fPx, m_fPz, m_fRadius, m_fVtX, m_fVtZ, m_fVcX, m_fVcZ, m_fMax;

		void Obstacles(oCTVector<oCGlobalPositioningNode const*> const& nodes)
		{
			for (oCGlobalPositioningNode const* n : nodes)
			{
				// Nodes are taken in list order until 100 are held; refused ones do not count
				// towards that limit.
				if (!n->m_bHasPosition || !n->m_bHasRadius || m_aObstacles.size() == 100)
					continue;
				float const dx = n->m_v3Position.m_fX - m_fPx, dz = n->m_v3Position.m_fZ - m_fPz;
				float const d = std::sqrt(dx * dx + dz * dz);
				// A node at the agent's own XZ has no direction to divide out below. The agent's
				// own node drops out here too.
				if (d <= 1e-7f)
					continue;
				SObstacle o{n->m_v3Position.m_fX, n->m_v3Position.m_fZ, n->m_fRadius, 0, 0, dx / d, dz / d, 1, n->m_bHasVelocity};
				float ax = m_fPx, az = m_fPz;
				if (o.m_bMoving)
				{
					o.m_fVx = n->m_v3Velocity.m_fX;
					o.m_fVz = n->m_v3Velocity.m_fZ;
					// For a moving node the apex shifts from the agent by the mean of both
					// velocities, so the target velocity seen from it becomes (Vt - Vo) / 2. For a
					// still node it stays Vt.
					ax += (o.m_fVx + m_fVtX) * 0.5f;
					az += (o.m_fVz + m_fVtZ) * 0.5f;
				}
				float const tx = m_fPx + m_fVtX - ax, tz = m_fPz + m_fVtZ - az;
				// The sign is chosen so that the target velocity itself gets no side cost in
				// Score. With a still node along +Z and a target of (1, 1) the cross product is -1
				// and the side 1; a tie also gives 1.
				o.m_fSide = o.m_fDirX * tz - o.m_fDirZ * tx > 0.f ? -1.f : 1.f;
				m_aObstacles.push_back(o);
			}
		}

		// Total of the cell at C, or -1 when it lies beyond the reach.
		float Score(float cx, float cz, float cellSize) const
		{
			float const vx = cx - m_fPx, vz = cz - m_fPz;
			float const speed = std::sqrt(vx * vx + vz * vz);
			// One cell size of slack beyond the maximum speed is allowed, and it shrinks as Best
			// refines the grid.
			if (speed > cellSize + m_fMax)
				return -1.f;
			// Impacts later than 1.5 s cost nothing, because t starts at that horizon and can only
			// fall.
			float t = 1.5f, pen = 0.f, side = 0.f;
			for (SObstacle const& o : m_aObstacles)
			{
				float wx = vx, wz = vz;
				if (o.m_bMoving)
				{
					// Reciprocal avoidance: the other is expected to make its share of the change,
					// so a change of v counts double. With v equal to the current velocity this is
					// the plain relative velocity Vc - Vo.
					wx = 2.f * vx - o.m_fVx - m_fVcX;
					wz = 2.f * vz - o.m_fVz - m_fVcZ;
				}
				float const vSq = wx * wx + wz * wz;
				if (vSq >= 1e-4f)
				{
					float const dx = o.m_fX - m_fPx, dz = o.m_fZ - m_fPz, r = m_fRadius + o.m_fRadius;
					float const vd = wx * dx + wz * dz;
					// The roots of |w t - d|^2 = r^2 are the times at which the circles touch. A
					// negative discriminant means that they pass each other.
					float const disc = vd * vd - vSq * (dx * dx + dz * dz - r * r);
					if (disc >= 0.f)
					{
						float const t0 = (vd - std::sqrt(disc)) / vSq, t1 = (vd + std::sqrt(disc)) / vSq;
						// A first root behind and a second ahead mean overlap now, and t1 is the
						// time needed to get out. At distance 0.5, with radii summing to 0.8 and
						// speed 1, heading in costs 1.3 s and heading out 0.3 s.
						if (t0 >= 0.f)
							t = std::fmin(t, t0);
						else if (t1 > 0.f)
							pen += t1;
					}
				}
				// a grows when heading towards the node, b when passing it on the side away from
				// the target velocity; the smaller one counts, limited to 0..1. With the node
				// along +Z and side 1, w = (-0.3, 1) gives a = 2 and b = 0.6, so 0.6 is added.
				float const a = 2.f * (wx * o.m_fDirX + wz * o.m_fDirZ);
				float const b = 2.f * o.m_fSide * (wx * -o.m_fDirZ + wz * o.m_fDirX);
				float const m = std::fmin(a, b);
				side += m >= 1.f ? 1.f : (m > 0.f ? m : 0.f);
			}
			// The side term is a mean, so at least one obstacle has to be stored before scoring.
			side /= float(m_aObstacles.size());
			// Both differences are divided by twice the maximum speed, the largest gap between two
			// velocities within it. The literal weights have to agree with the solver's defaults.
			float const dv = std::hypot(vx - m_fVtX, vz - m_fVtZ), dc = std::hypot(vx - m_fVcX, vz - m_fVcZ);
			return 20.f * pen + 2.5f * (1.5f - t) / 1.5f + 0.75f * side + 2.f * dv / (2.f * m_fMax) +
				   1.f * dc / (2.f * m_fMax);
		}

		oCVec3 Best(unsigned n, unsigned iterations, float bias) const
		{
			int const off = int(n - 1) / 2;
			// A maximum of 2, 7 cells and a bias of 0.7 give cells 0.4 wide. A target of (0, 2)
			// then puts the first grid's centre at 0.6 along Z and its farthest row at 1.8.
			float size = 2.f * m_fMax / float(n) * bias;
			float ox = m_fPx + m_fVtX * (1.f - bias), oz = m_fPz + m_fVtZ * (1.f - bias);
			float bx = 0.f, bz = 0.f;
			for (unsigned it = 0; it < iterations; ++it)
			{
				float best = 0.f;
				bool found = false;
				bx = float(-off) * size + ox;
				bz = float(-off) * size + oz;
				for (unsigned k = 0; k < n * n; ++k)
				{
					float const cx = float(int(k % n) - off) * size + ox, cz = float(int(k / n) - off) * size + oz;
					float const total = Score(cx, cz, size);
					// The strict comparison keeps the lowest index on a tie, and the -1 of cells
					// out of reach fails the first test.
					if (total >= 0.f && (!found || total < best))
					{
						best = total;
						found = true;
						bx = cx;
						bz = cz;
					}
				}
				// The next grid is centred on the winner at half the cell size, for example 0.4,
				// 0.2, then 0.1.
				ox = bx;
				oz = bz;
				size *= 0.5f;
			}
			return oCVec3(bx - m_fPx, 0.f, bz - m_fPz);
		}
	};
} // namespace

TEST(RVO, WithoutObstaclesTheDesiredVelocity)
{
	for (float scale : {1.f, 2.f})
	{
		SCOPED_TRACE(scale);
		oCRVOSettings settings;
		settings.m_fVelocityScale = scale;
		oCRVOResult rvo;
		RvoSetUp(rvo, settings, oCVec3(1, 0, 1), oCVec3(0.5f, 0, 1.5f), 2.f);
		EXPECT_EQ(rvo.GetVelocityMax(), 2.f);
		SRvoNeighbours n;
		n.Add(oCVec3(2, 0, 2), -1.f); // no radius
		n.Add(oCVec3(1, 5, 1), 0.4f); // at the agent's own XZ (its own node)
		n.Add(oCVec3(3, 0, 3), 0.4f).m_bHasPosition = false;
		// Each node fails a different condition, so no obstacle is left and the answer must be the
		// desired velocity itself, not a cell centre near it.
		rvo.ComputeObstacles(n.m_aNodes);
		EXPECT_EQ(rvo.GetObstacleCount(), 0u);
		GeometryRecorderNear(rvo.ComputeBestVelocity(), oCVec3(0.5f, 0, 1.5f));
	}
}

TEST(RVO, OnlyTheFirstHundredNeighboursCount)
{
	oCRVOSettings settings;
	oCRVOResult rvo;
	RvoSetUp(rvo, settings, oCVec3(), oCVec3(0, 0, 1), 1.f);
	SRvoNeighbours n;
	for (int i = 0; i < 150; ++i)
		n.Add(oCVec3(float(i % 15) - 7.f, 0, float(i / 15) + 3.f), 0.3f);
	rvo.ComputeObstacles(n.m_aNodes);
	ASSERT_EQ(rvo.GetObstacleCount(), 100u);
	for (unsigned i = 0; i < 100; ++i)
		EXPECT_EQ(rvo.GetObstacle(i).m_pNode, n.m_aNodes[i]) << i;
}

TEST(RVO, AStaticNeighbourAheadCostsTheCellsHeadingIntoIt)
{
	oCRVOSettings settings;
	oCRVOResult rvo;
	RvoSetUp(rvo, settings, oCVec3(), oCVec3(0, 0, 2), 2.f);
	SRvoNeighbours n;
	n.Add(oCVec3(0, 0, 2), 0.4f); // met after (2 - 0.8) / 2 = 0.6 s
	rvo.ComputeObstacles(n.m_aNodes);
	ASSERT_EQ(rvo.GetObstacleCount(), 1u);
	oCVec3 const chosen = rvo.ComputeBestVelocity();
	EXPECT_GT(chosen.GetSquareDistance(oCVec3(0, 0, 2)), 0.01f);
	oCRVOResultSample const& first = rvo.GetSamples()[0];
	unsigned heading = 0;
	for (unsigned i = 0; i < first.m_aCells.GetLength(); ++i)
	{
		oCRVOResultCell const& c = first.m_aCells[i];
		if (c.m_bInvalid)
			continue;
		// The agent is at the origin, so a cell's position is also its velocity.
		oCVec3 const v = first.ComputeCellPosition(first.GetCellCoord(i));
		float t0, t1;
		bool const into = oGeometryXZ::SweepCircleCircle(oCVec3(), 0.4f, v, oCVec3(0, 0, 2), 0.4f, t0, t1) &&
						  t0 >= 0.f && t0 < 1.5f;
		heading += into;
		EXPECT_EQ(c.m_fTOICost > 0.f, into) << i;
	}
	EXPECT_GT(heading, 0u);
}

TEST(RVO, OneIterationAnswersAFirstGridCellCentre)
{
	oCRVOSettings settings;
	settings.m_uAdaptiveIteration = 1;
	oCRVOResult rvo;
	RvoSetUp(rvo, settings, oCVec3(3, 0, -1), oCVec3(0.3f, 0, 1.7f), 2.f);
	SRvoNeighbours n;
	n.Add(oCVec3(3.2f, 0, 1), 0.5f);
	rvo.ComputeObstacles(n.m_aNodes);
	oCVec3 const chosen = rvo.ComputeBestVelocity();
	ASSERT_EQ(rvo.GetSamples().GetLength(), 1u);
	oCRVOResultSample const& s = rvo.GetSamples()[0];
	EXPECT_FLOAT_EQ(s.m_fCellSize, 2.f * 2.f / 7.f * 0.7f);
	bool centre = false;
	for (unsigned i = 0; i < s.m_aCells.GetLength(); ++i)
	{
		oCVec3 const c = s.ComputeCellPosition(s.GetCellCoord(i));
		// Cell centres are in world space, so the agent's (3, -1) is taken off before comparing
		// with a velocity.
		centre |= std::fabs(c.m_fX - 3.f - chosen.m_fX) < 1e-5f && std::fabs(c.m_fZ + 1.f - chosen.m_fZ) < 1e-5f;
	}
	EXPECT_TRUE(centre);
	// In the row by row layout of the reference, cell 30 is column 2 and row 4, or (-1, 1) when
	// centred.
	EXPECT_EQ(s.GetCellIndex(s.GetCellCoord(30).m_iX, s.GetCellCoord(30).m_iY), 30u);
	EXPECT_TRUE(s.IsCoordValid(-3, 3));
	EXPECT_FALSE(s.IsCoordValid(4, 0));
}

TEST(RVO, ChosenVelocitiesFollowTheSteps)
{
	oCVec3 const east(1, 0, 0), west(-1.5f, 0, 0.2f);
	struct
	{
		oCVec3 m_v3Desired, m_v3Current;
		oCVec3 m_av3Nodes[3];
		oCVec3 const* m_apVelocities[3];
		char const* m_szWhy;
	} const scenes[] = {
		{{0, 0, 2}, {0, 0, 1.5f}, {{0.1f, 0, 2}, {1.2f, 0, 1.5f}, {-1.4f, 0, 2.5f}}, {nullptr, nullptr, nullptr},
			"three still neighbours ahead"},
		{{1.5f, 0, 0.5f}, {1, 0, 0}, {{2, 0, 0.3f}, {0.5f, 0, -1.2f}, {-2, 0, 1}}, {&west, nullptr, &east},
			"crossing traffic, taken reciprocally"},
		{{0, 0, 1}, {0, 0, 0}, {{0.3f, 0, 0.5f}, {-0.6f, 0, 0.2f}, {0, 0, -2}}, {nullptr, &east, nullptr},
			"penetrating already"},
	};
	for (auto const& s : scenes)
	{
		SCOPED_TRACE(s.m_szWhy);
		oCRVOSettings settings;
		oCRVOResult rvo;
		RvoSetUp(rvo, settings, oCVec3(0, 0.5f, 0), s.m_v3Desired, 2.f, s.m_v3Current);
		SRvoNeighbours n;
		for (int i = 0; i < 3; ++i)
			n.Add(s.m_av3Nodes[i], 0.4f, s.m_apVelocities[i]);
		rvo.ComputeObstacles(n.m_aNodes);
		// The values follow the order of the members. The 7, 3 and 0.7 passed to Best have to
		// match the default cell count, iterations and bias.
		SRvoReference ref{{}, 0.f, 0.f, 0.4f, s.m_v3Desired.m_fX, s.m_v3Desired.m_fZ, s.m_v3Current.m_fX,
			s.m_v3Current.m_fZ, 2.f};
		ref.Obstacles(n.m_aNodes);
		GeometryRecorderNear(rvo.ComputeBestVelocity(), ref.Best(7, 3, 0.7f), 1e-4f);
	}
}

TEST(RVO, TheSweepIsOnTheGroundPlane)
{
	// A neighbour 1 m up a slope blocks as one on the flat.
	oCVec3 choices[2];
	for (int up = 0; up < 2; ++up)
	{
		oCRVOSettings settings;
		oCRVOResult rvo;
		RvoSetUp(rvo, settings, oCVec3(), oCVec3(0, 0, 2), 2.f);
		SRvoNeighbours n;
		n.Add(oCVec3(0, float(up), 1.5f), 0.4f);
		rvo.ComputeObstacles(n.m_aNodes);
		choices[up] = rvo.ComputeBestVelocity();
	}
	EXPECT_EQ(choices[0], choices[1]);
	// Both choices would also be equal if the node were ignored, so it must be seen to divert the
	// agent.
	EXPECT_GT(choices[0].GetSquareDistance(oCVec3(0, 0, 2)), 0.01f);
}

TEST(RVO, BadInputGivesNoNaN)
{
	float const nan = std::numeric_limits<float>::quiet_NaN();
	oCRVOSettings settings;
	SRvoNeighbours n;
	n.Add(oCVec3(0, 0, 1), 0.4f);
	n.Add(oCVec3(nan, 0, 1), 0.4f); // refused by the obstacle
	{
		oCRVOResult rvo;
		RvoSetUp(rvo, settings, oCVec3(), oCVec3(0, 0, 2), 0.f);
		rvo.ComputeObstacles(n.m_aNodes);
		EXPECT_EQ(rvo.GetObstacleCount(), 1u);
		EXPECT_EQ(rvo.ComputeBestVelocity(), oCVec3::Null) << "no speed: stand still";
	}
	struct
	{
		oCVec3 m_v3Position, m_v3Desired, m_v3Current;
		oCVec3 m_v3Expected;
	} const rows[] = {
		{{nan, 0, 0}, {0, 0, 2}, {}, {0, 0, 2}},
		{{}, {0, 0, 2}, {0, nan, 0}, {0, 0, 2}},
		{{}, {nan, 0, 2}, {}, {0, 0, 0}},
	};
	// A NaN position or current velocity gives the desired velocity back although a node stands in
	// the way; a NaN desired velocity gives a halt.
	for (auto const& r : rows)
	{
		oCRVOResult rvo;
		RvoSetUp(rvo, settings, r.m_v3Position, r.m_v3Desired, 2.f, r.m_v3Current);
		rvo.ComputeObstacles(n.m_aNodes);
		EXPECT_EQ(rvo.ComputeBestVelocity(), r.m_v3Expected);
	}
}

TEST(RVO, SettingsOfEveryMinor)
{
	oCRVOSettings stored;
	// The stored values have to differ from the defaults, otherwise a field that was never read
	// would still pass.
	stored.m_fPenetrationWeight = 21.f;
	stored.m_fTOIWeight = 3.f;
	stored.m_fSideWeight = 4.f;
	stored.m_fDVelWeight = 5.f;
	stored.m_fDCurVelWeight = 6.f;
	stored.m_fDNormVelWeight = 7.f;
	stored.m_fVelocityScale = 8.f;
	stored.m_uCellSideCount = 9;
	stored.m_fBiasRatio = 0.5f;
	stored.m_uAdaptiveIteration = 4;
	std::string const text = oTestSaveObject(stored, false);
	// The saved text must carry the version (1.9). A new minor of the settings has to be brought
	// in here and in the field rules of the loop.
	size_t const head = text.find("(1.9)"), body = text.find("{\n");
	ASSERT_NE(head, std::string::npos);
	ASSERT_NE(body, std::string::npos);
	// The stored lines by field name, to lay out older forms.
	auto line = [&](char const* name) {
		// The bar and the equals sign make the whole name match. EXPECT is used because ASSERT
		// cannot stand in a function that returns a value.
		size_t const at = text.find(std::string("|") + name + "=");
		EXPECT_NE(at, std::string::npos) << name << "\n"
										 << text;
		size_t const begin = text.rfind('\n', at) + 1;
		return text.substr(begin, text.find('\n', at) + 1 - begin);
	};
	// Some older minors hold extra values under no field name; the loader has to step over them
	// without upsetting the fields that follow.
	std::string const junkFloat = "f|(null)=99\n", junkBool = "b|(null)=1\n";
	oCRVOSettings const defaults;
	for (unsigned minor = 0; minor <= 10; ++minor)
	{
		SCOPED_TRACE(minor);
		std::string fields;
		if (minor == 2 || minor == 3)
			fields += junkFloat;
		if (minor >= 7)
			fields += line("m_fPenetrationWeight");
		if (minor >= 3)
			fields += line("m_fTOIWeight") + line("m_fSideWeight") + line("m_fDVelWeight");
		if (minor >= 6)
			fields += line("m_fDCurVelWeight");
		if (minor >= 8)
			fields += line("m_fDNormVelWeight");
		if (minor >= 4)
			fields += line("m_uCellSideCount") + (minor == 4 ? junkBool : line("m_fBiasRatio")) +
					  line("m_uAdaptiveIteration");
		if (minor >= 9)
			fields += line("m_fVelocityScale");
		std::string old = text.substr(0, body + 2) + fields + "}\n";
		old.replace(head, 5, "(1." + std::to_string(minor) + ")");
		oCRVOSettings loaded;
		if (minor == 10)
		{
			EXPECT_FALSE(oTestLoadObject(loaded, old, false)) << "a minor from the future is refused";
			continue;
		}
		ASSERT_TRUE(oTestLoadObject(loaded, old, false)) << old;
		EXPECT_EQ(loaded.m_fPenetrationWeight, minor >= 7 ? 21.f : defaults.m_fPenetrationWeight);
		EXPECT_EQ(loaded.m_fTOIWeight, minor >= 3 ? 3.f : defaults.m_fTOIWeight);
		EXPECT_EQ(loaded.m_fDVelWeight, minor >= 3 ? 5.f : defaults.m_fDVelWeight);
		EXPECT_EQ(loaded.m_fDCurVelWeight, minor >= 6 ? 6.f : defaults.m_fDCurVelWeight);
		EXPECT_EQ(loaded.m_fDNormVelWeight, minor >= 8 ? 7.f : defaults.m_fDNormVelWeight);
		EXPECT_EQ(loaded.m_uCellSideCount, minor >= 4 ? 9u : defaults.m_uCellSideCount);
		EXPECT_EQ(loaded.m_fBiasRatio, minor >= 5 ? 0.5f : defaults.m_fBiasRatio);
		EXPECT_EQ(loaded.m_uAdaptiveIteration, minor >= 4 ? 4u : defaults.m_uAdaptiveIteration);
		EXPECT_EQ(loaded.m_fVelocityScale, minor >= 9 ? 8.f : defaults.m_fVelocityScale);
	}
	oCRVOSettings binary;
	ASSERT_TRUE(oTestLoadObject(binary, oTestSaveObject(stored, true), true));
	EXPECT_EQ(binary.m_fVelocityScale, 8.f);
	EXPECT_EQ(binary.m_uAdaptiveIteration, 4u);
	// Below the minimums: raised to them.
	stored.m_fVelocityScale = 0.f;
	stored.m_uCellSideCount = 0;
	stored.m_uAdaptiveIteration = 0;
	oCRVOSettings low;
	ASSERT_TRUE(oTestLoadObject(low, oTestSaveObject(stored, true), true));
	EXPECT_EQ(low.m_fVelocityScale, 0.1f);
	EXPECT_EQ(low.m_uCellSideCount, 2u);
	EXPECT_EQ(low.m_uAdaptiveIteration, 1u);
}

TEST(RVO, DebugDrawing)
{
	oCRVOSettings settings;
	settings.m_uAdaptiveIteration = 1;
	oCRVOResult rvo;
	RvoSetUp(rvo, settings, oCVec3(), oCVec3(0, 0, 2), 2.f);
	SRvoNeighbours n;
	n.Add(oCVec3(0, 0, 2), 0.4f);
	rvo.ComputeObstacles(n.m_aNodes);
	oCVec3 const chosen = rvo.ComputeBestVelocity();
	CGeometryRecorder recorder;
	recorder.m_bKeepPolylines = true;
	rvo.DebugDraw(recorder);
	oCRVOResultSample const& s = rvo.GetSamples()[0];
	unsigned valid = 0;
	for (oCRVOResultCell const& c : s.m_aCells)
		valid += !c.m_bInvalid;
	auto quads = recorder.Named("Quad");
	ASSERT_EQ(quads.size(), valid);
	// The first valid cell's colour from its costs.
	for (unsigned i = 0; i < s.m_aCells.GetLength(); ++i)
	{
		oCRVOResultCell const& c = s.m_aCells[i];
		if (c.m_bInvalid)
			continue;
		// Quads are drawn in cell order for valid cells only, so the first quad belongs to this
		// cell.
		float const m = s.m_fMaxCost;
		EXPECT_NEAR(quads[0].m_oColor.m_fR, c.m_fPenetrationCost / m + c.m_fTOICost, 1e-5f);
		EXPECT_NEAR(quads[0].m_oColor.m_fG, (c.m_fDVelCost + c.m_fDCurVelCost + c.m_fDNormVelCost) / m, 1e-5f);
		EXPECT_NEAR(quads[0].m_oColor.m_fB, c.m_fSideCost / m, 1e-5f);
		EXPECT_NEAR(quads[0].m_aPoints[0].m_fY, -0.1f, 1e-6f);
		break;
	}
	auto arrows = recorder.Named("Line3d");
	ASSERT_EQ(arrows.size(), 2u);
	EXPECT_EQ(arrows[0].m_oColor, oColors::Cyan);
	EXPECT_EQ(arrows[1].m_oColor, oColors::Red);
	auto circles = recorder.Named("Circle");
	ASSERT_EQ(circles.size(), 1u);
	EXPECT_EQ(circles[0].m_aValues[0], 2.f);
	EXPECT_EQ(circles[0].m_oColor, oColors::White);
	EXPECT_NE(chosen, oCVec3(0, 0, 2));

	// A grid of zero costs draws black.
	oCRVOResultSample zero;
	zero.SetCellSideCount(2);
	zero.m_fCellSize = 1.f;
	// Cells start out invalid, so of the four only this one is drawn.
	zero.m_aCells[0].m_bInvalid = false;
	recorder.m_aCalls.clear();
	// A maximum cost of 0 must not be divided by, as 0 / 0 would make the colour NaN.
	zero.DebugDraw(recorder, 0.f);
	quads = recorder.Named("Quad");
	ASSERT_EQ(quads.size(), 1u);
	EXPECT_EQ(quads[0].m_oColor, oCColor(0.f, 0.f, 0.f, 1.f));

	recorder.m_aCalls.clear();
	rvo.DebugDrawObstacle(recorder, rvo.GetObstacle(0));
	EXPECT_EQ(recorder.Named("Line").size(), 18u) << "the cone";
	circles = recorder.Named("Circle");
	ASSERT_EQ(circles.size(), 1u);
	// The circle is the node's radius grown by the agent's: 0.4 + 0.4.
	EXPECT_FLOAT_EQ(circles[0].m_aValues[0], 0.8f);
}
