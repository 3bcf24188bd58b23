/*
 * Collects one report per kind of game check and lists them side by side in a render window
 * obtained from the engine. Show opens the window, listens to its closing signal and then fills it
 * with one label per kind; the closing handler stops listening and clears the pointers, so that
 * Show can start afresh. The text is taken when the labels are made, so entries added later appear
 * only in the next window.
 */
#include "Engine/Reports/oGameReportDisplay.h"

#include "Engine/App/oIEngine.h"
#include "Kernel/Runtime/oAssert.h"
#include "Kernel/Runtime/oConsole.h"
#include "Render/Module/oRenderWindow.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIWindow.h"

oCGameReportDisplay::~oCGameReportDisplay()
{
	// The window outlives the display: it must not call it back.
	if (m_pRenderWindow != nullptr)
		m_pRenderWindow->GrabClosingSignal().Remove(this, &oCGameReportDisplay::_ClosingRenderWindow);
}

unsigned oCGameReportDisplay::_Index(oSGameCheck::EType type)
{
	oASSERT(unsigned(type) < oSGameCheck::Count);
	// The cast turns a negative value into a large one, so one comparison guards both ends of the
	// array.
	return unsigned(type) < oSGameCheck::Count ? unsigned(type) : 0u;
}

bool oCGameReportDisplay::Show()
{
	if (m_pRenderWindow != nullptr)
	{
		m_pRenderWindow->BringToFront();
		return true;
	}
	oIEngine* const engine = oIEngine::GetSingleton();
	oIRenderWindow* const main = engine != nullptr ? engine->GetMainRenderWindow() : nullptr;
	oCUIDesktop* const desktop = main != nullptr ? main->GetDesktop() : nullptr;
	oCUIWindowMgr* const manager = desktop != nullptr ? desktop->GetMgr() : nullptr;
	if (manager == nullptr)
	{
		oReportError("Engine", "The game reports cannot be shown: no main window with a desktop\n");
		return false;
	}
	oIRenderWindow* const window =
		engine->AddRenderWindow(*manager, oCUInt2(c_uWidth, c_uHeight), false, oCTStrLiteral<char>(""), true, false);
	if (window == nullptr)
	{
		oReportError("Engine", "The game reports' window could not be opened\n");
		return false;
	}
	window->GrabClosingSignal().Add(this, &oCGameReportDisplay::_ClosingRenderWindow);
	// Set before _CreateWindows, which takes the desktop from this pointer and would otherwise
	// return without making a label.
	m_pRenderWindow = window;
	_CreateWindows();
	return true;
}

void oCGameReportDisplay::_ClosingRenderWindow(oIRenderWindowClosing& closing)
{
	closing.m_rWindow.GrabClosingSignal().Remove(this, &oCGameReportDisplay::_ClosingRenderWindow);
	// The desktop goes with the window, and its windows with it.
	for (oCUIWindow*& window : m_apWindows)
		window = nullptr;
	m_pRenderWindow = nullptr;
}

void oCGameReportDisplay::_CreateWindows()
{
	oCUIDesktop* const desktop = m_pRenderWindow != nullptr ? m_pRenderWindow->GetDesktop() : nullptr;
	if (desktop == nullptr)
		return;
	// Integer division: 800 pixels over three kinds gives 266, so the columns start at 0, 266 and
	// 532, and 2 pixels stay free on the right.
	int32_t const column = int32_t(c_uWidth / oSGameCheck::Count);
	for (unsigned kind = 0; kind < oSGameCheck::Count; ++kind)
	{
		oCTString<char> text(oSGameCheck::GetLabel(oSGameCheck::EType(kind)));
		for (oCGameReportEntry const* entry : m_aoReports[kind].GetEntries())
			if (entry != nullptr)
			{
				text += '\n';
				text += oSGameReportLevel::GetLabel(entry->GetLevel());
				text += ": ";
				text += entry->GetText();
			}
		oCUILabel* const label = desktop->AddLabel(text, false);
		label->SetPosition(column * int32_t(kind), 0);
		label->SetSize(column, int32_t(c_uHeight), true);
		label->SetTextColor(oColors::White);
		m_apWindows[kind] = label;
	}
}

void oCGameReportDisplay::_DestroyWindows()
{
	// Taken by reference, so that clearing the pointer reaches the array; the render window itself
	// stays open.
	for (oCUIWindow*& window : m_apWindows)
	{
		if (window != nullptr)
			window->DestroyAndDelayDelete();
		window = nullptr;
	}
}
