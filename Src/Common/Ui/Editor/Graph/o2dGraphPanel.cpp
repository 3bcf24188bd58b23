/*
 * Shows one node graph in a window and lets the mouse and a few keys edit it. With a graph
 * attached and the focus held, a mouse event is converted to panned pixels and graph units,
 * refreshes the hover, then drives linking, selection, moving and value drags in a fixed order.
 * Painting reads the state this leaves: pan, zoom, hovered and selected items, last pointer
 * position. An optional listener is asked before a link is made or a node or plug is deleted, and
 * is told about changes. Saving, loading, copying and pasting go through the serialization layer.
 */
#include "Ui/Editor/Graph/o2dGraphPanel.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Files/oFile.h"
#include "Files/oStream.h"
#include "Input/oInputModule.h"
#include "Kernel/Platform/oPlatform.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oLine3d.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oTexture.h"
#include "Render/Shaders/o2dGraph.h"
#include "Serialization/oTextSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUILayouter.h"

void oC2dGraphPanel::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oC2dGraphPanel)

namespace
{
	constexpr oCColor c_oGpLinkShadow{0.f, 0.f, 0.f, 0.25f};
	constexpr oCColor c_oGpNoteFill{0.8f, 0.8f, 1.f, 0.1f};
	constexpr oCTStrLiteral<char> c_sGpGridPath{"Icon/Grid64.png"};
	constexpr oCTStrLiteral<char> c_sGpNodePath{"Icon/node-split-bg.png"};
	constexpr oCTStrLiteral<char> c_sGpEditorArchive{"Editor"};
	constexpr oCTStrLiteral<char> c_sGpMessageTitle{"Message"};
	constexpr unsigned c_uGpLinkPoints = 10;
	constexpr float c_fGpArrowHead = 5.f;
	// Height of the strip above a note's rectangle that holds its name, in graph units.
	constexpr float c_fGpNoteBand = 16.f;

	// Without an input module each key counts as released. The mouse wheel is read through here
	// too, as the keys MouseWheelUp and MouseWheelDown.
	bool oGpKeyHeld(oSInputKey::EType key)
	{
		oCInputModule const* const input = oCInputModule::GetSingleton();
		return input != nullptr && input->GetKeyState(key).IsPressed();
	}
	// Struck this update and not eaten by another action.
	bool oGpKeyStruck(oSInputKey::EType key)
	{
		oCInputModule const* const input = oCInputModule::GetSingleton();
		return input != nullptr && input->GetKeyState(key).GetEvent(oSInputKeyEventKind::JustStroke);
	}

	oCColor oGpWithAlpha(oCColor colour, float alpha)
	{
		colour.m_fA = alpha;
		return colour;
	}

	// The borders count as inside, and grow widens the rectangle on all four sides: with at 10,
	// size 20 and grow 2, an x from 8 to 32 is a hit.
	bool oGpPointInRect(oCVec2 const& p, oCVec2 const& at, oCVec2 const& size, float grow)
	{
		return p.m_fX >= at.m_fX - grow && p.m_fX <= at.m_fX + size.m_fX + grow && p.m_fY >= at.m_fY - grow &&
			   p.m_fY <= at.m_fY + size.m_fY + grow;
	}

	bool oGpIsNote(oI2dGraphNode const& node) { return dynamic_cast<oCNoteGraphNode const*>(&node) != nullptr; }

	class oCGpSystemClipboard : public oIUIClipboard
	{
	public:
		bool SetText(oCTStr<char> const& text) override { return oPlatform::SetClipboardText(text); }
		bool GetText(oCTString<char>& out) override { return oPlatform::GetClipboardText(out); }
	};

	// --- the root class of copied text --------------------------------------------------------

	// A whole number at the start of s; false when there is none.
	bool oGpReadNumber(char const*& s, unsigned long& out)
	{
		char* end = nullptr;
		// The digit test comes first because strtoul would also accept leading blanks and a sign,
		// and returns 0 for a text without digits. On false neither s nor out has changed.
		if (*s < '0' || *s > '9')
			return false;
		out = std::strtoul(s, &end, 10);
		s = end;
		return true;
	}
	// Moves s past prefix on a full match and otherwise leaves it, so that a caller can try
	// another prefix at the same spot. The terminating zero of s differs from every prefix
	// character, which ends the loop before it runs off the text.
	bool oGpSkip(char const*& s, char const* prefix)
	{
		char const* at = s;
		for (; *prefix != 0; ++prefix, ++at)
			if (*at != *prefix)
				return false;
		s = at;
		return true;
	}

	// The class id of the first object of an object list as the clipboard
	// copies write it, read from the text's class table and object list,
	// before any object of it is made. False when the text is not such a list.
	bool oGpPeekListedClassId(oCTStr<char> const& text, unsigned& classId)
	{
		// Two tables and a root are gathered line by line: class index to class id, object number
		// to class index, and the number of the list's first object. For example *Class2=Name[57],
		// *SingleObject4=C2 and, inside the list, Vector[0]=&4 lead from object 4 to class 2 to
		// the id 57.
		std::vector<unsigned long> classIds;
		std::vector<unsigned long> objectClasses;
		// Marks a table slot that no line has filled and a root not found yet. Being the largest
		// unsigned long, it also fails the size comparisons after the loop, so a missing root or a
		// gap in objectClasses is caught there.
		constexpr unsigned long c_uNone = ~0ul;
		// The indices come from the text and decide the size of the vectors. They are capped
		// before a resize, otherwise one line with a huge number could ask for an enormous
		// allocation.
		constexpr unsigned long c_uMaxEntries = 1u << 20;
		bool header = false, inList = false;
		unsigned long root = c_uNone;
		char const* const begin = text.GetPtr();
		char const* const end = begin + text.GetLength();
		// Reading ends at the first root, so the class and object lines must stand before the list
		// entry that refers to them.
		for (char const* line = begin; line < end && root == c_uNone;)
		{
			char const* eol = line;
			while (eol < end && *eol != '\n')
				++eol;
			// The copy gives the line its own terminating zero, which oGpSkip and strtoul need to
			// stop at the line's end.
			std::string const copy(line, size_t(eol - line));
			line = eol + 1;
			char const* s = copy.c_str();
			while (*s == '\t' || *s == ' ')
				++s;
			unsigned long index = 0, value = 0;
			if (oGpSkip(s, "//V"))
				header = true;
			else if (oGpSkip(s, "*Class") && oGpReadNumber(s, index) && oGpSkip(s, "="))
			{
				// The class name is skipped and the id is the number right after the bracket. The
				// ++s below is reached only when *s is that bracket, because the tests to its left
				// return first.
				while (*s != 0 && *s != '[')
					++s;
				if (*s != '[' || index >= c_uMaxEntries || !oGpReadNumber(++s, value))
					return false;
				if (classIds.size() <= index)
					classIds.resize(index + 1, c_uNone);
				classIds[index] = value;
			}
			else if (oGpSkip(s, "*SingleObject") && oGpReadNumber(s, index) && oGpSkip(s, "=C"))
			{
				if (index >= c_uMaxEntries || !oGpReadNumber(s, value))
					return false;
				if (objectClasses.size() <= index)
					objectClasses.resize(index + 1, c_uNone);
				objectClasses[index] = value;
			}
			else if (oGpSkip(s, "Object Vector=C"))
				inList = true;
			else if (inList && oGpSkip(s, "Vector[0]=&") && oGpReadNumber(s, value))
				root = value;
		}
		// The order of the tests matters: each index is compared with its table's size before it
		// is used. A class slot that was passed over by a resize still holds c_uNone and is
		// refused last.
		if (!header || root >= objectClasses.size() || objectClasses[root] >= classIds.size() || classIds[objectClasses[root]] == c_uNone)
			return false;
		classId = unsigned(classIds[objectClasses[root]]);
		return true;
	}
} // namespace

oIUIClipboard& oIUIClipboard::GrabSystem()
{
	// Built at the first call and kept until static destruction, so the returned reference can be
	// held by the caller.
	static oCGpSystemClipboard s_oSystem;
	return s_oSystem;
}

// --- construction --------------------------------------------------------------------------------

oC2dGraphPanel::oC2dGraphPanel() : oCUILayoutWindow(*oIUILayouter::Null)
{
	m_oPaintHandler = oTPaintHandler(this, &oC2dGraphPanel::GraphPanel_OnPaint);
	m_oMouseHandler = oTEventHandler(this, &oC2dGraphPanel::GraphPanel_OnMouseEvent);
	// Automatic sizing is off; the size comes from FitToParent once there is a parent.
	SetAutoWidth(false);
	SetAutoHeight(false);
	SetClip(true);
	// The mouse handler ignores events while the panel lacks the focus, and takes the focus on a
	// press only when this flag is set. With the flag off, other code has to give the panel the
	// focus.
	SetFocusOnClick(true);
}

oC2dGraphPanel::~oC2dGraphPanel() = default;

oIUIClipboard& oC2dGraphPanel::_Clipboard() const
{
	return m_pClipboard != nullptr ? *m_pClipboard : oIUIClipboard::GrabSystem();
}

void oC2dGraphPanel::OnParentChanged()
{
	oCUILayoutWindow::OnParentChanged();
	// A null parent means the panel was taken out of its window, and then there is nothing to fit
	// to.
	if (GetParent() != nullptr)
		FitToParent(true, 0);
}

// --- graph and selection -------------------------------------------------------------------------

void oC2dGraphPanel::AttachCurrentGraph(oC2dGraph& graph)
{
	// Attaching the same graph again keeps the selection and calls no listener.
	if (m_pGraph == &graph)
		return;
	// This also sets m_pGraph to null, so it has to come before the new graph is stored.
	DetachCurrentGraph();
	m_pGraph = &graph;
	if (m_pListener != nullptr)
	{
		m_pListener->OnGraphAttached(graph);
		m_pListener->OnGraphModified();
	}
	graph.AutoComputePosAndSize();
	// The graph is itself a node and becomes the first selection. The listener thus hears of the
	// selection after it has heard of the graph.
	SetSelectedNode(graph);
}

// Forgets the pointers into the graph, which would dangle if the graph were destroyed after it is
// no longer shown. The graph itself is neither changed nor destroyed here, and the listener is not
// called.
void oC2dGraphPanel::DetachCurrentGraph()
{
	m_pGraph = nullptr;
	m_vpSelected.Clear();
	m_pSelectedPlug = nullptr;
	m_pHoveredPlug = nullptr;
	m_pHoveredNode = nullptr;
	m_pPressedNode = nullptr;
	m_bRubberBand = false;
	m_bLinkAllowed = false;
}

void oC2dGraphPanel::AutoComputePosAndSize()
{
	if (m_pGraph != nullptr)
		m_pGraph->AutoComputePosAndSize();
}

bool oC2dGraphPanel::IsNodeSelected(oI2dGraphNode const& node) const
{
	// The const_cast only matches the element type of the vector; the node is not changed.
	return m_vpSelected.Find(const_cast<oI2dGraphNode*>(&node));
}

void oC2dGraphPanel::_SelectionChanged()
{
	if (m_pListener != nullptr)
		m_pListener->OnNodeSelectionChanged();
}

void oC2dGraphPanel::_GraphModified()
{
	if (m_pListener != nullptr)
		m_pListener->OnGraphModified();
}

// Makes node the sole selected node. If it already is, nothing happens and the listener is not
// called again.
void oC2dGraphPanel::SetSelectedNode(oI2dGraphNode& node)
{
	if (m_vpSelected.GetLength() == 1 && m_vpSelected[0] == &node)
		return;
	m_vpSelected.Clear();
	m_vpSelected.AddCopy(&node);
	_SelectionChanged();
}

// Nodes and plug are cleared separately, each with its own callback, and a part that is already
// empty stays silent. A second call in a row therefore reports nothing.
void oC2dGraphPanel::ClearSelection()
{
	if (!m_vpSelected.IsEmpty())
	{
		m_vpSelected.Clear();
		_SelectionChanged();
	}
	if (m_pSelectedPlug != nullptr)
	{
		m_pSelectedPlug = nullptr;
		if (m_pListener != nullptr)
			m_pListener->OnSelectedPlugChanged(nullptr);
	}
}

// Zero, negative, infinite and NaN values are refused and the old zoom stays, because m_fZoom is a
// divisor wherever pixels are turned into graph units.
void oC2dGraphPanel::SetZoom(float zoom)
{
	if (std::isfinite(zoom) && zoom > 0.f)
		m_fZoom = zoom;
}

// Undoes the transform used for painting, pixel = pan + unit x zoom. With a pan of 100 and a zoom
// of 2, panel x 300 gives (300 - 100) / 2 = 100.
oCVec2 oC2dGraphPanel::GetScreenToLocalPos(oCVec2 const& panelPoint) const
{
	return oCVec2((panelPoint.m_fX - m_v2Pan.m_fX) / m_fZoom, (panelPoint.m_fY - m_v2Pan.m_fY) / m_fZoom);
}

// A node counts when its whole rectangle lies inside the band, borders included; an overlap is not
// enough. The ends of the band are kept in panned pixels, hence the division by the zoom. Sorting
// them with fmin and fmax makes a drag up or to the left work like one down or to the right.
bool oC2dGraphPanel::IsNodeInSelectingRect(oI2dGraphNode const& node) const
{
	if (!m_bRubberBand)
		return false;
	oCVec2 const a = m_v2RubberStart / m_fZoom, b = m_v2LastPos / m_fZoom;
	oCVec2 const low(std::fmin(a.m_fX, b.m_fX), std::fmin(a.m_fY, b.m_fY));
	oCVec2 const high(std::fmax(a.m_fX, b.m_fX), std::fmax(a.m_fY, b.m_fY));
	oCVec2 const& p = node.GetPosition();
	oCVec2 const& s = node.GetSize();
	return p.m_fX >= low.m_fX && p.m_fY >= low.m_fY && p.m_fX + s.m_fX <= high.m_fX && p.m_fY + s.m_fY <= high.m_fY;
}

void oC2dGraphPanel::ComputePlugRect(oI2dGraphPlug const& plug, oCUIntRect& out)
{
	// A plug's position is its centre, so half the size is taken off to get the corner: centre 10
	// and size 8 give 6.
	oCVec2 const size = plug.GetSize();
	oCVec2 const at = plug.GetPosition() - size * 0.5f;
	// The cast to int comes first because converting a negative float straight to unsigned is
	// undefined. A corner at -2 wraps to a large unsigned value, which gives -2 again when read as
	// a 32-bit int.
	out = oCUIntRect(unsigned(int(at.m_fX)), unsigned(int(at.m_fY)), unsigned(int(size.m_fX)), unsigned(int(size.m_fY)));
}

float oC2dGraphPanel::SnapToGrid(float value)
{
	// 2147483520 is the largest float below 2^31, so a value that passes fits an int with room for
	// the + 8. NaN, infinities and larger values are returned unsnapped.
	if (!std::isfinite(value) || std::fabs(value) >= 2147483520.f)
		return value;
	int const t = int(value);
	// Truncated values from -8 to 8 become 0. From 9 on, adding 8 and clearing the low four bits
	// rounds to a multiple of 16: 9 gives 17 & ~15 = 16, 23 gives 16 and 24 gives 32. Negative
	// values go through their positive counterpart, so -24 gives -32, where masking -24 + 8
	// directly would give -16.
	if (std::abs(t) < 9)
		return 0.f;
	return float(t > 0 ? (t + 8) & ~15 : -((-t + 8) & ~15));
}

// --- files ---------------------------------------------------------------------------------------

bool oC2dGraphPanel::SaveGraphToFile(char const* path)
{
	if (m_pGraph == nullptr)
	{
		oReportError("Ui", "The graph panel has no graph to save to '%s'\n", path != nullptr ? path : "");
		return false;
	}
	// Written whole, so that a failed save leaves the previous file.
	oCMemoryTextStream memory;
	oCTextSaver saver;
	if (path == nullptr || !saver.Open(memory) || !saver.ProcessObjectAndPointers(*m_pGraph, c_sSavedObjectName.GetPtr()))
	{
		oReportError("Ui", "The graph could not be written\n");
		return false;
	}
	saver.Close();
	if (!oWriteTextFile(oCTStr<char>(path), memory.GetText()))
	{
		oReportError("Ui", "The graph file '%s' could not be written\n", path);
		return false;
	}
	return true;
}

bool oC2dGraphPanel::LoadGraphFromFile(char const* path)
{
	if (m_pGraph == nullptr)
	{
		oReportError("Ui", "The graph panel has no graph to load '%s' into\n", path != nullptr ? path : "");
		return false;
	}
	// The new object gets the attached graph's actual class, which may be derived from oC2dGraph,
	// so that CopyValues works between two objects of the same class.
	oIMetaClass const* const meta = m_pGraph->GetMetaClass();
	oC2dGraph* const fresh = meta != nullptr ? dynamic_cast<oC2dGraph*>(oISerializable::CreateObjectOfClass(*meta)) : nullptr;
	if (fresh == nullptr || path == nullptr)
	{
		oISerializable::DestroyObject(fresh);
		return false;
	}
	// Read aside: the attached graph changes only once the whole file read.
	bool ok = oISerializable::LoadContentFromFile(*fresh, oCTStr<char>(path), false);
	if (!ok)
		oReportError("Ui", "The graph file '%s' could not be read: the graph is unchanged\n", path);
	else if (fresh->HasCycle())
	{
		oReportError("Ui", "The graph file '%s' holds nodes that feed each other in a cycle: the graph is unchanged\n", path);
		ok = false;
	}
	if (ok)
	{
		// The attached graph is about to be overwritten and its nodes and plugs may be replaced.
		// The pointers to them are dropped first, so that neither a callback nor the next paint
		// follows one that is gone.
		ClearSelection();
		m_pHoveredPlug = nullptr;
		m_pHoveredNode = nullptr;
		m_pPressedNode = nullptr;
		m_bRubberBand = false;
		ok = oISerializable::CopyValues(*m_pGraph, *fresh);
		if (!ok)
			oReportError("Ui", "The graph read from '%s' could not be taken\n", path);
		// Sent after a failed copy as well, since some values may already have changed.
		_GraphModified();
	}
	oISerializable::DestroyObject(fresh);
	return ok;
}

bool oC2dGraphPanel::SerializeEditorStatus(oISerializer& s)
{
	// The zoom goes through a local so that a value read from a stream has to pass SetZoom. A
	// stored zoom of 0 leaves the current zoom in place and still returns true.
	float zoom = m_fZoom;
	if (!oSTSerialize<oCVec2>::Serialize(s, m_v2Pan, "Pan") || !s.Serialize(zoom, "Zoom"))
		return false;
	SetZoom(zoom);
	return true;
}

// --- editing commands ------------------------------------------------------------------------------

void oC2dGraphPanel::DeleteSelected()
{
	if (m_pGraph == nullptr)
		return;
	oC2dGraph& graph = *m_pGraph;
	if (m_pSelectedPlug == nullptr)
	{
		if (m_vpSelected.IsEmpty())
			return;
		// The loop needs its own copy, because nodes are taken out of m_vpSelected while it runs.
		oCTVector<oI2dGraphNode*> const selected(m_vpSelected);
		bool shrunk = false;
		for (oI2dGraphNode* node : selected)
			if (node != &graph && (m_pListener == nullptr || m_pListener->CanDeleteNode(*node)))
			{
				// The hover and press pointers, including a hovered plug owned by the node, are
				// dropped before RemoveNode, as the node may not outlive that call.
				if (m_pHoveredNode == node || m_pPressedNode == node || (m_pHoveredPlug && m_pHoveredPlug->GetOwner() == node))
				{
					m_pHoveredNode = m_pPressedNode = nullptr;
					m_pHoveredPlug = nullptr;
				}
				// Never a dangling pointer in the selection, even for a listener.
				shrunk = m_vpSelected.FindAndRemove(node) || shrunk;
				graph.RemoveNode(*node);
			}
		if (m_pListener != nullptr)
		{
			m_pListener->OnNodesDeleted();
			m_pListener->OnGraphModified();
		}
		// What is still selected was refused by the listener or is the graph itself. It is
		// deselected here, and ClearSelection makes the callback; the other branch reports a
		// selection that the loop has already emptied.
		if (!m_vpSelected.IsEmpty())
			ClearSelection();
		else if (shrunk)
			_SelectionChanged();
		return;
	}
	oI2dGraphPlug& plug = *m_pSelectedPlug;
	// The graph's own plugs work the other way round when seen from inside. A node's input and the
	// graph's output receive a link (true != false, false != true), while a node's output and the
	// graph's input feed one.
	bool const isTarget = plug.IsInput() != (plug.GetOwner() == &graph);
	if (isTarget)
	{
		// A target that is fed loses its link and keeps the plug. Deleting once more can then
		// remove the plug itself.
		if (oC2dGraphConnector* feeding = graph.FindSourceConnectorOfPlug(plug))
		{
			// Read before RemoveConnector, because feeding must not be used after that call.
			oI2dGraphPlug* const source = feeding->m_pSource;
			graph.RemoveConnector(*feeding);
			if (m_pListener != nullptr)
			{
				if (source != nullptr)
					m_pListener->OnConnectorRemoved(*source, plug);
				m_pListener->OnGraphModified();
			}
			return;
		}
	}
	// A plug that still has links stays, so that no connector is left pointing at a destroyed
	// plug.
	if (graph.IsPlugConnected(plug))
		return;
	if (m_pListener != nullptr && !m_pListener->CanDeletePlug(plug))
		return;
	// The plug leaves its owner's list, and the hover and selection pointers are reset, before the
	// object is destroyed; otherwise the next paint would read it through one of them.
	if (oI2dGraphNode* owner = plug.GetOwner())
		owner->_RemovePlug(plug);
	if (m_pHoveredPlug == &plug)
		m_pHoveredPlug = nullptr;
	m_pSelectedPlug = nullptr;
	oI2dGraphNode::_DestroyGraphObject(&plug);
	_GraphModified();
}

void oC2dGraphPanel::CopySelected()
{
	if (m_pGraph == nullptr || m_vpSelected.IsEmpty())
		return;
	// The whole graph is cloned and then thinned out, so links between the copied nodes come along
	// without separate code. The attached graph is not changed.
	oISerializable* copy = nullptr;
	if (!oISerializable::CloneObject(*m_pGraph, copy))
	{
		oReportError("Ui", "The selected nodes could not be copied\n");
		return;
	}
	oC2dGraph* const clone = dynamic_cast<oC2dGraph*>(copy);
	oCTVector<oI2dGraphNode*> const& nodes = m_pGraph->GetNodes();
	// Nodes are matched between original and clone by index, which needs lists of equal length and
	// order.
	if (clone != nullptr && clone->GetNodes().GetLength() == nodes.GetLength())
	{
		// Counting down keeps the lower indices valid after a removal. With nodes A, B, C and only
		// B selected, C goes at index 2 and A at index 0, and B remains.
		for (unsigned i = nodes.GetLength(); i-- > 0;)
			if (!IsNodeSelected(*nodes[i]))
				clone->RemoveNode(*clone->GetNodes()[i]);
		oCTString<char> text;
		if (oISerializable::CopyToString(*clone, text))
			(void)_Clipboard().SetText(text);
	}
	oISerializable::DestroyObject(copy);
}

void oC2dGraphPanel::PasteFromClipboard()
{
	if (m_pGraph == nullptr)
		return;
	oCTString<char> text;
	unsigned classId = 0;
	if (!_Clipboard().GetText(text) || !oGpPeekListedClassId(text, classId))
	{
		oPlatform::MessageBoxOk("Cannot paste from clipboard.", c_sGpMessageTitle.GetPtr());
		return;
	}
	// Nothing of a text that does not hold a graph is made.
	oIMetaClass const* const listed = oCMetaClassLister::GrabInstance()->TryFindMetaClass(classId);
	oIMetaClass const* const graphMeta = oCTRegisterClass<oC2dGraph>::MetaClass();
	// An id that belongs to no registered class is refused in the same way as a class that is not
	// a graph.
	if (listed == nullptr || graphMeta == nullptr || !listed->IsKindOf(*graphMeta))
	{
		oPlatform::MessageBoxOk("Wrong type of object pasted.", c_sGpMessageTitle.GetPtr());
		return;
	}
	oISerializable* object = nullptr;
	if (!oISerializable::PasteFromString(text, object))
	{
		oPlatform::MessageBoxOk("Cannot paste from clipboard.", c_sGpMessageTitle.GetPtr());
		return;
	}
	// Checked again on the finished object, since the earlier test relied on the tables in the
	// text alone.
	oC2dGraph* const pasted = dynamic_cast<oC2dGraph*>(object);
	if (pasted == nullptr)
	{
		oISerializable::DestroyObject(object);
		oPlatform::MessageBoxOk("Wrong type of object pasted.", c_sGpMessageTitle.GetPtr());
		return;
	}
	ClearSelection();
	// This copy of the list is used to the end: the nodes are handed to another graph in the loop,
	// and the link test below still looks up owners in it.
	oCTVector<oI2dGraphNode*> const nodes(pasted->GetNodes());
	for (oI2dGraphNode* node : nodes)
	{
		if (node == nullptr)
			continue;
		m_pGraph->AddNode(*node, oCTStr<char>());
		SetSelectedNode(*node);
		// Without the offset, nodes pasted into the graph they came from would lie exactly on the
		// originals.
		node->SetPosition(node->GetPosition() + oCVec2(c_fPasteOffset, c_fPasteOffset));
	}
	// Accepts a plug whose owner is one of the pasted nodes. A link to a plug of the pasted graph
	// itself is left out, because that graph is destroyed below and its plugs go with it.
	auto isPastedNode = [&nodes, pasted](oI2dGraphPlug const* plug) {
		oI2dGraphNode* const owner = plug != nullptr ? plug->GetOwner() : nullptr;
		return owner != nullptr && owner != pasted && nodes.Find(owner);
	};
	for (oC2dGraphConnector const& c : pasted->GetConnectors())
		if (isPastedNode(c.m_pSource) && isPastedNode(c.m_pTarget))
			m_pGraph->AddConnector(*c.m_pSource, *c.m_pTarget);
	// The nodes now belong to the attached graph. The pasted graph has to let go of them first, so
	// that destroying it does not take them along.
	pasted->UnrefAllNodesAndClearConnectors();
	oISerializable::DestroyObject(pasted);
	_GraphModified();
}

// --- mouse -------------------------------------------------------------------------------------------

void oC2dGraphPanel::_HoverAt(oCVec2 const& g)
{
	// Remembered so that the listener is called once at the end, and only if the hovered plug
	// differs from the one before this pass.
	oI2dGraphPlug* const before = m_pHoveredPlug;
	m_bLinkAllowed = false;
	m_pHoveredPlug = nullptr;
	m_pHoveredNode = nullptr;
	auto near = [&g](oI2dGraphPlug const& plug) {
		oCVec2 const at = plug.GetPosition();
		return std::fabs(at.m_fX - g.m_fX) <= c_fPlugHitDistance && std::fabs(at.m_fY - g.m_fY) <= c_fPlugHitDistance;
	};
	auto test = [&](oI2dGraphNode& node) {
		// Plugs are tested only if the point lies within the node's rectangle, widened by the
		// margin that lets a plug on the border be hit from outside.
		if (!oGpPointInRect(g, node.GetPosition(), node.GetSize(), c_fHitMargin))
			return;
		// The highest draw layer wins. On a tie the node tested first stays, which is the later
		// one in the list because the loop below runs backwards. The graph itself is not taken as
		// hovered node, so its background counts as empty space.
		if (&node != m_pGraph && (m_pHoveredNode == nullptr || node.GetDrawLayer() > m_pHoveredNode->GetDrawLayer()))
			m_pHoveredNode = &node;
		// A near input replaces a plug found earlier, whereas a near output is taken only if
		// nothing was found. Where both are in reach, the input wins.
		for (oI2dGraphPlug* plug : node.GetPlugsIn())
			if (plug != nullptr && near(*plug))
				m_pHoveredPlug = plug;
		for (oI2dGraphPlug* plug : node.GetPlugsOut())
			if (m_pHoveredPlug == nullptr && plug != nullptr && near(*plug))
				m_pHoveredPlug = plug;
	};
	oCTVector<oI2dGraphNode*> const& nodes = m_pGraph->GetNodes();
	for (unsigned i = nodes.GetLength(); i-- > 0;)
		if (nodes[i] != nullptr)
			test(*nodes[i]);
	test(*m_pGraph);
	if (m_pHoveredPlug != before && m_pListener != nullptr)
		m_pListener->OnHoveredPlugChanged(m_pHoveredPlug);
}

void oC2dGraphPanel::_ApplyNodeSelectionRule(bool shift)
{
	// Reset directly, so that ClearSelection does not report the plug; the mouse handler compares
	// it with its earlier value and makes that callback once.
	m_pSelectedPlug = nullptr;
	if (m_pHoveredNode == nullptr)
	{
		ClearSelection();
		return;
	}
	// With shift the node is toggled. Without it an unselected node becomes the sole selection,
	// while a node that is already selected leaves the selection alone, so that a group can be
	// dragged by any of its members.
	if (shift)
	{
		if (!m_vpSelected.FindAndRemove(m_pHoveredNode))
			m_vpSelected.AddCopy(m_pHoveredNode);
		_SelectionChanged();
	}
	else if (!IsNodeSelected(*m_pHoveredNode))
		SetSelectedNode(*m_pHoveredNode);
}

// Both plugs must be set and the link allowed by the test of the same mouse event. The replaced
// connector is removed before the new one is added, so that the target does not have two sources
// in between.
void oC2dGraphPanel::_ConnectSelectedToHovered(oC2dGraphConnector* replaced)
{
	oC2dGraph& graph = *m_pGraph;
	if (replaced != nullptr)
		graph.RemoveConnector(*replaced);
	oC2dGraphConnector& added = graph.AddConnector(*m_pSelectedPlug, *m_pHoveredPlug);
	if (m_pListener != nullptr)
	{
		m_pListener->OnConnectorAdded(added);
		m_pListener->OnGraphModified();
	}
	m_pSelectedPlug = nullptr;
}

void oC2dGraphPanel::_MoveSelectedNodes(oCUIEvent const& event, oCVec2 const& d)
{
	oCUIMouseBtnStatus const& s = event.m_oStatus;
	// Without this test, moving the pointer with no button down would drag the selected nodes
	// along.
	if (!(s.m_oLeft.m_bDown || s.m_oRight.m_bDown || s.m_oLeft.m_bReleased || s.m_oRight.m_bReleased))
		return;
	bool moved = false, any = false;
	for (oI2dGraphNode* node : m_vpSelected)
	{
		if (node == nullptr || node == m_pGraph)
			continue;
		any = true;
		if (d != oCVec2(0.f, 0.f))
		{
			// Right resizes, otherwise the node moves. The step is in pixels and is divided by the
			// zoom to follow the pointer: 10 pixels at zoom 2 are 5 graph units.
			if (s.m_oRight.m_bDown)
				node->SetSize(node->GetSize() + d / m_fZoom);
			else
				node->SetPosition(node->GetPosition() + d / m_fZoom);
			moved = true;
		}
		// Snapping waits for the release. Done at each step it would swallow slow drags: 16 + 3 =
		// 19 snaps back to 16.
		if (s.m_oRight.m_bReleased)
			node->SetSize(oCVec2(SnapToGrid(node->GetSize().m_fX), SnapToGrid(node->GetSize().m_fY)));
		if (s.m_oLeft.m_bReleased)
			node->SetPosition(oCVec2(SnapToGrid(node->GetPosition().m_fX), SnapToGrid(node->GetPosition().m_fY)));
	}
	if (moved && m_pListener != nullptr)
		m_pListener->OnNodesMoved();
	// The graph is skipped in the loop above because its own rectangle is recomputed here, after
	// its nodes have moved.
	if (any)
		m_pGraph->AutoComputePosAndSize();
}

void oC2dGraphPanel::_DragValue(oCVec2 const& d, bool shift)
{
	oI2dGraphPlug& plug = *m_pSelectedPlug;
	bool changed = false;
	oCTStr<char> const type = plug.GetTypeName();
	if (type == oCTStr<char>("float"))
	{
		if (auto* value = dynamic_cast<oCT2dGraphPlug<float>*>(&plug))
		{
			float v = value->m_tDefaultValue + d.m_fX * c_fFloatDragX + d.m_fY * c_fFloatDragY;
			// Shift rounds to the nearest quarter: 1.3 gives floor(5.2 + 0.5) / 4 = 1.25, and 1.4
			// gives floor(6.1) / 4 = 1.5.
			if (shift)
				v = std::floor(v * 4.f + 0.5f) / 4.f;
			if (v != value->m_tDefaultValue && std::isfinite(v))
			{
				value->m_tDefaultValue = v;
				changed = true;
			}
		}
	}
	else if (type == oCTStr<char>("bool"))
	{
		if (auto* value = dynamic_cast<oCT2dGraphPlug<bool>*>(&plug); value != nullptr && d.m_fX != 0.f)
		{
			// The direction sets the value: a drag to the right gives true, to the left false. A
			// purely vertical drag is ignored by the test above.
			bool const v = d.m_fX > 0.f;
			changed = v != value->m_tDefaultValue;
			value->m_tDefaultValue = v;
		}
	}
	if (changed && m_pListener != nullptr)
	{
		m_pListener->OnPlugValueChanged(plug);
		m_pListener->OnGraphModified();
	}
}

void oC2dGraphPanel::GraphPanel_OnMouseEvent(oCUIEvent& event)
{
	if (m_pGraph == nullptr)
		return;
	oCUIMouseBtnStatus const& s = event.m_oStatus;
	// The focus comes with the press, before the press is read.
	if ((s.m_oLeft.m_bPressed || s.m_oRight.m_bPressed || s.m_oMiddle.m_bPressed) && IsFocusOnClick() && !GetHasFocus())
		SetFocus();
	// Three measures are used from here on: p is in pixels from the panned origin, g in graph
	// units, d in pixels since the last event. With the mouse at 300, a pan of 100 and a zoom of
	// 2, p is 200 and g is 100.
	oCVec2 const p = oCVec2(event.m_i2MousePos) - m_v2Pan;
	oCVec2 const g = p / m_fZoom;
	oCVec2 const d = p - m_v2LastPos;
	if (!GetHasFocus())
	{
		// The position is still followed without the focus, so that the first event after gaining
		// it does not see one large jump as d. A band in progress is given up.
		m_bRubberBand = false;
		m_v2LastPos = p;
		return;
	}
	bool const shift = oGpKeyHeld(oSInputKey::Shift);
	// The steps below may change the selected plug several times; comparing with this value leads
	// to one callback in step 10.
	oI2dGraphPlug* const selectedBefore = m_pSelectedPlug;

	// 1. Buttons; 2. pan and zoom.
	m_bLeftDown = s.m_oLeft.m_bDown;
	bool panned = false;
	if (!oGpKeyHeld(oSInputKey::Alt))
	{
		if (s.m_oMiddle.m_bDown)
		{
			// Moving the pan by d changes p for an unmoved mouse, so p - d is stored at the end.
			// With mouse 50, pan 10 and last position 30, p is 40 and d is 10; the pan becomes 20
			// and 30 is stored, and the next event at 50 gives d = 0 instead of -10.
			m_v2Pan += d;
			m_pGraph->AutoComputePosAndSize();
			panned = true;
		}
		if (oGpKeyHeld(oSInputKey::MouseWheelUp))
		{
			// The pan is kept, so the graph's origin stays at its pixel and everything else scales
			// around it.
			m_fZoom *= c_fZoomIn;
			m_pGraph->AutoComputePosAndSize();
		}
		if (oGpKeyHeld(oSInputKey::MouseWheelDown))
		{
			m_fZoom *= c_fZoomOut;
			m_pGraph->AutoComputePosAndSize();
		}
	}
	// 3. Hover; 4. left press.
	_HoverAt(g);
	if (s.m_oLeft.m_bPressed)
	{
		// Null when the press hit empty space, which is what later allows a rubber band to start.
		// It is kept for the whole drag, even if the pointer passes over a node.
		m_pPressedNode = m_pHoveredNode;
		if (m_pHoveredPlug != nullptr)
		{
			ClearSelection();
			m_pSelectedPlug = m_pHoveredPlug;
		}
		else
			m_pSelectedPlug = nullptr;
	}
	// 5. Link test. A plug is never linked to itself.
	oC2dGraphConnector* replaced = nullptr;
	if (m_pSelectedPlug != nullptr && m_pHoveredPlug != nullptr && m_pSelectedPlug != m_pHoveredPlug)
	{
		if (m_pListener != nullptr)
			m_bLinkAllowed = m_pListener->CanConnectPlugs(*m_pSelectedPlug, *m_pHoveredPlug, replaced, *this);
		else
		{
			// An input takes one source: without a host to decide, the new
			// link replaces the one that fed it.
			m_bLinkAllowed = true;
			replaced = m_pGraph->FindSourceConnectorOfPlug(*m_pHoveredPlug);
		}
	}
	// 6. Rubber band start.
	if (s.m_oLeft.m_bDown && !m_bRubberBand && m_pPressedNode == nullptr && d != oCVec2(0.f, 0.f) && m_pSelectedPlug == nullptr)
	{
		m_bRubberBand = true;
		m_v2RubberStart = p;
	}
	// 7. Release, and the selection of a left press.
	if (s.m_oLeft.m_bReleased || s.m_oRight.m_bReleased)
	{
		// The first matching case wins. A band selects nodes; an allowed link that does not exist
		// yet is made; a release on the selected plug keeps it selected; anything else follows the
		// node selection rule.
		if (m_bRubberBand)
		{
			// Stored early, because IsNodeInSelectingRect takes the band's second corner from this
			// field.
			m_v2LastPos = p;
			oCTVector<oI2dGraphNode*> const before(m_vpSelected);
			if (!shift)
				m_vpSelected.Clear();
			for (oI2dGraphNode* node : m_pGraph->GetNodes())
				if (node != nullptr && IsNodeInSelectingRect(*node) && !IsNodeSelected(*node))
					m_vpSelected.AddCopy(node);
			// Cleared only after the loop, since IsNodeInSelectingRect returns false for every
			// node once the band is off.
			m_bRubberBand = false;
			if (!(before == m_vpSelected))
				_SelectionChanged();
		}
		else if (m_bLinkAllowed && m_pSelectedPlug != nullptr && m_pHoveredPlug != nullptr &&
				 m_pGraph->FindConnector(*m_pSelectedPlug, *m_pHoveredPlug) == nullptr)
			_ConnectSelectedToHovered(replaced);
		else if (m_pHoveredPlug != nullptr && m_pHoveredPlug == m_pSelectedPlug)
		{
		}
		else
			_ApplyNodeSelectionRule(shift);
	}
	else if (s.m_oLeft.m_bPressed && !shift && m_pHoveredNode != nullptr && m_pHoveredPlug == nullptr)
		_ApplyNodeSelectionRule(false);
	// 9. Move and resize.
	if (!m_bRubberBand && m_pSelectedPlug == nullptr)
		_MoveSelectedNodes(event, d);
	// 10. The selected plug.
	if (m_pSelectedPlug != selectedBefore && m_pListener != nullptr)
		m_pListener->OnSelectedPlugChanged(m_pSelectedPlug);
	// 11. Value drags; 12. double click; 13. plug order.
	if (s.m_oRight.m_bDown && m_pSelectedPlug != nullptr)
		_DragValue(d, shift);
	if (s.m_oLeft.m_bEvent && m_pHoveredNode != nullptr && m_pListener != nullptr)
		m_pListener->OnNodeDoubleClicked(*m_pHoveredNode);
	if (m_pSelectedPlug != nullptr && m_pSelectedPlug->GetOwner() != nullptr)
	{
		oI2dGraphNode& owner = *m_pSelectedPlug->GetOwner();
		bool moved = false;
		if (oGpKeyStruck(oSInputKey::PageUp))
			moved = owner.MovePlugUp(*m_pSelectedPlug);
		else if (oGpKeyStruck(oSInputKey::PageDown))
			moved = owner.MovePlugDown(*m_pSelectedPlug);
		if (moved)
			_GraphModified();
	}
	// 14. From the panned view on, the next move is measured.
	m_v2LastPos = panned ? p - d : p;
}

// --- painting -----------------------------------------------------------------------------------------

void oC2dGraphPanel::_RequestTextures()
{
	if (m_bTexturesRequested)
		return;
	// Set before the requests, so that a texture that cannot be loaded is not asked for again at
	// each paint.
	m_bTexturesRequested = true;
	m_pGridTexture = oCTexture::Request(oCResourceRef(c_sGpEditorArchive, c_sGpGridPath),
		oCRscRequest(oCRscRequest::InstallNow | oCTexture::c_uRqNoMips));
	// The grid is drawn with texel coordinates taken from the graph's rectangle, which run past
	// the texture's edge; repeating turns them into a continuous pattern.
	if (m_pGridTexture.Get() != nullptr)
		m_pGridTexture->SetUvClampMode(oSTextureUvClampMode::Repeat);
	m_pNodeTexture = oCTexture::Request(oCResourceRef(c_sGpEditorArchive, c_sGpNodePath), oCRscRequest(oCTexture::RqUi));
}

void oC2dGraphPanel::GraphPanel_OnPaint(oCUIPaintEvent& event)
{
	oCUiDrawer& screen = event.m_rDrawer;
	oCVec2 const origin(screen.GetClientOrigin());
	screen.Draw2DRect(origin, oCVec2(GetClientSize()), oColors::LightGray);
	if (m_pGraph == nullptr)
		return;
	_RequestTextures();
	// The copy takes graph units and applies zoom and pan itself, while the screen drawer keeps
	// working in window pixels. What is drawn later covers what came before.
	oCUiDrawer drawer(screen);
	drawer.SetScale(m_fZoom);
	drawer.SetOffset(origin + m_v2Pan);
	_DrawGraph(drawer);

	if (m_pHoveredNode != nullptr && !IsNodeSelected(*m_pHoveredNode))
		DrawNodeHilight(drawer, *m_pHoveredNode, oColors::Gray);
	for (oI2dGraphNode* node : m_vpSelected)
		if (node != nullptr)
			DrawNodeHilight(drawer, *node, oColors::Green);

	if (m_bRubberBand)
	{
		// The band is kept in panned pixels. It is divided by the zoom because the drawer
		// multiplies by it again.
		oCVec2 const a = m_v2RubberStart / m_fZoom, b = m_v2LastPos / m_fZoom;
		oCVec2 const low(std::fmin(a.m_fX, b.m_fX), std::fmin(a.m_fY, b.m_fY));
		oCVec2 const size(std::fabs(b.m_fX - a.m_fX), std::fabs(b.m_fY - a.m_fY));
		drawer.Draw2DLineRect(low, size, 1.f, oColors::Green);
		drawer.Draw2DRect(low, size, oGpWithAlpha(oColors::Green, 0.1f));
		// Previews the nodes a release would select now, with the same test as the release itself.
		for (oI2dGraphNode* node : m_pGraph->GetNodes())
			if (node != nullptr && IsNodeInSelectingRect(*node))
			{
				drawer.Draw2DLineRect(node->GetPosition(), node->GetSize(), 1.f, oColors::Green);
				drawer.Draw2DRect(node->GetPosition(), node->GetSize(), oGpWithAlpha(oColors::Green, 0.3f));
			}
	}

	if (m_pSelectedPlug != nullptr)
	{
		oI2dGraphPlug& plug = *m_pSelectedPlug;
		float const width = m_bLinkAllowed ? 5.f : 2.f;
		auto outline = [&drawer, width](oI2dGraphPlug const& p) {
			oCVec2 const size = p.GetSize();
			drawer.Draw2DLineRect(p.GetPosition() - size * 0.5f, size, width, oColors::Green);
		};
		outline(plug);
		if (m_bLeftDown)
		{
			// The last position is in panned pixels as well, so it needs only the division to be a
			// point in graph units.
			oCVec2 const mouse = m_v2LastPos / m_fZoom;
			_DrawPlugLine(drawer, plug.GetBestBorderPosition(mouse), plug.GetBestTangent(mouse), mouse, oCVec2(0.f, 0.f), oColors::Green,
				m_bLinkAllowed, false);
			if (m_bLinkAllowed && m_pHoveredPlug != nullptr && m_pHoveredPlug != &plug)
			{
				outline(*m_pHoveredPlug);
				// While a new link is dragged onto a plug, the link that already feeds that plug
				// is shown in grey.
				oI2dGraphPlug* const source = m_pGraph->FindSourceOfPlug(*m_pHoveredPlug);
				if (source != nullptr && source != &plug)
					_DrawPlugLine(drawer, *source, *m_pHoveredPlug, oColors::LightGray, false, false);
			}
		}
		else
			for (oC2dGraphConnector const& c : m_pGraph->GetConnectors())
				if (c.m_pSource == &plug || c.m_pTarget == &plug)
					_DrawPlugLine(drawer, c, oColors::Green, false, false);
		if (plug.IsInput())
		{
			oCTResourcePtr<oCFont> const font(GetFont());
			oCTString<char> const value = plug.GetDefaultValueAsString();
			// Drawn twice, black and shifted by one unit, then white on top, which keeps the value
			// readable on any background.
			drawer.Draw2DText(value, plug.GetPosition() + oCVec2(1.f, 1.f), oColors::Black, font, 1.f, nullptr);
			drawer.Draw2DText(value, plug.GetPosition(), oColors::White, font, 1.f, nullptr);
		}
	}
}

void oC2dGraphPanel::_DrawGraph(oCUiDrawer& drawer)
{
	oC2dGraph& graph = *m_pGraph;
	// The graph's own rectangle with the grid comes first as the background, then notes, links and
	// nodes.
	_DrawNode(graph, m_pGridTexture.Get(), drawer, m_oGraphTint);
	oCTResourcePtr<oCFont> const font(GetFont());
	for (oI2dGraphNode* node : graph.GetNodes())
		if (node != nullptr && oGpIsNote(*node))
		{
			oCVec2 const& p = node->GetPosition();
			oCVec2 const& s = node->GetSize();
			drawer.Draw2DRect(p, s, c_oGpNoteFill);
			drawer.Draw2DLineRect(p, s, 1.f, oColors::Gray);
			drawer.Draw2DTextInRect(node->GetName(), p - oCVec2(0.f, c_fGpNoteBand), oCVec2(s.m_fX, c_fGpNoteBand), oEGfxAlign::Center,
				oEGfxAlign::Center, oColors::Black, font, 1.f, false, nullptr);
		}
	// All shadows go down before the first coloured link, so that no shadow darkens a link it
	// crosses.
	for (oC2dGraphConnector const& c : graph.GetConnectors())
		_DrawPlugLine(drawer, c, c_oGpLinkShadow, false, true);
	for (oC2dGraphConnector const& c : graph.GetConnectors())
		if (c.m_pSource != nullptr)
			_DrawPlugLine(drawer, c, c.m_pSource->GetColor(), false, false);
	for (oI2dGraphNode* node : graph.GetNodes())
		if (node != nullptr && !oGpIsNote(*node))
			_DrawNode(*node, nullptr, drawer, node->GetDrawColor());
}

void oC2dGraphPanel::_DrawNode(oI2dGraphNode& node, oCTexture* texture, oCUiDrawer& drawer, oCColor const& colour)
{
	oCVec2 const& p = node.GetPosition();
	oCVec2 const& s = node.GetSize();
	oCInt2 const topLeft(int(p.m_fX), int(p.m_fY));
	oCInt2 const bottomRight(int(p.m_fX + s.m_fX), int(p.m_fY + s.m_fY));
	// A given texture is used first, which is how the graph gets its grid. Other nodes use the
	// shared bitmap, or a plain rectangle while that is not there.
	if (texture != nullptr)
	{
		// Texel corners equal to the rectangle's: the grid keeps its pixel size.
		oCTResourcePtr<oCTexture> const held(texture);
		drawer.Draw2DTexure(held, p, p + s, topLeft, bottomRight, colour, true);
		drawer.Draw2DLineRect(p, s, 1.f, oColors::Black);
	}
	else if (m_pNodeTexture.Get() != nullptr)
		drawer.Draw2DSplitStretchBitmap(m_pNodeTexture, oCInt2(0, 0), oCInt2(9, 17), oCInt2(21, 21), oCInt2(32, 32), topLeft, bottomRight, colour);
	else
		drawer.Draw2DRect(p, s, colour);
	if (oCFont* font = GetFont())
	{
		float const height = font->GetTextDimensionsF(node.GetName(), 1.f).m_fY;
		drawer.Draw2DTextInRect(node.GetName(), p, oCVec2(s.m_fX, height), oEGfxAlign::Center, oEGfxAlign::Left, oColors::Black,
			oCTResourcePtr<oCFont>(font), 1.f, false, nullptr);
	}
	for (oI2dGraphPlug* plug : node.GetPlugsIn())
		if (plug != nullptr)
			_DrawPlug(*plug, drawer, plug->GetColor());
	for (oI2dGraphPlug* plug : node.GetPlugsOut())
		if (plug != nullptr)
			_DrawPlug(*plug, drawer, plug->GetColor());
}

void oC2dGraphPanel::_DrawPlug(oI2dGraphPlug& plug, oCUiDrawer& drawer, oCColor const& colour)
{
	oCVec2 size = plug.GetSize();
	oCColor fill = colour;
	if (plug.GetName().FindFirstIndex(c_sObsoleteMark) != c_uStrNotFound)
	{
		// The doubled size also moves the label further out, because its distance is taken from
		// size below.
		size = size * 2.f;
		fill = oColors::Red;
	}
	oCVec2 const at = plug.GetPosition();
	drawer.Draw2DRect(at - size * 0.5f, size, fill);
	// While a link is being dragged away from its plug, the names of all plugs appear, to help
	// find a target.
	bool const dragging = m_bLeftDown && m_pSelectedPlug != nullptr && m_pHoveredPlug != m_pSelectedPlug;
	bool const shown = plug.GetName().IsNotEmpty() &&
					   (plug.GetOwner() == m_pGraph || (m_pHoveredNode != nullptr && plug.GetOwner() == m_pHoveredNode) || dragging);
	oCFont* const font = GetFont();
	if (!shown || font == nullptr)
		return;
	oCTString<char> label(plug.GetName());
	if (plug.GetComment().IsNotEmpty())
	{
		label += "\n  ";
		label += plug.GetComment();
	}
	oCVec2 const dims = font->GetTextDimensionsF(label, 1.f);
	// Inputs have their label on the left and outputs on the right, with a gap of half the plug.
	// For a centre of 100, a size of 8 and a label 40 wide, an input's label runs from 52 to 92
	// and an output's starts at 108.
	float const x = plug.IsInput() ? at.m_fX - dims.m_fX - size.m_fX : at.m_fX + size.m_fX;
	drawer.Draw2DTextInRect(label, oCVec2(x, at.m_fY - dims.m_fY * 0.5f), dims, oEGfxAlign::Left, oEGfxAlign::Center, oColors::Black,
		oCTResourcePtr<oCFont>(font), 1.f, false, nullptr);
}

void oC2dGraphPanel::_DrawPlugLine(oCUiDrawer& drawer, oC2dGraphConnector const& connector, oCColor const& colour, bool highlighted, bool shadow)
{
	if (connector.m_pSource != nullptr && connector.m_pTarget != nullptr)
		_DrawPlugLine(drawer, *connector.m_pSource, *connector.m_pTarget, colour, highlighted, shadow);
}

void oC2dGraphPanel::_DrawPlugLine(
	oCUiDrawer& drawer, oI2dGraphPlug const& from, oI2dGraphPlug const& to, oCColor const& colour, bool highlighted, bool shadow)
{
	// Each end is asked for the border point and tangent that suit the position of the other end.
	oCVec2 const fromAt = from.GetPosition(), toAt = to.GetPosition();
	_DrawPlugLine(drawer, from.GetBestBorderPosition(toAt), from.GetBestTangent(toAt), to.GetBestBorderPosition(fromAt), to.GetBestTangent(fromAt),
		colour, highlighted, shadow);
}

void oC2dGraphPanel::_DrawPlugLine(oCUiDrawer& drawer, oCVec2 const& from, oCVec2 const& fromTangent, oCVec2 const& to, oCVec2 const& toTangent,
	oCColor const& colour, bool highlighted, bool shadow)
{
	oCVec2 points[c_uGpLinkPoints];
	// The curve passes through from and to; the two outer points only shape how it leaves and
	// arrives. A zero tangent, as used for the free end at the mouse, makes the outer point equal
	// to the end.
	oCTCatmullRom<oCVec2>(from + fromTangent, from, to, to + toTangent).ComputeArray(points, c_uGpLinkPoints);
	float width = highlighted ? 5.f : 2.f;
	oCColor tint = colour;
	if (shadow)
	{
		// A shadow is shifted by one unit and is one unit wider than its link, and the colour
		// passed in is replaced.
		for (oCVec2& point : points)
			point += oCVec2(1.f, 1.f);
		width += 1.f;
		tint = c_oGpLinkShadow;
	}
	drawer.Draw2DLineStrip(points, c_uGpLinkPoints - 1, width, tint);
	// The last two points give the arrow the direction in which the curve arrives.
	drawer.Draw2DArrow(points[c_uGpLinkPoints - 2], points[c_uGpLinkPoints - 1], c_fGpArrowHead, width, tint);
}

void oC2dGraphPanel::DrawNodeHilight(oCUiDrawer& drawer, oI2dGraphNode& node, oCColor const& colour)
{
	drawer.Draw2DLineRect(node.GetPosition(), node.GetSize(), 2.f, colour);
	// The graph gets the outline alone: a tint over its rectangle would cover everything inside
	// it.
	if (&node == m_pGraph)
		return;
	drawer.Draw2DRect(node.GetPosition(), node.GetSize(), oGpWithAlpha(colour, 0.1f));
	// Links at either end of the node are drawn again in the highlight colour, over the nodes
	// already painted.
	auto owned = [&node](oI2dGraphPlug const* plug) { return plug != nullptr && plug->GetOwner() == &node; };
	if (m_pGraph != nullptr)
		for (oC2dGraphConnector const& c : m_pGraph->GetConnectors())
			if (owned(c.m_pSource) || owned(c.m_pTarget))
				_DrawPlugLine(drawer, c, colour, false, false);
}
