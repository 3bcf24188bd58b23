/*
 * Carries player input from keys and sticks to component activation and steering signals. The two
 * controllers register key actions on activation, poll them in each pre-update and switch the
 * components that Link resolved. The pad controller also publishes stick directions, which pad
 * steering can take through its input picker; it reads that value in the step, derives a wanted
 * velocity and publishes the difference from the current one. Link must come before activation, as
 * it sets the keys, pointers and listeners that the updates use.
 */
#include "GameEntity/Move/oEntityCpntPadControllers.h"

#include <algorithm>
#include <cmath>

#include "Basis/oCamera.h"
#include "Basis/oGameScene.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Input/oInputModule.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	// Does nothing when there is no input module, so the controllers can still be activated
	// without one.
	void oAddActionToInput(oCInputKeyAction& action)
	{
		if (oCInputModule::GetSingleton())
			action.AddToModule(oCInputKeyAction::c_uAboveHighestPriority);
	}
	void oRemoveActionFromInput(oCInputKeyAction& action)
	{
		if (oCInputModule::GetSingleton())
			action.RemoveFromModule();
	}
} // namespace

// --- key controller ------------------------------------------------------------------------------

void oCEntityCpntKeyControllerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Key Controller");
	meta.SetHelp(oCTStrLiteral<char>("While activated, link activatation of a cpnt to a pressed key state."));
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCEntityCpntKeyControllerSettings)

oCEntityCpntKeyControllerSettings::oCEntityCpntKeyControllerSettings() { m_oActivatedCpnt.SetOwner(*this); }

oIMetaClass const* oCEntityCpntKeyControllerSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntKeyController>::MetaClass(); }

bool oCEntityCpntKeyControllerSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_eKey, "m_eKey") && s.Serialize(m_oActivatedCpnt, "m_oActivatedCpnt");
}

void oCEntityCpntKeyController::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntKeyController)

void oCEntityCpntKeyController::Link()
{
	oIEntityCpnt::Link();
	// Resolved once and kept until Unlink; a change of the picker takes effect at the next Link.
	m_pCpnt = Settings().m_oActivatedCpnt.GetCpnt(GrabEntity());
	// A stored code past the key table binds nothing.
	uint32_t const key = Settings().m_eKey;
	m_oAction.SetKeys(key < oSInputKey::Count ? oSInputKey::EType(key) : oSInputKey::None);
}

void oCEntityCpntKeyController::Unlink()
{
	m_pCpnt = nullptr;
	oIEntityCpnt::Unlink();
}

// Deactivation undoes these two calls in reverse, so polling runs only while the action is
// registered.
void oCEntityCpntKeyController::InternActivate()
{
	oAddActionToInput(m_oAction);
	ConnectToPreUpdate(c_iPriority);
}

void oCEntityCpntKeyController::InternDeactivate()
{
	DisconnectToPreUpdate(c_iPriority);
	oRemoveActionFromInput(m_oAction);
}

// Applies the key's state on each pre-update, not just when it changes. A component that something
// else activates while the key is up is therefore switched off again at the next pre-update.
void oCEntityCpntKeyController::PreUpdate(oSTime const&) { m_oAction.GetPressed() ? SafeActivateCpnt(m_pCpnt) : SafeDeactivateCpnt(m_pCpnt); }

// --- basic pad controller ------------------------------------------------------------------------

void oCEntityCpntBasicPadControllerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Basic Pad Controller");
	meta.SetVersion(oCVersion(1, 0));
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Move());
}
oREGISTER_CLASS(oCEntityCpntBasicPadControllerSettings)

oCEntityCpntBasicPadControllerSettings::oCEntityCpntBasicPadControllerSettings()
{
	m_oQuadDownCpnt.SetOwner(*this);
	m_oQuadRightCpnt.SetOwner(*this);
	m_oQuadLeftCpnt.SetOwner(*this);
	m_oQuadUpCpnt.SetOwner(*this);
}

oIMetaClass const* oCEntityCpntBasicPadControllerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntBasicPadController>::MetaClass();
}

bool oCEntityCpntBasicPadControllerSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_oQuadDownCpnt, "m_oQuadDownCpnt") && s.Serialize(m_oQuadRightCpnt, "m_oQuadRightCpnt") &&
		   s.Serialize(m_oQuadLeftCpnt, "m_oQuadLeftCpnt") && s.Serialize(m_oQuadUpCpnt, "m_oQuadUpCpnt");
}

void oCEntityCpntBasicPadController::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntBasicPadController)

oCEntityCpntBasicPadController::oCEntityCpntBasicPadController()
	: m_oLeftStick(true, oCInputVirtualStickState::c_uLoadedPad), m_oRightStick(false, oCInputVirtualStickState::c_uLoadedPad)
{
}

void oCEntityCpntBasicPadController::Link()
{
	oIEntityCpnt::Link();
	oCEntity& entity = GrabEntity();
	oCEntityCpntBasicPadControllerSettings const& s = Settings();
	// The array order is the binding: index i belongs to pad button i, so down, right, left and up
	// take buttons 0 to 3. Reordering the entries moves components to other buttons.
	oCEntityCpntPicker const* pickers[c_uButtons] = {&s.m_oQuadDownCpnt, &s.m_oQuadRightCpnt, &s.m_oQuadLeftCpnt, &s.m_oQuadUpCpnt};
	for (unsigned i = 0; i < c_uButtons; ++i)
	{
		// Relies on the four button codes being consecutive from FirstPadButton0.
		m_aActions[i].SetKeys(oSInputKey::EType(oSInputKey::FirstPadButton0 + i));
		m_apCpnts[i] = pickers[i]->GetCpnt(entity);
	}
}

void oCEntityCpntBasicPadController::Unlink()
{
	for (oIEntityCpnt*& cpnt : m_apCpnts)
		cpnt = nullptr;
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCEntityCpntBasicPadController::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iLeftStickSignalId: return &m_oLeftSignal;
	case c_iRightStickSignalId: return &m_oRightSignal;
	default: return oIEntityCpnt::GrabValueSignal(id);
	}
}

void oCEntityCpntBasicPadController::InternActivate()
{
	for (oCInputKeyAction& action : m_aActions)
		oAddActionToInput(action);
	ConnectToPreUpdate(c_iPriority);
}

void oCEntityCpntBasicPadController::InternDeactivate()
{
	DisconnectToPreUpdate(c_iPriority);
	for (oCInputKeyAction& action : m_aActions)
		oRemoveActionFromInput(action);
}

// Y grows downward on the stick, hence the minus on forward; there is only a left vector, hence
// the minus on X. With forward (0, 0, 1) and left (1, 0, 0), a stick at (0.6, -0.8) gives (-0.6,
// 0, 0.8).
oCVec3 oCEntityCpntBasicPadController::ComputeStickDirection(oCVec2 const& p, oCVec3 const& forward, oCVec3 const& left)
{
	// Compares squares to avoid a root: a push of 0.05 gives 0.0025, below 0.01, and returns zero.
	// The negated test also sends NaN to zero. Past the dead zone the length is not rescaled, so
	// the direction keeps the strength of the push.
	if (!(p.GetSquareNorm() > c_fDeadZone * c_fDeadZone))
		return oCVec3(0.f, 0.f, 0.f);
	oCVec3 d = forward * -p.m_fY - left * p.m_fX;
	d.m_fY = 0.f;
	return d;
}

void oCEntityCpntBasicPadController::PreUpdate(oSTime const&)
{
	// The slots run in index order, so if two of them hold the same component, the later one
	// decides its state.
	for (unsigned i = 0; i < c_uButtons; ++i)
		m_aActions[i].GetPressed() ? SafeActivateCpnt(m_apCpnts[i]) : SafeDeactivateCpnt(m_apCpnts[i]);
	// Without a game camera the world stands in: looking along +Z, left +X.
	oCVec3 forward(0.f, 0.f, 1.f);
	oCVec3 left(1.f, 0.f, 0.f);
	oCEntitySceneContext* context = GrabEntity().GetEntityContext();
	// The context, scene and camera may each be null. The camera is fetched anew each time, so the
	// directions follow a change of camera.
	if (oIGameScene* scene = context ? context->GetScene() : nullptr)
		if (oCCamera const* camera = scene->GetGameCamera())
		{
			forward = camera->GetAtDirFlat();
			left = camera->GetLeftDirFlat();
		}
	// Sent on each pre-update, including the zero of a released stick, so listeners see the
	// release.
	m_oLeftSignal.Call(oCEntityValueUnion(ComputeStickDirection(m_oLeftStick.GetPosition(), forward, left)));
	m_oRightSignal.Call(oCEntityValueUnion(ComputeStickDirection(m_oRightStick.GetPosition(), forward, left)));
}

// --- pad steering --------------------------------------------------------------------------------

void oCEntityCpntPadSteeringSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Pad Steering");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Move());
}
oREGISTER_CLASS(oCEntityCpntPadSteeringSettings)

oCEntityCpntPadSteeringSettings::oCEntityCpntPadSteeringSettings()
{
	m_oInputDirValuePicker.SetOwnerAndDefaultValue(*this, oCVec3(0.f, 0.f, 0.f));
	m_oSlowSpeedValuePicker.SetOwnerAndDefaultValue(*this, 2.f);
	m_oFastSpeedValuePicker.SetOwnerAndDefaultValue(*this, 5.f);
}

oIMetaClass const* oCEntityCpntPadSteeringSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntPadSteering>::MetaClass(); }

bool oCEntityCpntPadSteeringSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Only streams of minor 3 on begin with these two pickers; older ones go straight to the fast
	// speed.
	if (minor >= 3 && (!s.Serialize(m_oSlowSpeedValuePicker, "m_oSlowSpeedValuePicker") || !s.Serialize(m_oInputDirValuePicker, "m_oInputDirValuePicker")))
		return false;
	if (!s.Serialize(m_oFastSpeedValuePicker, "m_oFastSpeedValuePicker"))
		return false;
	// The value is read only to move past it. Saving uses minor 3 and never writes it.
	if (!s.IsSaving() && minor == 2)
	{
		bool dropped = false;
		if (!s.Serialize(dropped, "m_bDropped"))
			return false;
	}
	// A stream older than minor 3 ends here with success, leaving the thresholds at 0.3 and 0.9.
	return minor < 3 || (s.Serialize(m_fUnread, "m_fUnread") && s.Serialize(m_fSlowInputThreshold, "m_fSlowInputThreshold") &&
							s.Serialize(m_fFastInputThreshold, "m_fFastInputThreshold"));
}

void oCEntityCpntPadSteeringSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oInputDirValuePicker.OnGameRegister();
	m_oSlowSpeedValuePicker.OnGameRegister();
	m_oFastSpeedValuePicker.OnGameRegister();
}

void oCEntityCpntPadSteeringSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oFastSpeedValuePicker.OnGameUnregister();
	m_oSlowSpeedValuePicker.OnGameUnregister();
	m_oInputDirValuePicker.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntPadSteering::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntPadSteering)

void oCEntityCpntPadSteering::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntPadSteeringSettings const& s = Settings();
	_LinkInputs(s.m_oInputDirValuePicker, s.m_oSlowSpeedValuePicker, s.m_oFastSpeedValuePicker, s.m_fSlowInputThreshold, s.m_fFastInputThreshold);
}

// Keeps the addresses of both thresholds, not their values, so the floats passed in must outlive
// the use of this component; a temporary would leave a dangling pointer.
void oCEntityCpntPadSteering::_LinkInputs(oCEntityCpntValuePicker const& input, oCEntityCpntValuePicker const& slow,
	oCEntityCpntValuePicker const& fast, float const& slowThreshold, float const& fastThreshold)
{
	oCEntity& entity = GrabEntity();
	m_oInputListener.Init(entity, input);
	m_oSlowListener.Init(entity, slow);
	m_oFastListener.Init(entity, fast);
	m_pSlowThreshold = &slowThreshold;
	m_pFastThreshold = &fastThreshold;
}

void oCEntityCpntPadSteering::Unlink()
{
	m_oInputListener.Destroy();
	m_oSlowListener.Destroy();
	m_oFastListener.Destroy();
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCEntityCpntPadSteering::GrabValueSignal(int id)
{
	return id == c_iSteeringSignalId ? &m_oSteeringSignal : oIEntityCpnt::GrabValueSignal(id);
}

void oCEntityCpntPadSteering::InternActivate() { ConnectToStepUpdate(c_iPriority); }

void oCEntityCpntPadSteering::InternDeactivate() { DisconnectToStepUpdate(c_iPriority); }

// Blends the two speeds by where the input lies between the thresholds. With speeds 2 and 5 and
// thresholds 0.3 and 0.9, an input of 0.6 gives t = 0.5 and a speed of 3.5.
float oCEntityCpntPadSteering::ComputeSpeed(float inputLength) const
{
	float const slow = m_oSlowListener.GetValue().GetFloat();
	float const fast = m_oFastListener.GetValue().GetFloat();
	// The fallbacks serve a call made before any link and equal the defaults of the settings.
	float const low = m_pSlowThreshold ? *m_pSlowThreshold : 0.3f, high = m_pFastThreshold ? *m_pFastThreshold : 0.9f;
	// Equal thresholds would divide by zero below, and reversed ones would turn the blend around.
	// A NaN threshold fails the comparison and ends here as well.
	if (!(low < high))
		return fast;
	float t = (inputLength - low) / (high - low);
	// NaN fails t > 0 and so becomes 0; testing the upper bound first could let it through.
	t = t > 0.f ? std::min(t, 1.f) : 0.f; // not a number: 0
	return fast * t + slow * (1.f - t);
}

void oCEntityCpntPadSteering::StepUpdate(oSTime const&)
{
	oCVec3 const d = m_oInputListener.GetValue().GetVec3();
	float const speed = ComputeSpeed(std::sqrt(d.m_fX * d.m_fX + d.m_fZ * d.m_fZ));
	float const square = d.GetSquareNorm();
	// An input near zero asks for zero velocity and avoids dividing by a tiny length.
	oCVec3 const desired = square > 0.000003f ? d * (speed / std::sqrt(square)) : oCVec3(0.f, 0.f, 0.f);
	oCVec3 const current = GrabEntity().ComputeCurVelocity();
	// The vertical part is left at zero, so falling or climbing is not steered against.
	m_v3Steering = oCVec3(desired.m_fX - current.m_fX, 0.f, desired.m_fZ - current.m_fZ);
	// Expresses the difference as a share of the wanted speed: wanting 5 while moving at 3 the
	// same way gives 0.4. It is not capped: with no input, a slow speed of 2 and a velocity of 4,
	// the result is 2 long and points backwards. At a speed near zero the plain difference stays.
	if (speed > 0.0000001f)
		m_v3Steering = m_v3Steering * (1.f / speed);
	// An input that is not a number steers nowhere.
	if (!std::isfinite(m_v3Steering.m_fX) || !std::isfinite(m_v3Steering.m_fZ))
		m_v3Steering = oCVec3(0.f, 0.f, 0.f);
	// Comes after the finite test, so receivers do not get NaN or infinity.
	m_oSteeringSignal.Call(oCEntityValueUnion(m_v3Steering));
}

void oCEntityCpntPadSteering::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	if (!IsDebugDrawRequested())
		return;
	oCVec3 const p = GrabEntity().GetPosition();
	renderer.DrawArrow(p, p + m_v3Steering, 0.3f, oCImDrawOpt(oColors::DarkRed));
}
