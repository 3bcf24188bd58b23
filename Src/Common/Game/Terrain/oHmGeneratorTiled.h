#pragma once
// oIHmGeneratorTiledGeometry: the base of the generators that show a terrain
// as render tiles. It cuts the main layer into n × n tiles (n from the kind's
// GetSplitCount), gives each its own node under the scene graph's root, a
// graphic object and a dynamic geometry of one mesh, and asks the kind to
// fill each tile's triangle mesh (_GenMesh) in terrain-local units:
//
//     class oCMyKind : public oIHmGeneratorTiledGeometry {
//         void _GenMesh(oSHmGeneratorMeshInfo& tile, oSTriangleMesh& mesh) override;
//         unsigned GetSplitCount() const override { return 4; }
//     };
//
// A generation refills only the tiles whose rectangle a selected layer
// reports invalidated (every tile when forced, and every tile just laid
// out); a tile whose world box a limiter of the terrain contains is hidden
// and keeps its content. Tiles share their border points: with a base size
// b = points / n, tile c spans points c·b to c·b + b (b + 1 points), and the
// last column and row run to the last point, however the count divides
// (oHmTileLayout). Tile nodes sit at the terrain's initial position and take
// no rotation: a terrain does not turn, and its collision does not either.
//
// Point spacing is world size / point count (not count - 1), so the surface
// stops one spacing short of the terrain's size; the samplers, the physics
// and the navigation generators use the same spacing, so it is kept.
//
// Materials: the first reference's clone is the tiles' material; with a
// split threshold (x or z, in local units, below the largest float) the
// tiles whose centre lies below it take the second reference's clone. Their
// "u_flooroffset", "u_floorscale" and "u_mixmap" are set when the material
// has them. Tile buffers keep their RAM copy: the ray queries cast against
// it. Main thread only.

#include "Game/Terrain/oHmGenerator.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oRect.h"
#include "Render/Materials/oMaterial.h"
#include "Resource/oLibrary.h"

class oCBasic3dGraphNode;
class oCGeometry;
class oCGraphic3dObject;
class oCMesh;
class oCMeshBuffer;
struct oSTriangleMesh;

struct oSHmGeneratorMeshInfo
{
	// First height point of the tile and its point counts along x and z.
	oCInt2 m_i2Origin;
	oCInt2 m_i2Size;
	// Origin and size times the point spacing (terrain-local units).
	oCFloatRect m_oRect;
	// Owned by the generator through the tile (made and deleted with it).
	oCBasic3dGraphNode* m_pNode = nullptr;
	oCGraphic3dObject* m_pGraphic = nullptr;
	oCTResourcePtr<oCMeshBuffer> m_pMeshBuffer;
	oCTResourcePtr<oCMesh> m_pMesh;
	oCTResourcePtr<oCGeometry> m_pGeometry;
	// A material the kind chose for the tile; used when the tile's mesh is made.
	oCTResourcePtr<oCMaterial> m_pMaterial;
};

class oIHmGeneratorTiledGeometry : public oIHmGenerator
{
	oREFLECTED_VIRTUAL_CLASS(oIHmGeneratorTiledGeometry, oIHmGenerator, 284640965)
	oREFLECTED_ABSTRACT
public:
	// Request flags of the tile buffers: installed at once, RAM kept.
	static constexpr unsigned c_uTileBufferRequest = 0x1 | 0x4;
	// Half the height of a tile's world box (the limiters' test).
	static constexpr float c_fTileHalfHeight = 1000.f;

	oIHmGeneratorTiledGeometry() = default;
	~oIHmGeneratorTiledGeometry() override;

	// The base; first material; from minor 1 receives-decals (a minor-1 file
	// reads it, then keeps false); from minor 3 the second material and the
	// split threshold.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void OnTransformChanged() override;
	void Generate(oCHmGenerationOptions const& options) override;
	void Destroy() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	void SetVisible(bool visible) override;
	// The nearest hit of the segment on the tiles' surface (a hit at the
	// start counts); box = the terrain's world box. The index is not used.
	oCTriBool FindTerrainIntersection(unsigned index, oCVec3 const& start, oCVec3 const& end, oCVec3& hit, oCBox3& box) const override;

	// Fills one tile's mesh (emptied or left as the last fill left it).
	virtual void _GenMesh(oSHmGeneratorMeshInfo& tile, oSTriangleMesh& mesh) = 0;
	// Sets the floor parameters and the colour texture the material has.
	virtual void ApplyShaderParams(oCMaterial& material);
	virtual unsigned GetSplitCount() const { return 8; }
	virtual void _AddShaderParams() {}

	// Lock, _GenMesh, unlock (new box, upload when installed), new bounds.
	void GenMesh(oSHmGeneratorMeshInfo& tile);
	void GetMeshWorldAABox(oSHmGeneratorMeshInfo const& tile, oCBox3& box) const;
	void GetMeshWorldAABox(unsigned tileIndex, oCBox3& box) const;
	void ApplyShaderParamsToAllMaterials();
	// The second instance when the threshold puts the tile's centre below
	// it, else the first (either may be null).
	oCTResourcePtr<oCMaterial> const& GetMesheMat(oSHmGeneratorMeshInfo const& tile) const;

	oCTVector<oSHmGeneratorMeshInfo> const& GetTiles() const { return m_aTiles; }
	unsigned GetCurrentSplitCount() const { return m_uSplitCount; }
	oCTResourceRef<oCMaterial>& GrabMaterialRef(unsigned i) { return i == 0 ? m_rMaterial : m_rMaterial2; }
	oCTResourcePtr<oCMaterial> const& GetMaterialInstance(unsigned i) const { return i == 0 ? m_pMaterialInstance : m_pMaterialInstance2; }

	bool m_bReceivesDecals = false;
	// Local x and z below which tiles take the second material; the largest
	// float: no split.
	oCVec2 m_v2MaterialSplit = oCVec2(3.4028235e38f, 3.4028235e38f);

protected:
	// n × n tiles laid out anew, attached to the scene graph, each with its
	// resources (its content empty).
	void _GenMeshSplits(unsigned n, bool attach);
	void _DeleteTiles();

	// Each reference holds the material it loaded.
	oCTResourceRef<oCMaterial> m_rMaterial;
	oCTResourceRef<oCMaterial> m_rMaterial2;
	oCTResourcePtr<oCMaterial> m_pMaterialInstance;
	oCTResourcePtr<oCMaterial> m_pMaterialInstance2;
	oCTVector<oSHmGeneratorMeshInfo> m_aTiles;
	unsigned m_uSplitCount = 0;
};
