#pragma once
// The root-motion component: moves and turns its entity by the motion the
// animations carry in their root bone. The graphic object raises each
// frame's root delta (and the "MOVE_ANIM" ramps' moves); this component
// takes the delta's horizontal translation, scaled by the mesh's base scale
// and a factor value, along a forward direction (the entity's facing, or a
// direction value), moves the entity through its move path (so move
// corrections apply) and turns it by the delta's rotation in its own frame.
//
//     step = k * (s * d.z * f + s * d.x * (f.z, 0, -f.x))     d: the delta's translation
//     orientation = orientation * rotation(delta)
//
// The delta's vertical translation is never used. Main thread only.

#include "GameEntity/oEntityCpnt.h"

class oCEntityCpnt3dGraphicObject;

class oCEntityCpntRootMotionSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntRootMotionSettings, oIEntityCpntSettings, 266158977)
public:
	static constexpr unsigned c_uMinor = 2;

	oCEntityCpntRootMotionSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// Graphic object, (minor 2 on) the direction flag, the direction,
	// (minor 1 on) the factor.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCEntityCpntPicker m_oGraphicObject; // unnamed: the first graphic object
	bool m_bUseDirValue = false;
	oCEntityCpntValuePicker m_oDirValuePicker;    // vec3: the forward direction, normalised
	oCEntityCpntValuePicker m_oFactorValuePicker; // float: multiplies the move
};

class oCEntityCpntRootMotion : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntRootMotion, oIEntityCpnt, 266158981)
public:
	oCEntityCpntRootMotionSettings const& Settings() const { return GetSettingsAs<oCEntityCpntRootMotionSettings>(); }

	void Link() override;
	void Unlink() override;

	// One delta matrix (rows 0-2 axes, row 3 translation) applied to the
	// entity; nothing without a graphic object.
	void ApplyRootMotion(oCMatrix4 const& delta);

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _OnRootMotionSignal(oCMatrix4 const& delta) { ApplyRootMotion(delta); }

	oCEntityCpnt3dGraphicObject* m_pGraphicObject = nullptr; // sibling
	bool m_bListening = false;
	oCEntityCpntValueListener m_oDirListener;
	oCEntityCpntValueListener m_oFactorListener;
};
