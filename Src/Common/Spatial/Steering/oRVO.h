#pragma once
// Reciprocal velocity obstacles: a sampling solver that picks a collision-
// avoiding velocity for one agent on the ground plane among neighbours
// published as positioning nodes. Every neighbour with a position and a
// radius becomes an obstacle; a square grid of candidate velocities is scored
// with a weighted sum of costs (time to impact, penetration, passing side,
// distance to the desired, current and same-speed velocities), the cheapest
// cell wins and finer grids refine around it. Moving neighbours are treated
// reciprocally: each agent takes half of the avoidance.
//
//     oCRVOSettings settings;                 // outlives the result
//     oCRVOResult rvo;
//     rvo.SetSettings(settings);
//     ...each frame:
//     rvo.m_v3Position = self;
//     rvo.m_fRadius = 0.4f;
//     rvo.SetCurrentVelocity(velocity);
//     rvo.SetTargetVelocity(desired);
//     rvo.SetVelocityMax(3.f);
//     neighbours.Truncate(0);
//     around.GetAllGpn(&neighbours);          // the agent's own node yields nothing
//     rvo.ComputeObstacles(neighbours);
//     velocity = rvo.ComputeBestVelocity();
//
// Velocities are handled as points offset from the agent: a cell at point C
// stands for the velocity C - P, in XZ only; the neighbours are swept at the
// agent's height. Current, desired and maximum speeds are stored multiplied
// by the settings' velocity scale. At most 100 obstacles count; grids are
// reused from frame to frame.
//
// Bad input gives no NaN: without obstacles, or with a NaN or infinite
// position, radius or velocity, the desired velocity comes back (or
// (0, 0, 0) when it is bad itself); a maximum speed of 1e-7 or less among
// obstacles chooses (0, 0, 0). Main thread only.

#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"
#include "Serialization/oSerializer.h"

#include <cstdint>

class oCImRenderer;
class oCGlobalPositioningNode;

class oCRVOSettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCRVOSettings, oISerializable, 213113692)
public:
	// The fields of the stored minor (0 to 9); missing ones keep their
	// defaults, and the minimums below are applied to what is read.
	bool Serialize(oISerializer& s) override;

	// Weights of the costs.
	float m_fPenetrationWeight = 20.f;
	float m_fTOIWeight = 2.5f;
	float m_fSideWeight = 0.75f;
	float m_fDVelWeight = 2.f;
	float m_fDCurVelWeight = 1.f;
	float m_fDNormVelWeight = 0.f;
	// Setup.
	float m_fVelocityScale = 1.f;      // at least 0.1
	uint32_t m_uCellSideCount = 7;     // at least 2
	float m_fBiasRatio = 0.7f;         // how far the first grid leans toward the desired velocity
	uint32_t m_uAdaptiveIteration = 3; // grids, at least 1
};

class oCRVOObstacle
{
public:
	virtual ~oCRVOObstacle() = default;

	oCGlobalPositioningNode const* m_pNode = nullptr;
	oCVec3 m_v3Apex;
	oCVec3 m_v3Direction;     // unit XZ direction from the agent to the node
	oCVec3 m_v3SideAxis;      // (-direction.z, 0, direction.x)
	float m_fConeAngle = 0.f; // radians
	oCVec3 m_v3Center;
	float m_fDistance = 0.f; // XZ
	float m_fCombinedRadius = 0.f;
	float m_fSide = 1.f; // +1 or -1
	// The node's fields as the scoring reads them: its position at the
	// agent's height, its radius and its velocity (zero when it has none).
	oCVec3 m_v3NodePosition;
	float m_fNodeRadius = 0.f;
	oCVec3 m_v3NodeVelocity;
	bool m_bNodeHasVelocity = false;
};

class oCRVOResultCell
{
public:
	virtual ~oCRVOResultCell() = default;

	bool m_bInvalid = true;
	float m_fPenetrationCost = 0.f;
	float m_fTOICost = 0.f;
	float m_fSideCost = 0.f;
	float m_fDVelCost = 0.f;
	float m_fDCurVelCost = 0.f;
	float m_fDNormVelCost = 0.f;
	float m_fTotal = 0.f;
};

// One candidate grid, row-major with X fastest, centred on the origin.
class oCRVOResultSample
{
public:
	virtual ~oCRVOResultSample() = default;

	// n x n cells (kept when the count is the same), offsets floor((n - 1) / 2).
	void SetCellSideCount(unsigned n);
	bool IsCoordValid(int x, int z) const
	{
		return unsigned(x + m_iXOffset) < m_uSideCount && unsigned(z + m_iZOffset) < m_uSideCount;
	}
	unsigned GetCellIndex(int x, int z) const { return unsigned(x + m_iXOffset) + unsigned(z + m_iZOffset) * m_uSideCount; }
	oCInt2 GetCellCoord(unsigned index) const
	{
		return oCInt2(int(index % m_uSideCount) - m_iXOffset, int(index / m_uSideCount) - m_iZOffset);
	}
	oCVec3 ComputeCellPosition(oCInt2 const& c) const
	{
		return oCVec3(float(c.m_iX) * m_fCellSize + m_v3Origin.m_fX, 0.f, float(c.m_iY) * m_fCellSize + m_v3Origin.m_fZ);
	}
	// Every cell invalid with zero costs; the maximum cost 0.
	void ClearResult();
	// Every valid cell as a square of the cell size at that height.
	void DebugDraw(oCImRenderer const& renderer, float height) const;
	// Red: penetration / M + time of impact; green: the velocity costs / M;
	// blue: side / M; black when M is 1e-7 or less.
	void DebugDrawCell(oCImRenderer const& renderer, unsigned index, float height) const;

	float m_fCellSize = 0.f; // scaled metres per second
	uint32_t m_uSideCount = 0;
	int32_t m_iXOffset = 0;
	int32_t m_iZOffset = 0;
	oCVec3 m_v3Origin; // the centre cell, as a point offset from the agent
	float m_fMaxCost = 0.f;
	oCTVector<oCRVOResultCell> m_aCells;
};

// The solver state of one agent.
class oCRVOResult
{
public:
	static constexpr unsigned c_uMaxObstacles = 100;

	virtual ~oCRVOResult() = default;

	// Sizes the samples to the settings' iterations.
	void SetSettings(oCRVOSettings const& settings);
	// Stored times the velocity scale; the getters divide it out again.
	void SetCurrentVelocity(oCVec3 const& v) { m_v3CurrentVelocity = v * _Scale(); }
	void SetTargetVelocity(oCVec3 const& v) { m_v3TargetVelocity = v * _Scale(); }
	void SetVelocityMax(float v) { m_fVelocityMax = v * _Scale(); }
	oCVec3 GetCurrentVelocity() const { return m_v3CurrentVelocity / _Scale(); }
	oCVec3 GetTargetVelocity() const { return m_v3TargetVelocity / _Scale(); }
	float GetVelocityMax() const { return m_fVelocityMax / _Scale(); }
	oCVec3 const& GetChosenVelocity() const { return m_v3ChosenVelocity; }

	void ClearResult();
	// The first 100 nodes that make obstacles, in list order.
	void ComputeObstacles(oCTVector<oCGlobalPositioningNode const*> const& nodes);
	// False for a node without a position or a radius, a bad one, or one at
	// the agent's own XZ position.
	bool ComputeObstacleTOI(oCRVOObstacle& obstacle, oCGlobalPositioningNode const& node) const;
	void ComputeResultSample(oCRVOResultSample& sample) const;
	void ComputeResultSampleCell(oCRVOResultSample& sample, unsigned index) const;
	// In the caller's units.
	oCVec3 ComputeBestVelocity();
	// How far from the agent (metres, beyond a neighbour's own radius) a neighbour moving at up to that speed can change the choice
	// within the solver's horizon: no candidate velocity reaches farther. The
	// position, radius, velocities and top speed must be set first.
	float ComputeNeighbourReach(float neighbourMaxSpeed) const;

	// The grids, the desired (cyan) and chosen (red) velocities, the speed circle.
	void DebugDraw(oCImRenderer const& renderer) const;
	void DebugDrawObstacle(oCImRenderer const& renderer, oCRVOObstacle const& obstacle) const;

	unsigned GetObstacleCount() const { return m_uObstacleCount; }
	oCRVOObstacle const& GetObstacle(unsigned i) const { return m_aObstacles[i]; }
	oCTVector<oCRVOResultSample> const& GetSamples() const { return m_aSamples; }
	oCRVOSettings const* GetSettings() const { return m_pSettings; }

	oCVec3 m_v3Position; // written by the caller before each computation
	float m_fRadius = 0.f;

private:
	float _Scale() const { return m_pSettings ? m_pSettings->m_fVelocityScale : 1.f; }
	bool _HasValidInput() const;

	oCRVOSettings const* m_pSettings = nullptr;
	oCVec3 m_v3CurrentVelocity;
	oCVec3 m_v3TargetVelocity;
	float m_fVelocityMax = 0.f;
	oCVec3 m_v3ChosenVelocity;
	unsigned m_uObstacleCount = 0;
	oCRVOObstacle m_aObstacles[c_uMaxObstacles];
	oCTVector<oCRVOResultSample> m_aSamples;
};
