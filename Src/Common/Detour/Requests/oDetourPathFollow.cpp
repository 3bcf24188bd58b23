/*
 * Moves a cursor along the points of a found path and turns it into a position and a heading with
 * rounded corners. The geometry sits in const functions of the request, which keep no cursor of
 * their own: the follower hands them its segment length, position and index, and only a move
 * writes these back. The length is cached with the index, so both must change together. Without a
 * request the follower answers with the origin and the X axis.
 */
#include "Detour/Requests/oDetourPathFollow.h"

#include <algorithm>
#include <cmath>

#include "Detour/Requests/oDetourRequest.h"

namespace
{
	constexpr float c_fTiny = 1e-7f;
	constexpr float c_fQuarterPi = 0.785398163f;

	// The corner offset at s of a corner smoothed over d.
	float oCompensationCoeff(float s, float d) { return (1.f - std::cos((1.f - s / d) * c_fQuarterPi)) * d; }
} // namespace

// --- request cursor operations ------------------------------------------------------

void oCDetourRequest::ComputeMove(float distance, float& segLength, float& segPos, unsigned& segIndex) const
{
	if (m_uPointCount < 2)
		return;
	unsigned const last = m_uPointCount - 2;
	if (segIndex > last)
	{
		// A path re-planned shorter: the cursor stands at its end.
		segIndex = last;
		segLength = std::max(ComputeFoundPathSegmentLength(last), c_fTiny);
		segPos = segLength;
		return;
	}
	float length = segLength;
	float remaining = length - segPos;
	while (distance > remaining)
	{
		if (segIndex == last)
		{
			// Both take the same value because IsAtEnd compares them for exact equality.
			segLength = length;
			segPos = length;
			return;
		}
		distance -= remaining;
		++segIndex;
		length = ComputeFoundPathSegmentLength(segIndex);
		remaining = length;
		// A segment without length ends the step. The unspent distance is left in segPos, beyond
		// segLength, so the next call finds a negative remainder and spends it then.
		if (length == 0.f)
			break;
	}
	segLength = std::max(length, c_fTiny);
	segPos = length - (remaining - distance);
}

oCVec3 oCDetourRequest::CalcultateComputePosition(float r, float& segLength, float& segPos, unsigned& segIndex) const
{
	if (m_uPointCount == 0)
		return oCVec3(0.f);
	if (m_uPointCount < 2)
		return m_av3Points[0];
	unsigned const c = std::min(segIndex, m_uPointCount - 2);
	float const length = segLength, s = segIndex > c ? length : segPos;
	// Two equal points: their point, not a jump to the origin.
	if (length < c_fTiny)
		return m_av3Points[c];
	oCVec3 p = m_av3Points[c] + (m_av3Points[c + 1] - m_av3Points[c]) * (s / length);
	if (r <= c_fTiny)
		return p;
	oCVec3 const d = ComputeFoundPathSegmentDir(c, oCVec3::UnitX);
	// Half the segment at most, so the curves of its two corners cannot overlap.
	float const rc = std::min(r, length * 0.5f);
	if (c > 0)
	{
		// Bounded by both segments of the corner, as R is below, so both sides get the same radius
		// and the position does not jump when the index steps on. With a radius of 1 and a right
		// angle between long segments, the curve passes about 0.41 inside the corner.
		float D = std::min(rc, ComputeFoundPathSegmentLength(c - 1) * 0.5f);
		if (s < D)
		{
			oCVec3 const e = ComputeFoundPathSegmentDir(c - 1, oCVec3::UnitX);
			if (D == 0.f)
				D = 0.01f;
			p += (d - e) * oCompensationCoeff(s, D);
		}
	}
	if (c < m_uPointCount - 2)
	{
		float R = std::min(rc, ComputeFoundPathSegmentLength(c + 1) * 0.5f);
		float const t = length - s;
		if (R > t)
		{
			oCVec3 const n = ComputeFoundPathSegmentDir(c + 1, oCVec3::UnitX);
			if (R == 0.f)
				R = 0.01f;
			p += (n - d) * oCompensationCoeff(t, R);
		}
	}
	return p;
}

oCVec3 oCDetourRequest::PredictPosition(float distance, float cornerRadius, float segLength, float segPos, unsigned segIndex) const
{
	// The cursor values are by-value parameters here, so the move changes copies only.
	ComputeMove(distance, segLength, segPos, segIndex);
	return CalcultateComputePosition(cornerRadius, segLength, segPos, segIndex);
}

oCVec3 oCDetourRequest::ComputeTangent(float r, float segLength, float segPos, unsigned segIndex) const
{
	if (m_uPointCount < 2)
		return oCVec3::UnitX;
	unsigned const c = std::min(segIndex, m_uPointCount - 2);
	oCVec3 const d = ComputeFoundPathSegmentDir(c, oCVec3::UnitX);
	if (r <= c_fTiny)
		return d;
	float const length = segLength, s = segIndex > c ? length : segPos;
	float const rc = std::min(r, length * 0.5f);
	oCVec3 other;
	float w = 0.f;
	// The radius is at most half the segment, so the cursor is never within reach of both corners
	// at once.
	if (c > 0 && rc > s)
	{
		other = ComputeFoundPathSegmentDir(c - 1, oCVec3::UnitX);
		// The neighbour's share is 0.5 at the corner and 0 at the radius; at half the radius it is
		// 0.25. Equal shares at the corner make the heading agree from both sides.
		w = 0.5f - (s / rc) * 0.5f;
	}
	else if (c < m_uPointCount - 2 && rc > length - s)
	{
		other = ComputeFoundPathSegmentDir(c + 1, oCVec3::UnitX);
		w = 0.5f - ((length - s) / rc) * 0.5f;
	}
	else
		return d;
	oCVec3 const v = other * w + d * (1.f - w);
	float const sq = v.GetSquareNorm();
	// At a full turn back the two directions cancel out at the corner, and there is nothing to
	// normalise.
	return sq > 3e-6f ? v * (1.f / std::sqrt(sq)) : oCVec3::UnitX;
}

// --- follower -----------------------------------------------------------------------

void oCDetourPathFollow::Initialize(oCDetourRequest const& request)
{
	m_pRequest = &request;
	MoveBackToStart();
}

void oCDetourPathFollow::MoveBackToStart()
{
	m_uSegIndex = 0;
	m_fSegPos = 0.f;
	m_fSegLength = m_pRequest && m_pRequest->GetPointCount() >= 2 ? m_pRequest->ComputeFoundPathSegmentLength(0) : 0.f;
}

void oCDetourPathFollow::Clear()
{
	m_pRequest = nullptr;
	// The index and the negative values cannot pass for a path's start, so IsAtStart is false on a
	// cleared follower.
	m_fSegLength = -1.f;
	m_fSegPos = -1.f;
	m_uSegIndex = 0xFFFFFFFFu;
}

bool oCDetourPathFollow::HasFoundPath() const { return m_pRequest && m_pRequest->GetPointCount() != 0; }

void oCDetourPathFollow::Move(float distance)
{
	if (m_pRequest)
		m_pRequest->ComputeMove(distance, m_fSegLength, m_fSegPos, m_uSegIndex);
}

oCVec3 oCDetourPathFollow::ComputePosition(float cornerRadius)
{
	return m_pRequest ? m_pRequest->CalcultateComputePosition(cornerRadius, m_fSegLength, m_fSegPos, m_uSegIndex) : oCVec3(0.f);
}

oCVec3 oCDetourPathFollow::PredictPosition(float distance, float cornerRadius) const
{
	return m_pRequest ? m_pRequest->PredictPosition(distance, cornerRadius, m_fSegLength, m_fSegPos, m_uSegIndex) : oCVec3(0.f);
}

oCVec3 oCDetourPathFollow::ComputeTangent(float cornerRadius) const
{
	return m_pRequest ? m_pRequest->ComputeTangent(cornerRadius, m_fSegLength, m_fSegPos, m_uSegIndex) : oCVec3::UnitX;
}

oCVec3 const& oCDetourPathFollow::GetStartPosition() const { return m_pRequest->GetPoint(0); }

oCVec3 const& oCDetourPathFollow::GetEndPosition() const { return m_pRequest->GetPoint(m_pRequest->GetPointCount() - 1); }

bool oCDetourPathFollow::IsAtEnd() const
{
	if (!m_pRequest)
		return false;
	unsigned const count = m_pRequest->GetPointCount();
	if (count < 2)
		return true;
	// Segments number one less than points: with 4 points the last is segment 2.
	return m_uSegIndex > count - 2 || (m_fSegPos == m_fSegLength && m_uSegIndex == count - 2);
}

bool oCDetourPathFollow::IsCurrentSegmentAnOffmeshLink() const
{
	// The flags are compared whole, not masked: a further bit beside the off-mesh one makes this
	// false.
	return m_pRequest && m_uSegIndex < m_pRequest->GetPointCount() && m_pRequest->GetSegmentFlags(m_uSegIndex) == c_uOffMeshSegmentFlag;
}
