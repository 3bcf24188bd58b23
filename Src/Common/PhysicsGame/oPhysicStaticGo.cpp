/*
 * Ties three kinds of game object to static collision in the scene's physics world and keeps the
 * two in step. The box and the extent follow one pattern: registration creates the physics object
 * and then places it, setters update the matrix first and push it to the object after, and
 * unregistration destroys it. A null object pointer stands for "not built", and the switches,
 * queries and transform pushes test it first. The shape list leaves building to its component and
 * feeds it the transform, the scale and the switch. Loading branches on the minor version found in
 * the file, so the thresholds in the Serialize methods must go on matching the old layouts.
 */
#include "PhysicsGame/oPhysicStaticGo.h"

#include "Engine/Scene/oGameScene.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Kernel/Numbers/oUnit.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oImRenderer.h"
#include "Physics/oPhysicWorld.h"
#include "PhysicsGame/oPhysicsGameDefinitions.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	char const* const c_szColIcon = "Editor/Icon/icon_colmesh.png";
	char const* const c_szActiveHelp = "Activate the collision, while game is running";

	// What the three switchable classes register alike.
	void oRegisterSwitchableClass(oCMetaClass& meta, char const* label, unsigned minor)
	{
		// The minor comes from the class's c_uMinor, which its Serialize also uses as the layout
		// to write. A change of stored layout must raise that constant, or old and new files could
		// not be told apart on loading.
		meta.SetLabel(label);
		meta.SetVersion(oCVersion(1, minor));
		meta.AddFlags(oSMetaFlags::Kind2);
		oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Physics());
		oSGoClassIcon::Set(meta, oCTStr<char>(c_szColIcon));
	}

	// Files of the oldest minors hold the filter as two bare 16-bit words.
	bool oSerializeFilter(oISerializer& s, oCPhysicFilter& filter, bool asWords)
	{
		// Callers ask for words only while loading, so saving takes this branch and writes the
		// filter's own form.
		if (!asWords)
			return filter.Serialize(s, nullptr);
		uint16_t group = 0, mask = 0;
		if (!s.Serialize(group, nullptr) || !s.Serialize(mask, nullptr))
			return false;
		// Assigned only once both words are read, so a failed read leaves the filter as it was.
		filter = oCPhysicFilter(group, mask);
		return true;
	}

	oIPhysicWorld* oWorldOf(oCGameObject const& go)
	{
		// Null when the object is in no scene; the create methods then build nothing and report
		// nothing.
		return go.GetScene() ? go.GetScene()->GetPhysicWorld() : nullptr;
	}

	// Reads where the physics object stands now, which need not be what the game object's matrices
	// say.
	oCMatrix4 oCurrentTransformOf(oIRigidObject const& object)
	{
		oCMatrix4 m;
		object.GetTransform(m);
		return m;
	}
} // namespace

// --- states --------------------------------------------------------------------------------

void oCPhysicStaticBoxGoState::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Static collision box state");
	meta.AddFlags(oSMetaFlags::Obsolete);
	oREGISTER_ATTRIBUTE(meta, oCPhysicStaticBoxGoState, m_bActive, 0x6E65D81);
}
oREGISTER_CLASS(oCPhysicStaticBoxGoState)

bool oCPhysicStaticBoxGoState::Serialize(oISerializer& s)
{
	// One line both reads and writes, so the order base part then flag is the stored order; the
	// first failure stops the rest.
	return oISerializable::Serialize(s) && s.Serialize(m_bActive, nullptr);
}

void oCPhysicStaticExtentGoState::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Static collision extent state");
	meta.AddFlags(oSMetaFlags::Obsolete);
	oREGISTER_ATTRIBUTE(meta, oCPhysicStaticExtentGoState, m_bActive, 0x6E65D82);
}
oREGISTER_CLASS(oCPhysicStaticExtentGoState)

bool oCPhysicStaticExtentGoState::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && s.Serialize(m_bActive, nullptr);
}

// --- oCPhysicStaticBoxGo ---------------------------------------------------------------------

void oCPhysicStaticBoxGo::StaticConstructor(oCMetaClass& meta)
{
	oRegisterSwitchableClass(meta, "Static collision box", c_uMinor);
	oREGISTER_ATTRIBUTE(meta, oCPhysicStaticBoxGo, m_bActiveOnStart, 0x299A334);
	oREGISTER_ATTRIBUTE(meta, oCPhysicStaticBoxGo, m_oFilter, 0x299A336);
	oREGISTER_ATTRIBUTE(meta, oCPhysicStaticBoxGo, m_v3HalfExtent, 0x299A326)
	->SetUnit(oCUnit::M);
	oREGISTER_METHOD(meta, oCPhysicStaticBoxGo, Sc_SetCollisionActive, 0x299A324, "Active")
	->SetHelp(oCTStr<char>(c_szActiveHelp));
	oREGISTER_METHOD(meta, oCPhysicStaticBoxGo, Sc_IsCollisionActive, 0x299A325);
	oREGISTER_METHOD(meta, oCPhysicStaticBoxGo, Sc_ActivateCollision, 0x299A332);
	oREGISTER_METHOD(meta, oCPhysicStaticBoxGo, Sc_DeactivateCollision, 0x299A333);
	oREGISTER_METHOD(meta, oCPhysicStaticBoxGo, Sc_ToggleCollisionActivation, 0x299A335);
}
oREGISTER_CLASS(oCPhysicStaticBoxGo)

oCPhysicStaticBoxGo::~oCPhysicStaticBoxGo()
{
	_DestroyPhysicBox();
}

// How each minor loads: 0 and 1 give the size and two filter words, and m_bActiveOnStart keeps its
// value, true on a fresh object; 2 adds the flag after the words; 3 has the filter's own form,
// then the flag. Saving uses c_uMinor and so takes the newest layout throughout.
bool oCPhysicStaticBoxGo::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	unsigned const v = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oCMatrixGo::Serialize(s) || !oSTSerialize<oCVec3>::Serialize(s, m_v3HalfExtent, nullptr) ||
		!oSerializeFilter(s, m_oFilter, !saving && v <= 2))
		return false;
	if ((saving || v >= 2) && !s.Serialize(m_bActiveOnStart, nullptr))
		return false;
	// Checked only on loading, before the size can reach CreateStaticBox. Returning false makes
	// the load of this object fail.
	if (!saving && !oPhysicsIsFinite(m_v3HalfExtent))
	{
		oReportError("PhysicsGame", "Static collision box: a half extent is not finite");
		return false;
	}
	return true;
}

// Expects m_pBox to be null, since the pointer is overwritten without a release: SetHalfExtent
// destroys first for that reason. The box is not placed here, so a caller must follow with
// _ApplyTransform. On failure m_pBox stays null and the object lives on without collision.
void oCPhysicStaticBoxGo::_CreatePhysicBox()
{
	oIPhysicWorld* world = oWorldOf(*this);
	if (!world)
		return;
	m_pBox = world->CreateStaticBox(m_oFilter, m_v3HalfExtent, oSBulletCollisionObjectParam());
	if (!m_pBox)
		return;
	// Lets code that holds only the box find its way back to this object and its class.
	m_pBox->m_oUserData = oCTypedPtr(this, *GetMetaClass());
	// A new box starts switched on, whatever m_bActiveOnStart says; GameStart and SetHalfExtent
	// set the wanted state afterwards.
	m_pBox->Activate(true);
}

// Can be called repeatedly, because the pointer is cleared at the end: the destructor calls it
// again after unregistration and finds nothing to do.
void oCPhysicStaticBoxGo::_DestroyPhysicBox()
{
	if (!m_pBox)
		return;
	// The world is asked of the box and not of the scene, so this still works once the object has
	// left its scene.
	if (oIPhysicWorld* world = m_pBox->GetWorld())
		world->DestroyStaticBox(*m_pBox);
	else
		delete m_pBox; // its world went first and took it out
	m_pBox = nullptr;
}

// The box stands at the initial matrix, unlike the extent, which follows the current one.
void oCPhysicStaticBoxGo::_ApplyTransform()
{
	if (m_pBox)
		m_pBox->SetTransform(m_m4InitialMatrix);
}

void oCPhysicStaticBoxGo::OnGameRegister()
{
	oCMatrixGo::OnGameRegister();
	// Creation must come before placing, as _ApplyTransform does nothing without a box.
	_CreatePhysicBox();
	_ApplyTransform();
}

void oCPhysicStaticBoxGo::OnGameUnregister()
{
	oCMatrixGo::OnGameUnregister();
	_DestroyPhysicBox();
}

void oCPhysicStaticBoxGo::GameStart()
{
	oCMatrixGo::GameStart();
	// Replaces the switched-on state the box got at creation. A box whose start value is false
	// therefore collides from registration up to this call.
	SetColActive(m_bActiveOnStart);
}

void oCPhysicStaticBoxGo::GameStop()
{
	oCMatrixGo::GameStop();
}

void oCPhysicStaticBoxGo::SetColActive(bool active)
{
	if (m_pBox)
		m_pBox->Activate(active);
}

bool oCPhysicStaticBoxGo::IsColActive() const
{
	return m_pBox && m_pBox->IsActive();
}

// The size is given to the box only at creation, so a new size means a new box. Without one the
// size is just stored, and the next registration builds with it.
void oCPhysicStaticBoxGo::SetHalfExtent(oCVec3 const& halfExtent)
{
	m_v3HalfExtent = halfExtent;
	if (!m_pBox)
		return;
	// Must be read before the old box goes, since the new one comes up active. A switched-off box
	// set to (2, 1, 2) reads false here, is rebuilt active, and is switched off again by the last
	// line.
	bool const active = m_pBox->IsActive();
	_DestroyPhysicBox();
	_CreatePhysicBox();
	_ApplyTransform();
	SetColActive(active);
}

void oCPhysicStaticBoxGo::SetInitialPos(oCVec3 const& pos)
{
	// The base call comes first because _ApplyTransform pushes the matrix that it updates.
	oCMatrixGo::SetInitialPos(pos);
	_ApplyTransform();
}

void oCPhysicStaticBoxGo::SetInitialRot(oCQuaternion const& rot)
{
	oCMatrixGo::SetInitialRot(rot);
	_ApplyTransform();
}

// Shifts the box from its own present transform, keeping its rotation: a box at (100, 0, 5) with
// an offset of (-100, 0, 0) ends at (0, 0, 5). The result does not depend on what the base call
// does to the initial matrix. The second argument is ignored and false is passed on.
void oCPhysicStaticBoxGo::OffsetEnginePos(oCVec3 const& offset, bool)
{
	oCMatrixGo::OffsetEnginePos(offset, false);
	if (!m_pBox)
		return;
	oCMatrix4 m = oCurrentTransformOf(*m_pBox);
	m.SetTranslation(m.GetTranslation() + offset);
	m_pBox->SetTransform(m);
}

void oCPhysicStaticBoxGo::GetWorldOBox(oCOBox3& box) const
{
	box.m_m4Transform = m_m4InitialMatrix;
	// The box is symmetric about the object's origin: half sizes (2, 1, 2) span (-2, -1, -2) to
	// (2, 1, 2) before the matrix is applied. No physics box is needed for this answer.
	box.m_b3Box = oCBox3{-m_v3HalfExtent, m_v3HalfExtent};
}

// Must name the class that SaveGoState and LoadGoState cast to, since those casts are unchecked.
oIMetaType const* oCPhysicStaticBoxGo::GetGoStateType() const
{
	return oCTRegisterClass<oCPhysicStaticBoxGoState>::MetaClass();
}

// Without a box this stores false, as IsColActive answers false then.
void oCPhysicStaticBoxGo::SaveGoState(oIGoState& state) const
{
	static_cast<oCPhysicStaticBoxGoState&>(state).m_bActive = IsColActive();
}

// Takes effect only if the box already exists; otherwise the loaded value is dropped.
void oCPhysicStaticBoxGo::LoadGoState(oIGoState const& state)
{
	SetColActive(static_cast<oCPhysicStaticBoxGoState const&>(state).m_bActive);
}

void oCPhysicStaticBoxGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (!oPhysicsGameDrawsShapes(info) && !info.m_bPreSelected && !info.m_bSelected)
		return;
	// Shows the physics box where it really stands, and falls back to the initial matrix while
	// none is built, so the shape can be drawn before registration too.
	oCMatrix4 const m = m_pBox ? oCurrentTransformOf(*m_pBox) : m_m4InitialMatrix;
	oCImDrawOpt passes[2];
	oPhysicsGameDrawOptions(m_oFilter.GetGroup(), info.m_oOptions, passes[0], passes[1]);
	for (oCImDrawOpt const& options : passes)
		renderer.DrawOBox(-m_v3HalfExtent, m_v3HalfExtent, m, options);
}

// --- oCPhysicStaticExtentGo ------------------------------------------------------------------

void oCPhysicStaticExtentGo::StaticConstructor(oCMetaClass& meta)
{
	oRegisterSwitchableClass(meta, "Static collision extent", c_uMinor);
	oREGISTER_ATTRIBUTE(meta, oCPhysicStaticExtentGo, m_bCollisionActiveOnStart, 0x299A32E);
	oREGISTER_ATTRIBUTE(meta, oCPhysicStaticExtentGo, m_oFilter, 0x299A330);
	oREGISTER_METHOD(meta, oCPhysicStaticExtentGo, Sc_SetCollisionActive, 0x299A329, "Active")
	->SetHelp(oCTStr<char>(c_szActiveHelp));
	oREGISTER_METHOD(meta, oCPhysicStaticExtentGo, Sc_IsCollisionActive, 0x299A32A);
	oREGISTER_METHOD(meta, oCPhysicStaticExtentGo, Sc_ActivateCollision, 0x299A32C);
	oREGISTER_METHOD(meta, oCPhysicStaticExtentGo, Sc_DeactivateCollision, 0x299A32D);
	oREGISTER_METHOD(meta, oCPhysicStaticExtentGo, Sc_ToggleCollisionActivation, 0x299A32F);
}
oREGISTER_CLASS(oCPhysicStaticExtentGo)

oCPhysicStaticExtentGo::~oCPhysicStaticExtentGo()
{
	_DestroyPhysicObject();
}

// The same scheme as the box with other thresholds: minor 0 has two filter words and no flag, 1
// has the words and the flag, 2 has the filter's own form and the flag.
bool oCPhysicStaticExtentGo::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	unsigned const v = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oCMatrixGo::Serialize(s) || !oSTSerialize<oCExtentUnion>::Serialize(s, m_oExtent, nullptr) ||
		!oSerializeFilter(s, m_oFilter, !saving && v <= 1))
		return false;
	if ((saving || v >= 1) && !s.Serialize(m_bCollisionActiveOnStart, nullptr))
		return false;
	// Sizes of kinds not in use are checked as well. The box sizes matter beyond the box kind,
	// because _CreatePhysicObject also uses them for kinds without a case of their own.
	oCExtentUnion const& e = m_oExtent;
	if (!saving && (!oPhysicsIsFinite(e.m_v3BoxExtent) || !std::isfinite(e.m_fSphereRadius) || !std::isfinite(e.m_fCylinderRadius) ||
					   !std::isfinite(e.m_fCylinderHalfHeight)))
	{
		oReportError("PhysicsGame", "Static collision extent: a size is not finite");
		return false;
	}
	return true;
}

// In older data oCMatrixGo is the direct parent and there is no part for oCDynMatrixGo. The base
// gets the first chance to handle the change; otherwise the loader is told that this level was
// inserted between the two.
bool oCPhysicStaticExtentGo::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (oCDynMatrixGo::OnLoadingChangedClassHierarchy(info))
		return true;
	return info.HandleNewIntermediateClass(oCMatrixGo::ClassName(), oCDynMatrixGo::ClassName(), false, 1, 0);
}

// Needs m_pObject to be null on entry and leaves the placing to _ApplyTransform, as the box does.
void oCPhysicStaticExtentGo::_CreatePhysicObject()
{
	oIPhysicWorld* world = oWorldOf(*this);
	if (!world)
		return;
	oSBulletCollisionObjectParam const param;
	// A kind added here with a new sort of physics object also needs its branch in
	// _DestroyPhysicObject, whose last else casts whatever remains to a static box.
	switch (m_oExtent.GetKind())
	{
	case oSExtent::Sphere:
		m_pObject = world->CreateStaticSphere(m_oFilter, m_oExtent.m_fSphereRadius, param);
		break;
	case oSExtent::Cylinder:
		m_pObject = world->CreateStaticCylinder(m_oFilter, m_oExtent.m_fCylinderRadius, m_oExtent.m_fCylinderHalfHeight, param);
		break;
	default: // cones and capsules collide as the box of the box half sizes
		m_pObject = world->CreateStaticBox(m_oFilter, m_oExtent.m_v3BoxExtent, param);
		break;
	}
	if (!m_pObject)
		return;
	m_pObject->m_oUserData = oCTypedPtr(this, *GetMetaClass());
	m_pObject->Activate(true);
}

void oCPhysicStaticExtentGo::_DestroyPhysicObject()
{
	if (!m_pObject)
		return;
	oIPhysicWorld* world = m_pObject->GetWorld();
	// By the kind it was built as: the extent may have changed kind since.
	if (!world)
		delete m_pObject; // its world went first and took it out
	else if (m_pObject->GetKind() == oSPhysicObjectKind::StaticSphere)
		world->DestroyStaticSphere(static_cast<oIStaticSphere&>(*m_pObject));
	else if (m_pObject->GetKind() == oSPhysicObjectKind::StaticCylinder)
		world->DestroyStaticCylinder(static_cast<oIStaticCylinder&>(*m_pObject));
	else
		world->DestroyStaticBox(static_cast<oIStaticBox&>(*m_pObject));
	m_pObject = nullptr;
}

// Pushes the current matrix, so the collision follows moves made while the game runs.
void oCPhysicStaticExtentGo::_ApplyTransform()
{
	if (m_pObject)
		m_pObject->SetTransform(m_m4CurMatrix);
}

void oCPhysicStaticExtentGo::OnGameRegister()
{
	oCDynMatrixGo::OnGameRegister();
	_CreatePhysicObject();
	_ApplyTransform();
}

void oCPhysicStaticExtentGo::OnGameUnregister()
{
	// The base may go first, because the destruction below gets its world from the physics object
	// itself.
	oCDynMatrixGo::OnGameUnregister();
	_DestroyPhysicObject();
}

void oCPhysicStaticExtentGo::GameStart()
{
	oCDynMatrixGo::GameStart();
	SetColActive(m_bCollisionActiveOnStart);
	// Placed again after the base call, so that the object starts at the current matrix whatever
	// that call did to it.
	_ApplyTransform();
}

void oCPhysicStaticExtentGo::GameStop()
{
	oCDynMatrixGo::GameStop();
}

void oCPhysicStaticExtentGo::SetColActive(bool active)
{
	if (m_pObject)
		m_pObject->Activate(active);
}

bool oCPhysicStaticExtentGo::IsColActive() const
{
	return m_pObject && m_pObject->IsActive();
}

// What reaches the physics object is the current matrix, so the collision moves only as far as the
// base setter changes that one.
void oCPhysicStaticExtentGo::SetInitialPos(oCVec3 const& pos)
{
	oCDynMatrixGo::SetInitialPos(pos);
	_ApplyTransform();
}

void oCPhysicStaticExtentGo::SetInitialRot(oCQuaternion const& rot)
{
	oCDynMatrixGo::SetInitialRot(rot);
	_ApplyTransform();
}

void oCPhysicStaticExtentGo::SetPos(oCVec3 const& pos)
{
	oCDynMatrixGo::SetPos(pos);
	_ApplyTransform();
}

void oCPhysicStaticExtentGo::SetRot(oCQuaternion const& rot)
{
	oCDynMatrixGo::SetRot(rot);
	_ApplyTransform();
}

void oCPhysicStaticExtentGo::GetWorldOBox(oCOBox3& box) const
{
	box.m_m4Transform = m_m4InitialMatrix;
	m_oExtent.ComputeBounding(box.m_b3Box);
}

// Pairs with the unchecked casts in the two methods below; the three must change together.
oIMetaType const* oCPhysicStaticExtentGo::GetGoStateType() const
{
	return oCTRegisterClass<oCPhysicStaticExtentGoState>::MetaClass();
}

void oCPhysicStaticExtentGo::SaveGoState(oIGoState& state) const
{
	static_cast<oCPhysicStaticExtentGoState&>(state).m_bActive = IsColActive();
}

void oCPhysicStaticExtentGo::LoadGoState(oIGoState const& state)
{
	SetColActive(static_cast<oCPhysicStaticExtentGoState const&>(state).m_bActive);
}

void oCPhysicStaticExtentGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCImDrawOpt passes[2];
	oPhysicsGameDrawOptions(m_oFilter.GetGroup(), info.m_oOptions, passes[0], passes[1]);
	bool const both = oPhysicsGameDrawsShapes(info) || info.m_bPreSelected || info.m_bSelected;
	// The second pass is drawn in every case, unlike for the box, which draws nothing without the
	// flag or a selection. With the flag or a selection the loop starts at 0 and draws both.
	for (unsigned i = both ? 0 : 1; i < 2; ++i)
		m_oExtent.DebugDraw3d(renderer, m_m4CurMatrix, passes[i]);
}

// --- oCPhysicStaticShapeListGo ---------------------------------------------------------------

void oCPhysicStaticShapeListGo::StaticConstructor(oCMetaClass& meta)
{
	oRegisterSwitchableClass(meta, "Static shape list", c_uMinor);
	oREGISTER_METHOD(meta, oCPhysicStaticShapeListGo, Sc_SetCollisionActive, 0x3881BE7, "Active")
	->SetHelp(oCTStr<char>(c_szActiveHelp));
	oREGISTER_METHOD(meta, oCPhysicStaticShapeListGo, Sc_IsCollisionActive, 0x3881BE8);
	oREGISTER_METHOD(meta, oCPhysicStaticShapeListGo, Sc_ActivateCollision, 0x3881BE9);
	oREGISTER_METHOD(meta, oCPhysicStaticShapeListGo, Sc_DeactivateCollision, 0x3881BEA);
}
oREGISTER_CLASS(oCPhysicStaticShapeListGo)

oCPhysicStaticShapeListGo::oCPhysicStaticShapeListGo()
{
	// The component is a member, so this object owns its storage and the component list only
	// refers to it.
	AddExistingComponent(m_oCollision, oCTStr<char>());
}

oCPhysicStaticShapeListGo::~oCPhysicStaticShapeListGo()
{
	// Must happen here: members are destroyed before the base destructor runs, and the base would
	// otherwise still list a component that is gone.
	RemoveComponent(m_oCollision);
}

bool oCPhysicStaticShapeListGo::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	unsigned const v = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oCPosRotGo::Serialize(s) || !s.Serialize(static_cast<oISerializable&>(m_oCollision), "Collision"))
		return false;
	// Files of minor 0 have no scale, and the member keeps its value, (1, 1, 1) on a fresh object.
	if ((saving || v >= 1) && !oSTSerialize<oCVec3>::Serialize(s, m_v3InitialScale, nullptr))
		return false;
	if (!saving && !oPhysicsIsFinite(m_v3InitialScale))
	{
		oReportError("PhysicsGame", "Static shape list: the initial scale is not finite");
		return false;
	}
	return true;
}

bool oCPhysicStaticShapeListGo::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// Data stored under the old name is mapped to the present one; other changes go to the base.
	if (info.HandleClassNameChange("oCBasicStaticShapeList", ClassName()))
		return true;
	return oCPosRotGo::OnLoadingChangedClassHierarchy(info);
}

// Appends to the given string and does not clear it first.
void oCPhysicStaticShapeListGo::BuildShortName(oCTString<char>& out) const
{
	if (m_oCollision.m_rCollisionMesh.IsEmpty())
		oCPosRotGo::BuildShortName(out);
	else
		out += m_oCollision.m_rCollisionMesh.GetPath();
}

// Builds the matrix from the initial rotation and position alone. The scale travels beside it as
// its own argument and is not multiplied into the matrix.
void oCPhysicStaticShapeListGo::_ApplyTransform()
{
	oCMatrix4 m = oCMatrix4::Identity;
	m.SetOrientation(m_qInitialRot);
	m.SetTranslation(m_v3InitialPos);
	m_oCollision.SetTransformAndScale(m, m_v3InitialScale);
}

void oCPhysicStaticShapeListGo::OnGameRegister()
{
	oCPosRotGo::OnGameRegister();
	// Comes after the base call, since the component builds its collision during registration and
	// has to exist before it can be placed.
	_ApplyTransform();
}

void oCPhysicStaticShapeListGo::SetInitialPos(oCVec3 const& pos)
{
	oCPosRotGo::SetInitialPos(pos);
	_ApplyTransform();
}

void oCPhysicStaticShapeListGo::SetInitialRot(oCQuaternion const& rot)
{
	oCPosRotGo::SetInitialRot(rot);
	_ApplyTransform();
}

void oCPhysicStaticShapeListGo::SetInitialScale(oCVec3 const& scale)
{
	m_v3InitialScale = scale;
	_ApplyTransform();
}

void oCPhysicStaticShapeListGo::SetColActive(bool active)
{
	// Remembered before the call because SetActive may itself build the collision. An object that
	// appears during the call has not been placed yet and gets its transform below; one that was
	// there before keeps its own.
	bool const built = m_oCollision.GetPhysicObject() != nullptr;
	m_oCollision.SetActive(active);
	if (!built && m_oCollision.GetPhysicObject())
		_ApplyTransform();
}

void oCPhysicStaticShapeListGo::GetWorldOBox(oCOBox3& box) const
{
	// With another shape type or no mesh held, the method returns without touching the box, so the
	// caller's values stand.
	oCCollisionMesh const* mesh = m_oCollision.GetShapeType() == oSPhysCpntShapeType::ShapeList ? m_oCollision.GetHeldMesh() : nullptr;
	if (!mesh)
		return;
	box.m_m4Transform = oCMatrix4::Identity;
	// Here the scale does go into the matrix, because the bounds come from the mesh without it: a
	// mesh spanning -1 to 1 in x with a scale of 3 covers -3 to 3 around the object.
	box.m_m4Transform.SetOrientation(GetRot(), m_v3InitialScale);
	box.m_m4Transform.SetTranslation(GetPos());
	mesh->ComputeBounding(box.m_b3Box);
}
