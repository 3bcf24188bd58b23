#pragma once
// oCAnimation: a resource of named bone tracks with a duration and bounds.
//
//     oCTResourcePtr<oCAnimation> walk = oCAnimation::Request(oCResourceRef("Animations", "Walk.animsrc"), request);
//     if (oCAnimationTrack const* spine = walk->FindTrackByNameIgnoreNameSpace(oCTStrLiteral<char>("Rig:Spine")))
//         spine->ComputeValueAtTime(t, key, true);
//
// Track names match bone names: the plain lookups compare whole names, the
// namespace-blind ones the parts after the last ':' ("Body:Spine" finds
// "Rig:Spine" and "Spine"); the first equal track wins. Cooked animations
// are read through the library; nothing changes them while they play.
//
// Stored form (unnamed): the name, the tracks, the duration, then the bounds
// (read from minor 1 on). A read that fails leaves no tracks.

#include "Kernel/Containers/oVector.h"
#include "Kernel/Strings/oString.h"
#include "Math/Geometry/oBox.h"
#include "Render/Animation/oAnimationTrack.h"
#include "Resource/oLibrary.h"
#include "Resource/oResource.h"

class oCSkeleton;

class oCAnimation : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimation, oIResource, 5533)
public:
	static oCTResourcePtr<oCAnimation> Request(oCResourceRef const& ref, oCRscRequest const& request);
	// Always null: what lookups handing back a pointer by reference give
	// when they find nothing.
	static oCTResourcePtr<oCAnimation> const NullPtr;

	oCAnimation() = default;

	// --- tracks ------------------------------------------------------------------
	unsigned GetTrackCount() const { return m_aTracks.GetLength(); }
	oCAnimationTrack const& GetTrack(unsigned i) const { return m_aTracks[i]; }
	oCAnimationTrack& GrabTrack(unsigned i) { return m_aTracks[i]; }
	oCTVector<oCAnimationTrack> const& GetTracks() const { return m_aTracks; }
	// Whole names, case kept; null or 0xFFFFFFFF when none matches.
	oCAnimationTrack const* FindTrackByName(oCTStr<char> const& name) const;
	oCAnimationTrack* FindTrackByName(oCTStr<char> const& name);
	unsigned FindTrackIndex(oCTStr<char> const& name) const;
	// Both names compared past their last ':' (a name ending in ':' strips
	// to the empty name).
	oCAnimationTrack const* FindTrackByNameIgnoreNameSpace(oCTStr<char> const& name) const;
	unsigned FindTrackIndexIgnoreNameSpace(oCTStr<char> const& name) const;
	// The track named as the skeleton's first root bone; null without bones,
	// without a root or without such a track.
	oCAnimationTrack const* GetRootTrack(oCSkeleton const& skeleton) const;
	// The root track at time 0 (looping) as a matrix; false, matrix untouched,
	// without a root track.
	bool ComputeRootTrackBaseMatrix(oCSkeleton const& skeleton, oCMatrix4& matrix) const;
	// The key format every track is written with.
	void SetSerializationFormat(oSAnimationKeyFormat::EType format);
	// Appended whatever its name (a name may repeat).
	oCAnimationTrack& _AddTrack(oCTStr<char> const& name);

	// Tracks of the same names with the source's keys (key format Plain), the
	// duration the longest of them; with at least one track, the name and
	// bounds too.
	void CopyFrom(oCAnimation const& source);
	// Plays other after this animation: other's keys past time 0 go at the
	// end of this animation's tracks of the same (namespace-blind) names,
	// offset by the former duration; tracks without a counterpart are
	// ignored. Duration and bounds grow by other's.
	void AppendAnimation(oCAnimation const& other);

	// 1 for a single transform track (a path whose keys carry positions), 0
	// for bone tracks.
	unsigned GetKind() const { return m_aTracks.GetLength() == 1 ? 1u : 0u; }
	float GetDuration() const { return m_fDuration; }
	void SetDuration(float duration) { m_fDuration = duration; }
	oCTString<char> const& GetName() const { return m_sName; }
	void SetName(oCTStr<char> const& name) { m_sName = name; }
	oCBox3 const& GetBounds() const { return m_b3Bounds; }
	void SetBounds(oCBox3 const& bounds) { m_b3Bounds = bounds; }

	// --- resource ----------------------------------------------------------------
	// The name becomes the entry's, then the importers for the class load it.
	bool LoadFromEntry() override;
	bool UsesCooking() const override { return true; }
	// The base estimate plus every track's in ram.
	void EstimateMemorySize(unsigned long& ram, unsigned long& vram) const override;
	// "{tracks}Tr x {duration}s".
	oCTString<char> DumpInfo() const override;
	void Unload() override;
	bool Serialize(oISerializer& s) override;

private:
	void _Release();

	oCTVector<oCAnimationTrack> m_aTracks;
	float m_fDuration = 0.f;
	oCTString<char> m_sName;
	oCBox3 m_b3Bounds = {oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f)};
};

extern oCTLibrary<oCAnimation> g_oAnimationLibrary;
