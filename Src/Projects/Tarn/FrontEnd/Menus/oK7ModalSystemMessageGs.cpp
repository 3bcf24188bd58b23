/*
 * Dresses the engine's modal message when it opens: the base enters first, then the widgets are
 * looked up by identifier on its screen and adjusted. The backdrop comes last, read from the
 * settings of the root state found on the game's stack.
 */
#include "Tarn/FrontEnd/Menus/oK7ModalSystemMessageGs.h"

#include "Engine/App/oGame.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/App/oK7RootSettingGo.h"
#include "Ui/oUIPicture.h"

oREGISTER_CLASS(oCK7ModalSystemMessageGs)
void oCK7ModalSystemMessageGs::StaticConstructor(oCMetaClass&) {}

void oCK7ModalSystemMessageGs::OnEnter(oSTime const& time)
{
	SetCursorWish(oCTriBool(false));
	oCModalSystemMessageGs::OnEnter(time);
	oCUIWindow* screen = GetScreen();
	if (screen == nullptr)
		return;
	for (char const* id : {"BLACK_LAYER", "MESSAGE_BOX"})
		if (oCUIWindow* layer = screen->FindChildByIdentifierRec(oCTStr<char>(id)))
		{
			// Hidden at once first, so that the fading show on the next line starts from an unseen
			// layer.
			layer->HideRightNow();
			layer->_SetVisible(true, false);
		}
	m_oBottomInputs.SetUp(*screen);
	if (oCUIWindow* back = screen->FindChildByIdentifierRec(oCTStrLiteral<char>("BACK_INPUT")))
		back->_SetVisible(m_bShowBackPrompt, false);
	if (!m_bUseInGameBackground)
		return;
	oIGame* game = GetGame();
	// With no game or no root state on the stack, the screen's own picture stays.
	oCK7RootGs* root = game ? static_cast<oCK7RootGs*>(game->GetStateStack().FindTopMostOfKind(*oCTRegisterClass<oCK7RootGs>::MetaClass())) : nullptr;
	oCUIPicture* background = oK7FindWidget<oCUIPicture>(screen, "MAIN_BG");
	if (root && background && root->GetRootSettingsGo())
	{
		background->SetTexture(root->GetRootSettingsGo()->GetInGameBg().m_pResource);
		background->SetColor(oColors::White);
	}
}
