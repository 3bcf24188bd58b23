/*
 * Implements flares that draw through a lens render layer. The component compares what is wanted,
 * a visible flag and an assigned layer, with whether its pool is in a layer, and adds or removes
 * the pool to match. The light flare and the spawner do not push their position: each binds a call
 * that fills in the emission when asked. Light flares also share one layer, held in file-level
 * state and created and released through their registration.
 */
#include "Game/Flares/oLensFlareObjects.h"

#include <cmath>

#include "Basis/oGameReport.h"
#include "Engine/App/oGame.h"
#include "Engine/Objects/oGoCategory.h"
#include "Game/Lights/oLightGo.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Serialization/oSerializer.h"

namespace
{
	// The layer every light lens-flare object shares (main thread only). It
	// tells when its pipeline destroys it, so no one keeps a dead layer.
	class oCSharedLightLensLayer : public oCLensRenderLayer
	{
	public:
		~oCSharedLightLensLayer() override;
	};

	// Both globals change together in _RegisterToLayer and _UnregisterFromLayer. The layer can be
	// null while the count is above zero, either because no main pipeline was found or because the
	// pipeline has destroyed the layer.
	unsigned g_uLightLensFlareCount = 0;
	oCSharedLightLensLayer* g_pLightLensFlareLayer = nullptr;

	oCSharedLightLensLayer::~oCSharedLightLensLayer()
	{
		// Matters when the pipeline deletes the layer. On the normal path _UnregisterFromLayer has
		// already cleared the global, so the test fails and nothing happens.
		if (g_pLightLensFlareLayer == this)
			g_pLightLensFlareLayer = nullptr;
	}
} // namespace

// --- oCGoCptLensFlare ------------------------------------------------------------------

void oCGoCptLensFlare::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Lens flare component");
	// The minor has to agree with the 4 used for saving in Serialize; a new stored member needs
	// both raised and its own version test.
	meta.SetVersion(oCVersion(1, 4));
}
oREGISTER_CLASS(oCGoCptLensFlare)

oCGoCptLensFlare::~oCGoCptLensFlare()
{
	// Hiding takes the pool out of its layer, and it has to come before m_pLayer is cleared:
	// _UpdateVisibility does nothing without a layer.
	SetVisible(false);
	m_pLayer = nullptr;
	m_oPool.Clear();
}

bool oCGoCptLensFlare::Serialize(oISerializer& s)
{
	if (!oCGoComponent::Serialize(s))
		return false;
	// Each later minor adds one member at the end. A file of minor 2 yields the settings group and
	// m_bReserved, while m_bDepthOcclusion and m_fReservedRadius keep the values they had.
	unsigned const minor = s.IsSaving() ? 4u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor >= 1)
	{
		if (!s.Serialize(static_cast<oISerializable&>(m_oSettingsGroup), nullptr))
			return false;
		if (!s.IsSaving())
			m_oSettingsGroup.SynchronizeRuntimePool(m_oPool);
	}
	if (minor >= 2 && !s.Serialize(m_bReserved, nullptr))
		return false;
	if (minor >= 3 && !s.Serialize(m_bDepthOcclusion, nullptr))
		return false;
	return minor < 4 || s.Serialize(m_fReservedRadius, nullptr);
}

void oCGoCptLensFlare::OnGameRegister()
{
	oCGoComponent::OnGameRegister();
	_UpdateVisibility();
}

void oCGoCptLensFlare::GameStart()
{
	oCGoComponent::GameStart();
	_UpdateVisibility();
}

void oCGoCptLensFlare::GameStop()
{
	oCGoComponent::GameStop();
	_UpdateVisibility();
}

void oCGoCptLensFlare::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCGoComponent::GameCheck(type, report);
	if (!m_pLayer)
		report.AddEntry(oSGameReportLevel::Warn, oCTStrLiteral<char>("No lens flare layer assigned"), 0, this);
}

void oCGoCptLensFlare::SetVisible(bool visible)
{
	if (visible == m_bVisible)
		return;
	m_bVisible = visible;
	_UpdateVisibility();
}

void oCGoCptLensFlare::SetLayer(oCLensRenderLayer* layer)
{
	if (layer == m_pLayer)
		return;
	// A visible flare leaves the old layer and joins the new one at once. A hidden one only
	// remembers the layer and joins it when it is next shown.
	if (m_bVisible)
	{
		// The pool knows whether its layer is still there.
		if (IsInLayer())
			m_oPool.RemoveFromLayer();
		// Assigned before _Show(), which dereferences m_pLayer.
		m_pLayer = layer;
		if (layer)
			_Show();
	}
	m_pLayer = layer;
}

// Acts only when the visible flag and the pool disagree, so registration, game start and game stop
// can all call it without adding the pool twice.
void oCGoCptLensFlare::_UpdateVisibility()
{
	if (!m_pLayer)
		return;
	if (m_bVisible && !IsInLayer())
		_Show();
	else if (!m_bVisible && IsInLayer())
		m_oPool.RemoveFromLayer();
}

void oCGoCptLensFlare::_Show()
{
	// Synchronised before joining, so the runtimes reflect settings changed while the flare was
	// hidden. m_bDepthOcclusion is passed on only here, so a change made while shown waits for the
	// next time the flare joins a layer.
	m_oSettingsGroup.SynchronizeRuntimePool(m_oPool);
	m_oPool.AddToLayer(*m_pLayer, m_bDepthOcclusion);
}

void oCGoCptLensFlare::ComputePositionAndDirectionFromGo(oCVec3& position, oCVec3& direction) const
{
	// Without an owner both outputs stay untouched, so the caller should give them values first.
	if (oCGameObject const* owner = GetOwnerGo())
	{
		position = owner->GetPos();
		direction = owner->GetRot().ComputeAt();
	}
}

oSLensFlareEmissionParam oCGoCptLensFlare::ComputeEmission() const
{
	oSLensFlareEmissionParam param;
	m_oPool.ComputeEmissionPositionAndDirection(param);
	return param;
}

// --- oCLightLensFlareGo ----------------------------------------------------------------

void oCLightLensFlareGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Light lens flare");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/lightbulb.png"));
	meta.AddFlags(oSMetaFlags::Obsolete);
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Render());
}
oREGISTER_CLASS(oCLightLensFlareGo)

oCLightLensFlareGo::oCLightLensFlareGo()
	: m_pLight(*this, oSGoPtrContext::Default)
{
	AddExistingComponent(m_oFlare, oCTStrLiteral<char>("Lens flare"));
	// The call holds this object's address; the pool that keeps it is part of m_oFlare, a member,
	// and so does not outlive the object.
	m_oFlare.GrabPool().m_oEmissionCall = oCTCall1<oSLensFlareEmissionParam&>(this, &oCLightLensFlareGo::_ComputeEmissionParam);
}

oCLightLensFlareGo::~oCLightLensFlareGo()
{
	// An object destroyed while registered must not hold the layer's count.
	if (m_bInLayer)
		_UnregisterFromLayer();
}

oCLensRenderLayer* oCLightLensFlareGo::GetSharedLayer() { return g_pLightLensFlareLayer; }
unsigned oCLightLensFlareGo::GetRegisteredCount() { return g_uLightLensFlareCount; }

bool oCLightLensFlareGo::Serialize(oISerializer& s)
{
	return oCGameObject::Serialize(s) && m_pLight.Serialize(s, nullptr) &&
		   s.Serialize(static_cast<oISerializable&>(m_oFlare), nullptr);
}

void oCLightLensFlareGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	m_pLight._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	_RegisterToLayer();
}

void oCLightLensFlareGo::OnPostGameRegister()
{
	oIImmaterialGo::OnPostGameRegister();
	// Gives the reference another chance once the scene's other objects are registered, as the
	// light may register after this object.
	m_pLight.SceneChanged();
}

void oCLightLensFlareGo::OnGameUnregister()
{
	// The flare leaves the layer before the light reference is dropped, the reverse of the order
	// in OnGameRegister.
	_UnregisterFromLayer();
	m_pLight.Unresolve();
	oIImmaterialGo::OnGameUnregister();
}

void oCLightLensFlareGo::_ComputeEmissionParam(oSLensFlareEmissionParam& param)
{
	oCBaseLightGo const* light = m_pLight.Get();
	// With no light, param keeps the values it came with.
	if (!light)
		return;
	param.m_v3Position = light->GetPos();
	param.m_v3Direction = light->GetRot().ComputeAt();
	float const intensity = light->GetLightComponent().GetDiffuseIntensity();
	// Not a number would reach the quads' colours: it emits nothing.
	param.m_fIntensity = std::isnan(intensity) ? 0.f : intensity;
}

void oCLightLensFlareGo::_RegisterToLayer()
{
	if (m_bInLayer)
		return;
	// A layer whose pipeline went first was forgotten with it: the count
	// starts again with the new one.
	if (!g_pLightLensFlareLayer)
		g_uLightLensFlareCount = 0;
	// Counted and flagged before the pipeline is looked up, so m_bInLayer means that the object
	// takes part in the count, not that a layer exists. An object that found no pipeline still
	// goes through _UnregisterFromLayer.
	++g_uLightLensFlareCount;
	m_bInLayer = true;
	if (!g_pLightLensFlareLayer)
	{
		oCRenderPipeline* pipeline = oCLensFlareRuntimeHelper::FindMainPipeline();
		if (!pipeline)
			return;
		g_pLightLensFlareLayer = new oCSharedLightLensLayer(); // the pipeline deletes it if it goes first
		pipeline->AddLayer(*g_pLightLensFlareLayer);
		if (oIGame* game = GetGame())
			g_pLightLensFlareLayer->m_pCamera = &game->GrabGameCamera();
	}
	// A visible flare joins here at once; a hidden one joins when it is shown.
	m_oFlare.SetLayer(g_pLightLensFlareLayer);
}

void oCLightLensFlareGo::_UnregisterFromLayer()
{
	if (!m_bInLayer)
		return;
	// Must come before the layer can be deleted below, or the pool would still be in a layer that
	// is gone.
	m_oFlare.SetLayer(nullptr);
	m_bInLayer = false;
	// The count can already be 0 after a restart in _RegisterToLayer, and decrementing an unsigned
	// 0 would wrap to its largest value.
	if (g_uLightLensFlareCount)
		--g_uLightLensFlareCount;
	if (g_uLightLensFlareCount || !g_pLightLensFlareLayer)
		return;
	oCSharedLightLensLayer* layer = g_pLightLensFlareLayer;
	// Cleared before the delete, so the layer's destructor finds nothing to reset.
	g_pLightLensFlareLayer = nullptr;
	// Out of the pipeline it joined, which may no longer be the main one.
	if (oCRenderPipeline* pipeline = layer->GetPipeline())
		pipeline->RemoveLayer(*layer);
	// The pipeline deletes layers it still holds, so the layer is deleted here only after it has
	// been removed; the other order would leave the pipeline with a dead pointer.
	delete layer;
}

// --- oCLensFlareSpawner ----------------------------------------------------------------

void oCLensFlareSpawner::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Lens flare");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon-lens-instance.png"));
	oREGISTER_METHOD(meta, oCLensFlareSpawner, Sc_Show, 0xC62007D)
	->SetIcon("Editor/Icon/16-eye-opened.png");
	oREGISTER_METHOD(meta, oCLensFlareSpawner, Sc_Hide, 0xC62007E)
	->SetIcon("Editor/Icon/16-eye-closed.png");
}
oREGISTER_CLASS(oCLensFlareSpawner)

oCLensFlareSpawner::oCLensFlareSpawner()
{
	AddExistingComponent(m_oFlare, oCTStrLiteral<char>(""));
	m_oFlare.GrabEmissionCall() = oCTCall1<oSLensFlareEmissionParam&>(this, &oCLensFlareSpawner::_ComputeLensFlareEmissionParam);
}

bool oCLensFlareSpawner::Serialize(oISerializer& s)
{
	return oCPosRotGo::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oFlare), nullptr);
}

void oCLensFlareSpawner::SetVisible(bool visible)
{
	oCPosRotGo::SetVisible(visible);
	// The flare keeps a visible state of its own and has to be told separately. Sc_Show and
	// Sc_Hide also arrive here.
	m_oFlare.SetVisible(visible);
}

// Reads the placement at the moment of the call, so moving or turning the spawner needs no update
// of the flare. The intensity is a constant 1, as there is no light to take it from.
void oCLensFlareSpawner::_ComputeLensFlareEmissionParam(oSLensFlareEmissionParam& param)
{
	param.m_v3Position = GetPos();
	param.m_v3Direction = GetRot().ComputeAt();
	param.m_fIntensity = 1.f;
}
