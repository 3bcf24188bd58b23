/*
 * Looks up the game, root and scene for the answer menus, dresses their background on enter and
 * carries their answer out. CallResult is the one gate to the result call: SetResult(true) reaches
 * it directly or by way of the pop and OnExit, and OnExit goes through it in any case, so
 * m_bResultDelivered decides which call counts.
 */
#include "Tarn/FrontEnd/Menus/oK7StateMenu.h"

#include "Engine/App/oGame.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Input/oInputModule.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Resource/oResourceRef.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/App/oK7RootSettingGo.h"
#include "Tarn/FrontEnd/Widgets/oK7MenuWidgets.h"
#include "Ui/oUIPicture.h"

oREGISTER_CLASS(oCK7StateMenu)
void oCK7StateMenu::StaticConstructor(oCMetaClass&) {}

oCUIWindow* oCK7StateMenu::_CreateScreen(oCResourceRef const& screen)
{
	SetCursorWish(oCTriBool(false));
	oCK7Game* game = _GetK7Game();
	oC2dWindowDescWindow* window = CreateWindowDesc(screen, game ? game->GetUiLayer(oSK7GameUiLayer::Menu) : nullptr);
	if (window == nullptr || window->GetRootDesc() == nullptr)
	{
		oReportError("Menus", "the screen %s:%s does not build: the menu runs on its keys alone", screen.m_sArchiveId.GetPtr(),
			screen.m_sPath.GetPtr());
		return nullptr;
	}
	window->FitToParent(true, 0);
	return window;
}

oCK7Game* oCK7StateMenu::_GetK7Game() const { return dynamic_cast<oCK7Game*>(GetGame()); }

oCK7RootGs* oCK7StateMenu::_FindRoot() const
{
	oIGame* game = GetGame();
	// The search is by oCK7RootGs's own meta class, which is what makes the static_cast valid; a
	// null result passes through.
	return game ? static_cast<oCK7RootGs*>(game->GetStateStack().FindTopMostOfKind(*oCTRegisterClass<oCK7RootGs>::MetaClass())) : nullptr;
}

oCK7GameScene* oCK7StateMenu::_GetScene() const
{
	oCK7RootGs* root = _FindRoot();
	return root ? &root->GrabK7Scene() : nullptr;
}

bool oCK7StateMenu::_Struck(unsigned key) const
{
	oCK7Game* game = _GetK7Game();
	if (game == nullptr)
		return false;
	oCInputKeyAction& action = game->GrabMenuKey(oCK7Game::EMenuKey(key));
	return action._GetAndEat(action.GetJustStroke());
}

void oCK7StateMenu::OnEnter(oSTime const& time)
{
	oIGameState::OnEnter(time);
	oK7DressMenuBackground(GetWindowDesc(), m_bUseInGameBackground ? _FindRoot() : nullptr, m_bUseInGameBackground, m_bFadeInBlackLayer);
	// Only the recorded result is cleared, not m_bResultDelivered: an instance answers once in its
	// life, even if entered again.
	m_bResult = false;
}

void oK7DressMenuBackground(oCUIWindow* window, oCK7RootGs* root, bool inGame, bool fadeInBlack)
{
	oCUIPicture* black = oK7FindWidget<oCUIPicture>(window, "BLACK");
	if (inGame)
	{
		oCUIPicture* background = oK7FindWidget<oCUIPicture>(window, "MAIN_BG");
		oCK7RootSettingGo* settings = root ? root->GetRootSettingsGo() : nullptr;
		// Tested together before anything changes, so BLACK is not hidden when there is no picture
		// to put behind it.
		if (black && background && settings)
		{
			background->SetTexture(settings->GetInGameBg().m_pResource);
			background->SetColor(oColors::White);
			black->HideRightNow();
		}
	}
	else if (black && fadeInBlack)
	{
		// Hidden first so that the show below has a fade to play even if BLACK was already
		// visible.
		black->HideRightNow();
		black->_SetVisible(true, false);
	}
}

void oCK7StateMenu::SetResult(bool result)
{
	// An answer already given stays the answer.
	if (m_bResultDelivered)
		return;
	m_bResult = result;
	if (!result)
		return;
	if (m_bCallResultImmediately)
		CallResult();
	else
		AskPopThisState();
}

void oCK7StateMenu::CallResult()
{
	bool const first = !m_bResultDelivered;
	// Set before the call, so a receiver that calls SetResult or CallResult again from inside it
	// gets no second answer.
	m_bResultDelivered = true;
	if (first && !m_oResultCall.IsEmpty())
		m_oResultCall(m_bResult);
}

void oCK7StateMenu::OnExit(oSTime const& time)
{
	CallResult();
	oIWindowDescGs::OnExit(time);
}
