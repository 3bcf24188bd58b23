#pragma once
// The shader parameter component: one named parameter (a colour, a float or
// a vector) added to the material overrides of a sibling 3D graphic object
// and kept equal to a sibling's value while active, so that a gameplay value
// can tint, fade or deform a mesh. The parameter lives from Link to Unlink
// and keeps its last value when the component is deactivated. An empty name
// is created as "Empty". Without a graphic object nothing is created nor
// applied; the level check names a missing graphic object. Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Vectors/oVec.h"

class oCEntityCpnt3dGraphicObject;
class oCFloatShaderParam;
class oCVec3ShaderParam;
class oCVec4ShaderParam;

struct oSEntityCpntShaderParam
{
	enum EType : int
	{
		Color = 0,
		Float = 1,
		Vec3 = 2,
		Count = 3,
	};
	static constexpr unsigned c_uFirstValueId = 276006557;
	static oCTStr<char> GetLabel(int value);
};
oDECLARE_ENUM(oSEntityCpntShaderParam::EType, 276006556)

class oCEntityCpntShaderParamSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntShaderParamSettings, oIEntityCpntSettings, 275989183)
public:
	oCEntityCpntShaderParamSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1101; }
	// The base, the graphic-object picker, the type, the name, the source.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// Pre-start: the base check, then an error when no 3D graphic object is
	// picked (the parameter would reach no mesh).
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;

	oCEntityCpntPicker m_oGraphicObject;          // a 3D graphic object, no first-found
	int m_eType = oSEntityCpntShaderParam::Color; // an oSEntityCpntShaderParam::EType
	oCTString<char> m_sName;                      // the uniform's name
	oCEntityCpntValuePicker m_oValue;
};

class oCEntityCpntShaderParam : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntShaderParam, oIEntityCpnt, 275989187)
public:
	oCEntityCpntShaderParam() = default;
	void Link() override;
	void Unlink() override;

	// Into the parameter of that kind when it exists, marking it changed.
	void SetColor(oCColor const& color);
	void SetFloat(float value);
	void SetVec3(oCVec3 const& value);

	oCEntityCpnt3dGraphicObject* GetGraphicObject() const { return m_pGraphicObject; }
	oCVec4ShaderParam* GetColorParam() const { return m_pColor; }
	oCFloatShaderParam* GetFloatParam() const { return m_pFloat; }
	oCVec3ShaderParam* GetVec3Param() const { return m_pVec3; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCEntityCpntShaderParamSettings const& _Settings() const { return GetSettingsAs<oCEntityCpntShaderParamSettings>(); }
	void _Apply(oCEntityValueUnion const& value);

	oCEntityCpnt3dGraphicObject* m_pGraphicObject = nullptr; // sibling
	oCVec4ShaderParam* m_pColor = nullptr;                   // lent to the graphic object, which owns it
	oCFloatShaderParam* m_pFloat = nullptr;
	oCVec3ShaderParam* m_pVec3 = nullptr;
	oCEntityCpntValueListener m_oValue;
};
