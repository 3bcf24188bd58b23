#pragma once
// oCGameReportDisplay: one game-check report for each kind of check
// (oSGameCheck: pre-start, post-start, save game), and a render window of its
// own, 800 x 600, that lists them: one column per kind, its label, then each
// entry as "<level>: <text>". Checks fill the reports; Show opens the window,
// or brings it to the front when it is open already. When the user closes it
// the display forgets it, and the next Show opens a fresh one listing the
// reports as they are then.
//
//     oCGameReportDisplay display;
//     scene.GameCheck(oSGameCheck::PreStart, display.GrabReport(oSGameCheck::PreStart));
//     display.Show();
//
// The window belongs to the engine (destroying the display leaves it open,
// only no longer listened to). Main thread only.

#include "Basis/oGameAtom.h"
#include "Basis/oGameReport.h"

class oIRenderWindow;
struct oIRenderWindowClosing;
class oCUIWindow;

class oCGameReportDisplay
{
public:
	static constexpr unsigned c_uWidth = 800, c_uHeight = 600; // [Units: pixels]

	oCGameReportDisplay() = default;
	oCGameReportDisplay(oCGameReportDisplay const&) = delete;
	oCGameReportDisplay& operator=(oCGameReportDisplay const&) = delete;
	~oCGameReportDisplay();

	// The report of one kind (PreStart, PostStart or SaveGame; any other
	// value is refused by an assert and reads the pre-start report).
	oCGameReport& GrabReport(oSGameCheck::EType type) { return m_aoReports[_Index(type)]; }
	oCGameReport const& GetReport(oSGameCheck::EType type) const { return m_aoReports[_Index(type)]; }

	// Opens the window (through the engine, on the window manager of its
	// main window's desktop) or brings it forward; false with an error when
	// there is no engine, main window or manager, or the window cannot be made.
	bool Show();
	bool IsOpen() const { return m_pRenderWindow != nullptr; }
	oIRenderWindow* GetRenderWindow() const { return m_pRenderWindow; }
	// The column window of one kind while the window is open, else null.
	oCUIWindow* GetReportWindow(oSGameCheck::EType type) const { return m_apWindows[_Index(type)]; }

	// The closing signal's handler: forgets the window (never vetoes).
	void _ClosingRenderWindow(oIRenderWindowClosing& closing);
	void _CreateWindows();
	void _DestroyWindows();

private:
	static unsigned _Index(oSGameCheck::EType type);

	oIRenderWindow* m_pRenderWindow = nullptr;
	oCUIWindow* m_apWindows[oSGameCheck::Count] = {};
	oCGameReport m_aoReports[oSGameCheck::Count];
};
