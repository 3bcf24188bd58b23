#pragma once
// Test support: an atom and a scene context that write every life-cycle call
// they receive into a shared trace, as "<name>.<hook>", so that a test can
// compare the order a scene drives them in with the documented one.
//
//     oCBasisTrace trace;
//     oCRecordingAtom atom("crate", trace);
//     oCRecordingSceneContext ctx("entities", trace);
//     scene.AddSceneContext(ctx);          // "entities.AddToScene"
//     atom.OnGameRegister();                // "crate.OnGameRegister"
//     EXPECT_EQ(trace.Take(), (oCBasisTrace::Lines{"entities.AddToScene", "crate.OnGameRegister"}));

#include <string>
#include <vector>

#include "Basis/oGameScene.h"
#include "Reflection/oRegisterMember.h"

class oCBasisTrace
{
public:
	typedef std::vector<std::string> Lines;

	void Add(std::string const& name, char const* hook) { m_asLines.push_back(name + "." + hook); }
	Lines const& Get() const { return m_asLines; }
	// The lines so far; the trace starts again empty.
	Lines Take()
	{
		Lines lines;
		lines.swap(m_asLines);
		return lines;
	}

private:
	Lines m_asLines;
};

class oCRecordingAtom : public oIGameLeaf
{
	oREFLECTED_VIRTUAL_CLASS(oCRecordingAtom, oIGameLeaf, 95101)
public:
	oCRecordingAtom() = default;
	oCRecordingAtom(std::string name, oCBasisTrace& trace, bool updatable = false) : m_sName(std::move(name)), m_pTrace(&trace), m_bUpdatable(updatable) {}

	void OnAtomAttachedToParent(oIGameAtom& parent) override
	{
		_Add("OnAtomAttachedToParent");
		oIGameLeaf::OnAtomAttachedToParent(parent);
	}
	void OnAtomDetachedFromParent(oIGameAtom& parent) override
	{
		_Add("OnAtomDetachedFromParent");
		oIGameLeaf::OnAtomDetachedFromParent(parent);
	}
	void OnGameRegister() override
	{
		_Add("OnGameRegister");
		oIGameLeaf::OnGameRegister();
	}
	void OnPostGameRegister() override { _Add("OnPostGameRegister"); }
	void OnGameUnregister() override
	{
		_Add("OnGameUnregister");
		oIGameLeaf::OnGameUnregister();
	}
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override { _Add("GameCheck"); }
	void GameStart() override
	{
		_Add("GameStart");
		oIGameLeaf::GameStart();
	}
	void GameStop() override
	{
		_Add("GameStop");
		oIGameLeaf::GameStop();
	}
	void GameReinit() override { _Add("GameReinit"); }
	void GameUpdate(oSTime const& time) override { _Add("GameUpdate"); }
	bool IsGameUpdatable() const override { return m_bUpdatable; }

	std::string m_sName;
	oCBasisTrace* m_pTrace = nullptr;
	bool m_bUpdatable = false;

private:
	void _Add(char const* hook) const
	{
		if (m_pTrace)
			m_pTrace->Add(m_sName, hook);
	}
};

inline void oCRecordingAtom::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCRecordingAtom)

class oCRecordingSceneContext : public oIGameSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCRecordingSceneContext, oIGameSceneContext, 95102)
public:
	oCRecordingSceneContext(std::string name, oCBasisTrace& trace) : m_sName(std::move(name)), m_pTrace(&trace) {}

	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override { m_pTrace->Add(m_sName, "GameCheck"); }
	void AddToScene(oIGameScene& scene) override
	{
		m_pTrace->Add(m_sName, "AddToScene");
		oIGameSceneContext::AddToScene(scene);
	}
	// Also notes whether the context is still linked and still sees its scene.
	void RemoveFromScene(oIGameScene& scene) override
	{
		m_pTrace->Add(m_sName, GetList() && GetScene() == &scene ? "RemoveFromScene(linked)" : "RemoveFromScene(unlinked)");
		oIGameSceneContext::RemoveFromScene(scene);
	}
	void PreGameStart() override { m_pTrace->Add(m_sName, "PreGameStart"); }
	void PostGameStart() override { m_pTrace->Add(m_sName, "PostGameStart"); }
	void PreGameStop() override { m_pTrace->Add(m_sName, "PreGameStop"); }
	void PostGameStop() override { m_pTrace->Add(m_sName, "PostGameStop"); }

	std::string m_sName;
	oCBasisTrace* m_pTrace;
};

inline void oCRecordingSceneContext::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCRecordingSceneContext)
