#include "Render/Module/oRenderContext.h"

oCRenderContext::oCRenderContext(oCMatrix4 const& view, oCMatrix4 const& projection)
	: m_m4View(view), m_m4View2(view), m_m4Projection(projection)
{
	m_m4ViewProjection.Mul(projection, view);
	m_oFrustum.ComputePlanesFromMatrix(m_m4ViewProjection);
	// A singular view keeps the identity: the eye sits at the origin.
	m_m4InvView.TryInvert(view);
	m_m4InvView2 = m_m4InvView;
}

void oCRenderContext::SetOriginalEyeView(oCMatrix4 const& eyeView) { m_m4InvView.TryInvert(eyeView); }
