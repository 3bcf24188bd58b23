/*
 * Shows a pad test window along the bottom of a desktop and calls one of several signals when its
 * pad button is struck. With m_bDisplayOnPlayOnly off, the window opens at registration and stays
 * until unregistration; with it on, GameStart opens it and GameStop closes it. Both paths go
 * through _ShowWindow and _HideWindow, which share m_pWindow: null means no window, so repeated
 * calls do nothing. The signals follow the object's registration, and GameUpdate calls them
 * whether or not a window is open.
 */
#include "Game/Tests/oInputTestGo.h"

#include "Engine/App/oGame.h"
#include "Engine/Scene/oGameScene.h"
#include "Input/oInputModule.h"
#include "Input/oInputPadNames.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"
#include "Ui/Debug/oUiInputPadTestWindow.h"
#include "Ui/oUIWindowMgr.h"

void oCInputTestGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("Input test");
	meta.SetIcon(oIcons::JoyPad);
	oREGISTER_PROPERTY(meta, oCInputTestGo, _Ui_GetDisplayOnPlayOnly, _Ui_SetDisplayOnPlayOnly, 99540)
	->SetLabel(oCTStrLiteral<char>("Display on play only"));
	oREGISTER_ATTRIBUTE(meta, oCInputTestGo, m_bDrawLabels, 99541);
	// The category is global state applied to the registrations that follow, so it is cleared
	// after the last signal to keep later ones out of it.
	g_sCurrentCategory = "Key strikes";
	oREGISTER_ATTRIBUTE(meta, oCInputTestGo, m_oButton0Signal, 99542)
	->SetLabel(oCTStr<char>(oSInputPadButton::GetLabel(0)));
	oREGISTER_ATTRIBUTE(meta, oCInputTestGo, m_oButton1Signal, 99543)
	->SetLabel(oCTStr<char>(oSInputPadButton::GetLabel(1)));
	oREGISTER_ATTRIBUTE(meta, oCInputTestGo, m_oButton2Signal, 99544)
	->SetLabel(oCTStr<char>(oSInputPadButton::GetLabel(2)));
	oREGISTER_ATTRIBUTE(meta, oCInputTestGo, m_oButton3Signal, 99545)
	->SetLabel(oCTStr<char>(oSInputPadButton::GetLabel(3)));
	g_sCurrentCategory = oCTStr<char>();
}
oREGISTER_CLASS(oCInputTestGo)

oCInputTestGo::oCInputTestGo() { SetGameUpdatable(true); }

// Closes a window still open when the object is destroyed without having been unregistered.
oCInputTestGo::~oCInputTestGo() { _HideWindow(); }

bool oCInputTestGo::Serialize(oISerializer& s)
{
	unsigned const m = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oIImmaterialGo::Serialize(s) || !s.Serialize(m_bDrawLabels, nullptr))
		return false;
	for (oCGameCallSignal* signal : m_apSignals)
		if (!signal->Serialize(s, nullptr))
			return false;
	// Minor 0 data ends after the signals, so nothing more may be read; the switch is set to
	// false, which opens the window at registration.
	if (m < 1)
	{
		m_bDisplayOnPlayOnly = false;
		return true;
	}
	return s.Serialize(m_bDisplayOnPlayOnly, nullptr);
}

// The change takes effect at once: on closes an open window, off opens a missing one.
void oCInputTestGo::_Ui_SetDisplayOnPlayOnly(bool on)
{
	m_bDisplayOnPlayOnly = on;
	if (on)
		_HideWindow();
	else if (!m_pWindow)
		_ShowWindow();
}

void oCInputTestGo::_ShowWindow()
{
	if (m_pWindow)
		return;
	// The game's desktop; a scene without a game's window takes the window
	// manager's first one.
	oIGame* game = GetScene() ? GetScene()->GetGame() : nullptr;
	oCUIDesktop* desktop = game ? game->GetDesktop() : nullptr;
	if (!desktop && oCUIWindowMgr::GetSingleton())
		desktop = oCUIWindowMgr::GetSingleton()->GetDesktop(0);
	// Without a desktop m_pWindow stays null, so a later call tries again.
	if (!desktop)
		return;
	m_pWindow = oNew<oCUiInputPadTestWindow>();
	// The label switch is handed over when a window opens.
	m_pWindow->m_bDrawButtonLabels = m_bDrawLabels;
	desktop->AddChild(*m_pWindow);
	m_pWindow->SetSize(desktop->GetWidth(), c_iWindowHeight, true);
	m_pWindow->SetAttach(oSUIWindowAttach::Left | oSUIWindowAttach::Bottom);
	// Places the top edge one window height above the desktop's lower end, so the window fills the
	// bottom strip.
	m_pWindow->SetPosition(0, desktop->GetHeight() - c_iWindowHeight);
}

void oCInputTestGo::_HideWindow()
{
	if (!m_pWindow)
		return;
	m_pWindow->DestroyAndDelete();
	// The window deletes itself, and a pointer left set would make _ShowWindow return early for
	// good.
	m_pWindow = nullptr;
}

void oCInputTestGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	if (!m_bDisplayOnPlayOnly)
		_ShowWindow();
	if (oCGameScene* scene = GetScene())
		for (oCGameCallSignal* signal : m_apSignals)
			signal->OnGameRegister(*scene);
}

void oCInputTestGo::OnPostGameRegister()
{
	oIImmaterialGo::OnPostGameRegister();
	for (oCGameCallSignal* signal : m_apSignals)
		signal->OnPostGameRegister();
}

void oCInputTestGo::OnGameUnregister()
{
	// Undone in the reverse order of registration: signals, then window, then the base class.
	for (oCGameCallSignal* signal : m_apSignals)
		signal->OnGameUnregister();
	_HideWindow();
	oIImmaterialGo::OnGameUnregister();
}

void oCInputTestGo::GameStart()
{
	oIImmaterialGo::GameStart();
	if (m_bDisplayOnPlayOnly)
		_ShowWindow();
}

void oCInputTestGo::GameStop()
{
	if (m_bDisplayOnPlayOnly)
		_HideWindow();
	oIImmaterialGo::GameStop();
}

void oCInputTestGo::GameUpdate(oSTime const& time)
{
	oIImmaterialGo::GameUpdate(time);
	oCInputModule const* input = oCInputModule::GetSingleton();
	if (!input)
		return;
	// Relies on the pad buttons having consecutive key values from FirstPadButton0: i = 2 tests
	// FirstPadButton0 + 2 and calls m_apSignals[2]. Several buttons struck in one frame each make
	// their call.
	for (unsigned i = 0; i < c_uSignalCount; ++i)
		if (input->GetKeyState(oSInputKey::EType(oSInputKey::FirstPadButton0 + i)).GetEvent(oSInputKeyEventKind::JustStroke))
			m_apSignals[i]->Call(oCGameCallSignalInfo(*this));
}
