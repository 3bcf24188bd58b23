#pragma once
// oI3dRenderModule: the render module of the 3D side, between the abstract
// module and its back end. It owns the shader parameters every 3D draw sends
// and rewrites them in place for each draw in ApplyPrimitiveParams: the
// object's matrices (per-object set), the camera position and the fog (view
// set) and the primitive's lights (lights set).
//
//     module.LoadModuleResources();    // the sets get their parameters
//     module.ApplyPrimitiveParams(material, primitive, context, effect);
//     // "world", "normalWorld", "modelViewProj" = Mul(viewProj, world), "viewProj"
//     // with stage 1; lights, "viewPos" and fog with stage 0 when the context is lit
//
// Only parameters marked modified are sent by the back end: fog that is off
// stays unmodified and is not sent. Main thread only.

#include "Render/Shaders/oGraphicsId.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Shaders/oShaderParamSet.h"

extern oCGfxId const g_WorldGfxId;         // "world"
extern oCGfxId const g_NormalWorldGfxId;   // "normalWorld"
extern oCGfxId const g_ModelViewProjGfxId; // "modelViewProj"
extern oCGfxId const g_ViewPosGfxId;       // "viewPos"
extern oCGfxId const g_ViewProjGfxId;      // "viewProj"

class oI3dRenderModule : public oIRenderModule
{
	oREFLECTED_VIRTUAL_CLASS(oI3dRenderModule, oIRenderModule, 27170018)
	oREFLECTED_ABSTRACT

public:
	oI3dRenderModule() = default;
	~oI3dRenderModule() override = default;

	// The base's, then the per-object and view parameters.
	void LoadModuleResources() override;
	// Clears the three sets and forgets their parameters, then the base's.
	void FreeModuleResources() override;
	// The parameter half of the two above, without the base's resources.
	void _AddPerDrawParams();
	void _ClearPerDrawParams();
	void ApplyPrimitiveParams(oCMaterial const& material, oCDrawPrimitiveEx const& primitive, oCRenderContext& context,
		oCRenderEffect& effect) override;

	oCShaderParamSet const& GetPerObjectParams() const { return m_oPerObjectParams; }
	oCShaderParamSet const& GetViewParams() const { return m_oViewParams; }
	// The light code owns the lights set (oCLightsParams::GrabParamSet).
	static oCShaderParamSet const& GetLightsParams();

	static oCGfxId const& GetFogNearInvRangeId();
	static oCGfxId const& GetFogColorId();

private:
	oCShaderParamSet m_oPerObjectParams;
	oCShaderParamSet m_oViewParams;
	oCMatrix4ShaderParam* m_pWorld = nullptr;
	oCMatrix4ShaderParam* m_pNormalWorld = nullptr;
	oCMatrix4ShaderParam* m_pModelViewProj = nullptr;
	oCMatrix4ShaderParam* m_pViewProj = nullptr;
	oCVec3ShaderParam* m_pViewPos = nullptr;
	oCVec2ShaderParam* m_pFogNearInvRange = nullptr;
	oCVec4ShaderParam* m_pFogColor = nullptr;
};
