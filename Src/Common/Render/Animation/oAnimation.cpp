/*
 * Holds bone tracks with their duration and bounds, finds tracks by name, and joins or copies
 * whole animations. The track lookups rest on two linear index searches, one over whole names and
 * one past the namespace. LoadFromEntry clears the object and lets an importer fill it; Serialize
 * reads and writes the fields in one fixed order. Clearing goes through _Release, which drops
 * tracks and duration together.
 */
#include "Render/Animation/oAnimation.h"

#include <cmath>

#include "Kernel/Strings/oFormat.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaValueTypes.h"
#include "Render/Meshes/oSkeleton.h"
#include "Resource/oArchive.h"
#include "Resource/oResourceImporter.h"
#include "Serialization/oValueTypeSerialize.h"

oCTLibrary<oCAnimation> g_oAnimationLibrary(true);
oCTResourcePtr<oCAnimation> const oCAnimation::NullPtr;

void oCAnimation::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Animation"));
	meta.SetIcon(oIcons::Animation);
	meta.SetVersion(oCVersion(1, 1));
}

oCTResourcePtr<oCAnimation> oCAnimation::Request(oCResourceRef const& ref, oCRscRequest const& request)
{
	return g_oAnimationLibrary.Request(ref, request);
}

// --- lookups ------------------------------------------------------------------------------

unsigned oCAnimation::FindTrackIndex(oCTStr<char> const& name) const
{
	for (unsigned i = 0, n = m_aTracks.GetLength(); i < n; ++i)
		if (m_aTracks[i].GetName().Equals(name))
			return i;
	return c_uNoBone;
}

oCAnimationTrack const* oCAnimation::FindTrackByName(oCTStr<char> const& name) const
{
	unsigned const i = FindTrackIndex(name);
	// The pointer leads into m_aTracks, so don't keep it across _AddTrack, CopyFrom or a reload.
	return i == c_uNoBone ? nullptr : &m_aTracks[i];
}

oCAnimationTrack* oCAnimation::FindTrackByName(oCTStr<char> const& name)
{
	unsigned const i = FindTrackIndex(name);
	return i == c_uNoBone ? nullptr : &m_aTracks[i];
}

unsigned oCAnimation::FindTrackIndexIgnoreNameSpace(oCTStr<char> const& name) const
{
	oCTStr<char> const wanted = oStripBoneNameSpace(name);
	for (unsigned i = 0, n = m_aTracks.GetLength(); i < n; ++i)
		if (oStripBoneNameSpace(m_aTracks[i].GetName()).Equals(wanted))
			return i;
	return c_uNoBone;
}

oCAnimationTrack const* oCAnimation::FindTrackByNameIgnoreNameSpace(oCTStr<char> const& name) const
{
	unsigned const i = FindTrackIndexIgnoreNameSpace(name);
	return i == c_uNoBone ? nullptr : &m_aTracks[i];
}

oCAnimationTrack const* oCAnimation::GetRootTrack(oCSkeleton const& skeleton) const
{
	unsigned const root = skeleton.GetFirstRootBoneId();
	// One comparison covers both a skeleton without bones and the no-bone index, which is larger
	// than any valid one.
	if (root >= skeleton.GetBoneCount())
		return nullptr;
	// Compares whole names, so a root bone and a track that differ only in namespace do not match
	// here.
	return FindTrackByName(skeleton.GetBone(root).GetName());
}

bool oCAnimation::ComputeRootTrackBaseMatrix(oCSkeleton const& skeleton, oCMatrix4& matrix) const
{
	oCAnimationTrack const* track = GetRootTrack(skeleton);
	oCAnimKeyTr key;
	if (!track || !track->ComputeValueAtTime(0.f, key, true))
		return false;
	key.ToMatrix(matrix);
	return true;
}

void oCAnimation::SetSerializationFormat(oSAnimationKeyFormat::EType format)
{
	// Reaches only the tracks present now; a track added later keeps its own format.
	for (oCAnimationTrack& track : m_aTracks)
		track.SetKeyFormat(format);
}

oCAnimationTrack& oCAnimation::_AddTrack(oCTStr<char> const& name)
{
	oCAnimationTrack& track = m_aTracks.Add();
	track.SetName(name);
	return track;
}

void oCAnimation::CopyFrom(oCAnimation const& source)
{
	// Without this, clearing the tracks below would empty the source as well.
	if (&source == this)
		return;
	m_aTracks.Clear();
	m_fDuration = 0.f;
	m_aTracks.Reserve(source.m_aTracks.GetLength());
	for (oCAnimationTrack const& from : source.m_aTracks)
	{
		oCAnimationTrack& to = m_aTracks.AddCopy(from);
		to.SetKeyFormat(oSAnimationKeyFormat::Plain);
		// The duration comes from the tracks, not from the source's own value: tracks of 1 and 1.5
		// seconds give 1.5 even if the source was set to 2.
		if (to.GetDuration() > m_fDuration)
			m_fDuration = to.GetDuration();
	}
	// An empty source still clears tracks and duration above, but the old name and bounds stay.
	if (!source.m_aTracks.IsEmpty())
	{
		m_sName = source.m_sName;
		m_b3Bounds = source.m_b3Bounds;
	}
}

void oCAnimation::AppendAnimation(oCAnimation const& other)
{
	// Appending to itself would add keys to the very track being walked, and the key loop would
	// chase its own end.
	if (&other == this)
		return;
	// Taken before the duration grows. After a 2 second animation, a key at 0.5 lands at 2.5.
	float const offset = m_fDuration;
	m_fDuration += other.m_fDuration;
	// Duration and bounds grow even when none of other's tracks finds a counterpart.
	m_b3Bounds.Extend(other.m_b3Bounds.m_v3Min, other.m_b3Bounds.m_v3Max);
	for (oCAnimationTrack const& from : other.m_aTracks)
	{
		unsigned const at = FindTrackIndexIgnoreNameSpace(from.GetName());
		if (at == c_uNoBone)
			continue;
		oCAnimationTrack& to = m_aTracks[at];
		// A key at time 0 stands for the pose that already ends this animation.
		for (unsigned k = 0; k < from.GetKeyCount(); ++k)
			if (from.GetKeyTimes()[k] != 0.f)
				to.AddEndKey(from.GetKeyTimes()[k] + offset, from.GetKeys()[k], false);
	}
}

// --- resource -----------------------------------------------------------------------------

bool oCAnimation::LoadFromEntry()
{
	_Release();
	if (oCArchiveEntry const* entry = GetArchiveEntryPtr())
		m_sName = entry->GetPath();
	oCResourceImportParams params;
	params.m_oRef = oCResourceRef(GetArchiveId(), GetStreamId(), GetMetaClass());
	oIMetaClass const* meta = GetMetaClass();
	return meta && oIResourceImporter::_TryImport(params, *meta, *this);
}

void oCAnimation::EstimateMemorySize(unsigned long& ram, unsigned long& vram) const
{
	oIResource::EstimateMemorySize(ram, vram);
	for (oCAnimationTrack const& track : m_aTracks)
		ram += track.EstimateMemorySize();
}

oCTString<char> oCAnimation::DumpInfo() const
{
	oCTString<char> text;
	oStringBlindFormat(text, "{0}Tr x {1}s", m_aTracks.GetLength(), m_fDuration);
	return text;
}

void oCAnimation::_Release()
{
	// The name and bounds are left alone, so after a failed read they may hold old or partly read
	// values.
	m_aTracks.Clear();
	m_fDuration = 0.f;
}

void oCAnimation::Unload()
{
	_Release();
	oIResource::Unload();
}

bool oCAnimation::Serialize(oISerializer& s)
{
	if (!oIResource::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Saving uses the minor number set in StaticConstructor; the two have to change together.
	unsigned const minor = saving ? 1u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// The chain stops at the first failure, and its order is the stored layout. Data of minor 0
	// ends after the duration, so the bounds keep what they held before.
	bool ok = s.Serialize(m_sName, nullptr) && oSTSerialize<decltype(m_aTracks)>::Serialize(s, m_aTracks, nullptr) &&
			  s.Serialize(m_fDuration, nullptr) && ((!saving && minor < 1) || oSTSerialize<oCBox3>::Serialize(s, m_b3Bounds, nullptr));
	// Saving leaves before the cleanup below, so a failed write does not cost the animation its
	// tracks.
	if (saving)
		return ok;
	// A duration that is not a number would spread into every playback time.
	if (!ok || !std::isfinite(m_fDuration))
	{
		_Release();
		return false;
	}
	return true;
}

oREGISTER_CLASS(oCAnimation)
