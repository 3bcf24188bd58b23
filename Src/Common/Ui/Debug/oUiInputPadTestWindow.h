#pragma once
// A debug window that paints, every frame, the live state of the input
// module's first pad (its 24 buttons, both sticks, the trigger gauges and the
// directional pad as a stick) and, with its key-list switch, every key of the
// key table in columns from the desktop's right edge. It never takes the
// mouse. Without an input module it paints its background and title only.
// The input test object of the test levels opens it.
//
//     oCUiInputPadTestWindow* window = oNew<oCUiInputPadTestWindow>();
//     window->m_bDrawButtonLabels = true;
//     desktop.AddChild(*window);
//
// Coordinates are desktop pixels, y downwards. Main thread only.

#include "Input/oInputKey.h"
#include "Kernel/Numbers/oColor.h"
#include "Ui/oUIWindow.h"

class oCInputPadState;
class oCInputPadStickState;

// The colours handed to the item painters.
class oCInputItemDrawScheme
{
public:
	oCColor m_oOutlineColor;
	oCColor m_oActiveColor;
	oCColor m_oLabelColor;
};

class oCUiInputPadTestWindow : public oCUILayoutWindow
{
public:
	static constexpr float c_fAxisLength = 35.f;
	static constexpr float c_fArrowHead = 5.f;
	static constexpr unsigned c_uListedKeys = 263;
	static constexpr float c_fKeyRow = 14.f;
	static constexpr float c_fKeyColumn = 100.f;

	oCUiInputPadTestWindow();
	~oCUiInputPadTestWindow() override;

	void Draw(oCUiDrawer& drawer) override;

	// One pad with its origin at o; the two colours are not used.
	void _DrawPad(oCUiDrawer& drawer, oCColor const& unused0, oCColor const& unused1, oCInputPadState const& pad, oCVec2 const& o);
	void _DrawKey(oCUiDrawer& drawer, oSInputKey::EType key, oCVec2 const& position, float size);
	void _DrawPadButton(oCUiDrawer& drawer, oCInputItemDrawScheme const& scheme, oCInputPadState const& pad, unsigned button,
		oCVec2 const& centre, float radius);
	void _DrawStick(oCUiDrawer& drawer, oCInputItemDrawScheme const& scheme, oCInputPadStickState const& stick, oCVec2 const& centre,
		float radius);
	// value, centre, axis direction, across direction.
	void _DrawAxis(oCUiDrawer& drawer, oCInputItemDrawScheme const& scheme, float value, oCVec2 const& centre, oCVec2 const& axis,
		oCVec2 const& across);

	// The directional-pad buttons as a stick position: up and down (or left
	// and right) together cancel; the stick state cuts a diagonal to length 1.
	static oCVec2 ComputeDirectionalStick(oCInputPadState const& pad);

	float m_fAxisHalfWidth = 5.f;
	float m_fLineWidth = 2.f;
	float m_fActiveLineWidth = 3.f;
	oCColor m_oOutlineColor = oColors::Blue;
	oCColor m_oMainPadHighlight = oColors::Green;
	oCColor m_oActiveColor = oColors::Cyan;
	oCColor m_oLabelColor = oCColor(1.f, 1.f, 1.f, 1.f);
	oCColor m_oBackgroundColor = oCColor(0.f, 0.f, 0.f, 0.5f);
	bool m_bDrawButtonLabels = false;
	bool m_bDrawKeyList = true;

private:
	oCInputItemDrawScheme _Scheme() const { return oCInputItemDrawScheme{m_oOutlineColor, m_oActiveColor, m_oLabelColor}; }
};
