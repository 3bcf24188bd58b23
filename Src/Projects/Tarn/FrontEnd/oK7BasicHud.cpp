#include "Tarn/FrontEnd/oK7BasicHud.h"

#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Game/Ui/oUIVfxWindow.h"
#include "Kernel/Containers/oAlloc.h"
#include "Render/Materials/oTexture.h"
#include "Render/Module/oRenderModule.h"
#include "Ui/oUILayouter.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIWindow.h"

#include <algorithm>

void oCK7BasicHud::Create(oCK7Game& game, oCK7GameScene& scene)
{
	Destroy();
	m_pScene = &scene;
	m_oDialog.Forget();
	if (oCUIWindow* layer = game.GetGameUiDesktop() ? game.GetUiLayer(oSK7GameUiLayer::Hud) : nullptr)
	{
		// A plain window draws the UI skin: the root only holds, the black
		// screen is a picture of the black constant texture.
		m_pRoot = layer->AddLayoutWindow(*oIUILayouter::Null);
		m_pRoot->SetIdentifier(oCTStrLiteral<char>("HUD"));
		m_pRoot->FitToParent(true, 0);
		oCUIPicture* black = oNew<oCUIPicture>();
		m_pRoot->AddChild(*black);
		if (oIRenderModule* render = oIRenderModule::GetSingleton())
			black->SetTexture(oCTResourcePtr<oCTexture>(render->GetConstantTexture(oSConstantTexture::Black)));
		m_pBlack = black;
		m_pBlack->SetIdentifier(oCTStrLiteral<char>("HUD_BLACK_SCREEN"));
		m_pBlack->FitToParent(true, 0);
		m_pBlack->_SetVisible(false, true);
	}
	m_pGame = &game;
	if (m_uBlackHideCountdown)
		_ShowBlackScreenAtOnce();
	else
	{
		m_fBlackAlpha = 0.f;
		m_bBlackWanted = false;
	}
	m_bRootVisible = true;
	m_bCreated = true;
}

void oCK7BasicHud::Destroy()
{
	if (m_pRoot)
		m_pRoot->DestroyAndDelete();
	m_pRoot = nullptr;
	m_pBlack = nullptr;
	m_bCreated = false;
}

void oCK7BasicHud::SetRootVisible(bool visible, bool atOnce)
{
	m_bRootVisible = visible;
	if (m_pRoot)
		m_pRoot->_SetVisible(visible, atOnce);
}

void oCK7BasicHud::_SetMenusAllowed(bool allowed) const
{
	oIGameState* play = m_pGame ? m_pGame->GetStateStack().FindTopMostOfKind(*oCTRegisterClass<oCK7PlayGs>::MetaClass()) : nullptr;
	if (play)
		static_cast<oCK7PlayGs*>(play)->m_bMenusAllowed = allowed;
}

void oCK7BasicHud::_ShowBlackScreenAtOnce()
{
	m_bBlackWanted = true;
	m_fBlackAlpha = 1.f;
	m_sGameOverLabel.Clear();
	if (m_pBlack)
		m_pBlack->_SetVisible(true, true);
}

void oCK7BasicHud::SetBlackScreenVisible(bool visible, float fadeTime)
{
	m_fBlackFadeTime = fadeTime > 0.f ? fadeTime : 0.f;
	m_sGameOverLabel.Clear();
	if (m_pBlack)
		m_pBlack->SetFadeTime(m_fBlackFadeTime);
	if (!visible)
	{
		// The fade itself starts when the countdown ends, in Update.
		m_bBlackWanted = false;
		m_uBlackHideCountdown = c_uBlackHideFrames;
		return;
	}
	m_bBlackWanted = true;
	m_uBlackHideCountdown = 0;
	if (m_fBlackFadeTime == 0.f)
		m_fBlackAlpha = 1.f;
	if (m_pBlack)
		m_pBlack->_SetVisible(true, m_fBlackFadeTime == 0.f);
	_SetMenusAllowed(false);
}

void oCK7BasicHud::Update(oSTime const& time)
{
	if (!m_bCreated)
		return;
	// While a hide waits, the screen stays as opaque as it was.
	bool const fading = !m_uBlackHideCountdown;
	float const step = m_fBlackFadeTime > 0.f ? time.m_fDelta / m_fBlackFadeTime : 1.f;
	if (m_bBlackWanted)
		m_fBlackAlpha = std::min(1.f, m_fBlackAlpha + step);
	else if (fading)
		m_fBlackAlpha = std::max(0.f, m_fBlackAlpha - step);
	if (m_uBlackHideCountdown && --m_uBlackHideCountdown == 0)
	{
		if (m_fBlackFadeTime == 0.f)
			m_fBlackAlpha = 0.f;
		if (m_pBlack)
			m_pBlack->_SetVisible(false, m_fBlackFadeTime == 0.f);
		_SetMenusAllowed(true);
	}
}

bool oCK7BasicHud::SetElementVisibleFromEvent(oCTStr<char> const& event)
{
	m_oCalls.Add("SetElementVisibleFromEvent");
	for (unsigned i = 0; i < m_asElementEvents.GetLength(); ++i)
		if (m_asElementEvents[i] == event)
			return true;
	return false;
}

void oCK7BasicHud::PlayFx(oCUIVfxWindow* window, bool restart)
{
	if (!window)
		return;
	if (restart)
		window->StopNow();
	window->_SetVisible(true, true);
	window->StartIfNeeded();
}

void oCK7BasicHud::StopFx(oCUIVfxWindow* window)
{
	if (!window)
		return;
	window->StopNow();
	window->_SetVisible(false, true);
}
