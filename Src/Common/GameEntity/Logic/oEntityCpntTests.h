#pragma once
// Tests: reusable conditions on values that sibling components publish.
//
// A test's settings (oIEntityCpntTestSettings) live in component settings;
// NewEntityCpntTest makes the running test (oIEntityCpntTest) that an entity's
// component holds. Each comparison test reads one or two values through value
// pickers (the picker's default value until the picked signal delivers one)
// and compares them with a condition code; the combiner joins any number of
// tests with AND or OR and may invert the outcome.
//
//     // settings, once registered with their owner component settings
//     oCCombinerCpntTestSettings& all = m_oCombination;   // owner: these settings
//     all.m_bAll = true;
//     all.m_apTests.AddCopy(floatTest);                    // owned
//     // component Link()
//     m_oTest.Init(settings.m_oCombination, GrabEntity());  // listeners start
//     m_oTest.SetOnChange(oCTCall1<bool>(this, &oCMine::_OnChange));
//     bool const passes = m_oTest.Test();
//     // component Unlink()
//     m_oTest.Destroy();
//
// Conditions (oSValueTesterCondition): 0 "==", 1 "!=", 2 ">", 3 "<", 4 ">=",
// 5 "<="; a code outside them compares for equality, and a stored file with
// one fails its read. Float comparisons are exact; with a NaN on either side
// "<", "<=" and "!=" pass and the others fail (level data relies on it).
// The simple bool test is A for code 0, not A otherwise; the bool test is
// A == B for code 0, A != B otherwise.
//
// A test's on-change call is called with true whenever a value it reads
// changes (a repeated value changes nothing). Running tests hold listeners
// bound to their publishers: they must be destroyed before the entity's
// components are. Main thread only.

#include "GameEntity/oEntityCpntPicker.h"

class oCEntity;
class oIEntityCpntTest;

struct oSValueTesterCondition
{
	enum EType : int
	{
		Equal = 0,
		Different = 1,
		Greater = 2,
		Less = 3,
		GreaterOrEqual = 4,
		LessOrEqual = 5,
		Count = 6,
	};
	// "==", "!=", ">", "<", ">=", "<="; empty out of range.
	static oCTStr<char> GetLabel(int index);
	static bool IsValid(int condition) { return condition >= 0 && condition < Count; }
	static bool Compare(int condition, int a, int b);
	static bool Compare(int condition, float a, float b);
	// Reads or writes a stored condition; a read outside the codes fails
	// with an error naming the owner.
	static bool Serialize(oISerializer& s, int& condition, char const* owner);
};

class oIEntityCpntTestSettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIEntityCpntTestSettings, oISerializable, 281347468)
	oREFLECTED_ABSTRACT
public:
	oIEntityCpntTestSettings() = default;
	oIEntityCpntTestSettings(oIEntityCpntTestSettings const&) = delete;
	oIEntityCpntTestSettings& operator=(oIEntityCpntTestSettings const&) = delete;

	// A new running test, initialised from these settings (oNew).
	virtual oIEntityCpntTest* NewEntityCpntTest(oCEntity& entity) const = 0;
	// Editing tools, when a test is added: owners and default values.
	virtual void InitWithDefaultValue(oIEntityCpntSettings& owner) = 0;
	// Owners and value types of the pickers, then their registration.
	virtual void OnGameRegister(oIEntityCpntSettings& owner) = 0;
	virtual void OnGameUnregister(oIEntityCpntSettings& owner) = 0;

	// Set by the combiner only; comparison tests hand the owner to their pickers.
	oIEntityCpntSettings* GetOwner() const { return m_pOwner; }

protected:
	oIEntityCpntSettings* m_pOwner = nullptr; // not owned
};

// The fields and operations the four comparison tests share: a condition
// and one or two value pickers of one value type.
class oCEntityCpntCompareTestFields
{
public:
	// Picker A, picker B (when there is one), then the condition.
	bool Serialize(oISerializer& s, bool withB, char const* owner);
	void InitWithDefaultValue(oIEntityCpntSettings& owner, oCEntityValueUnion const& a, oCEntityValueUnion const* b);
	void OnGameRegister(oIEntityCpntSettings& owner, oCEntityValueUnion::EType kind, bool withB);
	void OnGameUnregister(bool withB);

	int m_iCondition = oSValueTesterCondition::Equal;
	oCEntityCpntValuePicker m_oValueA;
	oCEntityCpntValuePicker m_oValueB; // unused by the simple bool test
};

// The four comparison tests: their fields, picker A (and B but for the
// simple bool test) then the condition, and the operations of their kind.
#define oDECLARE_COMPARE_TEST_SETTINGS(Class, Id) \
	class Class : public oIEntityCpntTestSettings \
	{ \
		oREFLECTED_VIRTUAL_CLASS(Class, oIEntityCpntTestSettings, Id) \
	public: \
		bool Serialize(oISerializer& s) override; \
		oIEntityCpntTest* NewEntityCpntTest(oCEntity& entity) const override; \
		void InitWithDefaultValue(oIEntityCpntSettings& owner) override; \
		void OnGameRegister(oIEntityCpntSettings& owner) override; \
		void OnGameUnregister(oIEntityCpntSettings& owner) override; \
		oCEntityCpntCompareTestFields m_oFields; \
	};
oDECLARE_COMPARE_TEST_SETTINGS(oCEntityCpntSimpleBoolTestSettings, 284395669)
	oDECLARE_COMPARE_TEST_SETTINGS(oCEntityCpntBoolTestSettings, 281347615)
		oDECLARE_COMPARE_TEST_SETTINGS(oCEntityCpntFloatTestSettings, 281353414)
			oDECLARE_COMPARE_TEST_SETTINGS(oCEntityCpntIntTestSettings, 281438705)
#undef oDECLARE_COMPARE_TEST_SETTINGS

				class oCCombinerCpntTestSettings : public oIEntityCpntTestSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCCombinerCpntTestSettings, oIEntityCpntTestSettings, 281347532)
public:
	oCCombinerCpntTestSettings() = default;
	// Deletes the tests.
	~oCCombinerCpntTestSettings() override;

	// Invert, all, the tests (owned object pointers). A read replaces the
	// tests; a null test fails it and leaves none.
	bool Serialize(oISerializer& s) override;
	oIEntityCpntTest* NewEntityCpntTest(oCEntity& entity) const override;
	// These set the owner and forward to every test.
	void InitWithDefaultValue(oIEntityCpntSettings& owner) override;
	void OnGameRegister(oIEntityCpntSettings& owner) override;
	void OnGameUnregister(oIEntityCpntSettings& owner) override;
	// Takes the test (made through its metaclass).
	void AddTest(oIEntityCpntTestSettings& test) { m_apTests.AddCopy(&test); }
	void DeleteTests();

	bool m_bAll = false;                            // AND; OR when clear
	bool m_bInvert = false;                         // the outcome of at least one test, inverted
	oCTVector<oIEntityCpntTestSettings*> m_apTests; // owned
};

// --- running tests ------------------------------------------------------------------------

class oIEntityCpntTest
{
public:
	typedef oCTCall1<bool> oTChangeCall;

	oIEntityCpntTest() = default;
	oIEntityCpntTest(oIEntityCpntTest const&) = delete;
	oIEntityCpntTest& operator=(oIEntityCpntTest const&) = delete;
	virtual ~oIEntityCpntTest() = default;

	// Keeps the settings and starts listening in the entity.
	virtual void Init(oIEntityCpntTestSettings const& settings, oCEntity& entity);
	// Stops listening and forgets the settings.
	virtual void Destroy();
	// False once destroyed.
	virtual bool Test() const = 0;

	// Called with true whenever a value the test reads changes.
	void SetOnChange(oTChangeCall const& call) { m_oOnChange = call; }
	void ClearOnChange() { m_oOnChange.Clear(); }
	oIEntityCpntTestSettings const* GetSettings() const { return m_pSettings; }

protected:
	void _Changed()
	{
		if (m_oOnChange.IsValid())
			m_oOnChange.Call(true);
	}

	oIEntityCpntTestSettings const* m_pSettings = nullptr;
	oTChangeCall m_oOnChange;
};

// A running comparison test: the listeners of its one or two values (each
// change reaches the on-change call) and the comparison of its kind.
class oCEntityCpntCompareTest : public oIEntityCpntTest
{
public:
	enum EKind
	{
		SimpleBool,
		Bool,
		Float,
		Int,
	};

	// The fields belong to the settings Init gets.
	oCEntityCpntCompareTest(EKind kind, oCEntityCpntCompareTestFields const& fields) : m_eKind(kind), m_pFields(&fields) {}
	~oCEntityCpntCompareTest() override { Destroy(); }
	void Init(oIEntityCpntTestSettings const& settings, oCEntity& entity) override;
	void Destroy() override;
	bool Test() const override;

private:
	void _OnValueChange(oCEntityValueUnion const&) { _Changed(); }

	EKind m_eKind;
	oCEntityCpntCompareTestFields const* m_pFields;
	int m_iCondition = 0;
	oCEntityCpntValueListener m_oA;
	oCEntityCpntValueListener m_oB;
};

class oCCombinerCpntTest : public oIEntityCpntTest
{
public:
	~oCCombinerCpntTest() override { Destroy(); }
	// One running test per held test settings, in order.
	void Init(oIEntityCpntTestSettings const& settings, oCEntity& entity) override;
	// Destroys and deletes the running tests.
	void Destroy() override;
	// True without tests (invert not applied); else AND stops at the first
	// failing test, OR at the first passing one, then the invert.
	bool Test() const override;
	unsigned GetTestCount() const { return m_apTests.GetLength(); }

private:
	void _OnTestChange(bool) { _Changed(); }

	oCTVector<oIEntityCpntTest*> m_apTests; // owned
};
