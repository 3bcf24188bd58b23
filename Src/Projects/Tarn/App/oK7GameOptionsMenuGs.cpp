#include "Tarn/App/oK7GameOptionsMenuGs.h"

#include <algorithm>

#include "Engine/App/oGameUiDesktop.h"
#include "Game/Ui/oUINavigable.h"
#include "Input/oInputModule.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Ui/oUIWindow.h"

oCResourceRef const c_rrK7OptionsMenuUiDesc(oCTStrLiteral<char>("Menus"), oCTStrLiteral<char>("OptionsMenu.level.ot"));
oCResourceRef const c_rrK7OptionElementUiDesc(oCTStrLiteral<char>("Menus"), oCTStrLiteral<char>("OptionElement.level.ot"));

oREGISTER_CLASS(oCK7GameOptionsMenuGs)
void oCK7GameOptionsMenuGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn options menu")); }

namespace
{
	oCResourceRef const c_rrK7OptionsTexts(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Options.csv"));
	// The common texts of the switches' two values.
	constexpr unsigned c_uK7TextNo = 0;
	constexpr unsigned c_uK7TextYes = 2;
	// A row's height for a zone this wide: the screen's rows are 72 pixels
	// in a 1024-pixel zone at 1280 x 720.
	int oK7OptionRowHeight(oCUIWindow const& zone) { return std::max(24, int(zone.GetWidth()) * 72 / 1024); }
} // namespace

oCTStr<char> oCK7GameOptionsMenuGs::_Text(char const* id) const
{
	unsigned const row = m_pTexts ? m_pTexts->FindIndexFromId(oCTStr<char>(id)) : oCLocalText::c_uNoRow;
	return row == oCLocalText::c_uNoRow ? oCTStr<char>(id) : oCTStr<char>(m_pTexts->GetSentence(row));
}

void oCK7GameOptionsMenuGs::OnEnter(oSTime const& time)
{
	SetCursorWish(oCTriBool(false));
	oCGameOptionsMenuGs::OnEnter(time);
	m_bSettingsModified = false;
	m_bFirstUpdate = true;
	oCK7Game* game = dynamic_cast<oCK7Game*>(GetGame());
	if (game == nullptr)
		return;
	Setup(game->GrabMenuKey(oCK7Game::LeftKey), game->GrabMenuKey(oCK7Game::RightKey));
	oCUIWindow* layer = game->GetUiLayer(oSK7GameUiLayer::Menu);
	oCGameUiDesktop* desktop = game->GetGameUiDesktop();
	if (m_pScene == nullptr || layer == nullptr || desktop == nullptr)
		return;
	if (!m_oScreen.CreateGameUiFromLevel(*m_pScene, c_rrK7OptionsMenuUiDesc, *layer, desktop->GetRootRect()))
		return;
	m_pZone = m_oScreen.FindTypedChildRec<oCUINavigableZone>("OPTIONS_ZONE");
	m_pProfile = m_pScene->GetSettingsProfile();
	m_pTexts = oCLocalText::Request(c_rrK7OptionsTexts, oCRscRequest::Default);
	if (m_pZone && m_pProfile)
		_BuildRows(*m_pProfile);
}

void oCK7GameOptionsMenuGs::_BuildRows(oCK7SettingsProfile& profile)
{
	oCK7Game* game = dynamic_cast<oCK7Game*>(GetGame());
	oCTStr<char> const yes = game ? game->GetCommonLocalText(c_uK7TextYes) : oCTStr<char>();
	oCTStr<char> const no = game ? game->GetCommonLocalText(c_uK7TextNo) : oCTStr<char>();
	oCIntRect const rect(0, 0, int(m_pZone->GetWidth()), oK7OptionRowHeight(*m_pZone));
	oCOptionsMenuElementGameUi::oTSignal::CallType const changed(this, &oCK7GameOptionsMenuGs::_GraphicsChanged);
	oCOptionsMenuRatioElementGameUi* gamma = AddRatioOption(*m_pScene, c_rrK7OptionElementUiDesc, *m_pZone, rect);
	gamma->Init(_Text("OPTIONS_BRIGHTNESS"), &profile.m_fGamma, 0.f, 1.f, 0.05f);
	gamma->m_oPlayerChange.Add(changed);
	struct oSSwitch
	{
		char const* m_szText;
		bool oCK7SettingsProfile::*m_pValue;
	};
	static oSSwitch const c_aSwitches[] = {
		{"OPTIONS_BLOOM", &oCK7SettingsProfile::m_bBloom},
		{"OPTIONS_AMBIENT_OCCLUSION", &oCK7SettingsProfile::m_bAmbientOcclusion},
		{"OPTIONS_INDIRECT_LIGHTING", &oCK7SettingsProfile::m_bIndirectLighting},
		{"OPTIONS_DEPTH_OF_FIELD", &oCK7SettingsProfile::m_bDepthOfField},
	};
	for (oSSwitch const& entry : c_aSwitches)
	{
		oCOptionsMenuToggleElementGameUi* row = AddToggleOption(*m_pScene, c_rrK7OptionElementUiDesc, *m_pZone, rect);
		row->Init(_Text(entry.m_szText), &(profile.*entry.m_pValue), yes, no);
		row->m_oPlayerChange.Add(changed);
	}
	m_pZone->LinkNavigablesAsVerticalList();
	m_pZone->SetDefaultSelection(nullptr);
}

void oCK7GameOptionsMenuGs::_GraphicsChanged(oCOptionsMenuElementGameUi&)
{
	m_bSettingsModified = true;
	if (m_pProfile)
		m_pProfile->ApplyGraphicsSettings();
}

void oCK7GameOptionsMenuGs::PreUpdate(oSTime const&)
{
	oIGame* game = GetGame();
	if (game == nullptr || !HasFocus(false) || AskedForPop())
		return;
	// The key that opened the screen is still down in its first frame.
	if (m_bFirstUpdate)
	{
		m_bFirstUpdate = false;
		return;
	}
	oCK7Game* k7 = dynamic_cast<oCK7Game*>(game);
	if (k7)
	{
		oCInputKeyAction& cancel = k7->GrabMenuKey(oCK7Game::CancelKey);
		if (cancel._GetAndEat(cancel.GetJustStroke()))
		{
			AskPopThisStateRec();
			return;
		}
	}
	if (m_pZone)
		oK7UpdateMenuNavigation(*game, *m_pZone, 3, true);
}

void oCK7GameOptionsMenuGs::OnExit(oSTime const& time)
{
	oCGameOptionsMenuGs::OnExit(time);
	m_pZone = nullptr;
	if (m_oScreen.GetScene())
		m_oScreen.DestroyGameUi();
	m_pTexts = oCTResourcePtr<oCLocalText>();
	oCK7SavesSceneContext* saves = m_pScene ? m_pScene->GetSavesContext() : nullptr;
	if (m_bSettingsModified && saves)
	{
		// Out of play the context takes no request: this one it does.
		bool const enabled = saves->m_bRequestsEnabled;
		saves->m_bRequestsEnabled = true;
		saves->SaveSettings();
		saves->m_bRequestsEnabled = enabled;
	}
	m_pProfile = nullptr;
}
