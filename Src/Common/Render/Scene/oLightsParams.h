#pragma once
// The forward lights of a view and the light selection of one draw.
//
// oCRenderLight: the per-frame copy of one light for the forward shaders.
// oCRenderLightConfig: the render lights a view layer gathered this frame,
// one array per kind (omni, spot, directional, ambient) of a fixed capacity.
// oCLightsParams: the at most four lights of one primitive; it writes their
// count, types, specular and shadow bits into the primitive's permutation
// word and, when the primitive is drawn, their values into a parameter set.
//
//     oCRenderLightConfig config(128);
//     config.AddLight(omni);                          // null once the kind is full
//     oCLightsParams lights;
//     lights.Init(&word, receivesShadows, &context);
//     lights.FindLights(config, material, primitive); // LightCount 0-4, 5 on overflow, 6 none
//     lights.ComputeParams(material);                 // arrays of 4 in GetParamSet()
//
// Main thread only.

#include <cstdint>

#include "Kernel/Numbers/oColor.h"
#include "Math/Geometry/oBox.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oVec.h"

class oC3dLightBase;
class oC3dAmbientLight;
class oC3dDirectionalLight;
class oC3dSpotLight;
class oC3dOmniLight;
class oCDrawPrimitive;
class oCMaterial;
class oCRenderContext;
class oCShaderCompileParam;
class oCShaderParamSet;
class oCShadowSurface;
class oCTexture;

// Type codes of render lights as the forward shaders read them.
struct oSRenderLightType
{
	enum EType : uint32_t
	{
		Omni = 0,
		Spot = 1,
		Directional = 2,
		Spot1 = 4,
		Spot2 = 5,
		Ambient = 6,
	};
};


class oCRenderLight
{
public:
	uint32_t m_uType = oSRenderLightType::Omni;
	oCColor m_cColor;
	float m_fDiffuse = 0.f;
	float m_fAmbient = 0.f;
	float m_fSpecularExponent = 1.f;
	float m_fSpecularIntensity = 1.f;
	bool m_bActive = false;
	bool m_bCastsShadowsNow = false;
	// The depth map and matrix of the shadow layer serving the light this
	// frame (Render/oShadowSurface.h); null when none does.
	oCShadowSurface const* m_pShadow = nullptr;
	float m_fFactor = 1.f;
	float m_fSmallThreshold = 0.00001f;
	float m_fShadowBias = 0.f;
	bool m_bShadowFrontFaceCulling = false;
	// Directional lights: the light's clamp choice for its shadow map.
	int32_t m_iClampFlag = 0;
	oCVec3 m_v3Position = oCVec3(0.f, 0.f, 0.f);
	float m_fMinDistance = 4.f; // metres
	float m_fMaxDistance = 6.f;
	oCVec3 m_v3Direction = oCVec3(0.f, 0.f, 0.f); // world Z axis, not normalised
	oCVec3 m_v3Up = oCVec3(0.f, 0.f, 0.f);
	float m_fConeAngle = 0.f; // half angle, radians
	float m_fExtent = 0.f;    // directional: the larger extent
	float m_fNear = 0.f;
	float m_fFar = 0.f;
	bool m_bHasBox = false;
	oCBox3 m_b3Box = oCBox3(oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f));
	oC3dLightBase const* m_pLight = nullptr;
};

class oCRenderLightConfig
{
public:
	enum EKind : unsigned
	{
		Omni,
		Spot,
		Directional,
		Ambient,
		KindCount
	};

	// Capacity 0: holds no light (a light added to it is counted as rejected).
	explicit oCRenderLightConfig(unsigned capacity = 0);
	~oCRenderLightConfig();
	oCRenderLightConfig(oCRenderLightConfig const&) = delete;
	oCRenderLightConfig& operator=(oCRenderLightConfig const&) = delete;

	static oCRenderLightConfig const Empty;

	// The counts and the rejected count become 0.
	void Clear();
	// Frees its own arrays and reads the other's from now on (the arrays,
	// counts, rejected count and capacity as they are now); the other must
	// outlive this one. Layers sharing another layer's lights do this every
	// frame.
	void SetRef(oCRenderLightConfig const& other);
	bool IsRef() const { return m_bRef; }
	// Copies the record of a light into its kind's array and returns it; null,
	// and one more rejected light, when that array is full.
	oCRenderLight* AddLight(oC3dOmniLight const& light);
	oCRenderLight* AddLight(oC3dSpotLight const& light);
	oCRenderLight* AddLight(oC3dDirectionalLight const& light);
	oCRenderLight* AddLight(oC3dAmbientLight const& light);
	void Reject() { ++m_uRejected; }
	// A field-by-field copy into the directional array; null when it is full.
	oCRenderLight* AddDirectionalRenderLight(oCRenderLight const& light);
	// The first directional light that a shadow map serves this frame.
	oCRenderLight const* FindDirectionalLightCastingShadows() const;
	// The record made from that light node this frame, else null.
	oCRenderLight const* FindDirectionalLight(oC3dLightBase const& light) const { return _Find(Directional, light); }
	oCRenderLight const* FindSpotLight(oC3dLightBase const& light) const { return _Find(Spot, light); }

	unsigned GetCount(EKind kind) const { return m_auCounts[kind]; }
	oCRenderLight const& GetLight(EKind kind, unsigned i) const { return m_pLights[kind * m_uCapacity + i]; }
	oCRenderLight& GrabLight(EKind kind, unsigned i) { return m_pLights[kind * m_uCapacity + i]; }
	unsigned GetTotalLightsCount() const { return m_auCounts[0] + m_auCounts[1] + m_auCounts[2] + m_auCounts[3]; }
	unsigned GetRejectedCount() const { return m_uRejected; }
	unsigned GetCapacity() const { return m_uCapacity; }

private:
	oCRenderLight* _Append(EKind kind, oC3dLightBase const& light);
	oCRenderLight* _Slot(EKind kind);
	oCRenderLight const* _Find(EKind kind, oC3dLightBase const& light) const;
	void _Free();

	oCRenderLight* m_pLights = nullptr; // KindCount x capacity, one allocation
	unsigned m_auCounts[KindCount] = {};
	unsigned m_uRejected = 0;
	unsigned m_uCapacity = 0;
	bool m_bRef = false; // the arrays are another configuration's
};

class oCLightsParams
{
public:
	static constexpr unsigned c_uMaxLights = 4;
	// Light counts of the permutation word beyond the four slots.
	static constexpr unsigned c_uOverflowLights = 5, c_uNoLights = 6, c_uDefaultLights = 7;

	oCLightsParams() = default;

	// Stores the word and the context, forgets the lights (shadows allowed
	// kept as a flag) and gives the word the render settings' shader quality.
	void Init(oCShaderCompileParam* word, bool shadowsAllowed, oCRenderContext const* context);
	// LightCount 6 (no lighting) / 7 (default lights); shadows allowed kept.
	void SetNoLights();
	void SetDefaultLights();
	// The lights of the configuration that reach the primitive's world bounds
	// (omni spheres, spot cones, directional boxes, every ambient light), at
	// most four; a fifth stops the search with LightCount 5 when the render
	// settings say so. An empty configuration that rejected nothing: no lights.
	void FindLights(oCRenderLightConfig const& config, oCMaterial const& material, oCDrawPrimitive const& primitive);
	bool _HandleLightAdd(oCRenderLight const& light, float specular);
	// Orders selections by their word, then by their lights (byte order).
	static int CompareForBatchSort(oCLightsParams const& a, oCLightsParams const& b);
	// Writes the selected lights into the light parameters (GetParamSet) and
	// marks what it wrote modified; nothing when the count is not 1 to 4.
	// The shadow values go only for shadow-allowed selections of lights that
	// a shadow map serves.
	void ComputeParams(oCMaterial const& material) const;
	// The one set of light parameters, owned here for the whole process:
	// "lightsPosArray" (vec3 x 4), "lightsColorArray", "lightsConfigArray",
	// "lightsConfig2Array", "lightsDirArray", "shadowMapSizeArray" (vec4 x 4),
	// "shadowMatrix0".."shadowMatrix3", "shadowTexture0".."shadowTexture3".
	// Made on first use; every parameter starts unmodified.
	static oCShaderParamSet& GrabParamSet();
	// Empties the set (the render module does at the end of its resources),
	// releasing the shadow textures it held; the next use makes it again.
	static void _FreeParamSet();

	// The count field: 0 to 4 selected, 6 none, 7 default.
	unsigned GetLightCount() const { return m_uWord & c_uCountMask; }
	bool AreShadowsAllowed() const { return (m_uWord & c_uShadowsAllowed) != 0; }
	bool HasSpecular() const { return (m_uWord & c_uSpecular) != 0; }
	bool HasDirectedLight() const { return (m_uWord & c_uDirected) != 0; }
	oCRenderLight const* GetLight(unsigned i) const { return i < c_uMaxLights ? m_apLights[i] : nullptr; }
	// Tests build selections by hand.
	void _SetLightCount(unsigned count) { m_uWord = (m_uWord & ~c_uCountMask) | (count & c_uCountMask); }

private:
	static constexpr uint32_t c_uCountMask = 0x1FFFFFFFu;
	static constexpr uint32_t c_uShadowsAllowed = 1u << 29, c_uSpecular = 1u << 30, c_uDirected = 1u << 31;

	void _SetCount(unsigned count);

	oCShaderCompileParam* m_pWord = nullptr;
	oCRenderContext const* m_pContext = nullptr;
	oCRenderLight const* m_apLights[c_uMaxLights] = {};
	uint32_t m_uWord = 0;
};
