#pragma once
// Level objects of the game-object tests: a placed object that stores its
// transform, one of another class, a component that records its hooks, an
// immaterial object. Hooks append "<name>.<hook>" lines to the trace.

#include <string>
#include <vector>

#include "Engine/Objects/oGameObject.h"
#include "Engine/Objects/oImmaterialGo.h"

typedef std::vector<std::string> oTGoTestTrace;

// A placed object; after the game-object part it stores one int, so a
// misread of the part shows in it.
class oCEngineTestGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCEngineTestGo, oCGameObject, 95301)
public:
	bool Serialize(oISerializer& s) override;

	oCVec3 GetInitialPos() const override { return m_v3InitPos; }
	void SetInitialPos(oCVec3 const& pos) override { m_v3InitPos = pos; }
	oCQuaternion GetInitialRot() const override { return m_qInitRot; }
	void SetInitialRot(oCQuaternion const& rot) override { m_qInitRot = rot; }
	oCVec3 GetPos() const override { return m_v3Pos; }
	void SetPos(oCVec3 const& pos) override { m_v3Pos = pos; }
	oCQuaternion GetRot() const override { return m_qRot; }
	void SetRot(oCQuaternion const& rot) override { m_qRot = rot; }

	oCVec3 m_v3InitPos, m_v3Pos;
	oCQuaternion m_qInitRot = oCQuaternion::Identity, m_qRot = oCQuaternion::Identity;
	int m_iTail = 0;
};

class oCEngineTestOtherGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCEngineTestOtherGo, oCGameObject, 95302)
public:
};

class oCEngineTestImmaterialGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCEngineTestImmaterialGo, oIImmaterialGo, 95304)
public:
	bool Serialize(oISerializer& s) override;
	int m_iTail = 0;
};

// Records every hook it hears under its name.
class oCEngineTestComponent : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCEngineTestComponent, oCGoComponent, 95303)
public:
	oCEngineTestComponent() = default;
	oCEngineTestComponent(oTGoTestTrace* trace, bool updatable) : m_pTrace(trace), m_bUpdatable(updatable) {}
	~oCEngineTestComponent() override { _Log("destroyed"); }

	bool IsGameUpdatable() const override { return m_bUpdatable; }
	void OnGameRegister() override
	{
		oCGoComponent::OnGameRegister();
		_Log("register");
	}
	void OnPostGameRegister() override { _Log("post-register"); }
	void OnGameUnregister() override
	{
		_Log("unregister");
		oCGoComponent::OnGameUnregister();
	}
	void GameStart() override
	{
		oCGoComponent::GameStart();
		_Log("start");
	}
	void GameStop() override
	{
		_Log("stop");
		oCGoComponent::GameStop();
	}
	void GameReinit() override { _Log("reinit"); }
	void GameUpdate(oSTime const&) override { _Log("update"); }

	oTGoTestTrace* m_pTrace = nullptr;
	bool m_bUpdatable = false;

private:
	void _Log(char const* hook)
	{
		if (m_pTrace)
			m_pTrace->push_back(std::string(GetName().GetPtr(), GetName().GetLength()) + "." + hook);
	}
};

// An object with a member component and an allocated, owned one.
class oCEngineTestComposedGo : public oCEngineTestGo
{
	oREFLECTED_VIRTUAL_CLASS(oCEngineTestComposedGo, oCEngineTestGo, 95305)
public:
	oCEngineTestComposedGo();

	oCEngineTestComponent m_oMember;
	oCEngineTestComponent* m_pAllocated = nullptr;
};

// An object holding one pointer through the usual life: resolved at
// registration, looked at again at post-registration, unresolved at
// unregistration. Notices go to the trace as "<name> resolved <reason> <target>".
class oCEngineTestPointerGo : public oCEngineTestGo
{
	oREFLECTED_VIRTUAL_CLASS(oCEngineTestPointerGo, oCEngineTestGo, 95307)
public:
	oCEngineTestPointerGo() = default;

	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GoPtrResolved(oSGoPtrResolvingChangeReason::EType reason, oIGoPtr const& ptr) override;
	void GoPtrUnresolving(oSGoPtrResolvingChangeReason::EType reason, oIGoPtr const& ptr) override;

	oCTGoPtr<oCGameObject> m_pTarget{*this, static_cast<oCGameObject*>(nullptr), oSGoPtrContext::Level};
	oTGoTestTrace* m_pTrace = nullptr;
};
