#pragma once
// oCGameCallSignal: the list of game calls a level object fires on one of its
// events (a zone entered, a timer ended). Firing never runs a call at once:
// every enabled call is handed to the scene's delayed-call step, due at the
// scene clock plus its own delay, with the record of what fired it.
//
//     class oCTriggerGo : public oCGameObject
//     {
//         oCGameCallSignal m_oOnEnter{*this};   // the calls resolve through us
//         void OnGameRegister() override { oCGameObject::OnGameRegister(); m_oOnEnter.OnGameRegister(*GetScene()); }
//         void OnPostGameRegister() override { ...; m_oOnEnter.OnPostGameRegister(); }
//         void OnGameUnregister() override { m_oOnEnter.OnGameUnregister(); ...; }
//         void Enter() { m_oOnEnter.Call(oCGameCallSignalInfo(*this)); }
//     };
//
// Orders: one firing hands the calls over newest first and the step runs the
// newest first among equal due times, so calls of equal delay run in their
// order of addition; a smaller delay runs before a larger one.
//
// Life: registering gives the signal its scene and registers every call;
// unregistering cancels every pending occurrence of its calls and forgets the
// scene. A firing without a scene (not registered) is dropped. A call leaving
// a registered signal, or destroyed, has its pending occurrences cancelled
// first, so nothing runs a call that is gone.
//
// The signal is always a member of its owner: its metaclass neither creates
// nor copies. Assignment clones each call. Main thread only.

#include "Engine/Calls/oGameCall.h"

class oIGameAtom;

class oCGameCallSignal : public oCSerializableCallSignal0
{
	oREFLECTED_VIRTUAL_CLASS(oCGameCallSignal, oCSerializableCallSignal0, 8210)
public:
	// The format minor from which the signal stores its two extra values.
	static constexpr unsigned c_uExtraValuesMinFormatMinor = 8;

	// owner: the object holding the signal, through which the calls resolve.
	explicit oCGameCallSignal(oIGoPtrOwner& owner);
	oCGameCallSignal(oCGameCallSignal const&) = delete;
	// Empties this signal, then adds a clone of each call of other, in order;
	// a call that does not clone is left out.
	oCGameCallSignal& operator=(oCGameCallSignal const& other);
	// Destroys the calls; lets go of those an aborted read destroys itself.
	~oCGameCallSignal() override;

	// The calls, then (format minor 8 and later) two values kept for the
	// format only. A read replaces the calls; a stored call that is not a
	// game call fails the read (error, no call kept).
	bool Serialize(oISerializer& s, char const* name) override;
	// Base hooks: a call joining a registered signal is registered at once,
	// one leaving it is cancelled and unregistered first.
	void AddedCall(oISerializableCall0& call, bool flag) override;
	void RemovingCall(oISerializableCall0& call) override;

	// Schedules every enabled game call, newest first, at scene time + its
	// delay. Dropped (nothing scheduled) while not registered.
	void Call(oCGameCallSignalInfo const& info);

	// --- life cycle (from the owner's own hooks) ----------------------------------
	void OnGameRegister(oCGameScene& scene);
	void OnPostGameRegister();
	void OnGameUnregister();
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const;

	// The largest delay among the enabled game calls; 0 without any.
	float GetMaxCallDelay() const;
	// The owner as a game atom (so calls can report on it), or null.
	oIGameAtom const* TryGetGoPtrOwnerAsGameAtom() const;
	// "empty", "1 call", "<n> calls".
	void BuildShortName(oCTString<char>& out) const;

	oIGoPtrOwner* GetOwner() const { return m_pOwner; }
	oCGameScene* GetScene() const { return m_pScene; }
	bool IsRegistered() const { return m_bRegistered; }
	// The game calls in order of addition.
	oCTNodeList<oIGameCall> const& GetGameCalls() const { return m_oGameCalls; }
	// While a call of the signal runs: what fired it; null otherwise.
	oCGameCallSignalInfo const* GetRunningInfo() const { return m_pRunningInfo; }

	// --- for oIGameCall --------------------------------------------------------------
	void _LinkCall(oIGameCall& call) { m_oGameCalls.InsertLast(&call); }
	void _UnlinkCall(oIGameCall& call);
	void _SetRunningInfo(oCGameCallSignalInfo const* info) { m_pRunningInfo = info; }

private:
	void _CancelOccurrences(oIGameCall& call);

	oIGoPtrOwner* m_pOwner;
	oCGameScene* m_pScene = nullptr;
	oCTNodeList<oIGameCall> m_oGameCalls;
	bool m_bRegistered = false;
	oCGameCallSignalInfo const* m_pRunningInfo = nullptr;
};
