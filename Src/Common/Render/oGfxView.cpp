#include "Render/oGfxView.h"

#include "Render/oRenderPipeline.h"

oCGfxView::oCGfxView() : m_pPipeline(new oCRenderPipeline) {}

oCGfxView::~oCGfxView()
{
	m_pPipeline->ClearLayers();
	delete m_pPipeline;
}

void oCGfxView::SetPipeline(oCRenderPipeline* pipeline)
{
	if (pipeline == nullptr || pipeline == m_pPipeline)
		return;
	m_pPipeline->ClearLayers();
	delete m_pPipeline;
	m_pPipeline = pipeline;
}
