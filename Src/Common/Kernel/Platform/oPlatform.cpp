/*
 * Provides process-wide platform services for Linux on top of SDL, libpng and POSIX calls. Most
 * settings sit in one shared state object reached through oPlatformState(), and build identity
 * sits in a second one behind oBuildState(); the setters store there and the getters read back,
 * with no locking. Cursor, screen, clipboard and screen-saver calls first ask whether SDL's video
 * is initialised and otherwise just record the request or fall back, so they can run before the
 * window exists. Message boxes fall back to standard error in the same spirit. Changing the
 * profile stores the new value and then calls the registered listeners.
 */
#include "Kernel/Platform/oPlatform.h"

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Kernel/Platform/oPath.h"
#include "Kernel/Runtime/oSignal.h"

#include <SDL2/SDL.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable; SpawnDetached passes it on so that a
// child gets the current environment.
extern char** environ;

struct oPlatform::oCustomCursor
{
	// Null when the image was loaded without video or SDL could not make a cursor, so users of
	// this field test it first.
	SDL_Cursor* m_pCursor;
};

namespace
{
	constexpr unsigned int c_uPlatformAppNameBufferSize = 72;

	struct oSPlatformState
	{
		// Refers either to constant text given by the caller or to m_aAppNameBuffer below, which
		// is why both live in the same long-lived object.
		oCTStr<char> m_sAppName = oCTStrLiteral<char>("Zentrik");
		char m_aAppNameBuffer[c_uPlatformAppNameBufferSize] = {};
		oCTString<char> m_sConfigFileName;
		oPlatform::ELaunchMode::Type m_eLaunchMode = oPlatform::ELaunchMode::Demo;
		bool m_bCommandLineMode = false;
		oPlatform::oCursor::EType m_eCursorType = oPlatform::oCursor::Unchanged;
		// Not owned: the caller of AddCustomCursorType deletes it through RemoveCustomCursorType,
		// which also resets this pointer. While it is set, SetCursorType does nothing.
		oPlatform::oCustomCursor* m_pCustomCursor = nullptr;
		oPlatform::oCursorVisibilityMode::EType m_eCursorVisibilityMode = oPlatform::oCursorVisibilityMode::Normal;
		bool m_bCursorVisible = true;
		bool (*m_pHasFocus)() = nullptr;
		// Null means no function was installed; GetNotifyProcessFunction then hands out
		// oPlatformNullNotify.
		oPlatform::oTNotifyProcessFunction m_pNotify = nullptr;
		float m_fProgressTotal = 1.0f;
		float m_fProgressCurrent = 0.0f;
		bool m_bInteractive = false;
		// True only when StartInteractiveMode itself turned the screen saver off, so that
		// StopInteractiveMode does not turn on what it never turned off.
		bool m_bScreenSaverDisabled = false;
		oSPlatformProfile::EType m_eProfile = oSPlatformProfile::PcMedium;
		oCTCallSignal1<oSPlatformProfile::EType> m_oProfileChange;
	};

	// The object is built on the first call, so code that runs during static initialisation can
	// use it without depending on the order of source files.
	oSPlatformState& oPlatformState()
	{
		static oSPlatformState s_oState;
		return s_oState;
	}

	// Stands in for a missing callback, so the NotifyProcess functions can call the result of
	// GetNotifyProcessFunction without a null test.
	oPlatform::EProcessReturnMsg::Type oPlatformNullNotify(oPlatform::EProcessMsg::Type, oSNotifyProcessParam const&)
	{
		return oPlatform::EProcessReturnMsg::Continue;
	}

	// Whether a message box can be put on a screen: SDL needs a display server.
	bool oPlatformHasDisplay()
	{
		// A running video driver settles the question by itself. SDL returns null here before
		// video starts, and only then does the environment decide.
		char const* driver = SDL_GetCurrentVideoDriver();
		if (driver != nullptr)
			return strcmp(driver, "offscreen") != 0 && strcmp(driver, "dummy") != 0;
		char const* requested = getenv("SDL_VIDEODRIVER");
		if (requested != nullptr && (strcmp(requested, "offscreen") == 0 || strcmp(requested, "dummy") == 0))
			return false;
		// Only the presence of the variable counts; its value is not tested and no connection is
		// tried.
		return getenv("DISPLAY") != nullptr || getenv("WAYLAND_DISPLAY") != nullptr;
	}

	void oPlatformPrintMessage(char const* kind, char const* message, char const* title)
	{
		// A null pointer for %s is undefined behaviour, so both texts are replaced by an empty one
		// first.
		fprintf(stderr, "[%s] %s: %s\n", kind, title != nullptr ? title : "", message != nullptr ? message : "");
		fflush(stderr);
	}

	// The os-release record, read once.
	struct oSSystemVersion
	{
		oCTString<char> m_sProductName;
		oCTString<char> m_sProductVersion;

		// Reads the file line by line and keeps two values. If a key occurs twice, the later line
		// wins. A record without NAME yields "Linux", and one without VERSION_ID leaves the
		// version empty.
		oSSystemVersion()
		{
			FILE* f = fopen("/etc/os-release", "r");
			if (f == nullptr) f = fopen("/usr/lib/os-release", "r");
			if (f == nullptr)
			{
				m_sProductName = "Linux";
				return;
			}
			char line[512];
			while (fgets(line, sizeof(line), f) != nullptr)
			{
				oCTString<char>* target = nullptr;
				char const* value = nullptr;
				// The match is anchored at the start of the line, so PRETTY_NAME= is not taken for
				// NAME=.
				if (strncmp(line, "NAME=", 5) == 0)
				{
					target = &m_sProductName;
					value = line + 5;
				}
				else if (strncmp(line, "VERSION_ID=", 11) == 0)
				{
					target = &m_sProductVersion;
					value = line + 11;
				}
				if (target == nullptr) continue;
				// Measures up to the line end, which also works for a last line without a newline.
				// For NAME="Abc" the value is "Abc" with its quotes, n is 5, and stripping the
				// quotes leaves 3 characters.
				size_t n = strcspn(value, "\r\n");
				// The n >= 2 test keeps a lone quote from counting as both the opening and the
				// closing one, which would make n - 2 wrap around.
				if (n >= 2 && (value[0] == '"' || value[0] == '\'') && value[n - 1] == value[0])
				{
					++value;
					n -= 2;
				}
				*target = oCTStr<char>(value, uint32_t(n));
			}
			fclose(f);
			if (m_sProductName.IsEmpty()) m_sProductName = "Linux";
		}
	};

	oSSystemVersion const& oPlatformSystemVersion()
	{
		static oSSystemVersion s_oVersion;
		return s_oVersion;
	}

	// Creates each system cursor on first use and keeps it, so SetCursorType can compare pointers
	// to see whether it is already showing. A type outside the table, such as Unchanged (8), gives
	// the arrow. A failed creation stays null and is tried again next time. Callers check that
	// video is up first.
	SDL_Cursor* oPlatformSystemCursor(oPlatform::oCursor::EType type)
	{
		static SDL_Cursor* s_apCursors[5] = {};
		// Indexed by oCursor::EType, so the order must follow Default, Hand, Move, SizeWE, SizeNS.
		static SDL_SystemCursor const c_aIds[5] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_HAND, SDL_SYSTEM_CURSOR_SIZEALL,
			SDL_SYSTEM_CURSOR_SIZEWE, SDL_SYSTEM_CURSOR_SIZENS};
		unsigned int i = unsigned(type) < 5 ? unsigned(type) : 0;
		if (s_apCursors[i] == nullptr) s_apCursors[i] = SDL_CreateSystemCursor(c_aIds[i]);
		return s_apCursors[i];
	}

	// Build identity.
	struct oSBuildState
	{
		oCTString<char> m_sLabel = oCTString<char>("Dev");
		unsigned int m_uCodeVersion = 0;
		oCTString<char> m_sJobName;
		unsigned int m_uJobNumber = 0;
	};
	oSBuildState& oBuildState()
	{
		static oSBuildState s_oState;
		return s_oState;
	}

	// Only the call with false does anything, since the member initialisers already supply the
	// starting values. Afterwards the label is empty rather than "Dev", while the two numbers keep
	// their values.
	void oBuildInitTerm(bool start)
	{
		if (!start)
		{
			oBuildState().m_sLabel.Clear();
			oBuildState().m_sJobName.Clear();
		}
	}
	oCGlobalFunction s_oBuildInitTermHook(oBuildInitTerm, oStartup::c_uPlatform, "oBuild");

	oIWinEntryPoint* s_pWinEntryPoint = nullptr;
	// Has a constant initialiser, so it is already null before the constructor of the object below
	// runs and stores its own address here.
	oCBuildInfoManager* s_pBuildInfoManager = nullptr;
	oCBuildInfoManager s_oBuildInfoManager;
}

// --- labels -------------------------------------------------------------------

oCTStr<char> oSPlatform::GetLabel(unsigned int index)
{
	// The order must match oSPlatform::EType, because the enum value is the index.
	static oCTStrLiteral<char> const c_asLabels[Count] = {"Windows", "Mac", "Linux", "Ps4", "XOne", "Switch", "Android", "Ios"};
	return index < Count ? oCTStr<char>(c_asLabels[index]) : oCTStr<char>();
}

// Looks for each name anywhere in the text, so "Linux-Test" and "PcLow" both match.
bool oSPlatform::ContainsPcLabel(oCTStr<char> const& text)
{
	oCTStr<char> const c_asPc[4] = {oCTStrLiteral<char>("Windows"), oCTStrLiteral<char>("Mac"), oCTStrLiteral<char>("Linux"),
		oCTStrLiteral<char>("Pc")};
	for (oCTStr<char> const& pc : c_asPc)
		if (text.FindFirstIndex(pc) != c_uStrNotFound) return true;
	return false;
}

oCTStr<char> oSPlatformProfile::GetLabel(unsigned int index)
{
	static oCTStrLiteral<char> const c_asLabels[10] = {"PC Low", "PC Medium", "PC High", "PC Custom",
		"PS4 Classic", "PS4 Pro", "XOne Classic", "XOne Scorpio",
		"Switch Handheld", "Switch Docked"};
	if (index < 10) return c_asLabels[index];
	// Values 10 to 15 lie inside Count but have no name, so they get a placeholder; 16 and above
	// get an empty text.
	if (index < Count) return oCTStrLiteral<char>(" - ");
	return oCTStr<char>();
}

namespace oPlatform
{
	// --- application name ------------------------------------------------------

	void SetApplicationName(oCTStr<char> const& name)
	{
		oSPlatformState& st = oPlatformState();
		// Constant text outlives the call and can be referred to directly. Other text may vanish
		// with the caller's string, so it is copied into the state below.
		if (name.IsConst())
		{
			st.m_sAppName = name;
			return;
		}
		uint32_t n = name.GetLength();
		if (n > c_uPlatformAppNameBufferSize - 1)
		{
			// name[n] is the first byte left out. If it is a UTF-8 continuation byte, the loop
			// backs up to the lead byte and drops that too: with a two-byte character at bytes 70
			// and 71, n goes from 71 to 70 and 70 bytes are kept.
			n = c_uPlatformAppNameBufferSize - 1;
			while (n > 0 && (uint8_t(name[n]) & 0xC0u) == 0x80u) --n; // never cut a character in two
		}
		memcpy(st.m_aAppNameBuffer, name.GetPtr(), n);
		st.m_aAppNameBuffer[n] = 0;
		// The next non-constant name overwrites the same buffer, so keep a copy of
		// GetApplicationName's text if it must survive a later change.
		st.m_sAppName = oCTStr<char>(st.m_aAppNameBuffer, n);
	}

	oCTStr<char> GetApplicationName() { return oPlatformState().m_sAppName; }

	// --- folders -------------------------------------------------------------------

	void GetExecutableFileName(oCTString<char>& out)
	{
		char buffer[4096];
		// readlink adds no terminating zero, hence the explicit length when the text is built
		// below.
		ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
		out.Clear();
		if (n <= 0)
		{
			GetCurrentDirectory(out);
			return;
		}
		out = oCTStr<char>(buffer, uint32_t(n));
		// Turns the program's path into its folder: "/opt/app/run" becomes "/opt/app/run/../",
		// which simplifies to "/opt/app/".
		out += "/../";
		oFilePath::SimplifyPath(out, false);
	}

	void GetExecutableDirectory(oCTString<char>& out)
	{
		oCTString<char> exe;
		GetExecutableFileName(exe);
		uint32_t slash = exe.FindLastIndex('/');
		// The path already ends in '/', so this takes the whole folder. It appends to out, whereas
		// GetExecutableFileName replaces what out held.
		if (slash != c_uStrNotFound) out += oCTStr<char>(exe.GetPtr(), slash + 1);
	}

	void GetCurrentDirectory(oCTString<char>& out)
	{
		char buffer[4096];
		// getcwd fails when, for instance, the directory was deleted or its path does not fit the
		// buffer; the program's folder is used instead, and out ends up empty if that cannot be
		// read either.
		if (getcwd(buffer, sizeof(buffer)) == nullptr)
		{
			char exe[4096];
			ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
			out.Clear();
			if (n > 0)
			{
				oCTStr<char> path(exe, uint32_t(n));
				// The + 1 turns the index of the last slash into a length that includes it: for
				// "/opt/app/run" the index is 8, so the 9 characters "/opt/app/" are kept.
				out = oCTStr<char>(exe, path.FindLastIndex('/') + 1);
			}
			return;
		}
		out = buffer;
		oFilePath::AddEndingSeparatorIfNone(out);
	}

	// Builds the path only and creates nothing on disk. With the program in "/opt/app/", an empty
	// name gives "/opt/app/.Out/" and "Logs" gives "/opt/app/.Logs/".
	void GetOutputDirectory(oCTString<char>& out, oCTStr<char> const& name)
	{
		GetExecutableFileName(out);
		out += '.';
		out += name.IsEmpty() ? oCTStr<char>(oCTStrLiteral<char>("Out")) : name;
		out += '/';
	}

	void SetConfigFileName(oCTStr<char> const& name) { oPlatformState().m_sConfigFileName = name; }
	bool IsDefaultConfigFileName() { return oPlatformState().m_sConfigFileName.IsEmpty(); }

	void GetConfigFileName(oCTString<char>& out)
	{
		oSPlatformState& st = oPlatformState();
		if (!st.m_sConfigFileName.IsEmpty())
		{
			// The configured name is appended to out exactly as it was set, with no folder put in
			// front.
			out += st.m_sConfigFileName;
			return;
		}
		oCTString<char> exe;
		GetExecutableFileName(exe);
		uint32_t dot = exe.FindLastIndex('.');
		out += dot == c_uStrNotFound ? oCTStr<char>(exe) : oCTStr<char>(exe.GetPtr(), dot);
	}

	bool IsEditorExecutable()
	{
		oCTString<char> exe;
		GetExecutableFileName(exe);
		return exe.FindFirstIndexInsensitive(oCTStr<char>("Editor")) != c_uStrNotFound;
	}

	// --- message boxes ---------------------------------------------------------------

	void MessageBoxOk(char const* message, char const* title, char const*, oSMessageBoxIcon::EType)
	{
		// The tests run left to right, so SDL is not asked for a window in command-line mode or
		// without a display. If SDL itself fails, the text still reaches standard error.
		if (oPlatformState().m_bCommandLineMode || !oPlatformHasDisplay() ||
			SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title != nullptr ? title : "", message != nullptr ? message : "",
				nullptr) != 0)
			oPlatformPrintMessage("message", message, title);
	}

	bool MessageBoxYesNo(char const* message, char const* title, char const*, oSMessageBoxIcon::EType)
	{
		if (oPlatformState().m_bCommandLineMode)
		{
			oPlatformPrintMessage("question, answered yes", message, title);
			return true;
		}
		if (oPlatformHasDisplay())
		{
			SDL_MessageBoxButtonData const buttons[2] = {
				{SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
				{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
			};
			SDL_MessageBoxData const data = {SDL_MESSAGEBOX_INFORMATION, nullptr, title != nullptr ? title : "",
				message != nullptr ? message : "", 2, buttons, nullptr};
			// SDL reports the id of the pressed button, 1 for Yes, or -1 when the box is closed
			// without one, so anything but Yes counts as no.
			int answer = -1;
			if (SDL_ShowMessageBox(&data, &answer) == 0) return answer == 1;
		}
		// Reached without a display and also when SDL could not show the box.
		oPlatformPrintMessage("question, answered no", message, title);
		return false;
	}

	int MessageBoxYesNoCancel(char const*, char const*, char const*, oSMessageBoxIcon::EType)
	{
		oSPlatformState& st = oPlatformState();
		// Unchanged is only the starting value, since SetCursorType refuses it; this call moves it
		// on to Default unless a custom cursor is set.
		if (st.m_pCustomCursor == nullptr && st.m_eCursorType == oCursor::Unchanged) st.m_eCursorType = oCursor::Default;
		return st.m_bCommandLineMode ? 2 : 1;
	}

	// --- cursors ---------------------------------------------------------------------

	void SetCursorType(oCursor::EType type)
	{
		oSPlatformState& st = oPlatformState();
		if (type == oCursor::Unchanged || st.m_pCustomCursor != nullptr) return;
		// Stored before the video test, so GetCursorType reports the request even when SDL cannot
		// show it yet.
		st.m_eCursorType = type;
		if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
		{
			SDL_Cursor* cursor = oPlatformSystemCursor(type);
			if (cursor != nullptr && SDL_GetCursor() != cursor) SDL_SetCursor(cursor);
		}
	}

	oCursor::EType GetCursorType() { return oPlatformState().m_eCursorType; }

	// Null goes back to the standard cursor and resets the recorded type to Default; the type in
	// use before the custom cursor is not restored.
	void SetCustomCursorType(oCustomCursor* cursor)
	{
		oSPlatformState& st = oPlatformState();
		st.m_pCustomCursor = cursor;
		if (cursor == nullptr)
		{
			st.m_eCursorType = oCursor::Default;
			if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetCursor(SDL_GetDefaultCursor());
		}
		else if (cursor->m_pCursor != nullptr)
			SDL_SetCursor(cursor->m_pCursor);
	}

	oCustomCursor* GetCustomCursorType() { return oPlatformState().m_pCustomCursor; }

	oCustomCursor* AddCustomCursorType(oCTStr<char> const& path)
	{
		oCTString<char> file(path);
		file.Replace(oCTStr<char>(".cur"), oCTStr<char>(".png"));

		png_image image;
		memset(&image, 0, sizeof(image));
		image.version = PNG_IMAGE_VERSION;
		if (!png_image_begin_read_from_file(&image, file.GetPtr())) return nullptr;
		// Must be set before PNG_IMAGE_SIZE and PNG_IMAGE_ROW_STRIDE, which work out their results
		// from the format. libpng then converts any PNG to four bytes per pixel.
		image.format = PNG_FORMAT_RGBA;
		// The limit bounds the allocation below: 1024 x 1024 pixels at 4 bytes each is 4 MiB.
		if (image.width == 0 || image.height == 0 || image.width > 1024 || image.height > 1024)
		{
			png_image_free(&image);
			return nullptr;
		}
		size_t size = PNG_IMAGE_SIZE(image);
		void* pixels = malloc(size);
		// A successful finish_read releases libpng's own data, so png_image_free is needed only on
		// the failure paths.
		if (pixels == nullptr || !png_image_finish_read(&image, nullptr, pixels, 0, nullptr))
		{
			free(pixels);
			png_image_free(&image);
			return nullptr;
		}
		// A video driver without cursors (headless) still gets the object; it
		// then shows nothing.
		SDL_Cursor* cursor = nullptr;
		if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
		{
			// SDL_PIXELFORMAT_RGBA32 means the bytes R, G, B, A in memory on either byte order,
			// matching PNG_FORMAT_RGBA. The surface uses pixels without copying them, so the
			// buffer has to stay until the surface is freed.
			SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, int(image.width), int(image.height), 32,
				int(PNG_IMAGE_ROW_STRIDE(image)), SDL_PIXELFORMAT_RGBA32);
			if (surface != nullptr)
			{
				cursor = SDL_CreateColorCursor(surface, 0, 0);
				SDL_FreeSurface(surface);
			}
		}
		free(pixels);
		oCustomCursor* result = new oCustomCursor;
		result->m_pCursor = cursor;
		return result;
	}

	void RemoveCustomCursorType(oCustomCursor* cursor)
	{
		if (cursor == nullptr) return;
		// Detach before freeing; otherwise the shared state would keep a pointer to a deleted
		// object, and GetCustomCursorType would return it.
		if (oPlatformState().m_pCustomCursor == cursor) SetCustomCursorType(nullptr);
		if (cursor->m_pCursor != nullptr) SDL_FreeCursor(cursor->m_pCursor);
		delete cursor;
	}

	void* _GetCustomCursorHandle(oCustomCursor const* cursor) { return cursor != nullptr ? cursor->m_pCursor : nullptr; }

	void SetCursorVisible(bool visible)
	{
		oSPlatformState& st = oPlatformState();
		// Compares with the recorded flag, not with SDL, so a direct SDL_ShowCursor call elsewhere
		// goes unnoticed here.
		if (visible == st.m_bCursorVisible) return;
		st.m_bCursorVisible = visible;
		if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
	}

	bool IsCursorVisible() { return oPlatformState().m_bCursorVisible; }
	void SetCursorVisibilityMode(oCursorVisibilityMode::EType mode) { oPlatformState().m_eCursorVisibilityMode = mode; }
	oCursorVisibilityMode::EType GetCursorVisibilityMode() { return oPlatformState().m_eCursorVisibilityMode; }

	// --- focus and modules -------------------------------------------------------------

	void SetHasFocusFunction(bool (*function)()) { oPlatformState().m_pHasFocus = function; }
	// Without an installed function the program counts as focused.
	bool HasFocus() { return oPlatformState().m_pHasFocus == nullptr || oPlatformState().m_pHasFocus(); }

	// The handle is dropped, so a module loaded this way cannot be passed to UnloadDynamicModule.
	// Use the other overload if it must be unloaded.
	bool LoadDynamicModule(char const* path)
	{
		void* handle = nullptr;
		return LoadDynamicModule(path, handle);
	}

	bool LoadDynamicModule(char const* path, void*& handle)
	{
		// RTLD_NOW makes an unresolved function fail here instead of at its first call.
		// RTLD_GLOBAL lets modules loaded later use this one's symbols.
		handle = dlopen(path, RTLD_NOW | RTLD_GLOBAL);
		if (handle == nullptr)
		{
			dlerror(); // clears the loader's error text
			return false;
		}
		return true;
	}

	void UnloadDynamicModule(void* handle)
	{
		if (handle != nullptr) dlclose(handle);
	}

	// --- progress notifications ----------------------------------------------------------

	void SetNotifyProcessFunction(oTNotifyProcessFunction function) { oPlatformState().m_pNotify = function; }
	oTNotifyProcessFunction GetNotifyProcessFunction()
	{
		return oPlatformState().m_pNotify != nullptr ? oPlatformState().m_pNotify : &oPlatformNullNotify;
	}

	// Resets the position before the callback runs, so a callback that reads the progress getters
	// sees the new run.
	void NotifyProcessBegin(float total)
	{
		oSPlatformState& st = oPlatformState();
		st.m_fProgressCurrent = 0.0f;
		st.m_fProgressTotal = total;
		GetNotifyProcessFunction()(EProcessMsg::Begin, oSNotifyProcessParam{total, 0.0f, 0.0f});
	}

	void NotifyProcessUpdate(float step)
	{
		oSPlatformState& st = oPlatformState();
		// The position wraps at the total: with total 4, position 3 and step 2, fmodf(5, 4) gives
		// 1, and landing exactly on the total gives 0. A total of about zero is excluded because
		// fmodf by zero yields NaN; the position then simply grows. The callback receives the step
		// as given, not wrapped.
		if (st.m_fProgressTotal > 1e-7f)
			st.m_fProgressCurrent = fmodf(st.m_fProgressCurrent + step, st.m_fProgressTotal);
		else
			st.m_fProgressCurrent += step;
		GetNotifyProcessFunction()(EProcessMsg::Update, oSNotifyProcessParam{st.m_fProgressTotal, step, st.m_fProgressCurrent});
	}

	// Leaves total and position as they are, so the getters still answer after the end, until the
	// next NotifyProcessBegin.
	void NotifyProcessEnd()
	{
		oSPlatformState& st = oPlatformState();
		GetNotifyProcessFunction()(EProcessMsg::End, oSNotifyProcessParam{st.m_fProgressTotal, 0.0f, st.m_fProgressCurrent});
	}

	float GetNotifyProgressCurrentModulo() { return oPlatformState().m_fProgressCurrent; }
	float GetNotifyProgressTotal() { return oPlatformState().m_fProgressTotal; }

	// --- modes -----------------------------------------------------------------------------

	void SetLaunchMode(ELaunchMode::Type mode) { oPlatformState().m_eLaunchMode = mode; }
	ELaunchMode::Type GetLaunchMode() { return oPlatformState().m_eLaunchMode; }
	void SetCommandLineMode(bool on) { oPlatformState().m_bCommandLineMode = on; }
	bool IsCommandLineMode() { return oPlatformState().m_bCommandLineMode; }

	void StartInteractiveMode()
	{
		oSPlatformState& st = oPlatformState();
		if (st.m_bInteractive) return;
		st.m_bInteractive = true;
		// Without video there is nothing to disable, and the mode still counts as on. Video that
		// starts later is not covered until the mode is stopped and started again.
		st.m_bScreenSaverDisabled = SDL_WasInit(SDL_INIT_VIDEO) != 0;
		if (st.m_bScreenSaverDisabled) SDL_DisableScreenSaver();
	}

	void StopInteractiveMode()
	{
		oSPlatformState& st = oPlatformState();
		if (!st.m_bInteractive) return;
		st.m_bInteractive = false;
		// Video may have been shut down since the start, so it is checked again before SDL is
		// called.
		if (st.m_bScreenSaverDisabled && SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_EnableScreenSaver();
		st.m_bScreenSaverDisabled = false;
	}

	bool IsInInteractiveMode() { return oPlatformState().m_bInteractive; }

	// --- profiles ----------------------------------------------------------------------------

	void SetCurrentPcProfile(oSPlatformProfile::EType profile)
	{
		if (profile == oPlatformState().m_eProfile) return;
		// Stored before the listeners run, so they read the new profile from GetCurrentPcProfile.
		// A listener that sets the same profile again returns early above instead of recursing.
		oPlatformState().m_eProfile = profile;
		OnPlatformProfileChange(profile);
	}

	// Only notifies: a direct call tells the listeners about a profile without storing it.
	void OnPlatformProfileChange(oSPlatformProfile::EType profile) { oPlatformState().m_oProfileChange.Call(profile); }

	oSPlatformProfile::EType GetCurrentPcProfile() { return oPlatformState().m_eProfile; }
	oSPlatformProfile::EType GetCurrentProfile() { return oPlatformState().m_eProfile; }
	oCTCallSignal1<oSPlatformProfile::EType, void>& GrabPlatformChangeCall() { return oPlatformState().m_oProfileChange; }

	// --- operating system -----------------------------------------------------------------

	void GetOsName(oCTString<char>& out)
	{
		oSSystemVersion const& v = oPlatformSystemVersion();
		out = v.m_sProductName;
		out += ' ';
		out += v.m_sProductVersion;
	}

	// Returns -1, 0 or 1. Each pass reads one number from both texts and then skips to the next
	// digit. For "10.10" and "10.7" the first fields are equal, then 10 > 7 gives 1.
	int _CompareVersions(oCTStr<char> const& a, oCTStr<char> const& b)
	{
		uint32_t i = 0, j = 0;
		while (i < a.GetLength() || j < b.GetLength())
		{
			// A text that has run out of fields contributes 0, so "10" and "10.0" compare as
			// equal.
			unsigned long x = 0, y = 0;
			while (i < a.GetLength() && a[i] >= '0' && a[i] <= '9') x = x * 10 + unsigned(a[i++] - '0');
			while (j < b.GetLength() && b[j] >= '0' && b[j] <= '9') y = y * 10 + unsigned(b[j++] - '0');
			if (x != y) return x < y ? -1 : 1;
			// Skip to the next field.
			while (i < a.GetLength() && !(a[i] >= '0' && a[i] <= '9')) ++i;
			while (j < b.GetLength() && !(b[j] >= '0' && b[j] <= '9')) ++j;
		}
		return 0;
	}

	bool GetOsGreaterOrEqualTo_10_6()
	{
		// Worked out once and kept. The comparison uses VERSION_ID: "12" gives true because 12 >
		// 10, while a missing version counts as 0 and gives false.
		static bool const s_bAnswer = _CompareVersions(oPlatformSystemVersion().m_sProductVersion, oCTStr<char>("10.6")) >= 0;
		return s_bAnswer;
	}

	bool GetOsGreaterOrEqualTo_10_7()
	{
		static bool const s_bAnswer = _CompareVersions(oPlatformSystemVersion().m_sProductVersion, oCTStr<char>("10.7")) >= 0;
		return s_bAnswer;
	}

	bool GetOsSupportsFullscreen() { return true; }

	unsigned int GetScreenCount()
	{
		int const count = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetNumVideoDisplays() : 0;
		// SDL returns a negative number on failure, which would become a huge count if converted
		// directly.
		return count > 0 ? unsigned(count) : 0u;
	}

	bool GetScreenName(unsigned int index, oCTString<char>& out)
	{
		// GetScreenCount is 0 without video, so this one test also keeps SDL from being asked for
		// names then.
		if (index >= GetScreenCount())
			return false;
		char const* name = SDL_GetDisplayName(int(index));
		// A valid screen whose name SDL cannot tell still returns true, with an empty name.
		out = name ? name : "";
		return true;
	}

	void _MakeWebPageUrl(oCTStr<char> const& url, oCTString<char>& out)
	{
		out.Clear();
		if (!url.StartsWith(oCTStr<char>("http://"))) out += "http://";
		out += url;
	}

	bool OpenWebPage(oCTStr<char> const& url)
	{
		oCTString<char> full;
		_MakeWebPageUrl(url, full);
		// SDL returns 0 when the request was handed over; that does not tell whether the page was
		// loaded.
		return SDL_OpenURL(full.GetPtr()) == 0;
	}

	void GetOsUserName(oCTString<char>& out) { out = "<platform username not implemented>"; }

	// Appends the value to out rather than replacing it, and leaves out alone when the variable is
	// missing. A variable set to an empty text still returns true.
	bool GetEnvVariable(char const* name, oCTString<char>& out)
	{
		char const* value = name != nullptr ? getenv(name) : nullptr;
		if (value == nullptr) return false;
		out += value;
		return true;
	}

	// --- clipboard ------------------------------------------------------------------

	namespace
	{
		// Holds the text while video is down. The clipboard functions choose by the video state at
		// each call and do not move text between this and SDL's clipboard.
		oCTString<char>& oProcessClipboard()
		{
			static oCTString<char> s_sText;
			return s_sText;
		}
	} // namespace

	bool SetClipboardText(oCTStr<char> const& text)
	{
		if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
		{
			oProcessClipboard() = text;
			return true;
		}
		// An oCTStr carries a length and may point into the middle of a longer text, while SDL
		// reads up to a zero byte, hence the copy.
		oCTString<char> const terminated(text);
		return SDL_SetClipboardText(terminated.GetPtr()) == 0;
	}

	bool GetClipboardText(oCTString<char>& out)
	{
		if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
		{
			if (oProcessClipboard().IsEmpty())
				return false;
			out = oProcessClipboard();
			return true;
		}
		if (SDL_HasClipboardText() != SDL_TRUE)
			return false;
		char* const text = SDL_GetClipboardText();
		if (text == nullptr)
			return false;
		out = oCTStr<char>(text);
		// SDL allocated this text for the caller, so it goes back through SDL_free, after out has
		// taken its content.
		SDL_free(text);
		return true;
	}

	// exit runs atexit handlers and static destructors, so shutdown code still gets its turn.
	void ExitProcess(int status) { exit(status); }

	// The caller owns the dump and returns it through FreeCallStackDump.
	oSCallStackDump* GetCallStackDump() { return new oSCallStackDump{0}; }
	void FreeCallStackDump(oSCallStackDump* dump) { delete dump; }
}

// --- process description ------------------------------------------------------------

oCAsyncProcessArg::oCAsyncProcessArg() : m_uConsole(0), m_uWindowMode(0), m_bFlag(true), m_apStdHandles{nullptr, nullptr, nullptr} {}

oCAsyncProcessArg::oCAsyncProcessArg(oCTStr<char> const& executable, oCTStr<char> const& commandLine, bool flag)
	: m_sExecutable(executable), m_sCommandLine(commandLine), m_uConsole(0), m_uWindowMode(0), m_bFlag(flag),
	  m_apStdHandles{nullptr, nullptr, nullptr}
{
}

// Takes a complete "name=value" entry and stores it unchecked; the overload below assembles one
// from its parts.
void oCAsyncProcessArg::AddEnvironmentVariable(oCTStr<char> const& entry) { m_vEnvironment.AddCopy(oCTString<char>(entry)); }

void oCAsyncProcessArg::AddEnvironmentVariable(oCTStr<char> const& name, oCTStr<char> const& value)
{
	oCTString<char>& entry = m_vEnvironment.Add();
	entry = name;
	entry += '=';
	entry += value;
}

void oCAsyncProcessArg::ForceStdHandles(void* in, void* out, void* error)
{
	// Overrides the flag given to the constructor, whatever it was.
	m_bFlag = false;
	m_apStdHandles[0] = in;
	m_apStdHandles[1] = out;
	m_apStdHandles[2] = error;
}

// --- build identity ---------------------------------------------------------------------

namespace oBuild
{
	oCTStr<char> GetLabel() { return oBuildState().m_sLabel; }
	void SetLabel(oCTStr<char> const& label) { oBuildState().m_sLabel = label; }
	unsigned int GetCodeVersion() { return oBuildState().m_uCodeVersion; }
	void SetCodeVersion(unsigned int version) { oBuildState().m_uCodeVersion = version; }
	oCTStr<char> GetJobName() { return oBuildState().m_sJobName; }
	void SetJobName(oCTStr<char> const& name) { oBuildState().m_sJobName = name; }
	unsigned int GetJobNumber() { return oBuildState().m_uJobNumber; }
	void SetJobNumber(unsigned int number) { oBuildState().m_uJobNumber = number; }

	// Appends to out. With label "Dev" and version 12 it adds "Dev.12"; with an empty label just
	// ".12".
	void GetShortId(oCTString<char>& out)
	{
		if (!oBuildState().m_sLabel.IsEmpty()) out += oBuildState().m_sLabel;
		out.AddPrint(".%u", oBuildState().m_uCodeVersion);
	}

	void GetFullId(oCTString<char>& out)
	{
		GetShortId(out);
		out += "  Master";
		// The job number appears only together with a name: "Dev.12  Master Nightly 7" for job
		// "Nightly" number 7, otherwise the text ends at "Master".
		if (!oBuildState().m_sJobName.IsEmpty())
		{
			out += ' ';
			out += oBuildState().m_sJobName;
			out.AddPrint(" %u", oBuildState().m_uJobNumber);
		}
	}
}

// --- entry point and build information ------------------------------------------------------

oIWinEntryPoint::oIWinEntryPoint(bool registerIt)
{
	// A later registration replaces an earlier one.
	if (registerIt) s_pWinEntryPoint = this;
}

oIWinEntryPoint::~oIWinEntryPoint()
{
	// Clears the pointer only if it still names this object, so destroying an older entry point
	// does not unregister its successor.
	if (s_pWinEntryPoint == this) s_pWinEntryPoint = nullptr;
}

oIWinEntryPoint* oIWinEntryPoint::GetInstance() { return s_pWinEntryPoint; }

oCBuildInfoManager::oCBuildInfoManager() { s_pBuildInfoManager = this; }
oCBuildInfoManager::~oCBuildInfoManager()
{
	// The same guard as for the entry point: a newer manager stays registered when an older one is
	// destroyed.
	if (s_pBuildInfoManager == this) s_pBuildInfoManager = nullptr;
}
oCBuildInfoManager* oCBuildInfoManager::GetInstance() { return s_pBuildInfoManager; }

// argv must end with a null pointer, as posix_spawn requires. argv[0] is used as a path and is not
// looked up in PATH. False means that nothing was started, and pidOut is then left unwritten.
bool oPlatform::SpawnDetached(char const* const* argv, int* pidOut)
{
	pid_t pid;
	if (!argv || !argv[0] || posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
		return false;
	// Exactly one side may wait for the child, hence the choice. The thread captures pid by value
	// because it outlives this call and its local variables.
	if (pidOut)
		*pidOut = int(pid);
	else
		std::thread([pid]() { waitpid(pid, nullptr, 0); }).detach();
	return true;
}
