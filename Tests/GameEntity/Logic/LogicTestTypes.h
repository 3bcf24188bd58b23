#pragma once
// Helpers of the logic-component tests built in code: entries of any
// settings class added to a test template, a spy that writes every value a
// signal carries into the entity trace, and a test that counts its
// evaluations (to see where a combiner stops).

#include <string>
#include <vector>

#include "EntityTestTypes.h"
#include "GameEntity/Logic/oEntityCpntTests.h"
#include "Kernel/Numbers/oRandom.h"

// The value signals of oCTestCpnt, by kind.
constexpr int c_iLogicFloat = 265472356 + oCEntityValueUnion::Float;
constexpr int c_iLogicInt = 265472356 + oCEntityValueUnion::Int;
constexpr int c_iLogicBool = 265472356 + oCEntityValueUnion::Bool;
constexpr int c_iLogicVec3 = 265472356 + oCEntityValueUnion::Vec3;

// A new entry of settings class T, named, appended to the template.
template <class T>
T& oAddLogicEntry(oSTestTemplate& t, char const* name, bool onStart = false)
{
	T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
	s->SetName(oCTStr<char>(name));
	s->SetActivateOnStart(onStart);
	t.m_oSettings.AddEntityCpntSettings(*s);
	return *s;
}

// The entity's component of that name (any class), or null.
inline oIEntityCpnt* oLogicCpnt(oCEntity const& entity, char const* name)
{
	return entity.FindFirstEntityCpnt(oCHashId(oCTStr<char>(name)), false);
}

// In both formats: the object saved, read into a new object of its class
// and saved again gives the same file, and the file without its last cut
// bytes fails to read.
void oExpectLogicRoundTrip(oISerializable& object, size_t cut = 5);

// The activation work of test components in the entity trace, in order:
// "<name>*" for each InternActivate, "<name>~" for each InternDeactivate,
// joined by " ".
std::string oLogicSwitches();

// "1.5", "7", "true", "(1, 2, 3)", "\"text\"": what the traces print.
std::string oLogicValueText(oCEntityValueUnion const& value);

// Keeps every value the signal carries, repeated values included; with a
// name, each also goes into the entity trace as "<name>=<value>".
class oCLogicValueSpy
{
public:
	oCLogicValueSpy(oIEntityCpnt& publisher, int id, char const* name = nullptr);
	~oCLogicValueSpy();
	oCLogicValueSpy(oCLogicValueSpy const&) = delete;
	oCLogicValueSpy& operator=(oCLogicValueSpy const&) = delete;

	// The values joined by " ".
	std::string Text() const;
	void Clear() { m_asValues.clear(); }
	bool IsConnected() const { return m_pSignal != nullptr; }

private:
	void _On(oCEntityValueUnion const& value);

	oTEntityValueSignal* m_pSignal;
	std::string m_sName;
	std::vector<std::string> m_asValues;
};

// A test that answers its settings' value and counts its evaluations.
class oCCountingTestSettings : public oIEntityCpntTestSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCCountingTestSettings, oIEntityCpntTestSettings, 0x7E57C310)
public:
	static inline unsigned ms_uEvaluations = 0;
	oIEntityCpntTest* NewEntityCpntTest(oCEntity& entity) const override;
	void InitWithDefaultValue(oIEntityCpntSettings&) override {}
	void OnGameRegister(oIEntityCpntSettings&) override {}
	void OnGameUnregister(oIEntityCpntSettings&) override {}

	bool m_bResult = false;
};

// A comparison test of settings class T on two values: A read from a
// publisher's signal (or its default when cpnt is empty), B a constant.
template <class T, class V>
T& oNewCompareTest(int condition, char const* cpnt, int signal, V const& a, V const& b)
{
	T* test = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
	test->m_oFields.m_iCondition = condition;
	if (cpnt && *cpnt)
		test->m_oFields.m_oValueA.SetCpntAndSignal(oCTStr<char>(cpnt), signal);
	test->m_oFields.m_oValueA.GrabDefaultValue().SetValue(a);
	test->m_oFields.m_oValueB.GrabDefaultValue().SetValue(b);
	return *test;
}

// Hands in the draws of oRand() while it lives: each call answers the next
// draw, the last one again once all are used, and is counted.
class oCLogicRandDraws
{
public:
	explicit oCLogicRandDraws(std::vector<int> draws);
	~oCLogicRandDraws();
	oCLogicRandDraws(oCLogicRandDraws const&) = delete;
	oCLogicRandDraws& operator=(oCLogicRandDraws const&) = delete;
	unsigned GetCalls() const { return m_uCalls; }

private:
	static int _Draw();

	std::vector<int> m_aiDraws;
	unsigned m_uCalls = 0;
	oTRandHook m_pPrevious;
};

// A seed whose generator (seed * 214013 + 2531011) draws r first.
unsigned oLogicSeedForFirstDraw(unsigned r);
