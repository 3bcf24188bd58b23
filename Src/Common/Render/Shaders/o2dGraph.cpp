/*
 * Keeps a node graph consistent while it is edited, stored and laid out for display; the text it
 * produces is limited to type names and default-value literals. Plugs know their owning node, and
 * a connector is only a pair of plug pointers, so the graph finds a node's connectors by asking
 * each end for its owner. For that reason connectors must go before, or together with, the plugs
 * they name. Reading has an order too: a node's plugs come first, then a graph's inner nodes, then
 * the connectors that refer to both. Lookups scan the lists from the front, so list order decides
 * between duplicates and must survive removals.
 */
#include "Render/Shaders/o2dGraph.h"

#include <cstdarg>
#include <cstdio>

#include "Kernel/Strings/oFormat.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Reflection/oSubject.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	// Member ids of the editor-visible members.
	constexpr unsigned c_uPlugNamePropertyId = 0x0C2D6001;
	constexpr unsigned c_uPlugCommentPropertyId = 0x0C2D6002;
	constexpr unsigned c_uPlugTypePropertyId = 0x0C2D6003;
	constexpr unsigned c_uPlugDefaultValueId = 0x0C2D6004;
	constexpr unsigned c_uNodePlugsInId = 0x0C2D6011;
	constexpr unsigned c_uNodeNameId = 0x0C2D6012;

	// The format attribute lets the compiler check the arguments of each call against its format
	// string.
	oCTString<char> oPrintfText(char const* format, ...) __attribute__((format(printf, 1, 2)));
	oCTString<char> oPrintfText(char const* format, ...)
	{
		// Text longer than 511 characters is cut, since vsnprintf never writes past the buffer and
		// keeps one place for the terminator.
		char buffer[512];
		va_list arguments;
		va_start(arguments, format);
		std::vsnprintf(buffer, sizeof(buffer), format, arguments);
		va_end(arguments);
		return oCTString<char>(buffer);
	}

	// A float passed through "..." becomes a double anyway; this spells the promotion out in the
	// plug table below.
	double D(float f) { return double(f); }
} // namespace

// --- plugs ----------------------------------------------------------------------

void oI2dGraphPlug::StaticConstructor(oCMetaClass& meta)
{
	// Version 1.1 marks data that holds the comment. Serialize tests the minor version, so a
	// change to the stored fields needs a new version here and a matching test there.
	meta.SetVersion(oCVersion(1, 1));
	oREGISTER_PROPERTY(meta, oI2dGraphPlug, UiGetName, UiSetName, c_uPlugNamePropertyId)
	->SetLabel("Name");
	oREGISTER_PROPERTY(meta, oI2dGraphPlug, UiGetComment, UiSetComment, c_uPlugCommentPropertyId)
	->SetLabel("Comment");
	oREGISTER_READ_ONLY_PROPERTY(meta, oI2dGraphPlug, UiGetTypeName, c_uPlugTypePropertyId)
	->SetLabel("Type");
}

bool oI2dGraphPlug::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	oSClassInfo const version = s.GetLoadedClassInfo(c_uClassId);
	if (!s.Serialize(m_uDirection, "Direction") || !s.Serialize(m_sName, "Name") || !s.SerializeLink(m_pOwner, "Owner"))
		return false;
	// Only 0 and 1 are directions. IsInput treats every other value as an output, so a bad number
	// is refused here instead of passing as one.
	if (!s.IsSaving() && m_uDirection > c_uOut)
		return false;
	// Saving always writes the comment; reading looks for it only when the stored minor version is
	// not 0. For 1.0 data the member keeps the value it had.
	if (s.IsSaving() || version.GetMinorVersion() != 0)
		return s.Serialize(m_sComment, "Comment");
	return true;
}

void oI2dGraphPlug::BuildShortName(oCTString<char>& out) const
{
	out.Clear();
	oStringBlindFormat(out, "{0} {1}", m_sName, m_sComment);
}

bool oI2dGraphPlug::IsValidName(oCTStr<char> const& name)
{
	// One foreign character is enough to refuse the name: "u_Tint1" passes, "a-b" stops at the
	// dash. An empty name never enters the loop and passes.
	for (unsigned i = 0; i < name.GetLength(); ++i)
	{
		char const c = name.GetPtr()[i];
		bool const ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
		if (!ok)
			return false;
	}
	return true;
}

void oI2dGraphPlug::UiSetName(oCTString<char> const& name)
{
	if (IsValidName(name))
		m_sName = name;
}

bool oI2dGraphPlug::UiIsNameEnabled(oCRecSubject const& subject)
{
	// The subject is the plug itself or one of its members.
	oIMetaClass const* plugMeta = oCTRegisterClass<oI2dGraphPlug>::MetaClass();
	// Walks from the edited value up through its parents; the nearest one that is a plug decides.
	// With no plug on the way the answer is false.
	for (oCRecSubject const* at = &subject; at && plugMeta; at = at->GetParent())
	{
		oCVariant const& value = at->GetValue();
		if (value.GetData() && value.GetType() && value.GetType()->IsKindOf(*plugMeta))
			return static_cast<oI2dGraphPlug const*>(value.GetData())->m_sName.StartsWith(g_uShaderUserPrefix);
	}
	return false;
}

bool oI2dGraphPlug::_IsGraphOutputOrNodeInput() const
{
	// True for plugs that receive a value as seen inside a graph: the graph's own outputs and the
	// inputs of ordinary nodes. A plug without an owner counts as a node's plug, because
	// dynamic_cast of null yields null.
	bool const ownerIsGraph = dynamic_cast<oC2dGraph const*>(m_pOwner) != nullptr;
	return ownerIsGraph ? !IsInput() : IsInput();
}

oCVec2 oI2dGraphPlug::GetPosition() const
{
	if (!m_pOwner)
		return oCVec2(0.f, 0.f);
	oCTVector<oI2dGraphPlug*> const& list = IsInput() ? m_pOwner->m_vpPlugsIn : m_pOwner->m_vpPlugsOut;
	unsigned index = 0;
	// Set again after a failed search, so an absent plug takes the first slot whatever Find left
	// in index.
	if (!list.Find(const_cast<oI2dGraphPlug*>(this), &index))
		index = 0;
	oCVec2 const& position = m_pOwner->m_vPosition;
	oCVec2 const& size = m_pOwner->m_vSize;
	// Spreads n plugs evenly below a 16-unit strip at the top, and the + 1 keeps the divisor above
	// zero for an empty list. A node at (0, 0) of size 160 x 100 with two inputs gives t = 1/3 and
	// 2/3, so y = 44 and 72, both at x = -1; its outputs sit at x = 161.
	float const t = float(index + 1) / float(list.GetLength() + 1);
	float const y = position.m_fY + 16.f + (size.m_fY - 16.f) * t;
	return IsInput() ? oCVec2(position.m_fX - 1.f, y) : oCVec2(position.m_fX + size.m_fX + 1.f, y);
}

oCVec2 oI2dGraphPlug::GetBestBorderPosition(oCVec2 const&) const
{
	oCVec2 anchor = GetPosition();
	float const half = GetSize().m_fX * 0.5f;
	// Moves from the plug's centre to its outer edge, half of the 12-unit size: a receiving plug's
	// line ends 6 to the left, a providing plug's starts 6 to the right.
	anchor.m_fX += _IsGraphOutputOrNodeInput() ? -half : half;
	return anchor;
}

oCVec2 oI2dGraphPlug::GetBestTangent(oCVec2 const&) const
{
	// Uses the same test as GetBestBorderPosition, so the tangent's sign and the side of the
	// anchor change together.
	return _IsGraphOutputOrNodeInput() ? oCVec2(200.f, 0.f) : oCVec2(-200.f, 0.f);
}

template <class T>
bool oCT2dGraphPlug<T>::Serialize(oISerializer& s)
{
	// The common plug fields come first and the default value last; a failure in the first part
	// leaves the default untouched.
	return oI2dGraphPlug::Serialize(s) && oSTSerialize<T>::Serialize(s, m_tDefaultValue, "DefaultValue");
}

// The template's Serialize is defined only in this source file, so every value type used by a plug
// class needs an instantiation here, or the program will not link.
template class oCT2dGraphPlug<bool>;
template class oCT2dGraphPlug<int32_t>;
template class oCT2dGraphPlug<float>;
template class oCT2dGraphPlug<oCVec2>;
template class oCT2dGraphPlug<oCVec3>;
template class oCT2dGraphPlug<oCColor>;
template class oCT2dGraphPlug<oCMatrix4>;

// One row of the plug table: label, icon, colour, type name, the default-value
// attribute and the literal of the default.
#define oDEFINE_2D_GRAPH_PLUG_(Class, Label, Icon, Color, TypeName, ...) \
	void Class::StaticConstructor(oCMetaClass& meta) \
	{ \
		meta.SetLabel(Label); \
		meta.SetIcon(oIcons::Icon); \
		oREGISTER_ATTRIBUTE(meta, Class, m_tDefaultValue, c_uPlugDefaultValueId) \
		->SetLabel("Default value"); \
	} \
	oCTStr<char> Class::GetTypeName() const { return TypeName; } \
	oCColor Class::GetColor() const { return oColors::Color; } \
	oCTString<char> Class::GetDefaultValueAsString() const { return __VA_ARGS__; } \
	oREGISTER_CLASS(Class)

// The variant for plugs without m_tDefaultValue: it registers no default-value attribute and
// returns a fixed literal.
#define oDEFINE_2D_GRAPH_TEXTURE_PLUG_(Class, Label, Icon, Color, TypeName, Literal) \
	void Class::StaticConstructor(oCMetaClass& meta) \
	{ \
		meta.SetLabel(Label); \
		meta.SetIcon(oIcons::Icon); \
	} \
	oCTStr<char> Class::GetTypeName() const { return TypeName; } \
	oCColor Class::GetColor() const { return oColors::Color; } \
	oCTString<char> Class::GetDefaultValueAsString() const { return oCTString<char>(Literal); } \
	oREGISTER_CLASS(Class)

// Each row supplies the whole implementation of one class. Since type names decide whether two
// plugs match, the name given here must be the exact shader type. The "%f" rows print six
// decimals, so a float default of 0.5 becomes "0.500000".
oDEFINE_2D_GRAPH_PLUG_(oC2dGraphPlugBool, "Bool plug", PlugBool, DarkMagenta, "bool",
	oCTString<char>(m_tDefaultValue ? "true" : "false"))
oDEFINE_2D_GRAPH_PLUG_(oC2dGraphPlugInt, "Int plug", PlugInt, DarkMagenta, "int", oPrintfText("%d", int(m_tDefaultValue)))
oDEFINE_2D_GRAPH_PLUG_(oC2dGraphPlugFloat, "Float plug", PlugFloat, DarkBlue, "float", oPrintfText("%f", D(m_tDefaultValue)))
oDEFINE_2D_GRAPH_PLUG_(oC2dGraphPlugFloat2, "Float2 plug", PlugVec2, DarkGreen, "float2",
	oPrintfText("float2(%f, %f)", D(m_tDefaultValue.m_fX), D(m_tDefaultValue.m_fY)))
oDEFINE_2D_GRAPH_PLUG_(oC2dGraphPlugFloat3, "Float3 plug", PlugVec3, DarkGray, "float3",
	oPrintfText("float3(%f, %f, %f)", D(m_tDefaultValue.m_fX), D(m_tDefaultValue.m_fY), D(m_tDefaultValue.m_fZ)))
oDEFINE_2D_GRAPH_PLUG_(oC2dGraphPlugColor, "Color plug", PlugColor, DarkRed, "float4",
	oPrintfText("float4(%f, %f, %f, %f)", D(m_tDefaultValue.m_fR), D(m_tDefaultValue.m_fG), D(m_tDefaultValue.m_fB),
		D(m_tDefaultValue.m_fA)))
oDEFINE_2D_GRAPH_PLUG_(oC2dGraphPlugMatrix4, "Matrix4 plug", PlugMatrix4, Cyan, "float4x4", [this] {
	// The macro places this row after "return", so it has to be an expression; a lambda called on
	// the spot allows the local name m for the matrix array.
	float const(&m)[4][4] = m_tDefaultValue.m_af;
	return oPrintfText(
		"float4x4(float4(%f, %f, %f, %f), float4(%f, %f, %f, %f), float4(%f, %f, %f, %f), float4(%f, %f, %f, %f))",
		D(m[0][0]), D(m[0][1]), D(m[0][2]), D(m[0][3]), D(m[1][0]), D(m[1][1]), D(m[1][2]), D(m[1][3]), D(m[2][0]),
		D(m[2][1]), D(m[2][2]), D(m[2][3]), D(m[3][0]), D(m[3][1]), D(m[3][2]), D(m[3][3]));
}())
oDEFINE_2D_GRAPH_TEXTURE_PLUG_(oCShaderGraphPlugTexture, "Texture plug", PlugTexture, Brown, "sampler2D", "sampler2D()")
oDEFINE_2D_GRAPH_TEXTURE_PLUG_(oCShaderGraphPlugCubeMapTexture, "CubeMapTexture plug", PlugCubemap, Orange, "samplerCube", "samplerCube()")

#undef oDEFINE_2D_GRAPH_PLUG_
#undef oDEFINE_2D_GRAPH_TEXTURE_PLUG_

oREGISTER_CLASS(oI2dGraphPlug)

// --- nodes ------------------------------------------------------------------------

void oI2dGraphNode::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
	oREGISTER_ATTRIBUTE(meta, oI2dGraphNode, m_vpPlugsIn, c_uNodePlugsInId)
	->SetLabel("Plugs in");
	oREGISTER_ATTRIBUTE(meta, oI2dGraphNode, m_sName, c_uNodeNameId)
	->SetLabel("Display name");
}

oI2dGraphNode::~oI2dGraphNode()
{
	RemoveAllPlugs();
}

// Null is accepted, which lets the callers run over lists with empty entries without testing each
// one.
void oI2dGraphNode::_DestroyGraphObject(oISerializable* object)
{
	if (!object)
		return;
	// Registry-made objects go back through their metaclass; both allocate
	// from the basic allocator.
	if (object->GetMetaClass())
		oISerializable::DestroyObject(object);
	else
		oDelete(object);
}

void oI2dGraphNode::_AddPlug(oI2dGraphPlug& plug, oCTStr<char> const& name, uint32_t direction)
{
	(direction == oI2dGraphPlug::c_uIn ? m_vpPlugsIn : m_vpPlugsOut).AddCopy(&plug);
	// The node becomes responsible for destroying the plug, so it must not be in another node's
	// list or already in this one: two entries would destroy it twice.
	plug.m_uDirection = direction;
	plug.m_sName = name;
	plug.m_pOwner = this;
}

void oI2dGraphNode::_RemovePlug(oI2dGraphPlug& plug)
{
	// Only the list entry goes. The plug keeps its direction, name and owner pointer until another
	// node takes it.
	if (!m_vpPlugsIn.FindAndRemove(&plug))
		m_vpPlugsOut.FindAndRemove(&plug);
}

void oI2dGraphNode::RemoveAllPlugs()
{
	// Connectors of a surrounding graph that name these plugs are not dropped here, so that graph
	// has to discard them itself and must not follow their ends afterwards.
	for (oI2dGraphPlug* plug : m_vpPlugsIn)
		_DestroyGraphObject(plug);
	for (oI2dGraphPlug* plug : m_vpPlugsOut)
		_DestroyGraphObject(plug);
	m_vpPlugsIn.Clear();
	m_vpPlugsOut.Clear();
}

namespace
{
	oI2dGraphPlug* oFindPlugByName(oCTVector<oI2dGraphPlug*> const& list, oCTStr<char> const& name)
	{
		// Skips null entries; among plugs of equal name the one earliest in the list is returned.
		for (oI2dGraphPlug* plug : list)
			if (plug && oCTStr<char>(plug->GetName()) == name)
				return plug;
		return nullptr;
	}
} // namespace

oI2dGraphPlug* oI2dGraphNode::FindInPlugByName(oCTStr<char> const& name) const
{
	return oFindPlugByName(m_vpPlugsIn, name);
}

oI2dGraphPlug* oI2dGraphNode::FindOutPlugByName(oCTStr<char> const& name) const
{
	return oFindPlugByName(m_vpPlugsOut, name);
}

// Only the sign of step matters, and it must not be 0, because the bounds test below covers just
// the negative and positive cases.
bool oI2dGraphNode::_MovePlug(oI2dGraphPlug& plug, int step)
{
	oCTVector<oI2dGraphPlug*>* list = &m_vpPlugsIn;
	unsigned index = 0;
	if (!list->Find(&plug, &index))
	{
		list = &m_vpPlugsOut;
		if (!list->Find(&plug, &index))
			return false;
	}
	// Must come before the neighbour's index is computed: index is unsigned, so 0 - 1 would wrap
	// to a huge value.
	if ((step < 0 && index == 0) || (step > 0 && index + 1 >= list->GetLength()))
		return false;
	unsigned const other = step < 0 ? index - 1 : index + 1;
	oI2dGraphPlug* const swap = (*list)[index];
	(*list)[index] = (*list)[other];
	(*list)[other] = swap;
	// Called after the swap, so an override already sees the new order.
	OnPlugOrderModified();
	return true;
}

bool oI2dGraphNode::MovePlugUp(oI2dGraphPlug& plug)
{
	return _MovePlug(plug, -1);
}

bool oI2dGraphNode::MovePlugDown(oI2dGraphPlug& plug)
{
	return _MovePlug(plug, 1);
}

bool oI2dGraphNode::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	oSClassInfo const version = s.GetLoadedClassInfo(c_uClassId);
	if (!s.IsSaving())
		RemoveAllPlugs();
	if (!oSerializeOwnedPtrVector(s, m_vpPlugsIn, "PlugsIn") || !oSerializeOwnedPtrVector(s, m_vpPlugsOut, "PlugsOut") ||
		!oSTSerialize<oCVec2>::Serialize(s, m_vPosition, "Position") || !oSTSerialize<oCVec2>::Serialize(s, m_vSize, "Size") ||
		!s.Serialize(m_sName, "Name"))
		return false;
	// The extra string of 1.0 data is consumed here, before a derived class such as the graph
	// reads its own fields.
	if (!s.IsSaving() && version.GetMajorVersion() == 1 && version.GetMinorVersion() == 0)
	{
		oCTString<char> dropped;
		if (!s.Serialize(dropped, "Dropped"))
			return false;
	}
	return true;
}

oREGISTER_CLASS(oI2dGraphNode)

void oI2dShaderGraphNode::StaticConstructor(oCMetaClass& meta)
{
}

bool oI2dShaderGraphNode::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// The base gets the first chance; only a change it leaves unhandled is offered as the inserted
	// class.
	if (oI2dGraphNode::OnLoadingChangedClassHierarchy(info))
		return true;
	return info.HandleNewIntermediateClass(oI2dGraphNode::ClassName(), oI2dShaderGraphNode::ClassName(), false, 1, 0);
}

oREGISTER_CLASS(oI2dShaderGraphNode)

void oCNoteGraphNode::StaticConstructor(oCMetaClass& meta)
{
}
oREGISTER_CLASS(oCNoteGraphNode)

// --- graphs ---------------------------------------------------------------------

void oC2dGraphConnector::StaticConstructor(oCMetaClass& meta)
{
}

bool oC2dGraphConnector::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s) || !s.SerializeLink(m_pSource, "Source") || !s.SerializeLink(m_pTarget, "Target"))
		return false;
	// A connector always joins two plugs: one that names a plug the file
	// does not hold would be dropped data.
	return s.IsSaving() || (m_pSource && m_pTarget);
}

oREGISTER_CLASS(oC2dGraphConnector)

void oC2dGraph::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
}

oC2dGraph::~oC2dGraph()
{
	ClearNodes();
}

bool oC2dGraph::Serialize(oISerializer& s)
{
	if (!oI2dShaderGraphNode::Serialize(s))
		return false;
	oSClassInfo const version = s.GetLoadedClassInfo(c_uClassId);
	if (!s.IsSaving())
		ClearNodes();
	// Data of minor version 0 holds no count, and the graph then keeps the one it had.
	if ((s.IsSaving() || version.GetMinorVersion() != 0) && !s.Serialize(m_uAddedNodeCount, "AddedNodeCount"))
		return false;
	// Connectors come last because reading one fails unless both ends resolve, and those ends are
	// plugs read earlier, with the graph's node part or with its nodes.
	return oSerializeOwnedPtrVector(s, m_vpNodes, "Nodes") && oSTSerialize<oCTVector<oC2dGraphConnector>>::Serialize(s, m_voConnectors, "Connectors");
}

void oC2dGraph::BuildResourceDependencies(oCTVector<oCResourceRef>& out) const
{
	// An inner node that is itself a graph forwards the call to its own nodes, so nested graphs
	// are covered as well.
	for (oI2dGraphNode const* node : m_vpNodes)
		if (node)
			node->BuildResourceDependencies(out);
}

void oC2dGraph::_AddNode(oI2dGraphNode& node, oCTStr<char> const& name)
{
	m_vpNodes.AddCopy(&node);
	// The number is taken before the count rises, so a new graph starts at 0. Removing nodes does
	// not lower the count: add two nodes, remove the second, add another, and the newcomer gets 2,
	// not 1.
	node.SetNumber(m_uAddedNodeCount);
	++m_uAddedNodeCount;
	if (name.IsNotEmpty())
		node.SetName(name);
}

oC2dGraphConnector& oC2dGraph::AddConnector(oI2dGraphPlug const& source, oI2dGraphPlug const& target)
{
	// The returned reference points into the connector array, so do not keep it across a later add
	// or remove, which can move or overwrite the element.
	return m_voConnectors.AddEmplace(const_cast<oI2dGraphPlug*>(&source), const_cast<oI2dGraphPlug*>(&target));
}

oC2dGraphConnector* oC2dGraph::FindConnector(oI2dGraphPlug const& source, oI2dGraphPlug const& target) const
{
	for (oC2dGraphConnector const& c : m_voConnectors)
		if (c.m_pSource == &source && c.m_pTarget == &target)
			return const_cast<oC2dGraphConnector*>(&c);
	return nullptr;
}

oC2dGraphConnector* oC2dGraph::FindSourceConnectorOfPlug(oI2dGraphPlug const& target) const
{
	for (oC2dGraphConnector const& c : m_voConnectors)
		if (c.m_pTarget == &target)
			return const_cast<oC2dGraphConnector*>(&c);
	return nullptr;
}

oI2dGraphPlug* oC2dGraph::FindSourceOfPlug(oI2dGraphPlug const& target) const
{
	oC2dGraphConnector const* c = FindSourceConnectorOfPlug(target);
	return c ? c->m_pSource : nullptr;
}

bool oC2dGraph::IsPlugConnected(oI2dGraphPlug const& plug) const
{
	for (oC2dGraphConnector const& c : m_voConnectors)
		if (c.m_pSource == &plug || c.m_pTarget == &plug)
			return true;
	return false;
}

bool oC2dGraph::RemoveConnector(oC2dGraphConnector const& connector)
{
	oC2dGraphConnector const* const begin = m_voConnectors.GetData();
	// The argument is recognised by its address, not by its ends: an equal connector held
	// elsewhere is refused. The address also gives the index.
	if (m_voConnectors.IsEmpty() || &connector < begin || &connector >= begin + m_voConnectors.GetLength())
		return false;
	unsigned const index = unsigned(&connector - begin);
	// Shifts the rest down instead of moving the last one into the gap, because the earliest
	// connector of an input wins. The argument's own slot is overwritten on the way, so the caller
	// must not use the reference afterwards.
	for (unsigned i = index; i + 1 < m_voConnectors.GetLength(); ++i)
		m_voConnectors[i] = m_voConnectors[i + 1];
	m_voConnectors.SetLength(m_voConnectors.GetLength() - 1);
	return true;
}

void oC2dGraph::RemoveNode(oI2dGraphNode& node)
{
	// Reads the plug's owner, so the connector pass has to finish before the node and its plugs
	// are destroyed.
	auto touches = [&node](oI2dGraphPlug const* plug) { return plug && plug->GetOwner() == &node; };
	unsigned kept = 0;
	for (unsigned i = 0; i < m_voConnectors.GetLength(); ++i)
	{
		oC2dGraphConnector const& c = m_voConnectors[i];
		if (touches(c.m_pSource) || touches(c.m_pTarget))
			continue;
		// Packs the survivors towards the front: if only the second of four connectors touches the
		// node, the third moves to slot 1, the fourth to slot 2, and the length becomes 3.
		if (kept != i)
			m_voConnectors[kept] = c;
		++kept;
	}
	m_voConnectors.SetLength(kept);
	if (m_vpNodes.FindAndRemove(&node))
		_DestroyGraphObject(&node);
}

void oC2dGraph::ClearNodes()
{
	for (oI2dGraphNode* node : m_vpNodes)
		_DestroyGraphObject(node);
	m_vpNodes.Clear();
	// By now the connectors may name destroyed plugs, so they are dropped without looking at their
	// ends. The graph's own plugs and its added-node count stay.
	m_voConnectors.Clear();
}

void oC2dGraph::UnrefAllNodesAndClearConnectors()
{
	// The new owner must already hold the node pointers, as this list gives them up without
	// destroying anything.
	m_vpNodes.Clear();
	m_voConnectors.Clear();
}

void oC2dGraph::AutoComputePosAndSize()
{
	bool any = false;
	oCVec2 low(0.f, 0.f), high(0.f, 0.f);
	for (oI2dGraphNode const* node : m_vpNodes)
	{
		if (!node)
			continue;
		oCVec2 const& p = node->GetPosition();
		oCVec2 const end(p.m_fX + node->GetSize().m_fX, p.m_fY + node->GetSize().m_fY);
		// The first node sets the box. Starting from (0, 0) instead would stretch it to the origin
		// for nodes placed far away.
		if (!any)
		{
			low = p;
			high = end;
			any = true;
			continue;
		}
		low.Set(p.m_fX < low.m_fX ? p.m_fX : low.m_fX, p.m_fY < low.m_fY ? p.m_fY : low.m_fY);
		high.Set(end.m_fX > high.m_fX ? end.m_fX : high.m_fX, end.m_fY > high.m_fY ? end.m_fY : high.m_fY);
	}
	if (!any)
	{
		SetPosition(oCVec2(100.f, 100.f));
		SetSize(oCVec2(250.f, 150.f));
		return;
	}
	// The size grows by 100 because the margin of 50 applies on both sides. A single node at (300,
	// 200) of size 160 x 100 gives position (250, 150) and size (260, 200).
	SetPosition(oCVec2(low.m_fX - 50.f, low.m_fY - 50.f));
	SetSize(oCVec2(high.m_fX - low.m_fX + 100.f, high.m_fY - low.m_fY + 100.f));
}

oREGISTER_CLASS(oC2dGraph)
