#pragma once
// Blocks that act on level objects from a timeline.
//
// - oCCineControlerCineBloc drives another cinematic object's playhead from
//   its own time (stretched over its duration, looped, or as it stands) and
//   stops that cinematic when it exits.
// - oCGoNamedEventCineBloc sends a named event to an object when reached.
// - oCCineBlocGameCall fires its game calls when reached (from the host's
//   position); a skip fires them too unless m_bIgnoreOnSkip.
// - oCCineBlocDelegate calls a method without arguments once;
//   oCCineBlocDelegateDuration on entering and, when asked, every update.
//
// Pointers resolve in the host object's contexts (the cinematic's context).
// A method named by a level file that takes arguments is refused with an
// error; missing objects and methods make the blocks do nothing. Main
// thread only.

#include "Cinematic/oCineBloc.h"
#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Pointers/oGoDelegate.h"

class oCCinematicGo;

class oCCineControlerCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCCineControlerCineBloc, oIDurationCineBloc, 191944162)
public:
	oCCineControlerCineBloc();
	oCCineControlerCineBloc(oCCineControlerCineBloc const&) = delete;

	// The duration block part, the pointer, loop, stretch (every version).
	bool Serialize(oISerializer& s) override;
	// The pointer's target name.
	void BuildShortName(oCTString<char>& out) const override;
	void LoadData() override;
	void OnPostGameRegister() override;
	void UnloadData() override;
	void Update(oSTime const& time) override;
	void Exiting(oSTime const& time) override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const override;
	// The target's time for block time c; a target or block duration not
	// above 0 gives 0 rather than a playhead that is not a number.
	float ComputeTargetTime(float c, float targetDuration) const;

	oCTGoPtr<oCCinematicGo> m_pCineGo;
	bool m_bLoop = false;
	bool m_bStretch = false;
};

class oCGoNamedEventCineBloc : public oIInstantCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCGoNamedEventCineBloc, oICineBloc, 20621287)
public:
	oCGoNamedEventCineBloc();
	oCGoNamedEventCineBloc(oCGoNamedEventCineBloc const&) = delete;

	// The block part, the target, the event name.
	bool Serialize(oISerializer& s) override;
	void Entering(oSTime const& time) override;
	void UnloadData() override;

	oCTGoPtr<oCGameObject> m_pTarget;
	oCTString<char> m_sEventName;
};

class oCCineBlocGameCall : public oIInstantCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCCineBlocGameCall, oICineBloc, 119464606)
public:
	oCCineBlocGameCall();
	oCCineBlocGameCall(oCCineBlocGameCall const&) = delete;

	// The block part, the signal, ignore on skip (minor 1).
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override { oISerializable::BuildShortName(out); }
	bool IgnoreBlocOnSkip() const override { return m_bIgnoreOnSkip; }
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const override;
	void LoadData() override;
	void OnPostGameRegister() override;
	void UnloadData() override;
	void Entering(oSTime const& time) override;

	bool m_bIgnoreOnSkip = false;
	oCGameCallSignal m_oGameSignal{*this};
};

class oCCineBlocDelegate : public oIInstantCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCCineBlocDelegate, oICineBloc, 111025162)
public:
	oCCineBlocDelegate();
	oCCineBlocDelegate(oCCineBlocDelegate const&) = delete;
	~oCCineBlocDelegate() override;

	// The block part, the delegate, ignore on skip (1), call on skip only (2).
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override { m_oDelegate.BuildLabel(out); }
	bool IgnoreBlocOnSkip() const override { return m_bIgnoreOnSkip; }
	void OnSkip() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const override;
	void LoadData() override;
	void OnPostGameRegister() override;
	void UnloadData() override;
	void Entering(oSTime const& time) override;

	bool m_bIgnoreOnSkip = false;
	bool m_bCallOnSkipOnly = false;
	oCGoDelegate m_oDelegate;

private:
	bool m_bWarned = false;
};

class oCCineBlocDelegateDuration : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCCineBlocDelegateDuration, oIDurationCineBloc, 140785251)
public:
	oCCineBlocDelegateDuration();
	oCCineBlocDelegateDuration(oCCineBlocDelegateDuration const&) = delete;
	~oCCineBlocDelegateDuration() override;

	// The duration block part, the delegate, call on every update, ignore on
	// skip (minor 1).
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override { m_oDelegate.BuildLabel(out); }
	bool IgnoreBlocOnSkip() const override { return m_bIgnoreOnSkip; }
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const override;
	void LoadData() override;
	void OnPostGameRegister() override;
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Update(oSTime const& time) override;

	bool m_bIgnoreOnSkip = false;
	bool m_bCallOnEveryUpdate = false;
	oCGoDelegate m_oDelegate;

private:
	bool m_bWarned = false;
};
