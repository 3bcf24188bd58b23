/*
 * Checks the platform layer's process-wide services against facts obtained separately: the real
 * executable path, the environment, SDL's own state and files on disk. The application name,
 * config file name, cursor, command-line mode and build label outlive a single test, so the tests
 * set them back by hand, while environment variables go through a scoped guard. Engine strings are
 * turned into std::string before they are compared. Cursor and screen saver checks need SDL's
 * video subsystem, which their test opens and closes itself.
 */
#include <gtest/gtest.h>

#include "Kernel/Platform/oMac.h"
#include "Kernel/Platform/oPath.h"
#include "Kernel/Platform/oPlatform.h"
#include "Kernel/Runtime/oSignal.h"

#include <SDL2/SDL.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <png.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
	// Builds the text from pointer and length, so the comparison does not depend on where a
	// terminator stands, and a mismatch is printed as readable text.
	std::string PlatformServicesText(oCTStr<char> const& v) { return std::string(v.GetPtr(), v.GetLength()); }

	// Restores an environment variable when the test ends.
	struct PlatformScopedEnv
	{
		// A null value means that the variable must be absent while the guard lives, which is not
		// the same as setting it to empty text.
		PlatformScopedEnv(char const* name, char const* value) : m_sName(name)
		{
			char const* old = getenv(name);
			// Tells an unset variable from one set to empty text; without it the destructor would
			// create a variable that was not there before.
			m_bHad = old != nullptr;
			// The text is copied now because the pointer from getenv may become invalid once
			// setenv or unsetenv changes the same variable.
			if (m_bHad) m_sOld = old;
			if (value != nullptr)
				setenv(name, value, 1);
			else
				unsetenv(name);
		}
		~PlatformScopedEnv()
		{
			if (m_bHad)
				setenv(m_sName.c_str(), m_sOld.c_str(), 1);
			else
				unsetenv(m_sName.c_str());
		}
		std::string m_sName, m_sOld;
		bool m_bHad;
	};
}

// Runtime text has to be copied into a bounded buffer, while a literal is kept by address.
TEST(PlatformServices, ApplicationNameIsCopiedAndBounded)
{
	{
		std::string temporary = "Temporary name";
		oPlatform::SetApplicationName(oCTStr<char>(temporary.c_str()));
		// Overwrites the source in place with the same length. Had only the pointer been kept, the
		// name would now read as a row of x.
		temporary.assign(temporary.size(), 'x');
	}
	EXPECT_EQ(PlatformServicesText(oPlatform::GetApplicationName()), "Temporary name");

	// A name longer than the 72-byte buffer is cut, never written past it.
	std::string longName(200, 'n');
	// 200 characters go in and 71 come out: the 72 bytes less one for the terminator.
	oPlatform::SetApplicationName(oCTStr<char>(longName.c_str()));
	EXPECT_EQ(oPlatform::GetApplicationName().GetLength(), 71u);
	// A cut never splits a UTF-8 character: 70 ASCII bytes then a 2-byte letter.
	std::string utf8(70, 'a');
	// The first byte of the letter would be byte 71 and still fit, but its second byte would not.
	// The cut therefore moves back to 70, before the whole letter.
	utf8 += "\xC3\xA9tail";
	oPlatform::SetApplicationName(oCTStr<char>(utf8.c_str()));
	EXPECT_EQ(PlatformServicesText(oPlatform::GetApplicationName()), std::string(70, 'a'));

	// A constant text is referenced as it is.
	static char const c_sConst[] = "Constant";
	oPlatform::SetApplicationName(oCTStrLiteral<char>(c_sConst));
	// Both sides are character pointers, so this compares addresses and not text: a copy with
	// equal contents would fail.
	EXPECT_EQ(oPlatform::GetApplicationName().GetPtr(), c_sConst);
	oPlatform::SetApplicationName(oCTStrLiteral<char>("Zentrik"));
}

TEST(PlatformServices, FoldersBesideTheExecutable)
{
	char buffer[4096];
	// readlink writes no terminator and returns the number of bytes, hence the string built from n
	// below.
	ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
	ASSERT_GT(n, 0);
	std::string exe(buffer, size_t(n));
	// The +1 keeps the slash: "/a/b/test" gives "/a/b/", the form in which the folders below are
	// expected.
	std::string folder = exe.substr(0, exe.rfind('/') + 1);

	oCTString<char> s;
	// The expected result is the folder with its trailing slash, without the program's own file
	// name, exactly as for GetExecutableDirectory.
	oPlatform::GetExecutableFileName(s);
	EXPECT_EQ(PlatformServicesText(s), folder);
	oCTString<char> d;
	oPlatform::GetExecutableDirectory(d);
	EXPECT_EQ(PlatformServicesText(d), folder);
	oCTString<char> out;
	// An empty name falls back to "Out". The name gets a dot in front and a slash behind, so
	// "Logs" becomes ".Logs/" beside the executable.
	oPlatform::GetOutputDirectory(out, oCTStr<char>());
	EXPECT_EQ(PlatformServicesText(out), folder + ".Out/");
	out.Clear();
	oPlatform::GetOutputDirectory(out, "Logs");
	EXPECT_EQ(PlatformServicesText(out), folder + ".Logs/");
	oCTString<char> res;
	oMac::GetAppStoreResourcePath(res);
	EXPECT_EQ(PlatformServicesText(res), folder);
	oCTString<char> cwd;
	oPlatform::GetCurrentDirectory(cwd);
	EXPECT_TRUE(cwd.EndsWith('/'));

	// Holds only as long as no earlier test in this process has left a config file name set.
	EXPECT_TRUE(oPlatform::IsDefaultConfigFileName());
	oCTString<char> cfg;
	oPlatform::GetConfigFileName(cfg);
	EXPECT_FALSE(cfg.IsEmpty());
	oPlatform::SetConfigFileName("TarnResources/EngineSettings.ini");
	EXPECT_FALSE(oPlatform::IsDefaultConfigFileName());
	cfg.Clear();
	oPlatform::GetConfigFileName(cfg);
	EXPECT_EQ(PlatformServicesText(cfg), "TarnResources/EngineSettings.ini");
	// The setting outlives the test, so the test's path is taken out again with an empty name.
	oPlatform::SetConfigFileName(oCTStr<char>());
}

// An absolute XDG_DATA_HOME wins; otherwise the folder is built from HOME. In each case the result
// ends in exactly one slash.
TEST(PlatformServices, UserDataFolder)
{
	{
		PlatformScopedEnv xdg("XDG_DATA_HOME", "/data/home");
		EXPECT_EQ(PlatformServicesText(oMac::GetCurrentUserDirectory()), "/data/home/");
		oCTString<char> s;
		oMac::GetAppStoreUserDataDirectory(s);
		EXPECT_EQ(PlatformServicesText(s), "/data/home/");
	}
	{
		// A relative path is passed over as if the variable were unset, so HOME decides. HOME ends
		// in a slash here, which must not be doubled.
		PlatformScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
		PlatformScopedEnv home("HOME", "/home/player/");
		EXPECT_EQ(PlatformServicesText(oMac::GetCurrentUserDirectory()), "/home/player/.local/share/");
	}
	{
		// The variable is really absent this time, and HOME has no trailing slash, so one has to
		// be inserted before ".local".
		PlatformScopedEnv xdg("XDG_DATA_HOME", nullptr);
		PlatformScopedEnv home("HOME", "/home/player");
		EXPECT_EQ(PlatformServicesText(oMac::GetCurrentUserDirectory()), "/home/player/.local/share/");
	}
}

namespace
{
	int g_iPlatformTestNotifyCount = 0;
	oSNotifyProcessParam g_oPlatformTestLastParam;
	// Counts each message whatever its kind and keeps a copy of the parameters, so the test can
	// look at them after the call has returned.
	oPlatform::EProcessReturnMsg::Type PlatformTestNotify(oPlatform::EProcessMsg::Type, oSNotifyProcessParam const& p)
	{
		++g_iPlatformTestNotifyCount;
		g_oPlatformTestLastParam = p;
		return oPlatform::EProcessReturnMsg::Continue;
	}

	struct PlatformProfileListener
	{
		void OnChange(oSPlatformProfile::EType p)
		{
			++m_iCalls;
			m_eLast = p;
		}
		int m_iCalls = 0;
		// Starts at a profile the test never sets, so reading PcHigh later proves that the value
		// came through the callback.
		oSPlatformProfile::EType m_eLast = oSPlatformProfile::PcLow;
	};
}

TEST(PlatformServices, ProgressProfilesAndLabels)
{
	oPlatform::SetNotifyProcessFunction(&PlatformTestNotify);
	// The position wraps at the total: three updates of 0.4 make 1.2, and 1.2 modulo 1.0 leaves
	// 0.2. The tolerance absorbs float rounding.
	oPlatform::NotifyProcessBegin(1.0f);
	for (int i = 0; i < 3; ++i) oPlatform::NotifyProcessUpdate(0.4f);
	EXPECT_NEAR(oPlatform::GetNotifyProgressCurrentModulo(), 0.2f, 1e-5f);
	EXPECT_NEAR(g_oPlatformTestLastParam.m_fCurrent, 0.2f, 1e-5f);
	oPlatform::NotifyProcessEnd();
	// One begin, three updates and one end each reach the callback once: 1 + 3 + 1 = 5.
	EXPECT_EQ(g_iPlatformTestNotifyCount, 5);
	oPlatform::NotifyProcessBegin(0.0f); // no total: the position just grows
	oPlatform::NotifyProcessUpdate(2.5f);
	EXPECT_FLOAT_EQ(oPlatform::GetNotifyProgressCurrentModulo(), 2.5f);
	oPlatform::SetNotifyProcessFunction(nullptr);
	oPlatform::NotifyProcessUpdate(1.0f); // the default function answers and does nothing

	PlatformProfileListener listener;
	// The listener lives on this stack frame, so it must be removed again before the test returns
	// or the signal would keep a dangling pointer.
	oPlatform::GrabPlatformChangeCall().Add(&listener, &PlatformProfileListener::OnChange);
	oSPlatformProfile::EType const start = oPlatform::GetCurrentPcProfile();
	EXPECT_EQ(start, oSPlatformProfile::PcMedium);
	// Setting the profile that is already current is not a change, so listeners are not called.
	oPlatform::SetCurrentPcProfile(start);
	EXPECT_EQ(listener.m_iCalls, 0);
	oPlatform::SetCurrentPcProfile(oSPlatformProfile::PcHigh);
	EXPECT_EQ(listener.m_iCalls, 1);
	EXPECT_EQ(listener.m_eLast, oSPlatformProfile::PcHigh);
	oPlatform::SetCurrentPcProfile(start);
	oPlatform::GrabPlatformChangeCall().Remove(&listener, &PlatformProfileListener::OnChange);

	// The Has functions take a mask with one bit per profile, while GetLabel takes the bit's
	// index: bit 9 passes HasSwitch, and index 9 is labelled "Switch Docked".
	EXPECT_TRUE(oSPlatformProfile::HasXOne(1u << 7));
	EXPECT_FALSE(oSPlatformProfile::HasXOne(1u << 5));
	EXPECT_TRUE(oSPlatformProfile::HasPs4(1u << 5));
	EXPECT_TRUE(oSPlatformProfile::HasSwitch(1u << 9));
	EXPECT_TRUE(oSPlatformProfile::HasPc(1u << 3));
	EXPECT_EQ(PlatformServicesText(oSPlatformProfile::GetLabel(1)), "PC Medium");
	EXPECT_EQ(PlatformServicesText(oSPlatformProfile::GetLabel(9)), "Switch Docked");
	// An index without a profile gives the placeholder " - " rather than reading past the labels.
	EXPECT_EQ(PlatformServicesText(oSPlatformProfile::GetLabel(12)), " - ");
	EXPECT_EQ(PlatformServicesText(oSPlatform::GetLabel(2)), "Linux");
	EXPECT_TRUE(oSPlatform::IsPc(2));
	EXPECT_FALSE(oSPlatform::IsPc(3));
	// The label may stand anywhere inside the text, but case counts: "linux" does not match
	// "Linux".
	EXPECT_TRUE(oSPlatform::ContainsPcLabel("Build-Linux-64"));
	EXPECT_FALSE(oSPlatform::ContainsPcLabel("linux"));
}

TEST(PlatformServices, CursorsAndMessageBoxes)
{
	oPlatform::oCursor::EType const before = oPlatform::GetCursorType();
	// Unchanged is a request to leave the cursor alone, so it must not be stored as the current
	// type.
	oPlatform::SetCursorType(oPlatform::oCursor::Unchanged);
	EXPECT_EQ(oPlatform::GetCursorType(), before);
	oPlatform::SetCustomCursorType(nullptr);
	EXPECT_EQ(oPlatform::GetCursorType(), oPlatform::oCursor::Default);
	oPlatform::SetCursorType(oPlatform::oCursor::Hand);
	EXPECT_EQ(oPlatform::GetCursorType(), oPlatform::oCursor::Hand);
	oPlatform::SetCursorType(oPlatform::oCursor::Default);
	EXPECT_EQ(oPlatform::AddCustomCursorType("/nonexistent/cursor.cur"), nullptr);

	bool const savedMode = oPlatform::IsCommandLineMode();
	// In this mode no box opens: title and text go to stderr, and the yes/no question is answered
	// with yes so that a batch run goes on.
	oPlatform::SetCommandLineMode(true);
	testing::internal::CaptureStderr();
	oPlatform::MessageBoxOk("Body", "Title");
	EXPECT_TRUE(oPlatform::MessageBoxYesNo("Continue?", "Question"));
	std::string printed = testing::internal::GetCapturedStderr();
	EXPECT_NE(printed.find("Title: Body"), std::string::npos);
	EXPECT_NE(printed.find("Continue?"), std::string::npos);
	// The three-way box answers 2 here and 1 without a display, in step with true and false from
	// MessageBoxYesNo.
	EXPECT_EQ(oPlatform::MessageBoxYesNoCancel("m", "t"), 2);
	// Has to be off before the next block; otherwise this mode would answer the questions and the
	// case without a display would not be tested.
	oPlatform::SetCommandLineMode(false);
	{
		// No display: printed, and the answer is no rather than a guess.
		PlatformScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
		testing::internal::CaptureStderr();
		EXPECT_FALSE(oPlatform::MessageBoxYesNo("Overwrite?", "Question"));
		oPlatform::MessageBoxOk("Shown on stderr", "Headless");
		printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find("Overwrite?"), std::string::npos);
		EXPECT_NE(printed.find("Shown on stderr"), std::string::npos);
		EXPECT_EQ(oPlatform::MessageBoxYesNoCancel("m", "t"), 1);
	}
	oPlatform::SetCommandLineMode(savedMode);
}

TEST(PlatformServices, CustomCursorFromPng)
{
	// Cursor creation and the screen saver calls need SDL's video subsystem, so it stays open
	// until the last line of this test.
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
	oCTString<char> dir = oFilePath::GetTemporaryDirectory();
	ASSERT_FALSE(dir.IsEmpty());
	std::string png = std::string(dir.GetPtr()) + "arrow.png";
	unsigned char pixels[8 * 8 * 4];
	for (unsigned i = 0; i < sizeof(pixels); ++i) pixels[i] = (unsigned char)(i * 7);
	png_image image;
	// libpng's simplified API expects a zeroed structure with the version filled in before the
	// first call.
	memset(&image, 0, sizeof(image));
	image.version = PNG_IMAGE_VERSION;
	image.width = 8;
	image.height = 8;
	image.format = PNG_FORMAT_RGBA;
	// A row stride of 0 means tightly packed rows, here 8 * 4 = 32 bytes each.
	ASSERT_TRUE(png_image_write_to_file(&image, png.c_str(), 0, pixels, 0, nullptr));

	// The cursor name carries ".cur"; the image beside it is the PNG.
	std::string cur = std::string(dir.GetPtr()) + "arrow.cur";
	oPlatform::oCustomCursor* cursor = oPlatform::AddCustomCursorType(oCTStr<char>(cur.c_str()));
	ASSERT_NE(cursor, nullptr);
	char const* driver = SDL_GetCurrentVideoDriver();
	// The native handle is only demanded from drivers other than "offscreen"; the cursor object
	// itself must exist with any driver.
	if (driver != nullptr && strcmp(driver, "offscreen") != 0)
	{
		EXPECT_NE(oPlatform::_GetCustomCursorHandle(cursor), nullptr);
	}
	oPlatform::SetCustomCursorType(cursor);
	EXPECT_EQ(oPlatform::GetCustomCursorType(), cursor);
	oPlatform::SetCursorType(oPlatform::oCursor::Hand); // ignored while a custom cursor is set
	EXPECT_EQ(oPlatform::GetCursorType(), oPlatform::oCursor::Default);
	oPlatform::RemoveCustomCursorType(cursor); // current: cleared first
	EXPECT_EQ(oPlatform::GetCustomCursorType(), nullptr);

	// A truncated file gives no cursor.
	FILE* f = fopen(png.c_str(), "r+b");
	ASSERT_NE(f, nullptr);
	// 20 bytes keep the 8-byte PNG signature but end inside the header chunk, so a check of the
	// signature alone would not notice the damage.
	ASSERT_EQ(ftruncate(fileno(f), 20), 0);
	fclose(f);
	EXPECT_EQ(oPlatform::AddCustomCursorType(oCTStr<char>(cur.c_str())), nullptr);
	// The file goes first, since rmdir only removes an empty directory.
	unlink(png.c_str());
	rmdir(dir.GetPtr());

	// Interactive mode is observed through SDL's screen saver switch: off between start and stop,
	// on again afterwards.
	oPlatform::StartInteractiveMode();
	EXPECT_TRUE(oPlatform::IsInInteractiveMode());
	EXPECT_FALSE(SDL_IsScreenSaverEnabled());
	oPlatform::StopInteractiveMode();
	EXPECT_FALSE(oPlatform::IsInInteractiveMode());
	EXPECT_TRUE(SDL_IsScreenSaverEnabled());
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(PlatformServices, OperatingSystemAndFixedAnswers)
{
	// Parts are compared as numbers: 10 is more than 7, although as text "10.10" sorts before
	// "10.7". A missing part counts as zero, so "12" equals "12.0".
	EXPECT_GT(oPlatform::_CompareVersions("10.10", "10.7"), 0);
	EXPECT_LT(oPlatform::_CompareVersions("10.6", "10.7"), 0);
	EXPECT_EQ(oPlatform::_CompareVersions("12", "12.0"), 0);
	EXPECT_GT(oPlatform::_CompareVersions("12", "10.7"), 0);
	oCTString<char> os;
	oPlatform::GetOsName(os);
	EXPECT_FALSE(os.IsEmpty());
	EXPECT_TRUE(oPlatform::GetOsSupportsFullscreen());

	oCTString<char> url;
	oPlatform::_MakeWebPageUrl("example.org", url);
	EXPECT_EQ(PlatformServicesText(url), "http://example.org");
	// url still holds the previous answer, so this also shows that the result is replaced and not
	// appended. An address that already has its scheme gets no second one.
	oPlatform::_MakeWebPageUrl("http://example.org/a", url);
	EXPECT_EQ(PlatformServicesText(url), "http://example.org/a");

	oCTString<char> value;
	{
		PlatformScopedEnv e("TARN_PLATFORM_TEST_VAR", "v1");
		EXPECT_TRUE(oPlatform::GetEnvVariable("TARN_PLATFORM_TEST_VAR", value));
		EXPECT_EQ(PlatformServicesText(value), "v1");
	}
	EXPECT_FALSE(oPlatform::GetEnvVariable("TARN_PLATFORM_TEST_VAR", value));
	EXPECT_FALSE(oPlatform::SetEnvVariable("A", "B"));
	EXPECT_FALSE(oPlatform::LoadDynamicModule("/nonexistent/libnothing.so"));
	EXPECT_EQ(dlerror(), nullptr); // the loader's error text was cleared
	void* handle = nullptr;
	// This overload hands the module's handle out, and the caller gives it back through
	// UnloadDynamicModule.
	EXPECT_TRUE(oPlatform::LoadDynamicModule("libm.so.6", handle));
	oPlatform::UnloadDynamicModule(handle);

	oCAsyncProcessArg arg("tool", "-x", true);
	// The two-argument form joins name and value with "="; the one-argument form takes a finished
	// "name=value" text. Each adds one entry.
	arg.AddEnvironmentVariable("A", "1");
	arg.AddEnvironmentVariable("B=2");
	ASSERT_EQ(arg.m_vEnvironment.GetLength(), 2u);
	EXPECT_EQ(PlatformServicesText(arg.m_vEnvironment[0]), "A=1");
	arg.ForceStdHandles(nullptr, nullptr, nullptr);
	EXPECT_FALSE(arg.m_bFlag);
	EXPECT_FALSE(oPlatform::StartAsynchronousProcess(arg));
}

// The short form is label, dot and code version; the full form adds two spaces, "Master", and then
// job name and number when they are set.
TEST(PlatformServices, BuildIdentity)
{
	oBuild::SetLabel("Dev");
	oCTString<char> id;
	oBuild::GetShortId(id);
	EXPECT_EQ(PlatformServicesText(id), "Dev.0");
	id.Clear();
	oBuild::GetFullId(id);
	EXPECT_EQ(PlatformServicesText(id), "Dev.0  Master");
	oBuild::SetCodeVersion(42);
	oBuild::SetJobName("nightly");
	oBuild::SetJobNumber(7);
	id.Clear();
	oBuild::GetFullId(id);
	EXPECT_EQ(PlatformServicesText(id), "Dev.42  Master nightly 7");
	oBuild::SetLabel(oCTStr<char>());
	id.Clear();
	oBuild::GetShortId(id);
	// An empty label drops only its own text: the dot stays in front of the version.
	EXPECT_EQ(PlatformServicesText(id), ".42");
	oBuild::SetLabel("Dev");
	oBuild::SetCodeVersion(0);
	oBuild::SetJobName(oCTStr<char>());
	oBuild::SetJobNumber(0);
}

TEST(PlatformServices, SpawnedProcessesGetTheirArgumentsUninterpreted)
{
	oCTString<char> dir = oFilePath::GetTemporaryDirectory();
	ASSERT_TRUE(dir.IsNotEmpty());
	// Space, semicolon, quotes and $( ) each mean something to a shell, so any shell in between
	// would produce other file names.
	std::string const name = std::string(dir.GetPtr()) + "a b;\"c\"$(x)";
	char const* argv[] = {"/usr/bin/touch", name.c_str(), nullptr};
	int pid = 0;
	EXPECT_TRUE(oPlatform::SpawnDetached(argv, &pid));
	int status = 0;
	// Waiting reaps the child and also makes sure that touch has finished before its file is
	// looked for.
	EXPECT_EQ(waitpid(pid_t(pid), &status, 0), pid_t(pid));
	EXPECT_EQ(access(name.c_str(), F_OK), 0); // one file of that very name: no shell split or expanded it
	unlink(name.c_str());
	rmdir(dir.GetPtr());
	char const* missing[] = {"/nonexistent/program", nullptr};
	// A program that cannot be started is reported by the call itself, so the caller need not wait
	// for an exit status to learn of it.
	EXPECT_FALSE(oPlatform::SpawnDetached(missing));
	EXPECT_FALSE(oPlatform::SpawnDetached(nullptr));
}
