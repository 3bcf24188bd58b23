#pragma once
// A headless OpenGL 3.3 core context for tests: the headless shell (SDL's
// offscreen driver, Mesa llvmpipe) with one GL render window, current, its
// state record initialised and the GL table loaded. GL debug output is on and
// every error message is kept; TearDown fails the test when GL reported an
// error or glGetError still holds one, so no test leaves a GL error behind.
//
//     class MyGlTest : public GlContextTest {};
//     TEST_F(MyGlTest, Something) { g_oGl.Enable(GL_BLEND); ... }

#include <gtest/gtest.h>

#include "GlEngine/oGlFunctions.h"
#include "GlEngine/oGlRenderWindow.h"
#include "GlEngine/oGlStates.h"
#include "Kernel/Platform/oMac.h"

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

class GlContextTest : public ::testing::Test
{
protected:
	static constexpr unsigned c_uWidth = 64;
	static constexpr unsigned c_uHeight = 32;

	void SetUp() override
	{
		oMac::PreMain();
		ASSERT_TRUE(oMac::IsRunning());
		m_pWindow = new oCGlRenderWindow();
		ASSERT_TRUE(m_pWindow->Create(nullptr, oCUInt2(c_uWidth, c_uHeight), false, oCTStr<char>(), false, false)) << SDL_GetError();
		m_pWindow->SetCurrent();
		ASSERT_TRUE(m_pWindow->IsCurrent());
		ASSERT_EQ(g_pCurrentGlStates, &m_pWindow->GrabGlStates());
		ms_pErrors = &m_vErrors;
		if (g_oGl.Has(oCGlFunctions::eDebugMessageCallback))
		{
			g_oGl.Enable(GL_DEBUG_OUTPUT);
			g_oGl.Enable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
			g_oGl.DebugMessageCallback(&_OnGlDebugMessage, nullptr);
		}
		_WarmUpDriver();
		DrainGlErrors();
	}

	void TearDown() override
	{
		if (m_pWindow != nullptr)
		{
			EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR)) << "a GL error was left behind";
			for (std::string const& e : m_vErrors) ADD_FAILURE() << "GL reported: " << e;
			if (g_oGl.Has(oCGlFunctions::eDebugMessageCallback)) g_oGl.DebugMessageCallback(nullptr, nullptr);
			delete m_pWindow;
			m_pWindow = nullptr;
		}
		ms_pErrors = nullptr;
		oMac::PreReturn();
	}

	// Takes the errors an expected failure made, so TearDown does not see them.
	void DrainGlErrors()
	{
		while (g_oGl.GetError() != GL_NO_ERROR) {}
		m_vErrors.clear();
	}

	GLint GetInt(GLenum name)
	{
		GLint v[4] = {-7, -7, -7, -7};
		g_oGl.GetIntegerv(name, v);
		return v[0];
	}
	GLint GetInt(GLenum name, GLuint index)
	{
		GLint v[4] = {-7, -7, -7, -7};
		g_oGl.GetIntegeri_v(name, index, v);
		return v[0];
	}
	bool IsOn(GLenum cap) { return g_oGl.IsEnabled(cap) == GL_TRUE; }

	oCGlStates& States() { return m_pWindow->GrabGlStates(); }

	oCGlRenderWindow* m_pWindow = nullptr;
	std::vector<std::string> m_vErrors;

private:
	// llvmpipe keeps a few bytes per context from its first draw-path
	// operation (a scissored clear, a blit) and never frees them. That first
	// operation runs here, unseen by the leak checker, so a leak the checker
	// reports afterwards is the engine's own.
	void _WarmUpDriver()
	{
#if defined(__SANITIZE_ADDRESS__)
		__lsan_disable();
#endif
		g_oGl.Enable(GL_SCISSOR_TEST);
		g_oGl.Scissor(0, 0, 1, 1);
		g_oGl.Clear(GL_COLOR_BUFFER_BIT);
		g_oGl.Disable(GL_SCISSOR_TEST);
		g_oGl.Finish();
#if defined(__SANITIZE_ADDRESS__)
		__lsan_enable();
#endif
		States().Init();
	}

	static void GLAPIENTRY _OnGlDebugMessage(GLenum, GLenum type, GLuint, GLenum severity, GLsizei, GLchar const* message, void const*)
	{
		if (ms_pErrors != nullptr && (type == GL_DEBUG_TYPE_ERROR || severity == GL_DEBUG_SEVERITY_HIGH))
			ms_pErrors->push_back(message);
	}
	static inline std::vector<std::string>* ms_pErrors = nullptr;
};
