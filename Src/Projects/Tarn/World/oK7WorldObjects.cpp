/*
 * Implements an object that heroes switch on and off. Interact checks that the object can be used,
 * signals which hero used it, then switches between the on and off components and refreshes the
 * prompt; EndInteract ends a held use. The on component is the state everything else depends on:
 * whether a one-shot object is used up, which prompt text is shown and, through PreUpdate, whether
 * the scene's lurk mode is set. Named events on the entity lead to the same methods as direct
 * calls. Link finds the components, and the event subscriptions last from activation to
 * deactivation.
 */
#include "Tarn/World/oK7WorldObjects.h"

#include <cmath>

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/Ui/oEntityCpntGameUi.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "Tarn/FrontEnd/oK7GameCalls.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

// --- activable ----------------------------------------------------------------------------

void oCK7EntityCpntActivableSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Activable"));
}
oREGISTER_CLASS(oCK7EntityCpntActivableSettings)

oCK7EntityCpntActivableSettings::oCK7EntityCpntActivableSettings()
{
	m_oOnCpnt.SetOwner(*this);
	m_oOnCpnt.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntStateSettings>::MetaClass(), true);
	m_oOffCpnt.SetOwner(*this);
	m_oOffCpnt.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntStateSettings>::MetaClass(), false);
	m_oPromptCpnt.SetOwner(*this);
	m_oPromptCpnt.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntGameUiSettings>::MetaClass(), true);
}

oIMetaClass const* oCK7EntityCpntActivableSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntActivable>::MetaClass(); }

// Each block belongs to the minor that brought it, and the order of the blocks is the format. A
// file of minor 5, for example, is read up to the off component; the spin, forbidden-hero and lurk
// fields keep the values they had.
bool oCK7EntityCpntActivableSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor >= 1 && (!s.Serialize(m_bToggle, nullptr) || !s.Serialize(m_bRetrigger, nullptr) || !s.Serialize(m_oOnCpnt, nullptr) ||
						  !s.Serialize(m_oPromptCpnt, nullptr) || !s.Serialize(m_bUseHudPrompt, nullptr) || !s.Serialize(m_bUsePromptCpnt, nullptr)))
		return false;
	if (!s.IsSaving() && minor <= 1)
	{
		// Two texts of the first forms, dropped.
		oCTString<char> dropped;
		// Both texts are still read although their content is not kept: fields of a minor 1 file
		// come before them, and skipping them would leave the stream at the wrong place for
		// whatever follows.
		if (!s.Serialize(dropped, nullptr) || !s.Serialize(dropped, nullptr))
			return false;
	}
	if (minor >= 2 && (!m_oPromptText.Serialize(s, nullptr) || !m_oPromptTextWhenOn.Serialize(s, nullptr)))
		return false;
	if (minor >= 3 && (!s.Serialize(m_bHoldToUse, nullptr) || !s.Serialize(m_bPlayUseAnim, nullptr)))
		return false;
	if (minor >= 4 && (!s.Serialize(m_bWalkToSpot, nullptr) || !s.Serialize(m_fWalkToMaxTime, nullptr) || !oSTSerialize<oCVec3>::Serialize(s, m_v3GorvaldSpot, nullptr) ||
						  !oSTSerialize<oCVec3>::Serialize(s, m_v3BrannicSpot, nullptr) || !oSTSerialize<oCVec3>::Serialize(s, m_v3GorvaldFacing, nullptr) || !oSTSerialize<oCVec3>::Serialize(s, m_v3BrannicFacing, nullptr)))
		return false;
	if (minor >= 5 && !s.Serialize(m_oOffCpnt, nullptr))
		return false;
	if (minor >= 6 && (!s.Serialize(m_bSpinAndBob, nullptr) || !s.Serialize(m_fSpinSpeed, nullptr) || !s.Serialize(m_fBobAmplitude, nullptr) ||
						  !s.Serialize(m_fBobSpeed, nullptr)))
		return false;
	if (minor >= 7 && (!s.Serialize(m_bForbidGorvald, nullptr) || !s.Serialize(m_bForbidBrannic, nullptr)))
		return false;
	return minor < 8 || s.Serialize(m_bLurkSpot, nullptr);
}

void oCK7EntityCpntActivableSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oOnCpnt.OnGameRegister();
	m_oOffCpnt.OnGameRegister();
	m_oPromptCpnt.OnGameRegister();
	m_oPromptText.OnGameRegister(oCRscRequest::Default);
	m_oPromptTextWhenOn.OnGameRegister(oCRscRequest::Default);
}

void oCK7EntityCpntActivableSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Exact reverse of the order in OnGameRegister, with the base last.
	m_oPromptTextWhenOn.OnGameUnregister();
	m_oPromptText.OnGameUnregister();
	m_oPromptCpnt.OnGameUnregister();
	m_oOffCpnt.OnGameUnregister();
	m_oOnCpnt.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// Every availability test reads the on component: without one the object is
// inert, which the picker's own check reports (a missing first-found or a
// name not in the template).
void oCK7EntityCpntActivableSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	m_oOnCpnt.GameCheck(type, report, owner);
	m_oOffCpnt.GameCheck(type, report, owner);
	// ShowUI and HideUI touch the prompt component only when this option is set, so a missing one
	// matters only then.
	if (m_bUsePromptCpnt)
		m_oPromptCpnt.GameCheck(type, report, owner);
}

void oCK7EntityCpntActivable::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntActivable)

void oCK7EntityCpntActivable::Link()
{
	oIEntityCpnt::Link();
	oCK7EntityCpntActivableSettings const& s = Settings();
	m_pOnCpnt = s.m_oOnCpnt.GetCpnt(GrabEntity());
	m_pOffCpnt = s.m_oOffCpnt.GetCpnt(GrabEntity());
	m_pPromptCpnt = s.m_oPromptCpnt.GetCpnt(GrabEntity());
}

void oCK7EntityCpntActivable::Unlink()
{
	m_pOnCpnt = m_pOffCpnt = m_pPromptCpnt = nullptr;
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCK7EntityCpntActivable::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iUsedByGorvaldSignalId: return &m_oUsedByGorvaldSignal;
	case c_iUsedByBrannicSignalId: return &m_oUsedByBrannicSignal;
	default: return oIEntityCpnt::GrabValueSignal(id);
	}
}

void oCK7EntityCpntActivable::InternActivate()
{
	oCEntity& entity = GrabEntity();
	// The flag keeps a repeated activation from adding the handlers twice, which would make one
	// event interact two times.
	if (!m_bSubscribed)
	{
		entity.m_oNamedEventSignal.Add(this, &oCK7EntityCpntActivable::_OnEvent);
		entity.m_oTeleportedSignal.Add(this, &oCK7EntityCpntActivable::_OnTeleported);
		m_bSubscribed = true;
	}
	ConnectToPreUpdate(1000);
	// The bob swings about this height. It is taken again at each activation and after a teleport,
	// or the object would return to its old level.
	m_fBaseHeight = entity.GetPosition().m_fY;
	// Starting from false makes the first PreUpdate treat an on component that is already active
	// as a change, so the lurk mode is set for it too.
	m_bOnWasActive = false;
}

void oCK7EntityCpntActivable::InternDeactivate()
{
	DisconnectToPreUpdate(1000);
	if (m_bSubscribed)
	{
		GrabEntity().m_oTeleportedSignal.Remove(this, &oCK7EntityCpntActivable::_OnTeleported);
		GrabEntity().m_oNamedEventSignal.Remove(this, &oCK7EntityCpntActivable::_OnEvent);
		m_bSubscribed = false;
	}
	// PreUpdate no longer runs to notice the on component going off, so a lurk mode set from here
	// has to be ended now.
	if (m_bOnWasActive)
	{
		m_bOnWasActive = false;
		if (Settings().m_bLurkSpot)
			_SetLurk(false);
	}
}

void oCK7EntityCpntActivable::_OnTeleported(oCEntity& entity) { m_fBaseHeight = entity.GetPosition().m_fY; }

void oCK7EntityCpntActivable::_SetLurk(bool on)
{
	oCK7GameScene* scene = oK7GetScene(*this);
	if (!scene)
		return;
	scene->m_bLurk = on;
	// The position is passed once, when the object switches on; PreUpdate does not send it again
	// if the entity moves later.
	if (on)
		scene->RequestCustomCameraActivatorPosition(GrabEntity().GetPosition());
	else
		scene->ResetCameraActivatorPosition();
}

void oCK7EntityCpntActivable::PreUpdate(oSTime const& time)
{
	oCK7EntityCpntActivableSettings const& s = Settings();
	if (s.m_bSpinAndBob)
	{
		oCEntity& entity = GrabEntity();
		float const a = s.m_fSpinSpeed * time.m_fDelta;
		// A quaternion holds half the angle, so the spin speed is in radians per second: 3.14
		// makes half a turn each second. Multiplied from the left, the turn is about world Y, so a
		// tilted object still spins upright.
		oCQuaternion const turn(0.f, std::sin(a * 0.5f), 0.f, std::cos(a * 0.5f));
		entity.SetOrientation(turn * entity.GetOrientation());
		oCVec3 at = entity.GetPosition();
		// Computed from the base height, not from the current one, so no error adds up. With a
		// base of 1 and an amplitude of 0.2 the height stays between 0.8 and 1.2.
		at.m_fY = m_fBaseHeight + std::cos(m_fBobPhase) * s.m_fBobAmplitude;
		entity.SetPosition(at);
		m_fBobPhase += time.m_fDelta * s.m_fBobSpeed;
	}
	bool const on = IsSwitchedOn();
	// Only a change goes further, so the scene is told once per switch and not in every frame.
	if (on == m_bOnWasActive)
		return;
	m_bOnWasActive = on;
	if (s.m_bLurkSpot)
		_SetLurk(on);
}

bool oCK7EntityCpntActivable::_IsUsedUp() const
{
	oCK7EntityCpntActivableSettings const& s = Settings();
	// A plain object works once: when on, it can't be used again until something turns it off. A
	// held object without the other two options also counts as used up during the hold, until
	// EndInteract switches it off.
	return !s.m_bToggle && !s.m_bRetrigger && IsSwitchedOn();
}

bool oCK7EntityCpntActivable::CanInteract(oCK7EntityCpntHeroController const* hero) const
{
	if (!IsActivated() || !m_pOnCpnt || _IsUsedUp())
		return false;
	oCK7EntityCpntActivableSettings const& s = Settings();
	// A null hero skips this test, so the answer then covers the object's own state only.
	if (hero && (hero->IsGorvald() ? s.m_bForbidGorvald : s.m_bForbidBrannic))
		return false;
	return !_IsBusy();
}

void oCK7EntityCpntActivable::Interact(oCEntity* entity)
{
	m_oCalls.Add("Interact");
	// The same tests as in CanInteract, except for the forbidden-hero flags, which are not read
	// here. A refused use also takes the prompt away.
	if (!IsActivated() || !m_pOnCpnt || _IsUsedUp() || _IsBusy())
	{
		HideUI();
		return;
	}
	oCK7GameScene* scene = oK7GetScene(*this);
	bool const gorvald = entity && scene && scene->GrabGorvald().m_pEntity == entity;
	bool const brannic = entity && scene && scene->GrabBrannic().m_pEntity == entity;
	// Both signals are sent on each use, so the hero who did not use it gets false; a null entity,
	// as from the named event, gives false for both. They go out before the states switch, so
	// listeners know the user before the on component starts.
	m_oUsedByGorvaldSignal.Call(oCEntityValueUnion(gorvald));
	m_oUsedByBrannicSignal.Call(oCEntityValueUnion(brannic));
	oCK7EntityCpntActivableSettings const& s = Settings();
	// A held object always goes on here, never off; EndInteract does that. For the others the
	// order of the branches decides: with both toggle and retrigger set, toggle wins.
	if (s.m_bHoldToUse || !IsSwitchedOn())
	{
		SafeDeactivateCpnt(m_pOffCpnt);
		SafeActivateCpnt(m_pOnCpnt);
	}
	else if (s.m_bToggle)
	{
		SafeDeactivateCpnt(m_pOnCpnt);
		SafeActivateCpnt(m_pOffCpnt);
	}
	else if (s.m_bRetrigger)
	{
		// The component is already active, so it is switched off first; that way the activation
		// starts it anew.
		SafeDeactivateCpnt(m_pOnCpnt);
		SafeActivateCpnt(m_pOnCpnt);
	}
	// Tested again because the switch above may have used the object up. If it is still usable,
	// ShowUI runs again, as the text can differ between on and off.
	if (_IsUsedUp() || _IsBusy())
		HideUI();
	else
		ShowUI();
}

void oCK7EntityCpntActivable::EndInteract()
{
	m_oCalls.Add("EndInteract");
	m_oUsedByGorvaldSignal.Call(oCEntityValueUnion(false));
	m_oUsedByBrannicSignal.Call(oCEntityValueUnion(false));
	// Only a held object switches back on release; for the others just the two signals are
	// cleared.
	if (!Settings().m_bHoldToUse)
		return;
	SafeDeactivateCpnt(m_pOnCpnt);
	SafeActivateCpnt(m_pOffCpnt);
}

void oCK7EntityCpntActivable::ShowUI()
{
	if (!m_pOnCpnt || _IsUsedUp() || _IsBusy())
		return;
	oCK7EntityCpntActivableSettings const& s = Settings();
	if (s.m_bUsePromptCpnt)
		SafeActivateCpnt(m_pPromptCpnt);
	oCK7GameScene* scene = oK7GetScene(*this);
	// The second text appears only for a toggle that is on, where the next use switches it off. A
	// retrigger object keeps the first text, since using it does the same thing each time.
	if (s.m_bUseHudPrompt && scene && scene->IsHudBuilt())
		scene->GrabHud().ShowInteractionPanel(
			(IsSwitchedOn() && s.m_bToggle ? s.m_oPromptTextWhenOn : s.m_oPromptText).GetSentenceIfSet());
}

// Unlike ShowUI it does not ask whether the object can be used: the prompt of an object just used
// up must still go away.
void oCK7EntityCpntActivable::HideUI()
{
	oCK7EntityCpntActivableSettings const& s = Settings();
	if (s.m_bUsePromptCpnt)
		SafeDeactivateCpnt(m_pPromptCpnt);
	oCK7GameScene* scene = oK7GetScene(*this);
	if (s.m_bUseHudPrompt && scene && scene->IsHudBuilt())
		scene->GrabHud().HideInteractionPanel();
}

void oCK7EntityCpntActivable::_OnEvent(oCGameNamedEvent const& event)
{
	oCTString<char> const& name = event.GetName();
	if (name.Equals(oCTStrLiteral<char>("OBJECT_ACTIVATED_BY_PLAYER")))
	{
		Interact(nullptr);
		ShowUI();
	}
	else if (name.Equals(oCTStrLiteral<char>("SHOW_UI_INTERACTION")))
		ShowUI();
	else if (name.Equals(oCTStrLiteral<char>("HIDE_UI_INTERACTION")))
		HideUI();
}

void oCK7EntityCpntActivable::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	// The settings pointer is tested before Settings() is used, as drawing may be asked for
	// without settings.
	if (!IsDebugDrawRequested() || !GetEntity() || !GetSettings() || !Settings().m_bWalkToSpot)
		return;
	oCK7EntityCpntActivableSettings const& s = Settings();
	oCEntity const& entity = *GetEntity();
	oCQuaternion const& r = entity.GetOrientation();
	struct oSSpot
	{
		oCVec3 const& m_v3Spot;
		oCVec3 const& m_v3Facing;
		oCColor m_oColour;
	} const spots[] = {{s.m_v3GorvaldSpot, s.m_v3GorvaldFacing, oColors::LightBlue}, {s.m_v3BrannicSpot, s.m_v3BrannicFacing, oColors::Red}};
	for (oSSpot const& spot : spots)
	{
		// Spots are stored in the entity's frame: for an unturned entity at (10, 0, 0), a spot of
		// (1, 0, 0) is drawn at (11, 0, 0). The facing below is a direction, so it is turned but
		// not moved by the entity's position.
		oCVec3 const at = entity.GetPosition() + r.TransformVector(spot.m_v3Spot);
		oCImDrawOpt const options(spot.m_oColour);
		renderer.DrawCircleXZ(at, 0.4f, options);
		oCMatrix4 m;
		m.SetTranslation(at);
		renderer.DrawSphere(m, 0.2f, options);
		renderer.DrawArrow(at, at + r.TransformVector(spot.m_v3Facing), 0.3f, options);
	}
}
