/*
 * Places objects by a position and a rotation: a static form, a moving one, a marker and one with
 * a mesh. Files hold only the initial placement; the moving forms copy it into a current one,
 * which run-time code changes and the resets throw away. The mesh form pushes its current
 * placement to the mesh at each update, so the object's fields lead and the mesh follows. The
 * marker also steps through fields of older stored forms to keep the reading position right.
 */
#include "Game/Objects/oPosRotGo.h"

#include "Engine/Objects/oGoCategory.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Game/Meshes/oGoCptGeometry.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Geometry/oBox.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Resource/oResourceRef.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

// --- oCPosRotGo -----------------------------------------------------------------------

void oCPosRotGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Static position-rotation");
	meta.SetVersion(oCVersion(1, 1));
}
oREGISTER_CLASS(oCPosRotGo)

bool oCPosRotGo::Serialize(oISerializer& s)
{
	return oCGameObject::Serialize(s) && oSTSerialize<oCVec3>::Serialize(s, m_v3InitialPos, nullptr) &&
		   oSTSerialize<oCQuaternion>::Serialize(s, m_qInitialRot, nullptr);
}

bool oCPosRotGo::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (oCGameObject::OnLoadingChangedClassHierarchy(info))
		return true;
	// Files that hold the former spelling, with a capital O at the end, load as this class.
	return info.HandleClassNameChange("oCPosRotGO", ClassName());
}

void oCPosRotGo::GameStart() { oCGameObject::GameStart(); }

void oCPosRotGo::GameStop() { oCGameObject::GameStop(); }

// Rotates first, then moves: from (10, 0, 0) without rotation, local (0, 0, 2) gives (10, 0, 2).
// It uses the initial placement, so run-time movement does not change the result.
oCVec3 oCPosRotGo::TransformInitialPosition(oCVec3 const& local) const { return m_v3InitialPos + m_qInitialRot.TransformVector(local); }

// --- oCDynPosRotGo --------------------------------------------------------------------

void oCDynPosRotGo::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Dynamic position-rotation"); }
oREGISTER_CLASS(oCDynPosRotGo)

bool oCDynPosRotGo::Serialize(oISerializer& s)
{
	if (!oCPosRotGo::Serialize(s))
		return false;
	// The current transform is not stored, so a load must derive it. Saving leaves it alone, and
	// an object that has moved stays where it is.
	if (!s.IsSaving())
		_ResetCurrentTransform();
	return true;
}

void oCDynPosRotGo::OnGameRegister()
{
	oCPosRotGo::OnGameRegister();
	_ResetCurrentTransform();
}

void oCDynPosRotGo::OnGameUnregister()
{
	// Done before the base unregisters, the reverse of registration, where the base goes first.
	_ResetCurrentTransform();
	oCPosRotGo::OnGameUnregister();
}

void oCDynPosRotGo::GameStart()
{
	oCPosRotGo::GameStart();
	_ResetCurrentTransform();
}

void oCDynPosRotGo::GameStop()
{
	_ResetCurrentTransform();
	oCPosRotGo::GameStop();
}

void oCDynPosRotGo::SetInitialPos(oCVec3 const& pos)
{
	m_v3InitialPos = pos;
	// Moving the initial position also moves a running object there at once; its current rotation
	// is kept.
	m_v3CurPos = pos;
}

void oCDynPosRotGo::SetInitialRot(oCQuaternion const& rot)
{
	m_qInitialRot = rot;
	m_qCurRot = rot;
}

void oCDynPosRotGo::SetCurRotAsEuler(oCVec3 const& angles)
{
	oCQuaternion rot;
	rot.SetFromEuler(angles);
	// Goes through SetRot and not the field, so a subclass that overrides the setter still sees
	// the change.
	SetRot(rot);
}

// --- oCDummyGo ------------------------------------------------------------------------

void oCDummyGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Dummy");
	meta.SetVersion(oCVersion(1, 5));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Build());
	oSGoClassIcon::Set(meta, oCTStrLiteral<char>("Editor/Icon/icon_dummy.png"));
}
oREGISTER_CLASS(oCDummyGo)

bool oCDummyGo::Serialize(oISerializer& s)
{
	if (!oCDynPosRotGo::Serialize(s))
		return false;
	if (s.IsSaving())
		return true;
	// What minors 1 to 3 stored for the editor's look of the marker; nothing
	// reads it any more.
	unsigned const minor = s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Fields were added step by step: minor 1 holds texture and colour, 2 adds the size, 3 adds
	// the flag. They must be read even though they are dropped, or whatever follows in the stream
	// would be read from the wrong place.
	if (minor < 1 || minor > 3)
		return true;
	oCResourceRef texture;
	oCColor color;
	if (!texture.Serialize(s, nullptr) || !oSTSerialize<oCColor>::Serialize(s, color, nullptr))
		return false;
	float size = 0.f;
	if (minor >= 2 && !s.Serialize(size, nullptr))
		return false;
	bool flag = false;
	if (minor == 3 && !s.Serialize(flag, nullptr))
		return false;
	return true;
}

bool oCDummyGo::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// Files from before the dynamic class: the static one was the parent,
	// under its current name or its former one.
	if (info.HandleNewIntermediateClass(oCPosRotGo::ClassName(), oCDynPosRotGo::ClassName(), false, 1, 0) ||
		info.HandleNewIntermediateClass("oCPosRotGO", oCDynPosRotGo::ClassName(), false, 1, 0))
		return true;
	// Asked last, because the inherited handler also answers to oCPosRotGO and would treat it as a
	// plain rename, without inserting the dynamic class.
	return oCDynPosRotGo::OnLoadingChangedClassHierarchy(info);
}

void oCDummyGo::OnGameRegister() { oCDynPosRotGo::OnGameRegister(); }

void oCDummyGo::OnGameUnregister() { oCDynPosRotGo::OnGameUnregister(); }

void oCDummyGo::GetWorldOBox(oCOBox3& box) const
{
	// The box is a cube with sides of 0.4 around the initial placement, so it does not follow the
	// marker when it moves during the game.
	box.m_m4Transform.SetOrientation(m_qInitialRot);
	box.m_m4Transform.SetTranslation(m_v3InitialPos);
	box.m_b3Box.m_v3Min = oCVec3(-0.2f, -0.2f, -0.2f);
	box.m_b3Box.m_v3Max = oCVec3(0.2f, 0.2f, 0.2f);
}

// --- oCPosRotSolidGO ------------------------------------------------------------------

void oCPosRotSolidGO::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Engine pos+rot+mesh"); }
oREGISTER_CLASS(oCPosRotSolidGO)

oCPosRotSolidGO::oCPosRotSolidGO() : m_pMesh(oNew<oCGoCptGeometry>())
{
	// The mesh component is created with the object, so loading and the setters can use m_pMesh
	// without a null test.
	_AddOwnedComponent(*m_pMesh, oCTStrLiteral<char>("Main Mesh"));
}

bool oCPosRotSolidGO::Serialize(oISerializer& s)
{
	// The stored mesh is read into the component that already exists; no second one is made.
	return oCPosRotGo::Serialize(s) && s.Serialize(static_cast<oISerializable&>(*m_pMesh), "Main Mesh");
}

void oCPosRotSolidGO::OnGameRegister()
{
	oCGameObject::OnGameRegister();
	// The current placement starts from the stored one; without this the first GameUpdate would
	// put the mesh at stale values.
	m_v3CurPos = m_v3InitialPos;
	m_qCurRot = m_qInitialRot;
	m_pMesh->SetTranslation(m_v3InitialPos);
}

void oCPosRotSolidGO::GameUpdate(oSTime const& time)
{
	oCGameObject::GameUpdate(time);
	// Copied after the base update, so movement made there shows in the same frame; a later SetPos
	// shows at the next update.
	m_pMesh->SetTranslation(m_v3CurPos);
	m_pMesh->SetRotation(m_qCurRot);
}

void oCPosRotSolidGO::SetInitialPos(oCVec3 const& pos)
{
	m_v3InitialPos = pos;
	m_v3CurPos = pos;
	// Pushed to the mesh directly, so the new place does not wait for a GameUpdate.
	m_pMesh->SetTranslation(pos);
}
