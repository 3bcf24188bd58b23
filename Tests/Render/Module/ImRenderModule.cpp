/*
 * Checks the module that ages and draws timed spheres and raises a signal for 2D overlays. Spheres
 * are added directly or through the immediate renderer, Update makes them older and drops the
 * expired ones, and Draw or DrawDebugPass sends the rest to a geometry recorder. The module is a
 * singleton shared by these tests, so the fixture empties its sphere list before and after each
 * one.
 */
#include "Render/Module/oImRenderModule.h"

#include "Math/GeometryRecorder.h"
#include "Threading/oScheduler.h"

#include <gtest/gtest.h>

namespace
{
	class ImRenderModule : public ::testing::Test
	{
	protected:
		oCImRenderModule& m_oModule = oCImRenderModule::Grab();

		void SetUp() override { m_oModule.ClearAnimatedSpheres(); }
		void TearDown() override { m_oModule.ClearAnimatedSpheres(); }

		void Step(float dt)
		{
			// The time object is new on each call and advanced once, so Update sees dt alone. The
			// age adds up in the sphere: steps of 1 and 0.25 bring it to 1.25.
			oSTime time;
			time.Increment(dt);
			m_oModule.Update(time);
		}
	};

	// Counts the overlay calls it receives.
	struct COverlay
	{
		int m_iCalls = 0;
		oI2dDrawer* m_pDrawer = nullptr;
		void Draw(oI2dDrawer& drawer)
		{
			++m_iCalls;
			m_pDrawer = &drawer;
		}
	};
} // namespace

// The durations are 1, 0.5 and 3. At age 1 the green sphere is over its 0.5, while red is not,
// since 1 is not greater than 1; red goes at 1.25 and blue at 3.25.
TEST_F(ImRenderModule, SpheresLiveUntilTheirDurationIsExceeded)
{
	EXPECT_EQ(oCImRenderModule::GetSingleton(), &m_oModule);
	// The renderer forwards its timed spheres here.
	oCImRenderer::GetNull().AddAnimatedSphere(oCVec3::Null, oCVec3::UnitX, 1.f, 1.f, 1.f, oColors::Red);
	m_oModule.AddAnimatedSphere(oCVec3::Null, oCVec3::UnitX, 1.f, 1.f, 0.5f, oColors::Green);
	m_oModule.AddAnimatedSphere(oCVec3::Null, oCVec3::UnitX, 1.f, 1.f, 3.f, oColors::Blue);
	ASSERT_EQ(m_oModule.GetAnimatedSpheres().GetLength(), 3u);
	EXPECT_EQ(m_oModule.GetAnimatedSpheres()[0].m_fElapsed, 0.f);

	Step(1.f); // exactly the first one's duration: it stays
	ASSERT_EQ(m_oModule.GetAnimatedSpheres().GetLength(), 2u);
	EXPECT_TRUE(m_oModule.GetAnimatedSpheres()[0].m_oColor == oColors::Red);
	EXPECT_TRUE(m_oModule.GetAnimatedSpheres()[1].m_oColor == oColors::Blue); // order kept
	EXPECT_EQ(m_oModule.GetAnimatedSpheres()[0].m_fElapsed, 1.f);

	Step(0.25f);
	ASSERT_EQ(m_oModule.GetAnimatedSpheres().GetLength(), 1u);
	EXPECT_TRUE(m_oModule.GetAnimatedSpheres()[0].m_oColor == oColors::Blue);
	Step(2.f);
	EXPECT_EQ(m_oModule.GetAnimatedSpheres().GetLength(), 0u);
}

// Centre and radius are interpolated by f = elapsed / duration. After 1 of 2 seconds f is 0.5, so
// the centre is (1, 2, 0) and the radius, from 1 to 3, is 2. A duration of 0 has no quotient and
// counts as f = 1, which gives the end point and radius 3.
TEST_F(ImRenderModule, DrawsEachSphereAlongItsWayThenTheDebugPassFetches)
{
	m_oModule.AddAnimatedSphere(oCVec3::Null, oCVec3(2.f, 4.f, 0.f), 1.f, 3.f, 2.f, oColors::Red);
	m_oModule.AddAnimatedSphere(oCVec3::Null, oCVec3(2.f, 4.f, 0.f), 1.f, 3.f, 0.f, oColors::Green);
	CGeometryRecorder r;
	m_oModule.DrawDebugPass(r);
	ASSERT_EQ(r.m_aCalls.size(), 3u);
	EXPECT_EQ(r.m_aCalls[0].m_m4Matrix.GetTranslation(), oCVec3::Null);          // f = 0
	EXPECT_EQ(r.m_aCalls[1].m_m4Matrix.GetTranslation(), oCVec3(2.f, 4.f, 0.f)); // duration 0: at its end
	EXPECT_EQ(r.m_aCalls[1].m_aValues[0], 3.f);
	EXPECT_EQ(r.m_aCalls[2].m_sName, "Fetch");

	m_oModule.ClearAnimatedSpheres();
	m_oModule.AddAnimatedSphere(oCVec3::Null, oCVec3(2.f, 4.f, 0.f), 1.f, 3.f, 2.f, oColors::Red);
	Step(1.f);
	r.m_aCalls.clear();
	m_oModule.Draw(r);
	// Draw alone adds no "Fetch"; that call belongs to the debug pass.
	ASSERT_EQ(r.m_aCalls.size(), 1u);
	SGeometryDrawCall const& c = r.m_aCalls[0];
	EXPECT_EQ(c.m_sName, "Sphere");
	EXPECT_EQ(c.m_m4Matrix.GetTranslation(), oCVec3(1.f, 2.f, 0.f)); // f = 0.5
	EXPECT_EQ(c.m_aValues[0], 2.f);
	EXPECT_TRUE(c.m_oColor == oColors::Red);
	EXPECT_TRUE(c.m_oOptions.EqualsForAccumulation(oCImDrawOpt::DefaultValues));
}

TEST_F(ImRenderModule, TheOverlaySignalReachesAddedCallsOnly)
{
	alignas(16) unsigned char drawerBytes[16] = {};
	oI2dDrawer& drawer = *reinterpret_cast<oI2dDrawer*>(drawerBytes); // passed on, never used
	COverlay added, other;
	oCImRenderModule::oT2dDrawSignal& signal = m_oModule.Get2dDrawSignal();
	signal.Add(&added, &COverlay::Draw);
	m_oModule.Draw2d(drawer);
	EXPECT_EQ(added.m_iCalls, 1);
	EXPECT_EQ(added.m_pDrawer, &drawer);
	EXPECT_EQ(other.m_iCalls, 0);

	// Removal takes the same object and method pair as Add. It has to happen here, because the
	// signal lives on in the singleton while the overlay ends with this test.
	signal.Remove(&added, &COverlay::Draw);
	m_oModule.Draw2d(drawer);
	EXPECT_EQ(added.m_iCalls, 1);
	EXPECT_TRUE(signal.IsEmpty());
}
