#pragma once
// Game tests: a designer-set yes/no question about the running game (is the
// door open?). A test is always held by a game probe (Engine/oGameProbe.h),
// which asks it when its owner needs the answer:
//
//     class oCDoorOpenTest : public oIGameTest
//     {
//         bool _Call(bool& answer) const override { answer = Door() && Door()->IsOpen(); return Door() != nullptr; }
//     };
//
//     bool answer = false;
//     if (test.Call(answer))   // whether the test could answer at all
//         Use(answer);         // already inverted when the test is negated
//
// A test's game-object pointers resolve through the object that holds its
// probe (the test's owner face forwards to it). Main thread only.

#include "Basis/oGameAtom.h"
#include "Engine/Pointers/oGoDelegate.h"

class oCGameProbe;
class oCGameReport;
class oIGameAtom;
class oIMetaMethod;
class oIMetaType;

class oIGameTest : public oISerializable, public oIGoPtrOwnerRelay
{
	oREFLECTED_VIRTUAL_CLASS(oIGameTest, oISerializable, 8238)
	oREFLECTED_ABSTRACT
public:
	static constexpr unsigned c_uNegateAttributeId = 8208;

	oIGameTest() = default;
	oIGameTest(oIGameTest const&) = delete;
	oIGameTest& operator=(oIGameTest const&) = delete;

	// The negate flag (from 1.1; older data reads false).
	bool Serialize(oISerializer& s) override;

	// Asks _Call with an answer that starts false and stores it exclusive-or
	// the negate flag: answer is written even when the test could not answer
	// (the return value).
	bool Call(bool& answer) const;

	// A test that holds others hands them the probe too.
	virtual void SetProbe(oCGameProbe& probe) { m_pProbe = &probe; }
	oCGameProbe* GetProbe() const { return m_pProbe; }
	// The probe's registered flag; false without a probe.
	bool IsGameRegistered() const;
	// The object that holds the probe, or null.
	oIGoPtrOwner* _GetGoPtrOwner() const;

	// --- owner face: look-ups go to the probe's owner (none without a probe).
	oIGoPtrOwner* GetActualOwner() const override { return _GetGoPtrOwner(); }

	virtual void OnGameRegister() {}
	virtual void OnGameUnregister() {}
	virtual void OnPostGameRegister() {}
	virtual void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* source) const {}
	// Offers another test to hold as a sub-test; a test that combines others
	// adopts it and answers true. Plain tests refuse it.
	virtual bool TryUse(oIGameTest& other) { return false; }

	bool m_bNegate = false;

protected:
	// Whether the test could answer; answer is false on entry.
	virtual bool _Call(bool& answer) const = 0;
	// The save-game warning of the delegate tests: "<prefix> : <target> is
	// tested but not saved" when the tested object is found in a level but
	// keeps no saved state (an answer that a load would not bring back).
	static void _WarnIfTestedButNotSaved(oCGoDelegate const& delegate, oCGameReport& report, oIGameAtom const* source, char const* prefix);

private:
	oCGameProbe* m_pProbe = nullptr; // not owned
};

// What the delegate tests share (no class of the registry: each test is
// registered below oIGameTest): the delegate, whose pointer resolves through
// the probe's owner, and the hooks that bind it.
class oIGoDelegateGameTest : public oIGameTest
{
public:
	oIGoDelegateGameTest() { m_oDelegate.Initialize(*this); }
	~oIGoDelegateGameTest() override { m_oDelegate.Terminate(); }

	void OnGameRegister() override { m_oDelegate.Resolve(); }
	void OnGameUnregister() override { m_oDelegate.Unresolve(); }
	// Targets registered after the test (in another level of the same
	// batch) are found now.
	void OnPostGameRegister() override
	{
		m_oDelegate.Unresolve();
		m_oDelegate.Resolve();
	}

	oCGoDelegate m_oDelegate;
};

// Asks a boolean method without arguments of a level object.
class oCBoolGoDelegateGameTest : public oIGoDelegateGameTest
{
	oREFLECTED_VIRTUAL_CLASS(oCBoolGoDelegateGameTest, oIGameTest, 8216)
public:
	static constexpr unsigned c_uDelegateAttributeId = 239195491;

	bool Serialize(oISerializer& s) override;
	// The delegate's label, or "NOT(<label>)" when negated.
	void BuildShortName(oCTString<char>& text) const override;
	// Pre-start: the delegate's own check. Save game: warns when the tested
	// object is found but keeps no saved state (an answer that a load would
	// not bring back).
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* source) const override;

protected:
	// False, calling nothing, unless the target is resolved and the method
	// takes no argument and answers a bool: the method id comes from data.
	bool _Call(bool& answer) const override;
};

// What an editor may offer to a boolean test: a method flagged for it (item
// flag 4) without arguments that answers a bool.
bool _oGameTestBoolMethodSelector(oIMetaMethod const& method);
bool _oIsValidBoolGameTestReturnType(oIMetaType const& type);

// Asks a method without arguments of a level object for an int and answers
// whether it lies in [m_iMin, m_iMax]; each bound applies only while its
// flag is set (both off: every value passes). The lower bound is tested
// first.
class oCIntGoDelegateGameTest : public oIGoDelegateGameTest
{
	oREFLECTED_VIRTUAL_CLASS(oCIntGoDelegateGameTest, oIGameTest, 7014)
public:
	static constexpr unsigned c_uDelegateAttributeId = 7015;
	static constexpr unsigned c_uUseMinAttributeId = 7016;
	static constexpr unsigned c_uMinAttributeId = 7017;
	static constexpr unsigned c_uUseMaxAttributeId = 7018;
	static constexpr unsigned c_uMaxAttributeId = 7019;


	// The test's part, the delegate, min, max, use-min, use-max.
	bool Serialize(oISerializer& s) override;
	// The delegate's label; negated, followed by the range (" lower than 5",
	// " greater than 1", " between 0 and 1" or " not tested").
	void BuildShortName(oCTString<char>& text) const override;

	// Pre-start: the delegate's check, then max below min and both bounds
	// off. Save game: the tested object keeps no saved state.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* source) const override;

	int m_iMin = 0;
	int m_iMax = 1;
	bool m_bUseMin = true;
	bool m_bUseMax = true;

protected:
	// False, calling nothing, unless the target is resolved and the method
	// takes no argument and answers an int: the method id comes from data.
	bool _Call(bool& answer) const override;
};

// The float twin of the int test: a NaN answer fails any bound in use.
class oCFloatGoDelegateGameTest : public oIGoDelegateGameTest
{
	oREFLECTED_VIRTUAL_CLASS(oCFloatGoDelegateGameTest, oIGameTest, 8218)
public:
	static constexpr unsigned c_uDelegateAttributeId = 239195492;
	static constexpr unsigned c_uUseMinAttributeId = 8019;
	static constexpr unsigned c_uMinAttributeId = 8020;
	static constexpr unsigned c_uUseMaxAttributeId = 8021;
	static constexpr unsigned c_uMaxAttributeId = 8022;


	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& text) const override;

	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* source) const override;

	float m_fMin = 0.0f;
	float m_fMax = 1.0f;
	bool m_bUseMin = true;
	bool m_bUseMax = true;

protected:
	bool _Call(bool& answer) const override;
};

// What an editor may offer to the int and float tests: a method flagged for
// it (item flag 4) without arguments that answers an int, or a float.
bool _oGameTestIntMethodSelector(oIMetaMethod const& method);
bool _oGameTestFloatMethodSelector(oIMetaMethod const& method);
bool _oIsValidIntGameTestReturnType(oIMetaType const& type);
bool _oIsValidFloatGameTestReturnType(oIMetaType const& type);
