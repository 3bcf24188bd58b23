/*
 * Draws windows apart from their parents, flashes rectangles that fade away, and plots integer
 * samples as lines. A deferred render window and the windows it lists point at each other, so
 * adding, removing and destroying must keep the list and the links in step. A highlight runs from
 * Blink through its fade to a deletion request, which either its update or its draw may make. A
 * board owns its graphs, each a ring of samples read from the oldest on.
 */
#include "Ui/oUIDrawHelpers.h"

#include <cstdlib>

#include "Kernel/Containers/oAlloc.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUIWindowMgr.h"

void oCUIDeferredRenderWindow::StaticConstructor(oCMetaClass&) {}
void oCUI2DBoard::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCUIDeferredRenderWindow)
oREGISTER_CLASS(oCUI2DBoard)

// --- deferred render window ------------------------------------------------------------------------

oCUIDeferredRenderWindow::oCUIDeferredRenderWindow() { m_oClientMargin = oCUIMargin(); }

// Destroy is called here, while OnDestroying still resolves to this class; from the base
// destructor the override could no longer be reached.
oCUIDeferredRenderWindow::~oCUIDeferredRenderWindow() { Destroy(); }

void oCUIDeferredRenderWindow::OnDestroying()
{
	oCUIWindow::OnDestroying();
	// The listed windows live on in their own trees, so their links must not be left pointing at
	// this one.
	for (oCUIWindow* window : m_apWindows)
		window->_SetDeferredRenderWindowLink(nullptr);
	m_apWindows.Clear();
}

void oCUIDeferredRenderWindow::AddDeferredRenderedWindow(oCUIWindow& window)
{
	// Keeps a window from being listed, and so drawn, twice.
	if (window._GetDeferredRenderWindow() == this)
		return;
	window._SetDeferredRenderWindow(nullptr);
	m_apWindows.AddCopy(&window);
	window._SetDeferredRenderWindowLink(this);
}

void oCUIDeferredRenderWindow::RemoveDeferredRenderedWindow(oCUIWindow& window)
{
	unsigned index = 0;
	if (m_apWindows.Find(&window, &index))
		m_apWindows.Remove(index);
	// Tested apart from the list, because the link may by now belong to another deferred window
	// and must then stay.
	if (window._GetDeferredRenderWindow() == this)
		window._SetDeferredRenderWindowLink(nullptr);
}

void oCUIDeferredRenderWindow::Draw(oCUiDrawer& drawer)
{
	oCInt2 const origin = drawer.GetOrigin();
	oCInt2 const clientOrigin = drawer.GetClientOrigin();
	oCUIDeferredRenderWindow* const previous = drawer.GetDeferredWindow();
	for (unsigned i = 0; i < m_apWindows.GetLength(); ++i)
	{
		oCUIWindow& window = *m_apWindows[i];
		if (!(window.GetAlpha() > 0.0f))
			continue;
		// The window belongs to another tree, so the drawer's current origins do not apply and its
		// place is computed afresh. The clip rectangle is left as it is.
		oCInt2 const screen = window.ComputeScreenPosition();
		oCUIMargin const& margin = window.GetClientMargin();
		drawer.SetOrigin(screen);
		drawer.SetClientOrigin(screen + oCInt2(margin.m_iLeft, margin.m_iTop));
		drawer.SetDeferredWindow(this);
		window.DrawWithChildren(drawer);
		drawer.SetDeferredWindow(previous);
	}
	drawer.SetOrigin(origin);
	drawer.SetClientOrigin(clientOrigin);
}

bool oCUIDeferredRenderWindow::HitTest(oCInt2 const& point) const
{
	if (!oCUIWindow::HitTest(point))
		return false;
	// The point is turned into client coordinates, then into each child's own. With no margin and
	// an offset of (0, 10), point (30, 40) becomes (30, 30), and a child at (20, 20) is asked
	// about (10, 10).
	oCInt2 const inside = point - oCInt2(m_oClientMargin.m_iLeft, m_oClientMargin.m_iTop) - m_i2ClientOffset;
	for (oCUIWindow const* child : m_lChildren)
		if (child->IsVisible() && child->HitTest(inside - child->GetPosition()))
			return true;
	return false;
}

// --- highlight ------------------------------------------------------------------------------------

oCUIHighlightWindow::oCUIHighlightWindow() { SetClip(false); }

void oCUIHighlightWindow::Blink()
{
	// With the default times this gives 0.2 to just under 0.4.
	float const fade = m_fBaseBlinkTime + float(std::rand() % 1000) * 0.001f * m_fRandomBlinkTime;
	SetAlphaWhenVisible(float(std::rand() % 1000) * 0.001f * 0.2f + 0.4f);
	_SetVisible(true, true);
	SetMouseTarget(false);
	// Set between showing and hiding, so that the hiding below fades over this time.
	SetFadeTime(fade);
	_SetVisible(false, false);
	// Its parent no longer draws it once faded, so the draw alone would never
	// see the alpha at 0: the desktop's updates watch for it too.
	RegisterForUpdate(&oCUIHighlightWindow::_Update);
}

void oCUIHighlightWindow::_Update(oSTime const&) { _DeleteWhenFaded(); }

void oCUIHighlightWindow::_DeleteWhenFaded()
{
	if (GetAlpha() > 0.0f)
		return;
	// Update and draw both come here, so a window already queued is not queued again.
	if (oCUIWindowMgr* mgr = GetMgr(); mgr != nullptr && !mgr->IsDelayDeleteWindow(*this))
		mgr->DelayDeleteWindow(*this);
}

void oCUIHighlightWindow::DrawWithChildren(oCUiDrawer& drawer)
{
	float const alpha = GetAlphaRecursive();
	// Its own alpha decides on deletion, not the recursive one: a faded parent hides the highlight
	// without ending it.
	if (!(GetAlpha() > 0.0f))
	{
		_DeleteWhenFaded();
		return;
	}
	oCIntRect const area = oUIIntersectRects(oCIntRect(drawer.GetOrigin(), GetSize()), drawer.GetUiClipRect());
	if (!oUIIsDrawableRect(area))
		return;
	oCColor colour = m_oColor;
	colour.m_fA = alpha;
	drawer.Draw2DRect(oCVec2(area.m_i2TopLeft), oCVec2(area.m_i2Size), colour);
}

// --- 2D board --------------------------------------------------------------------------------------

void oCUI2DBoardGraph::AddPoint(int32_t value)
{
	// The difference is taken in 64 bits, since two distant int32 values would overflow. After 10,
	// a value of 15 is stored as 5; the first point is measured from 0.
	int32_t const stored = m_bDelta ? int32_t(int64_t(value) - int64_t(m_iLastValue)) : value;
	// m_uCount counts every point ever added. With capacity 3 the fourth point finds 3 and
	// replaces place 0, the oldest.
	if (m_uCount < m_uCapacity)
		m_aiValues.AddCopy(stored);
	else
		m_aiValues[m_uCount % m_uCapacity] = stored;
	++m_uCount;
	m_iLastValue = value;
}

int32_t oCUI2DBoardGraph::GetFromOldest(uint32_t j) const
{
	// With capacity 3 and 5 points added, the oldest is at 5 % 3 = 2. j must be below
	// GetStoredCount().
	uint32_t const oldest = m_uCount < m_uCapacity ? 0u : m_uCount % m_uCapacity;
	return m_aiValues[(oldest + j) % m_uCapacity];
}

oCUI2DBoard::~oCUI2DBoard()
{
	for (oCUI2DBoardGraph* graph : m_apGraphs)
		oDelete(graph);
}

oCUI2DBoardGraph& oCUI2DBoard::AddGraph(oCColor const& colour, bool delta, uint32_t capacity)
{
	oCUI2DBoardGraph* graph = oNew<oCUI2DBoardGraph>();
	graph->m_oColor = colour;
	graph->m_bDelta = delta;
	// The capacity is used as a divisor, so it may not be 0.
	graph->m_uCapacity = capacity != 0 ? capacity : 1;
	m_apGraphs.AddCopy(graph);
	return *graph;
}

void oCUI2DBoard::Draw(oCUiDrawer& drawer)
{
	// The graphs are plotted in the board's place (the points are relative to
	// its client area), not at the top-left of the screen.
	oCVec2 const origin(drawer.GetOrigin());
	int32_t const width = GetClientSize().m_iX;
	for (oCUI2DBoardGraph const* graph : m_apGraphs)
	{
		uint32_t const n = graph->GetStoredCount();
		if (n < 2)
			continue;
		m_av2Points.Clear();
		for (uint32_t j = 0; j < n; ++j)
		{
			// Dividing by the capacity lets a partly filled graph grow from the left: at width 200
			// and capacity 50, sample 10 sits at 40.
			float const x = float(m_oClientMargin.m_iLeft + int32_t(int64_t(j) * width / int64_t(graph->m_uCapacity)));
			float const y = float(m_oClientMargin.m_iTop + graph->GetFromOldest(j));
			m_av2Points.AddCopy(origin + oCVec2(x, y));
		}
		for (uint32_t j = 1; j < n; ++j)
			drawer.Draw2DLine(m_av2Points[j - 1], m_av2Points[j], 1.f, graph->m_oColor);
	}
}
