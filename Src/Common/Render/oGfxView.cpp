/*
 * Keeps one pipeline per view, created with the view and deleted with it or on replacement.
 */
#include "Render/oGfxView.h"

#include "Render/oRenderPipeline.h"
#include "Render/oRenderTarget.h"

oCGfxView::oCGfxView() : m_pPipeline(new oCRenderPipeline) {}

oCGfxView::~oCGfxView()
{
	m_pPipeline->ClearLayers();
	delete m_pPipeline;
}

void oCGfxView::SetRenderTarget(oCRenderTarget* target) { m_pRenderTarget = target; }

void oCGfxView::SetPipeline(oCRenderPipeline* pipeline)
{
	// Passing the current pipeline must return here, or it would be deleted and then stored.
	if (pipeline == nullptr || pipeline == m_pPipeline)
		return;
	m_pPipeline->ClearLayers();
	delete m_pPipeline;
	m_pPipeline = pipeline;
}
