// The top camera component: its settings' stored form typed from the field
// table through both object formats, the snap of the view point to the
// top-view target's texels, the slab it sees, the level check, and, in a
// game scene, the free camera followed while the game views through it. Its hand
// over to the game pipeline's top-view layer is seen in the first play
// level's run (TopViewRoad.cpp).

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "../K7GameSceneFixture.h"
#include "../LegacyForms.h"
#include "Basis/oGameReport.h"
#include "GameEntity/oEntity.h"
#include "Support/TestReflection.h"
#include "Tarn/Cameras/oK7Cameras.h"
#include "Tarn/Render/oK7RenderPipeline.h"

using namespace oLegacyForms;

TEST(K7TopCamera, RegistrationsAndTheStoredFormFromItsTable)
{
	oSTestClassRegistration const rows[] = {
		{"oCK7EntityCpntCameraTopSettings", 286637520, "oCEntityCpntCameraSettings", 1, 0, false},
		{"oCK7EntityCpntCameraTop", 286637521, "oCEntityCpntCamera", 1, 0, false},
		{"oCK7ArenaCameraGo", 271760310, "oCDynPosRotGo", 1, 12, false},
		{"oCK7LurkArenaCameraGo", 277891263, "oCPosRotGo", 1, 2, false},
	};
	// The table holds the two arena cameras too, so the registrations of the older camera classes
	// are checked here and not with the rail camera.
	for (auto const& row : rows)
		oExpectClassRegistration(row);

	// Checked on an untouched object first. The stored values further down all differ from these,
	// so a field the loader skipped would keep its default and fail.
	oCK7EntityCpntCameraTopSettings const defaults;
	EXPECT_EQ(defaults.m_fNear, 1.f);
	EXPECT_EQ(defaults.m_fFar, 50.f);
	EXPECT_EQ(defaults.m_fFovDeg, 59.f) << "the base's";
	EXPECT_EQ(defaults.m_fAspectRatio, 1.f);
	EXPECT_TRUE(defaults.m_bOrthographic);
	EXPECT_EQ(defaults.m_fTopViewSize, 64.f);

	oSLegacyFile file;
	file.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, {"oCEntityCpntCameraSettings", 286637503, 0, 207651625},
		{"oCK7EntityCpntCameraTopSettings", 286637520, 0, 286637503}};
	// Base-class items come first: those of the component settings, then near, far, field of view
	// and aspect ratio from the camera settings, and only then the two of the top camera itself.
	file.m_aoItems = oCpntSettingsItems("Top");
	for (char const* v : {"2", "40", "45", "1.5"})
		file.m_aoItems.push_back({'f', "", v});
	file.m_aoItems.push_back({'b', "", "0"});
	file.m_aoItems.push_back({'f', "", "32"});
	auto& text = oTestNewRecord<oCK7EntityCpntCameraTopSettings>();
	auto& binary = oTestNewRecord<oCK7EntityCpntCameraTopSettings>();
	// Loads the same items into one record per format; the loop then holds both to the same
	// values.
	oExpectBothFormats(file, text, binary);
	for (oCK7EntityCpntCameraTopSettings const* s : {&text, &binary})
	{
		EXPECT_EQ(s->m_fNear, 2.f);
		EXPECT_EQ(s->m_fFar, 40.f);
		EXPECT_EQ(s->m_fFovDeg, 45.f);
		EXPECT_EQ(s->m_fAspectRatio, 1.5f);
		EXPECT_FALSE(s->m_bOrthographic);
		EXPECT_EQ(s->m_fTopViewSize, 32.f) << "after the base's fields";
	}
	oDelete(&text);
	oDelete(&binary);
}

TEST(K7TopCamera, TheViewPointSnapsDownToTheTargetsTexels)
{
	// Pins the width the cases below use: 64 m over 512 texels gives 0.125 m a texel. A target of
	// another size would change the real step without changing these rows.
	EXPECT_EQ(oCK7RenderPipeline::GetTopViewRtSize().m_uX, 512u);
	struct oSCase
	{
		float m_fX, m_fZ, m_fSize;
		unsigned m_uWidth;
		bool m_bSnapped;
		float m_fExpectedX, m_fExpectedZ;
		char const* m_szWhy;
	} const cases[] = {
		{10.07f, 3.f, 64.f, 512, true, 10.f, 3.f, "texel 0.125: 10.07 goes down to 10.0"},
		{-0.01f, 0.f, 64.f, 512, true, -0.125f, 0.f, "floor, not truncation: -0.01 goes to -0.125"},
		{5.3f, -7.3f, 64.f, 64, true, 5.f, -8.f, "a 64-pixel target: one metre texels, both axes"},
		{1.f, 1.f, 64.f, 0, false, 0.f, 0.f, "a target of no width: nothing to divide by, no snap"},
		{1.f, 1.f, 0.f, 512, false, 0.f, 0.f, "a size of 0 has no texels"},
		{1.f, 1.f, std::numeric_limits<float>::quiet_NaN(), 512, false, 0.f, 0.f, "a size that is not a number"},
	};
	for (oSCase const& c : cases)
	{
		// Starts at (0, 0) while the cases that fail pass (1, 1), so they also show that a refused
		// snap leaves the output as it was.
		oCVec2 out(0.f, 0.f);
		// Each axis is divided by the texel's size, rounded down and multiplied back. 10.07 /
		// 0.125 = 80.56 gives 80 and 10.0; -0.01 / 0.125 = -0.08 gives -1 and -0.125, where
		// truncation would give 0 and a texel twice as wide around the origin.
		EXPECT_EQ(oCK7EntityCpntCameraTop::SnapToTexels(oCVec2(c.m_fX, c.m_fZ), c.m_fSize, c.m_uWidth, out), c.m_bSnapped) << c.m_szWhy;
		EXPECT_FLOAT_EQ(out.m_fX, c.m_fExpectedX) << c.m_szWhy;
		// The vector's second component holds world z, not height.
		EXPECT_FLOAT_EQ(out.m_fY, c.m_fExpectedZ) << c.m_szWhy;
	}
}

TEST(K7TopCamera, ItLooksDownOnTheSlabBelowHalfItsSize)
{
	oCK7EntityCpntCameraTopSettings settings;
	// Made straight from the settings, with no entity to own it, so the test deletes it itself.
	oIEntityCpnt* made = settings.NewCpnt();
	ASSERT_NE(made, nullptr);
	oCK7EntityCpntCameraTop& top = *static_cast<oCK7EntityCpntCameraTop*>(made);
	// Refers to the camera inside the component, so it shows what _Update changes and must not be
	// used once the component is deleted.
	oCCamera const& camera = top.GetCamera();
	EXPECT_TRUE(camera.IsOrthographic());
	EXPECT_EQ(camera.GetAspectRatio(), 1.f);
	EXPECT_EQ(camera.GetOrthographicHeight(), 100.f) << "made at the origin with size 100";
	// The height is half the size, 100 / 2 = 50, even before the first update.
	EXPECT_EQ(camera.GetPosition(), oCVec3(0.f, 50.f, 0.f));

	// The position is passed already snapped. The size of 64 puts the camera at y = 64 / 2 = 32,
	// looking at the point below it at y = 0.
	top._Update(oCVec2(10.f, -0.125f), settings.m_fTopViewSize);
	EXPECT_EQ(camera.GetPosition(), oCVec3(10.f, 32.f, -0.125f));
	EXPECT_EQ(camera.GetTarget(), oCVec3(10.f, 0.f, -0.125f));
	// A camera looking straight down cannot take +Y as its up direction, since the two are
	// parallel.
	EXPECT_EQ(camera.GetRequiredUp(), oCVec3(0.f, 0.f, -1.f)) << "north up";
	EXPECT_EQ(camera.GetOrthographicHeight(), 64.f);
	// Near 1 and far 50 below y = 32: the slab from 31 down to -18.
	EXPECT_EQ(camera.GetPosition().m_fY - camera.GetNear(), 31.f);
	EXPECT_EQ(camera.GetPosition().m_fY - camera.GetFar(), -18.f);
	oDelete(made);

	// The component is gone by now, so the bad size is seen by the check alone.
	settings.m_fTopViewSize = -1.f;
	oCEntitySettings owner;
	oCGameReport report;
	settings.GameCheck(oSGameCheck::PreStart, report, owner);
	bool error = false;
	for (oCGameReportEntry const* entry : report.GetEntries())
		error = error || entry->GetLevel() == oSGameReportLevel::Error;
	EXPECT_TRUE(error) << "a size below 0 is reported";
}

namespace
{
	class K7TopCameraScene : public K7GameSceneFixture
	{
	protected:
		// The free camera is switched off after each test, even one ended early by an ASSERT, and
		// before the base takes the game down.
		void TearDown() override
		{
			if (m_oScene.IsStarted())
				m_oScene.GameStop();
			m_oGame.EnableFreeCam(false, false, false);
			K7GameSceneFixture::TearDown();
		}
	};
} // namespace

TEST_F(K7TopCameraScene, ItFollowsTheFreeCameraWhileTheGameViewsThroughIt)
{
	m_oScene.GameStart();
	auto* settings = oNew<oCK7EntityCpntCameraTopSettings>();
	oCEntity* entity = Spawn(Template({settings}));
	ASSERT_NE(entity, nullptr);
	oCK7EntityCpntCameraTop* top = Find<oCK7EntityCpntCameraTop>(*entity);
	ASSERT_NE(top, nullptr);
	// Enabled before its position is set, as the component follows it only while the game views
	// through it.
	m_oGame.EnableFreeCam(true, false, false);
	// The height of 5 must not matter: the camera's y comes from the view size alone. x and z are
	// the values of the snapping cases, so they must land on 10 and -0.125.
	m_oGame.GrabFreeCamera().SetPosition(oCVec3(10.07f, 5.f, -0.01f));
	Frame();
	EXPECT_TRUE(top->IsActivated());
	EXPECT_EQ(top->GetCamera().GetPosition(), oCVec3(10.f, 32.f, -0.125f)) << "over the free camera, in texels of 0.125 m";
	EXPECT_EQ(top->GetCamera().GetFar(), 50.f) << "the settings' values after the post update";
}
