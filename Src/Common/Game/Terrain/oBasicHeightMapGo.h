#pragma once
// oCBasicHeightMapGo: the level object of a height-map terrain. It owns its
// input layers (0: heights, 1: the RGBA ground layer), its layer effectors
// and its generators, drives generation and answers the terrain queries:
//
//     hm.InputModified(1);                       // after painting layer 1
//     float y = hm.GetHeightAt(oCVec2(x, z));     // world XZ
//     int g = hm.GetHmGroundSubLayerIndex(xz);     // 0 none, 1 red ... 4 alpha
//
// Without input layers the object's own buffers serve: a height buffer of
// point count x × y floats and a colour map stored with the colour texture.
// Heights are sampled from layer 0 when it is a height layer, else from the
// own buffer; under 2 points per axis there is no grid and a height is the
// object's own. The colour texture is built from layer 1 (or read with the
// colour map) and made anew whenever its size must change.
//
// Life cycle: registration collects the level's limiters, registers the
// generators and effectors, clones the material, invalidates everything
// and joins the scene's "HeightMap" step (priority -11000), shared by the
// scene's terrains, which updates the generators every frame; after
// registration one generation {false, true} runs. Unregistration leaves the
// step, releases the materials, unregisters then destroys effectors and
// generators. Main thread only.

#include "Basis/oFlagSet.h"
#include "Game/Objects/oPosRotGo.h"
#include "Game/Terrain/oHmGenerator.h"
#include "Game/Terrain/oHmInputLayer.h"
#include "Math/Geometry/oInterval.h"
#include "Physics/oPhysicFilter.h"
#include "Render/Materials/oImage.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oLibrary.h"

class oCBasicHeightMapLimiterGo;
class oCHmCharacterInteractionLayerEffector;
class oIHmLayerEffector;

class oCBasicHeightMapGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicHeightMapGo, oCPosRotGo, 277207242)
public:
	static constexpr unsigned c_uMinor = 10;
	static constexpr int c_iStepPriority = -11000;
	static constexpr unsigned c_uStepId = 277207242;
	// Request flags of the colour texture.
	static constexpr unsigned c_uColorTextureRequest = 421;
	// Larger built-in grids and colour maps are refused when read.
	static constexpr unsigned c_uMaxPointsPerAxis = oIHmInputLayer::c_uMaxPointsPerAxis;

	// One built-in buffer: 0 heights, 1 colour map.
	struct oSBuffer
	{
		oCUInt2 m_u2Dimensions;
		oCIntRect m_oInvalidRect = oIHmInputLayer::c_oEmptyRect;
	};

	oCBasicHeightMapGo();
	~oCBasicHeightMapGo() override;
	oCBasicHeightMapGo(oCBasicHeightMapGo const&) = delete;
	oCBasicHeightMapGo& operator=(oCBasicHeightMapGo const&) = delete;

	// After the static part, by stored minor (1.10 written). A read builds
	// everything aside and keeps it only when all of it read and checked.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameUpdate(oSTime const& time) override;
	void SetVisible(bool visible) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	// Identity rotation at the position, local box (0, -100, 0) to (size.x, 100, size.y).
	void GetWorldOBox(oCOBox3& box) const override;
	oCAxisFreedom GetRotFreedom() const override { return oCAxisFreedom::None; }
	void SetInitialPos(oCVec3 const& pos) override;
	// The terrain does not turn.
	void SetInitialRot(oCQuaternion const&) override {}

	// --- generation ----------------------------------------------------------------
	void GenMeshes(oCHmGenerationOptions const& options);
	void InputModified(unsigned layerIndex);
	void InvalidateAll();
	bool IsRectInvalidated(oCFloatRect const& rect, unsigned layerIndex) const;
	bool IsBufferRectInvalidated(oCIntRect const& rect, unsigned layerIndex) const;
	void GenInternalTextureFromInputs();
	void _InitInternalTexture(oCUInt2 const& dimensions);
	void _FillInternalTexture(unsigned byteCount, oCTBuffer2<oCColor4u const> const& pixels, bool setDimensions,
		oCUInt2 const& dimensions);
	void ApplyMaterialParams();
	void ApplyMaterialParamsTo(oCMaterial& material);
	// "u_mixmap": the parameter that takes the colour texture.
	static oCGfxId const& GetMixMapId();
	void RecomputeSplits() {}

	// --- queries -----------------------------------------------------------------------
	float GetHeightAt(oCVec2 const& xz) const;
	oCTexture* FindColorTexture() const;
	oCColor4u GetColorAt(oCVec2 const& xz) const;
	oCColor4u GetColorAt(oIHmInputLayer const& layer, oCVec2 const& xz) const;
	int GetHmGroundSubLayerIndex(oCVec2 const& xz) const;
	oCHmCharacterInteractionLayerEffector* GetEffectorAtLocalPos(oCVec2 const& xz) const;
	void ComputeInputLayerIndexFromDrawPass(unsigned pass, unsigned& layer, unsigned& subLayer) const;
	void ComputeNormalBinormalTangent(unsigned i, unsigned j, oCVec3& normal, oCVec3& binormal, oCVec3& tangent) const;
	void GetWorldAABox(oCBox3& box) const;
	oCTriBool FindTerrainIntersection(unsigned index, oCVec3 const& start, oCVec3 const& end, oCVec3& hit, oCBox3& box) const;
	bool IsTileOutofLimits(oCBox3 const& box) const;

	// --- data ------------------------------------------------------------------------
	oCVec2 const& GetSize() const { return m_v2Size; }
	// Keeps the size by point in step; a size that is not finite and positive is refused.
	bool SetSize(oCVec2 const& size);
	oCUInt2 const& GetPointCount() const { return m_u2PointCount; }
	oCVec2 const& GetSizeByPoint() const { return m_v2SizeByPoint; }
	oCTVector<float> const& GetHeights() const { return m_afHeights; }
	oCTVector<float>& GrabHeights() { return m_afHeights; }
	// The built-in heights: count x × count y of them.
	bool SetHeights(oCUInt2 const& count, oCTBuffer<float const> const& heights);
	oSBuffer const& GetBuffer(unsigned i) const { return m_aBuffers[i < 2 ? i : 1]; }
	oCTResourcePtr<oCTexture> const& GetColorTexture() const { return m_pColorTexture; }
	bool IsColorTextureValid() const { return m_bColorTextureValid; }
	oCTResourceRef<oCMaterial>& GrabMaterialRef() { return m_rMaterial; }
	oCTResourcePtr<oCMaterial> const& GetMaterialInstance() const { return m_pMaterialInstance; }
	oCVec2 const& GetFloorOffset() const { return m_v2FloorOffset; }
	oCVec2 const& GetFloorScale() const { return m_v2FloorScale; }
	// Owned; the terrain destroys what the lists hold.
	oCTVector<oIHmInputLayer*> const& GetInputLayers() const { return m_apInputLayers; }
	oCTVector<oIHmInputLayer*>& GrabInputLayers() { return m_apInputLayers; }
	oCTVector<oIHmGenerator*>& GrabGenerators() { return m_apGenerators; }
	oCTVector<oIHmGenerator*> const& GetGenerators() const { return m_apGenerators; }
	oCTVector<oIHmLayerEffector*>& GrabEffectors() { return m_apEffectors; }
	oCTVector<oCBasicHeightMapLimiterGo const*> const& GetLimiters() const { return m_apLimiters; }
	// Setup on every generator, input layer and effector, the size by point
	// and InvalidateAll, as after a read (for lists filled in code).
	void SetupAll();

	oCPhysicFilter m_oPhysicFilter;
	oCFlagSet m_oPhysicUserFlags;
	bool m_bStoredFlag1 = true;
	bool m_bStoredFlag2 = false;
	bool m_bStoredFlag3 = false;

private:
	void _UpdateSizeByPoint();
	void _DestroyOwned();
	void _ClearInvalidations();
	bool _HasGrid() const { return m_u2PointCount.m_uX >= 2 && m_u2PointCount.m_uY >= 2; }
	bool _SaveColorMap(oISerializer& s);

	oCVec2 m_v2SizeByPoint;
	oSBuffer m_aBuffers[2];
	oCTResourcePtr<oCTexture> m_pColorTexture;
	oCVec2 m_v2FloorOffset;
	oCVec2 m_v2FloorScale;
	bool m_bGenerationPending = false;
	bool m_bColorTextureValid = false;
	oCTResourceRef<oCMaterial> m_rMaterial;
	oCTResourcePtr<oCMaterial> m_pMixMapMaterial;
	oCTResourcePtr<oCMaterial> m_pMaterialInstance;
	oCVec2 m_v2Size = oCVec2(512.f, 512.f);
	oCUInt2 m_u2PointCount;
	oCTVector<float> m_afHeights;
	oCTVector<oIHmGenerator*> m_apGenerators;
	oCTVector<oIHmLayerEffector*> m_apEffectors;
	oCTVector<oIHmInputLayer*> m_apInputLayers;
	oCTVector<oCBasicHeightMapLimiterGo const*> m_apLimiters;
};
