#pragma once
// File nodes: shader nodes whose plugs and code come from the shader-graph
// library instead of their class. A file is named by an identifier (its
// name without folder and extension) and is either a node file (".shnode":
// "//" header lines declare the plugs, the other lines are the body of the
// node's function) or a shader block (".sb.ot", ".px.ot": a stored
// pixel-shader graph, embedded as a sub-graph).
//
// Node file:
//     // COMMENT 1 - x, per channel          (the node's header text)
//     // IN float4 inClr                     (direction, type, name; any case)
//     // OUT float4 outClr
//     {outClr} = 1 - {inClr};                (body: {plug} is that plug)
// Types: texture, cubeMapTexture, float, float2, float3, float4 (colour),
// bool, int, matrix4. Lines are cut at 1023 characters; header lines that are
// not understood are skipped.
//
// Library search, R the resource root: R/ShaderBlocks/<id>.sb.ot,
// R/../CommonResources/ShaderBlocks/<id>.sb.ot, then <id>.px.ot there,
// R/ShaderBlocks/<id>.px.ot, R/../CommonResources/ShaderNodes/<id>.shnode,
// else R/ShaderNodes/<id>.shnode. Identifiers come from graph files: one
// holding a separator, ".." or a drive or root prefix resolves to nothing.
//
// On load a stored file node reconciles its plugs with the current file:
// plugs the file added are appended unconnected, plugs it dropped keep
// their connections under the name "<name>_OBSOLETE_".

#include "Render/Shaders/o2dGraph.h"

class oCPixelShaderFxGraph;

class oCShaderGraph
{
public:
	// The file of the identifier; empty for an empty or unsafe identifier.
	static oCTString<char> GetResolvedFilePath(oCTStr<char> const& id);
	// Whether the path names a shader block (".px.ot" or ".sb.ot").
	static bool IsGraphFilePath(oCTStr<char> const& path);
};

class oIFile2dGraphNode : public oI2dShaderGraphNode
{
	oREFLECTED_VIRTUAL_CLASS(oIFile2dGraphNode, oI2dShaderGraphNode, 86439277)
	oREFLECTED_ABSTRACT
public:
	// Identifier and display name id; the plugs of the resolved file when id
	// is not empty.
	explicit oIFile2dGraphNode(oCTStr<char> const& id);
	~oIFile2dGraphNode() override;

	// A shader block loads its graph and writes that graph's node functions
	// (before any function of the enclosing graph); a node file does nothing.
	void PreGenerate(oC2dGraphOutput& output) const override;
	// The sub-graph's body, or the node file's code lines.
	void GenerateInner(oC2dGraphOutput& output) const override;
	// Forgets the sub-graph (the root output keeps it alive: it names its
	// nodes by identity).
	void PostGenerate(oC2dGraphOutput& output) const override;
	// The file (once) and, for a shader block, its nodes' dependencies.
	void BuildResourceDependencies(oCTVector<oCResourceRef>& out) const override;

	oCTString<char> Ui_GetFileId() const { return m_sFileId; }
	oCTString<char> const& GetFileId() const { return m_sFileId; }
	oCTString<char> const& GetResolvedPath() const { return m_sResolvedPath; }
	bool IsGraphFile() const { return m_bIsGraph; }

	void _ResolveFileIdToFileName();

protected:
	oCTString<char> m_sFileId;
	oCTString<char> m_sResolvedPath;
	bool m_bIsGraph = false;
	mutable oCPixelShaderFxGraph* m_pSubGraph = nullptr;
};

// The file node that graphs store: made with an empty identifier, saves it.
class oCFile2dGraphNode : public oIFile2dGraphNode
{
	oREFLECTED_VIRTUAL_CLASS(oCFile2dGraphNode, oIFile2dGraphNode, 86440971)
public:
	oCFile2dGraphNode() : oIFile2dGraphNode(oCTStr<char>()) {}

	// True without change for the current identifier; else every plug is
	// destroyed and the new file's plugs loaded (display name and
	// connectors untouched).
	bool SetNodeFileId(oCTStr<char> const& id);
	// The node part, then the identifier; a read resolves the path.
	bool Serialize(oISerializer& s) override;
	bool GetHasPostLoad() const override { return true; }
	// The reconciliation with the current file (above); a file that cannot be
	// read keeps the stored plugs.
	void OnPostLoad(oISerializerPostLoad& loader) override;
	// Light blue for a shader block, white for a node file.
	oCColor GetDrawColor() const override;
};
