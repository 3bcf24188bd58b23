// The game's triangle builder of navigation tiles.
#include "Detour/Build/oDetourCollect.h"
#include "Detour/oDetourWorld.h"
#include "Tarn/Scene/oK7GameScene.h"

// Fills one tile's input from mark areas, physics objects and height maps, in that order. Without
// a scene nothing is added; without a detour context only the physics part can run.
void oCK7DetourMeshTileTriangleBuilder::Build(oCParamInDetourTriangleBuilder& in, oCParamOutDetourTriangleBuilder& out)
{
	oIGameScene* scene = GetScene();
	if (!scene)
		return;
	oCDetourSceneContext* context = oFindDetourContext(*scene);
	if (context)
		out.AddAllMarkAreasFromWord(in, context->GetWorld());
	if (oIPhysicWorld* physics = scene->GetPhysicWorld())
	{
		oSDetourPhysicMasks masks;
		// The constants are bit numbers, shifted into 16-bit masks: a number of 16 or more would
		// be lost in the cast.
		masks.m_uFilter = uint16_t(1u << c_uPathFindingBit | 1u << c_uPathFindingHoleBit);
		masks.m_uIgnore = uint16_t(1u << c_uPathFindingIgnoreBit);
		masks.m_uHole = uint16_t(1u << c_uWallBit | 1u << c_uPathFindingHoleBit);
		masks.m_uNavMesh = uint16_t(1u << c_uGroundBit);
		masks.m_uDetourFlags = c_uGroundAreaFlags;
		oDetourBuildTileMeshFromPhysicObjects(*physics, masks, in, out);
	}
	if (context)
		oDetourBuildTileMeshFromHeightmaps(*context, in, out);
}
