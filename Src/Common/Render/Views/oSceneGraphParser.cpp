/*
 * Routes each primitive twice: to the shadow use when it casts shadows, then to a forced pass or
 * to the automatic ones. The passes only collect here; drawing comes later. Results tell whether a
 * pass was chosen, not whether it stored the primitive.
 */
#include "Render/Views/oSceneGraphParser.h"

#include "Render/Materials/oMaterial.h"
#include "Render/Scene/oRenderCuller.h"
#include "Render/Views/oRenderPass.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Views/oShadowLayer.h"

void oCSceneGraphParser::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("SceneGraphParser")); }
oREGISTER_CLASS(oCSceneGraphParser)

bool oCSceneGraphParser::_IsCulled(oCDrawPrimitive const& primitive) const
{
	// Without bounds there is nothing to test: drawn.
	return m_pCuller && primitive.GetWorldBounds() && m_pCuller->IsBoxCulled(*primitive.GetWorldBounds());
}

bool oCSceneGraphParser::_InsertPrimitiveForShadow(oCDrawPrimitive const& primitive)
{
	if (!primitive.m_bCastsShadows)
		return false;
	if (m_pShadowUse)
		m_pShadowUse->AddPrimitive(primitive);
	return true;
}

bool oCSceneGraphParser::_InsertPrimitive(oCDrawPrimitive const& primitive)
{
	// The result is dropped: a caster outside the view still counts as not inserted.
	_InsertPrimitiveForShadow(primitive);
	return _InsertPrimitiveForLayer(primitive);
}

bool oCSceneGraphParser::_InsertPrimitiveForLayer(oCDrawPrimitive const& primitive)
{
	oCRenderPass* forced = primitive.m_pMaterialOverride ? primitive.m_pMaterialOverride->m_pForcedPass : nullptr;
	if (!forced && primitive.m_pMaterial && m_pPipeline)
		forced = primitive.m_pMaterial->GetForceRenderPass(*m_pPipeline);
	if (forced)
	{
		// A forced pass of another layer ends the search, with no fallback to the automatic
		// passes, so the primitive is left to the layer that owns that pass.
		if (m_pOwningLayer && forced->GetLayer() != m_pOwningLayer)
			return false;
		if (_IsCulled(primitive))
			return false;
		forced->AddObject(primitive, false, nullptr);
		return true;
	}
	if (_IsCulled(primitive))
		return false;
	bool taken = false;
	for (oCRenderPass* pass : m_apAutoPasses)
	{
		if (!pass->CanAddObject(primitive))
			continue;
		pass->AddObject(primitive, false, nullptr);
		taken = true;
		if (pass->m_bExclusive)
			break;
	}
	return taken;
}

void oCSceneGraphParser::HarvestSceneGraphNodes(oCSceneGraph& graph)
{
	graph.GrabRenderCache().InsertRenderableObjectsToPipeline(*this, false);
}

void oCSceneGraphParser::RegisterAutoPass(oCRenderPass* pass, bool atFront)
{
	if (!pass)
		return;
	// One-way: once a foreign pass is registered, later calls do not restore the owning layer.
	if (m_pOwningLayer && pass->GetLayer() != m_pOwningLayer)
		m_pOwningLayer = nullptr;
	if (atFront)
		m_apAutoPasses.InsertCopy(0, pass);
	else
		m_apAutoPasses.AddCopy(pass);
}
