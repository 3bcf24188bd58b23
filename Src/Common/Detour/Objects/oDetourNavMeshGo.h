#pragma once
// The level objects that bring tiled navigation meshes into a level, own
// and store them, register them with the scene's navigation world and make
// their stored tiles live.
//
//   "Detour nav mesh" (oCBasicDetourNavMeshByTilesGo)   the mesh alone; each
//       "Detour tile" (oCBasicDetourMeshTileGo) is an object of its own that
//       names the mesh object and holds one tile: designers build, insert
//       and remove tiles one by one. Its enabled switch is in the saved game.
//   "Detour MultiTile NavMesh" (oCBasicDetourMultiTileNavMeshGo)   the mesh
//       and the whole grid of its tiles, built all at once:
//
//     multi.RemoveAllTiles();
//     multi.BuildAllTiles();   // through the world's triangle builder
//
// Registration makes a new Detour mesh from the stored tiling, then inserts
// every stored built tile (its stored inserted switch named the Detour mesh
// of the program that saved it). A mesh whose stored tiling is refused is
// left out of the world with an error naming its object: the rest of the
// level loads and runs. In a world that leaves out unusable meshes (a scene
// that plays levels), a multi-tile mesh with no tile inserted or with stored
// tiles refused is left out too, with one error naming the level and the
// mesh, and counted in the world; its level check names it. Unregistration
// takes the tiles out, unlinks them and unregisters the mesh (which finishes
// a rebuild in flight and ends its path requests). Main thread only.
//
// Stored forms (fields by position): "Detour nav mesh" 1.6: the game object,
// the owned mesh, the world position. "Detour MultiTile NavMesh" 1.0: the
// game object, the owned mesh, a position (not used), the tile grid (width,
// height, the tiles as "Mesh tile" records). "Detour tile" 1.2: the placed
// object, the mesh object's name, the tile.

#include "Detour/Mesh/oDetourMeshTile.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Pointers/oGoPtr.h"
#include "Engine/Saves/oStateSave.h"
#include "Game/Objects/oPosRotGo.h"
#include "Kernel/Containers/oVector2.h"

class oCDetourNavMeshByTiles;
class oCDetourWorld;

// The saved part of a "Detour nav mesh": whether its mesh is enabled.
class oCWqNavMeshGoState : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCWqNavMeshGoState, oIGoState, 197826944)
public:
	bool Serialize(oISerializer& s) override;
	bool m_bIsEnabled = false;
};

// What both mesh objects do with their owned mesh.
class oCDetourNavMeshGoLink
{
public:
	oCDetourNavMeshGoLink();
	oCDetourNavMeshGoLink(oCDetourNavMeshGoLink const&) = delete;
	oCDetourNavMeshGoLink& operator=(oCDetourNavMeshGoLink const&) = delete;
	// Unregistered first; the mesh is destroyed.
	~oCDetourNavMeshGoLink();

	// Destroys the current mesh and reads the stored one (a new empty mesh
	// when the file holds none).
	bool SerializeMesh(oISerializer& s);
	// A new Detour mesh from the stored tiling, then into the owner scene's
	// world. False, with an error naming the owner, when the tiling is
	// refused: the mesh is then left out.
	bool Register(oCGameObject const& owner, oCVec3 const& position);
	void Unregister();
	bool IsLive() const { return m_bLive; }

	oCDetourNavMeshByTiles& GrabMesh() { return *m_pMesh; }
	oCDetourNavMeshByTiles const& GetMesh() const { return *m_pMesh; }
	// Scales the local bounds about their centre.
	void Scale(oCVec3 const& factors);
	void GetWorldOBox(oCOBox3& box) const;
	void DrawBounds(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const;

private:
	void _ReleaseTiles();

	oCDetourNavMeshByTiles* m_pMesh = nullptr;
	oCDetourWorld* m_pWorld = nullptr;
	bool m_bLive = false;
};

// The navigation world of the object's scene; null outside a scene or in
// one without navigation.
oCDetourWorld* oDetourWorldOf(oCGameObject const& object);

class oCBasicDetourNavMeshByTilesGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicDetourNavMeshByTilesGo, oCGameObject, 230441927)
public:
	static constexpr unsigned c_uMinor = 6;
	// The meshes' debug switch (the navigation context's).
	static constexpr int c_iDebugDrawFlagId = 23044924;

	oCBasicDetourNavMeshByTilesGo() = default;
	oCBasicDetourNavMeshByTilesGo(oCBasicDetourNavMeshByTilesGo const&) = delete;
	oCBasicDetourNavMeshByTilesGo& operator=(oCBasicDetourNavMeshByTilesGo const&) = delete;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	oIMetaType const* GetGoStateType() const override;
	void SaveGoState(oIGoState& state) const override;
	void LoadGoState(oIGoState const& state) override;
	void GetWorldOBox(oCOBox3& box) const override { m_oLink.GetWorldOBox(box); }
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	oCDetourWorld* GetDetourWorld() const { return oDetourWorldOf(*this); }
	void Scale(oCVec3 const& factors) { m_oLink.Scale(factors); }
	oCDetourNavMeshByTiles& GrabMesh() { return m_oLink.GrabMesh(); }
	oCDetourNavMeshByTiles const& GetMesh() const { return m_oLink.GetMesh(); }
	// Registered and its Detour mesh made: tiles may go in.
	bool IsMeshLive() const { return m_oLink.IsLive(); }

	oCVec3 m_v3WorldPosition = oCVec3::Null;

private:
	oCDetourNavMeshGoLink m_oLink;
	int m_iUnused = 0;
};

class oCBasicDetourMultiTileNavMeshGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicDetourMultiTileNavMeshGo, oCGameObject, 228675113)
public:
	static constexpr unsigned c_uMinor = 0;
	// Tile records up to this minor stored no world box.
	static constexpr unsigned c_uTileMinorWithoutBox = 8;
	// How far a tile may pass the mesh bounds before the level check tells.
	static constexpr float c_fBoundsTolerance = 0.01f;

	oCBasicDetourMultiTileNavMeshGo() = default;
	oCBasicDetourMultiTileNavMeshGo(oCBasicDetourMultiTileNavMeshGo const&) = delete;
	oCBasicDetourMultiTileNavMeshGo& operator=(oCBasicDetourMultiTileNavMeshGo const&) = delete;
	// Tiles leave the mesh before it goes.
	~oCBasicDetourMultiTileNavMeshGo() override;

	bool Serialize(oISerializer& s) override;
	bool GetHasPostLoad() const override { return true; }
	void OnPostLoad(oISerializerPostLoad& postLoad) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void GetWorldOBox(oCOBox3& box) const override { m_oLink.GetWorldOBox(box); }
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	oCDetourWorld* GetDetourWorld() const { return oDetourWorldOf(*this); }
	void Scale(oCVec3 const& factors) { m_oLink.Scale(factors); }
	oCDetourNavMeshByTiles& GrabMesh() { return m_oLink.GrabMesh(); }
	oCDetourNavMeshByTiles const& GetMesh() const { return m_oLink.GetMesh(); }
	bool IsMeshLive() const { return m_oLink.IsLive(); }

	unsigned GetTileCountX() const { return m_aTiles.GetWidth(); }
	unsigned GetTileCountZ() const { return m_aTiles.GetHeight(); }
	oCDetourMeshTile const& GetTile(unsigned x, unsigned z) const { return m_aTiles(x, z); }
	oCDetourMeshTile& GrabTile(unsigned x, unsigned z) { return m_aTiles(x, z); }

	// Steps the scene's physics once (its broad phase current), lays the
	// grid out when it is not valid, then builds every tile not built
	// through the world's triangle builder and inserts each that got data.
	void BuildAllTiles();
	// Every built tile out of the mesh and destroyed; the grid laid anew.
	void RemoveAllTiles();
	// Left out at registration by a world that leaves out unusable meshes.
	bool IsLeftOutUnusable() const { return m_pUnusableIn != nullptr; }
	// The mesh's grid, then the tile grid to its size, every tile linked.
	bool _BuildGrid();

	oCVec3 m_v3Unused = oCVec3::Null;

private:
	void _UnlinkTiles();
	void _LeaveOutUnusable(oCDetourWorld& world, char const* why);

	oCDetourNavMeshGoLink m_oLink;
	oCTVector2<oCDetourMeshTile> m_aTiles;
	oCDetourWorld* m_pUnusableIn = nullptr;
	unsigned m_uLoadedTileMinor = oCDetourMeshTile::c_uMinorVersion;
};

class oCBasicDetourMeshTileGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicDetourMeshTileGo, oCPosRotGo, 230441928)
public:
	static constexpr unsigned c_uMinor = 2;

	oCBasicDetourMeshTileGo() = default;
	oCBasicDetourMeshTileGo(oCBasicDetourMeshTileGo const&) = delete;
	oCBasicDetourMeshTileGo& operator=(oCBasicDetourMeshTileGo const&) = delete;
	// Out of its mesh first.
	~oCBasicDetourMeshTileGo() override;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void BuildShortName(oCTString<char>& out) const override;
	oCAxisFreedom GetPosFreedom() const override { return m_oTile.IsBuilt() ? oCAxisFreedom::None : oCAxisFreedom::All; }
	void GetWorldOBox(oCOBox3& box) const override;
	void DebugDraw(oCImRenderer const&, oCDebugDrawInfo const&) const override {}

	// A built tile not yet in the mesh goes in (its stored inserted switch
	// cleared first); nothing while the mesh is left out.
	void InsertTile();
	void Ui_BuildTile();
	void Ui_DestroyTile();
	void Ui_InsertTile();
	void Ui_RemoveTile();
	// maximum: the polygons a tile of the mesh may hold, count: this
	// tile's; true when the count passes the maximum.
	bool VerifyPolyMax(int& maximum, int& count) const;
	// The mesh's tile counts; (0, 0) without mesh object.
	oCInt2 Ui_GetGridMaxInTile() const;
	oCDetourWorld* GetDetourWorld() const { return oDetourWorldOf(*this); }

	oCBasicDetourNavMeshByTilesGo* GetMeshGo() const { return m_oMeshGo.Get(); }
	oCDetourMeshTile const& GetTile() const { return m_oTile; }
	oCDetourMeshTile& GrabTile() { return m_oTile; }

	oCTGoPtr<oCBasicDetourNavMeshByTilesGo> m_oMeshGo{*this, oSGoPtrContext::Default};

private:
	void _Link();
	void _Leave();

	oCDetourMeshTile m_oTile;
	unsigned m_uLoadedTileMinor = oCDetourMeshTile::c_uMinorVersion;
};
