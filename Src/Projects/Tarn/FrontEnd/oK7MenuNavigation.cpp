/*
 * Connects a built menu screen to keyboard and pad input. Attaching finds the navigable zone and
 * hooks the activation call of the game buttons, Update hands the zone to the shared menu
 * navigation, and an activated button is looked up so that its description fires the element
 * event. The window and description pointers gathered by Attach are kept raw until Detach, so
 * Detach has to run while the descriptions still exist; the destructor runs it too.
 */
#include "Tarn/FrontEnd/oK7MenuNavigation.h"

#include "Game/Ui/oUIGameButtonDesc.h"
#include "Game/Ui/oUINavigable.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Ui/Descriptions/o2dElementDesc.h"

oCK7MenuNavigation::oCK7MenuNavigation() = default;

oCK7MenuNavigation::~oCK7MenuNavigation() { Detach(); }

bool oCK7MenuNavigation::Attach(oC2dElementDesc& root)
{
	// Attaching again starts from nothing, so no button is listed twice; a root without a window
	// therefore also ends the former attachment.
	Detach();
	oCUIWindow* window = root.GetWindow();
	if (window == nullptr)
		return false;
	m_bAttached = true;
	oIMetaClass const& zoneMeta = *oCTRegisterClass<oCUINavigableZone>::MetaClass();
	// The root window is tested first, and its descendants are searched only when it is not a zone
	// itself.
	oCUIWindow* zone = window->GetMetaClass()->IsKindOf(zoneMeta) ? window : window->FindChildByTypeRec(zoneMeta);
	m_pZone = static_cast<oCUINavigableZone*>(zone);
	if (m_pZone != nullptr)
	{
		m_pZone->LinkNavigablesFromSettings();
		m_pZone->SetDefaultSelection(nullptr);
	}
	_BindButtons(root);
	return true;
}

void oCK7MenuNavigation::_BindButtons(oC2dElementDesc& desc)
{
	oIMetaClass const& buttonMeta = *oCTRegisterClass<oCUIGameButtonDesc>::MetaClass();
	if (desc.GetMetaClass()->IsKindOf(buttonMeta))
	{
		oCUIGameButtonDesc& buttonDesc = static_cast<oCUIGameButtonDesc&>(desc);
		if (oCUIGameButton* button = buttonDesc.GetButton())
		{
			button->m_oOnActivated = oCUIGameButton::oTCall(this, &oCK7MenuNavigation::_OnButtonActivated);
			m_aButtons.AddCopy(std::make_pair(button, &buttonDesc));
		}
	}
	for (oC2dElementDesc* child : desc.GetChildren())
		if (child != nullptr)
			_BindButtons(*child);
}

void oCK7MenuNavigation::_OnButtonActivated(oCUIEvent& event)
{
	for (auto const& entry : m_aButtons)
		if (entry.first == event.m_pWindow)
		{
			entry.second->FireEvent(oCVec2(0.5f, 0.5f));
			return;
		}
}

void oCK7MenuNavigation::Detach()
{
	// A description may have another button, or none, by now. The stored button pointer is
	// followed only while its description still returns it.
	for (auto const& entry : m_aButtons)
		if (entry.second->GetButton() == entry.first)
			entry.first->m_oOnActivated.Clear();
	m_aButtons.Clear();
	m_pZone = nullptr;
	m_bAttached = false;
}

void oCK7MenuNavigation::Update(oIGame& game, unsigned flags)
{
	if (m_pZone != nullptr)
		oK7UpdateMenuNavigation(game, *m_pZone, flags, true);
}
