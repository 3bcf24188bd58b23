/*
 * Draws a view from render layers kept in two containers: m_apLayers owns them and serves the
 * lookups by name, type and pass, while m_oOrdered holds those that get drawn. Adding a layer
 * fills the array alone, so _ComputeLayersOrdering must run once the graph is built and before
 * Render can draw the new layer. Render either redraws just the kept layer or goes through
 * settings, updates, object insertion and drawing in turn. The bloom graph adds chained layers
 * through AddLayer, and the cube map calls Render once per face with a borrowed camera and view.
 */
#include "Render/Pipeline/oRenderPipeline.h"

#include <cstring>

#include "Basis/oCamera.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Render/Module/oGfxView.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderLayer.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Views/oShadowLayerCache.h"
#include "Resource/oResourceRef.h"

// --- blocs ---------------------------------------------------------------------------------

void oIRenderPipelineBloc::_ToggleActive()
{
	if (!m_bAllowed)
		return;
	// The flag flips before the hook runs, so IsActive already gives the new state inside
	// _Activate or _Deactivate.
	bool const wasActive = m_bActive;
	m_bActive = !wasActive;
	if (wasActive)
		_Deactivate();
	else
		_Activate();
}

void oIRenderPipelineBloc::ForceDefinitiveDeactivation()
{
	// _Deactivate runs whatever the state was, so a derived bloc must accept it while already
	// inactive. With m_bAllowed cleared, _ToggleActive does nothing until
	// DisableDefinitiveDeactivationAndReactivate sets it again.
	m_bActive = false;
	_Deactivate();
	m_bAllowed = false;
}

void oIRenderPipelineBloc::DisableDefinitiveDeactivationAndReactivate()
{
	m_bActive = m_bAllowed = true;
	_Activate();
}

// --- pipeline ------------------------------------------------------------------------------

oCRenderPipeline::oCRenderPipeline() : m_pShadowLayerCache(new oCShadowLayerCache) {}

oCRenderPipeline::~oCRenderPipeline()
{
	// A pipeline destroyed without ClearLayers would leak its layers.
	ClearLayers();
	// The cache goes after the layers, so it still exists while each layer's removal hook runs.
	// Inside a destructor the ClearLayers call resolves to this class's version, not to an
	// override in a derived pipeline.
	delete m_pShadowLayerCache;
	oCMaterial::_ForgetRenderPipeline(*this);
}

void oCRenderPipeline::SetShadowLayerCache(oCShadowLayerCache* cache)
{
	// Passing the current cache again must change nothing: going on would delete the very object
	// that is then stored.
	if (cache == nullptr || cache == m_pShadowLayerCache)
		return;
	delete m_pShadowLayerCache;
	m_pShadowLayerCache = cache;
}

// --- layers --------------------------------------------------------------------------------

void oCRenderPipeline::AddLayer(oIRenderLayer& layer)
{
	m_apLayers.AddCopy(&layer);
	// The pipeline pointer is set before AddedToPipeline, so the hook can already reach the
	// pipeline. Removal mirrors this: the hook runs first and the pointer is cleared afterwards.
	layer._SetPipeline(this);
	layer.AddedToPipeline();
}

void oCRenderPipeline::RemoveLayer(oIRenderLayer& layer)
{
	layer.RemovingFromToPipeline();
	layer._SetPipeline(nullptr);
	m_apLayers.FindAndRemove(&layer);
	if (m_pKeptLayer == &layer)
		SetKeptLayer(nullptr);
	// A removed layer is drawn no more, even before the order is computed
	// again: its caller may delete it.
	if (m_oOrdered.Contains(&layer))
		m_oOrdered.Remove(&layer);
}

void oCRenderPipeline::ClearLayers()
{
	// Both the kept layer and the ordered list hold plain pointers to layers, so they are emptied
	// before the first delete.
	SetKeptLayer(nullptr);
	m_oOrdered.RemoveAll();
	while (!m_apLayers.IsEmpty())
	{
		oIRenderLayer* layer = m_apLayers.GetLast();
		layer->RemovingFromToPipeline();
		layer->_SetPipeline(nullptr);
		// The entry leaves the array before the delete, so a lookup made from the layer's
		// destructor cannot return the layer being destroyed.
		m_apLayers.RemoveLast();
		delete layer;
	}
}

oIRenderLayer* oCRenderPipeline::FindLayerByName(oCTStr<char> const& name) const
{
	// Names need not be unique; the first match in array order wins.
	for (oIRenderLayer* layer : m_apLayers)
		if (layer->GetName().Equals(name))
			return layer;
	return nullptr;
}

oIRenderLayer* oCRenderPipeline::FindLayerByType(oIMetaClass const& meta) const
{
	for (oIRenderLayer* layer : m_apLayers)
		if (layer->GetMetaClass() == &meta)
			return layer;
	return nullptr;
}

void oCRenderPipeline::ListLayerNames(oCTVector<oCTString<char>>& names, bool viewLayersOnly) const
{
	// Names are appended to what the caller's vector already holds, and unnamed layers are
	// skipped.
	for (oIRenderLayer const* layer : m_apLayers)
		if (layer->GetName().IsNotEmpty() && (!viewLayersOnly || layer->IsViewRenderLayer()))
			names.AddCopy(layer->GetName());
}

void oCRenderPipeline::SetDefaultSceneGraph(oCSceneGraph* graph)
{
	if (oIRenderLayer* scene = FindLayerByName(oCTStrLiteral<char>("scene")))
		scene->SetSceneGraph(graph);
}

// --- ordering ------------------------------------------------------------------------------

void oCRenderPipeline::_ComputeLayersOrdering()
{
	unsigned const count = m_apLayers.GetLength();
	oCTVector<uint32_t> values;
	values.SetLength(count);
	// 0xFFFFFFFF marks a layer that has no place yet. The outputs start the walk through
	// ComputeOrdering, and a layer still holding the mark afterwards is left undrawn unless it is
	// itself an output.
	for (uint32_t& v : values)
		v = 0xFFFFFFFFu;
	oSRenderLayerOrdering ordering(m_apLayers, values);
	for (oIRenderLayer* layer : m_apLayers)
		if (layer->IsOutput())
			layer->ComputeOrdering(ordering);
	m_uIgnoredInputs = ordering.m_uIgnoredInputs;
	if (ordering.m_uIgnoredInputs)
		oReportError("Render pipeline", "the layer inputs form a cycle: %u input(s) ignored", ordering.m_uIgnoredInputs);
	if (ordering.m_uForeignInputs)
		oReportError("Render pipeline", "%u layer input(s) outside the pipeline ignored", ordering.m_uForeignInputs);

	// Largest value first (ties: the lowest index), each pushed at the head,
	// so the list runs from the smallest value up and, among equal values,
	// the later layer first. Done once, not per frame.
	m_oOrdered.RemoveAll();
	oCTVector<uint8_t> taken;
	taken.SetLength(count);
	for (uint8_t& t : taken)
		t = 0;
	// A selection sort by descending value. With values {5, 9, 5} the rounds pick index 1, then 0,
	// then 2; pushing each at the head gives the drawing order 2, 0, 1. The strict comparison is
	// what makes the lower index win a tie.
	for (unsigned round = 0; round < count; ++round)
	{
		unsigned best = count;
		for (unsigned i = 0; i < count; ++i)
			if (!taken[i] && (best == count || values[i] > values[best]))
				best = i;
		taken[best] = 1;
		oIRenderLayer* layer = m_apLayers[best];
		if (values[best] == 0xFFFFFFFFu && !layer->IsOutput())
			continue;
		// AddLayer does not look for duplicates, so the array can hold the same layer twice; this
		// test keeps it from being drawn twice.
		if (!m_oOrdered.Contains(layer))
			m_oOrdered.InsertFirst(layer);
	}
}

// --- frame ---------------------------------------------------------------------------------

void oCRenderPipeline::Render(oCGfxView const& view)
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	if (module == nullptr)
		return;
	module->BeginRenderingOnView(view);

	// The render counter stays: the query slots alternate with full frames.
	if (m_pKeptLayer && m_bPictureKept && m_apPendingLayers.IsEmpty() && !m_oSettingsStack.IsDirty() && !m_bApplySettingsEveryFrame &&
		_IsPictureStill(view))
	{
		// Settings, InsertObjects, _PostUpdate and the shadow-layer cache are all skipped here, so
		// the conditions above must rule out any pending work for them. m_bPictureKept stays true,
		// which lets the next frame take this path too.
		m_pKeptLayer->Update(*this, view);
		m_pKeptLayer->Render(*this, view);
		m_pKeptLayer->PostRender(*this, view);
		++m_uKeptFrames;
		module->EndRenderingOnView(view);
		return;
	}

	if (m_oSettingsStack.IsDirty() || m_bApplySettingsEveryFrame)
	{
		m_oSettingsStack.ApplyToPipeline(*this);
		// Cleared after the blending, not before: creating a current object for a new settings
		// class marks the stack dirty again, and that object has just been applied.
		m_oSettingsStack.SetDirty(false);
	}
	// Two separate loops, so that every ordered layer has finished its Update before the first
	// InsertObjects begins.
	for (oIRenderLayer* layer : m_oOrdered)
		layer->Update(*this, view);
	for (oIRenderLayer* layer : m_oOrdered)
		layer->InsertObjects();
	for (oIRenderLayer* layer : m_apPendingLayers)
	{
		// Each one goes in at index 0, so pending A then B leaves B, A, then the older layers.
		// Joining the array does not put a layer in m_oOrdered; _ComputeLayersOrdering does that.
		m_apLayers.InsertCopy(0, layer);
		layer->_SetPipeline(this);
		layer->Update(*this, view);
	}
	m_apPendingLayers.Clear();
	m_pShadowLayerCache->PostUpdate();

	_PostUpdate();

	++m_uRenderCounter;
	m_pShadowLayerCache->PreRender();
	if (m_oOrdered.IsEmpty())
		module->Clear(view.GetClearColor(), true, true, true);
	for (oIRenderLayer* layer : m_oOrdered)
	{
		layer->Render(*this, view);
		layer->PostRender(*this, view);
	}
	m_pShadowLayerCache->PostRender();
	// Set only after a full draw with a kept layer chosen. _OnPictureDrawn then lets the derived
	// kind record what _IsPictureStill will compare against.
	m_bPictureKept = m_pKeptLayer != nullptr;
	if (m_bPictureKept)
		_OnPictureDrawn(view);

	module->EndRenderingOnView(view);
}

// --- bloom graph -------------------------------------------------------------------------

namespace
{
	template <class T>
	T& oAddBloomLayer(oCRenderPipeline& pipeline, oCGfxView const& view, char const* name, char const* shader, float scale, oIRenderLayer& input)
	{
		T* layer = new T;
		layer->SetName(oCTStr<char>(name));
		layer->Create(view, scale, oCResourceRef(oCTStrLiteral<char>("shaders"), oCTStr<char>(shader)), false);
		// The dependency is declared before the layer joins the pipeline; these inputs are what
		// the ordering later follows.
		layer->AddInputDependency(input);
		pipeline.AddLayer(*layer);
		return *layer;
	}
}

void oCRenderPipeline::CreateBloomPostFxGraph(oCGfxView& view)
{
	oIRenderLayer* scene = FindLayerByName(oCTStrLiteral<char>("scene"));
	if (!scene)
		return;
	// The scene stops being an output and gets a colour and depth target of its own, because both
	// the down filter and the combine layer read its picture.
	scene->SetOutput(false);
	scene->CreateColorAndDepthRt(view.GetSize(), oSTexturePixelFormat::RGBA8, 1);

	float const quarter = 0.25f;
	oIRenderLayer& down = oAddBloomLayer<oCDownFilterPostFx>(*this, view, "DownFilterFx", "DownFilterFx.px.ot", quarter, *scene);
	// Shares the name: a lookup by name finds the down filter.
	oIRenderLayer& bright = oAddBloomLayer<oCPostFxRenderLayer>(*this, view, "DownFilterFx", "BrightPassFx.px.ot", quarter, down);
	oIRenderLayer* last = &bright;
	char const* const horizontal[2] = {"HorizontalBlurFx1", "HorizontalBlurFx2"};
	char const* const vertical[2] = {"VerticalBlurFx1", "VerticalBlurFx2"};
	// The inputs chain as scene, down filter, bright pass, horizontal 1, vertical 1, horizontal 2,
	// vertical 2. Each pass hands its vertical blur to the next through last, and the final one
	// feeds the combine layer.
	for (unsigned pass = 0; pass < 2; ++pass)
	{
		last = &oAddBloomLayer<oCHorizontalBlurPostFx>(*this, view, horizontal[pass], "HorizontalBlurFx.px.ot", quarter, *last);
		last = &oAddBloomLayer<oCVerticalBlurPostFx>(*this, view, vertical[pass], "VerticalBlurFx.px.ot", quarter, *last);
	}

	oCPostFxRenderLayer* combine = new oCPostFxRenderLayer;
	combine->SetName(oCTStrLiteral<char>("CombineFx"));
	combine->CreateMixer(view, 1.0f, oCResourceRef(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("CombineFx.px.ot")));
	// The scene is added as the first input and the blurred picture as the second; swapping the
	// calls would swap the mixer's inputs.
	combine->AddInputDependency(*scene);
	combine->AddInputDependency(*last);
	combine->m_aMixerParams.AddCopy(oCVec4(1.0f, 1.0f, 1.0f, 0.0f));
	combine->SetOutput(true);
	AddLayer(*combine);
}

// --- cube maps -----------------------------------------------------------------------------

void oCRenderPipeline::RenderCubemap(oCGfxView& view, oCCamera& camera, oCTString<char> const&, oCTString<char> const&)
{
	unsigned const size = view.GetSize().m_uX;
	if (size == 0)
		return;
	static oCVec3 const s_aDirections[c_uCubemapFaceCount] = {oCVec3(1.0f, 0.0f, 0.0f), oCVec3(-1.0f, 0.0f, 0.0f), oCVec3(0.0f, 1.0f, 0.0f),
		oCVec3(0.0f, -1.0f, 0.0f), oCVec3(0.0f, 0.0f, 1.0f), oCVec3(0.0f, 0.0f, -1.0f)};
	// The up vector must not be parallel to the view direction. +Y serves the four side faces, but
	// the +Y and -Y faces look along it and take -Z and +Z instead.
	static oCVec3 const s_aUps[c_uCubemapFaceCount] = {oCVec3(0.0f, 1.0f, 0.0f), oCVec3(0.0f, 1.0f, 0.0f), oCVec3(0.0f, 0.0f, -1.0f),
		oCVec3(0.0f, 0.0f, 1.0f), oCVec3(0.0f, 1.0f, 0.0f), oCVec3(0.0f, 1.0f, 0.0f)};

	// Taken by value before anything changes, since the loop overwrites the camera, the view's
	// size and its output.
	oCCamera const savedCamera = camera;
	oCUInt2 const savedSize = view.GetSize();
	oCTResourcePtr<oCRenderTarget> const savedOutput(view.GetRenderTarget());
	oCVec3 const eye = camera.GetPosition();
	// A square 90-degree frustum covers exactly one face of a cube, so the six pictures meet at
	// their edges without gap or overlap.
	camera.SetHeightFovInDegree(90.0f);
	camera.SetAspectRatio(1.0f);
	view.SetSize(oCUInt2(size, size));
	for (unsigned face = 0; face < c_uCubemapFaceCount; ++face)
	{
		oCTResourcePtr<oCRenderTarget>& target = m_apCubemapFaces[face];
		// A target is made again only when missing or of another size: a 256 by 144 view needs 256
		// by 256 faces, and a second call at that width reuses them.
		if (!target.Get() || target->GetWidth() != size || target->GetHeight() != size)
		{
			target = oCRenderTarget::Request(c_rrDynamicResourceRef, oCRscRequest::Default);
			// Leaves the loop rather than the method, so the camera and view are still restored
			// below. Faces after this one keep what they held.
			if (!target.Get())
				break;
			target->Lock();
			target->Create(oCUInt2(size, size));
			target->CreateColor(oSTexturePixelFormat::RGBA8, 0, nullptr);
			target->CreateDepth(oSTexturePixelFormat::Depth, false);
			target->Unlock();
		}
		camera.SetLookAt(eye + s_aDirections[face], true);
		camera.SetRequiredUp(s_aUps[face]);
		view.SetRenderTarget(target.Get());
		Render(view);
	}
	view.SetRenderTarget(savedOutput.Get());
	view.SetSize(savedSize);
	camera = savedCamera;
}

oCTexture* oCRenderPipeline::GetCubemapFace(unsigned face) const
{
	// The range test comes first, so an index past the end never reaches the array.
	return face < c_uCubemapFaceCount && m_apCubemapFaces[face].Get() ? m_apCubemapFaces[face]->GetColor(0).Get() : nullptr;
}

void oCRenderPipeline::ReleaseCubemap()
{
	for (oCTResourcePtr<oCRenderTarget>& target : m_apCubemapFaces)
		target.Clear();
}

// --- passes --------------------------------------------------------------------------------

oCRenderPass* oCRenderPipeline::FindRenderPassByName(oCTStr<char> const& name) const
{
	char const* text = name.GetPtr();
	uint32_t const length = name.GetLength();
	// The name splits at its first dot, so a pass name may contain more of them: "scene.shadow.0"
	// has length 14 and its dot at 5, giving layer "scene" and pass "shadow.0" of 14 - 5 - 1 = 8
	// characters. An empty name skips the search and counts as having no dot.
	char const* dot = length ? static_cast<char const*>(std::memchr(text, '.', length)) : nullptr;
	if (dot == nullptr)
	{
		for (oIRenderLayer const* layer : m_apLayers)
			if (layer->IsViewRenderLayer())
				if (oCRenderPass* pass = layer->FindPassByName(name))
					return pass;
		return nullptr;
	}
	if (text[length - 1] == '.')
		return nullptr;
	// Both parts are views of the name: a layer name of any length compares
	// in place.
	uint32_t const layerLength = uint32_t(dot - text);
	oCTStr<char> const layerName(text, layerLength);
	oCTStr<char> const passName(dot + 1, length - layerLength - 1);
	// The first layer with that name settles the answer, even when it lacks the pass or is no view
	// layer; the alternate names are not tried then.
	for (oIRenderLayer const* layer : m_apLayers)
		if (layer->GetName().Equals(layerName))
			return layer->IsViewRenderLayer() ? layer->FindPassByName(passName) : nullptr;
	for (oSAltName const& alt : m_aAltNames)
		if (alt.m_sName.Equals(name))
			return alt.m_pPass;
	return nullptr;
}

void oCRenderPipeline::AddAlternatePassName(oCTStr<char> const& name, oCRenderPass& pass)
{
	// The name is stored as an owning string but the pass as a plain pointer, so the pass must
	// outlive its entry here.
	m_aAltNames.AddCopy(oSAltName{oCTString<char>(name), &pass});
}

void oCRenderPipeline::ListRenderPassNames(oCTVector<oCTString<char>>& names, oCTVector<oCTString<char>>& second) const
{
	for (oIRenderLayer const* layer : m_apLayers)
		if (layer->IsViewRenderLayer())
			layer->ListPassNames(names, second);
}

// --- blocs and settings --------------------------------------------------------------------

void oCRenderPipeline::ApplySettings(oIRenderPipelineSettings const& settings)
{
	for (oIRenderPipelineBloc* bloc : m_apBlocs)
		bloc->ApplySettings(settings);
}

void oCRenderPipeline::ApplySettingsUsers(oCTBuffer<oCRenderPipelineSettingsUser> const& users, bool push, float intensity)
{
	for (oCRenderPipelineSettingsUser& user : users)
		if (user.GetSource())
		{
			// After a push the user knows its stack, so the intensity change marks it dirty. After
			// a pop the intensity is merely stored.
			user.ApplyToPipeline(*this, push);
			user.SetIntensity(intensity);
		}
}

void oCRenderPipeline::RemoveSettingsUsers(oCTBuffer<oCRenderPipelineSettingsUser> const& users)
{
	for (oCRenderPipelineSettingsUser& user : users)
		if (user.GetSource())
		{
			// Popped while the source is still set; the pop itself marks the stack dirty, so
			// clearing the source and intensity afterwards needs no further notice.
			user.ApplyToPipeline(*this, false);
			user.SetSource(nullptr);
			user.SetIntensity(0.0f);
		}
}
