#pragma once
// Depth of field in one pass: a pipeline bloc between the distorted frame
// and the colour pass, which blurs what lies outside the sharp range of its
// settings' four view-depth planes.
//
//     oIRenderLayer* dof = dof2.CreateLayers(view, pipeline, *frame, depth, oSTexturePixelFormat::RGBA12);
//     dof2.UpdateAutoRenderTargetSizeFactor(0.5f);   // of its working passes
//
// The blur passes are not built yet: the bloc's one layer, "DoF composite"
// at full size, copies its input; the size factor is kept for the working
// passes. Main thread only.

#include "Render/Materials/oPixelFormat.h"
#include "Render/Materials/oTexture.h"
#include "Render/Pipeline/oRenderPipeline.h"

class oCGfxView;
class oCPostFxRenderLayer;

class oCDof2RenderBlocSettings : public oIRenderPipelineSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCDof2RenderBlocSettings, oIRenderPipelineSettings, 289384516)
public:
	// The base part, then near blurry, near sharp, far sharp, far blurry,
	// maximum blur size, speed, then working scale and debug flag (minor 1),
	// near weight (2). A failed read, or a class stored by a newer program,
	// is refused (false, reported), the fields kept.
	bool Serialize(oISerializer& s) override;
	void ResetToDefault() override;
	// The floats blend; the debug flag is this object's up to t = 0.5, the
	// other's past it. t is clamped to [0, 1] (a NaN counts as 0).
	void LerpTo(oIRenderPipelineSettings const& target, float t) override;

	float m_fNearWeight = 0.f;
	float m_fNearBlurryPlaneZ = -10.f;
	float m_fNearSharpPlaneZ = 0.f;
	float m_fFarSharpPlaneZ = 100.f;
	float m_fFarBlurryPlaneZ = 200.f;
	float m_fMaxBlurSize = 0.f;
	float m_fSpeed = 3.f;
	float m_fWorkingScale = 0.5f;
	bool m_bDebug = false;
};

class oCDof2RenderBloc : public oIRenderPipelineBloc
{
public:
	oCDof2RenderBloc() = default;

	// Adds the bloc's layer behind input (see the header); depth is the
	// scene depth the blur reads. Answers the layer.
	oIRenderLayer* CreateLayers(oCGfxView const& view, oCRenderPipeline& pipeline, oIRenderLayer& input, oCTResourcePtr<oCTexture> const& depth,
		oSTexturePixelFormat::Type format);
	oIRenderLayer* GrabLastLayer() override;
	// Its own settings class only: the bloc toggles when the active flag differs.
	void ApplySettings(oIRenderPipelineSettings const& settings) override;
	// Active or not: the factor of the working passes.
	void UpdateAutoRenderTargetSizeFactor(float factor) override { m_fSizeFactor = factor; }
	void Destroy() override;

	float GetAutoRenderTargetSizeFactor() const { return m_fSizeFactor; }

protected:
	void _Activate() override {}
	void _Deactivate() override {}

private:
	oCPostFxRenderLayer* m_pLayer = nullptr;
	oCTResourcePtr<oCTexture> m_pDepth;
	float m_fSizeFactor = 1.f;
};
