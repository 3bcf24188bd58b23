#include "Tarn/FrontEnd/oK7MenuNavigation.h"

#include "Game/Ui/oUIGameButtonDesc.h"
#include "Game/Ui/oUINavigable.h"
#include "Input/oInputModule.h"
#include "Ui/Descriptions/o2dElementDesc.h"

namespace
{
	// Inputs 12-15 of a pad are its d-pad, 16-19 its left stick, both up,
	// down, left, right.
	constexpr unsigned c_uPadDPad = 12;
	constexpr unsigned c_uPadLeftStick = 16;

	oSInputKey::EType oFirstPad(unsigned input) { return oSInputKey::EType(oSInputKey::FirstPadButton0 + input); }
} // namespace

oCK7MenuNavigation::oCK7MenuNavigation()
{
	oSInputKey::EType const arrows[4] = {oSInputKey::Up, oSInputKey::Down, oSInputKey::Left, oSInputKey::Right};
	for (unsigned i = 0; i < 4; ++i)
		m_aoDirections[i].SetKeys(arrows[i], oFirstPad(c_uPadDPad + i), oFirstPad(c_uPadLeftStick + i));
	m_oValidate.SetKeys(oSInputKey::Return, oFirstPad(0));
}

oCK7MenuNavigation::~oCK7MenuNavigation() { Detach(); }

bool oCK7MenuNavigation::Attach(oC2dElementDesc& root)
{
	Detach();
	oCUIWindow* window = root.GetWindow();
	if (window == nullptr)
		return false;
	m_bAttached = true;
	if (oCInputModule::GetSingleton() != nullptr)
	{
		for (oCInputKeyAction& action : m_aoDirections)
			action.AddToModule(oCInputKeyAction::c_uAboveHighestPriority);
		m_oValidate.AddToModule(oCInputKeyAction::c_uAboveHighestPriority);
	}
	oIMetaClass const& zoneMeta = *oCTRegisterClass<oCUINavigableZone>::MetaClass();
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
	for (auto const& entry : m_aButtons)
		if (entry.second->GetButton() == entry.first)
			entry.first->m_oOnActivated.Clear();
	m_aButtons.Clear();
	for (oCInputKeyAction& action : m_aoDirections)
		if (action.IsAddedToModule())
			action.RemoveFromModule();
	if (m_oValidate.IsAddedToModule())
		m_oValidate.RemoveFromModule();
	m_pZone = nullptr;
	m_bAttached = false;
}

void oCK7MenuNavigation::Update()
{
	oCUINavigableZone* zone = m_pZone;
	if (zone == nullptr)
		return;
	if (m_aoDirections[0].GetJustStroke() && zone->CanNavigateUp())
		zone->NavigateUp();
	if (m_aoDirections[1].GetJustStroke() && zone->CanNavigateDown())
		zone->NavigateDown();
	if (m_aoDirections[2].GetJustStroke() && zone->CanNavigateLeft())
		zone->NavigateLeft();
	if (m_aoDirections[3].GetJustStroke() && zone->CanNavigateRight())
		zone->NavigateRight();
	if (m_oValidate.GetJustStroke() && !zone->m_bPressOnSelect)
		if (oCUINavigable* current = zone->GetCurrent())
			current->SetNavPressed(true);
}
