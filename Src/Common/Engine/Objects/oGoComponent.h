#pragma once
// A named component of a game object. The object attaches it (as a data member
// or allocated and owned), hands it its game, scene and owner links when it
// registers and clears them when it unregisters; updatable components
// (IsGameUpdatable at registration) are updated by the object every frame.
// The component resolves game-object pointers as its object does.
//
// A transformed component follows its object's transform: while it is
// registered and following, every change of the object's initial or current
// transform calls GoTransformChanged with the change mask (7 position,
// 56 rotation) and whether the initial transform changed.
//
//     class oCMarkGoCpt : public oITransformedGoCpt
//     {
//         void GoTransformChanged(unsigned mask, bool initial) override
//         { if (!initial) m_v3Pos = GetOwnerGo()->GetPos(); }
//     };
//     mark.SetFollowGoTransform(true);   // subscribes now if registered

#include "Basis/oGameAtom.h"
#include "Engine/Pointers/oGoPtr.h"
#include "Kernel/Runtime/oCall.h"

class oIGame;
class oCGameScene;
class oCGameObject;
class oCImRenderer;
class oCDebugDrawInfo;

class oCGoComponent : public oIGameAtom, public oIGoPtrOwner
{
	oREFLECTED_VIRTUAL_CLASS(oCGoComponent, oIGameAtom, 3845428)
public:
	oCGoComponent() = default;
	oCGoComponent(oCGoComponent const&) = delete;
	oCGoComponent& operator=(oCGoComponent const&) = delete;
	~oCGoComponent() override = default;

	// The component's own part: nothing beyond the atom's. Data of minor 1
	// and 2 carries a retired settings reference, read and dropped.
	bool Serialize(oISerializer& s) override;
	// Also reads data saved while the class derived from oISerializable.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	// The name, or the class label when it has none.
	void BuildShortName(oCTString<char>& out) const override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override {}
	bool IsGameUpdatable() const override { return false; }

	// Owner face: forwarded to the owning object; empty without one.
	oCGameObjectBuffer const& GetSelectableGoList(oCTStr<char> const& context) const override;
	oCGameObject* ResolveGo(oCTStr<char> const& name, oCTStr<char> const& context) const override;
	void GetAvaliableContexts(oIGoPtrOwnerContextLister& lister) const override;
	virtual void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const {}
	virtual void OffsetEnginePos(oCVec3 const& offset) {}

	oCTString<char> const& GetName() const { return m_sName; }
	void SetName(oCTStr<char> const& name) { m_sName = name; }
	oIGame* GetGame() const { return m_pGame; }
	oCGameScene* GetScene() const { return m_pScene; }
	oCGameObject* GetOwnerGo() const { return m_pOwnerGo; }

	// Editor: copying keeps nothing; pasting registers the owning object
	// again and tells its level.
	void Ui_CopyToClipboard() const {}
	void Ui_PasteFromClipboard();

	// Set by the owning object only.
	void _SetLinks(oIGame* game, oCGameScene* scene, oCGameObject* owner)
	{
		m_pGame = game;
		m_pScene = scene;
		m_pOwnerGo = owner;
	}
	void _SetOwnerGo(oCGameObject* owner) { m_pOwnerGo = owner; }

	// The link of the owner's updatable list; the end marker while in none.
	oCGoComponent* m_pNextUpdatable = oListEnd<oCGoComponent>();

protected:
	// Adds or removes both callbacks on the owning object's transform signals;
	// nothing without an owner.
	void _RegisterGoTransformChangedCallbacks(
		oCTCall1<unsigned int> const& initialChanged, oCTCall1<unsigned int> const& currentChanged, bool add);

private:
	oIGame* m_pGame = nullptr;
	oCGameScene* m_pScene = nullptr;
	oCGameObject* m_pOwnerGo = nullptr;
	oCTString<char> m_sName;
};

// A component that follows its object's transform (see above). Following is
// off at construction; switching it on while unregistered subscribes at the
// next registration.
class oITransformedGoCpt : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oITransformedGoCpt, oCGoComponent, 194963452)
public:
	oITransformedGoCpt() = default;
	~oITransformedGoCpt() override = default;

	// The component's part, then the follow flag (from minor 1).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;

	virtual void GoTransformChanged(unsigned int mask, bool initial) {}

	void SetFollowGoTransform(bool follow);
	bool GetFollowGoTransform() const { return m_bFollowGoTransform; }

private:
	friend class oCGameObject; // keeps the follower links
	void _Subscribe(bool add);

	bool m_bFollowGoTransform = false;
	bool m_bSubscribed = false; // following the owner it registered with
	// The object whose follower list holds this component, null while on
	// none (the owner may have changed since).
	oCGameObject* m_pFollowedGo = nullptr;
};
