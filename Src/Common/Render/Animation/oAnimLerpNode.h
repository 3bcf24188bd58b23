#pragma once
// Inner nodes that mix the poses of children they reference and never own:
// a two-input lerp (with per-bone weights on request), the same following a
// target ratio at a set rate, and a stack of fades in which the newest child
// fades in over the older ones.
//
//     oCAnimMultiBlendNode upper;
//     upper.BlendTo(&idle, 0.f);                // at once
//     upper.BlendTo(&wave, 0.3f);               // fades in over 0.3 s
//     upper.Update(time);                       // idle's entry goes once wave covers it
//     upper.Compute(pose);
//
// A child destroyed while a parent still holds it leaves the parent with a
// dangling pointer: take it out first (ClearReferenceTo, SetInputs). Child
// poses go to buffers the node keeps, so steady updates allocate nothing.

#include "Math/Curves/oSmoothing.h"
#include "Render/Animation/oAnimNode.h"

class oCAnimLerpNode : public oIAnimNode
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimLerpNode, oIAnimNode, 49653756)
public:
	void SetInputs(oIAnimNode* first, oIAnimNode* second)
	{
		m_pFirst = first;
		m_pSecond = second;
	}
	oIAnimNode* GetFirst() const { return m_pFirst; }
	oIAnimNode* GetSecond() const { return m_pSecond; }

	// Nothing without both children. Only the children that show are
	// updated: the first while the ratio is below 1, the second while it is
	// above 0 (both when weighted).
	void Update(oSTime const& time) override;
	// Without both children an empty pose. Unweighted, a ratio at or below 0
	// (at or above 1) is the first (second) child's pose alone; between, the
	// two lerped. Weighted, bone i blends by weights[i] × ratio (the root
	// motion by the root's weight alone); weights that do not cover the keys
	// give an empty pose. An empty child pose empties the result.
	void Compute(oCLocalAnimPose& pose) override;

	bool m_bWeighted = false;
	float m_fRatio = 0.f;            // 0: the first child only; 1: the second only
	oIAnimNode* m_pFirst = nullptr;  // not owned
	oIAnimNode* m_pSecond = nullptr; // not owned
	oCTVector<float> m_afWeights;    // one per bone when weighted

protected:
	oCLocalAnimPose m_oFirstPose;
	oCLocalAnimPose m_oSecondPose;
};

// A lerp whose ratio follows a target at 1 / lerp time per second.
class oCAnimAutoLerpNode : public oCAnimLerpNode
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimAutoLerpNode, oCAnimLerpNode, 51353945)
public:
	oCAnimAutoLerpNode() { m_oRatio.m_fSpeed = 1.f; }

	// The rate becomes 1 / seconds; a time of 0 or less reaches the target
	// at the next update.
	void SetAutoLerpTime(float seconds);
	void SetTargetRatio(float ratio) { m_oRatio.m_fTarget = ratio; }
	float GetTargetRatio() const { return m_oRatio.m_fTarget; }
	float GetCurrentRatio() const { return m_oRatio.m_fCurrent; }
	// Moves the ratio toward its target, then updates as the lerp does. The
	// lerp's ratio follows only while both children are set.
	void Update(oSTime const& time) override;

	oCSmoothFloat m_oRatio; // target, current, rate per second
};

// One fade of a multi-blend node.
class oCAnimBlendingEntry
{
public:
	float m_fRate = 1.f;           // 1 / fade duration
	float m_fWeight = 0.f;         // 0 to 1
	oIAnimNode* m_pNode = nullptr; // not owned
};

class oCAnimMultiBlendNode : public oIAnimNode
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimMultiBlendNode, oIAnimNode, 262708749)
public:
	oCAnimMultiBlendNode() = default;
	// The copy has entries of its own for the same children.
	oCAnimMultiBlendNode(oCAnimMultiBlendNode const& other);
	oCAnimMultiBlendNode& operator=(oCAnimMultiBlendNode const&) = delete;
	~oCAnimMultiBlendNode() override;

	// Fades node in over duration and returns its entry. A duration below
	// 1e-7 drops every entry and shows node at once. The newest entry only
	// changes its rate; an older one moves to the top with the share it
	// showed (its weight times what every newer entry left of it).
	oCAnimBlendingEntry& BlendTo(oIAnimNode* node, float duration);
	// Drops every entry holding node.
	void ClearReferenceTo(oIAnimNode const* node);
	// Newest to oldest: each entry gains step × rate up to 1 (the oldest is
	// always 1) and updates its child; entries under one at weight 1 go.
	void Update(oSTime const& time) override;
	// Oldest to newest, each child's pose lerped over the ones before by its
	// weight. Without entries the pose of the previous computation.
	void Compute(oCLocalAnimPose& pose) override;

	unsigned GetEntryCount() const { return m_apEntries.GetLength(); }
	oCAnimBlendingEntry const& GetEntry(unsigned i) const { return *m_apEntries[i]; }

private:
	void _Free(unsigned i);
	void _FreeAll();

	oCLocalAnimPose m_oAccumulated; // kept from frame to frame
	oCLocalAnimPose m_oScratch;
	oCTVector<oCAnimBlendingEntry*> m_apEntries; // owned, oldest first
};
