#include "Kernel/oEngineShell.h"

#include "Kernel/oGlobalFunction.h"
#include "Kernel/oMac.h"
#include "Kernel/oPlatform.h"
#include "Kernel/oRenderWindowShell.h"

#include <SDL2/SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

// --- engine ---------------------------------------------------------------------

oIEngine::oIEngine()
	: m_iMinFramePeriod(1000000 / 60), m_uLastFrameStart(0), m_uFrameCount(0), m_bMustTerminate(false), m_bForcedShutDown(false)
{
}

oIEngine::~oIEngine() {}

void oIEngine::MainStep()
{
	if (m_bMustTerminate) return;
	if (m_iMinFramePeriod > 0)
	{
		unsigned long long const frequency = SDL_GetPerformanceFrequency();
		unsigned long long const period = (unsigned long long)m_iMinFramePeriod * frequency / 1000000ull;
		unsigned long long now = SDL_GetPerformanceCounter();
		if (m_uLastFrameStart != 0 && now - m_uLastFrameStart < period)
		{
			unsigned long long const waitMs = (period - (now - m_uLastFrameStart)) * 1000ull / frequency;
			if (waitMs > 1) SDL_Delay(Uint32(waitMs - 1));
			while ((now = SDL_GetPerformanceCounter()) - m_uLastFrameStart < period) {}
		}
		m_uLastFrameStart = now;
	}
	if (!MainStepImplementation()) ForceShutDownOnBruteExit(false);
	++m_uFrameCount;
}

void oIEngine::ForceShutDownOnBruteExit(bool brute)
{
	m_bMustTerminate = true;
	if (brute) m_bForcedShutDown = true;
}

// --- OpenGL engine ------------------------------------------------------------------

oGlEngine::oGlEngine()
	: m_pMainWindow(nullptr), m_uStartWidth(1280), m_uStartHeight(720), m_bStartFullscreen(false), m_bStartSizeable(true),
	  m_afClearColor{0.0f, 0.0f, 0.0f, 1.0f}
{
}

oGlEngine::~oGlEngine() { ShutDownModules(); }

void oGlEngine::SetStartOptions(unsigned int width, unsigned int height, bool fullScreen, bool sizeable)
{
	m_uStartWidth = width;
	m_uStartHeight = height;
	m_bStartFullscreen = fullScreen;
	m_bStartSizeable = sizeable;
}

void oGlEngine::SetClearColor(float r, float g, float b, float a)
{
	m_afClearColor[0] = r;
	m_afClearColor[1] = g;
	m_afClearColor[2] = b;
	m_afClearColor[3] = a;
}

bool oGlEngine::InitializeModules()
{
	if (m_pMainWindow != nullptr) return true;
	oCGlRenderWindow* window = new oCGlRenderWindow;
	window->SetTitle(m_sMainWindowTitle);
	if (!window->Create(m_uStartWidth, m_uStartHeight, m_bStartFullscreen, m_bStartSizeable))
	{
		delete window;
		oPlatform::MessageBoxOk("A fatal error occurred", "Fatal error");
		return false;
	}
	m_pMainWindow = window;
	oPlatform::SetHasFocusFunction([]() {
		oGlEngine const* engine = static_cast<oGlEngine const*>(oIEngine::GetSingleton());
		return engine != nullptr && engine->m_pMainWindow != nullptr && engine->m_pMainWindow->IsFocused();
	});
	return true;
}

void oGlEngine::ShutDownModules()
{
	if (m_pMainWindow == nullptr) return;
	oPlatform::SetHasFocusFunction(nullptr);
	delete m_pMainWindow;
	m_pMainWindow = nullptr;
}

oIRenderWindow* oGlEngine::GetMainRenderWindow() const { return m_pMainWindow; }

bool oGlEngine::MainStepImplementation()
{
	oMac::PeekTranslateDispatchMessage();
	if (m_bMustTerminate || !DrawMainWindow()) return false;
	oCGlRenderWindow& w = *m_pMainWindow;
	w.Flush();
	w.SwapBuffer();
	return true;
}

bool oGlEngine::DrawMainWindow()
{
	if (m_pMainWindow == nullptr) return false;
	oCGlRenderWindow& w = *m_pMainWindow;
	w.SetCurrent();
	if (!w.IsCurrent()) return false;
	glBindFramebuffer(GL_FRAMEBUFFER, GLuint(oMac::GetDefaultFbo()));
	glViewport(0, 0, GLsizei(w.GetPixelWidth()), GLsizei(w.GetPixelHeight()));
	glClearColor(m_afClearColor[0], m_afClearColor[1], m_afClearColor[2], m_afClearColor[3]);
	glClearDepth(1.0);
	glClearStencil(0);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
	return w.Render();
}

// --- engine application ----------------------------------------------------------------

oCEngineApplication::oCEngineApplication(oIEngine& engine, oCTStr<char> const& resourceFolder)
	: m_oEngine(engine), m_sResourceFolder(resourceFolder)
{
	m_oEngine.SetMainWindowTitle(GetName());
}

oCEngineApplication::~oCEngineApplication() {}

void oCEngineApplication::SetName(oCTStr<char> const& name)
{
	oIApplication::SetName(name);
	m_oEngine.SetMainWindowTitle(GetName());
}

void oCEngineApplication::Initialize() { oIApplication::Initialize(); }

void oCEngineApplication::Run()
{
	oIApplication::Run();
	m_oEngine.MainStep();
}

bool oCEngineApplication::MustTerminate() const { return m_oEngine.MustTerminate(); }

void oCEngineApplication::Terminate()
{
	m_oEngine.ForceShutDownOnBruteExit(true);
	oIApplication::Terminate();
}

void oCEngineApplication::_Init()
{
	if (!m_oEngine.InitializeModules()) m_oEngine.ForceShutDownOnBruteExit(false);
}

void oCEngineApplication::_Term()
{
	m_oEngine.ForceShutDownOnBruteExit(true);
	m_oEngine.ShutDownModules();
	m_sResourceFolder.Clear();
}

namespace
{
	// Engine start and stop, after every registration and common-services hook.
	void oEngineApplicationInitTerm(bool start)
	{
		oIApplication* app = oIApplication::GetSingleton();
		if (app == nullptr || !app->IsKind(2)) return;
		oCEngineApplication* engineApp = static_cast<oCEngineApplication*>(app);
		if (start)
			engineApp->_Init();
		else
			engineApp->_Term();
	}
	oCGlobalFunction s_oEngineApplicationInitTermHook(oEngineApplicationInitTerm, 600, nullptr);
}

#undef GL_GLEXT_PROTOTYPES
