#pragma once
// Game calls and what fired them.
//
// A game call is an action a level designer hangs on a signal of a level
// object (teleport, play a sound, load a level). Firing the signal never runs
// a call at once: each enabled call is handed to the scene's delayed-call
// step with the time it is due, and the step runs it with the record of what
// fired it:
//
//     class oCOpenDoorCall : public oIGameCall
//     {
//         void Call() override { Door()->Open(GetSignalInfo()->m_pSource); }
//     };
//
// Calls are created by class id and filled by reading; they are never copied.
// A call's game-object pointers resolve through the object that holds its
// signal (the call's owner face forwards to it); a call outside any game
// signal resolves nothing.

#include "Basis/oGameAtom.h"
#include "Engine/Pointers/oGoPtr.h"
#include "Kernel/Containers/oList.h"
#include "Math/Vectors/oVec.h"
#include "Serialization/oSerializableCall.h"

class oIGame;
class oCGameScene;
class oCGameObject;
class oCGameCallSignal;
class oCGameReport;
class oIGameAtom;

// What fired a signal: the game, the scene, the source object and where.
struct oCGameCallSignalInfo
{
	oCGameCallSignalInfo() = default;
	oCGameCallSignalInfo(oIGame* game, oCGameScene* scene, oCGameObject* source, oCVec3 const& position)
		: m_pGame(game), m_pScene(scene), m_pSource(source), m_vPosition(position)
	{
	}
	// The object's game and scene, the object, and its current position.
	explicit oCGameCallSignalInfo(oCGameObject& source);
	// The same at the given position.
	oCGameCallSignalInfo(oCGameObject& source, oCVec3 const& position);
	oCVec3 const& GetPosition() const { return m_vPosition; }

	oIGame* m_pGame = nullptr;
	oCGameScene* m_pScene = nullptr;
	oCGameObject* m_pSource = nullptr;
	oCVec3 m_vPosition = oCVec3::Null;
};

class oIGameCall : public oISerializableCall0, public oIGoPtrOwnerRelay, public oCTNodeListNode<oIGameCall>
{
	oREFLECTED_VIRTUAL_CLASS(oIGameCall, oISerializableCall0, 8235)
	oREFLECTED_ABSTRACT
public:
	static constexpr unsigned c_uDelayAttributeId = 5235;

	oIGameCall() = default;
	oIGameCall(oIGameCall const&) = delete;
	oIGameCall& operator=(oIGameCall const&) = delete;
	// A call destroyed while still in a game signal leaves it first, so no
	// pending occurrence of it runs afterwards.
	~oIGameCall() override;

	// The enable flag, then (from 1.1) the delay.
	bool Serialize(oISerializer& s) override;

	// A game signal (class id 8210) takes the call at the end of its list of
	// game calls; other signals only hold it.
	void AddedToSignal(oCSerializableCallSignal0 const& signal) override;
	void RemovingFromSignal(oCSerializableCallSignal0 const& signal) override;
	// The game signal the call is in, or null.
	oCGameCallSignal* GetSignal() const { return m_pSignal; }
	// The signal took it out of its list.
	void _ForgetSignal() { m_pSignal = nullptr; }
	// Reports on the atom given (the signal's owner when null).
	virtual void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const {}

	// --- owner face: look-ups go to the owner of the call's signal (none
	// without a game signal).
	oIGoPtrOwner* GetActualOwner() const override;

	virtual void OnGameRegister() {}
	virtual void OnGameUnregister() {}
	virtual void OnPostGameRegister() {}
	void _GameRegister() { OnGameRegister(); }
	void _GameUnregister() { OnGameUnregister(); }
	void _PostGameRegister() { OnPostGameRegister(); }

	// Exposes info while Call() runs (GetSignalInfo, and the signal's
	// GetRunningInfo), then forgets it.
	void _Call(oCGameCallSignalInfo const& info);
	// Null outside _Call.
	oCGameCallSignalInfo const* GetSignalInfo() const { return m_pRunningInfo; }

	// Seconds after the firing; never below 0.
	float m_fDelay = 0.0f;

private:
	oCGameCallSignalInfo const* m_pRunningInfo = nullptr;
	oCGameCallSignal* m_pSignal = nullptr;
};
