/*
 * Holds what the kinds of option row share: finding the widgets of the row's screen, wiring the
 * arrows, telling whether the row is selected and raising the change signals. GameUiCreated looks
 * the widgets up and has to run before Init, which wires only those found. An arrow press goes
 * through the virtual OnLeftPressed or OnRightPressed to _PlayerChanged.
 */
#include "ConsolesEngine/Options/oOptionsMenuElement.h"

#include "Game/Ui/oUIGameButton.h"
#include "Reflection/oRegisterClass.h"
#include "Render/Materials/oTexture.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIWindow.h"

namespace
{
	// The search is limited to T's meta class, which is what permits the static_cast.
	template <class T>
	T* oFindOptionWidget(oC2dWindowDescHolder const& holder, char const* id)
	{
		return static_cast<T*>(holder.FindChildWindowByIdentifierAndTypeRec(oCTStr<char>(id), *oCTRegisterClass<T>::MetaClass()));
	}
} // namespace

oCUIWindow* oCOptionsMenuElementGameUi::_Find(char const* id, oIMetaClass const& meta) const
{
	return GetWindow() ? FindChildWindowByIdentifierAndTypeRec(oCTStr<char>(id), meta) : nullptr;
}

void oCOptionsMenuElementGameUi::GameUiCreated(oCUIWindow&)
{
	m_pMainButton = oFindOptionWidget<oCUIGameButton>(*this, "MAIN_BUTTON");
	m_pTitleLabel = oFindOptionWidget<oCUILabel>(*this, "TITLE_LABEL");
	m_pValueLabel = oFindOptionWidget<oCUILabel>(*this, "VALUE_LABEL");
	m_pLeftButton = oFindOptionWidget<oCUIGameButton>(*this, "LEFT_BUTTON");
	m_pRightButton = oFindOptionWidget<oCUIGameButton>(*this, "RIGHT_BUTTON");
}

void oCOptionsMenuElementGameUi::GameUiDestroying()
{
	// With the main button null, IsSelected answers false and the menu sends this row no more
	// keys.
	m_pMainButton = m_pLeftButton = m_pRightButton = nullptr;
	m_pTitleLabel = m_pValueLabel = nullptr;
}

void oCOptionsMenuElementGameUi::Init(oCTStr<char> const& name)
{
	if (m_pTitleLabel)
		m_pTitleLabel->SetTitle(name);
	// A row with a single arrow leaves it unwired.
	if (m_pLeftButton && m_pRightButton)
	{
		m_pLeftButton->m_oOnActivated = oCUIGameButton::oTCall(this, &oCOptionsMenuElementGameUi::_OnLeftActivated);
		m_pRightButton->m_oOnActivated = oCUIGameButton::oTCall(this, &oCOptionsMenuElementGameUi::_OnRightActivated);
	}
	if (m_pMainButton)
		m_pMainButton->m_bPressKeepsLook = true;
	UpdateDisplay();
}

bool oCOptionsMenuElementGameUi::IsSelected() const
{
	if (!m_pMainButton || !m_pMainButton->IsVisibleRecursive())
		return false;
	oCUINavigable const* navigable = m_pMainButton->GetNavigable();
	return navigable && navigable->IsCurrentNavigable();
}

// A kind that overrides these changes its value first and calls the base last, so listeners read
// the new value.
void oCOptionsMenuElementGameUi::OnLeftPressed(oCUIEvent&) { _PlayerChanged(); }
void oCOptionsMenuElementGameUi::OnRightPressed(oCUIEvent&) { _PlayerChanged(); }

void oCOptionsMenuElementGameUi::_PlayerChanged()
{
	// The refresh comes last, so a value that a listener corrects is the one shown, and the arrows
	// follow it.
	m_oValueChanged(*this);
	m_oPlayerChange(*this);
	UpdateDisplay();
}

void oCOptionsMenuElementGameUi::UpdateDisplay()
{
	if (m_pLeftButton)
		m_pLeftButton->SetNavEnabled(CanPressLeft());
	if (m_pRightButton)
		m_pRightButton->SetNavEnabled(CanPressRight());
}

void oCOptionsMenuElementGameUi::_SetValueText(oCTStr<char> const& text)
{
	if (m_pValueLabel)
		m_pValueLabel->SetTitle(text);
}

oCTStr<char> oCOptionsMenuElementGameUi::GetValueText() const { return m_pValueLabel ? oCTStr<char>(m_pValueLabel->GetTitle()) : oCTStr<char>(); }
