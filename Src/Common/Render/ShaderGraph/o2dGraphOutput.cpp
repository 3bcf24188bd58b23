/*
 * Turns a shader node graph into shader text: one function per node, then one for the graph that
 * calls them. oC2dGraph::Generate drives the work in a fixed order: PreGenerate on the nodes,
 * their functions, PostGenerate, and last the graph's own function through
 * oI2dShaderGraphNode::Generate, which calls back into GenerateInner for the body. GenerateInner
 * orders the nodes from the connectors and writes variables, calls and output assignments.
 * Identifiers, retained nodes and the failure state live on the root output, so the members that
 * touch them first walk up the parent chain.
 */
#include "Render/ShaderGraph/o2dGraphOutput.h"

#include <cstdarg>
#include <string>
#include <unordered_set>
#include <vector>

#include "Kernel/Strings/oFormat.h"
#include "Render/Shaders/o2dGraph.h"

// --- the output ------------------------------------------------------------------

oC2dGraphOutput::oC2dGraphOutput(oC2dGraphOutput* parent) : m_pParent(parent)
{
	// The values are copied once, so a later change on the parent does not reach this output. The
	// format and the current graph are not inherited.
	if (parent)
	{
		m_iMode = parent->m_iMode;
		m_bSkipUnconnected = parent->m_bSkipUnconnected;
	}
}

oC2dGraphOutput::~oC2dGraphOutput()
{
	// On a nested output this list is empty, because Retain hands every node on to the root.
	for (oI2dGraphNode* node : m_vpRetained)
		oI2dGraphNode::_DestroyGraphObject(node);
}

void oC2dGraphOutput::Retain(oI2dGraphNode& node)
{
	// The root outlives the use of its identifiers, while a nested output may end earlier. A node
	// destroyed too soon could have its address reused, and the newcomer would then get the old
	// node's identifier.
	if (m_pParent)
		GetRoot().Retain(node);
	else
		m_vpRetained.push_back(&node);
}

void oC2dGraphOutput::SetFormat(oCTStr<char> const& format)
{
	// This overwrites a mode set earlier with SetMode, so a caller that wants a special mode has
	// to set it after the format.
	m_sFormat = format;
	m_iMode = format.Equals(oCTStrLiteral<char>(".hlsl.px")) ? c_iModeCast : c_iModeConstructor;
}

oC2dGraphOutput& oC2dGraphOutput::GetRoot()
{
	oC2dGraphOutput* at = this;
	while (at->m_pParent)
		at = at->m_pParent;
	return *at;
}

oCTString<char> const& oC2dGraphOutput::GetUid(oI2dGraphNode const& node)
{
	if (m_pParent)
		return GetRoot().GetUid(node);
	auto found = m_mIdentifiers.find(&node);
	if (found != m_mIdentifiers.end())
		return found->second;
	// The entry is made before the size is read, so the count includes this node. References into
	// an unordered_map survive later insertions, so callers may hold the returned string while
	// other nodes get theirs.
	oCTString<char>& uid = m_mIdentifiers[&node];
	uid.AddPrint("Node%u", unsigned(m_mIdentifiers.size()));
	oCTStr<char> const name = node.GetName();
	for (unsigned i = 0; i < name.GetLength(); ++i)
	{
		char const c = name[i];
		if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
			uid += c;
	}
	return uid;
}

void oC2dGraphOutput::Append(oCTStr<char> const& text)
{
	if (!HasFailed())
		m_sText += text;
}

void oC2dGraphOutput::Fail(char const* format, ...)
{
	oC2dGraphOutput& root = GetRoot();
	// Only the first failure leaves a message; later ones, often consequences of it, still empty
	// the texts.
	if (!root.m_bFailed)
	{
		va_list arguments;
		va_start(arguments, format);
		root.m_sError.AddPrintArgs(format, arguments);
		va_end(arguments);
		root.m_bFailed = true;
	}
	root.m_sText.Clear();
	m_sText.Clear();
}

bool oC2dGraphOutput::HasFailed() const
{
	return const_cast<oC2dGraphOutput*>(this)->GetRoot().m_bFailed;
}

oCTString<char> const& oC2dGraphOutput::GetError() const
{
	return const_cast<oC2dGraphOutput*>(this)->GetRoot().m_sError;
}

void oAppendFilledTemplate(oCTString<char>& out, char const* pattern, oCTStr<char> const* names, unsigned count)
{
	unsigned next = 0;
	for (char const* at = pattern; *at; ++at)
	{
		// Only the exact pair "%s" is read: "%d" is copied as it stands, and "%%s" is no escape
		// but gives "%" followed by the next name. With the single name a, the pattern "%s = %s;"
		// gives "a = ;".
		if (at[0] == '%' && at[1] == 's')
		{
			if (next < count)
				out += names[next];
			++next;
			++at;
			continue;
		}
		out += *at;
	}
}

// --- a node's function -----------------------------------------------------------------

namespace
{
	bool oIsTexture(oI2dGraphPlug const& plug) { return plug.GetTypeName().Equals("sampler2D"); }
} // namespace

void oI2dShaderGraphNode::Generate(oC2dGraphOutput& output) const
{
	// The head reads like "void Node3Tex(in float4 inClr, out float4 outClr)". The calls in
	// oC2dGraph::GenerateInner pass their arguments by position, so both must list inputs before
	// outputs and skip the same null plugs.
	oCTString<char> text("void ");
	text += output.GetUid(*this);
	text += '(';
	oC2dGraph const* graph = output.GetCurrentGraph();
	bool first = true;
	for (oI2dGraphPlug const* plug : m_vpPlugsIn)
	{
		// Inputs are left out only while a current graph is set, which oC2dGraph::Generate does
		// for its own function alone. The inner nodes keep their full parameter list, which their
		// calls rely on.
		if (!plug || (output.GetSkipUnconnected() && graph && !graph->IsPlugConnected(*plug)))
			continue;
		if (!first)
			text += ", ";
		first = false;
		if (oIsTexture(*plug))
			oStringBlindFormat(text, "O_PARAM_TEX_DECLARE({0})", plug->GetName());
		else
			oStringBlindFormat(text, "in {0} {1}", plug->GetTypeName(), plug->GetName());
	}
	for (oI2dGraphPlug const* plug : m_vpPlugsOut)
	{
		if (!plug)
			continue;
		if (!first)
			text += ", ";
		first = false;
		text += "out ";
		text += plug->GetTypeName();
		text += ' ';
		text += plug->GetName();
	}
	text += ")\n{\n";
	output.Append(text);
	GenerateInner(output);
	output.Append("}\n");
}

// --- a graph's functions and body ------------------------------------------------------

void oC2dGraph::Generate(oC2dGraphOutput& output) const
{
	// File nodes write the functions of their shader block here, and those must stand in the text
	// before the functions that use them.
	for (oI2dGraphNode const* node : m_vpNodes)
		if (node)
			node->PreGenerate(output);
	std::unordered_set<std::string> written;
	for (oI2dGraphNode const* node : m_vpNodes)
	{
		if (!node)
			continue;
		oCTString<char> const& uid = output.GetUid(*node);
		// A node listed twice has one identifier, and writing it again would define the same
		// function twice.
		if (!written.insert(std::string(uid.GetPtr(), uid.GetLength())).second)
			continue;
		node->Generate(output);
		output.Append("\n");
	}
	// This waits until every node is written, because file nodes drop in PostGenerate the
	// sub-graph that their GenerateInner reads.
	for (oI2dGraphNode const* node : m_vpNodes)
		if (node)
			node->PostGenerate(output);
	// Set only now, after the inner nodes, so that skipping unconnected inputs applies to the
	// graph's function and not to theirs.
	output.SetCurrentGraph(this);
	oI2dShaderGraphNode::Generate(output);
	output.SetCurrentGraph(nullptr);
}

namespace
{
	// The effective source of every target plug: the earliest connector wins.
	typedef std::unordered_map<oI2dGraphPlug const*, oI2dGraphPlug const*> oTSourceMap;

	oTSourceMap oBuildSourceMap(oCTVector<oC2dGraphConnector> const& connectors)
	{
		oTSourceMap sources;
		// emplace leaves an existing entry alone, which makes the first connector win. One with a
		// null source still claims its target, and the plug then counts as unconnected.
		for (oC2dGraphConnector const& c : connectors)
			if (c.m_pTarget)
				sources.emplace(c.m_pTarget, c.m_pSource);
		return sources;
	}

	oI2dGraphPlug const* oSourceOf(oTSourceMap const& sources, oI2dGraphPlug const* target)
	{
		auto found = sources.find(target);
		return found == sources.end() ? nullptr : found->second;
	}

	// The inner node that feeds the plug, or null (unconnected, fed by the
	// graph itself or by an orphan plug).
	oI2dGraphNode const* oInnerSourceNode(oTSourceMap const& sources, oI2dGraphPlug const* target, oC2dGraph const& graph)
	{
		// The map holds no null key, so a null target plug gives null here and the callers need
		// not test for it.
		oI2dGraphPlug const* source = oSourceOf(sources, target);
		oI2dGraphNode const* owner = source ? source->GetOwner() : nullptr;
		return owner == &graph ? nullptr : owner;
	}

	// Whether the nodes that feed the graph's outputs, followed through their
	// inputs, hold a cycle (the ordering passes would never settle).
	bool oHasCycle(oC2dGraph const& graph, oTSourceMap const& sources, std::vector<oI2dGraphNode const*> const& seeds)
	{
		enum
		{
			c_uVisiting = 1,
			c_uDone = 2
		};
		// A node not met yet reads as 0, since operator[] creates its entry with that value. The
		// map is shared by all seeds, so a node finished under one seed is not walked again under
		// another.
		std::unordered_map<oI2dGraphNode const*, unsigned> state;
		struct oSFrame
		{
			oI2dGraphNode const* m_pNode;
			unsigned m_uNextInput;
		};
		std::vector<oSFrame> stack;
		for (oI2dGraphNode const* seed : seeds)
		{
			if (state[seed] == c_uDone)
				continue;
			state[seed] = c_uVisiting;
			stack.push_back({seed, 0});
			while (!stack.empty())
			{
				// The push further down may move the stack's storage and leave this reference
				// dangling. The input index is therefore advanced before the push, and frame is
				// not used after it.
				oSFrame& frame = stack.back();
				oCTVector<oI2dGraphPlug*> const& inputs = frame.m_pNode->GetPlugsIn();
				if (frame.m_uNextInput >= inputs.GetLength())
				{
					state[frame.m_pNode] = c_uDone;
					stack.pop_back();
					continue;
				}
				oI2dGraphNode const* next = oInnerSourceNode(sources, inputs[frame.m_uNextInput++], graph);
				if (!next)
					continue;
				unsigned& at = state[next];
				// A node being visited is still on the stack, so meeting it again closes a loop.
				// With A fed by B and B fed by A, both are marked visiting and B's input then
				// finds A.
				if (at == c_uVisiting)
					return true;
				if (at == 0)
				{
					at = c_uVisiting;
					stack.push_back({next, 0});
				}
			}
		}
		return false;
	}

	int oIndexOf(std::vector<oI2dGraphNode const*> const& list, oI2dGraphNode const* node)
	{
		for (size_t i = 0; i < list.size(); ++i)
			if (list[i] == node)
				return int(i);
		return -1;
	}

	// "(T)(e)" in the cast mode, "T(e)" in the constructor mode (and, for
	// literals, in any mode but 0), else e as it stands.
	void oAppendConverted(oCTString<char>& out, int32_t mode, oCTStr<char> const& type, oCTStr<char> const& e, bool literal)
	{
		if (mode == oC2dGraphOutput::c_iModeCast)
			oStringBlindFormat(out, "({0})({1})", type, e);
		else if (mode == oC2dGraphOutput::c_iModeConstructor || (literal && mode != oC2dGraphOutput::c_iModeNone))
			oStringBlindFormat(out, "{0}({1})", type, e);
		else
			out += e;
	}

	// The source expression of a connected plug: the graph's own plug by its
	// name, an inner node's output as its variable.
	oCTString<char> oSourceExpression(oC2dGraphOutput& output, oI2dGraphPlug const& source, oC2dGraph const& graph)
	{
		// The uid_plug form, such as Node3TexPixel_outClr, has to match the variables
		// GenerateInner declares. The graph's own plugs are parameters of its function and go by
		// their bare name.
		oI2dGraphNode const* owner = source.GetOwner();
		if (!owner || owner == &graph)
			return source.GetName();
		oCTString<char> expression(output.GetUid(*owner));
		expression += '_';
		expression += source.GetName();
		return expression;
	}
} // namespace

bool oC2dGraph::HasCycle() const
{
	// Every node is a seed here, whereas GenerateInner starts from those that feed the outputs. A
	// cycle that no output depends on is reported here but does not stop the generation.
	std::vector<oI2dGraphNode const*> seeds;
	for (oI2dGraphNode const* node : m_vpNodes)
		if (node)
			seeds.push_back(node);
	return oHasCycle(*this, oBuildSourceMap(m_voConnectors), seeds);
}

void oC2dGraph::GenerateInner(oC2dGraphOutput& output) const
{
	oTSourceMap const sources = oBuildSourceMap(m_voConnectors);
	std::vector<oI2dGraphNode const*> list;
	for (oI2dGraphPlug const* plug : m_vpPlugsOut)
	{
		oI2dGraphNode const* node = oInnerSourceNode(sources, plug, *this);
		if (node && oIndexOf(list, node) < 0)
			list.push_back(node);
	}
	// This has to come before the ordering below, where nodes in a cycle would keep moving in
	// front of each other.
	if (oHasCycle(*this, sources, list))
	{
		output.Fail("graph '%s': its nodes feed each other in a cycle", m_sName.GetPtr());
		return;
	}
	// Dependencies move before their users: a node met as a source is put at
	// the front, or moved to the cursor when it stands after it.
	size_t const budget = 64 * (m_vpNodes.GetLength() + 1) * (m_vpNodes.GetLength() + 1) + 1024;
	// Counts node visits over all passes. With three entries in m_vpNodes the budget is 64 * 4 * 4
	// + 1024 = 2048.
	size_t steps = 0;
	// A node put at the front lies behind the cursor, so its own inputs are looked at only in
	// another pass. The passes end when one inserts nothing.
	for (bool added = true; added;)
	{
		added = false;
		for (int c = 0; c < int(list.size()); ++c)
		{
			if (++steps > budget)
			{
				output.Fail("graph '%s': its nodes cannot be ordered", m_sName.GetPtr());
				return;
			}
			oI2dGraphNode const* node = list[size_t(c)];
			for (oI2dGraphPlug const* plug : node->GetPlugsIn())
			{
				oI2dGraphNode const* source = oInnerSourceNode(sources, plug, *this);
				if (!source)
					continue;
				int const at = oIndexOf(list, source);
				if (at < 0)
				{
					// The insertion shifts the current node up by one, and advancing the cursor
					// keeps it there. If A reads B and C, [A] becomes [B, A] and then [C, B, A],
					// with the cursor going from 0 to 2.
					list.insert(list.begin(), source);
					++c;
					added = true;
				}
				else if (c >= 0 && at > c)
				{
					// The moved node is visited next; at -1 nothing moves.
					list.erase(list.begin() + at);
					// With [A, B] and A reading B, the list becomes [B, A] and the cursor drops to
					// -1, so the loop's increment lands on B, whose inputs are then checked before
					// A is seen again.
					list.insert(list.begin() + c, source);
					--c;
				}
			}
		}
	}

	int32_t const mode = output.GetMode();
	oCTString<char> body;
	for (oI2dGraphNode const* node : list)
	{
		oCTString<char> const uid(output.GetUid(*node));
		// The variables are declared ahead of the call because it fills them through its out
		// parameters.
		for (oI2dGraphPlug const* plug : node->GetPlugsOut())
			if (plug)
				body.AddPrint("%s %s_%s;\n", plug->GetTypeName().GetPtr(), uid.GetPtr(), plug->GetName().GetPtr());
		body += uid;
		body += '(';
		bool first = true;
		for (oI2dGraphPlug const* plug : node->GetPlugsIn())
		{
			if (!plug)
				continue;
			if (!first)
				body += ", ";
			first = false;
			oCTStr<char> const type = plug->GetTypeName();
			oI2dGraphPlug const* source = oSourceOf(sources, plug);
			if (source)
			{
				oCTString<char> const expression = oSourceExpression(output, *source, *this);
				// Tested before the type comparison, so that a texture is wrapped in the macro
				// even when both plugs have the same type.
				if (type.Equals("sampler2D"))
					oStringBlindFormat(body, "O_PARAM_TEX({0})", expression);
				else if (type.Equals(source->GetTypeName()))
					body += expression;
				else
					oAppendConverted(body, mode, type, expression, false);
				continue;
			}
			oAppendConverted(body, mode, type, plug->GetDefaultValueAsString(), true);
		}
		for (oI2dGraphPlug const* plug : node->GetPlugsOut())
		{
			if (!plug)
				continue;
			if (!first)
				body += ", ";
			first = false;
			body += uid;
			body += '_';
			body += plug->GetName();
		}
		body += ");\n\n";
	}
	for (oI2dGraphPlug const* plug : m_vpPlugsOut)
	{
		if (!plug)
			continue;
		char const* const name = plug->GetName().GetPtr();
		oI2dGraphPlug const* source = oSourceOf(sources, plug);
		if (!source)
		{
			// The default value is written without any conversion, whatever the mode.
			body.AddPrint("%s = %s;\n", name, plug->GetDefaultValueAsString().GetPtr());
			continue;
		}
		oCTString<char> const expression = oSourceExpression(output, *source, *this);
		// Unlike a node's inputs, a connected output is converted even when the types agree: mode
		// 1 gives "outClr = (float4)(Node1Tex_outClr);". A mode other than 0 and 1 takes the
		// constructor form.
		if (mode == oC2dGraphOutput::c_iModeNone)
			body.AddPrint("%s = %s;\n", name, expression.GetPtr());
		else if (mode == oC2dGraphOutput::c_iModeCast)
			body.AddPrint("%s = (%s)(%s);\n", name, plug->GetTypeName().GetPtr(), expression.GetPtr());
		else
			body.AddPrint("%s = %s(%s);\n", name, plug->GetTypeName().GetPtr(), expression.GetPtr());
	}
	output.Append(body);
}
