#pragma once
// Small drawing helpers of the toolkit.
//
// oCUIDeferredRenderWindow draws a list of windows that stay in their own
// tree for layout and input but are left out when their parents draw: it
// draws them itself, above its own earlier siblings (a drop-down's list over
// the rows below it).
//
//     list->_SetDeferredRenderWindow(deferred);   // drawn by deferred from now on
//
// oCUIHighlightWindow flashes a translucent rectangle and fades out; once
// its alpha is 0 it queues itself for deletion (the desktop's HighLight).
//
// oCUI2DBoard plots graphs of integer samples (ring buffers) as polylines;
// the points sit at the board's client margin plus x = j × width / capacity,
// y = the sample, from the drawer's origin.

#include "Kernel/Containers/oVector.h"
#include "Ui/oUIWindow.h"

class oCUIDeferredRenderWindow : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUIDeferredRenderWindow, oCUIWindow, 211167767)
public:
	oCUIDeferredRenderWindow();
	~oCUIDeferredRenderWindow() override;

	// Once; the window's parents no longer draw it.
	void AddDeferredRenderedWindow(oCUIWindow& window);
	void RemoveDeferredRenderedWindow(oCUIWindow& window);
	oCTVector<oCUIWindow*> const& GetDeferredWindows() const { return m_apWindows; }

	// Each listed window whose alpha is above 0, at its screen position.
	void Draw(oCUiDrawer& drawer) override;
	// Inside the rectangle, where a visible child is hit.
	bool HitTest(oCInt2 const& point) const override;
	void OnDestroying() override;

private:
	oCTVector<oCUIWindow*> m_apWindows;
};

// Not reflected: made only by the desktop's HighLight.
class oCUIHighlightWindow : public oCUILayoutWindow
{
public:
	oCUIHighlightWindow();

	// Shown at once at a random alpha in [0.4, 0.6), then hidden with a fade
	// of base + random share of the random blink time.
	void Blink();
	void SetColor(oCColor const& colour) { m_oColor = colour; }
	void SetBlinkTimes(float base, float random)
	{
		m_fBaseBlinkTime = base;
		m_fRandomBlinkTime = random;
	}
	// Fills the window inside the clip in the colour with its recursive alpha;
	// at alpha 0 it queues itself for deletion.
	void DrawWithChildren(oCUiDrawer& drawer) override;
	void _Update(oSTime const& time);

private:
	void _DeleteWhenFaded();

	oCColor m_oColor = oColors::UISelection;
	float m_fBaseBlinkTime = 0.2f;
	float m_fRandomBlinkTime = 0.2f;
};

struct oCUI2DBoardGraph
{
	oCTVector<int32_t> m_aiValues;
	oCColor m_oColor = oColors::White;
	uint32_t m_uCapacity = 50;
	int32_t m_iLastValue = 0;
	uint32_t m_uCount = 0;
	bool m_bDelta = true;

	// value - last value (delta graphs) or the value, at the next place of
	// the ring.
	void AddPoint(int32_t value);
	// Values stored (at most the capacity).
	uint32_t GetStoredCount() const { return m_uCount < m_uCapacity ? m_uCount : m_uCapacity; }
	// Stored value j from the oldest.
	int32_t GetFromOldest(uint32_t j) const;
};

class oCUI2DBoard : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUI2DBoard, oCUIWindow, 5757)
public:
	~oCUI2DBoard() override;
	// A capacity of 0 is taken as 1.
	oCUI2DBoardGraph& AddGraph(oCColor const& colour, bool delta, uint32_t capacity);
	unsigned GetGraphCount() const { return m_apGraphs.GetLength(); }
	// Each graph of more than one value as 1-pixel lines, from the drawer's origin.
	void Draw(oCUiDrawer& drawer) override;

private:
	oCTVector<oCUI2DBoardGraph*> m_apGraphs;
	oCTVector<oCVec2> m_av2Points; // reused by every draw
};
