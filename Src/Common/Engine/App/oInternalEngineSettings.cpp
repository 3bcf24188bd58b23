/*
 * Fills the settings object from an ini file in two stages: the file is first proved readable,
 * then its keys are copied over the fields one by one. Loading does not call Reset, so values from
 * an earlier load stay wherever the new file has no usable key; an owner that wants defaults
 * underneath calls Reset first.
 */
#include "Engine/App/oInternalEngineSettings.h"

#include "Files/oConfigFile.h"
#include "Files/oFile.h"
#include "Resource/oArchive.h"

// These constants have external linkage only because the header declares them extern first; a
// const at namespace scope is otherwise private to its source file.
oCTStr<char> const c_zWatermarkSection = oCTStrLiteral<char>("Watermark");
oCTStr<char> const c_szWatermarkEnableAll = oCTStrLiteral<char>("enableAll");
oCTStr<char> const c_sWatermarkShowBuild = oCTStrLiteral<char>("showBuild");
oCTStr<char> const c_sWatermarkShowFps = oCTStrLiteral<char>("showFps");
oCTStr<char> const c_sWatermarkFpsWarnLimit = oCTStrLiteral<char>("fpsWarnLimit");
oCTStr<char> const c_sWatermarkFpsErrorLimit = oCTStrLiteral<char>("fpsErrorLimit");
oCTStr<char> const c_sWatermarkShowGraphicsInfos = oCTStrLiteral<char>("showGraphicsInfos");
oCTStr<char> const c_sWatermarkShowSectorizationInfos = oCTStrLiteral<char>("showSectorizationInfos");
oCTStr<char> const c_sWatermarkShowUser = oCTStrLiteral<char>("showUser");
oCTStr<char> const c_sWatermarkShowCameraContext = oCTStrLiteral<char>("showCameraContext");
oCTStr<char> const c_sCheatsSection = oCTStrLiteral<char>("Cheats");
oCTStr<char> const c_sCheatsAllowed = oCTStrLiteral<char>("cheatsAllowed");
oCTStr<char> const c_sBuildSection = oCTStrLiteral<char>("Build");
oCTStr<char> const c_sBuildLabel = oCTStrLiteral<char>("buildLabel");
oCTStr<char> const c_sInternalEngineSettingFileName = oCTStrLiteral<char>("EngineSettingsInternal.ini");

// The constructor relies on this to give the flags and limits their first values, since they have
// no initialisers of their own; a field added to the class must be set here too.
void oCInternalEngineSettings::Reset()
{
	m_bEnableAll = true;
	m_bShowBuild = false;
	m_bShowFps = false;
	m_uFpsWarnLimit = 30;
	m_uFpsErrorLimit = 15;
	m_bShowGraphicsInfos = false;
	m_bShowSectorizationInfos = false;
	m_bShowUser = false;
	m_bShowCameraContext = false;
	m_bCheatsAllowed = false;
	m_sBuildLabel.Clear();
}

bool oCInternalEngineSettings::Load()
{
	// The root and the name are joined here with no separator between them.
	return LoadFromFile(oCTString<char>(g_sArchiveManagerResourceRootDirectory, c_sInternalEngineSettingFileName));
}

bool oCInternalEngineSettings::LoadFromFile(oCTStr<char> const& path)
{
	// The reads below cannot tell a file that exists but cannot be read from
	// one without the keys: such a file is refused here.
	oCTString<char> text;
	oCConfigFile file;
	// The text is only a probe and is dropped; the values come from the opened file.
	if (!file.Open(path) || !oGetTextFileContent(path, text))
		return false;
	_Read(file);
	// True means the file was readable, even if it held none of the keys.
	return true;
}

void oCInternalEngineSettings::_Read(oCConfigFile const& file)
{
	// Each read leaves its field alone when the key is missing or malformed.
	file.ReadBool(c_zWatermarkSection, c_szWatermarkEnableAll, m_bEnableAll);
	file.ReadBool(c_zWatermarkSection, c_sWatermarkShowBuild, m_bShowBuild);
	file.ReadBool(c_zWatermarkSection, c_sWatermarkShowFps, m_bShowFps);
	// Each limit is read on its own: after Reset, a file with only fpsWarnLimit = 40 gives 40 and
	// 15.
	file.ReadUInt(c_zWatermarkSection, c_sWatermarkFpsWarnLimit, m_uFpsWarnLimit);
	file.ReadUInt(c_zWatermarkSection, c_sWatermarkFpsErrorLimit, m_uFpsErrorLimit);
	file.ReadBool(c_zWatermarkSection, c_sWatermarkShowGraphicsInfos, m_bShowGraphicsInfos);
	file.ReadBool(c_zWatermarkSection, c_sWatermarkShowSectorizationInfos, m_bShowSectorizationInfos);
	file.ReadBool(c_zWatermarkSection, c_sWatermarkShowUser, m_bShowUser);
	file.ReadBool(c_zWatermarkSection, c_sWatermarkShowCameraContext, m_bShowCameraContext);
	file.ReadBool(c_sCheatsSection, c_sCheatsAllowed, m_bCheatsAllowed);
	file.ReadString(c_sBuildSection, c_sBuildLabel, m_sBuildLabel);
}
