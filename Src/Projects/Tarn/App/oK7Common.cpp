#include "Tarn/App/oK7Common.h"

oCTStr<char> const c_sK7GameName = oCTStrLiteral<char>("Tarn");
oCTStr<char> const c_sK7DefaultGameKind = oCTStrLiteral<char>("GAM");

oCResourceRef const c_rrK7CommonLocalText(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Common~GAM.csv"));
oCResourceRef const c_rrK7NamesText(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Names~GAM.csv"));
oCResourceRef const c_rrK7LanguagesLocalText(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Langs~GAM.csv"));

oCK7GameFlagsMgr g_oK7GameFlagsMgr;

namespace
{
	char const* const c_aszCommonTextIds[oSK7LocalTextCommon::c_uCount] = {
		"PopUp_No",
		"PopUp_Ok",
		"PopUp_Yes",
		"PopUp_Cancel",
		"PopUp_AskQuitTitle",
		"PopUp_AskQuitDesc",
		"PopUp_AskNewGameTitle",
		"PopUp_AskNewGameDesc",
		"PopUp_AskConfirmationTitle",
		"PopUp_AskConfirmationDesc",
		"PopUp_AskExitCampTitle",
		"PopUp_AskExitCampDesc",
		"PopUp_AskTravelTitle",
		"PopUp_AskTravelDesc",
		"OptionText_NeedReboot_Title",
		"OptionText_NeedReboot_Desc",
		"Popup_QS_Replay_Title",
		"Popup_QS_Replay_Desc",
		"Option_SubtitleCinematic",
		"Option_Sfx",
		"Option_Music",
		"Option_Speech",
		"Option_Windowed",
		"Option_VSync",
		"Option_DisplayScreen",
		"Option_Resolution",
		"Option_GraphicQuality",
		"Option_Low",
		"Option_Medium",
		"Option_Hight",
		"Option_Default",
		"OptionText_Reset",
		"OptionText_Vibration",
		"OptionText_On",
		"OptionText_Off",
		"OptionText_Gamma",
		"OptionText_PressKey",
		"Option_Bloom",
		"Option_AmbientOcclusion",
		"Option_IndirectLighting",
		"Option_DepthofField",
		"Option_Language",
		"Option_Language_Voice",
		"Option_AudioOutput",
		"CampScoring_Time",
		"CampScoring_Raider",
		"CampScoring_Alert",
		"CampScoring_HitPointLost",
		"CampScoring_EnergyBoost",
		"MenuText_Player1",
		"MenuText_Player2",
		"MenuText_BackSolo",
		"HUD_100",
		"MenuText_Enable",
		"MenuText_Disable",
		"QS_Unlock",
		"PopUp_EndGame_Title",
		"PopUp_EndGame",
		// The control labels of the options menu.
		"OptionText_Forward",
		"OptionText_Backward",
		"OptionText_GoRight",
		"OptionText_GoLeft",
		"Tuto_Walk_Title",
		"OptionText_Carry",
		"Controls_Interact",
		"Controls_Attack",
		"OptionText_Dash",
		"GameMenuCategory_Dolmar",
		"Controls_Switch",
		"PopUp_No",
		"PopUp_No",
		"MenuText_SpecialShots",
		"Technic_BrannicPowerDashTitle",
		"Technic_BrannicUpperCutTitle",
		"Technic_GorvaldSwingTitle",
		"Technic_Brannic360Title",
		"Technic_BrannicGrabTitle",
		"Controls_Dolmar",
		"Technic_DolmarRockTitle",
		"Technic_DolmarFireTitle",
		"Technic_DolmarIceTitle",
		"Technic_DolmarMagneticTitle",
		"MenuText_Pipkin",
		"MenuText_PowerPotion",
		"SkinName_Classic",
		"SkinTitle_Classic",
		"SkinName_Trooper",
		"SkinTitle_Trooper",
		"SkinName_Viking",
		"SkinTitle_Viking",
	};
}

oCTStr<char> oSK7LocalTextCommon::GetId(unsigned value)
{
	return value < c_uCount ? oCTStr<char>(c_aszCommonTextIds[value]) : oCTStr<char>();
}
