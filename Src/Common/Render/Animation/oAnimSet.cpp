/*
 * Keeps named animations together in one resource, each held by an entry as a dynamic animation of
 * the animation library. Adding an entry and reading one both create that animation through the
 * same helper. Loading empties the set and hands it to an importer, while Serialize passes the
 * entry vector through each entry's own Serialize. References from AddAnim and FindAnimByName
 * point into the entries, so don't keep them across a change to the set.
 */
#include "Render/Animation/oAnimSet.h"

#include "Reflection/oIcons.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Resource/oResourceImporter.h"

oCTLibrary<oCAnimSet> g_oAnimationSetLibrary(true);

namespace
{
	// The result may hold null, so callers test Get() before using it.
	oCTResourcePtr<oCAnimation> NewDynamicAnimation()
	{
		return g_oAnimationLibrary.Request(c_rrDynamicResourceRef, g_oAnimationLibrary.GetDefaultRscRequest());
	}
} // namespace

void oCAnimSetEntry::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Animation Set Entry"));
	meta.SetIcon(oIcons::AnimSet);
	meta.SetVersion(oCVersion(1, 0));
	oREGISTER_ATTRIBUTE(meta, oCAnimSetEntry, m_sName, 47318362)
	->SetLabel(oCTStrLiteral<char>("Name"));
}

bool oCAnimSetEntry::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s) || !s.Serialize(m_sName, nullptr))
		return false;
	// An entry without an animation fails to save, since a reader expects an embedded object after
	// each name.
	if (s.IsSaving())
		return m_pAnimation.Get() && s.Serialize(static_cast<oISerializable&>(*m_pAnimation.Get()), nullptr);
	// Read into a local first: a failed read leaves m_pAnimation as it was, although m_sName may
	// have changed already.
	oCTResourcePtr<oCAnimation> animation = NewDynamicAnimation();
	if (!animation.Get() || !s.Serialize(static_cast<oISerializable&>(*animation.Get()), nullptr))
		return false;
	// The embedded animation reads a name of its own; the entry's name replaces it.
	animation->SetName(m_sName);
	m_pAnimation = animation;
	return true;
}

void oCAnimSet::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Animation Set"));
	meta.SetIcon(oIcons::AnimSet);
	meta.SetVersion(oCVersion(1, 0));
}

oCTResourcePtr<oCAnimSet> oCAnimSet::Request(oCResourceRef const& ref, oCRscRequest const& request)
{
	return g_oAnimationSetLibrary.Request(ref, request);
}

oCAnimSetEntry& oCAnimSet::AddAnim(oCTStr<char> const& name)
{
	oCAnimSetEntry& entry = m_aEntries.Add();
	entry.m_sName = name;
	oCTResourcePtr<oCAnimation> animation = NewDynamicAnimation();
	if (animation.Get())
		animation->SetName(name);
	// The entry stays even if no animation could be created. It then holds null, and saving it
	// fails.
	entry.SetAnimation(animation);
	return entry;
}

oCTResourcePtr<oCAnimation> const& oCAnimSet::FindAnimByName(oCTStr<char> const& name) const
{
	for (oCAnimSetEntry const& entry : m_aEntries)
		if (entry.GetName().Equals(name))
			return entry.GetAnimation();
	return oCAnimation::NullPtr;
}

bool oCAnimSet::LoadFromEntry()
{
	// Cleared before the import, so that loading again does not start from the old entries.
	m_aEntries.Clear();
	oCResourceImportParams params;
	params.m_oRef = oCResourceRef(GetArchiveId(), GetStreamId(), GetMetaClass());
	oIMetaClass const* meta = GetMetaClass();
	return meta && oIResourceImporter::_TryImport(params, *meta, *this);
}

void oCAnimSet::EstimateMemorySize(unsigned long& ram, unsigned long& vram) const
{
	oIResource::EstimateMemorySize(ram, vram);
	for (oCAnimSetEntry const& entry : m_aEntries)
		if (entry.GetAnimation().Get())
			entry.GetAnimation()->EstimateMemorySize(ram, vram);
}

void oCAnimSet::Unload()
{
	oIResource::Unload();
	m_aEntries.Clear();
}

bool oCAnimSet::Serialize(oISerializer& s)
{
	if (!oIResource::Serialize(s))
		return false;
	// The vector form empties itself when an entry fails: its animations go.
	return oSTSerialize<decltype(m_aEntries)>::Serialize(s, m_aEntries, nullptr);
}

oREGISTER_CLASS(oCAnimSetEntry)
oREGISTER_CLASS(oCAnimSet)
