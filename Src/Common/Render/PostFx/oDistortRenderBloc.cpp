/*
 * Builds a two-layer distortion effect: a scene view layer renders distorting objects into an
 * offset buffer, and a full-size post effect reads the input frame through that buffer.
 * CreateLayers must run before Init, which needs the post effect's parameter set, and Update does
 * nothing until Init has run. The cameras and the scene graph are stored here as well as
 * forwarded, so they can be set before or after the layers exist. Destroy takes the parameters off
 * while the layer is still known, then forgets both layers.
 */
#include "Render/PostFx/oDistortRenderBloc.h"

#include "Basis/oCamera.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Pipeline/oSettingsFields.h"
#include "Render/Shaders/oShader.h"
#include "Render/Views/oViewRenderLayer.h"
#include "Resource/oGlobalResourceRef.h"
#include "Render/PostFx/oScreenSpaceBlocLayers.h"

oCTGlobalResourceRef<oCShader> g_rrDistortPassFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("DistortPass.px.ot"));

void oCDistortRenderBlocSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Distort Settings"));
	meta.SetIcon(oIcons::Options);
}
oREGISTER_CLASS(oCDistortRenderBlocSettings)

bool oCDistortRenderBlocSettings::Serialize(oISerializer& s)
{
	// No field follows the base part, so the callback succeeds at once; the 0 is the minor version
	// set in StaticConstructor.
	return oSerializeSettingsFields(*this, s, c_uClassId, 0, [](oCDistortRenderBlocSettings&, unsigned) { return true; });
}

oIRenderLayer* oCDistortRenderBloc::CreateLayers(oCGfxView const& view, oCRenderPipeline& pipeline, oIRenderLayer& input,
	oSTexturePixelFormat::Type)
{
	m_pDistortion = new oCViewRenderLayer;
	pipeline.AddLayer(*m_pDistortion);
	m_pDistortion->SetName(oCTStrLiteral<char>("Distortions"));
	m_pDistortion->m_bHarvestLights = false;
	m_pDistortion->SetNoOwnExtraction(true);
	// The depth buffer is the input's own, linked below: clearing it would lose the scene depth
	// that hides distorting surfaces behind nearer geometry. Colour is cleared, since black stands
	// for no offset.
	m_pDistortion->m_bNoDepthClear = true;
	m_pDistortion->m_bNoColorClear = false;
	m_pDistortion->SetOwnClearColor(true, oCColor(0.f, 0.f, 0.f, 1.f));
	m_pDistortion->AddManualTransparentPass(oCTStrLiteral<char>("Distortion"));
	oCRenderTarget* target = m_pDistortion->CreateColorOnlyRt(view, oSTexturePixelFormat::RGBA16F, 1);
	m_pDistortion->AddInputDependency(input);
	if (target && input.GetRenderTarget())
	{
		target->Lock();
		target->LinkDepth(input.GetRenderTarget()->GetDepth());
		target->Unlock();
	}
	m_pDistortion->SetPreventShadows(true);
	m_pDistortion->SetCamera(m_pRenderCamera);
	m_pDistortion->SetCullingCamera(m_pCullingCamera);
	m_pDistortion->SetSceneGraph(m_pSceneGraph);

	// Full size and always drawn: every pixel is written.
	m_pLayer = oNewBlocPostFx(pipeline, view, oCTStrLiteral<char>("Distort Post Fx"), 1.f, g_rrDistortPassFx.m_oRef, oSTexturePixelFormat::RGBA12,
		oColors::White, m_pDistortion);
	// Slot 0 carries the frame to bend and slot 1 the offsets, although the layer passed as input
	// above is the distortion one.
	m_pLayer->SetCustomMapColor(0, oColorOf(&input));
	m_pLayer->SetCustomMapColor(1, oColorOf(m_pDistortion));
	return m_pLayer;
}

oIRenderLayer* oCDistortRenderBloc::GrabLastLayer() { return m_pLayer; }

void oCDistortRenderBloc::Init()
{
	if (m_bParams || !m_pLayer)
		return;
	static oCGfxId const s_oScreenSize("v2ScreenSize"), s_oNearFar("v2NearFar");
	m_oScreenSize.Init(m_pLayer->m_oParams, s_oScreenSize, oCVec2(1.f, 1.f));
	m_oNearFar.Init(m_pLayer->m_oParams, s_oNearFar, oCVec2(1.f, 100.f));
	m_bParams = true;
}

void oCDistortRenderBloc::Update(oCCamera const& camera)
{
	if (!m_bParams)
		return;
	m_oNearFar.SetValue(oCVec2(camera.GetNear(), camera.GetFar()));
	// A target of 1920 by 1080 gives (1/1920, 1/1080); a missing or zero-sized one keeps the last
	// value and avoids a division by zero.
	if (oCRenderTarget const* target = m_pLayer->GetRenderTarget())
		if (target->GetWidth() && target->GetHeight())
			m_oScreenSize.SetValue(oCVec2(1.f / float(target->GetWidth()), 1.f / float(target->GetHeight())));
}

void oCDistortRenderBloc::UpdateAutoRenderTargetSizeFactor(float factor)
{
	if (m_pDistortion)
		m_pDistortion->UpdateAutoRenderTargetSizeFactor(factor);
	if (m_pLayer)
		m_pLayer->UpdateAutoRenderTargetSizeFactor(factor);
}

void oCDistortRenderBloc::SetRenderCamera(oCCamera* camera)
{
	m_pRenderCamera = camera;
	if (m_pDistortion)
		m_pDistortion->SetCamera(camera);
}

void oCDistortRenderBloc::SetCullingCamera(oCCamera* camera)
{
	m_pCullingCamera = camera;
	if (m_pDistortion)
		m_pDistortion->SetCullingCamera(camera);
}

void oCDistortRenderBloc::SetSceneGraph(oCSceneGraph* graph)
{
	m_pSceneGraph = graph;
	if (m_pDistortion)
		m_pDistortion->SetSceneGraph(graph);
}

void oCDistortRenderBloc::Destroy()
{
	if (m_bParams && m_pLayer)
	{
		m_oScreenSize.Destroy(m_pLayer->m_oParams);
		m_oNearFar.Destroy(m_pLayer->m_oParams);
	}
	m_bParams = false;
	m_pDistortion = nullptr;
	m_pLayer = nullptr;
}
