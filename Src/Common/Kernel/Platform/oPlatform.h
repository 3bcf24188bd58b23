#pragma once
// oPlatform: the engine's door to operating-system services that fit nowhere
// else (application name, folders beside the executable, message boxes,
// cursors, focus query, dynamic libraries, progress notifications, launch
// mode, display-sleep guard, PC profile, OS name, detached processes), the
// platform and profile label tables, and the build identity.

#include "Kernel/Strings/oStr.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"

template <class A1, class R> class oCTCallSignal1;

// A progress notification: total, step of this update, current position.
struct oSNotifyProcessParam
{
	float m_fTotal;
	float m_fStep;
	float m_fCurrent;
};

struct oSPlatform
{
	enum EType : unsigned int
	{
		Windows = 0,
		Mac = 1,
		Linux = 2,
		Ps4 = 3,
		XOne = 4,
		Switch = 5,
		Android = 6,
		Ios = 7,
		Count = 8,
	};
	static oCTStr<char> GetLabel(unsigned int index);
	static bool IsPc(unsigned int value) { return value < 3; }
	// Whether the text names a PC platform ("Windows", "Mac", "Linux" or "Pc").
	static bool ContainsPcLabel(oCTStr<char> const& text);
};

struct oSPlatformProfile
{
	enum EType : unsigned int
	{
		PcLow = 0,
		PcMedium = 1,
		PcHigh = 2,
		PcCustom = 3,
		Ps4Classic = 4,
		Ps4Pro = 5,
		XOneClassic = 6,
		XOneScorpio = 7,
		SwitchHandheld = 8,
		SwitchDocked = 9,
		Count = 16,
	};
	static oCTStr<char> GetLabel(unsigned int index);
	// Profile sets: bit n for profile n.
	static bool HasPc(unsigned int mask) { return (mask & 0x00Fu) != 0; }
	static bool HasPs4(unsigned int mask) { return (mask & 0x030u) != 0; }
	static bool HasXOne(unsigned int mask) { return (mask & 0x0C0u) != 0; }
	static bool HasSwitch(unsigned int mask) { return (mask & 0x300u) != 0; }
};

namespace oPlatform
{
	struct ELaunchMode
	{
		enum Type : int
		{
			Development = 0, // "-dev"
			Demo = 1,        // "-demo", and the initial mode
		};
	};

	struct oSMessageBoxIcon
	{
		enum EType : unsigned int
		{
			None = 0,
			Information,
			Warning,
			Error,
			Question,
		};
	};

	// Standard cursors: 0 default, 1 hand, 2 move, 3 left-right sizer,
	// 4 top-bottom sizer; 8 is "no change".
	struct oCursor
	{
		enum EType : unsigned int
		{
			Default = 0,
			Hand = 1,
			Move = 2,
			SizeWE = 3,
			SizeNS = 4,
			Unchanged = 8,
		};
	};

	struct oCursorVisibilityMode
	{
		enum EType : unsigned int
		{
			Normal = 0,
			Fixed = 1,
		};
	};

	// A cursor made from an image; owned by whoever added it.
	struct oCustomCursor;

	struct EProcessMsg
	{
		enum Type : unsigned int
		{
			Begin = 0,
			Update = 1,
			End = 2,
		};
	};
	struct EProcessReturnMsg
	{
		enum Type : unsigned int
		{
			Continue = 0,
			Abort = 1,
		};
	};
	typedef EProcessReturnMsg::Type (*oTNotifyProcessFunction)(EProcessMsg::Type, oSNotifyProcessParam const&);

	// --- application name --------------------------------------------------
	// A constant (static or shared) text is referenced; any other is copied
	// into a 72-byte buffer, cut to 71 bytes at a character boundary.
	void SetApplicationName(oCTStr<char> const& name);
	oCTStr<char> GetApplicationName();

	// --- folders and files -----------------------------------------------------
	// The folder that holds the program, with its trailing '/'.
	void GetExecutableFileName(oCTString<char>& out);
	void GetExecutableDirectory(oCTString<char>& out);
	void GetCurrentDirectory(oCTString<char>& out);
	void GetOutputDirectory(oCTString<char>& out, oCTStr<char> const& name);
	void SetConfigFileName(oCTStr<char> const& name);
	bool IsDefaultConfigFileName();
	void GetConfigFileName(oCTString<char>& out);
	bool IsEditorExecutable();

	// --- message boxes -----------------------------------------------------------
	// Without a display, or in command-line mode, the text goes to standard
	// error instead of a window.
	void MessageBoxOk(char const* message, char const* title, char const* unused = nullptr, oSMessageBoxIcon::EType icon = oSMessageBoxIcon::None);
	// The player's answer (true for yes). In command-line mode the text is
	// printed and the answer is yes; without a display it is printed and the
	// answer is no.
	bool MessageBoxYesNo(char const* message, char const* title, char const* unused = nullptr, oSMessageBoxIcon::EType icon = oSMessageBoxIcon::Question);
	// Shows nothing: 2 in command-line mode, 1 otherwise.
	int MessageBoxYesNoCancel(char const* message, char const* title, char const* unused = nullptr, oSMessageBoxIcon::EType icon = oSMessageBoxIcon::Question);

	// --- cursors ---------------------------------------------------------------
	void SetCursorType(oCursor::EType type);
	oCursor::EType GetCursorType();
	void SetCustomCursorType(oCustomCursor* cursor);
	oCustomCursor* GetCustomCursorType();
	// Loads the PNG image (every ".cur" in the path read as ".png"); hot spot
	// at the top-left corner. Null when the image cannot be loaded; a video
	// driver without cursors gives a cursor that shows nothing.
	oCustomCursor* AddCustomCursorType(oCTStr<char> const& path);
	void RemoveCustomCursorType(oCustomCursor* cursor);
	void* _GetCustomCursorHandle(oCustomCursor const* cursor); // the SDL_Cursor
	void SetCursorVisible(bool visible);
	bool IsCursorVisible();
	void SetCursorVisibilityMode(oCursorVisibilityMode::EType mode);
	oCursorVisibilityMode::EType GetCursorVisibilityMode();
	inline void EnableCursorClip(int, int, int, int) {}
	inline void DisableCursorClip() {}

	// --- focus and modules ---------------------------------------------------
	void SetHasFocusFunction(bool (*function)());
	bool HasFocus();
	bool LoadDynamicModule(char const* path);
	bool LoadDynamicModule(char const* path, void*& handle);
	void UnloadDynamicModule(void* handle);
	inline bool AddDynamicModuleSearchPath(char const*) { return true; }

	// --- progress notifications ------------------------------------------------
	void SetNotifyProcessFunction(oTNotifyProcessFunction function);
	oTNotifyProcessFunction GetNotifyProcessFunction();
	void NotifyProcessBegin(float total);
	void NotifyProcessUpdate(float step);
	void NotifyProcessEnd();
	float GetNotifyProgressCurrentModulo();
	float GetNotifyProgressTotal();

	// --- modes -------------------------------------------------------------------
	void SetLaunchMode(ELaunchMode::Type mode);
	ELaunchMode::Type GetLaunchMode();
	void SetCommandLineMode(bool on);
	bool IsCommandLineMode();
	// Keeps the display awake while the game runs.
	void StartInteractiveMode();
	void StopInteractiveMode();
	bool IsInInteractiveMode();

	// --- profiles ----------------------------------------------------------------
	void SetCurrentPcProfile(oSPlatformProfile::EType profile);
	void OnPlatformProfileChange(oSPlatformProfile::EType profile);
	oSPlatformProfile::EType GetCurrentPcProfile();
	oSPlatformProfile::EType GetCurrentProfile();
	// The calls made with the new profile when it changes; listeners add theirs.
	oCTCallSignal1<oSPlatformProfile::EType, void>& GrabPlatformChangeCall();

	// --- operating system --------------------------------------------------------
	// NAME and VERSION_ID of /etc/os-release.
	void GetOsName(oCTString<char>& out);
	bool GetOsGreaterOrEqualTo_10_6();
	bool GetOsGreaterOrEqualTo_10_7();
	// Desktop full screen is always available here.
	bool GetOsSupportsFullscreen();
	// The screens (displays) of the machine: 0 without video.
	unsigned int GetScreenCount();
	// The name of a screen; false for an index beyond the list.
	bool GetScreenName(unsigned int index, oCTString<char>& out);
	// Compares dotted version numbers field by field (so "10.10" > "10.7").
	int _CompareVersions(oCTStr<char> const& a, oCTStr<char> const& b);
	// Opens the page in the user's browser; a URL without "http://" gets it.
	bool OpenWebPage(oCTStr<char> const& url);
	void _MakeWebPageUrl(oCTStr<char> const& url, oCTString<char>& out);

	// --- fixed answers on this platform ----------------------------------------
	inline void* GetDefaultWindowHandle() { return nullptr; }
	inline bool GetExecutableCanQuit() { return true; }
	void GetOsUserName(oCTString<char>& out);
	inline void GetOsHostName(oCTString<char>&) {}
	bool GetEnvVariable(char const* name, oCTString<char>& out);
	inline bool SetEnvVariable(char const*, char const*) { return false; }
	[[noreturn]] void ExitProcess(int status);
	inline bool IsScreenSaverRunning() { return false; }
	// The system clipboard (UTF-8 text) while SDL's video is up; before
	// that, a clipboard of the process, so text still moves between edits.
	bool SetClipboardText(oCTStr<char> const& text);
	// False (out unchanged) when the clipboard holds no text.
	bool GetClipboardText(oCTString<char>& out);

	// Call-stack dumps are empty on this platform.
	struct oSCallStackDump
	{
		unsigned int m_uCount;
	};
	oSCallStackDump* GetCallStackDump();
	void FreeCallStackDump(oSCallStackDump* dump);
	inline void DecodeCallStackDump(oSCallStackDump const*, oCTString<char>&) {}
	inline void GetDecodedCallStackDump(oCTString<char>&) {}
}

// A process to start, kept for the interface: nothing is started here.
class oCAsyncProcessArg
{
public:
	oCAsyncProcessArg();
	oCAsyncProcessArg(oCTStr<char> const& executable, oCTStr<char> const& commandLine, bool flag);
	void SetConsole(unsigned int mode) { m_uConsole = mode < 3 ? mode : 0; }
	void SetWindowMode(unsigned int mode) { m_uWindowMode = mode < 3 ? mode : 0; }
	void AddEnvironmentVariable(oCTStr<char> const& entry);
	void AddEnvironmentVariable(oCTStr<char> const& name, oCTStr<char> const& value);
	void ForceStdHandles(void* in, void* out, void* error);

	oCTString<char> m_sExecutable;
	oCTString<char> m_sCommandLine;
	oCTVector<oCTString<char>> m_vEnvironment; // "name=value"
	unsigned int m_uConsole;
	unsigned int m_uWindowMode;
	bool m_bFlag;
	void* m_apStdHandles[3];
};

namespace oPlatform
{
	inline bool StartAsynchronousProcess(oCAsyncProcessArg const&) { return false; }
	inline bool StartAsynchronousProcess(oCAsyncProcessArg const&, void*&) { return false; }
	inline bool TryWaitForAsynchronousProcessEnd(void*, int&) { return false; }
	inline bool WaitForAsynchronousProcessEnd(void*, int&) { return false; }
	inline bool TerminateAsynchronousProcess(void*) { return false; }
	inline bool RunSynchronousProcess(oCAsyncProcessArg const&, int&) { return false; }
	// Starts argv[0] with the argument vector as given (no shell reads it) and
	// does not wait. With pidOut the caller reaps the child; without, a thread
	// of its own does, so no finished child stays a zombie.
	bool SpawnDetached(char const* const* argv, int* pidOut = nullptr);
}

// Build identity, set at start-up by the build-information reader.
namespace oBuild
{
	oCTStr<char> GetLabel();
	void SetLabel(oCTStr<char> const& label);
	unsigned int GetCodeVersion();
	void SetCodeVersion(unsigned int version);
	oCTStr<char> GetJobName();
	void SetJobName(oCTStr<char> const& name);
	unsigned int GetJobNumber();
	void SetJobNumber(unsigned int number);
	// "Dev.0": label (when not empty), '.', code version.
	void GetShortId(oCTString<char>& out);
	// Short id, "  Master", then " <job name> <job number>" when there is a job.
	void GetFullId(oCTString<char>& out);
}

// An entry point for systems whose process starts in a window procedure;
// nothing here uses it.
class oIWinEntryPoint
{
public:
	explicit oIWinEntryPoint(bool registerIt);
	virtual ~oIWinEntryPoint();
	virtual int Invoke(int, char const* const*) { return 0; }
	static oIWinEntryPoint* GetInstance();
};

class oCBuildInfoManager
{
public:
	oCBuildInfoManager();
	~oCBuildInfoManager();
	static oCBuildInfoManager* GetInstance();
};
