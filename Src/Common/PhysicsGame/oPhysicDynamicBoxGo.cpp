/*
 * Keeps a dynamic physics box in step with a level object placed by its initial matrix. The body
 * exists from OnGameRegister to OnGameUnregister, and GameStart only decides whether it is active.
 * Edits to the initial placement are pushed to the body, while GetPos and GetRot read the
 * simulated placement back from it. Changing the size rebuilds the body. Without a physics world
 * there is no body, and the object answers from its initial placement.
 */
#include "PhysicsGame/oPhysicDynamicBoxGo.h"

#include <cmath>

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

void oCPhysicDynamicBoxGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Dynamic box");
	meta.SetVersion(oCVersion(1, 2));
	meta.AddFlags(oSMetaFlags::Kind2);
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Physics());
	oSGoClassIcon::Set(meta, oCTStrLiteral<char>("Editor/Icon/icon_colmesh.png"));
	oREGISTER_ATTRIBUTE(meta, oCPhysicDynamicBoxGo, m_bActiveOnStart, 0x299A334);
	oREGISTER_ATTRIBUTE(meta, oCPhysicDynamicBoxGo, m_v3HalfExtent, 0x299A326)
	->SetUnit(oCUnit::M);
	oREGISTER_ATTRIBUTE(meta, oCPhysicDynamicBoxGo, m_fWeight, 0x299A327)
	->SetUnit(oCUnit::Kg);
	oREGISTER_METHOD(meta, oCPhysicDynamicBoxGo, Sc_SetCollisionActive, 0x299A324, "Active")
	->SetHelp(oCTStrLiteral<char>("Activate the collision, while game is running"));
	oREGISTER_METHOD(meta, oCPhysicDynamicBoxGo, Sc_IsCollisionActive, 0x299A325);
	oREGISTER_METHOD(meta, oCPhysicDynamicBoxGo, Sc_ActivateCollision, 0x299A332);
	oREGISTER_METHOD(meta, oCPhysicDynamicBoxGo, Sc_DeactivateCollision, 0x299A333);
	oREGISTER_METHOD(meta, oCPhysicDynamicBoxGo, Sc_ToggleCollisionActivation, 0x299A335);
}
oREGISTER_CLASS(oCPhysicDynamicBoxGo)

oCPhysicDynamicBoxGo::~oCPhysicDynamicBoxGo()
{
	_DestroyPhysicBox();
}

// The order of the reads is the stored layout. The finite test runs on loading only and after the
// members were assigned, so a refused load leaves them changed.
bool oCPhysicDynamicBoxGo::Serialize(oISerializer& s)
{
	if (!oCMatrixGo::Serialize(s) || !oSTSerialize<oCVec3>::Serialize(s, m_v3HalfExtent, nullptr) || !s.Serialize(m_bActiveOnStart, nullptr) ||
		!s.Serialize(m_fWeight, nullptr))
		return false;
	if (!s.IsSaving() && (!oPhysicsIsFinite(m_v3HalfExtent) || !std::isfinite(m_fWeight)))
	{
		oReportError("PhysicsGame", "Dynamic box: a half extent or the weight is not finite");
		return false;
	}
	return true;
}

// Overwrites m_pBody without releasing it, so a body already held must be destroyed first, as
// SetHalfExtent does.
void oCPhysicDynamicBoxGo::_CreatePhysicBox()
{
	oIPhysicWorld* world = GetScene() ? GetScene()->GetPhysicWorld() : nullptr;
	m_pBody = world ? world->CreateDynamicBox(oCPhysicFilter::DefaultDynamic, m_fWeight, m_v3HalfExtent) : nullptr;
	if (m_pBody)
		m_pBody->Activate(true);
}

// Clearing the pointer at the end lets the destructor call this again after OnGameUnregister
// without effect.
void oCPhysicDynamicBoxGo::_DestroyPhysicBox()
{
	if (!m_pBody)
		return;
	if (oIPhysicWorld* world = m_pBody->GetWorld())
		world->DestroyDynamicBox(*m_pBody);
	else
		delete m_pBody; // its world went first and took it out
	m_pBody = nullptr;
}

// Puts the body back at the initial placement, wherever the simulation had moved it.
void oCPhysicDynamicBoxGo::_ApplyTransform()
{
	if (m_pBody)
		m_pBody->SetTransform(m_m4InitialMatrix);
}

void oCPhysicDynamicBoxGo::OnGameRegister()
{
	oCMatrixGo::OnGameRegister();
	// Creation comes before the transform, which is applied only to an existing body.
	_CreatePhysicBox();
	_ApplyTransform();
}

void oCPhysicDynamicBoxGo::OnGameUnregister()
{
	oCMatrixGo::OnGameUnregister();
	_DestroyPhysicBox();
}

void oCPhysicDynamicBoxGo::GameStart()
{
	oCMatrixGo::GameStart();
	// The body was created active, so a box with m_bActiveOnStart false is switched off here and
	// not earlier.
	SetColActive(m_bActiveOnStart);
}

void oCPhysicDynamicBoxGo::GameStop()
{
	oCMatrixGo::GameStop();
}

void oCPhysicDynamicBoxGo::SetColActive(bool active)
{
	if (m_pBody)
		m_pBody->Activate(active);
}

bool oCPhysicDynamicBoxGo::IsColActive() const
{
	return m_pBody && m_pBody->IsActive();
}

// A rebuilt body starts at the initial matrix, so a box resized while the game runs returns to its
// initial placement.
void oCPhysicDynamicBoxGo::SetHalfExtent(oCVec3 const& halfExtent)
{
	m_v3HalfExtent = halfExtent;
	if (!m_pBody)
		return;
	// Read before the old body is destroyed and restored at the end, because _CreatePhysicBox
	// activates every new body.
	bool const active = m_pBody->IsActive();
	_DestroyPhysicBox();
	_CreatePhysicBox();
	_ApplyTransform();
	SetColActive(active);
}

void oCPhysicDynamicBoxGo::SetInitialPos(oCVec3 const& pos)
{
	// The base call comes first because _ApplyTransform copies m_m4InitialMatrix to the body.
	// SetInitialRot follows the same order.
	oCMatrixGo::SetInitialPos(pos);
	_ApplyTransform();
}

void oCPhysicDynamicBoxGo::SetInitialRot(oCQuaternion const& rot)
{
	oCMatrixGo::SetInitialRot(rot);
	_ApplyTransform();
}

// Refreshes the cached m_v3CurPos on each call although const, so the cache is only as recent as
// the last call.
oCVec3 oCPhysicDynamicBoxGo::GetPos() const
{
	m_v3CurPos = m_pBody ? m_pBody->GetPosition() : m_m4InitialMatrix.GetTranslation();
	return m_v3CurPos;
}

oCQuaternion oCPhysicDynamicBoxGo::GetRot() const
{
	// Without a body the initial rotation is both cached and returned; otherwise the rotation is
	// extracted from the body's matrix.
	if (!m_pBody)
		return m_qCurRot = m_qInitialRot;
	oCMatrix4 m;
	m_pBody->GetTransform(m);
	m_qCurRot.SetFromMatrix(m);
	return m_qCurRot;
}

void oCPhysicDynamicBoxGo::GetWorldOBox(oCOBox3& box) const
{
	box.m_m4Transform = m_m4InitialMatrix;
	// The box is centred on the transform: a half extent of (1, 2, 3) spans (-1, -2, -3) to (1, 2,
	// 3).
	box.m_b3Box = oCBox3{-m_v3HalfExtent, m_v3HalfExtent};
}

void oCPhysicDynamicBoxGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	// In game the box is drawn where the simulation has it, white when active and gray when not;
	// in the editor, or without a body, blue at the initial placement.
	if (info.m_bInGame && m_pBody)
	{
		oCMatrix4 m;
		m_pBody->GetTransform(m);
		renderer.DrawOBox(-m_v3HalfExtent, m_v3HalfExtent, m,
			oCImDrawOpt(info.m_oOptions, m_pBody->IsActive() ? oColors::White : oColors::Gray));
		return;
	}
	renderer.DrawOBox(-m_v3HalfExtent, m_v3HalfExtent, m_m4InitialMatrix, oCImDrawOpt(info.m_oOptions, oColors::Blue));
}
