/*
 * Tests command-line matching, the application life cycle from launch to termination, and the
 * conversion of SDL mouse input, all without opening a window. The matching and mapping rules are
 * written as tables of input and expected answer. Tests that start the kernel run in a child
 * process, because launch mode and start-up hooks are process-wide, and the child reports its
 * failures through its exit code.
 */
#include <gtest/gtest.h>

#include "Kernel/Platform/oApplication.h"
#include "Kernel/Platform/oMac.h"
#include "Kernel/Platform/oMacWindow.h"
#include "Kernel/Platform/oPlatform.h"
#include "Kernel/Containers/oVector.h"

#include <SDL2/SDL.h>

#include <string>
#include <vector>

// --- command line --------------------------------------------------------------------

namespace
{
	struct PlatformSwitchCase
	{
		char const* arg;
		char const* sw;
		bool has;
	};
}

TEST(PlatformCommandLine, SwitchMatchingTable)
{
	// A switch matches the whole argument or the part before "=". One that itself ends in "="
	// matches as a prefix, so "-res=" finds "-res=4" but not "-res". Case counts.
	PlatformSwitchCase const cases[] = {
		{"-dev", "-dev", true}, {"-dev=1", "-dev", true}, {"-devfoo", "-dev", false}, {"-devel", "-dev", false},
		{"-DEV", "-dev", false}, {"-de", "-dev", false}, {"-res=4", "-res=", true}, {"-res=", "-res=", true},
		{"-res", "-res=", false}, {"-resx", "-res=", false}, {"-cmdline=1", "-cmdline", true},
		{"prog", "prog", true}, // the program path takes part
	};
	for (PlatformSwitchCase const& c : cases)
	{
		char const* argv[2] = {"prog", c.arg};
		oCCommandLine cmd(2, argv);
		EXPECT_EQ(cmd.Has(c.sw), c.has) << c.arg << " against " << c.sw;
	}
}

TEST(PlatformCommandLine, Values)
{
	char const* argv[] = {"prog", "-res=4", "-x", "-x=No", "-lang=fr", "-lang=de"};
	oCCommandLine cmd(6, argv);
	// The value is whatever follows the switch text, so asking without the "=" leaves it in the
	// answer: "=4" against "4".
	EXPECT_STREQ(cmd.FindValue("-res"), "=4");
	EXPECT_STREQ(cmd.FindValue("-res="), "4");
	EXPECT_EQ(cmd.FindValue("-nothing"), nullptr);
	oCTVector<char const*> all;
	cmd.FindAllValues("-lang=", all);
	ASSERT_EQ(all.GetLength(), 2u);
	EXPECT_STREQ(all[0], "fr");
	EXPECT_STREQ(all[1], "de");
	EXPECT_EQ(std::string(cmd[1].GetPtr()), "-res=4");
	// An index past the six arguments gives an empty text instead of reading outside the table.
	EXPECT_TRUE(cmd[9].IsEmpty());

	struct YesNo
	{
		char const* arg;
		bool def;
		bool result;
	};
	// The default only counts when the switch is absent, as with "-xy". A present switch means yes
	// unless its value is "N" or "No"; even "0" and an empty value mean yes.
	YesNo const table[] = {{"-x", false, true}, {"-x=No", false, false}, {"-x=N", true, false}, {"-x=", false, true},
		{"-x=yes", false, true}, {"-x=0", false, true}, {"-xy", false, false}, {"-xy", true, true}};
	for (YesNo const& y : table)
	{
		char const* a[2] = {"prog", y.arg};
		oCCommandLine one(2, a);
		EXPECT_EQ(one.FindYesNoValue("-x", y.def), y.result) << y.arg;
	}
}

TEST(PlatformCommandLine, TableOfTwelveNeverOverflows)
{
	std::vector<std::string> texts;
	for (int i = 0; i < 20; ++i) texts.push_back("-a" + std::to_string(i));
	std::vector<char const*> argv;
	// The pointers are collected only after texts is complete, since a growing vector moves its
	// strings and could leave earlier pointers dangling.
	for (std::string const& t : texts) argv.push_back(t.c_str());
	oCCommandLine cmd(int(argv.size()), argv.data());
	EXPECT_EQ(cmd.GetCount(), oCCommandLine::c_uMaxArguments);
	EXPECT_TRUE(cmd.Has("-a11"));
	EXPECT_FALSE(cmd.Has("-a12")); // beyond the table: ignored
	// Adding to a full table changes nothing and returns the unchanged count.
	EXPECT_EQ(cmd.Add("-extra"), oCCommandLine::c_uMaxArguments);
	EXPECT_FALSE(cmd.Has("-extra"));

	oCCommandLine small;
	EXPECT_EQ(small.Add("-one"), 1u);
	EXPECT_TRUE(small.Has("-one"));
	char const* none[1] = {nullptr};
	// Build replaces what was added before, so an empty argument list also forgets "-one".
	small.Build(0, none);
	EXPECT_EQ(small.GetCount(), 0u);
	EXPECT_FALSE(small.Has("-one"));
}

// --- application and kernel start-up -------------------------------------------------

namespace
{
	// Runs the body in a child process, so the start-up hooks it starts and
	// stops are the child's and every other test keeps its hooks untouched.
	void PlatformIsolated(void (*body)())
	{
		body();
		// The parent cannot see the child's failed expectations, so they are folded into the exit
		// code. _Exit also skips static destructors and atexit handlers.
		_Exit(::testing::Test::HasFailure() ? 1 : 0);
	}

	class PlatformCountingApplication : public oIApplication
	{
	public:
		// With the default of 0 wanted runs this is true at once, which gives the case of a loop
		// that never runs.
		bool MustTerminate() const override { return m_iRuns >= m_iRunsWanted; }
		void Run() override
		{
			// The base call comes first because it stops the process when the application is not
			// initialised; only completed runs are counted.
			oIApplication::Run();
			++m_iRuns;
		}
		void Terminate() override
		{
			++m_iTerminates;
			oIApplication::Terminate();
		}
		int m_iRunsWanted = 0;
		int m_iRuns = 0;
		int m_iTerminates = 0;
	};
}

void PlatformTestLaunchSwitchesAndRunLoop()
{
	oPlatform::ELaunchMode::Type const savedMode = oPlatform::GetLaunchMode();
	{
		// Constructing the object is enough for oMac::Main to find it; once this scope ends,
		// GetSingleton is null again.
		PlatformCountingApplication app;
		EXPECT_EQ(std::string(app.GetName().GetPtr()), "Zentrik application");
		// Main takes non-const char pointers, so the arguments are writable arrays rather than
		// literals.
		char progName[] = "prog", dev[] = "-dev", demo[] = "-demo", cmdline[] = "-cmdline=1";
		// Both launch switches are given, with "-demo" first, and the expected mode is
		// Development: "-dev" wins whatever its position here.
		char* argv[] = {progName, demo, dev, cmdline};
		// MustTerminate is asked before the first Run: none runs, Terminate still does.
		EXPECT_EQ(oMac::Main(4, argv), 0);
		EXPECT_EQ(app.m_iRuns, 0);
		EXPECT_EQ(app.m_iTerminates, 1);
		EXPECT_FALSE(app.IsInitialized());
		EXPECT_EQ(oPlatform::GetLaunchMode(), oPlatform::ELaunchMode::Development);
		EXPECT_TRUE(oPlatform::IsCommandLineMode());

		char* argv2[] = {progName, demo};
		// m_iRuns is still 0 from the first launch, so this gives exactly three runs. Leaving out
		// "-cmdline=1" must also switch command-line mode off again.
		app.m_iRunsWanted = 3;
		EXPECT_EQ(oMac::Main(2, argv2), 0);
		EXPECT_EQ(app.m_iRuns, 3);
		EXPECT_EQ(oPlatform::GetLaunchMode(), oPlatform::ELaunchMode::Demo);
		EXPECT_FALSE(oPlatform::IsCommandLineMode());
	}
	EXPECT_EQ(oIApplication::GetSingleton(), nullptr);
	EXPECT_EQ(oMac::Main(0, nullptr), 0); // no application: nothing to do
	oPlatform::SetLaunchMode(savedMode);
}

TEST(PlatformApplication, MisuseOfTheLifeCycleStops)
{
	EXPECT_DEATH(
		{
			PlatformCountingApplication app;
			app.Run();
		},
		"run while not initialised");
	EXPECT_DEATH(
		{
			PlatformCountingApplication app;
			app.Terminate();
		},
		"terminated while not initialised");
}

TEST(PlatformApplication, LaunchSwitchesAndRunLoop)
{
	EXPECT_EXIT(PlatformIsolated(&PlatformTestLaunchSwitchesAndRunLoop), ::testing::ExitedWithCode(0), "");
}

void PlatformTestKernelMainRunsTheCall()
{
	struct Holder
	{
		int Value() { return ++m_iCalls * 7; }
		int m_iCalls = 0;
	} holder;
	char const* argv[] = {"prog"};
	// The call's result becomes the return value: the first call gives 1 * 7 = 7, and a second one
	// would have given 14. An empty call gives 0.
	EXPECT_EQ(oKernelMain(1, argv, oCTCall0<int>(&holder, &Holder::Value)), 7);
	EXPECT_EQ(holder.m_iCalls, 1);
	EXPECT_EQ(oKernelMain(1, argv, oCTCall0<int>()), 0);
}

TEST(PlatformApplication, KernelMainRunsTheCall)
{
	EXPECT_EXIT(PlatformIsolated(&PlatformTestKernelMainRunsTheCall), ::testing::ExitedWithCode(0), "");
}

namespace
{
	void PlatformTestRunWithCrashSwitch()
	{
		char const* argv[] = {"prog", "-crash"};
		oKernelMain(2, argv, oCTCall0<int>());
		_Exit(0); // not reached
	}
}

TEST(PlatformApplication, CrashSwitchEndsTheProcessWithFailure)
{
	// The child would leave with 0 if it got past oKernelMain, so the failure code proves that
	// "-crash" ended it inside.
	EXPECT_EXIT(PlatformTestRunWithCrashSwitch(), ::testing::ExitedWithCode(EXIT_FAILURE), "");
}

// --- the shell over SDL ------------------------------------------------------------------

TEST(PlatformShell, MouseButtonMaskRemap)
{
	struct Mask
	{
		unsigned int sdl;
		unsigned int engine;
	};
	// SDL numbers the buttons left, middle, right, while the engine wants left, right, middle:
	// SDL's 4 for right becomes 2, and its 2 for middle becomes 4. The extra buttons keep their
	// bits.
	Mask const table[] = {
		{0, 0},
		{SDL_BUTTON_LMASK, 1},
		{SDL_BUTTON_RMASK, 2},
		{SDL_BUTTON_MMASK, 4},
		{SDL_BUTTON_X1MASK, 8},
		{SDL_BUTTON_X2MASK, 16},
		{SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, 3},
		{SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK | SDL_BUTTON_X2MASK, 1 | 2 | 4 | 16},
	};
	for (Mask const& m : table) EXPECT_EQ(oMac::_MapMouseButtonMask(m.sdl), m.engine) << m.sdl;
}

TEST(PlatformShell, MouseMappingCorners)
{
	struct Map
	{
		int wx, wy;
		unsigned int pw, ph;
		int ww, wh;
		int x, y;
		bool inside;
	};
	// Window coordinates are scaled to pixels: 100 * 1280 / 640 = 200. The far edge itself, such
	// as 640 in a width of 640, still counts as inside.
	Map const table[] = {
		{0, 0, 640, 480, 640, 480, 0, 0, true},
		{640, 480, 640, 480, 640, 480, 640, 480, true},
		{320, 10, 640, 480, 640, 480, 320, 10, true},
		// A drawable twice the window size (high-density display).
		{0, 0, 1280, 960, 640, 480, 0, 0, true},
		{640, 480, 1280, 960, 640, 480, 1280, 960, true},
		{100, 50, 1280, 960, 640, 480, 200, 100, true},
		// A drag that left the window still reports its position.
		{-5, 10, 1280, 960, 640, 480, -10, 20, false},
		{700, 10, 640, 480, 640, 480, 700, 10, false},
		{10, 481, 640, 480, 640, 480, 10, 481, false},
	};
	for (Map const& m : table)
	{
		int x = -1, y = -1;
		bool inside = oCMacGlView::_MapMousePos(m.wx, m.wy, m.pw, m.ph, m.ww, m.wh, x, y);
		EXPECT_EQ(x, m.x) << m.wx << "," << m.wy;
		EXPECT_EQ(y, m.y) << m.wx << "," << m.wy;
		EXPECT_EQ(inside, m.inside) << m.wx << "," << m.wy;
	}
}

TEST(PlatformShell, QuitWithoutRenderWindowIsRefused)
{
	// ShutDown works through this callback, so without one it has to answer false.
	oMac::SetShutDownPf(nullptr);
	EXPECT_FALSE(oMac::ShutDown());
}
