#pragma once
// Shared by the editor-control tests: the drawing fixture with an input
// module whose Shift and Ctrl the tests hold, the manager's UI clock, and
// helpers that press keys, type code points and move the mouse.

#include <string>
#include <vector>

#include "Input/oInputModule.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Platform/oPlatform.h"
#include "UiRecording2d.h"

// The buttons of one update: 'p' pressed, 'h' held, 'r' released, 'd' a
// double click's second press, anything else up; likewise for the right one.
inline oCUIMouseBtnStatus oUiButtons(char left, char right = '-', int wheel = 0)
{
	oCUIMouseBtnStatus s;
	s.m_oLeft.m_bDown = left == 'p' || left == 'h' || left == 'd';
	s.m_oLeft.m_bPressed = left == 'p' || left == 'd';
	s.m_oLeft.m_bEvent = left == 'd';
	s.m_oLeft.m_bReleased = left == 'r';
	s.m_oRight.m_bDown = right == 'p' || right == 'h';
	s.m_oRight.m_bPressed = right == 'p';
	s.m_oRight.m_bReleased = right == 'r';
	s.m_iWheel = wheel;
	return s;
}

// A new window of the class under parent, placed and sized.
template <class T>
T* oUiAddWindow(oCUIWindow& parent, int x, int y, int w, int h)
{
	T* window = oNew<T>();
	parent.AddChild(*window);
	window->SetPosition(x, y);
	window->SetSize(w, h, true);
	return window;
}

// Every value event a window raised: 'v' validated, 'u' not.
struct oSUiValueLog
{
	void OnValue(oCUIValueEvent& event) { m_sKinds += event.m_bValidated ? 'v' : 'u'; }
	std::string m_sKinds;
};

class oCUiEditorTest : public oCUiDrawTest
{
protected:
	void SetUp() override
	{
		oCUiDrawTest::SetUp();
		oPlatform::SetHasFocusFunction(nullptr);
		m_oInput.InitializeModule();
	}
	void TearDown() override
	{
		m_oInput.TerminateModule();
		oCUiDrawTest::TearDown();
	}
	// Shift or Ctrl held from now on (the input module's key state).
	void Hold(oSInputKey::EType key)
	{
		m_oInput._SetKeyDown(key);
		_StepInput();
	}
	void Release(oSInputKey::EType key)
	{
		m_oInput._SetKeyUp(key);
		_StepInput();
	}
	// A key going down then up, as the engine injects it.
	void Press(oSInputKey::EType key)
	{
		m_pMgr->InjectKeyDown(key);
		m_pMgr->InjectKeyUp(key);
	}
	void Type(unsigned codepoint) { m_pMgr->InjectTypedCodepoint(codepoint); }
	void Type(char const* text)
	{
		for (; *text != 0; ++text)
			Type(unsigned(static_cast<unsigned char>(*text)));
	}
	void Mouse(int x, int y, oCUIMouseBtnStatus const& status) { m_pMgr->_InjectMouseInformation(*m_pDesktop, oCInt2(x, y), status); }
	// The UI clock (window updates) at t seconds.
	void Clock(float t)
	{
		m_oUiTime.SetCurrent(t);
		m_pMgr->CallWindowUpdates(m_oUiTime);
	}
	template <class T>
	T* Add(oCUIWindow& parent, int x, int y, int w, int h)
	{
		return oUiAddWindow<T>(parent, x, y, w, h);
	}
	template <class T>
	static void Listen(T& window, oSUiValueLog& log)
	{
		window.m_oValueHandler = oCUIWindow::oTValueHandler(&log, &oSUiValueLog::OnValue);
	}

	oCInputModule m_oInput;
	oSTime m_oInputTime;
	oSTime m_oUiTime;

private:
	void _StepInput()
	{
		m_oInputTime.Increment(1.f / 60.f);
		m_oInput.StepRun(m_oInputTime);
	}
};
