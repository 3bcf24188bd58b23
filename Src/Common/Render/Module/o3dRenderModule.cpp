/*
 * Keeps the parameter values that accompany a 3D draw and pushes them to the effect. Loading
 * registers seven parameters in two sets and keeps a pointer to each; ApplyPrimitiveParams then
 * writes through those pointers and hands the sets to the effect. The two sets are shared state,
 * overwritten by the next draw, so a draw's values must be applied before another primitive is
 * processed. m_pWorld doubles as the sign that the parameters exist: both registration and drawing
 * test it.
 */
#include "Render/Module/o3dRenderModule.h"

#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Module/oRenderContext.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Module/oRenderStates.h"

oCGfxId const g_WorldGfxId("world");
oCGfxId const g_NormalWorldGfxId("normalWorld");
oCGfxId const g_ModelViewProjGfxId("modelViewProj");
oCGfxId const g_ViewPosGfxId("viewPos");
oCGfxId const g_ViewProjGfxId("viewProj");

void oI3dRenderModule::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oI3dRenderModule)

oCGfxId const& oI3dRenderModule::GetFogNearInvRangeId()
{
	// A function-local static is built on the first call, so other static initialisers can use
	// this id whatever order the source files are initialised in.
	static oCGfxId const id("f2FogNearInvRange");
	return id;
}

oCGfxId const& oI3dRenderModule::GetFogColorId()
{
	static oCGfxId const id("f4FogColor");
	return id;
}

oCShaderParamSet const& oI3dRenderModule::GetLightsParams() { return oCLightsParams::GrabParamSet(); }

void oI3dRenderModule::LoadModuleResources()
{
	oIRenderModule::LoadModuleResources();
	_AddPerDrawParams();
}

void oI3dRenderModule::FreeModuleResources()
{
	// Reverse order of loading: the parameters go first, then the base's resources they were added
	// after.
	_ClearPerDrawParams();
	oIRenderModule::FreeModuleResources();
}

void oI3dRenderModule::_AddPerDrawParams()
{
	// One pointer answers for all seven, since they are set and cleared together. A second call
	// therefore adds nothing twice.
	if (m_pWorld)
		return;
	m_pWorld = m_oPerObjectParams.AddParamMatrix4(g_WorldGfxId);
	m_pNormalWorld = m_oPerObjectParams.AddParamMatrix4(g_NormalWorldGfxId);
	m_pModelViewProj = m_oPerObjectParams.AddParamMatrix4(g_ModelViewProjGfxId);
	m_pViewProj = m_oPerObjectParams.AddParamMatrix4(g_ViewProjGfxId);
	m_pViewPos = m_oViewParams.AddParamVec3(g_ViewPosGfxId);
	m_pFogNearInvRange = m_oViewParams.AddParamVec2(GetFogNearInvRangeId());
	m_pFogColor = m_oViewParams.AddParamVec4(GetFogColorId());
}

void oI3dRenderModule::_ClearPerDrawParams()
{
	m_oPerObjectParams.Clear();
	m_oViewParams.Clear();
	oCLightsParams::_FreeParamSet();
	// The pointers came from the sets just cleared, so none may be kept. A null m_pWorld also
	// makes ApplyPrimitiveParams return early and lets _AddPerDrawParams register again.
	m_pWorld = m_pNormalWorld = m_pModelViewProj = m_pViewProj = nullptr;
	m_pViewPos = nullptr;
	m_pFogNearInvRange = nullptr;
	m_pFogColor = nullptr;
}

void oI3dRenderModule::ApplyPrimitiveParams(oCMaterial const& material, oCDrawPrimitiveEx const& primitive, oCRenderContext& context,
	oCRenderEffect& effect)
{
	// Without its resources the module has no parameters to send.
	if (!material.UiGetShader() || !m_pWorld)
		return;
	oCMatrix4 const& world = primitive.m_m4World;
	m_pWorld->SetValue(world);
	oCMatrix4 modelViewProj;
	modelViewProj.Mul(context.m_m4ViewProjection, world);
	m_pModelViewProj->SetValue(modelViewProj);
	m_pViewProj->SetValue(context.m_m4ViewProjection);
	oCMatrix4 normalWorld;
	// The inverse transpose keeps normals perpendicular to their surface under uneven scaling: a
	// world scale of (2, 1, 1) becomes (0.5, 1, 1) for normals.
	normalWorld.InvertTranspose3x3(world);
	m_pNormalWorld->SetValue(normalWorld);
	effect.ApplyParams(m_oPerObjectParams, oCShaderParamApplyHint(1, true));

	if (context.m_bLighting)
	{
		oCLightsParams const& lights = primitive.GetLightsParams();
		// With more than c_uMaxLights lights the whole lights set is skipped for this draw; camera
		// position and fog below are still handled.
		if (lights.GetLightCount() <= oCLightsParams::c_uMaxLights)
		{
			// Only what this draw writes is sent.
			oCShaderParamSet& set = oCLightsParams::GrabParamSet();
			set.SetAllClear();
			lights.ComputeParams(material);
			effect.ApplyParams(set, oCShaderParamApplyHint(0, true));
		}
		m_pViewPos->SetValue(context.GetCameraPosition());
		if (oCRenderSettings::Get().m_bFog && context.m_bFog)
		{
			float const range = context.m_fFogFar - context.m_fFogNear;
			// The inverse range spares the shader a division. Near 10 and far 110 give (10, 0.01);
			// equal near and far give an inverse of 0 instead of a division by zero.
			m_pFogNearInvRange->SetValue(oCVec2(context.m_fFogNear, range != 0.f ? 1.f / range : 0.f));
			m_pFogColor->SetValueColor(context.m_cFogColor);
		}
		else
		{
			// The view set outlives the draw, so a mark left by an earlier fogged draw has to be
			// taken off before the set is applied for the camera position.
			m_pFogNearInvRange->SetModified(false);
			m_pFogColor->SetModified(false);
		}
		effect.ApplyParams(m_oViewParams, oCShaderParamApplyHint(0, true));
	}

	// Both the context and the primitive must ask for an override. Its m_oPxParams follow the same
	// condition as the lights and view parameters: they go out only for a lit context.
	if (context.m_bOverride && primitive.m_pMaterialOverride)
	{
		effect.ApplyParams(primitive.m_pMaterialOverride->m_oVxParams, oCShaderParamApplyHint(1, true));
		if (context.m_bLighting)
			effect.ApplyParams(primitive.m_pMaterialOverride->m_oPxParams, oCShaderParamApplyHint(0, true));
	}
}
