#pragma once
// "Input test": a test-level object that opens the input-pad test window on
// the game's desktop and fires one designer-wired signal per face button of
// the first pad (buttons 0 to 3, keys 94 to 97) on the frame it is struck.
// With "Display on play only" off the window lives from registration to
// unregistration (the editor shows it too); with it on, only between start
// and stop. Without a desktop no window opens.
//
// Stored form 1.1: the game object, the button-label switch, the four
// signals in button order, (1) the display-on-play-only switch (false when
// absent). Main thread only.

#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Objects/oImmaterialGo.h"

class oCUiInputPadTestWindow;

class oCInputTestGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCInputTestGo, oIImmaterialGo, 9954)
public:
	static constexpr unsigned c_uMinor = 1;
	static constexpr unsigned c_uSignalCount = 4;
	static constexpr int c_iWindowHeight = 600;

	oCInputTestGo();
	oCInputTestGo(oCInputTestGo const&) = delete;
	oCInputTestGo& operator=(oCInputTestGo const&) = delete;
	~oCInputTestGo() override;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;
	void GameUpdate(oSTime const& time) override;

	bool _Ui_GetDisplayOnPlayOnly() const { return m_bDisplayOnPlayOnly; }
	// On destroys an open window; off opens one when none is open.
	void _Ui_SetDisplayOnPlayOnly(bool on);
	void _ShowWindow();
	void _HideWindow();
	bool _IsWindowVisible() const { return m_pWindow != nullptr; }
	oCUiInputPadTestWindow* GetWindow() const { return m_pWindow; }
	oCGameCallSignal& GrabButtonSignal(unsigned i) { return *m_apSignals[i < c_uSignalCount ? i : 0]; }

	bool m_bDrawLabels = false;
	oCGameCallSignal m_oButton0Signal{*this};
	oCGameCallSignal m_oButton1Signal{*this};
	oCGameCallSignal m_oButton2Signal{*this};
	oCGameCallSignal m_oButton3Signal{*this};

private:
	oCUiInputPadTestWindow* m_pWindow = nullptr;
	bool m_bDisplayOnPlayOnly = false;
	oCGameCallSignal* const m_apSignals[c_uSignalCount] = {&m_oButton0Signal, &m_oButton1Signal, &m_oButton2Signal, &m_oButton3Signal};
};
