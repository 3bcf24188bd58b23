#include "GlEngine/oGlEngine.h"

#include "Engine/oGame.h"
#include "GlEngine/oGlFunctions.h"
#include "GlEngine/oGlRenderWindow.h"
#include "Kernel/oMac.h"
#include "Kernel/oPlatform.h"
#include "Render/oRenderSettings.h"
#include "Ui/oUIWindowMgr.h"


oGlEngine::oGlEngine() : m_afClearColor{0.0f, 0.0f, 0.0f, 1.0f}, m_uAppliedVSync(~0u) {}

oGlEngine::~oGlEngine()
{
	// A run that did not stop its modules still closes its windows.
	oCTVector<oIRenderWindow*> const windows(m_apRenderWindows);
	for (oIRenderWindow* window : windows)
		RemoveRenderWindow(*window);
}

void oGlEngine::SetClearColor(float r, float g, float b, float a)
{
	m_afClearColor[0] = r;
	m_afClearColor[1] = g;
	m_afClearColor[2] = b;
	m_afClearColor[3] = a;
}

oCGlRenderWindow* oGlEngine::GetMainGlRenderWindow() const { return static_cast<oCGlRenderWindow*>(m_pMainRenderWindow); }

oCGlRenderWindow* oGlEngine::_CreateRenderWindow(oCUInt2 const& size, bool fullScreen, oCTStr<char> const& title, bool sizeable)
{
	oCGlRenderWindow* window = new oCGlRenderWindow;
	window->SetTitle(title);
	if (!window->Create(size.m_uX, size.m_uY, fullScreen, sizeable))
	{
		delete window;
		return nullptr;
	}
	_AddRenderWindowToList(*window);
	return window;
}

oIRenderWindow* oGlEngine::AddRenderWindow(oCUIWindowMgr& uiManager, oCUInt2 const& size, bool fullScreen, oCTStr<char> const& title,
	bool sizeable, bool)
{
	oCGlRenderWindow* window = _CreateRenderWindow(size, fullScreen, title, sizeable);
	if (window)
		window->_SetDesktop(uiManager._AddDesktop(window, title));
	return window;
}

void oGlEngine::_RemoveRenderWindow(oIRenderWindow& window)
{
	if (window.GetDesktop() && m_pUIWindowMgr)
		m_pUIWindowMgr->_RemoveDesktop(*window.GetDesktop());
	window._ClearDesktop();
	delete static_cast<oCGlRenderWindow*>(&window);
}

void oGlEngine::OnInitializeMain()
{
	m_oConfigChanged.Add(this, &oGlEngine::_OnGlConfigFileModified);
	oPlatform::SetHasFocusFunction([]() {
		oIEngine const* engine = oIEngine::GetSingleton();
		oIRenderWindow const* main = engine ? engine->GetMainRenderWindow() : nullptr;
		return main != nullptr && main->IsFocused();
	});
}

void oGlEngine::OnShutDownMain()
{
	m_oConfigChanged.Remove(this, &oGlEngine::_OnGlConfigFileModified);
	oPlatform::SetHasFocusFunction(nullptr);
}

void oGlEngine::_OnGlConfigFileModified(oCConfigFile const&)
{
	// The next frame applies the setting again.
	m_uAppliedVSync = ~0u;
}

void oGlEngine::OnInitializeGraphics()
{
	if (m_pMainRenderWindow == nullptr && m_pUIWindowMgr)
		AddRenderWindow(*m_pUIWindowMgr, m_oStartSize, m_bStartFullScreen, m_sMainWindowTitle, true, true);
	else if (m_pMainRenderWindow == nullptr)
		_CreateRenderWindow(m_oStartSize, m_bStartFullScreen, m_sMainWindowTitle, true);
	if (m_pMainRenderWindow == nullptr)
	{
		oPlatform::MessageBoxOk("A fatal error occurred", "Fatal error");
		ForceShutDownOnBruteExit(false);
		return;
	}
	m_pMainRenderWindow->SetTitle(m_sMainWindowTitle);
	for (oIEngineModule* module : m_apModules)
		if (module->_HackLoadAfter())
			module->InitializeModule();
}

bool oGlEngine::MainStepImplementation(oSTime const& time)
{
	oMac::PeekTranslateDispatchMessage();
	if (m_bMustTerminate || (m_pGame && !m_pGame->IsRunning()))
		return false;
	oCGlRenderWindow* main = GetMainGlRenderWindow();
	if (main == nullptr)
		return false;
	unsigned int const vsync = oCRenderSettings::Get().m_bVSync ? 1u : 0u;
	if (vsync != m_uAppliedVSync)
	{
		main->SetVSync(vsync);
		m_uAppliedVSync = vsync;
	}
	main->SetCurrent();
	if (!oIEngine::MainStepImplementation(time))
		return false;
	if (m_bMustTerminate || !DrawMainWindow())
		return false;
	main->Flush();
	main->SwapBuffer();
	return true;
}

bool oGlEngine::DrawMainWindow()
{
	oCGlRenderWindow* main = GetMainGlRenderWindow();
	if (main == nullptr)
		return false;
	oCGlRenderWindow& w = *main;
	w.SetCurrent();
	if (!w.IsCurrent())
		return false;
	g_oGl.BindFramebuffer(GL_FRAMEBUFFER, GLuint(oMac::GetDefaultFbo()));
	g_oGl.Viewport(0, 0, GLsizei(w.GetPixelWidth()), GLsizei(w.GetPixelHeight()));
	g_oGl.ClearColor(m_afClearColor[0], m_afClearColor[1], m_afClearColor[2], m_afClearColor[3]);
	g_oGl.ClearDepth(1.0);
	g_oGl.ClearStencil(0);
	g_oGl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
	return w.Render();
}
