#pragma once
// The text that a shader node graph generates, and the names it hands out.
//
// Every shader node becomes one function whose parameters are its plugs; a
// graph becomes one function that declares a variable per output of the
// nodes it needs, calls them in dependency order and assigns its own
// outputs. The text is HLSL-flavoured ("float4", "sampler2D"); texture
// parameters go through O_PARAM_TEX_DECLARE and O_PARAM_TEX, which the
// shader template around the text defines.
//
//     oC2dGraphOutput out;
//     out.SetFormat(".gl.px");          // mode 2: float(x) conversions
//     graph.Generate(out);
//     if (!out.HasFailed()) Write(out.GetText());
//
// A node's identifier is "Node", the count of identifiers handed out once
// it has one (so the first is 1), and its display name without any
// character but ASCII letters and digits ("Tex Pixel" third gives
// Node3TexPixel). A nested output (made for a sub-generation) writes its own
// text but shares its root's identifiers, which are keyed by node identity:
// no node named by an output tree may be destroyed while the tree is used.
//
// Failure (a cycle among a graph's nodes, a code node whose stored plugs do
// not match its class) is recorded on the root: the root's text is emptied,
// later appends anywhere in the tree are dropped and GetError says why.
// Main thread only; editor and cooking code (nothing in play generates).

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Kernel/Strings/oString.h"

class oI2dGraphNode;
class oC2dGraph;

class oC2dGraphOutput
{
public:
	// How a value of another type is converted.
	static constexpr int32_t c_iModeNone = 0;        // written as it stands
	static constexpr int32_t c_iModeCast = 1;        // (T)(e)
	static constexpr int32_t c_iModeConstructor = 2; // T(e)

	// A root output: mode 0, every input listed, no format.
	oC2dGraphOutput() = default;
	// Mode and skip-unconnected copied from the parent; own text, the
	// parent's identifiers.
	explicit oC2dGraphOutput(oC2dGraphOutput* parent);
	// Destroys what the tree retained (root only).
	~oC2dGraphOutput();
	oC2dGraphOutput(oC2dGraphOutput const&) = delete;
	oC2dGraphOutput& operator=(oC2dGraphOutput const&) = delete;

	// ".hlsl.px" exactly selects mode 1, any other format mode 2.
	void SetFormat(oCTStr<char> const& format);
	oCTString<char> const& GetFormat() const { return m_sFormat; }
	int32_t GetMode() const { return m_iMode; }
	void SetMode(int32_t mode) { m_iMode = mode; }
	// When set, a graph's own function leaves out every input plug that no
	// connector of that graph touches.
	bool GetSkipUnconnected() const { return m_bSkipUnconnected; }
	void SetSkipUnconnected(bool skip) { m_bSkipUnconnected = skip; }

	oC2dGraphOutput* GetParent() const { return m_pParent; }
	oC2dGraphOutput& GetRoot();
	// The graph whose own function is being written, else null.
	oC2dGraph const* GetCurrentGraph() const { return m_pCurrentGraph; }
	void SetCurrentGraph(oC2dGraph const* graph) { m_pCurrentGraph = graph; }

	// Made once per node and output tree (see above).
	oCTString<char> const& GetUid(oI2dGraphNode const& node);

	void Append(oCTStr<char> const& text);
	void Append(char const* text) { Append(oCTStr<char>(text)); }
	oCTString<char> const& GetText() const { return m_sText; }
	oCTString<char>& GrabText() { return m_sText; }
	void ClearText() { m_sText.Clear(); }

	// The root keeps the node (a sub-graph made during the generation) until
	// it is destroyed: identifiers are keyed by node identity.
	void Retain(oI2dGraphNode& node);

	// Records the first failure on the root and empties the root's text and
	// this output's.
	void Fail(char const* format, ...) __attribute__((format(printf, 2, 3)));
	bool HasFailed() const;
	oCTString<char> const& GetError() const;

private:
	oC2dGraph const* m_pCurrentGraph = nullptr;
	int32_t m_iMode = c_iModeNone;
	bool m_bSkipUnconnected = false;
	oCTString<char> m_sFormat;
	oC2dGraphOutput* m_pParent = nullptr;
	oCTString<char> m_sText;
	// Held by the root only.
	std::unordered_map<oI2dGraphNode const*, oCTString<char>> m_mIdentifiers;
	std::vector<oI2dGraphNode*> m_vpRetained;
	bool m_bFailed = false;
	oCTString<char> m_sError;
};

// Replaces each "%s" of the template, in order, with the next name (a "%s"
// without a name left becomes empty); nothing else of the template is read.
void oAppendFilledTemplate(oCTString<char>& out, char const* pattern, oCTStr<char> const* names, unsigned count);
