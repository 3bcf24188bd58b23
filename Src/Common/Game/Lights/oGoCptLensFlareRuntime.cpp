/*
 * Moves a flare's runtime pool and its occlusion-query primitive in and out of render layers as
 * visibility, settings, the occlusion flag and the chosen layer change. The helper does the moving
 * through one add and remove pair, which also keeps the count of holders of the shared lens layer.
 * The component feeds the helper: stored occlusion values arrive through Serialize, and the
 * settings group arrives once the settings pointer resolves and is dropped when it unresolves. The
 * counters and remembered layers at the top are shared by every helper without a lock.
 */
#include "Game/Lights/oGoCptLensFlareRuntime.h"

#include "Engine/App/oIEngine.h"
#include "Game/Look/oMainViewPipeline.h"
#include "Render/Module/oGfxView.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Module/oRenderWindow.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

namespace
{
	// The shared default layers (main thread only).
	unsigned g_uRequestCountLens = 0;
	oCLensRenderLayer* g_pDefaultLensRenderLayer = nullptr;
	unsigned g_uRequestCountQuery = 0;
	oCQueryRenderLayer* g_pDefaultQueryRenderLayer = nullptr;

	// An installed finder decides alone: when it returns null, the engine's lookup is not tried as
	// a fallback.
	oCRenderPipeline* _FindMainPipeline()
	{
		if (oCLensFlareRuntimeHelper::ms_pfFindMainPipeline)
			return oCLensFlareRuntimeHelper::ms_pfFindMainPipeline();
		return oFindMainViewPipeline();
	}

	// Compares addresses only, so a remembered layer that no longer exists is not dereferenced by
	// the check.
	bool _IsInPipeline(oCRenderPipeline const& pipeline, oIRenderLayer const* layer)
	{
		for (oIRenderLayer const* in : pipeline.GetLayers())
			if (in == layer)
				return true;
		return false;
	}

	// The remembered layer while it is still in the pipeline, else the first
	// of that class there (maybe none, which is never remembered).
	template <class T>
	T* _FindDefaultLayer(T*& remembered)
	{
		oCRenderPipeline* pipeline = _FindMainPipeline();
		if (!pipeline)
			return remembered = nullptr;
		if (remembered && _IsInPipeline(*pipeline, remembered))
			return remembered;
		return remembered = static_cast<T*>(pipeline->FindLayerByType(*oCTRegisterClass<T>::MetaClass()));
	}

	oCLensRenderLayer* _RequestDefaultLensRenderLayer()
	{
		// Copied before the lookup, which overwrites the global through its reference parameter;
		// afterwards a change of layer could no longer be seen.
		oCLensRenderLayer* const before = g_pDefaultLensRenderLayer;
		oCLensRenderLayer* layer = _FindDefaultLayer(g_pDefaultLensRenderLayer);
		// A layer that left took its holders' quads with it: the count starts
		// again with the new one.
		if (layer != before)
			g_uRequestCountLens = 0;
		// A request that finds nothing adds no hold, so a caller that gets null has nothing to
		// give back. Three requests on one layer leave 3; after a switch to another layer the next
		// request starts from 0 and leaves 1.
		if (layer)
			++g_uRequestCountLens;
		return layer;
	}

	oCQueryRenderLayer* _RequestDefaultQueryRenderLayer()
	{
		++g_uRequestCountQuery;
		return _FindDefaultLayer(g_pDefaultQueryRenderLayer);
	}
} // namespace

// --- oCLensFlareRuntimeHelper ----------------------------------------------------------

void oCLensFlareRuntimeHelper::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCLensFlareRuntimeHelper)

oCRenderPipeline* oCLensFlareRuntimeHelper::FindMainPipeline() { return _FindMainPipeline(); }

unsigned oCLensFlareRuntimeHelper::GetDefaultLensLayerRequestCount()
{
	return g_uRequestCountLens;
}

void oCLensFlareRuntimeHelper::SetSettings(oCLensFlareSettingsGroup const* settings)
{
	if (settings == m_pSettings)
		return;
	m_pSettings = settings;
	_UpdateVisibility();
}

void oCLensFlareRuntimeHelper::SetVisible(bool visible)
{
	if (visible == m_bVisible)
		return;
	m_bVisible = visible;
	_UpdateVisibility();
}

void oCLensFlareRuntimeHelper::SetOccluded(bool occluded)
{
	if (occluded == m_bOcclusion)
		return;
	// Outside a layer the flag is only stored; the next add reads it.
	if (!IsInLayer())
	{
		m_bOcclusion = occluded;
		return;
	}
	_RemoveFromLensRenderLayer();
	// Changed between the two calls because the add reads it twice: as an argument to AddToLayer
	// and to decide whether the query primitive is registered at all.
	m_bOcclusion = occluded;
	_AddToLensRenderLayer();
}

void oCLensFlareRuntimeHelper::SetOcclusionRadius(float radius)
{
	if (radius == m_fOcclusionRadius)
		return;
	m_fOcclusionRadius = radius;
	// Written straight into the primitive, so this method needs no leaving and re-entering of the
	// query layer.
	m_oQueryPrim.m_fRadius = radius;
}

void oCLensFlareRuntimeHelper::SetLensLayer(oCLensRenderLayer* layer)
{
	if (layer == m_pLensLayer)
		return;
	// The hold is tested too, because the pool can lose its layer while the hold on the default
	// one is still set. Testing the layer alone would leave that hold behind.
	if (IsInLayer() || m_pHeldDefault)
		_RemoveFromLensRenderLayer();
	m_pLensLayer = layer;
	if (m_bVisible && m_pSettings)
		_AddToLensRenderLayer();
}

void oCLensFlareRuntimeHelper::SetAutoComputeEmissionParam()
{
	m_bAutoEmission = true;
	m_oPool.m_oEmissionCall = oCTCall1<oSLensFlareEmissionParam&>(this, &oCLensFlareRuntimeHelper::_ComputeEmissionParam);
}

void oCLensFlareRuntimeHelper::Unregister()
{
	// Only a call installed by SetAutoComputeEmissionParam, which is bound to this helper, is
	// cleared. One the owner put into the pool itself stays.
	if (m_bAutoEmission)
		m_oPool.m_oEmissionCall = oCTCall1<oSLensFlareEmissionParam&>();
	if (IsInLayer() || m_pHeldDefault || m_oQueryPrim.GetLayer())
		_RemoveFromLensRenderLayer();
	RemoveQueriesFromRenderModule();
	m_oPool.Clear();
}

void oCLensFlareRuntimeHelper::RemoveQueriesFromRenderModule()
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	if (!module)
		return;
	// A slot is cancelled when it has a GL query name, or when its state says recording or ended
	// even without one. Other slots are left alone.
	for (oSQueryRenderLayerSlot& slot : m_oQueryPrim.m_aSlots)
		if (slot.m_oQuery.m_uGlQuery != 0 || slot.m_oQuery.m_uState == oCRenderQueryParams::Recording ||
			slot.m_oQuery.m_uState == oCRenderQueryParams::Ended)
			module->CancelQuery(slot.m_oQuery);
}

// Brings the layer into line with the two inputs. A flare already in a layer is left there, so its
// default hold is not counted a second time.
void oCLensFlareRuntimeHelper::_UpdateVisibility()
{
	if (m_bVisible && m_pSettings)
	{
		if (!IsInLayer())
			_AddToLensRenderLayer();
	}
	else if (IsInLayer() || m_pHeldDefault)
		_RemoveFromLensRenderLayer();
}

void oCLensFlareRuntimeHelper::_AddToLensRenderLayer()
{
	// A hold kept past a layer that went away is let go first.
	if (m_pHeldDefault)
		_ReleaseDefaultLensRenderLayer();
	// The pool is matched to the settings before it joins the layer.
	if (m_pSettings)
		m_pSettings->SynchronizeRuntimePool(m_oPool);
	oCLensRenderLayer* layer = m_pLensLayer;
	// An explicit layer takes no hold, so the request count covers users of the default layer
	// only.
	if (!layer)
		layer = m_pHeldDefault = _RequestDefaultLensRenderLayer();
	// Out of every layer the flare is not drawn, so nothing is queried
	// either; the next visibility update tries again.
	if (!layer)
		return;
	m_oPool.AddToLayer(*layer, m_bOcclusion);
	if (!m_bOcclusion)
		return;
	m_oPool.m_pQueryPrim = &m_oQueryPrim;
	if (oCQueryRenderLayer* query = _RequestDefaultQueryRenderLayer())
	{
		// SetOcclusionRadius returns early on an equal value, so the helper's initial 0.1 reaches
		// the primitive only through this copy.
		m_oQueryPrim.m_fRadius = m_fOcclusionRadius;
		query->RegisterPrimitive(m_oQueryPrim);
	}
}

// Undoes the add piece by piece, each on its own condition: an explicit layer comes without a
// hold, a hold can outlast its layer, and without occlusion there is no registered primitive.
void oCLensFlareRuntimeHelper::_RemoveFromLensRenderLayer()
{
	m_oPool.RemoveFromLayer();
	if (m_pHeldDefault)
		_ReleaseDefaultLensRenderLayer();
	m_oPool.m_pQueryPrim = nullptr;
	// The primitive knows its layer, and forgets it when the layer goes first.
	if (oCQueryRenderLayer* query = m_oQueryPrim.GetLayer())
	{
		query->UnregisterPrimitive(m_oQueryPrim);
		if (g_uRequestCountQuery)
			--g_uRequestCountQuery;
	}
}

// If this helper holds an old layer while the shared one is new with a count of 2, the count stays
// 2 and only the hold is dropped. The remembered layer is kept for the next request.
void oCLensFlareRuntimeHelper::_ReleaseDefaultLensRenderLayer()
{
	// A hold on a layer the shared one no longer is counts no more.
	if (m_pHeldDefault == g_pDefaultLensRenderLayer && g_uRequestCountLens)
		--g_uRequestCountLens;
	m_pHeldDefault = nullptr;
}

// --- oCLensFlareSettingsGo -------------------------------------------------------------

void oCLensFlareSettingsGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Lens flare settings");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon-lens-setting.png"));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Render());
}
oREGISTER_CLASS(oCLensFlareSettingsGo)

bool oCLensFlareSettingsGo::Serialize(oISerializer& s)
{
	return oCGameObject::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oSettingsGroup), nullptr);
}

// --- oCGoCptLensFlareRuntime -----------------------------------------------------------

void oCGoCptLensFlareRuntime::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Lens flare runtime");
	meta.SetVersion(oCVersion(1, 5));
}
oREGISTER_CLASS(oCGoCptLensFlareRuntime)

oCGoCptLensFlareRuntime::oCGoCptLensFlareRuntime()
	: m_pSettings(*this, oSGoPtrContext::Default)
{
}

bool oCGoCptLensFlareRuntime::Serialize(oISerializer& s)
{
	if (!oCGoComponent::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// The 5 has to match the minor version set in StaticConstructor, or a saved file would claim a
	// different set of fields than it holds.
	unsigned const minor = saving ? 5u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (saving)
	{
		// Occlusion and radius may have changed on the helper since loading, so they are fetched
		// back. Visibility is not: the loaded value is written again, whatever SetVisible did.
		m_bStoredOcclusion = m_oHelper.GetOccluded();
		m_fStoredOcclusionRadius = m_oHelper.GetOcclusionRadius();
	}
	bool visibility = m_bStoredVisibility;
	bool occlusion = m_bStoredOcclusion;
	float radius = m_fStoredOcclusionRadius;
	if (!m_pSettings.Serialize(s, nullptr))
		return false;
	if (minor >= 1 && !s.Serialize(visibility, nullptr))
		return false;
	// Read only to step over its place in the stream. A file of minor 2 holds visibility and this
	// bool, then ends, so occlusion and radius keep their present values.
	bool retired = false;
	if (!saving && minor >= 2 && minor <= 4 && !s.Serialize(retired, nullptr))
		return false;
	if (minor >= 3 && !s.Serialize(occlusion, nullptr))
		return false;
	if (minor >= 4 && !s.Serialize(radius, nullptr))
		return false;
	if (saving)
		return true;
	// A radius that is not a number would reach the query primitive.
	if (!(radius == radius))
		return false;
	m_bStoredVisibility = visibility;
	m_bStoredOcclusion = occlusion;
	m_fStoredOcclusionRadius = radius;
	m_oHelper.SetOccluded(occlusion);
	m_oHelper.SetOcclusionRadius(radius);
	return true;
}

void oCGoCptLensFlareRuntime::OnGameRegister()
{
	oCGoComponent::OnGameRegister();
	m_oHelper.Register();
}

void oCGoCptLensFlareRuntime::OnPostGameRegister()
{
	oCGoComponent::OnPostGameRegister();
	// Should GoPtrResolved have taken the same group already, the second take ends at the compare
	// in SetSettings.
	if (m_pSettings._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration))
		_TakeSettings();
}

void oCGoCptLensFlareRuntime::OnGameUnregister()
{
	oCGoComponent::OnGameUnregister();
	// The helper leaves its layers before the pointer is let go, because it holds a plain pointer
	// into the settings object.
	m_oHelper.Unregister();
	m_pSettings.Unresolve();
}

void oCGoCptLensFlareRuntime::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	m_pSettings.GameCheck(type, report, this, 0);
}

void oCGoCptLensFlareRuntime::GameStop()
{
	m_oHelper.RemoveQueriesFromRenderModule();
	oCGoComponent::GameStop();
}

void oCGoCptLensFlareRuntime::GoPtrResolved(oSGoPtrResolvingChangeReason::EType reason, oIGoPtr const& ptr)
{
	oCGoComponent::GoPtrResolved(reason, ptr);
	if (&ptr == &m_pSettings)
		_TakeSettings();
}

void oCGoCptLensFlareRuntime::GoPtrUnresolving(oSGoPtrResolvingChangeReason::EType reason, oIGoPtr const& ptr)
{
	if (&ptr == &m_pSettings)
	{
		// Leaving comes first, while the group is still set; clearing the pointer then keeps a
		// later Register or SetVisible from using a group whose object may be gone.
		m_oHelper.Unregister();
		m_oHelper.SetSettings(nullptr);
	}
	oCGoComponent::GoPtrUnresolving(reason, ptr);
}

void oCGoCptLensFlareRuntime::_TakeSettings()
{
	// Hands over the address of a member, not a copy, so it is valid only as long as the settings
	// object is.
	if (oCLensFlareSettingsGo* settings = m_pSettings.Get())
		m_oHelper.SetSettings(&settings->m_oSettingsGroup);
}

oSLensFlareEmissionParam oCGoCptLensFlareRuntime::ComputeEmission() const
{
	oSLensFlareEmissionParam param;
	m_oHelper.GetPool().ComputeEmissionPositionAndDirection(param);
	return param;
}
