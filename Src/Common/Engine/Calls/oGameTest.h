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
	oREFLECTED_ABSTRACT public : static constexpr unsigned c_uNegateAttributeId = 8208;

	oIGameTest() = default;
	oIGameTest(oIGameTest const&) = delete;
	oIGameTest& operator=(oIGameTest const&) = delete;

	// The negate flag (from 1.1; older data reads false).
	bool Serialize(oISerializer& s) override;

	// Asks _Call with an answer that starts false and stores it exclusive-or
	// the negate flag: answer is written even when the test could not answer
	// (the return value).
	bool Call(bool& answer) const;

	void SetProbe(oCGameProbe& probe) { m_pProbe = &probe; }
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

private:
	oCGameProbe* m_pProbe = nullptr; // not owned
};

// Asks a boolean method without arguments of a level object.
class oCBoolGoDelegateGameTest : public oIGameTest
{
	oREFLECTED_VIRTUAL_CLASS(oCBoolGoDelegateGameTest, oIGameTest, 8216)
public
	:
	static constexpr unsigned c_uDelegateAttributeId = 239195491;

	oCBoolGoDelegateGameTest();
	~oCBoolGoDelegateGameTest() override;

	bool Serialize(oISerializer& s) override;
	// The delegate's label, or "NOT(<label>)" when negated.
	void BuildShortName(oCTString<char>& text) const override;

	void OnGameRegister() override { m_oDelegate.Resolve(); }
	void OnGameUnregister() override { m_oDelegate.Unresolve(); }
	// Targets registered after the test are found now.
	void OnPostGameRegister() override;
	// Pre-start: the delegate's own check. Save game: warns when the tested
	// object is found but keeps no saved state (an answer that a load would
	// not bring back).
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* source) const override;

	oCGoDelegate m_oDelegate;

protected:
	// False, calling nothing, unless the target is resolved and the method
	// takes no argument and answers a bool: the method id comes from data.
	bool _Call(bool& answer) const override;
};

// What an editor may offer to a boolean test: a method flagged for it (item
// flag 4) without arguments that answers a bool.
bool _oGameTestBoolMethodSelector(oIMetaMethod const& method);
bool _oIsValidBoolGameTestReturnType(oIMetaType const& type);
