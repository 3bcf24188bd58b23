// Animatics on an entity: the start time at activation, the cinematic on
// the animation's clock (reverse, looping wraps, steps back), the
// "MOVE_ANIM" ramp as root motion, named events raised on the entity, time
// control, reverse from a negative speed, the directional animatics'
// start angle; and the root-motion component turning deltas into moves, an
// animation's own root delta included.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AnimTestTypes.h"
#include "Basis/oGameReport.h"
#include "Cinematic/oCinematicPlayer.h"
#include "Cinematic/oFloatRampCineBlocs.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "Game/Vfx/oVfxCineBlocs.h"
#include "GameEntity/Anim/oEntityCpntRootMotion.h"

namespace
{
	// Gives direct access to the play node, so a test can set the animation's time without the
	// component moving its cinematic along. The cast is unchecked: the component's node must
	// really be an oCAnimPlayNode.
	oCAnimPlayNode& oPlayNode(oCEntityCpntAnimatic& a) { return static_cast<oCAnimPlayNode&>(a.GrabAnimNode()); }

	// Records the root-motion matrices a look sends out. It connects in the constructor and
	// disconnects in the destructor, so the look must live longer than the spy; declare the spy
	// after the walker that owns the look.
	struct oSMotionSpy
	{
		explicit oSMotionSpy(oCEntityCpnt3dGraphicObject& look) : m_rLook(look) { look.m_oRootMotionSignal.Add(this, &oSMotionSpy::On); }
		~oSMotionSpy() { m_rLook.m_oRootMotionSignal.Remove(this, &oSMotionSpy::On); }
		void On(oCMatrix4 const& m) { m_am.push_back(m); }
		oCEntityCpnt3dGraphicObject& m_rLook;
		std::vector<oCMatrix4> m_am;
	};
} // namespace

TEST(AnimAnimatics, StartTimeIsRandomBelowTheDurationUnlessAReferenceGivesIt)
{
	oSAnimWalker w;
	auto& random = w.AddAnimatic("Random", 2.f, 0.2f, false);
	random.m_bRandomStartTime = true;
	auto& ref = w.AddAnimatic("Ref", 2.f, 0.2f, false);
	ref.m_bRandomStartTime = true;
	// The reference is set by name before "Base" is added to the template, so it is resolved
	// later, not at this line.
	ref.m_oAnimaticStartTimeRef.SetCpntName(oCTStrLiteral<char>("Base"));
	w.AddAnimatic("Base", 2.f, 0.2f, false);
	w.Spawn();
	auto& a = w.Cpnt<oCEntityCpntAnimatic>("Random");
	{
		// The inner scope ends this set of draws before the next one is created below, so the two
		// never overlap.
		oCLogicRandDraws draws({1999}); // 1999 mod 1000 = 999: the highest draw
		// Activation is what picks the start time. The draw of 999 thousandths gives 0.999 * 2 =
		// 1.998, which stays below the duration of 2, so a start can't land on the end. The
		// cinematic has to start at the same time as the animation.
		oIEntityCpnt::SafeActivate(&a);
		EXPECT_FLOAT_EQ(a.GetAnimTime(), 0.999f * 2.f);
		EXPECT_LT(a.GetAnimTime(), 2.f);
		EXPECT_FLOAT_EQ(a.GetCinematic().GetPlayer().GetTime(), a.GetAnimTime());
	}
	// 0.7 is chosen to differ from what the draw would give: 500 thousandths of a duration of 2 is
	// 1.0. The count of 0 calls shows that the random source isn't even asked.
	oPlayNode(w.Cpnt<oCEntityCpntAnimatic>("Base")).m_fCurTime = 0.7f;
	oCLogicRandDraws draws({500});
	oIEntityCpnt::SafeActivate(&w.Cpnt<oCEntityCpntAnimatic>("Ref"));
	EXPECT_FLOAT_EQ(w.Cpnt<oCEntityCpntAnimatic>("Ref").GetAnimTime(), 0.7f) << "the reference wins";
	EXPECT_EQ(draws.GetCalls(), 0u);
}

TEST(AnimAnimatics, CinematicFollowsTheAnimationClock)
{
	{
		SCOPED_TRACE("reversed: animation time 0 is cinematic time D");
		oSAnimWalker w;
		auto& s = w.AddAnimatic("Back", 2.f);
		// The sign of the setting selects reverse playing and does not reach the node, whose speed
		// stays 1.
		s.m_fPlaySpeed = -1.f;
		s.m_bLoop = false;
		w.Spawn();
		auto& a = w.Cpnt<oCEntityCpntAnimatic>("Back");
		EXPECT_TRUE(a.IsAnimReverse()) << "a negative play speed";
		EXPECT_EQ(a.GetPlayNode().m_fSpeed, 1.f) << "the node's speed comes from the value only";
		a.PlayerStart();
		// An update with zero elapsed time, so the cinematic is placed purely from the animation's
		// clock: 2 - 0 = 2, its end.
		a.PlayerUpdate(oSTime());
		EXPECT_EQ(a.GetCinematic().GetPlayer().GetTime(), 2.f);
	}
	{
		SCOPED_TRACE("looping wrap: forward by delta + D");
		oSAnimWalker w;
		auto& s = w.AddAnimatic("Loop", 1.f);
		// Covers 0.95 to 1.0, the last stretch before the wrap. It lies between the old time of
		// 0.9 and the end, so it runs if the cinematic plays through the end, but not if it jumps
		// to the new time.
		oAnimAddTraceBloc(s.m_oCinematic, "End", 0.95f, 0.05f);
		w.Spawn();
		auto& a = w.Cpnt<oCEntityCpntAnimatic>("Loop");
		a.SetCurAnimTime(0.9f);
		a.PlayerStart();
		a.PlayerUpdate(oSTime());
		// Cleared after the start, so the trace holds what the wrap itself triggers.
		oSEntityTrace::Clear();
		oSTime t;
		t.Increment(0.2f);
		// The node is advanced by hand before the component: 0.9 + 0.2 = 1.1, which wraps to 0.1.
		// The component then sees a change of -0.8 and, with the duration of 1 added, plays 0.2
		// forward. In the other order it would see no change yet.
		a.GrabAnimNode().Update(t);
		ASSERT_NEAR(a.GetAnimTime(), 0.1f, 1e-5f) << "the animation wrapped";
		a.PlayerUpdate(t);
		EXPECT_NEAR(a.GetCinematic().GetPlayer().GetTime(), 0.1f, 1e-5f);
		EXPECT_NE(oSEntityTrace::Text().find("End>"), std::string::npos) << "the blocks across the end ran";
	}
	{
		SCOPED_TRACE("not looping: a step back is a step back");
		oSAnimWalker w;
		w.AddAnimatic("Once", 1.f).m_bLoop = false;
		w.Spawn();
		auto& a = w.Cpnt<oCEntityCpntAnimatic>("Once");
		a.SetCurAnimTime(0.9f);
		a.PlayerStart();
		// Sets the clock back from 0.9 to 0.5. Without looping the change of -0.4 must not have
		// the duration added, which would send the cinematic 0.6 forward.
		oPlayNode(a).m_fCurTime = 0.5f;
		a.PlayerUpdate(oSTime());
		EXPECT_FLOAT_EQ(a.GetCinematic().GetPlayer().GetTime(), 0.5f);
	}
}

TEST(AnimAnimatics, MoveAnimRampIsForwardRootMotion)
{
	oSAnimWalker w;
	auto& s = w.AddAnimatic("Step", 1.f);
	oCBasicFloatRampCineBloc* ramp = oNew<oCBasicFloatRampCineBloc>();
	ramp->SetBlocName(oCTStrLiteral<char>("MOVE_ANIM"));
	ramp->SetDuration(1.f);
	// The ramp's end point is put at time 1 with value 3. The curve is discretised after this
	// change, so that sampled values follow the moved point.
	ramp->m_oRamp.m_aoPoints[1].SetCenter(oCVec2(1.f, 3.f));
	ramp->m_oRamp.DiscretiseCurve();
	s.m_oCinematic.AddBloc(*ramp);
	w.Spawn();
	auto& a = w.Cpnt<oCEntityCpntAnimatic>("Step");
	// The component finds the ramp by its block name at spawn; without a match there would be no
	// motion to measure below.
	ASSERT_NE(a.GetMoveAnimBloc(), nullptr);
	// Connected before the activation, so no motion from the first frame is missed.
	oSMotionSpy spy(w.Cpnt<oCEntityCpnt3dGraphicObject>("Look"));
	oIEntityCpnt::SafeActivate(&a);
	// Half of a ramp that rises to 3 over one second gives a rise of 1.5, which goes to the
	// forward axis z alone.
	w.m_oWorld.Frame(0.5f);
	ASSERT_EQ(spy.m_am.size(), 1u);
	oCVec3 const move = spy.m_am[0].GetTranslation();
	EXPECT_EQ(move.m_fX, 0.f);
	EXPECT_EQ(move.m_fY, 0.f);
	EXPECT_NEAR(move.m_fZ, 1.5f, 1e-4f);
	EXPECT_EQ(spy.m_am[0].GetAt(), oCVec3(0.f, 0.f, 1.f)) << "no turn";
	// Wrapping back to the ramp's start is a fall: no motion.
	w.m_oWorld.Frame(0.6f);
	// 0.5 + 0.6 = 1.1 wraps to 0.1, so the ramp's value drops from 1.5 to about 0.3. The count
	// stays at 1: the signal isn't even sent with an identity matrix.
	EXPECT_EQ(spy.m_am.size(), 1u);
}

TEST(AnimAnimatics, NamedEventsOfTheCinematicReachTheEntity)
{
	oSAnimWalker w;
	auto& s = w.AddAnimatic("Wave", 1.f);
	oCVfxEventCineBloc* bloc = oNew<oCVfxEventCineBloc>();
	// The block's name is what the entity receives as the event's name.
	bloc->SetBlocName(oCTStrLiteral<char>("FOOTSTEP"));
	bloc->SetStartTime(0.25f);
	s.m_oCinematic.AddBloc(*bloc);
	oCEntity& e = w.Spawn();
	// Local listener that copies each name into a string, so the checks don't depend on the event
	// object after the callback returns.
	struct oSEvents
	{
		void On(oCGameNamedEvent const& event) { m_as.push_back(std::string(event.GetName().GetPtr())); }
		std::vector<std::string> m_as;
	} events;
	e.m_oNamedEventSignal.Add(&events, &oSEvents::On);
	oIEntityCpnt::SafeActivate(&w.Cpnt<oCEntityCpntAnimatic>("Wave"));
	// The two frames end at 0.2 and 0.3, on either side of the block's start at 0.25. The event
	// must fire on the crossing, once, and not at activation.
	w.m_oWorld.Frame(0.2f);
	EXPECT_TRUE(events.m_as.empty());
	w.m_oWorld.Frame(0.1f);
	ASSERT_EQ(events.m_as.size(), 1u);
	EXPECT_EQ(events.m_as[0], "FOOTSTEP");
	// The listener is declared after the walker and is destroyed before it, so it has to be
	// disconnected while the entity still exists.
	e.m_oNamedEventSignal.Remove(&events, &oSEvents::On);
}

TEST(AnimAnimatics, TimeControlAndSpeedValues)
{
	oSAnimWalker w;
	// One source feeds both the time and the speed, so a single published value shows how each
	// component reads it.
	w.m_oTemplate.Add("Src", true);
	auto& timed = w.AddAnimatic("Timed", 2.f);
	timed.m_bTimeControlled = true;
	timed.m_oTimeControl.SetCpntAndSignal(oCTStrLiteral<char>("Src"), c_iLogicFloat);
	// Also linked on the time-controlled component, so that the test can show this input has no
	// effect there.
	timed.m_oPlaySpeed.SetCpntAndSignal(oCTStrLiteral<char>("Src"), c_iLogicFloat);
	auto& free = w.AddAnimatic("Free", 2.f);
	free.m_oPlaySpeed.SetCpntAndSignal(oCTStrLiteral<char>("Src"), c_iLogicFloat);
	w.Spawn();
	auto& a = w.Cpnt<oCEntityCpntAnimatic>("Timed");
	auto& b = w.Cpnt<oCEntityCpntAnimatic>("Free");
	EXPECT_EQ(a.GetPlayNode().m_fSpeed, 0.f) << "time-controlled: the node does not advance";
	// The value 0.5 is a fraction of the duration for "Timed", 0.5 * 2 = 1, and a plain speed for
	// "Free". No frame is run in between, so both must react to the publishing itself.
	oTestCpnt(*w.m_pEntity, "Src")->Publish(oCEntityValueUnion(0.5f));
	EXPECT_FLOAT_EQ(a.GetAnimTime(), 1.f) << "half the animation's duration";
	EXPECT_FLOAT_EQ(a.GetCinematic().GetPlayer().GetTime(), 1.f);
	EXPECT_EQ(a.GetPlayNode().m_fSpeed, 0.f) << "speed changes ignored";
	EXPECT_EQ(b.GetPlayNode().m_fSpeed, 0.5f) << "the speed value applies at once";
}

TEST(AnimAnimatics, DirectionalAnimaticsStartFacingTheirDirection)
{
	oSAnimWalker w;
	auto& quad = oAddLogicEntry<oCEntityCpntQuadDirAnimaticSettings>(w.m_oTemplate, "Quad");
	// No signal is linked, so the direction is read from the picker's default value.
	quad.m_oDirection.GrabDefaultValue().SetValue(1.f);
	auto& two = oAddLogicEntry<oCEntityCpntQuadDirTwoSpeedAnimaticSettings>(w.m_oTemplate, "Two");
	two.m_oDirection.GrabDefaultValue().SetValue(-2.f);
	for (unsigned i = 0; i < 4; ++i)
		quad.m_arAnims[i].m_pResource = oAnimTestAnimation("Dir", 1.f);
	// Entries 0 to 3 form the slow set, lasting 1 second, and 4 to 7 the fast one, lasting 0.8;
	// the differing durations let the two sets be told apart.
	for (unsigned i = 0; i < 8; ++i)
		two.m_arAnims[i].m_pResource = oAnimTestAnimation(i < 4 ? "Slow" : "Fast", i < 4 ? 1.f : 0.8f);
	w.Spawn();
	auto& q = w.Cpnt<oCEntityCpntQuadDirAnimatic>("Quad");
	EXPECT_EQ(q.GetBlendNode().m_fCurAngle, 0.f) << "not before it starts";
	q.PlayerStart();
	// Both the current and the target angle take the direction at the start. If just the target
	// did, the animation would begin at 0 and turn towards 1.
	EXPECT_EQ(q.GetBlendNode().m_fCurAngle, 1.f);
	EXPECT_EQ(q.GetBlendNode().m_fTargetAngle, 1.f);
	EXPECT_FLOAT_EQ(q.GetBlendNode().GetDuration(), 1.f) << "filled for the skinned mesh";
	auto& t = w.Cpnt<oCEntityCpntQuadDirTwoSpeedAnimatic>("Two");
	EXPECT_EQ(t.GetBlendNode().GetGaitRatio().m_fSpeed, 5.f) << "1 / the 0.2 s lerp duration";
	t.PlayerStart();
	// The start angle has to reach the slow and the fast node alike, since the two are blended and
	// would otherwise face different ways.
	EXPECT_EQ(t.GetBlendNode().GetFastNode().m_fCurAngle, -2.f);
	EXPECT_EQ(t.GetBlendNode().GetSlowNode().m_fCurAngle, -2.f);
	t.SetCurAnimTime(0.4f);
	EXPECT_FLOAT_EQ(t.GetAnimTime(), 0.4f) << "the fast set's clock";
}

TEST(AnimAnimatics, BadInputPlaysNothing)
{
	oSAnimWalker w;
	auto& missing = oAddLogicEntry<oCEntityCpntAnimaticSettings>(w.m_oTemplate, "Missing");
	// Names a file that doesn't exist, so the request for it fails and the component has to cope
	// with having no animation.
	missing.m_rAnimation = oCTResourceRef<oCAnimation>(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("Nowhere.animsrc"));
	missing.m_oAnimaticPlayer.SetCpntName(oCTStrLiteral<char>("Player"));
	auto& foreign = oAddLogicEntry<oCEntityCpntAnimaticSettings>(w.m_oTemplate, "Foreign");
	// A dynamic resource is filled by hand instead of from a file. Its one track is called "Tail",
	// which the walker's skeleton doesn't have, and the state is set to loaded so that a refusal
	// is due to the mismatch and not to pending loading.
	foreign.m_rAnimation.m_pResource = g_oAnimationLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	foreign.m_rAnimation.m_pResource->SetDuration(1.f);
	foreign.m_rAnimation.m_pResource->_AddTrack(oCTStrLiteral<char>("Tail"))
		.AddEndKey(0.f, oCAnimKeyTr(oCQuaternion::Identity, oCVec3(0.f, 0.f, 0.f)), false);
	foreign.m_rAnimation.m_pResource->SetResourceState(oIResource::ELoadState::Loaded);
	foreign.m_oAnimaticPlayer.SetCpntName(oCTStrLiteral<char>("Player"));
	// Has neither an animation nor blocks, just a duration, so activation must work with nothing
	// to play.
	auto& empty = oAddLogicEntry<oCEntityCpntAnimaticSettings>(w.m_oTemplate, "Empty");
	empty.m_oCinematic.SetDuration(1.f); // a cinematic without blocks
	empty.m_oAnimaticPlayer.SetCpntName(oCTStrLiteral<char>("Player"));
	w.Spawn();
	// Spawning has tried to load the file by now, and the settings must hold null rather than a
	// substitute animation.
	EXPECT_EQ(missing.m_rAnimation.m_pResource.Get(), nullptr) << "the stand-in is not kept";
	oCGameReport report;
	// The report is filled by the settings' own check. One warning and no error means that a
	// missing file is reported without being treated as fatal, and that spawning before didn't
	// double the entry.
	missing.GameCheck(oSGameCheck::PreStart, report, w.m_oTemplate.m_oSettings);
	EXPECT_EQ(report.GetEntryCount(oSGameReportLevel::Warn), 1u) << "the missing file, once";
	EXPECT_EQ(report.GetEntryCount(oSGameReportLevel::Error), 0u);
	// The components are activated in turn, with frames run after each, so a null animation or an
	// empty cinematic goes through several updates.
	oIEntityCpnt::SafeActivate(&w.Cpnt<oCEntityCpntAnimatic>("Missing"));
	for (int i = 0; i < 3; ++i)
		w.m_oWorld.Frame(0.1f);
	oIEntityCpnt::SafeActivate(&w.Cpnt<oCEntityCpntAnimatic>("Empty"));
	for (int i = 0; i < 3; ++i)
		w.m_oWorld.Frame(0.1f);
	EXPECT_EQ(w.Cpnt<oCEntityCpntAnimatic>("Missing").GetPlayNode().GetAnimation().Get(), nullptr);

	// A skeleton the animation does not match: refused, the mesh keeps its
	// pose instead of folding every bone onto the origin.
	EXPECT_EQ(w.Cpnt<oCEntityCpntAnimatic>("Foreign").GetPlayNode().GetAnimation().Get(), nullptr);
	// The animation was already refused at spawn; activation is a second point where it could be
	// taken, so it is checked again after the frames.
	oIEntityCpnt::SafeActivate(&w.Cpnt<oCEntityCpntAnimatic>("Foreign"));
	for (int i = 0; i < 3; ++i)
		w.m_oWorld.Frame(0.1f);
	EXPECT_EQ(w.Cpnt<oCEntityCpntAnimatic>("Foreign").GetPlayNode().GetAnimation().Get(), nullptr) << "nor taken at activation";
	oCLocalAnimPose const& pose = w.Cpnt<oCEntityCpnt3dGraphicObject>("Look").m_oLocalPose;
	// The pose may have no keys at all if nothing has written it, and then there is nothing to
	// compare. If it has keys, a spine at height 0 instead of 0.5 would mean that the foreign
	// animation had overwritten it.
	if (!pose.m_aKeys.IsEmpty())
	{
		ASSERT_EQ(pose.m_aKeys.GetLength(), 2u);
		EXPECT_FLOAT_EQ(pose.m_aKeys[1].m_v3Translation.m_fY, 0.5f) << "the spine where the bind pose has it";
	}
}

// Rows: entity heading, direction flag and value, factor, delta and the move.
TEST(AnimAnimatics, RootMotionMovesAlongTheForwardDirection)
{
	struct oSRow
	{
		// A heading of a quarter turn, 1.5707964, brings the local +Z to the world's +X.
		float m_fHeading; // radians about +Y
		bool m_bUseDir;
		oCVec3 m_v3Dir;
		float m_fFactor;
		oCVec3 m_v3Delta;
		float m_fTurn; // radians about +Y in the delta
		oCVec3 m_v3Moved;
		char const* m_szWhy;
	} const rows[] = {
		{1.5707964f, false, {}, 1.f, {0.f, 0.f, 1.f}, 0.f, {2.f, 0.f, 0.f}, "local z, base scale 2, facing +X"},
		{1.5707964f, true, {0.f, 0.f, 5.f}, 1.f, {0.f, 0.f, 1.f}, 0.f, {0.f, 0.f, 2.f}, "a direction value wins, normalised"},
		{0.f, false, {}, 1.f, {1.f, 0.f, 0.f}, 0.f, {2.f, 0.f, 0.f}, "local x to the right of +Z: +X"},
		{0.f, false, {}, 0.f, {0.f, 0.f, 1.f}, 0.5f, {0.f, 0.f, 0.f}, "factor 0 turns in place"},
		{0.f, false, {}, 1.f, {0.f, 3.f, 0.f}, 0.f, {0.f, 0.f, 0.f}, "vertical only: no move"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSAnimWalker w;
		// The base scale multiplies the delta's length, which is why a delta of 1 moves the entity
		// by 2 in the rows.
		w.m_pLook->m_fScale = 2.f;
		auto& rm = oAddLogicEntry<oCEntityCpntRootMotionSettings>(w.m_oTemplate, "Root", true);
		rm.m_bUseDirValue = row.m_bUseDir;
		// The direction is given with a length of 5, and the row still expects a move of 2: 1 for
		// the delta times the scale of 2. The length of the direction value must not count.
		rm.m_oDirValuePicker.GrabDefaultValue().SetValue(row.m_v3Dir);
		rm.m_oFactorValuePicker.GrabDefaultValue().SetValue(row.m_fFactor);
		oCEntity& e = w.Spawn();
		oCQuaternion heading;
		heading.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), row.m_fHeading);
		e.SetOrientation(heading);
		oCQuaternion turn;
		turn.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), row.m_fTurn);
		oCMatrix4 delta = oCMatrix4::Identity;
		delta.SetOrientation(turn);
		delta.SetTranslation(row.m_v3Delta);
		// Sends the delta straight through the look with no animation playing, and the component
		// has moved the entity by the time the call returns, so no frame is needed.
		w.Cpnt<oCEntityCpnt3dGraphicObject>("Look").ManualRootMotion(delta);
		oCVec3 const p = e.GetPosition();
		EXPECT_NEAR(p.m_fX, row.m_v3Moved.m_fX, 1e-5f);
		EXPECT_NEAR(p.m_fY, row.m_v3Moved.m_fY, 1e-5f);
		EXPECT_NEAR(p.m_fZ, row.m_v3Moved.m_fZ, 1e-5f);
		oCQuaternion expected = heading * turn;
		// A quaternion and its negative describe the same rotation, so the absolute value of the
		// dot product is compared with 1. The turn is expected in every row, including the one
		// whose factor of 0 suppresses the move.
		EXPECT_NEAR(std::fabs(e.GetOrientation().Dot(expected)), 1.f, 1e-5f) << "the delta's turn in the entity's frame";
	}
}

TEST(AnimAnimatics, RootMotionOfTheAnimationMovesTheEntity)
{
	oSAnimWalker w;
	auto& s = w.AddAnimatic("Stride", 1.f);
	// The root walks 1 along its local +Z over the cycle.
	oCTResourcePtr<oCAnimation> stride = g_oAnimationLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	// The animation is built by hand: a duration, one root track with a key at each end, then the
	// loaded state, after which the settings take it in place of the one they were given.
	stride->SetDuration(1.f);
	oCAnimationTrack& root = stride->_AddTrack(oCTStrLiteral<char>("Root"));
	root.AddEndKey(0.f, oCAnimKeyTr(oCQuaternion::Identity, oCVec3(0.f, 0.f, 0.f)), false);
	root.AddEndKey(1.f, oCAnimKeyTr(oCQuaternion::Identity, oCVec3(0.f, 0.f, 1.f)), false);
	stride->SetResourceState(oIResource::ELoadState::Loaded);
	s.m_rAnimation.m_pResource = stride;
	// Selects which part of the root's movement is handed on as motion; the walk along z falls
	// under it.
	s.m_eRootMotion = oSRootMotion::TranslationXZRotationY;
	w.m_pLook->m_fScale = 2.f;
	oAddLogicEntry<oCEntityCpntRootMotionSettings>(w.m_oTemplate, "Root", true);
	oCEntity& e = w.Spawn();
	oCQuaternion heading;
	heading.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), 1.5707964f);
	e.SetOrientation(heading);
	oIEntityCpnt::SafeActivate(&w.Cpnt<oCEntityCpntAnimatic>("Stride"));
	// Five frames of 0.1 reach 0.5, half the cycle, so no looping wrap is involved. The root has
	// gone 0.5 along its z by then, and the scale of 2 makes it 1.
	for (int i = 0; i < 5; ++i)
		w.m_oWorld.Frame(0.1f);
	EXPECT_NEAR(e.GetPosition().m_fX, 1.f, 1e-3f) << "0.5 of the stride, twice the base scale, along the facing +X";
	EXPECT_NEAR(e.GetPosition().m_fZ, 0.f, 1e-3f);
	EXPECT_NEAR(e.GetPosition().m_fY, 0.f, 1e-5f);
}
