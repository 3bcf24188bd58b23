#pragma once
// Game atoms: every element that lives in a running scene (game objects, their
// components, game calls, tests, probes) is an oIGameAtom driven through one
// fixed set of life-cycle hooks. The order in which the scene calls them:
//
//     1. a level joins the scene: OnGameRegister on its objects, prefab
//        objects first, then the others, in level order;
//     2. once a whole batch of levels is in: OnPostGameRegister on every
//        registered object;
//     3. a running scene starts the new objects at once (GameStart) and puts
//        the updatable ones (IsGameUpdatable) on its update list;
//     4. scene start: PreGameStart on the contexts, GameReinit then GameStart
//        on every object, PostGameStart on the contexts;
//     5. every frame: GameUpdate on the update list;
//     6. scene stop: PreGameStop on the contexts, GameStop, delayed calls
//        dropped, GameReinit, PostGameStop on the contexts;
//     7. a level leaves: GameStop when running, then OnGameUnregister.
//
// What an atom resolves, subscribes or registers in OnGameRegister it releases
// in OnGameUnregister. Registered and started are independent flags, but an
// atom is only started while registered.

#include "Kernel/Containers/oList.h"
#include "Threading/oScheduler.h"
#include "Kernel/Runtime/oSignal.h"
#include "Math/Vectors/oAxisFreedom.h"
#include "Math/Vectors/oQuaternion.h"
#include "Math/Vectors/oVec.h"
#include "Serialization/oSynchronizable.h"

class oCGameReport;

// The kind of a validation pass.
struct oSGameCheck
{
	enum EType
	{
		PreStart = 0,
		PostStart = 1,
		SaveGame = 2,
		Count = 3,
	};
	// "Pre-start", "Post-start", "Save game"; empty out of range.
	static oCTStr<char> GetLabel(EType type);
};

template <class C>
struct oSTStringFormat<oSGameCheck::EType, C>
{
	static void Format(oSGameCheck::EType type, oCTString<C>& out, oITypeFormatParam&) { out += oSGameCheck::GetLabel(type); }
};

class oIGameAtom : public oISynchronizable
{
	oREFLECTED_VIRTUAL_CLASS(oIGameAtom, oISynchronizable, 45428)
	oREFLECTED_ABSTRACT
public:
	oIGameAtom() = default;
	oIGameAtom(oIGameAtom const&) = delete;
	oIGameAtom& operator=(oIGameAtom const&) = delete;
	~oIGameAtom() override = default;

	// Data of minor version 0 holds no synchronisation part; data written
	// when the atom derived from oISerializable directly reads through the
	// synchronizable class as an intermediate of version 1.0.
	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;

	virtual oIGameAtom* GetAtomParent() const { return nullptr; }
	virtual void OnAtomAttachedToParent(oIGameAtom& parent) {}
	virtual void OnAtomDetachedFromParent(oIGameAtom& parent) {}
	virtual void OnGameRegister();
	virtual void OnPostGameRegister() {}
	virtual void OnGameUnregister();
	virtual void GameCheck(oSGameCheck::EType type, oCGameReport& report) const {}
	virtual void GameStart();
	virtual void GameStop();
	// Back to the initial state after a stop.
	virtual void GameReinit() {}
	virtual void GameUpdate(oSTime const& time) {}
	// Whether the scene calls GameUpdate every frame.
	virtual bool IsGameUpdatable() const { return false; }

	bool IsGameRegistered() const { return m_bRegistered; }
	bool IsGameStarted() const { return m_bStarted; }
	// Where the two flags lie (the scene asks for their line ahead).
	void const* _GetLifeCycleFlags() const { return &m_bRegistered; }

private:
	// First, right after the synchronisation fields that the life-cycle
	// passes read too: one cache line holds both for most objects.
	bool m_bRegistered = false;
	bool m_bStarted = false;

public:
	// The link by which a composite atom lists this atom among its sub-atoms;
	// the end marker (all bits set) while in no list.
	oIGameAtom* m_pNextSubAtom = oListEnd<oIGameAtom>();
	bool IsInSubAtomList() const { return m_pNextSubAtom != oListEnd<oIGameAtom>(); }
};

// An atom with a parent (not owned).
class oIGameLeaf : public oIGameAtom
{
	oREFLECTED_VIRTUAL_CLASS(oIGameLeaf, oIGameAtom, 45438)
	oREFLECTED_ABSTRACT
public:
	oIGameLeaf() = default;
	explicit oIGameLeaf(oIGameAtom* parent) : m_pParent(parent) {}

	oIGameAtom* GetAtomParent() const override { return m_pParent; }
	void OnAtomAttachedToParent(oIGameAtom& parent) override { m_pParent = &parent; }
	// Clears the parent whatever atom is given.
	void OnAtomDetachedFromParent(oIGameAtom& parent) override { m_pParent = nullptr; }

private:
	oIGameAtom* m_pParent = nullptr;
};

// Mix-in of atoms with an initial and a current transform. The signals carry
// a change mask.
class oIGameTransformable
{
public:
	static constexpr unsigned c_uPosX = 0x01, c_uPosY = 0x02, c_uPosZ = 0x04;
	static constexpr unsigned c_uPos = 0x07; // the whole position
	static constexpr unsigned c_uRot = 0x38; // the whole rotation
	static constexpr unsigned c_uAll = 0x3F;

	oIGameTransformable() = default;
	oIGameTransformable(oIGameTransformable const&) = delete;
	oIGameTransformable& operator=(oIGameTransformable const&) = delete;
	virtual ~oIGameTransformable();

	virtual oCAxisFreedom GetPosFreedom() const { return oCAxisFreedom::All; }
	virtual oCAxisFreedom GetRotFreedom() const { return oCAxisFreedom::All; }
	virtual void SetInitialPos(oCVec3 const& pos) {}
	virtual oCVec3 GetInitialPos() const { return oCVec3::Null; }
	virtual void SetInitialRot(oCQuaternion const& rot) {}
	virtual oCQuaternion GetInitialRot() const { return oCQuaternion::Identity; }
	virtual void OnInitialTransformChanged(unsigned mask) const { m_oInitialTransformChanged.Call(mask); }
	virtual void SetPos(oCVec3 const& pos) {}
	virtual oCVec3 GetPos() const { return GetInitialPos(); }
	virtual void SetRot(oCQuaternion const& rot) {}
	virtual oCQuaternion GetRot() const { return GetInitialRot(); }
	virtual void OnCurrentTransformChanged(unsigned mask) const { m_oCurrentTransformChanged.Call(mask); }

	void SetInitialPosition(oCVec3 const& pos);
	void SetInitialRotation(oCQuaternion const& rot);

	oCTCallSignal1<unsigned int> m_oInitialTransformChanged;
	oCTCallSignal1<unsigned int> m_oCurrentTransformChanged;
};
