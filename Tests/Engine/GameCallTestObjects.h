#pragma once
// Level objects and calls of the game-call tests. They write into the scene
// trace (Support/SceneRunner.h):
//
//     call A at 0.5 from Trigger    oCCallTestCall ran (scene time, source)
//     register call A / post call A / unregister call A
//     moved Box 7                   a mover's current transform changed (mask)

#include <string>

#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Objects/oGameObject.h"

// A trigger: one game signal, stored after the game-object part, registered
// with the object.
class oCCallTestTriggerGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCCallTestTriggerGo, oCGameObject, 0x7E571301)
public:
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void Fire() { m_oSignal.Call(oCGameCallSignalInfo(*this)); }

	oCGameCallSignal m_oSignal{*this};
};

// A placed object that keeps its transforms and traces current changes.
class oCCallTestMoverGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCCallTestMoverGo, oCGameObject, 0x7E571302)
public:
	bool Serialize(oISerializer& s) override;
	oCVec3 GetPos() const override { return m_v3Pos; }
	void SetPos(oCVec3 const& pos) override { m_v3Pos = pos; }
	oCQuaternion GetRot() const override { return m_qRot; }
	void SetRot(oCQuaternion const& rot) override { m_qRot = rot; }
	void OnCurrentTransformChanged(unsigned mask) const override;

	oCVec3 m_v3Pos;
	oCQuaternion m_qRot = oCQuaternion::Identity;
};

// A traced call with a stored name; one marked to fail cannot be saved, so
// it cannot be cloned either.
class oCCallTestCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCCallTestCall, oIGameCall, 0x7E571303)
public:
	bool Serialize(oISerializer& s) override;
	void Call() override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;

	std::string m_sName;
	bool m_bFailSave = false;
};

// A serializable call that is not a game call: a game signal refuses it.
class oCCallTestPlainCall : public oISerializableCall0
{
	oREFLECTED_VIRTUAL_CLASS(oCCallTestPlainCall, oISerializableCall0, 0x7E571304)
public:
	void Call() override {}
};

// Holds a signal as a root object of a file (owner: nobody).
class oCCallTestSignalHolder : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCCallTestSignalHolder, oISerializable, 0x7E571305)
public:
	bool Serialize(oISerializer& s) override;

	oCGoPtrOwnerRelay m_oOwner;
	oCGameCallSignal m_oSignal{m_oOwner};
};

// Makes a traced call named name with a delay.
oCCallTestCall& oAddTestCall(oCGameCallSignal& signal, char const* name, float delay, bool enabled = true);
