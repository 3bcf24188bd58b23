/*
 * Objects, components, a scene context and a game call that report their hooks as lines in the
 * shared oCSceneTrace, so that a test can compare the order of events as text. An oCSceneTestGo
 * builds its own small tree of two components and a sub-atom, and adds a per-class scheduler step
 * and a target pointer when it registers. Set-up runs from the base part outwards and tear-down
 * runs back in the opposite order. Where a hook has a base version, it is called too, so the real
 * engine behaviour runs beside the tracing. The hook pointers on the object and on the call let a
 * test change the scene from inside a running update or call.
 */
#include "GameSceneTestObjects.h"

#include "Engine/Calls/oDelayedGameCall.h"
#include "Engine/Scene/oGameScene.h"
#include "Support/SceneRunner.h"
#include "Support/TestStrings.h"

namespace
{
	// Registration and unregistration both go through this one alias, so they address the same
	// step with the same priority.
	typedef oCTGameAtomArrayScheduleStep<oCSceneTestGo, &oCSceneTestGo::ClassStep, oCSceneTestGo::c_iClassStepPriority, 0x7E5710FFu, false>
		oTSceneTestClassStep;

	// A component without an owner is traced as "?", so the trace line can be built even while it
	// is detached.
	std::string oOwnerName(oCGoComponent const& cpt)
	{
		return cpt.GetOwnerGo() ? oStr(cpt.GetOwnerGo()->GetGoName()) : std::string("?");
	}
} // namespace

// --- component and sub-atom -------------------------------------------------------

void oCSceneTestCpt::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCSceneTestCpt)

void oCSceneTestCpt::OnGameRegister()
{
	oCGoComponent::OnGameRegister();
	oCSceneTrace::Add("register " + oOwnerName(*this) + "." + oStr(GetName()));
}

void oCSceneTestCpt::OnGameUnregister()
{
	oCSceneTrace::Add("unregister " + oOwnerName(*this) + "." + oStr(GetName()));
	oCGoComponent::OnGameUnregister();
}

void oCSceneTestCpt::GameUpdate(oSTime const& time)
{
	oCSceneTrace::Add("update " + oOwnerName(*this) + "." + oStr(GetName()));
}

void oCSceneTestSubAtom::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCSceneTestSubAtom)

void oCSceneTestSubAtom::OnGameRegister()
{
	oIGameLeaf::OnGameRegister();
	oCSceneTrace::Add("register " + m_sName);
}

void oCSceneTestSubAtom::GameStart()
{
	oIGameLeaf::GameStart();
	oCSceneTrace::Add("start " + m_sName);
}

// --- the object ----------------------------------------------------------------------

void oCSceneTestGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCSceneTestGo)

oCSceneTestGo::oCSceneTestGo()
	: m_pTarget(*this, oSGoPtrContext::Level)
{
	// The member component reports itself updatable (it is built with true in the class) and the
	// allocated one does not, so the two names in the trace also tell the two cases apart.
	AddExistingComponent(m_oMemberCpt, oCTStrLiteral<char>("member"));
	m_pAllocatedCpt = oNew<oCSceneTestCpt>(false);
	_AddOwnedComponent(*m_pAllocatedCpt, oCTStrLiteral<char>("allocated"));
	AddSubAtom(m_oSubAtom);
}

oCSceneTestGo::~oCSceneTestGo()
{
	// The member component dies before the base part: it leaves first.
	RemoveComponent(m_oMemberCpt);
	RemoveComponent(*m_pAllocatedCpt);
	// The destructor body runs before the members are destroyed, so the sub-atom is still whole
	// while it is detached.
	RemoveSubAtom(m_oSubAtom);
}

bool oCSceneTestGo::Serialize(oISerializer& s)
{
	if (!oCGameObject::Serialize(s))
		return false;
	// The flag goes through a local because the same call writes it when saving and fills it when
	// loading. It is applied after both fields have succeeded, so a failure on the target pointer
	// leaves the object's flag as it was.
	bool updatable = IsGameUpdatable();
	if (!s.Serialize(updatable, "m_bUpdatable") || !m_pTarget.Serialize(s, "m_pTarget"))
		return false;
	SetGameUpdatable(updatable);
	return true;
}

void oCSceneTestGo::OnGameRegister()
{
	// The name must be set before the base call, since the sub-atom traces m_sName when it
	// registers in its turn. For an object named Crate the line is "register Crate.sub".
	m_oSubAtom.m_sName = Name() + ".sub";
	oCSceneTrace::Add("register " + Name());
	oCGameObject::OnGameRegister();
	// An object registered without a scene has no scheduler to join, so it simply gets no class
	// step.
	if (GetScene())
		oTSceneTestClassStep::Register(GetScene()->GrabScheduler(), *this);
	m_pTarget._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCSceneTestGo::OnPostGameRegister()
{
	oCSceneTrace::Add("post " + Name());
	oCGameObject::OnPostGameRegister();
	m_pTarget.SceneChanged();
}

void oCSceneTestGo::OnGameUnregister()
{
	oCSceneTrace::Add("unregister " + Name());
	// The pointer goes first, then the class step, then the base part: the exact reverse of
	// OnGameRegister. The scene is still needed here to reach the scheduler.
	m_pTarget.Unresolve();
	if (GetScene())
		oTSceneTestClassStep::Unregister(GetScene()->GrabScheduler(), *this);
	oCGameObject::OnGameUnregister();
}

void oCSceneTestGo::GameStart()
{
	oCSceneTrace::Add("start " + Name());
	oCGameObject::GameStart();
}

void oCSceneTestGo::GameStop()
{
	oCSceneTrace::Add("stop " + Name());
	oCGameObject::GameStop();
}

void oCSceneTestGo::GameReinit()
{
	oCSceneTrace::Add("reinit " + Name());
	oCGameObject::GameReinit();
}

void oCSceneTestGo::GameUpdate(oSTime const& time)
{
	oCSceneTrace::Add("update " + Name());
	oCGameObject::GameUpdate(time);
	oCGameScene* scene = GetScene();
	// Each hook fires once: the pointer is cleared after the scene call, and the next update does
	// nothing more. Without a scene the hook stays set and waits for a later update. When both are
	// set, the stop comes before the start.
	if (m_pStopOnUpdate && scene)
	{
		oCGameObject* const one[1] = {m_pStopOnUpdate};
		scene->_GameStopGoBuffer(oCTBuffer<oCGameObject* const>(one, 1));
		m_pStopOnUpdate = nullptr;
	}
	if (m_pStartOnUpdate && scene)
	{
		oCGameObject* const one[1] = {m_pStartOnUpdate};
		scene->_GameStartGoBuffer(oCTBuffer<oCGameObject* const>(one, 1));
		m_pStartOnUpdate = nullptr;
	}
}

void oCSceneTestGo::GoPtrResolved(oSGoPtrResolvingChangeReason::EType reason, oIGoPtr const& ptr)
{
	// A pointer without a resolved object prints "?" after the equals sign. With the target Door
	// found and reason 2 the line reads "resolved Crate -> Door = Door reason 2".
	oCGameObject const* target = ptr.GetResolved();
	oCSceneTrace::Add("resolved " + Name() + " -> " + oStr(ptr.GetTargetName()) + " = " + (target ? oStr(target->GetGoName()) : "?") +
					  " reason " + std::to_string(int(reason)));
}

void oCSceneTestGo::GoPtrUnresolving(oSGoPtrResolvingChangeReason::EType reason, oIGoPtr const& ptr)
{
	oCSceneTrace::Add("unresolving " + Name() + " -> " + oStr(ptr.GetTargetName()) + " reason " + std::to_string(int(reason)));
}

void oCSceneTestGo::ClassStep(oSTime const& time)
{
	oCSceneTrace::Add("class-step " + std::to_string(c_iClassStepPriority) + " " + Name());
}

void oCSceneTestGo::OnMessage(oCNativeUnion const& argument)
{
	oCSceneTrace::Add("message " + Name());
}

void oCSceneTestPrefabGo::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCSceneTestPrefabGo)

// --- extra object ------------------------------------------------------------------------

void oCSceneTestSettings::StaticConstructor(oCMetaClass& meta)
{
}
oREGISTER_CLASS(oCSceneTestSettings)

bool oCSceneTestSettings::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && s.Serialize(m_iValue, "m_iValue");
}

// --- context ---------------------------------------------------------------------------------

void oCSceneTestContext::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCSceneTestContext)

oCSceneTestContext::oCSceneTestContext(std::string const& name, int first, int second)
	: m_sName(name)
{
	m_oFirst.SetPriority(first);
	m_oSecond.SetPriority(second);
	// Both calls are bound to this very object, so the context has to stay at its address while
	// its steps are scheduled. A context made by the default constructor has priority 0 on both
	// steps and gets no calls here.
	m_oFirst.m_oCall = oCTCall1<oSTime const&>(this, &oCSceneTestContext::_First);
	m_oSecond.m_oCall = oCTCall1<oSTime const&>(this, &oCSceneTestContext::_Second);
}

oCSceneTestContext::~oCSceneTestContext()
{
	// A context that is still attached leaves the scene here, while its steps are alive and its
	// own overrides can still be reached. Once this body ends, the scheduler would be left with
	// steps that no longer exist.
	if (GetScene() && GetList())
		GetScene()->RemoveSceneContext(*this);
}

void oCSceneTestContext::AddToScene(oIGameScene& scene)
{
	oIGameSceneContext::AddToScene(scene);
	scene.GrabScheduler().AddStep(m_oFirst);
	scene.GrabScheduler().AddStep(m_oSecond);
	oCSceneTrace::Add("context-add " + m_sName);
}

void oCSceneTestContext::RemoveFromScene(oIGameScene& scene)
{
	// The steps leave before the base part lets go of the scene, mirroring AddToScene. Removal
	// itself writes no trace line.
	scene.GrabScheduler().RemoveStep(m_oFirst);
	scene.GrabScheduler().RemoveStep(m_oSecond);
	oIGameSceneContext::RemoveFromScene(scene);
}

void oCSceneTestContext::PreGameStart()
{
	oCSceneTrace::Add("pre-start " + m_sName);
}
void oCSceneTestContext::PostGameStart()
{
	oCSceneTrace::Add("post-start " + m_sName);
}
void oCSceneTestContext::PreGameStop()
{
	oCSceneTrace::Add("pre-stop " + m_sName);
}
void oCSceneTestContext::PostGameStop()
{
	oCSceneTrace::Add("post-stop " + m_sName);
}
void oCSceneTestContext::_First(oSTime const& time)
{
	// The priority is read from the step when it runs, so the line shows the value in force: a
	// context "A" built with 10 as its first priority traces "step 10 A".
	oCSceneTrace::Add("step " + std::to_string(m_oFirst.GetPriority()) + " " + m_sName);
}
void oCSceneTestContext::_Second(oSTime const& time)
{
	oCSceneTrace::Add("step " + std::to_string(m_oSecond.GetPriority()) + " " + m_sName);
}

// --- game call ----------------------------------------------------------------------------------

void oCSceneTestCall::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCSceneTestCall)

void oCSceneTestCall::Call()
{
	oCGameCallSignalInfo const* info = GetSignalInfo();
	char when[32];
	// A call without signal info or without a scene is traced with the time -1. The %g form drops
	// trailing zeros, so 2.5 gives "at 2.5" and 3.0 gives "at 3".
	snprintf(when, sizeof(when), "%g", info && info->m_pScene ? double(info->m_pScene->GetTime().m_fCurrent) : -1.0);
	oCSceneTrace::Add("call " + m_sName + " at " + when);
	if (m_pStep && m_pChain)
	{
		oIGameCall* chain = m_pChain;
		// The chain is cleared before the new occurrence is added, so this call schedules it once
		// even if it runs again, which it does when the chained call is this same object. Setting
		// m_pChain again arms it anew.
		m_pChain = nullptr;
		m_pStep->AddCallOccurrence(*chain, info ? *info : oCGameCallSignalInfo(), m_fChainTime);
	}
}
