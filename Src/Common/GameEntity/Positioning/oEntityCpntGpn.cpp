/*
 * Publishes an entity as a positioning node in its scene's GPN context, and holds the settings, id
 * and filter values that go with it. OnGameRegister fits the flag pickers to the GPN id, Link
 * turns the radius and flag pickers into listeners that write into m_oNode, and InternActivate
 * takes a first pose before AttachGpn enters the root. StepUpdate then refreshes the pose and
 * moves the node, while InternDeactivate, DetachGpn and Destroy take it out.
 */
#include "GameEntity/Positioning/oEntityCpntGpn.h"

#include <cmath>

#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oBox.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

oCGpnSceneContext* oEntityGpnSceneContext(oCEntity const& entity)
{
	oCEntitySceneContext* context = entity.GetEntityContext();
	return context && context->GetScene() ? context->GetScene()->GetGpnSceneContext() : nullptr;
}

// Reaches the scene through the game object that owns the template, so a null owner, a template
// without such an object and an object outside a scene all give null.
oCGpnSceneContext* oSettingsGpnSceneContext(oCEntitySettings const* owner)
{
	oCGameObject const* go = owner ? owner->GetGoOwner() : nullptr;
	return go && go->GetScene() ? go->GetScene()->GetGpnSceneContext() : nullptr;
}

void oComputeLocatorOrEntityMatrix(oCWorldLocator const& locator, oCEntity const& entity, oCMatrix4& out)
{
	if (locator.GetNode())
		return locator.ComputeWorldMatrix(out);
	// Reached only with an unbound locator. The matrix is reset first because the caller's out may
	// hold anything.
	out.SetIdentity();
	out.SetOrientation(entity.GetOrientation());
	out.SetTranslation(entity.GetPosition());
}

void oCopyValuePicker(oCEntityCpntValuePicker& to, oCEntityCpntValuePicker const& from)
{
	to.SetCpntAndSignal(from.GetCpntName().GetName(), from.GetSignalId());
	to.GrabDefaultValue() = from.GetDefaultValue();
}

// --- id picker ---------------------------------------------------------------------------------

void oCGpnIdPicker::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Gpn Picker");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCGpnIdPicker)

bool oCGpnIdPicker::Serialize(oISerializer& s) { return s.Serialize(m_iId, "m_iId"); }

void oCGpnIdPicker::BuildShortName(oCTString<char>& out) const
{
	if (!m_pContext)
		return oISerializable::BuildShortName(out);
	out = m_pContext->GetGpnRootIdName(m_iId);
}

// --- filter ------------------------------------------------------------------------------------

void oCGpnFilter::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Gpn Filter");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCGpnFilter)

bool oCGpnFilter::Serialize(oISerializer& s)
{
	return s.Serialize(m_iGpnId, "m_iGpnId") && oSTSerialize<oCTVector<oCTriBool>>::Serialize(s, m_aOrFlags, "m_aOrFlags") &&
		   oSTSerialize<oCTVector<oCTriBool>>::Serialize(s, m_aAndFlags, "m_aAndFlags");
}

oCGpnSceneContext* oCGpnFilter::GetSceneContext() const
{
	return m_pOwner ? oSettingsGpnSceneContext(m_pOwner->GetOwnerSettings()) : nullptr;
}

void oCGpnFilter::SetFilterLength()
{
	oCGpnSceneContext const* context = GetSceneContext();
	if (!context)
		return;
	unsigned const n = context->GetGpnRootElementFlagsNumber(m_iGpnId);
	for (oCTVector<oCTriBool>* list : {&m_aOrFlags, &m_aAndFlags})
	{
		// Both loops work on the tail, so entry i keeps describing flag bit i. With n = 4, a list
		// of 6 loses entries 5 and 4, and a list of 1 gains entries 1 to 3.
		while (list->GetLength() > n)
			list->RemoveLast();
		while (list->GetLength() < n)
			list->AddCopy(oCTriBool());
	}
}

// --- settings ----------------------------------------------------------------------------------

void oCEntityCpntGpnSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Global Positioning Node (GPN)");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::EntityCpntGpn);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Gpn());
}
oREGISTER_CLASS(oCEntityCpntGpnSettings)

oCEntityCpntGpnSettings::oCEntityCpntGpnSettings()
{
	m_oRadius.SetOwnerAndDefaultValue(*this, 1.f);
	m_oLocator.SetOwner(*this);
}

oIMetaClass const* oCEntityCpntGpnSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntGpn>::MetaClass(); }

bool oCEntityCpntGpnSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !s.Serialize(m_oRadius, nullptr) || !s.Serialize(m_iGpnId, nullptr) ||
		!s.Serialize(m_oLocator, nullptr))
		return false;
	// A load follows the minor version the data was written with, a save the current one. Data
	// from before minor 1 holds no flags, so the list is emptied and left for OnGameRegister to
	// fill.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor < 1)
	{
		m_aFlags.Clear();
		return true;
	}
	if (!oSTSerialize<oCTVector<oCEntityCpntValuePicker>>::Serialize(s, m_aFlags, nullptr))
		return false;
	// Each loaded picker needs this object as its owner. Its own default is handed back as a bool
	// so that the stored value survives the call.
	for (oCEntityCpntValuePicker& flag : m_aFlags)
		flag.SetOwnerAndDefaultValue(*this, flag.GetDefaultValue().GetBool());
	return true;
}

void oCEntityCpntGpnSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	if (oCGpnSceneContext const* context = oSettingsGpnSceneContext(&owner))
	{
		// Only 32 bits exist in a node's flag word.
		unsigned const n = std::min(context->GetGpnRootElementFlagsNumber(m_iGpnId), c_uMaxFlags);
		// With 5 stored pickers and an id that has 3 flags, pickers 3 and 4 are dropped; with an
		// id that has 7, two false ones are appended. The lower bits keep their pickers either
		// way.
		while (m_aFlags.GetLength() > n)
			m_aFlags.RemoveLast();
		for (oCEntityCpntValuePicker& flag : m_aFlags)
			flag.SetOwnerAndDefaultValue(*this, flag.GetDefaultValue().GetBool());
		while (m_aFlags.GetLength() < n)
			m_aFlags.Add().SetOwnerAndDefaultValue(*this, false);
	}
	// Registration follows the resizing, so it covers the pickers just added and none of the
	// dropped ones. Without a context the list registers at its stored length.
	for (oCEntityCpntValuePicker& flag : m_aFlags)
		flag.OnGameRegister();
	m_oRadius.OnGameRegister();
	m_oLocator.OnGameRegister();
}

void oCEntityCpntGpnSettings::OnGameUnregister(oCEntitySettings& owner)
{
	for (oCEntityCpntValuePicker& flag : m_aFlags)
		flag.OnGameUnregister();
	m_oRadius.OnGameUnregister();
	m_oLocator.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// --- component ---------------------------------------------------------------------------------

void oCEntityCpntGpn::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntGpn)

oCEntityCpntGpn* oCEntityCpntGpn::FromNode(oCGlobalPositioningNode const& node)
{
	// The cast below is valid only for an owner typed with exactly this metaclass, which is what
	// Init stores. An owner typed with another class, even a derived one, gives null.
	if (node.m_oOwner.GetMetaClass() != oCTRegisterClass<oCEntityCpntGpn>::MetaClass())
		return nullptr;
	return static_cast<oCEntityCpntGpn*>(node.m_oOwner.GetTarget());
}

void oCEntityCpntGpn::Init(oCEntity& entity)
{
	oIEntityCpnt::Init(entity);
	m_oNode.m_oOwner = oCTypedPtr(this, *oCTRegisterClass<oCEntityCpntGpn>::MetaClass());
}

void oCEntityCpntGpn::Destroy()
{
	m_oNode.RemoveFromGpnRoot();
	oIEntityCpnt::Destroy();
}

// Needs the settings' pickers at their final count, because one listener is made per picker and
// its index becomes the flag bit. The radius is copied by hand here so that the node has one
// before InternActivate tests it.
void oCEntityCpntGpn::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntGpnSettings const& s = Settings();
	oCEntity& entity = GrabEntity();
	s.m_oLocator.SetupLocator(entity, m_oLocator);
	m_oRadiusListener.Init(entity, s.m_oRadius);
	m_oRadiusListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpntGpn::_OnRadiusValueChange));
	m_oNode.m_fRadius = m_oRadiusListener.GetValue().GetFloat();
	m_oNode.m_bHasRadius = true;
	for (oCEntityCpntValuePicker const& flag : s.m_aFlags)
	{
		oCEntityCpntValueListener* listener = oNew<oCEntityCpntValueListener>();
		listener->Init(entity, flag);
		listener->SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpntGpn::_OnGpnFlagsChange));
		m_apFlagListeners.AddCopy(listener);
	}
	// Puts the listeners' starting values into the node. The empty argument does no harm, as the
	// handler ignores it and rereads every listener.
	_OnGpnFlagsChange(oCEntityValueUnion());
}

void oCEntityCpntGpn::Unlink()
{
	// Each callback is emptied before its listener is destroyed, so teardown cannot call back into
	// this component.
	for (oCEntityCpntValueListener* listener : m_apFlagListeners)
	{
		listener->SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
		listener->Destroy();
		oDelete(listener);
	}
	m_apFlagListeners.Clear();
	m_oRadiusListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	m_oRadiusListener.Destroy();
	m_oLocator.Destroy();
	oIEntityCpnt::Unlink();
}

bool oCEntityCpntGpn::_IsUsable() const
{
	// Zero is a usable radius. NaN and infinity fail the first test and negative values the
	// second, so a bad picker value never reaches a root through AttachGpn.
	float const r = m_oNode.m_fRadius;
	if (std::isfinite(r) && r >= 0.f)
		return true;
	if (!m_bReported)
	{
		const_cast<oCEntityCpntGpn*>(this)->m_bReported = true;
		oReportError("GameEntity", "GPN %s: radius %g is not a size; the node stays out of its root", GetFullName().GetPtr(),
			double(r));
	}
	return false;
}

// Position and direction follow the locator when it is bound, but the velocity is always the
// entity's own. This fills only the node's fields; UpdatePosition is what moves it within the
// root.
void oCEntityCpntGpn::_UpdatePose()
{
	oCMatrix4 world;
	oComputeLocatorOrEntityMatrix(m_oLocator, GrabEntity(), world);
	m_oNode.m_v3Position = world.GetTranslation();
	m_oNode.m_bHasPosition = true;
	m_oNode.m_v3Velocity = GetEntity()->ComputeCurVelocity();
	m_oNode.m_bHasVelocity = true;
	m_oNode.m_v3Direction = world.GetAt();
	m_oNode.m_bHasDirection = true;
}

void oCEntityCpntGpn::InternActivate()
{
	// The pose comes first so that the node enters its root at the current place instead of the
	// one left from an earlier activation.
	_UpdatePose();
	AttachGpn();
	ConnectToStepUpdate(c_iStepPriority);
}

void oCEntityCpntGpn::InternDeactivate()
{
	if (IsConnectedToStepUpdate())
		DisconnectToStepUpdate(c_iStepPriority);
	m_oNode.RemoveFromGpnRoot();
}

void oCEntityCpntGpn::AttachGpn()
{
	// A node that already has a root stays there, so a move to another root needs DetachGpn first.
	// _IsUsable is tested last and so reports only for an active node that is about to enter.
	if (!IsActivated() || m_oNode.GetGpnRoot() || !_IsUsable())
		return;
	if (oCGpnSceneContext* context = oEntityGpnSceneContext(GrabEntity()))
		context->AddGpn(unsigned(Settings().m_iGpnId), m_oNode);
}

void oCEntityCpntGpn::DetachGpn() { m_oNode.RemoveFromGpnRoot(); }

void oCEntityCpntGpn::StepUpdate(oSTime const&)
{
	// The pose is refreshed even without a root, so a later AttachGpn starts from a current place.
	// This step never attaches: a node taken out below stays out until AttachGpn is called again.
	_UpdatePose();
	if (!m_oNode.GetGpnRoot())
		return;
	// A radius gone bad takes the node out rather than leave a stale circle.
	if (!_IsUsable())
		return m_oNode.RemoveFromGpnRoot();
	m_oNode.UpdatePosition();
}

void oCEntityCpntGpn::_OnRadiusValueChange(oCEntityValueUnion const& value)
{
	m_oNode.m_fRadius = value.GetFloat();
	m_oNode.m_bHasRadius = true;
}

// Rebuilds the whole word from all listeners instead of patching one bit, since the callback does
// not say which flag changed. Values true, false, true give 1 | 4 = 5. The cap also keeps the
// shift below 32, beyond which it would be undefined.
void oCEntityCpntGpn::_OnGpnFlagsChange(oCEntityValueUnion const&)
{
	uint32_t flags = 0;
	unsigned const n = std::min(m_apFlagListeners.GetLength(), oCEntityCpntGpnSettings::c_uMaxFlags);
	for (unsigned i = 0; i < n; ++i)
		if (m_apFlagListeners[i]->GetValue().GetBool())
			flags |= 1u << i;
	m_oNode.SetFlags(flags);
}

void oCEntityCpntGpn::GetGpnBoundingBox(oCOBox3& box) const
{
	oCMatrix4 world;
	m_oLocator.ComputeWorldMatrix(world);
	oCVec3 const p = world.GetTranslation();
	// Reads the listener, not the node's copy, so Link must have run. The half height stays 0.5
	// whatever the radius: p = (2, 1, 3) with r = 2 gives (0, 0.5, 1) to (4, 1.5, 5).
	float const r = m_oRadiusListener.GetValue().GetFloat();
	box.m_b3Box.m_v3Min = oCVec3(p.m_fX - r, p.m_fY - 0.5f, p.m_fZ - r);
	box.m_b3Box.m_v3Max = oCVec3(p.m_fX + r, p.m_fY + 0.5f, p.m_fZ + r);
}
