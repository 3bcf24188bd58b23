#pragma once
// oCK7StateMenu: the base of the front end's simple selection screens
// (lobby, difficulty, costume). On enter it dresses the screen's background
// (the in-game picture of the root settings over "MAIN_BG", "BLACK" hidden;
// or "BLACK" faded in) and it hands one yes/no answer back to the state
// that pushed it, through the result call, exactly once:
//
//     oCK7LobbyMenuGs* lobby = oNew<oCK7LobbyMenuGs>();
//     lobby->m_oResultCall = oCK7StateMenu::oTResultCall(this, &oCMyMenu::_OnLobby);
//     lobby->m_bUseInGameBackground = false;
//     AskPushChildState(*lobby);
//
// The answer is delivered at SetResult(true) when m_bCallResultImmediately
// is set, else at exit with the last recorded result (false when nothing was
// recorded: a back press). Later SetResult calls never call again. A derived
// state builds its screen (_CreateScreen) before this OnEnter runs; a screen
// that does not build is reported and the state runs on its keys alone.
// Main thread only.

#include "Engine/App/oWindowDescHolder.h"
#include "Kernel/Runtime/oCall.h"

class oCK7Game;
class oCK7GameScene;
class oCK7RootGs;
class oCResourceRef;

// A menu screen's background: in play, the root settings' in-game picture
// over "MAIN_BG" with "BLACK" hidden at once (each needed); outside play,
// when fadeInBlack, "BLACK" hidden at once and faded in. Nothing without a
// window.
void oK7DressMenuBackground(oCUIWindow* window, oCK7RootGs* root, bool inGame, bool fadeInBlack);

class oCK7StateMenu : public oIWindowDescGs
{
	oREFLECTED_VIRTUAL_CLASS(oCK7StateMenu, oIWindowDescGs, 0x11874400)
	oREFLECTED_ABSTRACT
public:
	typedef oCTCall1<bool> oTResultCall;

	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;

	// true delivers at once (m_bCallResultImmediately) or asks this state,
	// and only this one, to pop; false only records.
	void SetResult(bool result);
	// Calls the result call with the result unless it was delivered already.
	void CallResult();
	bool GetResult() const { return m_bResult; }
	bool IsResultDelivered() const { return m_bResultDelivered; }

	// Set by the creator before the push.
	bool m_bCallResultImmediately = false;
	bool m_bUseInGameBackground = true;
	bool m_bFadeInBlackLayer = false;
	oTResultCall m_oResultCall;

protected:
	// The screen under the game's menu layer, fitted to it, the cursor
	// hidden; null (reported) when it does not build.
	oCUIWindow* _CreateScreen(oCResourceRef const& screen);
	oCK7Game* _GetK7Game() const;
	// The top-most root state of the stack, and its scene.
	oCK7RootGs* _FindRoot() const;
	oCK7GameScene* _GetScene() const;
	// The game's key action struck this frame, eaten; false without the game.
	bool _Struck(unsigned key) const;

private:
	bool m_bResult = false;
	bool m_bResultDelivered = false;
};
