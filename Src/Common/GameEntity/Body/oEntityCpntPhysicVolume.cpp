/*
 * Lets a rigid body drive an entity. Activation builds the body from the settings and the filter
 * copy, gives it the entity's pose and starts it; after that the pose flows back from body to
 * entity in PostUpdate, while impulses flow from entity to body. Link has to run first, because it
 * binds the locator and fills the filter copy that activation uses. m_pBody and m_pWorld are
 * either both set or both null once activation or deactivation is done.
 */
#include "GameEntity/Body/oEntityCpntPhysicVolume.h"

#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/Combat/oEntityDamage.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oImRenderer.h"
#include "Physics/oPhysicObject.h"
#include "Physics/oPhysicSceneContext.h"
#include "Physics/oPhysicWorld.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

void oCEntityCpntPhysicVolumeSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Physic volume");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::ColMesh);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Physic());
}
oREGISTER_CLASS(oCEntityCpntPhysicVolumeSettings)

oCEntityCpntPhysicVolumeSettings::oCEntityCpntPhysicVolumeSettings()
{
	SetActivateOnStart(true);
	m_oExtent.SetBox(oCVec3(1.f, 1.f, 1.f));
	m_oLocator.SetOwner(*this);
}

oIMetaClass const* oCEntityCpntPhysicVolumeSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntPhysicVolume>::MetaClass();
}

bool oCEntityCpntPhysicVolumeSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// The minor decides which blocks are present, and the order of the reads is the format. Data
	// of minor 1 holds mass, friction, restitution, both dampings, filter, extent and locator; the
	// asleep flag and the rotation locks then keep their values.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_fMass, nullptr))
		return false;
	if (minor >= 1 && (!s.Serialize(m_fFriction, nullptr) || !s.Serialize(m_fRestitution, nullptr) || !s.Serialize(m_fLinearDamping, nullptr) ||
						  !s.Serialize(m_fAngularDamping, nullptr)))
		return false;
	if (minor >= 2 && !s.Serialize(m_bStartAsleep, nullptr))
		return false;
	if (!m_oFilter.Serialize(s, nullptr) || !oSTSerialize<oCExtentUnion>::Serialize(s, m_oExtent, nullptr) || !s.Serialize(m_oLocator, nullptr))
		return false;
	return minor < 3 ||
		   (s.Serialize(m_bLockRotationX, nullptr) && s.Serialize(m_bLockRotationY, nullptr) && s.Serialize(m_bLockRotationZ, nullptr));
}

void oCEntityCpntPhysicVolumeSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oLocator.OnGameRegister();
}

void oCEntityCpntPhysicVolumeSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Undoes OnGameRegister in reverse order, the locator before the base.
	m_oLocator.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntPhysicVolume::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntPhysicVolume)

void oCEntityCpntPhysicVolume::Link()
{
	oIEntityCpnt::Link();
	Settings().m_oLocator.SetupLocator(GrabEntity(), m_oWorldLocator);
	// Filter changes at run time go to this copy and leave the settings alone; linking again
	// returns to the settings' filter.
	m_oFilterCopy = Settings().m_oFilter;
}

void oCEntityCpntPhysicVolume::Unlink()
{
	m_oWorldLocator.Destroy();
	oIEntityCpnt::Unlink();
}

void oCEntityCpntPhysicVolume::InternActivate()
{
	_CreateDynamicObject();
	// Without a body, neither the impulse signal nor the post update is connected.
	if (!m_pBody)
		return;
	// The pose is set before the body is activated, so it does not start simulating from some
	// other place.
	_UpdateStartTransform();
	m_pBody->Activate(true);
	GrabEntity().m_oImpulseSignal.Add(this, &oCEntityCpntPhysicVolume::_OnEntityImpulse);
	ConnectToPostUpdate(c_iPostUpdatePriority);
}

void oCEntityCpntPhysicVolume::InternDeactivate()
{
	if (IsConnectedToPostUpdate())
		DisconnectToPostUpdate(c_iPostUpdatePriority);
	GrabEntity().m_oImpulseSignal.Remove(this, &oCEntityCpntPhysicVolume::_OnEntityImpulse);
	// The body belongs to its world and is destroyed through it, so both pointers are needed here
	// and are cleared only afterwards.
	if (m_pBody && m_pWorld)
		m_pWorld->DestroyDynamicExtent(*m_pBody);
	m_pBody = nullptr;
	m_pWorld = nullptr;
}

void oCEntityCpntPhysicVolume::_CreateDynamicObject()
{
	oCEntityCpntPhysicVolumeSettings const& s = Settings();
	m_pWorld = oEntityPhysicWorld(*this);
	if (!m_pWorld)
		return;
	// Uses the copy and not the settings' filter, so a SetFilter made while inactive takes effect
	// on the next activation.
	m_pBody = m_pWorld->CreateDynamicExtent(m_oFilterCopy, s.m_fMass, s.m_oExtent);
	if (!m_pBody)
	{
		oReportError("Entity", "%s: the physics world made no body", GetFullName().GetPtr());
		// Cleared so that no world is kept without a body.
		m_pWorld = nullptr;
		return;
	}
	// Leads from the body back to this component, with the class to check before casting.
	m_pBody->m_oUserData = oCTypedPtr(this, *oCTRegisterClass<oCEntityCpntPhysicVolume>::MetaClass());
	m_pBody->SetFriction(s.m_fFriction);
	m_pBody->SetRestitution(s.m_fRestitution);
	m_pBody->SetDamping(s.m_fLinearDamping, s.m_fAngularDamping);
	// The call takes the axes that may turn, hence the negations: locking X and Z passes (false,
	// true, false) and leaves only Y free.
	m_pBody->SetRotationConstraint(!s.m_bLockRotationX, !s.m_bLockRotationY, !s.m_bLockRotationZ);
	if (s.m_bStartAsleep)
		m_pBody->SetAsleep();
}

// Splits the entity's pose combined with the locator offset into a matrix with unit rows and a
// separate scale. An offset that doubles the x axis gives row 0 the length 2: the row is divided
// by 2 and the body gets the scaling (2, 1, 1). Needs m_pBody.
void oCEntityCpntPhysicVolume::_UpdateStartTransform()
{
	oCEntity const& entity = GrabEntity();
	oCMatrix4 m;
	m.SetOrientation(entity.GetOrientation());
	m.SetTranslation(entity.GetPosition());
	if (m_oWorldLocator.GetNode())
		m.Mul(m, m_oWorldLocator.GetOffset());
	float lengths[3];
	for (int axis = 0; axis < 3; ++axis)
	{
		oCVec3 const row = m.GetRow(axis);
		lengths[axis] = row.GetNorm();
		// A row of length zero is left as it is, which avoids a division by zero.
		if (lengths[axis] > 0.f)
			m.SetRow(axis, row * (1.f / lengths[axis]));
	}
	m_pBody->SetTransform(m);
	m_pBody->SetLocalScaling(oCVec3(lengths[0], lengths[1], lengths[2]));
}

void oCEntityCpntPhysicVolume::PostUpdate(oSTime const&)
{
	if (!m_pBody)
		return;
	oCMatrix4 b;
	m_pBody->GetTransform(b);
	oCQuaternion const orientation = oCQuaternion::FromAtAndUp(b.GetAt(), b.GetUp());
	// Takes the locator offset out of the position. With no rotation and an offset of (0, 1, 0), a
	// body at (5, 3, 0) puts the entity at (5, 2, 0).
	if (m_oWorldLocator.GetNode())
	{
		oCMatrix4 inverse;
		inverse.Invert(m_oWorldLocator.GetOffset());
		b.Mul(b, inverse);
	}
	oCEntity& entity = GrabEntity();
	// Sets the position directly rather than through MoveTo, so a follow linker riding this entity
	// does not see the move.
	entity.SetPosition(b.GetTranslation());
	entity.SetOrientation(orientation);
}

void oCEntityCpntPhysicVolume::_GetLocalOBox(oCBox3& box) const
{
	oCExtentUnion const& e = Settings().m_oExtent;
	// The radius matters only for the round shapes; other kinds pass 0.
	float r = 0.f;
	switch (e.GetKind())
	{
	case oSExtent::Sphere: r = e.m_fSphereRadius; break;
	case oSExtent::Cylinder: r = e.m_fCylinderRadius; break;
	case oSExtent::Capsule: r = e.m_fCapsuleRadius; break;
	default: break;
	}
	oCVec3 const half = oComputeExtentHalfSizes(e, r);
	// Without a bound locator the box passed in supplies the centre, so the caller must fill it
	// first. A centre of (0, 1, 0) with half sizes (1, 1, 1) gives (-1, 0, -1) to (1, 2, 1).
	oCVec3 centre = box.GetCenter();
	if (m_oWorldLocator.GetNode())
		centre = m_oWorldLocator.GetOffset().GetTranslation();
	box.m_v3Min = centre - half;
	box.m_v3Max = centre + half;
}

void oCEntityCpntPhysicVolume::_OnEntityImpulse(oCVec3 const& impulse, oCVec3 const& point)
{
	// Drops impulses with NaN or infinite parts before they reach the simulation. The world point
	// becomes an offset from the body: point (2, 1, 0) on a body at (2, 0, 0) gives (0, 1, 0).
	if (m_pBody && oIsFiniteVec3(impulse) && oIsFiniteVec3(point))
		m_pBody->ApplyImpulse(impulse, point - m_pBody->GetPosition());
}

void oCEntityCpntPhysicVolume::SetFilter(oCPhysicFilter const& filter)
{
	// Kept even without a body, so the next activation uses it.
	m_oFilterCopy = filter;
	if (m_pBody)
		m_pBody->SetFilter(filter);
}

// While a body exists its own filter is the answer; the copy serves only when there is none.
oCPhysicFilter oCEntityCpntPhysicVolume::GetFilter() const { return m_pBody ? m_pBody->GetFilter() : m_oFilterCopy; }

void oCEntityCpntPhysicVolume::SetBelongFlag(unsigned flag, bool on)
{
	// A filter is replaced as a whole, so the mask is read and passed on unchanged while one group
	// bit changes.
	oCPhysicFilter const current = GetFilter();
	oCPhysicFlagSet group(current.GetGroup());
	group.SetFlag(flag, on);
	SetFilter(oCPhysicFilter(group.GetFlags(), current.GetMask()));
}

// Same read, change and write as SetBelongFlag, with the group kept and the mask changed.
void oCEntityCpntPhysicVolume::SetInteractsFlag(unsigned flag, bool on)
{
	oCPhysicFilter const current = GetFilter();
	oCPhysicFlagSet mask(current.GetMask());
	mask.SetFlag(flag, on);
	SetFilter(oCPhysicFilter(current.GetGroup(), mask.GetFlags()));
}

void oCEntityCpntPhysicVolume::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (!m_pBody || !(IsDebugDrawRequested() || info.HasFlag(oIPhysicSceneContext::c_iDebugDrawFlag)))
		return;
	oCImDrawOpt options[2];
	g_oDefaultPhysicFlagsMgr.ComputeDebugDrawOptions(GetFilter().GetGroup(), info.m_oOptions, options[0], options[1]);
	// The extent is drawn twice at the body's transform; this makes the first pass translucent and
	// leaves the second with its computed colour.
	options[0].m_oColor.m_fA = 0.25f;
	oCMatrix4 m;
	m_pBody->GetTransform(m);
	for (oCImDrawOpt const& option : options)
		Settings().m_oExtent.DebugDraw3d(renderer, m, option);
}
