/*
 * Builds the widget trees of the performance and memory-statistics panels the first time each gets
 * a parent, and keeps two check boxes behaving as one choice. A click on either box ends in
 * _Choose, which only sets the two check marks. The memory panel's visibility is brought into line
 * later, when the owner calls PerfWndUpdate, and the owner polls IsMainLoopVisible for the other
 * view. The panels hold raw pointers to their children, null until built, so code that may run
 * before then tests them.
 */
#include "Ui/Commands/oUIPerformanceWindow.h"

#include "Kernel/Containers/oAlloc.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oResourceRef.h"
#include "Ui/Commands/oUICommandBar.h"
#include "Ui/Editor/oUIScrollWindow.h"
#include "Ui/Editor/oUITreeView.h"
#include "Ui/oUIButton.h"
#include "Ui/oUILayouter.h"

void oCUIGraph::StaticConstructor(oCMetaClass&) {}
void oCUIMemStatWindow::StaticConstructor(oCMetaClass&) {}
void oCUIPerformanceWindow::StaticConstructor(oCMetaClass&) {}

oREGISTER_CLASS(oCUIGraph)
oREGISTER_CLASS(oCUIMemStatWindow)
oREGISTER_CLASS(oCUIPerformanceWindow)

namespace
{
	constexpr int32_t c_iContextListWidth = 300;
	constexpr int32_t c_iContextListHeight = 200;
	// The context list covers x from 0 to 300, so a graph at 310 leaves a gap of 10. A wider list
	// needs this value raised with it.
	constexpr int32_t c_iGraphX = 310;
} // namespace

// --- graph ----------------------------------------------------------------------------------------------------

oCUIGraph::oCUIGraph()
{
	SetTexture(oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(oCTexture::RqUi)));
}

oCUIGraph::~oCUIGraph() = default;

void oCUIGraph::Draw(oCUiDrawer& drawer)
{
	// Returning before the flag is cleared keeps a pending redraw pending until there is data to
	// draw.
	if (m_pGraphData == nullptr)
		return;
	m_bRedrawPending = false;
	oCUIPicture::Draw(drawer);
}

// --- memory statistics -----------------------------------------------------------------------------------

oCUIMemStatWindow::~oCUIMemStatWindow()
{
	m_aGraphData.Clear();
}

void oCUIMemStatWindow::OnParentChanged()
{
	oCUIWindow::OnParentChanged();
	// Built once: a window moved to another parent keeps its children.
	if (GetParent() == nullptr || m_pCommandBar != nullptr)
		return;
	// Lock and unlock bracket the whole construction, so the early return has to stay above this
	// line; a return between the two would leave the layout locked.
	LockLayoutUpdate();
	SetLayouter(*oIUILayouter::VertMini);
	m_pCommandBar = oNew<oCUICommandBar>();
	oCUiSlotCommand* const dump =
		m_pCommandBar->RegisterSlotCommand(oCTStrLiteral<char>("Text dump"), oCTStrLiteral<char>("Timers"), c_sDocumentIconPath, true);
	// The call is bound to this window, so the command bar must not outlive it; OnDestroying frees
	// the bar.
	dump->m_oExecuteCall = oCUiSlotCommand::oTExecuteCall(this, &oCUIMemStatWindow::OnTextDump);
	m_pCommandBar->BuildToolBar(*this);

	// Within this row the children are placed by explicit positions, unlike the outer window,
	// which stacks its own in a column.
	oCUIWindow* const row = AddLayoutWindow(*oIUILayouter::BoundChildren);
	m_pContextScroll = oNew<oCUIScrollWindow>();
	row->AddChild(*m_pContextScroll);
	m_pContextScroll->SetPosition(0, 0);
	m_pContextScroll->SetMinInternalClientSize(oCInt2(c_iContextListWidth, c_iContextListHeight));
	m_pContextTree = oNew<oCUITreeView>();
	m_pContextScroll->AddChild(*m_pContextTree);
	m_pContextTree->SetMinInternalClientSize(oCInt2(c_iContextListWidth, c_iContextListHeight));
	m_pContextTree->SetShowRoot(false);
	m_pContextTree->SetMultipleSelection(false);
	m_pContextTree->m_oValueHandler = oTValueHandler(this, &oCUIMemStatWindow::_OnContextTreeViewSelectionChange);
	m_pGraph = oNew<oCUIGraph>();
	row->AddChild(*m_pGraph);
	m_pGraph->SetPosition(c_iGraphX, 0);
	UnlockLayoutUpdate();
}

void oCUIMemStatWindow::OnDestroying()
{
	oCUIWindow::OnDestroying();
	_StopAnimationUpdate();
	if (m_pCommandBar != nullptr)
	{
		m_pCommandBar->Clear();
		oDelete(m_pCommandBar);
		// Null makes a repeated OnDestroying skip the block instead of deleting the bar twice.
		m_pCommandBar = nullptr;
	}
}

// --- performance -------------------------------------------------------------------------------------------

void oCUIPerformanceWindow::OnParentChanged()
{
	oCUIWindow::OnParentChanged();
	// Built once: a window moved to another parent keeps its children.
	if (GetParent() == nullptr || m_pMainLoopBox != nullptr)
		return;
	LockLayoutUpdate();
	SetLayouter(*oIUILayouter::VertMini);
	m_pMainLoopBox = AddCheckBox(oCTStrLiteral<char>("Main loop timing"), oCTriBool::eTrue);
	m_pMainLoopBox->m_oValueHandler = oTValueHandler(this, &oCUIPerformanceWindow::_OnMainLoopTimerChecked);
	m_pMemStatBox = AddCheckBox(oCTStrLiteral<char>("Memory stats"), oCTriBool::eFalse);
	m_pMemStatBox->m_oValueHandler = oTValueHandler(this, &oCUIPerformanceWindow::_OnMemStatChecked);
	m_pMemStatWindow = oNew<oCUIMemStatWindow>();
	AddChild(*m_pMemStatWindow);
	// The visibility is read from the box rather than written as a constant, so changing the
	// initial check state above also changes whether the panel starts hidden.
	m_pMemStatWindow->_SetVisible(m_pMemStatBox->IsChecked(), true);
	UnlockLayoutUpdate();
}

void oCUIPerformanceWindow::PerfWndUpdate()
{
	if (m_pMemStatWindow != nullptr && m_pMemStatBox != nullptr)
		m_pMemStatWindow->_SetVisible(m_pMemStatBox->IsChecked(), true);
}

bool oCUIPerformanceWindow::IsMainLoopVisible() const
{
	return m_pMainLoopBox != nullptr && m_pMainLoopBox->IsChecked();
}

void oCUIPerformanceWindow::_OnMainLoopTimerChecked(oCUIValueEvent&)
{
	_Choose(true);
}

void oCUIPerformanceWindow::_OnMemStatChecked(oCUIValueEvent&)
{
	_Choose(false);
}

// The clicked box's new state is ignored and both are set from the argument. Clicking "Memory
// stats" passes false: the main loop box is cleared and the memory box checked, even if the click
// had just unchecked it.
void oCUIPerformanceWindow::_Choose(bool mainLoop)
{
	// A pair of radio buttons: clicking the checked one leaves it checked.
	if (m_pMainLoopBox != nullptr)
		m_pMainLoopBox->SetChecked(mainLoop);
	if (m_pMemStatBox != nullptr)
		m_pMemStatBox->SetChecked(!mainLoop);
}
