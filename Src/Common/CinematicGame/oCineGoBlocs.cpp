/*
 * Lets a timeline act on the level by moving another cinematic's time, sending a named event,
 * firing game calls or invoking a method. Most blocks here resolve their pointer or delegate, or
 * register their signal, when data loads, follow up after game registration, act on entering or
 * updating, and let go before the base unloads. The named event differs in that it looks up its
 * target at the moment it is entered. A pointer that finds no object leaves its block without
 * effect.
 */
#include "CinematicGame/oCineGoBlocs.h"

#include <cmath>

#include "Cinematic/oCinematic.h"
#include "Cinematic/oFloatRampCineBlocs.h"
#include "CinematicGame/oCinematicGo.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "Engine/Pointers/oGoPtrMetaClass.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"

namespace
{
	oCGameScene* SceneOf(oICineBloc const& bloc) { return dynamic_cast<oCGameScene*>(bloc.GetCinematicScene()); }

	// A delegate that cannot be invoked tries to resolve again first; then the
	// method is called without arguments when it takes none.
	void CallDelegate(oCGoDelegate& delegate, oICineBloc const& bloc, bool& warned)
	{
		// This late retry lets a delegate whose object appeared after loading still be called.
		if (!delegate.CanInvoke())
			delegate.SceneChanged();
		oCineInvokeDelegate(delegate, oCTBuffer<oCVariant const>(), bloc, warned);
	}
} // namespace

// --- cine controller --------------------------------------------------------------------------

void oCCineControlerCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Cine controller");
	meta.SetVersion(oCVersion(1, 4));
	oSTMetaTypeOf<oCTGoPtrImpl<oCCinematicGo>>::Get();
	oREGISTER_ATTRIBUTE(meta, oCCineControlerCineBloc, m_bLoop, 227740999);
	oREGISTER_ATTRIBUTE(meta, oCCineControlerCineBloc, m_bStretch, 127740299)
	->SetHelp(oCTStrLiteral<char>("If not stretched, cinematic is cut at the end of the bloc"));
}
oREGISTER_CLASS(oCCineControlerCineBloc)

oCCineControlerCineBloc::oCCineControlerCineBloc() : oIDurationCineBloc(1.f), m_pCineGo(*this, oSGoPtrContext::Default) {}

bool oCCineControlerCineBloc::Serialize(oISerializer& s)
{
	// The chain fixes the stored order and stops at the first failure. Fields are found by
	// position, so swapping two of them would misread existing files.
	return oIDurationCineBloc::Serialize(s) && m_pCineGo.Serialize(s, nullptr) && s.Serialize(m_bLoop, nullptr) &&
		   s.Serialize(m_bStretch, nullptr);
}

void oCCineControlerCineBloc::BuildShortName(oCTString<char>& out) const { out += m_pCineGo.GetTargetName(); }

void oCCineControlerCineBloc::LoadData()
{
	oIDurationCineBloc::LoadData();
	m_pCineGo._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

// Gives the pointer a second chance when its target was not there yet during LoadData.
void oCCineControlerCineBloc::OnPostGameRegister() { m_pCineGo.SceneChanged(); }

void oCCineControlerCineBloc::UnloadData()
{
	m_pCineGo.Unresolve();
	oIDurationCineBloc::UnloadData();
}

float oCCineControlerCineBloc::ComputeTargetTime(float c, float targetDuration) const
{
	// Stretching is tested first, so m_bLoop has no effect while m_bStretch is set.
	if (m_bStretch)
	{
		float const d = GetDuration();
		// Written as a negation so that a NaN duration also returns 0, before the division.
		if (!(d > 0.f))
			return 0.f;
		float const ratio = c / d;
		// The ratio is held in [0, 1]: in a block of 4 seconds driving a target of 10, c = 1 gives
		// 2.5 and any c past 4 gives 10.
		return targetDuration * (ratio <= 0.f ? 0.f : (ratio >= 1.f ? 1.f : ratio));
	}
	// A target of 3 seconds at c = 7.5 plays at 1.5. fmod by zero would give NaN, hence the test
	// on the duration.
	if (m_bLoop)
		return targetDuration > 0.f ? std::fmod(c, targetDuration) : 0.f;
	// Block time passes through unchanged, and a target longer than the block is cut when Exiting
	// stops it.
	return c;
}

void oCCineControlerCineBloc::Update(oSTime const& time)
{
	// The pointer and the target's duration are read afresh at each update, so no stale copy of
	// either is kept in the block.
	if (oCCinematicGo* target = m_pCineGo.Get())
		target->SetCinematicTime(ComputeTargetTime(time.m_fCurrent, target->GetCpt().GetCinematicDuration()));
}

void oCCineControlerCineBloc::Exiting(oSTime const& time)
{
	if (oCCinematicGo* target = m_pCineGo.Get())
		target->StopCinematic();
	oIDurationCineBloc::Exiting(time);
}

void oCCineControlerCineBloc::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	m_pCineGo.GameCheck(0, report, atom, 0);
}

// --- named event ------------------------------------------------------------------------------

void oCGoNamedEventCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Game Object Named Event");
	meta.SetVersion(oCVersion(1, 0));
	oSTMetaTypeOf<oCTGoPtrImpl<oCGameObject>>::Get();
	oREGISTER_ATTRIBUTE(meta, oCGoNamedEventCineBloc, m_sEventName, 110188075);
}
oREGISTER_CLASS(oCGoNamedEventCineBloc)

oCGoNamedEventCineBloc::oCGoNamedEventCineBloc() : m_pTarget(*this, oSGoPtrContext::Default) {}

bool oCGoNamedEventCineBloc::Serialize(oISerializer& s)
{
	// Goes straight to oICineBloc, the parent that the class's reflection macro names too, not to
	// oIInstantCineBloc.
	return oICineBloc::Serialize(s) && m_pTarget.Serialize(s, nullptr) && s.Serialize(m_sEventName, nullptr);
}

void oCGoNamedEventCineBloc::Entering(oSTime const& time)
{
	oIInstantCineBloc::Entering(time);
	// This class does not resolve its target in LoadData, so an object that appears later is still
	// found here. When none is found, no event is sent.
	if (oCGameObject* target = m_pTarget._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration))
		target->OnGameNamedEvent(oCGameNamedEvent(m_sEventName));
}

void oCGoNamedEventCineBloc::UnloadData()
{
	m_pTarget.Unresolve();
	oIInstantCineBloc::UnloadData();
}

// --- game calls -------------------------------------------------------------------------------

void oCCineBlocGameCall::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Game signal");
	meta.SetVersion(oCVersion(1, 1));
	oREGISTER_ATTRIBUTE(meta, oCCineBlocGameCall, m_bIgnoreOnSkip, 303668527);
}
oREGISTER_CLASS(oCCineBlocGameCall)

oCCineBlocGameCall::oCCineBlocGameCall() = default;

bool oCCineBlocGameCall::Serialize(oISerializer& s)
{
	if (!oICineBloc::Serialize(s) || !m_oGameSignal.Serialize(s, nullptr))
		return false;
	// Files of minor 0 do not hold the flag; reading it from them would consume data that belongs
	// to whatever follows. m_bIgnoreOnSkip then keeps its value.
	if (s.IsSaving() || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1)
		return s.Serialize(m_bIgnoreOnSkip, nullptr);
	return true;
}

void oCCineBlocGameCall::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	m_oGameSignal.GameCheck(type, report, atom);
}

void oCCineBlocGameCall::LoadData()
{
	oIInstantCineBloc::LoadData();
	if (oCGameScene* scene = SceneOf(*this))
		m_oGameSignal.OnGameRegister(*scene);
}

void oCCineBlocGameCall::OnPostGameRegister()
{
	// LoadData registers the signal only when the block has a game scene, hence this test and the
	// same one in UnloadData.
	if (m_oGameSignal.IsRegistered())
		m_oGameSignal.OnPostGameRegister();
}

void oCCineBlocGameCall::UnloadData()
{
	if (m_oGameSignal.IsRegistered())
		m_oGameSignal.OnGameUnregister();
	oIInstantCineBloc::UnloadData();
}

void oCCineBlocGameCall::Entering(oSTime const& time)
{
	oIInstantCineBloc::Entering(time);
	oCGameScene* scene = SceneOf(*this);
	oCCinematicContext const* context = GetCinematicContext();
	// The context is required because it supplies the position. The scene is not: without one the
	// signal is still called, carrying a null game and a null scene.
	if (!context)
		return;
	// Fired from where the host stands, by no object.
	m_oGameSignal.Call(oCGameCallSignalInfo(scene ? scene->GetGame() : nullptr, scene, nullptr, context->m_m4Transform.GetTranslation()));
}

// --- delegates --------------------------------------------------------------------------------

void oCCineBlocDelegate::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Invoke GO method");
	meta.SetVersion(oCVersion(1, 2));
}
oREGISTER_CLASS(oCCineBlocDelegate)

oCCineBlocDelegate::oCCineBlocDelegate() { m_oDelegate.Initialize(*this); }

// Pairs with the Initialize in the constructor, which handed this block to the delegate.
oCCineBlocDelegate::~oCCineBlocDelegate() { m_oDelegate.Terminate(); }

bool oCCineBlocDelegate::Serialize(oISerializer& s)
{
	if (!oICineBloc::Serialize(s) || !m_oDelegate.Serialize(s, nullptr))
		return false;
	// Each flag is read only when the file's minor includes it: a minor 1 file gives
	// m_bIgnoreOnSkip and leaves m_bCallOnSkipOnly as it was. Saving counts as 2 and writes both.
	unsigned const minor = s.IsSaving() ? 2u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	return (minor < 1 || s.Serialize(m_bIgnoreOnSkip, nullptr)) && (minor < 2 || s.Serialize(m_bCallOnSkipOnly, nullptr));
}

void oCCineBlocDelegate::OnSkip()
{
	// With m_bCallOnSkipOnly alone the method runs from here and not from Entering. When
	// m_bIgnoreOnSkip is set as well, it wins, and the call stays in Entering.
	if (m_bCallOnSkipOnly && !m_bIgnoreOnSkip)
		CallDelegate(m_oDelegate, *this, m_bWarned);
}

void oCCineBlocDelegate::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	// The delegate is checked in the PreStart pass alone; the other passes add nothing to the
	// report.
	if (type == oSGameCheck::PreStart)
		m_oDelegate.GameCheck(type, report, atom, oCTStrLiteral<char>("CineBlocDelegate"));
}

void oCCineBlocDelegate::LoadData()
{
	oIInstantCineBloc::LoadData();
	// CallDelegate receives this flag by reference, so its state carries over from call to call
	// until a new load clears it.
	m_bWarned = false;
	m_oDelegate.Resolve();
}

void oCCineBlocDelegate::OnPostGameRegister() { m_oDelegate.SceneChanged(); }

void oCCineBlocDelegate::UnloadData()
{
	m_oDelegate.Unresolve();
	oIInstantCineBloc::UnloadData();
}

void oCCineBlocDelegate::Entering(oSTime const& time)
{
	oIInstantCineBloc::Entering(time);
	// Exact negation of the test in OnSkip. The two must change together, or a pair of flag values
	// could call the method from both places or from neither.
	if (!(m_bCallOnSkipOnly && !m_bIgnoreOnSkip))
		CallDelegate(m_oDelegate, *this, m_bWarned);
}

void oCCineBlocDelegateDuration::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Invoke GO method on duration");
	meta.SetVersion(oCVersion(1, 1));
}
oREGISTER_CLASS(oCCineBlocDelegateDuration)

oCCineBlocDelegateDuration::oCCineBlocDelegateDuration() : oIDurationCineBloc(1.f) { m_oDelegate.Initialize(*this); }

oCCineBlocDelegateDuration::~oCCineBlocDelegateDuration() { m_oDelegate.Terminate(); }

bool oCCineBlocDelegateDuration::Serialize(oISerializer& s)
{
	// m_bCallOnEveryUpdate belongs to every minor and is read before the version test; only
	// m_bIgnoreOnSkip depends on the minor.
	if (!oIDurationCineBloc::Serialize(s) || !m_oDelegate.Serialize(s, nullptr) || !s.Serialize(m_bCallOnEveryUpdate, nullptr))
		return false;
	if (s.IsSaving() || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1)
		return s.Serialize(m_bIgnoreOnSkip, nullptr);
	return true;
}

void oCCineBlocDelegateDuration::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	if (type == oSGameCheck::PreStart)
		m_oDelegate.GameCheck(type, report, atom, oCTStrLiteral<char>("CineBlocDelegateDuration"));
}

void oCCineBlocDelegateDuration::LoadData()
{
	oIDurationCineBloc::LoadData();
	m_bWarned = false;
	m_oDelegate.Resolve();
}

void oCCineBlocDelegateDuration::OnPostGameRegister() { m_oDelegate.SceneChanged(); }

void oCCineBlocDelegateDuration::UnloadData()
{
	m_oDelegate.Unresolve();
	oIDurationCineBloc::UnloadData();
}

void oCCineBlocDelegateDuration::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	// Happens whatever m_bCallOnEveryUpdate says; with that flag set, each Update adds a further
	// call.
	CallDelegate(m_oDelegate, *this, m_bWarned);
}

void oCCineBlocDelegateDuration::Update(oSTime const& time)
{
	if (m_bCallOnEveryUpdate)
		CallDelegate(m_oDelegate, *this, m_bWarned);
}
