#include "GlEngine/oGlRenderWindow.h"

#include "Engine/oIEngine.h"
#include "GlEngine/oGlFunctions.h"
#include "Input/oInputModule.h"
#include "Kernel/oMac.h"

#include <SDL2/SDL.h>

oCGlRenderWindow* oCGlRenderWindow::ms_pCurrent = nullptr;

namespace
{
	// The window whose callbacks are installed in the shell.
	oCGlRenderWindow* s_pGlRenderWindowWithCallbacks = nullptr;
}

// --- OpenGL render window --------------------------------------------------------------

oCGlRenderWindow::oCGlRenderWindow()
	: m_oView(m_oWindow), m_bFullscreen(false), m_bMiniaturized(false), m_bAppActive(true), m_bContextInitialized(false)
{
}

oCGlRenderWindow::~oCGlRenderWindow() { Close(); }

bool oCGlRenderWindow::Create(unsigned int width, unsigned int height, bool fullScreen, bool sizeable)
{
	if (IsCreated()) return true;
	if (width == 0 || height == 0)
	{
		SDL_DisplayMode mode;
		if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDesktopDisplayMode(0, &mode) == 0)
		{
			width = fullScreen ? unsigned(mode.w) : unsigned(mode.w) * 90 / 100;
			height = fullScreen ? unsigned(mode.h) : unsigned(mode.h) * 90 / 100;
		}
		if (width == 0 || height == 0)
		{
			width = 1280;
			height = 720;
		}
	}
	char const* title = m_sTitle.IsEmpty() ? "Zentrik" : m_sTitle.GetPtr();
	if (!m_oWindow.Create(title, width, height, fullScreen, sizeable)) return false;
	if (!m_oView.CreateContext())
	{
		m_oWindow.Close();
		return false;
	}
	// Every GL call goes through the one table, loaded with the first context.
	if (!m_oView.MakeCurrentContext() || !oGlLoadFunctions())
	{
		SDL_SetError("%s", oGlGetLoadError());
		m_oView.DestroyContext();
		m_oWindow.Close();
		return false;
	}
	m_bFullscreen = fullScreen;
	m_bMiniaturized = false;
	m_bAppActive = true;

	oCGlRenderWindow* previous = ms_pCurrent;
	SetCurrent();
	m_oGlStates.ResetInternalStates();
	m_oGlStates.Init();
	if (!m_bContextInitialized)
	{
		// The framebuffer bound at the first make-current is the window's own.
		GLint fbo = 0;
		g_oGl.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fbo);
		oMac::_SetDefaultFbo(int(fbo));
		m_bContextInitialized = true;
	}
	oMac::SetShutDownPf(&_ShutDownPf);
	oMac::SetSetAppActivePf(&_SetAppActivePf);
	oMac::SetHandleInputEventPf(&_HandleInputEventPf);
	s_pGlRenderWindowWithCallbacks = this;

	m_oView.SetFullscreen(fullScreen);
	m_oView.SetSizeable(sizeable);
	m_oView.SetGlRenderWindow(this);
	int w = 0, h = 0;
	m_oView.GetDrawableSize(w, h);
	OnResize(unsigned(w > 0 ? w : 0), unsigned(h > 0 ? h : 0));
	if (previous != nullptr && previous != this) previous->SetCurrent();
	return true;
}

void oCGlRenderWindow::Close()
{
	if (!IsCreated()) return;
	if (s_pGlRenderWindowWithCallbacks == this)
	{
		oMac::SetShutDownPf(nullptr);
		oMac::SetSetAppActivePf(nullptr);
		oMac::SetHandleInputEventPf(nullptr);
		s_pGlRenderWindowWithCallbacks = nullptr;
	}
	m_oView.SetGlRenderWindow(nullptr);
	if (ms_pCurrent == this)
	{
		oCMacGlView::ClearCurrentContext();
		ms_pCurrent = nullptr;
	}
	if (g_pCurrentGlStates == &m_oGlStates) g_pCurrentGlStates = nullptr;
	m_oView.DestroyContext();
	m_oWindow.Close();
	m_bContextInitialized = false;
}

void oCGlRenderWindow::SetTitle(oCTStr<char> const& title)
{
	oIRenderWindow::SetTitle(title);
	m_oWindow.SetTitle(m_sTitle.GetPtr());
}

namespace
{
	bool oGlRenderWindowMayPresent(oCGlRenderWindow const& w)
	{
		oIEngine const* engine = oIEngine::GetSingleton();
		return w.IsPresentable() && w.IsCreated() && (engine == nullptr || !engine->MustTerminate());
	}
}

void oCGlRenderWindow::Flush()
{
	if (oGlRenderWindowMayPresent(*this) && IsCurrent()) g_oGl.Flush();
}

void oCGlRenderWindow::SwapBuffer()
{
	if (oGlRenderWindowMayPresent(*this)) m_oView.FlushBuffer();
}

void oCGlRenderWindow::SetCurrent()
{
	if (ms_pCurrent == this) return;
	if (!m_oView.MakeCurrentContext()) return;
	ms_pCurrent = this;
	g_pCurrentGlStates = &m_oGlStates;
}

bool oCGlRenderWindow::IsCurrent() const { return ms_pCurrent == this; }

void oCGlRenderWindow::OnResize(unsigned int width, unsigned int height)
{
	if (width == 0 || height == 0 || (width == m_uPixelWidth && height == m_uPixelHeight)) return;
	m_uPixelWidth = width;
	m_uPixelHeight = height;
}

void oCGlRenderWindow::DoMiniaturize() { m_oWindow.Miniaturize(); }

void oCGlRenderWindow::SetAppActive(bool active)
{
	m_bAppActive = active;
	if (active)
		_GainFocus();
	else
		_LooseFocus();
}

bool oCGlRenderWindow::_ShutDownPf()
{
	if (oIEngine* engine = oIEngine::GetSingleton()) engine->ForceShutDownOnBruteExit(false);
	return false;
}

void oCGlRenderWindow::_SetAppActivePf(bool active)
{
	oIEngine* engine = oIEngine::GetSingleton();
	oIRenderWindow* main = engine != nullptr ? engine->GetMainRenderWindow() : nullptr;
	oCGlRenderWindow* window = main != nullptr ? static_cast<oCGlRenderWindow*>(main) : s_pGlRenderWindowWithCallbacks;
	if (window != nullptr) window->SetAppActive(active);
}

void oCGlRenderWindow::_HandleInputEventPf(void* event)
{
	// Mouse buttons, keys and typed text (SDL_Event*) become the input
	// module's key states.
	if (oCInputModule* input = oCInputModule::GetSingleton())
		input->_HandlePlatformEvent(event);
}
