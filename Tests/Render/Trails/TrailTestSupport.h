#pragma once
// What the trail effector, renderer and rope tests share: vector and colour
// comparisons within a tolerance, and a settings record seen as its class.

#include <gtest/gtest.h>

#include "Kernel/Numbers/oColor.h"
#include "Math/Vectors/oVec.h"
#include "Serialization/oSerializer.h"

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
