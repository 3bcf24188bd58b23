/*
 * Joins the menus and the game code to the engine: global music, key-driven moves in a navigable
 * zone, localized UI variants, panel sizes and the start-up hooks of the navigation flags. A
 * stroke is eaten when it is used, so within a frame the order of the calls decides which reader
 * gets a key. A menu update moves the selection first, then lets the validate key press the entry
 * reached. The music calls look their event up by name each time and do nothing when it is not
 * there.
 */
#include "Tarn/App/oK7CommonGame.h"

#include "Detour/Flags/oDetourFlags.h"
#include "FModGame/oFModEventGo.h"
#include "Game/Ui/oUINavigable.h"
#include "Input/oInputModule.h"
#include "Kernel/Platform/oLanguage.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Resource/oArchive.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Widgets/oK7MenuWidgets.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Ui/oUILabel.h"

#include <algorithm>

oCTStr<char> const c_sK7MainMenuMusicName = oCTStrLiteral<char>("MAINMENU");
oCTStr<char> const c_sK7CreditsMusicName = oCTStrLiteral<char>("CREDITS");
oCTStr<char> const c_sK7LoadingMusicName = oCTStrLiteral<char>("LOADING");

oIGame* oK7GetGame(oCGameObject const& object) { return object.GetGame(); }
oCK7GameScene* oK7GetScene(oCGameObject const& object) { return oK7KindCast<oCK7GameScene>(object.GetScene()); }

// --- global music ------------------------------------------------------------------------------

oCBasicFModEventGo* oK7FindGlobalMusic(oIGame& game, oCTStr<char> const& name)
{
	// The music is looked up in the root state's scene, not in that of the state on top. The kind
	// and the class id given to the two searches are what make the static casts below valid.
	oIGameState* root = game.GetStateStack().FindTopMostOfKind(*oCTRegisterClass<oCK7RootGs>::MetaClass());
	if (!root)
		return nullptr;
	oCGameObject* found = static_cast<oCK7RootGs*>(root)->GrabK7Scene().FindGameObjectByNameAndType(name, oCBasicFModEventGo::c_uClassId);
	return static_cast<oCBasicFModEventGo*>(found);
}

namespace
{
	void StartGlobalMusic(oIGame& game, oCTStr<char> const& name)
	{
		if (oCBasicFModEventGo* music = oK7FindGlobalMusic(game, name))
			music->StartNewInstance();
	}

	void StopGlobalMusic(oIGame& game, oCTStr<char> const& name)
	{
		if (oCBasicFModEventGo* music = oK7FindGlobalMusic(game, name))
			music->StopAllInstances(false);
	}
}

void oK7ControlGlobalMusicStart(oIGame& game) { StartGlobalMusic(game, c_sK7MainMenuMusicName); }
void oK7ControlGlobalMusicStop(oIGame& game) { StopGlobalMusic(game, c_sK7MainMenuMusicName); }

// The target is the MAINMENU event, also for the credits and loading starts below, which pass
// their parameter through here.
void oK7ControlGlobalMusicParam(oIGame& game, oCTStr<char> const& name, float value)
{
	if (oCBasicFModEventGo* music = oK7FindGlobalMusic(game, c_sK7MainMenuMusicName))
		music->SetAlllInstanceParam(name, value);
}

void oK7ControlGlobalMusicSequence(oIGame& game, oSK7MainMenuMusicSequence::EType sequence)
{
	oK7ControlGlobalMusicParam(game, oCTStrLiteral<char>("music_sequence"), float(sequence));
}

void oK7ControlGlobalCreditsStart(oIGame& game)
{
	StartGlobalMusic(game, c_sK7CreditsMusicName);
	oK7ControlGlobalMusicParam(game, oCTStrLiteral<char>("credits"), 0.f);
}

void oK7ControlGlobalCreditsStop(oIGame& game) { StopGlobalMusic(game, c_sK7CreditsMusicName); }

void oK7ControlGlobalLoadingStart(oIGame& game)
{
	StartGlobalMusic(game, c_sK7LoadingMusicName);
	oK7ControlGlobalMusicParam(game, oCTStrLiteral<char>("loading_menu"), 0.f);
}

void oK7ControlGlobalLoadingStop(oIGame& game) { StopGlobalMusic(game, c_sK7LoadingMusicName); }

// --- navigation --------------------------------------------------------------------------------

namespace
{
	// The action was just struck: it (and every action sharing a key) is eaten.
	bool StrikeAndEat(oIGame& game, oCK7Game::EMenuKey key)
	{
		oCK7Game* k7 = oK7KindCast<oCK7Game>(&game);
		if (!k7)
			return false;
		oCInputKeyAction& action = k7->GrabMenuKey(key);
		return action._GetAndEat(action.GetJustStroke());
	}

	oCK7GameScene* HudScene(oIGame& game)
	{
		oCK7Game* k7 = oK7KindCast<oCK7Game>(&game);
		oCK7GameScene* scene = k7 ? k7->GrabGameScene() : nullptr;
		return scene && scene->IsHudBuilt() ? scene : nullptr;
	}

	void PlayFx(oCK7GameScene& scene, oCK7BasicHud::EFx fx)
	{
		if (scene.IsHudBuilt())
			scene.GrabHud().PlayFx(fx, true);
	}
}

void oK7PlaySelectFx(oCK7GameScene& scene) { PlayFx(scene, oCK7BasicHud::SelectFx); }
void oK7PlayClickFx(oCK7GameScene& scene) { PlayFx(scene, oCK7BasicHud::ClickFx); }
void oK7PlayUnvalidFx(oCK7GameScene& scene) { PlayFx(scene, oCK7BasicHud::UnvalidFx); }

void oK7UpdateMenuNavigation(oIGame& game, oCUINavigableZone& zone, unsigned flags, bool withValidate)
{
	if (zone.GetNavigables().IsEmpty())
		return;
	// Several directions may act in one frame, in this order.
	struct oSDirection
	{
		oCK7Game::EMenuKey m_eKey;
		bool (oCUINavigableZone::*m_pCan)() const;
		void (oCUINavigableZone::*m_pGo)();
	};
	// Each direction tests the zone as the one before left it. With Up and Down struck in the same
	// frame, the selection goes up first and Down is then judged from the new entry.
	static oSDirection const c_aDirections[] = {
		{oCK7Game::UpKey, &oCUINavigableZone::CanNavigateUp, &oCUINavigableZone::NavigateUp},
		{oCK7Game::DownKey, &oCUINavigableZone::CanNavigateDown, &oCUINavigableZone::NavigateDown},
		{oCK7Game::LeftKey, &oCUINavigableZone::CanNavigateLeft, &oCUINavigableZone::NavigateLeft},
		{oCK7Game::RightKey, &oCUINavigableZone::CanNavigateRight, &oCUINavigableZone::NavigateRight},
	};
	bool moved = false;
	// The zone is asked before the key, so a stroke towards a side where no move is possible is
	// not eaten and stays for another reader.
	for (oSDirection const& direction : c_aDirections)
		if ((zone.*direction.m_pCan)() && StrikeAndEat(game, direction.m_eKey))
		{
			(zone.*direction.m_pGo)();
			moved = true;
		}
	if (moved)
		if (oCK7GameScene* scene = HudScene(game))
			oK7PlaySelectFx(*scene);
	// Comes after the moves, so a direction and the validate key struck together press the newly
	// selected entry.
	if (withValidate)
		oK7UpdateNavigationCommon(game, flags, zone);
}

void oK7UpdateNavigationCommon(oIGame& game, unsigned flags, oCUINavigableZone& zone)
{
	// A zone that presses on selection has pressed its entry already.
	if (zone.GetNavigables().IsEmpty() || zone.m_bPressOnSelect || !StrikeAndEat(game, oCK7Game::ValidateKey))
		return;
	if (oCUINavigable* current = zone.GetCurrent())
		current->SetNavPressed(true);
	// The value 2 in flags asks for the click effect here, and 1 for the select effect of a
	// category step, so 3 asks for both.
	if ((flags & 2u) != 0)
		if (oCK7GameScene* scene = HudScene(game))
			oK7PlayClickFx(*scene);
}

namespace
{
	// One category step: the new category pressed, then the arrows: the
	// side moved towards lit only while its next category is enabled.
	bool NavigateCategory(oIGame& game, oCUINavigableZone& zone, bool left, oCK7CategoriesNavigateInputs* inputs)
	{
		bool const can = left ? zone.CanNavigateLeft() : zone.CanNavigateRight();
		if (!can || !StrikeAndEat(game, left ? oCK7Game::CategoryLeftKey : oCK7Game::CategoryRightKey))
			return false;
		if (left)
			zone.NavigateLeft();
		else
			zone.NavigateRight();
		oCUINavigable* current = zone.GetCurrent();
		if (current)
			current->SetNavPressed(true);
		if (inputs)
		{
			// Looked up after the move, so it is the category beyond the new one. With A, B and C
			// in a row and A disabled, a step left from C to B finds A: the left arrow goes dark,
			// while the right one depends on CanNavigateRight alone.
			oCUINavigable const* next = current ? (left ? current->GetLeftNeighbour() : current->GetRightNeighbour()) : nullptr;
			bool const nextEnabled = next && next->IsNavEnabled();
			inputs->SetCanNavigate(true, zone.CanNavigateLeft() && (!left || nextEnabled));
			inputs->SetCanNavigate(false, zone.CanNavigateRight() && (left || nextEnabled));
		}
		return true;
	}
}

void oK7UpdateMenuCategoriesNavigation(oIGame& game, oCUINavigableZone& zone, unsigned flags, oCK7CategoriesNavigateInputs* inputs)
{
	if (zone.GetNavigables().IsEmpty())
		return;
	// Both steps run before the test. Calling them inside the || would skip the right step
	// whenever the left one moved, leaving its stroke uneaten.
	bool const movedLeft = NavigateCategory(game, zone, true, inputs);
	bool const movedRight = NavigateCategory(game, zone, false, inputs);
	if ((movedLeft || movedRight) && (flags & 1u) != 0)
		if (oCK7GameScene* scene = HudScene(game))
			oK7PlaySelectFx(*scene);
}

void oK7InitMenuCategoriesNavigation(oCUINavigableZone& zone, oCK7CategoriesNavigateInputs* inputs)
{
	if (zone.GetNavigables().IsEmpty() || !inputs)
		return;
	// NavigateCategory sets the arrows only after a step, so their first state comes from here. It
	// goes by the zone alone, without asking whether the neighbour is enabled.
	inputs->SetCanNavigate(true, zone.CanNavigateLeft());
	inputs->SetCanNavigate(false, zone.CanNavigateRight());
}

// --- menu keys ---------------------------------------------------------------------------------

oSK7MenuKeys oK7InputGetPauseMenuKeys() { return {{oSInputKey::Escape, oSInputKey::EType(oSInputKey::UnionPadButton0 + 9)}}; }
oSK7MenuKeys oK7InputGetGameMenuKeys() { return {{oSInputKey::EType(oSInputKey::A + 12), oSInputKey::EType(oSInputKey::UnionPadButton0 + 8)}}; }

bool oK7TestAndEat(oSK7MenuKeys const& keys)
{
	oCInputModule* input = oCInputModule::GetSingleton();
	if (!input)
		return false;
	for (oSInputKey::EType key : keys.m_aeKeys)
	{
		oCInputKeyState const& state = input->GetKeyState(key);
		// The first key found is the only one eaten: if both keys of a pair are struck in one
		// frame, the second remains for a later call.
		if (state.IsJustStroke() && !state.IsEaten())
		{
			input->SetKeyStateEatenThisFrame(key);
			return true;
		}
	}
	return false;
}

bool oK7TestPauseMenuKeysStroke() { return oK7TestAndEat(oK7InputGetPauseMenuKeys()); }
bool oK7TestGameMenuKeysStroke() { return oK7TestAndEat(oK7InputGetGameMenuKeys()); }

// --- UI and text -------------------------------------------------------------------------------

void oK7CheckLocalizedUiElement(oCUIWindow& window, oCTStr<char> const& identifier)
{
	oSLanguage::EType const current = oLocal::GetKindCurrentLanguage(c_sK7DefaultGameKind);
	bool shown = false;
	oCTVector<oSLanguage::EType> languages;
	oLocal::GetKindAvailableLanguages(c_sK7DefaultGameKind, languages);
	// For the identifier "Logo" this looks for "Logo.LOC=" followed by each language's symbol; a
	// missing variant is skipped. If the current language is not in the list, its variant is not
	// looked for and the plain element is shown.
	for (oSLanguage::EType language : languages)
	{
		oCTString<char> name(identifier);
		name += oCTStrLiteral<char>(".LOC=");
		name += oSLanguage::GetSymbol(language);
		oCUIWindow* variant = window.FindChildByIdentifierRec(name);
		if (!variant)
			continue;
		if (language == current)
		{
			variant->_SetVisible(true, true);
			shown = true;
		}
		else
			variant->HideRightNow();
	}
	if (oCUIWindow* plain = window.FindChildByIdentifierRec(identifier))
	{
		if (shown)
			plain->HideRightNow();
		else
			plain->_SetVisible(true, true);
	}
}

oCInt2 oK7CalcMinSize(oCUILabel& label)
{
	oCUIMargin const& margin = label.GetClientMargin();
	int32_t const width = std::max(label.GetMinInternalClientSize().m_iX, label.GetMinClientSize().m_iX) + margin.m_iLeft + margin.m_iRight;
	// The label's present width is the cap: minima of 120 and 100 with margins of 5 and 5 ask for
	// 130, but a label 110 wide gives 110.
	return oCInt2(std::min(width, label.GetWidth()), label.ComputeHeightFromWrappedText());
}

void oK7RescalePanelWithLabel(oCUILabel& label, oCUIWindow& panel, oCUIWindow* follower)
{
	// Has to come first, as the width set below is built from the minimum this call refreshes.
	label.RecalcMinClientSize();
	oCUIMargin const& margin = label.GetClientMargin();
	label.SetWidth(label.GetMinInternalClientSize().m_iX + margin.m_iLeft + margin.m_iRight);
	// Repeats the label's left offset on its right, taking the position as counted from the
	// panel's edge: a label at 20 and 108 wide gives a panel of 148.
	panel.SetWidth(2 * label.GetPosition().m_iX + label.GetWidth());
	if (follower)
		follower->SetWidth(panel.GetWidth());
}

void oK7RescaleAndRecenterPanelWithLabel(oCUILabel& label, oCUIWindow& panel, oCUIWindow* follower)
{
	// Read before the rescale, which overwrites the width. A panel at 100 and 200 wide that
	// shrinks to 148 moves to 100 + 100 - 74 = 126, so its middle stays at 200. The follower gets
	// the new width but is not moved.
	int32_t const x = panel.GetPosition().m_iX;
	int32_t const width = panel.GetWidth();
	oK7RescalePanelWithLabel(label, panel, follower);
	panel.SetPosition(x + width / 2 - panel.GetWidth() / 2, panel.GetPosition().m_iY);
}

bool oK7TrySetPlayersCount(oCK7GameScene& scene, unsigned count)
{
	// Any count other than 2, 0 included, turns the two-player mode off.
	scene.Set2PlayersMode(count == 2);
	return true;
}

oCTString<char> oK7GetCheatsSaveDirectory()
{
	// Without an archive manager the result is the relative "_Cheat_Saves/". No separator is added
	// after the root, so the root has to bring its own.
	oCTString<char> folder(oCArchiveManager::GetSingleton() ? oCArchiveManager::GetSingleton()->GetRootDirectory() : oCTString<char>());
	folder += c_sK7Cheat_SaveDir;
	folder += oCTStrLiteral<char>("/");
	return folder;
}

// --- navigation flags and start-up hooks -------------------------------------------------------
// (The hook that asks the audio module for its events stands beside the
// module, in the program's start-up file.)

bool _oK7SerializeDetourFlags(oISerializer& s, oCDetourFlagSet& set, unsigned version)
{
	if (version < 3)
	{
		// On loading a version below 3, a set holding flag 0 gets flags 1 and 2 in its place: {0}
		// becomes {1, 2}, now labelled "Heroes and Pipkin" and "Enemies". This path neither reads
		// nor writes the stream.
		if (!s.IsSaving() && set.GetFlag(0))
		{
			set.SetFlag(0, false);
			set.SetFlag(2, true);
			set.SetFlag(1, true);
		}
		return true;
	}
	// From version 3 on, one unsigned is written as 0 and dropped on loading. It has to stay, or
	// what follows in the stream would be read from the wrong place.
	unsigned unused = 0;
	return s.Serialize(unused, nullptr);
}

void _oK7InitDetourFilters(bool start)
{
	if (!start)
		return;
	// The flag number is also the label's index, so flag 4 is shown as "Hero Brannic Only".
	for (unsigned flag = 0; flag < oSK7DetourFlags::Count; ++flag)
	{
		g_oDetourFlagsMgr.SetFlagLabel(flag, oSK7DetourFlags::GetLabel(flag));
		g_oDetourFlagsMgr.SetFlagVisible(flag, true);
	}
}

void _oK7InitDetourFlagSerializer(bool start)
{
	if (start)
		g_oDetourFlagsMgr.SetSerializeHook(&_oK7SerializeDetourFlags);
}

namespace
{
	// The two functions are handed over here with the start-up stage each belongs to. Called with
	// start false, both return without undoing anything.
	oCGlobalFunction g_oK7InitDetourFiltersHook(&_oK7InitDetourFilters, oStartup::c_uFlagManagers, nullptr);
	oCGlobalFunction g_oK7InitDetourFlagSerializerHook(&_oK7InitDetourFlagSerializer, oStartup::c_uServices, nullptr);
}
