/*
 * Implements the level objects and calls with which the game-call tests watch a signal at work.
 * The trigger passes its registration, storage and checks on to its signal; when the signal runs
 * an oCCallTestCall, that call writes its name, the scene time and the source to the scene trace.
 * oAddTestCall builds such calls and attaches them to a signal.
 */
#include "GameCallTestObjects.h"

#include <cstdio>

#include "Engine/Scene/oGameScene.h"
#include "Support/SceneRunner.h"

namespace
{
	std::string oCallTestStr(oCTStr<char> const& s)
	{
		// Copies by length, so the text need not end in a null character.
		return std::string(s.GetPtr(), s.GetLength());
	}
} // namespace

void oCCallTestTriggerGo::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCCallTestTriggerGo)

bool oCCallTestTriggerGo::Serialize(oISerializer& s)
{
	// The object part comes first and the signal second, for loading and saving alike; a failed
	// first part skips the signal.
	return oCGameObject::Serialize(s) && m_oSignal.Serialize(s, "m_oSignal");
}

void oCCallTestTriggerGo::OnGameRegister()
{
	oCGameObject::OnGameRegister();
	// The scene pointer is dereferenced, so the object must already be in a scene when it is
	// registered.
	m_oSignal.OnGameRegister(*GetScene());
}

void oCCallTestTriggerGo::OnPostGameRegister()
{
	oCGameObject::OnPostGameRegister();
	m_oSignal.OnPostGameRegister();
}

void oCCallTestTriggerGo::OnGameUnregister()
{
	// The reverse of registration: the signal lets go while the object is still registered.
	m_oSignal.OnGameUnregister();
	oCGameObject::OnGameUnregister();
}

void oCCallTestTriggerGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCGameObject::GameCheck(type, report);
	m_oSignal.GameCheck(type, report, nullptr);
}

void oCCallTestMoverGo::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCCallTestMoverGo)

bool oCCallTestMoverGo::Serialize(oISerializer& s)
{
	// The order and names of the seven values are the stored layout: position first, then the
	// rotation with W last.
	return oCGameObject::Serialize(s) && s.Serialize(m_v3Pos.m_fX, "X") && s.Serialize(m_v3Pos.m_fY, "Y") && s.Serialize(m_v3Pos.m_fZ, "Z") &&
		   s.Serialize(m_qRot.m_fX, "RX") && s.Serialize(m_qRot.m_fY, "RY") && s.Serialize(m_qRot.m_fZ, "RZ") && s.Serialize(m_qRot.m_fW, "RW");
}

void oCCallTestMoverGo::OnCurrentTransformChanged(unsigned mask) const
{
	oCGameObject::OnCurrentTransformChanged(mask);
	// SetPos and SetRot only store their value, so this hook is the one place that traces a move.
	oCSceneTrace::Add("moved " + oCallTestStr(GetGoName()) + " " + std::to_string(mask));
}

void oCCallTestCall::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCCallTestCall)

bool oCCallTestCall::Serialize(oISerializer& s)
{
	// Refuses before anything is written; loading is not affected by the mark.
	if (s.IsSaving() && m_bFailSave)
		return false;
	if (!oIGameCall::Serialize(s))
		return false;
	oCTString<char> name(m_sName.c_str());
	if (!s.Serialize(name, "Name"))
		return false;
	// The name passes through an engine string and is taken over only on success, so a failed load
	// keeps the old one.
	m_sName = oCallTestStr(name);
	return true;
}

void oCCallTestCall::Call()
{
	// A call may run outside a signal or without a scene or source. With none of them the trace
	// reads "call A at -1 from ?".
	oCGameCallSignalInfo const* info = GetSignal() ? GetSignal()->GetRunningInfo() : nullptr;
	char when[32];
	// %g drops trailing zeros, so half a second is traced as 0.5.
	snprintf(when, sizeof(when), "%g", info && info->m_pScene ? double(info->m_pScene->GetTime().m_fCurrent) : -1.0);
	std::string const source = info && info->m_pSource ? oCallTestStr(info->m_pSource->GetGoName()) : std::string("?");
	oCSceneTrace::Add("call " + m_sName + " at " + when + " from " + source);
}

void oCCallTestCall::OnGameRegister()
{
	oCSceneTrace::Add("register call " + m_sName);
}

void oCCallTestCall::OnPostGameRegister()
{
	oCSceneTrace::Add("post call " + m_sName);
}

void oCCallTestCall::OnGameUnregister()
{
	oCSceneTrace::Add("unregister call " + m_sName);
}

void oCCallTestPlainCall::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCCallTestPlainCall)

void oCCallTestSignalHolder::StaticConstructor(oCMetaClass& meta)
{
}
oREGISTER_CLASS(oCCallTestSignalHolder)

bool oCCallTestSignalHolder::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && m_oSignal.Serialize(s, "m_oSignal");
}

oCCallTestCall& oAddTestCall(oCGameCallSignal& signal, char const* name, float delay, bool enabled)
{
	oCCallTestCall* call = oNew<oCCallTestCall>();
	call->m_sName = name;
	call->m_fDelay = delay;
	call->m_bEnable = enabled;
	// The fields are set before the call is added, so the signal receives it complete.
	signal.AddCall(*call, true);
	return *call;
}
