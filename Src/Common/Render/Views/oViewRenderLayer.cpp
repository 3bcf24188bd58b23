/*
 * Draws a camera's view of a scene graph through a list of passes that the layer owns and runs in
 * the order they were added. In a frame, Update computes the matrices and frustum, copies them to
 * the passes and gathers the forward lights, borrowing shadow layers for those that cast;
 * InsertObjects then sends the scene through the parser, and Render draws the shadow maps, clears,
 * runs the passes and gives the shadow layers back. The passes, the parser and the light gathering
 * share one light configuration. A layer can also hand its automatic passes to another layer's
 * parser, which then does the extraction for both.
 */
#include "Render/Views/oViewRenderLayer.h"

#include <cmath>
#include <type_traits>

#include "Basis/oCamera.h"
#include "Kernel/Containers/oAlloc.h"
#include "Render/Module/oGfxView.h"
#include "Render/Scene/oLight.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Views/oImRenderPass.h"
#include "Render/Views/oRenderPass.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Views/oShadowLayerCache.h"

void oCViewRenderLayer::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCViewRenderLayer)

oCViewRenderLayer::oCViewRenderLayer()
	: m_pCuller(&m_oFrustumCuller)
{
	UpdateAutoRenderTargetSizeFactor(1.f);
	// The parser keeps addresses of this layer's own members, so it must not be used after the
	// layer is gone.
	m_oParser.m_pOwningLayer = this;
	m_oParser.m_pShadowUse = &m_oShadowUse;
	m_oParser.m_pLightConfig = &m_oLightConfig;
	m_oParser.m_pCuller = m_pCuller;
}

oCViewRenderLayer::~oCViewRenderLayer()
{
	// The borrowed layers are linked in this object's use list, so they go back to the cache
	// before that list is destroyed. The cache must still exist here.
	if (m_pShadowCache)
		m_pShadowCache->RecclaimShadowLayers(m_oShadowUse);
	for (oCRenderPass* pass : m_apPasses)
		oDelete(pass);
}

// --- passes ----------------------------------------------------------------------------

template <class TPass>
TPass* oCViewRenderLayer::_NewPass(oCTStr<char> const& name, bool automatic, void (oCRenderPass::*configure)())
{
	// The states are configured before the pass joins the layer. Only a type derived from the
	// automatic pass can be registered with the parser; for other types the branch below is not
	// compiled, whatever the flag says.
	TPass* pass = oNew<TPass>(name);
	(pass->*configure)();
	AddPass(pass);
	if constexpr (std::is_base_of_v<oCAutoMaterialRenderPass, TPass>)
		if (automatic)
		{
			m_apAutoPasses.AddCopy(pass);
			m_oParser.RegisterAutoPass(pass, false);
		}
	return pass;
}

// Takes ownership: the destructor calls oDelete on each entry, so a pass must come from oNew and
// be added only once. Null is ignored. The pass gets the address of the light configuration, so it
// sees lights that are gathered later.
void oCViewRenderLayer::AddPass(oCRenderPass* pass)
{
	if (!pass)
		return;
	pass->_SetLayer(this, &m_oLightConfig);
	m_apPasses.AddCopy(pass);
}

oCImRenderPassOpaque* oCViewRenderLayer::AddDefaultImRenderOpaquePass()
{
	oCImRenderPassOpaque* pass = oNew<oCImRenderPassOpaque>();
	AddPass(pass);
	return pass;
}

bool oCViewRenderLayer::RemovePass(oCRenderPass* pass)
{
	unsigned index = 0;
	if (!pass || !m_apPasses.Find(pass, &index))
		return false;
	m_apPasses.Remove(index);
	oDelete(pass);
	return true;
}

// A manual pass is not registered with the parser, so the scene extraction does not fill it.
oCMaterialRenderPass* oCViewRenderLayer::AddManualOpaquePass(oCTStr<char> const& name)
{
	return _NewPass<oCMaterialRenderPass>(name, false, &oCRenderPass::ConfigureOpaqueStates);
}

oCMaterialRenderPass* oCViewRenderLayer::AddManualTransparentPass(oCTStr<char> const& name)
{
	oCMaterialRenderPass* pass = _NewPass<oCMaterialRenderPass>(name, false, &oCRenderPass::ConfigureTransparentStates);
	// Blending mixes a surface with what is already drawn behind it, so the far surfaces must come
	// first.
	pass->m_eSortType = oERenderSortType::FarthestFirst;
	return pass;
}

oCMaterialRenderPass* oCViewRenderLayer::AddManualAdditivePass(oCTStr<char> const& name)
{
	return _NewPass<oCMaterialRenderPass>(name, false, &oCRenderPass::ConfigureAdditiveStates);
}

oCAutoMaterialRenderPass* oCViewRenderLayer::AddDefaultOpaquePass()
{
	oCAutoMaterialRenderPass* pass =
		_NewPass<oCAutoMaterialRenderPass>(oCTStrLiteral<char>("Opaque"), true, &oCRenderPass::ConfigureOpaqueStates);
	// Alpha-tested (binary) materials go with the opaque ones.
	pass->Set(oCMaterial::AlphaMode::Opaque, oCMaterial::AlphaMode::Binary);
	return pass;
}

oCAutoMaterialRenderPass* oCViewRenderLayer::AddDefaultTransparentPass()
{
	oCAutoMaterialRenderPass* pass =
		_NewPass<oCAutoMaterialRenderPass>(oCTStrLiteral<char>("Transparent"), true, &oCRenderPass::ConfigureTransparentStates);
	pass->Set(oCMaterial::AlphaMode::Blend);
	pass->m_eSortType = oERenderSortType::FarthestFirst;
	return pass;
}

oCAutoMaterialRenderPass* oCViewRenderLayer::AddDefaultAdditivePass()
{
	oCAutoMaterialRenderPass* pass =
		_NewPass<oCAutoMaterialRenderPass>(oCTStrLiteral<char>("Additive"), true, &oCRenderPass::ConfigureAdditiveStates);
	// Sums do not depend on drawing order, so this pass needs no farthest-first sort, unlike the
	// transparent one.
	pass->Set(oCMaterial::AlphaMode::Additive);
	return pass;
}

// With duplicate names the pass added first wins. The layer still owns the result.
oCRenderPass* oCViewRenderLayer::FindPassByName(oCTStr<char> const& name) const
{
	for (oCRenderPass* pass : m_apPasses)
		if (oCTStr<char>(pass->GetName()) == name)
			return pass;
	return nullptr;
}

// Appends "layer.pass" names and leaves out passes that have no name or one starting with '~'. A
// layer "Main" with passes "Opaque" and "~Debug" adds only "Main.Opaque".
void oCViewRenderLayer::ListPassNames(oCTVector<oCTString<char>>& names, oCTVector<oCTString<char>>&) const
{
	for (oCRenderPass const* pass : m_apPasses)
	{
		oCTString<char> const& passName = pass->GetName();
		if (passName.IsEmpty() || passName.GetPtr()[0] == '~')
			continue;
		oCTString<char>& out = names.Add();
		out = GetName();
		out += oCTStrLiteral<char>(".");
		out += passName;
	}
}

void oCViewRenderLayer::TransferAutoPassExtractionTo(oCSceneGraphParser& parser, bool atBack)
{
	// From here on InsertObjects does nothing for this layer, and its light configuration is no
	// longer cleared on update, so one shared by the other layer survives.
	m_bExtractedElsewhere = true;
	m_bKeepLightConfig = true;
	// Inserted at the front one by one: walk backwards to keep their order.
	if (atBack)
		for (oCAutoMaterialRenderPass* pass : m_apAutoPasses)
			parser.RegisterAutoPass(pass, false);
	else
		for (unsigned i = m_apAutoPasses.GetLength(); i-- > 0;)
		{
			// With own passes A, B and a parser holding C, B goes in first (B, C) and then A,
			// which gives A, B, C.
			m_apAutoPasses[i]->m_bExclusive = false;
			parser.RegisterAutoPass(m_apAutoPasses[i], true);
		}
	// The parser now fills passes of more than one layer, so it can name no single owner.
	parser.m_pOwningLayer = nullptr;
}

void oCViewRenderLayer::TransferAutoPassExtractionTo(oCViewRenderLayer& layer, bool atBack)
{
	TransferAutoPassExtractionTo(layer.m_oParser, atBack);
	// Whether lights are shared is decided here, once; a later change of m_bUseLights does not
	// alter it. The pointer is plain, so this layer must live as long as the other one updates.
	if (m_bUseLights)
		layer.m_apLightSharers.AddCopy(this);
}

// --- configuration ---------------------------------------------------------------------

void oCViewRenderLayer::SetSceneGraph(oCSceneGraph* graph)
{
	// Setting the same graph again must not attach the layer twice.
	if (graph == m_pSceneGraph)
		return;
	if (m_pSceneGraph)
		m_pSceneGraph->DetachViewRenderLayer(*this);
	m_pSceneGraph = graph;
	if (graph)
		graph->AttachViewRenderLayer(*this);
}

void oCViewRenderLayer::SetCuller(oIRenderCuller* culler)
{
	// Null selects the built-in frustum culler. The parser holds its own copy of the pointer, so
	// both are changed together. The layer does not own a culler given here.
	m_pCuller = culler ? culler : &m_oFrustumCuller;
	m_oParser.m_pCuller = m_pCuller;
}

void oCViewRenderLayer::SetPreventShadows(bool prevent)
{
	m_bPreventShadows = prevent;
	if (prevent)
	{
		// The layers are returned while the cache is still known; once the pointer is null they
		// could not be. Passing false does not fetch a cache again, AddedToPipeline does.
		if (m_pShadowCache)
			m_pShadowCache->RecclaimShadowLayers(m_oShadowUse);
		m_pShadowCache = nullptr;
	}
}

void oCViewRenderLayer::_SetPipeline(oCRenderPipeline* pipeline)
{
	oCDependantRenderLayer::_SetPipeline(pipeline);
	m_oParser.m_pPipeline = pipeline;
}

void oCViewRenderLayer::AddedToPipeline()
{
	if (!m_bPreventShadows && GetPipeline())
		m_pShadowCache = &GetPipeline()->GrabShadowLayerCache();
}

void oCViewRenderLayer::RemovingFromToPipeline()
{
	// Must come before the pointer is dropped below, for the same reason as in SetPreventShadows.
	if (m_pShadowCache)
		m_pShadowCache->RecclaimShadowLayers(m_oShadowUse);
	// The pipeline's cache goes with the pipeline; an external one stays.
	if (GetPipeline() && m_pShadowCache == &GetPipeline()->GrabShadowLayerCache())
		m_pShadowCache = nullptr;
}

void oCViewRenderLayer::_ReclaimShadows()
{
	if (!m_bPreventShadows && m_pShadowCache)
		m_pShadowCache->RecclaimShadowLayers(m_oShadowUse);
}

// --- frame -----------------------------------------------------------------------------

void oCViewRenderLayer::Update(oCRenderPipeline& pipeline, oCGfxView const& view)
{
	oCDependantRenderLayer::Update(pipeline, view);
	if (m_apPasses.IsEmpty() || !IsEnabled())
		return;
	// Asked for again on each update until a render module can supply it, then kept.
	if (!m_pErrorMaterial)
		if (oIRenderModule* module = oIRenderModule::GetSingleton())
			m_oParser.m_pErrorMaterial = m_pErrorMaterial = module->GetErrorMaterial();
	if (!m_pSceneGraph)
		return;
	_UpdateSetup(pipeline, view);
	// A layer extracted elsewhere does not insert the merged particles, so it leaves the graph's
	// merger alone.
	if (!m_bExtractedElsewhere)
		m_pSceneGraph->ClearParticlesMerger();
}

void oCViewRenderLayer::_UpdateSetup(oCRenderPipeline& pipeline, oCGfxView const& view)
{
	if (!m_bKeepLightConfig)
		m_oLightConfig.Clear();
	// A separate culling camera changes only the frustum and the eye used for culling; the
	// matrices and the near and far distances still come from m_pCamera. Without any camera the
	// values of the last update stay.
	oCCamera* culling = m_pCullingCamera ? m_pCullingCamera : m_pCamera;
	// The view's size counts only when both parts of the own size are 0.
	oCUInt2 const size = (m_oOwnSize.m_uX || m_oOwnSize.m_uY) ? m_oOwnSize : view.GetSize();
	if (m_pCamera)
	{
		m_fNear = m_pCamera->GetNear();
		m_fFar = m_pCamera->GetFar();
		m_pCamera->ComputeViewMatrix(m_m4View);
		// The fog's far distance never shortens the far plane.
		m_pCamera->ComputeProjectionMatrix(size, m_m4Projection, false, false);
	}
	if (culling)
		culling->ComputeFrustum(m_oFrustum, size);
	oCRenderContext context(m_m4View, m_m4Projection);
	context.m_uUserFlags = GetVariantWord();
	// Lights are chosen and their parameters sent only when the layer uses them.
	context.m_bLighting = m_bUseLights && m_bUploadLightParams;
	context.m_oFrustum = m_oFrustum;
	if (m_pCamera)
	{
		context.m_cFogColor = m_pCamera->GetFogColor();
		context.m_fFogNear = m_pCamera->GetFogStart();
		context.m_fFogFar = m_pCamera->GetFogEnd();
		context.m_bFog = m_pCamera->IsFogEnabled();
	}
	oCVec3 const eye = culling ? culling->GetEyePosition() : oCVec3(0.f, 0.f, 0.f);
	// Set up even when another culler is in use, because HarvestForwardLights tests the lights
	// against this one.
	m_oFrustumCuller.Setup(m_m4View, m_oFrustum, eye, m_fNear, m_fFar);
	if (m_pCuller != &m_oFrustumCuller)
		m_pCuller->Setup(m_m4View, m_oFrustum, eye, m_fNear, m_fFar);
	// Each pass gets its own copy, so a change made to a pass's context lasts only until the next
	// update.
	for (oCRenderPass* pass : m_apPasses)
		pass->m_oContext = context;
	if (m_bHarvestLights && m_pSceneGraph)
		HarvestForwardLights(pipeline, *m_pSceneGraph, view);
	if (!m_bPreventShadows)
		m_oShadowUse.PostUpdate();
	// Done after the harvest, when the configuration holds this frame's lights.
	for (oCViewRenderLayer* sharer : m_apLightSharers)
		sharer->m_oLightConfig.SetRef(m_oLightConfig);
}

namespace
{
	// An intensity that is not a number counts as not 0.
	bool IsDark(oC3dLightBase const& light) { return light.m_fDiffuseIntensity == 0.f && light.m_fAmbientIntensity == 0.f; }
}

// Visits omni, spot, directional and then ambient lights. The order matters for shadows: the cache
// has at most four layers for all its borrowers, so with four omni casters served, a directional
// light after them gets none and is still added, unshadowed.
void oCViewRenderLayer::HarvestForwardLights(oCRenderPipeline& pipeline, oCSceneGraph& graph, oCGfxView const& view)
{
	oCTStr<char> const name(GetName());
	bool const shadows = !m_bPreventShadows && m_pShadowCache && m_pCamera && oCRenderSettings::Get().m_bShadows;
	auto castShadow = [&](oC3dLightBase const& light, oCRenderLight* record, unsigned depthFormat) {
		// The light configuration may give no record for a light, and then there is nothing to
		// attach a shadow to.
		if (record && shadows && light.m_bCastsShadows)
			m_pShadowCache->CreateOrDeleteShadowLayer(pipeline, light, *record, *m_pCamera, view, m_oShadowUse, m_bShadowOption, depthFormat);
	};
	bool (oC3dLightBase::*forward)(oSLightRenderPipeline::EType) const = &oC3dLightBase::TakesPartIn;
	for (oC3dOmniLight* light = graph.GrabOmniLights().GetFirst(); light; light = oCTNodeList<oC3dOmniLight>::GetNext(light))
	{
		if (!(light->*forward)(oSLightRenderPipeline::Forward))
			continue;
		// A range of 0, below 0 or not a number reaches nothing.
		if (!light->IsVisible() || !light->IsActiveOnLayer(name) || !(light->m_fDistMax > 0.f) || IsDark(*light) ||
			m_oFrustumCuller.IsSphereCulled(light->GetWorldPosition(), light->m_fDistMax))
		{
			m_oLightConfig.Reject();
			continue;
		}
		castShadow(*light, m_oLightConfig.AddLight(*light), 3);
	}
	for (oC3dSpotLight* light = graph.GrabSpotLights().GetFirst(); light; light = oCTNodeList<oC3dSpotLight>::GetNext(light))
	{
		if (!(light->*forward)(oSLightRenderPipeline::Forward))
			continue;
		// Spot kinds 1 and 2 may cast shadows while lighting nothing.
		bool const dark = IsDark(*light) && light->m_iSpotKind != 1 && light->m_iSpotKind != 2;
		// An axis of no length falls back to the Z axis, so the cone test gets a usable direction.
		oCVec3 const axis = light->GetWorldTransform().GetAt().GetSafeNormalized(oCVec3::UnitZ);
		if (!light->IsVisible() || !light->IsActiveOnLayer(name) || !(light->m_fRange > 0.f) || dark ||
			m_oFrustumCuller.IsConeCulled(light->GetWorldPosition(), axis, light->m_fRange, light->m_fAngle))
		{
			m_oLightConfig.Reject();
			continue;
		}
		castShadow(*light, m_oLightConfig.AddLight(*light), 3);
	}
	for (oC3dDirectionalLight* light = graph.GrabDirectionalLights().GetFirst(); light;
		 light = oCTNodeList<oC3dDirectionalLight>::GetNext(light))
	{
		if (!light->IsVisible() || !light->IsActiveOnLayer(name) || IsDark(*light))
			continue;
		if (!(light->*forward)(oSLightRenderPipeline::Forward))
		{
			m_oLightConfig.Reject();
			continue;
		}
		castShadow(*light, m_oLightConfig.AddLight(*light), 32);
	}
	for (oC3dAmbientLight* light = graph.GrabAmbientLights().GetFirst(); light; light = oCTNodeList<oC3dAmbientLight>::GetNext(light))
	{
		if (!(light->*forward)(oSLightRenderPipeline::Forward))
			continue;
		if (!light->IsVisible() || !light->IsActiveOnLayer(name) || IsDark(*light))
		{
			m_oLightConfig.Reject();
			continue;
		}
		m_oLightConfig.AddLight(*light);
	}
}

void oCViewRenderLayer::InsertObjects()
{
	if (m_apPasses.IsEmpty() || !IsEnabled() || !m_pSceneGraph || m_bExtractedElsewhere)
		return;
	m_pSceneGraph->GrabRenderCache().InsertRenderableObjectsToPipeline(m_oParser);
	m_pSceneGraph->GrabParticlesMerger().InsertPrimitives(m_oParser);
}

void oCViewRenderLayer::Render(oCRenderPipeline& pipeline, oCGfxView const& view)
{
	// The depth maps come first, since the passes below sample them and PrepareRender then sets up
	// this layer's own drawing.
	m_oShadowUse.Render(pipeline, view);
	oIRenderModule* module = oIRenderModule::GetSingleton();
	if (!module)
		return;
	if (!m_pCamera)
	{
		if (!IsEnabled())
			module->Clear(oCColor(0.f, 0.f, 0.f, 1.f), true, true, false);
		return;
	}
	module->PrepareRender(*this, view);
	bool const colour = !m_bNoColorClear, depth = !m_bNoDepthClear;
	if (colour || depth)
	{
		oCColor clear(0.f, 0.f, 0.f, 0.f);
		// The layer's own colour wins, then the fog colour while fog is on, then the camera's
		// clear colour. With the fog colour, empty background matches fully fogged objects.
		if (colour)
			clear = m_bOwnClearColor ? m_cOwnClearColor : m_pCamera->IsFogEnabled() ? m_pCamera->GetFogColor()
																					: m_pCamera->GetClearColor();
		module->Clear(clear, colour, depth, false);
	}
	module->SetProjection(m_m4Projection);
	module->SetModelView(m_m4View);
	for (oCRenderPass* pass : m_apPasses)
		pass->_Render();
	module->EndRender(*this, view);
	// The passes have finished with the shadow maps by now, so the layers can serve others.
	_ReclaimShadows();
	if (m_bDecompressDepth && GetRenderTarget() && GetRenderTarget()->GetDepth())
		module->DecompressDepth(*GetRenderTarget()->GetDepth());
}

void oCViewRenderLayer::PostRender(oCRenderPipeline& pipeline, oCGfxView const& view)
{
	for (oCRenderPass* pass : m_apPasses)
		pass->PostRender();
	m_oShadowUse.PostRender(pipeline, view);
	// Render returns early without a module or a camera, and layers still lent then come back
	// here. After a full Render the list is empty and this does nothing.
	_ReclaimShadows();
}

void oCViewRenderLayer::ManualForceClear(oCUInt2 const& size)
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	if (!module)
		return;
	// The target is prepared even when both clears are switched off. The camera is not consulted:
	// without an own clear colour the result is transparent black, not the fog or camera colour
	// that Render would use.
	module->PrepareRender(*this, size);
	if (m_bNoColorClear && m_bNoDepthClear)
		return;
	module->Clear(m_bOwnClearColor ? m_cOwnClearColor : oCColor(0.f, 0.f, 0.f, 0.f), !m_bNoColorClear, !m_bNoDepthClear, false);
}
