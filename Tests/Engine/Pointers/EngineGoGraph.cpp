/*
 * Checks how a graph names, places, finds and drops nodes bound to game objects, and how those
 * bonds survive being stored. A helper adds a node to the graph and then binds it to an object.
 * For the stored form, a small holder writes its objects and then its graph to one stream, so a
 * node's link can be matched to an object of the same file. The stored-form tests save one holder
 * and load another, and the last of them edits the saved text in between to leave a link without
 * an owner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Objects/oGameObject.h"
#include "Engine/Pointers/oGoGraph.h"
#include "Files/oStream.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oRegisterMember.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"
#include "Support/TestReflection.h"

// The game-object graph: nodes that stand for the objects of a level, found
// and removed by object, saved with links to the objects of the same file.

namespace
{
	// Adds nothing to its base but a class name of its own, which the node naming test looks for.
	class CGoGraphTestGo : public oCGameObject
	{
		oREFLECTED_VIRTUAL_CLASS(CGoGraphTestGo, oCGameObject, 0x7E572E01)
	public:
		CGoGraphTestGo() = default;
	};

	// What a level holds, in small: its objects (owned) and its graph (owned).
	class CGoGraphTestHolder : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(CGoGraphTestHolder, oISerializable, 0x7E572E02)
	public:
		CGoGraphTestHolder() = default;
		// Two holders with the same pointers would destroy the same objects and graph twice.
		CGoGraphTestHolder(CGoGraphTestHolder const&) = delete;
		// The graph goes first: its nodes refer to the objects without owning them, so no node is
		// left pointing at a destroyed object.
		~CGoGraphTestHolder() override
		{
			oISerializable::DestroyObject(m_pGraph);
			for (CGoGraphTestGo* go : m_vpObjects)
				oISerializable::DestroyObject(go);
		}
		bool Serialize(oISerializer& s) override
		{
			// The order here is the stored order, and a failed step keeps the later ones from
			// running.
			return oISerializable::Serialize(s) && oSerializeOwnedPtrVector(s, m_vpObjects, "Objects") && s.SerializeOwnedPtr(m_pGraph, "Graph");
		}
		// The returned reference stays valid while more objects are added, because the vector
		// holds pointers and only those move when it grows.
		CGoGraphTestGo& Add(char const* name)
		{
			CGoGraphTestGo* go = static_cast<CGoGraphTestGo*>(oISerializable::CreateObjectOfClass(*oCTRegisterClass<CGoGraphTestGo>::MetaClass()));
			go->SetGoName(name);
			m_vpObjects.AddCopy(go);
			return *go;
		}

		oCTVector<CGoGraphTestGo*> m_vpObjects;
		oCGoGraph* m_pGraph = nullptr;
	};
} // namespace

void CGoGraphTestGo::StaticConstructor(oCMetaClass&) {}
void CGoGraphTestHolder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(CGoGraphTestGo)
oREGISTER_CLASS(CGoGraphTestHolder)

namespace
{
	oCGoGraphNodeObject& GoGraphNode(oCGoGraph& graph, oCGameObject& go)
	{
		// The node goes in with an empty name; after SetObject it carries the class name of its
		// object.
		oCGoGraphNodeObject& node = graph.AddNode(*oNew<oCGoGraphNodeObject>(), oCTStr<char>());
		node.SetObject(go);
		return node;
	}

} // namespace

TEST(EngineGoGraph, ClassesRegisterAndTheGraphIsNamed)
{
	oSTestClassRegistration const rows[] = {
		{"oCGoGraph", 5778, "oC2dGraph", 1, 0, false},
		{"oCGoGraphNodeObject", 5779, "oI2dGraphNode", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oCGoGraph graph;
	EXPECT_EQ(oTestStr(graph.GetName()), "GoGraph");
	CGoGraphTestGo go;
	EXPECT_EQ(graph.FindNodeFromGo(go), nullptr) << "an empty graph";
	// Copies would share the nodes both destroy.
	EXPECT_EQ(graph.GetMetaClass()->CopyCreateObject(&graph), nullptr);
}

TEST(EngineGoGraph, NodesStackAndAreFoundAndRemovedByObject)
{
	// Three nodes for two objects: crate gets one before and one after door, so both the lookup
	// and the removal have to choose between two nodes of the same object.
	oCGoGraph graph;
	CGoGraphTestGo crate, door, stranger;
	oCGoGraphNodeObject& first = GoGraphNode(graph, crate);
	oCGoGraphNodeObject& second = GoGraphNode(graph, door);
	oCGoGraphNodeObject& again = GoGraphNode(graph, crate);
	EXPECT_EQ(oTestStr(first.GetName()), "CGoGraphTestGo") << "named after the object's class";
	// Nodes stack downwards in steps of 20 in the order they are added: 20, 40, 60.
	EXPECT_FLOAT_EQ(first.GetPosition().m_fY, 20.f);
	EXPECT_FLOAT_EQ(second.GetPosition().m_fX, 100.f);
	EXPECT_FLOAT_EQ(second.GetPosition().m_fY, 40.f);
	EXPECT_FLOAT_EQ(again.GetPosition().m_fY, 60.f);
	EXPECT_EQ(graph.FindNodeFromGo(crate), &first) << "the first node of the object";

	// The connector runs from crate's first node to door's node, so removing the first leaves one
	// of its ends without a plug.
	oC2dGraphPlugBool& out = first._AddPlugOut(*oNew<oC2dGraphPlugBool>(), "Opened");
	oC2dGraphPlugBool& in = second._AddPlugIn(*oNew<oC2dGraphPlugBool>(), "Open");
	graph.AddConnector(out, in);
	// From here on first and out are not used again; the node they belong to has left the graph.
	graph.OnGoDeleting(crate);
	EXPECT_EQ(graph.FindNodeFromGo(crate), &again) << "only the first node goes";
	EXPECT_TRUE(graph.GetConnectors().IsEmpty()) << "with its connectors";
	// An object without a node changes nothing: of the three nodes, the two left by the removal
	// above remain.
	graph.OnGoDeleting(stranger);
	EXPECT_EQ(graph.GetNodes().GetLength(), 2u);
}

TEST(EngineGoGraph, NodesLinkToTheObjectsOfTheirFile)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		CGoGraphTestHolder level;
		CGoGraphTestGo& crate = level.Add("Crate");
		CGoGraphTestGo& door = level.Add("Door");
		level.m_pGraph = oNew<oCGoGraph>();
		// Nodes are added in the reverse order of the objects, so links restored by position
		// instead of by identity would come out swapped. The third node has no object and must
		// load with none.
		GoGraphNode(*level.m_pGraph, door);
		GoGraphNode(*level.m_pGraph, crate);
		level.m_pGraph->AddNode(*oNew<oCGoGraphNodeObject>(), "Unbound");
		std::string const saved = oTestSaveObject(level, binary);

		CGoGraphTestHolder loaded;
		ASSERT_TRUE(oTestLoadObject(loaded, saved, binary));
		ASSERT_EQ(loaded.m_vpObjects.GetLength(), 2u);
		ASSERT_NE(loaded.m_pGraph, nullptr);
		EXPECT_EQ(oTestStr(loaded.m_pGraph->GetName()), "GoGraph");
		oCTVector<oI2dGraphNode*> const& nodes = loaded.m_pGraph->GetNodes();
		ASSERT_EQ(nodes.GetLength(), 3u);
		EXPECT_EQ(static_cast<oCGoGraphNodeObject*>(nodes[0])->GetObject(), loaded.m_vpObjects[1]);
		EXPECT_EQ(static_cast<oCGoGraphNodeObject*>(nodes[1])->GetObject(), loaded.m_vpObjects[0]);
		EXPECT_EQ(static_cast<oCGoGraphNodeObject*>(nodes[2])->GetObject(), nullptr);
		EXPECT_EQ(loaded.m_pGraph->FindNodeFromGo(*loaded.m_vpObjects[0]), nodes[1]);
		// Saving the loaded copy must give the same bytes, which also covers what is not compared
		// field by field above.
		EXPECT_EQ(oTestSaveObject(loaded, binary), saved);
	}
}

TEST(EngineGoGraph, AnEmptyGraphLoadsEmpty)
{
	CGoGraphTestHolder level;
	level.Add("Crate");
	level.m_pGraph = oNew<oCGoGraph>();
	std::string const saved = oTestSaveObject(level, false);
	CGoGraphTestHolder loaded;
	ASSERT_TRUE(oTestLoadObject(loaded, saved, false));
	// An empty graph is still a graph: it must load as an object without nodes, not as a null
	// pointer.
	ASSERT_NE(loaded.m_pGraph, nullptr);
	EXPECT_TRUE(loaded.m_pGraph->GetNodes().IsEmpty());
	EXPECT_TRUE(loaded.m_pGraph->GetConnectors().IsEmpty());
}

TEST(EngineGoGraph, ANodeLinkingAnObjectNothingOwnsFailsTheLoad)
{
	// The node's object is a plain reference: an object that only the graph
	// names would be held by nothing after the load.
	CGoGraphTestHolder level;
	CGoGraphTestGo& crate = level.Add("Crate");
	level.m_pGraph = oNew<oCGoGraph>();
	GoGraphNode(*level.m_pGraph, crate);
	std::string text = oTestSaveObject(level, false);
	// Matches the saver's exact text, reference number included. If that text changes, the assert
	// below stops the test and prints it.
	std::string const held = "u|Vector.Length=1\nVector[0]=&2\nGraph=&0";
	size_t const at = text.rfind(held);
	ASSERT_NE(at, std::string::npos) << text;
	// Empties the list of objects but leaves the node's link alone, so the graph becomes the only
	// place that names crate.
	text.replace(at, held.size(), "u|Vector.Length=0\nGraph=&0");
	CGoGraphTestHolder loaded;
	EXPECT_FALSE(oTestLoadObject(loaded, text, false));
	// A refused load must leave the holder empty, since its destructor destroys whatever these
	// members point to.
	EXPECT_EQ(loaded.m_pGraph, nullptr);
	EXPECT_TRUE(loaded.m_vpObjects.IsEmpty());
}
