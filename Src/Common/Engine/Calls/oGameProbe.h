#pragma once
// oCGameProbe: the holder of one game test (Engine/oGameTest.h), always a
// member of the object that asks it (a conditional call, a condition object):
//
//     oCGameProbe m_oProbe{*this};   // the test's pointers resolve through us
//     if (m_oProbe.Ask(true)) ...    // an empty probe satisfies any question
//
// The probe owns its test, gives it its owner's look-ups and passes on the
// life-cycle hooks. It is never created or copied through its metaclass;
// Clone copies the test. Main thread only.

#include "Basis/oGameAtom.h"
#include "Serialization/oSerializer.h"

class oCGameReport;
class oIGameAtom;
class oIGameTest;
class oIGoPtrOwner;

class oCGameProbe : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCGameProbe, oISerializable, 8219)
public:
	explicit oCGameProbe(oIGoPtrOwner& owner);
	oCGameProbe(oCGameProbe const&) = delete;
	oCGameProbe& operator=(oCGameProbe const&) = delete;
	~oCGameProbe() override;

	// The test as an owned object pointer. Data of version 1.0 held a
	// delegate instead: it is read and dropped, leaving no test.
	bool Serialize(oISerializer& s) override;
	// The test's short name, or "None".
	void BuildShortName(oCTString<char>& out) const override;

	// False, result untouched, without a test; otherwise the test's Call.
	bool Call(bool& result) const;
	// True without a test; otherwise whether the test answered expected.
	bool Ask(bool expected) const;

	void OnGameRegister();
	void OnPostGameRegister();
	void OnGameUnregister();
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* source) const;

	// Takes a copy of other's test (none when other has none or the copy
	// fails; false then for a failed copy).
	bool Clone(oCGameProbe const& other);
	// Destroys the test.
	void Clear();
	// Takes the test (owned from now on) in place of the current one.
	void SetTest(oIGameTest* test);

	oIGameTest* GetTest() const { return m_pTest; }
	oIGoPtrOwner& GetOwner() const { return *m_pOwner; }
	bool IsRegistered() const { return m_bRegistered; }

private:
	oIGoPtrOwner* m_pOwner;        // not owned
	oIGameTest* m_pTest = nullptr; // owned
	bool m_bRegistered = false;
};
