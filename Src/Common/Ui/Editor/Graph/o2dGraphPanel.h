#pragma once
// oC2dGraphPanel: the editor panel that shows and edits a node graph
// (oC2dGraph, a shader graph as a rule) under a pan and a zoom. It paints the
// graph's frame over a tiled grid, its note nodes, its links (shadowed
// Catmull-Rom curves ending in an arrow at the input they feed) and its nodes
// with their plugs, and edits it with the mouse: hovering plugs and nodes,
// click and rubber-band selection, moves and resizes snapped to a 16-pixel
// grid on release, links dragged from plug to plug, float and bool default
// values dragged with the right button, plug reordering with Page Up and
// Page Down, pan (middle button) and zoom (wheel) unless Alt is held.
// DeleteSelected, CopySelected and PasteFromClipboard are the host's
// commands. Every change is told to the host's listener, which may veto
// links and deletions; without one every question is answered yes.
//
//     oC2dGraphPanel* panel = oNew<oC2dGraphPanel>();
//     dock->AddChild(*panel);                  // fits itself to its parent
//     panel->SetListener(&editor);             // optional
//     panel->AttachCurrentGraph(graph);        // the host keeps the graph alive
//     ...
//     panel->SaveGraphToFile("Blur.sb.ot");    // the object "ShaderGraph"
//     panel->DetachCurrentGraph();             // before the graph goes
//
// Coordinates: a panel point p (from its top-left corner) is the graph point
// (p - pan) / zoom; the zoom scales about the panel's origin. The mouse is
// handled only while the panel has the keyboard focus, which it takes when a
// button is pressed over it. Graph and listener belong to the host; the panel
// owns only its selection. Loads read into a new graph first, so a file that
// does not read (missing, truncated, foreign, or holding a cycle) leaves the
// attached graph as it was. Main thread only.

#include "Kernel/Containers/oVector.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oString.h"
#include "Math/Vectors/oVec.h"
#include "Resource/oLibrary.h"
#include "Ui/oUIWindow.h"

class oC2dGraph;
class oC2dGraphConnector;
class oC2dGraphPanel;
class oCTexture;
class oCUiDrawer;
class oCUIntRect;
class oI2dGraphNode;
class oI2dGraphPlug;
class oISerializer;

// The host's observer, in the toolkit's slot order; every operation has a
// default, so a host overrides what it needs. The Can... questions answer
// yes by default.
class oI2dGraphPanelListener
{
public:
	virtual ~oI2dGraphPanelListener() = default;
	// A link dragged from `from` is over `to`: may it connect? The listener
	// may name in `replaced` a connector of the graph that the new one
	// replaces (removed before the new one is added).
	virtual bool CanConnectPlugs(oI2dGraphPlug&, oI2dGraphPlug&, oC2dGraphConnector*&, oC2dGraphPanel&) { return true; }
	virtual void OnConnectorAdded(oC2dGraphConnector&) {}
	virtual void OnConnectorRemoved(oI2dGraphPlug&, oI2dGraphPlug&) {}
	virtual void _Reserved3() {}
	virtual bool CanDeletePlug(oI2dGraphPlug&) { return true; }
	virtual bool CanDeleteNode(oI2dGraphNode&) { return true; }
	virtual void OnNodeDoubleClicked(oI2dGraphNode&) {}
	virtual void OnNodesDeleted() {}
	// Null when no plug is under the mouse any more.
	virtual void OnHoveredPlugChanged(oI2dGraphPlug*) {}
	virtual void OnSelectedPlugChanged(oI2dGraphPlug*) {}
	virtual void OnNodeSelectionChanged() {}
	virtual void OnGraphAttached(oC2dGraph&) {}
	virtual void _Reserved12() {}
	virtual void OnPlugValueChanged(oI2dGraphPlug&) {}
	// After any change of the graph's structure or values.
	virtual void OnGraphModified() {}
	virtual void OnNodesMoved() {}
};

// The text transport of copy and paste. The default one is the system
// clipboard (oPlatform); hosts and tests may set their own.
class oIUIClipboard
{
public:
	virtual ~oIUIClipboard() = default;
	virtual bool SetText(oCTStr<char> const& text) = 0;
	// False (out unchanged) when the clipboard holds no text.
	virtual bool GetText(oCTString<char>& out) = 0;
	// The system clipboard.
	static oIUIClipboard& GrabSystem();
};

class oC2dGraphPanel : public oCUILayoutWindow
{
	oREFLECTED_VIRTUAL_CLASS(oC2dGraphPanel, oCUILayoutWindow, 113923793)
public:
	// Interaction constants, graph units unless said otherwise.
	static constexpr float c_fHitMargin = 5.f;           // a node's rectangle grows by this for the mouse
	static constexpr float c_fPlugHitDistance = 5.f;     // on both axes
	static constexpr float c_fZoomIn = 1.25f;            // per wheel-up update
	static constexpr float c_fZoomOut = 0.8f;            // per wheel-down update
	static constexpr float c_fFloatDragX = 1.f / 500.f;  // value per pixel to the right
	static constexpr float c_fFloatDragY = 1.f / 1000.f; // value per pixel down
	static constexpr float c_fPasteOffset = 16.f;
	static constexpr oCTStrLiteral<char> c_sSavedObjectName{"ShaderGraph"};
	static constexpr oCTStrLiteral<char> c_sObsoleteMark{"_OBSOLETE_"};

	oC2dGraphPanel();
	~oC2dGraphPanel() override;

	// --- graph and host -------------------------------------------------------------------
	// Nothing when it is attached already. Otherwise the listener hears
	// OnGraphAttached then OnGraphModified, the graph recomputes its frame and
	// becomes the only selected node.
	void AttachCurrentGraph(oC2dGraph& graph);
	// Forgets the graph and everything the panel held of it.
	void DetachCurrentGraph();
	oC2dGraph* GetCurrentGraph() const { return m_pGraph; }
	void SetListener(oI2dGraphPanelListener* listener) { m_pListener = listener; }
	oI2dGraphPanelListener* GetListener() const { return m_pListener; }
	// Null: the system clipboard.
	void SetClipboard(oIUIClipboard* clipboard) { m_pClipboard = clipboard; }
	void AutoComputePosAndSize();

	// --- selection --------------------------------------------------------------------------
	// Nothing when the node is already the only selected one; otherwise it
	// becomes so and the listener hears OnNodeSelectionChanged.
	void SetSelectedNode(oI2dGraphNode& node);
	// Empties the node selection (OnNodeSelectionChanged when it held any)
	// and unselects the plug (OnSelectedPlugChanged(null) when one was).
	void ClearSelection();
	oCTVector<oI2dGraphNode*> const& GetSelectedNodes() const { return m_vpSelected; }
	bool IsNodeSelected(oI2dGraphNode const& node) const;
	oI2dGraphPlug* GetSelectedPlug() const { return m_pSelectedPlug; }
	oI2dGraphPlug* GetHoveredPlug() const { return m_pHoveredPlug; }
	oI2dGraphNode* GetHoveredNode() const { return m_pHoveredNode; }
	bool IsLinkAllowed() const { return m_bLinkAllowed; }
	bool IsRubberBandActive() const { return m_bRubberBand; }

	// --- files --------------------------------------------------------------------------------
	// The attached graph in the text object format as "ShaderGraph". False
	// (with an error) without a graph or when the file cannot be written.
	bool SaveGraphToFile(char const* path);
	// Reads the file into a new graph of the attached graph's class; only a
	// read that succeeds and holds no cycle replaces the attached graph's
	// content (selection cleared, listener told OnGraphModified). False with
	// an error otherwise, the graph unchanged.
	bool LoadGraphFromFile(char const* path);
	// The view (pan, then zoom), kept by the host with its document.
	bool SerializeEditorStatus(oISerializer& s);

	// --- view -----------------------------------------------------------------------------------
	float GetZoom() const { return m_fZoom; }
	// Kept above 0: a zoom that is not a positive number changes nothing.
	void SetZoom(float zoom);
	oCVec2 const& GetPan() const { return m_v2Pan; }
	void SetPan(oCVec2 const& pan) { m_v2Pan = pan; }
	oCColor m_oGraphTint = oColors::White;
	// The graph point under a panel point.
	oCVec2 GetScreenToLocalPos(oCVec2 const& panelPoint) const;
	// A rubber band runs and holds the node's whole rectangle (graph units).
	bool IsNodeInSelectingRect(oI2dGraphNode const& node) const;
	// The plug's square (its position less half its size), in integers.
	static void ComputePlugRect(oI2dGraphPlug const& plug, oCUIntRect& out);
	// Grid snapping of one coordinate: truncated; 0 below 9 in size, else
	// the nearest multiple of 16, halves away from zero.
	static float SnapToGrid(float value);

	// --- editing commands -------------------------------------------------------------------
	// Nodes (without a plug selected): each selected node but the graph, as
	// the listener agrees, with its connectors; then OnNodesDeleted and
	// OnGraphModified, and the selection is cleared. A selected input (or
	// output of the graph itself) that is fed loses its connector; an
	// unconnected plug is destroyed as the listener agrees; a feeding output
	// stays.
	void DeleteSelected();
	// The selected nodes with the connectors between them, as text on the
	// clipboard.
	void CopySelected();
	// A copied graph's nodes and inner connectors added 16, 16 further, the
	// last one selected. Any other text is refused with a message, before an
	// object of it is made.
	void PasteFromClipboard();

	// --- toolkit ------------------------------------------------------------------------------
	void GraphPanel_OnPaint(oCUIPaintEvent& event);
	void GraphPanel_OnMouseEvent(oCUIEvent& event);
	// Fits the panel to its new parent.
	void OnParentChanged() override;

	// --- drawing pieces (drawer in graph units) --------------------------------------------
	void DrawNodeHilight(oCUiDrawer& drawer, oI2dGraphNode& node, oCColor const& colour);
	void _DrawGraph(oCUiDrawer& drawer);
	void _DrawNode(oI2dGraphNode& node, oCTexture* texture, oCUiDrawer& drawer, oCColor const& colour);
	void _DrawPlug(oI2dGraphPlug& plug, oCUiDrawer& drawer, oCColor const& colour);
	void _DrawPlugLine(oCUiDrawer& drawer, oC2dGraphConnector const& connector, oCColor const& colour, bool highlighted, bool shadow);
	void _DrawPlugLine(oCUiDrawer& drawer, oI2dGraphPlug const& from, oI2dGraphPlug const& to, oCColor const& colour, bool highlighted,
		bool shadow);
	void _DrawPlugLine(oCUiDrawer& drawer, oCVec2 const& from, oCVec2 const& fromTangent, oCVec2 const& to, oCVec2 const& toTangent,
		oCColor const& colour, bool highlighted, bool shadow);

private:
	void _HoverAt(oCVec2 const& g);
	void _ApplyNodeSelectionRule(bool shift);
	void _SetSelectedPlug(oI2dGraphPlug* plug);
	void _ConnectSelectedToHovered(oC2dGraphConnector* replaced);
	void _MoveSelectedNodes(oCUIEvent const& event, oCVec2 const& d);
	void _DragValue(oCVec2 const& d, bool shift);
	void _GraphModified();
	void _SelectionChanged();
	void _RequestTextures();
	oIUIClipboard& _Clipboard() const;

	oC2dGraph* m_pGraph = nullptr;
	oI2dGraphPanelListener* m_pListener = nullptr;
	oCTVector<oI2dGraphNode*> m_vpSelected;
	oI2dGraphPlug* m_pSelectedPlug = nullptr;
	oCVec2 m_v2LastPos{0.f, 0.f}; // panel units less the pan
	bool m_bLinkAllowed = false;
	oI2dGraphPlug* m_pHoveredPlug = nullptr;
	oI2dGraphNode* m_pHoveredNode = nullptr;
	oI2dGraphNode* m_pPressedNode = nullptr;
	bool m_bLeftDown = false;
	float m_fZoom = 1.f;
	oCVec2 m_v2Pan{0.f, 0.f};
	bool m_bRubberBand = false;
	oCVec2 m_v2RubberStart{0.f, 0.f}; // panel units less the pan
	oIUIClipboard* m_pClipboard = nullptr;
	oCTResourcePtr<oCTexture> m_pGridTexture;
	oCTResourcePtr<oCTexture> m_pNodeTexture;
	bool m_bTexturesRequested = false;
};
