/*
 * Fires one stored signal on request, at game start and from a scheduler step of the scene.
 * GameStart sets the live enabled flag from the level's value, fires if told to and joins the step
 * when a per-update option is set. From then on _GameUpdate does the firing, and it gives the seat
 * up after one pass unless every update is wanted. Stopping, unregistering, destruction and
 * loading a disabled state leave the step too; a leave without a seat does nothing, so these paths
 * may follow each other.
 */
#include "Game/Logic/oBasicSignalGo.h"

#include "Engine/Objects/oGoCategory.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"
#include "Threading/oScheduler.h"

namespace
{
	// Join and Leave must both name this one type, or the object would be registered with one step
	// and removed from another.
	typedef oCTGameAtomArrayScheduleStep<oCBasicSignalGo, &oCBasicSignalGo::_GameUpdate, oCBasicSignalGo::c_iStepPriority,
		oCBasicSignalGo::c_uClassId, false>
		oTRelayStep;
} // namespace

void oCGoStateBasicSignalGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	oREGISTER_ATTRIBUTE(meta, oCGoStateBasicSignalGo, m_bActive, 147613274);
}
oREGISTER_CLASS(oCGoStateBasicSignalGo)

bool oCGoStateBasicSignalGo::Serialize(oISerializer& s) { return oISerializable::Serialize(s) && s.Serialize(m_bActive, nullptr); }

void oCBasicSignalGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Basic signal");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Code());
	oSGoClassIcon::Set(meta, "Editor/Icon/icon_signal_go_32.png");
	oREGISTER_ATTRIBUTE(meta, oCBasicSignalGo, m_bActiveOnStart, 8101);
	oREGISTER_ATTRIBUTE(meta, oCBasicSignalGo, m_bTriggerSignalOnStart, 8102)
	->SetLabel("Trigger on start");
	oREGISTER_ATTRIBUTE(meta, oCBasicSignalGo, m_bTriggerEveryFrame, 117642605)
	->SetLabel("Trigger on every update");
	oREGISTER_ATTRIBUTE(meta, oCBasicSignalGo, m_bTriggerOnFirstUpdate, 147613110)
	->SetLabel("Trigger on first update");
	oDescribe(oREGISTER_METHOD(meta, oCBasicSignalGo, Sc_SetEnabled, 8107, "Enabled"), nullptr, oIcons::Enable.GetPtr());
	oDescribe(oREGISTER_METHOD(meta, oCBasicSignalGo, Sc_Enable, 8104), nullptr, oIcons::Enable.GetPtr());
	oDescribe(oREGISTER_METHOD(meta, oCBasicSignalGo, Sc_Disable, 8105), nullptr, oIcons::Disable.GetPtr());
	oDescribe(oREGISTER_METHOD(meta, oCBasicSignalGo, Sc_Trigger, 8106), nullptr, oIcons::Play.GetPtr());
}
oREGISTER_CLASS(oCBasicSignalGo)

oCBasicSignalGo::oCBasicSignalGo() { SetGameUpdatable(false); }

// The step must not keep an object that is being destroyed; after OnGameUnregister this finds no
// seat and does nothing.
oCBasicSignalGo::~oCBasicSignalGo() { _LeaveStep(); }

bool oCBasicSignalGo::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	if (!oIImmaterialGo::Serialize(s))
		return false;
	// Loading follows the file's minor: at 1 the every-update flag is read and the first-update
	// flag keeps its default, false.
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_bActiveOnStart, nullptr) || !s.Serialize(m_bTriggerSignalOnStart, nullptr) || !m_oSignal.Serialize(s, nullptr))
		return false;
	if (m >= 1 && !s.Serialize(m_bTriggerEveryFrame, nullptr))
		return false;
	return m < 2 || s.Serialize(m_bTriggerOnFirstUpdate, nullptr);
}

void oCBasicSignalGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	m_oSignal.OnGameRegister(*GetScene());
}

void oCBasicSignalGo::OnPostGameRegister()
{
	oIImmaterialGo::OnPostGameRegister();
	m_oSignal.OnPostGameRegister();
}

void oCBasicSignalGo::OnGameUnregister()
{
	// Undoes registration backwards: out of the step first, then the signal, the base last.
	_LeaveStep();
	m_oSignal.OnGameUnregister();
	oIImmaterialGo::OnGameUnregister();
}

void oCBasicSignalGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oIImmaterialGo::GameCheck(type, report);
	m_oSignal.GameCheck(type, report, this);
}

void oCBasicSignalGo::GameStart()
{
	oIImmaterialGo::GameStart();
	// Set before firing, so that a call of the signal that switches this relay on or off is not
	// overwritten.
	m_bEnabled = m_bActiveOnStart;
	if (m_bTriggerSignalOnStart)
		_Fire();
	// With both options set, every update wins, since _GameUpdate then never leaves.
	if (m_bTriggerEveryFrame || m_bTriggerOnFirstUpdate)
		_JoinStep();
}

void oCBasicSignalGo::GameStop()
{
	oIImmaterialGo::GameStop();
	_LeaveStep();
}

oIMetaType const* oCBasicSignalGo::GetGoStateType() const { return oCTRegisterClass<oCGoStateBasicSignalGo>::MetaClass(); }

// The cast relies on being handed a state of the type that GetGoStateType names.
void oCBasicSignalGo::SaveGoState(oIGoState& state) const { static_cast<oCGoStateBasicSignalGo&>(state).m_bActive = m_bEnabled; }

void oCBasicSignalGo::LoadGoState(oIGoState const& state)
{
	m_bEnabled = static_cast<oCGoStateBasicSignalGo const&>(state).m_bActive;
	// A relay waiting for its first update loses that firing when false is restored. Restoring
	// true changes only the flag.
	if (!m_bEnabled)
		_LeaveStep();
}

void oCBasicSignalGo::_GameUpdate(oSTime const&)
{
	_Fire();
	if (!m_bTriggerEveryFrame)
		_LeaveStep();
}

void oCBasicSignalGo::_JoinStep() { m_oSeat.Join<oTRelayStep>(GetScene(), *this); }

void oCBasicSignalGo::_LeaveStep() { m_oSeat.Leave<oTRelayStep>(*this); }
