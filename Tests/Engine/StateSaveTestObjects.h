#pragma once
// Level objects of the state-save tests and the world they live in.
//
// oCStateTestGo keeps one int as its run-time state. Its kind says which
// record class it saves: its own (oCStateTestGoState), another one, or none.
// It counts the records it was given, so that a record never applied shows,
// and may run a hook as it saves or loads (an object that changes the scene).
//
// oCStateTestWorld is a scene with two streamed levels, "Town" and "Keep",
// read from the fixture files, the same every time one is built:
//
//   Town: multi store "Bridge" with apply object "BridgeApply" (targets
//         Plank1, Plank2: state 0 gives 100/200, state 1 gives 101/201);
//         mono store "TownStore" listing Town:Crate (1), Town:Barrel (2),
//         Town:Lamp (keeps no state); Plank1, Plank2.
//   Keep: multi store "Gate"; mono store "KeepStore" restricted to "Keep",
//         listing Keep:Chest (3), Keep:Torch (4).

#include <functional>
#include <string>

#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Saves/oStateSave.h"
#include "Kernel/Containers/oAlloc.h"

class oCStreamedGameLevel;
class oCMonoStateStoreGo;
class oCMultiStateStoreGo;
class oCMultiStateApplyGo;

// A new object of class T with that name, added to (and owned by) the level.
template <class T>
T& oTestAddGo(oCGameLevel& level, char const* name)
{
	T* object = oNew<T>();
	object->SetGoName(oCTStr<char>(name));
	level.AddGameObject(*object);
	return *object;
}

class oCStateTestGoState : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCStateTestGoState, oIGoState, 0x7E572002)
public:
	bool Serialize(oISerializer& s) override;
	int m_iValue = 0;
};

class oCStateTestOtherState : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCStateTestOtherState, oIGoState, 0x7E572003)
public:
	bool Serialize(oISerializer& s) override;
	int m_iValue = 0;
};

// Not a record: refused wherever a record is read.
class oCStateTestNotAState : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCStateTestNotAState, oISerializable, 0x7E572004)
};

class oCStateTestGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCStateTestGo, oCGameObject, 0x7E572001)
public:
	enum EKind
	{
		OwnState = 0,
		NoState = 1,
		OtherState = 2,
	};

	// The object part, the value, the kind.
	bool Serialize(oISerializer& s) override;
	oIMetaType const* GetGoStateType() const override;
	void SaveGoState(oIGoState& state) const override;
	void LoadGoState(oIGoState const& state) override;

	int m_iValue = 0;
	int m_iKind = OwnState;
	mutable unsigned m_uSaves = 0;
	unsigned m_uLoads = 0;
	std::function<void()> m_fOnSave;
	std::function<void()> m_fOnLoad;
};

class oCStateTestWorld
{
public:
	// From the fixture files; false (and a test failure) when one does not load.
	oCStateTestWorld();
	~oCStateTestWorld();
	oCStateTestWorld(oCStateTestWorld const&) = delete;
	oCStateTestWorld& operator=(oCStateTestWorld const&) = delete;

	// Builds the two levels in code (what the fixture files hold), captures
	// the apply object's states as an editor would, and writes the files.
	static void WriteFixtures(std::string const& townPath, std::string const& keepPath);

	bool IsLoaded() const { return m_bLoaded; }
	oCGameScene& Scene() { return m_oScene; }
	oCStateTestGo& Go(char const* name) const;
	oCMultiStateStoreGo& Multi(char const* name) const;
	oCMonoStateStoreGo& Mono(char const* name) const;
	oCMultiStateApplyGo& Apply(char const* name) const;
	// "Crate=1 Barrel=2 ..." for the named objects.
	std::string Values(std::initializer_list<char const*> names) const;

private:
	oCGameObject* _Find(char const* name) const;

	oCGameScene m_oScene;
	oCStreamedGameLevel* m_pTown = nullptr;
	oCStreamedGameLevel* m_pKeep = nullptr;
	bool m_bLoaded = false;
};
