#pragma once
// The debug panels of the toolkit: the performance window, a choice between
// "Main loop timing" and "Memory stats" (two check boxes that behave as
// radio buttons) that tells its owner which view to show and holds the
// memory-statistics window; and that window, a tool bar with a "Text dump"
// command over a scroll window of allocation contexts and a graph.
//
//     oCUIWindow* perf = static_cast<oCUIWindow*>(
//         oCTRegisterClass<oCUIPerformanceWindow>::MetaClass()->CreateObject());
//     panel->AddChild(*perf);           // builds its children
//     ...
//     window->PerfWndUpdate();          // the memory panel follows the boxes
//     if (window->IsMainLoopVisible()) ...
//
// No statistics are gathered: the text dump, the selection handlers and the
// graph refresh do nothing, so the memory panel stays empty. Main thread only.

#include "Kernel/Containers/oVector.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIWindow.h"

class oCAllocContext;
class oCUICommandBar;
class oCUICheckBox;
class oCUIScrollWindow;
class oCUITreeView;
class oIUiCommand;

// A picture for a graph rendered into a texture of its own; nothing supplies
// graph data, so it draws nothing.
class oCUIGraph : public oCUIPicture
{
	oREFLECTED_VIRTUAL_CLASS(oCUIGraph, oCUIPicture, 5767)
public:
	// Its texture is a dynamic one of its own.
	oCUIGraph();
	~oCUIGraph() override;
	// Nothing while there is no graph data.
	void Draw(oCUiDrawer& drawer) override;

	void const* m_pGraphData = nullptr;
	bool m_bRedrawPending = false;
};

class oCUIMemStatWindow : public oCUILayoutWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUIMemStatWindow, oCUIWindow, 5979)
public:
	static constexpr oCTStrLiteral<char> c_sDocumentIconPath{"Editor/Icon/Document-icon.png"};

	oCUIMemStatWindow() = default;
	~oCUIMemStatWindow() override;

	// With a parent (the first time): the tool bar, then the context list
	// and the graph side by side. Without one: the animation stops.
	void OnParentChanged() override;
	// The destroying call, the animation stopped, the command bar freed.
	void OnDestroying() override;

	void _ChangeSelectedContext(oCAllocContext* context) { m_pSelectedContext = context; }
	oCAllocContext* GetSelectedContext() const { return m_pSelectedContext; }
	void OnTextDump(oIUiCommand&) {}
	void _OnContextTreeViewSelectionChange(oCUIValueEvent&) {}
	void _OnContainerTreeViewSelectionChange(oCUIValueEvent&) {}
	void _OnAllocatorTreeViewSelectionChange(oCUIValueEvent&) {}
	void _RefreshPie() {}

	oCUICommandBar* GetCommandBar() const { return m_pCommandBar; }
	oCUIScrollWindow* GetContextScroll() const { return m_pContextScroll; }
	oCUITreeView* GetContextTree() const { return m_pContextTree; }
	oCUIGraph* GetGraph() const { return m_pGraph; }
	oCTVector<oCTVector<double>> const& GetGraphData() const { return m_aGraphData; }

private:
	oCUICommandBar* m_pCommandBar = nullptr;
	// The tree of contexts goes into the scroll window.
	oCUITreeView* m_pContextTree = nullptr;
	oCUIWindow* m_pContainerTree = nullptr;
	oCUIWindow* m_pAllocatorTree = nullptr;
	oCUIScrollWindow* m_pContextScroll = nullptr;
	oCUIGraph* m_pGraph = nullptr;
	oCAllocContext* m_pSelectedContext = nullptr;
	oCTVector<oCTVector<double>> m_aGraphData;
};

class oCUIPerformanceWindow : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUIPerformanceWindow, oCUIWindow, 5978)
public:
	oCUIPerformanceWindow() = default;

	// With a parent (the first time): a column of the two boxes ("Main loop
	// timing" checked) and the hidden memory window. Without one: the
	// animation stops.
	void OnParentChanged() override;
	// The memory window is shown exactly while "Memory stats" is checked.
	void PerfWndUpdate();
	bool IsMainLoopVisible() const;
	void _OnMainLoopTimerChecked(oCUIValueEvent& event);
	void _OnMemStatChecked(oCUIValueEvent& event);

	oCUICheckBox* GetMainLoopBox() const { return m_pMainLoopBox; }
	oCUICheckBox* GetMemStatBox() const { return m_pMemStatBox; }
	oCUIMemStatWindow* GetMemStatWindow() const { return m_pMemStatWindow; }

private:
	void _Choose(bool mainLoop);

	oCUICheckBox* m_pMainLoopBox = nullptr;
	oCUICheckBox* m_pMemStatBox = nullptr;
	oCUIMemStatWindow* m_pMemStatWindow = nullptr;
};
