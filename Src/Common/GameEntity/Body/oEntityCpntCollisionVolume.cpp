/*
 * Gives an entity a collision body, solid or ghost, built from a simple extent or a shared shape
 * list. Link creates the body, activation places it and switches it on, and entity signals, value
 * changes or a post update keep it in place afterwards. For ghosts, ProcessCollisions gathers
 * contacts into one array, which the query methods then filter, point into or group by owner. Body
 * creation can fail and leave a null object, so the other methods test for it before use.
 */
#include "GameEntity/Body/oEntityCpntCollisionVolume.h"

#include <cmath>

#include "Basis/oGameReport.h"
#include "Basis/oGameScene.h"
#include "Bullet/oBulletShapeLists.h"
#include "Bullet/oBulletWorld.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Physics/oPhysicSceneContext.h"
#include "Physics/oPhysicUserFlagsMgr.h"
#include "Physics/oPhysicWorld.h"
#include "PhysicsGame/oCollisionMesh.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

// --- volume type -------------------------------------------------------------------------------

oCTStr<char> oSCollisionVolumeType::GetLabel(int value)
{
	switch (value)
	{
	case Extent: return oCTStrLiteral<char>("Extent");
	case ShapeList: return oCTStrLiteral<char>("ShapeList");
	default: return oCTStr<char>();
	}
}

void oEnumStaticConstructor(oCEnumMetaClass& meta, oSCollisionVolumeType::EType*)
{
	meta.SetName(oCTStrLiteral<char>("oSCollisionVolumeType"));
	meta.SetLabel(oCTStrLiteral<char>("Collision volume type"));
	// Each id is the value added to the first id, so the values must run from 0 up to Count
	// without gaps.
	for (int value = 0; value < oSCollisionVolumeType::Count; ++value)
		meta.AddEnumValue(oSCollisionVolumeType::c_uFirstValueId + unsigned(value), value, oSCollisionVolumeType::GetLabel(value),
			oSCollisionVolumeType::GetLabel(value));
}
oREGISTER_ENUM(oSCollisionVolumeType::EType)

// --- contact groups ------------------------------------------------------------------------------

oCVec3 oCCollisionData::GetAverageContactPoint() const
{
	oCVec3 sum(0.f, 0.f, 0.f);
	for (unsigned i = 0; i < m_aContacts.GetLength(); ++i)
		sum += m_aContacts[i].m_v3Point;
	// Without contacts the zero sum is returned, which avoids dividing by zero.
	return m_aContacts.IsEmpty() ? sum : sum * (1.f / float(m_aContacts.GetLength()));
}

oCVec3 oCCollisionData::GetAverageNormal() const
{
	oCVec3 sum(0.f, 0.f, 0.f);
	for (unsigned i = 0; i < m_aContacts.GetLength(); ++i)
		sum += m_aContacts[i].m_v3Normal;
	// The mean is not normalised: (1, 0, 0) and (0, 1, 0) give (0.5, 0.5, 0), about 0.71 long, and
	// opposite normals cancel to zero. Callers that need a unit vector must normalise it and
	// handle zero.
	return m_aContacts.IsEmpty() ? sum : sum * (1.f / float(m_aContacts.GetLength()));
}

// --- settings ----------------------------------------------------------------------------------

void oCEntityCpntCollisionVolumeSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Collision volume");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::ColMesh);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Physic());
}
oREGISTER_CLASS(oCEntityCpntCollisionVolumeSettings)

oCEntityCpntCollisionVolumeSettings::oCEntityCpntCollisionVolumeSettings()
{
	SetActivateOnStart(true);
	m_oRadius.SetOwnerAndDefaultValue(*this, 1.f);
	m_oLocator.SetOwner(*this);
	m_oExtractionPriority.SetOwnerAndDefaultValue(*this, 0);
	m_oScale.SetOwnerAndDefaultValue(*this, oCVec3(1.f, 1.f, 1.f));
}

oCEntityCpntCollisionVolumeSettings::~oCEntityCpntCollisionVolumeSettings() = default;

oIMetaClass const* oCEntityCpntCollisionVolumeSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntCollisionVolume>::MetaClass();
}

bool oCEntityCpntCollisionVolumeSettings::Serialize(oISerializer& s)
{
	// The order of the calls below is the stored layout. A new field needs a higher minor version
	// and its own test, or older data would be read out of step.
	if (!oIEntityCpntSettings::Serialize(s) || !m_oFilter.Serialize(s, nullptr))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor >= 4 && !s.Serialize(m_oRadius, nullptr))
		return false;
	if (!oSTSerialize<oCExtentUnion>::Serialize(s, m_oExtent, nullptr) || !s.Serialize(m_oLocator, nullptr))
		return false;
	// Only minor 2 data holds a picker here. It is read and thrown away so that the fields after
	// it are found at the right place.
	if (!s.IsSaving() && minor == 2)
	{
		oCEntityCpntPicker dropped;
		if (!s.Serialize(dropped, nullptr))
			return false;
	}
	if (minor >= 5)
	{
		// Read as it stands: an unknown type is refused when the body is built.
		if (!s.Serialize(m_eType, nullptr) || !oSTSerialize<oCTResourceRef<oCCollisionMesh>>::Serialize(s, m_rShapeList, nullptr))
			return false;
	}
	if (minor >= 6 && !s.Serialize(m_bSoftExtraction, nullptr))
		return false;
	// Minor 6 stored the priority as a plain number. It becomes the default value of the picker,
	// which is itself stored from minor 7 on.
	if (!s.IsSaving() && minor == 6)
	{
		uint32_t priority = 0;
		if (!s.Serialize(priority, nullptr))
			return false;
		m_oExtractionPriority.GrabDefaultValue().SetValue(int(priority));
	}
	if (minor >= 7 && !s.Serialize(m_oExtractionPriority, nullptr))
		return false;
	if (minor >= 8 && !s.Serialize(m_fFriction, nullptr))
		return false;
	if (minor >= 9 && !s.Serialize(m_fRestitution, nullptr))
		return false;
	if (minor >= 10 && !oCPhysicUserFlagsMgr::GetSingleton()->SerializeFlags(s, m_oUserFlags, "typeof(_oCTFlagSet)", nullptr))
		return false;
	if (minor >= 11 && !s.Serialize(m_bKinematic, nullptr))
		return false;
	if (minor >= 12 && !s.Serialize(m_bGhost, nullptr))
		return false;
	// Data up to minor 10 has no kinematic flag. Shape lists from that time load as not kinematic,
	// while extents keep the member's default. The type has to be read before this test.
	if (!s.IsSaving() && minor <= 10 && m_eType == oSCollisionVolumeType::ShapeList)
		m_bKinematic = false;
	return minor < 13 || s.Serialize(m_oScale, nullptr);
}

void oCEntityCpntCollisionVolumeSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oRadius.OnGameRegister();
	m_oLocator.OnGameRegister();
	m_oExtractionPriority.OnGameRegister();
	m_oScale.OnGameRegister();
	// The mesh is loaded only for the type that uses it. _CreateRigidObject later takes its shape
	// list from the loaded mesh, and passes a null handle if there is none.
	if (m_eType == oSCollisionVolumeType::ShapeList && !m_rShapeList.IsEmpty())
		oLoadTypedResourceRef(m_rShapeList);
}

void oCEntityCpntCollisionVolumeSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_rShapeList.Unload();
	m_oRadius.OnGameUnregister();
	m_oLocator.OnGameUnregister();
	m_oExtractionPriority.OnGameUnregister();
	m_oScale.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

oCCollisionMesh* oCEntityCpntCollisionVolumeSettings::GetLoadedMesh() const { return m_rShapeList.Get(); }

void oCEntityCpntCollisionVolumeSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	// The check looks at the live entity of a spawner, so it runs for this one stage and ends
	// quietly when there is no spawner or no entity yet.
	if (type != oSGameCheck::PreStart)
		return;
	// The settings' own game object is tried first, then that of the entity settings holding them.
	oCEntitySpawnerGo const* spawner = dynamic_cast<oCEntitySpawnerGo const*>(GetGoOwner());
	if (!spawner)
		spawner = dynamic_cast<oCEntitySpawnerGo const*>(owner.GetGoOwner());
	oCEntity const* entity = spawner ? spawner->GetEntity() : nullptr;
	if (!entity)
		return;
	oCTString<char> message;
	for (oIEntityCpnt* cpnt : entity->GetComponents())
	{
		// An entity may carry several volumes; only the one made from these settings is reported
		// here.
		if (cpnt->GetSettings() != this)
			continue;
		oCEntityCpntCollisionVolume const* volume = dynamic_cast<oCEntityCpntCollisionVolume const*>(cpnt);
		message.Clear();
		if (volume && !volume->_CheckMatrixOrthogonal(&message))
			report.AddEntry(oSGameReportLevel::Error, message, 0, spawner);
	}
}

// --- component ---------------------------------------------------------------------------------

void oCEntityCpntCollisionVolume::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntCollisionVolume)

oIPhysicWorld* oEntityPhysicWorld(oIEntityCpnt const& component)
{
	// Each link of the chain may be missing, and the result is then null, which callers treat as
	// having no physics.
	oCEntitySceneContext* context = component.GetEntity() ? component.GetEntity()->GetEntityContext() : nullptr;
	return context && context->GetScene() ? context->GetScene()->GetPhysicWorld() : nullptr;
}

void oCEntityCpntCollisionVolume::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntCollisionVolumeSettings const& s = Settings();
	oCEntity& entity = GrabEntity();
	s.m_oLocator.SetupLocator(entity, m_oWorldLocator);
	m_oRadiusListener.Init(entity, s.m_oRadius);
	m_oExtractionPriorityListener.Init(entity, s.m_oExtractionPriority);
	m_oScaleListener.Init(entity, s.m_oScale);
	// Comes last because the size of an extent is read from the radius listener set up above.
	_CreateRigidObject();
}

void oCEntityCpntCollisionVolume::Unlink()
{
	// The body goes first: its user data points at this component, and it was built from values
	// whose listeners are about to end.
	_DestroyRigidObject();
	m_oRadiusListener.Destroy();
	m_oExtractionPriorityListener.Destroy();
	m_oWorldLocator.Destroy();
	m_oScaleListener.Destroy();
	oIEntityCpnt::Unlink();
}

float oCEntityCpntCollisionVolume::GetRadius() const
{
	float const r = m_oRadiusListener.GetValue().GetFloat();
	// A NaN fails the comparison too, so the result is always at least c_fMinRadius.
	return r > c_fMinRadius ? r : c_fMinRadius;
}

// Builds the body but leaves it unplaced; the callers follow with _UpdateTransform and Activate.
// It returns without a body when there is no world, when a ghost is asked of a world that is not a
// Bullet one, or when the radius or type is invalid.
void oCEntityCpntCollisionVolume::_CreateRigidObject()
{
	oCEntityCpntCollisionVolumeSettings const& s = Settings();
	m_pWorld = oEntityPhysicWorld(*this);
	if (!m_pWorld)
		return;
	// Copied because _DestroyRigidObject and ProcessCollisions must follow what the body was made
	// as, even if the settings change later.
	m_bKinematicCopy = s.m_bKinematic;
	m_bGhostCopy = s.m_bGhost;
	oSBulletCollisionObjectParam param;
	param.m_bKinematic = m_bKinematicCopy;
	param.m_bUnused = m_bGhostCopy;
	oCBulletWorld* bullet = dynamic_cast<oCBulletWorld*>(m_pWorld);
	if (m_bGhostCopy && !bullet)
	{
		oReportError("GameEntity", "Collision volume %s: the physics world makes no ghost volumes", GetFullName().GetPtr());
		return;
	}
	if (s.m_eType == oSCollisionVolumeType::ShapeList)
	{
		oCCollisionMesh const* mesh = s.GetLoadedMesh();
		void* handle = mesh ? mesh->GetInstalledShapeList() : nullptr;
		m_pObject = m_bGhostCopy ? static_cast<oIRigidObject*>(bullet->CreateGhostShapeList(s.m_oFilter, handle, param))
								 : m_pWorld->CreateStaticSharedShapeList(s.m_oFilter, handle, param);
	}
	else if (s.m_eType == oSCollisionVolumeType::Extent)
	{
		int const kind = s.m_oExtent.GetKind();
		// The raw value is tested rather than GetRadius, which would turn a negative or NaN radius
		// into the minimum and hide the error. A radius of 0 passes and is raised to the minimum
		// by _ComputeExtent. Boxes have no radius and skip the test.
		float const r = m_oRadiusListener.GetValue().GetFloat();
		if ((kind == oSExtent::Sphere || kind == oSExtent::Cylinder || kind == oSExtent::Capsule) && (std::isnan(r) || r < 0.f))
		{
			oReportError("GameEntity", "Collision volume %s: radius %g, no body", GetFullName().GetPtr(), double(r));
			return;
		}
		oCExtentUnion const extent = _ComputeExtent();
		m_pObject = m_bGhostCopy ? bullet->CreateGhostExtent(s.m_oFilter, extent, param) : m_pWorld->CreateStaticExtent(s.m_oFilter, extent, param);
	}
	else
		oReportError("GameEntity", "Collision volume %s: unknown volume type %d, no body", GetFullName().GetPtr(), s.m_eType);
	if (!m_pObject)
		return;
	m_pObject->SetFriction(s.m_fFriction);
	m_pObject->SetRestitution(s.m_fRestitution);
	// The pointer travels with its metaclass, so a reader of the user data can tell what kind of
	// owner it points at.
	m_pObject->m_oUserData = oCTypedPtr(this, *oCTRegisterClass<oCEntityCpntCollisionVolume>::MetaClass());
	m_pObject->m_oSurfaceFlags = s.m_oUserFlags;
}

oCExtentUnion oCEntityCpntCollisionVolume::_ComputeExtent() const
{
	// Works on a copy, so the radius value of one component does not alter the settings. A box
	// comes back unchanged.
	oCExtentUnion extent = Settings().m_oExtent;
	float const radius = GetRadius();
	switch (extent.GetKind())
	{
	case oSExtent::Sphere: extent.m_fSphereRadius = radius; break;
	case oSExtent::Cylinder: extent.m_fCylinderRadius = radius; break;
	case oSExtent::Capsule: extent.m_fCapsuleRadius = radius; break;
	default: break;
	}
	return extent;
}

void oCEntityCpntCollisionVolume::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCEntityCpntCollisionVolumeSettings const& s = Settings();
	bool const asked = IsDebugDrawRequested() || info.HasFlag(oIPhysicSceneContext::c_iDebugDrawFlag);
	// The always flag draws the volume even when it is inactive; otherwise it must be active and
	// drawing must be requested, for this component or for physics as a whole.
	if (!s.m_bAlwaysDebugDraw && !(IsActivated() && asked))
		return;
	// The object's scaling (axis lengths times the scale value) stretches the
	// orthonormal placement, so the drawn sizes are the collided ones.
	oCMatrix4 m = m_m4Placement;
	// Without a body the scaling is 1 on each axis, so an extent can still be drawn at its plain
	// size.
	oCVec3 const lengths = m_pObject ? m_pObject->GetLocalScaling() : oCVec3(1.f, 1.f, 1.f);
	m.SetRow(0, m.GetRow(0) * lengths.m_fX);
	m.SetRow(1, m.GetRow(1) * lengths.m_fY);
	m.SetRow(2, m.GetRow(2) * lengths.m_fZ);
	oCImDrawOpt options[2];
	g_oDefaultPhysicFlagsMgr.ComputeDebugDrawOptions(GetFilter().GetGroup(), info.m_oOptions, options[0], options[1]);
	oCExtentUnion const extent = _ComputeExtent();
	for (oCImDrawOpt const& option : options)
	{
		// A shape list is drawn by the body itself and needs one, while an extent is drawn from
		// its own numbers and the stretched matrix.
		if (s.m_eType == oSCollisionVolumeType::ShapeList)
		{
			if (m_pObject)
				m_pObject->DebugDraw(renderer, option);
		}
		else
			extent.DebugDraw3d(renderer, m, option);
		oCColor const& c0 = option.m_oColor;
		// Contact marks use the volume's colour at half brightness with the same alpha, which sets
		// them apart from the shape.
		oCImDrawOpt const marks(option, oCColor(c0.m_fR * 0.5f, c0.m_fG * 0.5f, c0.m_fB * 0.5f, c0.m_fA));
		for (unsigned i = 0; i < m_aContacts.GetLength(); ++i)
		{
			oCGhostCollisionData const& c = m_aContacts[i];
			oCMatrix4 at;
			at.SetTranslation(c.m_v3Point);
			renderer.DrawSphere(at, 0.05f, marks);
			renderer.DrawArrow(c.m_v3Point, c.m_v3Point + c.m_v3Normal, 0.3f, marks);
			renderer.DrawArrow(c.m_v3Point, c.m_v3Point + c.m_v3Penetration, 0.1f, marks);
		}
	}
}

void oCEntityCpntCollisionVolume::_DestroyRigidObject()
{
	// Nothing to do when creation failed or the body is already gone, so Unlink and a radius
	// change can both call this without checking.
	if (!m_pObject)
		return;
	oCEntityCpntCollisionVolumeSettings const& s = Settings();
	// The destroy call has to match the one that created the body. Ghosts share one call for both
	// volume types, and the cast holds because a ghost is made only after the world was found to
	// be a Bullet one.
	if (m_bGhostCopy)
		static_cast<oCBulletWorld*>(m_pWorld)->DestroyGhostObject(*m_pObject);
	else if (s.m_eType == oSCollisionVolumeType::ShapeList)
		m_pWorld->DestroyStaticSharedShapeList(*static_cast<oIStaticSharedShapeList*>(m_pObject));
	else
		m_pWorld->DestroyStaticExtent(*m_pObject);
	m_pObject = nullptr;
}

void oCEntityCpntCollisionVolume::InternActivate()
{
	// Placed before it is switched on, so the body does not start colliding at an old position or
	// at the origin.
	_UpdateTransform();
	if (m_pObject)
		m_pObject->Activate(true);
	oCEntity& entity = GrabEntity();
	entity.m_oPositionSignal.Add(this, &oCEntityCpntCollisionVolume::_PositionUpdated);
	entity.m_oOrientationSignal.Add(this, &oCEntityCpntCollisionVolume::_OrientationUpdated);
	entity.m_oScaleSignal.Add(this, &oCEntityCpntCollisionVolume::_ScaleUpdated);
	// The callbacks are set only while active. A scale that changed in the meantime needs none,
	// since the update above has already read the current value.
	m_oScaleListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpntCollisionVolume::_OnScaleChange));
	m_oRadiusListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpntCollisionVolume::_OnRadiusChange));
	// A bone or graphic locator moves without entity signals.
	if (!Settings().m_oLocator.m_oGraphicObject.GetHashId().IsEmpty())
		ConnectToPostUpdate(c_iPostUpdatePriority, false);
}

void oCEntityCpntCollisionVolume::InternDeactivate()
{
	// The connection depends on the locator, so it is tested rather than assumed.
	if (IsConnectedToPostUpdate())
		DisconnectToPostUpdate(c_iPostUpdatePriority);
	m_oScaleListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	// Cleared before the body is switched off: _OnRadiusChange ends by activating the new body,
	// which would bring an inactive volume back into the world.
	m_oRadiusListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	oCEntity& entity = GrabEntity();
	entity.m_oPositionSignal.Remove(this, &oCEntityCpntCollisionVolume::_PositionUpdated);
	entity.m_oOrientationSignal.Remove(this, &oCEntityCpntCollisionVolume::_OrientationUpdated);
	entity.m_oScaleSignal.Remove(this, &oCEntityCpntCollisionVolume::_ScaleUpdated);
	if (m_pObject)
		m_pObject->Activate(false);
}

void oCEntityCpntCollisionVolume::PostUpdate(oSTime const&) { _UpdateTransform(); }

void oCEntityCpntCollisionVolume::ComputeWorldLocatorMatrix(oCMatrix4& out) const
{
	// A locator without a node falls back to the entity's own transform.
	if (m_oWorldLocator.GetNode())
		m_oWorldLocator.ComputeWorldMatrix(out);
	else
		out = GrabEntity().GrabNode().GetWorldTransform();
}

void oCEntityCpntCollisionVolume::_UpdateTransform()
{
	if (!m_pObject)
		return;
	oCMatrix4 m;
	ComputeWorldLocatorMatrix(m);
	float lengths[3];
	// Splits each axis into a unit direction and a length, because the body takes its placement
	// and its scaling separately. A row of (0, 3, 0) becomes (0, 1, 0) with length 3, and a scale
	// value of 2 on that axis then gives a scaling of 6. A zero row is left as it is, with length
	// 0. The axes are not made perpendicular, which is what _CheckMatrixOrthogonal later looks
	// for.
	for (int axis = 0; axis < 3; ++axis)
	{
		oCVec3 row = m.GetRow(axis);
		lengths[axis] = row.GetNorm();
		if (lengths[axis] > 0.f)
			m.SetRow(axis, row * (1.f / lengths[axis]));
	}
	oCVec3 const scale = m_oScaleListener.GetValue().GetVec3();
	// Kept for debug drawing and for the orthogonality check.
	m_m4Placement = m;
	m_pObject->SetTransform(m);
	m_pObject->SetLocalScaling(oCVec3(lengths[0] * scale.m_fX, lengths[1] * scale.m_fY, lengths[2] * scale.m_fZ));
}

void oCEntityCpntCollisionVolume::_OnRadiusChange(oCEntityValueUnion const&)
{
	// The radius is fixed when an extent is created, so a change means a new body. It is placed
	// before being activated, as in InternActivate, and activating it is right because the
	// callback is set only while the volume is active.
	_DestroyRigidObject();
	_CreateRigidObject();
	_UpdateTransform();
	if (m_pObject)
		m_pObject->Activate(true);
}

void oCEntityCpntCollisionVolume::ProcessCollisions()
{
	// Only an active ghost gathers contacts. Otherwise the pass number and the contacts of the
	// last pass both stay as they were.
	if (!m_bGhostCopy || !m_pObject || !m_pObject->IsActive())
		return;
	// The query methods copy this number into their lists, so a holder can compare it and see that
	// a list comes from an earlier pass.
	++m_uPass;
	if (Settings().m_eType == oSCollisionVolumeType::ShapeList)
	{
		static_cast<oCBulletGhostShapeList*>(m_pObject)->GetGhostCollisionPoints(m_aContacts);
		return;
	}
	// Emptied, its block kept: a pass every frame allocates nothing once grown.
	m_aContacts.Truncate(0);
	oBtGetGhostCollisionPoints(*static_cast<oCBulletWorld*>(m_pWorld),
		*static_cast<btPairCachingGhostObject*>(static_cast<btCollisionObject*>(m_pObject->_GetApiCollisionObject())), m_aContacts);
}

// The list receives pointers into the contact array, not copies. They hold until the next
// ProcessCollisions, which refills that array and may move it.
void oCEntityCpntCollisionVolume::GetAllCollisions(oCCollisionList& out) const
{
	out.Clear();
	out.m_pVolume = this;
	out.m_uPass = m_uPass;
	for (unsigned i = 0; i < m_aContacts.GetLength(); ++i)
		out.m_apContacts.AddCopy(&m_aContacts[i]);
}

void oCEntityCpntCollisionVolume::GetCollisionsWith(uint16_t mask, oCCollisionList& out) const
{
	// Wraps the single mask as a buffer of one. It points at the parameter, which is enough
	// because the buffer is used only during the call.
	GetCollisionsWith(oCTBuffer<uint16_t const>(&mask, 1), out);
}

// A contact is taken when the other body's group shares at least one bit with a mask: group 6
// matches mask 2 but not mask 8. As in GetAllCollisions, the list holds pointers into the contact
// array.
void oCEntityCpntCollisionVolume::GetCollisionsWith(oCTBuffer<uint16_t const> const& masks, oCCollisionList& out) const
{
	out.Clear();
	out.m_pVolume = this;
	out.m_uPass = m_uPass;
	for (unsigned i = 0; i < m_aContacts.GetLength(); ++i)
		for (unsigned k = 0; k < masks.GetLength(); ++k)
			if (m_aContacts[i].m_u16OtherGroup & masks[k])
				out.m_apContacts.AddCopy(&m_aContacts[i]);
}

// Groups the contacts by the owner of the other body, in the order the owners first appear:
// contacts with A, B and A give A with two contacts and B with one. The output is not cleared, so
// groups already in it are extended. Unlike the lists above, the contacts are copied.
void oCEntityCpntCollisionVolume::ComputeSortedCollisionData(oCTVector<oCCollisionData>& out) const
{
	for (unsigned i = 0; i < m_aContacts.GetLength(); ++i)
	{
		oCGhostCollisionData const& contact = m_aContacts[i];
		void* owner = contact.m_oOtherUserData.GetTarget();
		// Bodies without an owner in their user data have nothing to be grouped under.
		if (!owner)
			continue;
		// A plain search through the groups; it stops at the length when the owner is new, and the
		// group added next then has exactly that index.
		unsigned g = 0;
		while (g < out.GetLength() && out[g].m_pOwner != owner)
			++g;
		if (g == out.GetLength())
		{
			oCCollisionData& group = out.Add();
			group.m_pOwner = owner;
			group.m_pOwnerMetaClass = contact.m_oOtherUserData.GetMetaClass();
		}
		out[g].m_aContacts.AddCopy(contact);
	}
}

// Cylinders and capsules stand along Y. A capsule's height excludes its round ends, so height 2
// with radius 0.5 gives a half height of 1 + 0.5 = 1.5. A box uses its own half sizes and ignores
// the radius.
oCVec3 oComputeExtentHalfSizes(oCExtentUnion const& e, float r)
{
	switch (e.GetKind())
	{
	case oSExtent::Sphere: return oCVec3(r, r, r);
	case oSExtent::Cylinder: return oCVec3(r, e.m_fCylinderHalfHeight, r);
	case oSExtent::Capsule: return oCVec3(r, e.m_fCapsuleHeight * 0.5f + r, r);
	default: return e.m_v3BoxExtent;
	}
}

void oCEntityCpntCollisionVolume::_GetLocalBounds(oCBox3& box) const
{
	oCEntityCpntCollisionVolumeSettings const& s = Settings();
	bool const list = s.m_eType == oSCollisionVolumeType::ShapeList;
	if (list)
	{
		// Without a loaded mesh the caller's box is left untouched.
		if (!s.GetLoadedMesh())
			return;
		s.GetLoadedMesh()->ComputeBounding(box);
	}
	else
	{
		oCVec3 const half = oComputeExtentHalfSizes(s.m_oExtent, GetRadius());
		// The incoming box supplies the centre, which stays in use when there is no locator node.
		oCVec3 const centre = box.GetCenter();
		box.m_v3Min = centre - half;
		box.m_v3Max = centre + half;
	}
	if (!m_oWorldLocator.GetNode())
		return;
	oCMatrix4 local;
	m_oWorldLocator.ComputeLocalMatrix(local);
	// Only the locator's translation is applied, so its rotation does not change the box. Mesh
	// bounds may lie off the origin and are shifted by it, while an extent is centred on its
	// locator and takes it as the new centre.
	oCVec3 const t = local.GetTranslation();
	if (list)
	{
		box.m_v3Min += t;
		box.m_v3Max += t;
	}
	else
		box.SetCenter(t);
}

bool oCEntityCpntCollisionVolume::_CheckMatrixOrthogonal(oCTString<char>* message) const
{
	// Without a body nothing was placed, so there is nothing to report.
	if (!m_pObject)
		return true;
	// The matrix it was placed with: the physics object keeps only a rotation.
	oCMatrix4 const& m = m_m4Placement;
	if (oCVec3::IsBaseOrthogonal(m.GetRow(0), m.GetRow(1), m.GetRow(2)))
		return true;
	// The caller may pass null to get the answer alone. The text is written only on failure, so a
	// message must be cleared beforehand, as GameCheck does.
	if (message)
	{
		oCGameObject const* go = GetEntity() ? GetEntity()->GetEntitySettings().GetGoOwner() : nullptr;
		// Names the game object that owns the volume's settings, or else the one that owns the
		// entity's settings. With neither, the names in the message are empty.
		oCGameObject const* spawner = GetSettings()->GetGoOwner() ? GetSettings()->GetGoOwner() : go;
		oCTString<char> const empty;
		*message = oCTFormat<char>(
			oCTStrLiteral<char>("The matrix is not orthogonal on the Collision Volume [{}] on the entity [{}/{}].\nA scale on the parent/spawner of "
								"the Collision Volume might break the orthogonality of its matrix, and collisions problems might occur (note : a "
								"uniform scale on the parent/spawner does not break orthogonality)."),
			GetFullName(), spawner ? spawner->GetTvFolderName() : empty, spawner ? spawner->GetGoName() : empty);
	}
	return false;
}

void oCEntityCpntCollisionVolume::SetFilter(oCPhysicFilter const& filter)
{
	// The change goes to the body alone and leaves the settings as they are. Without a body it has
	// no effect.
	if (m_pObject)
		m_pObject->SetFilter(filter);
}

// Reads the body's current filter, including changes made through SetFilter, and falls back to the
// settings when there is no body.
oCPhysicFilter oCEntityCpntCollisionVolume::GetFilter() const { return m_pObject ? m_pObject->GetFilter() : Settings().m_oFilter; }

void oCEntityCpntCollisionVolume::SetBelongFlag(unsigned flag, bool on)
{
	// Starts from the current filter so that the other group flags and the whole mask are kept.
	oCPhysicFilter const current = GetFilter();
	oCPhysicFlagSet group(current.GetGroup());
	group.SetFlag(flag, on);
	SetFilter(oCPhysicFilter(group.GetFlags(), current.GetMask()));
}

void oCEntityCpntCollisionVolume::SetInteractsFlag(unsigned flag, bool on)
{
	// The counterpart of SetBelongFlag: here the group is kept and one flag of the mask changes,
	// which decides what this volume interacts with rather than what it belongs to.
	oCPhysicFilter const current = GetFilter();
	oCPhysicFlagSet mask(current.GetMask());
	mask.SetFlag(flag, on);
	SetFilter(oCPhysicFilter(current.GetGroup(), mask.GetFlags()));
}
