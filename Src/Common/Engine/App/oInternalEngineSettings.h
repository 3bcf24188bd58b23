#pragma once
// oCInternalEngineSettings: the switches of the engine's on-screen watermark
// (build id, frame rate and diagnostic lines), a cheats switch and a build
// label, read from "EngineSettingsInternal.ini" beside "EngineSettings.ini"
// in the resource root. A plain value object: its owner resets or loads it.
//
//     oCInternalEngineSettings settings;   // the defaults
//     if (settings.Load() && settings.m_bShowFps) ...
//
// A key missing from the file keeps its field as it was; a missing or
// unreadable file changes nothing.

#include "Kernel/Strings/oStr.h"
#include "Kernel/Strings/oString.h"

class oCConfigFile;

extern oCTStr<char> const c_zWatermarkSection;
extern oCTStr<char> const c_szWatermarkEnableAll;
extern oCTStr<char> const c_sWatermarkShowBuild;
extern oCTStr<char> const c_sWatermarkShowFps;
extern oCTStr<char> const c_sWatermarkFpsWarnLimit;
extern oCTStr<char> const c_sWatermarkFpsErrorLimit;
extern oCTStr<char> const c_sWatermarkShowGraphicsInfos;
extern oCTStr<char> const c_sWatermarkShowSectorizationInfos;
extern oCTStr<char> const c_sWatermarkShowUser;
extern oCTStr<char> const c_sWatermarkShowCameraContext;
extern oCTStr<char> const c_sCheatsSection;
extern oCTStr<char> const c_sCheatsAllowed;
extern oCTStr<char> const c_sBuildSection;
extern oCTStr<char> const c_sBuildLabel;
extern oCTStr<char> const c_sInternalEngineSettingFileName;

class oCInternalEngineSettings
{
public:
	oCInternalEngineSettings() { Reset(); }

	void Reset();
	// Reads the file of the resource root; false, with nothing changed, when
	// it does not exist or cannot be opened.
	bool Load();
	// The same from a given file.
	bool LoadFromFile(oCTStr<char> const& path);

	bool m_bEnableAll;
	bool m_bShowBuild;
	bool m_bShowFps;
	unsigned m_uFpsWarnLimit;
	unsigned m_uFpsErrorLimit;
	bool m_bShowGraphicsInfos;
	bool m_bShowSectorizationInfos;
	bool m_bShowUser;
	bool m_bShowCameraContext;
	bool m_bCheatsAllowed;
	oCTString<char> m_sBuildLabel;

private:
	void _Read(oCConfigFile const& file);
};
