#pragma once
// Shader resources and their variants.
//
// A shader ("*.px.ot" or "*.shader.ot") holds no source: the GLSL module finds
// its sources by the shader's name. It owns a map from permutation words
// (Render/oShaderCompileParams.h) to variants; a variant stands for one
// compiled and linked program with the list of its active uniforms. Draw code
// composes a word and asks for its variant; the variant is compiled the first
// time it is installed.
//
//     oCTResourcePtr<oCShader> shader = oCShader::Request(ref, oCRscRequest::Default);
//     oCShaderCompileParam word;
//     word.Set(oCShaderCompileParam::Skinning, 1);
//     oCShaderVariant* variant = shader->GetVariant(word).Get();  // built on first request
//
// A variant that fails to build with shadows on is tried again at each lower
// shadow quality down to 0; one that fails them all is default-loaded and not
// installed (binding it fails cleanly). The render module (oIRenderModule)
// builds variants; without one, a variant of a shader does not install.
// Main thread only.

#include <cstdint>

#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Render/Shaders/oShaderCompileParams.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Resource/oLibrary.h"
#include "Resource/oResource.h"

class oCShader;
class oCShaderVariant;

class oCShaderVariant : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCShaderVariant, oIResource, 0x2638B9F)
public:
	// A new dynamic variant of the library for the word, unlocked (which
	// installs it when the library installed it on creation).
	static oCTResourcePtr<oCShaderVariant> Request(oCShader& shader, oCShaderCompileParam const& word);

	bool Install() override;
	bool Uninstall() override;
	bool ReinstallAfterHardwareContextRestored() override;
	// Installs again when installed before the lock, with the shadow-quality
	// fallback (see the header comment).
	void Unlock() override;
	bool LoadFromEntry() override { return true; }
	bool LoadFromCooking(oCTStr<char> const&) override { return true; }
	bool UsesCooking() const override;

	// The most candidate words one cooking profile may enumerate.
	static constexpr unsigned c_uMaxCookVariantCandidates = 1u << 20;
	// Appends, once each, the words to cook for the shader on the platform:
	// the valid words of its profile in the cooking platforms file that no
	// kept exclude rule removes, or, without a profile, the words of its
	// usage records under "_ShaderUse/". A missing file or folder appends
	// nothing; false with an error (nothing appended) when a profile value
	// does not fit its field or the profile asks for too many candidates.
	static bool GetShaderUseVariantsForCooking(oCTStr<char> const& shaderPath, oCTVector<unsigned long long>& words, oCTStr<char> const& platform);
	// Appends every whole 8-byte little-endian word of "<name>.VariantList"
	// beside shaderPath, in file order, unchecked; nothing when it cannot be read.
	static void GetShaderUseVariantsForLoading(oCTStr<char> const& shaderPath, oCTVector<unsigned long long>& words);

	oCShaderParamSet const& UiGetParams() const { return m_oParams; }
	oCShaderParamSet& GrabParams() { return m_oParams; }
	oCShaderCompileParam const& GetCompileParam() const { return m_oWord; }
	oCShader* GetShader() const { return m_pShader; }

	// One parameter per active uniform, filled by the GLSL module.
	oCShaderParamSet m_oParams;
	oCShaderCompileParam m_oWord;
	oCShader* m_pShader = nullptr;
};

class oCShader : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCShader, oIResource, 0x2637F6E)
public:
	static oCTResourcePtr<oCShader> Request(oCResourceRef const& ref, oCRscRequest const& request);

	// The variant of the word, created on first request. The reference points
	// into the map and stays valid until the map changes.
	oCTResourcePtr<oCShaderVariant>& GetVariant(oCShaderCompileParam const& word, bool* unused = nullptr);
	// The archive entry's name contains "_GS".
	bool UseGeometryShader() const;
	void SetAllVariantModified();
	void ClearAllVariants() { m_aVariants.Clear(); }

	bool LoadFromEntry() override;
	bool UsesCooking() const override;
	bool LoadFromCooking(oCTStr<char> const&) override { return true; }
	void Unload() override;
	bool Install() override;
	bool Uninstall() override;
	void Unlock() override;

	// Builds the valid words of the shader's cooked variant list
	// ("_Cooking/@shaders/<name>.VariantList"); done on install, so that a
	// level's draws find their programs built. Returns the variants built.
	unsigned PreloadListedVariants();

	oCTString<char> const& GetBinaryShadowShaderName() const { return m_sBinaryShadowShaderName; }
	unsigned GetVariantCount() const { return m_aVariants.GetLength(); }

	struct oSVariantEntry
	{
		uint64_t m_u64Word;
		oCTResourcePtr<oCShaderVariant> m_pVariant;
	};
	oCTVector<oSVariantEntry> const& GetVariants() const { return m_aVariants; }

	oCTString<char> m_sBinaryShadowShaderName;

private:
	oCTVector<oSVariantEntry> m_aVariants;
};

extern oCTLibrary<oCShader> g_oShaderLibrary;
extern oCTLibrary<oCShaderVariant> g_oShaderVariantLibrary;
