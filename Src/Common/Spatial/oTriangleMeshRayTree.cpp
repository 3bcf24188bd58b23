#include "Spatial/oTriangleMeshRayTree.h"

#include "Spatial/oTriangleMesh.h"

#include <algorithm>
#include <new>
#include <vector>

namespace
{
	constexpr unsigned c_uRayTreeNoTriangle = 0xFFFFFFFFu;
	constexpr unsigned c_uRayTreeLeafSize = 4;
	constexpr unsigned c_uRayTreeMaxDepth = 48;
	constexpr unsigned c_uRayTreeBins = 16;
	constexpr float c_fRayTreeMaxFloat = 3.4028235e38f;
	// Of the triangle's extent, on each side of every axis.
	constexpr float c_fRayTreeGrowth = 0.03f;
	// Of a coordinate's magnitude, and of a ray fraction's: rounding room.
	constexpr float c_fRayTreeCoordinateSlack = 1e-5f;
	constexpr float c_fRayTreeFractionSlack = 1e-4f;

	oCVec3 const& oRayTreeCorner(oSTriangleMesh const& mesh, unsigned triangle, unsigned k)
	{
		return mesh.m_aVertices.GetData()[mesh.m_aTriangles.GetData()[triangle].m_auIndex[k]].m_v3Position;
	}

	float oRayTreeSlack(float v)
	{
		return c_fRayTreeCoordinateSlack * (1.f + std::fabs(v));
	}
} // namespace

struct oSTriangleMeshRayTree
{
	struct oSBox
	{
		float m_afMin[3];
		float m_afMax[3];

		void SetEmpty()
		{
			for (int a = 0; a < 3; ++a)
				m_afMin[a] = c_fRayTreeMaxFloat, m_afMax[a] = -c_fRayTreeMaxFloat;
		}
		void Extend(oSBox const& b)
		{
			for (int a = 0; a < 3; ++a)
			{
				m_afMin[a] = std::min(m_afMin[a], b.m_afMin[a]);
				m_afMax[a] = std::max(m_afMax[a], b.m_afMax[a]);
			}
		}
		float HalfArea() const
		{
			float const x = m_afMax[0] - m_afMin[0], y = m_afMax[1] - m_afMin[1], z = m_afMax[2] - m_afMin[2];
			return x * y + y * z + z * x;
		}
	};

	// A leaf when m_uCount is not 0 (its triangles from m_uFirst in the
	// order array); else its children are m_uFirst and m_uFirst + 1.
	struct oSNode
	{
		oSBox m_oBox;
		uint32_t m_uFirst;
		uint32_t m_uCount;
	};

	std::vector<oSNode> m_aNodes;
	std::vector<uint32_t> m_auMinIndex; // the lowest triangle index under each node
	std::vector<uint32_t> m_auOrder;    // triangle indices, leaf by leaf, ascending in a leaf
	std::vector<uint32_t> m_auLoose;    // triangles with a coordinate that is not finite
	void const* m_pVertices = nullptr;
	void const* m_pTriangles = nullptr;
	unsigned m_uVertexCount = 0;
	unsigned m_uTriangleCount = 0;
};

using oSRayTreeBox = oSTriangleMeshRayTree::oSBox;
using oSRayTreeNode = oSTriangleMeshRayTree::oSNode;

// --- build -----------------------------------------------------------------------------

namespace
{
	struct oSRayTreeBuild
	{
		std::vector<oSRayTreeBox> m_aBoxes;
		std::vector<float> m_afCentres; // three per triangle
	};

	struct oSRayTreeTask
	{
		uint32_t m_uNode, m_uBegin, m_uEnd, m_uDepth;
	};

	// Splits [begin, end) of the order by binned surface area along the
	// longest axis of the centres; end when the centres cannot be told apart.
	uint32_t oRayTreeSplit(oSRayTreeBuild const& build, uint32_t* order, uint32_t begin, uint32_t end)
	{
		float cmin[3] = {c_fRayTreeMaxFloat, c_fRayTreeMaxFloat, c_fRayTreeMaxFloat}, cmax[3] = {-c_fRayTreeMaxFloat, -c_fRayTreeMaxFloat, -c_fRayTreeMaxFloat};
		for (uint32_t i = begin; i < end; ++i)
		{
			float const* c = &build.m_afCentres[size_t(order[i]) * 3];
			for (int a = 0; a < 3; ++a)
				cmin[a] = std::min(cmin[a], c[a]), cmax[a] = std::max(cmax[a], c[a]);
		}
		int axis = 0;
		for (int a = 1; a < 3; ++a)
			if (cmax[a] - cmin[a] > cmax[axis] - cmin[axis])
				axis = a;
		float const extent = cmax[axis] - cmin[axis];
		if (!(extent > 0.f))
			return end;
		float const scale = float(c_uRayTreeBins) / extent;
		auto binOf = [&](uint32_t triangle) {
			float const c = build.m_afCentres[size_t(triangle) * 3 + size_t(axis)];
			int const b = int((c - cmin[axis]) * scale);
			return unsigned(std::min(std::max(b, 0), int(c_uRayTreeBins) - 1));
		};
		oSRayTreeBox bins[c_uRayTreeBins];
		unsigned counts[c_uRayTreeBins] = {};
		for (oSRayTreeBox& b : bins)
			b.SetEmpty();
		for (uint32_t i = begin; i < end; ++i)
		{
			unsigned const b = binOf(order[i]);
			bins[b].Extend(build.m_aBoxes[order[i]]);
			++counts[b];
		}
		// Area times count of both sides for each of the bin borders.
		float rightCost[c_uRayTreeBins] = {};
		oSRayTreeBox side;
		side.SetEmpty();
		unsigned n = 0;
		for (unsigned b = c_uRayTreeBins - 1; b > 0; --b)
		{
			side.Extend(bins[b]);
			n += counts[b];
			rightCost[b] = n ? side.HalfArea() * float(n) : 0.f;
		}
		side.SetEmpty();
		n = 0;
		float bestCost = c_fRayTreeMaxFloat;
		unsigned bestBorder = 0;
		unsigned const total = end - begin;
		for (unsigned b = 1; b < c_uRayTreeBins; ++b)
		{
			side.Extend(bins[b - 1]);
			n += counts[b - 1];
			if (n == 0 || n == total)
				continue;
			float const cost = side.HalfArea() * float(n) + rightCost[b];
			if (cost < bestCost)
				bestCost = cost, bestBorder = b;
		}
		if (bestBorder == 0)
			return end;
		uint32_t* const middle = std::partition(order + begin, order + end, [&](uint32_t t) { return binOf(t) < bestBorder; });
		return uint32_t(middle - order);
	}
} // namespace

oSTriangleMeshRayTree* oRayTreeBuild(oSTriangleMesh const& mesh)
{
	oSTriangleMeshRayTree* tree = new (std::nothrow) oSTriangleMeshRayTree;
	if (!tree)
		return nullptr;
	tree->m_pVertices = mesh.m_aVertices.GetData();
	tree->m_pTriangles = mesh.m_aTriangles.GetData();
	tree->m_uVertexCount = mesh.GetNbVertices();
	tree->m_uTriangleCount = mesh.GetNbTriangles();
	unsigned const count = mesh.GetNbTriangles();
	unsigned const vertices = mesh.GetNbVertices();
	oSRayTreeBuild build;
	build.m_aBoxes.resize(count);
	build.m_afCentres.resize(size_t(count) * 3);
	tree->m_auOrder.reserve(count);
	for (unsigned i = 0; i < count; ++i)
	{
		oSTriangle const& t = mesh.m_aTriangles[i];
		// A triangle naming a missing vertex is the scan's to refuse; it
		// reads no memory here.
		if (t.m_auIndex[0] >= vertices || t.m_auIndex[1] >= vertices || t.m_auIndex[2] >= vertices)
		{
			tree->m_auLoose.push_back(i);
			continue;
		}
		oSRayTreeBox& box = build.m_aBoxes[i];
		box.SetEmpty();
		bool finite = true;
		for (unsigned k = 0; k < 3; ++k)
		{
			oCVec3 const& p = oRayTreeCorner(mesh, i, k);
			float const c[3] = {p.m_fX, p.m_fY, p.m_fZ};
			for (int a = 0; a < 3; ++a)
			{
				finite = finite && std::isfinite(c[a]);
				box.m_afMin[a] = std::min(box.m_afMin[a], c[a]);
				box.m_afMax[a] = std::max(box.m_afMax[a], c[a]);
			}
		}
		if (!finite)
		{
			tree->m_auLoose.push_back(i);
			continue;
		}
		for (int a = 0; a < 3; ++a)
		{
			float const grow = (box.m_afMax[a] - box.m_afMin[a]) * c_fRayTreeGrowth + oRayTreeSlack(std::max(std::fabs(box.m_afMin[a]), std::fabs(box.m_afMax[a])));
			build.m_afCentres[size_t(i) * 3 + size_t(a)] = (box.m_afMin[a] + box.m_afMax[a]) * 0.5f;
			box.m_afMin[a] -= grow;
			box.m_afMax[a] += grow;
		}
		tree->m_auOrder.push_back(i);
	}
	uint32_t* const order = tree->m_auOrder.data();
	uint32_t const placed = uint32_t(tree->m_auOrder.size());
	if (placed == 0)
		return tree;
	tree->m_aNodes.reserve(size_t(placed) / c_uRayTreeLeafSize * 2 + 1);
	tree->m_aNodes.push_back(oSRayTreeNode{});
	std::vector<oSRayTreeTask> tasks;
	tasks.push_back(oSRayTreeTask{0, 0, placed, 0});
	while (!tasks.empty())
	{
		oSRayTreeTask const task = tasks.back();
		tasks.pop_back();
		oSRayTreeBox box;
		box.SetEmpty();
		for (uint32_t i = task.m_uBegin; i < task.m_uEnd; ++i)
			box.Extend(build.m_aBoxes[order[i]]);
		tree->m_aNodes[task.m_uNode].m_oBox = box;
		uint32_t const n = task.m_uEnd - task.m_uBegin;
		uint32_t middle = task.m_uEnd;
		if (n > c_uRayTreeLeafSize && task.m_uDepth < c_uRayTreeMaxDepth)
		{
			middle = oRayTreeSplit(build, order, task.m_uBegin, task.m_uEnd);
			// Centres that cannot be told apart: halves of a large group.
			if (middle == task.m_uEnd && n > 8 * c_uRayTreeLeafSize)
				middle = task.m_uBegin + n / 2;
		}
		if (middle == task.m_uEnd)
		{
			std::sort(order + task.m_uBegin, order + task.m_uEnd);
			tree->m_aNodes[task.m_uNode].m_uFirst = task.m_uBegin;
			tree->m_aNodes[task.m_uNode].m_uCount = n;
			continue;
		}
		uint32_t const left = uint32_t(tree->m_aNodes.size());
		tree->m_aNodes[task.m_uNode].m_uFirst = left;
		tree->m_aNodes[task.m_uNode].m_uCount = 0;
		tree->m_aNodes.push_back(oSRayTreeNode{});
		tree->m_aNodes.push_back(oSRayTreeNode{});
		tasks.push_back(oSRayTreeTask{left + 1, middle, task.m_uEnd, task.m_uDepth + 1});
		tasks.push_back(oSRayTreeTask{left, task.m_uBegin, middle, task.m_uDepth + 1});
	}
	// Children come after their parent: one pass from the end.
	tree->m_auMinIndex.resize(tree->m_aNodes.size());
	for (size_t i = tree->m_aNodes.size(); i-- > 0;)
	{
		oSRayTreeNode const& node = tree->m_aNodes[i];
		tree->m_auMinIndex[i] = node.m_uCount ? order[node.m_uFirst]
											  : std::min(tree->m_auMinIndex[node.m_uFirst], tree->m_auMinIndex[node.m_uFirst + 1]);
	}
	return tree;
}

void oRayTreeDestroy(oSTriangleMeshRayTree* tree)
{
	delete tree;
}

bool oRayTreeIsFor(oSTriangleMeshRayTree const& tree, oSTriangleMesh const& mesh)
{
	return tree.m_pVertices == mesh.m_aVertices.GetData() && tree.m_pTriangles == mesh.m_aTriangles.GetData() &&
		   tree.m_uVertexCount == mesh.GetNbVertices() && tree.m_uTriangleCount == mesh.GetNbTriangles();
}

// --- casts -----------------------------------------------------------------------------

namespace
{
	// The ray's fractions through a box, widened for rounding; false when it
	// misses the box or [0, limit].
	struct oSRayTreeRay
	{
		float m_afStart[3], m_afInverse[3];
		bool m_abFlat[3]; // no motion along the axis

		oSRayTreeRay(oCVec3 const& start, oCVec3 const& dir)
		{
			float const s[3] = {start.m_fX, start.m_fY, start.m_fZ}, d[3] = {dir.m_fX, dir.m_fY, dir.m_fZ};
			for (int a = 0; a < 3; ++a)
			{
				m_afStart[a] = s[a];
				m_abFlat[a] = d[a] == 0.f;
				m_afInverse[a] = m_abFlat[a] ? 0.f : 1.f / d[a];
			}
		}

		bool Enter(oSRayTreeBox const& box, float limit, float& near) const
		{
			float lo = -c_fRayTreeMaxFloat, hi = c_fRayTreeMaxFloat;
			for (int a = 0; a < 3; ++a)
			{
				if (m_abFlat[a])
				{
					if (!(m_afStart[a] >= box.m_afMin[a] && m_afStart[a] <= box.m_afMax[a]))
						return false;
					continue;
				}
				float t0 = (box.m_afMin[a] - m_afStart[a]) * m_afInverse[a];
				float t1 = (box.m_afMax[a] - m_afStart[a]) * m_afInverse[a];
				if (t0 > t1)
					std::swap(t0, t1);
				lo = std::max(lo, t0);
				hi = std::min(hi, t1);
			}
			float const slack = c_fRayTreeFractionSlack * (std::fabs(lo) + std::fabs(hi)) + 1e-30f;
			lo -= slack;
			hi += slack;
			// Not-a-number fractions (a start not a number) enter nothing.
			if (!(lo <= hi) || !(hi >= 0.f) || !(lo <= limit))
				return false;
			near = lo;
			return true;
		}
	};

	// A node waiting on the walk's stack, with its key: smaller keys are
	// visited first.
	struct oSRayTreeEntry
	{
		uint32_t m_uNode;
		float m_fKey;
	};

	// The walk both queries share. The loose triangles come first, then the
	// nodes that enter(node, key) lets in, children by smaller key (or, in
	// index order, by lower indices), each taken off the stack unless
	// pass(key) says nothing under it can win. In index order the walk stops
	// at triangles of an index not below hit.
	template <class TEnter, class TPass, class TTest>
	void oRayTreeWalk(oSTriangleMeshRayTree const& tree, oSTriangleMesh const& mesh, bool inIndexOrder, unsigned const& hit,
		TEnter const& enter, TPass const& pass, TTest const& test)
	{
		uint32_t const vertices = mesh.GetNbVertices();
		for (uint32_t i : tree.m_auLoose)
		{
			if (inIndexOrder && i >= hit)
				break;
			oSTriangle const& t = mesh.m_aTriangles[i];
			if (t.m_auIndex[0] < vertices && t.m_auIndex[1] < vertices && t.m_auIndex[2] < vertices)
				test(i);
		}
		if (tree.m_aNodes.empty())
			return;
		oSRayTreeEntry stack[2 * c_uRayTreeMaxDepth + 4];
		unsigned depth = 0;
		float key = 0.f;
		if (enter(0u, key))
			stack[depth++] = oSRayTreeEntry{0, key};
		uint32_t const* const order = tree.m_auOrder.data();
		uint32_t const* const minIndex = tree.m_auMinIndex.data();
		while (depth)
		{
			oSRayTreeEntry const entry = stack[--depth];
			if (inIndexOrder ? minIndex[entry.m_uNode] >= hit : pass(entry.m_fKey))
				continue;
			oSRayTreeNode const& node = tree.m_aNodes[entry.m_uNode];
			if (node.m_uCount)
			{
				for (uint32_t k = node.m_uFirst, e = node.m_uFirst + node.m_uCount; k < e; ++k)
				{
					if (inIndexOrder && order[k] >= hit)
						break;
					test(order[k]);
				}
				continue;
			}
			uint32_t const a = node.m_uFirst, b = node.m_uFirst + 1;
			float keyA = 0.f, keyB = 0.f;
			bool const enterA = enter(a, keyA), enterB = enter(b, keyB);
			// The one to visit first goes on top.
			bool const aFirst = inIndexOrder ? minIndex[a] <= minIndex[b] : keyA <= keyB;
			if (aFirst ? enterB : enterA)
				stack[depth++] = oSRayTreeEntry{aFirst ? b : a, aFirst ? keyB : keyA};
			if (aFirst ? enterA : enterB)
				stack[depth++] = oSRayTreeEntry{aFirst ? a : b, aFirst ? keyA : keyB};
		}
	}
} // namespace

bool oRayTreeCast(oSTriangleMeshRayTree const& tree, oSTriangleMesh const& mesh, oCVec3 const& start, oCVec3 const& dir,
	oSRayTreeCast const& how, float& fraction, unsigned& found)
{
	// As the scan: the closest form keeps the smallest fraction up to the
	// limit, the first form the lowest index of a counting triangle.
	float const limit = how.m_fMaxFraction < c_fRayTreeMaxFloat ? how.m_fMaxFraction : c_fRayTreeMaxFloat;
	float best = how.m_bClosest ? limit : how.m_fMaxFraction;
	unsigned hit = c_uRayTreeNoTriangle;
	oSRayTreeRay const ray(start, dir);
	oRayTreeWalk(
		tree, mesh, !how.m_bClosest, hit,
		// Keyed by where the ray enters the node.
		[&](uint32_t node, float& near) { return ray.Enter(tree.m_aNodes[node].m_oBox, how.m_bClosest ? best : limit, near); },
		[&](float near) { return near > best; },
		[&](unsigned i) {
			float t;
			if (!oMeshRayTriangle(start, dir, oRayTreeCorner(mesh, i, 0), oRayTreeCorner(mesh, i, 1), oRayTreeCorner(mesh, i, 2),
					how.m_bFrontOnly, how.m_bClosest ? best : how.m_fMaxFraction, t))
				return;
			if (how.m_bClosest ? (hit == c_uRayTreeNoTriangle || t < best || (t == best && i < hit)) : i < hit)
			{
				best = t;
				hit = i;
			}
		});
	if (hit == c_uRayTreeNoTriangle)
		return false;
	fraction = best;
	found = hit;
	return true;
}

bool oRayTreeProbe(oSTriangleMeshRayTree const& tree, oSTriangleMesh const& mesh, oCVec2 const& xz, oCMatrix4 const& matrix,
	bool identity, bool keepHighest, float& height, unsigned& found)
{
	// As the scan: a hit must rise above the best so far (which starts at
	// the lowest float), the first in index order winning among equals.
	float best = -c_fRayTreeMaxFloat;
	unsigned hit = c_uRayTreeNoTriangle;
	oRayTreeWalk(
		tree, mesh, !keepHighest, hit,
		// Keyed by the node's top where the probe sees it (negated: the
		// highest first), the box moved by its eight corners.
		[&](uint32_t node, float& key) {
			oSRayTreeBox const& box = tree.m_aNodes[node].m_oBox;
			oSRayTreeBox world = box;
			if (!identity)
			{
				world.SetEmpty();
				for (int k = 0; k < 8; ++k)
				{
					oCVec3 const p = matrix.TransformPoint(oCVec3((k & 1) ? box.m_afMax[0] : box.m_afMin[0],
						(k & 2) ? box.m_afMax[1] : box.m_afMin[1], (k & 4) ? box.m_afMax[2] : box.m_afMin[2]));
					float const c[3] = {p.m_fX, p.m_fY, p.m_fZ};
					for (int a = 0; a < 3; ++a)
					{
						world.m_afMin[a] = std::min(world.m_afMin[a], c[a] - oRayTreeSlack(c[a]));
						world.m_afMax[a] = std::max(world.m_afMax[a], c[a] + oRayTreeSlack(c[a]));
					}
				}
			}
			key = -(world.m_afMax[1] + oRayTreeSlack(world.m_afMax[1]));
			return xz.m_fX >= world.m_afMin[0] && xz.m_fX <= world.m_afMax[0] && xz.m_fY >= world.m_afMin[2] &&
				   xz.m_fY <= world.m_afMax[2];
		},
		// Nothing under a node can rise above a higher hit.
		[&](float key) { return hit != c_uRayTreeNoTriangle && -key < best; },
		[&](unsigned i) {
			float h;
			if (!oMeshProbeTriangle(mesh, i, matrix, identity, xz, h))
				return;
			if (keepHighest ? (h > best || (h == best && hit != c_uRayTreeNoTriangle && i < hit)) : (h > -c_fRayTreeMaxFloat && i < hit))
			{
				best = h;
				hit = i;
			}
		});
	if (hit == c_uRayTreeNoTriangle)
		return false;
	height = best;
	found = hit;
	return true;
}
