/*
 * Grows grass over a terrain as render tiles, with blades placed by a density setting and a mask
 * layer, and feeds the grass material its per-frame values. The tiled base drives generation and
 * calls back here for the split count, the tile meshes and the material parameters. Update then
 * writes wind, view and camera values through parameter holders bound to the first material
 * instance. Those holders are valid only for the instance they were bound to, so they are bound
 * again whenever it changes and released when it goes.
 */
#include "Game/Terrain/oHmGrassTiledGenerator.h"

#include <algorithm>
#include <cmath>

#include "Basis/oCamera.h"
#include "Basis/oWeatherSceneContext.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Look/oMainViewPipeline.h"
#include "Game/Terrain/oBasicHeightMapGo.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Pipeline/oRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	oCGfxId const c_oHmPosId("_hmPos");
	oCGfxId const c_oHmSizeRatioId("_hmSizeRatio");
	oCGfxId const c_oHmFloorScaleId("_hmFloorScale");
	oCGfxId const c_oHmFloorTexId("_hmFloorTex");
	oCGfxId const c_oHmUseColorId("_hmUseColor");
	oCGfxId const c_oViewProjId("_viewProj");
	oCGfxId const c_oCamPosId("_CamPos");
	char const* const c_szBaseLayer = "Base Layer";

	void oAddIfAbsent(oCShaderParamSet& set, oCGfxId const& id, oIShaderParam* (*add)(oCShaderParamSet&, oCGfxId const&))
	{
		// A parameter the material already has keeps its value and type.
		if (!set._FindParam(id))
			add(set, id);
	}
} // namespace

void oCHeightMapGrassTiledGenerator::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Grass tiled generator");
	// Serialize saves as minor 1; raise both together.
	meta.SetVersion(oCVersion(1, 1));
	meta.SetIcon(oIcons::Grass);
}
oREGISTER_CLASS(oCHeightMapGrassTiledGenerator)

void oCHeightMapGrassTiledGenerator::Setup(oCBasicHeightMapGo& hm)
{
	// The base goes first: it sets up the selector list in which the mask then registers, after
	// the main selector.
	oIHmGeneratorTiledGeometry::Setup(hm);
	m_oMask.Setup(m_oSelectors, *oCTRegisterClass<oIHmColorByteInputLayer>::MetaClass());
}

bool oCHeightMapGrassTiledGenerator::Serialize(oISerializer& s)
{
	// A minor 0 file ends after the camera-oriented flag; the two floor names and the
	// terrain-colour flag then keep their current values.
	unsigned const minor = s.IsSaving() ? 1u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oIHmGeneratorTiledGeometry::Serialize(s) || !s.Serialize(static_cast<oISerializable&>(m_oMask), nullptr) ||
		!s.Serialize(static_cast<oISerializable&>(m_oSettings), nullptr) || !s.Serialize(m_fBladeHeight, nullptr) ||
		!s.Serialize(m_fWidthRatio, nullptr) || !s.Serialize(m_fHeightNoiseRatio, nullptr) || !s.Serialize(m_uNbQuad, nullptr) ||
		!s.Serialize(m_bCameraOriented, nullptr))
		return false;
	return minor < 1 || (s.Serialize(m_sFloorScaleName, nullptr) && s.Serialize(m_sFloorTextureName, nullptr) &&
							s.Serialize(m_bUseTerrainColor, nullptr));
}

unsigned oCHeightMapGrassTiledGenerator::GetSplitCount() const
{
	oCVec2 const size = GetWorldSize();
	// The area times the density gives the expected candidates, in doubles so that large terrains
	// keep their precision. Enough for 20 tiles gives a root of 4.47 and so a 4 × 4 grid: rounding
	// down makes tiles slightly fuller, not more numerous. The cap of 1024 is per axis.
	double const candidates = double(size.m_fX) * double(size.m_fY) * double(m_oSettings.GetDensity()) / c_fCandidatesPerTile;
	// Not a number or below one tile: one; a count beyond reason is capped
	// as the tiles' candidates are.
	if (!(candidates >= 1.))
		return 1;
	return unsigned(std::min(std::sqrt(candidates), 1024.));
}

void oCHeightMapGrassTiledGenerator::_GenMesh(oSHmGeneratorMeshInfo& tile, oSTriangleMesh& mesh)
{
	oCVec2 const spacing = GetMainInputLayerSizeByPoint();
	// Over (s - 1) spacings: the shared border point belongs to both tiles.
	oCVec2 const size(float(std::max(0, tile.m_i2Size.m_iX - 1)) * spacing.m_fX, float(std::max(0, tile.m_i2Size.m_iY - 1)) * spacing.m_fY);
	// With a base of 2 points and a spacing of 2, tile 1 starts at point 2 and has 3 points: its
	// origin is 4 and its size 4, so it ends at 8, where tile 2 begins. Counting points instead of
	// gaps would sow the strip between them twice.
	oCVec2 const origin(float(tile.m_i2Origin.m_iX) * spacing.m_fX, float(tile.m_i2Origin.m_iY) * spacing.m_fY);
	oCGrassField::BuildMeshBuffer(m_oSettings, mesh, m_oMask, GetMainInputLayerHeights(), GetMainInputLayerPointSize(), spacing, size,
		origin);
}

void oCHeightMapGrassTiledGenerator::_AddShaderParams()
{
	// The base calls this during a material reload, after the clones are made and before their
	// values are set. The instance is null when the first material reference is empty.
	if (!m_pMaterialInstance)
		return;
	oCShaderParamSet& set = m_pMaterialInstance->GrabParams();
	oAddIfAbsent(set, c_oHmPosId, [](oCShaderParamSet& p, oCGfxId const& id) -> oIShaderParam* { return p.AddParamVec2(id); });
	oAddIfAbsent(set, c_oHmSizeRatioId, [](oCShaderParamSet& p, oCGfxId const& id) -> oIShaderParam* { return p.AddParamVec2(id); });
	oAddIfAbsent(set, c_oHmFloorScaleId, [](oCShaderParamSet& p, oCGfxId const& id) -> oIShaderParam* { return p.AddParamVec2(id); });
	oAddIfAbsent(set, c_oHmFloorTexId, [](oCShaderParamSet& p, oCGfxId const& id) -> oIShaderParam* { return p.AddParamTexture(id); });
	oAddIfAbsent(set, c_oHmUseColorId, [](oCShaderParamSet& p, oCGfxId const& id) -> oIShaderParam* { return p.AddParamBool(id); });
	// Binding comes after the additions, once the set holds the parameters above.
	_BindFrameParams();
}

void oCHeightMapGrassTiledGenerator::_BindFrameParams()
{
	// Kept only to be compared in Update, which binds again when the instance is no longer this
	// one.
	m_pBoundMaterial = m_pMaterialInstance.Get();
	if (!m_pMaterialInstance)
	{
		// Without a material the holders are emptied, so that none still refers to a parameter of
		// the released instance.
		m_oGrassParams.Unbind();
		m_oViewProj = oCMatrix4ShaderParamHolder();
		m_oCamPos = oCVec3ShaderParamHolder();
		return;
	}
	oCShaderParamSet& set = m_pMaterialInstance->GrabParams();
	m_oGrassParams.Bind(set);
	// The material's own parameter is preferred; one is created, with a neutral value, only when
	// the lookup finds none. The camera position below follows the same rule.
	m_oViewProj.InitWithoutCreating(set, c_oViewProjId);
	if (!m_oViewProj.GetParam())
		m_oViewProj.Init(set, c_oViewProjId, oCMatrix4::Identity);
	m_oCamPos.InitWithoutCreating(set, c_oCamPosId);
	if (!m_oCamPos.GetParam())
		m_oCamPos.Init(set, c_oCamPosId, oCVec3(0.f, 0.f, 0.f));
}

void oCHeightMapGrassTiledGenerator::ApplyShaderParams(oCMaterial& material)
{
	oIHmGeneratorTiledGeometry::ApplyShaderParams(material);
	oCShaderParamSet& params = material.GrabParams();
	// Written even when false, so that a value of true from an earlier pass does not linger.
	params.SetParamBool(c_oHmUseColorId, m_bUseTerrainColor);
	if (m_bUseTerrainColor && m_pHm)
	{
		params.SetParamVec2(c_oHmPosId, m_pHm->GetFloorOffset());
		params.SetParamVec2(c_oHmSizeRatioId, m_pHm->GetFloorScale());
		oCMaterial const* floor = m_pHm->GetMaterialInstance().Get();
		// With no name given, the scale in the material is left as it is. A name that is not
		// found, or that belongs to another type, gives (1, 1), which leaves the floor unscaled.
		if (m_sFloorScaleName.IsNotEmpty())
		{
			oIShaderParam const* scale = floor ? floor->GetParams()._FindParam(oCGfxId(m_sFloorScaleName)) : nullptr;
			params.SetParamVec2(c_oHmFloorScaleId, scale && scale->GetClassId() == oCVec2ShaderParam::c_uClassId
													   ? static_cast<oCVec2ShaderParam const*>(scale)->m_tValue
													   : oCVec2(1.f, 1.f));
		}
		oIShaderParam const* texture =
			floor && m_sFloorTextureName.IsNotEmpty() ? floor->GetParams()._FindParam(oCGfxId(m_sFloorTextureName)) : nullptr;
		oIRenderModule* module = oIRenderModule::GetSingleton();
		// Unlike the scale, the texture is written even without a name: the render module's
		// default stands in, or null when there is no module.
		params.SetParamTexture(c_oHmFloorTexId, texture && texture->GetClassId() == oCTextureShaderParam::c_uClassId
													? static_cast<oCTextureShaderParam const*>(texture)->m_tValue.Get()
													: (module ? module->GetDefaultTexture() : nullptr));
	}
	params.SetParamFloat(oCGfxId("_grassHeight"), m_fBladeHeight);
	params.SetParamFloat(oCGfxId("_grassWidthRatio"), m_fWidthRatio);
	params.SetParamFloat(oCGfxId("_grassHeightNoiseRatio"), m_fHeightNoiseRatio);
	// The count is unsigned but the parameter is a signed int; clamping to 2147483647 keeps a huge
	// count from turning negative.
	params.SetParamInt(oCGfxId("_grassNbQuad"), int(std::min<uint32_t>(m_uNbQuad, 0x7FFFFFFFu)));
	params.SetParamBool(oCGfxId("_grassCameraOriented"), m_bCameraOriented);
}

void oCHeightMapGrassTiledGenerator::Update(oSTime const&)
{
	// Updates also arrive while the generator is disabled or destroyed, when there is no instance
	// to write to.
	if (!m_pMaterialInstance)
		return;
	if (m_pBoundMaterial != m_pMaterialInstance.Get())
		_BindFrameParams();
	if (oCGameScene* scene = GetScene())
		if (oCWeatherSceneContext const* weather = oCWeatherSceneContext::Find(*scene))
		{
			oCWeatherSceneContext::oSEnvironmentDatas const& wind = weather->m_oEnvironment;
			// Calm weather zeroes only the force; direction and frequency keep their last values.
			// A scene without a weather context leaves the wind untouched.
			if (wind.m_bWindActive)
				m_oGrassParams.SetWind(oSGrassWind{wind.m_v3WindDirection, wind.m_fWindForce, wind.m_fWindAngularFrequency});
			else
				m_oGrassParams.SetWindForce(0.f);
		}
	oCRenderPipeline const* pipeline = oFindMainViewPipeline();
	if (!pipeline)
		return;
	// Layers are looked up again only when the pipeline or its number of layers changes, which
	// spares a search by name on every frame.
	if (pipeline != m_pCachedPipeline || pipeline->GetLayers().GetLength() != m_uCachedLayerCount)
	{
		m_pCachedPipeline = pipeline;
		m_uCachedLayerCount = pipeline->GetLayers().GetLength();
		m_pTopViewLayer = oCGrassShaderParams::FindTopViewLayer(*pipeline);
		m_pBaseLayer = pipeline->FindLayerByName(oCTStr<char>(c_szBaseLayer));
	}
	if (m_pTopViewLayer)
		m_oGrassParams.UpdateFromTopView(*m_pTopViewLayer, true);
	oCCamera const* camera = m_pBaseLayer ? oCGrassShaderParams::GetLayerCamera(*m_pBaseLayer) : nullptr;
	// Without a camera or a render target, the matrix and position of the last valid frame stay in
	// the material.
	if (camera && m_pBaseLayer->GetRenderTarget())
	{
		oCMatrix4 m;
		camera->ComputeViewProjectionMatrix(m_pBaseLayer->GetRenderTarget()->GetSize(), m, false, false);
		m_oViewProj.SetValue(m);
		m_oCamPos.SetValue(camera->GetPosition());
	}
}

void oCHeightMapGrassTiledGenerator::Destroy()
{
	// The base clears the instance first, so the bind call that follows takes its empty path and
	// releases the holders.
	oIHmGeneratorTiledGeometry::Destroy();
	_BindFrameParams();
	// Forgetting the pipeline makes the next Update that has a material find its layers afresh.
	m_pCachedPipeline = nullptr;
	m_pTopViewLayer = m_pBaseLayer = nullptr;
}
