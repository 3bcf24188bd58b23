/*
 * Puts a geometry into the scene under an entity's node or a picked object's locator, and keeps
 * its placement, scale, colour, visibility and pose up to date. The settings load the geometry and
 * one material per mesh at registration. Init builds the graphic object and its material overrides
 * from them, Link attaches it and binds the value listeners, and activation shows it. Two nodes
 * split the transform: the attach node carries placement and visibility, and its child, the scale
 * node, carries the scale and the object. Skeletal poses and bone attachments are refreshed in
 * PostUpdate.
 */
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"

#include <cstring>

#include "Basis/oGameReport.h"
#include "GameEntity/Anim/oEntityCpntAnimNode.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	// A missing reference reads as empty: the list keeps its length.
	void oLoadMaterials(oCTVector<oCTResourceRef<oCMaterial>>& list, unsigned n)
	{
		// Makes the list one reference per mesh: with 3 meshes, a list of 1 gains two empty
		// references, and a list of 5 loses its last two.
		while (list.GetLength() < n)
			list.Add();
		while (list.GetLength() > n)
			list.RemoveLast();
		for (unsigned i = 0; i < n; ++i)
			if (!list[i].IsEmpty())
				oLoadTypedResourceRef(list[i]);
	}

	void oUnloadMaterials(oCTVector<oCTResourceRef<oCMaterial>>& list)
	{
		// The references stay in the list, so a later Load can fetch the same materials again.
		for (unsigned i = 0; i < list.GetLength(); ++i)
			list[i].Unload();
	}

	void oFreeOverrides(oCTVector<oCMaterialOverride*>& list)
	{
		// The list owns its overrides. Graphic objects hold plain pointers to them, so they must
		// be gone or unwired by now.
		for (unsigned i = 0; i < list.GetLength(); ++i)
			oDelete(list[i]);
		list.Clear();
	}
} // namespace

// --- settings ----------------------------------------------------------------------------------

void oCEntityCpnt3dGraphicObjectSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("3d graphic object");
	meta.SetHelp(oCTStrLiteral<char>("While activated, display a 3D mesh"));
	meta.SetIcon("Editor/Icon/icon_entitycpnt_geometry_16.png");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Graphic());
}
oREGISTER_CLASS(oCEntityCpnt3dGraphicObjectSettings)

oCEntityCpnt3dGraphicObjectSettings::oCEntityCpnt3dGraphicObjectSettings()
{
	SetActivateOnStart(true);
	m_oLocator.SetOwner(*this);
	// These defaults are neutral: an input left alone gives scale 1, white and visible.
	m_oScale.SetOwnerAndDefaultValue(*this, 1.f);
	m_oColor.SetOwnerAndDefaultValue(*this, oColors::White);
	m_oVisibility.SetOwnerAndDefaultValue(*this, true);
	m_oAnimNode.SetOwner(*this);
	m_oPosOverride.SetOwnerAndDefaultValue(*this, oCVec3(0.f, 0.f, 0.f));
}

oIMetaClass const* oCEntityCpnt3dGraphicObjectSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpnt3dGraphicObject>::MetaClass();
}

bool oCEntityCpnt3dGraphicObjectSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !oSTSerialize<oCTResourceRef<oCGeometry>>::Serialize(s, m_rGeometry, nullptr))
		return false;
	// A save writes the current layout, a read follows the version found in the stream; the same
	// tests on minor steer both.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor <= 3)
	{
		// One material per layer, given to every slot at registration.
		m_arMaterials.Clear();
		m_arExtraLayerMaterials.Clear();
		if (!oSTSerialize<oCTResourceRef<oCMaterial>>::Serialize(s, m_arMaterials.Add(), nullptr) ||
			!oSTSerialize<oCTResourceRef<oCMaterial>>::Serialize(s, m_arExtraLayerMaterials.Add(), nullptr))
			return false;
		// Tells OnGameRegister to copy slot 0 to the other slots, once the number of meshes is
		// known.
		m_bSameMaterialForAll = true;
	}
	else
	{
		if (!oSTSerialize<oCTVector<oCTResourceRef<oCMaterial>>>::Serialize(s, m_arMaterials, nullptr) ||
			!oSTSerialize<oCTVector<oCTResourceRef<oCMaterial>>>::Serialize(s, m_arExtraLayerMaterials, nullptr))
			return false;
		// Minor 4 already stores full lists but not this flag, which then keeps the value it had.
		if (minor >= 5 && !s.Serialize(m_bSameMaterialForAll, nullptr))
			return false;
	}
	if (!s.Serialize(m_fScale, nullptr) || !s.Serialize(m_bNoShadowOnLowPerf, nullptr) || !s.Serialize(m_oLocator, nullptr) ||
		!s.Serialize(m_oScale, nullptr))
		return false;
	// The tests follow the order of the stream, not of the versions: the animation node came with
	// minor 1 but sits after the colour (2) and the visibility (3). Reordering them would break
	// stored data.
	if (minor >= 2 && !s.Serialize(m_oColor, nullptr))
		return false;
	if (minor >= 3 && !s.Serialize(m_oVisibility, nullptr))
		return false;
	if (minor >= 1 && !s.Serialize(m_oAnimNode, nullptr))
		return false;
	if (minor >= 6 && !s.Serialize(m_oPosOverride, nullptr))
		return false;
	if (minor >= 7 && !s.Serialize(m_bReceiveDecals, nullptr))
		return false;
	return minor < 8 || s.Serialize(m_bAnimateNode, nullptr);
}

void oCEntityCpnt3dGraphicObjectSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oAnimNode.OnGameRegister();
	m_oLocator.OnGameRegister();
	m_oScale.OnGameRegister();
	m_oColor.OnGameRegister();
	m_oVisibility.OnGameRegister();
	m_oPosOverride.OnGameRegister();
	// Loading comes before the copy below because it gives the lists their final length, one slot
	// per mesh.
	Load();
	if (m_bSameMaterialForAll)
	{
		// The materials are released before their references are overwritten, then loaded again.
		// With 4 meshes, slots 1 to 3 of each layer become slot 0.
		Unload();
		for (oCTVector<oCTResourceRef<oCMaterial>>* list : {&m_arMaterials, &m_arExtraLayerMaterials})
			for (unsigned i = 1; i < list->GetLength(); ++i)
				(*list)[i] = (*list)[0];
		Load();
		// The copy is done once: from here on each slot holds its own reference, and another
		// registration must not overwrite it.
		m_bSameMaterialForAll = false;
	}
}

void oCEntityCpnt3dGraphicObjectSettings::OnGameUnregister(oCEntitySettings& owner)
{
	Unload();
	m_oAnimNode.OnGameUnregister();
	m_oLocator.OnGameUnregister();
	m_oScale.OnGameUnregister();
	m_oColor.OnGameUnregister();
	m_oVisibility.OnGameUnregister();
	m_oPosOverride.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpnt3dGraphicObjectSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	// Without a geometry the count is 0 and no warning is given.
	unsigned const slots = m_pGeometry ? m_pGeometry->GetMeshes().GetLength() : 0;
	if (type == oSGameCheck::PreStart && slots > oCMaterialOverrideSet::c_uCount)
		report.AddEntry(oSGameReportLevel::Warn,
			oCTFormat<char>(oCTStrLiteral<char>("{}: the geometry has {} material slots, only the first {} take a material"),
				GetCpntId().GetName(), slots, oCMaterialOverrideSet::c_uCount),
			0, owner.GetGoOwner());
}

void oCEntityCpnt3dGraphicObjectSettings::Load()
{
	// A given geometry wins over the stored reference and is accepted even if it holds default
	// content. With neither, the method returns without a message: an empty reference is not an
	// error.
	if (m_pGivenGeometry)
		m_pGeometry = m_pGivenGeometry;
	else if (m_rGeometry.IsEmpty())
		return;
	else
		m_pGeometry = oCGeometry::Request(m_rGeometry, oCRscRequest(oCRscRequest::Default));
	if (m_pGeometry && m_pGeometry->IsDefaultLoaded() && !m_pGivenGeometry)
	{
		// Stand-in content is not the mesh asked for; the stored lists stay
		// whole so that nothing is lost when the file comes back.
		oReportError("GameEntity", "3d graphic object %s: geometry %s does not load", GetCpntId().GetName().GetPtr(),
			m_rGeometry.GetPath().GetPtr());
		// With the pointer cleared, Init finds no geometry and builds no graphic object.
		m_pGeometry.Clear();
		return;
	}
	if (!m_pGeometry)
	{
		oReportError("GameEntity", "3d graphic object %s: geometry %s does not load", GetCpntId().GetName().GetPtr(),
			m_rGeometry.GetPath().GetPtr());
		return;
	}
	unsigned const n = m_pGeometry->GetMeshes().GetLength();
	oLoadMaterials(m_arMaterials, n);
	oLoadMaterials(m_arExtraLayerMaterials, n);
}

void oCEntityCpnt3dGraphicObjectSettings::Unload()
{
	oUnloadMaterials(m_arMaterials);
	oUnloadMaterials(m_arExtraLayerMaterials);
	// Only the loaded pointer is dropped; m_pGivenGeometry stays, and the next Load takes it
	// again.
	m_pGeometry.Clear();
}

// --- component ---------------------------------------------------------------------------------

void oCEntityCpnt3dGraphicObject::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpnt3dGraphicObject)

oCEntityCpnt3dGraphicObject::oCEntityCpnt3dGraphicObject() : m_pAttachNode(oNew<oCBasic3dGraphNode>()) {}

oCEntityCpnt3dGraphicObject::~oCEntityCpnt3dGraphicObject()
{
	// The scale node is a member, not a heap object: it must leave its parent before that parent
	// is deleted.
	m_oScaleNode.DetachFromParent();
	oDelete(m_pAttachNode);
	// Lent parameters leave the override sets before those destroy theirs.
	while (!m_apLentParams.IsEmpty())
		FreeShaderParam(m_apLentParams[m_apLentParams.GetLength() - 1]);
	oFreeOverrides(m_apMaterialOverrides);
	oFreeOverrides(m_apExtraLayerOverrides);
}

void oCEntityCpnt3dGraphicObject::Init(oCEntity& entity)
{
	oIEntityCpnt::Init(entity);
	oCEntityCpnt3dGraphicObjectSettings const& s = Settings();
	m_pAttachNode->AttachChild(m_oScaleNode);
	// Chooses the kind of attach node before Link hangs it anywhere, since the swap does not
	// restore a parent.
	if (s.m_oLocator.m_bExtraFlag)
		_Reinit3dNode(true);
	// Only the constant factor applies for now; Link multiplies it by the listened scale.
	_ApplyScale(s.m_fScale);

	oCTResourcePtr<oCGeometry> const& geometry = s.GetLoadedGeometry();
	if (geometry)
	{
		oCSkeleton const* skeleton = geometry->GetSkeleton().Get();
		// A skeleton without bones counts as none, and the mesh is then built as a static one.
		m_bAnimated = skeleton && skeleton->GetBoneCount() > 0;
		if (m_bAnimated)
		{
			oCAnimGraphic3dObject* animated = oNew<oCAnimGraphic3dObject>();
			animated->SetGeometry(geometry);
			m_pGraphicObject = animated;
			// The bind pose, one key per bone.
			m_oLocalPose.m_aKeys.Clear();
			for (unsigned b = 0; b < skeleton->GetBoneCount(); ++b)
				m_oLocalPose.m_aKeys.Add().SetFromMatrix(skeleton->GetBone(b).GetLocalBindPoseMatrix());
			// Gives the world pose a valid content before any animation node has computed one.
			m_oLocalPose.ComputeWorldPose(m_oWorldPose, *skeleton);
		}
		else
		{
			m_pGraphicObject = oNew<oCGraphic3dObject>();
			m_pGraphicObject->SetGeometry(geometry);
		}
	}

	if (m_pGraphicObject)
	{
		m_oScaleNode.AttachObject(*m_pGraphicObject);
		m_pGraphicObject->m_bReceivesDecals = s.m_bReceiveDecals;
		m_pGraphicObject->GrabExtraOverrideSets().Clear();
		// The extra layer exists only if its slot 0 names a material. Without it the loop below
		// wires no extra override, whatever the other slots hold.
		if (!s.m_arMaterials.IsEmpty() && !s.m_arExtraLayerMaterials.IsEmpty() && !s.m_arExtraLayerMaterials[0].IsEmpty())
			m_pGraphicObject->GrabExtraOverrideSets().Add();
	}
	// Slots past the object's 32 are kept but never wired.
	unsigned const n = s.m_arMaterials.GetLength();
	// Both overrides are created for every slot, even without a graphic object, so the two lists
	// and the settings' materials share their indices. An extra override without a material is
	// kept but not wired.
	for (unsigned i = 0; i < n; ++i)
	{
		oCMaterialOverride* base = oNew<oCMaterialOverride>();
		base->m_pReplacementMaterial = s.m_arMaterials[i].m_pResource;
		m_apMaterialOverrides.AddCopy(base);
		oCMaterialOverride* extra = oNew<oCMaterialOverride>();
		if (i < s.m_arExtraLayerMaterials.GetLength())
			extra->m_pReplacementMaterial = s.m_arExtraLayerMaterials[i].m_pResource;
		m_apExtraLayerOverrides.AddCopy(extra);
		if (!m_pGraphicObject || i >= oCMaterialOverrideSet::c_uCount)
			continue;
		m_pGraphicObject->GrabBaseOverrides().m_apOverrides[i] = base;
		if (extra->m_pReplacementMaterial && !m_pGraphicObject->GrabExtraOverrideSets().IsEmpty())
			m_pGraphicObject->GrabExtraOverrideSets()[0].m_apOverrides[i] = extra;
	}
	// Stays hidden until InternActivate, whatever the visibility input says.
	m_pAttachNode->SetVisible(false);
}

void oCEntityCpnt3dGraphicObject::Destroy()
{
	// Nulled after deletion because SetColor tests this pointer.
	oDelete(m_pColorParam);
	m_pColorParam = nullptr;
	if (m_pGraphicObject)
	{
		// The scale node refers to the object, so it lets go before the deletion. The overrides
		// remain until the destructor and so outlive the object that points to them.
		m_oScaleNode.DetachObject(*m_pGraphicObject);
		oDelete(m_pGraphicObject);
		m_pGraphicObject = nullptr;
	}
	m_oScaleNode.DetachFromParent();
	oIEntityCpnt::Destroy();
}

// Replaces the attach node by one of the wanted kind. The scale node, with the object under it,
// moves across and the visibility is kept; the old node's parent, translation and rotation are
// not.
void oCEntityCpnt3dGraphicObject::_Reinit3dNode(bool positionOnly)
{
	m_bPositionOnlyNode = positionOnly;
	bool const visible = m_pAttachNode->IsVisible();
	m_oScaleNode.DetachFromParent();
	oDelete(m_pAttachNode);
	m_pAttachNode = positionOnly ? oNew<oCLocalRotation3dGraphNode>() : oNew<oCBasic3dGraphNode>();
	m_pAttachNode->AttachChild(m_oScaleNode);
	m_pAttachNode->SetVisible(visible);
}

void oCEntityCpnt3dGraphicObject::_ApplyScale(float s)
{
	// A NaN scale counts as below the floor.
	if (!(s >= oCEntityCpnt3dGraphicObjectSettings::c_fMinScale))
		s = oCEntityCpnt3dGraphicObjectSettings::c_fMinScale;
	// The scale is uniform and at least c_fMinScale, so zero and negative inputs end up at that
	// floor.
	m_oScaleNode.SetScale(oCVec3(s, s, s));
}

void oCEntityCpnt3dGraphicObject::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpnt3dGraphicObjectSettings const& s = Settings();
	oCEntity& entity = GrabEntity();
	// The picker's first found is this component itself: that, like no
	// pick, hangs the mesh on the entity's node.
	auto const* picked = static_cast<oCEntityCpnt3dGraphicObject const*>(
		s.m_oLocator.m_oGraphicObject.GetCpnt(entity, *oCTRegisterClass<oCEntityCpnt3dGraphicObject>::MetaClass()));
	// A picked component without a graphic object, for instance because its geometry did not load,
	// is treated as no pick.
	if (picked && picked != this && picked->GetGraphicObject())
		s.m_oLocator.SetupLocator(*picked, m_oWorldLocator);
	else
	{
		m_oWorldLocator.InitEmpty(entity.GrabNode());
		m_oWorldLocator.SetOffset(s.m_oLocator.m_m4Offset);
	}
	// A locator without a node falls back to the entity's node, so the mesh always gets a parent
	// here.
	AttachTo(m_oWorldLocator.GetNode() ? *m_oWorldLocator.GetNode() : static_cast<oI3dGraphNode&>(entity.GrabNode()));
	_UpdateAttachement();

	m_oScaleListener.Init(entity, s.m_oScale);
	m_oScaleListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpnt3dGraphicObject::_OnScale));
	// The listened value and the constant multiply: 2 from the input and 0.5 in the settings give
	// 1.
	_ApplyScale(m_oScaleListener.GetValue().GetFloat() * s.m_fScale);
	m_oColorListener.Init(entity, s.m_oColor);
	m_oColorListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpnt3dGraphicObject::_OnColor));
	SetColor(m_oColorListener.GetValue().GetColor());
	// Visibility and position override are only bound here; their current values are applied by
	// InternActivate.
	m_oVisibilityListener.Init(entity, s.m_oVisibility);
	m_oVisibilityListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpnt3dGraphicObject::_OnVisibility));
	m_oPosOverrideListener.Init(entity, s.m_oPosOverride);
	m_oPosOverrideListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpnt3dGraphicObject::_OnPosOverride));
	m_bAnimateNode = s.m_bAnimateNode;
	m_pAnimNode = static_cast<oIEntityCpntAnimNode*>(s.m_oAnimNode.GetCpnt(entity, *oCTRegisterClass<oIEntityCpntAnimNode>::MetaClass()));
}

void oCEntityCpnt3dGraphicObject::Unlink()
{
	m_pAnimNode = nullptr;
	for (oCEntityCpntValueListener* l : {&m_oScaleListener, &m_oColorListener, &m_oVisibilityListener, &m_oPosOverrideListener})
	{
		// The callback goes first, so that destroying the listener cannot call back into a
		// component being unlinked.
		l->SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
		l->Destroy();
	}
	// The attach node leaves its parent before the locator that supplied that parent is destroyed.
	Detach();
	m_oWorldLocator.Destroy();
	oIEntityCpnt::Unlink();
}

void oCEntityCpnt3dGraphicObject::InternActivate()
{
	m_pAttachNode->SetVisible(m_oVisibilityListener.GetValue().GetBool());
	// Each activation starts at normal speed; a multiplier set before it does not survive.
	m_fAnimSpeedMultiplier = 1.f;
	if (_DrivesAnimation())
	{
		// The first pose at once: the mesh never shows a frame of bind pose.
		UpdateLocalAnimPose(oSTime());
		UpdateWorldAnimPose();
		// A player that is already running is left as it is, not restarted.
		if (!m_pAnimNode->IsPlayerStarted())
			m_pAnimNode->PlayerStart();
	}
	// Comes after the pose, which may itself have moved the attach node when m_bAnimateNode is
	// set; the override's translation then replaces that one.
	if (m_oPosOverrideListener.IsConnected())
		_SetPosFromValuePicker();
	// A mesh with neither an animation to drive nor a bone to follow does not join the post update
	// at all.
	if (_DrivesAnimation() || m_oWorldLocator.GetBoneIndex() >= 0)
		ConnectToPostUpdate(c_iPostUpdatePriority, false);
}

void oCEntityCpnt3dGraphicObject::InternDeactivate()
{
	if (IsConnectedToPostUpdate())
		DisconnectToPostUpdate(c_iPostUpdatePriority);
	if (_DrivesAnimation() && m_pAnimNode->IsPlayerStarted())
		m_pAnimNode->PlayerStop();
	m_pAttachNode->SetVisible(false);
}

void oCEntityCpnt3dGraphicObject::PostUpdate(oSTime const& time)
{
	// A bone moves with its skeleton, so the placement is computed again at each update. Otherwise
	// the one computed in Link stands.
	if (m_oWorldLocator.GetBoneIndex() >= 0)
		_UpdateAttachement();
	if (!_DrivesAnimation())
		return;
	// Gets the unscaled time because it applies the speed multiplier itself; passing scaled time
	// would apply it twice. The world pose is derived from the local one, so this order is fixed.
	UpdateLocalAnimPose(time);
	m_oLocalPoseSignal.Call(m_oLocalPose);
	UpdateWorldAnimPose();
	m_oWorldPoseSignal.Call(m_oWorldPose);
	// The player advances last, after both poses are out. At multiplier 0.5 a delta of 0.02
	// becomes 0.01, the same step the tree took.
	oSTime scaled = time;
	scaled.m_fDelta *= m_fAnimSpeedMultiplier;
	m_pAnimNode->PlayerUpdate(scaled);
}

void oCEntityCpnt3dGraphicObject::UpdateLocalAnimPose(oSTime const& time)
{
	if (!m_pAnimNode)
		return;
	oIAnimNode& tree = m_pAnimNode->GrabAnimNode();
	oSTime scaled = time;
	scaled.m_fDelta *= m_fAnimSpeedMultiplier;
	// The tree is advanced first, then writes the pose for the new time into m_oLocalPose.
	tree.Update(scaled);
	tree.Compute(m_oLocalPose);
}

void oCEntityCpnt3dGraphicObject::UpdateAnimPlayer(oSTime const& time)
{
	// The time is passed on as given, without the speed multiplier that PostUpdate applies.
	if (m_pAnimNode)
		m_pAnimNode->PlayerUpdate(time);
}

void oCEntityCpnt3dGraphicObject::_UpdateAttachement()
{
	oCMatrix4 local;
	m_oWorldLocator.ComputeLocalMatrix(local);
	oCQuaternion q;
	// Only rotation and translation are taken from the locator's matrix; scale stays the business
	// of the scale node.
	q.SetFromMatrix(local);
	m_pAttachNode->SetTranslation(local.GetTranslation()); // no change, no dirt
	m_pAttachNode->SetRotation(q);
	m_oAttachmentUpdatedSignal.Call(*this);
}

void oCEntityCpnt3dGraphicObject::_SetPosFromValuePicker()
{
	// The value is added to the locator's offset: (1, 0, 0) with an offset of (0, 2, 0) places the
	// node at (1, 2, 0). The rotation is untouched.
	m_pAttachNode->SetTranslation(m_oPosOverrideListener.GetValue().GetVec3() + m_oWorldLocator.GetOffset().GetTranslation());
}

// The constant factor is applied again at each change, because the node stores only the final
// product.
void oCEntityCpnt3dGraphicObject::_OnScale(oCEntityValueUnion const& value) { _ApplyScale(value.GetFloat() * Settings().m_fScale); }

void oCEntityCpnt3dGraphicObject::_OnColor(oCEntityValueUnion const& value) { SetColor(value.GetColor()); }

void oCEntityCpnt3dGraphicObject::_OnVisibility(oCEntityValueUnion const& value)
{
	// While inactive the listener keeps the value for the next activation.
	if (IsActivated())
		m_pAttachNode->SetVisible(value.GetBool());
}

void oCEntityCpnt3dGraphicObject::_OnPosOverride(oCEntityValueUnion const&)
{
	// Without a publisher the placement from the locator stands; using the picker's default would
	// move the mesh to the bare offset.
	if (m_oPosOverrideListener.IsConnected())
		_SetPosFromValuePicker();
}

oCTResourcePtr<oCSkeleton> oCEntityCpnt3dGraphicObject::GetSkeleton() const
{
	if (!m_bAnimated)
		return oCTResourcePtr<oCSkeleton>();
	// The cast relies on m_bAnimated, which Init sets to true only when it creates an
	// oCAnimGraphic3dObject.
	return static_cast<oCAnimGraphic3dObject const*>(m_pGraphicObject)->GetSkeleton();
}

void oCEntityCpnt3dGraphicObject::GetLocalGraphicObjectOBox(oCBox3& box) const
{
	oCTResourcePtr<oCGeometry> const& geometry = Settings().GetLoadedGeometry();
	// Without a geometry the box is left unchanged, so the caller must give it a meaningful start
	// value.
	if (!geometry)
		return;
	oCMatrix4 scale, attach, m;
	m_oScaleNode.ComputeLocalMatrix(scale);
	m_pAttachNode->ComputeLocalMatrix(attach);
	// The result is in the space of the attach node's parent. A box from 0 to 1 with scale 2 and a
	// translation of 5 along x spans 5 to 7 on that axis.
	m.Mul(attach, scale); // the scale node first, then its parent
	box.Transform(m, geometry->GetBBox().m_v3Min, geometry->GetBBox().m_v3Max);
}

void oCEntityCpnt3dGraphicObject::SetDefaultMaterialOverride()
{
	if (!m_pGraphicObject)
		return;
	// Puts the component's own overrides back into the base layer, up to the object's slot limit.
	// The extra layer is not touched.
	for (unsigned i = 0; i < m_apMaterialOverrides.GetLength() && i < oCMaterialOverrideSet::c_uCount; ++i)
		m_pGraphicObject->GrabBaseOverrides().m_apOverrides[i] = m_apMaterialOverrides[i];
}

// Acts on the node directly: the next activation, or a visibility change while active, replaces
// it.
void oCEntityCpnt3dGraphicObject::SetVisible(bool on) { m_pAttachNode->SetVisible(on); }

bool oCEntityCpnt3dGraphicObject::IsVisible() const { return m_pAttachNode->IsVisible(); }

void oCEntityCpnt3dGraphicObject::AttachTo(oI3dGraphNode& node)
{
	node.AttachChild(*m_pAttachNode);
	// Brings the world transforms up to date at once, but only when the node is part of a scene
	// graph.
	if (m_pAttachNode->GetSceneGraph())
		m_pAttachNode->ForceUpdateWorldTransformRec();
}

void oCEntityCpnt3dGraphicObject::Detach() { m_pAttachNode->DetachFromParent(); }

void oCEntityCpnt3dGraphicObject::SetColor(oCColor const& color)
{
	// Without a colour parameter the call has no effect, and the colour is not remembered.
	if (m_pColorParam)
		m_pColorParam->SetValueColor(color);
}

void oCEntityCpnt3dGraphicObject::AddShaderParam(oIShaderParam* param)
{
	if (!param)
		return;
	// Recorded even if no override takes it, so that FreeShaderParam can find and destroy it. An
	// override that already has a parameter with this id keeps its own. Only base overrides that
	// exist now are served, so a call before Init reaches none.
	m_apLentParams.AddCopy(param);
	for (oCMaterialOverride* o : m_apMaterialOverrides)
		if (o && !o->m_oPxParams._FindParamDirect(param->GetId()))
			o->m_oPxParams.AddManualParam(*param);
}

void oCEntityCpnt3dGraphicObject::FreeShaderParam(oIShaderParam* param)
{
	if (!param)
		return;
	// A parameter that was not lent through AddShaderParam is ignored and not destroyed.
	for (unsigned i = 0; i < m_apLentParams.GetLength(); ++i)
		if (m_apLentParams[i] == param)
		{
			m_apLentParams.Remove(i);
			// Every base override lets go of the parameter before it is destroyed, or one would
			// keep a dangling pointer.
			for (oCMaterialOverride* o : m_apMaterialOverrides)
				if (o)
					o->m_oPxParams.ReleaseParam(*param);
			oISerializable::DestroyObject(param);
			return;
		}
}

void oCEntityCpnt3dGraphicObject::UpdateWorldAnimPose()
{
	// In this mode the first key moves the whole attach node, and the mesh itself gets no pose.
	if (m_bAnimateNode)
	{
		if (!m_oLocalPose.m_aKeys.IsEmpty())
		{
			m_pAttachNode->SetTranslation(m_oLocalPose.m_aKeys[0].m_v3Translation);
			m_pAttachNode->SetRotation(m_oLocalPose.m_aKeys[0].m_qRotation);
		}
		return;
	}
	if (!m_bAnimated)
		return;
	oCAnimGraphic3dObject& animated = *static_cast<oCAnimGraphic3dObject*>(m_pGraphicObject);
	// An empty local pose removes the manual pose instead of sending a stale one.
	if (m_oLocalPose.m_aKeys.IsEmpty())
	{
		animated.ClearManualPose();
		return;
	}
	if (animated.GetSkeleton())
		m_oLocalPose.ComputeWorldPose(m_oWorldPose, animated.GetSkeleton());
	animated.UpdateManualWorldPose(m_oWorldPose);
	// Bit for bit: a root that merely rounds to identity still moves.
	if (std::memcmp(&m_oWorldPose.m_mRootMotion, &oCMatrix4::Identity, sizeof(oCMatrix4)) != 0)
		m_oRootMotionSignal.Call(m_oWorldPose.m_mRootMotion);
}

void oCEntityCpnt3dGraphicObject::UpdateShadowSettings()
{
	// Shadows go off only when both flags are set; either one alone leaves them on. The node is
	// touched only if the result differs from its current state.
	bool const casts = !(m_bLowPerfShadowEnable && Settings().m_bNoShadowOnLowPerf);
	if (m_oScaleNode.CastsShadow() != casts)
		m_oScaleNode.SetCastsShadow(casts);
}
