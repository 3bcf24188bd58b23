#pragma once
// Editable node graphs: nodes carrying typed input and output plugs,
// connectors that join a source plug to a target plug, note nodes, and
// graphs that are themselves nodes. A graph's own plugs are its interface:
// inside it, its input plugs feed inner nodes and its output plugs are fed
// by them. Shader graphs and the game-object graph of levels are built on
// this; the model draws and generates nothing itself.
//
// Ownership: a graph owns its nodes and its connector values, a node owns
// its plugs; connector ends and plug owners are plain references. Nodes and
// graphs cannot be copied (a copy would share the plugs and nodes that both
// destroy): clone them through serialization instead.
//
//     oC2dGraph graph;
//     oCNoteGraphNode& a = graph.AddNode(*oNew<oCNoteGraphNode>(), "A");
//     oC2dGraphPlugFloat& out = a._AddPlugOut(*oNew<oC2dGraphPlugFloat>(), "Value");
//     oC2dGraphPlugFloat& in = graph._AddPlugOut(*oNew<oC2dGraphPlugFloat>(), "Result");
//     graph.AddConnector(out, in);      // no check: the editor decides
//     graph.RemoveNode(a);              // drops the connector, destroys a and its plug

#include <cstdint>

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oVec.h"
#include "Serialization/oSerializer.h"

class oI2dGraphNode;
class oC2dGraph;
class oC2dGraphOutput;
class oCResourceRef;
class oCRecSubject;

// The prefix of the plug names that a material exposes as user parameters.
inline constexpr char const g_uShaderUserPrefix[] = "u_";

// --- plugs ---------------------------------------------------------------------

class oI2dGraphPlug : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oI2dGraphPlug, oISerializable, 6045)
public:
	static constexpr uint32_t c_uIn = 0;
	static constexpr uint32_t c_uOut = 1;

	oI2dGraphPlug() = default;
	~oI2dGraphPlug() override = default;

	// Direction (u32), name, owner (a link); from version 1.1 the comment.
	bool Serialize(oISerializer& s) override;
	// "{name} {comment}".
	void BuildShortName(oCTString<char>& out) const override;

	// The shader type name; two plugs are of one type exactly when these are equal.
	virtual oCTStr<char> GetTypeName() const = 0;
	// The default value as a shader literal.
	virtual oCTString<char> GetDefaultValueAsString() const = 0;
	virtual oCColor GetColor() const { return oColors::Black; }
	// Editor layout, graph space; the vector arguments are not used.
	virtual oCVec2 GetBestTangent(oCVec2 const& toward) const;
	virtual oCVec2 GetBestBorderPosition(oCVec2 const& toward) const;
	// The anchor on the owner's edge: x - 1 for an input, x + w + 1 for an
	// output; y + 16 + (h - 16)·(i + 1)/(n + 1) with i the index in its list
	// (0 when absent) and n that list's length. (0, 0) without an owner.
	virtual oCVec2 GetPosition() const;
	virtual oCVec2 GetSize() const { return oCVec2(12.f, 12.f); }

	// Editor properties. A name is taken only when every character is an
	// ASCII letter, digit or underscore (generated code uses it as an
	// identifier); any other name is ignored. The empty name is taken.
	oCTString<char> UiGetName() const { return m_sName; }
	void UiSetName(oCTString<char> const& name);
	// Unchecked, for code that renames a plug it read (file reconciliation).
	void _SetName(oCTStr<char> const& name) { m_sName = name; }
	oCTString<char> UiGetComment() const { return m_sComment; }
	void UiSetComment(oCTString<char> const& comment) { m_sComment = comment; }
	oCTString<char> UiGetTypeName() const { return oCTString<char>(GetTypeName()); }
	// True when the edited plug's name starts with g_uShaderUserPrefix.
	static bool UiIsNameEnabled(oCRecSubject const& subject);
	static bool IsValidName(oCTStr<char> const& name);

	uint32_t GetDirection() const { return m_uDirection; }
	bool IsInput() const { return m_uDirection == c_uIn; }
	oCTString<char> const& GetName() const { return m_sName; }
	oCTString<char> const& GetComment() const { return m_sComment; }
	oI2dGraphNode* GetOwner() const { return m_pOwner; }

private:
	// Owner-side bookkeeping, set by the node that takes the plug.
	friend class oI2dGraphNode;
	bool _IsGraphOutputOrNodeInput() const;

	uint32_t m_uDirection = c_uIn;
	oCTString<char> m_sName;
	oCTString<char> m_sComment;
	oI2dGraphNode* m_pOwner = nullptr;
};

// A plug with a typed default value, used when nothing feeds the plug. Not
// registered itself: the concrete classes register oI2dGraphPlug as their
// super class.
template <class T>
class oCT2dGraphPlug : public oI2dGraphPlug
{
public:
	bool Serialize(oISerializer& s) override;

	T m_tDefaultValue{};
};

#define oDECLARE_2D_GRAPH_VALUE_PLUG_(Class, Type, Id) \
	class Class : public oCT2dGraphPlug<Type> \
	{ \
		oREFLECTED_VIRTUAL_CLASS(Class, oI2dGraphPlug, Id) \
	public: \
		oCTStr<char> GetTypeName() const override; \
		oCTString<char> GetDefaultValueAsString() const override; \
		oCColor GetColor() const override; \
	};
#define oDECLARE_2D_GRAPH_TEXTURE_PLUG_(Class, Id) \
	class Class : public oI2dGraphPlug \
	{ \
		oREFLECTED_VIRTUAL_CLASS(Class, oI2dGraphPlug, Id) \
	public: \
		oCTStr<char> GetTypeName() const override; \
		oCTString<char> GetDefaultValueAsString() const override; \
		oCColor GetColor() const override; \
	};

// "true"/"false", "%d", "%f", "float2(%f, %f)", "float3(...)", colours as
// "float4(r, g, b, a)", matrices as four float4 rows in storage order.
oDECLARE_2D_GRAPH_VALUE_PLUG_(oC2dGraphPlugBool, bool, 5791)
oDECLARE_2D_GRAPH_VALUE_PLUG_(oC2dGraphPlugInt, int32_t, 5793)
oDECLARE_2D_GRAPH_VALUE_PLUG_(oC2dGraphPlugFloat, float, 5795)
oDECLARE_2D_GRAPH_VALUE_PLUG_(oC2dGraphPlugFloat2, oCVec2, 5796)
oDECLARE_2D_GRAPH_VALUE_PLUG_(oC2dGraphPlugFloat3, oCVec3, 5797)
oDECLARE_2D_GRAPH_VALUE_PLUG_(oC2dGraphPlugColor, oCColor, 5792)
oDECLARE_2D_GRAPH_VALUE_PLUG_(oC2dGraphPlugMatrix4, oCMatrix4, 210687928)
// Texture plugs hold no value: "sampler2D()" and "samplerCube()".
oDECLARE_2D_GRAPH_TEXTURE_PLUG_(oCShaderGraphPlugTexture, 5794)
oDECLARE_2D_GRAPH_TEXTURE_PLUG_(oCShaderGraphPlugCubeMapTexture, 213449939)

#undef oDECLARE_2D_GRAPH_VALUE_PLUG_
#undef oDECLARE_2D_GRAPH_TEXTURE_PLUG_

// --- nodes ---------------------------------------------------------------------

class oI2dGraphNode : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oI2dGraphNode, oISerializable, 6046)
public:
	oI2dGraphNode() = default;
	oI2dGraphNode(oI2dGraphNode const&) = delete;
	oI2dGraphNode& operator=(oI2dGraphNode const&) = delete;
	// Destroys the plugs.
	~oI2dGraphNode() override;

	// A read first destroys the node's plugs (constructor-made plugs are
	// replaced by the stored ones), then reads both plug vectors (owned),
	// position, size and display name; version 1.0 stores one more string
	// after the name, read and dropped. Header and picture are not stored.
	bool Serialize(oISerializer& s) override;

	virtual void PreGenerate(oC2dGraphOutput&) const {}
	virtual void PostGenerate(oC2dGraphOutput&) const {}
	// Only shader nodes generate code; the base writes nothing.
	virtual void Generate(oC2dGraphOutput&) const {}
	virtual void GenerateInner(oC2dGraphOutput&) const = 0;
	virtual int GetDrawLayer() const { return 0; }
	virtual oCColor GetDrawColor() const { return oColors::White; }
	virtual void BuildResourceDependencies(oCTVector<oCResourceRef>&) const {}
	virtual void OnPlugOrderModified() {}

	// Append the plug (the node takes it), set its direction, name and
	// owner; answer the plug.
	template <class P>
	P& _AddPlugIn(P& plug, oCTStr<char> const& name)
	{
		_AddPlug(plug, name, oI2dGraphPlug::c_uIn);
		return plug;
	}
	template <class P>
	P& _AddPlugOut(P& plug, oCTStr<char> const& name)
	{
		_AddPlug(plug, name, oI2dGraphPlug::c_uOut);
		return plug;
	}
	// Out of the input list, else out of the output list; not destroyed,
	// connectors untouched: the caller owns the plug again.
	void _RemovePlug(oI2dGraphPlug& plug);
	// Destroys every input plug, then every output plug.
	void RemoveAllPlugs();
	// The first plug of that list with exactly that name, or null.
	oI2dGraphPlug* FindInPlugByName(oCTStr<char> const& name) const;
	oI2dGraphPlug* FindOutPlugByName(oCTStr<char> const& name) const;
	// The first output plug; null when there is none.
	oI2dGraphPlug* GetSingleOutPlug() const { return m_vpPlugsOut.IsEmpty() ? nullptr : m_vpPlugsOut[0]; }
	// Node files of the shader-graph library (oFile2dGraphNode.h): the
	// plugs a file declares (all plugs destroyed first; false when the file
	// cannot be read), and the body of the node's function from its code
	// lines with "{plug}" written as the plug's name.
	bool LoadPlugsFromFile(oCTStr<char> const& path);
	void GenerateFromFile(oCTStr<char> const& path, oC2dGraphOutput& output) const;
	void PreGenerateFromFile(oCTStr<char> const&, oC2dGraphOutput&) const {}

	// Swap with the neighbour in the plug's list and call
	// OnPlugOrderModified; false (nothing called) when the plug is first
	// (last) already or in neither list.
	bool MovePlugUp(oI2dGraphPlug& plug);
	bool MovePlugDown(oI2dGraphPlug& plug);

	oCTVector<oI2dGraphPlug*> const& GetPlugsIn() const { return m_vpPlugsIn; }
	oCTVector<oI2dGraphPlug*> const& GetPlugsOut() const { return m_vpPlugsOut; }
	oCTString<char> const& GetName() const { return m_sName; }
	void SetName(oCTStr<char> const& name) { m_sName = name; }
	oCVec2 const& GetPosition() const { return m_vPosition; }
	void SetPosition(oCVec2 const& position) { m_vPosition = position; }
	oCVec2 const& GetSize() const { return m_vSize; }
	void SetSize(oCVec2 const& size) { m_vSize = size; }
	// The node's number in its graph: the graph's added-node count when it
	// was added (not stored).
	unsigned GetNumber() const { return m_uNumber; }
	void SetNumber(unsigned number) { m_uNumber = number; }

	oCTVector<oI2dGraphPlug*> m_vpPlugsIn;
	oCTVector<oI2dGraphPlug*> m_vpPlugsOut;
	oCTString<char> m_sHeader;
	oCVec2 m_vPosition = oCVec2(0.f, 0.f);
	oCVec2 m_vSize = oCVec2(160.f, 100.f);
	oCTString<char> m_sName;

	// Destroys a plug or node made by oNew or by the class registry.
	static void _DestroyGraphObject(oISerializable* object);

private:
	void _AddPlug(oI2dGraphPlug& plug, oCTStr<char> const& name, uint32_t direction);
	bool _MovePlug(oI2dGraphPlug& plug, int step);

	unsigned m_uNumber = 0;
};

// The base of every node that generates shader code.
class oI2dShaderGraphNode : public oI2dGraphNode
{
	oREFLECTED_VIRTUAL_CLASS(oI2dShaderGraphNode, oI2dGraphNode, 103222704)
public:
	oI2dShaderGraphNode() = default;

	// "void <uid>(<parameters>)\n{\n", the body, "}\n": an input as
	// "in <type> <name>" (a texture as "O_PARAM_TEX_DECLARE(<name>)"), an
	// output as "out <type> <name>". With skip-unconnected set, inside the
	// function of the graph being written, an input that no connector of
	// that graph touches is left out.
	void Generate(oC2dGraphOutput& output) const override;

	// Files written before this class existed name the node class directly
	// under oI2dGraphNode: the class is declared inserted at version 1.0.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
};

// An annotation: no plugs, no code, drawn below ordinary nodes.
class oCNoteGraphNode : public oI2dGraphNode
{
	oREFLECTED_VIRTUAL_CLASS(oCNoteGraphNode, oI2dGraphNode, 153924389)
public:
	oCNoteGraphNode() = default;

	void Generate(oC2dGraphOutput&) const override {}
	void GenerateInner(oC2dGraphOutput&) const override {}
	int GetDrawLayer() const override { return -1; }
};

// --- graphs --------------------------------------------------------------------

// One edge, held by value in its graph: plain references to the plug that
// provides the value and to the plug that receives it.
class oC2dGraphConnector : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oC2dGraphConnector, oISerializable, 5799)
public:
	oC2dGraphConnector() = default;
	oC2dGraphConnector(oI2dGraphPlug* source, oI2dGraphPlug* target) : m_pSource(source), m_pTarget(target) {}

	// The ends as links; a read refuses a connector without both ends.
	bool Serialize(oISerializer& s) override;

	oI2dGraphPlug* m_pSource = nullptr;
	oI2dGraphPlug* m_pTarget = nullptr;
};

class oC2dGraph : public oI2dShaderGraphNode
{
	oREFLECTED_VIRTUAL_CLASS(oC2dGraph, oI2dShaderGraphNode, 5800)
public:
	oC2dGraph() = default;
	// Destroys the nodes (and so their plugs), clears the connectors.
	~oC2dGraph() override;

	// The node part; from version 1.1 the added-node count; the nodes
	// (owned); the connectors. A read first destroys the nodes it held.
	bool Serialize(oISerializer& s) override;
	// Every node's PreGenerate, each node's function once per identifier
	// (then a blank line), every PostGenerate, then the graph's own function.
	void Generate(oC2dGraphOutput& output) const override;
	// The body of the graph's function: one variable per output of the nodes
	// that feed the graph's outputs, the calls of those nodes with their
	// dependencies first, then the assignments of the graph's outputs. A
	// cycle among those nodes fails the output (no text).
	void GenerateInner(oC2dGraphOutput& output) const override;
	int GetDrawLayer() const override { return INT32_MIN; }
	// Every node's, in list order.
	void BuildResourceDependencies(oCTVector<oCResourceRef>& out) const override;

	// Appends the node (the graph takes it), numbers it and counts it; a
	// non-empty name becomes its display name.
	template <class N>
	N& AddNode(N& node, oCTStr<char> const& name)
	{
		_AddNode(node, name);
		return node;
	}
	// Appended unchecked: types, directions, duplicates and cycles are the
	// editor's business.
	oC2dGraphConnector& AddConnector(oI2dGraphPlug const& source, oI2dGraphPlug const& target);
	// First match in insertion order, or null.
	oC2dGraphConnector* FindConnector(oI2dGraphPlug const& source, oI2dGraphPlug const& target) const;
	oC2dGraphConnector* FindSourceConnectorOfPlug(oI2dGraphPlug const& target) const;
	// The earliest connector's source wins.
	oI2dGraphPlug* FindSourceOfPlug(oI2dGraphPlug const& target) const;
	bool IsPlugConnected(oI2dGraphPlug const& plug) const;
	// Removes that connector, an element of this graph's list (a reference
	// from FindConnector and the like); false, nothing removed, for any other.
	bool RemoveConnector(oC2dGraphConnector const& connector);
	// Some inner nodes feed each other round a loop (through the earliest
	// connector of each input, as generation reads them).
	bool HasCycle() const;
	// Removes, in one order-keeping pass, every connector touching a plug
	// owned by the node; then, when the node is in the list, removes and
	// destroys it. A node not in the list is not destroyed.
	void RemoveNode(oI2dGraphNode& node);
	// Destroys every node, then empties both lists.
	void ClearNodes();
	// Empties both lists, destroying nothing (the nodes went to another owner).
	void UnrefAllNodesAndClearConnectors();
	// The bounding rectangle of the nodes grown by 50 on every side; with no
	// node, position (100, 100) and size (250, 150).
	void AutoComputePosAndSize();

	unsigned GetAddedNodeCount() const { return m_uAddedNodeCount; }
	oCTVector<oI2dGraphNode*> const& GetNodes() const { return m_vpNodes; }
	oCTVector<oC2dGraphConnector> const& GetConnectors() const { return m_voConnectors; }

private:
	void _AddNode(oI2dGraphNode& node, oCTStr<char> const& name);

	uint32_t m_uAddedNodeCount = 0;
	oCTVector<oI2dGraphNode*> m_vpNodes;
	oCTVector<oC2dGraphConnector> m_voConnectors;
};
