#pragma once
// The game as TarnGame runs it, inside a test process: the program's
// start-up objects (the GL engine, the input module, the engine
// application with a game class and a root state class) built as its main
// builds them, the shell's PreMain, Main and PreReturn, on a copy of the
// cooked TarnResources/ tree, headless (SDL's offscreen driver over Mesa),
// with the user data in a temporary folder and the frames on a clock that
// advances 1/60 s a frame (or m_iFrameMicroseconds). The frame asked for is read back, before it is
// shown, through the GL render module's TakeScreenShotToMemory. One harness
// serves every test that runs the game.
//
//     oCGameHarness harness(oCGameHarness::MakeRoot("Courtyard"), oCMyGame::c_uClassId, oCMyRootGs::c_uClassId);
//     harness.m_uCaptureFrame = 3;                   // counted from 1
//     oSGameHarnessRun const& run = harness.Run();    // until the game ends
//     EXPECT_TRUE(oTestMatchGoldenPngWithin(golden, run.m_aRgba, run.m_uWidth, run.m_uHeight, 3, 0.005));
//
// Frames nobody reads may be drawn small (m_oDraftSize: the window resized
// as a player would, its size given back before the frame read back): the
// software rasteriser's cost follows the pixels, and a road's frames are
// nearly all of its cost. Small frames have no bloom either: its pyramid
// has a fixed size whatever the window (it cost a 160 x 90 frame nine
// tenths of the rasteriser's time), and no later frame reads it.
//
// The start-up hooks belong to the process: run each game in a child of its
// own (oGAME_HARNESS_ISOLATED), which also checks for leaks before it ends.
// The game must end by itself (its state stack empties). No sound module.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "Engine/App/oEngineApplication.h"
#include "Engine/App/oIEngine.h"
#include "GlEngine/oGlEngine.h"
#include "GlEngine/oGlFunctions.h"
#include "GlEngine/oGlRenderWindow.h"
#include "Input/oInputModule.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Platform/oMac.h"
#include "CookedResourceRoot.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Module/oRenderWindow.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define oGAME_HARNESS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define oGAME_HARNESS_ASAN 1
#endif
#ifdef oGAME_HARNESS_ASAN
#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>
#endif

// What one run saw.
struct oSGameHarnessRun
{
	// The frame read back: RGBA, bottom row first (as the PNG helpers take it).
	std::vector<uint8_t> m_aRgba;
	unsigned m_uWidth = 0;
	unsigned m_uHeight = 0;
	// Frames shown.
	unsigned m_uFrames = 0;
	// Left in the GL error queue when the frame was read back.
	unsigned m_uGlErrors = 0;
	// Engine-allocator bytes handed out between one frame's swap and the
	// next, in frame order from frame 2 (the read-back's own buffer not
	// counted).
	std::vector<uint64_t> m_aFrameAllocations;
	// Those of frame n (counted from 2; 0 outside).
	uint64_t AllocatedInFrame(unsigned n) const { return n >= 2 && n - 2 < m_aFrameAllocations.size() ? m_aFrameAllocations[n - 2] : 0; }
	int m_iResult = -1;
};

class oCGameHarness
{
public:
	static constexpr long long c_iFrameMicroseconds = 16667;
	static constexpr char c_sRootPrefix[] = "TarnGame";

	oCGameHarness(std::string root, unsigned gameClassId, unsigned rootStateClassId)
		: m_sRoot(std::move(root)), m_uGameClassId(gameClassId), m_uRootStateClassId(rootStateClassId)
	{
	}

	// A copy of the cooked resources for one run (CookedResourceRoot.h); a
	// "UserData-<name>/" folder beside it holds the user data.
	static std::string MakeRoot(std::string const& name)
	{
		// The process's copies go when it ends (a child of Isolated: before it exits).
		static struct oSRootsCleanup
		{
			~oSRootsCleanup() { oTarnRemoveCookedResourceRoots(c_sRootPrefix); }
		} s_oCleanup;
		return oTarnCookedResourceRoot(c_sRootPrefix, name);
	}

	// Runs the game to its end; the record is also Last().
	oSGameHarnessRun const& Run()
	{
		oSGameHarnessRun& run = Last();
		run = oSGameHarnessRun();
		s_pHarness = this;
		setenv("SDL_VIDEODRIVER", "offscreen", 1);
		std::string const userData =
			m_sUserData.empty() ? m_sRoot + "../UserData-" + std::filesystem::path(m_sRoot).parent_path().filename().string() : m_sUserData;
		std::filesystem::create_directories(userData);
		setenv("XDG_DATA_HOME", userData.c_str(), 1);
		std::string const ord = "-ord=" + m_sRoot;
		std::vector<char const*> argv = {"TarnGame", ord.c_str(), "-cmdline"};
		for (std::string const& extra : m_asSwitches)
			argv.push_back(extra.c_str());
		{
			oCHarnessEngine engine;
			engine.SetClock(&m_oClock);
			oCInputModule inputs;
			oCEngineApplication application(engine, m_uGameClassId, m_uRootStateClassId, oCTStrLiteral<char>("TarnResources/"));
			oMac::PreMain();
			run.m_iResult = oMac::Main(int(argv.size()), const_cast<char**>(argv.data()));
			oMac::PreReturn();
		}
		oCRenderSettings::Grab().m_bBloom = true;
		s_pHarness = nullptr;
		return run;
	}

	static oSGameHarnessRun& Last()
	{
		static oSGameHarnessRun s_oRun;
		return s_oRun;
	}

	// Runs body in a child process that checks for leaks before it ends
	// (its failures are printed there; the parent sees the exit code).
	static void Isolated(void (*body)())
	{
#ifdef oGAME_HARNESS_ASAN
		// SDL and Mesa unload the GL libraries at shutdown, and a block the
		// driver kept then has no module name to suppress it by: keep them.
		for (char const* library : {"libEGL.so.1", "libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
			dlopen(library, RTLD_NOW | RTLD_NODELETE);
#endif
		// The child inherits the parent's GL call counts: tests that drew
		// before it in this process must not count as its compiles.
		g_oGl.ResetCounts();
		// The child inherits the parent's results: only what fails from
		// here on is the child's (an earlier failed case must not fail the
		// cases after it).
		::testing::TestInfo const* info = ::testing::UnitTest::GetInstance()->current_test_info();
		int const firstPart = info ? info->result()->total_part_count() : 0;
		body();
		int leaks = 0;
#ifdef oGAME_HARNESS_ASAN
		WaitForThreadsToSettle();
		leaks = __lsan_do_recoverable_leak_check();
#endif
		bool failed = false;
		if (info)
			for (int i = firstPart; i < info->result()->total_part_count(); ++i)
				if (::testing::TestPartResult const& part = info->result()->GetTestPartResult(i); part.failed())
				{
					failed = true;
					std::fprintf(stderr, "%s:%d: %s\n", part.file_name(), part.line_number(), part.message());
				}
		std::fflush(stderr);
		// _Exit skips the static clean-up: the child's own copies go here.
		oTarnRemoveCookedResourceRoots(c_sRootPrefix);
		_Exit(failed || leaks ? 1 : 0);
	}

	// The leak check stops every thread to scan its stack; a thread still
	// exiting then (a driver's or the audio device's, after shutdown) can
	// crash the checker's tracer. Wait until the thread count holds still
	// for 50 ms, at most 2 s.
	static void WaitForThreadsToSettle()
	{
		std::size_t last = ~std::size_t(0);
		for (int steady = 0, i = 0; steady < 5 && i < 200; ++i)
		{
			std::error_code error;
			std::size_t count = 0;
			for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end; it.increment(error))
				++count;
			steady = count == last ? steady + 1 : 0;
			last = count;
			usleep(10000);
		}
	}

	std::string m_sRoot;
	unsigned m_uGameClassId;
	unsigned m_uRootStateClassId;
	// The frame read back, counted from 1 (0: none).
	unsigned m_uCaptureFrame = 0;
	std::vector<std::string> m_asSwitches;
	// The user-data folder ($XDG_DATA_HOME) when set: runs that share one
	// see each other's saves. Else "UserData-<name>/" beside the root.
	std::string m_sUserData;
	// How far the clock advances a frame.
	long long m_iFrameMicroseconds = c_iFrameMicroseconds;
	// Called with the frame's number just before it is shown (the GL
	// context current), the read-back done.
	std::function<void(unsigned)> m_oBeforeSwap;
	// Frames nobody reads drawn small: when set, the window shrinks to this
	// size after the first frame, as a player resizing it would, and is
	// given its own size back m_uFullSizeFrames frames before the one read
	// back (m_uCaptureFrame, which may be set as the run goes), shrinking
	// again after it; set back to 0 x 0 as the run goes, the window has its
	// own size from the next frame on. The software rasteriser's cost
	// follows the pixels.
	oCUInt2 m_oDraftSize = oCUInt2(0, 0);
	unsigned m_uFullSizeFrames = 30;

private:
	// A fixed step a frame; a sleep advances it too.
	class oCFrameClock : public oIEngineClock
	{
	public:
		long long GetUpTime() override { return m_iNow; }
		void Sleep(long long microseconds) override { m_iNow += microseconds > 0 ? microseconds : 0; }
		long long m_iNow = 1000000;
	};

	class oCHarnessWindow : public oCGlRenderWindow
	{
	public:
		void SwapBuffer() override
		{
			if (s_pHarness)
				s_pHarness->_BeforeSwap();
			oCGlRenderWindow::SwapBuffer();
		}
	};

	class oCHarnessEngine : public oGlEngine
	{
	protected:
		oCGlRenderWindow* _NewGlRenderWindow() override { return new oCHarnessWindow; }
	};

	void _BeforeSwap()
	{
		oSGameHarnessRun& run = Last();
		uint64_t const allocated = oCBasicAllocator::GetTotalAlloc();
		if (run.m_uFrames > 0)
			run.m_aFrameAllocations.push_back(allocated - m_u64LastAllocated);
		unsigned const frame = ++run.m_uFrames;
		if (frame == m_uCaptureFrame)
		{
			for (GLenum e = g_oGl.GetError(); e != GL_NO_ERROR && run.m_uGlErrors < 100; e = g_oGl.GetError())
				++run.m_uGlErrors;
			_ReadBack(run);
		}
		if (m_oBeforeSwap)
			m_oBeforeSwap(frame);
		_SizeNextFrame(frame);
		m_oClock.m_iNow += m_iFrameMicroseconds;
		m_u64LastAllocated = oCBasicAllocator::GetTotalAlloc();
	}

	// The size the frame after this one is drawn at (see m_oDraftSize): the
	// window's, set through SDL, whose size event the shell's pump hands to
	// the render window and its views.
	void _SizeNextFrame(unsigned frame)
	{
		bool const drafting = m_oDraftSize.m_uX != 0 && m_oDraftSize.m_uY != 0;
		if (!drafting && m_oShownSize.m_uX == 0)
			return;
		SDL_Window* window = SDL_GL_GetCurrentWindow();
		if (!window)
			return;
		if (m_oFullSize.m_uX == 0)
		{
			int w = 0, h = 0;
			SDL_GetWindowSize(window, &w, &h);
			m_oFullSize = oCUInt2(unsigned(w), unsigned(h));
		}
		bool const full = !drafting || (m_uCaptureFrame != 0 && frame < m_uCaptureFrame && frame + m_uFullSizeFrames >= m_uCaptureFrame);
		oCUInt2 const size = full ? m_oFullSize : m_oDraftSize;
		if (size.m_uX != m_oShownSize.m_uX || size.m_uY != m_oShownSize.m_uY)
		{
			SDL_SetWindowSize(window, int(size.m_uX), int(size.m_uY));
			m_oShownSize = size;
		}
		// The bloom comes back with the full size, before any frame read back.
		oCRenderSettings::Grab().m_bBloom = full;
	}

	static void _ReadBack(oSGameHarnessRun& run)
	{
		oIRenderModule* module = oIRenderModule::GetSingleton();
		unsigned char* rgb = nullptr;
		oCUInt2 size;
		if (!module || !module->TakeScreenShotToMemory(rgb, size))
			return;
		run.m_uWidth = size.m_uX;
		run.m_uHeight = size.m_uY;
		run.m_aRgba.assign(size_t(size.m_uX) * size.m_uY * 4, 255);
		// Top row first and RGB there; bottom row first and RGBA here.
		for (size_t y = 0; y < size.m_uY; ++y)
			for (size_t x = 0; x < size.m_uX; ++x)
				for (size_t c = 0; c < 3; ++c)
					run.m_aRgba[((size.m_uY - 1 - y) * size.m_uX + x) * 4 + c] = rgb[(y * size.m_uX + x) * 3 + c];
		oCBasicAllocator::Deallocate(rgb);
	}

	oCFrameClock m_oClock;
	uint64_t m_u64LastAllocated = 0;
	oCUInt2 m_oFullSize = oCUInt2(0, 0);
	oCUInt2 m_oShownSize = oCUInt2(0, 0);
	static inline oCGameHarness* s_pHarness = nullptr;
};

// No progress drawing while it lives: a blocking load would draw (and show,
// as frames of the run) as often as the machine is slow, shifting the
// frames after it. Roads that read frames back after a load hold one.
struct oSGameHarnessStillProgress
{
	static long long StillClock() { return 0; }
	oSGameHarnessStillProgress()
	{
		oIRenderWindow::SetProgressClock(&StillClock);
		oIRenderWindow::_ResetProgressClock();
	}
	~oSGameHarnessStillProgress()
	{
		oIRenderWindow::SetProgressClock(nullptr);
		oIRenderWindow::_ResetProgressClock();
	}
};

// A key event pushed into SDL's queue, as the keyboard gives it: the
// shell's pump hands it to the input module at the next frame.
inline void oGameHarnessPushKey(SDL_Scancode scancode, SDL_Keycode key, bool down)
{
	SDL_Event e;
	SDL_zero(e);
	e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
	e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
	e.key.keysym.scancode = scancode;
	e.key.keysym.sym = key;
	SDL_PushEvent(&e);
}

// Key strokes as a player gives them: each down at its frame and up two
// frames later, pushed by Frame (called once a frame, before the swap).
class oCGameHarnessKeys
{
public:
	// Down at frame, up frames later.
	void Press(unsigned frame, SDL_Scancode scancode, SDL_Keycode key, unsigned frames = 2)
	{
		m_aKeys.push_back({frame, scancode, key, true});
		m_aKeys.push_back({frame + frames, scancode, key, false});
	}
	void Frame(unsigned frame)
	{
		for (size_t i = 0; i < m_aKeys.size();)
			if (m_aKeys[i].m_uFrame == frame)
			{
				oGameHarnessPushKey(m_aKeys[i].m_eScancode, m_aKeys[i].m_iKey, m_aKeys[i].m_bDown);
				m_aKeys.erase(m_aKeys.begin() + long(i));
			}
			else
				++i;
	}
	bool IsIdle() const { return m_aKeys.empty(); }

private:
	struct oSKey
	{
		unsigned m_uFrame;
		SDL_Scancode m_eScancode;
		SDL_Keycode m_iKey;
		bool m_bDown;
	};
	std::vector<oSKey> m_aKeys;
};

#define oGAME_HARNESS_ISOLATED(body) EXPECT_EXIT(oCGameHarness::Isolated(&body), ::testing::ExitedWithCode(0), "")
