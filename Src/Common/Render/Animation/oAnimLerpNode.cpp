/*
 * Mixes the local poses of child nodes into one, either two children by a ratio or a stack of
 * timed fades. Update moves the ratio or the fade weights and passes the step on to the children
 * that still count; Compute then pulls their poses into buffers the node keeps and blends them.
 * Compute relies on the weights Update left, so Update runs first in a frame. The children are
 * only referenced, while the fade entries that point to them are owned and freed here.
 */
#include "Render/Animation/oAnimLerpNode.h"

#include <cmath>

#include "Threading/oScheduler.h"

namespace
{

	// A pose's keys, root-motion bone and delta.
	void MultiBlendCopyPose(oCLocalAnimPose& to, oCLocalAnimPose const& from)
	{
		to.CopyFrom(from);
		to.m_uRootMotionBone = from.m_uRootMotionBone;
	}
}

// --- lerp -----------------------------------------------------------------------------------

void oCAnimLerpNode::StaticConstructor(oCMetaClass&) {}

void oCAnimLerpNode::Update(oSTime const& time)
{
	if (!m_pFirst || !m_pSecond)
		return;
	// A child that does not show gets no time from here, so a clock driven only by this node
	// stands still until the ratio brings the child back.
	if (m_fRatio < 1.f || m_bWeighted)
		m_pFirst->Update(time);
	if (m_fRatio > 0.f || m_bWeighted)
		m_pSecond->Update(time);
}

void oCAnimLerpNode::Compute(oCLocalAnimPose& pose)
{
	if (!m_pFirst || !m_pSecond)
	{
		pose.m_aKeys.Truncate(0);
		return;
	}
	if (m_fRatio <= 0.f)
	{
		m_pFirst->Compute(pose);
		return;
	}
	// Weights can hold single bones back even at ratio 1 (a weight of 0.25 still gives that bone
	// 0.25 of the second pose), so only the unweighted case may skip the blend.
	if (!m_bWeighted && m_fRatio >= 1.f)
	{
		m_pSecond->Compute(pose);
		return;
	}
	m_pFirst->Compute(m_oFirstPose);
	if (m_oFirstPose.IsEmpty())
	{
		pose.m_aKeys.Truncate(0);
		return;
	}
	m_pSecond->Compute(m_oSecondPose);
	if (m_oSecondPose.IsEmpty())
	{
		pose.m_aKeys.Truncate(0);
		return;
	}
	pose.m_aKeys.SetLength(m_oFirstPose.m_aKeys.GetLength());
	pose.m_uRootMotionBone = m_oFirstPose.m_uRootMotionBone;
	if (m_bWeighted)
		pose.Lerp(m_oFirstPose, m_oSecondPose, m_fRatio, m_afWeights.GetBuffer());
	else
		pose.Lerp(m_oFirstPose, m_oSecondPose, m_fRatio);
}

// --- auto lerp ------------------------------------------------------------------------------

void oCAnimAutoLerpNode::StaticConstructor(oCMetaClass&) {}

void oCAnimAutoLerpNode::SetAutoLerpTime(float seconds)
{
	// No time (or less) means at once: a negative rate would run away from
	// the target.
	m_oRatio.m_fSpeed = seconds > 0.f ? 1.f / seconds : INFINITY;
}

void oCAnimAutoLerpNode::Update(oSTime const& time)
{
	// An infinite rate jumps: 0 × ∞ would step by NaN.
	if (std::isinf(m_oRatio.m_fSpeed))
		m_oRatio.m_fCurrent = m_oRatio.m_fTarget;
	else
		m_oRatio.UpdateCurrentValue(time.m_fDelta);
	if (m_pFirst && m_pSecond)
		m_fRatio = m_oRatio.m_fCurrent;
	// The ratio has moved by now, so the base picks the children to update by this frame's value.
	oCAnimLerpNode::Update(time);
}

// --- multi-blend ----------------------------------------------------------------------------

void oCAnimMultiBlendNode::StaticConstructor(oCMetaClass&) {}

// The entries are cloned one by one: with shared pointers both destructors would delete the same
// entries.
oCAnimMultiBlendNode::oCAnimMultiBlendNode(oCAnimMultiBlendNode const& other)
	: oIAnimNode(other), m_oAccumulated(other.m_oAccumulated), m_oScratch(other.m_oScratch)
{
	m_apEntries.Reserve(other.m_apEntries.GetLength());
	for (oCAnimBlendingEntry const* entry : other.m_apEntries)
		m_apEntries.AddCopy(new oCAnimBlendingEntry(*entry));
}

oCAnimMultiBlendNode::~oCAnimMultiBlendNode() { _FreeAll(); }

// Newer entries move down by one index, so loops that free while walking go from the end to the
// start.
void oCAnimMultiBlendNode::_Free(unsigned i)
{
	delete m_apEntries[i];
	m_apEntries.Remove(i);
}

void oCAnimMultiBlendNode::_FreeAll()
{
	for (oCAnimBlendingEntry* entry : m_apEntries)
		delete entry;
	m_apEntries.Clear();
}

oCAnimBlendingEntry& oCAnimMultiBlendNode::BlendTo(oIAnimNode* node, float duration)
{
	// The negated test also takes a NaN duration as at once. Further down, 1 / duration is reached
	// only with a duration of at least the shortest one, since dropping every entry leaves nothing
	// to match.
	bool const atOnce = !(duration >= c_fAnimShortestDuration);
	if (atOnce)
		_FreeAll();
	unsigned const n = m_apEntries.GetLength();
	if (n && m_apEntries[n - 1]->m_pNode == node)
	{
		m_apEntries[n - 1]->m_fRate = 1.f / duration;
		return *m_apEntries[n - 1];
	}
	for (unsigned i = n ? n - 1 : 0; i-- > 0;)
	{
		oCAnimBlendingEntry* entry = m_apEntries[i];
		if (entry->m_pNode != node)
			continue;
		// What showed of it: every newer entry covered its share.
		float share = entry->m_fWeight;
		// With A at 1 under B at 0.25, A showed 1 × 0.75. Moved to the top it weighs 0.75 over B,
		// which as the oldest counts in full, so the picture stays the same: 0.75 A and 0.25 B.
		for (unsigned j = i + 1; j < n; ++j)
			share *= 1.f - m_apEntries[j]->m_fWeight;
		entry->m_fWeight = share;
		entry->m_fRate = 1.f / duration;
		m_apEntries.Remove(i);
		m_apEntries.AddCopy(entry);
		return *entry;
	}
	oCAnimBlendingEntry* entry = new oCAnimBlendingEntry;
	entry->m_pNode = node;
	// A fade of 0.5 s has rate 2, so a step of 0.1 s adds 0.2 to the weight.
	entry->m_fWeight = atOnce ? 1.f : 0.f;
	entry->m_fRate = atOnce ? 1.f : 1.f / duration;
	m_apEntries.AddCopy(entry);
	return *entry;
}

void oCAnimMultiBlendNode::ClearReferenceTo(oIAnimNode const* node)
{
	for (unsigned i = m_apEntries.GetLength(); i-- > 0;)
		if (m_apEntries[i]->m_pNode == node)
			_Free(i);
}

void oCAnimMultiBlendNode::Update(oSTime const& time)
{
	// A step that is not a number would poison every weight for good.
	float const step = std::isfinite(time.m_fDelta) ? time.m_fDelta : 0.f;
	// Holds the weight of the next newer entry. Going from newest to oldest lets an entry that
	// reaches 1 in this pass free the older ones in the same pass, before their children are
	// updated.
	float covered = 0.f;
	for (unsigned i = m_apEntries.GetLength(); i-- > 0;)
	{
		if (covered >= 1.f)
		{
			// Hidden under a fully faded-in entry.
			_Free(i);
			continue;
		}
		oCAnimBlendingEntry& entry = *m_apEntries[i];
		covered = entry.m_fWeight;
		if (covered < 1.f)
		{
			covered += step * entry.m_fRate;
			if (covered > 1.f)
				covered = 1.f;
			entry.m_fWeight = covered;
		}
		// Nothing lies beneath the oldest entry to fill the rest, so it counts in full however far
		// its own fade has come.
		if (i == 0)
			entry.m_fWeight = covered = 1.f;
		if (entry.m_pNode)
			entry.m_pNode->Update(time);
	}
}

void oCAnimMultiBlendNode::Compute(oCLocalAnimPose& pose)
{
	unsigned const n = m_apEntries.GetLength();
	if (n == 1)
	{
		m_apEntries[0]->m_fWeight = 1.f;
		if (m_apEntries[0]->m_pNode)
			m_apEntries[0]->m_pNode->Compute(m_oAccumulated);
	}
	else
		for (unsigned i = 0; i < n; ++i)
		{
			oCAnimBlendingEntry const& entry = *m_apEntries[i];
			if (!entry.m_pNode)
				continue;
			entry.m_pNode->Compute(m_oScratch);
			if (m_oScratch.IsEmpty())
				continue;
			// The oldest entry weighs 1: its pose replaces what was there
			// (a copy, exact where a slerp at 1 is not quite).
			if (i == 0 || m_oAccumulated.IsEmpty())
				MultiBlendCopyPose(m_oAccumulated, m_oScratch);
			else
				m_oAccumulated.Lerp(m_oAccumulated, m_oScratch, entry.m_fWeight);
		}
	MultiBlendCopyPose(pose, m_oAccumulated);
}

oREGISTER_CLASS(oCAnimLerpNode)
oREGISTER_CLASS(oCAnimAutoLerpNode)
oREGISTER_CLASS(oCAnimMultiBlendNode)
