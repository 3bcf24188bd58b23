/*
 * Turns stored locator settings into a world matrix for one entity. The graphic-object locator
 * picks a named point on a graphic component, or the entity's own node, and adds an offset. The 3D
 * locator starts from such a point and lets listened values or a second locator override position,
 * orientation and scale. Its settings need an owner and registration, then Init binds them to an
 * entity, ComputeWorldMatrix can be called as often as needed, and Destroy lets go. The
 * enumerations choose the overrides and supply their labels.
 */
#include "GameEntity/Spawning/oEntityLocators.h"

#include <cmath>

#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Render/Scene/oGraphic3dObject.h"

namespace
{
	// One NaN or infinite component is enough to reject the whole vector.
	bool _IsFinite(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }

	// Enumerations are stored as int and read only in range.
	template <class E>
	bool _SerializeMode(oISerializer& s, E& mode, char const* name, int count)
	{
		return oSerializeEnumInRange(s, mode, name, 0, count);
	}

} // namespace

// --- graphic-object locator ---------------------------------------------------------------

char const* const oC3dGraphicObjectCpntLocator::c_szOldClassName = "oCAnimaticMeshLocator";

void oC3dGraphicObjectCpntLocator::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Graphic Object Locator");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::Locator);
}
oREGISTER_CLASS(oC3dGraphicObjectCpntLocator)

bool oC3dGraphicObjectCpntLocator::Serialize(oISerializer& s)
{
	// The offset is stored under "m_mOffset", which differs from the member's name.
	if (!oISerializable::Serialize(s) || !s.Serialize(m_oGraphicObject, "m_oGraphicObject") || !s.Serialize(m_sLocatorName, "m_sLocatorName") ||
		!oSTSerialize<oCMatrix4>::Serialize(s, m_m4Offset, "m_mOffset"))
		return false;
	// Data of minor 0 has no extra flag, so reading one would take bytes or a field that isn't
	// there. It is set to false explicitly, so an object that is loaded again doesn't keep its
	// earlier value. Saving skips this branch and writes the flag.
	if (!s.IsSaving() && s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() < 1)
	{
		m_bExtraFlag = false;
		return true;
	}
	return s.Serialize(m_bExtraFlag, "m_bExtraFlag");
}

bool oC3dGraphicObjectCpntLocator::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// Accepts data stored under the former class name before the base gets its turn.
	if (info.HandleClassNameChange(c_szOldClassName, ClassName()))
		return true;
	return oISerializable::OnLoadingChangedClassHierarchy(info);
}

// The owner and the metaclass filter aren't carried over; ConvertLocator sets them afterwards
// through SetOwner.
void oC3dGraphicObjectCpntLocator::CopyFrom(oC3dGraphicObjectCpntLocator const& other)
{
	m_oGraphicObject.SetCpntName(oCTStr<char>(other.m_oGraphicObject.GetManualName().GetName()));
	m_oGraphicObject.SetCpntName(oCTStr<char>(other.m_oGraphicObject.GetSelectedName().GetName()));
	m_sLocatorName = other.m_sLocatorName;
	m_m4Offset = other.m_m4Offset;
	m_bExtraFlag = other.m_bExtraFlag;
}

void oC3dGraphicObjectCpntLocator::SetOwner(oIEntityCpntSettings& owner)
{
	m_oGraphicObject.SetOwner(owner);
	m_oGraphicObject.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpnt3dGraphicObjectSettings>::MetaClass(), true);
}

void oC3dGraphicObjectCpntLocator::SetupLocator(oCEntity& entity, oCWorldLocator& locator) const
{
	oCEntityCpnt3dGraphicObject const* component = static_cast<oCEntityCpnt3dGraphicObject const*>(
		m_oGraphicObject.GetCpnt(entity, *oCTRegisterClass<oCEntityCpnt3dGraphicObject>::MetaClass()));
	// A component that has no graphic object yet is treated like a missing one: the locator falls
	// back to the entity's node, and the locator name plays no part.
	if (component && component->GetGraphicObject())
		locator.Init(*component->GetGraphicObject(), m_sLocatorName);
	else
		locator.InitEmpty(entity.GrabNode());
	locator.SetOffset(m_m4Offset);
}

// With no entity at hand there is no node to fall back to, so a component without a graphic object
// leaves the locator destroyed, unlike in the overload above.
void oC3dGraphicObjectCpntLocator::SetupLocator(oCEntityCpnt3dGraphicObject const& component, oCWorldLocator& locator) const
{
	if (component.GetGraphicObject())
		locator.Init(*component.GetGraphicObject(), m_sLocatorName);
	else
		locator.Destroy();
	locator.SetOffset(m_m4Offset);
}

// --- enumerations ---------------------------------------------------------------------------

oCTStr<char> oSEntityLocatorPositionOverride::GetLabel(int value)
{
	// A new enumerator needs its own case here, since registration takes its labels from this
	// function and an unlisted value gets an empty one.
	switch (value)
	{
	case None: return oCTStrLiteral<char>("None");
	case WorldPositionValue: return oCTStrLiteral<char>("World Position Value");
	case WorldDecalValue: return oCTStrLiteral<char>("World Decal Value");
	case LocalDecalValue: return oCTStrLiteral<char>("Local Decal Value");
	default: return oCTStr<char>();
	}
}
void oEnumStaticConstructor(oCEnumMetaClass& meta, oSEntityLocatorPositionOverride::EType*)
{
	oRegisterEntityEnumValues(meta, "oSEntityLocatorPositionOverride", "Entity Locator Position Override",
		oSEntityLocatorPositionOverride::c_uFirstValueId, oSEntityLocatorPositionOverride::Count, &oSEntityLocatorPositionOverride::GetLabel);
}
oREGISTER_ENUM(oSEntityLocatorPositionOverride::EType)

oCTStr<char> oSEntityLocatorOrientationOverride::GetLabel(int value)
{
	switch (value)
	{
	case None: return oCTStrLiteral<char>("None");
	case LocatorOrientation: return oCTStrLiteral<char>("Locator Orientation");
	case WorldAtValue: return oCTStrLiteral<char>("World At Value");
	default: return oCTStr<char>();
	}
}
void oEnumStaticConstructor(oCEnumMetaClass& meta, oSEntityLocatorOrientationOverride::EType*)
{
	oRegisterEntityEnumValues(meta, "oSEntityLocatorOrientationOverride", "Entity Locator Orientation Override",
		oSEntityLocatorOrientationOverride::c_uFirstValueId, oSEntityLocatorOrientationOverride::Count, &oSEntityLocatorOrientationOverride::GetLabel);
}
oREGISTER_ENUM(oSEntityLocatorOrientationOverride::EType)

oCTStr<char> oSEntityLocatorScaleOverride::GetLabel(int value)
{
	switch (value)
	{
	case None: return oCTStrLiteral<char>("None");
	case ScaleValue: return oCTStrLiteral<char>("Scale Value");
	default: return oCTStr<char>();
	}
}
void oEnumStaticConstructor(oCEnumMetaClass& meta, oSEntityLocatorScaleOverride::EType*)
{
	oRegisterEntityEnumValues(meta, "oSEntityLocatorScaleOverride", "Entity Locator Scale Override",
		oSEntityLocatorScaleOverride::c_uFirstValueId, oSEntityLocatorScaleOverride::Count, &oSEntityLocatorScaleOverride::GetLabel);
}
oREGISTER_ENUM(oSEntityLocatorScaleOverride::EType)

// --- 3D locator settings ------------------------------------------------------------------

void oCEntity3dLocatorSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Entity 3d Locator"); }
oREGISTER_CLASS(oCEntity3dLocatorSettings)

oCEntity3dLocatorSettings::oCEntity3dLocatorSettings()
{
	// No owner is known yet, so just the defaults are set. They also fix the type of each picker:
	// two vectors and a float.
	m_oPositionValue.GrabDefaultValue().SetValue(oCVec3(0.f, 0.f, 0.f));
	m_oAtValue.GrabDefaultValue().SetValue(oCVec3(0.f, 0.f, 1.f));
	m_oScaleValue.GrabDefaultValue().SetValue(1.f);
}

bool oCEntity3dLocatorSettings::Serialize(oISerializer& s)
{
	// The chain stops at the first failure, and the fields after it keep the values they had. Its
	// order is the stored order.
	return oISerializable::Serialize(s) && s.Serialize(m_oLocator, "m_oLocator") &&
		   _SerializeMode(s, m_ePositionOverride, "m_ePositionOverride", oSEntityLocatorPositionOverride::Count) &&
		   s.Serialize(m_oPositionValue, "m_oPositionValue") &&
		   _SerializeMode(s, m_eOrientationOverride, "m_eOrientationOverride", oSEntityLocatorOrientationOverride::Count) &&
		   s.Serialize(m_oOrientationLocator, "m_oOrientationLocator") && s.Serialize(m_oAtValue, "m_oAtValue") &&
		   _SerializeMode(s, m_eScaleOverride, "m_eScaleOverride", oSEntityLocatorScaleOverride::Count) && s.Serialize(m_oScaleValue, "m_oScaleValue");
}

void oCEntity3dLocatorSettings::SetOwner(oIEntityCpntSettings& owner)
{
	// Kept so that ConvertLocator can bind the copied locator again later.
	m_pOwner = &owner;
	m_oLocator.SetOwner(owner);
	// Each picker is handed its own current default, so setting the owner keeps a value that was
	// loaded or edited instead of returning to the constructor's.
	m_oPositionValue.SetOwnerAndDefaultValue(owner, m_oPositionValue.GetDefaultValue().GetVec3());
	m_oOrientationLocator.SetOwner(owner);
	m_oAtValue.SetOwnerAndDefaultValue(owner, m_oAtValue.GetDefaultValue().GetVec3());
	m_oScaleValue.SetOwnerAndDefaultValue(owner, m_oScaleValue.GetDefaultValue().GetFloat());
}

void oCEntity3dLocatorSettings::OnGameRegister()
{
	m_oLocator.OnGameRegister();
	m_oPositionValue.OnGameRegister();
	m_oOrientationLocator.OnGameRegister();
	m_oAtValue.OnGameRegister();
	m_oScaleValue.OnGameRegister();
}

void oCEntity3dLocatorSettings::OnGameUnregister()
{
	m_oLocator.OnGameUnregister();
	m_oPositionValue.OnGameUnregister();
	m_oOrientationLocator.OnGameUnregister();
	m_oAtValue.OnGameUnregister();
	m_oScaleValue.OnGameUnregister();
}

void oCEntity3dLocatorSettings::ConvertLocator(oC3dGraphicObjectCpntLocator const& locator)
{
	m_oLocator.CopyFrom(locator);
	// Before SetOwner has run there is nothing to bind to, and the later SetOwner call does it.
	if (m_pOwner)
		m_oLocator.SetOwner(*m_pOwner);
}

// --- 3D locator -------------------------------------------------------------------------------

void oCEntity3dLocator::Init(oCEntity3dLocatorSettings const& settings, oCEntity& entity)
{
	// The settings are referenced, not copied, so they must outlive this locator or at least last
	// until Destroy. Every part is bound whatever the modes say, as the modes are looked at in
	// ComputeWorldMatrix.
	m_pSettings = &settings;
	settings.m_oLocator.SetupLocator(entity, m_oMain);
	m_oPosition.Init(entity, settings.m_oPositionValue);
	settings.m_oOrientationLocator.SetupLocator(entity, m_oOrientation);
	m_oAt.Init(entity, settings.m_oAtValue);
	m_oScale.Init(entity, settings.m_oScaleValue);
}

void oCEntity3dLocator::Destroy()
{
	m_oMain.Destroy();
	m_oOrientation.Destroy();
	m_oPosition.Destroy();
	m_oAt.Destroy();
	m_oScale.Destroy();
	// A null pointer makes ComputeWorldMatrix return the identity from here on.
	m_pSettings = nullptr;
}

// Works in a fixed order: main locator, position, orientation, scale. Position comes before
// orientation so that a local shift follows the main locator's axes and not the overriding ones.
// Scale comes last because it resizes the axis rows that the orientation step may have rewritten.
void oCEntity3dLocator::ComputeWorldMatrix(oCMatrix4& out) const
{
	out = oCMatrix4::Identity;
	if (!m_pSettings)
		return;
	m_oMain.ComputeWorldMatrix(out);

	oCVec3 const position = m_oPosition.GetValue().GetVec3();
	// A position that isn't finite is ignored, and the main locator's translation stays.
	if (_IsFinite(position))
		switch (m_pSettings->m_ePositionOverride)
		{
		case oSEntityLocatorPositionOverride::WorldPositionValue: out.SetTranslation(position); break;
		// The two shifts differ once the main locator is turned. Take an unscaled one at (5, 0, 0)
		// whose Z axis points along world X, and a value of (0, 0, 2): the world shift gives (5,
		// 0, 2), the local one (7, 0, 0).
		case oSEntityLocatorPositionOverride::WorldDecalValue: out.SetTranslation(out.GetTranslation() + position); break;
		case oSEntityLocatorPositionOverride::LocalDecalValue: out.LocalTranslate(position); break;
		default: break;
		}

	if (m_pSettings->m_eOrientationOverride == oSEntityLocatorOrientationOverride::LocatorOrientation)
	{
		oCMatrix4 oriented;
		m_oOrientation.ComputeWorldMatrix(oriented);
		oCQuaternion rotation;
		// Going through a quaternion takes just the rotation from the second locator; its position
		// is not used.
		rotation.SetFromMatrix(oriented);
		out.SetOrientation(rotation);
	}
	else if (m_pSettings->m_eOrientationOverride == oSEntityLocatorOrientationOverride::WorldAtValue)
	{
		oCVec3 at = m_oAt.GetValue().GetVec3();
		if (_IsFinite(at))
		{
			// A direction too short to normalise is replaced by +Z. A longer one keeps its
			// heading, for example (3, 0, 4) becomes (0.6, 0, 0.8).
			if (at.GetSquareNorm() > oCEntity3dLocatorSettings::c_fMinAtLengthSq)
				at.Normalize();
			else
				at = oCVec3(0.f, 0.f, 1.f);
			if (at.m_fY >= oCEntity3dLocatorSettings::c_fStraightUpY)
			{
				out.SetRow(0, oCVec3(-1.f, 0.f, 0.f));
				out.SetRow(1, oCVec3(0.f, 0.f, -1.f));
				out.SetRow(2, oCVec3(0.f, 1.f, 0.f));
			}
			else
				out.SetRotationFromAtBestUp(at, oCVec3(0.f, 1.f, 0.f));
		}
	}

	float const scale = m_oScale.GetValue().GetFloat();
	// NaN has to be caught here, because fmax returns its other argument when one is NaN and would
	// turn it into the minimum scale.
	if (m_pSettings->m_eScaleOverride == oSEntityLocatorScaleOverride::ScaleValue && !std::isnan(scale))
	{
		// Zero and negative scales are raised to the minimum, so an axis is neither flattened nor
		// flipped by the value.
		float const s = std::fmax(oCEntity3dLocatorSettings::c_fMinScale, scale);
		for (int axis = 0; axis < 3; ++axis)
		{
			// Normalising first makes the value replace the existing scale instead of multiplying
			// it: a row (0, 0, 3) with s = 2 becomes (0, 0, 2), not (0, 0, 6).
			oCVec3 row = out.GetRow(axis);
			row.Normalize();
			out.SetRow(axis, row * s);
		}
	}
}
