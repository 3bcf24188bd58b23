/*
 * Exercises the game object away from a scene: registration data, memory layout, component hooks,
 * visibility, stored forms, transforms and parameter copies. Each test builds its own objects, so
 * the tests share nothing but the helpers at the top and can run in any order. Most variants sit
 * in tables whose reason text is shown when a row fails. The stored-form tests put a text file
 * together from a class table, a body and a tail value, then read it through oLoadText. The
 * component tests let components append to a trace that is compared as a whole, so a missing,
 * extra or misplaced hook fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Engine/GameObjectTestTypes.h"
#include "Files/oStream.h"
#include "Math/Geometry/oBox.h"
#include "Reflection/oMetaTypes.h"
#include "Reflection/oMetaValueTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"

namespace
{
	// The class table of a test object whose game-object part was stored at
	// the given minor version.
	std::string oGoFileHead(unsigned minor)
	{
		// Seven classes lead from the test object down to oISerializable, and the minor version of
		// oCGameObject is the one part that varies: 9 gives "oCGameObject[6034](1.9)". The text
		// stops just after the opening brace, so the caller has to add the body and the closing
		// brace.
		return "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=7\n"
			   "*Class0=oCEngineTestGo[95301](1.0)<[6034]\n"
			   "*Class1=oCGameObject[6034](1." +
			   std::to_string(minor) +
			   ")<[6033]\n"
			   "*Class2=oIGameObject[6033](1.0)<[45427]\n"
			   "*Class3=oIGameComposite[45427](1.0)<[45428]\n"
			   "*Class4=oIGameAtom[45428](1.1)<[836570]\n"
			   "*Class5=oISynchronizable[836570](1.1)<[1941868]\n"
			   "*Class6=oISerializable[1941868](1.0)\n"
			   "*Objects=0\nObject=C0\n{\n";
	}

	// The game-object part as version 12 writes it: sync part, name, folder,
	// excluded, visible on start and in edition, pick, flags (manager form),
	// sync enabled, and the unused block.
	char const* const c_szGoBody12 = "b|=0\ns|=Crate\ns|=Props\nb|=1\nb|=0\nb|=1\nb|=0\nu|FlagsMgrVersion=0\nu|Flags=5\nb|=0\n"
									 "s|=\ns|=\nf|=1\nf|=1\nf|=1\nf|=1\nf|=1\nf|=1\nb|=0\nb|=0\n";

	// Returns the loader's own verdict, so that tests can also expect a refusal.
	bool oLoadText(oISerializable& object, std::string const& text)
	{
		oCMemoryTextStream memory;
		memory.SetText(oCTStr<char>(text.data(), uint32_t(text.size())));
		return oISerializable::LoadContentFromTextStream(object, memory);
	}

	// The result points at the caller's vector, which has to outlive it. The non-const reference
	// keeps temporaries out.
	oCTypedPtr oVecTarget(oCVec3& v)
	{
		return oCTypedPtr(&v, *oCTRegisterClass<oCVec3>::MetaClass());
	}
	// Takes the metaclass from the object itself rather than naming oCGameObject, so the pointer
	// carries the type the object reports.
	oCTypedPtr oGoTarget(oCGameObject& go)
	{
		return oCTypedPtr(&go, *go.GetMetaClass());
	}
} // namespace

TEST(GameObject, Registrations)
{
	// After the id and the base name come the major and minor version. The 12 of oCGameObject is
	// the newest minor version that StoredVersions expects to load; 13 is refused there. oIGoPtr
	// is registered without a base.
	oSTestClassRegistration const rows[] = {
		{"oIGameComposite", 45427, "oIGameAtom", 1, 0, true},
		{"oIGameObject", 6033, "oIGameComposite", 1, 0, true},
		{"oCGameObject", 6034, "oIGameObject", 1, 12, true},
		{"oIImmaterialGo", 5488623, "oCGameObject", 1, 0, true},
		{"oCGoComponent", 3845428, "oIGameAtom", 1, 3, false},
		{"oIGoPtr", 36607958, nullptr, 1, 0, true},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oIMetaClass const* meta = oCTRegisterClass<oCGameObject>::MetaClass();
	EXPECT_TRUE(meta->GetLabel() == "Game object");
	EXPECT_NE(meta->GetFlags() & 4u, 0u);
	EXPECT_TRUE(oCTRegisterClass<oIImmaterialGo>::MetaClass()->GetLabel() == "Immaterial game object");
}

// Game objects made by oNew and by their metaclass (as a level's reader
// makes them) start a cache line where the scene's passes over a plain
// object start reading, and those bytes lie in two lines: a change of the
// object's layout that moves them fails here.
TEST(GameObject, ScenePassesReadTwoLinesOfEveryObject)
{
	oCEngineTestGo* made = oNew<oCEngineTestGo>();
	oIMetaClass const* meta = oCTRegisterClass<oCEngineTestOtherGo>::MetaClass();
	auto* created = static_cast<oCEngineTestOtherGo*>(meta->CreateObject());
	oCGameObject* const objects[] = {made, created};
	for (oCGameObject* object : objects)
	{
		ASSERT_NE(object, nullptr);
		// The offset is measured from the oIGameObject part, because c_uAllocLineAt belongs to
		// that class and the part need not start at the object's own address.
		char const* const self = reinterpret_cast<char const*>(static_cast<oIGameObject const*>(object));
		EXPECT_EQ(size_t(object->_GetScenePlainFirst() - self), oIGameObject::c_uAllocLineAt);
		// This checks the real address, not just the offset: the layout and the allocator's
		// placement have to agree for it to hold.
		EXPECT_EQ(reinterpret_cast<uintptr_t>(object->_GetScenePlainFirst()) % oCBasicAllocator::c_uCacheLine, 0u);
		// As the first byte starts a line, a distance below two lines keeps the last byte in the
		// second one. With lines of 64 bytes, offsets up to 127 would pass.
		EXPECT_LT(size_t(object->_GetScenePlainLast() - object->_GetScenePlainFirst()), 2 * oCBasicAllocator::c_uCacheLine);
	}
	// Each object is given back by the route that made it: oDelete for oNew, DestroyObject for
	// CreateObject.
	oDelete(made);
	meta->DestroyObject(created);
}

// Components hear the object's hooks in attachment order (unregistration in
// reverse); updatable ones are updated newest first; components attached to
// a registered object register at once.
TEST(GameObject, ComponentLifeCycle)
{
	oTGoTestTrace trace;
	oCEngineTestGo object;
	// All but c are updatable. The components are declared after the object and so are destroyed
	// before it, which is why they have to be detached by the end of the test.
	oCEngineTestComponent a(&trace, true), b(&trace, true), c(&trace, false), d(&trace, true);
	object.AddExistingComponent(a, "A");
	object.AddExistingComponent(b, "B");
	object.AddExistingComponent(c, "C");
	EXPECT_EQ(a.GetOwnerGo(), &object);
	EXPECT_TRUE(trace.empty());

	// The hooks are driven by hand in the order register, post-register, start, since no scene
	// does it here.
	object._GameRegister();
	object._PostGameRegister();
	object._GameStart();
	object.GameUpdate(oSTime());
	EXPECT_EQ(trace, (oTGoTestTrace{"A.register", "B.register", "C.register", "A.post-register", "B.post-register",
						 "C.post-register", "A.start", "B.start", "C.start", "B.update", "A.update"}));
	trace.clear();

	// Attached to an object that is already registered and started, D gets its register hook at
	// once but neither post-register nor start, as the next trace shows. It is still stopped later
	// with the others.
	object.AddExistingComponent(d, "D");
	EXPECT_TRUE(d.IsGameRegistered());
	object.RemoveComponent(b);
	EXPECT_FALSE(b.IsGameRegistered());
	// B stood between D and A in the chain of updatable components. Removal sets its link to the
	// end marker, not to null, so a removed component does not lead back into the chain.
	EXPECT_EQ(b.m_pNextUpdatable, oListEnd<oCGoComponent>());
	object.GameUpdate(oSTime());
	EXPECT_EQ(trace, (oTGoTestTrace{"D.register", "B.unregister", "D.update", "A.update"}));
	trace.clear();

	object._GameStop();
	object.GameReinit();
	object._GameUnregister();
	// An update after unregistration must reach no component: the expected trace ends with the
	// unregister lines.
	object.GameUpdate(oSTime());
	EXPECT_EQ(trace, (oTGoTestTrace{"A.stop", "C.stop", "D.stop", "A.reinit", "C.reinit", "D.reinit", "D.unregister",
						 "C.unregister", "A.unregister"}));
	// Unregistering the object has also detached its components, so their owner is cleared and the
	// updatable chain is empty.
	EXPECT_EQ(a.GetOwnerGo(), nullptr);
	EXPECT_EQ(object.GetFirstUpdatableComponent(), nullptr);
	EXPECT_FALSE(object.IsGameRegistered());
	EXPECT_FALSE(object.IsGameStarted());
}

TEST(GameObject, OwnedComponentsAndLookUp)
{
	// Declared outside the inner block so that it outlives the object, whose components write to
	// it while they are being destroyed.
	oTGoTestTrace trace;
	{
		oCEngineTestComposedGo object;
		object.m_pAllocated->m_pTrace = &trace;
		object.m_oMember.m_pTrace = &trace;
		EXPECT_TRUE(object.GetSyncComponentPossible(object.m_oMember));
		EXPECT_FALSE(object.GetSyncComponentPossible(*object.m_pAllocated));

		struct oSCase
		{
			unsigned m_uClassId;
			char const* m_szName;
			oCGoComponent* m_pExpected;
			char const* m_szReason;
		};
		oSCase const cases[] = {
			{oCEngineTestComponent::c_uClassId, "", &object.m_oMember, "an empty name takes the first of the class"},
			{oCEngineTestComponent::c_uClassId, "allocated", object.m_pAllocated, "a name picks among them"},
			{oCEngineTestComponent::c_uClassId, "missing", nullptr, "no component of that name"},
			{oCGoComponent::c_uClassId, "", nullptr, "a base class id does not match derived components"},
		};
		for (oSCase const& c : cases)
		{
			SCOPED_TRACE(c.m_szReason);
			EXPECT_EQ(object.TryFindFirstComponentOfClass(c.m_uClassId, c.m_szName), c.m_pExpected);
		}
		// Removing an owned component destroys it on the spot, so m_pAllocated must not be used
		// after this line. The member component stays, which leaves a count of 1.
		object.RemoveComponent(*object.m_pAllocated);
		EXPECT_EQ(trace, (oTGoTestTrace{"allocated.destroyed"}));
		EXPECT_EQ(object.GetComponents().GetLength(), 1u);
		trace.clear();
		// The object takes ownership with _AddOwnedComponent, so the test never deletes this
		// component; its destruction shows in the final trace.
		oCEngineTestComponent* second = oNew<oCEngineTestComponent>(&trace, false);
		object._AddOwnedComponent(*second, "second");
	}
	// The member component goes with its class, before the game-object part
	// destroys the owned ones.
	EXPECT_EQ(trace, (oTGoTestTrace{"member.destroyed", "second.destroyed"}));
}

// The object shows its start visibility while the game runs and its edition
// visibility otherwise.
TEST(GameObject, VisibilityOnStartAndStop)
{
	struct oSCase
	{
		bool m_bOnStart, m_bInEdition, m_bBefore;
		bool m_bRunning, m_bStopped;
		char const* m_szReason;
	};
	// The second and third rows show that stopping does not bring back the earlier state: an
	// object hidden before the start ends visible, and one visible before it ends hidden, both
	// following the edition flag.
	oSCase const cases[] = {
		{false, true, true, false, true, "hidden at start, visible again after stop"},
		{true, true, false, true, true, "a hidden object shows at start"},
		{true, false, true, true, false, "hidden in edition: shown only while running"},
		{false, false, false, false, false, "never shown"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oCEngineTestGo object;
		object.SetVisibleOnStart(c.m_bOnStart);
		object.SetVisibleInEdition(c.m_bInEdition);
		// Set after the two flags, so that the row's starting state is what the object has when it
		// starts.
		object.SetVisible(c.m_bBefore);
		object._GameStart();
		EXPECT_EQ(object.IsVisible(), c.m_bRunning);
		object._GameStop();
		EXPECT_EQ(object.IsVisible(), c.m_bStopped);
		EXPECT_EQ(object.IsVisibleInEdition(), c.m_bInEdition);
	}
}

// Each stored version reads only its own fields; a misread shows in the tail
// value that follows the game-object part.
TEST(GameObject, StoredVersions)
{
	struct oSCase
	{
		unsigned m_uMinor;
		char const* m_szBody;
		bool m_bLoads;
		char const* m_szName;
		bool m_bPick;
		unsigned m_uFlags;
		bool m_bSync;
		char const* m_szReason;
	};
	// Rows below version 12 hold just the fields their version knew; the tail value is added by
	// the loop. Only the row for version 11 has synchronisation on, followed by the parent's type
	// and its name.
	oSCase const cases[] = {
		{0, "b|=0\n", true, "", false, 0, false, "version 0 stores no name"},
		{1, "b|=0\ns|=Crate\n", true, "Crate", false, 0, false, "version 1 stores the name only"},
		{2, "b|=0\ns|=Crate\nb|=0\n", true, "Crate", true, 0, false, "version 2 drops one bool and allows picking"},
		{9, "b|=0\ns|=Crate\ns|=Props\nb|=0\nb|=1\nb|=1\nb|=0\nu|=5\n", true, "Crate", false, 5, false,
			"version 9 stores the flags as a plain value"},
		{10, "b|=0\ns|=Crate\ns|=Props\nb|=0\nb|=1\nb|=1\nb|=0\nu|FlagsMgrVersion=0\nu|Flags=5\n", true, "Crate", false, 5, false,
			"version 10 stores the flags in the manager's form"},
		{11,
			"b|=0\ns|=Crate\ns|=Props\nb|=0\nb|=1\nb|=1\nb|=0\nu|FlagsMgrVersion=0\nu|Flags=5\nb|=1\ni|=2\ns|=level:Parent\n", true,
			"Crate", false, 5, true, "version 11 adds the sync parent"},
		{12, c_szGoBody12, true, "Crate", false, 5, false, "version 12 adds the unused block"},
		{13, c_szGoBody12, false, "", false, 0, false, "a future minor version is refused"},
		{10, "b|=0\ns|=Crate\ns|=Props\nb|=0\nb|=1\nb|=1\nb|=0\nu|FlagsMgrVersion=0\n", false, "", false, 0, false,
			"a truncated part fails"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oCEngineTestGo object;
		// Versions 0 and 1 store no pick value, so this false has to survive their load, while
		// version 2 has to turn it to true. Starting from true would hide that difference.
		object.SetPickAllowed(false);
		std::string const text = oGoFileHead(c.m_uMinor) + c.m_szBody + "i|m_iTail=7\n}\n";
		ASSERT_EQ(oLoadText(object, text), c.m_bLoads);
		// For a refused file the return value is all that is checked. What the object holds after
		// a failed load is not fixed here.
		if (!c.m_bLoads)
			continue;
		EXPECT_EQ(oTestStr(object.GetGoName()), c.m_szName);
		EXPECT_EQ(object.IsPickAllowed(), c.m_bPick);
		// Versions 9 and 10 store the same 5, first as one value and then behind the flags
		// manager's version field, and both must give the same flags.
		EXPECT_EQ(object.GetGameFlags(), c.m_uFlags);
		EXPECT_EQ(object.IsSyncEnabled(), c.m_bSync);
		EXPECT_EQ(object.m_iTail, 7);
		// Reading narrows the sync-parent type to the object's own class.
		EXPECT_EQ(object.GetSyncParentPtr().GetTargetType(), object.GetMetaClass());
		if (c.m_bSync)
		{
			EXPECT_EQ(oTestStr(object.GetSyncParentPtr().GetTargetName()), "level:Parent");
		}
	}
}

TEST(GameObject, WritesTheCurrentVersion)
{
	oCEngineTestGo object;
	object.SetGoName("Crate");
	object.SetTvFolderName("Props");
	object.SetExcludedFromPrefab(true);
	object.SetVisibleInEdition(true);
	object.SetVisibleOnStart(false);
	object.SetPickAllowed(false);
	object.SetGameFlags(5);
	object.m_iTail = 7;
	oCMemoryTextStream memory;
	ASSERT_TRUE(oISerializable::SaveContentToTextStream(object, memory));
	std::string const written = oTestStr(memory.GetText());
	// Fields without a name are written as the format writes a null name.
	std::string const body = std::string("b|(null)=0\ns|(null)=Crate\ns|(null)=Props\nb|(null)=1\nb|(null)=0\nb|(null)=1\nb|(null)=0\n"
										 "u|FlagsMgrVersion=0\nu|Flags=5\nb|(null)=0\n"
										 "s|=\ns|=\nf|=1\nf|=1\nf|=1\nf|=1\nf|=1\nf|=1\nb|=0\nb|=0\n") +
							 "i|m_iTail=7\n}\n";
	// The body is searched for within the text, so the class table above it can change without
	// failing this test. The whole text is printed when the body is not found.
	EXPECT_NE(written.find(body), std::string::npos) << written;

	oCEngineTestGo loaded;
	// Reading the writer's own output shows that fields named (null) are accepted just like the
	// empty names in the handmade bodies.
	ASSERT_TRUE(oLoadText(loaded, written));
	EXPECT_EQ(oTestStr(loaded.GetTvFolderName()), "Props");
	EXPECT_TRUE(loaded.IsExcludedFromPrefab());
	EXPECT_FALSE(loaded.IsVisibleOnStart());
	EXPECT_EQ(loaded.m_iTail, 7);
}

// Files from before a class of the chain existed still read.
TEST(GameObject, HierarchyChangesOnLoad)
{
	struct oSCase
	{
		char const* m_szClasses;
		bool m_bImmaterial;
		char const* m_szBody;
		unsigned m_uFlags;
		char const* m_szReason;
	};
	// The first table has no oIGameComposite, so oIGameObject rests directly on oIGameAtom. The
	// second keeps the id 5488623 under a name spelled differently. The third derives the
	// immaterial test class straight from oCGameObject at 1.9, so its body has to use the plain
	// flags value of version 9.
	oSCase const cases[] = {
		{"*Classes=6\n*Class0=oCEngineTestGo[95301](1.0)<[6034]\n*Class1=oCGameObject[6034](1.12)<[6033]\n"
		 "*Class2=oIGameObject[6033](1.0)<[45428]\n*Class3=oIGameAtom[45428](1.1)<[836570]\n"
		 "*Class4=oISynchronizable[836570](1.1)<[1941868]\n*Class5=oISerializable[1941868](1.0)\n",
			false, c_szGoBody12, 5, "the object sat on the atom before the composite class"},
		{"*Classes=8\n*Class0=oCEngineTestImmaterialGo[95304](1.0)<[5488623]\n*Class1=oIImmaterialGO[5488623](1.0)<[6034]\n"
		 "*Class2=oCGameObject[6034](1.12)<[6033]\n*Class3=oIGameObject[6033](1.0)<[45427]\n"
		 "*Class4=oIGameComposite[45427](1.0)<[45428]\n*Class5=oIGameAtom[45428](1.1)<[836570]\n"
		 "*Class6=oISynchronizable[836570](1.1)<[1941868]\n*Class7=oISerializable[1941868](1.0)\n",
			true, c_szGoBody12, 5, "the immaterial class had a capital O at its end"},
		{"*Classes=7\n*Class0=oCEngineTestImmaterialGo[95304](1.0)<[6034]\n"
		 "*Class1=oCGameObject[6034](1.9)<[6033]\n*Class2=oIGameObject[6033](1.0)<[45427]\n"
		 "*Class3=oIGameComposite[45427](1.0)<[45428]\n*Class4=oIGameAtom[45428](1.1)<[836570]\n"
		 "*Class5=oISynchronizable[836570](1.1)<[1941868]\n*Class6=oISerializable[1941868](1.0)\n",
			true, "b|=0\ns|=Crate\ns|=Props\nb|=0\nb|=1\nb|=1\nb|=0\nu|=5\n", 5,
			"an object stored before the immaterial class keeps its game-object version"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		std::string const text =
			std::string("//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n") + c.m_szClasses + "*Objects=0\nObject=C0\n{\n" + c.m_szBody + "i|m_iTail=7\n}\n";
		oCEngineTestGo placed;
		oCEngineTestImmaterialGo immaterial;
		// Both objects are built in each pass and the reference picks the one the row describes.
		// The cast gives the two branches a common type.
		oCGameObject& object = c.m_bImmaterial ? static_cast<oCGameObject&>(immaterial) : placed;
		ASSERT_TRUE(oLoadText(object, text));
		EXPECT_EQ(oTestStr(object.GetGoName()), "Crate");
		EXPECT_EQ(object.GetGameFlags(), c.m_uFlags);
		// Each test class declares its own m_iTail, so it is read from the concrete object and not
		// through the common reference. A wrong count of fields read in the game-object part would
		// show here.
		EXPECT_EQ(c.m_bImmaterial ? immaterial.m_iTail : placed.m_iTail, 7);
	}
}

TEST(GameObject, ImmaterialDefaults)
{
	oCEngineTestImmaterialGo immaterial;
	EXPECT_FALSE(immaterial.IsVisible());
	EXPECT_FALSE(immaterial.IsPickAllowed());
	EXPECT_FALSE(immaterial.IsImRVisible());
	EXPECT_FALSE(immaterial.GetVisibleInEditionVisible());
	EXPECT_TRUE(immaterial.GetPosFreedom() == oCAxisFreedom::None);
	oCOBox3 box;
	immaterial.GetWorldOBox(box);
	// The box of an immaterial object is inside out, with its minimum above its maximum and the Y
	// minimum at the largest float. Code that uses the box has to expect this and not take it for
	// a real extent.
	EXPECT_GT(box.m_b3Box.m_v3Min.m_fX, box.m_b3Box.m_v3Max.m_fX);
	EXPECT_EQ(box.m_b3Box.m_v3Min.m_fY, 3.4028235e38f);

	oCEngineTestGo placed;
	EXPECT_TRUE(placed.GetVisibleInEditionVisible());
	placed.SetInitPos(oCVec3(1.f, 2.f, 3.f));
	placed.GetWorldOBox(box);
	// The placed test object reaches half a unit to each side of its position: at x = 1 the box
	// runs from 0.5 to 1.5.
	EXPECT_EQ(box.m_b3Box.m_v3Min, oCVec3(0.5f, 1.5f, 2.5f));
	EXPECT_EQ(box.m_b3Box.m_v3Max, oCVec3(1.5f, 2.5f, 3.5f));
}

TEST(GameObject, TransformSignalsCarryTheirMask)
{
	struct oSListener
	{
		void OnInit(unsigned mask) { m_auInit.push_back(mask); }
		void OnCur(unsigned mask) { m_auCur.push_back(mask); }
		std::vector<unsigned> m_auInit, m_auCur;
	} listener;
	oCEngineTestGo object;
	// Both calls point at the local listener, so they are valid only as long as it lives.
	oCTCall1<unsigned int> const onInit(&listener, &oSListener::OnInit), onCur(&listener, &oSListener::OnCur);
	object.RegisterTransformChangedCallbacks(onInit, onCur, true);
	object.SetInitPos(oCVec3(1.f, 0.f, 0.f));
	object.SetInitRot(oCQuaternion::Identity);
	object.SetCurPos(oCVec3(2.f, 0.f, 0.f));
	object.SetCurRot(oCQuaternion::Identity);
	object.OffsetEnginePos(oCVec3(1.f, 0.f, 0.f), false);
	// The same two calls are passed again with false to take them off. The SetInitPos that follows
	// must then go unheard, which is why the initial list ends with two masks.
	object.RegisterTransformChangedCallbacks(onInit, onCur, false);
	object.SetInitPos(oCVec3::Null);
	// A position change sends 7, bits 0 to 2, and a rotation change sends 56, bits 3 to 5, so the
	// two can be combined without overlap.
	EXPECT_EQ(listener.m_auInit, (std::vector<unsigned>{7, 56}));
	// The third mask comes from OffsetEnginePos, which counts as a change of the current position.
	EXPECT_EQ(listener.m_auCur, (std::vector<unsigned>{7, 56, 7}));
	// SetCurPos put x at 2 and the offset added 1. The initial position set to null at the end
	// does not move the current one.
	EXPECT_EQ(object.GetPos(), oCVec3(3.f, 0.f, 0.f));
}

TEST(GameObject, ScriptPlacesAndMoves)
{
	oCEngineTestGo object, other;
	object.SetPos(oCVec3(0.f, 0.f, 0.f));
	other.SetPos(oCVec3(1.f, 1.f, 0.f));
	// Distances that can be checked by hand: (3, 4, 0) lies 5 from the origin, and the other
	// object at (1, 1, 0) lies the square root of 2 away, about 1.414.
	oCVec3 far(3.f, 4.f, 0.f);
	EXPECT_FLOAT_EQ(object.Sc_GetDistanceTo(oVecTarget(far)), 5.f);
	EXPECT_FLOAT_EQ(object.Sc_GetDistanceTo(oGoTarget(other)), std::sqrt(2.f));
	// A distance of -1 means that the target gives no position, either because it is empty or
	// because its type is not a place. Callers have to test for it before comparing distances.
	EXPECT_EQ(object.Sc_GetDistanceTo(oCTypedPtr()), -1.f);
	int notAPlace = 0;
	EXPECT_EQ(object.Sc_GetDistanceTo(oCTypedPtr(&notAPlace, *oCTypedPtr::MetaClass())), -1.f);
	// Within 1 on every axis but not within the distance.
	EXPECT_FALSE(object.Sc_GetProximity(oGoTarget(other), 1.f));
	EXPECT_TRUE(object.Sc_GetProximity(oGoTarget(other), 1.5f));
	// An empty target is near nothing, however large the radius. The -1 from the distance call
	// must not be taken for a distance below 100.
	EXPECT_FALSE(object.Sc_GetProximity(oCTypedPtr(), 100.f));

	struct oSMove
	{
		oCVec3 m_v3To;
		float m_fStep;
		oCVec3 m_v3Expected;
		char const* m_szReason;
	};
	// All moves start at the origin, and the step is the longest distance covered by one call.
	// Towards x = 4 a step of 1 gives 1; towards x = 0.5 the same step ends at 0.5 and does not
	// overshoot. The last row has no direction at all, so the result must be exact and not come
	// from dividing by a zero length.
	oSMove const moves[] = {
		{{0.5f, 0.f, 0.f}, 1.f, {0.5f, 0.f, 0.f}, "a target closer than the step is reached exactly"},
		{{4.f, 0.f, 0.f}, 1.f, {1.f, 0.f, 0.f}, "a far target is approached by the step"},
		{{4.f, 0.f, 0.f}, 0.f, {0.f, 0.f, 0.f}, "no speed, no move"},
		{{4.f, 0.f, 0.f}, -1.f, {0.f, 0.f, 0.f}, "a negative speed does not move away"},
		{{0.f, 0.f, 0.f}, 1.f, {0.f, 0.f, 0.f}, "already there"},
	};
	for (oSMove const& m : moves)
	{
		SCOPED_TRACE(m.m_szReason);
		EXPECT_EQ(oCGameObject::MoveTowards(oCVec3::Null, m.m_v3To, m.m_fStep), m.m_v3Expected);
	}

	struct oSLook
	{
		oCVec3 m_v3Target;
		bool m_bTurns;
		char const* m_szReason;
	};
	// The first target is at a squared distance of 0.001² + 0.001² = 2e-6, which is below the
	// limit of 3e-6, so there is no usable direction to turn to.
	oSLook const looks[] = {
		{{0.001f, 0.001f, 0.f}, false, "within sqrt(3e-6) the rotation stays"},
		{{0.f, 0.f, -5.f}, true, "a target away turns the object along it"},
		{{3.f, 0.f, 0.f}, true, "any direction away turns"},
	};
	for (oSLook const& l : looks)
	{
		SCOPED_TRACE(l.m_szReason);
		oCEngineTestGo looker;
		// The starting rotation is not the identity, so a rotation left alone can be told apart
		// from one that was reset.
		oCQuaternion const before(0.f, 0.f, 0.70710678f, 0.70710678f);
		looker.SetRot(before);
		// The table is const and oVecTarget needs a vector it can point to, so the target is
		// copied first.
		oCVec3 target = l.m_v3Target;
		looker.Sc_LookTowards(oVecTarget(target));
		if (!l.m_bTurns)
		{
			// Compared for exact equality, because the rotation must not have been written at all,
			// not even with a nearly equal value.
			EXPECT_EQ(looker.GetRot().Dot(before), before.Dot(before));
			continue;
		}
		oCVec3 const at = looker.GetRot().ComputeAt();
		oCVec3 const wanted = l.m_v3Target.GetNormalized();
		// Both vectors have unit length, so a dot product of 1 means the same direction. The
		// tolerance allows for rounding in the quaternion.
		EXPECT_NEAR(at.Dot(wanted), 1.f, 1e-5f);
	}
}

TEST(GameObject, CopyParametersLeavesComponentsAndFolder)
{
	oCEngineTestGo source, target;
	source.SetGoName("Crate");
	source.SetTvFolderName("Props");
	source.SetPickAllowed(false);
	source.SetVisibleOnStart(false);
	source.SetVisibleInEdition(false);
	source.SetGameFlags(9);
	source.SetInitialPos(oCVec3(1.f, 2.f, 3.f));
	// Values that are set on the source and expected on the target cover what is copied. The
	// folder name is set too, but the target's must stay empty.
	target.CopyParameters(source);
	EXPECT_EQ(oTestStr(target.GetGoName()), "Crate");
	EXPECT_TRUE(target.GetTvFolderName().IsEmpty());
	EXPECT_FALSE(target.IsPickAllowed());
	EXPECT_FALSE(target.IsVisibleOnStart());
	EXPECT_FALSE(target.IsVisibleInEdition());
	EXPECT_EQ(target.GetGameFlags(), 9u);
	EXPECT_EQ(target.GetInitialPos(), oCVec3(1.f, 2.f, 3.f));
	oCTString<char> tvName;
	oCEngineTestGo unnamed;
	unnamed.GetTvName(tvName);
	// An object without a name still gets a text to show. The check looks for the fallback part
	// alone and leaves the rest of the text open.
	EXPECT_NE(oTestStr(tvName).find(" (no name)"), std::string::npos);
}
