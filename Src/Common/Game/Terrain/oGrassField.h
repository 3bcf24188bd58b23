#pragma once
// Grass is one vertex per blade: a mesh of vertices and no triangles whose
// grass material raises a blade at every vertex (its geometry stage), bends
// it with the scene's wind and pushes it aside where the "Top View Layer"
// shows something from above (the collision map).
//
//     oCGrassFieldSettings   where and how densely blades grow, the fall-off
//                            towards the rectangle's centre or edge, the seed
//     oCGrassShaderParams    the ten blade, wind and top-view parameters of a
//                            grass material, kept as handles in one set
//     oCGrassField           a stand-alone field: node, graphic object,
//                            dynamic mesh, material override; its owner
//                            sets its values and calls Update every frame
//
//     field.Init(scene);                       // then attach its node to the root
//     field.SetMaxHeight(0.6f);
//     field.Update(settings);                  // blades once, box when dirty
//     field.UpdateWindShaderParams(wind);
//     field.Deinit();
//
// Placement: count = ⌊size.x · size.z · density⌋ candidates, at most
// c_uMaxCandidates (more is cut and reported), drawn from the linear
// congruential generator restarted at the seed, so equal settings give
// equal blades. A rectangle of zero area, a density that is not a number
// and a missing mask give no blades. BuildMeshBuffer places blades on a
// height-map tile, thinned by a byte mask (kept when draw mod 255 < byte).
// On the ground ("Stick to ground") each blade drops onto the physics
// world's first hit within 10 units below it; the height range and the
// largest drop start from the first hit. Main thread only.

#include <cstdint>

#include "Math/Curves/oRamp.h"
#include "Math/Geometry/oBox.h"
#include "Math/Vectors/oMatrix.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Resource/oLibrary.h"
#include "Resource/oResourceRef.h"

class oCBasic3dGraphNode;
class oCCamera;
class oCGameScene;
class oCGeometry;
class oCGraphic3dObject;
class oCHmInputLayerSelector;
class oCMesh;
class oCMeshBuffer;
class oCRenderPipeline;
class oIRenderLayer;
struct oSTriangleMesh;

struct oSGrassPositioning
{
	enum EType
	{
		Default = 0,
		StickToGround = 1,
		Count
	};
	// "Default", "Stick to ground"; null outside the table.
	static char const* GetLabel(unsigned index);
};

struct oSFallOff
{
	enum EType
	{
		None = 0,
		DistanceFromCenter = 1,
		DistanceFromEdge = 2,
		Count
	};
	// "None", "Distance From Center", "Distance From Edge"; null outside.
	static char const* GetLabel(unsigned index);
};

class oCGrassFieldSettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCGrassFieldSettings, oISerializable, 285689443)
public:
	oCGrassFieldSettings();

	// The base; positioning; minimum; maximum; density; seed; from minor 1
	// the fall-off ramp; from minor 2 the fall-off type. A value outside its
	// enumeration reads as the default.
	bool Serialize(oISerializer& s) override;

	// Each stores the value when it differs.
	void SetPositioning(oSGrassPositioning::EType value);
	void SetFalloffType(oSFallOff::EType value);
	void SetDensity(float value);
	void SetRandSeed(uint32_t value);
	// The minimum becomes the per-axis smaller of v and the maximum; the
	// maximum the per-axis larger of v and the minimum.
	void SetPositionMin(oCVec2 const& v);
	void SetPositionMax(oCVec2 const& v);

	oSGrassPositioning::EType GetPositioning() const { return m_ePositioning; }
	oSFallOff::EType GetFalloffType() const { return m_eFalloff; }
	oCVec2 const& GetPositionMin() const { return m_v2Min; }
	oCVec2 const& GetPositionMax() const { return m_v2Max; }
	float GetDensity() const { return m_fDensity; }
	uint32_t GetRandSeed() const { return m_uSeed; }
	oCFloatRamp const& GetFalloffRamp() const { return m_oFalloff; }
	oCFloatRamp& GrabFalloffRamp() { return m_oFalloff; }

private:
	oSGrassPositioning::EType m_ePositioning = oSGrassPositioning::Default;
	oSFallOff::EType m_eFalloff = oSFallOff::None;
	oCVec2 m_v2Min = oCVec2(0.f, 0.f);
	oCVec2 m_v2Max = oCVec2(1.f, 1.f);
	float m_fDensity = 16.f;
	oCFloatRamp m_oFalloff; // over [0, 1]: 1 at 0, 0 at 1
	uint32_t m_uSeed = 0;
};

// The scene's wind as grass takes it.
struct oSGrassWind
{
	oCVec3 m_v3Direction = oCVec3(0.f, 0.f, 0.f);
	float m_fForce = 0.f;
	float m_fFrequency = 0.f;
};

class oCGrassShaderParams
{
public:
	// Each parameter of the set, added with the value when the set has none.
	void Bind(oCShaderParamSet& set);
	void Unbind() { *this = oCGrassShaderParams(); }
	bool IsBound() const { return m_oHeight.GetParam() != nullptr; }

	void SetBlade(float height, float widthRatio, float heightNoiseRatio, uint32_t quads, bool cameraOriented);
	// The direction normalised when its squared length exceeds 3e-6.
	void SetWind(oSGrassWind const& wind);
	// "_windForce" alone.
	void SetWindForce(float force);
	void SetCollisionMap(oCTexture* texture);
	void SetTopViewMatrix(oCMatrix4 const& m);
	// The top-view layer's colour target 0 into the collision map and,
	// when it has a camera, its projection × view into the matrix.
	void UpdateFromTopView(oIRenderLayer const& layer, bool withMatrix);
	// The pipeline's "Top View Layer", or null.
	static oIRenderLayer* FindTopViewLayer(oCRenderPipeline const& pipeline);
	// A view layer's camera, or null (another kind of layer, no camera).
	static oCCamera const* GetLayerCamera(oIRenderLayer const& layer);

	oCFloatShaderParamHolder m_oHeight;
	oCFloatShaderParamHolder m_oWidthRatio;
	oCFloatShaderParamHolder m_oHeightNoiseRatio;
	oCIntShaderParamHolder m_oNbQuad;
	oCBoolShaderParamHolder m_oCameraOriented;
	oCVec3ShaderParamHolder m_oWindDirection;
	oCFloatShaderParamHolder m_oWindForce;
	oCFloatShaderParamHolder m_oWindFrequency;
	oCTextureShaderParamHolder m_oCollisionMap;
	oCMatrix4ShaderParamHolder m_oTopViewProjMat;
};

class oCGrassField
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCGrassField, 285092514)
public:
	// More candidates are not drawn: a field of 10⁸ would take seconds.
	static constexpr uint64_t c_uMaxCandidates = 1u << 22;
	// How far below a blade the ground is looked for.
	static constexpr float c_fGroundRayLength = 10.f;

	oCGrassField() = default;
	virtual ~oCGrassField();
	oCGrassField(oCGrassField const&) = delete;
	oCGrassField& operator=(oCGrassField const&) = delete;

	// Node, graphic object, dynamic geometry, mesh and buffer, the material,
	// the parameters in the override; the blades are built at the next
	// Update. The caller attaches the node to the scene graph's root.
	void Init(oCGameScene& scene);
	void Deinit();
	// Blades when they are to be rebuilt (after Init), then the box when dirty.
	void Update(oCGrassFieldSettings const& settings);

	void SetMaterialRef(oCTResourceRef<oCMaterial> const& ref);
	void SetMaxHeight(float value);
	void SetWidthRatio(float value);
	void SetHeightNoiseRatio(float value);
	void SetNbQuad(uint32_t value);
	void SetCameraOriented(bool value);
	void UpdateWindShaderParams(oCVec3 const& direction, float force, float frequency);
	void UpdateWindShaderParams(oSGrassWind const& wind) { m_oParams.SetWind(wind); }
	// "_collisionMap" from the main view's "Top View Layer", when it has one.
	void UpdateTopViewTextureShaderParam();
	void UpdateTopViewMatrixShaderParam(oCMatrix4 const& m) { m_oParams.SetTopViewMatrix(m); }

	// Blades of a height-map tile (size and origin in local units) into the
	// mesh: heights of the grid, thinned by the selector's byte sub-layer,
	// a normal each from the slope. No layer behind the selector: no blades.
	static void BuildMeshBuffer(oCGrassFieldSettings const& settings, oSTriangleMesh& mesh, oCHmInputLayerSelector const& mask,
		oCTBuffer<float const> const& heights, oCUInt2 const& count, oCVec2 const& spacing, oCVec2 const& size,
		oCVec2 const& origin);
	// ⌊area · density⌋, 0 for no area or a density that is not a number,
	// at most c_uMaxCandidates (clipped tells).
	static uint32_t ComputeCandidateCount(float area, float density, bool& clipped);

	// The fall-off ramp's weight at a point of the rectangle (1 without
	// fall-off): a candidate of weight 1 or more is kept, one of less is
	// kept when it beats a draw in [0, 1].
	static float ComputeFalloffWeight(oCGrassFieldSettings const& settings, oCVec2 const& p);

	void _BuildMeshBuffer(oCGrassFieldSettings const& settings);
	void _RecomputeBox(oCGrassFieldSettings const& settings);

	oCBasic3dGraphNode* GetNode() const { return m_pNode; }
	oCGraphic3dObject* GetGraphic() const { return m_pGraphic; }
	oCTResourcePtr<oCMeshBuffer> const& GetMeshBuffer() const { return m_pMeshBuffer; }
	oCTResourcePtr<oCMesh> const& GetMesh() const { return m_pMesh; }
	oCMaterialOverride const& GetOverride() const { return m_oOverride; }
	oCGrassShaderParams const& GetParams() const { return m_oParams; }
	oCBox3 const& GetLocalBox() const { return m_oLocalBox; }
	float GetMaxHeight() const { return m_fMaxHeight; }
	float GetGroundHeightRange() const { return m_fGroundHeightRange; }
	float GetLargestDrop() const { return m_fLargestDrop; }
	bool IsRebuildPending() const { return m_bRebuildMesh; }
	bool IsBoxDirty() const { return m_bBoxDirty; }

private:
	oCGameScene* m_pScene = nullptr;
	oCMaterialOverride m_oOverride;
	oCGrassShaderParams m_oParams;
	oCTResourceRef<oCMaterial> m_rMaterial; // holds the material it loaded
	oCBasic3dGraphNode* m_pNode = nullptr;
	oCGraphic3dObject* m_pGraphic = nullptr;
	oCTResourcePtr<oCGeometry> m_pGeometry;
	oCTResourcePtr<oCMesh> m_pMesh;
	oCTResourcePtr<oCMeshBuffer> m_pMeshBuffer;
	oCBox3 m_oLocalBox = oCBox3(oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f));
	float m_fMaxHeight = 1.f;
	float m_fWidthRatio = 0.1f;
	float m_fHeightNoiseRatio = 1.f;
	uint32_t m_uNbQuad = 1;
	bool m_bCameraOriented = false;
	float m_fGroundHeightRange = 0.f;
	float m_fLargestDrop = 0.f;
	bool m_bRebuildMesh = false;
	bool m_bBoxDirty = false;
};
