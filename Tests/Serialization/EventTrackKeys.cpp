/*
 * Exercises event tracks and their keys: registration, naming, load and unload order, cloning,
 * copying, creation by class id and saving in both formats. A test key class writes its loads,
 * unloads and destruction to one static log, so a test can compare the exact order of calls.
 * Because the log is shared between tests, a test that reads it clears it first. Two small
 * factories build keys on the heap; once a key is added to a track, the track unloads and destroys
 * it. A counting editor behaviour is plugged into the shared editor control to see which refreshes
 * the track asks for.
 */
#include "Kernel/Editor/oEditorControl.h"
#include "Kernel/Containers/oVector.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oEventTrack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A key that logs its loads and unloads, to check when the track calls them.
class CEventTrackTestKey : public oIEventTrackKey
{
	oREFLECTED_VIRTUAL_CLASS(CEventTrackTestKey, oIEventTrackKey, 0x7E570E01)
public:
	// Has to be spelled out: declaring the copy constructor below suppresses the implicit default
	// constructor, which the factory needs.
	CEventTrackTestKey() = default;
	// Copies the time and the tag but logs nothing, so a cloned key first shows up in the log when
	// it is loaded.
	CEventTrackTestKey(CEventTrackTestKey const&) = default;
	// The tag is still readable here, since members are destroyed after the destructor body has
	// run.
	~CEventTrackTestKey() override { Log("destroy"); }
	void Load() override { Log("load"); }
	void Unload() override { Log("unload"); }
	void Trigger(oIEventTrackParam&) const override {}
	// Appends one entry such as "load 3": the call, a space and the key's tag.
	void Log(char const* what) const { ms_aLog.push_back(std::string(what) + " " + std::to_string(m_iTag)); }
	// The same line runs for saving and loading, so the base part must stay first in both
	// directions. The && skips the tag once the base part has failed.
	bool Serialize(oISerializer& s) override { return oIEventTrackKey::Serialize(s) && s.Serialize(m_iTag, nullptr); }

	int m_iTag = 0;
	// Static so that the entries outlive the keys: "destroy" entries are read when the key that
	// wrote them is gone.
	static inline std::vector<std::string> ms_aLog;
};

void CEventTrackTestKey::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Test key");
	oREGISTER_ATTRIBUTE(meta, CEventTrackTestKey, m_iTag, 0x7E570E02);
}

oREGISTER_CLASS(CEventTrackTestKey)

namespace
{
	// The caller owns the returned key until it passes it to AddKey. A key that never joins a
	// track must be released with DestroyKey.
	CEventTrackTestKey* EventTrackTestKey(int tag, float time)
	{
		CEventTrackTestKey* key = oNew<CEventTrackTestKey>();
		key->m_iTag = tag;
		key->m_fTime = time;
		return key;
	}

	oCEventTrackKeyString* EventTrackStringKey(char const* name, float time)
	{
		oCEventTrackKeyString* key = oNew<oCEventTrackKeyString>();
		key->m_sEventName = name;
		key->m_fTime = time;
		return key;
	}

	std::string EventTrackStd(oCTStr<char> const& s)
	{
		// Builds from pointer and length, giving a type that gtest can compare by content and
		// print on failure.
		return std::string(s.GetPtr(), s.GetLength());
	}

	// Records property grid refreshes only. The other overrides do nothing or return a fixed
	// answer, and are there so that the class can be instantiated.
	class CEventTrackRefreshCounter : public oIEditorControlBehaviour
	{
	public:
		int m_iRefreshes = 0;
		void SetSubjectDirty(oCSubject const&) override {}
		void PopupMenu(oCUIMenu&) override {}
		void PopupSubClassMenu(oIMetaClass const&, oCEditorClassChosenCall const&) override {}
		// One total keeps both kinds of refresh apart: a call with relatives adds 1, a call
		// without adds 100. A total of 201 would mean two calls without relatives and one with.
		void RefreshPropGrid(bool relatives) override { m_iRefreshes += relatives ? 1 : 100; }
		void RefreshSceneTreeView() override {}
		void UpdateSceneTreeViewAllVisibilityIcons() override {}
		void RefreshManipulator() override {}
		void SetCustomDirty(oCTStr<char> const&, bool) override {}
		void PopupResourceSelector(oIMetaClass const*, oCEditorResourceChosenCall const&) override {}
		void SelectObject(oISerializable&) override {}
		void SelectObjects(oCTVector<oISerializable*> const&) override {}
		bool IsObjectSelected(oISerializable const&) override { return false; }
		bool IsObjectValidAndSelectable(oISerializable const*) override { return false; }
		void CenterOnObjects(bool, oCTVector<oCSubject> const&) override {}
		void SetPrefValue(oCTStr<char> const&, oCTStr<char> const&) override {}
		bool GetPrefValue(oCTStr<char> const&, oCTString<char>&) override { return false; }
		void ResetObjectToInitPos() override {}
		void SetExternalEditableSubjects(oCTVector<oCSubject> const&, oCEditorSubjectsChangedCall const&) override {}
		void ClearExternalEditableSubjects() override {}
		void ClearSelection() override {}
		void Focus3dWindow() override {}
		void SetPickSelectionActive(bool) override {}
		bool ValidateRenameGo(oCGameObject&, oCTStr<char> const&) override { return true; }
		bool ValidateDeleteGo(oCGameObject&) override { return true; }
		void PausePlayTestInEditor() override {}
		void SetEntitySubjectListDirty() override {}
	};
}

TEST(EventTrack, Registration)
{
	oCMetaClassLister* lister = oCMetaClassLister::GrabInstance();
	// Looking classes up by literal number pins the ids themselves: if a class were registered
	// under another id, the lookup would no longer find it.
	oIMetaClass* key = lister->TryFindMetaClass(0x06819E60);
	ASSERT_NE(key, nullptr);
	EXPECT_EQ(key, oCTRegisterClass<oIEventTrackKey>::MetaClass());
	EXPECT_EQ(EventTrackStd(key->GetLabel()), "Event track key");
	EXPECT_TRUE(key->IsAbstract());
	// An abstract class stays visible in the registry, but asking it for an instance gives null
	// instead of an object.
	EXPECT_EQ(key->CreateObject(), nullptr);
	EXPECT_EQ(key->GetSuperClass(), oCTRegisterClass<oISerializable>::MetaClass());
	oIMetaAttribute const* time = key->FindAttribute(0x0681A029, false);
	ASSERT_NE(time, nullptr);
	EXPECT_EQ(time->GetType(), oGetMetaType<float>());

	oIMetaClass* stringKey = lister->TryFindMetaClass(0x0681AB4D);
	ASSERT_NE(stringKey, nullptr);
	EXPECT_EQ(EventTrackStd(stringKey->GetLabel()), "String key");
	EXPECT_TRUE(stringKey->IsKindOf(*key));
	EXPECT_NE(stringKey->FindAttribute(0x0681A028, false), nullptr);
	// The time attribute was found on the base key class above, so this lookup passes true to take
	// in inherited attributes too.
	EXPECT_NE(stringKey->FindAttribute(0x0681A029, true), nullptr);

	oIMetaClass* track = lister->TryFindMetaClass(0x06819E71);
	ASSERT_NE(track, nullptr);
	EXPECT_EQ(EventTrackStd(track->GetLabel()), "Event track");
	oIMetaAttribute const* keys = track->FindAttribute(0x0681A060, false);
	ASSERT_NE(keys, nullptr);
	EXPECT_EQ(EventTrackStd(keys->GetLabel()), "Keys");
	EXPECT_NE(track->FindField(oCEventTrack::c_uAddNewPropertyId, false), nullptr);

	// The key vector's full id ends with the key base class id.
	oCMetaTypeFullId id;
	for (unsigned part : {0x010CCA8Cu, 0x2108u, 0x007CE80Bu, 0x06819E60u})
		id.Append(part, false);
	// Compares pointers: the id sequence must lead to the very type object that the "Keys"
	// attribute reports, so both the values and the order of the parts matter.
	EXPECT_EQ(lister->TryFindMetaClassByFullId(id), keys->GetType());

	// The editor's track access: an interface the registry cannot create.
	oIMetaClass* access = lister->TryFindMetaClass(0x06BC0A2E);
	ASSERT_NE(access, nullptr);
	EXPECT_EQ(EventTrackStd(access->GetName()), "oITrackEditionAccess");
	EXPECT_EQ(access->GetSuperClass(), oCTRegisterClass<oIAccess>::MetaClass());
	EXPECT_TRUE(access->IsAbstract());
	EXPECT_EQ(access->CreateObject(), nullptr);
}

TEST(EventTrack, ShortNames)
{
	oCEventTrackKeyString* named = EventTrackStringKey("Jump", 1.5f);
	CEventTrackTestKey* tagged = EventTrackTestKey(1, 2.f);
	// Starts non-empty to show that BuildShortName replaces the string instead of appending to it.
	// The time is printed without trailing zeros (1.5f gives "1.5s", 2.f gives "2s"), followed by
	// the event name for a string key and the class label for the test key.
	oCTString<char> s("old");
	named->BuildShortName(s);
	EXPECT_EQ(EventTrackStd(s), "1.5s : Jump");
	tagged->BuildShortName(s);
	EXPECT_EQ(EventTrackStd(s), "2s : Test key");
	// These keys were never added to a track, so nothing else will release them.
	oCEventTrack::DestroyKey(named);
	oCEventTrack::DestroyKey(tagged);
	CEventTrackTestKey::ms_aLog.clear();
}

TEST(EventTrack, KeysLoadWhenAddedAndUnloadBeforeDestruction)
{
	CEventTrackTestKey::ms_aLog.clear();
	{
		// The track lives in an inner block so that its destructor has already logged when the log
		// is compared below.
		oCEventTrack track;
		for (int tag : {1, 2, 3})
			track.AddKey(EventTrackTestKey(tag, float(tag)));
		// Removes by index: index 1 holds tag 2. The later key moves down and the order is kept,
		// leaving tags 1 and 3 at indices 0 and 1.
		track.RemoveKey(1);
		ASSERT_EQ(track.GetKeyCount(), 2u);
		EXPECT_EQ(static_cast<CEventTrackTestKey*>(track.GetKey(0))->m_iTag, 1);
		EXPECT_EQ(static_cast<CEventTrackTestKey*>(track.GetKey(1))->m_iTag, 3);
		// The cast selects the pointer overload. A null key is refused with false and adds nothing
		// to the log.
		EXPECT_FALSE(track.RemoveKey(static_cast<oIEventTrackKey*>(nullptr)));
		// Unloading and reloading visit the remaining keys in index order without destroying them,
		// hence "unload 1", "unload 3", "load 1", "load 3" with no "destroy" in between.
		track.UnloadKeyData();
		track.LoadKeyData();
		track.AddKey(EventTrackTestKey(4, 4.f));
		// Removes by pointer this time. Index 2 is the key just added, so the log gains "unload 4"
		// and "destroy 4", the same pair as for removal by index.
		EXPECT_TRUE(track.RemoveKey(track.GetKey(2)));
	}
	std::vector<std::string> const aExpected = {
		"load 1",
		"load 2",
		"load 3",
		"unload 2",
		"destroy 2",
		"unload 1",
		"unload 3",
		"load 1",
		"load 3",
		"load 4",
		"unload 4",
		"destroy 4",
		// Clearing on destruction: unload then destroy each key, in order.
		"unload 1",
		"destroy 1",
		"unload 3",
		"destroy 3",
	};
	EXPECT_EQ(CEventTrackTestKey::ms_aLog, aExpected);
}

TEST(EventTrack, CloneGivesAnIndependentKeyPlacedLast)
{
	oCEventTrack track;
	track.AddKey(EventTrackStringKey("Jump", 1.5f));
	track.AddKey(EventTrackTestKey(7, 3.f));
	// Drops the "load 7" written by AddKey, so that the entry checked at the end can only come
	// from the clone.
	CEventTrackTestKey::ms_aLog.clear();

	// The clone goes to the end, at the index equal to the old count (2). The returned pointer is
	// only a view of it: the track owns the clone.
	oIEventTrackKey* clone = track.CloneKey(0);
	ASSERT_NE(clone, nullptr);
	ASSERT_EQ(track.GetKeyCount(), 3u);
	EXPECT_EQ(track.GetKey(2), clone);
	EXPECT_NE(clone, track.GetKey(0));
	EXPECT_EQ(clone->GetMetaClass(), oCTRegisterClass<oCEventTrackKeyString>::MetaClass());
	EXPECT_EQ(clone->m_fTime, 1.5f);
	oCEventTrackKeyString* named = static_cast<oCEventTrackKeyString*>(clone);
	EXPECT_EQ(EventTrackStd(named->m_sEventName), "Jump");
	// Changing the clone and then reading key 0 shows that neither the name nor the time is shared
	// between them.
	named->m_sEventName = "Land";
	named->m_fTime = 9.f;
	EXPECT_EQ(EventTrackStd(static_cast<oCEventTrackKeyString*>(track.GetKey(0))->m_sEventName), "Jump");
	EXPECT_EQ(track.GetKey(0)->m_fTime, 1.5f);

	// Index 1 is still the test key, because the first clone was appended and moved nothing.
	oIEventTrackKey* tagged = track.CloneKey(1);
	ASSERT_NE(tagged, nullptr);
	EXPECT_EQ(static_cast<CEventTrackTestKey*>(tagged)->m_iTag, 7);
	// A single entry shows that cloning loads the new key once and neither unloads nor reloads its
	// source.
	EXPECT_EQ(CEventTrackTestKey::ms_aLog, (std::vector<std::string>{"load 7"}));
	// The track holds four keys by now; an index past the end gives null.
	EXPECT_EQ(track.CloneKey(10), nullptr);
}

TEST(EventTrack, CopiedTracksOwnTheirOwnKeys)
{
	CEventTrackTestKey::ms_aLog.clear();
	// Held by pointer so that the copy can outlive the source track, which dies with the inner
	// block.
	oCEventTrack* copy = nullptr;
	{
		oCEventTrack track;
		track.AddKey(EventTrackTestKey(1, 1.f));
		track.AddKey(EventTrackStringKey("Hit", 2.f));
		copy = oNew<oCEventTrack>(track);
		ASSERT_EQ(copy->GetKeyCount(), 2u);
		EXPECT_NE(copy->GetKey(0), track.GetKey(0));
		EXPECT_NE(copy->GetKey(1), track.GetKey(1));
		EXPECT_EQ(static_cast<CEventTrackTestKey*>(copy->GetKey(0))->m_iTag, 1);

		// The registry's copy of a track (what editors and the loader use) is just as deep.
		oIMetaClass const* meta = oCTRegisterClass<oCEventTrack>::MetaClass();
		ASSERT_NE(meta, nullptr);
		void* memory = meta->AllocateObject();
		// AllocateObject only gives memory; the track exists in it once this call succeeds. The
		// assertion keeps the cast below from treating bare memory as a track, and DestroyObject
		// ends what these two calls began.
		ASSERT_TRUE(meta->CopyConstructObject(memory, &track));
		oCEventTrack* byRegistry = static_cast<oCEventTrack*>(memory);
		EXPECT_NE(byRegistry->GetKey(0), track.GetKey(0));
		meta->DestroyObject(byRegistry);

		oCEventTrack assigned;
		// The target starts with a key of its own. A count of 2 after the assignment, not 3, shows
		// that the old key was replaced.
		assigned.AddKey(EventTrackTestKey(5, 5.f));
		assigned = track;
		ASSERT_EQ(assigned.GetKeyCount(), 2u);
		EXPECT_NE(assigned.GetKey(0), track.GetKey(0));
	}
	// The source is gone; the copy's keys are still its own.
	EXPECT_EQ(static_cast<CEventTrackTestKey*>(copy->GetKey(0))->m_iTag, 1);
	// Had the copy shared its keys, this would read a key already destroyed together with the
	// source track.
	EXPECT_EQ(EventTrackStd(static_cast<oCEventTrackKeyString*>(copy->GetKey(1))->m_sEventName), "Hit");
	oDelete(copy);
}

TEST(EventTrack, CreatingKeysFromTheEditor)
{
	oCUiEditorControl* control = oCUiEditorControl::Get();
	ASSERT_NE(control, nullptr);
	CEventTrackRefreshCounter behaviour;
	// The control is shared while the behaviour is a local, so it is detached at the end of the
	// test before it goes out of scope.
	control->SetBehaviour(&behaviour);

	oCEventTrack track;
	EXPECT_EQ(track.Ui_GetKeyBaseClassId(), 0x06819E60u);
	track.Ui_CreateKey(oCEventTrack::c_uClassId);    // not a key class
	track.Ui_CreateKey(oIEventTrackKey::c_uClassId); // abstract
	track.Ui_CreateKey(0x12345678u);                 // no such class
	EXPECT_EQ(track.GetKeyCount(), 0u);
	EXPECT_EQ(behaviour.m_iRefreshes, 0);

	track.Ui_CreateKey(oCEventTrackKeyString::c_uClassId);
	ASSERT_EQ(track.GetKeyCount(), 1u);
	EXPECT_EQ(track.GetKey(0)->GetMetaClass(), oCTRegisterClass<oCEventTrackKeyString>::MetaClass());
	// Exactly 1 means one refresh with relatives; a refresh without them would have shown as 100.
	EXPECT_EQ(behaviour.m_iRefreshes, 1);
	control->SetBehaviour(nullptr);
}

TEST(EventTrack, SavedAndReadBackInBothFormats)
{
	// Two string keys surround a test key, so the checks by index below cover both the order and
	// the class of each key.
	oCEventTrack track;
	track.AddKey(EventTrackStringKey("Jump", 0.25f));
	track.AddKey(EventTrackTestKey(9, 1.75f));
	track.AddKey(EventTrackStringKey("", 3.f));

	for (bool binary : {true, false})
	{
		oCTVector<uint8_t> bytes;
		oCTString<char> text;
		bool const saved = binary ? oISerializable::CopyInstanceToMemory(track, bytes)
								  : oISerializable::CopyInstanceToString(track, text);
		ASSERT_TRUE(saved) << binary;

		oCEventTrack loaded;
		// A load must replace the existing content: were this key kept, the count below would be 4
		// instead of 3.
		loaded.AddKey(EventTrackStringKey("replaced", 8.f));
		bool const read = binary ? oISerializable::PasteInstanceFromMemory(bytes, loaded)
								 : oISerializable::PasteInstanceFromString(text, loaded);
		ASSERT_TRUE(read) << binary;
		ASSERT_EQ(loaded.GetKeyCount(), 3u) << binary;
		for (unsigned i = 0; i < 3; ++i)
		{
			EXPECT_NE(loaded.GetKey(i), track.GetKey(i));
			EXPECT_EQ(loaded.GetKey(i)->GetMetaClass(), track.GetKey(i)->GetMetaClass());
			EXPECT_EQ(loaded.GetKey(i)->m_fTime, track.GetKey(i)->m_fTime);
		}
		EXPECT_EQ(EventTrackStd(static_cast<oCEventTrackKeyString*>(loaded.GetKey(0))->m_sEventName), "Jump");
		EXPECT_EQ(static_cast<CEventTrackTestKey*>(loaded.GetKey(1))->m_iTag, 9);

		// Cut short: a clear failure, no crash, nothing leaked.
		if (binary)
		{
			oCTVector<uint8_t> cut(bytes);
			// Binary data loses its last six bytes here, while the text branch keeps only the
			// first half of its characters. Both loads must return false.
			cut.SetLength(cut.GetLength() - 6);
			oCEventTrack broken;
			EXPECT_FALSE(oISerializable::PasteInstanceFromMemory(cut, broken));
		}
		else
		{
			oCTString<char> cut(oCTStr<char>(text.GetPtr(), text.GetLength() / 2));
			oCEventTrack broken;
			EXPECT_FALSE(oISerializable::PasteInstanceFromString(cut, broken));
		}
	}
	// The source track is still alive and its test key logs again when destroyed after this line,
	// so a test cannot count on finding the log empty.
	CEventTrackTestKey::ms_aLog.clear();
}
