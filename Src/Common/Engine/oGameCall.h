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

#include "Math/oVec.h"
#include "Serialization/oSerializableCall.h"

class oIGame;
class oCGameScene;
class oCGameObject;

// What fired a signal: the game, the scene, the source object and where.
struct oCGameCallSignalInfo
{
	oCGameCallSignalInfo() = default;
	oCGameCallSignalInfo(oIGame* game, oCGameScene* scene, oCGameObject* source, oCVec3 const& position)
		: m_pGame(game), m_pScene(scene), m_pSource(source), m_vPosition(position)
	{
	}
	oCVec3 const& GetPosition() const { return m_vPosition; }

	oIGame* m_pGame = nullptr;
	oCGameScene* m_pScene = nullptr;
	oCGameObject* m_pSource = nullptr;
	oCVec3 m_vPosition = oCVec3::Null;
};

class oIGameCall : public oISerializableCall0
{
	oREFLECTED_VIRTUAL_CLASS(oIGameCall, oISerializableCall0, 8235)
		oREFLECTED_ABSTRACT
		public : static constexpr unsigned c_uDelayAttributeId = 5235;

	oIGameCall() = default;
	oIGameCall(oIGameCall const&) = delete;
	oIGameCall& operator=(oIGameCall const&) = delete;
	~oIGameCall() override = default;

	// The enable flag, then (from 1.1) the delay.
	bool Serialize(oISerializer& s) override;

	virtual void OnGameRegister() {}
	virtual void OnGameUnregister() {}
	virtual void OnPostGameRegister() {}
	void _GameRegister() { OnGameRegister(); }
	void _GameUnregister() { OnGameUnregister(); }
	void _PostGameRegister() { OnPostGameRegister(); }

	// Exposes info while Call() runs (GetSignalInfo), then forgets it.
	void _Call(oCGameCallSignalInfo const& info);
	// Null outside _Call.
	oCGameCallSignalInfo const* GetSignalInfo() const { return m_pRunningInfo; }

	// Seconds after the firing; never below 0.
	float m_fDelay = 0.0f;

private:
	oCGameCallSignalInfo const* m_pRunningInfo = nullptr;
};
