#pragma once
// oCCombinerGameTest: a game test made of other tests (delegate tests, input
// tests, other combiners), combined with AND or OR; its own negate flag gives
// NOT, NAND and NOR:
//
//     oCCombinerGameTest* both = oNew<oCCombinerGameTest>();
//     both->m_bAnd = true;
//     both->TryUse(*doorOpen);     // adopted: owned from now on
//     both->TryUse(*keyTaken);
//     probe.SetTest(both);         // the whole tree shares the probe
//
// Evaluation stops at the first sub-test that decides (AND: the first false,
// OR: the first true): a sub-test after it is not asked, so its failure to
// answer is not seen. An empty AND answers true, an empty OR false.
//
// Copies go through the serializer's clone (oCGameProbe::Clone), which
// clones every sub-test; the class is not copyable, so its metaclass offers
// no copy that would share them.

#include "Engine/Calls/oGameTest.h"

class oCCombinerGameTest : public oIGameTest
{
	oREFLECTED_VIRTUAL_CLASS(oCCombinerGameTest, oIGameTest, 8217)
public:
	oCCombinerGameTest() = default;
	// Destroys the sub-tests in order.
	~oCCombinerGameTest() override;

	// The test's part, the sub-tests (owned objects), the AND flag. A read
	// that fails keeps no sub-test; null entries of a file are dropped.
	bool Serialize(oISerializer& s) override;
	// Nothing without sub-tests; otherwise the sub-tests' names joined by
	// " AND " or " OR ", within "NOT(...)" when negated.
	void BuildShortName(oCTString<char>& text) const override;

	void OnGameRegister() override;
	void OnGameUnregister() override;
	void OnPostGameRegister() override;
	// Pre-start only: each sub-test's check.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* source) const override;
	// Adopts the test as the last sub-test: gives it the probe, registers it
	// when the probe is registered. Always true.
	bool TryUse(oIGameTest& other) override;
	// This one's probe, and every sub-test's.
	void SetProbe(oCGameProbe& probe) override;

	// Destroys every sub-test.
	void Clear();
	oCTVector<oIGameTest*> const& GetSubTests() const { return m_apTests; }

	// AND when set, OR otherwise. An editor's new combiner is an AND.
	bool m_bAnd = true;

protected:
	bool _Call(bool& answer) const override;

private:
	oCTVector<oIGameTest*> m_apTests; // owned, in order
};
