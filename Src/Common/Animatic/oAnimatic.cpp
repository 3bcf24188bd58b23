/*
 * Pairs an animation reference with a cinematic and playback settings, and gathers such pairs into
 * groups from which one is drawn at random by weight. A group owns its alternates and keeps
 * default and current weights in two vectors that run parallel to them, so the three are changed
 * together. Loading goes from group to alternate to animation, and the loaded flag kept at each
 * level decides whether later additions and replacements are loaded at once. A separate weight set
 * attaches to a group and overwrites its current weights when applied; the two hold pointers to
 * each other, which either side clears when the link ends. The readers branch on the stored minor
 * version to accept older data.
 */
#include "Animatic/oAnimatic.h"

#include <cmath>

#include "Kernel/Numbers/oRandom.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Numbers/oUnit.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oRegisterMember.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oEventTrack.h"

// Does nothing by itself. A reference to it from another unit makes a linker take this object out
// of a static library, and with it the class registrations below.
int _oForceLoadAnimatic() { return 0; }

namespace
{
	constexpr char const* c_szAnimaticIcon = "Editor/Icon/icon_animatic.png";
	// Weight sums this small count as zero, so the code draws evenly or gives equal shares instead
	// of dividing by almost nothing.
	constexpr float c_fNoWeight = 1e-7f;

	// Fills the reference through the loader that works by meta class. The loader hands back the
	// base oIResource type; the cast down relies on the meta class passed in being oCAnimation's.
	// Without a registered meta class the reference is left as it was.
	void oLoadAnimation(oCTResourceRef<oCAnimation>& ref, oCRscRequest const& request)
	{
		oIMetaClass const* meta = oCTRegisterClass<oCAnimation>::MetaClass();
		if (!meta)
			return;
		oCTResourcePtr<oIResource> loaded;
		_oLoadResourceByType(ref, *meta, loaded, &request);
		ref.m_pResource = static_cast<oCAnimation*>(loaded.Get());
	}
} // namespace

// --- animatic -------------------------------------------------------------------------------

void oCAnimatic::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Animatic");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(c_szAnimaticIcon);
	oIMetaAttribute* speed = oREGISTER_ATTRIBUTE(meta, oCAnimatic, m_fPlaySpeed, 139015912);
	speed->SetUnit(oCUnit::Ratio);
	speed->AddConstraint(*oNew<oCTMinMetaConstraint<float>>(0.01f));
	oREGISTER_ATTRIBUTE(meta, oCAnimatic, m_bRevertAnimation, 196172020);
	oREGISTER_ATTRIBUTE(meta, oCAnimatic, m_oCinematic, 115132292);
}
oREGISTER_CLASS(oCAnimatic)

oCAnimatic::oCAnimatic(oCAnimatic const& other)
	: oISerializable(other), m_rAnimation(other.m_rAnimation), m_fPlaySpeed(other.m_fPlaySpeed), m_bRevertAnimation(other.m_bRevertAnimation)
{
	// The member copy above may have brought a held resource along. The request flag is not copied
	// either, so the new object starts out unrequested.
	m_rAnimation.Unload(); // a copy holds nothing until it is loaded
	m_oCinematic.CopyFrom(other.m_oCinematic);
}

oCAnimatic::~oCAnimatic() { Unload(); }

// The order of fields is the stored format: reference, events (minor 4 and below), cinematic (from
// 1), play speed (from 3), revert flag (from 4). Data of minor 2, for example, gives the
// reference, the events and the cinematic, and leaves speed and revert flag at the values they
// had. Saving writes the current layout, without events.
bool oCAnimatic::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oSTSerialize<oCTResourceRef<oCAnimation>>::Serialize(s, m_rAnimation, nullptr))
		return false;
	if (!saving && minor <= 4)
	{
		// The animation events of old files: read and dropped.
		oCEventTrack events;
		if (!s.Serialize(static_cast<oISerializable&>(events), nullptr))
			return false;
	}
	if ((saving || minor >= 1) && !s.Serialize(static_cast<oISerializable&>(m_oCinematic), nullptr))
		return false;
	if ((saving || minor >= 3) && !s.Serialize(m_fPlaySpeed, nullptr))
		return false;
	// A NaN or infinite speed fails the read, but the member is first put back to 1 so that the
	// object does not keep the bad value.
	if (!saving && !std::isfinite(m_fPlaySpeed))
	{
		oReportError("Animatic", "'%s': an animatic's play speed is not a number", s.GetDebugDataSourceName().GetPtr());
		m_fPlaySpeed = 1.f;
		return false;
	}
	// Data below minor 4 ends before this flag, so the read succeeds without touching it.
	return (!saving && minor < 4) || s.Serialize(m_bRevertAnimation, nullptr);
}

bool oCAnimatic::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// Data stored under this other class name is read as an oCAnimatic.
	if (info.HandleClassNameChange("oCAnimRefWithEvents", oCAnimatic::ClassName()))
		return true;
	return oISerializable::OnLoadingChangedClassHierarchy(info);
}

void oCAnimatic::BuildShortName(oCTString<char>& out) const { out += m_rAnimation.GetFileName(); }
void oCAnimatic::ContextStackAppend(oCTString<char>& out) const { out += m_rAnimation.GetFileName(); }

void oCAnimatic::CopyFromAnimatic(oCAnimatic const& other)
{
	// A self-copy would unload the very reference it is about to read.
	if (this == &other)
		return;
	// Flag and request are taken before Unload clears the flag. An animatic that was requested is
	// requested again with the same request after the copy, and one that was not stays so.
	bool const loaded = m_bAnimRequested;
	oCRscRequest const request = m_oLoadRequest;
	if (loaded)
		Unload();
	m_rAnimation = other.m_rAnimation;
	m_oCinematic.CopyFrom(other.m_oCinematic);
	m_fPlaySpeed = other.m_fPlaySpeed;
	m_bRevertAnimation = other.m_bRevertAnimation;
	if (loaded)
		LoadIfNotNull(request);
}

// The cinematic's data is loaded even when there is no animation, in which case the result is
// false and the request is not recorded. True means that an animation was requested, not that it
// arrived: IsAnimLoaded tells that.
bool oCAnimatic::LoadIfNotNull(oCRscRequest const& request)
{
	m_oCinematic.LoadBlocsData();
	if (m_rAnimation.IsEmpty())
		return false;
	m_oLoadRequest = request;
	m_bAnimRequested = true;
	// A reference that already holds its animation (built by code) keeps it.
	if (!m_rAnimation.m_pResource)
		oLoadAnimation(m_rAnimation, request);
	return true;
}

// Leaves m_oLoadRequest alone; only the flag says whether a request is in force.
void oCAnimatic::Unload()
{
	m_rAnimation.Unload();
	m_bAnimRequested = false;
	m_oCinematic.UnloadBlocsData();
}

void oCAnimatic::SetAnim(oCResourceRef const& ref)
{
	// With nothing requested or held there is nothing to release, so the new reference is just
	// stored and waits for LoadIfNotNull. Otherwise the old animation is let go before the
	// reference is replaced, and the new one is loaded with the last request.
	if (!m_bAnimRequested && !m_rAnimation.m_pResource)
	{
		m_rAnimation = ref;
		return;
	}
	oCRscRequest const request = m_oLoadRequest;
	Unload();
	m_rAnimation = ref;
	LoadIfNotNull(request);
}

// The animation's own length, with m_fPlaySpeed not taken into account; 0 while no animation is
// held.
float oCAnimatic::GetAnimDuration() const
{
	oCAnimation const* animation = m_rAnimation.Get();
	return animation ? animation->GetDuration() : 0.f;
}

// Holding the resource is not enough: its load state must also have reached Loaded.
bool oCAnimatic::IsAnimLoaded() const
{
	oCAnimation const* animation = m_rAnimation.Get();
	return animation && animation->GetResourceState() == oIResource::ELoadState::Loaded;
}

// --- alternate ------------------------------------------------------------------------------

void oCAlternateAnimatic::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Animatic");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(c_szAnimaticIcon);
	// Registered as a property with accessors because the weight edited here lives in the group's
	// vector, at this alternate's index, and not in the alternate.
	oIMetaProperty* probability =
		oREGISTER_PROPERTY(meta, oCAlternateAnimatic, _Ui_GetDefaultProbability, _Ui_SetDefaultProbability, 115132293);
	probability->SetLabel(oCTStrLiteral<char>("Probability"));
	probability->AddConstraint(*oNew<oCTMinMetaConstraint<float>>(0.f));
}
oREGISTER_CLASS(oCAlternateAnimatic)

bool oCAlternateAnimatic::Serialize(oISerializer& s)
{
	if (!oCAnimatic::Serialize(s) || !s.Serialize(m_fStoredProbability, nullptr))
		return false;
	if (!s.IsSaving())
		m_fCurrentProbability = m_fStoredProbability;
	return true;
}

void oCAlternateAnimatic::BuildShortName(oCTString<char>& out) const
{
	if (m_pGroup)
		out += m_pGroup->m_sName;
	out += "(";
	out += m_rAnimation.GetFileName();
	out += ")";
}

void oCAlternateAnimatic::ContextStackAppend(oCTString<char>& out) const
{
	if (m_pGroup)
	{
		out += m_pGroup->m_sName;
		out += ":";
	}
	out += m_rAnimation.GetFileName();
}

// The group pointer is not copied: the target stays in the group it belongs to, and its weights in
// that group's vectors are unchanged.
void oCAlternateAnimatic::CopyFromAltAnimatic(oCAlternateAnimatic const& other)
{
	CopyFromAnimatic(other);
	m_fStoredProbability = other.m_fStoredProbability;
}

// Reads 1, the weight AddAlternate gives, when there is no group or the index has no weight.
float oCAlternateAnimatic::_Ui_GetDefaultProbability() const
{
	if (!m_pGroup)
		return 1.f;
	unsigned const i = m_pGroup->GetAlternateIndex(this);
	return i < m_pGroup->GetDefaultProbabilities().GetLength() ? m_pGroup->GetDefaultProbabilities()[i] : 1.f;
}

void oCAlternateAnimatic::_Ui_SetDefaultProbability(float value)
{
	if (m_pGroup)
		m_pGroup->SetDefaultProbability(m_pGroup->GetAlternateIndex(this), value);
}

// --- group ----------------------------------------------------------------------------------

void oCAnimaticsGroup::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Animatic group");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(c_szAnimaticIcon);
	oREGISTER_ATTRIBUTE(meta, oCAnimaticsGroup, m_fBlendInDuration, 119871910)
	->SetUnit(oCUnit::S);
	oREGISTER_ATTRIBUTE(meta, oCAnimaticsGroup, m_vpAlternates, 119871911);
}
oREGISTER_CLASS(oCAnimaticsGroup)

oCAnimaticsGroup::oCAnimaticsGroup(oCAnimaticsGroup const& other) : oISerializable(other)
{
	CopyAnimaticsGroup(other, oCRscRequest(oCRscRequest::Default));
}

oCAnimaticsGroup& oCAnimaticsGroup::operator=(oCAnimaticsGroup const& other)
{
	if (this != &other)
		CopyAnimaticsGroup(other, oCRscRequest(oCRscRequest::Default));
	return *this;
}

// The loop calls _ForgetGroup and not Detach, because Detach calls back into _Detach, which would
// remove entries from m_vpAttached while it is being walked.
oCAnimaticsGroup::~oCAnimaticsGroup()
{
	ClearAlternates();
	// Weight sets attached here must not reach back into a destroyed group.
	for (oCAnimaticsGroupProbabilities* probabilities : m_vpAttached)
		probabilities->_ForgetGroup();
	m_vpAttached.Clear();
}

// Empties the alternates and both weight vectors together, which keeps them parallel. m_bLoaded is
// kept, so alternates added afterwards to a loaded group are still loaded.
void oCAnimaticsGroup::ClearAlternates()
{
	for (oCAlternateAnimatic* alternate : m_vpAlternates)
		if (alternate)
		{
			if (m_bLoaded)
				alternate->Unload();
			oISerializable::DestroyObject(alternate);
		}
	m_vpAlternates.Clear();
	m_vfDefaultProbabilities.Clear();
	m_vfCurrentProbabilities.Clear();
}

bool oCAnimaticsGroup::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	// Reading replaces the content, so the owned alternates are destroyed before the vector is
	// filled again.
	if (!saving)
		ClearAlternates();
	if (!oISerializable::Serialize(s))
		return false;
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_sName, nullptr) || !oSerializeOwnedPtrVector(s, m_vpAlternates, nullptr) || !s.Serialize(m_fBlendInDuration, nullptr))
		return false;
	if ((saving || minor >= 1) && !oSTSerialize<oCTVector<float>>::Serialize(s, m_vfDefaultProbabilities, nullptr))
		return false;
	if (saving)
	{
		// Only the walk of an aborted read, which takes back the alternates
		// it made, leaves gaps: they go with their weights.
		bool gaps = false;
		// Walks down from the end so that a removal does not shift entries still to be visited.
		// Alternates [A, null, C] with weights [1, 2, 3] become [A, C] with [1, 3].
		for (unsigned i = m_vpAlternates.GetLength(); i > 0; --i)
			if (!m_vpAlternates[i - 1])
			{
				gaps = true;
				m_vpAlternates.Remove(i - 1);
				if (i - 1 < m_vfDefaultProbabilities.GetLength())
					m_vfDefaultProbabilities.Remove(i - 1);
			}
		if (!gaps && m_vfDefaultProbabilities.GetLength() == m_vpAlternates.GetLength())
			return true;
		// Evens out the lengths: surplus weights are cut from the end, and alternates without one
		// get 1.
		while (m_vfDefaultProbabilities.GetLength() > m_vpAlternates.GetLength())
			m_vfDefaultProbabilities.RemoveLast();
		while (m_vfDefaultProbabilities.GetLength() < m_vpAlternates.GetLength())
			m_vfDefaultProbabilities.AddCopy(1.f);
		ResetProbabilitiesToDefault();
		return true;
	}
	// A refused element leaves no gap in the alternates.
	for (unsigned i = m_vpAlternates.GetLength(); i > 0; --i)
		if (!m_vpAlternates[i - 1])
			m_vpAlternates.Remove(i - 1);
	for (oCAlternateAnimatic* alternate : m_vpAlternates)
		alternate->_SetGroup(this);
	// Minor 0 has no weight vector; each alternate carried its own weight, so the vector is built
	// from those, in the order of the alternates.
	if (minor == 0)
	{
		m_vfDefaultProbabilities.Clear();
		for (oCAlternateAnimatic const* alternate : m_vpAlternates)
			m_vfDefaultProbabilities.AddCopy(alternate->m_fStoredProbability);
	}
	else if (m_vfDefaultProbabilities.GetLength() != m_vpAlternates.GetLength())
	{
		// Weights belong to alternates by position only. If one of three alternates was refused,
		// two remain for three weights and the pairing can no longer be trusted, so the read
		// fails.
		oReportError("Animatic", "'%s': animatic group '%s' stores %u weights for %u alternates", s.GetDebugDataSourceName().GetPtr(),
			m_sName.GetPtr(), m_vfDefaultProbabilities.GetLength(), m_vpAlternates.GetLength());
		return false; // the reader takes back the alternates it made
	}
	ResetProbabilitiesToDefault();
	return true;
}

// The alternate is returned with an empty animation reference. In a loaded group this load
// therefore covers only its cinematic, and a later SetAnim just stores the reference.
oCAlternateAnimatic* oCAnimaticsGroup::AddAlternate()
{
	oCAlternateAnimatic* alternate = oNew<oCAlternateAnimatic>();
	alternate->_SetGroup(this);
	m_vpAlternates.AddCopy(alternate);
	m_vfDefaultProbabilities.AddCopy(1.f);
	m_vfCurrentProbabilities.AddCopy(1.f);
	if (m_bLoaded)
		alternate->LoadIfNotNull(oCRscRequest(oCRscRequest::Default));
	return alternate;
}

oCAlternateAnimatic* oCAnimaticsGroup::CloneAlternate(unsigned index)
{
	if (index >= m_vpAlternates.GetLength())
		return nullptr;
	oCAlternateAnimatic* alternate = oNew<oCAlternateAnimatic>();
	alternate->CopyFromAltAnimatic(*m_vpAlternates[index]);
	alternate->_SetGroup(this);
	// Copied to locals first, because inserting into a vector may move its storage and a reference
	// into it would then dangle.
	float const defaultWeight = m_vfDefaultProbabilities[index], currentWeight = m_vfCurrentProbabilities[index];
	// The clone goes right after its source: cloning index 0 of [A, B] gives [A, A', B], and B
	// moves to index 2 in all three vectors.
	m_vpAlternates.InsertCopy(index + 1, alternate);
	m_vfDefaultProbabilities.InsertCopy(index + 1, defaultWeight);
	m_vfCurrentProbabilities.InsertCopy(index + 1, currentWeight);
	if (m_bLoaded)
		alternate->LoadIfNotNull(oCRscRequest(oCRscRequest::Default));
	return alternate;
}

// Destroys the alternate, so pointers to it held elsewhere dangle afterwards, and the indices
// above it drop by one.
bool oCAnimaticsGroup::RemoveAlternate(unsigned index)
{
	if (index >= m_vpAlternates.GetLength())
		return false;
	oCAlternateAnimatic* alternate = m_vpAlternates[index];
	if (m_bLoaded)
		alternate->Unload();
	oISerializable::DestroyObject(alternate);
	m_vpAlternates.Remove(index);
	m_vfDefaultProbabilities.Remove(index);
	m_vfCurrentProbabilities.Remove(index);
	return true;
}

oCAlternateAnimatic* oCAnimaticsGroup::GetAlternate(unsigned index) const
{
	return index < m_vpAlternates.GetLength() ? m_vpAlternates[index] : nullptr;
}

unsigned oCAnimaticsGroup::GetAlternateIndex(oCAlternateAnimatic const* alternate) const
{
	for (unsigned i = 0; i < m_vpAlternates.GetLength(); ++i)
		if (m_vpAlternates[i] == alternate)
			return i;
	return c_uNoAnimaticsIndex;
}

// Compares addresses, not content: it finds the alternate that this very cinematic object is a
// member of, and a copy of the cinematic finds nothing.
oCAlternateAnimatic* oCAnimaticsGroup::FindAnimaticFromCinematic(oCCinematic const* cinematic) const
{
	for (oCAlternateAnimatic* alternate : m_vpAlternates)
		if (&alternate->GetCinematic() == cinematic)
			return alternate;
	return nullptr;
}

oCAlternateAnimatic* oCAnimaticsGroup::FindAnimaticFromAnimation(oCAnimation const* animation) const
{
	// Alternates without a loaded animation give null here, so a null argument would otherwise
	// match the first of them.
	if (!animation)
		return nullptr;
	for (oCAlternateAnimatic* alternate : m_vpAlternates)
		if (alternate->m_rAnimation.Get() == animation)
			return alternate;
	return nullptr;
}

// Compares the references themselves, so it also works on a group that is not loaded. The first
// match wins if several alternates share an animation.
oCAlternateAnimatic* oCAnimaticsGroup::FindAnimaticFromAnimation(oCResourceRef const& ref) const
{
	for (oCAlternateAnimatic* alternate : m_vpAlternates)
		if (alternate->m_rAnimation == ref)
			return alternate;
	return nullptr;
}

void oCAnimaticsGroup::SetDefaultProbability(unsigned index, float value)
{
	if (index < m_vfDefaultProbabilities.GetLength())
		m_vfDefaultProbabilities[index] = value;
}

void oCAnimaticsGroup::SetCurrentProbability(unsigned index, float value)
{
	if (index < m_vfCurrentProbabilities.GetLength())
		m_vfCurrentProbabilities[index] = value;
}

// Lengths need not match: surplus values are ignored, and alternates past the end of a short list
// keep their current weight.
void oCAnimaticsGroup::SetCurrentProbabilities(oCTBuffer<float const> const& values)
{
	for (unsigned i = 0; i < values.GetLength() && i < m_vfCurrentProbabilities.GetLength(); ++i)
		m_vfCurrentProbabilities[i] = values[i];
}

unsigned oCAnimaticsGroup::GetRandomAlternateIndex() const
{
	unsigned const n = m_vpAlternates.GetLength();
	if (n == 0)
	{
		oReportError("Animatic", "animatic group '%s' has no alternate to play", m_sName.GetPtr());
		return c_uNoAnimaticsIndex;
	}
	// A lone alternate is returned whatever its weight, even 0.
	if (n == 1)
		return 0;
	float sum = 0.f;
	for (unsigned i = 0; i < n; ++i)
		sum += m_vfCurrentProbabilities[i];
	unsigned const r = unsigned(oRand());
	// Written as a negated comparison so that a NaN sum also lands here. Without usable weights
	// the choice is even among the alternates.
	if (!(sum > c_fNoWeight))
		return r % n;
	// The draw is a point between 0 and 0.999 of the sum, and the loop takes off one weight after
	// another until the point is used up. With weights 1, 0, 3 and r mod 1000 = 600, x starts at
	// 2.4, is 1.4 after the first weight and still 1.4 after the second, so the last index, 2, is
	// returned.
	float x = sum * (float(r % 1000u) * 0.001f);
	for (unsigned i = 0; i + 1 < n; ++i)
	{
		// A weight of 0 is never chosen, even by a draw of r mod 1000 = 0.
		x -= m_vfCurrentProbabilities[i];
		if (x <= 0.f && m_vfCurrentProbabilities[i] > 0.f)
			return i;
	}
	return n - 1;
}

// Null for an empty group, after the error report.
oCAlternateAnimatic* oCAnimaticsGroup::GetRandomAlternate() const { return GetAlternate(GetRandomAlternateIndex()); }

void oCAnimaticsGroup::Load(oCRscRequest const& request)
{
	// The flag stays set until Unload, so alternates added or cloned later are loaded on arrival.
	m_bLoaded = true;
	for (oCAlternateAnimatic* alternate : m_vpAlternates)
		alternate->LoadIfNotNull(request);
}

void oCAnimaticsGroup::Unload()
{
	m_bLoaded = false;
	for (oCAlternateAnimatic* alternate : m_vpAlternates)
		alternate->Unload();
}

void oCAnimaticsGroup::SetAllCinematicsContext(oIGameScene* scene, oCGameLevel* level)
{
	for (oCAlternateAnimatic* alternate : m_vpAlternates)
	{
		oCCinematicContext& context = alternate->GrabCinematic().GrabContext();
		context.m_pScene = scene;
		context.m_pLevel = level;
	}
}

// The contexts keep the address of the caller's array, not a copy, so the array must outlive their
// use of it.
void oCAnimaticsGroup::SetAllCinematicsContext(oCTBuffer<oCCinematic* const> const& list)
{
	for (oCAlternateAnimatic* alternate : m_vpAlternates)
	{
		oCCinematicContext& context = alternate->GrabCinematic().GrabContext();
		context.m_ppCinematics = list.GetData();
		context.m_uCinematicCount = list.GetLength();
	}
}

// A callback result of 1 stops the walk and is passed on; other results let it continue. A group
// without alternates returns 0.
unsigned oCAnimaticsGroup::IterateCinematics(oCTCall1<oCCinematic&, unsigned> const& call)
{
	for (oCAlternateAnimatic* alternate : m_vpAlternates)
		if (call.Call(alternate->GrabCinematic()) == 1)
			return 1;
	return 0;
}

void oCAnimaticsGroup::_CopyAlternates(oCAnimaticsGroup const& other, oCRscRequest const& request)
{
	// Runs while m_bLoaded still has its old value, so that the outgoing alternates of a loaded
	// group are unloaded before they are destroyed.
	ClearAlternates();
	bool const loaded = m_bLoaded;
	m_bLoaded = false; // each copy is loaded once, with the request, below
	for (oCAlternateAnimatic const* source : other.m_vpAlternates)
		AddAlternate()->CopyFromAltAnimatic(*source);
	m_bLoaded = loaded;
	if (loaded)
		for (oCAlternateAnimatic* alternate : m_vpAlternates)
			alternate->LoadIfNotNull(request);
}

void oCAnimaticsGroup::CopyAnimaticsGroup(oCAnimaticsGroup const& other, oCRscRequest const& request)
{
	// Copying clears this group's alternates first, which in a self-copy would destroy the source.
	if (this == &other)
		return;
	_CopyAlternates(other, request);
	m_sName = other.m_sName;
	m_fBlendInDuration = other.m_fBlendInDuration;
}

void oCAnimaticsGroup::_Attach(oCAnimaticsGroupProbabilities& probabilities) { m_vpAttached.AddCopyIfNotFound(&probabilities); }
void oCAnimaticsGroup::_Detach(oCAnimaticsGroupProbabilities& probabilities) { m_vpAttached.FindAndRemove(&probabilities); }

// --- external group -------------------------------------------------------------------------

void oCExternalAnimaticsGroup::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("External Animatic group");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(c_szAnimaticIcon);
}
oREGISTER_CLASS(oCExternalAnimaticsGroup)

bool oCExternalAnimaticsGroup::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// A plain group of 1.0 or 1.1 stored where an external one is read.
	if (info.m_sLoadedName == oCAnimaticsGroup::ClassName() && info.m_sCurrentName == ClassName() && info.m_oVersion.m_uMajor == 1 &&
		info.m_oVersion.m_uMinor <= 1)
		return info.HandleNewIntermediateClass(oCAnimaticsGroup::ClassName(), ClassName(), false, 1, 0);
	return oCAnimaticsGroup::OnLoadingChangedClassHierarchy(info);
}

// --- weight sets ----------------------------------------------------------------------------

void oCAnimaticsGroupProbabilities::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	oREGISTER_ATTRIBUTE(meta, oCAnimaticsGroupProbabilities, m_vfValues, 126369051)
	->SetLabel(oCTStrLiteral<char>("Probabilities"));
}
oREGISTER_CLASS(oCAnimaticsGroupProbabilities)

bool oCAnimaticsGroupProbabilities::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && oSTSerialize<oCTVector<float>>::Serialize(s, m_vfValues, nullptr) &&
		   oSTSerialize<oCTVector<oCResourceRef>>::Serialize(s, m_arAnimations, nullptr);
}

// Starts the set from the group's default weights. The group's current weights do not change until
// Apply.
void oCAnimaticsGroupProbabilities::Initialize(oCAnimaticsGroup& group)
{
	Attach(group);
	m_vfValues.CopyFrom(group.GetDefaultProbabilities());
}

void oCAnimaticsGroupProbabilities::Attach(oCAnimaticsGroup& group)
{
	// Leaves the former group first; otherwise that group would keep a pointer to this set and,
	// when destroyed, make it forget its new group.
	Detach();
	m_pGroup = &group;
	group._Attach(*this);
}

void oCAnimaticsGroupProbabilities::Detach()
{
	if (m_pGroup)
		m_pGroup->_Detach(*this);
	m_pGroup = nullptr;
}

// Overwrites the group's current weights and leaves its defaults alone. A set without a group does
// nothing.
void oCAnimaticsGroupProbabilities::Apply() const
{
	if (m_pGroup)
		m_pGroup->SetCurrentProbabilities(m_vfValues.GetBuffer());
}

float oCAnimaticsGroupProbabilities::GetValuesSum() const
{
	float sum = 0.f;
	for (float v : m_vfValues)
		sum += v;
	return sum;
}

float oCAnimaticsGroupProbabilities::GetValueProbability(unsigned index) const
{
	unsigned const n = m_vfValues.GetLength();
	if (n == 0 || index >= n)
		return 0.f;
	float const sum = GetValuesSum();
	// With a sum near zero each entry gets an equal share, in line with the even draw in
	// GetRandomAlternateIndex. Otherwise it is the entry's part of the sum: for values 1 and 3,
	// index 1 gives 3 / 4 = 0.75.
	if (sum < c_fNoWeight)
		return 1.f / float(n);
	return m_vfValues[index] / sum;
}
