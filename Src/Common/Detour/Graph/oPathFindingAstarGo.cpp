/*
 * Fills an owned graph with a square grid of linked nodes, and keeps one path request whose answer
 * is read point by point. Registering the level object while its grid size is 0 makes the grid:
 * the object hands position, spacing and size to its graph component, which leaves out points
 * inside the boxes of the level's other objects. Moving the object translates the nodes it has,
 * without testing those boxes again. The request component keeps its own start and end beside the
 * result nodes and reads them through one point index.
 */
#include "Detour/Graph/oPathFindingAstarGo.h"

#include "Detour/Build/oDetourGameCommon.h"
#include "Engine/Scene/oGameLevel.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oValueTypeSerialize.h"

// --- graph component ---------------------------------------------------------------------------

void oCGoCptPfAstarGraph::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel("Pathfinding A* graph component");
	oREGISTER_ATTRIBUTE(meta, oCGoCptPfAstarGraph, m_pGraph, 12851689);
}
oREGISTER_CLASS(oCGoCptPfAstarGraph)

oCGoCptPfAstarGraph::oCGoCptPfAstarGraph() : m_pGraph(oNew<oCPathFindingAstarGraph>()) {}

oCGoCptPfAstarGraph::~oCGoCptPfAstarGraph() { oDelete(m_pGraph); }

bool oCGoCptPfAstarGraph::Serialize(oISerializer& s)
{
	if (!oCGoComponent::Serialize(s))
		return false;
	if (s.IsSaving())
		return s.SerializeOwnedPtr(m_pGraph, "m_pGraph");
	// Loading replaces the graph made by the constructor. The pointer is nulled after the delete
	// so that the test for a missing graph below does not see the old address.
	oDelete(m_pGraph);
	m_pGraph = nullptr;
	bool const ok = s.SerializeOwnedPtr(m_pGraph, "m_pGraph");
	// A file without a graph gives an empty one: the component is never
	// without.
	if (!m_pGraph)
		m_pGraph = oNew<oCPathFindingAstarGraph>();
	// The read's own result is returned, so a failed read is still reported although an empty
	// graph has taken its place.
	return ok;
}

void oCGoCptPfAstarGraph::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	if (!m_pGraph->GetWorld())
		m_pGraph->DebugDraw(renderer);
}

void oCGoCptPfAstarGraph::CreateNodesGrid(oCVec3 const& center, float spacing, unsigned size, bool, bool crosses)
{
	// size is unsigned: size - 1 would wrap for 0.
	if (size == 0)
		return;
	// The boxes the grid keeps out of, gathered once.
	oCTVector<oCOBox3> boxes;
	oCGameObject const* owner = GetOwnerGo();
	if (oCGameLevel const* level = owner ? owner->GetLevel() : nullptr)
		for (oCGameObject const* go : level->GetGameObjects())
		{
			// The owner must not block its own grid: an oCPfAstarGraphGO reports the graph's
			// bounds as its box.
			if (!go || go == owner)
				continue;
			oCOBox3 box;
			box.m_m4Transform = oCMatrix4::Identity;
			box.m_b3Box = oCBox3::Empty;
			go->GetWorldOBox(box);
			oCVec3 const e = box.m_b3Box.GetExtent();
			// Height may be 0, width and depth may not: an extent of 4 x 0 x 4 is kept, one of 4 x
			// 3 x 0 is dropped.
			if (e.m_fX > 0.f && e.m_fY >= 0.f && e.m_fZ > 0.f)
				boxes.AddCopy(box);
		}
	// With size 16 and spacing 2.5 this is 15 * 2.5 * 0.5 = 18.75, so nodes run from -18.75 to
	// +18.75 around the centre. An even size puts no node on the centre itself.
	float const half = float(size - 1) * spacing * 0.5f;
	oCTVector<oCPathFindingAstarNode*> grid;
	grid.SetLength(size * size);
	for (unsigned i = 0; i < size; ++i)
		for (unsigned j = 0; j < size; ++j)
		{
			oCVec3 const p(center.m_fX - half + float(i) * spacing, center.m_fY, center.m_fZ - half + float(j) * spacing);
			bool blocked = false;
			for (oCOBox3 const& box : boxes)
				blocked = blocked || box.ContainsPoint(p);
			// Blocked points keep their slot as null, so i * size + j stays valid for each
			// neighbour and link() can skip them.
			grid[i * size + j] = blocked ? nullptr : &m_pGraph->CreateNode(p);
		}
	auto const link = [&](unsigned i0, unsigned j0, unsigned i1, unsigned j1) {
		oCPathFindingAstarNode* a = grid[i0 * size + j0];
		oCPathFindingAstarNode* b = grid[i1 * size + j1];
		if (a && b)
			a->Link(*b);
	};
	// Runs over cells, not nodes, so a size of 1 makes a single node without links. Each cell
	// links the two sides at its low corner, and the last row and column add the far sides. This
	// links each side once, which matters because Link does not test for duplicates. Size 3: 4
	// cells give 8 links, the far sides 2 + 2, together 12.
	for (unsigned i = 0; i + 1 < size; ++i)
		for (unsigned j = 0; j + 1 < size; ++j)
		{
			link(i, j, i + 1, j); // a-b
			link(i, j, i, j + 1); // a-d
			if (i + 2 == size)
				link(i + 1, j, i + 1, j + 1); // b-c
			if (j + 2 == size)
				link(i, j + 1, i + 1, j + 1); // d-c
			if (crosses)
			{
				link(i + 1, j, i, j + 1); // b-d
				link(i + 1, j + 1, i, j); // c-a
			}
		}
}

// --- grid object -------------------------------------------------------------------------------

void oCPfAstarGraphGO::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel("Engine A* graph");
	oDetourSetGoMetaClassCategory(meta);
	oREGISTER_ATTRIBUTE(meta, oCPfAstarGraphGO, m_pGraphCpt, 20270764);
	oREGISTER_ATTRIBUTE(meta, oCPfAstarGraphGO, m_fGridSpace, 20270765)
	->SetLabel(oCTStrLiteral<char>("Grid spacing"));
	oREGISTER_ATTRIBUTE(meta, oCPfAstarGraphGO, m_uGridSize, 20270766)
	->SetLabel(oCTStrLiteral<char>("Grid size"));
	oREGISTER_ATTRIBUTE(meta, oCPfAstarGraphGO, m_bCrosses, 20270767)
	->SetLabel(oCTStrLiteral<char>("Grid crosses"));
	oREGISTER_PROPERTY(meta, oCPfAstarGraphGO, _UiGetCreateGraph, _UiSetCreateGraph, 20270768)
	->SetLabel(oCTStrLiteral<char>("Create graph"));
}
oREGISTER_CLASS(oCPfAstarGraphGO)

oCPfAstarGraphGO::oCPfAstarGraphGO() { AddExistingComponent(m_oGraphCpt, oCTStr<char>()); }

bool oCPfAstarGraphGO::Serialize(oISerializer& s)
{
	return oCGameObject::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oGraphCpt), nullptr) &&
		   s.Serialize(m_fGridSpace, nullptr) && s.Serialize(m_uGridSize, nullptr) && s.Serialize(m_bCrosses, nullptr);
}

void oCPfAstarGraphGO::OnGameRegister()
{
	oCGameObject::OnGameRegister();
	// Size 0 means that no grid was made yet. The size is stored with the object, so one loaded
	// with 16 keeps its loaded nodes.
	if (m_uGridSize == 0)
	{
		m_uGridSize = c_uDefaultGridSize;
		_CreateGrid();
	}
}

void oCPfAstarGraphGO::_CreateGrid()
{
	// Written as a negation so that NaN is refused too.
	if (!(m_fGridSpace > 0.f))
	{
		oReportError("Detour", "A* graph '%.*s': grid spacing %g is not above 0, no graph made", int(GetGoName().GetLength()),
			GetGoName().GetPtr(), double(m_fGridSpace));
		return;
	}
	m_oGraphCpt.CreateNodesGrid(m_v3Position, m_fGridSpace, m_uGridSize, false, false);
}

void oCPfAstarGraphGO::_UiSetCreateGraph(bool)
{
	// CreateNodesGrid only adds nodes, so the old ones must go first. With a grid size of 0 the
	// graph stays empty.
	m_oGraphCpt.GrabGraph().ClearNodes();
	_CreateGrid();
}

void oCPfAstarGraphGO::SetInitialPos(oCVec3 const& pos)
{
	if (pos == m_v3Position)
		return;
	// The offset needs the old position, so this comes before the assignment.
	m_oGraphCpt.GrabGraph().Translate(pos - m_v3Position);
	m_v3Position = pos;
}

void oCPfAstarGraphGO::GetWorldOBox(oCOBox3& box) const
{
	// Nodes are placed in world coordinates, so their bounds need no transform.
	box.m_m4Transform = oCMatrix4::Identity;
	box.m_b3Box = m_oGraphCpt.GetGraph().GetBounds();
}

void oCPfAstarGraphGO::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	m_oGraphCpt.DebugDraw(renderer, info);
}

// --- request component -------------------------------------------------------------------------

char const* const oCGoCptPfAstarRequest::mc_sNoProfileName = "<no profile>>";
oCTStr<char> const& oCGoCptPfAstarRequest::mc_sNoProfileIcon = oIcons::Actor;

void oCGoCptPfAstarRequest::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel("Pathfinding A* request component");
}
oREGISTER_CLASS(oCGoCptPfAstarRequest)

bool oCGoCptPfAstarRequest::Serialize(oISerializer& s)
{
	return oCGoComponent::Serialize(s) && s.Serialize(m_fMaxDistance, nullptr) && s.Serialize(m_sProfileName, nullptr);
}

void oCGoCptPfAstarRequest::OnGameUnregister()
{
	// The profile holds a pointer to the request. After this, AttachToProfile is needed again
	// before the next start.
	if (oIPathFindingAstarProfile* profile = m_oRequest.GetProfile())
		profile->RemoveRequest(m_oRequest);
	oCGoComponent::OnGameUnregister();
}

void oCGoCptPfAstarRequest::BuildShortName(oCTString<char>& out) const
{
	if (m_oRequest.GetProfile())
		oCGoComponent::BuildShortName(out);
	else
		out = oCTStr<char>(mc_sNoProfileName);
}

void oCGoCptPfAstarRequest::StartRequest(oCVec3 const& start, oCVec3 const& end)
{
	m_v3Start = start;
	m_v3End = end;
	// Reset before the search, since a plain profile finishes it inside SetAndStart.
	m_uCurrentPoint = 0;
	m_oRequest.SetAndStart(start, end, 3.4028235e38f);
}

void oCGoCptPfAstarRequest::ClearRequest()
{
	// The stored start and end stay, so GetCurrentPoint gives the last start after a clear.
	m_oRequest.Clear();
	m_uCurrentPoint = 0;
}

oCVec3 oCGoCptPfAstarRequest::GetCurrentPoint() const
{
	unsigned const n = m_oRequest.GetResultNodes().GetLength();
	if (m_uCurrentPoint == 0)
		return m_v3Start;
	// With 3 result nodes, index 0 is the start, 1 to 3 are nodes 0 to 2, and 4 or more is the
	// end.
	if (m_uCurrentPoint > n)
		return m_v3End;
	return m_oRequest.GetResultNodes()[m_uCurrentPoint - 1]->GetPosition();
}

oCVec3 oCGoCptPfAstarRequest::GetNextPoint() const
{
	oCTVector<oCPathFindingAstarNode*> const& nodes = m_oRequest.GetResultNodes();
	// The point after index i is result node i, as node numbers lag point numbers by one. Without
	// result nodes the next point is the end at once, and at the end it stays the end.
	return m_uCurrentPoint < nodes.GetLength() ? nodes[m_uCurrentPoint]->GetPosition() : m_v3End;
}
