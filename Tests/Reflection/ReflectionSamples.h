#pragma once
// Sample classes registered through the start-up hooks for the reflection tests.

#include "Reflection/oMetaCollection.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"

enum oETestMode
{
	oETestMode_Idle = 0,
	oETestMode_Run = 1,
	oETestMode_Fly = 2,
};
oDECLARE_ENUM(oETestMode, 91020)

// A value held by copy behind a property.
struct oSTestInfo
{
	oREFLECTED_CLASS(oSTestInfo, oCNullClass, 91003)
public:
	float m_fSpeed = 1.f;
	int m_iLevel = 0;
};

class oCTestBase
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCTestBase, 91001)
public:
	virtual ~oCTestBase() = default;
	float m_fMaxLifeTime = 2.f;
	int m_iCount = 0;
};

class oCTestDerived : public oCTestBase
{
	oREFLECTED_VIRTUAL_CLASS(oCTestDerived, oCTestBase, 91002)
public:
	float GetMaxSpeed() const { return m_fMaxSpeed; }
	void SetMaxSpeed(float speed) { m_fMaxSpeed = speed; }
	oSTestInfo GetInfo() const { return m_oInfo; }
	void SetInfo(oSTestInfo const& info) { m_oInfo = info; }
	int Sc_AddToCount(int add, float scale)
	{
		m_iCount += int(float(add) * scale);
		return m_iCount;
	}
	void Sc_Reset() { m_iCount = 0; }
	oCVec3 const& Sc_GetPosition() const { return m_v3Position; }
	void Sc_MoveBy(oCVec3 const& offset) { m_v3Position += offset; }
	// Counts its calls, so a refused call shows as none.
	bool Sc_IsCountEven() const
	{
		++m_iAsked;
		return m_iCount % 2 == 0;
	}
	mutable int m_iAsked = 0;

	oCVec3 m_v3Position;
	oETestMode m_eMode = oETestMode_Idle;
	float m_fClamped = 0.f;
	oSTestInfo m_oInfo;
	float m_fMaxSpeed = 5.f;
	oCHashId m_oTag;
};

// A sibling of oCTestDerived.
class oCTestOther : public oCTestBase
{
	oREFLECTED_VIRTUAL_CLASS(oCTestOther, oCTestBase, 91004)
};

// A template instance is named by its full id.
template <class T>
class oCTTestHolder
{
public:
	static constexpr unsigned c_uClassId = 91010;
	typedef oCNullClass oTSuperClass;
	typedef oSTTypeList<T> oTTemplateArguments;
	static char const* ClassName() { return "oCTTestHolder<>"; }
	static void StaticConstructor(oCMetaClass&) {}
	T m_oValue{};
};

class oITestAbstract
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oITestAbstract, 91030)
public:
	virtual ~oITestAbstract() = default;
	virtual void Run() = 0;
};

// An interface registered as a kind only.
class oITestKind : public oITestAbstract
{
	oREFLECTED_CLASS(oITestKind, oITestAbstract, 91031)
	oREFLECTED_KIND_ONLY
};

// Abstract by its marker alone; the marker does not pass to a subclass.
class oITestMarked
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oITestMarked, 91032)
	oREFLECTED_ABSTRACT

public:
	virtual ~oITestMarked() = default;
};

class oCTestMarkedChild : public oITestMarked
{
	oREFLECTED_VIRTUAL_CLASS(oCTestMarkedChild, oITestMarked, 91033)
};

// The start-up hooks of the reflection layer run once for the whole test
// program, the shut-down hooks at its end.
class oCReflectionTestEnvironment;

// Containers and fixed arrays as members.
class oCTestContainers
{
	oREFLECTED_CLASS(oCTestContainers, oCNullClass, 91040)
public:
	oCTVector<float> m_vfWeights;
	oCTVector<oCTestBase*> m_vpItems;
	oCTVector<oCTVector<float>> m_vvfGrid;
	bool m_abFlags[3] = {false, true, false};
	oCTVector<float> GetWeights() const { return m_vfWeights; }
	void SetWeights(oCTVector<float> const& weights) { m_vfWeights = weights; }
};

// A value that refuses copying: its metaclass has no copy function.
struct oSTestNoCopy
{
	oREFLECTED_CLASS(oSTestNoCopy, oCNullClass, 91050)
public:
	oSTestNoCopy() = default;
	oSTestNoCopy(oSTestNoCopy const&) = delete;
	oSTestNoCopy& operator=(oSTestNoCopy const&) = delete;
	int m_iValue = 3;
};

// A class first registered while the static constructors run.
class oCTestLate
{
	oREFLECTED_CLASS(oCTestLate, oCNullClass, 91060)
public:
	static bool ms_bStaticConstructorCalled;
};
