/*
 * Keeps nodes in the ground tree and answers one-shot area queries over it. Each query fills a
 * traverser on the stack with its parameters, then hands it to _Collect or _Best, which add the
 * filter, bind the traverser to this root, run it once and release it. The traverser does the
 * searching and testing, so a new query mostly needs a traverser and its settings. Results are
 * plain pointers to nodes that belong to others and are usable only while those nodes live.
 */
#include "Spatial/Positioning/oGlobalPositioningNode.h"
#include "Spatial/Positioning/oGpnTraversers.h"

void oCGlobalPositioningNodeRoot::AddGpn(oCGlobalPositioningNode& node)
{
	// The tree box is built from the position and radius as they are now, so both must be set
	// before the call. m_bHasPosition is not consulted here.
	node.UpdatePosition();
	node.Activate();
	AddAgent(node);
}

void oCGlobalPositioningNodeRoot::RemoveGpn(oCGlobalPositioningNode& node)
{
	// This also covers a node that is in no tree at all, so removing twice does nothing the second
	// time.
	if (node.GetTree() != this)
		return;
	RemoveAgent(node);
	node.Deactivate();
}

// One-shot queries: a traverser on the stack, bound to this root for one
// traversal.
void oCGlobalPositioningNodeRoot::_Collect(oCGpnTraverser& traverser, oTResult* result, oTGpnFilter const* filter)
{
	// With a null filter the traverser keeps the filter it was constructed with. All parameters
	// must be set before Init, since the traversal follows directly.
	if (filter)
		traverser.m_oFilter = *filter;
	traverser.Init(*this);
	traverser.GetAllGpn(result);
	traverser.Destroy();
}

oCGlobalPositioningNode const* oCGlobalPositioningNodeRoot::_Best(oCBestGpnTraverser& traverser,
	oTGpnFilter const* filter)
{
	if (filter)
		traverser.m_oFilter = *filter;
	traverser.Init(*this);
	// The result is taken before the traverser is released. Destroy has to leave m_fBestDistance
	// alone, because both callers read it afterwards.
	oCGlobalPositioningNode const* const best = traverser.GetBestGpn();
	traverser.Destroy();
	return best;
}

void oCGlobalPositioningNodeRoot::GetAllGpn(oTResult* result, oTGpnFilter const* filter)
{
	oCGpnTraverser traverser;
	_Collect(traverser, result, filter);
}

void oCGlobalPositioningNodeRoot::GetAllGpnAroundPos(oTResult* result, oTGpnFilter const* filter,
	oCVec3 const& position, float maximum, bool ignoreRadius)
{
	// A minimum of 0 excludes nothing, as distance plus radius is never below 0 for a valid node.
	GetAllGpnAroundPos(result, filter, position, 0.f, maximum, ignoreRadius);
}

namespace
{
	// The height range of the forms that take one: relative to the position.
	void oSetHeights(oIGpnTraverser& traverser, float minHeight, float maxHeight)
	{
		// The limits come with the flag that enables them; queries that skip this helper leave the
		// traverser's height settings at their defaults.
		traverser.m_bTestHeight = true;
		traverser.m_fMinHeight = minHeight;
		traverser.m_fMaxHeight = maxHeight;
	}

	void oSetAround(oCGpnAroundPosTraverser& traverser, oCVec3 const& position, float minimum, float maximum,
		bool ignoreRadius)
	{
		traverser.m_v3Position = position;
		traverser.m_fMinDistance = minimum;
		traverser.m_fMaxDistance = maximum;
		traverser.m_bIgnoreRadius = ignoreRadius;
	}

	void oSetCone(oCGpnInConeTraverser& traverser, oCVec3 const& position, oCVec3 const& direction, float minimum,
		float maximum, float halfAngle, bool ignoreRadius)
	{
		traverser.m_v3Position = position;
		traverser.m_v3Direction = direction;
		traverser.m_fMinDistance = minimum;
		traverser.m_fMaxDistance = maximum;
		traverser.m_fHalfAngle = halfAngle;
		traverser.m_bIgnoreRadius = ignoreRadius;
	}
} // namespace

void oCGlobalPositioningNodeRoot::GetAllGpnAroundPos(oTResult* result, oTGpnFilter const* filter,
	oCVec3 const& position, float minimum, float maximum, bool ignoreRadius)
{
	oCGpnAroundPosTraverser traverser;
	oSetAround(traverser, position, minimum, maximum, ignoreRadius);
	_Collect(traverser, result, filter);
}

void oCGlobalPositioningNodeRoot::GetAllGpnAroundPos(oTResult* result, oTGpnFilter const* filter,
	oCVec3 const& position, float minimum, float maximum, float minHeight, float maxHeight, bool ignoreRadius)
{
	oCGpnAroundPosTraverser traverser;
	oSetAround(traverser, position, minimum, maximum, ignoreRadius);
	oSetHeights(traverser, minHeight, maxHeight);
	_Collect(traverser, result, filter);
}

void oCGlobalPositioningNodeRoot::GetAllGpnInCone(oTResult* result, oTGpnFilter const* filter, oCVec3 const& position,
	oCVec3 const& direction, float minimum, float maximum, float halfAngle, bool ignoreRadius)
{
	oCGpnInConeTraverser traverser;
	oSetCone(traverser, position, direction, minimum, maximum, halfAngle, ignoreRadius);
	_Collect(traverser, result, filter);
}

void oCGlobalPositioningNodeRoot::GetAllGpnInCone(oTResult* result, oTGpnFilter const* filter, oCVec3 const& position,
	oCVec3 const& direction, float minimum, float maximum, float halfAngle, float minHeight, float maxHeight,
	bool ignoreRadius)
{
	oCGpnInConeTraverser traverser;
	oSetCone(traverser, position, direction, minimum, maximum, halfAngle, ignoreRadius);
	oSetHeights(traverser, minHeight, maxHeight);
	_Collect(traverser, result, filter);
}

void oCGlobalPositioningNodeRoot::GetAllGpnInLine(oTResult* result, oTGpnFilter const* filter, oCVec3 const& start,
	oCVec3 const& end, float width, bool ignoreRadius)
{
	oCGpnInLineTraverser traverser;
	// The line traverser takes its start from m_v3Position, the field that holds the centre or
	// apex in the other queries.
	traverser.m_v3Position = start;
	traverser.m_v3End = end;
	traverser.m_fWidth = width;
	traverser.m_bIgnoreRadius = ignoreRadius;
	_Collect(traverser, result, filter);
}

void oCGlobalPositioningNodeRoot::GetAllGpnInExtent(oTResult* result, oTGpnFilter const* filter,
	oCExtentUnion const& extent, oCMatrix4 const& matrix, bool ignoreRadius)
{
	oCGpnInExtentTraverser traverser;
	traverser.m_oExtent = extent;
	traverser.m_m4Matrix = matrix;
	// The position repeats the matrix translation, so the two must be changed together.
	traverser.m_v3Position = matrix.GetTranslation();
	traverser.m_bIgnoreRadius = ignoreRadius;
	_Collect(traverser, result, filter);
}

// The area is the traverser's own (the square of the limit): the whole root
// for every call would make a frame of such queries quadratic.
void oCGlobalPositioningNodeRoot::GetClosestGpnFromPos(oCGlobalPositioningNode const*& node, float& distance,
	oTGpnFilter const* filter, oCVec3 const& position)
{
	oCClosestGpnTraverser traverser;
	traverser.m_v3Position = position;
	// The distance goes in as the limit and comes out as the best found, so calls can be chained
	// over several roots. With a limit of 10, a hit at 6 in the first root lets the second replace
	// the node only below 6, provided the distance stays above 1e-7.
	traverser.m_fSearchDistance = distance;
	if (oCGlobalPositioningNode const* const best = _Best(traverser, filter))
		node = best;
	distance = traverser.m_fBestDistance;
}

void oCGlobalPositioningNodeRoot::GetClosestGpnFromPos(oCGlobalPositioningNode const*& node, float& distance,
	oTGpnFilter const* filter, oCVec3 const& position, float minHeight, float maxHeight)
{
	oCClosestGpnTraverser traverser;
	traverser.m_v3Position = position;
	traverser.m_fSearchDistance = distance;
	oSetHeights(traverser, minHeight, maxHeight);
	// Unlike the form without heights, this overwrites the caller's node with null when nothing is
	// found, so a chained search has to save an earlier hit itself.
	node = _Best(traverser, filter);
	distance = traverser.m_fBestDistance;
}
