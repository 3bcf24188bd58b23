#pragma once
// oCMaterial ("*.mat.ot") says how a surface is drawn: which shader, which
// parameter values, how it is blended, culled and shadowed, and which render
// pass it is forced into. oCMaterialOverride is the per-object layer on top
// (extra vertex and pixel parameters, a forced pass, a user flag, a
// replacement material); oCMaterialOverrideSet gives one per mesh index.
//
//     oCTResourcePtr<oCMaterial> m = oCMaterial::Request(ref, oCRscRequest::DefaultMaterial);
//     m->Lock();
//     m->SetAlphaMode(oCMaterial::AlphaMode::Blend);   // lock flag 0x200
//     m->Unlock();                                     // an installed material installs again
//
// The setters raise their lock flag only when the value changes; the render
// module's InstallMaterial reads the flags. Upload order for one draw: the
// material's parameters, the global parameters (ms_oGlobalParams), the
// object's, then the override's, each replacing an equal id before it.
//
// The forced pass is cached per pipeline: the game draws through more than
// one, and a pipeline that goes takes its entry with it. Stored alpha modes
// above 4 and face culling modes above 2 are read as the defaults with a
// report (passes index per-mode tables by them). Main thread only.

#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Geometry/oInterval.h"
#include "Math/Vectors/oVec.h"
#include "Render/Shaders/oShader.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Resource/oLibrary.h"
#include "Resource/oResource.h"

class oCRenderPass;
class oCRenderPipeline;
class oCRenderLightConfig;
class oCGfxId;
class oCShaderCompileParam;
class oCArchiveEntry;

class oCMaterial : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCMaterial, oIResource, 0x16BE)
public:
	struct AlphaMode
	{
		enum Type : unsigned
		{
			Opaque = 0,
			Binary = 1,
			Blend = 2,
			Additive = 4,
		};
	};
	struct ShadowAlphaMode
	{
		enum Type : unsigned
		{
			Opaque = 0,
			Binary = 1,
		};
	};
	struct TexCoordMode
	{
		enum Type : unsigned
		{
			None = 0,
			Mesh = 1,
			Screen = 2,
		};
	};
	// Lock flags: what changed since Lock.
	static constexpr unsigned c_uLockCastsShadows = 0x02;
	static constexpr unsigned c_uLockShader = 0x08;
	static constexpr unsigned c_uLockFaceCulling = 0x20;
	static constexpr unsigned c_uLockShadowAlphaMode = 0x40;
	static constexpr unsigned c_uLockReceivesShadow = 0x80;
	static constexpr unsigned c_uLockTexCoordMode = 0x100;
	static constexpr unsigned c_uLockAlphaMode = 0x200;
	static constexpr unsigned c_uTexCoordChannels = 4;

	// Applied by the render module after every material's own parameters.
	static oCShaderParamSetEx ms_oGlobalParams;
	// The archive where SetShaderName looks.
	static oCTStr<char> const c_sShaderArchive;

	static oCTResourcePtr<oCMaterial> Request(oCResourceRef const& ref, oCRscRequest const& request);
	// A new dynamic material holding a copy of every reflected value of the
	// referenced (or given) one; null for an empty reference or a null material.
	static oCTResourcePtr<oCMaterial> RequestClone(oCResourceRef const& ref, oCRscRequest const& request);
	static oCTResourcePtr<oCMaterial> RequestClone(oCTResourcePtr<oCMaterial> const& material, oCRscRequest const& request);

	oCMaterial() = default;
	~oCMaterial() override;

	// --- shader -------------------------------------------------------------------
	// A different reference replaces the old one and loads the shader (no lock flag).
	void SetShaderRef(oCResourceRef const& ref);
	// name + the module's shader extension in the shader archive; lock flag 0x08.
	void SetShaderName(oCTStr<char> const& name);
	oCTResourceRef<oCShader> const& GetShaderRef() const { return m_rShader; }
	oCShader* UiGetShader() const { return m_pShader.Get(); }
	oCTResourcePtr<oCShader> const& GetShader() const { return m_pShader; }
	oCArchiveEntry const* GetShaderEntry() const;
	// False without a shader; else whether the variant of the word has a uniform of that id.
	bool IsParameterPresentInShader(oCGfxId const& id, oCShaderCompileParam const& word) const;

	// --- settings (lock flag on change) -----------------------------------------
	void SetFaceCulling(unsigned culling);
	void SetAlphaMode(unsigned mode);
	void SetTexCoordMode(unsigned mode, unsigned channel);
	void SetCastsShadows(oCTriBool value);
	void SetReceivesShadow(oCTriBool value);
	void SetShadowAlphaMode(unsigned mode);
	// Editor accessors without lock flags; values above 2 are refused.
	void UiSetFaceCulling(int culling);
	int UiGetFaceCulling() const { return int(m_uFaceCulling); }
	void UiSetSpecExponentMul(float value);
	void UiSetSpecIntensityMul(float value);
	float GetSpecExponentMul() const { return m_fSpecExponentMul; }
	float GetSpecIntensityMul() const { return m_fSpecIntensityMul; }

	unsigned GetFaceCulling() const { return m_uFaceCulling; }
	unsigned GetAlphaMode() const { return m_uAlphaMode; }
	unsigned GetTexCoordMode(unsigned channel) const { return channel < c_uTexCoordChannels ? m_auTexCoordModes[channel] : 0u; }
	oCTriBool GetCastsShadows() const { return m_oCastsShadows; }
	oCTriBool GetReceivesShadow() const { return m_oReceivesShadow; }
	unsigned GetShadowAlphaMode() const { return m_uShadowAlphaMode; }
	unsigned GetLockFlags() const { return m_uLockFlags; }

	// --- forced pass --------------------------------------------------------------
	// A new name forgets every cached pass.
	void SetForceRenderPassName(oCTStr<char> const& name);
	oCTString<char> const& GetForceRenderPassName() const { return m_sForcedPassName; }
	// Null for an empty name; else the pass found in that pipeline (cached per pipeline).
	oCRenderPass* GetForceRenderPass(oCRenderPipeline const& pipeline);
	// Drops the entries of a pipeline that goes (called by the pipeline).
	static void _ForgetRenderPipeline(oCRenderPipeline const& pipeline);
	unsigned _GetForcedPassCacheSize() const { return m_aForcedPasses.GetLength(); }

	// --- parameters and texts -----------------------------------------------------
	oCShaderParamSet& GrabParams() { return m_oParams; }
	oCShaderParamSet const& GetParams() const { return m_oParams; }
	// Every texture this material binds that does not clamp to its edge is
	// switched to it, locked around the change so an installed one uploads again.
	void SetAllTextureClampModeEdge() const;
	static oCTStr<char> GetAlphaModeLabel(unsigned mode);
	static oCTStr<char> GetAlphaModeHelp(unsigned mode);
	static oCTStr<char> GetShadowAlphaModeLabel(unsigned mode);
	static oCTStr<char> GetShadowAlphaModeHelp(unsigned mode);
	static oCTStr<char> GetTexCoordModeLabel(unsigned mode);
	// Editor: fills the empty "u_diffuse", "u_normal" and "u_specmap" textures
	// from PNG files beside the material (or its diffuse texture).
	void UiAutoAssignMap();
	// Makes the material library load every material again.
	static void _ReInstantiateAllMaterials();

	// --- resource ---------------------------------------------------------------
	void Lock() override;
	void InvalidateAllLockFlags() override { m_uLockFlags = 0xFFFFFFFFu; }
	void Unlock() override;
	// Releases the shader reference and clears the parameters.
	void Clear();
	void Unload() override;
	// Both read into a stand-alone material first: a failed read resets the
	// object it reads into, which a library's resource must never be.
	bool LoadFromEntry() override;
	bool LoadFromCooking(oCTStr<char> const& path) override;
	bool UsesCooking() const override { return true; }
	// Shader "u_EmissiveColor", "u_color" magenta, no shadows cast or received.
	void LoadDefault() override;
	void GetDependantResources(oCTVector<oCResourceRef>& out) override;
	// The binary-shadow companion first, then the render module's InstallMaterial.
	bool Install() override;
	bool Uninstall() override;
	bool Serialize(oISerializer& s) override;

	oCTResourcePtr<oCMaterial> const& GetShadowCompanion() const { return m_pShadowCompanion; }

	// Reflected values (RequestClone copies them).
	unsigned m_uLockFlags = 0;
	float m_fSpecExponentMul = 1.f;
	float m_fSpecIntensityMul = 1.f;
	oCUInt2 m_u2Counts = oCUInt2(1, 1); // stored and mirrored to the definition only
	unsigned m_uFaceCulling = 2;        // 0 none, 1 front, 2 back
	unsigned m_uAlphaMode = AlphaMode::Opaque;
	unsigned m_auTexCoordModes[c_uTexCoordChannels] = {TexCoordMode::Mesh, TexCoordMode::None, TexCoordMode::None, TexCoordMode::None};
	oCTResourceRef<oCShader> m_rShader;
	oCTResourcePtr<oCShader> m_pShader;
	oCShaderParamSet m_oParams;
	oCTriBool m_oUnlit; // only False gets forward lights
	bool m_bWireframe = false;
	bool m_bFog = true;
	bool m_bLate = true; // stored and mirrored to the definition only
	bool m_bUsesTbnInput = false;
	bool m_bUsesVertexColor = true;
	oCTriBool m_oCastsShadows;   // Default: only when opaque
	oCTriBool m_oReceivesShadow; // Default: true
	unsigned m_uShadowAlphaMode = ShadowAlphaMode::Opaque;
	oCTString<char> m_sForcedPassName;
	oCTResourcePtr<oCMaterial> m_pShadowCompanion;
	bool m_bShadowCompanion = false; // this material is another's companion

private:
	void _LoadShader();
	void _TakeContentFrom(oCMaterial& other);
	void _ForgetForcedPasses() { m_aForcedPasses.Clear(); }
	bool _SerializeLegacy(oISerializer& s, unsigned minor, oCTString<char>& legacyShaderName);

	struct oSForcedPass
	{
		oCRenderPipeline const* m_pPipeline;
		oCRenderPass* m_pPass;
	};
	oCTVector<oSForcedPass> m_aForcedPasses;
};

class oCMaterialOverride
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCMaterialOverride, 0x2648B2F)
public:
	oCMaterialOverride() = default;
	virtual ~oCMaterialOverride() = default;
	oCMaterialOverride(oCMaterialOverride const&) = delete;
	oCMaterialOverride& operator=(oCMaterialOverride const&) = delete;

	void Clear()
	{
		m_oVxParams.Clear();
		m_oPxParams.Clear();
	}
	// No forced pass and both parameter sets empty (a replacement material alone is empty).
	bool IsEmpty() const { return !m_pForcedPass && m_oVxParams.GetParamCount() == 0 && m_oPxParams.GetParamCount() == 0; }
	bool IsNotEmpty() const { return !IsEmpty(); }

	unsigned m_uReserved = 0;
	unsigned m_uUserFlag = 0;              // non-zero: the draw sets UserFlags0
	oCRenderPass* m_pForcedPass = nullptr; // not owned
	oCShaderParamSet m_oVxParams;          // applied with stage 1
	oCShaderParamSet m_oPxParams;          // applied with stage 0 when the pixel stage is on
	oCTResourcePtr<oCMaterial> m_pReplacementMaterial;
	oCRenderLightConfig* m_pLightConfig = nullptr; // not owned
};

// One override per mesh index 0 to 31 (not owned), all null at first.
class oCMaterialOverrideSet
{
public:
	static constexpr unsigned c_uCount = 32;
	oCMaterialOverride* m_apOverrides[c_uCount] = {};
};

extern oCTLibrary<oCMaterial> g_oMaterialLibrary;
