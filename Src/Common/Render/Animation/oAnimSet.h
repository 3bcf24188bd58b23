#pragma once
// oCAnimSet: one resource carrying many named animations, so that a
// character's whole repertoire loads at once.
//
//     oCTResourcePtr<oCAnimSet> set = oCAnimSet::Request(oCResourceRef("Animations", "Walker.animset"), request);
//     oCTResourcePtr<oCAnimation> const& walk = set->FindAnimByName(oCTStrLiteral<char>("Walk"));
//     if (walk.Get()) ...                      // oCAnimation::NullPtr when absent
//
// Each entry owns a whole animation stored inline, a dynamic resource of the
// animation library that takes the entry's name when read. Stored form: the
// entry vector; an entry is its name, then its animation as an embedded
// object. A read that fails leaves no entries (and so no animations).

#include "Kernel/Containers/oVector.h"
#include "Kernel/Strings/oString.h"
#include "Render/Animation/oAnimation.h"
#include "Resource/oLibrary.h"
#include "Resource/oResource.h"

class oCAnimSetEntry : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimSetEntry, oISerializable, 47318186)
public:
	oCTString<char> const& GetName() const { return m_sName; }
	oCTResourcePtr<oCAnimation> const& GetAnimation() const { return m_pAnimation; }
	void SetAnimation(oCTResourcePtr<oCAnimation> const& animation) { m_pAnimation = animation; }

	bool Serialize(oISerializer& s) override;

	oCTString<char> m_sName;

private:
	oCTResourcePtr<oCAnimation> m_pAnimation;
};

class oCAnimSet : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimSet, oIResource, 47318188)
public:
	static oCTResourcePtr<oCAnimSet> Request(oCResourceRef const& ref, oCRscRequest const& request);

	oCAnimSet() = default;

	// Appended (a name may repeat) with a new dynamic animation of that name.
	oCAnimSetEntry& AddAnim(oCTStr<char> const& name);
	// The first entry of that whole name (case kept), or oCAnimation::NullPtr.
	oCTResourcePtr<oCAnimation> const& FindAnimByName(oCTStr<char> const& name) const;
	unsigned GetEntryCount() const { return m_aEntries.GetLength(); }
	oCAnimSetEntry const& GetEntry(unsigned i) const { return m_aEntries[i]; }

	// The importers for the class load it.
	bool LoadFromEntry() override;
	bool UsesCooking() const override { return true; }
	void EstimateMemorySize(unsigned long& ram, unsigned long& vram) const override;
	void Unload() override;
	bool Serialize(oISerializer& s) override;

private:
	oCTVector<oCAnimSetEntry> m_aEntries;
};

extern oCTLibrary<oCAnimSet> g_oAnimationSetLibrary;
