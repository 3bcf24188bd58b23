/*
 * Keeps a light's parameters in a component and mirrors them into a scene-graph node. The base
 * setters write the stored value first and the node second, if one is in use, so whatever was set
 * earlier is picked up when Show first creates the node. The spot, omni and directional classes
 * embed their node as a member, return it from OnCreateLight and add their own geometry. Loading
 * goes by the version stored for each class, reads into copies, rejects numbers that are not
 * finite and commits only at the end. Registration applies the visible-on-start flag, and
 * unregistration takes the node out of the graph again.
 */
#include "Game/Lights/oGoCptLight.h"

#include <cmath>

#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Scene/oSceneGraph.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	// A finite value; the node would spread anything else into every frame.
	bool oIsFinite(float v) { return std::isfinite(v); }

} // namespace

// When saving, the answer is the current minor, so each field test of the form "minor at least n"
// passes and the newest layout is written. When loading, it is the minor stored for that one
// class: a base part and its derived part each have their own.
unsigned oLightStoredMinor(oISerializer& s, unsigned classId, unsigned current)
{
	return s.IsSaving() ? current : s.GetLoadedClassInfo(classId).GetMinorVersion();
}

// Shared by the four concrete light classes below, so that label, icon and the obsolete flag are
// set together. They are still registered, and can therefore still be serialized.
void oMarkObsoleteLightClass(oCMetaClass& meta, char const* label, oCTStr<char> const& icon)
{
	meta.SetLabel(label);
	meta.SetIcon(icon);
	meta.AddFlags(oSMetaFlags::Obsolete);
}

// --- oCGoCptLightBase -----------------------------------------------------------------

void oCGoCptLightBase::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Base light component");
	meta.SetVersion(oCVersion(1, 17));
	meta.SetIcon(oIcons::Light);
}
oREGISTER_CLASS(oCGoCptLightBase)

bool oCGoCptLightBase::Serialize(oISerializer& s)
{
	if (!oCGoComponent::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// The 17 has to equal the minor in StaticConstructor, and a new field needs both raised along
	// with a test for the new number. The derived classes pair their numbers in the same way.
	unsigned const minor = oLightStoredMinor(s, c_uClassId, 17);
	// Read into a copy: a file that fails half-way leaves the light as it was.
	oSParams p = m_o;
	if (!oSTSerialize<oCColor>::Serialize(s, p.m_cColor, nullptr) || !s.Serialize(p.m_bVisibleOnStart, nullptr) ||
		!s.Serialize(p.m_fAmbientIntensity, nullptr) || !s.Serialize(p.m_fDiffuseIntensity, nullptr))
		return false;
	if (minor >= 2 && !s.Serialize(p.m_bCastsShadow, nullptr))
		return false;
	if (minor >= 3)
	{
		if (!s.Serialize(p.m_fSpecExponent, nullptr) || !s.Serialize(p.m_fSpecIntensity, nullptr))
			return false;
	}
	else if (!saving)
	{
		// Files before minor 3 hold no specular values. They get fixed ones, with zero intensity,
		// instead of whatever the component held before the load.
		p.m_fSpecExponent = 10.f;
		p.m_fSpecIntensity = 0.f;
	}
	if (minor >= 4 && !s.Serialize(p.m_uShadowMapFactor, nullptr))
		return false;
	if (!saving)
	{
		// Fields no longer kept, read only so that the next read starts at the right place. Minor
		// 5 has the int alone, minor 6 the int and then the bool, and minors 7 to 11 the bool
		// alone.
		int retiredInt = 0;
		bool retiredBool = false;
		if (minor >= 5 && minor <= 6 && !s.Serialize(retiredInt, nullptr))
			return false;
		if (minor >= 6 && minor <= 11 && !s.Serialize(retiredBool, nullptr))
			return false;
	}
	if (minor >= 8 && !s.Serialize(p.m_bLightOutOfShadow, nullptr))
		return false;
	if (minor >= 9 && !s.Serialize(p.m_sForceRenderLayerName, nullptr))
		return false;
	if (minor >= 10 && !s.Serialize(p.m_fShadowBiasBoostRatio, nullptr))
		return false;
	if (minor >= 11 && !oSTSerialize<oCTriBool>::Serialize(s, p.m_oShadowFaceCull, nullptr))
		return false;
	// Minors 10 to 12 do store a ratio, and it was read above to stay in step with the stream, but
	// its value is replaced by 0. Stored ratios count from minor 13 on.
	if (!saving && minor <= 12)
		p.m_fShadowBiasBoostRatio = 0.f;
	if (minor >= 14 && !s.Serialize(p.m_uQualityLevelToEnableShadow, nullptr))
		return false;
	if (minor >= 15 && !s.Serialize(p.m_bIsDeferred, nullptr))
		return false;
	// Present in minor 16 alone; later files go straight from the deferred flag to the end of this
	// part.
	unsigned retiredUnsigned = 0;
	if (!saving && minor == 16 && !s.Serialize(retiredUnsigned, nullptr))
		return false;
	if (saving)
		return true;
	// The floating-point values that were read, colour channels included. One bad value rejects
	// the whole load before anything is committed.
	float const values[] = {p.m_fSpecExponent, p.m_fSpecIntensity, p.m_fAmbientIntensity, p.m_fDiffuseIntensity,
		p.m_fShadowBiasBoostRatio, p.m_cColor.m_fR, p.m_cColor.m_fG, p.m_cColor.m_fB, p.m_cColor.m_fA};
	for (float v : values)
		if (!oIsFinite(v))
		{
			oReportError("Light component", "a stored light value is not a finite number");
			return false;
		}
	// The copy began as the current parameters, so fields the file does not hold, such as the
	// shadow bias base, survive this assignment.
	m_o = p;
	return true;
}

void oCGoCptLightBase::OnGameRegister()
{
	oCGoComponent::OnGameRegister();
	// A light that is not visible on start gets no node here; the first Show creates it.
	SetVisible(m_o.m_bVisibleOnStart);
	if (m_pLight)
		m_pLight->m_eRenderPipeline = oSLightRenderPipeline::Deferred;
}

void oCGoCptLightBase::OnGameUnregister()
{
	if (m_pLight)
		DestroyInSceneGraph();
	oCGoComponent::OnGameUnregister();
}

void oCGoCptLightBase::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCGoComponent::DebugDraw(renderer, info);
}

void oCGoCptLightBase::SetColor(oCColor const& color)
{
	m_o.m_cColor = color;
	if (m_pLight)
		m_pLight->m_cColor = color;
}

void oCGoCptLightBase::SetAmbientIntensity(float intensity)
{
	m_o.m_fAmbientIntensity = intensity;
	if (m_pLight)
		m_pLight->m_fAmbientIntensity = intensity;
}

void oCGoCptLightBase::SetDiffuseIntensity(float intensity)
{
	m_o.m_fDiffuseIntensity = intensity;
	if (m_pLight)
		m_pLight->m_fDiffuseIntensity = intensity;
}

void oCGoCptLightBase::SetSpecExponent(float exponent)
{
	m_o.m_fSpecExponent = exponent;
	if (m_pLight)
		m_pLight->m_fFactor = exponent;
}

void oCGoCptLightBase::SetSpecIntensity(float intensity)
{
	m_o.m_fSpecIntensity = intensity;
	if (m_pLight)
		m_pLight->m_fSpecularIntensity = intensity;
}

void oCGoCptLightBase::SetShadowMapFactor(unsigned factor)
{
	m_o.m_uShadowMapFactor = factor;
	if (m_pLight)
		m_pLight->m_uShadowMapSizeFactor = factor;
}

void oCGoCptLightBase::SetShadowBiasBase(float bias)
{
	// Serialize neither writes nor reads this value, so it has to be set by code. The node keeps
	// it under another name, as it does the boost ratio below.
	m_o.m_fShadowBiasBase = bias;
	if (m_pLight)
		m_pLight->m_fSmallThreshold = bias;
}

void oCGoCptLightBase::SetShadowBiasBoostRatio(float ratio)
{
	m_o.m_fShadowBiasBoostRatio = ratio;
	if (m_pLight)
		m_pLight->m_fShadowBias = ratio;
}

void oCGoCptLightBase::SetShadowFaceCull(oCTriBool cull)
{
	m_o.m_oShadowFaceCull = cull;
	if (m_pLight)
		m_pLight->m_oShadowFrontFaceCulling = cull;
}

bool oCGoCptLightBase::GetShadowEnabledByQualityLevel() const
{
	// The threshold itself is enough: with a required level of 2, a quality level of 1 gives no
	// shadow, while 2 and 3 do.
	return oCRenderSettings::Get().m_uShadowQualityLevel >= m_o.m_uQualityLevelToEnableShadow;
}

bool oCGoCptLightBase::_ComputeNodeCastsShadow() const { return m_o.m_bCastsShadow && GetShadowEnabledByQualityLevel(); }

void oCGoCptLightBase::SetCastsShadow(bool casts)
{
	// The stored flag is the wish, and the node gets the wish combined with the quality level. A
	// light whose level is too low therefore keeps its wish, and saves it unchanged.
	m_o.m_bCastsShadow = casts;
	if (m_pLight)
		m_pLight->m_bCastsShadows = _ComputeNodeCastsShadow();
}

void oCGoCptLightBase::SetQualityLevelToEnableshadow(unsigned level)
{
	// The node flag depends on this threshold too, so it is worked out again here rather than left
	// until the next SetCastsShadow.
	m_o.m_uQualityLevelToEnableShadow = level;
	if (m_pLight)
		m_pLight->m_bCastsShadows = _ComputeNodeCastsShadow();
}

void oCGoCptLightBase::SetIsDeferred(bool deferred)
{
	m_o.m_bIsDeferred = deferred;
	if (m_pLight)
		m_pLight->m_eRenderPipeline = oSLightRenderPipeline::Deferred;
}

void oCGoCptLightBase::SetForceRenderLayerName(oCTStr<char> const& name)
{
	if (m_o.m_sForceRenderLayerName == name)
		return;
	m_o.m_sForceRenderLayerName = name;
	if (m_pLight)
		m_pLight->m_sLayerName = name;
}

void oCGoCptLightBase::SetVisibleOnStart(bool visible)
{
	m_o.m_bVisibleOnStart = visible;
	// Before registration the flag is only stored, since OnGameRegister applies it; showing the
	// light now would create its node too early.
	if (IsGameRegistered())
		SetVisible(visible);
}

void oCGoCptLightBase::SetVisible(bool visible)
{
	// Showing may create the node, hiding does not: a light that was never shown stays without
	// one.
	if (visible)
		Show();
	else if (m_pLight)
		m_pLight->SetVisible(false);
}

void oCGoCptLightBase::Show()
{
	if (m_pLight)
		m_pLight->SetVisible(true);
	else
		CreateInSceneGraph(true);
}

void oCGoCptLightBase::Hide()
{
	if (m_pLight)
		m_pLight->SetVisible(false);
}

bool oCGoCptLightBase::GetVisible() const { return m_pLight && m_pLight->IsVisible(); }

void oCGoCptLightBase::CreateInSceneGraph(bool visible)
{
	// A class may return null, and the component then simply stays without a node and reports
	// itself as not visible.
	oC3dLightBase* light = OnCreateLight();
	if (!light)
		return;
	m_pLight = light;
	// The full set of stored parameters is copied, because setters called while there was no node
	// reached only the component. A new parameter needs a line here as well as in its setter.
	light->m_cColor = m_o.m_cColor;
	light->m_fAmbientIntensity = m_o.m_fAmbientIntensity;
	light->m_fDiffuseIntensity = m_o.m_fDiffuseIntensity;
	light->m_fFactor = m_o.m_fSpecExponent;
	light->m_fSpecularIntensity = m_o.m_fSpecIntensity;
	light->m_bCastsShadows = _ComputeNodeCastsShadow();
	light->m_fSmallThreshold = m_o.m_fShadowBiasBase;
	light->m_fShadowBias = m_o.m_fShadowBiasBoostRatio;
	light->m_uShadowMapSizeFactor = m_o.m_uShadowMapFactor;
	light->m_sLayerName = m_o.m_sForceRenderLayerName;
	light->SetVisible(visible);
	light->m_oShadowFrontFaceCulling = m_o.m_oShadowFaceCull;
	// A node that already has a parent stays where it is. Without a scene the node is kept but not
	// attached.
	if (!light->GetParent() && GetScene())
		GetScene()->GrabSceneGraph().AttachToRootNode(*light);
	// Overrides may have been pushed before the node existed; without this call they would wait
	// for the next push or clear.
	_ApplyOverrideToLight();
}

void oCGoCptLightBase::DestroyInSceneGraph()
{
	oC3dLightBase* light = m_pLight;
	if (!light)
		return;
	// Detached first, so OnDestroyLight gets a node that is out of the graph. The pointer is
	// cleared last, and from then on the setters write to the component only and Show creates
	// anew.
	if (oI3dGraphNode* parent = light->GetParent())
		parent->DetachChild(*light);
	OnDestroyLight(*light);
	m_pLight = nullptr;
}

void oCGoCptLightBase::SetShadowOverride(oC3dLightBaseShadow const& shadow, oISerializable* owner)
{
	oSShadowOvr entry;
	entry.m_oShadow = shadow;
	entry.m_pOwner = owner;
	// The entry added last wins. If A pushes and then B, the light uses B's shadow; once B clears,
	// A's is back.
	m_aShadowOverrides.AddCopy(entry);
	_ApplyOverrideToLight();
}

void oCGoCptLightBase::ClearShadowOverride(oISerializable* owner)
{
	// Removes one entry per call, the first found for that owner, and does nothing for an owner
	// without one. The return right after the removal also keeps the loop from running on over a
	// changed array.
	for (unsigned i = 0; i < m_aShadowOverrides.GetLength(); ++i)
		if (m_aShadowOverrides[i].m_pOwner == owner)
		{
			m_aShadowOverrides.Remove(i);
			_ApplyOverrideToLight();
			return;
		}
}

bool oCGoCptLightBase::GetTopShadowOverride(oC3dLightBaseShadow& out) const
{
	if (m_aShadowOverrides.IsEmpty())
		return false;
	out = m_aShadowOverrides[m_aShadowOverrides.GetLength() - 1].m_oShadow;
	return true;
}

void oCGoCptLightBase::_ApplyOverrideToLight()
{
	if (!m_pLight)
		return;
	oC3dLightBaseShadow top;
	// With no override left only the flag is reset; the direction, position and angle in the node
	// keep their last values.
	m_pLight->m_bShadowFrustumOverride = GetTopShadowOverride(top);
	if (!m_pLight->m_bShadowFrustumOverride)
		return;
	m_pLight->m_v3OverrideDirection = top.m_v3Direction;
	m_pLight->m_v3OverridePosition = top.m_v3Position;
	m_pLight->m_fOverrideAngle = top.m_fHalfAngle;
}

oCVec3 oCGoCptLightBase::_GetOwnerInitialPos() const { return GetOwnerGo() ? GetOwnerGo()->GetInitialPos() : oCVec3::Null; }

// --- oCGoCptSpotLight -----------------------------------------------------------------

void oCGoCptSpotLight::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 3));
	oMarkObsoleteLightClass(meta, "Spot light component", oIcons::SpotLight);
}
oREGISTER_CLASS(oCGoCptSpotLight)

oCGoCptSpotLight::oCGoCptSpotLight()
{
	// The node is a member and exists from construction on, so it is hidden until OnCreateLight
	// hands it out.
	m_oNode.SetVisible(false);
	_UpdateRange();
	m_oNode.m_fAngle = m_fAngleMax;
}

bool oCGoCptSpotLight::Serialize(oISerializer& s)
{
	if (!oCGoCptLightBase::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = oLightStoredMinor(s, c_uClassId, 3);
	float angleMin = m_fAngleMin, angleMax = m_fAngleMax, distance = m_fDistance, falloff = m_fDistanceFalloff;
	bool mode1 = m_bShadowMode1, mode2 = m_bShadowMode2;
	if (!s.Serialize(angleMin, nullptr) || !s.Serialize(angleMax, nullptr))
		return false;
	if (minor >= 3)
	{
		if (!s.Serialize(distance, nullptr) || !s.Serialize(falloff, nullptr))
			return false;
	}
	else if (!saving)
	{
		// Before minor 3 the file held the two ends of the fade and a vector that is no longer
		// used. The ends become a centre and a half width: 10 and 30 give distance 20 and falloff
		// 10, which _UpdateRange turns back into 10 and 30.
		float start = 0.f, end = 0.f;
		oCVec3 retired;
		if (!s.Serialize(start, nullptr) || !s.Serialize(end, nullptr) || !oSTSerialize<oCVec3>::Serialize(s, retired, ""))
			return false;
		distance = (start + end) * 0.5f;
		falloff = (end - start) * 0.5f;
	}
	if (minor >= 1 && !s.Serialize(mode1, nullptr))
		return false;
	if (minor >= 2 && !s.Serialize(mode2, nullptr))
		return false;
	if (saving)
		return true;
	if (!oIsFinite(angleMin) || !oIsFinite(angleMax) || !oIsFinite(distance) || !oIsFinite(falloff))
	{
		oReportError("Spot light component", "a stored angle or range is not a finite number");
		return false;
	}
	m_fAngleMin = angleMin;
	m_fAngleMax = angleMax;
	m_fDistance = distance;
	m_fDistanceFalloff = falloff;
	m_bShadowMode1 = mode1;
	m_bShadowMode2 = mode2;
	// The embedded node is updated directly, whether or not it is in the graph at the moment.
	m_oNode.m_fAngle = m_fAngleMax;
	_UpdateRange();
	_UpdateShadowMode();
	return true;
}

bool oCGoCptSpotLight::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// The base class gets the first say. Only if it did not handle the change is the stored name
	// oCGoCptLight mapped to this class; the omni light does the same with its own name.
	if (oCGoCptLightBase::OnLoadingChangedClassHierarchy(info))
		return true;
	return info.HandleClassNameChange("oCGoCptLight", ClassName());
}

void oCGoCptSpotLight::_UpdateRange()
{
	m_oNode.m_fDistMin = m_fDistance - m_fDistanceFalloff;
	m_oNode.m_fRange = m_fDistance + m_fDistanceFalloff;
}

// The second mode wins over the first: both set give 2, the first alone gives 1, and neither gives
// 0.
void oCGoCptSpotLight::_UpdateShadowMode() { m_oNode.m_iSpotKind = m_bShadowMode2 ? 2 : (m_bShadowMode1 ? 1 : 0); }

void oCGoCptSpotLight::SetDistance(float distance)
{
	// Kept at or above the falloff so that the near end does not drop below zero: with a falloff
	// of 10, asking for 4 stores 10 and the range runs from 0 to 20. A value that is not a number
	// fails the comparison and also ends up as the falloff.
	m_fDistance = distance > m_fDistanceFalloff ? distance : m_fDistanceFalloff;
	_UpdateRange();
}

void oCGoCptSpotLight::SetDistanceFalloff(float falloff)
{
	// Written as a negated test so that a value that is not a number becomes 0 along with the
	// negative ones. The upper limit is the current distance, so when both are to grow, set the
	// distance first: going from 5 and 2 to 20 and 10 the other way round would cut the falloff to
	// 5.
	if (!(falloff > 0.f))
		falloff = 0.f;
	m_fDistanceFalloff = falloff < m_fDistance ? falloff : m_fDistance;
	_UpdateRange();
}

void oCGoCptSpotLight::SetAngleMax(float angle)
{
	m_fAngleMax = angle;
	m_oNode.m_fAngle = angle;
}

void oCGoCptSpotLight::SetShadowModes(bool mode1, bool mode2)
{
	m_bShadowMode1 = mode1;
	m_bShadowMode2 = mode2;
	_UpdateShadowMode();
}

void oCGoCptSpotLight::SetTranslation(oCVec3 const& translation)
{
	m_v3Translation = translation;
	m_oNode.SetTranslation(translation);
}

void oCGoCptSpotLight::SetOrientation(oCQuaternion const& orientation)
{
	m_qOrientation = orientation;
	m_oNode.SetRotation(orientation);
}

oC3dLightBase* oCGoCptSpotLight::OnCreateLight()
{
	m_oNode.m_fAngle = m_fAngleMax;
	_UpdateRange();
	m_oNode.SetTranslation(_GetOwnerInitialPos());
	m_oNode.SetRotation(m_qOrientation);
	// Only provisional: CreateInSceneGraph sets the visibility it was asked for right after this
	// returns.
	m_oNode.SetVisible(true);
	_UpdateShadowMode();
	return &m_oNode;
}

// The node belongs to the component and is not deleted, only hidden, so a later Show can hand it
// out again.
void oCGoCptSpotLight::OnDestroyLight(oC3dLightBase& light) { m_oNode.SetVisible(false); }

// --- oCGoCptOmniLight -----------------------------------------------------------------

void oCGoCptOmniLight::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 2));
	oMarkObsoleteLightClass(meta, "Omni light component", oIcons::OmniLight);
}
oREGISTER_CLASS(oCGoCptOmniLight)

bool oCGoCptOmniLight::Serialize(oISerializer& s)
{
	if (!oCGoCptLightBase::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = oLightStoredMinor(s, c_uClassId, 2);
	float radius = m_fRadius, falloff = m_fFalloff;
	oCVec3 offset = m_v3PosOffset;
	if (minor >= 2)
	{
		if (!s.Serialize(radius, nullptr) || !s.Serialize(falloff, nullptr))
			return false;
	}
	else if (!saving)
	{
		// The same conversion as in the spot light: ends of 3 and 7 become radius 5 and falloff 2.
		float start = 0.f, end = 0.f;
		if (!s.Serialize(start, nullptr) || !s.Serialize(end, nullptr))
			return false;
		radius = (start + end) * 0.5f;
		falloff = (end - start) * 0.5f;
	}
	// The offset follows the two range values in the old and the new layout alike, so one read
	// after the branch serves both.
	if (minor >= 1 && !oSTSerialize<oCVec3>::Serialize(s, offset, nullptr))
		return false;
	if (saving)
		return true;
	if (!oIsFinite(radius) || !oIsFinite(falloff) || !oIsFinite(offset.m_fX) || !oIsFinite(offset.m_fY) || !oIsFinite(offset.m_fZ))
	{
		oReportError("Omni light component", "a stored radius or offset is not a finite number");
		return false;
	}
	m_fRadius = radius;
	m_fFalloff = falloff;
	m_v3PosOffset = offset;
	_UpdateRange();
	return true;
}

bool oCGoCptOmniLight::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (oCGoCptLightBase::OnLoadingChangedClassHierarchy(info))
		return true;
	return info.HandleClassNameChange("oCGoCptLight", ClassName());
}

void oCGoCptOmniLight::_UpdateRange()
{
	// Radius 5 with falloff 2 gives a near end of 3 and a far end of 7. The node's range is the
	// same far end, so both have to be written together.
	m_oNode.m_fDistMin = m_fRadius - m_fFalloff;
	m_oNode.m_fDistMax = m_fRadius + m_fFalloff;
	m_oNode.m_fRange = m_fRadius + m_fFalloff;
}

void oCGoCptOmniLight::SetRadius(float radius)
{
	m_fRadius = radius;
	_UpdateRange();
}

void oCGoCptOmniLight::SetFalloff(float falloff)
{
	m_fFalloff = falloff;
	_UpdateRange();
}

void oCGoCptOmniLight::SetTranslation(oCVec3 const& translation)
{
	// The translation is stored without the offset, and only the node gets the sum. Repeated calls
	// therefore do not pile the offset up.
	m_v3Translation = translation;
	m_oNode.SetTranslation(translation + m_v3PosOffset);
}

void oCGoCptOmniLight::SetPosOffset(oCVec3 const& offset)
{
	m_v3PosOffset = offset;
	SetTranslation(_GetOwnerInitialPos());
}

oC3dLightBase* oCGoCptOmniLight::OnCreateLight()
{
	_UpdateRange();
	m_oNode.SetTranslation(_GetOwnerInitialPos() + m_v3PosOffset);
	return &m_oNode;
}

// --- oCGoCptDirectionnalLight ---------------------------------------------------------

void oCGoCptDirectionnalLight::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 2));
	oMarkObsoleteLightClass(meta, "Directionnal light component", oIcons::DirLight);
}
oREGISTER_CLASS(oCGoCptDirectionnalLight)

oCGoCptDirectionnalLight::oCGoCptDirectionnalLight()
{
	// Brings the embedded node into line with the member defaults, so the two agree before any
	// load or setter has run.
	m_oNode.SetExtent(oCVec2(m_fShadowExtent, m_fShadowExtent));
	m_oNode.m_fNear = m_fShadowNear;
	m_oNode.m_fFar = m_fShadowFar;
}

bool oCGoCptDirectionnalLight::Serialize(oISerializer& s)
{
	if (!oCGoCptLightBase::Serialize(s))
		return false;
	unsigned const minor = oLightStoredMinor(s, c_uClassId, 2);
	float extent = m_fShadowExtent, nearDistance = m_fShadowNear, farDistance = m_fShadowFar;
	// A file of minor 0 holds none of the three values and minor 1 only the extent; what is absent
	// keeps its present value.
	if (minor >= 1 && !s.Serialize(extent, nullptr))
		return false;
	if (minor >= 2 && (!s.Serialize(nearDistance, nullptr) || !s.Serialize(farDistance, nullptr)))
		return false;
	if (s.IsSaving())
		return true;
	if (!oIsFinite(extent) || !oIsFinite(nearDistance) || !oIsFinite(farDistance))
	{
		oReportError("Directional light component", "a stored shadow box value is not a finite number");
		return false;
	}
	// Goes through the setters so that member and node change together, and only after all three
	// values have passed the check.
	SetShadowExtent(extent);
	SetShadowNear(nearDistance);
	SetShadowFar(farDistance);
	return true;
}

void oCGoCptDirectionnalLight::SetShadowExtent(float extent)
{
	m_fShadowExtent = extent;
	// One number serves both axes, so the extent is always square.
	m_oNode.SetExtent(oCVec2(extent, extent));
}

void oCGoCptDirectionnalLight::SetShadowNear(float nearDistance)
{
	m_fShadowNear = nearDistance;
	m_oNode.m_fNear = nearDistance;
}

void oCGoCptDirectionnalLight::SetShadowFar(float farDistance)
{
	m_fShadowFar = farDistance;
	m_oNode.m_fFar = farDistance;
}

void oCGoCptDirectionnalLight::SetTranslation(oCVec3 const& translation)
{
	m_v3Translation = translation;
	m_oNode.SetTranslation(translation);
}

void oCGoCptDirectionnalLight::SetOrientation(oCQuaternion const& orientation)
{
	m_qOrientation = orientation;
	m_oNode.SetRotation(orientation);
}

oC3dLightBase* oCGoCptDirectionnalLight::OnCreateLight()
{
	// The node is brought up to date from the component each time it is handed out: place from the
	// owner, rotation and shadow box from the stored members.
	m_oNode.SetTranslation(_GetOwnerInitialPos());
	m_oNode.SetRotation(m_qOrientation);
	m_oNode.SetExtent(oCVec2(m_fShadowExtent, m_fShadowExtent));
	m_oNode.m_fNear = m_fShadowNear;
	m_oNode.m_fFar = m_fShadowFar;
	return &m_oNode;
}

// --- oCGoCptAmbientLight --------------------------------------------------------------

void oCGoCptAmbientLight::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(0, 0));
	oMarkObsoleteLightClass(meta, "Ambient light component", oIcons::AmbientLight);
}
oREGISTER_CLASS(oCGoCptAmbientLight)
