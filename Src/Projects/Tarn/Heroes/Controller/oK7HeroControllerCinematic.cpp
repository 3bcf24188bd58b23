// The hero controller's cinematic states: the cinematic-character mix-in's
// move-to and play-animation states on whichever machine drives the hero,
// and the way back to the standard state when a cinematic lets go.
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/Move/oEntityCpntGoToSteering.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

// Each cinematic state exists twice, once for the player machine and once for the partner machine,
// and both forward to one common handler that calls the mix-in's enter, update and leave steps.
// Launches, queries and component lookups choose the side by asking which machine has a current
// state, the player's first.
typedef oCK7EntityCpntHeroController oCHero;
typedef oCK7EntityCpntHeroControllerSettings S;

// --- the states -------------------------------------------------------------------------------

void oCHero::_PlayerStateCinematicMoveTo(oStateEvent::EType event, oSTime const& time) { _CommonStateCinematicMoveTo(event, time); }

void oCHero::_AIStateCinematicMoveTo(oStateEvent::EType event, oSTime const& time) { _CommonStateCinematicMoveTo(event, time); }

void oCHero::_PlayerStateCinematicPlayAnim(oStateEvent::EType event, oSTime const& time) { _CommonStateCinematicPlayAnim(event, time); }

void oCHero::_AIStateCinematicPlayAnim(oStateEvent::EType event, oSTime const& time) { _CommonStateCinematicPlayAnim(event, time); }

void oCHero::_CommonStateCinematicMoveTo(oStateEvent::EType event, oSTime const& time)
{
	switch (event)
	{
	case oStateEvent::Enter: _CinematicMoveToStateEnter(); break;
	case oStateEvent::Update: _CinematicMoveToStateUpdate(time); break;
	// The mix-in leaves first, then the interrupts are cleared, so none allowed during the
	// cinematic carries over into the next state.
	case oStateEvent::Exit:
		_CinematicMoveToStateLeave();
		_ClearInterrupts();
		break;
	}
}

void oCHero::_CommonStateCinematicPlayAnim(oStateEvent::EType event, oSTime const& time)
{
	switch (event)
	{
	case oStateEvent::Enter: _CinematicPlayAnimStateEnter(); break;
	case oStateEvent::Update: _CinematicPlayAnimStateUpdate(time); break;
	case oStateEvent::Exit:
		_CinematicPlayAnimStateLeave();
		_ClearInterrupts();
		break;
	}
}

// Knows only the four cinematic states; any other gives null, which the caller has to expect.
char const* oCHero::_CinematicStateName(oTState state)
{
	if (state == &oCHero::_PlayerStateCinematicMoveTo)
		return "_PlayerStateCinematicMoveTo";
	if (state == &oCHero::_PlayerStateCinematicPlayAnim)
		return "_PlayerStateCinematicPlayAnim";
	if (state == &oCHero::_AIStateCinematicMoveTo)
		return "_AIStateCinematicMoveTo";
	if (state == &oCHero::_AIStateCinematicPlayAnim)
		return "_AIStateCinematicPlayAnim";
	return nullptr;
}

// --- the mix-in's queries ---------------------------------------------------------------------

bool oCHero::CinematicMoveToIsCurrentlyInThisState() const
{
	// Both machines are asked, so the answer holds whichever one drives the hero.
	return oTPlayerMachine::IsCurrentState(&oCHero::_PlayerStateCinematicMoveTo) || oTPartnerMachine::IsCurrentState(&oCHero::_AIStateCinematicMoveTo);
}

bool oCHero::CinematicPlayAnimIsCurrentlyInThisState() const
{
	return oTPlayerMachine::IsCurrentState(&oCHero::_PlayerStateCinematicPlayAnim) ||
		   oTPartnerMachine::IsCurrentState(&oCHero::_AIStateCinematicPlayAnim);
}

float oCHero::_CinematicMoveToGetDefaultToTeleportTime() const { return HeroSettings().m_fCinematicMoveToTeleportTime; }

// Without a steering component the hero never counts as arrived.
bool oCHero::_CinematicMoveToIsAtDestination() { return m_pCinematicMoveToSteering && m_pCinematicMoveToSteering->_IsAtDestination(); }

oIEntityCpnt* oCHero::_CinematicMoveToGetStateComponent()
{
	// The partner's link is the fallback: it is used whenever the player machine has no state,
	// even if the partner machine has none either.
	return _StateCpnt(GetPlayerState() ? &S::m_oLinkToCinematicMoveToState : &S::m_oLinkToAICinematicMoveToState);
}

oIEntityCpnt* oCHero::_CinematicPlayAnimGetStateComponent()
{
	return _StateCpnt(GetPlayerState() ? &S::m_oLinkToCinematicPlayAnimState : &S::m_oLinkToAICinematicPlayAnimState);
}

// --- changes of state -------------------------------------------------------------------------

void oCHero::_LaunchCinematicState(oTState player, oTState partner, bool force)
{
	// A forced change leaves and enters again the state already current;
	// the enter step is the mix-in's, through the common state.
	oSTime const time = _SceneTimeRecord();
	// At most one machine changes state. When neither has a current state the launch does nothing,
	// and the caller is not told.
	if (GetPlayerState())
		oTPlayerMachine::ChangeState(player, time, force);
	else if (GetPartnerState())
		oTPartnerMachine::ChangeState(partner, time, force);
}

void oCHero::_CinematicMoveToLaunchState(bool force)
{
	_LaunchCinematicState(&oCHero::_PlayerStateCinematicMoveTo, &oCHero::_AIStateCinematicMoveTo, force);
}

void oCHero::_CinematicPlayAnimLaunchState(bool force)
{
	_LaunchCinematicState(&oCHero::_PlayerStateCinematicPlayAnim, &oCHero::_AIStateCinematicPlayAnim, force);
}

// Forcing makes an animation state that is already current exit and enter again, so the mix-in's
// enter step runs anew.
void oCHero::_CinematicCharacterChangeStateToPlayAnimStateForceRestart() { _CinematicPlayAnimLaunchState(true); }

// Gives control back after a cinematic: a player hero goes to the move state, a partner to
// following. Only the player branch looks at the hit points and revives.
void oCHero::_CinematicCharacterChangeStateToTheStandardState()
{
	oSTime const time = _SceneTimeRecord();
	if (GetPlayerState())
	{
		// A hero a cinematic took over while down or dead comes back alive.
		if (m_pHitPoint && m_pHitPoint->GetHitPoint() == 0.f)
		{
			// Revival comes before the change to the move state, so that state is entered by a
			// living hero.
			RevivePlayer(false);
			oCK7GameScene* scene = oK7GetScene(*this);
			// The HUD may not exist yet when a cinematic ends, so the revive timer is reset to
			// zero only once it is built.
			if (scene && scene->IsHudBuilt())
				scene->GrabHud().UpdateReviveTimer(m_bHasFirstPad, 0.f, 0);
		}
		oTPlayerMachine::ChangeState(&oCHero::_PlayerStateMove, time);
	}
	else if (GetPartnerState())
		oTPartnerMachine::ChangeState(&oCHero::_AIStateFollow, time);
}
