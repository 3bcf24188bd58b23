#pragma once
// Level-object classes of the scene tests. Each writes what happens to it
// into the scene trace (Support/SceneRunner.h), named after the object:
//
//     register Crate          OnGameRegister (components and sub-atoms follow)
//     post Crate              OnPostGameRegister
//     start Crate / stop Crate / reinit Crate / update Crate / unregister Crate
//     resolved Crate -> Door reason 2 / unresolving Crate -> Door reason 2
//     class-step 40 Crate     the per-class step of oCSceneTestGo
//     message Crate           a messenger message sent to it
//
// oCSceneTestPrefabGo stands for the prefab object: it takes the prefab's
// class id, registered in this test executable only.

#include <string>

#include "Basis/oGameScene.h"
#include "Kernel/Containers/oNativeUnion.h"
#include "Engine/Calls/oGameCall.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Objects/oGoComponent.h"

class oCSceneTestCpt : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCSceneTestCpt, oCGoComponent, 0x7E571101)
public:
	oCSceneTestCpt() = default;
	explicit oCSceneTestCpt(bool updatable) : m_bUpdatable(updatable) {}
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void GameUpdate(oSTime const& time) override;
	bool IsGameUpdatable() const override { return m_bUpdatable; }

	bool m_bUpdatable = false;
};

class oCSceneTestSubAtom : public oIGameLeaf
{
	oREFLECTED_VIRTUAL_CLASS(oCSceneTestSubAtom, oIGameLeaf, 0x7E571102)
public:
	void OnGameRegister() override;
	void GameStart() override;
	std::string m_sName;
};

// Stored after the game object: updatable, the target pointer.
class oCSceneTestGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCSceneTestGo, oCGameObject, 0x7E571001)
public:
	static constexpr int c_iClassStepPriority = 40;

	oCSceneTestGo();
	~oCSceneTestGo() override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;
	void GameReinit() override;
	void GameUpdate(oSTime const& time) override;
	void GoPtrResolved(oSGoPtrResolvingChangeReason::EType reason, oIGoPtr const& ptr) override;
	void GoPtrUnresolving(oSGoPtrResolvingChangeReason::EType reason, oIGoPtr const& ptr) override;
	void ClassStep(oSTime const& time);
	// A messenger target: traces "message <name>".
	void OnMessage(oCNativeUnion const& argument);

	std::string Name() const { return std::string(GetGoName().GetPtr(), GetGoName().GetLength()); }

	oCTGoPtr<oCGameObject> m_pTarget;
	oCSceneTestCpt m_oMemberCpt{true};
	oCSceneTestCpt* m_pAllocatedCpt = nullptr;
	oCSceneTestSubAtom m_oSubAtom;
	// Test hooks: what GameUpdate does to another object of the scene.
	oCSceneTestGo* m_pStopOnUpdate = nullptr;
	oCSceneTestGo* m_pStartOnUpdate = nullptr;
};

class oCSceneTestPrefabGo : public oCSceneTestGo
{
	oREFLECTED_VIRTUAL_CLASS(oCSceneTestPrefabGo, oCSceneTestGo, 0x00001658)
};

// Not a game object: refused in a level's object list, kept as an extra.
class oCSceneTestSettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCSceneTestSettings, oISerializable, 0x7E571002)
public:
	bool Serialize(oISerializer& s) override;
	int m_iValue = 0;
};

// A scene context whose steps trace "step <priority> <name>".
class oCSceneTestContext : public oIGameSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCSceneTestContext, oIGameSceneContext, 0x7E571003)
public:
	oCSceneTestContext() = default;
	oCSceneTestContext(std::string const& name, int first, int second);
	~oCSceneTestContext() override;
	void AddToScene(oIGameScene& scene) override;
	void RemoveFromScene(oIGameScene& scene) override;
	void PreGameStart() override;
	void PostGameStart() override;
	void PreGameStop() override;
	void PostGameStop() override;

	std::string m_sName;
	oCCallScheduleStep m_oFirst{0, oCTStrLiteral<char>("Context step")};
	oCCallScheduleStep m_oSecond{0, oCTStrLiteral<char>("Context step")};

private:
	void _First(oSTime const& time);
	void _Second(oSTime const& time);
};

// A game call that traces "call <name> at <scene time>".
class oCSceneTestCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCSceneTestCall, oIGameCall, 0x7E571004)
public:
	void Call() override;
	std::string m_sName;
	// Fired from inside Call: more occurrences scheduled by the running call.
	class oCGameCallScheduleStep* m_pStep = nullptr;
	oIGameCall* m_pChain = nullptr;
	float m_fChainTime = 0.0f;
};
