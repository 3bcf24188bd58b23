/*
 * Turns animation root deltas into entity movement. While active, the component listens to its
 * graphic object's root motion signal, and each delta passes through ApplyRootMotion, which moves
 * the entity first and turns it second. The settings choose the graphic object, the forward
 * direction and the factor; Link resolves them for one entity and Unlink drops them. Activation
 * needs the pointer Link found, so without a graphic object it subscribes to nothing.
 */
#include "GameEntity/Anim/oEntityCpntRootMotion.h"

#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

namespace
{
	// Below this squared length a direction value is used as it is.
	constexpr float c_fNormaliseMinSq = 0.000003f;
} // namespace

void oCEntityCpntRootMotionSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Root Motion");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Move());
}
oREGISTER_CLASS(oCEntityCpntRootMotionSettings)

oCEntityCpntRootMotionSettings::oCEntityCpntRootMotionSettings()
{
	m_oGraphicObject.SetOwner(*this);
	m_oGraphicObject.SetEmptyIsFirstFound(true);
	m_oDirValuePicker.SetOwnerAndDefaultValue(*this, oCVec3(0.f, 0.f, 0.f));
	m_oFactorValuePicker.SetOwnerAndDefaultValue(*this, 1.f);
}

oIMetaClass const* oCEntityCpntRootMotionSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntRootMotion>::MetaClass();
}

bool oCEntityCpntRootMotionSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// Saving uses the newest layout, while loading follows the minor version stored with the data.
	// Minor 0 data holds neither the flag nor the factor, so the entity's facing is used and the
	// factor stays at its default of 1.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_oGraphicObject, nullptr) || (minor >= 2 && !s.Serialize(m_bUseDirValue, nullptr)) ||
		!s.Serialize(m_oDirValuePicker, nullptr))
		return false;
	return minor < 1 || s.Serialize(m_oFactorValuePicker, nullptr);
}

void oCEntityCpntRootMotionSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oDirValuePicker.OnGameRegister();
	m_oFactorValuePicker.OnGameRegister();
}

void oCEntityCpntRootMotionSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oDirValuePicker.OnGameUnregister();
	m_oFactorValuePicker.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntRootMotion::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntRootMotion)

void oCEntityCpntRootMotion::Link()
{
	oIEntityCpnt::Link();
	oCEntity& entity = GrabEntity();
	m_pGraphicObject = static_cast<oCEntityCpnt3dGraphicObject*>(
		Settings().m_oGraphicObject.GetCpnt(entity, *oCTRegisterClass<oCEntityCpnt3dGraphicObject>::MetaClass()));
	m_oDirListener.Init(entity, Settings().m_oDirValuePicker);
	m_oFactorListener.Init(entity, Settings().m_oFactorValuePicker);
}

void oCEntityCpntRootMotion::Unlink()
{
	m_pGraphicObject = nullptr;
	m_oDirListener.Destroy();
	m_oFactorListener.Destroy();
	oIEntityCpnt::Unlink();
}

void oCEntityCpntRootMotion::InternActivate()
{
	if (!m_pGraphicObject)
		return;
	m_pGraphicObject->m_oRootMotionSignal.Add(this, &oCEntityCpntRootMotion::_OnRootMotionSignal);
	m_bListening = true;
}

void oCEntityCpntRootMotion::InternDeactivate()
{
	// The flag pairs this with the Add in InternActivate, which is skipped when there was no
	// graphic object.
	if (m_bListening && m_pGraphicObject)
		m_pGraphicObject->m_oRootMotionSignal.Remove(this, &oCEntityCpntRootMotion::_OnRootMotionSignal);
	m_bListening = false;
}

void oCEntityCpntRootMotion::ApplyRootMotion(oCMatrix4 const& delta)
{
	if (!m_pGraphicObject)
		return;
	oCEntity& entity = GrabEntity();
	// Taken once before the move, so the step and the turn both start from the same orientation.
	oCQuaternion const e = entity.GetOrientation();
	oCVec3 f;
	if (Settings().m_bUseDirValue)
	{
		f = m_oDirListener.GetValue().GetVec3();
		float const sq = f.m_fX * f.m_fX + f.m_fY * f.m_fY + f.m_fZ * f.m_fZ;
		// A direction of (0, 0, 2) has a squared length of 4 and becomes (0, 0, 1). A zero
		// direction skips the division and stays zero: the entity then turns without moving.
		if (sq > c_fNormaliseMinSq)
			f = f * (1.f / std::sqrt(sq));
	}
	else
		f = e.TransformVector(oCVec3(0.f, 0.f, 1.f));
	float const s = m_pGraphicObject->Settings().m_fScale;
	float const k = m_oFactorListener.GetValue().GetFloat();
	oCVec3 const t = delta.GetTranslation();
	float const lx = s * t.m_fX, lz = s * t.m_fZ;
	// The forward direction turned a quarter about Y. Facing (0, 0, 1) gives (1, 0, 0), so with
	// scale 2 and factor 1 a delta of x 0.1 and z 0.5 moves the entity by (0.2, 0, 1).
	oCVec3 const right(f.m_fZ, 0.f, -f.m_fX);
	entity.MoveTo(entity.GetPosition() + (f * lz + right * lx) * k);
	oCQuaternion m;
	m.SetFromMatrix(delta);
	entity.SetOrientation(e * m); // the delta in the entity's own frame
}
