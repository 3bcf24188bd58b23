/*
 * Keeps a collision component in step with a static mesh. The position, rotation and scale setters
 * overridden here let the base class store the value first, then read the whole transform back
 * through the getters and place the collision there. Registration holds these placements back and
 * makes a single one at its end. Visibility can drive the collision's active state, and a
 * collision that first comes into being on activation is placed at once.
 */
#include "PhysicsGame/oStaticColMeshGo.h"

#include "Game/Objects/oGameLibDefinitions.h"
#include "Math/Geometry/oBox.h"
#include "PhysicsGame/oPhysicsGameDefinitions.h"
#include "Reflection/oIcons.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"

void oCStaticColMeshGO::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Static collision mesh");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Physics());
	oSGoClassIcon::Set(meta, oIcons::ColGeometry);
	oREGISTER_ATTRIBUTE(meta, oCStaticColMeshGO, m_bLinkCollisionToVisibility, 107621928);
	oREGISTER_METHOD(meta, oCStaticColMeshGO, Sc_SetColActive, 59251529, "Active");
	oREGISTER_METHOD(meta, oCStaticColMeshGO, Sc_IsColActive, 59251530);
	oREGISTER_METHOD(meta, oCStaticColMeshGO, Sc_ActivateCol, 109709958);
	oREGISTER_METHOD(meta, oCStaticColMeshGO, Sc_DeactivateCol, 109709960);
	oREGISTER_METHOD(meta, oCStaticColMeshGO, Sc_ToggleColActivation, 109709962);
}
oREGISTER_CLASS(oCStaticColMeshGO)

oCStaticColMeshGO::oCStaticColMeshGO()
{
	AddExistingComponent(m_oCollision, oCTStr<char>());
	_AcceptNonUniformScales();
}

void oCStaticColMeshGO::_AcceptNonUniformScales()
{
	Ui_GetGeoCpt().SetRestrictedToUniformScale(false);
	Ui_GetGeoCpt().SetConstrainedToUniformScale(false);
}

oCStaticColMeshGO::~oCStaticColMeshGO()
{
	// The component is a member of this object, so it has to leave the component list before it is
	// destroyed; the base destructor runs after that.
	RemoveComponent(m_oCollision);
}

bool oCStaticColMeshGO::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oCStaticMeshGO::Serialize(s) || !s.Serialize(static_cast<oISerializable&>(m_oCollision), "Collision"))
		return false;
	// Data of minor 0 has no such field: the link then keeps the value it had, true in a new
	// object.
	if ((saving || m >= 1) && !s.Serialize(m_bLinkCollisionToVisibility, nullptr))
		return false;
	// Done again here so that both switches end off whatever the base part has loaded.
	if (!saving)
		_AcceptNonUniformScales();
	return true;
}

void oCStaticColMeshGO::OnGameRegister()
{
	// The static mesh places itself at its initial transform: one placement after.
	m_bRegistering = true;
	oCStaticMeshGO::OnGameRegister();
	m_bRegistering = false;
	_ApplyTransform();
}

void oCStaticColMeshGO::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCGameObject::GameCheck(type, report);
}

void oCStaticColMeshGO::_ApplyTransform()
{
	if (m_bRegistering)
		return;
	oCMatrix4 m = oCMatrix4::Identity;
	m.SetOrientation(GetRot());
	m.SetTranslation(GetPos());
	m_oCollision.SetTransformAndScale(m, GetScale());
}

void oCStaticColMeshGO::SetPos(oCVec3 const& p)
{
	if (p == GetPos())
		return;
	oCStaticMeshGO::SetPos(p);
	_ApplyTransform();
}

void oCStaticColMeshGO::SetRot(oCQuaternion const& q)
{
	oCQuaternion const c = GetRot();
	// Exact comparison: q and -q are the same rotation but count as a change, which costs one more
	// placement.
	if (q.m_fX == c.m_fX && q.m_fY == c.m_fY && q.m_fZ == c.m_fZ && q.m_fW == c.m_fW)
		return;
	oCStaticMeshGO::SetRot(q);
	_ApplyTransform();
}

void oCStaticColMeshGO::SetInitialScale(oCVec3 const& v)
{
	oCStaticMeshGO::SetInitialScale(v);
	_ApplyTransform();
}

void oCStaticColMeshGO::_SetScale(oCVec3 const& v)
{
	oCStaticMeshGO::_SetScale(v);
	_ApplyTransform();
}

oCVec3 oCStaticColMeshGO::GetScaleMin() const
{
	return oCVec3(0.01f, 0.01f, 0.01f);
}

void oCStaticColMeshGO::SetVisible(bool visible)
{
	oCStaticMeshGO::SetVisible(visible);
	// With the link on, showing the object also switches on a collision that a script had turned
	// off.
	if (m_bLinkCollisionToVisibility)
		SetColActive(visible);
}

void oCStaticColMeshGO::SetColActive(bool active)
{
	// Tells a collision built by this very call from one that already existed and was kept in
	// place by the setters.
	bool const built = m_oCollision.GetPhysicObject() != nullptr;
	m_oCollision.SetActive(active);
	if (!built && m_oCollision.GetPhysicObject())
		_ApplyTransform();
}

void oCStaticColMeshGO::GetWorldOBox(oCOBox3& box) const
{
	oCStaticMeshGO::GetWorldOBox(box);
	box.m_b3Box.Extend(m_oCollision.GetLocalBoundingBox());
}
