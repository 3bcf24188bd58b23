#pragma once
// Off-mesh links placed in a level: the component that keeps one link
// between its object (start and end offsets) or an end object, in the mesh
// of a named mesh object, and the level object "Basic detour offMesh Link"
// that carries it with script calls to open and close it.
//
//     link.Sc_Close();   // paths that need it fail or go round; no tile rebuilt
//     link.Sc_Open();
//
// The link goes into its mesh once every object of the level is registered
// (so a still owner's link works), and again, moved, on every transform
// change while following its owner. Main thread only.
//
// Stored forms (fields by position): "Detour offMesh link component" 1.3:
// the component, the mesh object, (2) the multi-tile mesh object, (3) the
// end object, the owned link, (1) a reserved switch and follow owner.
// "Basic detour offMesh Link" 1.0: the placed object, the component, open
// at start.

#include "Detour/Links/oDetourOffMeshLink.h"
#include "Detour/Objects/oDetourNavMeshGo.h"
#include "Engine/Objects/oGoComponent.h"
#include "Engine/Pointers/oGoPtr.h"
#include "Game/Objects/oPosRotGo.h"

class oCDetourOffMeshLinkGoCpt : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCDetourOffMeshLinkGoCpt, oCGoComponent, 3900)
public:
	static constexpr unsigned c_uMinor = 3;

	oCDetourOffMeshLinkGoCpt();
	oCDetourOffMeshLinkGoCpt(oCDetourOffMeshLinkGoCpt const&) = delete;
	oCDetourOffMeshLinkGoCpt& operator=(oCDetourOffMeshLinkGoCpt const&) = delete;
	~oCDetourOffMeshLinkGoCpt() override;

	// Reading replaces the owned link by the stored one, whose radius,
	// use-radius and bidirectional switches the component then keeps.
	bool Serialize(oISerializer& s) override;
	bool GetHasPostLoad() const override { return true; }
	void OnPostLoad(oISerializerPostLoad& postLoad) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	// Pre-start: a link with no flags is never used.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// Open or close, written into the built tiles.
	void Open();
	void Close();
	// Out of its mesh, placed again, into the mesh of the resolved mesh
	// object (else the multi-tile one). False when it went into none.
	bool _Refresh();
	// The mesh of the resolved mesh object, else the multi-tile one; null.
	oCDetourNavMeshByTiles* GetTargetMesh() const;

	oCDetourOffMeshLink& GrabLink() { return *m_pLink; }
	oCDetourOffMeshLink const& GetLink() const { return *m_pLink; }

	oCTGoPtr<oCBasicDetourNavMeshByTilesGo> m_oNavMeshGo{*this, oSGoPtrContext::Default};
	oCTGoPtr<oCBasicDetourMultiTileNavMeshGo> m_oMultiNavMeshGo{*this, oSGoPtrContext::Default};
	oCTGoPtr<oCGameObject> m_oEndGo{*this, oSGoPtrContext::Default};
	oCVec3 m_v3StartOffset = oCVec3::Null; // [Units: m]
	oCVec3 m_v3EndOffset = oCVec3::Null;   // [Units: m]
	float m_fRadius = 0.5f;                // [Limit: >= 0] [Units: m]
	bool m_bBidirectional = true;
	bool m_bUseRadius = false;
	// Stored; nothing reads it.
	bool m_bReserved = false;
	bool m_bFollowOwner = false;

private:
	void _SetupOffMeshLink();
	void _TransformChanged(unsigned mask);
	void _Subscribe(bool add);

	oCDetourOffMeshLink* m_pLink = nullptr;
	bool m_bSubscribed = false;
};

class oCBasicDetourOffMeshLinkGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicDetourOffMeshLinkGo, oCPosRotGo, 3701)
public:
	static constexpr unsigned c_uMinor = 0;

	oCBasicDetourOffMeshLinkGo();
	oCBasicDetourOffMeshLinkGo(oCBasicDetourOffMeshLinkGo const&) = delete;
	oCBasicDetourOffMeshLinkGo& operator=(oCBasicDetourOffMeshLinkGo const&) = delete;

	bool Serialize(oISerializer& s) override;
	void GameStart() override;
	oCAxisFreedom GetRotFreedom() const override { return oCAxisFreedom::None; }

	void Sc_Open() { m_oCpt.Open(); }
	void Sc_Close() { m_oCpt.Close(); }

	oCDetourOffMeshLinkGoCpt m_oCpt;
	bool m_bOpenAtStart = true;
};
