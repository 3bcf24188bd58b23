#pragma once
// oCHeightMapGrassTiledGenerator: covers a terrain with grass, as render
// tiles (oIHmGeneratorTiledGeometry) of one vertex per blade, placed on the
// surface and thinned by a byte mask layer (oCGrassField::BuildMeshBuffer).
// The tiles' grass material raises the blades; the generator feeds it:
//
//     on generation            "_hmPos", "_hmSizeRatio", "_hmFloorScale",
//     (ApplyShaderParams)      "_hmFloorTex", "_hmUseColor" (the terrain's
//                              ground colour and floor), the blade shape
//     every frame (Update)     the scene's wind, the "Top View Layer"'s
//                              collision map and matrix, the "Base Layer"
//                              camera's "_viewProj" and "_CamPos"
//
// About 32000 candidate blades a tile: n = ⌊√(wx · wz · density / 32000)⌋,
// at least 1. A tile of s points places blades over (s - 1) spacings, so
// neighbouring tiles meet without a doubled strip on their shared border.
// The blade shape reaches the shader without touching a tile. The main
// view's layers are looked up again only when its pipeline or its layer
// list changes. Without a mask layer the tiles are empty; without the
// context's active wind the blades stand still (force 0). Main thread only.

#include <cstdint>

#include "Game/Terrain/oGrassField.h"
#include "Game/Terrain/oHmGeneratorTiled.h"

class oCCamera;
class oIRenderLayer;

class oCHeightMapGrassTiledGenerator : public oIHmGeneratorTiledGeometry
{
	oREFLECTED_VIRTUAL_CLASS(oCHeightMapGrassTiledGenerator, oIHmGeneratorTiledGeometry, 286899321)
public:
	// Candidate blades a tile aims at.
	static constexpr float c_fCandidatesPerTile = 32000.f;

	void Setup(oCBasicHeightMapGo& hm) override;
	// The tiled base; mask; settings; blade height, width ratio, noise ratio,
	// quads, camera facing; from minor 1 the floor-scale and floor-texture
	// names and the use-terrain-colour flag.
	bool Serialize(oISerializer& s) override;
	unsigned GetSplitCount() const override;
	void _GenMesh(oSHmGeneratorMeshInfo& tile, oSTriangleMesh& mesh) override;
	void _AddShaderParams() override;
	void ApplyShaderParams(oCMaterial& material) override;
	void Update(oSTime const& time) override;
	void Destroy() override;

	oCHmInputLayerSelector& GrabMaskSelector() { return m_oMask; }
	oCGrassFieldSettings& GrabSettings() { return m_oSettings; }

	bool m_bUseTerrainColor = false;
	oCTString<char> m_sFloorScaleName;
	oCTString<char> m_sFloorTextureName;
	float m_fBladeHeight = 1.f;
	float m_fWidthRatio = 0.1f;
	float m_fHeightNoiseRatio = 1.f;
	uint32_t m_uNbQuad = 1;
	bool m_bCameraOriented = false;

private:
	void _BindFrameParams();

	oCHmInputLayerSelector m_oMask;
	oCGrassFieldSettings m_oSettings;
	// The per-frame parameters, in the first material instance.
	oCGrassShaderParams m_oGrassParams;
	oCMatrix4ShaderParamHolder m_oViewProj;
	oCVec3ShaderParamHolder m_oCamPos;
	oCMaterial const* m_pBoundMaterial = nullptr;
	// The main view's layers, for the pipeline and layer count they were found in.
	oCRenderPipeline const* m_pCachedPipeline = nullptr;
	unsigned m_uCachedLayerCount = 0;
	oIRenderLayer* m_pTopViewLayer = nullptr;
	oIRenderLayer* m_pBaseLayer = nullptr;
};
