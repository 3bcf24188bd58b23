/*
 * Owns one game test and forwards questions and life-cycle hooks to it. SetTest, Clone and a read
 * all replace the current test and tie the new one to this probe, which has to happen before the
 * test is registered.
 */
#include "Engine/Calls/oGameProbe.h"

#include "Engine/Calls/oGameTest.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"

void oCGameProbe::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Game probe");
	// Serialize tells data holding a test from the older delegate form by this minor number, so it
	// must not drop below 1.
	meta.SetVersion(oCVersion(1, 1));
}
oREGISTER_CLASS(oCGameProbe)

oCGameProbe::oCGameProbe(oIGoPtrOwner& owner)
	: m_pOwner(&owner)
{
}

oCGameProbe::~oCGameProbe()
{
	Clear();
}

void oCGameProbe::Clear()
{
	if (m_pTest)
		oDelete(m_pTest);
	m_pTest = nullptr;
}

void oCGameProbe::SetTest(oIGameTest* test)
{
	// Setting the current test again must stop here, or Clear would destroy the test being set.
	if (test == m_pTest)
		return;
	Clear();
	m_pTest = test;
	if (m_pTest)
		m_pTest->SetProbe(*this);
}

bool oCGameProbe::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	if (!s.IsSaving())
	{
		Clear();
		if (s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() < 1)
		{
			// The old form named a method instead of holding a test.
			oCGoDelegate dropped;
			return dropped.Serialize(s, "m_oDelegate");
		}
	}
	oIGameTest* test = m_pTest;
	if (!s.SerializeOwnedPtr(test, "m_pTest"))
	{
		if (!s.IsSaving())
			oReportError("GameProbe", "a game probe holds no readable game test: the probe is not read");
		return false;
	}
	// The walk of an aborted read clears the test it destroys.
	m_pTest = test;
	if (!s.IsSaving() && m_pTest)
		m_pTest->SetProbe(*this);
	return true;
}

void oCGameProbe::BuildShortName(oCTString<char>& out) const
{
	if (m_pTest)
		m_pTest->BuildShortName(out);
	else
		out += "None";
}

bool oCGameProbe::Call(bool& result) const
{
	return m_pTest && m_pTest->Call(result);
}

bool oCGameProbe::Ask(bool expected) const
{
	if (!m_pTest)
		return true;
	// A test that fails to answer gives false for either expected value, so Ask(false) is not the
	// opposite of Ask(true).
	bool answer = false;
	return m_pTest->Call(answer) && answer == expected;
}

void oCGameProbe::OnGameRegister()
{
	m_bRegistered = true;
	if (!m_pTest)
		return;
	if (!m_pTest->GetProbe())
		m_pTest->SetProbe(*this);
	m_pTest->OnGameRegister();
}

void oCGameProbe::OnPostGameRegister()
{
	if (m_pTest)
		m_pTest->OnPostGameRegister();
}

void oCGameProbe::OnGameUnregister()
{
	if (m_pTest)
		m_pTest->OnGameUnregister();
	m_bRegistered = false;
}

void oCGameProbe::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* source) const
{
	if (m_pTest)
		m_pTest->GameCheck(type, report, source);
}

bool oCGameProbe::Clone(oCGameProbe const& other)
{
	if (&other == this)
		return true;
	// Cleared before copying, so a failed copy leaves no test and not the previous one.
	Clear();
	if (!other.m_pTest)
		return true;
	oISerializable* copy = nullptr;
	if (!oISerializable::CloneObject(*other.m_pTest, copy) || !copy)
	{
		oReportError("GameProbe", "the game test of a probe could not be copied: the copy has none");
		return false;
	}
	// SetTest also points the copy at this probe.
	SetTest(static_cast<oIGameTest*>(copy));
	return true;
}
