#pragma once
// Path finding over hand-placed or generated graphs: nodes with positions
// and symmetric neighbour links grouped into graphs, a world that holds the
// graphs and the search profiles, profiles that own requests and give the
// two costs of an A* search, and requests from a start to an end node.
//
//     oCPathFindingAstarPlainWorld world;
//     world.AddGraph(graph);
//     auto* profile = new oCPathFindingAstarPlainProfile("Walk");
//     world.AddProfile(*profile);
//     oCPathFindingAstarRequest request(*profile);
//     request.SetAndStart(from, to, 10.f);   // nearest nodes within 10 m
//     if (request.GetState() == oCPathFindingAstarRequestValues::Found) ...
//
// The framework keeps the data and the life of requests; the search is a
// concrete profile's: it receives _RequestStarted with both nodes set,
// writes the result nodes and the cost through _GrabRequestValues and sets
// the state found or failed. The plain profile searches at once. Profiles
// and requests are kept head first (the newest is found first). Main thread
// only.

#include "Kernel/Containers/oVector.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Geometry/oBox.h"
#include "Serialization/oSerializer.h"

class oCImRenderer;
class oCPathFindingAstarGraph;
class oCPathFindingAstarRequest;
class oIPathFindingAstarProfile;
class oIPathFindingAstarWorld;

class oCPathFindingAstarNode : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCPathFindingAstarNode, oISerializable, 23044919)
public:
	oCPathFindingAstarNode() = default;
	oCPathFindingAstarNode(oCPathFindingAstarNode const&) = delete;
	oCPathFindingAstarNode& operator=(oCPathFindingAstarNode const&) = delete;

	// The graph, the neighbours (links), the position, the link radius.
	bool Serialize(oISerializer& s) override;
	// A neighbour that does not list this node back is made to.
	void OnPostLoad(oISerializerPostLoad&) override;
	bool GetHasPostLoad() const override { return true; }

	virtual void _AddNeighbor(oCPathFindingAstarNode& other);
	virtual void _RemoveNeighbor(oCPathFindingAstarNode& other);
	virtual void _ClearNeighbors() { m_vpNeighbors.Clear(); }
	virtual void _IsolateFromNeighbors();
	// Links to every node of the world's other graphs within the link radius.
	virtual void _AutoLinkOuterNeighbors();
	virtual void _UnlinkOuterNeighbors();

	// Tells the graph first (bounds upkeep), then moves.
	void SetPosition(oCVec3 const& pos);
	oCVec3 const& GetPosition() const { return m_v3Position; }
	// Each side appends the other (no duplicate test).
	void Link(oCPathFindingAstarNode& other);
	void Unlink(oCPathFindingAstarNode& other);
	bool IsLinkedTo(oCPathFindingAstarNode const& other) const;
	oCTVector<oCPathFindingAstarNode*> const& GetNeighbors() const { return m_vpNeighbors; }
	oCPathFindingAstarGraph* GetGraph() const { return m_pGraph; }
	void DebugDraw(oCImRenderer const& renderer) const;

	float m_fLinkRadius = 0.f; // [Limit: >= 0] [Units: m] 0: no automatic links

private:
	friend class oCPathFindingAstarGraph;
	oCTVector<oCPathFindingAstarNode*> m_vpNeighbors;
	oCPathFindingAstarGraph* m_pGraph = nullptr;
	oCVec3 m_v3Position = oCVec3::Null;
};

class oCPathFindingAstarGraph : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCPathFindingAstarGraph, oISerializable, 23044918)
public:
	oCPathFindingAstarGraph() = default;
	oCPathFindingAstarGraph(oCPathFindingAstarGraph const&) = delete;
	oCPathFindingAstarGraph& operator=(oCPathFindingAstarGraph const&) = delete;
	// Out of its world first; the nodes are destroyed.
	~oCPathFindingAstarGraph() override;

	// The nodes (owned), the colour, the bounds.
	bool Serialize(oISerializer& s) override;

	oCPathFindingAstarNode& CreateNode(oCVec3 const& pos);
	void DestroyNode(oCPathFindingAstarNode& node);
	void ClearNodes();
	// The node with the smallest squared distance strictly below the limit.
	oCPathFindingAstarNode* FindNearestNode(oCVec3 const& pos, float maxDistance) const;
	// Writes the best squared distance found, or the limit.
	oCPathFindingAstarNode* FindNearestNode(oCVec3 const& pos, float maxSquaredDistance, float& outSquaredDistance) const;
	// On the nodes whose link radius is exactly 0.
	void AutoLinkOuterNeighbors();
	void UnlinkOuterNeighbors();
	void Translate(oCVec3 const& offset);
	void DebugDraw(oCImRenderer const& renderer) const;

	oCTVector<oCPathFindingAstarNode*> const& GetNodes() const { return m_vpNodes; }
	oCBox3 const& GetBounds() const { return m_b3Bounds; }
	oIPathFindingAstarWorld* GetWorld() const { return m_pWorld; }
	bool IsTranslating() const { return m_bTranslating; }

	// Called by a node before it moves.
	void _NodeMoving(oCPathFindingAstarNode& node, oCVec3 const& newPos);
	void _SetWorld(oIPathFindingAstarWorld* world) { m_pWorld = world; }

	oCColor m_oColor = oColors::White;

private:
	void _RecomputeBounds(oCPathFindingAstarNode const* moving, oCVec3 const& movingPos);

	oCTVector<oCPathFindingAstarNode*> m_vpNodes;
	oIPathFindingAstarWorld* m_pWorld = nullptr;
	oCBox3 m_b3Bounds = oCBox3::Empty;
	bool m_bTranslating = false;
};

// What a profile writes into a request.
class oCPathFindingAstarRequestValues
{
public:
	enum EState : uint32_t
	{
		Idle = 0,
		Searching = 1,
		Found = 2, // the result nodes are the path, start first
		Failed = 3,
	};
	uint32_t m_uState = Idle;
	float m_fPathCost = -1.f; // -1 until known
	oCTVector<oCPathFindingAstarNode*> m_vpResultNodes;
};

inline constexpr oCColor c_cPathFindingAstarRequestDefaultColor = oColors::Green;

class oCPathFindingAstarRequest : private oCPathFindingAstarRequestValues
{
public:
	// Unattached: attach before starting.
	oCPathFindingAstarRequest() = default;
	// Added to the profile.
	explicit oCPathFindingAstarRequest(oIPathFindingAstarProfile& profile);
	oCPathFindingAstarRequest(oCPathFindingAstarRequest const&) = delete;
	oCPathFindingAstarRequest& operator=(oCPathFindingAstarRequest const&) = delete;
	// Out of its profile (a search in progress is interrupted).
	~oCPathFindingAstarRequest();

	// Interrupts a search in progress, then starts on the two nodes.
	void SetAndStart(oCPathFindingAstarNode& start, oCPathFindingAstarNode& end);
	// The nearest nodes within the radius; failed when either is missing
	// (or the request has no profile in a world).
	void SetAndStart(oCVec3 const& start, oCVec3 const& end, float radius);
	void Clear();
	void DebugDraw(oCImRenderer const& renderer) const;

	oIPathFindingAstarProfile* GetProfile() const { return m_pProfile; }
	oIPathFindingAstarWorld* GetWorld() const;
	oIPathFindingAstarWorld* GrabWorld() { return GetWorld(); }
	uint32_t GetState() const { return m_uState; }
	float GetPathCost() const { return m_fPathCost; }
	oCTVector<oCPathFindingAstarNode*> const& GetResultNodes() const { return m_vpResultNodes; }
	oCPathFindingAstarNode* GetStartNode() const { return m_pStartNode; }
	oCPathFindingAstarNode* GetEndNode() const { return m_pEndNode; }

	oCColor m_oColor = c_cPathFindingAstarRequestDefaultColor;

private:
	friend class oIPathFindingAstarProfile;
	oIPathFindingAstarProfile* m_pProfile = nullptr;
	oCPathFindingAstarNode* m_pStartNode = nullptr;
	oCPathFindingAstarNode* m_pEndNode = nullptr;
};

class oIPathFindingAstarProfile : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIPathFindingAstarProfile, oISerializable, 23044920)
	oREFLECTED_ABSTRACT
public:
	using CostFunction = float (*)(
		oCPathFindingAstarNode const& from, oCPathFindingAstarNode const& to, oIPathFindingAstarProfile const& profile);

	explicit oIPathFindingAstarProfile(oCTStr<char> const& name = oCTStr<char>());
	oIPathFindingAstarProfile(oIPathFindingAstarProfile const&) = delete;
	oIPathFindingAstarProfile& operator=(oIPathFindingAstarProfile const&) = delete;
	// Its requests are detached (asserted none in debug builds).
	~oIPathFindingAstarProfile() override;

	virtual void _RequestStarted(oCPathFindingAstarRequest& request) {}
	virtual void _RequestInterrupted(oCPathFindingAstarRequest& request) {}

	void AddRequest(oCPathFindingAstarRequest& request);
	void RemoveRequest(oCPathFindingAstarRequest& request);
	oCTVector<oCPathFindingAstarRequest*> const& GetRequests() const { return m_vpRequests; }
	oIPathFindingAstarWorld* GetWorld() const { return m_pWorld; }
	oCTString<char> const& GetName() const { return m_sName; }
	float AdjacentCost(oCPathFindingAstarNode const& from, oCPathFindingAstarNode const& to) const
	{
		return m_pfAdjacentCost(from, to, *this);
	}
	float LeastCost(oCPathFindingAstarNode const& from, oCPathFindingAstarNode const& to) const
	{
		return m_pfLeastCost(from, to, *this);
	}

	static float _DefaultAdjacentCostCompute(
		oCPathFindingAstarNode const& from, oCPathFindingAstarNode const& to, oIPathFindingAstarProfile const&);
	static float _DefaultLeastCostCompute(
		oCPathFindingAstarNode const& from, oCPathFindingAstarNode const& to, oIPathFindingAstarProfile const&);

	oCTString<char> m_sName;
	oCTString<char> m_sSecondName;
	CostFunction m_pfAdjacentCost = &_DefaultAdjacentCostCompute;
	CostFunction m_pfLeastCost = &_DefaultLeastCostCompute;

protected:
	static oCPathFindingAstarRequestValues& _GrabRequestValues(oCPathFindingAstarRequest& request) { return request; }

private:
	friend class oIPathFindingAstarWorld;
	oCTVector<oCPathFindingAstarRequest*> m_vpRequests; // newest first
	oIPathFindingAstarWorld* m_pWorld = nullptr;
};

// A plain A* search done at once: adjacent cost for a step between
// neighbours, least cost as the estimate to the end (the straight-line
// distance by default, which never overestimates the node distance).
class oCPathFindingAstarPlainProfile : public oIPathFindingAstarProfile
{
	oREFLECTED_VIRTUAL_CLASS(oCPathFindingAstarPlainProfile, oIPathFindingAstarProfile, 23044921)
public:
	explicit oCPathFindingAstarPlainProfile(oCTStr<char> const& name = oCTStr<char>()) : oIPathFindingAstarProfile(name) {}
	void _RequestStarted(oCPathFindingAstarRequest& request) override;
};

class oIPathFindingWorld : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIPathFindingWorld, oISerializable, 23044915)
	oREFLECTED_ABSTRACT
public:
	// The base makes no usable request.
	virtual oCPathFindingAstarRequest* CreateRequest() { return nullptr; }
	virtual void DestroyRequest(oCPathFindingAstarRequest*) {}
	// A concrete world's per-frame service (searches spread over frames).
	virtual void Update() = 0;
};

class oIPathFindingAstarWorld : public oIPathFindingWorld
{
	oREFLECTED_VIRTUAL_CLASS(oIPathFindingAstarWorld, oIPathFindingWorld, 23044916)
	oREFLECTED_ABSTRACT
public:
	oIPathFindingAstarWorld() = default;
	oIPathFindingAstarWorld(oIPathFindingAstarWorld const&) = delete;
	oIPathFindingAstarWorld& operator=(oIPathFindingAstarWorld const&) = delete;
	// The graphs are left (not owned); the profiles are destroyed.
	~oIPathFindingAstarWorld() override;

	virtual void RemoveAndDestroyProfile(oIPathFindingAstarProfile& profile);
	// Takes ownership; the newest is first.
	virtual void AddProfile(oIPathFindingAstarProfile& profile);
	virtual void RemoveProfile(oIPathFindingAstarProfile& profile);
	virtual void AddGraph(oCPathFindingAstarGraph& graph) { _GraphAdded(graph); }
	virtual void RemoveGraph(oCPathFindingAstarGraph& graph) { _GraphRemoving(graph); }
	// The nearest node of all graphs within the radius; an earlier graph
	// wins a tie.
	virtual oCPathFindingAstarNode* FindNearestNode(oCVec3 const& pos, float radius) const;
	virtual void DebugDraw(oCImRenderer const& renderer) const;
	virtual void _GraphAdded(oCPathFindingAstarGraph& graph);
	virtual void _GraphRemoving(oCPathFindingAstarGraph& graph);
	virtual void _NodeAdded(oCPathFindingAstarNode&) {}
	virtual void _NodeRemoving(oCPathFindingAstarNode&) {}
	virtual void _NodeMoving(oCPathFindingAstarNode&, oCVec3 const&) {}
	virtual void _NodesLinked(oCPathFindingAstarNode&, oCPathFindingAstarNode&) {}
	virtual void _NodesUnlinking(oCPathFindingAstarNode&, oCPathFindingAstarNode&) {}

	oIPathFindingAstarProfile* FindProfileByName(oCTStr<char> const& name) const;
	oCTVector<oCPathFindingAstarGraph*> const& GetGraphs() const { return m_vpGraphs; }
	oCTVector<oIPathFindingAstarProfile*> const& GetProfiles() const { return m_vpProfiles; }

private:
	oCTVector<oCPathFindingAstarGraph*> m_vpGraphs;
	oCTVector<oIPathFindingAstarProfile*> m_vpProfiles; // newest first
};

// The world of searches done at once: nothing to do per frame.
class oCPathFindingAstarPlainWorld : public oIPathFindingAstarWorld
{
	oREFLECTED_VIRTUAL_CLASS(oCPathFindingAstarPlainWorld, oIPathFindingAstarWorld, 23044917)
public:
	void Update() override {}
};

// Squared distance from a point to a box (0 inside).
float oPathFindingSquaredDistanceToBox(oCVec3 const& pos, oCBox3 const& box);
