/*
 * Gives a game object a static collision body, built from a collision mesh or from sizes set by
 * hand. _CreateObject picks a builder by shape type, and the result is adopted, placed through
 * _SetTransformAndScale, measured for local bounds and handed to the attach point. The type used
 * is kept in m_uBuiltShapeType, and destruction, placing and drawing go by that one. Box and
 * cylinder bodies are built around their own centre, so the offset is added at placing time. A
 * shape list body leans on shapes installed by the mesh, so it holds the mesh and follows its
 * unload and reload events.
 */
#include "PhysicsGame/oGoCptStaticShapeList.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Basis/oGameReport.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Strings/oFormat.h"
#include "Math/Geometry/oImRenderer.h"
#include "Math/Geometry/oSolidShapes.h"
#include "Physics/oPhysicUserFlagsMgr.h"
#include "Physics/oPhysicWorld.h"
#include "PhysicsGame/oPhysicsGameDefinitions.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	// The exact comparison is sound because -FLT_MAX is a marker that is assigned, not a computed
	// value. All three axes must carry it.
	bool oIsNotSet(oCVec3 const& v) { return v.m_fX == -FLT_MAX && v.m_fY == -FLT_MAX && v.m_fZ == -FLT_MAX; }
	// Minimum below maximum on every axis.
	bool oHasVolume(oCBox3 const& b)
	{
		// Strict on each axis, so a flat box is refused as well as the empty one.
		return b.m_v3Min.m_fX < b.m_v3Max.m_fX && b.m_v3Min.m_fY < b.m_v3Max.m_fY && b.m_v3Min.m_fZ < b.m_v3Max.m_fZ;
	}
	oCVec3 oMulPerAxis(oCVec3 const& a, oCVec3 const& b) { return oCVec3(a.m_fX * b.m_fX, a.m_fY * b.m_fY, a.m_fZ * b.m_fZ); }
	oCBox3 oCentredBox(oCVec3 const& centre, oCVec3 const& half) { return oCBox3{centre - half, centre + half}; }
	// Here h is half the height: centre (0, 1, 0), r 0.5 and h 1 give a box from (-0.5, 0, -0.5)
	// to (0.5, 2, 0.5).
	oCBox3 oCylinderBox(oCVec3 const& c, float r, float h) { return oCBox3{oCVec3(c.m_fX - r, c.m_fY - h, c.m_fZ - r), oCVec3(c.m_fX + r, c.m_fY + h, c.m_fZ + r)}; }

	// Not installed: measuring loads the mesh for the measure alone.
	oCTResourcePtr<oCCollisionMesh> oMeasuredMesh(oCResourceRef const& ref)
	{
		if (ref.IsEmpty())
			return oCTResourcePtr<oCCollisionMesh>();
		oCTResourcePtr<oCCollisionMesh> mesh = oCCollisionMesh::Request(ref, oCRscRequest(oCGoCptStaticShapeList::c_uMeasureRequest));
		// A mesh that fell back to its default content would measure as a one-metre cube. Dropping
		// it lets callers treat it like an absent mesh.
		if (mesh && mesh->IsDefaultLoaded())
			mesh.Clear();
		return mesh;
	}
} // namespace

char const* oSPhysCpntShapeType::GetLabel(unsigned index)
{
	static char const* const s_aszLabels[Count] = {"Auto box", "Auto sphere", "Auto cylinder", "Shape list", "Manual box", "Manual cylinder"};
	return index < Count ? s_aszLabels[index] : nullptr;
}

void oCGoCptStaticShapeList::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Physic shape component");
	meta.SetIcon("Editor/Icon/icon_colmesh.png");
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCGoCptStaticShapeList)

oCGoCptStaticShapeList::oCGoCptStaticShapeList() = default;

oCGoCptStaticShapeList::~oCGoCptStaticShapeList()
{
	_DestroyObject();
}

// --- stored form -----------------------------------------------------------------------

bool oCGoCptStaticShapeList::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	// When saving, v is the current minor version, and each "saving || v >= N" below marks a field
	// that joined the stored form at version N. The order of the reads is the format: a new field
	// goes after the others with a higher number and a raised c_uMinor.
	unsigned const v = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Streams before version 5 were written when the class derived straight from oCGoComponent, so
	// they hold no oITransformedGoCpt part to read.
	if (saving || v >= 5 ? !oITransformedGoCpt::Serialize(s) : !oCGoComponent::Serialize(s))
		return false;
	if (!oSTSerialize<oCTResourceRef<oCCollisionMesh>>::Serialize(s, m_rCollisionMesh, nullptr))
		return false;
	if ((saving || v >= 1) && !s.Serialize(m_bActiveOnStart, nullptr))
		return false;
	// Versions 2 to 5 stored the filter as two 16-bit numbers, and from 6 on the filter stores
	// itself. Version 5 therefore takes this branch, and versions 0 and 1 take neither and keep
	// the filter the component already has.
	if (!saving && v >= 2 && v <= 5)
	{
		uint16_t group = 0, mask = 0;
		if (!s.Serialize(group, nullptr) || !s.Serialize(mask, nullptr))
			return false;
		m_oFilter = oCPhysicFilter(group, mask);
	}
	else if ((saving || v >= 6) && !m_oFilter.Serialize(s, nullptr))
		return false;
	// Before version 4 no shape type was stored and the shape list was implied. Version 3 alone
	// has a flag that can turn it into the auto box, so a version 3 stream with the flag set ends
	// as AutoBox.
	if (!saving && v < 4)
		m_uShapeType = oSPhysCpntShapeType::ShapeList;
	if (!saving && v == 3)
	{
		bool autoBox = false;
		if (!s.Serialize(autoBox, nullptr))
			return false;
		if (autoBox)
			m_uShapeType = oSPhysCpntShapeType::AutoBox;
	}
	if ((saving || v >= 4) && !s.Serialize(m_uShapeType, nullptr))
		return false;
	// For this and the following size and offset fields, a stream too old to hold them leaves the
	// members as they were.
	if ((saving || v >= 7) && (!s.Serialize(m_fManualRadius, nullptr) || !s.Serialize(m_fManualHalfHeight, nullptr)))
		return false;
	if ((saving || v >= 8) && !oSTSerialize<oCVec3>::Serialize(s, m_v3ManualHalfExtent, nullptr))
		return false;
	if ((saving || v >= 9) && !oSTSerialize<oCVec3>::Serialize(s, m_v3ManualOffset, nullptr))
		return false;
	// Has to follow the offset's read: a manual cylinder from version 9 has an offset in the
	// stream, which must be consumed and is then replaced by zero.
	if (!saving && v < 10 && m_uShapeType == oSPhysCpntShapeType::ManualCylinder)
		m_v3ManualOffset = oCVec3::Null;
	if (saving || v >= 11)
	{
		// The flags are written and read through the game's flag manager when there is one, else
		// through the default manager.
		oCPhysicUserFlagsMgr const* mgr = oCPhysicUserFlagsMgr::GetSingleton();
		if (!(mgr ? *mgr : g_oDefaultPhysicUserFlagsMgr).SerializeFlags(s, m_oUserFlags, "typeof(_oCTFlagSet)", nullptr))
			return false;
	}
	// The -FLT_MAX marker for sizes not yet set is a finite number and passes, so an unmeasured
	// component still loads.
	if (!saving && (!oPhysicsIsFinite(m_v3ManualOffset) || !oPhysicsIsFinite(m_v3ManualHalfExtent) || !std::isfinite(m_fManualRadius) ||
					   !std::isfinite(m_fManualHalfHeight)))
	{
		oReportError("PhysicsGame", "Static shape list: a manual offset or size is not finite");
		return false;
	}
	return true;
}

bool oCGoCptStaticShapeList::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// Accepts older data in which oITransformedGoCpt was not yet between this class and
	// oCGoComponent, the same change that Serialize handles at version 5.
	if (info.HandleNewIntermediateClass(oCGoComponent::ClassName(), oITransformedGoCpt::ClassName(), false, 1, 0))
		return true;
	return oCGoComponent::OnLoadingChangedClassHierarchy(info);
}

// --- life cycle --------------------------------------------------------------------------

void oCGoCptStaticShapeList::OnGameRegister()
{
	oITransformedGoCpt::OnGameRegister();
	// No body exists yet at this point. The attach point gets its context first and receives the
	// body at the end of _CreateObject.
	if (m_bContactFollowMovement)
		_FindPlatformingContext();
	m_bActive = m_bActiveOnStart;
	if (m_bActive)
		_CreateObject(true, false);
}

void oCGoCptStaticShapeList::OnGameUnregister()
{
	// The body goes first, which also takes it away from the attach point, and the attached
	// objects are released before the base class unregisters.
	_DestroyObject();
	m_oAttachPoint.DetachAll();
	m_oAttachPoint.Reset();
	oITransformedGoCpt::OnGameUnregister();
}

oIPhysicWorld* oCGoCptStaticShapeList::_GetPhysicWorld() const
{
	return GetScene() ? GetScene()->GetPhysicWorld() : nullptr;
}

void oCGoCptStaticShapeList::SetActive(bool active)
{
	if (active == m_bActive)
		return;
	// Set before the build below, since _AdoptObject reads it and would switch the new body off
	// again. On an unregistered component this is all that happens, and OnGameRegister later
	// overwrites the value with m_bActiveOnStart.
	m_bActive = active;
	if (m_pObject)
		m_pObject->Activate(active);
	else if (active && IsGameRegistered())
		_CreateObject(true, false); // a component not active on start gets its collision now
}

void oCGoCptStaticShapeList::SetContactFollowMovement(bool follow)
{
	// Switching off changes the flag alone: the attach point keeps its context, and
	// _SetTransformAndScale stops moving attached objects.
	m_bContactFollowMovement = follow;
	if (follow)
		_FindPlatformingContext();
}

void oCGoCptStaticShapeList::_FindPlatformingContext()
{
	oCGameScene* scene = GetScene();
	oIGameSceneContext* found = scene ? scene->FindSceneContext(oCTKindTester<oIGameSceneContext, oCPlatformingSceneContext>()) : nullptr;
	// The cast relies on the kind tester, which lets through just the platforming context.
	// m_pObject may be null here, and _CreateObject supplies the body later.
	if (found)
		m_oAttachPoint.Initialize(*static_cast<oCPlatformingSceneContext*>(found), m_pObject);
}

void oCGoCptStaticShapeList::_DestroyAndRecreateObjectIfNecessary(bool recompute)
{
	if (!IsGameRegistered())
		return;
	// Noted before the destruction because it decides the placing. A body that existed comes back
	// at its last matrix, while a first build starts from the game object's initial transform.
	bool const existed = m_pObject != nullptr;
	_DestroyObject();
	// A component that starts active but is switched off at the moment is rebuilt too, and
	// _AdoptObject then keeps it out of the simulation. With both flags false no body is built
	// until SetActive asks for one.
	if (m_bActiveOnStart || m_bActive)
		_CreateObject(!existed, recompute);
}

oCMatrix4 oCGoCptStaticShapeList::_GameObjectInitialMatrix() const
{
	oCMatrix4 m = oCMatrix4::Identity;
	if (oCGameObject const* go = GetOwnerGo())
	{
		m.SetOrientation(go->GetInitialRot());
		m.SetTranslation(go->GetInitialPos());
	}
	return m;
}

void oCGoCptStaticShapeList::GoTransformChanged(unsigned int, bool)
{
	oCGameObject const* go = GetOwnerGo();
	if (!go)
		return;
	// Before the game starts the initial position and rotation are the ones that count, afterwards
	// the current ones. The scale stays as it was last set.
	bool const started = IsGameStarted();
	oCMatrix4 m = oCMatrix4::Identity;
	m.SetOrientation(started ? go->GetRot() : go->GetInitialRot());
	m.SetTranslation(started ? go->GetPos() : go->GetInitialPos());
	_SetTransformAndScale(m, m_v3Scale);
}

// --- building ----------------------------------------------------------------------------

void oCGoCptStaticShapeList::_CreateObject(bool useGameObjectTransform, bool recompute)
{
	// m_uShapeType can change while a body exists. This copy remembers what was really built, so
	// that _DestroyObject casts the body to the right type.
	m_uBuiltShapeType = m_uShapeType;
	switch (m_uShapeType)
	{
	case oSPhysCpntShapeType::AutoCylinder:
		m_pObject = _CreateAutoCylinder();
		break;
	case oSPhysCpntShapeType::ShapeList:
		m_pObject = _CreateAutoSharedShapeList();
		break;
	case oSPhysCpntShapeType::ManualBox:
		m_pObject = _CreateManualBox(recompute);
		break;
	case oSPhysCpntShapeType::ManualCylinder:
		m_pObject = _CreateManualCylinder(recompute);
		break;
	// The auto sphere and unknown values end here and get the auto box body.
	default:
		m_pObject = _CreateAutoBox();
		break;
	}
	if (m_pObject)
	{
		_AdoptObject();
		// The game object's matrix wins if the component follows it or the caller asks for it,
		// otherwise the last matrix is used again.
		_SetTransformAndScale(GetFollowGoTransform() || useGameObjectTransform ? _GameObjectInitialMatrix() : m_m4Transform, m_v3Scale);
	}
	_ComputeLocalBoundingBoxNoScale();
	m_oAttachPoint.SetPlatformObject(m_pObject);
}

// Shared last step of the builders: a body starts out active with this component as its user data.
// _AdoptObject then refines both. A null from the world passes through as null.
oIRigidObject* oCGoCptStaticShapeList::_Built(oIRigidObject* object)
{
	if (!object)
		return nullptr;
	object->m_oUserData = oCTypedPtr(this, *GetMetaClass());
	object->Activate(true);
	return object;
}

void oCGoCptStaticShapeList::_AdoptObject()
{
	// The owner replaces the component as user data, so whoever meets the body gets the game
	// object. Without an owner the component set by _Built stays.
	if (oCGameObject* go = GetOwnerGo())
		m_pObject->m_oUserData = oCTypedPtr(go, *oCTRegisterClass<oCGameObject>::MetaClass());
	m_pObject->m_oSurfaceFlags = m_oUserFlags;
	// Built while switched off (a mesh reload): out of the simulation.
	if (!m_bActive)
		m_pObject->Activate(false);
}

oIRigidObject* oCGoCptStaticShapeList::_CreateAutoBox()
{
	oIPhysicWorld* world = _GetPhysicWorld();
	oCBox3 box = oCBox3::Empty;
	// Without a world nothing can be built, so the mesh is not even requested.
	oCTResourcePtr<oCCollisionMesh> mesh = world ? oMeasuredMesh(m_rCollisionMesh) : oCTResourcePtr<oCCollisionMesh>();
	if (mesh)
		mesh->ComputeBounding(box);
	if (!mesh || !oHasVolume(box))
	{
		m_v3AutoCenter = m_v3AutoHalfExtent = oCVec3::Null;
		return nullptr;
	}
	// Bounds from (-1, 0, 0) to (3, 2, 6) give the centre (1, 1, 3) and the half extent (2, 1, 3).
	// The body is made around its own origin, and the centre comes in through
	// _ComputePhysicObjectTransform.
	m_v3AutoCenter = box.GetCenter();
	m_v3AutoHalfExtent = box.GetExtent() * 0.5f;
	return _Built(world->CreateStaticBox(m_oFilter, m_v3AutoHalfExtent, oSBulletCollisionObjectParam()));
}

oIRigidObject* oCGoCptStaticShapeList::_CreateAutoCylinder()
{
	oIPhysicWorld* world = _GetPhysicWorld();
	oCCylinder cylinder;
	oCTResourcePtr<oCCollisionMesh> mesh = world ? oMeasuredMesh(m_rCollisionMesh) : oCTResourcePtr<oCCollisionMesh>();
	if (mesh)
		mesh->ComputeBoundingCylinder(cylinder);
	// The mesh test comes first because the cylinder is filled only when there is a mesh. A mesh
	// without shapes reports a radius of -FLT_MAX and is refused here, and the negated comparisons
	// refuse NaN too.
	if (!mesh || !(cylinder.m_fRadius > 0.f) || !(cylinder.m_fTop > cylinder.m_fBottom))
	{
		m_v3AutoCenter = oCVec3::Null;
		m_fAutoRadius = m_fAutoHalfHeight = 0.f;
		return nullptr;
	}
	m_v3AutoCenter = cylinder.m_v3Center;
	m_fAutoRadius = cylinder.m_fRadius;
	// Heights are relative to the centre, so a top of 1.5 and a bottom of -1.5 give a half height
	// of 1.5.
	m_fAutoHalfHeight = (cylinder.m_fTop - cylinder.m_fBottom) * 0.5f;
	return _Built(world->CreateStaticCylinder(m_oFilter, m_fAutoRadius, m_fAutoHalfHeight, oSBulletCollisionObjectParam()));
}

oIRigidObject* oCGoCptStaticShapeList::_CreateManualBox(bool recompute)
{
	oIPhysicWorld* world = _GetPhysicWorld();
	if (!world)
		return nullptr;
	// The mesh is measured on request or while no size is set. The result goes into the stored
	// manual members, so later builds keep it and hand-made edits survive. With nothing to measure
	// the half extent becomes 1, a box two units a side, and the offset is left alone.
	if (recompute || oIsNotSet(m_v3ManualHalfExtent))
	{
		oCBox3 box = oCBox3::Empty;
		if (oCTResourcePtr<oCCollisionMesh> mesh = oMeasuredMesh(m_rCollisionMesh))
			mesh->ComputeBounding(box);
		if (oHasVolume(box))
		{
			m_v3ManualOffset = box.GetCenter();
			m_v3ManualHalfExtent = box.GetExtent() * 0.5f;
		}
		else
			m_v3ManualHalfExtent = oCVec3(1.f, 1.f, 1.f);
	}
	return _Built(world->CreateStaticBox(m_oFilter, m_v3ManualHalfExtent, oSBulletCollisionObjectParam()));
}

oIRigidObject* oCGoCptStaticShapeList::_CreateManualCylinder(bool recompute)
{
	oIPhysicWorld* world = _GetPhysicWorld();
	if (!world)
		return nullptr;
	// The radius alone carries the marker, as both outcomes below set radius and half height
	// together. Without a usable mesh both become 1, and the offset stays.
	if (recompute || m_fManualRadius == -FLT_MAX)
	{
		oCCylinder cylinder;
		bool measured = false;
		if (oCTResourcePtr<oCCollisionMesh> mesh = oMeasuredMesh(m_rCollisionMesh))
		{
			mesh->ComputeBoundingCylinder(cylinder);
			measured = cylinder.m_fRadius > 0.f && cylinder.m_fTop > cylinder.m_fBottom;
		}
		if (measured)
		{
			m_v3ManualOffset = cylinder.m_v3Center;
			m_fManualRadius = cylinder.m_fRadius;
			m_fManualHalfHeight = (cylinder.m_fTop - cylinder.m_fBottom) * 0.5f;
		}
		else
			m_fManualRadius = m_fManualHalfHeight = 1.f;
	}
	return _Built(world->CreateStaticCylinder(m_oFilter, m_fManualRadius, m_fManualHalfHeight, oSBulletCollisionObjectParam()));
}

oIRigidObject* oCGoCptStaticShapeList::_CreateAutoSharedShapeList()
{
	if (m_rCollisionMesh.IsEmpty() || !_GetPhysicWorld())
		return nullptr;
	// Unlike the measuring builders this one needs the installed shapes, hence the default
	// request. The mesh is held in a member because the body uses its shapes for as long as it
	// exists.
	m_pHeldMesh = oCCollisionMesh::Request(m_rCollisionMesh, oCRscRequest(oCRscRequest::Default));
	oCCollisionMesh* mesh = m_pHeldMesh.Get();
	if (!mesh || mesh->IsDefaultLoaded())
	{
		m_pHeldMesh.Clear(); // a missing mesh builds nothing
		return nullptr;
	}
	oIRigidObject* object = __CreateAutoSharedShapeList();
	// One subscription per held mesh. The flag tells _DestroyAutoSharedShapeList whether there is
	// one to remove.
	if (!m_bMeshEventsSubscribed)
	{
		mesh->m_oEvents.Add(this, &oCGoCptStaticShapeList::_OnCollisionMeshLoaded);
		m_bMeshEventsSubscribed = true;
	}
	return object;
}

// The part of the build that a reload repeats: it takes the mesh already held and neither requests
// it nor subscribes again. A mesh on its default content, or one without an installed list, gives
// no body.
oIRigidObject* oCGoCptStaticShapeList::__CreateAutoSharedShapeList()
{
	oIPhysicWorld* world = _GetPhysicWorld();
	oCCollisionMesh const* mesh = m_pHeldMesh.Get();
	void* installed = mesh && !mesh->IsDefaultLoaded() ? mesh->GetInstalledShapeList() : nullptr;
	if (!world || !installed)
		return nullptr;
	return _Built(world->CreateStaticSharedShapeList(m_oFilter, installed, oSBulletCollisionObjectParam()));
}

void oCGoCptStaticShapeList::_OnCollisionMeshLoaded(oCRscEvent& event)
{
	if (event.m_uKind == oCRscEvent::Unloading)
	{
		// The installed shapes go with the mesh's content: so does the list.
		m_bRebuildOnReload = m_pObject != nullptr;
		if (m_pObject)
		{
			if (oIPhysicWorld* world = m_pObject->GetWorld())
				world->DestroyStaticSharedShapeList(static_cast<oIStaticSharedShapeList&>(*m_pObject));
			else
				delete m_pObject;
			m_pObject = nullptr;
		}
		m_oAttachPoint.SetPlatformObject(nullptr);
	}
	else if (event.m_uKind == oCRscEvent::Reloaded && m_bRebuildOnReload && !m_pObject)
	{
		// Rebuilt as the first build made it: the level object owns it and
		// it carries the user flags.
		m_bRebuildOnReload = false;
		m_pObject = __CreateAutoSharedShapeList();
		if (m_pObject)
		{
			_AdoptObject();
			// Placed by the last matrix and scale, not the initial transform, so a body that was
			// moved returns where it stood.
			_SetTransformAndScale(m_m4Transform, m_v3Scale);
		}
		_ComputeLocalBoundingBoxNoScale();
		m_oAttachPoint.SetPlatformObject(m_pObject);
	}
}

bool oCGoCptStaticShapeList::_IsBuiltAsCylinder() const
{
	return m_uBuiltShapeType == oSPhysCpntShapeType::AutoCylinder || m_uBuiltShapeType == oSPhysCpntShapeType::ManualCylinder;
}

void oCGoCptStaticShapeList::_DestroyAutoSharedShapeList()
{
	// The order matters: the body goes while the mesh's shapes are still held, the subscription is
	// removed while the mesh can still be reached, and the mesh is released last.
	if (m_pObject)
	{
		if (oIPhysicWorld* world = m_pObject->GetWorld())
			world->DestroyStaticSharedShapeList(static_cast<oIStaticSharedShapeList&>(*m_pObject));
		else
			delete m_pObject; // its world went first and took it out
		m_pObject = nullptr;
	}
	if (m_bMeshEventsSubscribed)
	{
		if (oCCollisionMesh* mesh = m_pHeldMesh.Get())
			mesh->m_oEvents.Remove(this, &oCGoCptStaticShapeList::_OnCollisionMeshLoaded);
		m_bMeshEventsSubscribed = false;
	}
	m_bRebuildOnReload = false;
	m_pHeldMesh.Clear();
}

// Works from the type that was built, not the one now selected. Calling it without a body is
// harmless, so the destructor can follow OnGameUnregister.
void oCGoCptStaticShapeList::_DestroyObject()
{
	if (m_uBuiltShapeType == oSPhysCpntShapeType::ShapeList)
		_DestroyAutoSharedShapeList();
	else
	{
		if (m_pObject)
		{
			oIPhysicWorld* world = m_pObject->GetWorld();
			if (!world)
				delete m_pObject; // its world went first and took it out
			else if (_IsBuiltAsCylinder())
				world->DestroyStaticCylinder(static_cast<oIStaticCylinder&>(*m_pObject));
			else
				world->DestroyStaticBox(static_cast<oIStaticBox&>(*m_pObject));
			m_pObject = nullptr;
		}
		// Measured values are wiped because the next build measures again. The manual ones stay,
		// being settings that are stored with the component.
		if (m_uBuiltShapeType == oSPhysCpntShapeType::AutoCylinder)
		{
			m_v3AutoCenter = oCVec3::Null;
			m_fAutoRadius = m_fAutoHalfHeight = 0.f;
		}
		else if (m_uBuiltShapeType != oSPhysCpntShapeType::ManualBox && m_uBuiltShapeType != oSPhysCpntShapeType::ManualCylinder)
			m_v3AutoCenter = m_v3AutoHalfExtent = oCVec3::Null;
	}
	m_oLocalBox = oCBox3::Empty;
	m_oAttachPoint.SetPlatformObject(nullptr);
}

// --- placing -----------------------------------------------------------------------------

oCVec3 oCGoCptStaticShapeList::_ComputeApplicableScaleAccordingToPhysicObject(oCVec3 const& scale) const
{
	if (!_IsBuiltAsCylinder())
		return scale;
	// An upright cylinder stays round: the larger of its two across scales.
	float const across = std::max(scale.m_fX, scale.m_fZ);
	// A scale of (2, 3, 1) becomes (2, 3, 2).
	return oCVec3(across, scale.m_fY, across);
}

oCMatrix4 oCGoCptStaticShapeList::_ComputePhysicObjectTransform(oCMatrix4 const& matrix, oCVec3 const& applied) const
{
	// The body scales around its own centre, so the offset has to be scaled separately: an offset
	// of (0, 1, 0) under the scale (1, 2, 1) moves the body 2 along the matrix's own Y axis. A
	// shape list gets no offset, as its shapes carry their own matrices.
	oCMatrix4 r = matrix;
	switch (m_uBuiltShapeType)
	{
	case oSPhysCpntShapeType::ShapeList:
		break;
	case oSPhysCpntShapeType::ManualBox:
	case oSPhysCpntShapeType::ManualCylinder:
		r.LocalTranslate(oMulPerAxis(m_v3ManualOffset, applied));
		break;
	default:
		r.LocalTranslate(oMulPerAxis(m_v3AutoCenter, applied));
		break;
	}
	return r;
}

void oCGoCptStaticShapeList::_SetTransformAndScale(oCMatrix4 const& matrix, oCVec3 const& scale)
{
	// Without a body nothing is recorded either, so m_m4Transform and m_v3Scale keep their last
	// values.
	if (!m_pObject)
		return;
	m_v3Scale = scale;
	m_v3AppliedScale = _ComputeApplicableScaleAccordingToPhysicObject(scale);
	m_pObject->SetLocalScaling(m_v3AppliedScale);
	oCMatrix4 const placed = _ComputePhysicObjectTransform(matrix, m_v3AppliedScale);
	// Must run before SetTransform, because the distance to move is the difference between the
	// body's present transform and the new one.
	if (m_bContactFollowMovement)
		_CheckAttachAndMoveAttachableObjectsIfAppliable(placed);
	m_pObject->SetTransform(placed);
	// The matrix is kept without the offset. Storing the placed one would add the offset again at
	// the next call.
	m_m4Transform = matrix;
}

void oCGoCptStaticShapeList::_CheckAttachAndMoveAttachableObjectsIfAppliable(oCMatrix4 const& target)
{
	oCMatrix4 current;
	m_pObject->GetTransform(current);
	// From (0, 1, 0) to (0, 1.5, 0) the attached objects move by (0, 0.5, 0). Translation alone is
	// passed on, so a body turning in place gives no movement.
	oCVec3 const move = target.GetTranslation() - current.GetTranslation();
	m_oAttachPoint.CheckAttach();
	m_oAttachPoint.Move(move);
}

void oCGoCptStaticShapeList::SetTranslation(oCVec3 const& position)
{
	if (!m_pObject)
		return;
	// Starts from the stored matrix rather than the body's own, which already includes the offset,
	// and so keeps the rotation.
	oCMatrix4 m = m_m4Transform;
	m.SetTranslation(position);
	_SetTransformAndScale(m, m_v3Scale);
}

void oCGoCptStaticShapeList::_ComputeLocalBoundingBoxNoScale()
{
	if (!m_pObject)
	{
		m_oLocalBox = oCBox3::Empty;
		return;
	}
	// The bounds are in the component's space before scaling, with the offset included. They
	// depend on the values the builder has just set, so this runs after the build.
	switch (m_uBuiltShapeType)
	{
	case oSPhysCpntShapeType::AutoBox:
		m_oLocalBox = oCentredBox(m_v3AutoCenter, m_v3AutoHalfExtent);
		break;
	case oSPhysCpntShapeType::AutoCylinder:
		m_oLocalBox = oCylinderBox(m_v3AutoCenter, m_fAutoRadius, m_fAutoHalfHeight);
		break;
	case oSPhysCpntShapeType::ShapeList:
		if (oCCollisionMesh const* mesh = m_pHeldMesh.Get())
			mesh->ComputeBounding(m_oLocalBox);
		break;
	case oSPhysCpntShapeType::ManualBox:
		m_oLocalBox = oCentredBox(m_v3ManualOffset, m_v3ManualHalfExtent);
		break;
	case oSPhysCpntShapeType::ManualCylinder:
		m_oLocalBox = oCylinderBox(m_v3ManualOffset, m_fManualRadius, m_fManualHalfHeight);
		break;
	default: // the auto sphere and unknown types have no bounds of their own
		m_oLocalBox = oCBox3::Empty;
		break;
	}
}

// --- checks and drawing ------------------------------------------------------------------

void oCGoCptStaticShapeList::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	// Checked before the start, and just for components that name a mesh. The warning rests on the
	// mesh having fallen back to its default content, and a null request result adds no entry.
	if (type != oSGameCheck::PreStart || m_rCollisionMesh.IsEmpty())
		return;
	oCResourceRef const ref(m_rCollisionMesh);
	oCTResourcePtr<oCCollisionMesh> mesh = oCCollisionMesh::Request(ref, oCRscRequest(oCRscRequest::Default));
	if (mesh && mesh->IsDefaultLoaded())
		report.AddEntry(oSGameReportLevel::Warn, oCTFormat<char>(oCTStrLiteral<char>("Collision {0} not found"), ref.GetPath()), 0, GetOwnerGo());
}

void oCGoCptStaticShapeList::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (!m_pObject || !oPhysicsGameDrawsShapes(info))
		return;
	// Rebuilds the body's placement from the stored matrix, so the drawing follows the same offset
	// rule as the physics.
	oCMatrix4 m = _ComputePhysicObjectTransform(m_m4Transform, m_v3AppliedScale);
	// Scaling the three axis rows gives the drawing the body's size. The position needs no scaling
	// here, as the offset was scaled in the step before.
	m.SetRow(0, m.GetRow(0) * m_v3AppliedScale.m_fX);
	m.SetRow(1, m.GetRow(1) * m_v3AppliedScale.m_fY);
	m.SetRow(2, m.GetRow(2) * m_v3AppliedScale.m_fZ);
	oCImDrawOpt passes[2];
	oPhysicsGameDrawOptions(m_oFilter.GetGroup(), info.m_oOptions, passes[0], passes[1]);
	for (oCImDrawOpt const& options : passes)
		switch (m_uBuiltShapeType)
		{
		case oSPhysCpntShapeType::ShapeList:
			if (oCCollisionMesh const* mesh = m_pHeldMesh.Get())
				mesh->GetShapes().Draw3dInfo(m, renderer, options);
			break;
		case oSPhysCpntShapeType::AutoCylinder:
			// Heights run evenly to both sides because the matrix already sits at the cylinder's
			// centre. The boxes below are drawn the same way, from minus to plus their half
			// extent.
			renderer.DrawCylinder(m_fAutoRadius, m_fAutoHalfHeight, -m_fAutoHalfHeight, m, options);
			break;
		case oSPhysCpntShapeType::ManualCylinder:
			renderer.DrawCylinder(m_fManualRadius, m_fManualHalfHeight, -m_fManualHalfHeight, m, options);
			break;
		case oSPhysCpntShapeType::ManualBox:
			renderer.DrawOBox(-m_v3ManualHalfExtent, m_v3ManualHalfExtent, m, options);
			break;
		// Matches the default of _CreateObject: whatever was built as an auto box is drawn as one,
		// the auto sphere type included.
		default:
			renderer.DrawOBox(-m_v3AutoHalfExtent, m_v3AutoHalfExtent, m, options);
			break;
		}
}
