/*
 * Wraps an SDL window and its OpenGL context and turns SDL events into calls on the attached
 * render window and the oMac shell. Live windows and views sit on two intrusive lists that the
 * constructors push to and the destructors unlink from; no lock guards them, so they belong to one
 * thread. A window is shown by whichever comes last, _Attach or the end of launching. Events enter
 * a view through _DispatchEvent, and most handlers do little while no render window is attached. A
 * view keeps a reference to its window, so the window object must outlive it.
 */
#include "Kernel/Platform/oMacWindow.h"

#include "Kernel/Platform/oMac.h"
#include "Kernel/Platform/oPlatform.h"

#include <SDL2/SDL.h>

namespace
{
	oCMacWindow* s_pMacWindowList = nullptr;
	oCMacGlView* s_pMacGlViewList = nullptr;

	// Walks the links rather than the items, so removing the head needs no special case; an item
	// that is not on the list changes nothing.
	template <class T> void oMacListRemove(T*& head, T* item, T* T::*next)
	{
		for (T** p = &head; *p != nullptr; p = &((*p)->*next))
			if (*p == item)
			{
				*p = item->*next;
				return;
			}
	}
}

// --- window -----------------------------------------------------------------------

oCMacWindow::oCMacWindow() : m_pWindow(nullptr), m_uWindowId(0), m_bShown(false), m_pNextWindow(s_pMacWindowList)
{
	s_pMacWindowList = this;
}

oCMacWindow::~oCMacWindow()
{
	Close();
	for (oCMacWindow** p = &s_pMacWindowList; *p != nullptr; p = &(*p)->m_pNextWindow)
		if (*p == this)
		{
			*p = m_pNextWindow;
			break;
		}
}

// Takes ownership: Close destroys the window held before, so the same handle must not be attached
// twice. SDL window ids start at 1, which leaves 0 to mean no window.
void oCMacWindow::_Attach(SDL_Window* window)
{
	Close();
	m_pWindow = window;
	m_uWindowId = window != nullptr ? SDL_GetWindowID(window) : 0;
	m_bShown = false;
	if (m_pWindow != nullptr && oMac::HasFinishedLaunching()) DoShow();
}

void oCMacWindow::Close()
{
	if (m_pWindow == nullptr) return;
	SDL_DestroyWindow(m_pWindow);
	m_pWindow = nullptr;
	m_uWindowId = 0;
	m_bShown = false;
}

// Both _Attach and _ApplicationDidFinishLaunching may call this; the flag keeps a second call from
// raising the window over others again.
void oCMacWindow::DoShow()
{
	if (m_pWindow == nullptr || m_bShown) return;
	m_bShown = true;
	SDL_ShowWindow(m_pWindow);
	SDL_RaiseWindow(m_pWindow);
}

void oCMacWindow::SetTitle(char const* title)
{
	if (m_pWindow != nullptr) SDL_SetWindowTitle(m_pWindow, title != nullptr ? title : "");
}

void oCMacWindow::Miniaturize()
{
	if (m_pWindow != nullptr) SDL_MinimizeWindow(m_pWindow);
}

void oCMacWindow::GetSize(int& width, int& height) const
{
	width = height = 0;
	if (m_pWindow != nullptr) SDL_GetWindowSize(m_pWindow, &width, &height);
}

void oCMacWindow::_ApplicationDidFinishLaunching()
{
	for (oCMacWindow* w = s_pMacWindowList; w != nullptr; w = w->m_pNextWindow) w->DoShow();
}

// --- OpenGL view ----------------------------------------------------------------------

oCMacGlView::oCMacGlView(oCMacWindow& window)
	: m_oWindow(window), m_pContext(nullptr), m_bFullscreen(false), m_bSizeable(false), m_bMinimized(false),
	  m_pGlRenderWindow(nullptr), m_iSwap(-1000), m_pDefaultCustomCursor(nullptr), m_pNextView(s_pMacGlViewList)
{
	s_pMacGlViewList = this;
}

oCMacGlView::~oCMacGlView()
{
	DestroyContext();
	oMacListRemove(s_pMacGlViewList, this, &oCMacGlView::m_pNextView);
}

// SDL_GL_GetSwapInterval reads the current context, so the new one should be current when it is
// handed over. -1000 equals no interval SDL uses (-1, 0, 1).
void oCMacGlView::_SetContext(void* context)
{
	DestroyContext();
	m_pContext = context;
	m_iSwap = context != nullptr ? SDL_GL_GetSwapInterval() : -1000;
}

void oCMacGlView::DestroyContext()
{
	if (m_pContext == nullptr) return;
	// Unbinds only when this context is the current one; another view's context stays bound.
	if (SDL_GL_GetCurrentContext() == m_pContext) SDL_GL_MakeCurrent(m_oWindow.GetSdlWindow(), nullptr);
	SDL_GL_DeleteContext(m_pContext);
	m_pContext = nullptr;
}

bool oCMacGlView::MakeCurrentContext()
{
	if (m_pContext == nullptr) return false;
	// Both must match, because one context can be current on a different window. The test spares a
	// redundant switch.
	if (SDL_GL_GetCurrentContext() == m_pContext && SDL_GL_GetCurrentWindow() == m_oWindow.GetSdlWindow()) return true;
	return SDL_GL_MakeCurrent(m_oWindow.GetSdlWindow(), m_pContext) == 0;
}

void oCMacGlView::ClearCurrentContext()
{
	if (SDL_GL_GetCurrentContext() != nullptr) SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
}

void oCMacGlView::FlushBuffer()
{
	if (m_pContext != nullptr) SDL_GL_SwapWindow(m_oWindow.GetSdlWindow());
}

void oCMacGlView::GetDrawableSize(int& width, int& height) const
{
	width = height = 0;
	if (m_oWindow.GetSdlWindow() != nullptr) SDL_GL_GetDrawableSize(m_oWindow.GetSdlWindow(), &width, &height);
}

void oCMacGlView::forceUpdateCursor(bool inside)
{
	// Cursor calls need the video subsystem, which may not be up when this runs.
	if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
	SDL_Cursor* want = nullptr;
	if (inside && m_pDefaultCustomCursor != nullptr)
		want = static_cast<SDL_Cursor*>(oPlatform::_GetCustomCursorHandle(m_pDefaultCustomCursor));
	if (want == nullptr) want = SDL_GetDefaultCursor();
	// Runs on each mouse motion, so the cursor is set only when it differs.
	if (want != nullptr && SDL_GetCursor() != want) SDL_SetCursor(want);
}

void oCMacGlView::SetVSync(int interval)
{
	if (interval == m_iSwap || m_pContext == nullptr) return;
	m_iSwap = interval;
	if (MakeCurrentContext()) SDL_GL_SetSwapInterval(interval);
}

void oCMacGlView::_DispatchEvent(SDL_Event const& e)
{
	switch (e.type)
	{
	case SDL_WINDOWEVENT:
		switch (e.window.event)
		{
		case SDL_WINDOWEVENT_CLOSE: windowShouldClose(); break;
		case SDL_WINDOWEVENT_FOCUS_GAINED: oMac::SetAppActive(true); break;
		case SDL_WINDOWEVENT_FOCUS_LOST: oMac::SetAppActive(false); break;
		// SIZE_CHANGED also reports sizes set by the program, not just those dragged by the user.
		case SDL_WINDOWEVENT_SIZE_CHANGED: windowDidResize(); break;
		case SDL_WINDOWEVENT_MINIMIZED: windowWillMiniaturize(); break;
		// A minimised window can come back by any of these three; windowDidDeminiaturize ignores
		// those that follow no minimise.
		case SDL_WINDOWEVENT_RESTORED:
		case SDL_WINDOWEVENT_MAXIMIZED:
		case SDL_WINDOWEVENT_SHOWN: windowDidDeminiaturize(); break;
		case SDL_WINDOWEVENT_ENTER:
		{
			// The enter event carries no position, so it is asked for; otherwise the cursor would
			// stay wrong until the first motion.
			int x = 0, y = 0;
			SDL_GetMouseState(&x, &y);
			_SetMousePos(x, y);
			break;
		}
		default: break;
		}
		break;
	case SDL_MOUSEMOTION: _SetMousePos(e.motion.x, e.motion.y); break;
	case SDL_MOUSEWHEEL: scrollWheel(e.wheel); break;
	case SDL_KEYDOWN: performKeyEquivalent(e.key); break;
	default: break;
	}
}

void oCMacGlView::windowDidResize()
{
	if (m_pGlRenderWindow == nullptr || !m_bSizeable) return;
	int w = 0, h = 0;
	// OnResize wants pixels, while the event's size is in window coordinates, which differ on a
	// scaled display.
	GetDrawableSize(w, h);
	m_pGlRenderWindow->OnResize(unsigned(w > 0 ? w : 0), unsigned(h > 0 ? h : 0));
	m_pGlRenderWindow->Invalidate();
}

// m_bMinimized pairs the two notifications: repeated events reach the owner once, and each
// DidDeminiaturize follows a minimise.
void oCMacGlView::windowWillMiniaturize()
{
	if (m_bMinimized) return;
	m_bMinimized = true;
	if (m_pGlRenderWindow != nullptr) m_pGlRenderWindow->WillMiniaturize();
}

void oCMacGlView::windowDidDeminiaturize()
{
	if (!m_bMinimized) return;
	m_bMinimized = false;
	if (m_pGlRenderWindow != nullptr) m_pGlRenderWindow->DidDeminiaturize();
}

bool oCMacGlView::performKeyEquivalent(SDL_KeyboardEvent const& key)
{
	if ((key.keysym.mod & KMOD_CTRL) == 0) return false;
	switch (key.keysym.sym)
	{
	case SDLK_q:
		// Quits through the engine, full screen or not.
		oMac::ShutDown();
		return true;
	case SDLK_m:
		if (m_pGlRenderWindow == nullptr || m_pGlRenderWindow->IsFullscreen()) return false;
		m_pGlRenderWindow->DoMiniaturize();
		return true;
	default:
		// Ctrl+H (hide the application) has no counterpart on this desktop.
		return false;
	}
}

// With an 800x600 window of 1600x1200 pixels, (100, 50) maps to (200, 100). A window size of zero
// gives scale 1 instead of a division by zero. Inside is judged before truncation: at scale 0.5,
// -1 becomes -0.5, so x is 0 yet the answer is false. Both far edges count as inside, so x can
// equal pixelWidth.
bool oCMacGlView::_MapMousePos(int windowX, int windowY, unsigned int pixelWidth, unsigned int pixelHeight, int windowWidth,
	int windowHeight, int& x, int& y)
{
	float const sx = windowWidth > 0 ? float(pixelWidth) / float(windowWidth) : 1.0f;
	float const sy = windowHeight > 0 ? float(pixelHeight) / float(windowHeight) : 1.0f;
	double const px = double(sx) * double(windowX);
	double const py = double(sy) * double(windowY);
	x = int(px);
	y = int(py);
	return px >= 0.0 && px <= double(pixelWidth) && py >= 0.0 && py <= double(pixelHeight);
}

void oCMacGlView::_SetMousePos(int windowX, int windowY)
{
	if (m_pGlRenderWindow == nullptr)
	{
		forceUpdateCursor(false);
		return;
	}
	int ww = 0, wh = 0;
	m_oWindow.GetSize(ww, wh);
	int x = 0, y = 0;
	bool inside = _MapMousePos(windowX, windowY, m_pGlRenderWindow->GetPixelWidth(), m_pGlRenderWindow->GetPixelHeight(), ww, wh, x, y);
	// The owner gets the position even when it lies outside; only the cursor depends on inside.
	m_pGlRenderWindow->_SetMousePos(x, y);
	forceUpdateCursor(inside);
}

void oCMacGlView::scrollWheel(SDL_MouseWheelEvent const& wheel)
{
	// The size of the scroll is dropped: y = 5 sends a single +1, and a purely horizontal scroll
	// sends nothing. SDL reports flipped (natural) scrolling with the sign reversed, so it is
	// turned back first.
	int dy = wheel.y;
	if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
	if (dy == 0) return;
	oMac::MouseWheel(dy > 0 ? 1 : -1);
}

bool oCMacGlView::windowShouldClose()
{
	// The owner is asked first, so a secondary window can close without ending the program.
	if (m_pGlRenderWindow != nullptr && m_pGlRenderWindow->HandleCloseRequest())
		return false;
	oMac::ShutDown();
	return false;
}

oCMacGlView* oCMacGlView::_FindFromWindowId(uint32_t windowId)
{
	for (oCMacGlView* v = s_pMacGlViewList; v != nullptr; v = v->m_pNextView)
		if (v->m_oWindow.GetWindowId() == windowId) return v;
	return nullptr;
}

#undef O_MAC_WINDOW_LSAN
