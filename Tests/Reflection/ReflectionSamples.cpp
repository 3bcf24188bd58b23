/*
 * Describes the sample classes to the reflection layer and brings that layer up for the test
 * program. The oREGISTER_CLASS and oREGISTER_ENUM lines queue their types during static
 * initialisation; the test environment then runs the start-up hooks, and the static constructors
 * add labels, members and methods. The tests check ids, labels and the order of registration, so a
 * change to any of these needs a matching change there.
 */
#include "ReflectionSamples.h"

#include <gtest/gtest.h>

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"

// The pointer is not read; its type alone tells this overload from that of another enumeration.
void oEnumStaticConstructor(oCEnumMetaClass& meta, oETestMode*)
{
	meta.SetName(oCTStrLiteral<char>("oETestMode"));
	meta.SetLabel(oCTStrLiteral<char>("Test mode"));
	meta.AddEnumValue(91021, oETestMode_Idle, oCTStrLiteral<char>("oETestMode_Idle"), oCTStrLiteral<char>("Idle"));
	meta.AddEnumValue(91022, oETestMode_Run, oCTStrLiteral<char>("oETestMode_Run"), oCTStrLiteral<char>("Run"));
	meta.AddEnumValue(91023, oETestMode_Fly, oCTStrLiteral<char>("oETestMode_Fly"), oCTStrLiteral<char>("Fly"));
}
oREGISTER_ENUM(oETestMode)

void oSTestInfo::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_ATTRIBUTE(meta, oSTestInfo, m_fSpeed, 91101);
	oREGISTER_ATTRIBUTE(meta, oSTestInfo, m_iLevel, 91102);
}
oREGISTER_CLASS(oSTestInfo)

void oCTestBase::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Test base"));
	oREGISTER_ATTRIBUTE(meta, oCTestBase, m_fMaxLifeTime, 91201);
	oREGISTER_ATTRIBUTE(meta, oCTestBase, m_iCount, 91202);
}

void oCTestDerived::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(0xC0001u);
	// A global that applies to the members registered after it, here the next three.
	g_sCurrentCategory = oCTStrLiteral<char>("Motion");
	oREGISTER_ATTRIBUTE(meta, oCTestDerived, m_v3Position, 91301);
	oREGISTER_PROPERTY(meta, oCTestDerived, GetMaxSpeed, SetMaxSpeed, 91302);
	oREGISTER_ATTRIBUTE(meta, oCTestDerived, m_eMode, 91303);
	// Without this reset the members below, and those of classes handled later, would also land in
	// "Motion".
	g_sCurrentCategory = c_sEmpty;
	oREGISTER_PROPERTY(meta, oCTestDerived, GetInfo, SetInfo, 91304);
	oIMetaAttribute* clamped = oREGISTER_ATTRIBUTE(meta, oCTestDerived, m_fClamped, 91305);
	clamped->SetLabel(oCTStrLiteral<char>("Clamped"));
	// Writes through the attribute are limited to 0..1, so 1.5 is stored as 1.
	clamped->AddConstraint(*oNew<oCTClampMetaConstraint<float>>(0.f, 1.f));
	oREGISTER_ATTRIBUTE(meta, oCTestDerived, m_oTag, 91306);
	// The names after the id belong to the parameters, in their order.
	oREGISTER_METHOD(meta, oCTestDerived, Sc_AddToCount, 91401, oCTStrLiteral<char>("Add"), oCTStrLiteral<char>("Scale"));
	oREGISTER_METHOD(meta, oCTestDerived, Sc_Reset, 91402);
	oREGISTER_METHOD(meta, oCTestDerived, Sc_GetPosition, 91403);
	oREGISTER_METHOD(meta, oCTestDerived, Sc_MoveBy, 91404, oCTStrLiteral<char>("Offset"));
	oREGISTER_METHOD(meta, oCTestDerived, Sc_IsCountEven, 91405);
}

void oCTestOther::StaticConstructor(oCMetaClass&)
{
	// Registered now, after the static constructors were counted.
	oCTRegisterClass<oCTestLate>::InitializeMetaClass();
}

// Stays false for the whole run, since oCTestLate is registered too late for its static
// constructor to be called.
bool oCTestLate::ms_bStaticConstructorCalled = false;
void oCTestLate::StaticConstructor(oCMetaClass&) { ms_bStaticConstructorCalled = true; }
void oITestAbstract::StaticConstructor(oCMetaClass&) {}
void oITestMarked::StaticConstructor(oCMetaClass&) {}
void oCTestMarkedChild::StaticConstructor(oCMetaClass&) {}

// The derived class is queued before its base: the base is then created as
// the derived class's super class and found, not created, by its own initialiser.
oREGISTER_CLASS(oCTestDerived)
oREGISTER_CLASS(oCTestBase)
oREGISTER_CLASS(oCTestOther)
oREGISTER_CLASS(oCTTestHolder<int>)
oREGISTER_CLASS(oCTTestHolder<oCTestBase*>)
oREGISTER_CLASS(oITestAbstract)
oREGISTER_CLASS(oITestKind)
oREGISTER_CLASS(oITestMarked)
oREGISTER_CLASS(oCTestMarkedChild)

class oCReflectionTestEnvironment : public ::testing::Environment
{
public:
	void SetUp() override
	{
		// Comes before InvokeAll, which runs the hooks in the order this leaves them in.
		oCGlobalFunction::Sort();
		oCGlobalFunction::InvokeAll(true, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
	}
	// The same range of hooks as in SetUp, with false to choose shutting down.
	void TearDown() override { oCGlobalFunction::InvokeAll(false, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst); }
};

// Runs during static initialisation, so the environment is known before the tests start.
// GoogleTest takes ownership of it; it must not be deleted here.
static ::testing::Environment* const g_pReflectionTestEnvironment =
	::testing::AddGlobalTestEnvironment(new oCReflectionTestEnvironment);

void oCTestContainers::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_ATTRIBUTE(meta, oCTestContainers, m_vfWeights, 91601);
	oREGISTER_ATTRIBUTE(meta, oCTestContainers, m_vpItems, 91602);
	oREGISTER_ATTRIBUTE(meta, oCTestContainers, m_vvfGrid, 91603);
	// A fixed array goes through its own macro, unlike the vectors above.
	oREGISTER_ARRAY_ATTRIBUTE(meta, oCTestContainers, m_abFlags, 91604);
	oREGISTER_PROPERTY(meta, oCTestContainers, GetWeights, SetWeights, 91605);
}
oREGISTER_CLASS(oCTestContainers)

void oSTestNoCopy::StaticConstructor(oCMetaClass&)
{}
oREGISTER_CLASS(oSTestNoCopy)
