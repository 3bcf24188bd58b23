#include "Game/Materials/oMaterialDef.h"

#include "Files/oFile.h"
#include "Files/oStream.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"

void oCMaterialDef::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Material"));
	meta.SetIcon(oIcons::Material);
}
oREGISTER_CLASS(oCMaterialDef)

oCMaterialDef::oCMaterialDef(oCMaterialDef const& other) : oISerializable(other) { _CopyFields(other); }

oCMaterialDef& oCMaterialDef::operator=(oCMaterialDef const& other)
{
	if (this != &other)
		_CopyFields(other);
	return *this;
}

void oCMaterialDef::_CopyFields(oCMaterialDef const& other)
{
	m_rShader = other.m_rShader;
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
	m_oParams.CloneAllParametersFrom(other.m_oParams);
	m_pDisplayedMaterial = other.m_pDisplayedMaterial;
}

void oCMaterialDef::SetDisplayedMaterial(oCTResourcePtr<oCMaterial> const& material)
{
	m_pDisplayedMaterial = material;
	UpdateDefinitionFromMaterial();
}

oCTResourcePtr<oCMaterial> const& oCMaterialDef::GetDisplayedMaterial()
{
	if (!m_pDisplayedMaterial.Get())
	{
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
	unsigned const culling = m->m_uFaceCulling;
	m_bNoCulling = culling == 0;
	m_bCullFront = culling == 1;
	m_bCullBack = culling == 2;
	m_oUnlit = m->m_oUnlit;
	m_bWireframe = m->m_bWireframe;
	m_bFog = m->m_bFog;
	m_bLate = m->m_bLate;
	m_sForcedPassName = m->m_sForcedPassName;
	m_oParams.CloneAllParametersFrom(m->m_oParams);
}

void oCMaterialDef::UpdateMaterialFromDefinition()
{
	oCMaterial* m = m_pDisplayedMaterial.Get();
	if (!m)
		return;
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
	m->SetFaceCulling(m_bNoCulling ? 0u : m_bCullFront ? 1u
													   : 2u);
	m->m_oUnlit = m_oUnlit;
	m->m_bWireframe = m_bWireframe;
	m->m_bFog = m_bFog;
	m->m_bLate = m_bLate;
	m->SetForceRenderPassName(m_sForcedPassName);
	m->GrabParams().CloneAllParametersFrom(m_oParams);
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
	oCTResourcePtr<oCMaterial> const& material = GetDisplayedMaterial();
	if (!material.Get())
		return false;
	// Written whole to memory first, then the file replaced at once.
	oCMemoryTextStream memory;
	if (!oISerializable::SaveContentToTextStream(*material.Get(), memory) || !oWriteTextFile(path, memory.GetText()))
	{
		oReportError("MaterialDef", "cannot write '%s'", path.GetPtr());
		return false;
	}
	return true;
}
