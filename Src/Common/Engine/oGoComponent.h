#pragma once
// A named component of a game object. The object attaches it (as a data member
// or allocated and owned), hands it its game, scene and owner links when it
// registers and clears them when it unregisters; updatable components
// (IsGameUpdatable at registration) are updated by the object every frame.
// The component resolves game-object pointers as its object does.

#include "Basis/oGameAtom.h"
#include "Engine/oGoPtr.h"

class oIGame;
class oCGameScene;
class oCGameObject;
class oCImRenderer;
class oCDebugDrawInfo;

class oCGoComponent : public oIGameAtom, public oIGoPtrOwner
{
	oREFLECTED_VIRTUAL_CLASS(oCGoComponent, oIGameAtom, 3845428) public : oCGoComponent() = default;
	oCGoComponent(oCGoComponent const&) = delete;
	oCGoComponent& operator=(oCGoComponent const&) = delete;
	~oCGoComponent() override = default;

	// The component's own part (nothing is stored beyond the atom's).
	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override {}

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

private:
	oIGame* m_pGame = nullptr;
	oCGameScene* m_pScene = nullptr;
	oCGameObject* m_pOwnerGo = nullptr;
	oCTString<char> m_sName;
};
