#pragma once
// Tracks, animations and skeletons built by hand for the animation tests,
// a node that hands out a fixed pose, and key comparisons.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "Render/Animation/oAnimNode.h"
#include "Render/Animation/oAnimation.h"
#include "Render/Animation/oAnimationTrack.h"
#include "Render/Meshes/oSkeleton.h"
#include "Threading/oScheduler.h"

// A frame of dt seconds.
inline oSTime AnimTestStep(float dt)
{
	oSTime time;
	time.m_fDelta = dt;
	return time;
}

// A key turned by degrees about +Z and moved along x.
inline oCAnimKeyTr AnimTestKey(float x, float degreesAboutZ = 0.f)
{
	float const half = degreesAboutZ * 3.14159265f / 360.f;
	return oCAnimKeyTr(oCQuaternion(0.f, 0.f, std::sin(half), std::cos(half)), oCVec3(x, 0.f, 0.f));
}

// A track of keys at the given times, key i moved along x by xs[i].
inline oCAnimationTrack AnimTestTrack(char const* name, std::initializer_list<float> times, std::initializer_list<float> xs)
{
	oCAnimationTrack track;
	track.SetName(oCTStr<char>(name));
	auto x = xs.begin();
	for (float t : times)
		track.AddEndKey(t, AnimTestKey(*x++), false);
	return track;
}

// Same orientation: q and −q are one rotation.
inline void ExpectSameOrientation(oCQuaternion const& a, oCQuaternion const& b, float tolerance)
{
	float const sign = a.Dot(b) < 0.f ? -1.f : 1.f;
	EXPECT_NEAR(a.m_fX, sign * b.m_fX, tolerance);
	EXPECT_NEAR(a.m_fY, sign * b.m_fY, tolerance);
	EXPECT_NEAR(a.m_fZ, sign * b.m_fZ, tolerance);
	EXPECT_NEAR(a.m_fW, sign * b.m_fW, tolerance);
}

inline void ExpectKeyNear(oCAnimKeyTr const& a, oCAnimKeyTr const& b, float tolerance)
{
	ExpectSameOrientation(a.m_qRotation, b.m_qRotation, tolerance);
	EXPECT_NEAR(a.m_v3Translation.m_fX, b.m_v3Translation.m_fX, tolerance);
	EXPECT_NEAR(a.m_v3Translation.m_fY, b.m_v3Translation.m_fY, tolerance);
	EXPECT_NEAR(a.m_v3Translation.m_fZ, b.m_v3Translation.m_fZ, tolerance);
}

// A dynamic skeleton of bones (name, parent index) with identity bind poses.
inline oCTResourcePtr<oCSkeleton> AnimTestSkeleton(std::vector<std::pair<char const*, unsigned>> const& bones)
{
	oCTResourcePtr<oCSkeleton> skeleton = g_oSkeletonLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	skeleton->BeginModification();
	for (auto const& bone : bones)
		skeleton->_AddBone(oCTStr<char>(bone.first)).m_uParent = bone.second;
	skeleton->EndModification();
	return skeleton;
}

// A dynamic animation with no tracks yet.
inline oCTResourcePtr<oCAnimation> AnimTestAnimation(float duration)
{
	oCTResourcePtr<oCAnimation> animation = g_oAnimationLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	animation->SetDuration(duration);
	return animation;
}

// Appends a track whose keys are given at the times.
inline oCAnimationTrack& AnimTestAddTrack(oCAnimation& animation, char const* name, std::initializer_list<float> times,
	std::initializer_list<oCAnimKeyTr> keys)
{
	oCAnimationTrack& track = animation._AddTrack(oCTStr<char>(name));
	auto key = keys.begin();
	for (float t : times)
		track.AddEndKey(t, *key++, false);
	return track;
}

// A node whose pose is fixed; it counts its updates and computes.
class CAnimTestNode : public oIAnimNode
{
public:
	void Update(oSTime const&) override { ++m_uUpdates; }
	void Compute(oCLocalAnimPose& pose) override
	{
		++m_uComputes;
		pose.m_aKeys = m_oPose.m_aKeys;
		pose.m_uRootMotionBone = m_oPose.m_uRootMotionBone;
		pose.m_oRootMotionDelta = m_oPose.m_oRootMotionDelta;
	}
	// bones keys, each moved along x by x.
	void SetPose(unsigned bones, float x)
	{
		m_oPose.m_aKeys.SetLength(bones);
		for (oCAnimKeyTr& key : m_oPose.m_aKeys)
			key = AnimTestKey(x);
	}

	oCLocalAnimPose m_oPose;
	unsigned m_uUpdates = 0;
	unsigned m_uComputes = 0;
};
