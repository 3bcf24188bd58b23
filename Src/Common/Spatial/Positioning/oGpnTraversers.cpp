/*
 * Answers spatial queries over positioning nodes in two stages: the tree reports nodes near a
 * query agent, then the exact test of the traverser's kind runs in GpnFound. Traverse drives both:
 * it calls InitTraverse and walks the tree, and the walk comes back through _AgentFound for each
 * candidate. The agent's bounds are set from the query parameters by UpdateAgent, so it must run
 * again after the position, distance, end point or matrix changes, or the walk covers the old
 * area.
 */
#include "Spatial/Positioning/oGpnTraversers.h"

#include "Kernel/Numbers/oMath.h"

#include <algorithm>
#include <cmath>

// --- base ----------------------------------------------------------------------------

oIGpnTraverser::oIGpnTraverser() : m_oFoundCall(this, &oIGpnTraverser::_AgentFound) {}

oIGpnTraverser::~oIGpnTraverser() { _Leave(); }

void oIGpnTraverser::_Leave()
{
	if (!m_pRoot)
		return;
	// Through the agent: a root destroyed first has already let it go.
	m_oQueryAgent.RemoveFromTree();
	m_pRoot = nullptr;
	m_oTreeTraverser.SetTree(nullptr);
}

void oIGpnTraverser::Init(oCGlobalPositioningNodeRoot& root)
{
	if (m_pRoot)
		Destroy();
	m_pRoot = &root;
	m_oTreeTraverser.SetTree(&root);
	// Runs after m_pRoot is set, because the default area is read from the root, and before
	// AddAgent, so the agent enters the tree with its bounds already in place.
	UpdateAgent();
	root.AddAgent(m_oQueryAgent);
}

void oIGpnTraverser::Destroy() { _Leave(); }

void oIGpnTraverser::UpdateAgent() { SetDefaultAgentBounding(); }

void oIGpnTraverser::SetDefaultAgentBounding()
{
	if (m_pRoot)
		m_oQueryAgent.SetBounding(m_pRoot->GetRootBounding());
}

void oIGpnTraverser::_SetSquareOrRoot(float half)
{
	if (half <= 1e-7f)
		SetDefaultAgentBounding();
	else
		m_oQueryAgent.SetBoundingSphere(m_v3Position, half);
}

void oIGpnTraverser::Traverse()
{
	if (!m_pRoot)
		return;
	InitTraverse();
	// The mark test only shortens the walk; kinds that filter by flags still run TestFlag in
	// GpnFound. Kinds that ignore the flags pass a default test, otherwise the tree would hide
	// nodes they accept.
	m_oTreeTraverser.TraverseAgentNearbies(m_oFoundCall, m_oQueryAgent, _TestsFlags() ? GetFlagMarkTest() : oSQuadTreeMarkTest());
}

oSQuadTreeMarkTest oIGpnTraverser::GetFlagMarkTest() const
{
	oSQuadTreeMarkTest test;
	if (GetFlagFilterCount() == 0)
		return test;
	// Undefined entries drop out through the mask. An all-of list {true, undefined, false} gives
	// values 1 and mask 5, hence m_uAllSet 1 and m_uAllClear 4.
	test.m_uAllSet = m_uAndValues & m_uAndMask;
	test.m_uAllClear = ~m_uAndValues & m_uAndMask;
	test.m_uAnySet = m_uOrValues & m_uOrMask;
	test.m_uAnyClear = ~m_uOrValues & m_uOrMask;
	return test;
}

void oIGpnTraverser::_AgentFound(oCBasicQuadTree2Traverser&, oCBasicQuadTree2Agent& agent)
{
	// Only nodes are active in a root: query agents stay inactive.
	GpnFound(static_cast<oCGlobalPositioningNode&>(agent));
}

namespace
{
	void oBuildFlagMask(oCTVector<oCTriBool> const& flags, uint32_t& values, uint32_t& mask)
	{
		values = 0;
		mask = 0;
		for (unsigned i = 0; i < flags.GetLength(); ++i)
		{
			// Entry 32 lands on bit 0 again, and the later entry overrides the earlier one, even
			// when it is undefined and clears the mask bit.
			uint32_t const bit = 1u << (i & 31u);
			if (flags[i].IsUndefined())
			{
				mask &= ~bit;
				continue;
			}
			mask |= bit;
			if (flags[i].IsTrue())
				values |= bit;
			else
				values &= ~bit;
		}
	}
} // namespace

void oIGpnTraverser::SetAndFlags(oCTVector<oCTriBool> const& flags)
{
	m_uAndFlagCount = flags.GetLength();
	oBuildFlagMask(flags, m_uAndValues, m_uAndMask);
}

void oIGpnTraverser::SetOrFlags(oCTVector<oCTriBool> const& flags)
{
	m_uOrFlagCount = flags.GetLength();
	oBuildFlagMask(flags, m_uOrValues, m_uOrMask);
}

bool oIGpnTraverser::TestFlag(oCGlobalPositioningNode const& node) const
{
	if (GetFlagFilterCount() == 0)
		return true;
	uint32_t const flags = node.GetFlags();
	if (m_uAndMask && ((flags ^ m_uAndValues) & m_uAndMask) != 0)
		return false;
	// The inverted XOR marks the flags that match. With values 1 and mask 3, flags 2 match nowhere
	// and fail, while flags 3 match on bit 0 and pass. An empty mask must skip this test, or it
	// would refuse every node.
	if (m_uOrMask && (~(flags ^ m_uOrValues) & m_uOrMask) == 0)
		return false;
	return true;
}

bool oIGpnTraverser::TestHeight(oCGlobalPositioningNode const& node) const
{
	return !m_bTestHeight || node.IsInHeight(m_v3Position, m_fMinHeight, m_fMaxHeight);
}

// --- collecting ----------------------------------------------------------------------

void oCGpnTraverser::GetAllGpn(oTResult* result)
{
	// Held only while the walk runs, so no pointer to the caller's vector outlives the call. With
	// null the filter still runs, but nothing is collected.
	m_pResult = result;
	Traverse();
	m_pResult = nullptr;
}

void oCGpnTraverser::GpnFound(oCGlobalPositioningNode& node)
{
	if (_TestCommon(node) && TestUserCall(node))
		AddToResult(node);
}

void oCGpnAroundPosTraverser::UpdateAgent() { m_oQueryAgent.SetBoundingSphere(m_v3Position, m_fMaxDistance); }

void oCGpnAroundPosTraverser::GpnFound(oCGlobalPositioningNode& node)
{
	if (!_TestCommon(node))
		return;
	if (m_fMinDistance > 0.f)
	{
		if (!node.IsInRange(m_v3Position, m_fMinDistance, m_fMaxDistance, m_bIgnoreRadius))
			return;
	}
	else if (!node.GetProximityX0Z(m_v3Position, m_fMaxDistance, m_bIgnoreRadius))
		return;
	if (TestUserCall(node))
		AddToResult(node);
}

void oCGpnInConeTraverser::UpdateAgent() { m_oQueryAgent.SetBoundingSphere(m_v3Position, m_fMaxDistance); }

void oCGpnInConeTraverser::GpnFound(oCGlobalPositioningNode& node)
{
	if (_TestCommon(node) &&
		node.IsInCone(m_v3Position, m_v3Direction, m_fMinDistance, m_fMaxDistance, m_fHalfAngle, m_bIgnoreRadius) &&
		TestUserCall(node))
		AddToResult(node);
}

void oCGpnInLineTraverser::UpdateAgent()
{
	oCVec2 const start = m_v3Position.GetXZ();
	oCVec2 const end = m_v3End.GetXZ();
	oCVec2 dir = end - start;
	float const length = dir.GetNorm();
	// Coinciding ends have no direction, so a fixed one is used and the division by a length near
	// 0 is avoided.
	dir = length <= 3e-6f ? oCVec2(0.f, 1.f) : dir / length;
	oCVec2 const side = dir.GetPerpendicular() * (m_fWidth * 0.5f);
	oCVec2 const corners[4] = {start + side, start - side, end + side, end - side};
	oCBox2 box{corners[0], corners[0]};
	// From (0, 0) to (10, 0) with width 2 the box is (0, -1) to (10, 1). A slanted corridor fills
	// only part of its box; IsInLine drops the extra nodes.
	for (oCVec2 const& c : corners)
	{
		box.m_v2Min = oCVec2::Min(box.m_v2Min, c);
		box.m_v2Max = oCVec2::Max(box.m_v2Max, c);
	}
	m_oQueryAgent.SetBounding(box);
}

void oCGpnInLineTraverser::GpnFound(oCGlobalPositioningNode& node)
{
	if (_TestCommon(node) && node.IsInLine(m_v3Position, m_v3End, m_fWidth, m_bIgnoreRadius) && TestUserCall(node))
		AddToResult(node);
}

void oCGpnInExtentTraverser::UpdateAgent()
{
	oCBox3 local;
	m_oExtent.ComputeBounding(local);
	m_oQueryAgent.SetBoundingBox(local, m_m4Matrix);
}

void oCGpnInExtentTraverser::GpnFound(oCGlobalPositioningNode& node)
{
	if (_TestCommon(node) && node.IsInExtent(m_oExtent, m_m4Matrix, m_bIgnoreRadius) && TestUserCall(node))
		AddToResult(node);
}

// --- best ----------------------------------------------------------------------------

oCGlobalPositioningNode const* oCBestGpnTraverser::GetBestGpn()
{
	Traverse();
	return m_pResult;
}

void oCBestGpnTraverser::GpnFound(oCGlobalPositioningNode& node)
{
	if (node.HasValidShape() && TestHeight(node) && TestUserCall(node))
		m_pResult = &node;
}

void oCClosestGpnTraverser::UpdateAgent() { _SetSquareOrRoot(m_fSearchDistance); }

void oCClosestGpnTraverser::InitTraverse()
{
	oCBestGpnTraverser::InitTraverse();
	m_fBestDistance = m_fSearchDistance;
}

void oCClosestGpnTraverser::GpnFound(oCGlobalPositioningNode& node)
{
	if (!_TestCommon(node))
		return;
	float const dx = node.m_v3Position.m_fX - m_v3Position.m_fX;
	float const dz = node.m_v3Position.m_fZ - m_v3Position.m_fZ;
	// Negative when the position lies inside the node's circle, so among overlapping nodes the
	// deepest wins. A centre at offset (3, 4) with radius 1 gives 5 - 1 = 4.
	float const d = std::sqrt(dx * dx + dz * dz) - node.m_fRadius;
	// Written so that a NaN distance never wins.
	if (!(d < m_fBestDistance) || !TestUserCall(node))
		return;
	// Updated only after the filter accepted the node; a refused one must not raise the bar for
	// those that follow.
	m_fBestDistance = d;
	m_pResult = &node;
}

void oCBestFacingGpnTraverser::UpdateAgent() { _SetSquareOrRoot(m_fMaxDistance); }

void oCBestFacingGpnTraverser::InitTraverse()
{
	oCBestGpnTraverser::InitTraverse();
	m_fBestScore = 0.f;
}

void oCBestFacingGpnTraverser::GpnFound(oCGlobalPositioningNode& node)
{
	if (!_TestCommon(node))
		return;
	float const dx = node.m_v3Position.m_fX - m_v3Position.m_fX;
	float const dz = node.m_v3Position.m_fZ - m_v3Position.m_fZ;
	float const sq = dx * dx + dz * dz;
	// A node at the query's own position, or a zero facing vector, has no heading to compare.
	if (sq <= 3e-6f || m_v3Facing.GetSquareNorm() <= 3e-6f)
		return;
	float const length = std::sqrt(sq);
	float d = length;
	if (node.m_bHasRadius && !m_bIgnoreRadius)
		d -= node.m_fRadius;
	if (d > m_fMaxDistance)
		return;
	float const facing = oComputeGroundHeading(m_v3Facing.m_fX, m_v3Facing.m_fZ);
	float const toward = oComputeGroundHeading(dx / length, dz / length);
	float const difference = std::fabs(oWrapGroundHeading(toward - facing));
	float const maxAngle = std::min(c_fPi, m_fMaxAngle);
	if (difference > maxAngle)
		return;
	// With both weights 1, maximum distance 10, d 4, maximum angle 90 degrees and a difference of
	// 45, the score is 0.6 + 0.5 = 1.1.
	float const score = m_fDistanceWeight * (m_fMaxDistance - d) / m_fMaxDistance +
						m_fAngleWeight * (maxAngle - difference) / maxAngle;
	// Written so that a NaN score (a maximum of 0) never wins.
	if (!(score > m_fBestScore) || !TestUserCall(node))
		return;
	m_fBestScore = score;
	m_pResult = &node;
}
