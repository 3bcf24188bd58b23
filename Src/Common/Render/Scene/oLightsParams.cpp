/*
 * Turns scene lights into flat records, picks the ones that reach a primitive and loads them into
 * shader parameters. AddLight fills the per-kind arrays of an oCRenderLightConfig; Init and then
 * FindLights make an oCLightsParams hold pointers into those arrays; ComputeParams reads the
 * records through the pointers. The config must therefore stay alive and unchanged from FindLights
 * until ComputeParams. All selections write to one shared parameter set, so each ComputeParams
 * replaces values left by the one before.
 */
#include "Render/Scene/oLightsParams.h"

#include <cmath>
#include <cstring>

#include "Kernel/Containers/oAlloc.h"
#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Shaders/oGraphicsId.h"
#include "Render/Scene/oLight.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Render/Views/oShadowSurface.h"
#include "Render/Materials/oTexture.h"

// --- configuration ---------------------------------------------------------------------

oCRenderLightConfig const oCRenderLightConfig::Empty(0);

// One block serves all kinds, with room for capacity lights of each. Capacity 0 allocates nothing,
// and _Slot then refuses every light.
oCRenderLightConfig::oCRenderLightConfig(unsigned capacity) : m_uCapacity(capacity)
{
	if (capacity)
	{
		m_pLights = static_cast<oCRenderLight*>(oCBasicAllocator::Allocate(sizeof(oCRenderLight) * KindCount * capacity, alignof(oCRenderLight)));
		if (!m_pLights)
			oOutOfMemory(sizeof(oCRenderLight) * KindCount * capacity);
		// The allocator returns raw memory, so each record is constructed in place before anything
		// assigns to it.
		for (unsigned i = 0; i < KindCount * capacity; ++i)
			new (m_pLights + i) oCRenderLight();
	}
}

oCRenderLightConfig::~oCRenderLightConfig() { _Free(); }

void oCRenderLightConfig::_Free()
{
	// Only an owner releases the block; a reference just drops its pointer. No record destructors
	// run here, so a record field must not depend on one.
	if (m_pLights && !m_bRef)
		oCBasicAllocator::Deallocate(m_pLights);
	m_pLights = nullptr;
}

// Borrows the other config's arrays and takes a snapshot of its counts. Lights added to the other
// afterwards stay unseen until SetRef is called again, and the other must outlive this reference.
void oCRenderLightConfig::SetRef(oCRenderLightConfig const& other)
{
	// Without this test, _Free would release the very arrays about to be borrowed.
	if (&other == this)
		return;
	// Must run before m_bRef is set: _Free checks that flag, and an owned block would otherwise
	// never be released.
	_Free();
	m_bRef = true;
	m_pLights = other.m_pLights;
	for (unsigned k = 0; k < KindCount; ++k)
		m_auCounts[k] = other.m_auCounts[k];
	m_uRejected = other.m_uRejected;
	m_uCapacity = other.m_uCapacity;
}

oCRenderLight* oCRenderLightConfig::_Slot(EKind kind)
{
	// A full kind refuses the light rather than writing past its array;
	// a reference writes nothing into arrays it does not own.
	if (m_bRef || m_auCounts[kind] >= m_uCapacity)
	{
		++m_uRejected;
		return nullptr;
	}
	// The count before the increment is the index of the new slot. With capacity 3 and count 2,
	// slot 2 is handed out and the next call is refused.
	return &GrabLight(kind, m_auCounts[kind]++);
}

oCRenderLight* oCRenderLightConfig::AddDirectionalRenderLight(oCRenderLight const& light)
{
	oCRenderLight* r = _Slot(Directional);
	if (r)
		*r = light;
	return r;
}

// Returns the first match in the order of adding. AddLight does not set m_bCastsShadowsNow, so the
// flag has to be set on the record after the light is added.
oCRenderLight const* oCRenderLightConfig::FindDirectionalLightCastingShadows() const
{
	for (unsigned i = 0; i < m_auCounts[Directional]; ++i)
		if (GetLight(Directional, i).m_bCastsShadowsNow)
			return &GetLight(Directional, i);
	return nullptr;
}

// Matches by the node's address, so two lights with equal values remain distinct.
oCRenderLight const* oCRenderLightConfig::_Find(EKind kind, oC3dLightBase const& light) const
{
	for (unsigned i = 0; i < m_auCounts[kind]; ++i)
		if (GetLight(kind, i).m_pLight == &light)
			return &GetLight(kind, i);
	return nullptr;
}

// Resets only the counts and keeps the memory. Later additions overwrite the old records, so
// selections made before a Clear must not be used after it.
void oCRenderLightConfig::Clear()
{
	for (unsigned& count : m_auCounts)
		count = 0;
	m_uRejected = 0;
}

oCRenderLight* oCRenderLightConfig::_Append(EKind kind, oC3dLightBase const& light)
{
	oCRenderLight* slot = _Slot(kind);
	if (!slot)
		return nullptr;
	oCRenderLight& r = *slot;
	// A slot reused after Clear still holds its former light. Resetting it keeps an old box,
	// direction or shadow from leaking into a kind that does not set those fields.
	r = oCRenderLight();
	r.m_cColor = light.m_cColor;
	r.m_fDiffuse = light.m_fDiffuseIntensity;
	r.m_fAmbient = light.m_fAmbientIntensity;
	r.m_fFactor = light.m_fFactor;
	r.m_fSpecularIntensity = light.m_fSpecularIntensity;
	r.m_fSmallThreshold = light.m_fSmallThreshold;
	r.m_fShadowBias = light.m_fShadowBias;
	r.m_bShadowFrontFaceCulling = light.m_oShadowFrontFaceCulling.GetOrDefault(oCRenderSettings::Get().m_bShadowFrontFaceCulling);
	r.m_bActive = true;
	r.m_v3Position = light.GetWorldPosition();
	r.m_pLight = &light;
	return &r;
}

oCRenderLight* oCRenderLightConfig::AddLight(oC3dOmniLight const& light)
{
	oCRenderLight* r = _Append(Omni, light);
	if (r)
	{
		r->m_uType = oSRenderLightType::Omni;
		r->m_fMinDistance = light.m_fDistMin;
		// On this path an omni light reaches as far as m_fDistMax, while a spot light takes the
		// base's m_fRange.
		r->m_fMaxDistance = light.m_fDistMax;
	}
	return r;
}

oCRenderLight* oCRenderLightConfig::AddLight(oC3dSpotLight const& light)
{
	oCRenderLight* r = _Append(Spot, light);
	if (r)
	{
		uint32_t const codes[3] = {oSRenderLightType::Spot, oSRenderLightType::Spot1, oSRenderLightType::Spot2};
		// Kinds 0, 1 and 2 pick their code from the table; any other value, such as -1 or 3, falls
		// back to Spot and never indexes outside it.
		r->m_uType = light.m_iSpotKind >= 0 && light.m_iSpotKind < 3 ? codes[light.m_iSpotKind] : oSRenderLightType::Spot;
		r->m_fMinDistance = light.m_fDistMin;
		r->m_fMaxDistance = light.m_fRange;
		r->m_v3Direction = light.GetWorldTransform().GetAt();
		r->m_fConeAngle = light.m_fAngle;
	}
	return r;
}

oCRenderLight* oCRenderLightConfig::AddLight(oC3dDirectionalLight const& light)
{
	oCRenderLight* r = _Append(Directional, light);
	if (r)
	{
		oCVec2 const extent = light.GetExtent();
		r->m_uType = oSRenderLightType::Directional;
		// The record keeps a single extent, the larger side: 100 by 40 becomes 100.
		r->m_fExtent = extent.m_fX > extent.m_fY ? extent.m_fX : extent.m_fY;
		r->m_fNear = light.m_fNear;
		r->m_fFar = light.m_fFar;
		r->m_v3Direction = light.GetWorldTransform().GetAt();
		r->m_v3Up = light.GetWorldTransform().GetUp();
		r->m_iClampFlag = light.m_iClampFlag;
		r->m_bHasBox = light.m_bBounded;
		if (light.m_bBounded)
		{
			oCMatrix4 placement;
			placement.SetOrientation(light.GetRotation());
			placement.SetTranslation(light.GetWorldPosition());
			float const depth = light.m_bUseRangeAsDepth ? light.m_fRange : light.m_fFar;
			// In the light's own space the box is centred on its axis and starts at the near
			// distance. An extent of 100 by 100 with near 1 and depth 100 spans (-50, -50, 1) to
			// (50, 50, 100) before placement. FindLights tests primitives against the result.
			r->m_b3Box.Transform(placement, oCVec3(-extent.m_fX * 0.5f, -extent.m_fY * 0.5f, light.m_fNear),
				oCVec3(extent.m_fX * 0.5f, extent.m_fY * 0.5f, depth));
		}
	}
	return r;
}

oCRenderLight* oCRenderLightConfig::AddLight(oC3dAmbientLight const& light)
{
	oCRenderLight* r = _Append(Ambient, light);
	if (r)
		r->m_uType = oSRenderLightType::Ambient;
	return r;
}

// --- selection -------------------------------------------------------------------------

void oCLightsParams::_SetCount(unsigned count)
{
	// Keeps the selection's own count and the shader compile word in step. _HandleLightAdd raises
	// only the former, so FindLights has to finish with this call.
	_SetLightCount(count);
	if (m_pWord)
		m_pWord->Set(oCShaderCompileParam::LightCount, count);
}

void oCLightsParams::Init(oCShaderCompileParam* word, bool shadowsAllowed, oCRenderContext const* context)
{
	m_pWord = word;
	m_pContext = context;
	// CompareForBatchSort compares the whole array, unused slots included, and FindLights does not
	// empty it. Leftover pointers would make equal selections look different, so Init comes before
	// each new selection.
	for (oCRenderLight const*& light : m_apLights)
		light = nullptr;
	m_uWord = shadowsAllowed ? c_uShadowsAllowed : 0u;
	if (word)
		word->Set(oCShaderCompileParam::ShadowQuality, oCRenderSettings::Get().m_uShaderQuality);
}

void oCLightsParams::SetNoLights()
{
	// Drops the count and the specular and directed flags of an earlier selection, but keeps the
	// shadow permission given to Init.
	m_uWord &= c_uShadowsAllowed;
	_SetCount(c_uNoLights);
}

void oCLightsParams::SetDefaultLights()
{
	m_uWord &= c_uShadowsAllowed;
	_SetCount(c_uDefaultLights);
}

// Adds one light to the selection. The result tells FindLights whether to go on, not whether the
// light was stored: at the limit the light is dropped, and the m_bStopAtLightOverflow setting
// decides between continuing and ending in overflow.
bool oCLightsParams::_HandleLightAdd(oCRenderLight const& light, float specular)
{
	unsigned const k = GetLightCount();
	if (k >= c_uMaxLights)
		return !oCRenderSettings::Get().m_bStopAtLightOverflow;
	m_apLights[k] = &light;
	if (m_pWord)
	{
		if (AreShadowsAllowed() && oCRenderSettings::Get().m_bShadows)
			m_pWord->SetShadow(k, light.m_bCastsShadowsNow);
		m_pWord->SetLightType(k, light.m_uType);
		m_pWord->SetLightSpecular(k, specular > 0.f);
	}
	// One specular light is enough to set the flag, and ComputeParams then sends the specular
	// values of all selected lights.
	if (specular > 0.f)
		m_uWord |= c_uSpecular;
	_SetLightCount(k + 1);
	return true;
}

// Kinds are offered in the order omni, spot, directional, ambient, so when slots run short the
// earlier kinds keep theirs.
void oCLightsParams::FindLights(oCRenderLightConfig const& config, oCMaterial const& material, oCDrawPrimitive const& primitive)
{
	if (oCRenderSettings::Get().m_bForceDefaultLights)
		return SetDefaultLights();
	// A config that refused lights does not count as empty, even when it holds none.
	if (config.GetTotalLightsCount() == 0 && config.GetRejectedCount() == 0)
		return SetNoLights();
	m_uWord &= c_uShadowsAllowed;
	// Without bounds the primitive sits at the origin.
	oCBox3 const bounds = primitive.GetWorldBounds() ? *primitive.GetWorldBounds() : oCBox3(oCVec3(0.f), oCVec3(0.f));
	float const m = material.GetSpecIntensityMul();
	auto offer = [&](oCRenderLight const& light) { return _HandleLightAdd(light, m * light.m_fSpecularIntensity); };
	bool full = false;
	for (unsigned i = 0; !full && i < config.GetCount(oCRenderLightConfig::Omni); ++i)
	{
		oCRenderLight const& light = config.GetLight(oCRenderLightConfig::Omni, i);
		oCVec3 const p = light.m_v3Position;
		// Clamping the light's position to the box gives the box point nearest to it. For x = 5
		// and a box from -1 to 1 that is 1, a distance of 4; a light inside the box gets distance
		// 0.
		oCVec3 const closest(std::fmin(std::fmax(p.m_fX, bounds.m_v3Min.m_fX), bounds.m_v3Max.m_fX),
			std::fmin(std::fmax(p.m_fY, bounds.m_v3Min.m_fY), bounds.m_v3Max.m_fY),
			std::fmin(std::fmax(p.m_fZ, bounds.m_v3Min.m_fZ), bounds.m_v3Max.m_fZ));
		oCVec3 const d = closest - p;
		float const r = light.m_fMaxDistance;
		// The tests per axis also reject a negative reach, which the squared comparison alone
		// would accept because r * r is positive.
		if (std::fabs(d.m_fX) <= r && std::fabs(d.m_fY) <= r && std::fabs(d.m_fZ) <= r && d.Dot(d) <= r * r)
			full = !offer(light);
	}
	for (unsigned i = 0; !full && i < config.GetCount(oCRenderLightConfig::Spot); ++i)
	{
		oCRenderLight const& light = config.GetLight(oCRenderLightConfig::Spot, i);
		if (bounds.IntersectsCone(light.m_v3Position, light.m_v3Direction, light.m_fMaxDistance, light.m_fConeAngle))
		{
			full = !offer(light);
			m_uWord |= full ? 0u : c_uDirected;
		}
	}
	for (unsigned i = 0; !full && i < config.GetCount(oCRenderLightConfig::Directional); ++i)
	{
		oCRenderLight const& light = config.GetLight(oCRenderLightConfig::Directional, i);
		oCBox3 const& b = light.m_b3Box;
		// Boxes that merely touch count as overlapping, as with -50 to 50 against 50 to 60. All
		// three axes must overlap.
		bool const overlaps = b.m_v3Min.m_fX <= bounds.m_v3Max.m_fX && bounds.m_v3Min.m_fX <= b.m_v3Max.m_fX &&
							  b.m_v3Min.m_fY <= bounds.m_v3Max.m_fY && bounds.m_v3Min.m_fY <= b.m_v3Max.m_fY &&
							  b.m_v3Min.m_fZ <= bounds.m_v3Max.m_fZ && bounds.m_v3Min.m_fZ <= b.m_v3Max.m_fZ;
		// A directional light without a box reaches every primitive.
		if (!light.m_bHasBox || overlaps)
		{
			full = !offer(light);
			m_uWord |= full ? 0u : c_uDirected;
		}
	}
	for (unsigned i = 0; !full && i < config.GetCount(oCRenderLightConfig::Ambient); ++i)
		full = !offer(config.GetLight(oCRenderLightConfig::Ambient, i));
	_SetCount(full ? c_uOverflowLights : GetLightCount());
}

int oCLightsParams::CompareForBatchSort(oCLightsParams const& a, oCLightsParams const& b)
{
	if (a.m_uWord != b.m_uWord)
		return int(a.m_uWord) - int(b.m_uWord);
	// Orders by the bytes of the pointers, which is arbitrary but consistent while the records
	// stay in place. Zero means the same lights in the same slots, so such draws can share
	// parameters.
	return std::memcmp(a.m_apLights, b.m_apLights, sizeof(a.m_apLights));
}

// --- parameters ------------------------------------------------------------------------

namespace
{
	struct oSLightParams
	{
		oCShaderParamSet m_oSet;
		oCVec3ArrayShaderParam* m_pPositions = nullptr;
		oCVec4ArrayShaderParam* m_pColours = nullptr;
		oCVec4ArrayShaderParam* m_pConfigs = nullptr;
		oCVec4ArrayShaderParam* m_pConfigs2 = nullptr;
		oCVec4ArrayShaderParam* m_pDirections = nullptr;
		oCVec4ArrayShaderParam* m_pShadowMapSizes = nullptr;
		oCMatrix4ShaderParam* m_apShadowMatrices[oCLightsParams::c_uMaxLights] = {};
		oCTextureShaderParam* m_apShadowTextures[oCLightsParams::c_uMaxLights] = {};

		void Make()
		{
			unsigned const n = oCLightsParams::c_uMaxLights;
			m_pPositions = m_oSet.AddParamVec3Array(oCGfxId("lightsPosArray"), n);
			m_pColours = m_oSet.AddParamVec4Array(oCGfxId("lightsColorArray"), n);
			m_pConfigs = m_oSet.AddParamVec4Array(oCGfxId("lightsConfigArray"), n);
			m_pConfigs2 = m_oSet.AddParamVec4Array(oCGfxId("lightsConfig2Array"), n);
			m_pDirections = m_oSet.AddParamVec4Array(oCGfxId("lightsDirArray"), n);
			m_pShadowMapSizes = m_oSet.AddParamVec4Array(oCGfxId("shadowMapSizeArray"), n);
			char name[] = "shadowMatrix0";
			char texture[] = "shadowTexture0";
			for (unsigned i = 0; i < n; ++i)
			{
				// Overwrites the last character before the terminator, so i = 2 gives
				// "shadowMatrix2". A single digit limits this to ten lights.
				name[sizeof(name) - 2] = char('0' + i);
				texture[sizeof(texture) - 2] = char('0' + i);
				m_apShadowMatrices[i] = m_oSet.AddParamMatrix4(oCGfxId(name));
				m_apShadowTextures[i] = m_oSet.AddParamTexture(oCGfxId(texture));
			}
			m_oSet.SetAllClear();
		}
	};

	oSLightParams& GrabLightParams()
	{
		// One set for every caller, so that no set of someone else's ends
		// while still holding the light parameters.
		static oSLightParams s_oParams;
		// m_pPositions doubles as the mark that the set has been built.
		if (!s_oParams.m_pPositions)
			s_oParams.Make();
		return s_oParams;
	}
}

oCShaderParamSet& oCLightsParams::GrabParamSet() { return GrabLightParams().m_oSet; }

void oCLightsParams::_FreeParamSet()
{
	oSLightParams& p = GrabLightParams();
	p.m_oSet.Clear();
	p.m_pPositions = nullptr; // Make runs again on the next use
}

void oCLightsParams::ComputeParams(oCMaterial const& material) const
{
	unsigned const n = GetLightCount();
	// Special count codes outside this range have no records to read, and the fixed arrays below
	// hold just c_uMaxLights entries. The shared set then keeps its previous values.
	if (n < 1 || n > c_uMaxLights)
		return;
	oSLightParams& p = GrabLightParams();
	oCVec3 pos[c_uMaxLights];
	oCColor col[c_uMaxLights];
	oCVec4 cfg[c_uMaxLights], cfg2[c_uMaxLights], dir[c_uMaxLights], mapSizes[c_uMaxLights];
	bool anyShadow = false;
	for (unsigned i = 0; i < n; ++i)
	{
		oCRenderLight const& r = *m_apLights[i];
		pos[i] = r.m_v3Position;
		col[i] = r.m_cColor;
		// Keeps the maximum above the minimum: a minimum of 5 with a maximum of 3 is sent as 5 and
		// 5.01.
		float const maxDistance = r.m_fMaxDistance > r.m_fMinDistance ? r.m_fMaxDistance : r.m_fMinDistance + 0.01f;
		cfg[i] = oCVec4(r.m_fMinDistance, maxDistance, r.m_fAmbient, r.m_fDiffuse);
		cfg2[i] = oCVec4(r.m_fSpecularExponent * material.GetSpecExponentMul(), r.m_fSpecularIntensity * material.GetSpecIntensityMul(), 0.f, 0.f);
		dir[i] = oCVec4(r.m_v3Direction.m_fX, r.m_v3Direction.m_fY, r.m_v3Direction.m_fZ, std::cos(r.m_fConeAngle));
		// Zeros stand for a light without a usable shadow map.
		mapSizes[i] = oCVec4(0.f, 0.f, 0.f, 0.f);
		// A surface without its depth texture has nothing to sample.
		oCTexture* texture = r.m_pShadow ? r.m_pShadow->m_pDepthTexture.Get() : nullptr;
		// Width and height must be non-zero because their reciprocals are sent too: 1024 by 512
		// gives (1024, 512, 1/1024, 1/512).
		if (AreShadowsAllowed() && r.m_bCastsShadowsNow && texture && texture->HasSize() && texture->GetWidth() && texture->GetHeight())
		{
			float const w = float(texture->GetWidth()), h = float(texture->GetHeight());
			mapSizes[i] = oCVec4(w, h, 1.f / w, 1.f / h);
			p.m_apShadowMatrices[i]->SetValue(r.m_pShadow->m_m4Matrix);
			p.m_apShadowTextures[i]->SetValue(r.m_pShadow->m_pDepthTexture);
			anyShadow = true;
		}
	}
	p.m_pPositions->SetValue(oCTBuffer<oCVec3 const>(pos, n));
	p.m_pPositions->SetModified();
	p.m_pColours->SetValueColor(oCTBuffer<oCColor const>(col, n));
	p.m_pColours->SetModified();
	p.m_pConfigs->SetValue(oCTBuffer<oCVec4 const>(cfg, n));
	p.m_pConfigs->SetModified();
	if (HasSpecular())
	{
		p.m_pConfigs2->SetValue(oCTBuffer<oCVec4 const>(cfg2, n));
		p.m_pConfigs2->SetModified();
	}
	// Only spot and directional lights raise this flag in FindLights; without it the direction
	// array is left untouched.
	if (HasDirectedLight())
	{
		p.m_pDirections->SetValue(oCTBuffer<oCVec4 const>(dir, n));
		p.m_pDirections->SetModified();
	}
	if (anyShadow)
	{
		p.m_pShadowMapSizes->SetValue(oCTBuffer<oCVec4 const>(mapSizes, n));
		p.m_pShadowMapSizes->SetModified();
	}
}
