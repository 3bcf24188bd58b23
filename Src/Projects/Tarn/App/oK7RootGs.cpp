#include "Tarn/App/oK7RootGs.h"

#include "Engine/App/oGame.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"

oREGISTER_CLASS(oCK7RootGs)
void oCK7RootGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn root state")); }

void oCK7RootGs::OnEnter(oSTime const& time)
{
	oIGameState::OnEnter(time);
	if (oIGame* game = GetGame())
	{
		m_oScene._SetGame(*game);
		m_oScene.GameStart();
		m_oScene.GrabHud().SetRootVisible(false, true);
	}
}

void oCK7RootGs::PreUpdate(oSTime const& time)
{
	if (m_oScene.GetGame())
		m_oScene._GameUpdate(time, oSUpdateOptions());
}

void oCK7RootGs::OnExit(oSTime const& time)
{
	if (m_oScene.GetGame())
	{
		m_oScene.GameStop();
		m_oScene.GrabStreamer().RemoveAllMasterLevels();
		m_oScene._ClearGame();
	}
	oIGameState::OnExit(time);
}
