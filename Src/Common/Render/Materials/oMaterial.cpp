/*
 * Holds a material's shader, parameters and render settings, and carries them between files, the
 * resource library and the render module. Loading reads into a temporary material and then moves
 * its content over, with Serialize translating older stored versions into the current fields.
 * Changes to a live material belong between Lock, which clears the change flags, and Unlock, which
 * installs an installed material again. Install may also make a shadow companion, a clone that
 * uses the shader's binary-shadow variant. Forced render passes are cached per pipeline as plain
 * pointers, so the cache must be emptied when the pass name changes or the pipeline goes away.
 */
#include "Render/Materials/oMaterial.h"

#include "Files/oStream.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Platform/oPath.h"
#include "Kernel/Numbers/oColor.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Shaders/oGraphicsId.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oArchive.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oTextSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

oCTLibrary<oCMaterial> g_oMaterialLibrary(true);
oCShaderParamSetEx oCMaterial::ms_oGlobalParams;
oCTStr<char> const oCMaterial::c_sShaderArchive = oCTStrLiteral<char>("shaders");

namespace
{
	// Must equal the minor number given to SetVersion below: saving writes the fields of this
	// version, and loading chooses the fields by the version recorded in the file. Raise both
	// together when adding a stored field.
	constexpr unsigned c_uStoredMinor = 20;
	constexpr unsigned c_uDefaultFaceCulling = 2;

	oCTStr<char> const c_sPxOt = oCTStrLiteral<char>(".px.ot");
	oCTStr<char> const c_sDefaultShader = oCTStrLiteral<char>("u_Diffuse");

	// Assigning the value a field already has sets no flag, so the flags name real changes only.
	template <class T>
	void SetWithFlag(T& field, T const& value, unsigned& flags, unsigned flag)
	{
		if (field == value)
			return;
		field = value;
		flags |= flag;
	}
}

void oCMaterial::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Material"));
	meta.SetIcon(oIcons::Material);
	meta.SetVersion(oCVersion(1, 20));
	oIResource::RegisterResourceFileExtensions(meta, oCTStrLiteral<char>("*.mat.ot"));
}

oCMaterial::~oCMaterial() = default;

oCTResourcePtr<oCMaterial> oCMaterial::Request(oCResourceRef const& ref, oCRscRequest const& request)
{
	return g_oMaterialLibrary.Request(ref, request);
}

// An empty reference gives an empty pointer; otherwise the original is requested first and then
// cloned from its current values.
oCTResourcePtr<oCMaterial> oCMaterial::RequestClone(oCResourceRef const& ref, oCRscRequest const& request)
{
	if (ref.IsEmpty())
		return oCTResourcePtr<oCMaterial>();
	return RequestClone(Request(ref, request), request);
}

oCTResourcePtr<oCMaterial> oCMaterial::RequestClone(oCTResourcePtr<oCMaterial> const& material, oCRscRequest const& request)
{
	if (!material.Get())
		return oCTResourcePtr<oCMaterial>();
	// The dynamic reference asks for a material that belongs to no file, so the clone can be
	// changed without touching the original. A failed copy is reported, but the clone is still
	// returned.
	oCTResourcePtr<oCMaterial> clone = g_oMaterialLibrary.Request(c_rrDynamicResourceRef, request);
	if (clone.Get() && !oISerializable::CopyValues(*clone.Get(), *material.Get()))
		oReportError("Material", "'%s' could not be cloned", material->GetStreamId().GetPtr());
	return clone;
}

// --- shader ----------------------------------------------------------------------------------

void oCMaterial::_LoadShader()
{
	// An empty reference must also drop the shader pointer, or the material would go on using the
	// previous shader.
	if (m_rShader.IsEmpty())
		m_pShader.Clear();
	else
		m_pShader = oCShader::Request(m_rShader, oCRscRequest(oCRscRequest::Default));
}

void oCMaterial::SetShaderRef(oCResourceRef const& ref)
{
	// Setting the same reference again is a no-op and does not reload the shader.
	if (ref == m_rShader)
		return;
	m_rShader.Unload();
	m_pShader.Clear();
	m_rShader = ref;
	_LoadShader();
}

void oCMaterial::SetShaderName(oCTStr<char> const& name)
{
	oCTString<char> file;
	// The render module decides which file a shader name stands for. Without a module the name
	// just gets the suffix: "u_Diffuse" becomes "u_Diffuse.px.ot".
	if (oIRenderModule* module = oIRenderModule::GetSingleton())
		module->RequestShaderFile(name, file);
	else
		file.Set(name, c_sPxOt);
	m_rShader.Unload();
	m_rShader.Set(c_sShaderArchive, file);
	_LoadShader();
	// Set even if the name is the one already in use, unlike the flags of the plain settings.
	m_uLockFlags |= c_uLockShader;
}

oCArchiveEntry const* oCMaterial::GetShaderEntry() const { return m_pShader.Get() ? m_pShader->GetArchiveEntryPtr() : nullptr; }

bool oCMaterial::IsParameterPresentInShader(oCGfxId const& id, oCShaderCompileParam const& word) const
{
	oCShader* shader = m_pShader.Get();
	if (!shader)
		return false;
	// Parameters belong to a variant, so the answer can differ between compile words; no shader or
	// no variant counts as not present.
	oCShaderVariant* variant = shader->GetVariant(word).Get();
	return variant && variant->m_oParams._FindParam(id) != nullptr;
}

// --- settings ----------------------------------------------------------------------------------

void oCMaterial::SetFaceCulling(unsigned culling) { SetWithFlag(m_uFaceCulling, culling, m_uLockFlags, c_uLockFaceCulling); }
void oCMaterial::SetAlphaMode(unsigned mode) { SetWithFlag(m_uAlphaMode, mode, m_uLockFlags, c_uLockAlphaMode); }
void oCMaterial::SetShadowAlphaMode(unsigned mode) { SetWithFlag(m_uShadowAlphaMode, mode, m_uLockFlags, c_uLockShadowAlphaMode); }

void oCMaterial::SetTexCoordMode(unsigned mode, unsigned channel)
{
	// A channel out of range is ignored. All channels share one flag, so it tells that some mode
	// changed but not which.
	if (channel < c_uTexCoordChannels)
		SetWithFlag(m_auTexCoordModes[channel], mode, m_uLockFlags, c_uLockTexCoordMode);
}

void oCMaterial::SetCastsShadows(oCTriBool value)
{
	// Compares the stored state, not a truth value, so going from undefined to false counts as a
	// change.
	if (m_oCastsShadows.Get() == value.Get())
		return;
	m_oCastsShadows = value;
	m_uLockFlags |= c_uLockCastsShadows;
}

void oCMaterial::SetReceivesShadow(oCTriBool value)
{
	if (m_oReceivesShadow.Get() == value.Get())
		return;
	m_oReceivesShadow = value;
	m_uLockFlags |= c_uLockReceivesShadow;
}

void oCMaterial::UiSetFaceCulling(int culling)
{
	// Values outside 0 to 2 are ignored and the old culling stays; Serialize accepts the same
	// range.
	if (culling >= 0 && culling <= 2)
		m_uFaceCulling = unsigned(culling);
}

void oCMaterial::UiSetSpecExponentMul(float value)
{
	// The Lock and Unlock pair makes the new value take effect: Unlock installs the material again
	// if it was installed.
	Lock();
	m_fSpecExponentMul = value;
	Unlock();
}

void oCMaterial::UiSetSpecIntensityMul(float value)
{
	Lock();
	m_fSpecIntensityMul = value;
	Unlock();
}

// --- forced pass ---------------------------------------------------------------------------------

void oCMaterial::SetForceRenderPassName(oCTStr<char> const& name)
{
	// The cached passes were found under the old name, so a new name must clear them; an equal
	// name keeps the cache.
	if (m_sForcedPassName.Equals(name))
		return;
	m_sForcedPassName = name;
	_ForgetForcedPasses();
}

oCRenderPass* oCMaterial::GetForceRenderPass(oCRenderPipeline const& pipeline)
{
	if (m_sForcedPassName.IsEmpty())
		return nullptr;
	// One material can be drawn by several pipelines, each with its own pass of that name, hence
	// one entry per pipeline.
	for (oSForcedPass const& entry : m_aForcedPasses)
		if (entry.m_pPipeline == &pipeline)
			return entry.m_pPass;
	oCRenderPass* pass = pipeline.FindRenderPassByName(m_sForcedPassName);
	// A pass not found yet is searched again next time (the pipeline may grow it).
	if (pass)
		m_aForcedPasses.AddCopy(oSForcedPass{&pipeline, pass});
	return pass;
}

void oCMaterial::_ForgetRenderPipeline(oCRenderPipeline const& pipeline)
{
	// Both lists are walked, since clones live among the dynamic resources. An entry left behind
	// would keep a pointer to a dead pipeline, and a new pipeline at the same address would be
	// handed the old pass.
	for (oSResourceList const* list : {&g_oMaterialLibrary.GetFileResources(), &g_oMaterialLibrary.GetDynamicResources()})
		for (oIResource* resource = list->m_pHead; resource; resource = resource->m_pNext)
		{
			oCTVector<oSForcedPass>& cache = static_cast<oCMaterial*>(resource)->m_aForcedPasses;
			// Runs backwards so that a removal shifts only entries already checked.
			for (unsigned i = cache.GetLength(); i > 0; --i)
				if (cache[i - 1].m_pPipeline == &pipeline)
					cache.Remove(i - 1);
		}
}

// --- texts -------------------------------------------------------------------------------------------

oCTStr<char> oCMaterial::GetAlphaModeLabel(unsigned mode)
{
	switch (mode)
	{
	case AlphaMode::Binary:
		return oCTStrLiteral<char>("Binary");
	case AlphaMode::Blend:
		return oCTStrLiteral<char>("Blend");
	case AlphaMode::Additive:
		return oCTStrLiteral<char>("Additive");
	// Every other value, known or not, is shown as Opaque.
	default:
		return oCTStrLiteral<char>("Opaque");
	}
}

oCTStr<char> oCMaterial::GetAlphaModeHelp(unsigned mode)
{
	switch (mode)
	{
	case AlphaMode::Binary:
		return oCTStrLiteral<char>("If alpha <= 0.5, pixel is discarded, else pixel is rendered as opaque");
	case AlphaMode::Blend:
		return oCTStrLiteral<char>("Color = Buffer Alpha * Buffer Color + (1.0 - CurrentAlpha) * Current Color\n"
								   "Need to be rendered in a pass that handles transparency");
	case AlphaMode::Additive:
		return oCTStrLiteral<char>("Color = Buffer Alpha * Buffer Color + Current Color\n"
								   "Need to be rendered in a pass that handles transparency");
	default:
		return oCTStrLiteral<char>("No transparency");
	}
}

oCTStr<char> oCMaterial::GetShadowAlphaModeLabel(unsigned mode)
{
	// Any value except Opaque is shown as Binary.
	return mode == ShadowAlphaMode::Opaque ? oCTStrLiteral<char>("Opaque") : oCTStrLiteral<char>("Binary");
}

oCTStr<char> oCMaterial::GetShadowAlphaModeHelp(unsigned mode)
{
	return mode == ShadowAlphaMode::Opaque ? oCTStrLiteral<char>("Opaque shadow")
										   : oCTStrLiteral<char>("If alpha <= 0.5, pixel is discarded, else shadow is opaque");
}

oCTStr<char> oCMaterial::GetTexCoordModeLabel(unsigned mode)
{
	switch (mode)
	{
	case TexCoordMode::Mesh:
		return oCTStrLiteral<char>("Mesh");
	case TexCoordMode::Screen:
		return oCTStrLiteral<char>("Screen");
	default:
		return oCTStrLiteral<char>("None");
	}
}

// Fills empty texture slots from files named after a common stem. The stem comes from the diffuse
// texture if one was set, else from the material's own file: "wood.mat.ot" gives "wood", then
// "wood.png" and "wood_Normal.png" are tried.
void oCMaterial::UiAutoAssignMap()
{
	static oCGfxId const s_oDiffuse(oCTStrLiteral<char>("u_diffuse"));
	oCResourceRef base;
	if (m_pEntry && GetStreamId().IsNotEmpty())
		base.Set(GetArchiveId(), GetStreamId());
	// The class id is checked before the cast because parameters of every type share one set. A
	// modified diffuse texture with a file of its own replaces the material's path as base.
	if (oIShaderParam* diffuse = m_oParams._FindParam(s_oDiffuse); diffuse && diffuse->IsModified() &&
																   diffuse->GetClassId() == oCTextureShaderParam::c_uClassId)
	{
		oCTexture* texture = static_cast<oCTextureShaderParam*>(diffuse)->m_tValue.Get();
		if (texture && texture->GetArchiveEntryPtr() && texture->GetStreamId().IsNotEmpty())
			base.Set(texture->GetArchiveId(), texture->GetStreamId());
	}
	if (base.IsEmpty())
		return;
	oCTString<char> const stem = oFilePath::RemoveAllExtensions(base.GetPath());
	// Returns true only if a texture was assigned. The parameter must exist, be a texture and be
	// empty, and the file must exist; so nothing already chosen is overwritten.
	auto tryAssign = [&](char const* name, char const* suffix) {
		oIShaderParam* param = m_oParams._FindParam(oCGfxId(oCTStr<char>(name)));
		if (!param || param->GetClassId() != oCTextureShaderParam::c_uClassId)
			return false;
		oCTextureShaderParam& texture = *static_cast<oCTextureShaderParam*>(param);
		if (texture.m_tValue.Get())
			return false;
		oCTString<char> path(stem);
		path += oCTStr<char>(suffix);
		path += oCTStrLiteral<char>(".png");
		oCResourceRef const file(base.GetArchiveId(), path, oCTRegisterClass<oCTexture>::MetaClass());
		if (!file.GetSourcePathExists())
			return false;
		texture.m_tValue = g_oTextureLibrary.Request(file, g_oTextureLibrary.GetDefaultRscRequest());
		// Marks the value as set on this material; the diffuse test above relies on the same mark.
		texture.SetModified(true);
		return true;
	};
	tryAssign("u_diffuse", "");
	tryAssign("u_normal", "_Normal");
	// The roughness file is a second choice for the same slot. If the slot was already filled,
	// both tries return false and it stays as it was.
	if (!tryAssign("u_specmap", "_Specmap"))
		tryAssign("u_specmap", "_Roughness");
}

void oCMaterial::_ReInstantiateAllMaterials() { g_oMaterialLibrary.ReloadAll(); }

// --- resource ----------------------------------------------------------------------------------------

void oCMaterial::Lock()
{
	// The flags are cleared here and not in Unlock, so they still describe the last round of
	// changes while Unlock installs the material.
	oIResource::Lock();
	m_uLockFlags = 0;
}

void oCMaterial::Unlock()
{
	// Installing comes before the base Unlock, so the material is still locked while the renderer
	// takes the new values. A material that is not installed is only unlocked.
	if (IsInstalled())
		InstallResource();
	oIResource::Unlock();
}

void oCMaterial::Clear()
{
	// Resets just the shader and the parameters; culling, alpha mode and the other settings keep
	// their values.
	m_rShader.Unload();
	m_rShader.Clear();
	m_pShader.Clear();
	m_oParams.Clear();
}

void oCMaterial::Unload()
{
	// Goes further than Clear: the shadow companion is released and the cached passes are
	// forgotten before the base class unloads.
	Clear();
	m_pShadowCompanion.Clear();
	_ForgetForcedPasses();
	oIResource::Unload();
}

bool oCMaterial::LoadFromEntry()
{
	// Cleared before the file is opened, so after a failure the material has no shader and no
	// parameters.
	Clear();
	oCTString<char> const& path = GetArchiveEntry().GetSourcePath();
	oCFileTextStream file;
	oCTextLoader loader;
	if (path.IsEmpty() || !file.OpenAsRead(path) || !loader.Open(file))
	{
		oReportError("Material", "'%s' cannot be opened", GetArchiveEntry().GetPath().GetPtr());
		return false;
	}
	// Read into a temporary so that a file broken halfway cannot leave a mix of old and new values
	// here.
	oCMaterial read;
	bool const ok = loader.ProcessObjectAndPointers(read, "Material");
	// Closed before the result is tested, so both outcomes leave the loader closed.
	loader.Close();
	if (!ok)
	{
		oReportError("Material", "'%s' holds no readable material", GetArchiveEntry().GetPath().GetPtr());
		return false;
	}
	_TakeContentFrom(read);
	return true;
}

bool oCMaterial::LoadFromCooking(oCTStr<char> const& path)
{
	// Nothing is cleared up front, unlike LoadFromEntry: if reading fails, this material keeps its
	// former content.
	oCMaterial read;
	if (!oISerializable::LoadContentFromFile(read, path, true))
	{
		oReportError("Material", "'%s' could not be read", path.GetPtr());
		return false;
	}
	_TakeContentFrom(read);
	return true;
}

void oCMaterial::_TakeContentFrom(oCMaterial& other)
{
	// Moves the loaded content over and leaves other cleared. Every stored field must be listed
	// below, or its value is read from the file and then lost. The lock flags and the shadow
	// companion are state of this object and are not taken.
	Clear();
	m_fSpecExponentMul = other.m_fSpecExponentMul;
	m_fSpecIntensityMul = other.m_fSpecIntensityMul;
	m_u2Counts = other.m_u2Counts;
	m_uFaceCulling = other.m_uFaceCulling;
	m_uAlphaMode = other.m_uAlphaMode;
	for (unsigned i = 0; i < c_uTexCoordChannels; ++i)
		m_auTexCoordModes[i] = other.m_auTexCoordModes[i];
	m_rShader = other.m_rShader;
	m_pShader = other.m_pShader;
	// Swapped, not copied: this set was just cleared, so other receives the empty one.
	oSTTypeSwap<oCShaderParamSet>::Swap(m_oParams, other.m_oParams);
	m_oUnlit = other.m_oUnlit;
	m_bWireframe = other.m_bWireframe;
	m_bFog = other.m_bFog;
	m_bLate = other.m_bLate;
	m_bUsesTbnInput = other.m_bUsesTbnInput;
	m_bUsesVertexColor = other.m_bUsesVertexColor;
	m_oCastsShadows = other.m_oCastsShadows;
	m_oReceivesShadow = other.m_oReceivesShadow;
	m_uShadowAlphaMode = other.m_uShadowAlphaMode;
	m_sForcedPassName = other.m_sForcedPassName;
	_ForgetForcedPasses();
	other.Clear();
}

void oCMaterial::LoadDefault()
{
	oIResource::LoadDefault();
	SetShaderName(oCTStrLiteral<char>("u_EmissiveColor"));
	static oCGfxId const s_oColor(oCTStrLiteral<char>("u_color"));
	// Magenta at full alpha on an emissive shader makes the default material easy to spot in a
	// scene.
	if (oCVec4ShaderParam* colour = m_oParams.AddParamVec4(s_oColor))
		colour->SetValue(oCVec4(1.f, 0.f, 1.f, 1.f));
	m_oCastsShadows = oCTriBool(false);
	m_oReceivesShadow = oCTriBool(false);
}

void oCMaterial::GetDependantResources(oCTVector<oCResourceRef>& out)
{
	oIResource::GetDependantResources(out);
	// The shader is listed itself, while a texture adds its own entries, which can include what it
	// depends on.
	if (m_pShader.Get())
		out.AddCopy(m_pShader->ComputeResourceRef());
	for (unsigned i = 0; i < m_oParams.GetParamCount(); ++i)
	{
		oIShaderParam const* param = m_oParams.GetParam(i);
		if (param->GetClassId() != oCTextureShaderParam::c_uClassId)
			continue;
		if (oCTexture* texture = static_cast<oCTextureShaderParam const*>(param)->m_tValue.Get())
			texture->GetDependantResources(out);
	}
}

void oCMaterial::SetAllTextureClampModeEdge() const
{
	for (unsigned i = 0; i < m_oParams.GetParamCount(); ++i)
	{
		oIShaderParam const* param = m_oParams.GetParam(i);
		if (param->GetClassId() != oCTextureShaderParam::c_uClassId)
			continue;
		oCTexture* texture = static_cast<oCTextureShaderParam const*>(param)->m_tValue.Get();
		// Textures already clamped are skipped, which spares them a needless Lock and Unlock.
		if (!texture || texture->GetUvClampMode() == oSTextureUvClampMode::ClampToEdge)
			continue;
		// The mode belongs to the texture and not to this material, so any other material using
		// the same texture sees the change too. That is also why the method can be const.
		texture->Lock();
		texture->SetUvClampMode(oSTextureUvClampMode::ClampToEdge);
		texture->Unlock();
	}
}

bool oCMaterial::Install()
{
	// A companion makes none of its own: its shader may name itself as the
	// binary-shadow shader, and every install would clone again.
	if (!m_bShadowCompanion && m_uShadowAlphaMode == ShadowAlphaMode::Binary && m_pShader.Get() &&
		!m_pShader->GetBinaryShadowShaderName().IsEmpty())
	{
		// Wrapped in a pointer to reach the RequestClone that copies this object's current values
		// instead of requesting a file by reference.
		oCTResourcePtr<oCMaterial> self(this);
		m_pShadowCompanion = RequestClone(self, oCRscRequest(oCRscRequest::DefaultMaterial));
		if (oCMaterial* companion = m_pShadowCompanion.Get())
		{
			// Must be set before Unlock, since Unlock may install the companion, and Install looks
			// at this flag to stop the cloning.
			companion->m_bShadowCompanion = true;
			companion->Lock();
			companion->SetShaderName(m_pShader->GetBinaryShadowShaderName());
			companion->Unlock();
		}
	}
	oIRenderModule* module = oIRenderModule::GetSingleton();
	// Without a render module there is nothing to register with, and the install counts as
	// successful.
	return module ? module->InstallMaterial(*this) : true;
}

bool oCMaterial::Uninstall()
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	return module ? module->UninstallMaterial(*this) : true;
}

// --- stored form -------------------------------------------------------------------------------------

bool oCMaterial::_SerializeLegacy(oISerializer& s, unsigned minor, oCTString<char>& legacyShaderName)
{
	// Reads what older versions stored between the alpha mode and the parameters. Values no longer
	// used must still be read, or every later field would start at the wrong place. Minor 10, for
	// example, has a colour, two bools and eight texture slots here; from 17 on there is nothing.
	if (minor <= 5)
	{
		oCTString<char> ignored;
		if (!s.Serialize(legacyShaderName, nullptr) || !s.Serialize(ignored, nullptr))
			return false;
	}
	if (minor <= 16)
	{
		oCColor ignored;
		if (!oSTSerialize<oCColor>::Serialize(s, ignored, nullptr))
			return false;
	}
	// Sits between two blocks with the same version test because the stored order is colour, this
	// bool, then the other bools; merging those blocks would misread files up to minor 6.
	if (minor <= 6)
	{
		bool casts = false;
		if (!s.Serialize(casts, nullptr))
			return false;
		m_oCastsShadows = oCTriBool(casts);
	}
	if (minor <= 16)
	{
		bool ignored0 = false, ignored1 = false;
		if (!s.Serialize(ignored0, nullptr) || !s.Serialize(ignored1, nullptr))
			return false;
		// Minor 0 had one slot, 1 to 16 had eight. Each is a bool, followed by a reference only if
		// the bool is true.
		unsigned const slots = minor == 0 ? 1u : 8u;
		for (unsigned i = 0; i < slots; ++i)
		{
			bool present = false;
			if (!s.Serialize(present, nullptr))
				return false;
			oCResourceRef ignored;
			if (present && !ignored.Serialize(s, nullptr))
				return false;
		}
	}
	return true;
}

// Saves and loads with one sequence of fields, whose order is the stored format. A new field needs
// a higher minor number and a matching version test, so that older files skip it and fields keep
// their place.
bool oCMaterial::Serialize(oISerializer& s)
{
	if (!oIResource::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// When saving, every "v >= n" test passes; when loading, the file's own minor number selects
	// the fields it holds.
	unsigned const v = saving ? c_uStoredMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	oCTString<char> legacyShaderName;

	if (!s.Serialize(m_uAlphaMode, nullptr))
		return false;
	if (!saving)
	{
		// A stored 3 is turned into Opaque without a message; only values above Additive are
		// reported.
		if (m_uAlphaMode == 3)
			m_uAlphaMode = AlphaMode::Opaque;
		else if (m_uAlphaMode > AlphaMode::Additive)
		{
			// Passes keep per-mode tables of five: an unknown mode would index past them.
			oReportError("Material", "alpha mode %u is unknown: read as Opaque", m_uAlphaMode);
			m_uAlphaMode = AlphaMode::Opaque;
		}
		if (!_SerializeLegacy(s, v, legacyShaderName))
			return false;
	}
	if (v >= 3 && !s.Serialize(static_cast<oISerializable&>(m_oParams), nullptr))
		return false;
	if (v >= 4 && (!s.Serialize(m_fSpecExponentMul, nullptr) || !s.Serialize(m_fSpecIntensityMul, nullptr)))
		return false;
	// Minors 5 and 6 stored this as a plain bool. From 7 on, both shadow settings are read as
	// three-state values further down.
	if (!saving && (v == 5 || v == 6))
	{
		bool receives = false;
		if (!s.Serialize(receives, nullptr))
			return false;
		m_oReceivesShadow = oCTriBool(receives);
	}
	if (v >= 6 && !oSTSerialize<oCTResourceRef<oCShader>>::Serialize(s, m_rShader, nullptr))
		return false;
	if (!saving)
	{
		// Up to minor 5 only a shader name was stored, read by the legacy step. "foo.gl.vx"
		// becomes "foo" and then "foo.px.ot" in the shader archive; an empty name falls back to
		// the default shader.
		if (v <= 5)
		{
			if (legacyShaderName.Contains('.'))
			{
				legacyShaderName.RemoveEndIfIs(oCTStrLiteral<char>(".gl.vx"));
				legacyShaderName.RemoveEndIfIs(oCTStrLiteral<char>(".gl.px"));
			}
			if (legacyShaderName.IsEmpty())
				legacyShaderName = c_sDefaultShader;
			m_rShader.Unload();
			m_rShader.Set(c_sShaderArchive, oCTString<char>(legacyShaderName, c_sPxOt));
		}
		if (!m_rShader.IsEmpty())
		{
			if (!m_rShader.GetPath().EndsWith(c_sPxOt))
			{
				oCTString<char> path(m_rShader.GetPath());
				// The pair is tried twice to strip double endings in either order. "foo.vx.px"
				// loses ".px" in the first round and ".vx" in the second, then becomes
				// "foo.px.ot".
				path.RemoveEndIfIs(oCTStrLiteral<char>(".vx"));
				path.RemoveEndIfIs(oCTStrLiteral<char>(".px"));
				path.RemoveEndIfIs(oCTStrLiteral<char>(".vx"));
				path.RemoveEndIfIs(oCTStrLiteral<char>(".px"));
				path += c_sPxOt;
				m_rShader.Set(oCTString<char>(m_rShader.GetArchiveId()), path);
			}
		}
		else
			m_rShader.Set(c_sShaderArchive, oCTString<char>(c_sDefaultShader, c_sPxOt));
	}
	if (v >= 7 &&
		(!oSTSerialize<oCTriBool>::Serialize(s, m_oCastsShadows, nullptr) || !oSTSerialize<oCTriBool>::Serialize(s, m_oReceivesShadow, nullptr)))
		return false;
	if (v >= 8 && !s.Serialize(m_bUsesTbnInput, nullptr))
		return false;
	if (v >= 9 && !s.Serialize(m_uFaceCulling, nullptr))
		return false;
	// Checked on loading only, and outside the version test, so the field is within 0 to 2 after
	// any load.
	if (!saving && m_uFaceCulling > 2)
	{
		oReportError("Material", "face culling %u is unknown: read as back faces culled", m_uFaceCulling);
		m_uFaceCulling = c_uDefaultFaceCulling;
	}
	if (v >= 10)
	{
		if (!s.Serialize(m_sForcedPassName, nullptr))
			return false;
		// The pass name may have changed, so passes cached under the former one no longer apply.
		if (!saving)
			_ForgetForcedPasses();
	}
	if (v >= 11)
	{
		// Minors 11 to 17 stored a bool. False becomes undefined, not an explicit false, so such a
		// material still counts as having no choice made. Saving takes the other branch, as v is
		// then 20.
		if (!saving && v <= 17)
		{
			bool unlit = false;
			if (!s.Serialize(unlit, nullptr))
				return false;
			m_oUnlit = unlit ? oCTriBool(oCTriBool::eTrue) : oCTriBool(oCTriBool::eUndefined);
		}
		else if (!oSTSerialize<oCTriBool>::Serialize(s, m_oUnlit, nullptr))
			return false;
	}
	if (v >= 12)
		for (unsigned& mode : m_auTexCoordModes)
			if (!s.Serialize(mode, nullptr))
				return false;
	if (v >= 13 && !s.Serialize(m_bUsesVertexColor, nullptr))
		return false;
	if (v >= 14 && !oSTSerialize<oCUInt2>::Serialize(s, m_u2Counts, nullptr))
		return false;
	if (v >= 15 && !s.Serialize(m_bWireframe, nullptr))
		return false;
	if (v >= 16 && !s.Serialize(m_bFog, nullptr))
		return false;
	if (v >= 19 && !s.Serialize(m_uShadowAlphaMode, nullptr))
		return false;
	if (v >= 20 && !s.Serialize(m_bLate, nullptr))
		return false;
	// Done last, when the reference has its final path and suffix, so an outdated file name is
	// never requested.
	if (!m_rShader.IsEmpty())
		_LoadShader();
	return true;
}

void oCMaterialOverride::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Material Override"));
	// The macro leaves its statement open: SetLabel on the next line is called on the attribute it
	// returns, so the two lines must stay together.
	oREGISTER_ATTRIBUTE(meta, oCMaterialOverride, m_oVxParams, 0x2648B30)
	->SetLabel(oCTStrLiteral<char>("Vertex"));
	oREGISTER_ATTRIBUTE(meta, oCMaterialOverride, m_oPxParams, 0x2648B31)
	->SetLabel(oCTStrLiteral<char>("Pixel"));
}

oREGISTER_CLASS(oCMaterial)
oREGISTER_CLASS(oCMaterialOverride)
