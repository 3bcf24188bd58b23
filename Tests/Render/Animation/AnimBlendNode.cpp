/*
 * Drives an oCAnimBlendNode by hand, with requests, time steps and pose reads, and checks what it
 * shows, reports and holds on to. The animations are straight lines along x, so an expected pose
 * is plain arithmetic on offset, play time and fade weight. The fixture wires a recorder to the
 * node's two callbacks, and the tests compare the recorded events in order, with their times.
 * BlendAnimation sets up what plays, Update moves time and evaluates, and Compute hands out the
 * result of the last evaluation, so most checks follow that order. Reference counts and allocator
 * totals cover lifetime and memory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AnimationTestSupport.h"
#include "Kernel/Containers/oAlloc.h"
#include "Render/Animation/oAnimBlendNode.h"
#include "Threading/oScheduler.h"

namespace
{
	// Absorbs float rounding in accumulated times and blended positions. Values the node should
	// store unchanged, such as a start time or a clamped end, are compared exactly instead.
	constexpr float c_fBlendTolerance = 1e-4f;

	// A root and a child; the animations move the child along x by offset
	// plus their play time, so a pose tells which animation showed when.
	oCTResourcePtr<oCSkeleton> BlendTwoBones() { return AnimTestSkeleton({{"Root", c_uNoBone}, {"Child", 0}}); }

	// With offsets 0, 10 and 100 and durations of at most 2 s, the x ranges never overlap: Line(2,
	// 10) at 0.5 s gives 10.5.
	oCTResourcePtr<oCAnimation> Line(float duration, float offset)
	{
		oCTResourcePtr<oCAnimation> animation = AnimTestAnimation(duration);
		// The second key is higher by exactly the duration, so x grows by 1 per second.
		AnimTestAddTrack(*animation, "Child", {0.f, duration}, {AnimTestKey(offset), AnimTestKey(offset + duration)});
		return animation;
	}

	// Update with the wrap count it gives ignored: whether a pose exists.
	bool Advance(oCAnimBlendNode& node, float dt)
	{
		int wraps = 0;
		return node.Update(AnimTestStep(dt), wraps);
	}

	// The child's x in what the node computes (NAN without a pose).
	float BlendChildX(oCAnimBlendNode& node)
	{
		// Starts empty, so a node that writes nothing leaves the length at 0 and the result
		// becomes NAN, which fails any EXPECT_NEAR on it.
		oCLocalAnimPose pose;
		node.Compute(pose);
		return pose.m_aKeys.GetLength() == 2 ? pose.m_aKeys[1].m_v3Translation.m_fX : NAN;
	}

	// One callback as recorded. The codes are the event type as an integer: 0 for the end, 1 for
	// replaced, 2 for cleared.
	struct SEvent
	{
		// A plain pointer compared by address: recording an event takes no reference, so the
		// reference count checks are not disturbed.
		oCAnimation const* m_pAnimation;
		int m_iCode; // -1 for a notification
		float m_fTime;
		bool operator==(SEvent const& o) const
		{
			return m_pAnimation == o.m_pAnimation && m_iCode == o.m_iCode && std::fabs(m_fTime - o.m_fTime) < c_fBlendTolerance;
		}
	};
	// Lets gtest print readable events when a comparison fails.
	std::ostream& operator<<(std::ostream& out, SEvent const& e)
	{
		return out << "{" << e.m_pAnimation << ", " << e.m_iCode << ", " << e.m_fTime << "}";
	}

	// Records what the node tells its owner.
	struct CRecorder
	{
		std::vector<SEvent> m_aEvents;
		void OnEvent(oCAnimation const& animation, oSAnimBlendEvent::EType event, float time)
		{
			m_aEvents.push_back({&animation, int(event), time});
		}
		void OnNotification(oCAnimation const& animation, float time) { m_aEvents.push_back({&animation, -1, time}); }
		void Attach(oCAnimBlendNode& node)
		{
			// Both callbacks are bound to this recorder's address, so it must stay where it is
			// while the node can still call it.
			node.SetEventCallback(oCAnimBlendNode::oTEventCall(this, &CRecorder::OnEvent));
			node.SetNotificationCallback(oCAnimBlendNode::oTNotificationCall(this, &CRecorder::OnNotification));
		}
	};

	struct CBlendNodeTest : ::testing::Test
	{
		CBlendNodeTest()
		{
			node.SetSkeleton(skeleton);
			recorder.Attach(node);
		}
		// Each test gets a fresh fixture, so each animation starts with the fixture's reference
		// alone. These members are declared before the node and therefore outlive it.
		oCTResourcePtr<oCSkeleton> const skeleton = BlendTwoBones();
		oCTResourcePtr<oCAnimation> const a = Line(2.f, 0.f);
		oCTResourcePtr<oCAnimation> const b = Line(2.f, 10.f);
		oCTResourcePtr<oCAnimation> const c = Line(2.f, 100.f);
		oCAnimBlendNode node;
		CRecorder recorder;
	};
}

TEST_F(CBlendNodeTest, ACutSendsReplacedForTheOldAnimation)
{
	// A fade time of 0 makes the request a cut.
	node.BlendAnimation(oCAnimationPlay(a), 0.f);
	EXPECT_TRUE(recorder.m_aEvents.empty()) << "nothing played before";
	EXPECT_TRUE(Advance(node, 0.25f));
	EXPECT_NEAR(BlendChildX(node), 0.25f, c_fBlendTolerance);
	node.BlendAnimation(oCAnimationPlay(b, true, oSRootMotion::None, 0.5f), 0.f);
	// The event is sent from inside BlendAnimation, without waiting for an update, and carries the
	// time the old animation had reached.
	EXPECT_EQ(recorder.m_aEvents, (std::vector<SEvent>{{a.Get(), 1, 0.25f}}));
	EXPECT_EQ(node.GetCurrentAnimation(), b);
	EXPECT_EQ(node.GetCurrentTime(), 0.5f) << "the request's start time";
	EXPECT_FALSE(node.IsFading());
	EXPECT_TRUE(Advance(node, 0.f)) << "a request evaluates even without a step";
	EXPECT_NEAR(BlendChildX(node), 10.5f, c_fBlendTolerance);
}

// Elapsed 0.3 of a 1 s fade, then the faded-out animation again: the fade
// turns around, both animations keeping their own times.
TEST_F(CBlendNodeTest, AskingForTheFadedOutAnimationTurnsTheFadeAround)
{
	node.BlendAnimation(oCAnimationPlay(a), 0.f);
	node.Update(AnimTestStep(0.5f));
	node.BlendAnimation(oCAnimationPlay(b), 1.f);
	// Replaced is sent when the fade starts, not when it ends, although the old animation goes on
	// playing underneath.
	EXPECT_EQ(recorder.m_aEvents, (std::vector<SEvent>{{a.Get(), 1, 0.5f}}));
	node.Update(AnimTestStep(0.3f));
	EXPECT_NEAR(node.GetAnimationTime(a.Get()), 0.8f, c_fBlendTolerance);
	EXPECT_NEAR(node.GetAnimationTime(b.Get()), 0.3f, c_fBlendTolerance);
	node.BlendAnimation(oCAnimationPlay(a), 1.f);
	EXPECT_EQ(recorder.m_aEvents.back(), (SEvent{b.Get(), 1, 0.3f}));
	EXPECT_EQ(node.GetCurrentAnimation(), a);
	EXPECT_EQ(node.GetPreviousAnimation(), b);
	// At 0.3 of the fade A still weighed 0.7. Turning around sets the elapsed time to 1 - 0.3 =
	// 0.7, which gives A the same weight in the new direction, so the pose does not jump.
	EXPECT_NEAR(node.GetBlendElapsed(), 0.7f, c_fBlendTolerance);
	EXPECT_EQ(node.GetBlendDuration(), 1.f);
	EXPECT_NEAR(node.GetCurrentTime(), 0.8f, c_fBlendTolerance) << "A resumes at its own time";
	node.Update(AnimTestStep(0.1f));
	// B at 0.4 (x 10.4) to A at 0.9, at 0.8 of the fade.
	EXPECT_NEAR(BlendChildX(node), 10.4f * 0.2f + 0.9f * 0.8f, c_fBlendTolerance);

	// Not both looping: no turn, the fade starts again from the pose on show.
	node.BlendAnimation(oCAnimationPlay(b, false), 1.f);
	// B is the one fading out here, so it would qualify for a turn if this request looped.
	EXPECT_TRUE(node.IsFadingFromFrozenPose());
	EXPECT_EQ(node.GetBlendElapsed(), 0.f);
}

TEST_F(CBlendNodeTest, ANonLoopingAnimationEndsOnceAndStays)
{
	oCTResourcePtr<oCAnimation> const once = Line(1.f, 0.f);
	node.BlendAnimation(oCAnimationPlay(once, false, oSRootMotion::None, 0.9f), 0.f);
	// 0.9 + 0.2 would be 1.1. The time is clamped to the duration, and the event carries that
	// clamped 1.0.
	node.Update(AnimTestStep(0.2f));
	EXPECT_EQ(recorder.m_aEvents, (std::vector<SEvent>{{once.Get(), 0, 1.f}}));
	EXPECT_EQ(node.GetCurrentTime(), 1.f);
	EXPECT_TRUE(node.IsCurAnimationFinished(0.f));
	node.Update(AnimTestStep(0.2f));
	EXPECT_EQ(recorder.m_aEvents.size(), 1u) << "the end is sent once";
	EXPECT_EQ(node.GetCurrentTime(), 1.f);
}

TEST_F(CBlendNodeTest, NotificationsAndEndsFireWhenPlaybackCrossesThem)
{
	struct
	{
		// A positive notification time counts from where playback begins and a negative one from
		// where it finishes, so the direction matters: on 2 s, 0.5 means 0.5 forwards but 1.5
		// backwards.
		float m_fSpeed, m_fNotification, m_fStart, m_fStep;
		// The expected events in the order they are sent.
		std::vector<int> m_aiCodes;
		char const* m_szWhy;
	} const rows[] = {
		{1.f, -0.5f, 1.4f, 0.2f, {-1}, "−0.5 on 2 s: crossing 1.5"},
		{1.f, -0.5f, 1.5f, 0.2f, {}, "starting on it is not crossing it"},
		{1.f, 0.5f, 0.25f, 0.25f, {-1}, "landing on it is"},
		{-1.f, 0.5f, 1.6f, 0.2f, {-1}, "backwards, 0.5 counts from the end: 1.5"},
		{-1.f, -0.5f, 0.6f, 0.2f, {-1}, "backwards, −0.5 is 0.5"},
		{1.f, c_fAnimNoNotification, 1.4f, 0.2f, {}, "no notification asked"},
		{1.f, -0.5f, 1.9f, 0.2f, {0}, "past the end of a loop: the end event, then the time wraps"},
		{-1.f, c_fAnimNoNotification, 0.1f, 0.2f, {0}, "past the start backwards: the end event"},
		{1.f, -0.5f, 1.f, 1.f, {-1, 0}, "both in one step: the notification first"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		recorder.m_aEvents.clear();
		node.BlendAnimation(oCAnimationPlay(a, true, oSRootMotion::None, row.m_fStart, row.m_fSpeed, row.m_fNotification), 0.f);
		// Whatever the request itself sends is dropped, so the codes hold just what the one step
		// below causes.
		recorder.m_aEvents.clear();
		node.Update(AnimTestStep(row.m_fStep));
		std::vector<int> codes;
		for (SEvent const& e : recorder.m_aEvents)
		{
			codes.push_back(e.m_iCode);
			EXPECT_EQ(e.m_pAnimation, a.Get());
			// A notification reports the value as requested, -0.5 and not the 1.5 it resolves to.
			// The end reports the duration even backwards, where playback crosses 0.
			EXPECT_EQ(e.m_fTime, e.m_iCode < 0 ? row.m_fNotification : 2.f) << "the asked time; the duration for the end";
		}
		EXPECT_EQ(codes, row.m_aiCodes);
	}
}

TEST_F(CBlendNodeTest, ZeroStepsEvaluateOnlyAfterAChange)
{
	oCLocalAnimPose pose;
	// A single key marks the pose as the caller's own, since the node would write two, one per
	// bone.
	pose.m_aKeys.AddCopy(AnimTestKey(42.f));
	node.Compute(pose);
	ASSERT_EQ(pose.m_aKeys.GetLength(), 1u) << "before any update the caller's pose stays";
	node.BlendAnimation(oCAnimationPlay(a), 0.f);
	// Compute does not evaluate by itself; it needs an Update after the request.
	node.Compute(pose);
	EXPECT_EQ(pose.m_aKeys.GetLength(), 1u) << "a request alone computes nothing";

	EXPECT_TRUE(Advance(node, 0.1f));
	EXPECT_FALSE(Advance(node, 0.f)) << "nothing changed";
	EXPECT_FALSE(Advance(node, -1.f));
	// NaN fails every ordered comparison, so it is tested apart from the negative step.
	EXPECT_FALSE(Advance(node, std::nanf("")));
	EXPECT_NEAR(node.GetCurrentTime(), 0.1f, c_fBlendTolerance) << "refused steps move nothing";
	node.SetAnimationTime(1.5f);
	EXPECT_TRUE(Advance(node, 0.f)) << "SetAnimationTime makes the next update evaluate";
	EXPECT_NEAR(BlendChildX(node), 1.5f, c_fBlendTolerance);
	EXPECT_EQ(node.GetAnimationTime(c.Get()), -1.f) << "not playing";
	// Null is not taken as a match for the empty place of an animation fading out.
	EXPECT_EQ(node.GetAnimationTime(nullptr), -1.f);
}

// Mid-fade, a third animation fades in from a snapshot while the animation
// fading out keeps playing until the fade ends.
TEST_F(CBlendNodeTest, FadingFromTheCurrentPoseFreezesASnapshot)
{
	node.BlendAnimation(oCAnimationPlay(a), 0.f);
	node.Update(AnimTestStep(0.5f));
	node.BlendAnimation(oCAnimationPlay(b), 1.f);
	node.Update(AnimTestStep(0.2f)); // A 0.7, B 0.2: x = 0.7 × 0.8 + 10.2 × 0.2
	// Read through Compute before the third request: 0.56 + 2.04 = 2.6. This is the pose the new
	// fade has to start from.
	float const snapshot = BlendChildX(node);
	EXPECT_NEAR(snapshot, 0.7f * 0.8f + 10.2f * 0.2f, c_fBlendTolerance);
	recorder.m_aEvents.clear();
	// C is neither playing nor fading out, so there is no fade to turn around.
	node.BlendAnimation(oCAnimationPlay(c), 1.f);
	// The event names B, the current animation. A had its own when B was requested.
	EXPECT_EQ(recorder.m_aEvents, (std::vector<SEvent>{{b.Get(), 1, 0.2f}}));
	EXPECT_TRUE(node.IsFadingFromFrozenPose());
	EXPECT_EQ(node.GetPreviousAnimation(), a) << "left in place";
	node.Update(AnimTestStep(0.25f));
	EXPECT_NEAR(node.GetAnimationTime(a.Get()), 0.95f, c_fBlendTolerance) << "still advancing";
	// A quarter into the fade: 2.6 × 0.75 + 100.25 × 0.25 = 27.0125. Blending from A, now at 0.95,
	// would give another value.
	EXPECT_NEAR(BlendChildX(node), snapshot * 0.75f + 100.25f * 0.25f, c_fBlendTolerance) << "from the snapshot, not from A";
	// 0.25 + 0.75 reaches the full second of the fade, and C stands at 1.0, hence x = 101 below.
	node.Update(AnimTestStep(0.75f));
	EXPECT_FALSE(node.IsFading());
	EXPECT_FALSE(node.IsFadingFromFrozenPose());
	EXPECT_EQ(node.GetPreviousAnimation().Get(), nullptr) << "released when the fade ends";
	EXPECT_NEAR(BlendChildX(node), 101.f, c_fBlendTolerance);
}

// A snapshot taken before anything was posed has nothing to fade from: the
// new animation shows rather than nothing for the whole fade.
TEST_F(CBlendNodeTest, AnEmptySnapshotShowsTheNewAnimation)
{
	node.BlendAnimation(oCAnimationPlay(a), 0.f);
	// No update comes between the requests, so nothing has been evaluated when the third one wants
	// a snapshot.
	node.BlendAnimation(oCAnimationPlay(b), 0.5f);
	node.BlendAnimation(oCAnimationPlay(c), 0.5f);
	ASSERT_TRUE(node.IsFadingFromFrozenPose());
	EXPECT_TRUE(Advance(node, 0.1f));
	// The full 100.1, not scaled by the fade weight of 0.1 / 0.5 = 0.2.
	EXPECT_NEAR(BlendChildX(node), 100.1f, c_fBlendTolerance);
}

TEST_F(CBlendNodeTest, ClearSendsClearedAndDropsBothAnimations)
{
	node.BlendAnimation(oCAnimationPlay(a), 0.f);
	node.Update(AnimTestStep(0.5f));
	node.BlendAnimation(oCAnimationPlay(b), 1.f);
	node.Update(AnimTestStep(0.25f));
	recorder.m_aEvents.clear();
	node.Clear();
	// One event, for the current animation; A, which was fading out, gets none.
	EXPECT_EQ(recorder.m_aEvents, (std::vector<SEvent>{{b.Get(), 2, 0.25f}}));
	EXPECT_EQ(node.GetCurrentAnimation().Get(), nullptr);
	EXPECT_EQ(node.GetPreviousAnimation().Get(), nullptr);
	EXPECT_FALSE(node.IsFading());
	EXPECT_FALSE(node.IsCurAnimationFinished(1.f));
	// Clear lets go at once, whereas a replaced animation may be held until the next update.
	EXPECT_EQ(a->GetRefCount(), 1u) << "only the test holds A";
	EXPECT_EQ(b->GetRefCount(), 1u);
	node.Clear();
	EXPECT_EQ(recorder.m_aEvents.size(), 1u) << "nothing left to clear";
}

TEST_F(CBlendNodeTest, AnAnimationNotLoadedYetIsNotAdvanced)
{
	a->SetResourceState(oIResource::ELoadState::NotLoaded);
	// Notification -1 on 2 s lies at 1.0, so the 1.5 s step below would cross it if time moved.
	// The empty event list shows that it did not.
	node.BlendAnimation(oCAnimationPlay(a, true, oSRootMotion::None, 0.f, 1.f, -1.f), 0.f);
	EXPECT_FALSE(Advance(node, 1.5f)) << "no pose yet";
	EXPECT_EQ(node.GetCurrentTime(), 0.f);
	EXPECT_TRUE(recorder.m_aEvents.empty());
	a->SetResourceState(oIResource::ELoadState::Loaded);
	EXPECT_TRUE(Advance(node, 0.5f));
	// Counted from 0: the 1.5 s spent waiting for the load is not caught up.
	EXPECT_NEAR(node.GetCurrentTime(), 0.5f, c_fBlendTolerance);
}

// References: one set per playing animation, gone on replacement (by the
// next update), fade end, Clear and destruction.
TEST_F(CBlendNodeTest, TheNodeReleasesWhatItNoLongerPlays)
{
	// The count with just the fixture holding on. It serves for B and C too, which are held the
	// same way.
	unsigned const alone = a->GetRefCount();
	{
		// A node of its own in an inner scope, so that its destruction can be checked as well.
		oCAnimBlendNode own;
		own.SetSkeleton(skeleton);
		own.BlendAnimation(oCAnimationPlay(a), 0.f);
		own.Update(AnimTestStep(0.1f));
		EXPECT_GT(a->GetRefCount(), alone);
		own.BlendAnimation(oCAnimationPlay(b), 0.5f);
		own.Update(AnimTestStep(0.25f));
		EXPECT_GT(a->GetRefCount(), alone) << "fading out";
		own.Update(AnimTestStep(0.25f));
		EXPECT_EQ(a->GetRefCount(), alone) << "the fade ended";
		own.BlendAnimation(oCAnimationPlay(c), 0.f);
		// This update is needed before the check: the evaluator keeps the replaced animation until
		// then.
		own.Update(AnimTestStep(0.1f));
		EXPECT_EQ(b->GetRefCount(), alone) << "replaced by a cut";
		EXPECT_GT(c->GetRefCount(), alone);
	}
	EXPECT_EQ(c->GetRefCount(), alone) << "destroyed";
}

namespace
{
	// Deletes the animations it owns when their last reference goes, so that
	// a read after release is a read of freed memory.
	struct CDeletingOwner : oIRefCountOwner
	{
		unsigned m_uDeleted = 0;
		void ObjectRefCountReachedZero(oCRefCountObject& counter) override
		{
			++m_uDeleted;
			// Gets from the embedded counter back to the resource and deletes it, so whatever is
			// given this owner must come from new.
			delete &static_cast<oIResource&>(oCRefCounted::FromRefCountObject(counter));
		}
	};

	// Chains to the next animation from the end event, dropping its own
	// hold on the one that ended.
	struct CChainer
	{
		oCAnimBlendNode* m_pNode = nullptr;
		oCTResourcePtr<oCAnimation> m_pFinishing;
		oCTResourcePtr<oCAnimation> m_pNext;
		std::vector<SEvent> m_aEvents;
		void OnEvent(oCAnimation const& animation, oSAnimBlendEvent::EType event, float time)
		{
			m_aEvents.push_back({&animation, int(event), time});
			// The cut requested below sends a replaced event back into this handler before
			// BlendAnimation returns. Returning here for anything but an end keeps it from
			// chaining again.
			if (event != oSAnimBlendEvent::End)
				return;
			// From here on the node's own references alone keep the ended animation alive, in the
			// middle of its update.
			m_pFinishing.Clear();
			m_pNode->BlendAnimation(oCAnimationPlay(m_pNext, false, oSRootMotion::None, 0.f, 1.f, -0.5f), 0.f);
		}
	};
}

TEST(AnimBlendNode, ChainingFromTheEndEventTakesEffect)
{
	// Declared first so that it is destroyed last, after everything that could still release the
	// animation.
	CDeletingOwner owner;
	oCAnimation* finishing = new oCAnimation;
	finishing->SetRefCountOwner(&owner);
	finishing->SetResourceState(oIResource::ELoadState::Loaded);
	finishing->SetDuration(1.f);
	AnimTestAddTrack(*finishing, "Child", {0.f, 1.f}, {AnimTestKey(0.f), AnimTestKey(1.f)});

	oCAnimBlendNode node;
	node.SetSkeleton(BlendTwoBones());
	CChainer chainer;
	chainer.m_pNode = &node;
	// Takes the first reference; from here the reference count decides how long the animation
	// lives.
	chainer.m_pFinishing = finishing;
	chainer.m_pNext = Line(2.f, 10.f);
	node.SetEventCallback(oCAnimBlendNode::oTEventCall(&chainer, &CChainer::OnEvent));
	node.BlendAnimation(oCAnimationPlay(chainer.m_pFinishing, false, oSRootMotion::None, 0.5f, 1.f, -0.25f), 0.f);
	// 0.5 + 0.75 passes the end at 1.0. The 0.25 left over is not given to the next animation,
	// which is still at 0 below.
	node.Update(AnimTestStep(0.75f)); // ends inside: the handler asks for the next animation
	ASSERT_EQ(chainer.m_aEvents.size(), 2u);
	EXPECT_EQ(chainer.m_aEvents[0], (SEvent{finishing, 0, 1.f}));
	EXPECT_EQ(chainer.m_aEvents[1], (SEvent{finishing, 1, 1.f})) << "the cut the handler asked for";
	EXPECT_EQ(node.GetCurrentAnimation(), chainer.m_pNext) << "the handler's request stands";
	EXPECT_EQ(node.GetCurrentTime(), 0.f);
	// Shows that the rest of the update did not overwrite the handler's request with the old
	// parameters.
	EXPECT_EQ(node.GetCurrentParam().m_fNotificationTime, -0.5f);
	EXPECT_EQ(owner.m_uDeleted, 0u) << "the evaluator still holds it until the next update";
	node.Update(AnimTestStep(0.5f));
	EXPECT_EQ(owner.m_uDeleted, 1u) << "released once nothing plays it";
	float x = 0.f;
	oCLocalAnimPose pose;
	node.Compute(pose);
	ASSERT_EQ(pose.m_aKeys.GetLength(), 2u);
	x = pose.m_aKeys[1].m_v3Translation.m_fX;
	EXPECT_NEAR(x, 10.5f, c_fBlendTolerance);
}

// Root motion runs from where each animation was last sampled: no jump on a
// wrap, a new request or a time set from outside.
TEST_F(CBlendNodeTest, RootMotionNeverJumps)
{
	// Walk moves the root 1 per second and run 3 per second, so a delta tells which animation was
	// sampled and over what time.
	oCTResourcePtr<oCAnimation> const walk = AnimTestAnimation(1.f);
	AnimTestAddTrack(*walk, "Root", {0.f, 1.f}, {AnimTestKey(0.f), AnimTestKey(1.f)});
	oCTResourcePtr<oCAnimation> const run = AnimTestAnimation(1.f);
	AnimTestAddTrack(*run, "Root", {0.f, 1.f}, {AnimTestKey(0.f), AnimTestKey(3.f)});
	auto motion = [this]() {
		oCLocalAnimPose pose;
		node.Compute(pose);
		return pose.m_oRootMotionDelta.m_v3Translation.m_fX;
	};
	oSRootMotion::EType const mode = oSRootMotion::TranslationXZRotationY;
	node.BlendAnimation(oCAnimationPlay(walk, true, mode, 0.2f), 0.f);
	node.Update(AnimTestStep(0.5f));
	EXPECT_NEAR(motion(), 0.5f, c_fBlendTolerance) << "from the start time";
	node.Update(AnimTestStep(0.25f));
	EXPECT_NEAR(motion(), 0.25f, c_fBlendTolerance);
	node.Update(AnimTestStep(0.5f)); // 0.95 → 1.45 wraps to 0.45
	// The wrapping step reports no motion, rather than a leap back from 0.95 to 0.45.
	EXPECT_NEAR(motion(), 0.f, c_fBlendTolerance) << "the wrapping frame";
	node.SetAnimationTime(0.9f);
	node.Update(AnimTestStep(0.05f));
	// 0.9 to 0.95. Measured from the last sample at 0.45 it would be 0.5.
	EXPECT_NEAR(motion(), 0.05f, c_fBlendTolerance) << "from the time set";
	node.BlendAnimation(oCAnimationPlay(run, true, mode, 0.f), 0.f);
	node.Update(AnimTestStep(0.1f));
	// 0.1 s of run at 3 per second.
	EXPECT_NEAR(motion(), 0.3f, c_fBlendTolerance) << "a cut: from the new start";
	node.BlendAnimation(oCAnimationPlay(walk, true, mode, 0.f), 1.f);
	node.Update(AnimTestStep(0.5f));
	// Run 0.1 → 0.6 moves 1.5, walk 0 → 0.5 moves 0.5, halfway through the fade.
	EXPECT_NEAR(motion(), 1.5f * 0.5f + 0.5f * 0.5f, c_fBlendTolerance);
}

// A fade between two animations allocates nothing once running.
TEST_F(CBlendNodeTest, SteadyFadesAllocateNothing)
{
	node.BlendAnimation(oCAnimationPlay(a), 0.f);
	node.Update(AnimTestStep(0.1f));
	// The 10 s fade outlasts the 101 steps of 1/60 s, about 1.68 s, so the whole loop runs
	// mid-fade. B's notification at 1.5 falls inside it.
	node.BlendAnimation(oCAnimationPlay(b, true, oSRootMotion::TranslationXZRotationY, 0.f, 1.f, -0.5f), 10.f);
	oCLocalAnimPose pose;
	// One round before counting, so that storage set up on first use is not charged to the loop.
	node.Update(AnimTestStep(1.f / 60.f));
	node.Compute(pose);
	uint64_t const before = oCBasicAllocator::GetTotalAlloc();
	for (int i = 0; i < 100; ++i)
	{
		node.Update(AnimTestStep(1.f / 60.f));
		node.Compute(pose);
	}
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc(), before);
	EXPECT_TRUE(node.IsFading());
	EXPECT_FALSE(recorder.m_aEvents.empty()) << "the loops wrapped and notified on the way";
}
