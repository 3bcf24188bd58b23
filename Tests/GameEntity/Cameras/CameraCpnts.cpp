// The camera components: the field-of-view widening, the near/far blend,
// the top-down placement, and the modifiers under the scene's camera
// context blended out or dropped at once.
#include <gtest/gtest.h>

#include <string>

#include "Game/Cameras/oCameraSceneContext.h"
#include "GameEntity/Cameras/oEntityCpntCameras.h"
#include "Logic/LogicTestTypes.h"
#include "SpawnerTestTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

TEST(CameraCpnts, RegistrationsAndStoredForms)
{
	// The basic camera settings are the one row at 1.1 rather than 1.0, which is why they alone
	// have an older stored form to load below.
	oSTestClassRegistration const rows[] = {
		{"oCEntityCpntCameraSettings", 286637503, "oIEntityCpntSettings", 1, 0, false},
		{"oCEntityCpntCamera", 286637504, "oIEntityCpnt", 1, 0, false},
		{"oCEntityCpntBasicCameraSettings", 291648866, "oIEntityCpntSettings", 1, 1, false},
		{"oCEntityCpntBasicCamera", 291648867, "oIEntityCpnt", 1, 0, false},
		{"oCEntityCpntTopDownCameraSettings", 262170475, "oIEntityCpntSettings", 1, 0, false},
		{"oCEntityCpntTopDownCamera", 262170473, "oIEntityCpnt", 1, 0, false},
		{"oCNearFarCameraModifier", 173020085, "oCCameraModifier", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oCEntityCpntCameraSettings camera;
	camera.m_bOrthographic = true;
	oExpectLogicRoundTrip(camera);
	oCEntityCpntTopDownCameraSettings top;
	top.m_fYaw = 1.f;
	oExpectLogicRoundTrip(top);
	oCEntityCpntBasicCameraSettings basic;
	// 3 differs from the default of 1 checked further down, so a look distance lost on the way
	// cannot pass for a kept one.
	basic.m_fLookDistance = 3.f;
	oExpectLogicRoundTrip(basic);

	// Typed: a 1.0 basic camera holds two plain locators and no look
	// distance or 3D locator.
	auto& old = oTestNewRecord<oCEntityCpntBasicCameraSettings>();
	ASSERT_TRUE(oTestLoadObject(old, oTestReadFile(std::string(TARN_TEST_DATA) + "/Cameras/BasicCamera.minor0.ot"), false));
	EXPECT_EQ(old.m_fBlendTime, 0.5f);
	EXPECT_EQ(old.m_fFovDeg, 60.f);
	EXPECT_EQ(old.m_fLookDistance, 1.f) << "the default";
	EXPECT_TRUE(old.m_oLocator.m_oLocator.m_sLocatorName.IsEmpty()) << "the plain locators are dropped";
	// A record filled from the old layout must also survive being written and read in the current
	// one.
	oExpectLogicRoundTrip(old);
	oISerializable::DestroyObject(&old);
}

TEST(CameraCpnts, FieldOfViewWidensToTheDesktop)
{
	struct oSCase
	{
		float m_fRoot, m_fDesktop, m_fExpected;
		char const* m_szReason;
	} const cases[] = {
		{1080.f, 1080.f, 70.f, "as tall: unchanged"},
		{1080.f, 1350.f, 82.3887f, "a desktop 25 % taller"},
		{0.f, 1080.f, 70.f, "an unsized root keeps the settings' value"},
		{1080.f, 0.f, 70.f, "so does an unsized desktop"},
	};
	// The tangent of the half angle grows with desktop height over root height. For 1350 over
	// 1080, tan 35° = 0.7002 times 1.25 gives 0.8753, the tangent of 41.194°, and twice that is
	// 82.3887. Scaling the angle itself would give 87.5. A zero on either side leaves no usable
	// ratio, so the angle comes back as given.
	for (oSCase const& c : cases)
		EXPECT_NEAR(oCorrectedFovDeg(70.f, c.m_fRoot, c.m_fDesktop), c.m_fExpected, 0.001f) << c.m_szReason;
}

TEST(CameraCpnts, NearFarBlendAndTopDownPlacement)
{
	oCNearFarCameraModifier nearFar;
	nearFar.m_oNearFar = oCFloatInterval(1.f, 100.f);
	oCCamera camera;
	camera.SetNear(0.1f);
	camera.SetFar(5000.f);
	// Weight 0.5 lands halfway between the camera's own planes and the modifier's: 0.1 + 0.5 * (1
	// - 0.1) = 0.55 and 5000 + 0.5 * (100 - 5000) = 2550.
	nearFar.Apply(oSTime(), camera, 0.5f);
	EXPECT_FLOAT_EQ(camera.GetNear(), 0.55f);
	EXPECT_FLOAT_EQ(camera.GetFar(), 2550.f);

	oCEntityCpntTopDownCameraSettings const defaults;
	oCVec3 position, target;
	oCEntityCpntTopDownCamera::ComputePlacement(defaults, oCVec3(0.f, 0.f, 0.f), position, target);
	EXPECT_EQ(target, oCVec3(0.f, 0.f, 0.f));
	// The offset is about 100 long. Equal X and Z put it on the 45° diagonal, and a height of 9.98
	// raises it about 5.7° above the target.
	EXPECT_NEAR(position.m_fX, 70.36f, 0.005f);
	EXPECT_NEAR(position.m_fY, 9.98f, 0.005f);
	EXPECT_NEAR(position.m_fZ, 70.36f, 0.005f);
}

namespace
{
	// A spawned entity with a top-down camera, in a scene with its camera context.
	class CameraCpntsScene : public ::testing::Test
	{
	public:
		// Public because the test body, a class derived from this fixture, takes its address
		// through the fixture's name, which protected access would forbid.
		void OnStopped(oCEntity&) { m_iModifiersAtStop = int(Root().GetModifiers().GetLength()); }

	protected:
		void SetUp() override
		{
			m_pSpawner = &oAddTestSpawner(m_oLevel);
			m_pSettings = &oAddSpawnerCpnt<oCEntityCpntTopDownCameraSettings>(*m_pSpawner, "Cam");
			m_pSettings->m_fBlendTime = 0.5f;
			m_oWorld.m_oRun.GrabScene().AddSceneContext(m_oCameras);
			// Comes last, so that the entity spawned here finds its settings filled in and the
			// camera context already in the scene.
			oBeginSpawnerLevel(m_oWorld, m_oLevel);
		}
		void TearDown() override
		{
			// A test may end with the scene already stopped. The level and the context are taken
			// out only after the stop.
			if (m_oWorld.m_oRun.GrabScene().IsStarted())
				m_oWorld.m_oRun.Stop();
			m_oWorld.m_oRun.RemoveLevel(m_oLevel);
			m_oWorld.m_oRun.GrabScene().RemoveSceneContext(m_oCameras);
		}
		// Valid only while the spawner has its entity; the cast is unchecked and relies on the
		// name "Cam" given in SetUp.
		oCEntityCpntTopDownCamera& Cam() const { return *static_cast<oCEntityCpntTopDownCamera*>(oLogicCpnt(*m_pSpawner->GetEntity(), "Cam")); }
		oCCameraModifier& Root() { return m_oCameras.GrabRootModifier(); }
		// Starts at -1 so that a stop signal that never arrives cannot pass for a count of 0.
		int m_iModifiersAtStop = -1;

		oCCameraSceneContext m_oCameras;
		oCGameLevel m_oLevel;
		// Declared after the context and the level, so it is destroyed before them.
		oSPhaseWorld m_oWorld;
		oCEntitySpawnerGo* m_pSpawner = nullptr;
		oCEntityCpntTopDownCameraSettings* m_pSettings = nullptr;
	};
} // namespace

// An ordinary deactivation blends both modifiers out over the blend time;
// a stop of the whole entity takes them out at once.
TEST_F(CameraCpntsScene, ModifiersBlendOutOrLeaveAtOnce)
{
	oCEntityCpntTopDownCamera& cam = Cam();
	oIEntityCpnt::SafeActivate(&cam);
	EXPECT_TRUE(Root().HasModifier(cam.GetPositionModifier()));
	EXPECT_TRUE(Root().HasModifier(cam.GetNearFarModifier()));
	// 40 frames are 0.67 s, past the 0.5 s blend; the 6 frames after the deactivation are only 0.1
	// s, a fifth of it.
	m_oWorld.m_oRun.Steps(40, 1.f / 60.f);
	EXPECT_FLOAT_EQ(cam.GetPositionModifier().m_fWeight, 1.f) << "blended in";

	oIEntityCpnt::SafeDeactivate(&cam);
	m_oWorld.m_oRun.Steps(6, 1.f / 60.f);
	EXPECT_TRUE(Root().HasModifier(cam.GetPositionModifier())) << "still blending out";
	EXPECT_LT(cam.GetPositionModifier().m_fWeight, 1.f);
	m_oWorld.m_oRun.Steps(40, 1.f / 60.f);
	EXPECT_FALSE(Root().HasModifier(cam.GetPositionModifier())) << "gone once faded";
	EXPECT_FALSE(Root().HasModifier(cam.GetNearFarModifier()));

	oIEntityCpnt::SafeActivate(&cam);
	// Without a modifier in place here, the count of 0 at the end would prove nothing.
	ASSERT_TRUE(Root().HasModifier(cam.GetPositionModifier()));
	// Seen once every component has stopped, before any goes.
	m_pSpawner->GetEntity()->m_oCpntsStoppedSignal.Add(this, &CameraCpntsScene::OnStopped);
	m_pSpawner->GetEntity()->DestroyEntity();
	// One frame is far shorter than the 0.5 s blend, so a fade could not have emptied the list by
	// then.
	m_oWorld.m_oRun.Step(1.f / 60.f);
	EXPECT_EQ(m_iModifiersAtStop, 0) << "the entity's stop: both at once";
}
