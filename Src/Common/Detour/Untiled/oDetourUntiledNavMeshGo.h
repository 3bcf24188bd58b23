#pragma once
// "Detour nav mesh (untiled)": the level object that holds one untiled mesh
// (oDetourUntiledNavMesh.h) with its build configuration and crowd
// settings. The first such object of a scene fills the world's untiled slot
// and steps a crowd of at most 128 agents on it every frame; a second one
// does nothing. (The tiled "Detour nav mesh" keeps its own label.)
//
// Its "Build" gathers the triangles of the static shape lists of the
// scene's objects (those whose folder name contains m_sGoSelect, when set)
// that lie in the object's own world box, when m_bUseCollision is set,
// bounds the configuration by them and builds; nothing gathered empties
// the mesh.
//
// Stored form 1.3 (fields by position): the extent object, the
// configuration, (1) the mesh (embedded), (2) the crowd settings, (2) built, (3) the
// folder filter, (3) use collision.

#include "Detour/Build/oDetourNavMeshConfig.h"
#include "Detour/Untiled/oDetourCrowd.h"
#include "Detour/Untiled/oDetourUntiledNavMesh.h"
#include "Game/Objects/oMatrixGo.h"

class oCDetourWorld;

class oCBasicDetourNavMeshGo : public oCExtentGo
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicDetourNavMeshGo, oCExtentGo, 1287569874)
public:
	static constexpr unsigned c_uMinor = 3;
	static constexpr unsigned c_uMaxAgents = 128;

	oCBasicDetourNavMeshGo();
	oCBasicDetourNavMeshGo(oCBasicDetourNavMeshGo const&) = delete;
	oCBasicDetourNavMeshGo& operator=(oCBasicDetourNavMeshGo const&) = delete;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void GameUpdate(oSTime const& time) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	oCAxisFreedom GetPosFreedom() const override { return oCAxisFreedom::None; }
	oCAxisFreedom GetRotFreedom() const override { return oCAxisFreedom::None; }

	// "Build" (see the header comment); false when the mesh is left empty.
	bool Ui_Build();

	oCDetourNavMesh& GrabMesh() { return m_oMesh; }
	oCDetourNavMesh const& GetMesh() const { return m_oMesh; }
	oCDetourNavMeshConfig& GrabConfig() { return m_oConfig; }
	// Null unless this object feeds the world.
	oCDetourCrowd* GetCrowd() const { return m_pCrowd; }
	bool IsBuilt() const { return m_bBuilt; }

	oCDetourCrowdAgentSettings m_oCrowdSettings;
	oCTString<char> m_sGoSelect;
	bool m_bUseCollision = false;

private:
	oCDetourNavMesh m_oMesh;
	oCDetourNavMeshConfig m_oConfig;
	oCDetourCrowd* m_pCrowd = nullptr;
	oCDetourWorld* m_pWorld = nullptr;
	bool m_bBuilt = false;
};
