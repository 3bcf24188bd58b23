#pragma once
// What the trail effector, renderer and rope tests share: vector and colour
// comparisons within a tolerance, a settings record seen as its class, and
// tables of effector settings run through both formats or refused.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "Kernel/Numbers/oColor.h"
#include "Math/Vectors/oVec.h"
#include "Render/Trails/oTrailBases.h"
#include "Serialization/oSerializer.h"
#include "Support/TestSerialization.h"

inline void oTestExpectNearVec(oCVec3 const& got, oCVec3 const& want, float tolerance = 1e-5f)
{
	EXPECT_NEAR(got.m_fX, want.m_fX, tolerance);
	EXPECT_NEAR(got.m_fY, want.m_fY, tolerance);
	EXPECT_NEAR(got.m_fZ, want.m_fZ, tolerance);
}

inline void oTestExpectNearColor(oCColor const& got, oCColor const& want)
{
	EXPECT_NEAR(got.m_fR, want.m_fR, 1e-5f);
	EXPECT_NEAR(got.m_fG, want.m_fG, 1e-5f);
	EXPECT_NEAR(got.m_fB, want.m_fB, 1e-5f);
	EXPECT_NEAR(got.m_fA, want.m_fA, 1e-5f);
}

template <class T>
T& oTestAs(oISerializable& s)
{
	return static_cast<T&>(s);
}

// One settings class with values set on a record and checked on its copy.
struct oSTestTrailSettingsCase
{
	oIMetaClass const* m_pClass;
	std::function<void(oISerializable&)> m_fnSet;
	std::function<void(oISerializable const&)> m_fnCheck;
};

// Each case saved inactive in both formats and loaded into a fresh record,
// which keeps the flag off (but for a class that stores none) and passes
// its check.
template <size_t N>
void oTestRoundTripTrailSettings(oSTestTrailSettingsCase const (&cases)[N], oIMetaClass const* storesNoActiveFlag = nullptr)
{
	for (auto const& c : cases)
		for (bool binary : {false, true})
		{
			SCOPED_TRACE(std::string(c.m_pClass->GetName().GetPtr()) + (binary ? " binary" : " text"));
			auto& a = static_cast<oI3dTrailEffectorSetting&>(*oISerializable::CreateObjectOfClass(*c.m_pClass));
			auto& b = static_cast<oI3dTrailEffectorSetting&>(*oISerializable::CreateObjectOfClass(*c.m_pClass));
			a.m_bActive = false;
			c.m_fnSet(a);
			ASSERT_TRUE(oTestLoadObject(b, oTestSaveObject(a, binary), binary));
			if (c.m_pClass != storesNoActiveFlag)
			{
				EXPECT_FALSE(b.m_bActive);
			}
			c.m_fnCheck(b);
			oISerializable::DestroyObject(&a);
			oISerializable::DestroyObject(&b);
		}
}

// One bad value set on a record of a class.
struct oSTestBadTrailSettings
{
	oIMetaClass const* m_pClass;
	std::function<void(oISerializable&)> m_fnSet;
	char const* m_szWhy;
};

// Each record saved in the binary form (the text reader refuses infinities
// itself) and refused on loading with a "not finite" error.
template <size_t N>
void oTestRefuseBadTrailSettings(oSTestBadTrailSettings const (&bad)[N])
{
	for (auto const& c : bad)
	{
		SCOPED_TRACE(c.m_szWhy);
		oISerializable& a = *oISerializable::CreateObjectOfClass(*c.m_pClass);
		oISerializable& b = *oISerializable::CreateObjectOfClass(*c.m_pClass);
		c.m_fnSet(a);
		testing::internal::CaptureStderr();
		EXPECT_FALSE(oTestLoadObject(b, oTestSaveObject(a, true), true));
		EXPECT_NE(testing::internal::GetCapturedStderr().find("not finite"), std::string::npos);
		oISerializable::DestroyObject(&a);
		oISerializable::DestroyObject(&b);
	}
}

// One edit of a saved text that makes it invalid, and why.
struct oSTestTextEdit
{
	char const* m_szFrom;
	char const* m_szTo;
	char const* m_szWhy;
};

// Each edit made to the text, which a fresh record from `newRecord` then
// refuses; when `error` is given, what the load prints holds it.
template <class F, size_t N>
void oTestRefuseEditedText(std::string const& text, oSTestTextEdit const (&bad)[N], F const& newRecord, char const* error = nullptr)
{
	for (auto const& c : bad)
	{
		SCOPED_TRACE(c.m_szWhy);
		std::string data = text;
		size_t const at = data.find(c.m_szFrom);
		ASSERT_NE(at, std::string::npos);
		data.replace(at, std::strlen(c.m_szFrom), c.m_szTo);
		oISerializable& record = newRecord();
		testing::internal::CaptureStderr();
		EXPECT_FALSE(oTestLoadObject(record, data, false));
		std::string const printed = testing::internal::GetCapturedStderr();
		if (error)
		{
			EXPECT_NE(printed.find(error), std::string::npos);
		}
		oISerializable::DestroyObject(&record);
	}
}
