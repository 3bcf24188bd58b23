#pragma once
// The two generators that give a terrain its collision in the scene's
// physics world:
//
//     oCHmGeneratorPhysicTerrain          one height-field body of the main
//                                         layer, optionally downsampled by f
//     oCHmGeneratorTiledPhysicTerrainMesh one static triangle-mesh body per
//                                         tile (64 points a tile), a flat
//                                         tile as one quad, optionally
//                                         simplified; only invalidated
//                                         tiles are rebuilt
//
// Both carry the collision filter and the physics user flags their bodies
// take, set the terrain as the bodies' owner and follow the terrain when it
// moves (GetPos); neither takes its rotation (a terrain does not turn).
//
// The height field reads a buffer the generator owns, rebuilt with the
// body, never the layer's own vector (a load, an undo or the editor may
// reallocate that while Bullet reads it). A coarse cell of factor f covers
// the f × f source points from (c·f, r·f), read with the layer's true row
// length; with use-maximum it takes the highest of them, else the first.
// The body is centred, as height fields are: at
// (P.x + wx/2 − cx/2, P.y + (hmin + hmax)/2, P.z + wz/2 − cz/2).
//
// Physics tiles are laid out as the render tiles are (oHmTileLayout), so
// neighbours share their border points and the last column and row run to
// the last point. A change of the tile count destroys every body first: a
// slot's tile changes with the count.
//
// Bad input (no physics world, a factor of 0, heights that are not finite
// or do not cover the grid) gets an error and no body; nothing is left in
// the world. Main thread only.

#include <cstdint>

#include "Basis/oFlagSet.h"
#include "Game/Terrain/oHmGenerator.h"
#include "Physics/oPhysicFilter.h"
#include "Spatial/oQuadricSimplify.h"

class oIPhysicTerrain;
class oIPhysicWorld;
class oIStaticTriangleMesh;
class oIPhysicObject;

class oCHmGeneratorPhysicTerrain : public oIHmGenerator
{
	oREFLECTED_VIRTUAL_CLASS(oCHmGeneratorPhysicTerrain, oIHmGenerator, 284590082)
public:
	oCHmGeneratorPhysicTerrain() = default;
	~oCHmGeneratorPhysicTerrain() override;

	// The base; filter; factor; use-maximum; from minor 1 the user flags.
	bool Serialize(oISerializer& s) override;
	// Every generation rebuilds the body whole; the options are not read.
	void Generate(oCHmGenerationOptions const& options) override;
	void Destroy() override;
	void OnTransformChanged() override;
	// With the switch on, the body built and the "Physic" flag on.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// The centre the body is placed at, from the terrain's current position.
	oCVec3 ComputeBodyPosition() const;
	oIPhysicTerrain* GetBody() const { return m_pBody; }
	// What the body reads: the (downsampled) heights, row-major.
	oCTVector<float> const& GetBodyHeights() const { return m_afHeights; }

	oCPhysicFilter m_oFilter = oCPhysicFilter::DefaultStatic; // new generators collide as static ground
	oCFlagSet m_oUserFlags;
	uint32_t m_uDownsampling = 1;
	bool m_bUseMaximum = true;
	bool m_bDebugDraw = false; // not saved

private:
	oIPhysicTerrain* m_pBody = nullptr;
	oIPhysicWorld* m_pWorld = nullptr; // the world that made the body
	oCTVector<float> m_afHeights;
	oCVec2 m_v2MinMax = oCVec2(0.f, 0.f);
};

class oCHmGeneratorTiledPhysicTerrainMesh : public oIHmGenerator
{
	oREFLECTED_VIRTUAL_CLASS(oCHmGeneratorTiledPhysicTerrainMesh, oIHmGenerator, 290635992)
public:
	// A tile is flat when no height differs from its first by more.
	static constexpr float c_fFlatTolerance = 0.01f;
	// Half the height of a tile's box for the limiters.
	static constexpr float c_fLimiterHalfHeight = 10.f;

	oCHmGeneratorTiledPhysicTerrainMesh() = default;
	~oCHmGeneratorTiledPhysicTerrainMesh() override;

	// The base; filter; user flags; from minor 1 the simplify flag.
	bool Serialize(oISerializer& s) override;
	void Generate(oCHmGenerationOptions const& options) override;
	void Destroy() override;
	void OnTransformChanged() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// The larger point count / 64, at least 1.
	unsigned GetSplitCount() const;
	// n × n slots, slot n·r + c for column c (local x), row r (local z);
	// null where a tile has no body.
	oCTVector<oIStaticTriangleMesh*> const& GetBodies() const { return m_apBodies; }
	unsigned GetCurrentSplitCount() const { return m_uSplitCount; }
	// The mesh tile (c, r) gets, in terrain-local units; false (mesh empty)
	// without a grid or with a height that is not finite.
	bool BuildTileMesh(unsigned c, unsigned r, oSTriangleMesh& mesh);

	oCPhysicFilter m_oFilter = oCPhysicFilter::DefaultStatic;
	oCFlagSet m_oUserFlags;
	bool m_bSimplify = true;

private:
	void _DestroyBody(unsigned slot);
	void _MoveBodies();

	oCTVector<oIStaticTriangleMesh*> m_apBodies;
	unsigned m_uSplitCount = 0;
	oIPhysicWorld* m_pWorld = nullptr; // the world that made the bodies
	oQuadricSimplify m_oSimplify;      // kept from tile to tile for its storage
};
