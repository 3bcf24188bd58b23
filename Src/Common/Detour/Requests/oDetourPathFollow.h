#pragma once
// A cursor on the path a request found: moved by a distance each frame and
// turned into a position and a heading, corners cut by a cosine-shaped
// curve that never reaches past half of either adjacent segment.
//
//     oCDetourPathFollow follow;
//     if (request.FindPath(from, to, profile, false, false)) follow.Initialize(request);
//     follow.Move(speed * dt);
//     walker.SetPosition(follow.ComputePosition(1.f));
//     walker.SetHeading(follow.ComputeTangent(1.f));
//
// The request is not owned and must outlive the follower; after a new
// FindPath the follower is initialised again. A follower on a path of fewer
// than 2 points is at its end and moves nowhere. Nothing is allocated. Main
// thread only.

#include "Math/Vectors/oVec.h"

class oCDetourRequest;

class oCDetourPathFollow
{
public:
	// The point flag of a corner where an off-mesh connection starts.
	static constexpr unsigned char c_uOffMeshSegmentFlag = 4;

	oCDetourPathFollow() { Clear(); }

	// At the path's start: segment 0, position 0.
	void Initialize(oCDetourRequest const& request);
	void MoveBackToStart();
	void Clear();

	bool HasFoundPath() const;
	// distance >= 0; clamps at the path's end.
	void Move(float distance);
	oCVec3 ComputePosition(float cornerRadius);
	// distance further on, the cursor unchanged.
	oCVec3 PredictPosition(float distance, float cornerRadius) const;
	oCVec3 ComputeTangent(float cornerRadius) const;
	// The path's first and last points; a bound request with a path.
	oCVec3 const& GetStartPosition() const;
	oCVec3 const& GetEndPosition() const;
	bool IsAtStart() const { return m_fSegPos == 0.f && m_uSegIndex == 0; }
	bool IsAtEnd() const;
	bool IsCurrentSegmentAnOffmeshLink() const;

	oCDetourRequest const* GetRequest() const { return m_pRequest; }
	float GetSegmentLength() const { return m_fSegLength; }
	float GetSegmentPosition() const { return m_fSegPos; }
	unsigned GetSegmentIndex() const { return m_uSegIndex; }

private:
	oCDetourRequest const* m_pRequest;
	float m_fSegLength;
	float m_fSegPos;
	unsigned m_uSegIndex;
};
