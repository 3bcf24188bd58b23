#pragma once
// Animation dictionaries: the names game logic uses ("Idle", "Open", ...)
// mapped to animations, so that a level object asks for an animation by its
// logical name without knowing which file or set holds it. An entry names
// an animation resource directly or an animation of the dictionary's set:
//
//     dictionary.LoadAnimSet();                       // the set and the entries' animations
//     oCTResourcePtr<oCAnimation> const& idle = dictionary.ResolveEntry(oCTStrLiteral<char>("Idle"));
//     if (idle.Get()) ...                             // oCAnimation::NullPtr when unresolved
//     dictionary.UnloadAnimSet();                     // every count released
//
// Obsolete entries stay (old references still resolve through them) but
// no longer count as present. Names compare byte for byte; the first entry
// of a name answers. Main thread only.

#include "Render/Animation/oAnimSet.h"
#include "Render/Animation/oAnimation.h"
#include "Resource/oLibrary.h"
#include "Serialization/oSerializer.h"

class oCAnimDictionnaryEntry : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimDictionnaryEntry, oISerializable, 0x02D2FEBF)
public:
	// The logical name.
	void BuildShortName(oCTString<char>& out) const override { out += m_sName; }
	// The base part, the name, the set animation name, the animation
	// reference. The obsolete mark is code's, not stored.
	bool Serialize(oISerializer& s) override;

	oCTString<char> m_sSetAnimName;      // in the dictionary's set; empty: none
	oCTResourceRef<oCAnimation> m_rAnim; // its pointer holds the loaded animation
	bool m_bObsolete = false;
	oCTString<char> m_sName;
};

class oCAnimDictionnary : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimDictionnary, oISerializable, 0x02D2FB72)
public:
	void AddEntry(oCTStr<char> const& name);
	void AddEntry(oCTStr<char> const& name, oCTStr<char> const& setAnimName);
	void AddObsoleteEntry(oCTStr<char> const& name);
	// The first entry of that name; nothing when none.
	void RemoveEntry(oCTStr<char> const& name);
	// Whether an entry of that name is not obsolete.
	bool HasEntry(oCTStr<char> const& name) const;
	// The first entry of that name, obsolete or not; null when none.
	oCAnimDictionnaryEntry* GrabEntry(oCTStr<char> const& name);
	// The first entry's loaded animation, else its animation in the loaded
	// set, else oCAnimation::NullPtr; later entries of the name are never
	// asked.
	oCTResourcePtr<oCAnimation> const& ResolveEntry(oCTStr<char> const& name) const;
	// Loads the set (when named), then each named animation of the entries.
	void LoadAnimSet();
	// Releases the set and every entry's animation.
	void UnloadAnimSet();

	// The base part, the entries (dropped first when read), the set reference.
	bool Serialize(oISerializer& s) override;
	// Besides the default rules, data stored where oISerializable now stands
	// is taken as oISerializable.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;

	oCTVector<oCAnimDictionnaryEntry> const& GetEntries() const { return m_aEntries; }
	oCTResourceRef<oCAnimSet>& GrabAnimSetRef() { return m_rAnimSet; }
	oCAnimSet const* GetAnimSet() const { return m_rAnimSet.Get(); }

private:
	oCAnimDictionnaryEntry const* _FindEntry(oCTStr<char> const& name) const;
	oCAnimDictionnaryEntry& _Add(oCTStr<char> const& name);

	oCTVector<oCAnimDictionnaryEntry> m_aEntries;
	oCTResourceRef<oCAnimSet> m_rAnimSet; // its pointer holds the loaded set
};
