// The prefab object over the cooked fixture folder Data/Prefabs/ (archive
// "dungeon_prefab"): PrefabParent.level.ot holds a prefab of
// PrefabA.level.ot at (1, 0, 0) turned 90 degrees about Y; PrefabA holds two
// dummies, a dummy excluded from prefabs (dropped by cooking) and a timer.
// Placement of the children, the box, old minors, saved states, stream
// events, empty references and bad input (missing levels, cycles, NaN
// transforms, names leaving the archive).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <type_traits>

#include "Engine/Objects/oGoCategory.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Game/Logic/oTimerGo.h"
#include "Game/Prefab/oMultiGameObject.h"
#include "Math/Geometry/oBox.h"
#include "PlacedGoTestTypes.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestResourceRoot.h"
#include "Support/TestSerialization.h"

static_assert(!std::is_copy_constructible_v<oCMultiGameObjectState>, "a prefab state owns its child states");

namespace
{
	std::string const c_sRoot = std::string(TARN_TEST_DATA) + "/Prefabs/";
	std::string const c_sParent = c_sRoot + "dungeon_prefab/PrefabParent.level.ot";
	float const c_fPrefabHalf = std::sqrt(0.5f);
	oCQuaternion const c_qQuarterY(0.f, c_fPrefabHalf, 0.f, c_fPrefabHalf);
	oCQuaternion const c_qChildB(0.f, 0.f, 0.6f, 0.8f);

	class Prefab : public ::testing::Test
	{
	protected:
		void SetUp() override { ASSERT_TRUE(oOpenResourceRoot(c_sRoot.c_str())); }
		void TearDown() override
		{
			g_oLibraryManager.ShutDown();
			g_oArchiveManager.ShutDown();
		}
	};

	// A level made in code holding one prefab of the given level.
	struct oSPrefabScene
	{
		explicit oSPrefabScene(char const* path)
		{
			m_pPrefab = oTestAddNamedGo<oCMultiGameObject>(m_oLevel, "Prefab");
			if (path)
				m_pPrefab->m_rLevel = oCResourceRef(oCTStrLiteral<char>("dungeon_prefab"), oCTStr<char>(path));
		}
		void Add() { m_oRun.AddLevel(m_oLevel); }
		oCGameObject* Child(char const* name) const { return m_pPrefab->Sc_FindGo(oCTString<char>(name)); }
		oCGameLevel m_oLevel;
		oCSceneRunner m_oRun;
		oCMultiGameObject* m_pPrefab = nullptr;
	};

	void oExpectPlacedNear(oCVec3 const& a, oCVec3 const& b)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, 1e-5f) << oTestVec(a) << " vs " << oTestVec(b);
		EXPECT_NEAR(a.m_fY, b.m_fY, 1e-5f) << oTestVec(a) << " vs " << oTestVec(b);
		EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-5f) << oTestVec(a) << " vs " << oTestVec(b);
	}
	void oExpectSameRotation(oCQuaternion const& a, oCQuaternion const& b)
	{
		EXPECT_NEAR(std::fabs(a.Dot(b)), 1.f, 1e-5f) << oTestQuat(a) << " vs " << oTestQuat(b);
	}

	std::string oU32(uint32_t v) { return std::string(reinterpret_cast<char const*>(&v), 4); }
	std::string oBinStr(std::string const& text) { return oU32(uint32_t(text.size())) + text; }

	// A prefab of PrefabA at (1, 0, 0) in the binary form an older minor
	// wrote: this program's form with the class's minor lowered in the
	// table, the game-object part (from the atom's bool before the name to
	// the position) and the later flags taken out, and for minor 2 the old
	// level name in place of the reference. Empty when a piece is not found.
	std::string oOldPrefabBinary(unsigned minor)
	{
		oCMultiGameObject prefab;
		prefab.SetGoName(oCTStrLiteral<char>("Gate"));
		prefab.m_rLevel = oCResourceRef(oCTStrLiteral<char>("dungeon_prefab"), oCTStrLiteral<char>("PrefabA.level.ot"));
		prefab.SetInitialPos(oCVec3(1.f, 0.f, 0.f));
		std::string data = oTestSaveObject(prefab, true);
		std::string const entry = oBinStr("oCMultiGameObject") + oU32(5720) + oU32(1) + oU32(7);
		size_t const table = data.find(entry);
		size_t const name = data.find(oBinStr("Gate"));
		if (table == std::string::npos || name == std::string::npos || name == 0)
			return std::string();
		data.replace(table + entry.size() - 4, 4, oU32(minor));
		float const placement[7] = {1.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f};
		std::string const pos(reinterpret_cast<char const*>(placement), sizeof placement);
		std::string const ref = oBinStr("dungeon_prefab") + oBinStr("PrefabA.level.ot");
		size_t const goPart = name - 1;
		size_t const at = data.find(pos, goPart);
		size_t const refAt = at == std::string::npos ? at : data.find(ref, at);
		if (refAt != at + pos.size())
			return std::string();
		std::string const head = data.substr(0, goPart);
		std::string const tail = data.substr(refAt + ref.size() + 3); // the three flags
		return minor == 2 ? head + oBinStr("PrefabA") + pos + tail : head + pos + ref + tail;
	}

	bool oInScene(oCGameScene const& scene, oCGameObject const* object)
	{
		for (oCGameObject const* go : scene.GetGameObjects())
			if (go == object)
				return true;
		return false;
	}
} // namespace

TEST(PrefabClasses, Registrations)
{
	oExpectClassRegistration({"oCMultiGameObject", 5720, "oCGameObject", 1, 7, false});
	oExpectClassRegistration({"oCMultiGameObjectState", 137627945, "oIGoState", 1, 1, false});
	oIMetaClass const* meta = oCTRegisterClass<oCMultiGameObject>::MetaClass();
	EXPECT_TRUE(meta->GetLabel() == "Prefab");
	EXPECT_TRUE(oSGameObjectClass::GetMetaClassCategory(*meta) == oGameObjectMetaClassCategory::Build());
	EXPECT_EQ(oTestStr(oSGoClassIcon::Get(*meta)), "Editor/Icon/icon_prefab_16.png");
	EXPECT_TRUE(meta->HasFlags(4u));
	oIMetaField const* ignoreMerge = meta->FindField(5724, false);
	ASSERT_NE(ignoreMerge, nullptr);
	EXPECT_EQ(oTestStr(ignoreMerge->GetCategory()), "Cooking");
	oCMultiGameObject prefab;
	EXPECT_FALSE(prefab.IsGameUpdatable());
	EXPECT_EQ(prefab.GrabLevel().GetParentGo(), &prefab);
}

// The parent file's prefab places PrefabA's children by its transform; at
// the origin they stand where PrefabA puts them; a move carries them all
// but an excluded one, keeping rotations; a turn turns positions and
// rotations about the prefab.
TEST_F(Prefab, PlacesItsChildren)
{
	oCSceneRunner run;
	oCGameLevel parent;
	ASSERT_TRUE(run.LoadLevel(parent, c_sParent));
	ASSERT_EQ(parent.GetGameObjects().GetLength(), 1u);
	oCMultiGameObject& prefab = *static_cast<oCMultiGameObject*>(parent.GetGameObjects()[0]);
	ASSERT_TRUE(prefab.IsInScene());
	oCGameObject* a = prefab.Sc_FindGo(oCTString<char>("ChildA"));
	oCGameObject* b = prefab.Sc_FindGo(oCTString<char>("ChildB"));
	ASSERT_TRUE(a && b);
	EXPECT_EQ(prefab.Sc_FindGo(oCTString<char>("Excluded")), nullptr) << "cooking drops objects excluded from prefabs";
	EXPECT_EQ(prefab.Sc_FindGo(oCTString<char>()), nullptr);
	EXPECT_TRUE(oInScene(run.GrabScene(), a));
	oExpectPlacedNear(a->GetInitialPos(), oCVec3(2.f, 0.f, 0.f));
	oExpectSameRotation(a->GetInitialRot(), c_qQuarterY);
	oExpectPlacedNear(b->GetInitialPos(), oCVec3(1.f, 0.f, -2.f));
	oExpectSameRotation(b->GetInitialRot(), c_qQuarterY * c_qChildB);

	prefab.SetInitialRot(oCQuaternion::Identity);
	prefab.SetInitialPos(oCVec3::Null);
	EXPECT_EQ(oTestVec(a->GetInitialPos()), oTestVec(oCVec3(0.f, 0.f, 1.f)));
	EXPECT_EQ(oTestVec(b->GetInitialPos()), oTestVec(oCVec3(2.f, 0.f, 0.f)));
	EXPECT_EQ(oTestQuat(b->GetInitialRot()), oTestQuat(c_qChildB));

	b->SetExcludedFromPrefab(true);
	prefab.SetInitialPos(oCVec3(1.f, 0.f, 0.f));
	EXPECT_EQ(oTestVec(a->GetInitialPos()), oTestVec(oCVec3(1.f, 0.f, 1.f)));
	EXPECT_EQ(oTestQuat(a->GetInitialRot()), oTestQuat(oCQuaternion::Identity));
	EXPECT_EQ(oTestVec(b->GetInitialPos()), oTestVec(oCVec3(2.f, 0.f, 0.f))) << "excluded: not moved";
	// Not in the box: only ChildA's 0.4 m cube (the timer has no body).
	oCOBox3 box;
	prefab.GetWorldOBox(box);
	oExpectPlacedNear(box.m_b3Box.m_v3Min, oCVec3(-0.2f, -0.2f, 0.8f));
	oExpectPlacedNear(box.m_b3Box.m_v3Max, oCVec3(0.2f, 0.2f, 1.2f));
	b->SetExcludedFromPrefab(false);
	prefab.GetWorldOBox(box);
	// ChildB stayed at (2, 0, 0): 1 m from the prefab, its turned cube 0.248 m wide.
	EXPECT_NEAR(box.m_b3Box.m_v3Max.m_fX, 1.248f, 1e-5f) << "counted again";

	prefab.SetInitialRot(c_qQuarterY);
	oExpectPlacedNear(a->GetInitialPos(), oCVec3(2.f, 0.f, 0.f));
	oExpectPlacedNear(b->GetInitialPos(), oCVec3(1.f, 0.f, -2.f));
	oExpectSameRotation(b->GetInitialRot(), c_qQuarterY * c_qChildB);
	run.RemoveLevel(parent);
}

// Minor 2 names the level, in the old prefab archive; minor 3 has no
// game-object part nor flags and loads and adds on registration; in the
// text fixtures and in binary.
TEST_F(Prefab, OldMinors)
{
	{
		oCSceneRunner run;
		oCGameLevel level;
		ASSERT_TRUE(run.LoadLevel(level, std::string(TARN_TEST_DATA) + "/PrefabMinor2.level.ot"));
		oCMultiGameObject& prefab = *static_cast<oCMultiGameObject*>(level.GetGameObjects()[0]);
		EXPECT_EQ(oTestStr(prefab.m_rLevel.GetArchiveId()), "dungeon_prefab");
		EXPECT_EQ(oTestStr(prefab.m_rLevel.GetPath()), "PrefabA.level.ot");
		EXPECT_EQ(prefab.GrabLevel().GetGameObjects().GetLength(), 3u);
		run.RemoveLevel(level);
	}
	oCSceneRunner run;
	oCGameLevel level;
	ASSERT_TRUE(run.LoadLevel(level, std::string(TARN_TEST_DATA) + "/PrefabMinor3.level.ot"));
	oCMultiGameObject& prefab = *static_cast<oCMultiGameObject*>(level.GetGameObjects()[0]);
	EXPECT_TRUE(prefab.m_bLoadOnRegister);
	EXPECT_TRUE(prefab.GetAddToLevelOnStart());
	EXPECT_TRUE(prefab.IsLevelLoaded());
	EXPECT_TRUE(prefab.IsInScene());
	oCGameObject const* a = prefab.Sc_FindGo(oCTString<char>("ChildA"));
	ASSERT_NE(a, nullptr);
	EXPECT_EQ(oTestVec(a->GetInitialPos()), oTestVec(oCVec3(1.f, 0.f, 1.f)));
	run.RemoveLevel(level);

	// The same minors in the binary format.
	for (unsigned minor : {2u, 3u})
	{
		SCOPED_TRACE(minor);
		std::string const data = oOldPrefabBinary(minor);
		ASSERT_FALSE(data.empty());
		oCSceneRunner binaryRun;
		oCGameLevel binaryLevel;
		oCMultiGameObject* old = oNew<oCMultiGameObject>();
		binaryLevel.AddGameObject(*old);
		ASSERT_TRUE(oTestLoadObject(*old, data, true));
		EXPECT_EQ(oTestStr(old->m_rLevel.GetArchiveId()), "dungeon_prefab");
		EXPECT_EQ(oTestStr(old->m_rLevel.GetPath()), "PrefabA.level.ot");
		EXPECT_TRUE(old->GetGoName().IsEmpty()) << "no game-object part";
		EXPECT_TRUE(old->m_bLoadOnRegister);
		EXPECT_TRUE(old->GetAddToLevelOnStart());
		binaryRun.AddLevel(binaryLevel);
		oCGameObject const* child = old->Sc_FindGo(oCTString<char>("ChildA"));
		ASSERT_NE(child, nullptr);
		EXPECT_EQ(oTestVec(child->GetInitialPos()), oTestVec(oCVec3(1.f, 0.f, 1.f)));
		binaryRun.RemoveLevel(binaryLevel);
	}
}

// Bad files: a transform that is not finite, an old name that leaves the
// archive; both refused with an error, the level as it was.
TEST_F(Prefab, RefusesBadFiles)
{
	std::string const minor2 = oTestReadFile(std::string(TARN_TEST_DATA) + "/PrefabMinor2.level.ot");
	std::string const parent = oTestReadFile(c_sParent);
	struct
	{
		char const* m_szWhy;
		std::string m_sFrom, m_sFind, m_sReplace;
	} const cases[] = {
		{"a NaN position", parent, "f|(null)=1\nf|(null)=0\nf|(null)=0\nf|(null)=0\n", "f|(null)=nan\nf|(null)=0\nf|(null)=0\nf|(null)=0\n"},
		{"an old name that climbs out", minor2, "s|(null)=PrefabA", "s|(null)=../../Secret"},
		{"an absolute old name", minor2, "s|(null)=PrefabA", "s|(null)=/etc/Secret"},
	};
	oCTestTempDir temp;
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		std::string text = c.m_sFrom;
		size_t const at = text.find(c.m_sFind);
		ASSERT_NE(at, std::string::npos);
		text.replace(at, c.m_sFind.size(), c.m_sReplace);
		std::string const path = temp.Path() + "bad.level.ot";
		{
			std::ofstream out(path, std::ios::binary);
			out << text;
		}
		oCGameLevel level;
		EXPECT_FALSE(level.LoadFromTextFile(oCTStr<char>(path.c_str())));
		EXPECT_TRUE(level.GetGameObjects().IsEmpty());
	}
}

// The prefab's own stored form in both formats.
TEST(PrefabClasses, StoredFormRoundTrips)
{
	oCMultiGameObject prefab;
	prefab.SetGoName(oCTStrLiteral<char>("Gate"));
	prefab.m_rLevel = oCResourceRef(oCTStrLiteral<char>("dungeon_prefab"), oCTStrLiteral<char>("Gate.level.ot"));
	prefab.SetInitialPos(oCVec3(1.f, 2.f, 3.f));
	prefab.SetInitialRot(c_qQuarterY);
	prefab.m_bLoadOnRegister = false;
	prefab.SetAddToLevelOnStart(false);
	prefab.m_bIgnoreMerge = true;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCMultiGameObject back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(prefab, binary), binary));
		EXPECT_EQ(oTestStr(back.GetGoName()), "Gate");
		EXPECT_EQ(oTestStr(back.m_rLevel.GetPath()), "Gate.level.ot");
		EXPECT_EQ(oTestVec(back.GetInitialPos()), oTestVec(oCVec3(1.f, 2.f, 3.f)));
		EXPECT_EQ(oTestQuat(back.GetInitialRot()), oTestQuat(c_qQuarterY));
		EXPECT_FALSE(back.m_bLoadOnRegister);
		EXPECT_FALSE(back.GetAddToLevelOnStart());
		EXPECT_TRUE(back.m_bIgnoreMerge);
		oCTString<char> name;
		back.BuildShortName(name);
		EXPECT_EQ(oTestStr(name), "Gate.level.ot");
	}
}

// Out of the scene a save keeps no child states, and its load takes the
// level out; named children get their states back by name, a state of
// another class is left alone; the state round-trips in both formats.
TEST_F(Prefab, SavedStates)
{
	oSPrefabScene scene("PrefabA.level.ot");
	scene.Add();
	scene.m_oRun.Start();
	oCTimerGo* clock = static_cast<oCTimerGo*>(scene.Child("Clock"));
	ASSERT_NE(clock, nullptr);
	clock->Sc_Begin();
	ASSERT_EQ(clock->Sc_GetRunLoopsLeft(), 3u);

	oCMultiGameObjectState saved;
	scene.m_pPrefab->SaveGoState(saved);
	EXPECT_TRUE(saved.m_bAddedToScene);
	ASSERT_EQ(saved.m_vNames.GetLength(), 1u) << "the timer is the only child with a state";
	EXPECT_EQ(oTestStr(saved.m_vNames[0]), "Clock");
	for (bool binary : {false, true})
	{
		oCMultiGameObjectState back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(saved, binary), binary));
		ASSERT_EQ(back.m_vpStates.GetLength(), 1u);
		clock->Sc_End();
		scene.m_pPrefab->LoadGoState(back);
		EXPECT_EQ(clock->Sc_GetRunLoopsLeft(), 3u) << (binary ? "binary" : "text");
	}

	// Another class under the child's name: the child keeps its state.
	oCMultiGameObjectState wrong;
	wrong.m_bAddedToScene = true;
	wrong.m_vNames.AddCopy(oCTString<char>("Clock"));
	wrong.m_vpStates.AddCopy(oIGoState::Create(*oCTRegisterClass<oCMultiGameObjectState>::MetaClass()));
	clock->Sc_End();
	scene.m_pPrefab->LoadGoState(wrong);
	EXPECT_EQ(clock->Sc_GetRunLoopsLeft(), 0u);

	scene.m_pPrefab->Sc_RemoveFromScene();
	EXPECT_FALSE(oInScene(scene.m_oRun.GrabScene(), clock));
	oCMultiGameObjectState out;
	scene.m_pPrefab->SaveGoState(out);
	EXPECT_FALSE(out.m_bAddedToScene);
	EXPECT_TRUE(out.m_vpStates.IsEmpty());
	scene.m_pPrefab->Sc_AddToScene();
	EXPECT_TRUE(oInScene(scene.m_oRun.GrabScene(), clock));
	scene.m_pPrefab->LoadGoState(out);
	EXPECT_FALSE(scene.m_pPrefab->IsInScene());
	EXPECT_FALSE(oInScene(scene.m_oRun.GrabScene(), clock));
	scene.m_oRun.Stop();
}

// Stream events: none changes anything while the prefab is started; after
// stop a reload refills the level and places the new children; unloading
// empties it and unsubscribes.
TEST_F(Prefab, StreamEvents)
{
	oSPrefabScene scene("PrefabA.level.ot");
	scene.m_pPrefab->SetInitialPos(oCVec3(1.f, 0.f, 0.f));
	scene.m_pPrefab->SetInitialRot(c_qQuarterY);
	scene.Add();
	oCGameStream* stream = scene.m_pPrefab->GetStream().Get();
	ASSERT_NE(stream, nullptr);
	ASSERT_TRUE(scene.m_pPrefab->IsSubscribed());
	scene.m_oRun.Start();
	oCGameObject const* a = scene.Child("ChildA");
	stream->NotifyReloading();
	stream->NotifyUnloading();
	stream->NotifyReloaded();
	EXPECT_EQ(scene.Child("ChildA"), a) << "started: nothing changes";
	scene.m_oRun.Stop();

	stream->NotifyReloading();
	EXPECT_TRUE(scene.m_pPrefab->GrabLevel().GetGameObjects().IsEmpty());
	stream->NotifyReloaded();
	oCGameObject const* fresh = scene.Child("ChildA");
	ASSERT_NE(fresh, nullptr);
	EXPECT_TRUE(oInScene(scene.m_oRun.GrabScene(), fresh));
	oExpectPlacedNear(fresh->GetInitialPos(), oCVec3(2.f, 0.f, 0.f));

	stream->NotifyUnloading();
	EXPECT_TRUE(scene.m_pPrefab->GrabLevel().GetGameObjects().IsEmpty());
	EXPECT_FALSE(scene.m_pPrefab->IsSubscribed());
	EXPECT_FALSE(scene.m_pPrefab->IsLevelLoaded());
}

// A stream still loading when the level is filled leaves it empty; its
// loading-done fills it, in a running scene too, and the children start.
TEST_F(Prefab, LoadingDoneFillsALateStream)
{
	oCTResourcePtr<oCGameStream> stream = oCGameStream::Request(
		oCResourceRef(oCTStrLiteral<char>("dungeon_prefab"), oCTStrLiteral<char>("PrefabA.level.ot")), oCRscRequest::Default);
	ASSERT_TRUE(stream);
	stream->SetResourceState(oIResource::ELoadState::NotLoaded);
	oSPrefabScene scene("PrefabA.level.ot");
	scene.Add();
	ASSERT_EQ(scene.m_pPrefab->GetStream().Get(), stream.Get());
	EXPECT_TRUE(scene.m_pPrefab->IsLevelLoaded());
	EXPECT_TRUE(scene.m_pPrefab->GrabLevel().GetGameObjects().IsEmpty());
	scene.m_oRun.Start();
	stream->SetResourceState(oIResource::ELoadState::Loaded);
	stream->NotifyLoadingDone();
	ASSERT_NE(scene.Child("ChildA"), nullptr);
	EXPECT_TRUE(oInScene(scene.m_oRun.GrabScene(), scene.Child("ChildA")));
	EXPECT_TRUE(scene.Child("ChildA")->IsGameStarted());
	// Once filled, a second loading-done changes nothing.
	oCGameObject const* a = scene.Child("ChildA");
	stream->NotifyLoadingDone();
	EXPECT_EQ(scene.Child("ChildA"), a);
	scene.m_oRun.Stop();
}

// In and out of the scene by flag and by script, and the prefab's
// visibility handed to its children while they are in.
TEST_F(Prefab, SceneMembershipAndVisibility)
{
	oSPrefabScene scene("PrefabA.level.ot");
	scene.m_pPrefab->SetAddToLevelOnStart(false);
	scene.Add();
	oCGameObject* a = scene.Child("ChildA");
	ASSERT_NE(a, nullptr);
	EXPECT_TRUE(scene.m_pPrefab->IsLevelLoaded());
	EXPECT_FALSE(scene.m_pPrefab->IsInScene());
	EXPECT_FALSE(oInScene(scene.m_oRun.GrabScene(), a));
	scene.m_pPrefab->SetAddToLevelOnStart(true);
	EXPECT_TRUE(oInScene(scene.m_oRun.GrabScene(), a));
	scene.m_pPrefab->SetInScene(false);
	EXPECT_FALSE(oInScene(scene.m_oRun.GrabScene(), a));
	scene.m_pPrefab->Sc_RemoveFromScene();
	scene.m_pPrefab->Sc_AddToScene();
	scene.m_pPrefab->Sc_AddToScene();
	EXPECT_TRUE(oInScene(scene.m_oRun.GrabScene(), a));
	scene.m_oRun.Start();
	scene.m_pPrefab->SetVisible(false);
	EXPECT_FALSE(a->IsVisible());
	scene.m_pPrefab->SetVisible(true);
	EXPECT_TRUE(a->IsVisible());
	scene.m_oRun.Stop();
}

// No level to show: an empty reference requests nothing and still adds an
// empty level; a missing level and a cycle of prefabs leave the prefab
// empty, with an error, and nothing nests without end.
TEST_F(Prefab, EmptyMissingAndCyclicLevels)
{
	{
		oSPrefabScene scene(nullptr);
		scene.Add();
		EXPECT_FALSE(scene.m_pPrefab->GetStream());
		EXPECT_TRUE(scene.m_pPrefab->IsLevelLoaded());
		EXPECT_TRUE(scene.m_pPrefab->IsInScene());
		EXPECT_FALSE(scene.m_pPrefab->IsSubscribed());
	}
	{
		oSPrefabScene scene("Missing.level.ot");
		scene.Add();
		EXPECT_TRUE(scene.m_pPrefab->GrabLevel().GetGameObjects().IsEmpty());
		EXPECT_TRUE(scene.m_pPrefab->IsLevelLoaded());
	}
	testing::internal::CaptureStderr();
	{
		oSPrefabScene scene("CycleA.level.ot");
		scene.Add();
		oCMultiGameObject* toB = static_cast<oCMultiGameObject*>(scene.Child("ToB"));
		ASSERT_NE(toB, nullptr);
		oCMultiGameObject* toA = static_cast<oCMultiGameObject*>(toB->Sc_FindGo(oCTString<char>("ToA")));
		ASSERT_NE(toA, nullptr);
		EXPECT_TRUE(toA->GrabLevel().GetGameObjects().IsEmpty()) << "CycleA again: refused";
	}
	std::string const err = testing::internal::GetCapturedStderr();
	EXPECT_NE(err.find("Prefab error: the prefab 'ToA' holds itself"), std::string::npos) << err;
}
