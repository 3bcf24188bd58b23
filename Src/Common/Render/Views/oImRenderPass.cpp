/*
 * Points the debug renderer at the camera, frustum and context of the pass, then has the debug
 * module draw through it. The renderer is requested once, at construction, so a pass built before
 * the render module exists keeps none.
 */
#include "Render/Views/oImRenderPass.h"

#include "Math/Geometry/oImRenderer.h"
#include "Render/Module/oImRenderModule.h"
#include "Render/Module/oRenderModule.h"

oCImRenderPassOpaque::oCImRenderPassOpaque() : oCRenderPass(oCTStrLiteral<char>("DebugDraw opaque"))
{
	if (oIRenderModule* module = oIRenderModule::GetSingleton())
		m_pRenderer = module->CreateNewRenderer();
	// '~': not offered to materials as a pass to force.
	SetName(oCTStrLiteral<char>("~DebugDraw"));
	m_oStates.m_uZTest = oSZTestMode::Less;
	m_oStates.m_bDepthWrite = true;
	m_oStates.m_fPolygonOffsetFactor = -1.f;
	m_oStates.m_fPolygonOffsetUnits = -1.f;
}

oCImRenderPassOpaque::~oCImRenderPassOpaque() { delete m_pRenderer; }

void oCImRenderPassOpaque::Render()
{
	oCRenderPass::Render();
	if (!m_pRenderer)
		return;
	// The eye's world transform: rows right, up, back, position.
	m_pRenderer->m_v3CameraPosition = m_oContext.m_m4InvView.GetTranslation();
	m_pRenderer->m_v3CameraUp = m_oContext.m_m4InvView.GetUp().GetNormalized();
	m_pRenderer->m_v3CameraBack = m_oContext.m_m4InvView.GetAt().GetNormalized();
	// The frustum and the context are lent by address, so m_oContext must stay in place and
	// unchanged while DrawDebugPass runs.
	m_pRenderer->m_pCullingPlanes = &m_oContext.m_oFrustum;
	m_pRenderer->m_pView = &m_oContext;
	oCImRenderModule::Grab().DrawDebugPass(*m_pRenderer);
}
