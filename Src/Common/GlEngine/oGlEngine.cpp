/*
 * Runs the engine's life over OpenGL, from opening windows and starting modules to drawing each
 * frame and closing down. Windows are made in one place, _OpenRenderWindow, and join the engine's
 * list only once they are created; _Render walks that list and hands each window to Draw. These
 * steps share the window list, the main window, a counted reference to its view and the current UI
 * drawer. OnInitializeGraphics has to open the main window before a step can update, and a
 * window's context is made current before it is drawn.
 */
#include "GlEngine/oGlEngine.h"

#include "Engine/App/oGame.h"
#include "Engine/Objects/oGameObject.h"
#include "GlEngine/oGlImRenderer.h"
#include "GlEngine/oGlRenderModule.h"
#include "GlEngine/oGlRenderWindow.h"
#include "GlEngine/oGlslRenderModule.h"
#include "GlEngine/oScreenDevice.h"
#include "Kernel/Platform/oMac.h"
#include "Kernel/Platform/oPlatform.h"
#include "Render/Module/oGfxView.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Shaders/oShader.h"
#include "Resource/oArchive.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowMgr.h"

// The second pointer copies the first, so m_pOwnUiDrawer must stay declared before m_pUiDrawer:
// members are initialised in the order of their declaration.
oGlEngine::oGlEngine() : m_pOwnUiDrawer(new oCUiDrawer), m_pUiDrawer(m_pOwnUiDrawer) {}

oGlEngine::~oGlEngine()
{
	// A run that did not stop its modules still closes its windows.
	oCTVector<oIRenderWindow*> const windows(m_apRenderWindows);
	// The loop runs over a copy, so removing a window may change the engine's list without
	// upsetting the iteration.
	for (oIRenderWindow* window : windows)
		RemoveRenderWindow(*window);
	// Only the engine's own drawer is freed; one passed to SetUiDrawer still belongs to its
	// caller.
	delete m_pOwnUiDrawer;
	UnregisterPlatformSpecificModules();
}

void oGlEngine::RegisterPlatformSpecificModules()
{
	if (m_pRenderModule == nullptr)
		m_pRenderModule = new oCGlslRenderModule;
}

void oGlEngine::UnregisterPlatformSpecificModules()
{
	// Deleting null does nothing, so a second call is harmless, and the cleared pointer lets a
	// later registration make a new module.
	delete m_pRenderModule;
	m_pRenderModule = nullptr;
}

void oGlEngine::SetUiDrawer(oCUiDrawer* drawer) { m_pUiDrawer = drawer ? drawer : m_pOwnUiDrawer; }

void oGlEngine::SetClearColor(float r, float g, float b, float a)
{
	// Without a main window or a view the colour is dropped, not kept for later.
	if (m_pMainRenderWindow != nullptr)
		if (oCGfxView* view = m_pMainRenderWindow->GetGfxView())
			view->SetClearColor(oCColor(r, g, b, a));
}

// The cast relies on the engine's windows coming from _NewGlRenderWindow, which returns this type.
oCGlRenderWindow* oGlEngine::GetMainGlRenderWindow() const { return static_cast<oCGlRenderWindow*>(m_pMainRenderWindow); }

void* oGlEngine::GetGameWindowHandle() const { return m_pMainRenderWindow ? m_pMainRenderWindow->GetSystemHandle() : nullptr; }

void oGlEngine::SetDebugImRenderActive(bool on)
{
	m_bImRender = on;
	UpdateDbgCheckboxes();
}

oCGlRenderWindow* oGlEngine::_NewGlRenderWindow() { return new oCGlRenderWindow; }

oCGlRenderWindow* oGlEngine::_OpenRenderWindow(oCUIWindowMgr* uiManager, oCUInt2 const& size, bool fullScreen,
	oCTStr<char> const& displayName, bool sizeable)
{
	oCGlRenderWindow* window = _NewGlRenderWindow();
	// A window that fails to open is freed here and never reaches the list, so _Render does not
	// meet a half-made one.
	if (!window->Create(uiManager, size, fullScreen, displayName, sizeable, false))
	{
		delete window;
		return nullptr;
	}
	if (oCUIDesktop* desktop = window->GetDesktop())
		desktop->SetDesktopFlags(uint8_t(desktop->GetDesktopFlags() | oCUIDesktop::c_uRenderWindowDesktop));
	_AddRenderWindowToList(*window);
	return window;
}

oCGlRenderWindow* oGlEngine::_CreateRenderWindow(oCUInt2 const& size, bool fullScreen, oCTStr<char> const& displayName, bool sizeable)
{
	return _OpenRenderWindow(nullptr, size, fullScreen, displayName, sizeable);
}

oIRenderWindow* oGlEngine::AddRenderWindow(oCUIWindowMgr& uiManager, oCUInt2 const& size, bool fullScreen,
	oCTStr<char> const& displayName, bool sizeable, bool)
{
	return _OpenRenderWindow(&uiManager, size, fullScreen, displayName, sizeable);
}

bool oGlEngine::AnyScreenContainsPixelRect(oCIntRect const& rect) const
{
	oCTVector<oCScreenDevice> screens;
	// The screens are listed anew on each call, so a change of monitors is seen.
	oCScreenDevice::Enum(screens, false);
	return oCScreenDevice::AnyContainsPixelRect(screens, rect);
}

void oGlEngine::_RemoveRenderWindow(oIRenderWindow& window)
{
	oCGlRenderWindow* w = static_cast<oCGlRenderWindow*>(&window);
	// Lets go of the main view first, so that this reference does not outlast the window being
	// closed.
	if (m_pMainView && m_pMainView == w->GetGfxView())
		m_pMainView = nullptr;
	w->Close();
	delete w;
}

void oGlEngine::Tmp_InvalidateAllWnd(oIRenderWindow&)
{
	for (oIRenderWindow* window : m_apRenderWindows)
		window->Invalidate();
}

void oGlEngine::OnInitializeMain()
{
	m_oConfigChanged.Add(this, &oGlEngine::_OnGlConfigFileModified);
	GrabEngineConfigFile();
	// The function captures nothing and finds the engine through its singleton on each query, so
	// it answers false when there is no engine.
	oPlatform::SetHasFocusFunction([]() {
		oIEngine const* engine = oIEngine::GetSingleton();
		if (engine == nullptr)
			return false;
		for (oIRenderWindow const* window : engine->GetRenderWindows())
			if (window->IsFocused())
				return true;
		return false;
	});
}

void oGlEngine::OnShutDownMain()
{
	m_pMainView = nullptr;
	m_oConfigChanged.Remove(this, &oGlEngine::_OnGlConfigFileModified);
	oPlatform::SetHasFocusFunction(nullptr);
}

void oGlEngine::OnInitializeGraphics()
{
	// A main window that is already open is kept; the second test below therefore catches only a
	// failed opening.
	if (m_pMainRenderWindow == nullptr)
		_OpenRenderWindow(m_pUIWindowMgr, m_oStartSize, m_bStartFullScreen, m_sStartScreen, m_bStartWindowed);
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
	_SetupMainViewPipeline();
	PreloadALLShaders();
	oCGfxView* view = m_pMainRenderWindow->GetGfxView();
	if (view == nullptr)
		return;
	// The main view renders straight into the window's own framebuffer.
	m_pMainView = view;
	// Framebuffer 0 is the one GL provides for the window itself.
	m_pMainView->SetFrameBufferId(0);
}

void oGlEngine::PreloadALLShaders()
{
	oCArchive* archive = g_oArchiveManager.FindArchive(oCTStrLiteral<char>("shaders"), true);
	if (!archive)
		return;
	oCTVector<oCArchiveEntry*> const entries = archive->GrabResourcesList();
	for (oCArchiveEntry const* entry : entries)
		if (entry->GetPath().EndsWith(oCTStrLiteral<char>(".px.ot")))
			oCShader::Request(oCResourceRef(archive->GetArchiveId(), entry->GetPath()), oCRscRequest(oCRscRequest::Default));
}

bool oGlEngine::MainStepImplementation(oSTime const& time)
{
	bool const result = _Update(time);
	_Render();
	return result;
}

bool oGlEngine::_Update(oSTime const& time)
{
	oMac::PeekTranslateDispatchMessage();
	// Events are pumped before this test, so a stop they cause takes effect in the same frame.
	// Running without a game is allowed.
	if (m_bMustTerminate || (m_pGame && !m_pGame->IsRunning()))
		return false;
	oCGlRenderWindow* main = GetMainGlRenderWindow();
	if (main == nullptr)
		return false;
	// Set on every frame, so a changed setting applies at the next update.
	main->SetVSync(oCRenderSettings::Get().m_bVSync);
	// The debug renderer counts each frame afresh.
	g_uImrCount = 0;
	g_uImrCullCount = 0;
	main->SetCurrent();
	return oIEngine::MainStepImplementation(time);
}

void oGlEngine::_Render()
{
	// Windows opened while drawing wait for the next frame, and the second bound in the loop ends
	// it early if the list shrinks.
	unsigned int const count = m_apRenderWindows.GetLength();
	for (unsigned int i = 0; i < count && i < m_apRenderWindows.GetLength(); ++i)
	{
		oIRenderWindow& window = *m_apRenderWindows[i];
		window.SetCurrent();
		Draw(window);
		window.Flush();
		window.SwapBuffer();
	}
	if (m_pMainRenderWindow != nullptr)
		m_pMainRenderWindow->SetCurrent();
}

void oGlEngine::Draw(oIRenderWindow& window)
{
	oCUIDesktop* desktop = window.GetDesktop();
	oCGfxView* view = window.GetGfxView();
	oIRenderModule* module = oIRenderModule::GetSingleton();
	if (view == nullptr)
		return;
	// Neither the scene nor the UI can be drawn without a view. After this, a missing or hidden
	// desktop still leaves the main scene rendered.
	if (&window == m_pMainRenderWindow)
		view->GrabPipeline().Render(*view);
	if (m_pUIWindowMgr == nullptr || !m_pUIWindowMgr->IsReady() || desktop == nullptr || !(desktop->GetAlpha() > 0.0f))
		return;
	if (module != nullptr)
		module->BeginRenderingUiOnView(view->GetSize());
	// The tree view shows game objects.
	m_pUiDrawer->RenderDesktopToView(*desktop, *view, &window, oCTRegisterClass<oCGameObject>::MetaClass(), false);
	if (module != nullptr)
		module->EndRenderingUiOnView();
}

bool oGlEngine::DrawMainWindow()
{
	oCGlRenderWindow* main = GetMainGlRenderWindow();
	if (main == nullptr)
		return false;
	main->SetCurrent();
	if (!main->IsCurrent())
		return false;
	Draw(*main);
	return main->Render();
}
