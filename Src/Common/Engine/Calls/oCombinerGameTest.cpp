/*
 * Evaluates a list of owned sub-tests as one AND or OR, and passes registration, probe and
 * pre-start checks on to each of them. Sub-tests arrive by reading or through TryUse, and leave
 * when Clear deletes them. Neither way in lets a null entry through, which the forwarding loops
 * rely on.
 */
#include "Engine/Calls/oCombinerGameTest.h"

#include "Engine/Calls/oGameProbe.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oRegisterMember.h"

void oCCombinerGameTest::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Combine");
	meta.SetIcon(oIcons::Actor);
}
oREGISTER_CLASS(oCCombinerGameTest)

oCCombinerGameTest::~oCCombinerGameTest()
{
	Clear();
}

void oCCombinerGameTest::Clear()
{
	for (oIGameTest* test : m_apTests)
		if (test)
			oDelete(test);
	m_apTests.Clear();
}

bool oCCombinerGameTest::Serialize(oISerializer& s)
{
	if (!oIGameTest::Serialize(s))
		return false;
	if (s.IsSaving())
		return oSerializeOwnedPtrVector(s, m_apTests, "m_apTests") && s.Serialize(m_bAnd, "m_bAnd");
	Clear();
	// Read into a local list, so that after a failure m_apTests holds no pointer the destructor
	// would delete a second time. The flag is kept back likewise.
	oCTVector<oIGameTest*> tests;
	bool isAnd = m_bAnd;
	if (!oSerializeOwnedPtrVector(s, tests, "m_apTests") || !s.Serialize(isAnd, "m_bAnd"))
	{
		// The sub-tests read so far are the reader's to destroy with the
		// rest of what it made: none is kept.
		oReportError("GameTest", "a combined game test does not read: it keeps no sub-test");
		return false;
	}
	for (oIGameTest* test : tests)
		if (test)
		{
			m_apTests.AddCopy(test);
			if (GetProbe())
				test->SetProbe(*GetProbe());
		}
	m_bAnd = isAnd;
	return true;
}

// With AND over true, false, true the decider is false: the second value matches it, the answer is
// false and the third is not asked. The negate flag is not applied here.
bool oCCombinerGameTest::_Call(bool& answer) const
{
	// AND stops at the first false, OR at the first true.
	bool const decider = !m_bAnd;
	for (oIGameTest const* test : m_apTests)
	{
		bool value = false;
		// One sub-test that cannot answer fails the whole call, and answer is left unwritten.
		if (!test->Call(value))
			return false;
		if (value == decider)
		{
			answer = decider;
			return true;
		}
	}
	// No value matched the decider, so all equal its opposite, which is m_bAnd itself.
	answer = m_bAnd;
	return true;
}

void oCCombinerGameTest::BuildShortName(oCTString<char>& text) const
{
	if (m_apTests.IsEmpty())
		return;
	if (m_bNegate)
		text += "NOT(";
	for (unsigned i = 0; i < m_apTests.GetLength(); ++i)
	{
		if (i != 0)
			text += m_bAnd ? " AND " : " OR ";
		m_apTests[i]->BuildShortName(text);
	}
	if (m_bNegate)
		text += ")";
}

void oCCombinerGameTest::OnGameRegister()
{
	for (oIGameTest* test : m_apTests)
		test->OnGameRegister();
}

void oCCombinerGameTest::OnGameUnregister()
{
	for (oIGameTest* test : m_apTests)
		test->OnGameUnregister();
}

void oCCombinerGameTest::OnPostGameRegister()
{
	for (oIGameTest* test : m_apTests)
		test->OnPostGameRegister();
}

void oCCombinerGameTest::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* source) const
{
	if (type != oSGameCheck::PreStart)
		return;
	for (oIGameTest const* test : m_apTests)
		test->GameCheck(type, report, source);
}

// The test must come from oNew and be passed once, since Clear deletes each entry. It gets the
// probe before it is registered, so its OnGameRegister can already use it.
bool oCCombinerGameTest::TryUse(oIGameTest& other)
{
	if (GetProbe())
		other.SetProbe(*GetProbe());
	if (IsGameRegistered())
		other.OnGameRegister();
	m_apTests.AddCopy(&other);
	return true;
}

void oCCombinerGameTest::SetProbe(oCGameProbe& probe)
{
	oIGameTest::SetProbe(probe);
	for (oIGameTest* test : m_apTests)
		test->SetProbe(probe);
}
