/*
 * Runs the options menu state and the key-capture state that a key-binding row pushes over it. The
 * menu builds rows, places each below the last, listens to their player-change signal and owns
 * them until it exits or is destroyed. While it has the focus, PostUpdate turns a struck left or
 * right key into a press of the selected row's arrow button, so keys end in the same handlers as
 * the buttons. The binder darkens the desktop, scans the allowed key ranges until one is struck,
 * asks to be popped and reports the result from OnExit.
 */
#include "ConsolesEngine/Options/oGameOptionsMenuGs.h"

#include "Engine/App/oGame.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Game/Ui/oUIGameButton.h"
#include "Game/Ui/oUINavigable.h"
#include "Input/oInputKeyAction.h"
#include "Input/oInputModule.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaClass.h"
#include "Render/Materials/oTexture.h"
#include "Render/Module/oRenderModule.h"
#include "Ui/oUIPicture.h"

void oCGameOptionsMenuGs::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCGameOptionsMenuGs)
void oCGameOptionsInputKeyBinderGs::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCGameOptionsInputKeyBinderGs)

namespace
{
	// Just struck, and then eaten for the others.
	bool oOptionKeyStruck(oCInputKeyAction* key) { return key && key->_GetAndEat(key->GetJustStroke()); }
} // namespace

// --- options menu ----------------------------------------------------------------------------------

oCGameOptionsMenuGs::~oCGameOptionsMenuGs()
{
	// Destroyed without OnExit (a stack that goes with the game): the scene
	// and the windows may be gone already, so only the rows themselves go.
	for (oCOptionsMenuElementGameUi* element : m_apElements)
		oDelete(element);
}

// Only the addresses are kept, so both actions must live as long as the menu is updated. Until
// this is called the pointers are null and no key steps a row.
void oCGameOptionsMenuGs::Setup(oCInputKeyAction& left, oCInputKeyAction& right)
{
	m_pLeftKey = &left;
	m_pRightKey = &right;
}

void oCGameOptionsMenuGs::AddOption(
	oCOptionsMenuElementGameUi& element, oCGameScene& scene, oCResourceRef const& level, oCUINavigableZone& zone, oCIntRect const& rect)
{
	if (element.CreateGameUiFromLevel(scene, level, zone, rect))
		if (oCUIWindow* window = element.GetWindow())
		{
			// Counts on the new window being a child of the zone already, hence the minus one: as
			// third child it is row 2 and, 40 high, lands at y 80. Other children of the zone
			// count as well, and the rows only line up when they share one height.
			int32_t const row = int32_t(zone.GetChildren().GetLength()) - 1;
			window->SetPosition(window->GetPosition().m_iX, row * window->GetHeight());
		}
	// Rows without a window are connected and kept too. From here on the menu releases the element
	// with oDelete, so the caller must not delete it.
	element.m_oPlayerChange.Add(this, &oCGameOptionsMenuGs::_OnPlayerChange);
	m_apElements.AddCopy(&element);
}

template <class T>
T* oCGameOptionsMenuGs::_Add(oCGameScene& scene, oCResourceRef const& level, oCUINavigableZone& zone, oCIntRect const& rect)
{
	// The returned pointer is for the caller's Init only; ownership has already gone to the menu.
	T* element = oNew<T>();
	AddOption(*element, scene, level, zone, rect);
	return element;
}

oCOptionsMenuToggleElementGameUi* oCGameOptionsMenuGs::AddToggleOption(
	oCGameScene& scene, oCResourceRef const& level, oCUINavigableZone& zone, oCIntRect const& rect)
{
	return _Add<oCOptionsMenuToggleElementGameUi>(scene, level, zone, rect);
}

oCOptionsMenuRatioElementGameUi* oCGameOptionsMenuGs::AddRatioOption(
	oCGameScene& scene, oCResourceRef const& level, oCUINavigableZone& zone, oCIntRect const& rect)
{
	return _Add<oCOptionsMenuRatioElementGameUi>(scene, level, zone, rect);
}

oCOptionsMenuMultiChoiceElementGameUi* oCGameOptionsMenuGs::AddMultiChoiceOption(
	oCGameScene& scene, oCResourceRef const& level, oCUINavigableZone& zone, oCIntRect const& rect)
{
	return _Add<oCOptionsMenuMultiChoiceElementGameUi>(scene, level, zone, rect);
}

oCOptionsMenuDisplayScreenElementGameUi* oCGameOptionsMenuGs::AddScreenDisplayOption(
	oCGameScene& scene, oCResourceRef const& level, oCUINavigableZone& zone, oCIntRect const& rect)
{
	return _Add<oCOptionsMenuDisplayScreenElementGameUi>(scene, level, zone, rect);
}

oCOptionsMenuDisplayResolutionElementGameUi* oCGameOptionsMenuGs::AddScreenResolutionOption(
	oCGameScene& scene, oCResourceRef const& level, oCUINavigableZone& zone, oCIntRect const& rect)
{
	return _Add<oCOptionsMenuDisplayResolutionElementGameUi>(scene, level, zone, rect);
}

oCOptionsMenuKeyBindingElementGameUi* oCGameOptionsMenuGs::AddKeyBindingOption(
	oCGameScene& scene, oCResourceRef const& level, oCUINavigableZone& zone, oCIntRect const& rect)
{
	oCOptionsMenuKeyBindingElementGameUi* element = _Add<oCOptionsMenuKeyBindingElementGameUi>(scene, level, zone, rect);
	// The row pushes the key binder as a child state of this menu; without an owner its main
	// button does nothing.
	element->_SetOwner(*this);
	return element;
}

oCOptionsMenuLanguageElementGameUi* oCGameOptionsMenuGs::AddLanguageOption(
	oCGameScene& scene, oCResourceRef const& level, oCUINavigableZone& zone, oCIntRect const& rect)
{
	return _Add<oCOptionsMenuLanguageElementGameUi>(scene, level, zone, rect);
}

void oCGameOptionsMenuGs::RefreshDisplayedOptions()
{
	for (oCOptionsMenuElementGameUi* element : m_apElements)
		element->UpdateDisplay();
}

void oCGameOptionsMenuGs::_DestroyElements()
{
	for (oCOptionsMenuElementGameUi* element : m_apElements)
	{
		// Done while the element is still whole, so virtual calls made on the way reach the
		// overrides of its kind.
		if (element->GetScene())
			element->DestroyGameUi();
		oDelete(element);
	}
	// The destructor walks the same list, so leaving the pointers in would delete the rows twice.
	m_apElements.Clear();
}

void oCGameOptionsMenuGs::OnExit(oSTime const& time)
{
	_DestroyElements();
	oIGameState::OnExit(time);
}

void oCGameOptionsMenuGs::PostUpdate(oSTime const&)
{
	// Reading a key also eats it, so without the focus both keys are left for others.
	if (!HasFocus(true))
		return;
	for (oCOptionsMenuElementGameUi* element : m_apElements)
	{
		if (!element->IsSelected())
			continue;
		// The key is tested last because the test eats the stroke: an arrow that is missing or
		// cannot be pressed leaves the stroke for others.
		if (oCUIGameButton* left = element->GetLeftButton(); left && element->CanPressLeft() && oOptionKeyStruck(m_pLeftKey))
			left->ManualPress();
		if (oCUIGameButton* right = element->GetRightButton(); right && element->CanPressRight() && oOptionKeyStruck(m_pRightKey))
			right->ManualPress();
	}
}

// --- key binder ------------------------------------------------------------------------------------

void oCGameOptionsInputKeyBinderGs::OnEnter(oSTime const& time)
{
	oIGameState::OnEnter(time);
	oCGameUiDesktop* desktop = GetGame() ? GetGame()->GetGameUiDesktop() : nullptr;
	// Without a desktop or a picture the state still captures keys, just with no overlay.
	if (!desktop)
		return;
	m_pOverlay = desktop->AddPicture();
	if (!m_pOverlay)
		return;
	if (oIRenderModule const* render = oIRenderModule::GetSingleton())
		m_pOverlay->SetTexture(oCTResourcePtr<oCTexture>(render->GetConstantTexture(oSConstantTexture::White)));
	m_pOverlay->SetColor(oColors::TransparentBlack);
	m_pOverlay->FitToParent(false, 0);
}

void oCGameOptionsInputKeyBinderGs::PostUpdate(oSTime const&)
{
	if (!HasFocus(true))
		return;
	oCInputModule const* input = oCInputModule::GetSingleton();
	if (!input)
		return;
	// Asks the input module for the key itself rather than for a key action, so keys that no
	// action uses are found too.
	auto struck = [input](unsigned key) { return input->GetKeyState(oSInputKey::EType(key)).GetEvent(oSInputKeyEventKind::JustStroke); };
	// If nothing else is struck in this frame, m_eFoundKey keeps its initial None, which OnExit
	// hands over as the cancel.
	if (struck(oSInputKey::Escape))
		AskPopThisStateRec();
	// Both ends belong to the range. Numbers 94 to 105 lie in none of them and are never found.
	struct oSRange
	{
		bool m_bAllowed;
		unsigned m_uFirst, m_uLast;
	};
	// The first pad's directional buttons, then its two sticks' eight directions.
	oSRange const ranges[] = {{m_bKeyboardAllowed, 1, 84}, {m_bMouseAllowed, 85, 93}, {m_bPadAllowed, 106, 117}};
	for (oSRange const& range : ranges)
	{
		if (!range.m_bAllowed)
			continue;
		for (unsigned key = range.m_uFirst; key <= range.m_uLast; ++key)
		{
			if (key == oSInputKey::Escape || key == oSInputKey::CapsLock || key == oSInputKey::PrintScreen || !struck(key))
				continue;
			m_eFoundKey = oSInputKey::EType(key);
			AskPopThisStateRec();
			// Leaves the inner loop only: the lowest struck key of a range wins, and the next
			// range is still scanned. Keys 30 and 40 struck with mouse key 85 give 85.
			break;
		}
	}
}

void oCGameOptionsInputKeyBinderGs::OnExit(oSTime const& time)
{
	// Reporting on exit gives the find and the cancel one common path, and the callee runs while
	// this state still exists.
	if (!m_oResultCall.IsEmpty())
		m_oResultCall(m_eFoundKey);
	if (m_pOverlay)
	{
		m_pOverlay->DestroyAndDelete();
		m_pOverlay = nullptr;
	}
	oIGameState::OnExit(time);
}
