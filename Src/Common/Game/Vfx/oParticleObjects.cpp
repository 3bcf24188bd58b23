/*
 * Two level-side owners of particles are implemented here. The component builds a graph node and
 * an effect when it registers and deletes both when it unregisters, so its playing calls do
 * something only in between; automatic emission is allowed by Play and refused by Stop. The holder
 * keeps its node, tank holder and renderer for its whole life and merely hooks the node into the
 * scene graph at registration.
 */
#include "Game/Vfx/oParticleObjects.h"

#include "Engine/Objects/oGoCategory.h"
#include "Engine/Scene/oGameScene.h"
#include "Math/Geometry/oBox.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oValueTypeSerialize.h"

// --- component -----------------------------------------------------------------------------------

void oCGoCptParticleEffect::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
	meta.SetLabel(oCTStrLiteral<char>("Particle component"));
	meta.SetIcon(oIcons::Particle);
	oREGISTER_ATTRIBUTE(meta, oCGoCptParticleEffect, m_oParticleSetting, 97599002)
	->SetLabel(oCTStrLiteral<char>("Settings"));
	oREGISTER_METHOD(meta, oCGoCptParticleEffect, UiTestEmitOneFrame, 97599036)
	->SetLabel(oCTStrLiteral<char>("Emit one"));
}
oREGISTER_CLASS(oCGoCptParticleEffect)

oCGoCptParticleEffect::~oCGoCptParticleEffect()
{
	if (m_pEffect || m_pNode)
		OnGameUnregister();
}

bool oCGoCptParticleEffect::Serialize(oISerializer& s)
{
	if (!oCGoComponent::Serialize(s))
		return false;
	// Data of minor 0 holds a bool and a float before the settings. They have to be read, though
	// unused, or the settings would be read from the wrong place in the stream.
	if (!s.IsSaving() && s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() == 0)
	{
		bool droppedFlag = false;
		float droppedValue = 0.f;
		if (!s.Serialize(droppedFlag, nullptr) || !s.Serialize(droppedValue, nullptr))
			return false;
	}
	return s.Serialize(static_cast<oISerializable&>(m_oParticleSetting), nullptr);
}

void oCGoCptParticleEffect::OnGameRegister()
{
	oCGoComponent::OnGameRegister();
	// Node and effect are made and deleted together, which lets other methods test one and use
	// both. Without a scene the node simply stays without a parent.
	m_pNode = oNew<oCBasic3dGraphNode>();
	if (oCGameScene* scene = GetScene())
		scene->GrabSceneGraph().AttachToRootNode(*m_pNode);
	m_pEffect = oNew<oC3dParticleEffect>();
	m_pEffect->Attach(*m_pNode);
	m_oParticleSetting.SynchronizeRuntime(*m_pEffect);
	m_pEffect->SetAllowAutoEmit(false);
	m_pEffect->m_pContextScene = GetScene();
}

void oCGoCptParticleEffect::OnGameUnregister()
{
	if (m_pEffect)
	{
		m_pEffect->Detach();
		oDelete(m_pEffect);
		m_pEffect = nullptr;
	}
	oDelete(m_pNode); // leaves its parent
	m_pNode = nullptr;
	// The destructor also comes through here, perhaps after the base has been unregistered; the
	// check keeps the base from hearing it twice.
	if (IsGameRegistered())
		oCGoComponent::OnGameUnregister();
}

void oCGoCptParticleEffect::Play(oSTime const& time)
{
	if (!IsGameRegistered() || !m_pEffect)
		return;
	m_pEffect->SetAllowAutoEmit(true);
	m_pEffect->StartEmit(time);
}

void oCGoCptParticleEffect::Stop()
{
	if (IsGameRegistered() && m_pEffect)
		m_pEffect->SetAllowAutoEmit(false);
}

void oCGoCptParticleEffect::StopImmediate()
{
	if (!IsGameRegistered() || !m_pEffect)
		return;
	m_pEffect->SetAllowAutoEmit(false);
	// The effect's own immediate stop only tells its parts: the particles
	// alive go too, as an immediate stop promises.
	m_pEffect->StopAutoEmit(true);
}

void oCGoCptParticleEffect::_Place(oCVec3 const& pos, oCQuaternion const& rot) const
{
	// No null check is needed: the caller has tested m_pEffect, and the node lives at least as
	// long.
	m_pNode->SetTranslation(pos);
	m_pNode->SetRotation(rot);
	// The burst reads the emission node now, before the graph's next update.
	m_pNode->ForceUpdateWorldTransformRec();
}

void oCGoCptParticleEffect::EmitInstantAt(oCVec3 const& pos, oCQuaternion const& rot, oSTime const& time) const
{
	if (!m_pEffect)
		return;
	// The permission for automatic emission is not changed here: after registration or Stop it
	// stays off, after Play it stays on.
	_Place(pos, rot);
	m_pEffect->StartEmit(time);
	m_pEffect->ManualEmit(time);
}

void oCGoCptParticleEffect::EmitInstantAt(oCVec3 const& pos, oSTime const& time) const { EmitInstantAt(pos, oCQuaternion::Identity, time); }

void oCGoCptParticleEffect::UiTestEmitOneFrame()
{
	if (oCGameObject* owner = GetOwnerGo())
		EmitInstantAt(owner->GetInitialPos(), owner->GetInitialRot(), GetScene() ? GetScene()->GetTime() : oSTime());
}

void oCGoCptParticleEffect::SetTransform(oCMatrix4 const& matrix)
{
	if (!m_pNode)
		return;
	// Only translation and rotation are taken from the matrix; the node's scale stays as it is.
	// The world transform is not forced up to date as it is in _Place.
	m_pNode->SetTranslation(matrix.GetTranslation());
	oCQuaternion rot;
	rot.SetFromMatrix(matrix);
	m_pNode->SetRotation(rot);
}

void oCGoCptParticleEffect::SetVisible(bool visible)
{
	if (m_pNode)
		m_pNode->SetVisible(visible);
}

void oCGoCptParticleEffect::GetWorldBox(oCBox3& box) const
{
	box = oCBox3::Empty;
	if (m_pEffect)
		m_pEffect->GetWorldBox(box);
}

void oCGoCptParticleEffect::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCGoComponent::DebugDraw(renderer, info);
	if (m_pEffect)
		m_pEffect->DebugDraw(renderer, info);
}

void oCGoCptParticleEffect::UiOnParticleSettingsListChanged(oIRsSettingsGroup&)
{
	// Before registration there is no runtime to bring up to date; OnGameRegister synchronizes
	// with the settings as they are then.
	if (m_pEffect)
		m_oParticleSetting.SynchronizeRuntime(*m_pEffect);
}

// --- holder object -------------------------------------------------------------------------------

void oCBasicParticleHolderGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Basic particle holder"));
	meta.SetIcon(oIcons::Particle);
	oIGameObject::SetMetaClassEdition(meta, oCGameObjectEdition::Internal());
}
oREGISTER_CLASS(oCBasicParticleHolderGo)

oCBasicParticleHolderGo::oCBasicParticleHolderGo()
{
	SetGameUpdatable(false);
	m_pRendererSettings = oCTRegisterClass<oI3dBillboardParticleRendererSettings>::MetaClass()->CreateObjectPtrT<oI3dBillboardParticleRendererSettings>();
	if (!m_pRendererSettings)
		return;
	m_pRendererSettings->m_bActive = true;
	m_pRendererSettings->m_eOrientType = oSParticleOrientType::FaceCamera;
	m_pRendererSettings->Ui_SetMaterialRef(oCResourceRef(oCTStrLiteral<char>("samples"), oCTStrLiteral<char>("Materials/default_particle.mat.ot")));
	if (oIRsRuntime* renderer = m_pRendererSettings->CreateRuntimeInstance())
		m_oRenderers.Add(*renderer);
	m_oHolder.SetRenderPool(&m_oRenderers);
}

oCBasicParticleHolderGo::~oCBasicParticleHolderGo()
{
	// Members are destroyed in reverse order of declaration, so m_oRenderers would go before
	// m_oHolder; the holder therefore forgets the pool first. The renderer is removed before the
	// settings it was created from.
	m_oHolder.SetRenderPool(nullptr);
	m_oRenderers.Clear();
	oISerializable::DestroyObject(m_pRendererSettings);
}

bool oCBasicParticleHolderGo::Serialize(oISerializer& s)
{
	if (!oCPosRotGo::Serialize(s) || !m_oHolder.Serialize(s, nullptr))
		return false;
	// Filled from the node so that one sequence serves both directions: saving writes these
	// values, loading overwrites them. The node is changed only after all three were read.
	oCQuaternion rot = m_oNode.GetRotation();
	oCVec3 scale = m_oNode.GetScale();
	oCVec3 pos = m_oNode.GetTranslation();
	if (!oSTSerialize<oCQuaternion>::Serialize(s, rot, nullptr) || !oSTSerialize<oCVec3>::Serialize(s, scale, nullptr) ||
		!oSTSerialize<oCVec3>::Serialize(s, pos, nullptr))
		return false;
	if (!s.IsSaving())
	{
		m_oNode.SetRotation(rot);
		m_oNode.SetScale(scale);
		m_oNode.SetTranslation(pos);
	}
	return true;
}

void oCBasicParticleHolderGo::OnGameRegister()
{
	oCPosRotGo::OnGameRegister();
	if (oCGameScene* scene = GetScene())
		scene->GrabSceneGraph().AttachToRootNode(m_oNode);
	// The initial place replaces the translation and rotation loaded into the node; of the stored
	// node values, only the scale stays in force.
	m_oNode.SetTranslation(m_v3InitialPos);
	m_oNode.SetRotation(m_qInitialRot);
	m_oNode.AttachObject(m_oHolder);
}

void oCBasicParticleHolderGo::OnGameUnregister()
{
	oCPosRotGo::OnGameUnregister();
	m_oNode.DetachObject(m_oHolder);
	if (m_oNode.GetParent())
		m_oNode.DetachFromParent();
}

void oCBasicParticleHolderGo::SetVisible(bool visible)
{
	oCPosRotGo::SetVisible(visible);
	m_oNode.SetVisible(visible);
}

void oCBasicParticleHolderGo::GetWorldOBox(oCOBox3& box) const
{
	if (!IsGameRegistered())
	{
		box.m_b3Box = oCBox3::Empty;
		return;
	}
	// The bounds are already in world space, hence the identity transform.
	box.m_m4Transform = oCMatrix4::Identity;
	box.m_b3Box = m_oHolder.GetWorldBounds();
}

void oCBasicParticleHolderGo::SetPos(oCVec3 const& pos)
{
	if (IsGameRegistered())
		m_oNode.SetTranslation(pos);
}

void oCBasicParticleHolderGo::SetRot(oCQuaternion const& rot)
{
	if (IsGameRegistered())
		m_oNode.SetRotation(rot);
}

void oCBasicParticleHolderGo::SetInitialPos(oCVec3 const& pos)
{
	// The base keeps the value, from which the next registration places the node; SetPos moves the
	// node at once if the object is registered already.
	oCPosRotGo::SetInitialPos(pos);
	SetPos(pos);
}

void oCBasicParticleHolderGo::SetInitialRot(oCQuaternion const& rot)
{
	oCPosRotGo::SetInitialRot(rot);
	SetRot(rot);
}
