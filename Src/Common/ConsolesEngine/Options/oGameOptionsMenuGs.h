#pragma once
// oCGameOptionsMenuGs: the generic options menu. It owns its rows
// (oOptionsMenuElements.h), each built from a row level inside the menu's
// navigation zone and stacked downward in order of creation, routes the
// left and right keys to the selected row while it has the focus, and keeps
// whether the player changed anything. The game's subclass decides the rows:
//
//     menu->Setup(left, right);
//     oCOptionsMenuRatioElementGameUi* volume = menu->AddRatioOption(scene, row, *zone, rect);
//     volume->Init(oCTStrLiteral<char>("Volume"), &m_fVolume);
//     ...
//     zone->LinkNavigablesAsVerticalList();
//     zone->SetDefaultSelection(nullptr);
//
// A row whose level does not build is still created and returned, without a
// window (it shows nothing). OnExit destroys every row, its window and its
// level. oCGameOptionsInputKeyBinderGs: the child state a key-binding row
// pushes, waiting for the next key, mouse button or pad direction.
// Main thread only.

#include "ConsolesEngine/Options/oOptionsMenuElements.h"
#include "Engine/App/oGameState.h"
#include "Kernel/Runtime/oCall.h"

class oCGameScene;
class oCInputKeyAction;
class oCIntRect;
class oCResourceRef;
class oCUINavigableZone;
class oCUIPicture;

class oCGameOptionsMenuGs : public oIGameState
{
	oREFLECTED_VIRTUAL_CLASS(oCGameOptionsMenuGs, oIGameState, 244997077)
public:
	oCGameOptionsMenuGs() = default;
	~oCGameOptionsMenuGs() override;

	// The key actions that step the selected row.
	void Setup(oCInputKeyAction& left, oCInputKeyAction& right);

	oCOptionsMenuToggleElementGameUi* AddToggleOption(oCGameScene& scene, oCResourceRef const& level, oCUINavigableZone& zone, oCIntRect const& rect);
	oCOptionsMenuRatioElementGameUi* AddRatioOption(oCGameScene& scene, oCResourceRef const& level, oCUINavigableZone& zone, oCIntRect const& rect);
	oCOptionsMenuMultiChoiceElementGameUi* AddMultiChoiceOption(
		oCGameScene& scene, oCResourceRef const& level, oCUINavigableZone& zone, oCIntRect const& rect);
	oCOptionsMenuDisplayScreenElementGameUi* AddScreenDisplayOption(
		oCGameScene& scene, oCResourceRef const& level, oCUINavigableZone& zone, oCIntRect const& rect);
	oCOptionsMenuDisplayResolutionElementGameUi* AddScreenResolutionOption(
		oCGameScene& scene, oCResourceRef const& level, oCUINavigableZone& zone, oCIntRect const& rect);
	oCOptionsMenuKeyBindingElementGameUi* AddKeyBindingOption(
		oCGameScene& scene, oCResourceRef const& level, oCUINavigableZone& zone, oCIntRect const& rect);
	oCOptionsMenuLanguageElementGameUi* AddLanguageOption(oCGameScene& scene, oCResourceRef const& level, oCUINavigableZone& zone, oCIntRect const& rect);
	// Adds a row of another kind (created by the caller, owned by the menu
	// from now on) as the operations above do.
	void AddOption(oCOptionsMenuElementGameUi& element, oCGameScene& scene, oCResourceRef const& level, oCUINavigableZone& zone, oCIntRect const& rect);

	// UpdateDisplay on every row.
	void RefreshDisplayedOptions();
	oCTVector<oCOptionsMenuElementGameUi*> const& GetElements() const { return m_apElements; }

	// Set by any row's player-change signal; the subclass reads and clears it.
	bool IsChangedByPlayer() const { return m_bChangedByPlayer; }
	void ClearChangedByPlayer() { m_bChangedByPlayer = false; }

	// Destroys every row, then the base's.
	void OnExit(oSTime const& time) override;
	// With the focus: the left, then the right key press the selected rows'
	// arrows when they can be pressed.
	void PostUpdate(oSTime const& time) override;

protected:
	bool m_bChangedByPlayer = false;

private:
	template <class T>
	T* _Add(oCGameScene& scene, oCResourceRef const& level, oCUINavigableZone& zone, oCIntRect const& rect);
	void _OnPlayerChange(oCOptionsMenuElementGameUi&) { m_bChangedByPlayer = true; }
	void _DestroyElements();

	oCTVector<oCOptionsMenuElementGameUi*> m_apElements;
	oCInputKeyAction* m_pLeftKey = nullptr;
	oCInputKeyAction* m_pRightKey = nullptr;
};

class oCGameOptionsInputKeyBinderGs : public oIGameState
{
	oREFLECTED_VIRTUAL_CLASS(oCGameOptionsInputKeyBinderGs, oIGameState, 264011596)
public:
	typedef oCTCall1<oSInputKey::EType, void> oTResultCall;

	// The dark overlay over the game UI desktop.
	void OnEnter(oSTime const& time) override;
	// The result call gets the found key, or None when Escape cancelled.
	void OnExit(oSTime const& time) override;
	// With the focus: Escape asks to pop; then keyboard keys 1-84, mouse
	// keys 85-93 and the first pad's directions 106-117 (each range when
	// allowed), the first key just struck and not eaten in each, Escape,
	// Caps lock and PrintScreen skipped; a later range overrides an earlier
	// one; a find asks to pop.
	void PostUpdate(oSTime const& time) override;

	oSInputKey::EType GetFoundKey() const { return m_eFoundKey; }
	oCUIPicture* GetOverlay() const { return m_pOverlay; }

	bool m_bKeyboardAllowed = true;
	bool m_bMouseAllowed = true;
	bool m_bPadAllowed = true;
	oTResultCall m_oResultCall;

private:
	oCUIPicture* m_pOverlay = nullptr;
	oSInputKey::EType m_eFoundKey = oSInputKey::None;
};
