#pragma once
// The game's helpers over the engine: the game and scene of any game
// element, the three global music objects of the root level, menu
// navigation with the game's menu key actions and the HUD's feedback, the
// menu-opening key tests, the language variants of UI elements, and the
// navigation flags of older data.
//
//     oK7ControlGlobalMusicStart(game);                 // "MAINMENU" plays
//     oK7ControlGlobalMusicSequence(game, oSK7MainMenuMusicSequence::Menu);
//     oK7UpdateMenuNavigation(game, zone, 2, true);     // arrows, then validate
//     if (oK7TestPauseMenuKeysStroke()) ...             // Escape or Start, eaten
//
// Every music call does nothing without a root state on the stack or
// without its object in the root state's scene. Main thread only.

#include "Input/oInputKey.h"
#include "Kernel/Strings/oString.h"
#include "Tarn/App/oK7Common.h"

class oCBasicFModEventGo;
class oCDetourFlagSet;
class oCGameObject;
class oCGoComponent;
class oCK7CategoriesNavigateInputs;
class oCK7GameScene;
class oCUINavigableZone;
class oCUILabel;
class oCUIWindow;
class oCInt2;
class oIGame;
class oISerializer;

// The names of the global music objects (class 8800) of the root level.
extern oCTStr<char> const c_sK7MainMenuMusicName;
extern oCTStr<char> const c_sK7CreditsMusicName;
extern oCTStr<char> const c_sK7LoadingMusicName;

// The element's game and its scene as the game scene (null for another scene).
oIGame* oK7GetGame(oCGameObject const& object);
oCK7GameScene* oK7GetScene(oCGameObject const& object);

// The global music object of that name, or null.
oCBasicFModEventGo* oK7FindGlobalMusic(oIGame& game, oCTStr<char> const& name);
void oK7ControlGlobalMusicStart(oIGame& game);
void oK7ControlGlobalMusicStop(oIGame& game);
void oK7ControlGlobalMusicParam(oIGame& game, oCTStr<char> const& name, float value);
void oK7ControlGlobalMusicSequence(oIGame& game, oSK7MainMenuMusicSequence::EType sequence);
// Starts the credits music, then sets "credits" to 0 on the main music.
void oK7ControlGlobalCreditsStart(oIGame& game);
void oK7ControlGlobalCreditsStop(oIGame& game);
// Starts the loading music, then sets "loading_menu" to 0 on the main music.
void oK7ControlGlobalLoadingStart(oIGame& game);
void oK7ControlGlobalLoadingStop(oIGame& game);

// Flags: bit 0 (1) plays the select effect on category navigation, bit 1
// (2) the click effect on validation. Nothing happens on a zone without
// navigables.
void oK7UpdateMenuNavigation(oIGame& game, oCUINavigableZone& zone, unsigned flags, bool withValidate);
void oK7UpdateNavigationCommon(oIGame& game, unsigned flags, oCUINavigableZone& zone);
void oK7UpdateMenuCategoriesNavigation(oIGame& game, oCUINavigableZone& zone, unsigned flags, oCK7CategoriesNavigateInputs* inputs);
void oK7InitMenuCategoriesNavigation(oCUINavigableZone& zone, oCK7CategoriesNavigateInputs* inputs);
// The HUD's effects, when it is built.
void oK7PlaySelectFx(oCK7GameScene& scene);
void oK7PlayClickFx(oCK7GameScene& scene);
void oK7PlayUnvalidFx(oCK7GameScene& scene);

// A pair of keys tested together.
struct oSK7MenuKeys
{
	oSInputKey::EType m_aeKeys[2];
};
// Escape and the union pad's Start; M and the union pad's Back.
oSK7MenuKeys oK7InputGetPauseMenuKeys();
oSK7MenuKeys oK7InputGetGameMenuKeys();
// The first key just struck and not eaten is eaten: true. False when none.
bool oK7TestAndEat(oSK7MenuKeys const& keys);
bool oK7TestPauseMenuKeysStroke();
bool oK7TestGameMenuKeysStroke();

// Shows the descendant identifier + ".LOC=" + the current language's symbol
// and hides the other languages' at once; the plain descendant is shown
// exactly when no variant was.
void oK7CheckLocalizedUiElement(oCUIWindow& window, oCTStr<char> const& identifier);

// Width: the larger of the text's width and the label's own minimum, plus
// its left and right margins, at most its current width; height: the
// wrapped text's.
oCInt2 oK7CalcMinSize(oCUILabel& label);
// The label as wide as its text and margins, the panel twice the label's x
// plus that (equal margins), the follower as wide as the panel.
void oK7RescalePanelWithLabel(oCUILabel& label, oCUIWindow& panel, oCUIWindow* follower);
// The same, the panel's centre kept where it was.
void oK7RescaleAndRecenterPanelWithLabel(oCUILabel& label, oCUIWindow& panel, oCUIWindow* follower);

// Two players on with 2, off otherwise; always true.
bool oK7TrySetPlayersCount(oCK7GameScene& scene, unsigned count);
// The resource root + "_Cheat_Saves/".
oCTString<char> oK7GetCheatsSaveDirectory();

// The navigation flags' stored tail: below version 3 nothing is stored and
// a loaded flag 0 becomes flags 1 and 2; from version 3 one unused integer.
bool _oK7SerializeDetourFlags(oISerializer& s, oCDetourFlagSet& set, unsigned version);
// Start-up hooks: 1750 labels the six navigation flags and shows them, 3000
// installs the serializer above.
void _oK7InitDetourFilters(bool start);
void _oK7InitDetourFlagSerializer(bool start);
