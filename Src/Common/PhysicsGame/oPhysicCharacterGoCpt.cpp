/*
 * Holds at most one physics body per component, either the built-in character or a dynamic
 * capsule, and sends each call to whichever exists. GameStart makes that choice once; _DestroyBody
 * undoes it and is reached from both GameStop and the destructor. The capsule path needs more work
 * here: positions are converted between feet and centre, moves and jumps become speeds and forces,
 * and a step registered with the scene's scheduler turns contacts into the air time that
 * IsOnGround reads. Serialize reads older layouts by their minor version.
 */
#include "PhysicsGame/oPhysicCharacterGoCpt.h"

#include <cmath>

#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Numbers/oUnit.h"
#include "Kernel/Runtime/oConsole.h"
#include "Physics/oPhysicCharacter.h"
#include "Physics/oPhysicWorld.h"
#include "PhysicsGame/oPhysicsGameDefinitions.h"
#include "Reflection/oIcons.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"

namespace
{
	// Calls _GameUpdateCapsuleBody on registered components. Only the capsule path of GameStart
	// registers, and the capsule path of _DestroyBody unregisters.
	typedef oCTGameAtomArrayScheduleStep<oCPhysicCharacterGoCpt, &oCPhysicCharacterGoCpt::_GameUpdateCapsuleBody,
		oCPhysicCharacterGoCpt::c_iCapsuleStepPriority, oCPhysicCharacterGoCpt::c_uClassId, false>
		oTCapsuleStep;


	// The ground probe of one query: a contact counts as ground below the
	// probe, with a normal pointing up more than 0.3.
	struct oSCapsuleGroundProbe
	{
		oCVec3 m_v3Bottom;
		bool m_bOnGround = false;

		// Static because GetContacts is given a function pointer and a user pointer, which must be
		// the probe itself. The flag is only ever set, so one matching contact is enough, whatever
		// order the contacts come in.
		static void OnContact(oIPhysicObject&, oCVec3 const& point, oCVec3 const& normal, void* userData)
		{
			oSCapsuleGroundProbe& probe = *static_cast<oSCapsuleGroundProbe*>(userData);
			if (probe.m_v3Bottom.m_fY > point.m_fY && normal.m_fY > 0.3f)
				probe.m_bOnGround = true;
		}
	};
} // namespace

void oCPhysicCharacterGoCpt::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Character component");
	meta.SetIcon(oIcons::Character);
	// Serialize writes and compares against the same c_uMinor, so a newly stored field needs a
	// higher value here and its own version test there.
	meta.SetVersion(oCVersion(1, c_uMinor));
	oREGISTER_ATTRIBUTE(meta, oCPhysicCharacterGoCpt, m_fWidth, 27105865)
	->SetUnit(oCUnit::M);
	oREGISTER_ATTRIBUTE(meta, oCPhysicCharacterGoCpt, m_fHeight, 27105866)
	->SetUnit(oCUnit::M);
	oREGISTER_ATTRIBUTE(meta, oCPhysicCharacterGoCpt, m_fGravity, 27105867)
	->SetUnit(oCUnit::G);
	oREGISTER_ATTRIBUTE(meta, oCPhysicCharacterGoCpt, m_fFallSpeed, 27105868)
	->SetUnit(oCUnit::M_S);
	oREGISTER_ATTRIBUTE(meta, oCPhysicCharacterGoCpt, m_fStepHeight, 27105869)
	->SetUnit(oCUnit::M);
	oREGISTER_ATTRIBUTE(meta, oCPhysicCharacterGoCpt, m_fMaxSlope, 194188014)
	->SetUnit(oCUnit::Rad);
	oREGISTER_ATTRIBUTE(meta, oCPhysicCharacterGoCpt, m_fJumpUpSpeed, 27105870)
	->SetUnit(oCUnit::M_S);
	oREGISTER_ATTRIBUTE(meta, oCPhysicCharacterGoCpt, m_fJumpForceForward, 27105871)
	->SetUnit(oCUnit::M_S);
	oREGISTER_ATTRIBUTE(meta, oCPhysicCharacterGoCpt, m_bUseBuiltInCharacter, 27115465);
}
oREGISTER_CLASS(oCPhysicCharacterGoCpt)

oCPhysicCharacterGoCpt::~oCPhysicCharacterGoCpt()
{
	// A body still held goes back to its world rather than stay in it.
	_DestroyBody();
}

// Fields are read in stored order, so the version tests must stay in sequence. Data of minor 3,
// for example, gives five floats, group, mask, the switch and the jump speed, and leaves
// m_fMaxSlope at its current value.
bool oCPhysicCharacterGoCpt::Serialize(oISerializer& s)
{
	if (!oCGoComponent::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// When saving, this is the current minor, so every "m >= n" test below passes and the full
	// present layout is written.
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_fWidth, "m_fWidth") || !s.Serialize(m_fHeight, "m_fHeight") || !s.Serialize(m_fGravity, "m_fGravity") ||
		!s.Serialize(m_fFallSpeed, "m_fFallSpeed") || !s.Serialize(m_fStepHeight, "m_fStepHeight"))
		return false;
	// These two words must be consumed even if the filter were not wanted, or each later field
	// would be read from the wrong place.
	if (!saving && m >= 1 && m <= 4)
	{
		unsigned short group = 0, mask = 0;
		if (!s.Serialize(group, "Group") || !s.Serialize(mask, "Mask"))
			return false;
		m_oFilter.Set(group, mask);
	}
	if (m >= 2 && !s.Serialize(m_bUseBuiltInCharacter, "m_bUseBuiltInCharacter"))
		return false;
	if (m >= 3 && !s.Serialize(m_fJumpUpSpeed, "m_fJumpUpSpeed"))
		return false;
	if (m >= 4 && !s.Serialize(m_fMaxSlope, "m_fMaxSlope"))
		return false;
	// Checked after all reads, so a refused load has already overwritten the members.
	if (!saving)
		for (float f : {m_fWidth, m_fHeight, m_fGravity, m_fFallSpeed, m_fStepHeight, m_fJumpUpSpeed, m_fMaxSlope})
			if (!std::isfinite(f))
			{
				oReportError("PhysicsGame", "Character component: a size, speed, gravity or slope is not finite");
				return false;
			}
	return true;
}

bool oCPhysicCharacterGoCpt::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (info.HandleClassNameChange("oCGoCptCharacter", ClassName()))
		return true;
	return oCGoComponent::OnLoadingChangedClassHierarchy(info);
}

void oCPhysicCharacterGoCpt::GameStart()
{
	oIGameAtom::GameStart();
	// A second start with a body still held keeps that body; building another would lose the
	// pointer to the first.
	if (!m_bPhysicEnabled || m_pCharacter || m_pCapsule)
		return;
	oCGameScene* scene = GetScene();
	oIPhysicWorld* world = scene ? scene->GetPhysicWorld() : nullptr;
	oCGameObject* owner = GetOwnerGo();
	if (!world || !owner)
	{
		oReportError("PhysicsGame", "Character component: no physics world to build its body in");
		return;
	}
	// The translation is the body's centre: the owner places it right away.
	oCMatrix4 start;
	start.SetOrientation(owner->GetInitialRot());
	start.SetTranslation(owner->GetInitialPos() + oCVec3::UnitY * 10.f);
	// The body carries a typed pointer back to this component as its user data.
	oCTypedPtr const self(this, *GetMetaClass());
	if (m_bUseBuiltInCharacter)
	{
		m_pCharacter = world->CreateCharacter(m_oFilter, m_fWidth, m_fHeight, m_fStepHeight);
		if (!m_pCharacter)
			return;
		m_pCharacter->m_oUserData = self;
		m_pCharacter->SetMaxSlope(m_fMaxSlope);
		m_pCharacter->SetFallSpeed(m_fFallSpeed);
		m_pCharacter->SetGravity(m_fGravity);
		m_pCharacter->SetTransform(start);
		m_pCharacter->SetJumpUpSpeed(m_fJumpUpSpeed);
		return;
	}
	m_pCapsule = world->CreateDynamicCapsule(m_oFilter, 1.f, m_fWidth, m_fHeight);
	if (!m_pCapsule)
		return;
	m_pCapsule->m_oUserData = self;
	m_pCapsule->SetTransform(start);
	// Turns about the vertical only: it stays upright.
	m_pCapsule->SetRotationConstraint(false, true, false);
	// A restart must not inherit the air time of the previous run. From 0 the capsule counts as
	// standing until the step has added c_fMaxGroundAirTime.
	m_fAirTime = 0.f;
	oTCapsuleStep::Register(scene->GrabScheduler(), *this);
}

void oCPhysicCharacterGoCpt::GameStop()
{
	_DestroyBody();
	oIGameAtom::GameStop();
}

// Can be called repeatedly: the pointer is cleared after release, so the destructor finds nothing
// left to do after GameStop.
void oCPhysicCharacterGoCpt::_DestroyBody()
{
	if (m_pCharacter)
	{
		if (oIPhysicWorld* world = m_pCharacter->GetWorld())
			world->DestroyCharacter(*m_pCharacter);
		else
			delete m_pCharacter; // its world went first and took it out
		m_pCharacter = nullptr;
	}
	else if (m_pCapsule)
	{
		// Taken out of the scheduler before the capsule goes, so that no step stays registered for
		// a component without its body.
		if (oCGameScene* scene = GetScene())
			oTCapsuleStep::Unregister(scene->GrabScheduler(), *this);
		if (oIPhysicWorld* world = m_pCapsule->GetWorld())
			world->DestroyDynamicCapsule(*m_pCapsule);
		else
			delete m_pCapsule;
		m_pCapsule = nullptr;
	}
}

// The capsule is placed by its centre, half its height above the feet: feet at y 2 with a height
// of 1.8 put the centre at 2.9. GetPos subtracts the same half, so the two must change together.
void oCPhysicCharacterGoCpt::SetPos(oCVec3 const& feet)
{
	if (m_pCharacter)
		m_pCharacter->SetPosition(feet);
	else if (m_pCapsule)
		m_pCapsule->SetPosition(feet + oCVec3(0.f, m_pCapsule->GetHeight() * 0.5f, 0.f));
}

oCVec3 oCPhysicCharacterGoCpt::GetPos() const
{
	if (m_pCharacter)
		return m_pCharacter->GetPosition();
	if (m_pCapsule)
		return m_pCapsule->GetPosition() + oCVec3(0.f, -0.5f * m_pCapsule->GetHeight(), 0.f);
	return oCVec3::Null;
}

void oCPhysicCharacterGoCpt::SetRot(oCQuaternion const& q)
{
	if (m_pCharacter)
		m_pCharacter->SetRotation(q);
	else if (m_pCapsule)
	{
		// The current transform is read first so that only the orientation is replaced and the
		// position stays.
		oCMatrix4 m;
		m_pCapsule->GetTransform(m);
		m.SetOrientation(q);
		m_pCapsule->SetTransform(m);
	}
}

void oCPhysicCharacterGoCpt::Move(oCVec3 const& velocity, float frameTime)
{
	if (m_pCharacter)
		m_pCharacter->SetMove(velocity, frameTime);
	else if (m_pCapsule)
	{
		// Tested before the speed is touched, so a refused move leaves the capsule's motion as it
		// was.
		if (!oPhysicsIsFinite(velocity))
		{
			oReportError("PhysicsGame", "Character component: a move at a velocity that is not finite refused");
			return;
		}
		// The vertical speed belongs to gravity and jumps. With a speed of (0, -3, 0), a move of
		// (2, 5, 1) gives (2, -3, 1).
		oCVec3 speed = m_pCapsule->GetSpeed();
		speed.m_fX = velocity.m_fX;
		speed.m_fZ = velocity.m_fZ;
		m_pCapsule->SetSpeed(speed);
	}
}

// Does not test the ground itself; the caller asks IsOnGround first if jumps in the air are
// unwanted.
void oCPhysicCharacterGoCpt::Jump(float frameTime, float factor)
{
	if (m_pCharacter)
	{
		// Computed from m_fJumpUpSpeed each time, so factors of successive jumps do not multiply
		// up.
		m_pCharacter->SetJumpUpSpeed(factor * m_fJumpUpSpeed);
		m_pCharacter->Jump();
	}
	else if (m_pCapsule && frameTime > 0.f && std::isfinite(factor))
	{
		// Applied during one frame, the force gives factor x the jump speed.
		float const lift = m_pCapsule->GetMass() * m_fJumpUpSpeed / frameTime * factor;
		// With a mass of 1, a jump speed of 5, a frame of 0.02 s and a factor of 1, the force is
		// 250, which over 0.02 s adds 5 to the upward speed.
		m_pCapsule->ApplyCentralForce(oCVec3(0.f, lift, 0.f));
	}
}

bool oCPhysicCharacterGoCpt::IsOnGround() const
{
	if (m_pCharacter)
		return m_pCharacter->IsOnGround();
	return m_fAirTime < c_fMaxGroundAirTime;
}

oIPhysicObject* oCPhysicCharacterGoCpt::TryGetPhysicObject() const
{
	if (m_pCharacter)
		return m_pCharacter;
	return m_pCapsule;
}

void oCPhysicCharacterGoCpt::ActivatePhysicCharacter(bool active)
{
	if (oIPhysicObject* body = TryGetPhysicObject())
		body->Activate(active);
}

void oCPhysicCharacterGoCpt::SetEnableGravity(bool enabled)
{
	m_bGravityEnabled = enabled;
	if (m_pCharacter)
		m_pCharacter->SetGravity(enabled ? m_fGravity : 0.f);
}

void oCPhysicCharacterGoCpt::_GameUpdateCapsuleBody(oSTime const& time)
{
	if (!m_pCapsule)
		return;
	oSCapsuleGroundProbe probe;
	// The probe sits 0.45 of the height under the centre, a little above the half-height point:
	// 0.81 down for a height of 1.8. Contacts higher on the body, such as walls at its middle, are
	// not ground.
	probe.m_v3Bottom = m_pCapsule->GetPosition();
	probe.m_v3Bottom.m_fY -= 0.45f * m_pCapsule->GetHeight();
	// The test for upward speed comes first and so guards the division below. A speed of (1, 3, 1)
	// gives 2 / 3 and counts as rising; (3, 1, 0), as when walking up a slope, gives 3 and does
	// not.
	oCVec3 const v = m_pCapsule->GetSpeed();
	// Rising faster than it moves sideways: in the air, whatever it touches.
	bool const rising = v.m_fY > 0.05f && (std::fabs(v.m_fX) + std::fabs(v.m_fZ)) / v.m_fY < 1.f;
	// While rising, contacts are not even asked for, so a jump is not cancelled by the floor it
	// has just left.
	if (!rising && m_pCapsule->GetWorld())
		m_pCapsule->GetWorld()->GetContacts(oCPhysicFilter::All, *m_pCapsule, &oSCapsuleGroundProbe::OnContact, &probe);
	// Short losses of contact are tolerated by IsOnGround: with frames of 0.03 s, three misses
	// give 0.09 and still count as standing, the fourth gives 0.12 and does not. Friction is
	// stricter and drops at the first miss; its exact comparison with 0 works because 0 is
	// assigned here.
	if (probe.m_bOnGround)
		m_fAirTime = 0.f;
	else
		m_fAirTime += time.m_fDelta;
	// Grips while standing, slides off walls in the air.
	m_pCapsule->SetFriction(m_fAirTime == 0.f ? 1.f : 0.f);
}
