/*
 * Holds the comparison rules, the settings of the tests and the running tests made from them.
 * Settings build running tests through NewEntityCpntTest, and Init attaches value listeners in the
 * entity. A changed value travels from the listener to the comparison test, then to the combiner
 * that holds it and on to that combiner's own on-change call; the call carries no result, so its
 * receiver runs Test() to get one. Running tests keep pointers into their settings, so the
 * settings must outlive them or Destroy must come first.
 */
#include "GameEntity/Logic/oEntityCpntTests.h"

#include "GameEntity/oEntity.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"

// --- conditions ------------------------------------------------------------------------------

oCTStr<char> oSValueTesterCondition::GetLabel(int index)
{
	// Indexed by condition code, so the order must follow EType.
	static char const* const s_aszLabels[Count] = {"==", "!=", ">", "<", ">=", "<="};
	return IsValid(index) ? oCTStr<char>(s_aszLabels[index]) : oCTStr<char>();
}

// Equal has no case of its own: code 0 and codes out of range both reach the default.
bool oSValueTesterCondition::Compare(int condition, int a, int b)
{
	switch (condition)
	{
	case Different: return a != b;
	case Greater: return a > b;
	case Less: return a < b;
	case GreaterOrEqual: return a >= b;
	case LessOrEqual: return a <= b;
	default: return a == b;
	}
}

bool oSValueTesterCondition::Compare(int condition, float a, float b)
{
	// With a NaN the comparisons give false, and "<", "<=" and "!=" are the
	// negations of ">=", ">" and "==": stored levels count on it.
	switch (condition)
	{
	case Different: return !(a == b);
	case Greater: return a > b;
	// With a NaN and b 1, a >= b is false and the result is true; a plain a < b would give false
	// and change how stored levels behave.
	case Less: return !(a >= b);
	case GreaterOrEqual: return a >= b;
	case LessOrEqual: return !(a > b);
	default: return a == b;
	}
}

// Reads into a local, so a failed or refused read leaves the caller's condition as it was. A
// stored 6 is reported and refused, since the codes end at 5. A save writes the code without this
// check.
bool oSValueTesterCondition::Serialize(oISerializer& s, int& condition, char const* owner)
{
	int value = condition;
	if (!s.Serialize(value, "m_eCondition"))
		return false;
	if (s.IsSaving())
		return true;
	if (!IsValid(value))
	{
		oReportError("Entity", "%s holds the comparison code %d, which does not exist: it is not read", owner, value);
		return false;
	}
	condition = value;
	return true;
}

// --- settings ---------------------------------------------------------------------------------

void oIEntityCpntTestSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Test"); }
oREGISTER_CLASS(oIEntityCpntTestSettings)

bool oCEntityCpntCompareTestFields::Serialize(oISerializer& s, bool withB, char const* owner)
{
	// This order is the stored layout. Without a B nothing is read or written for it, so withB
	// must be the same on save and load.
	return s.Serialize(m_oValueA, "m_oValueA") && (!withB || s.Serialize(m_oValueB, "m_oValueB")) &&
		   oSValueTesterCondition::Serialize(s, m_iCondition, owner);
}

// Gives each picker its type before its default. A null b leaves picker B untouched.
void oCEntityCpntCompareTestFields::InitWithDefaultValue(oIEntityCpntSettings& owner, oCEntityValueUnion const& a, oCEntityValueUnion const* b)
{
	m_oValueA.SetOwnerAndValueType(owner, a.GetType());
	m_oValueA.GrabDefaultValue() = a;
	if (b)
	{
		m_oValueB.SetOwnerAndValueType(owner, b->GetType());
		m_oValueB.GrabDefaultValue() = *b;
	}
}

// The value type comes from the test's class through the macro below, and both pickers get the
// same one. OnGameUnregister must be given the same withB, or picker B's registration is left
// unpaired.
void oCEntityCpntCompareTestFields::OnGameRegister(oIEntityCpntSettings& owner, oCEntityValueUnion::EType kind, bool withB)
{
	m_oValueA.SetOwnerAndValueType(owner, kind);
	m_oValueA.OnGameRegister();
	if (!withB)
		return;
	m_oValueB.SetOwnerAndValueType(owner, kind);
	m_oValueB.OnGameRegister();
}

void oCEntityCpntCompareTestFields::OnGameUnregister(bool withB)
{
	m_oValueA.OnGameUnregister();
	if (withB)
		m_oValueB.OnGameUnregister();
}

// The four comparison tests differ in their value type, their defaults and
// whether they read a second value.
#define oDEFINE_COMPARE_TEST_SETTINGS(Settings, Kind, Label, Type, WithB, DefaultA, DefaultB) \
	void Settings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(Label); } \
	oREGISTER_CLASS(Settings) \
	bool Settings::Serialize(oISerializer& s) { return oIEntityCpntTestSettings::Serialize(s) && m_oFields.Serialize(s, WithB, Label); } \
	oIEntityCpntTest* Settings::NewEntityCpntTest(oCEntity& entity) const \
	{ \
		oCEntityCpntCompareTest* test = oNew<oCEntityCpntCompareTest>(oCEntityCpntCompareTest::Kind, m_oFields); \
		test->Init(*this, entity); \
		return test; \
	} \
	void Settings::InitWithDefaultValue(oIEntityCpntSettings& owner) \
	{ \
		oCEntityValueUnion const b(DefaultB); \
		m_oFields.InitWithDefaultValue(owner, oCEntityValueUnion(DefaultA), WithB ? &b : nullptr); \
	} \
	void Settings::OnGameRegister(oIEntityCpntSettings& owner) { m_oFields.OnGameRegister(owner, Type, WithB); } \
	void Settings::OnGameUnregister(oIEntityCpntSettings&) { m_oFields.OnGameUnregister(WithB); }

// The label also names the test in read errors. The simple bool test passes WithB false, so its
// DefaultB goes unused. With these defaults and code 0, a new bool test compares false with true
// and fails, while new float and int tests compare 0 with 0 and pass.
oDEFINE_COMPARE_TEST_SETTINGS(oCEntityCpntSimpleBoolTestSettings, SimpleBool, "Simple Bool Test", oCEntityValueUnion::Bool, false, false, true)
	oDEFINE_COMPARE_TEST_SETTINGS(oCEntityCpntBoolTestSettings, Bool, "Bool Test", oCEntityValueUnion::Bool, true, false, true)
		oDEFINE_COMPARE_TEST_SETTINGS(oCEntityCpntFloatTestSettings, Float, "Float Test", oCEntityValueUnion::Float, true, 0.f, 0.f)
			oDEFINE_COMPARE_TEST_SETTINGS(oCEntityCpntIntTestSettings, Int, "Int Test", oCEntityValueUnion::Int, true, 0, 0)

#undef oDEFINE_COMPARE_TEST_SETTINGS

				void oCCombinerCpntTestSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Combiner Test");
}
oREGISTER_CLASS(oCCombinerCpntTestSettings)

oCCombinerCpntTestSettings::~oCCombinerCpntTestSettings() { DeleteTests(); }

// Held settings are destroyed as reflected objects, unlike the running tests, which are paired
// with oNew and oDelete.
void oCCombinerCpntTestSettings::DeleteTests()
{
	for (oIEntityCpntTestSettings* test : m_apTests)
		if (test)
			oISerializable::DestroyObject(test);
	m_apTests.Clear();
}

bool oCCombinerCpntTestSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntTestSettings::Serialize(s) || !s.Serialize(m_bInvert, "m_bInvert") || !s.Serialize(m_bAll, "m_bAll"))
		return false;
	// The list is about to be replaced, so the owned tests go first or they would leak. A read
	// that fails on the two flags returns before this and keeps the old tests.
	if (!s.IsSaving())
		DeleteTests();
	bool ok = oSerializeOwnedPtrVector(s, m_apTests, "m_vpTests");
	if (!s.IsSaving())
	{
		// One null among the tests fails the whole read. The loops in this class that forward to
		// the tests call them without a null check and count on this.
		for (oIEntityCpntTestSettings const* test : m_apTests)
			ok = ok && test;
		// The reader destroys what it created for a failed read.
		if (!ok)
			m_apTests.Clear();
	}
	return ok;
}

// The caller owns the result and frees it with oDelete, as the combiner's Destroy does. A combiner
// may hold another combiner, in which case this runs recursively.
oIEntityCpntTest* oCCombinerCpntTestSettings::NewEntityCpntTest(oCEntity& entity) const
{
	oCCombinerCpntTest* test = oNew<oCCombinerCpntTest>();
	test->Init(*this, entity);
	return test;
}

void oCCombinerCpntTestSettings::InitWithDefaultValue(oIEntityCpntSettings& owner)
{
	m_pOwner = &owner;
	for (oIEntityCpntTestSettings* test : m_apTests)
		test->InitWithDefaultValue(owner);
}

void oCCombinerCpntTestSettings::OnGameRegister(oIEntityCpntSettings& owner)
{
	m_pOwner = &owner;
	for (oIEntityCpntTestSettings* test : m_apTests)
		test->OnGameRegister(owner);
}

void oCCombinerCpntTestSettings::OnGameUnregister(oIEntityCpntSettings& owner)
{
	for (oIEntityCpntTestSettings* test : m_apTests)
		test->OnGameUnregister(owner);
}

// --- running tests -------------------------------------------------------------------------

void oIEntityCpntTest::Init(oIEntityCpntTestSettings const& settings, oCEntity&) { m_pSettings = &settings; }

// Cleared settings are what make Test() return false. The on-change call is kept.
void oIEntityCpntTest::Destroy() { m_pSettings = nullptr; }

void oCEntityCpntCompareTest::Init(oIEntityCpntTestSettings const& settings, oCEntity& entity)
{
	oIEntityCpntTest::Init(settings, entity);
	oCEntityCpntCompareTestFields const& fields = *m_pFields;
	// Copied here, so a later edit of the settings' condition shows after the next Init; the
	// combiner reads its flags from the settings at each Test().
	m_iCondition = fields.m_iCondition;
	oCEntityCpntValueListener::oTChangeCall const call(this, &oCEntityCpntCompareTest::_OnValueChange);
	m_oA.Init(entity, fields.m_oValueA);
	// Set after the listener's Init, so a value found while attaching on a first Init raises no
	// change; the owner calls Test() for the starting result.
	m_oA.SetChangeCallback(call);
	if (m_eKind == SimpleBool)
		return;
	m_oB.Init(entity, fields.m_oValueB);
	m_oB.SetChangeCallback(call);
}

void oCEntityCpntCompareTest::Destroy()
{
	// The callbacks go before the listeners, so that detaching cannot call back into a test being
	// taken down. The combiner calls Destroy and then deletes, and the destructor calls it again,
	// so a second run must do no harm.
	m_oA.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	m_oB.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	m_oA.Destroy();
	m_oB.Destroy();
	oIEntityCpntTest::Destroy();
}

bool oCEntityCpntCompareTest::Test() const
{
	if (!m_pSettings)
		return false;
	oCEntityValueUnion const& a = m_oA.GetValue();
	oCEntityValueUnion const& b = m_oB.GetValue();
	switch (m_eKind)
	{
	// Both bool kinds take any code but 0 as "different". With code 2, a bool test passes for A
	// true and B false, and equally for A false and B true.
	case SimpleBool: return m_iCondition == oSValueTesterCondition::Equal ? a.GetBool() : !a.GetBool();
	case Bool: return m_iCondition == oSValueTesterCondition::Equal ? a.GetBool() == b.GetBool() : a.GetBool() != b.GetBool();
	case Float: return oSValueTesterCondition::Compare(m_iCondition, a.GetFloat(), b.GetFloat());
	default: return oSValueTesterCondition::Compare(m_iCondition, a.GetInt(), b.GetInt());
	}
}

void oCCombinerCpntTest::Init(oIEntityCpntTestSettings const& settings, oCEntity& entity)
{
	// Drops the tests of an earlier Init, so a repeated Init does not add to them. The combiner's
	// own on-change call survives this.
	Destroy();
	oIEntityCpntTest::Init(settings, entity);
	// The settings must be a combiner's: the cast is not checked.
	oCCombinerCpntTestSettings const& combiner = static_cast<oCCombinerCpntTestSettings const&>(settings);
	m_apTests.Reserve(combiner.m_apTests.GetLength());
	for (oIEntityCpntTestSettings const* each : combiner.m_apTests)
	{
		oIEntityCpntTest* test = each->NewEntityCpntTest(entity);
		test->SetOnChange(oTChangeCall(this, &oCCombinerCpntTest::_OnTestChange));
		m_apTests.AddCopy(test);
	}
}

void oCCombinerCpntTest::Destroy()
{
	for (oIEntityCpntTest* test : m_apTests)
	{
		// Unhooked first, so no change can reach the combiner while its list still holds tests
		// already destroyed.
		test->ClearOnChange();
		test->Destroy();
		oDelete(test);
	}
	m_apTests.Clear();
	oIEntityCpntTest::Destroy();
}

bool oCCombinerCpntTest::Test() const
{
	if (!m_pSettings)
		return false;
	// Comes before the flags are read, so an empty combiner passes even for OR or with invert set.
	if (m_apTests.IsEmpty())
		return true;
	bool const all = static_cast<oCCombinerCpntTestSettings const*>(m_pSettings)->m_bAll;
	// The starting value is the outcome when no test decides: true for AND, false for OR. The
	// first test that differs from it settles the result. For OR over false then true, passed
	// starts false, the second test turns it to true and ends the loop, and invert would then give
	// false.
	bool passed = all;
	for (oIEntityCpntTest const* test : m_apTests)
		if (test->Test() != all)
		{
			passed = !all;
			break;
		}
	return static_cast<oCCombinerCpntTestSettings const*>(m_pSettings)->m_bInvert ? !passed : passed;
}
