/*
 * Drives one named shader parameter from a gameplay value. Link finds the graphic object, checks
 * the wanted type against its materials, creates the parameter and hands it over; InternActivate
 * then connects the value listener to _Apply, which passes the value to the setter of the
 * configured kind. At most one of m_pColor, m_pFloat and m_pVec3 is set, and each setter tests its
 * own pointer, so a call does nothing when no such parameter was created. Unlink needs the graphic
 * object to be still there, as the parameter is given back through it.
 */
#include "GameEntity/Look/oEntityCpntShaderParam.h"

#include "Basis/oGameReport.h"
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

oCTStr<char> oSEntityCpntShaderParam::GetLabel(int value)
{
	switch (value)
	{
	case Color: return oCTStrLiteral<char>("Color");
	case Float: return oCTStrLiteral<char>("Float");
	case Vec3: return oCTStrLiteral<char>("Vec3");
	default: return oCTStr<char>();
	}
}

void oEnumStaticConstructor(oCEnumMetaClass& meta, oSEntityCpntShaderParam::EType*)
{
	meta.SetName(oCTStrLiteral<char>("oSEntityCpntShaderParam"));
	meta.SetLabel(oCTStrLiteral<char>("EntityCpnt ShaderParam"));
	// The ids run on from the first one: Color gets 276006557, Float 276006558 and Vec3 276006559.
	// A value inserted before the end would shift the ids after it.
	for (int value = 0; value < oSEntityCpntShaderParam::Count; ++value)
		meta.AddEnumValue(oSEntityCpntShaderParam::c_uFirstValueId + unsigned(value), value, oCTStrLiteral<char>("i"),
			oSEntityCpntShaderParam::GetLabel(value));
}
oREGISTER_ENUM(oSEntityCpntShaderParam::EType)

void oCEntityCpntShaderParamSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Shader Param");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::ShaderGraph);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Graphic());
}
oREGISTER_CLASS(oCEntityCpntShaderParamSettings)

oCEntityCpntShaderParamSettings::oCEntityCpntShaderParamSettings()
{
	m_oGraphicObject.SetOwner(*this);
	m_oGraphicObject.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpnt3dGraphicObjectSettings>::MetaClass(), false);
	m_oValue.SetOwnerAndValueType(*this, oCEntityValueUnion::Color);
}

oIMetaClass const* oCEntityCpntShaderParamSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntShaderParam>::MetaClass(); }

bool oCEntityCpntShaderParamSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_oGraphicObject, "m_oGraphicObject") && s.Serialize(m_eType, "m_eType") &&
		   s.Serialize(m_sName, "m_sName") && s.Serialize(m_oValue, "m_oValue");
}

void oCEntityCpntShaderParamSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oGraphicObject.OnGameRegister();
	m_oValue.OnGameRegister();
}

// Undone in the reverse order of OnGameRegister, the base last, so the pickers are unregistered
// while the base still is registered.
void oCEntityCpntShaderParamSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oValue.OnGameUnregister();
	m_oGraphicObject.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntShaderParamSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	if (type != oSGameCheck::PreStart)
		return;
	m_oGraphicObject.GameCheck(type, report, owner);
	if (!m_oGraphicObject.GetCpntSettings(owner, *oCTRegisterClass<oCEntityCpnt3dGraphicObjectSettings>::MetaClass()))
		report.AddEntry(oSGameReportLevel::Error,
			oCTFormat<char>(oCTStrLiteral<char>("oCEntityCpntShaderParam ({}) : no 3D graphic object is picked, the parameter reaches no mesh."),
				GetCpntId().GetName()),
			0, owner.GetGoOwner());
}

// --- component --------------------------------------------------------------------------------

void oCEntityCpntShaderParam::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntShaderParam)

namespace
{
	// The parameter class a value type makes; an unknown stored value counts
	// as a colour, as the zero value of a colour is what it gets.
	oIMetaClass const* oParamClassOf(int type)
	{
		switch (type)
		{
		case oSEntityCpntShaderParam::Float: return oCTRegisterClass<oCFloatShaderParam>::MetaClass();
		case oSEntityCpntShaderParam::Vec3: return oCTRegisterClass<oCVec3ShaderParam>::MetaClass();
		default: return oCTRegisterClass<oCVec4ShaderParam>::MetaClass();
		}
	}

	// A material that already declares the id with another type would read
	// a value of the wrong size: such a parameter is refused.
	bool oMaterialTypeClashes(oCMaterial const* material, oCGfxId const& id, oIMetaClass const* wanted)
	{
		// Without a material, or when the material does not declare the id, there is nothing to
		// clash with.
		if (!material)
			return false;
		oIShaderParam const* found = material->GetParams()._FindParamDirect(id);
		return found && found->GetMetaClass() != wanted;
	}
} // namespace

void oCEntityCpntShaderParam::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntShaderParamSettings const& s = _Settings();
	m_pGraphicObject =
		static_cast<oCEntityCpnt3dGraphicObject*>(s.m_oGraphicObject.GetCpnt(GrabEntity(), *oCTRegisterClass<oCEntityCpnt3dGraphicObject>::MetaClass()));
	if (m_pGraphicObject)
	{
		oCGfxId id;
		id.SetName(s.m_sName);
		if (id.GetId() == 0)
			id.SetName(oCTStrLiteral<char>("Empty"));
		oIMetaClass const* const wanted = oParamClassOf(s.m_eType);
		bool clash = false;
		// Both sources of materials are searched, the loaded geometry's meshes and the replacement
		// materials of the overrides; null entries are skipped and one clash is enough. Without
		// loaded geometry only the overrides are checked.
		if (oCGeometry const* geometry = m_pGraphicObject->Settings().GetLoadedGeometry().Get())
			for (oCTResourcePtr<oCMesh> const& mesh : geometry->GetMeshes())
				clash = clash || (mesh && oMaterialTypeClashes(mesh->GetMaterial().Get(), id, wanted));
		for (oCMaterialOverride const* o : m_pGraphicObject->GetMaterialOverrides())
			clash = clash || (o && oMaterialTypeClashes(o->m_pReplacementMaterial.Get(), id, wanted));
		if (clash)
		{
			oReportError("Entity", "a shader parameter's type differs from the one its material declares: it is not created");
			// Forgetting the object makes Unlink skip the frees, and with no parameter set the
			// setters do nothing.
			m_pGraphicObject = nullptr;
		}
		else
		{
			// oParamClassOf and the branches below must agree, since the casts are unchecked: a
			// stored type of 7 makes an oCVec4ShaderParam and lands in m_pColor through the last
			// branch.
			oIShaderParam* param = static_cast<oIShaderParam*>(oISerializable::CreateObjectOfClass(*wanted));
			if (param)
			{
				// Named and zeroed before it is handed over, so the graphic object does not
				// receive a parameter without its id or its starting value.
				param->m_oId = id;
				param->ZeroValue();
				if (s.m_eType == oSEntityCpntShaderParam::Float)
					m_pFloat = static_cast<oCFloatShaderParam*>(param);
				else if (s.m_eType == oSEntityCpntShaderParam::Vec3)
					m_pVec3 = static_cast<oCVec3ShaderParam*>(param);
				else
					m_pColor = static_cast<oCVec4ShaderParam*>(param);
				m_pGraphicObject->AddShaderParam(param);
			}
		}
	}
	// The listener is set up even when no parameter exists, but without a callback: nothing is
	// applied before activation.
	m_oValue.Init(GrabEntity(), s.m_oValue);
}

void oCEntityCpntShaderParam::Unlink()
{
	// Dropped first, so that no value change reaches _Apply while the listener and the parameter
	// go away.
	m_oValue.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	m_oValue.Destroy();
	if (m_pGraphicObject)
	{
		m_pGraphicObject->FreeShaderParam(m_pColor);
		m_pGraphicObject->FreeShaderParam(m_pFloat);
		m_pGraphicObject->FreeShaderParam(m_pVec3);
	}
	m_pColor = nullptr;
	m_pFloat = nullptr;
	m_pVec3 = nullptr;
	m_pGraphicObject = nullptr;
	oIEntityCpnt::Unlink();
}

void oCEntityCpntShaderParam::InternActivate()
{
	// The current value is applied right after connecting, without waiting for a change; this also
	// catches up with what changed while the component was inactive.
	m_oValue.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpntShaderParam::_Apply));
	_Apply(m_oValue.GetValue());
}

void oCEntityCpntShaderParam::InternDeactivate() { m_oValue.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall()); }

// Reads the value as the configured type, with the same fallback to a colour as in Link, so the
// setter called is the one whose parameter was created. With the type Float, a value of 0.5 ends
// in SetFloat(0.5).
void oCEntityCpntShaderParam::_Apply(oCEntityValueUnion const& value)
{
	switch (_Settings().m_eType)
	{
	case oSEntityCpntShaderParam::Float: SetFloat(value.GetFloat()); break;
	case oSEntityCpntShaderParam::Vec3: SetVec3(value.GetVec3()); break;
	default: SetColor(value.GetColor()); break;
	}
}

void oCEntityCpntShaderParam::SetColor(oCColor const& color)
{
	if (m_pColor)
		m_pColor->SetValueColor(color);
}

void oCEntityCpntShaderParam::SetFloat(float value)
{
	if (m_pFloat)
		m_pFloat->SetValue(value);
}

void oCEntityCpntShaderParam::SetVec3(oCVec3 const& value)
{
	if (m_pVec3)
		m_pVec3->SetValue(value);
}
