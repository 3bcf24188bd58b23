/*
 * Finds the library file behind an identifier, makes a node's plugs from it and writes the node's
 * code from the same file. Resolving sets m_sResolvedPath and m_bIsGraph together, and that flag
 * decides between the node-file and the shader-block path everywhere else. For a block,
 * PreGenerate loads the sub-graph, GenerateInner writes its body and PostGenerate lets go of it,
 * so they must run in that order. Loading plugs, generating and collecting dependencies can each
 * descend into further blocks and share one nesting counter per thread.
 */
#include "Render/ShaderGraph/oFile2dGraphNode.h"

#include <vector>

#include "Files/oFile.h"
#include "Kernel/Platform/oPath.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Render/ShaderGraph/o2dGraphOutput.h"
#include "Render/ShaderGraph/oShaderFxGraph.h"
#include "Resource/oArchive.h"
#include "Resource/oResourceRef.h"

namespace
{
	constexpr unsigned c_uFileIdPropertyId = 0x0C2D6101;
	constexpr unsigned c_uHeaderAttributeId = 0x0C2D6102;

	// Node files are short: a longer line is cut, a larger file refused.
	constexpr uint32_t c_uNodeFileLineLimit = 1024;
	// This is 1048576 bytes, and a file of exactly that size is still read.
	constexpr uint64_t c_uNodeFileMaxBytes = 1u << 20;
	// Shader blocks may hold file nodes of other blocks; a block that holds
	// itself, directly or not, stops at this depth instead of recursing.
	constexpr unsigned c_uMaxBlockNesting = 16;
	thread_local unsigned t_uBlockNesting = 0;

	struct oSBlockNesting
	{
		// The initializer runs before the constructor body, so it sees the depth without this
		// guard: 16 nested guards are allowed and the 17th is not. A refused guard still counts
		// itself and takes itself off again, which keeps the counter balanced on early returns.
		bool const m_bAllowed = t_uBlockNesting < c_uMaxBlockNesting;
		oSBlockNesting() { ++t_uBlockNesting; }
		~oSBlockNesting() { --t_uBlockNesting; }
	};

	// The file's lines without their line ends, each cut to the line limit
	// less one (the room of the original reader's terminator).
	bool oReadNodeFileLines(oCTStr<char> const& path, std::vector<oCTString<char>>& lines)
	{
		lines.clear();
		uint64_t size = 0;
		oCTString<char> text;
		// The size is checked before the content is read, so an oversized file is never loaded
		// into memory. On failure the list stays empty.
		if (path.IsEmpty() || !oFile::GetFileSize(path, size) || size > c_uNodeFileMaxBytes || !oGetTextFileContent(path, text))
			return false;
		uint32_t start = 0;
		uint32_t const n = text.GetLength();
		while (start < n)
		{
			uint32_t end = start;
			while (end < n && text[end] != '\n')
				++end;
			uint32_t length = end - start;
			// For "a\r\nb" the first line ends at index 2 and loses its "\r", leaving "a"; the
			// next starts at index 3. Blank lines are kept as empty strings, but a final line end
			// adds no extra line.
			if (length && text[start + length - 1] == '\r')
				--length;
			if (length > c_uNodeFileLineLimit - 1)
				length = c_uNodeFileLineLimit - 1;
			lines.emplace_back(text.GetPtr() + start, length);
			start = end + 1;
		}
		return true;
	}

	bool oIsHeaderLine(oCTStr<char> const& line) { return line.StartsWith(oCTStrLiteral<char>("//")); }

	// The plug of a type word of a node file (any case), or null.
	oI2dGraphPlug* oNewNodeFilePlug(oCTStr<char> const& type)
	{
		// A type word that matches none of these gives null, and LoadPlugsFromFile then leaves out
		// that declaration alone.
		auto is = [&type](char const* word) { return type.EqualsInsensitive(oCTStr<char>(word)); };
		if (is("texture"))
			return oNew<oCShaderGraphPlugTexture>();
		if (is("cubeMapTexture"))
			return oNew<oCShaderGraphPlugCubeMapTexture>();
		if (is("float"))
			return oNew<oC2dGraphPlugFloat>();
		if (is("float2"))
			return oNew<oC2dGraphPlugFloat2>();
		if (is("float3"))
			return oNew<oC2dGraphPlugFloat3>();
		if (is("float4"))
		{
			oC2dGraphPlugColor* plug = oNew<oC2dGraphPlugColor>();
			plug->m_tDefaultValue = oColors::White;
			return plug;
		}
		if (is("bool"))
			return oNew<oC2dGraphPlugBool>();
		if (is("int"))
			return oNew<oC2dGraphPlugInt>();
		if (is("matrix4"))
		{
			oC2dGraphPlugMatrix4* plug = oNew<oC2dGraphPlugMatrix4>();
			plug->m_tDefaultValue = oCMatrix4::Identity;
			return plug;
		}
		return nullptr;
	}

	// The first three blank-separated words after "//"; false with fewer.
	bool oSplitHeaderWords(oCTStr<char> const& line, oCTStr<char> (&words)[3])
	{
		// Starting right behind the slashes means "//IN float a" is read like "// IN float a".
		// Anything after the third word is ignored.
		uint32_t at = 2;
		uint32_t const n = line.GetLength();
		for (oCTStr<char>& word : words)
		{
			while (at < n && (line[at] == ' ' || line[at] == '\t'))
				++at;
			uint32_t const start = at;
			while (at < n && line[at] != ' ' && line[at] != '\t')
				++at;
			if (at == start)
				return false;
			word = oCTStr<char>(line.GetPtr() + start, at - start);
		}
		return true;
	}

	bool oIsSafeFileId(oCTStr<char> const& id)
	{
		// The identifier is pasted straight into paths by GetResolvedFilePath. ".." is refused
		// anywhere, so a name like "a..b" does not resolve either.
		return !id.Contains('/') && !id.Contains('\\') && !id.Contains(':') && id.FindFirstIndex(oCTStrLiteral<char>("..")) == c_uStrNotFound;
	}

	// Moves every plug of from's list to the end of to's list of that direction.
	void oMovePlugs(oI2dGraphNode& from, oI2dGraphNode& to)
	{
		// The lists are copied because the originals are emptied before the plugs are handed on,
		// so that no plug is listed by two nodes at once.
		std::vector<oI2dGraphPlug*> inputs(from.m_vpPlugsIn.begin(), from.m_vpPlugsIn.end());
		std::vector<oI2dGraphPlug*> outputs(from.m_vpPlugsOut.begin(), from.m_vpPlugsOut.end());
		from.m_vpPlugsIn.Clear();
		from.m_vpPlugsOut.Clear();
		for (oI2dGraphPlug* plug : inputs)
			if (plug)
				to._AddPlugIn(*plug, oCTString<char>(plug->GetName()));
		for (oI2dGraphPlug* plug : outputs)
			if (plug)
				to._AddPlugOut(*plug, oCTString<char>(plug->GetName()));
	}
} // namespace

// --- the library --------------------------------------------------------------------------

bool oCShaderGraph::IsGraphFilePath(oCTStr<char> const& path)
{
	// An empty path gives false, so an unresolved identifier is treated as a node file.
	return path.EndsWith(oCTStrLiteral<char>(".px.ot")) || path.EndsWith(oCTStrLiteral<char>(".sb.ot"));
}

oCTString<char> oCShaderGraph::GetResolvedFilePath(oCTStr<char> const& id)
{
	if (id.IsEmpty() || !oIsSafeFileId(id))
		return oCTString<char>();
	oCTString<char> const& root = g_oArchiveManager.GetRootDirectory();
	struct oSCandidate
	{
		char const* m_szFolder;
		char const* m_szExtension;
		bool m_bSimplify;
	} const candidates[] = {
		{"ShaderBlocks/", ".sb.ot", false},
		{"../CommonResources/ShaderBlocks/", ".sb.ot", true},
		{"../CommonResources/ShaderBlocks/", ".px.ot", true},
		{"ShaderBlocks/", ".px.ot", false},
		{"../CommonResources/ShaderNodes/", ".shnode", true},
	};
	// The order of the table is the precedence when several folders hold the same identifier: for
	// "Glow", ShaderBlocks/Glow.sb.ot under the root hides a Glow.px.ot beside it.
	for (oSCandidate const& c : candidates)
	{
		oCTString<char> path(root);
		path += c.m_szFolder;
		path += id;
		path += c.m_szExtension;
		if (c.m_bSimplify)
			oFilePath::SimplifyPath(path, true);
		if (oFile::GetFileExists(path))
			return path;
	}
	// This last candidate is returned without a check that it exists, so a path that is not empty
	// does not prove there is a file.
	oCTString<char> path(root);
	path += "ShaderNodes/";
	path += id;
	path += ".shnode";
	return path;
}

// --- node files ---------------------------------------------------------------------------

bool oI2dGraphNode::LoadPlugsFromFile(oCTStr<char> const& path)
{
	// The old plugs go before anything is read, so a failed load leaves the node without them. A
	// caller that wants to keep them loads into another node first, as OnPostLoad does.
	RemoveAllPlugs();
	if (oCShaderGraph::IsGraphFilePath(path))
	{
		// The graph being loaded may hold file nodes that come back to this method for their own
		// blocks, hence the guard around the load.
		oSBlockNesting const nesting;
		if (!nesting.m_bAllowed)
			return false;
		oCPixelShaderFxGraph graph;
		if (!graph.LoadFromFile(path))
			return false;
		graph.ClearNodes();
		// The graph is local and ends with this block, so the plugs have to change owner before
		// the return.
		oMovePlugs(graph, *this);
		return true;
	}
	std::vector<oCTString<char>> lines;
	if (!oReadNodeFileLines(path, lines))
		return false;
	for (oCTString<char> const& line : lines)
	{
		// The declarations end at the first line that does not start with "//", even a blank one.
		// An "// IN" line further down declares nothing, though GenerateFromFile still keeps it
		// out of the body.
		if (!oIsHeaderLine(line))
			break;
		// The word is matched in capitals and anywhere in the line, ahead of the direction test,
		// so a declaration containing it becomes header text. With several such lines the last one
		// stays.
		if (line.FindFirstIndex(oCTStrLiteral<char>("COMMENT")) != c_uStrNotFound)
		{
			m_sHeader = line;
			m_sHeader.RemoveAny(oCTStrLiteral<char>("// COMMENT "));
			continue;
		}
		oCTStr<char> words[3];
		if (!oSplitHeaderWords(line, words))
			continue;
		bool const in = words[0].EqualsInsensitive(oCTStrLiteral<char>("IN"));
		if (!in && !words[0].EqualsInsensitive(oCTStrLiteral<char>("OUT")))
			continue;
		oI2dGraphPlug* plug = oNewNodeFilePlug(words[1]);
		if (!plug)
			continue;
		oCTString<char> const name(words[2]);
		if (in)
			_AddPlugIn(*plug, name);
		else
			_AddPlugOut(*plug, name);
	}
	return true;
}

void oI2dGraphNode::GenerateFromFile(oCTStr<char> const& path, oC2dGraphOutput& output) const
{
	// The file is read again for each generation, so the code follows the file on disk while the
	// plugs are those of the last load.
	std::vector<oCTString<char>> lines;
	oReadNodeFileLines(path, lines);
	oCTString<char> body;
	for (oCTString<char> const& line : lines)
	{
		if (line.IsEmpty() || oIsHeaderLine(line))
			continue;
		body += '\t';
		body += line;
		body += '\n';
	}
	// "{outClr} = 1 - {inClr};" becomes "outClr = 1 - inClr;", which works because the function's
	// parameters carry the plug names. Braces around anything else stay in the text.
	auto plain = [&body](oCTVector<oI2dGraphPlug*> const& plugs) {
		for (oI2dGraphPlug const* plug : plugs)
		{
			if (!plug)
				continue;
			oCTString<char> field("{");
			field += plug->GetName();
			field += '}';
			body.Replace(field, plug->GetName());
		}
	};
	plain(m_vpPlugsIn);
	plain(m_vpPlugsOut);
	output.Append(body);
}

// --- file nodes -----------------------------------------------------------------------------

void oIFile2dGraphNode::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_READ_ONLY_PROPERTY(meta, oIFile2dGraphNode, Ui_GetFileId, c_uFileIdPropertyId)
	->SetLabel("File Identifier");
	oREGISTER_ATTRIBUTE(meta, oIFile2dGraphNode, m_sHeader, c_uHeaderAttributeId)
	->SetLabel("Header");
}

oIFile2dGraphNode::oIFile2dGraphNode(oCTStr<char> const& id) : m_sFileId(id)
{
	SetName(id);
	_ResolveFileIdToFileName();
	// oCFile2dGraphNode starts with an empty identifier and gets its real one later, from
	// Serialize or SetNodeFileId.
	if (id.IsNotEmpty())
		LoadPlugsFromFile(m_sResolvedPath);
}

// The sub-graph, if any, belongs to the output that retained it.
oIFile2dGraphNode::~oIFile2dGraphNode() = default;

void oIFile2dGraphNode::_ResolveFileIdToFileName()
{
	// Both members derive from m_sFileId, so this has to run after each change of it and before
	// the file is used.
	m_sResolvedPath = oCShaderGraph::GetResolvedFilePath(m_sFileId);
	m_bIsGraph = oCShaderGraph::IsGraphFilePath(m_sResolvedPath);
}

void oIFile2dGraphNode::PreGenerate(oC2dGraphOutput& output) const
{
	if (!m_bIsGraph)
		return;
	oSBlockNesting const nesting;
	m_pSubGraph = oNew<oCPixelShaderFxGraph>();
	// Handed over before the nesting check, so the sub-graph has an owner on the failing path too.
	// It must outlive this node's use of it because the root keys identifiers by the addresses of
	// its nodes.
	output.Retain(*m_pSubGraph);
	if (!nesting.m_bAllowed)
	{
		output.Fail("shader block '%s' holds itself", m_sFileId.GetPtr());
		return;
	}
	m_pSubGraph->LoadFromFile(m_sResolvedPath);
	// Blocks nested in this one load and write their functions here, under the same guard, before
	// the functions of this block's nodes follow.
	for (oI2dGraphNode const* node : m_pSubGraph->GetNodes())
		if (node)
			node->PreGenerate(output);
	for (oI2dGraphNode const* node : m_pSubGraph->GetNodes())
		if (node)
			node->Generate(output);
	for (oI2dGraphNode const* node : m_pSubGraph->GetNodes())
		if (node)
			node->PostGenerate(output);
}

void oIFile2dGraphNode::GenerateInner(oC2dGraphOutput& output) const
{
	if (m_bIsGraph)
	{
		// The sub-graph's body goes inside this node's function. Its plug names fit that
		// function's parameters because LoadPlugsFromFile took this node's plugs from the same
		// block.
		if (m_pSubGraph)
			m_pSubGraph->GenerateInner(output);
		return;
	}
	GenerateFromFile(m_sResolvedPath, output);
}

void oIFile2dGraphNode::PostGenerate(oC2dGraphOutput&) const
{
	m_pSubGraph = nullptr;
}

void oIFile2dGraphNode::BuildResourceDependencies(oCTVector<oCResourceRef>& out) const
{
	uint64_t size = 0;
	if (m_sResolvedPath.IsEmpty() || !oFile::GetFileSize(m_sResolvedPath, size) || size == 0)
		return;
	oCTString<char> path(m_sResolvedPath);
	oFilePath::SimplifyPath(path, true);
	oCResourceRef ref;
	if (!ref.SetFromFilePath(path))
		return;
	// The test prevents a duplicate entry but does not stop the descent below; for a block that
	// holds itself, the nesting limit does that.
	if (!out.Find(ref))
		out.AddCopy(ref);
	if (!m_bIsGraph)
		return;
	oSBlockNesting const nesting;
	if (!nesting.m_bAllowed)
		return;
	oCTString<char> source;
	ref.GetSourceFilePath(source);
	oCPixelShaderFxGraph graph;
	if (graph.LoadFromFile(source))
		graph.BuildResourceDependencies(out);
	graph.ClearNodes();
}

oREGISTER_CLASS(oIFile2dGraphNode)

void oCFile2dGraphNode::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Graph File Node");
}

bool oCFile2dGraphNode::SetNodeFileId(oCTStr<char> const& id)
{
	// The current file is not read again in this case, so changes on disk are not picked up.
	if (id == oCTStr<char>(m_sFileId))
		return true;
	RemoveAllPlugs();
	m_sFileId = id;
	_ResolveFileIdToFileName();
	// On false the new identifier and path are already in place and the old plugs are gone.
	return LoadPlugsFromFile(m_sResolvedPath);
}

bool oCFile2dGraphNode::Serialize(oISerializer& s)
{
	if (!oIFile2dGraphNode::Serialize(s) || !s.Serialize(m_sFileId, "FileId"))
		return false;
	// The path and the graph flag are not stored, since they depend on which library files exist
	// at load time.
	if (!s.IsSaving())
		_ResolveFileIdToFileName();
	return true;
}

void oCFile2dGraphNode::OnPostLoad(oISerializerPostLoad&)
{
	if (m_sFileId.IsEmpty())
		return;
	// The file is loaded into a temporary node, because LoadPlugsFromFile clears the plugs of the
	// node it runs on and the stored ones carry the connections.
	oCFile2dGraphNode current;
	if (!current.LoadPlugsFromFile(m_sResolvedPath))
		return;
	auto reconcile = [this, &current](oCTVector<oI2dGraphPlug*> const& now, bool in) {
		oCTVector<oI2dGraphPlug*> const& mine = in ? m_vpPlugsIn : m_vpPlugsOut;
		// Taken before plugs are appended, so the second loop visits only the stored ones. With
		// inClr and inOld stored and inClr and inNew in the file, inNew is appended and inOld
		// becomes "inOld_OBSOLETE_".
		unsigned const stored = mine.GetLength();
		for (oI2dGraphPlug const* plug : now)
		{
			if (!plug || (in ? FindInPlugByName(plug->GetName()) : FindOutPlugByName(plug->GetName())))
				continue;
			// The temporary node keeps its own plugs, so a new object of the same class is made
			// for this node.
			oISerializable* made = plug->GetMetaClass() ? oISerializable::CreateObjectOfClass(*plug->GetMetaClass()) : nullptr;
			oI2dGraphPlug* added = dynamic_cast<oI2dGraphPlug*>(made);
			if (!added)
			{
				_DestroyGraphObject(made);
				continue;
			}
			oCTString<char> const name(plug->GetName());
			if (in)
				_AddPlugIn(*added, name);
			else
				_AddPlugOut(*added, name);
		}
		for (unsigned i = 0; i < stored; ++i)
		{
			oI2dGraphPlug* plug = mine[i];
			// A plug marked on an earlier load is passed over, otherwise the suffix would grow
			// with each load.
			if (!plug || plug->GetName().FindFirstIndex(oCTStrLiteral<char>("_OBSOLETE_")) != c_uStrNotFound)
				continue;
			bool const kept = in ? current.FindInPlugByName(plug->GetName()) != nullptr : current.FindOutPlugByName(plug->GetName()) != nullptr;
			if (!kept)
			{
				oCTString<char> name(plug->GetName());
				name += "_OBSOLETE_";
				plug->_SetName(name);
			}
		}
	};
	// The directions are compared separately, so a name that moved from input to output is marked
	// obsolete as an input and added as an output.
	reconcile(current.m_vpPlugsIn, true);
	reconcile(current.m_vpPlugsOut, false);
}

oCColor oCFile2dGraphNode::GetDrawColor() const
{
	return m_bIsGraph ? oCColor(0.9f, 0.9f, 1.f, 1.f) : oColors::White;
}

oREGISTER_CLASS(oCFile2dGraphNode)
