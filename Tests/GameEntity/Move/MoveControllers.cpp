// The key and pad controllers, pad steering, and group steering over a
// detector's nodes.
#include <gtest/gtest.h>

#include <cmath>

#include "GameEntity/Move/oEntityCpntGroupSteering.h"
#include "GameEntity/Move/oEntityCpntPadControllers.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/Positioning/oGpnDetectorTraversers.h"
#include "Basis/oCamera.h"
#include "Basis/oGameScene.h"
#include "Input/oInputModule.h"
#include "Kernel/Platform/oPlatform.h"
#include "Logic/LogicTestTypes.h"
#include "Positioning/PositioningTypes.h"

namespace
{
	// A first pad whose buttons are what the test says.
	class oCMovePad : public oIInputPadDriver
	{
	public:
		// Only the buttons are written; the stick fields keep whatever the caller passed in.
		bool UpdateState(oCInputPadState& state) override
		{
			state.m_uButtons = m_uButtons;
			return true;
		}
		// A bit mask: the value 1 sets bit 0, which is button 0, the one the default key stands
		// for.
		uint32_t m_uButtons = 0;
	};

	// The input module (the singleton while it lives) stepped with the
	// entities.
	struct oSInputWorld
	{
		oSInputWorld()
		{
			oPlatform::SetHasFocusFunction(nullptr);
			m_oInput.InitializeModule();
		}
		// Entities go before the module, so no component outlives the input it reads. The members'
		// own destruction would come too late, because TerminateModule runs in this body, before
		// m_oWorld is destroyed.
		~oSInputWorld()
		{
			m_oWorld.m_oContext.GrabOwnSpawner().DespawnAll();
			m_oInput.TerminateModule();
		}
		// Input steps first, so the entities see the pad state of the same frame. Both advance by
		// the same 1/60 s.
		void Frame()
		{
			m_oInputTime.Increment(1.f / 60.f);
			m_oInput.StepRun(m_oInputTime);
			m_oWorld.Frame(1.f / 60.f);
		}
		oCInputModule m_oInput;
		oSTime m_oInputTime;
		oSEntityWorld m_oWorld;
	};
} // namespace

TEST(MoveControllers, KeyControllerFollowsTheButton)
{
	oSInputWorld w;
	oSTestTemplate t;
	auto& key = oAddLogicEntry<oCEntityCpntKeyControllerSettings>(t, "Key", true);
	EXPECT_EQ(key.m_eKey, 94u) << "first pad button 0 by default";
	key.m_oActivatedCpnt.SetCpntName(oCTStr<char>("Jump"));
	// Added without the active flag, so an active "Jump" later can only come from the key
	// controller.
	t.Add("Jump");
	// The test keeps this pointer to change the buttons between frames and leaves it alone once
	// the driver is replaced at the end.
	auto* pad = new oCMovePad;
	w.m_oInput._ChangePadDriver(pad);
	oCEntity& e = w.m_oWorld.Spawn(t.Register());
	w.Frame();
	EXPECT_FALSE(oLogicCpnt(e, "Jump")->IsActivated());
	pad->m_uButtons = 1;
	// The press is checked after two frames, the release after one, so a release that took longer
	// would fail.
	w.Frame();
	w.Frame();
	EXPECT_TRUE(oLogicCpnt(e, "Jump")->IsActivated()) << "held: active";
	pad->m_uButtons = 0;
	w.Frame();
	EXPECT_FALSE(oLogicCpnt(e, "Jump")->IsActivated()) << "released: off at the next pre-update";
	// Entities are gone before the driver changes, so none steps with the pad taken away. The
	// DespawnAll in the destructor then finds an empty spawner.
	w.m_oWorld.m_oContext.GrabOwnSpawner().DespawnAll();
	w.m_oInput._ChangePadDriver(nullptr);
}

// The stick mapping is checked twice: the bare function on fixed axes, then the whole way from a
// stick to a published signal.
TEST(MoveControllers, StickDirections)
{
	struct oSCase
	{
		char const* m_szReason;
		oCVec2 m_v2Stick;
		oCVec3 m_v3Expected;
	} const cases[] = {
		{"inside the dead zone: nothing", oCVec2(0.1f, 0.f), oCVec3(0.f, 0.f, 0.f)},
		{"up with the camera along +Z: +Z, length 1", oCVec2(0.f, -1.f), oCVec3(0.f, 0.f, 1.f)},
		{"half right: -X (the camera's right), not normalised", oCVec2(0.5f, 0.f), oCVec3(-0.5f, 0.f, 0.f)},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		// Both stick axes count negatively. With these vectors (0, -1) gives +1 along the second
		// argument, and (0.5, 0) gives -0.5 along the third.
		oCVec3 const d = oCEntityCpntBasicPadController::ComputeStickDirection(c.m_v2Stick, oCVec3(0.f, 0.f, 1.f), oCVec3(1.f, 0.f, 0.f));
		EXPECT_NEAR(d.m_fX, c.m_v3Expected.m_fX, 1e-6f);
		EXPECT_EQ(d.m_fY, 0.f);
		EXPECT_NEAR(d.m_fZ, c.m_v3Expected.m_fZ, 1e-6f);
	}
	// Through the component: a forced stick published as a direction.
	oSInputWorld w;
	oSTestTemplate t;
	oAddLogicEntry<oCEntityCpntBasicPadControllerSettings>(t, "Pad", true);
	oCEntity& e = w.m_oWorld.Spawn(t.Register());
	auto& pad = *static_cast<oCEntityCpntBasicPadController*>(oLogicCpnt(e, "Pad"));
	// The spy has to exist before the frame that publishes, or that value would be missed.
	oCLogicValueSpy left(pad, oCEntityCpntBasicPadController::c_iLeftStickSignalId);
	// No pad driver is installed in this world; the forced position takes the stick's place.
	pad.GrabLeftStick().m_bForced = true;
	pad.GrabLeftStick().m_v2ForcedPosition = oCVec2(0.f, -1.f);
	w.Frame();
	// Stick up: the game camera's flat forward.
	oCCamera const* camera = w.m_oWorld.m_oRun.GrabScene().GetGameCamera();
	ASSERT_NE(camera, nullptr);
	oCVec3 const forward = camera->GetAtDirFlat();
	// The spy's text may hold several values, so only the part from the last opening bracket is
	// compared: the newest vector, with Y at 0.
	EXPECT_EQ(left.Text().substr(left.Text().rfind('(')), oLogicValueText(oCEntityValueUnion(oCVec3(forward.m_fX, 0.f, forward.m_fZ))));
}

// Between the two thresholds the speed is linear. For 0.6: (0.6 - 0.3) / (0.9 - 0.3) = 0.5, so 2 +
// 0.5 x (5 - 2) = 3.5.
TEST(MoveControllers, PadSteeringSpeeds)
{
	struct oSCase
	{
		char const* m_szReason;
		float m_fInput;
		float m_fSpeed;
	} const cases[] = {
		{"0.2: at or below 0.3, slow", 0.2f, 2.f},
		{"0.3: slow", 0.3f, 2.f},
		{"0.6: halfway", 0.6f, 3.5f},
		{"0.9: fast", 0.9f, 5.f},
		{"1: fast", 1.f, 5.f},
	};
	oSEntityWorld world;
	oSTestTemplate t;
	auto& s = oAddLogicEntry<oCEntityCpntPadSteeringSettings>(t, "Steer", true);
	s.m_oInputDirValuePicker.SetCpntAndSignal(oCTStr<char>("Input"), c_iLogicVec3);
	t.Add("Input", true);
	oCEntity& e = world.Spawn(t.Register());
	world.Frame(0.f);
	auto& steer = *static_cast<oCEntityCpntPadSteering*>(oLogicCpnt(e, "Steer"));
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		EXPECT_NEAR(steer.ComputeSpeed(c.m_fInput), c.m_fSpeed, 1e-5f);
		// One entity serves all the rows. Its template holds only the steering and its input, so
		// nothing carries it along and each row starts from rest. The result is divided by the
		// speed, hence 1 for a slow input as for a fast one.
		static_cast<oCTestCpnt*>(oLogicCpnt(e, "Input"))->Publish(oCEntityValueUnion(oCVec3(0.f, 0.f, c.m_fInput)));
		world.Frame(0.02f);
		EXPECT_NEAR(steer.GetSteering().m_fZ, 1.f, 1e-5f) << "from rest: the desired velocity over the speed";
	}
	// Changed after the spawn, which works because the component reads these same settings when it
	// computes. With equal thresholds the interpolation would have a width of zero; input 0, slow
	// until now, gives the fast 5.
	s.m_fFastInputThreshold = s.m_fSlowInputThreshold;
	EXPECT_EQ(steer.ComputeSpeed(0.f), 5.f) << "equal thresholds: always fast";
}

// "Seek" reads the first detected node only, "Cohesion" all of them; a
// stored 9 is "Flee"; without a node component the steering is zero and
// the check says so.
TEST(MoveControllers, GroupSteering)
{
	struct oSCase
	{
		char const* m_szReason;
		int m_iType;
		bool m_bGpn;
	} const cases[] = {
		{"Seek", oSSteeringType::Seek, true},
		{"Cohesion", oSSteeringType::Cohesion, true},
		{"9 acts as Flee", 9, true},
		{"no node: inert", oSSteeringType::Seek, false},
	};
	EXPECT_STREQ(oSSteeringType::GetLabel(9), "Flee");
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSGpnWorld world;
		oSTestTemplate& t = world.NewTemplate();
		auto& detector = oAddLogicEntry<oCEntityCpntGpnDetectorSettings>(t, "Detect", true);
		// 20 m takes in all the targets below, which stand 2, 4 and about 4.2 m from the entity.
		oAddTraverser<oCGpnDetectorAroundPositionTraverserSettings>(detector).m_oMaxDistance.GrabDefaultValue().SetValue(20.f);
		if (c.m_bGpn)
			oAddLogicEntry<oCEntityCpntGpnSettings>(t, "Gpn", true).m_iGpnId = 1;
		auto& group = oAddLogicEntry<oCEntityCpntGroupSteeringSettings>(t, "Group", true);
		group.m_eSteeringType = c.m_iType;
		group.m_oSpeed.GrabDefaultValue().SetValue(2.f);
		oCGameReport report;
		// The check works on the settings alone, before anything is spawned.
		group.GameCheck(oSGameCheck::PreStart, report, t.m_oSettings);
		EXPECT_EQ(report.GetEntryCount(oSGameReportLevel::Warn), c.m_bGpn ? 0u : 1u);
		world.Target(oCVec3(2.f, 0.f, 0.f), 0.2f);
		world.Target(oCVec3(0.f, 0.f, 4.f), 0.2f);
		world.Target(oCVec3(-3.f, 0.f, 3.f), 0.2f);
		oCEntity& e = world.Spawn(t.Register(), oCVec3(0.f, 0.f, 0.f));
		world.Frame();
		world.Frame();
		oCVec3 const s = static_cast<oCEntityCpntGroupSteering*>(oLogicCpnt(e, "Group"))->GetSteering();
		// Leaves before oGpnOf below, which needs the node this row lacks.
		if (!c.m_bGpn)
		{
			EXPECT_EQ(s.GetSquareNorm(), 0.f);
			continue;
		}
		// The detector is asked again for its nodes, so the expected value uses its own order and
		// the test need not assume which target comes first.
		oTSteeringNodes found;
		static_cast<oCEntityCpntGpnDetector*>(oLogicCpnt(e, "Detect"))->ComputeDetecteds(found, nullptr);
		ASSERT_EQ(found.GetLength(), 3u);
		oCGlobalPositioningNode const& own = oGpnOf(e).GetGpn();
		oCVec3 expected;
		if (c.m_iType == oSSteeringType::Seek)
			expected = oSteeringSeek(group.m_oSteeringDef, own, found[0]->m_v3Position, 2.f);
		else if (c.m_iType == oSSteeringType::Cohesion)
		{
			expected = oSteeringCohesion(group.m_oSteeringDef, own, found);
			// Cohesion over the first node alone must give another result, or a steering that read
			// one node would pass as well.
			oTSteeringNodes first;
			first.AddCopy(found[0]);
			EXPECT_GT((expected - oSteeringCohesion(group.m_oSteeringDef, own, first)).GetSquareNorm(), 1e-6f) << "the other two count";
		}
		else
			expected = oSteeringFlee(group.m_oSteeringDef, own, found[0]->m_v3Position, 2.f);
		// An expected value of zero would let a steering that does nothing pass the two
		// comparisons below.
		EXPECT_GT(expected.GetSquareNorm(), 1e-6f);
		EXPECT_NEAR(s.m_fX, expected.m_fX, 1e-5f);
		EXPECT_NEAR(s.m_fZ, expected.m_fZ, 1e-5f);
	}
}
