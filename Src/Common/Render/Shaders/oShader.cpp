/*
 * Maps permutation words to shader variants and keeps them for reuse. GetVariant searches the
 * shader's sorted map and, on a miss, has oCShaderVariant::Request create a dynamic resource whose
 * Unlock drives the install through the render module. A shader's own install hands it to the
 * module, then requests the words of its cooked list along the same path. Loading, unloading or
 * uninstalling a shader empties the map, so later requests start afresh.
 */
#include "Render/Shaders/oShader.h"

#include <algorithm>

#include "Kernel/Platform/oPath.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Module/oRenderSettings.h"
#include "Resource/oArchive.h"

oCTLibrary<oCShader> g_oShaderLibrary(true);
oCTLibrary<oCShaderVariant> g_oShaderVariantLibrary(false);

// --- shader -----------------------------------------------------------------------------

void oCShader::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Shader"));
	oIResource::RegisterResourceFileExtensions(meta, oCTStrLiteral<char>("*.px.ot;*.shader.ot;"));
}

oCTResourcePtr<oCShader> oCShader::Request(oCResourceRef const& ref, oCRscRequest const& request)
{
	return g_oShaderLibrary.Request(ref, request);
}

bool oCShader::UseGeometryShader() const { return GetStreamId().FindFirstIndex(oCTStrLiteral<char>("_GS")) != c_uStrNotFound; }

oCTResourcePtr<oCShaderVariant>& oCShader::GetVariant(oCShaderCompileParam const& word, bool*)
{
	// The key is the word as requested, before the geometry bit is forced. In a "_GS" shader, word
	// 0x10 is stored under 0x10 but built as 0x100000000010 (bit 44 added), so asking for 0x10
	// again finds it.
	uint64_t const key = word.m_u64Word;
	oSVariantEntry* end = m_aVariants.end();
	oSVariantEntry* it = std::lower_bound(m_aVariants.begin(), end, key, [](oSVariantEntry const& e, uint64_t k) { return e.m_u64Word < k; });
	if (it != end && it->m_u64Word == key)
		return it->m_pVariant;
	oCShaderCompileParam build = word;
	build.Set(oCShaderCompileParam::UseGeometryShader, UseGeometryShader() ? 1u : 0u);
	// A dynamic shader has no sources of its own: every request gets the
	// default word.
	oCTResourcePtr<oCShaderVariant> variant = oCShaderVariant::Request(*this, m_pEntry ? build : oCShaderCompileParam::Default);
	unsigned const at = unsigned(it - m_aVariants.begin());
	// Inserting at the lower-bound position keeps the map sorted, as the binary search requires. A
	// null variant is stored too, so its word is not requested again until the map is cleared.
	oSVariantEntry& entry = m_aVariants.Insert(at);
	entry.m_u64Word = key;
	entry.m_pVariant = variant;
	return entry.m_pVariant;
}

void oCShader::SetAllVariantModified()
{
	for (oSVariantEntry& entry : m_aVariants)
		if (entry.m_pVariant.Get())
			entry.m_pVariant->m_oParams.SetAllModified();
}

bool oCShader::LoadFromEntry()
{
	ClearAllVariants();
	return true;
}

bool oCShader::UsesCooking() const { return oCRenderSettings::Get().m_bCookedVariants; }

void oCShader::Unload()
{
	ClearAllVariants();
	oIResource::Unload();
}

bool oCShader::Install()
{
	m_sBinaryShadowShaderName.Clear();
	if (m_pEntry && m_pEntry->GetArchive())
	{
		oCTString<char> companion;
		// For "a.px.ot" the companion is "a_binary_shadow.px.ot" in the same archive, remembered
		// as "a_binary_shadow".
		oCTStr<char>(m_pEntry->GetPath()).Replace(oCTStrLiteral<char>(".px.ot"), oCTStrLiteral<char>("_binary_shadow.px.ot"), companion);
		oCArchiveEntry* found = m_pEntry->GetArchive()->FindEntry(companion);
		// An entry remembered as missing is no companion.
		if (found && (found == m_pEntry || found->GetSourceFileExists()))
			m_sBinaryShadowShaderName = oFilePath::GetFileNameWithoutAllExtensions(found->GetPath());
	}
	// Without a render module the shader still counts as installed, but a variant that has a
	// shader does not.
	oIRenderModule* module = oIRenderModule::GetSingleton();
	if (!module)
		return true;
	if (!module->InstallShader(*this))
		return false;
	PreloadListedVariants();
	return true;
}

unsigned oCShader::PreloadListedVariants()
{
	if (!m_pEntry || !oIRenderModule::GetSingleton())
		return 0;
	oCTString<char> path(g_oArchiveManager.GetRootDirectory());
	oFilePath::AddEndingSeparatorIfNone(path);
	path += "_Cooking/@shaders/";
	path += oFilePath::GetFileName(m_pEntry->GetPath());
	oCTVector<unsigned long long> words;
	oCShaderVariant::GetShaderUseVariantsForLoading(path, words);
	unsigned built = 0;
	// The list is outside input: words the build would refuse are skipped.
	for (unsigned long long word : words)
		if (oCShaderCompileParam(word).IsConfigurationValid() && GetVariant(oCShaderCompileParam(word)).Get())
			++built;
	return built;
}

bool oCShader::Uninstall()
{
	// Variants are dropped first, while the module still has the shader installed.
	ClearAllVariants();
	oIRenderModule* module = oIRenderModule::GetSingleton();
	return module ? module->UninstallShader(*this) : true;
}

void oCShader::Unlock()
{
	if (IsInstalled())
		InstallResource();
	oIResource::Unlock();
}

// --- variant ------------------------------------------------------------------------------

void oCShaderVariant::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("oCShaderVariant")); }

oCTResourcePtr<oCShaderVariant> oCShaderVariant::Request(oCShader& shader, oCShaderCompileParam const& word)
{
	oCTResourcePtr<oCShaderVariant> variant = g_oShaderVariantLibrary.Request(c_rrDynamicResourceRef, g_oShaderVariantLibrary.GetDefaultRscRequest());
	if (!variant.Get())
		return variant;
	// If the library installed the variant on creation, it had no shader yet and Install built
	// nothing. Once word and shader are set, Unlock installs it again, now with something to
	// build.
	variant->Lock();
	variant->m_oWord = word;
	variant->m_pShader = &shader;
	variant->Unlock();
	return variant;
}

bool oCShaderVariant::Install()
{
	if (!m_pShader)
		return true;
	oIRenderModule* module = oIRenderModule::GetSingleton();
	return module && module->InstallShaderVariant(*this);
}

bool oCShaderVariant::Uninstall()
{
	if (!m_pShader)
		return true;
	oIRenderModule* module = oIRenderModule::GetSingleton();
	return !module || module->UninstallShaderVariant(*this);
}

bool oCShaderVariant::ReinstallAfterHardwareContextRestored()
{
	// Uses the word as Unlock left it, so a shadow quality lowered earlier stays lowered.
	if (!InstallResource())
		return false;
	return oIResource::ReinstallAfterHardwareContextRestored();
}

bool oCShaderVariant::UsesCooking() const { return oCRenderSettings::Get().m_bCookedVariants; }

void oCShaderVariant::Unlock()
{
	if (IsInstalled())
	{
		// With Shadow0 set and ShadowQuality 3, installs are tried at 3, 2, 1 and 0; with no
		// shadow bit set, the first failure is final. Only m_oWord is lowered: the shader's map
		// keeps the requested word as key, so later requests find this variant instead of
		// repeating the failed builds.
		bool installed = InstallResource();
		while (!installed && m_oWord.Get(oCShaderCompileParam::ShadowQuality) > 0 &&
			   (m_oWord.Get(oCShaderCompileParam::Shadow0) || m_oWord.Get(oCShaderCompileParam::Shadow1) ||
				   m_oWord.Get(oCShaderCompileParam::Shadow2) || m_oWord.Get(oCShaderCompileParam::Shadow3)))
		{
			m_oWord.Set(oCShaderCompileParam::ShadowQuality, m_oWord.Get(oCShaderCompileParam::ShadowQuality) - 1);
			installed = InstallResource();
		}
		if (!installed)
		{
			// Left unlocked and not installed, so that binds fail cleanly
			// instead of meeting a variant locked for ever.
			LoadDefault();
			m_uInstalled = 0;
		}
	}
	oIResource::Unlock();
}

oREGISTER_CLASS(oCShader)
oREGISTER_CLASS(oCShaderVariant)
