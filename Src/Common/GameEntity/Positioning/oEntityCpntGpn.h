#pragma once
// How an entity becomes findable: the positioning-node component puts one
// node into the root of its GPN id while it is active, moves it every entity
// step and keeps its radius and flag bits on the values its pickers follow.
// Queries get from a node back to its component (and entity) through the
// node's owner, typed with this component's metaclass.
//
//     // a template entry
//     auto& gpn = ...oCEntityCpntGpnSettings...;
//     gpn.m_iGpnId = 1;                        // the root, "Body" say
//     gpn.m_oRadius.GrabDefaultValue().SetValue(0.5f);
//     // a detector's query later
//     oCEntityCpntGpn const* who = oCEntityCpntGpn::FromNode(*found[0]);
//
// oCGpnIdPicker and oCGpnFilter are the small stored values with which
// settings name a GPN id and the flag conditions on nodes.
//
// A radius change reaches the node's stored radius at once (queries test
// it) and the node's circle in the tree at the next step. Bad input (a GPN
// id that does not fit the roots' unsigned ids, a negative or non-finite
// radius) is reported once and leaves the node out of every root. Main
// thread only.

#include "GameEntity/Spawning/oEntityLocators.h"
#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oGpnSceneContext.h"
#include "Math/Geometry/oInterval.h"

class oCOBox3;

// The positioning-node context of the scene an entity lives in, or of the
// scene of the level object that owns a template; null when there is none.
oCGpnSceneContext* oEntityGpnSceneContext(oCEntity const& entity);
oCGpnSceneContext* oSettingsGpnSceneContext(oCEntitySettings const* owner);
// The locator's world matrix when it is bound, else the entity's placement.
void oComputeLocatorOrEntityMatrix(oCWorldLocator const& locator, oCEntity const& entity, oCMatrix4& out);
// The publisher and the default value of from; to keeps its owner.
void oCopyValuePicker(oCEntityCpntValuePicker& to, oCEntityCpntValuePicker const& from);

class oCGpnIdPicker : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCGpnIdPicker, oISerializable, 266401134)
public:
	oCGpnIdPicker() = default;
	oCGpnIdPicker(oCGpnIdPicker const&) = delete;
	oCGpnIdPicker& operator=(oCGpnIdPicker const&) = delete;

	// The id alone.
	bool Serialize(oISerializer& s) override;
	// The id's name in the context, "(None)" for an id it lacks; the default
	// short name without a context.
	void BuildShortName(oCTString<char>& out) const override;

	oCGpnSceneContext const* m_pContext = nullptr; // for display, not owned
	int m_iId = 0;
};

class oCGpnFilter : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCGpnFilter, oISerializable, 278174730)
public:
	oCGpnFilter() = default;
	oCGpnFilter(oCGpnFilter const&) = delete;
	oCGpnFilter& operator=(oCGpnFilter const&) = delete;

	// The id, the any-of list, the all-of list.
	bool Serialize(oISerializer& s) override;

	void SetOwner(oIEntityCpntSettings& owner) { m_pOwner = &owner; }
	void ClearOwner(oIEntityCpntSettings& owner)
	{
		if (m_pOwner == &owner)
			m_pOwner = nullptr;
	}
	oIEntityCpntSettings* GetOwner() const { return m_pOwner; }
	// The context of the scene of the owner's template.
	oCGpnSceneContext* GetSceneContext() const;
	// Both lists to the flag count of the id (new entries undefined); nothing
	// without a context.
	void SetFilterLength();

	int m_iGpnId = 0;
	oCTVector<oCTriBool> m_aOrFlags;  // per bit: at least one wanted value matches
	oCTVector<oCTriBool> m_aAndFlags; // per bit: every wanted value matches

private:
	oIEntityCpntSettings* m_pOwner = nullptr; // not owned
};

class oCEntityCpntGpnSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntGpnSettings, oIEntityCpntSettings, 261823389)
public:
	static constexpr unsigned c_uMinor = 1;
	static constexpr unsigned c_uMaxFlags = 32;

	oCEntityCpntGpnSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 500; }

	// Radius, id, locator, then (minor 1 on) the flag pickers.
	bool Serialize(oISerializer& s) override;
	// With a context, the flag pickers become as many as the id's flags (new
	// ones false); then every picker and the locator register.
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCEntityCpntValuePicker m_oRadius;
	int m_iGpnId = 0;
	oC3dGraphicObjectCpntLocator m_oLocator;
	oCTVector<oCEntityCpntValuePicker> m_aFlags; // bit i of the node: picker i
};

class oCEntityCpntGpn : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntGpn, oIEntityCpnt, 261823385)
public:
	static constexpr int c_iStepPriority = 100;

	oCEntityCpntGpnSettings const& Settings() const { return GetSettingsAs<oCEntityCpntGpnSettings>(); }
	// The component that publishes the node, null for a node of anything else.
	static oCEntityCpntGpn* FromNode(oCGlobalPositioningNode const& node);

	void Init(oCEntity& entity) override;
	void Destroy() override;
	void Link() override;
	void Unlink() override;
	void StepUpdate(oSTime const& time) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// Into the root of the id, when activated, out of every root and in a
	// scene with a context; nothing otherwise.
	void AttachGpn();
	// Out of its root (the removal listeners told); the step phase stays.
	void DetachGpn();
	// p ± (r, 0.5, r) around the locator's position; the orientation is the
	// caller's.
	void GetGpnBoundingBox(oCOBox3& box) const;

	oCGlobalPositioningNode const& GetGpn() const { return m_oNode; }
	oCGlobalPositioningNode& GrabGpn() { return m_oNode; }
	oCWorldLocator const& GetWorldLocator() const { return m_oLocator; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _UpdatePose();
	void _OnRadiusValueChange(oCEntityValueUnion const& value);
	void _OnGpnFlagsChange(oCEntityValueUnion const& value);
	bool _IsUsable() const;

	oCWorldLocator m_oLocator;
	oCEntityCpntValueListener m_oRadiusListener;
	oCGlobalPositioningNode m_oNode;
	oCTVector<oCEntityCpntValueListener*> m_apFlagListeners; // owned; listeners are not movable
	bool m_bReported = false;                                // bad input is told once
};
