/*
 * Moves a material's settings both ways between an editable definition and the live material it
 * displays. SetDisplayedMaterial pulls everything in; a parameter edit climbs from the parameter
 * to its list and on to this definition, which pushes its whole state out under the material's
 * lock. Rebuilding the parameter list follows the shader, its graph first and its default variant
 * otherwise. Copy, pull, push and stored form each name the fields by hand, so a new setting has
 * to be added to each of them that concerns it.
 */
#include "Game/Materials/oMaterialDef.h"

#include "Files/oFile.h"
#include "Files/oStream.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Render/ShaderGraph/oShaderFxGraph.h"
#include "Render/Shaders/oShaderCompileParams.h"
#include "Resource/oArchive.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oTextSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

void oCMaterialDef::StaticConstructor(oCMetaClass& meta)
{
	// Serialize chooses the fields to read by the stored minor, so c_uMinorVersion has to rise
	// whenever the stored layout changes.
	meta.SetVersion(oCVersion(1, c_uMinorVersion));
	meta.SetLabel(oCTStrLiteral<char>("Material"));
	meta.SetIcon(oIcons::Material);
	// A copy through the registry would share the displayed material behind
	// the editor's back: refused. Default creation stays (a failed read
	// resets the object with it).
	meta.SetObjectFunctions(&_oTDefaultConstructObject<oCMaterialDef>, nullptr, &_oTDestructObject<oCMaterialDef>);
}
oREGISTER_CLASS(oCMaterialDef)

oCMaterialDef::oCMaterialDef(oCMaterialDef const& other) : oISerializable(other), oIMaterialDefNotifiable(other)
{
	// Assigning the list copies its parameters but not its owner, so the link back to this
	// definition is made here; without it an edit in the copy would not reach the copy.
	m_oParams.m_pOwner = this;
	_CopyFields(other);
}

oCMaterialDef& oCMaterialDef::operator=(oCMaterialDef const& other)
{
	if (this != &other)
		_CopyFields(other);
	return *this;
}

// Parameters are cloned, while the displayed material and the listener are shared: after a copy,
// both definitions write into the same material. A field left out here keeps its old value in the
// target.
void oCMaterialDef::_CopyFields(oCMaterialDef const& other)
{
	m_rShader = other.m_rShader;
	m_oParams = other.m_oParams;
	m_bListAllParameters = other.m_bListAllParameters;
	m_bUsesTbnInput = other.m_bUsesTbnInput;
	m_bUsesVertexColor = other.m_bUsesVertexColor;
	m_bNoCulling = other.m_bNoCulling;
	m_bCullBack = other.m_bCullBack;
	m_bCullFront = other.m_bCullFront;
	m_bWireframe = other.m_bWireframe;
	m_bFog = other.m_bFog;
	m_bLate = other.m_bLate;
	m_fSpecExponentMul = other.m_fSpecExponentMul;
	m_fSpecIntensityMul = other.m_fSpecIntensityMul;
	m_u2Counts = other.m_u2Counts;
	m_eAlphaMode = other.m_eAlphaMode;
	for (unsigned i = 0; i < oCMaterial::c_uTexCoordChannels; ++i)
		m_aeTexCoordModes[i] = other.m_aeTexCoordModes[i];
	m_oUnlit = other.m_oUnlit;
	m_oCastsShadows = other.m_oCastsShadows;
	m_oReceivesShadow = other.m_oReceivesShadow;
	m_eShadowAlphaMode = other.m_eShadowAlphaMode;
	m_sForcedPassName = other.m_sForcedPassName;
	m_pChangeListener = other.m_pChangeListener;
	m_pDisplayedMaterial = other.m_pDisplayedMaterial;
}

// With null the fields and the list keep their values, and the next GetDisplayedMaterial fills a
// new material from them.
void oCMaterialDef::SetDisplayedMaterial(oCTResourcePtr<oCMaterial> const& material)
{
	m_pDisplayedMaterial = material;
	UpdateDefinitionFromMaterial();
}

oCTResourcePtr<oCMaterial> const& oCMaterialDef::GetDisplayedMaterial()
{
	if (!m_pDisplayedMaterial.Get())
	{
		// The new material is held before it is filled, because UpdateMaterialFromDefinition works
		// on the held one. Callers still test the result for null.
		m_pDisplayedMaterial = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest::DefaultMaterial);
		UpdateMaterialFromDefinition();
	}
	return m_pDisplayedMaterial;
}

void oCMaterialDef::UpdateDefinitionFromMaterial()
{
	oCMaterial const* m = m_pDisplayedMaterial.Get();
	if (!m)
		return;
	m_rShader = m->m_rShader;
	m_fSpecExponentMul = m->m_fSpecExponentMul;
	m_fSpecIntensityMul = m->m_fSpecIntensityMul;
	m_u2Counts = m->m_u2Counts;
	m_eAlphaMode = m->m_uAlphaMode;
	for (unsigned i = 0; i < oCMaterial::c_uTexCoordChannels; ++i)
		m_aeTexCoordModes[i] = int(m->m_auTexCoordModes[i]);
	m_oCastsShadows = m->m_oCastsShadows;
	m_oReceivesShadow = m->m_oReceivesShadow;
	m_eShadowAlphaMode = m->m_uShadowAlphaMode;
	m_bUsesTbnInput = m->m_bUsesTbnInput;
	m_bUsesVertexColor = m->m_bUsesVertexColor;
	// One stored number becomes three flags, at most one of them set: 0 gives no culling, 1 front,
	// 2 back.
	unsigned const culling = m->m_uFaceCulling;
	m_bNoCulling = culling == 0;
	m_bCullFront = culling == 1;
	m_bCullBack = culling == 2;
	m_oUnlit = m->m_oUnlit;
	m_bWireframe = m->m_bWireframe;
	m_bFog = m->m_bFog;
	m_bLate = m->m_bLate;
	m_sForcedPassName = m->m_sForcedPassName;
	UpdateParamListFromShader();
	// Needed when the shader is not loaded: the call above then leaves the list as it was, and
	// this still refreshes the values of the parameters already in it.
	m_oParams.UpdateValuesFromParamSet(m->GetParams());
}

void oCMaterialDef::UpdateMaterialFromDefinition()
{
	oCMaterial* m = m_pDisplayedMaterial.Get();
	if (!m)
		return;
	// The fields change as one step between Lock and Unlock. An early return added in between
	// would leave the material locked.
	m->Lock();
	m->SetShaderRef(m_rShader);
	m->m_fSpecExponentMul = m_fSpecExponentMul;
	m->m_fSpecIntensityMul = m_fSpecIntensityMul;
	m->m_u2Counts = m_u2Counts;
	m->SetAlphaMode(m_eAlphaMode);
	for (unsigned i = 0; i < oCMaterial::c_uTexCoordChannels; ++i)
		m->SetTexCoordMode(unsigned(m_aeTexCoordModes[i]), i);
	m->SetCastsShadows(m_oCastsShadows);
	m->SetReceivesShadow(m_oReceivesShadow);
	m->SetShadowAlphaMode(m_eShadowAlphaMode);
	m->m_bUsesTbnInput = m_bUsesTbnInput;
	m->m_bUsesVertexColor = m_bUsesVertexColor;
	// No culling wins over front, and back is what remains: with front and back both set the
	// result is 1, with no flag set it is 2.
	m->SetFaceCulling(m_bNoCulling ? 0u : m_bCullFront ? 1u
													   : 2u);
	m->m_oUnlit = m_oUnlit;
	m->m_bWireframe = m_bWireframe;
	m->m_bFog = m_bFog;
	m->m_bLate = m_bLate;
	m->SetForceRenderPassName(m_sForcedPassName);
	m_oParams.UpdateToParamSet(m->GrabParams());
	m->Unlock();
}

bool oCMaterialDef::SaveMaterialToDisk(oCResourceRef const& ref)
{
	oCTString<char> path;
	ref.GetSourceFilePath(path);
	if (path.IsEmpty())
	{
		oCTString<char> text;
		ref.Format(text);
		oReportError("MaterialDef", "%s names no file inside the resource root", text.GetPtr());
		return false;
	}
	// Without a displayed material this creates one from the definition, so the definition's own
	// settings are what gets written.
	oCTResourcePtr<oCMaterial> const& material = GetDisplayedMaterial();
	if (!material.Get())
		return false;
	// Written whole to memory first, then the file replaced at once (a
	// temporary file renamed over it): a failure leaves the source as it was.
	oCMemoryTextStream memory;
	oCTextSaver saver;
	// The tests run left to right and stop at the first failure, so the file is touched only once
	// the whole text is in memory.
	if (!saver.Open(memory) || !saver.ProcessObjectAndPointers(*material.Get(), "Material") || !oWriteTextFile(path, memory.GetText()))
	{
		oReportError("MaterialDef", "cannot write '%s'", path.GetPtr());
		return false;
	}
	return true;
}

void oCMaterialDef::UpdateParamListFromShader()
{
	// May create the material. When called from UpdateDefinitionFromMaterial one is already held,
	// so the half-read definition is not pushed into it.
	oCMaterial* m = GetDisplayedMaterial().Get();
	if (oCShader* shader = m ? m->GetShader().Get() : nullptr)
	{
		BuildCompleteShaderParamList(*shader);
		// Reading before writing back keeps the material's values: with a graph default of 0.2 and
		// 0.7 in the material, the list takes 0.7 and writes 0.7. A parameter new to the material
		// is created there with the graph's default.
		m_oParams.UpdateValuesFromParamSet(m->GetParams());
		m_oParams.UpdateToParamSet(m->GrabParams());
	}
	if (m_pChangeListener)
		m_pChangeListener->NotifyParamListChange();
}

void oCMaterialDef::BuildCompleteShaderParamList(oCShader& shader)
{
	// Destroys the old parameters, so pointers taken from the list earlier are dead after this
	// call.
	m_oParams.CleanAllParams();
	oCArchiveEntry const* entry = shader.GetArchiveEntryPtr();
	oCPixelShaderFxGraph graph;
	// Once a graph loads, its user inputs alone make the list and m_bListAllParameters has no
	// effect.
	if (entry && graph.LoadFromFile(entry->GetSourcePath()))
	{
		for (oI2dGraphPlug const* plug : graph.GetPlugsIn())
		{
			if (!plug || !oIsMaterialUserParamName(plug->UiGetName()))
				continue;
			// Two inputs may share a name: the first decides kind and default, a later one only
			// replaces the comment.
			if (oCMaterialDefParam* known = m_oParams._FindParamDef(plug->UiGetName()))
				known->m_sComment = plug->UiGetComment();
			else if (oCMaterialDefParam* made = oCMaterialDefParamList::CreateFromPlug(*plug))
				m_oParams.AddParam(*made);
		}
		return;
	}
	oCShaderParamSet defaults;
	// Cloned into a local set, so the variant's own parameters are not touched. No variant leaves
	// the set empty, which leads to the fallback below.
	if (oCShaderVariant* variant = shader.GetVariant(oCShaderCompileParam()).Get())
		defaults.CloneAllParametersFrom(variant->m_oParams);
	// A variant whose program was never linked (no graphics module) knows no
	// parameter: the material's own stand for them, so that showing the
	// material does not strip its user parameters.
	if (defaults.GetParamCount() == 0 && m_pDisplayedMaterial.Get())
		defaults.CloneAllParametersFrom(m_pDisplayedMaterial->GetParams());
	m_oParams.UpdateFromParamSet(defaults, m_bListAllParameters);
}

oIShaderParam* oCMaterialDef::FindShaderParam(oCShader& shader, oCTStr<char> const& name)
{
	// The result points into the variant's own set, the one the list rebuild clones its defaults
	// from.
	oCShaderVariant* variant = shader.GetVariant(oCShaderCompileParam()).Get();
	return variant ? variant->m_oParams._FindParam(oCGfxId(name)) : nullptr;
}

// Reading changes the definition only; the displayed material follows at the next
// UpdateMaterialFromDefinition. A failed read leaves the fields read so far changed.
bool oCMaterialDef::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinorVersion : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// True when saving, or when the stored minor already had the field. Fields absent from an old
	// form keep their current value: minor 11 reads up to m_bWireframe and leaves fog, front and
	// back culling and the late flag alone.
	auto const from = [&](unsigned first) { return saving || minor >= first; };
	if (!saving && minor <= 13)
	{
		// Still read, though unused, because the stream has to advance past it to reach the
		// parameters.
		oCTResourceRef<oCTexture> dropped;
		if (!oSTSerialize<oCTResourceRef<oCTexture>>::Serialize(s, dropped, ""))
			return false;
	}
	if (!s.Serialize(m_oParams, "m_oParams"))
		return false;
	m_oParams.m_pOwner = this;
	if (!saving && minor <= 2)
	{
		oCTString<char> dropped;
		if (!s.Serialize(dropped, ""))
			return false;
	}
	if (from(2) && !s.Serialize(m_bListAllParameters, "m_bListAllParameters"))
		return false;
	if (from(3) && !oSTSerialize<oCTResourceRef<oCShader>>::Serialize(s, m_rShader, "m_rShader"))
		return false;
	if (from(4) && (!oSTSerialize<oCTriBool>::Serialize(s, m_oCastsShadows, "m_oCastsShadows") ||
					   !oSTSerialize<oCTriBool>::Serialize(s, m_oReceivesShadow, "m_oReceivesShadow")))
		return false;
	if (from(5) && !s.Serialize(m_bUsesTbnInput, "m_bUsesTbnInput"))
		return false;
	if (from(6) && !s.Serialize(m_bNoCulling, "m_bNoCulling"))
		return false;
	if (from(7) && !s.Serialize(m_sForcedPassName, "m_sForcedPassName"))
		return false;
	if (from(8))
	{
		if (saving || minor >= 12)
		{
			if (!oSTSerialize<oCTriBool>::Serialize(s, m_oUnlit, "m_oUnlit"))
				return false;
		}
		else
		{
			// Stored as a bool then: false meant "not set".
			bool lit = false;
			if (!s.Serialize(lit, "m_oUnlit"))
				return false;
			m_oUnlit = lit ? oCTriBool(oCTriBool::eTrue) : oCTriBool(oCTriBool::eUndefined);
		}
	}
	// Only the first two channels are stored; the others keep what the object holds.
	if (from(9) && (!s.Serialize(m_aeTexCoordModes[0], "m_aeTexCoordModes[0]") || !s.Serialize(m_aeTexCoordModes[1], "m_aeTexCoordModes[1]")))
		return false;
	if (from(10) && !s.Serialize(m_bUsesVertexColor, "m_bUsesVertexColor"))
		return false;
	if (from(11) && !s.Serialize(m_bWireframe, "m_bWireframe"))
		return false;
	if (from(12) && !s.Serialize(m_bFog, "m_bFog"))
		return false;
	if (from(13) && (!s.Serialize(m_bCullFront, "m_bCullFront") || !s.Serialize(m_bCullBack, "m_bCullBack")))
		return false;
	if (from(15) && !s.Serialize(m_bLate, "m_bLate"))
		return false;
	return true;
}
