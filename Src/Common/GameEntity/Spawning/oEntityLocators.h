#pragma once
// Placing things relative to an entity.
//
// oC3dGraphicObjectCpntLocator is the stored description of one point of
// the entity's look: which sibling 3D graphic-object component, which
// geometry locator or bone of its mesh, which offset. A component embeds it
// in its settings and binds an oCWorldLocator with it at link time:
//
//     // settings constructor            m_oLocator.SetOwner(*this);
//     // component Link()                GetSettings().m_oLocator.SetupLocator(GrabEntity(), m_oWorld);
//     // component Unlink()              m_oWorld.Destroy();   // before the graphic object can go
//
// oCEntity3dLocatorSettings adds overrides of position, orientation and
// scale taken from values that siblings publish; oCEntity3dLocator is its
// run-time half, held by the component, which computes the final matrix:
//
//     m_oPlace.Init(GetSettings().m_oPlace, GrabEntity());   // Link
//     oCMatrix4 m; m_oPlace.ComputeWorldMatrix(m);             // any time while linked
//     m_oPlace.Destroy();                                     // Unlink
//
// Published values are taken as they come, except NaN: a NaN position, at
// or scale value leaves its override out. Main thread only.

#include "GameEntity/oEntityCpntPicker.h"
#include "Math/Vectors/oMatrix.h"
#include "Render/Scene/oWorldLocator.h"

class oCEntity;
class oCEntityCpnt3dGraphicObject;

class oC3dGraphicObjectCpntLocator : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oC3dGraphicObjectCpntLocator, oISerializable, 262619165)
public:
	static constexpr unsigned c_uMinor = 1;
	static char const* const c_szOldClassName; // "oCAnimaticMeshLocator"

	oC3dGraphicObjectCpntLocator() = default;
	oC3dGraphicObjectCpntLocator(oC3dGraphicObjectCpntLocator const&) = delete;
	oC3dGraphicObjectCpntLocator& operator=(oC3dGraphicObjectCpntLocator const&) = delete;

	// The picker, the locator name, the offset, then (minor 1 on) the extra
	// flag, false in older data.
	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	// The same description (a fresh copy's owner is set by the caller).
	void CopyFrom(oC3dGraphicObjectCpntLocator const& other);

	// Owner of the picker, which is kept to graphic-object settings; an
	// empty picker takes the first graphic-object component.
	void SetOwner(oIEntityCpntSettings& owner);
	void OnGameRegister() { m_oGraphicObject.OnGameRegister(); }
	void OnGameUnregister() { m_oGraphicObject.OnGameUnregister(); }

	// Binds to the picked component's object by name, or to the entity's own
	// node when there is none; then the offset. The locator stays bound
	// whatever the name matched.
	void SetupLocator(oCEntity& entity, oCWorldLocator& locator) const;
	// Binds to that component's object; a component without one leaves the
	// locator unbound (offset set).
	void SetupLocator(oCEntityCpnt3dGraphicObject const& component, oCWorldLocator& locator) const;

	oCEntityCpntPicker m_oGraphicObject;
	oCTString<char> m_sLocatorName;
	oCMatrix4 m_m4Offset;
	bool m_bExtraFlag = false; // stored; nothing reads it
};

struct oSEntityLocatorPositionOverride
{
	enum EType : int
	{
		None = 0,
		WorldPositionValue = 1,
		WorldDecalValue = 2,
		LocalDecalValue = 3,
		Count = 4,
	};
	static constexpr unsigned c_uClassId = 294240364;
	static constexpr unsigned c_uFirstValueId = 294240370;
	static oCTStr<char> GetLabel(int value);
};
oDECLARE_ENUM(oSEntityLocatorPositionOverride::EType, oSEntityLocatorPositionOverride::c_uClassId)

struct oSEntityLocatorOrientationOverride
{
	enum EType : int
	{
		None = 0,
		LocatorOrientation = 1,
		WorldAtValue = 2,
		Count = 3,
	};
	static constexpr unsigned c_uClassId = 294240365;
	static constexpr unsigned c_uFirstValueId = 294240380;
	static oCTStr<char> GetLabel(int value);
};
oDECLARE_ENUM(oSEntityLocatorOrientationOverride::EType, oSEntityLocatorOrientationOverride::c_uClassId)

struct oSEntityLocatorScaleOverride
{
	enum EType : int
	{
		None = 0,
		ScaleValue = 1,
		Count = 2,
	};
	static constexpr unsigned c_uClassId = 294240366;
	static constexpr unsigned c_uFirstValueId = 294240390;
	static oCTStr<char> GetLabel(int value);
};
oDECLARE_ENUM(oSEntityLocatorScaleOverride::EType, oSEntityLocatorScaleOverride::c_uClassId)

class oCEntity3dLocatorSettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCEntity3dLocatorSettings, oISerializable, 294240363)
public:
	// An at value shorter than this (squared) counts as none: +Z.
	static constexpr float c_fMinAtLengthSq = 0.000003f;
	// A normalised at value with y at least this points straight up.
	static constexpr float c_fStraightUpY = 0.99999988f;
	static constexpr float c_fMinScale = 0.01f;

	oCEntity3dLocatorSettings();
	oCEntity3dLocatorSettings(oCEntity3dLocatorSettings const&) = delete;
	oCEntity3dLocatorSettings& operator=(oCEntity3dLocatorSettings const&) = delete;

	// Main locator, position mode and value, orientation mode, locator and
	// at value, scale mode and value. A mode out of range fails the read.
	bool Serialize(oISerializer& s) override;

	// The owning component settings own the two locators and three pickers.
	void SetOwner(oIEntityCpntSettings& owner);
	void OnGameRegister();
	void OnGameUnregister();
	// Takes a copy of an older format's plain locator as the main one.
	void ConvertLocator(oC3dGraphicObjectCpntLocator const& locator);
	oIEntityCpntSettings* GetOwner() const { return m_pOwner; }

	oC3dGraphicObjectCpntLocator m_oLocator;
	oSEntityLocatorPositionOverride::EType m_ePositionOverride = oSEntityLocatorPositionOverride::None;
	oCEntityCpntValuePicker m_oPositionValue;
	oSEntityLocatorOrientationOverride::EType m_eOrientationOverride = oSEntityLocatorOrientationOverride::None;
	oC3dGraphicObjectCpntLocator m_oOrientationLocator;
	oCEntityCpntValuePicker m_oAtValue;
	oSEntityLocatorScaleOverride::EType m_eScaleOverride = oSEntityLocatorScaleOverride::None;
	oCEntityCpntValuePicker m_oScaleValue;

private:
	oIEntityCpntSettings* m_pOwner = nullptr; // not owned
};

class oCEntity3dLocator
{
public:
	oCEntity3dLocator() = default;
	oCEntity3dLocator(oCEntity3dLocator const&) = delete;
	oCEntity3dLocator& operator=(oCEntity3dLocator const&) = delete;
	virtual ~oCEntity3dLocator() = default;

	// Binds both locators on the entity and listens to the three values.
	void Init(oCEntity3dLocatorSettings const& settings, oCEntity& entity);
	void Destroy();
	// The main locator's world matrix, then the position, orientation and
	// scale overrides in that order. Identity before Init.
	void ComputeWorldMatrix(oCMatrix4& out) const;

	oCEntity3dLocatorSettings const* GetSettings() const { return m_pSettings; }
	oCWorldLocator const& GetMainLocator() const { return m_oMain; }

private:
	oCEntity3dLocatorSettings const* m_pSettings = nullptr; // not owned
	oCWorldLocator m_oMain;
	oCEntityCpntValueListener m_oPosition;
	oCWorldLocator m_oOrientation;
	oCEntityCpntValueListener m_oAt;
	oCEntityCpntValueListener m_oScale;
};
