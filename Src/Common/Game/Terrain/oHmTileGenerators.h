#pragma once
// The two render-tile kinds of a terrain (oIHmGeneratorTiledGeometry):
//
//     oCHmGeneratorTileMesh   the visible surface: a grid mesh per tile of
//                             the main layer's points, optionally stacked in
//                             shells (colour alpha 0 to 1, for fur-like
//                             layers) and optionally simplified
//     oCHmGeneratorTileGeom   copies of one geometry (stones, plants)
//                             scattered over each tile, thinned by a byte
//                             mask layer, merged into the tile's one mesh
//
// Tile mesh of a tile of sx × sz points at step s: cols = sx / s, rows =
// sz / s vertices per shell, 2 (cols - 1)(rows - 1) triangles per shell;
// vertex (i, j) of shell l sits at point (ox + i·s, oz + j·s) (the last
// column and row on the tile's last point, so tiles meet), at height
// h + l · spacing, with texture coordinates = local x and z. A step of 0
// reads as 1.
//
// Scattering: count = ⌊width · depth · density⌋ candidates per tile, drawn
// from the linear congruential generator (state × 214013 + 2531011) seeded
// from the tile's index, so tiles differ and equal inputs place equally. A
// candidate whose mask byte is m is kept when draw mod 255 < m; its scale
// and yaw (radians) are drawn over their whole intervals.
//
// Bad input (no main layer, heights that are not finite, no mask, a
// missing, unready or multi-mesh geometry) leaves tiles empty; heights and
// geometry problems are reported.

#include <cstdint>

#include "Game/Terrain/oHmGeneratorTiled.h"
#include "Math/Geometry/oInterval.h"
#include "Math/Vectors/oMatrix.h"
#include "Spatial/oQuadricSimplify.h"

class oCGeometry;

class oCHmGeneratorTileMesh : public oIHmGeneratorTiledGeometry
{
	oREFLECTED_VIRTUAL_CLASS(oCHmGeneratorTileMesh, oIHmGeneratorTiledGeometry, 284631533)
public:
	// Under "Levels": the material new tile meshes start with.
	static constexpr char const* c_szDefaultMaterial = "TestHeightMap/TestHeightMap.mat.ot";

	oCHmGeneratorTileMesh();

	// The base, then the four attributes, without version gates.
	bool Serialize(oISerializer& s) override;
	// The larger point count / 64, at least 1.
	unsigned GetSplitCount() const override;
	void _GenMesh(oSHmGeneratorMeshInfo& tile, oSTriangleMesh& mesh) override;

	bool m_bSimplifyMesh = false;
	uint32_t m_uMeshLayers = 1;
	float m_fMeshLayerSpacing = 0.05f;
	uint32_t m_uStep = 1;

private:
	oQuadricSimplify m_oSimplify; // kept from tile to tile for its storage
};

class oCHmGeneratorTileGeom : public oIHmGeneratorTiledGeometry
{
	oREFLECTED_VIRTUAL_CLASS(oCHmGeneratorTileGeom, oIHmGeneratorTiledGeometry, 285505728)
public:
	// Source vertices per tile the split count aims at.
	static constexpr float c_fVerticesPerTile = 16000.f;
	// More candidates per tile are not drawn (a tile of 10⁸ would take seconds).
	static constexpr uint64_t c_uMaxCandidates = 1u << 22;

	void Setup(oCBasicHeightMapGo& hm) override;
	// The base; geometry; density; mask selector; from minor 1 the scale
	// interval; from minor 2 the yaw interval.
	bool Serialize(oISerializer& s) override;
	// The name, then " - " and the geometry's file name.
	void BuildShortName(oCTString<char>& out) const override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	// ⌊√(V · wx · wz · density / 16000)⌋ for a ready one-mesh geometry of V
	// vertices, at least 1; else 1.
	unsigned GetSplitCount() const override;
	void _GenMesh(oSHmGeneratorMeshInfo& tile, oSTriangleMesh& mesh) override;

	// The loaded geometry's one mesh, or null (not loaded, not ready, not
	// exactly one mesh, no RAM triangles).
	oSTriangleMesh const* GetSourceMesh() const;
	oCHmInputLayerSelector& GrabMaskSelector() { return m_oMask; }

	oCTResourceRef<oCGeometry> m_rGeometry; // holds the geometry it loaded
	float m_fDensity = 10.f;
	oCFloatInterval m_oScale = oCFloatInterval(0.9f, 1.1f);
	oCFloatInterval m_oYaw = oCFloatInterval(0.f, 0.f);

private:
	oCHmInputLayerSelector m_oMask;
	oCTVector<oCMatrix4> m_am4Placements; // kept from tile to tile
};

// The scattering's generator: (state × 214013 + 2531011) mod 2³², each draw
// (state >> 16) & 0x7FFF.
struct oSHmRandom
{
	uint32_t m_uState = 0;
	unsigned Next()
	{
		m_uState = m_uState * 214013u + 2531011u;
		return (m_uState >> 16) & 0x7FFFu;
	}
	float NextUnit() { return float(Next()) / 32767.f; }
};
