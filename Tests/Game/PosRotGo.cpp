// Placed objects in files and in a run: registrations, the dummy in a level
// (byte for byte in text, and through binary), the stored form of every
// kind, old dummy files, broken files, and the transforms of the static and
// dynamic kinds through a run.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "AnimationTestGeometry.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Objects/oGoCategory.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Game/Meshes/oGoCptGeometry.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Math/Geometry/oBox.h"
#include "PlacedGoTestTypes.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	std::string const c_sDummies = std::string(TARN_TEST_DATA) + "/Dummies.level.ot";

	// Unit length, as 4 x 0.25 = 1: a turn of 120 degrees about the (1, 1, 1) diagonal. c_qMoved
	// has unit length too, 0.36 + 0.64 = 1.
	oCQuaternion const c_qTurn(0.5f, 0.5f, 0.5f, 0.5f);
	oCVec3 const c_v3Initial(1.5f, 0.f, -2.25f);
	oCVec3 const c_v3Moved(4.f, 5.f, 6.f);
	oCQuaternion const c_qMoved(0.f, 0.f, 0.6f, 0.8f);

	// Null stands for two cases: the index is past the end, or the object there is not a dummy.
	oCDummyGo* oDummyAt(oCGameLevel const& level, unsigned i)
	{
		return i < level.GetGameObjects().GetLength() ? dynamic_cast<oCDummyGo*>(level.GetGameObjects()[i]) : nullptr;
	}
} // namespace

TEST(PosRotGo, Registrations)
{
	// The id and the two version numbers are those that stored files spell out, as in
	// oCDummyGo[104859708](1.5). A new minor of the dummy also touches the broken-level test,
	// which takes (1.6) as too new.
	oSTestClassRegistration const rows[] = {
		{"oCPosRotGo", 5488622, "oCGameObject", 1, 1, true},
		{"oCDynPosRotGo", 120071811, "oCPosRotGo", 1, 0, true},
		{"oCDummyGo", 104859708, "oCDynPosRotGo", 1, 5, false},
		{"oCMatrixGo", 5488629, "oCGameObject", 1, 0, true},
		{"oCDynMatrixGo", 5488630, "oCMatrixGo", 1, 0, true},
		{"oCExtentGo", 5488628, "oCMatrixGo", 1, 0, true},
		{"oCPosRotSolidGO", 11393117, "oCPosRotGo", 1, 0, true},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	struct
	{
		oIMetaClass const* m_pMeta;
		char const* m_szLabel;
	} const labels[] = {
		{oCTRegisterClass<oCPosRotGo>::MetaClass(), "Static position-rotation"},
		{oCTRegisterClass<oCDynPosRotGo>::MetaClass(), "Dynamic position-rotation"},
		{oCTRegisterClass<oCDummyGo>::MetaClass(), "Dummy"},
		{oCTRegisterClass<oCMatrixGo>::MetaClass(), "Matrix"},
		{oCTRegisterClass<oCDynMatrixGo>::MetaClass(), "Dynamic matrix"},
		{oCTRegisterClass<oCExtentGo>::MetaClass(), "Extent"},
		{oCTRegisterClass<oCPosRotSolidGO>::MetaClass(), "Engine pos+rot+mesh"},
	};
	for (auto const& row : labels)
		EXPECT_TRUE(row.m_pMeta->GetLabel() == row.m_szLabel) << row.m_szLabel;

	oIMetaClass const* dummy = oCTRegisterClass<oCDummyGo>::MetaClass();
	EXPECT_TRUE(oSGameObjectClass::GetMetaClassCategory(*dummy) == oGameObjectMetaClassCategory::Build());
	EXPECT_EQ(oTestStr(oSGoClassIcon::Get(*dummy)), "Editor/Icon/icon_dummy.png");
	// Created by class id; the abstract kinds are not.
	void* made = oCMetaClassLister::GrabInstance()->TryFindMetaClass(oCDummyGo::c_uClassId)->CreateObject();
	ASSERT_NE(made, nullptr);
	// CreateObject hands out a bare void*, so the object goes back through its meta class, which
	// knows the type to destroy.
	dummy->DestroyObject(made);
	EXPECT_EQ(oCTRegisterClass<oCPosRotGo>::MetaClass()->CreateObject(), nullptr);
	EXPECT_EQ(oCTRegisterClass<oCExtentGo>::MetaClass()->CreateObject(), nullptr);

	oCTVector<oIMetaAttribute*> const& attributes = oCTRegisterClass<oCExtentGo>::MetaClass()->GetAttributes();
	// Stops the test on a mismatch, because the next line reads element 0.
	ASSERT_EQ(attributes.GetLength(), 1u);
	EXPECT_TRUE(attributes[0]->GetName() == "m_oExtent");
}

// The hand-written level reads whole and writes back the same bytes; its
// binary form reads back to the same text.
TEST(PosRotGo, DummyLevelRoundTrips)
{
	oCTestTempDir temp;
	oCGameLevel level;
	ASSERT_TRUE(level.LoadFromTextFile(oCTStr<char>(c_sDummies.c_str())));
	ASSERT_EQ(level.GetGameObjects().GetLength(), 2u);
	oCDummyGo const* spawn = oDummyAt(level, 0);
	ASSERT_NE(spawn, nullptr);
	EXPECT_EQ(oTestStr(spawn->GetGoName()), "SpawnPoint");
	EXPECT_EQ(oTestStr(spawn->GetTvFolderName()), "Markers");
	EXPECT_EQ(oTestVec(spawn->GetInitialPos()), oTestVec(c_v3Initial));
	EXPECT_EQ(oTestQuat(spawn->GetInitialRot()), oTestQuat(c_qTurn));
	// A read sets the current transform of a dynamic kind.
	EXPECT_EQ(oTestVec(spawn->GetPos()), oTestVec(c_v3Initial));
	EXPECT_EQ(oTestQuat(spawn->GetRot()), oTestQuat(c_qTurn));

	std::string const ot = temp.Path() + "dummies.level.ot";
	std::string const ob = temp.Path() + "dummies.level.ob";
	ASSERT_TRUE(level.SaveToTextFile(oCTStr<char>(ot.c_str()), false));
	EXPECT_EQ(oTestReadFile(ot), oTestReadFile(c_sDummies));
	ASSERT_TRUE(level.SaveToBinaryFile(oCTStr<char>(ob.c_str()), false));
	// A fresh level, so that nothing left from the text load can stand in for a value the binary
	// file lost.
	oCGameLevel back;
	ASSERT_TRUE(back.LoadFromBinaryFile(oCTStr<char>(ob.c_str())));
	std::string const again = temp.Path() + "again.level.ot";
	ASSERT_TRUE(back.SaveToTextFile(oCTStr<char>(again.c_str()), false));
	EXPECT_EQ(oTestReadFile(again), oTestReadFile(c_sDummies));
}

// Every kind saves and loads its transform (and the extent its shape)
// through a concrete class of the test program, in both formats.
TEST(PosRotGo, EveryKindRoundTrips)
{
	oCMatrix4 scaled = oCMatrix4::Identity;
	// A scale of 2, 1 and 0.5 cannot be held by a position and a rotation, so finding it again
	// after the load shows that the whole matrix is stored.
	scaled.SetOrientation(c_qTurn, oCVec3(2.f, 1.f, 0.5f));
	scaled.SetTranslation(c_v3Initial);
	struct oSCase
	{
		char const* m_szWhy;
		std::function<oCGameObject*()> m_fnNew;
	};
	oSCase const cases[] = {
		{"static position-rotation", [] { return oNew<oCTestPosRotGo>(); }},
		{"dynamic position-rotation", [] { return oNew<oCTestDynPosRotGo>(); }},
		{"the dummy", [] { return oNew<oCDummyGo>(); }},
		{"static matrix", [] { return oNew<oCTestMatrixGo>(); }},
		{"dynamic matrix", [] { return oNew<oCTestDynMatrixGo>(); }},
		{"extent", [] { return oNew<oCTestExtentGo>(); }},
	};
	for (oSCase const& c : cases)
		for (bool binary : {false, true})
		{
			SCOPED_TRACE(std::string(c.m_szWhy) + (binary ? " binary" : " text"));
			// Both objects come from oNew, hence the deleter that calls oDelete. The target is of
			// the same kind but gets none of the values set below, so what it answers later came
			// from the data.
			std::unique_ptr<oCGameObject, oSTestDelete> source(c.m_fnNew()), target(c.m_fnNew());
			source->SetGoName(oCTStrLiteral<char>("Marker"));
			source->SetInitPos(c_v3Initial);
			source->SetInitRot(c_qTurn);
			// Null for the position-rotation kinds. It is tested again after the load to decide
			// whether there is a matrix to compare.
			oCMatrixGo* matrix = dynamic_cast<oCMatrixGo*>(source.get());
			// Replaces what the two setters wrote. As scaled has the same position and turn, the
			// checks after the load hold for both families of classes.
			if (matrix)
				matrix->GrabInitialMatrix() = scaled;
			if (oCExtentGo* extent = dynamic_cast<oCExtentGo*>(source.get()))
				extent->GrabExtent().SetCylinder(0.75f, 2.f);
			std::string const data = oTestSaveObject(*source, binary);
			ASSERT_TRUE(oTestLoadObject(*target, data, binary));
			EXPECT_EQ(oTestStr(target->GetGoName()), "Marker");
			EXPECT_EQ(oTestVec(target->GetInitialPos()), oTestVec(c_v3Initial));
			// For the matrix kinds this also demands that the scale does not show in the rotation.
			EXPECT_EQ(oTestQuat(target->GetInitialRot()), oTestQuat(c_qTurn));
			if (matrix)
			{
				EXPECT_TRUE(dynamic_cast<oCMatrixGo*>(target.get())->GetInitialMatrix() == scaled);
			}
			if (oCExtentGo* extent = dynamic_cast<oCExtentGo*>(target.get()))
			{
				EXPECT_EQ(extent->GetExtent().GetKind(), oSExtent::Cylinder);
				// 0.75 and 2 are exact in binary floating point, so plain equality is right here.
				EXPECT_EQ(extent->GetExtent().m_fCylinderRadius, 0.75f);
				EXPECT_EQ(extent->GetExtent().m_fCylinderHalfHeight, 2.f);
			}
			// Saving the loaded object again must give the same data, which also covers stored
			// fields that have no check of their own above.
			EXPECT_EQ(oTestSaveObject(*target, binary), data);
		}
}

// Dummies of every stored minor: the values the old ones carried are read
// and dropped, so the transform in front of them arrives whole and the file
// reads to its end; a file short of one dropped value is refused.
TEST(PosRotGo, OldDummyVersionsDropTheirExtraValues)
{
	// Seven values: the position 1 2 3, then the rotation x y z w. The texture below adds two
	// strings and the colour four floats.
	char const* const c_szTransform = "f|=1\nf|=2\nf|=3\nf|=0.5\nf|=0.5\nf|=0.5\nf|=0.5\n";
	char const* const c_szTexture = "s|=Editor\ns|=Icon/dummy.png\n";
	char const* const c_szColor = "f|=1\nf|=0.5\nf|=0.25\nf|=1\n";
	struct oSCase
	{
		unsigned m_uMinor;
		std::string m_sExtra;
		bool m_bLoads;
		char const* m_szWhy;
	};
	// The extra values grow with the minor: none at 0, six at 1, seven at 2, eight at 3, and none
	// again from 4 on. In the two refused cases the closing brace comes where the next value is
	// due.
	oSCase const cases[] = {
		{0, "", true, "the first form stored nothing of its own"},
		{1, std::string(c_szTexture) + c_szColor, true, "a texture and a colour"},
		{2, std::string(c_szTexture) + c_szColor + "f|=0.3\n", true, "then a size"},
		{3, std::string(c_szTexture) + c_szColor + "f|=0.3\nb|=1\n", true, "then a flag"},
		{4, "", true, "the look left the file"},
		{5, "", true, "the current form"},
		{3, std::string(c_szTexture) + c_szColor + "f|=0.3\n", false, "the flag of minor 3 is missing"},
		{2, std::string(c_szTexture), false, "the colour of minor 2 is missing"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		std::string const row = "oCDummyGo[104859708](1." + std::to_string(c.m_uMinor) + ")<[120071811]";
		// The rows run from the most derived class upwards, so the dummy becomes C0, the class of
		// the object. row must stay alive during the call, as the list holds just its pointer.
		std::string const text = oTestGoFileHead({row.c_str(), "oCDynPosRotGo[120071811](1.0)<[5488622]", "oCPosRotGo[5488622](1.1)<[6034]"}) +
								 oTestGoBody("Old") + c_szTransform + c.m_sExtra + "}\n";
		oCDummyGo dummy;
		ASSERT_EQ(oTestLoadObject(dummy, text, false), c.m_bLoads);
		// After a refused load the test makes no claim about what the dummy holds.
		if (!c.m_bLoads)
			continue;
		EXPECT_EQ(oTestStr(dummy.GetGoName()), "Old");
		EXPECT_EQ(oTestVec(dummy.GetInitialPos()), oTestVec(oCVec3(1.f, 2.f, 3.f)));
		// The position was checked on the initial transform and the rotation is checked on the
		// current one, so together they also show that the read carried the initial transform
		// over.
		EXPECT_EQ(oTestQuat(dummy.GetRot()), oTestQuat(c_qTurn));
		// Written back in the current form: nothing of the old look.
		oCDummyGo again;
		ASSERT_TRUE(oTestLoadObject(again, oTestSaveObject(dummy, false), false));
		EXPECT_EQ(oTestVec(again.GetInitialPos()), oTestVec(oCVec3(1.f, 2.f, 3.f)));
	}
}

// Former class hierarchies: the static class under its old name, and a
// dummy stored before the dynamic class stood between them.
TEST(PosRotGo, FormerHierarchiesRead)
{
	char const* const c_szTransform = "f|=1\nf|=2\nf|=3\nf|=0.5\nf|=0.5\nf|=0.5\nf|=0.5\n";
	struct oSCase
	{
		// Refers to an array it does not own. The braces in cases make that array live as long as
		// cases, so the rows have to be written in place there; a list assigned later or returned
		// by a function would dangle.
		std::initializer_list<char const*> m_aRows;
		char const* m_szWhy;
	};
	// oCPosRotGO differs from oCPosRotGo in its last letter, while the id 5488622 is the same. In
	// the second and third cases the dummy's super id is 5488622 instead of 120071811, and the row
	// of the dynamic class is absent.
	oSCase const cases[] = {
		{{"oCDummyGo[104859708](1.5)<[120071811]", "oCDynPosRotGo[120071811](1.0)<[5488622]", "oCPosRotGO[5488622](1.1)<[6034]"},
			"the static class under its old name"},
		{{"oCDummyGo[104859708](1.5)<[5488622]", "oCPosRotGo[5488622](1.1)<[6034]"}, "the dummy right above the static class"},
		{{"oCDummyGo[104859708](1.3)<[5488622]", "oCPosRotGO[5488622](1.1)<[6034]"}, "both, with the old look dropped"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		std::string extra;
		// The first row is the dummy's own. At minor 3 it still carries eight values: two strings,
		// four floats of colour, a size and a flag.
		if (std::string(*c.m_aRows.begin()).find("(1.3)") != std::string::npos)
			extra = "s|=\ns|=\nf|=1\nf|=1\nf|=1\nf|=1\nf|=0.4\nb|=0\n";
		oCDummyGo dummy;
		ASSERT_TRUE(oTestLoadObject(dummy, oTestGoFileHead(c.m_aRows) + oTestGoBody("Marker") + c_szTransform + extra + "}\n", false));
		EXPECT_EQ(oTestStr(dummy.GetGoName()), "Marker");
		EXPECT_EQ(oTestVec(dummy.GetPos()), oTestVec(oCVec3(1.f, 2.f, 3.f)));
		EXPECT_EQ(oTestQuat(dummy.GetInitialRot()), oTestQuat(c_qTurn));
	}
}

// Broken levels holding dummies are refused and leave the level untouched.
TEST(PosRotGo, BrokenDummyLevelsAreRefused)
{
	std::string const text = oTestReadFile(c_sDummies);
	ASSERT_FALSE(text.empty());
	// The first dummy's position is 1.5, 0, -2.25, which this text does not match, so the search
	// goes past it to the first 0.5 of the rotation.
	size_t const rotation = text.find("f|(null)=0.5");
	ASSERT_NE(rotation, std::string::npos);
	struct oSCase
	{
		std::string m_sText;
		char const* m_szWhy;
	};
	// The counts 12 and 5 are the lengths of "f|(null)=0.5" and "(1.5)", so each replacement swaps
	// exactly the text found. If the marker between the dummies were not found, substr would keep
	// the whole text, the load would succeed and the case would fail.
	oSCase const cases[] = {
		{text.substr(0, rotation), "cut inside the first dummy's rotation"},
		{text.substr(0, text.find("SingleObject1=C8\n{")), "cut between the dummies"},
		{std::string(text).replace(rotation, 12, "f|(null)=x"), "a rotation that is not a number"},
		{std::string(text).replace(text.find("(1.5)"), 5, "(1.6)"), "a dummy newer than this program"},
	};
	oCTestTempDir temp;
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		std::string const path = temp.Path() + "broken.level.ot";
		// The cases share one path, and "wb" empties the file left by the case before. Binary mode
		// also keeps the line ends as they are in the string.
		if (FILE* f = fopen(path.c_str(), "wb"))
		{
			fwrite(c.m_sText.data(), 1, c.m_sText.size(), f);
			fclose(f);
		}
		oCGameLevel level;
		EXPECT_FALSE(level.LoadFromTextFile(oCTStr<char>(path.c_str())));
		// Matters most for the cut between the dummies: the first one is complete in the file, yet
		// it must not stay behind in the level.
		EXPECT_EQ(level.GetGameObjects().GetLength(), 0u);
	}
}

// A typed pointer names a dummy of the level and resolves to it; a
// pointer to a dummy does not bind an object of another kind.
TEST(PosRotGo, TypedPointerResolvesADummy)
{
	oCGameLevel level;
	oCSceneRunner run;
	ASSERT_TRUE(run.LoadLevel(level, c_sDummies));
	oCDummyGo* exit = oDummyAt(level, 1);
	ASSERT_NE(exit, nullptr);
	// Shares the base oCPosRotGo with the dummy but is not one. The level owns it once it is
	// added, so the test does not delete it.
	oCTestPosRotGo* other = oNew<oCTestPosRotGo>();
	other->SetGoName(oCTStrLiteral<char>("Post"));
	level.AddGameObject(*other);

	// exit is the owner of the pointer, not its target; the target is found by the name set next.
	oCTGoPtr<oCDummyGo> pointer(*exit, oSGoPtrContext::Default);
	pointer.SetTargetName(oCTStrLiteral<char>("SpawnPoint"));
	EXPECT_EQ(pointer._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration), oDummyAt(level, 0));
	EXPECT_EQ(pointer.Get(), oDummyAt(level, 0));
	oCTGoPtr<oCDummyGo> copy(pointer);
	EXPECT_TRUE(copy == pointer);

	oCTGoPtr<oCDummyGo> wrong(*exit, oSGoPtrContext::Default);
	wrong.SetTargetName(oCTStrLiteral<char>("Post"));
	// An object named "Post" is in the level, so the null result comes from its type and not from
	// a failed search by name.
	EXPECT_EQ(wrong._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration), nullptr);
	pointer.Unresolve();
}

namespace
{
	// Where the current transform stands after each moment of a run.
	struct oSTransformKind
	{
		char const* m_szWhy;
		std::function<oCGameObject*()> m_fnNew;
		// When false, setting the current transform has no effect and the object goes on answering
		// its initial one.
		bool m_bDynamic;
		// Counts for the dynamic kinds alone, like the flag below: a static kind is at its initial
		// transform in any case.
		bool m_bResetAfterRead;
		bool m_bResetOnUnregister;
	};

	// Compares the current transform with the one given, and the initial one with c_v3Initial and
	// c_qTurn. It therefore fits objects set up with those two values, and it also catches a move
	// that spills into the initial transform. The comparison is on text with six decimals.
	void oExpectAt(oCGameObject const& go, oCVec3 const& pos, oCQuaternion const& rot, char const* moment)
	{
		SCOPED_TRACE(moment);
		EXPECT_EQ(oTestVec(go.GetPos()), oTestVec(pos));
		EXPECT_EQ(oTestQuat(go.GetRot()), oTestQuat(rot));
		EXPECT_EQ(oTestVec(go.GetInitialPos()), oTestVec(c_v3Initial));
		EXPECT_EQ(oTestQuat(go.GetInitialRot()), oTestQuat(c_qTurn));
	}

	void oMove(oCGameObject& go)
	{
		go.SetCurPos(c_v3Moved);
		go.SetCurRot(c_qMoved);
	}
} // namespace

// Static kinds always answer their initial transform; dynamic ones move and
// go back to the initial transform at the moments of their kind.
TEST(PosRotGo, TransformsThroughARun)
{
	// The dynamic matrix is the one kind whose two reset flags differ from m_bDynamic. Moved to
	// (4, 5, 6), it stays there after a read and after unregistration, but registration, start and
	// stop put it back to (1.5, 0, -2.25) like the others.
	oSTransformKind const kinds[] = {
		{"static position-rotation", [] { return oNew<oCTestPosRotGo>(); }, false, false, false},
		{"static matrix", [] { return oNew<oCTestMatrixGo>(); }, false, false, false},
		{"extent", [] { return oNew<oCTestExtentGo>(); }, false, false, false},
		{"dynamic position-rotation", [] { return oNew<oCTestDynPosRotGo>(); }, true, true, true},
		{"the dummy", [] { return oNew<oCDummyGo>(); }, true, true, true},
		{"dynamic matrix: kept after a read and on unregistration", [] { return oNew<oCTestDynMatrixGo>(); }, true, false, false},
	};
	for (oSTransformKind const& k : kinds)
	{
		SCOPED_TRACE(k.m_szWhy);
		// What the object should answer after oMove: the new place for a dynamic kind, the initial
		// one for a static kind.
		oCVec3 const movedPos = k.m_bDynamic ? c_v3Moved : c_v3Initial;
		oCQuaternion const movedRot = k.m_bDynamic ? c_qMoved : c_qTurn;
		oCGameObject* go = k.m_fnNew();
		go->SetInitPos(c_v3Initial);
		go->SetInitRot(c_qTurn);
		oExpectAt(*go, c_v3Initial, c_qTurn, "initial setters");
		// Saved before the move and later read into the same object, so the object is away from
		// its initial transform when the read comes and a missing reset shows.
		std::string const data = oTestSaveObject(*go, false);
		oMove(*go);
		oExpectAt(*go, movedPos, movedRot, "moved");
		ASSERT_TRUE(oTestLoadObject(*go, data, false));
		bool const keptByRead = k.m_bDynamic && !k.m_bResetAfterRead;
		oExpectAt(*go, keptByRead ? movedPos : c_v3Initial, keptByRead ? movedRot : c_qTurn, "after a read");

		oCGameLevel level;
		oCSceneRunner run;
		// Each moment of the run is preceded by a move. Without it the object would already stand
		// at its initial transform and the check could not tell whether a reset took place.
		oMove(*go);
		level.AddGameObject(*go);
		run.AddLevel(level);
		oExpectAt(*go, c_v3Initial, c_qTurn, "after registration");
		oMove(*go);
		run.Start();
		oExpectAt(*go, c_v3Initial, c_qTurn, "after start");
		oMove(*go);
		// Shows that the start resets once and does not pin the object: a dynamic kind can still
		// be moved while the run is going.
		oExpectAt(*go, movedPos, movedRot, "moved while started");
		run.Stop();
		oExpectAt(*go, c_v3Initial, c_qTurn, "after stop");
		oMove(*go);
		// The level leaves the run but still owns the object, so reading it below is valid.
		run.RemoveLevel(level);
		bool const keptByUnregister = k.m_bDynamic && !k.m_bResetOnUnregister;
		oExpectAt(*go, keptByUnregister ? movedPos : c_v3Initial, keptByUnregister ? movedRot : c_qTurn, "after unregistration");
	}
}

// The current-transform setters tell the listeners; the dynamic initial
// setters move the current transform along.
TEST(PosRotGo, SettersOfTheDynamicKind)
{
	oCDummyGo dummy;
	struct oCHeard
	{
		unsigned m_uMasks = 0;
		// Collects the bits of both calls, so the check is on their union and not on which setter
		// sent which bit: 63 is the six lowest bits together.
		void Heard(unsigned mask) { m_uMasks |= mask; }
	} heard;
	dummy.m_oCurrentTransformChanged.Add(&heard, &oCHeard::Heard);
	dummy.SetCurPos(c_v3Moved);
	dummy.SetCurRot(c_qMoved);
	EXPECT_EQ(heard.m_uMasks, 63u);
	dummy.SetInitialPos(c_v3Initial);
	EXPECT_EQ(oTestVec(dummy.GetPos()), oTestVec(c_v3Initial));
	EXPECT_EQ(oTestQuat(dummy.GetRot()), oTestQuat(c_qMoved)); // the rotation is its own setter's
	dummy.SetInitialRot(c_qTurn);
	EXPECT_EQ(oTestQuat(dummy.GetRot()), oTestQuat(c_qTurn));

	// Changes the current rotation alone, which is why the initial one is still c_qTurn below.
	dummy.SetCurRotAsEuler(oCVec3(0.f, 1.f, 0.f));
	// Built with the same Euler conversion that the quaternion class offers, so the test does not
	// fix an axis order of its own.
	oCQuaternion expected;
	expected.SetFromEuler(oCVec3(0.f, 1.f, 0.f));
	EXPECT_EQ(oTestQuat(dummy.GetRot()), oTestQuat(expected));
	EXPECT_EQ(oTestQuat(dummy.GetInitialRot()), oTestQuat(c_qTurn));

	// Local points go through the initial rotation: a quarter turn about Y
	// takes +X to -Z.
	oCTestPosRotGo marker;
	marker.SetInitPos(oCVec3(1.f, 2.f, 3.f));
	marker.SetInitRot(oCQuaternion(0.f, 0.70710678f, 0.f, 0.70710678f));
	// The point (2, 0, 0) turns to (0, 0, -2), and adding the position (1, 2, 3) gives (1, 2, 1).
	// The sine and cosine are rounded to eight digits, hence the tolerance below.
	oCVec3 const at = marker.TransformInitialPosition(oCVec3(2.f, 0.f, 0.f));
	EXPECT_NEAR(at.m_fX, 1.f, 1e-5f);
	EXPECT_NEAR(at.m_fY, 2.f, 1e-5f);
	EXPECT_NEAR(at.m_fZ, 1.f, 1e-5f);
}

// The dummy's world box: 0.4 m around its initial transform.
TEST(PosRotGo, DummyWorldBox)
{
	oCDummyGo dummy;
	dummy.SetInitPos(c_v3Initial);
	dummy.SetInitRot(c_qTurn);
	// Moves the current position away, so that a box built from it instead of the initial
	// transform would fail the last check.
	dummy.SetCurPos(c_v3Moved);
	oCOBox3 box;
	dummy.GetWorldOBox(box);
	// The box is given in the object's own space, 0.2 to each side of the origin; position and
	// rotation are in the box's transform alone.
	EXPECT_EQ(oTestVec(box.m_b3Box.m_v3Min), oTestVec(oCVec3(-0.2f, -0.2f, -0.2f)));
	EXPECT_EQ(oTestVec(box.m_b3Box.m_v3Max), oTestVec(oCVec3(0.2f, 0.2f, 0.2f)));
	oCMatrix4 expected = oCMatrix4::Identity;
	expected.SetOrientation(c_qTurn);
	expected.SetTranslation(c_v3Initial);
	EXPECT_TRUE(box.m_m4Transform == expected);
}

// The mesh object: its component "Main Mesh" is placed at the initial
// position on registration (its rotation as the component placed it),
// moved by SetInitialPos,
// and put at the current transform by every update; both formats keep it.
TEST(PosRotGo, SolidKeepsItsMeshOnTheObject)
{
	std::unique_ptr<oCTestPosRotSolidGo, oSTestDelete> go(oNew<oCTestPosRotSolidGo>());
	// Must hold before element 0 is read on the next line.
	ASSERT_EQ(go->GetComponents().GetLength(), 1u);
	EXPECT_EQ(go->GetComponents()[0], &go->GrabMesh());
	EXPECT_EQ(oTestStr(go->GrabMesh().GetName()), "Main Mesh");
	go->SetInitPos(c_v3Initial);
	go->SetInitRot(c_qTurn);
	// The scale belongs to the component and not to the object, so finding it after a load shows
	// that the component is stored inside the object's data.
	go->GrabMesh().SetScale(oCVec3(2.f, 2.f, 2.f));
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const data = oTestSaveObject(*go, binary);
		std::unique_ptr<oCTestPosRotSolidGo, oSTestDelete> back(oNew<oCTestPosRotSolidGo>());
		ASSERT_TRUE(oTestLoadObject(*back, data, binary));
		EXPECT_EQ(oTestVec(back->GetInitialPos()), oTestVec(c_v3Initial));
		EXPECT_EQ(back->GetMesh().GetScale(), oCVec3(2.f, 2.f, 2.f)) << "the mesh component, embedded";
		EXPECT_EQ(oTestSaveObject(*back, binary), data);
		if (binary)
		{
			// Comes last in the pass, because back may be half filled after the failed load and is
			// not used again.
			EXPECT_FALSE(oTestLoadObject(*back, data.substr(0, data.size() - 4), true)) << "a truncated file";
		}
	}

	// Set after the save loop, so the data compared there was written without this geometry.
	oCTResourcePtr<oCGeometry> geometry = oTestTriangleGeometry();
	go->GrabMesh().SetGeometry(geometry);
	// Gives up the test's own reference, which would otherwise last until the function returns,
	// past the clearing of the libraries below.
	geometry.Clear();
	{
		// The inner block makes the run and the level go before the libraries are cleared. The run
		// is declared second and is therefore destroyed first, while the level it worked on still
		// exists.
		oCGameLevel level;
		oCSceneRunner run;
		// Without release, both the unique_ptr and the level would destroy the object.
		oCTestPosRotSolidGo* const placed = go.release(); // the level's now
		level.AddGameObject(*placed);
		run.AddLevel(level);
		// Fetched after the level has joined the run, and used just while it is there: the last
		// reads come before Stop and RemoveLevel.
		oCBasic3dGraphNode const* node = placed->GetMesh().GetNode();
		ASSERT_NE(node, nullptr);
		EXPECT_EQ(oTestVec(node->GetTranslation()), oTestVec(c_v3Initial)) << "at the initial position";
		EXPECT_EQ(oTestVec(placed->GetCurPos()), oTestVec(c_v3Initial));
		EXPECT_EQ(oTestQuat(placed->GetCurRot()), oTestQuat(c_qTurn));
		// GetPos and GetCurPos are different things for this class: GetPos answers the initial
		// position, while GetCurPos is the one that Move changes.
		EXPECT_EQ(oTestVec(placed->GetPos()), oTestVec(c_v3Initial)) << "a static kind";

		placed->SetInitialPos(c_v3Moved);
		EXPECT_EQ(oTestVec(node->GetTranslation()), oTestVec(c_v3Moved)) << "SetInitialPos moves the mesh";
		EXPECT_EQ(oTestVec(placed->GetCurPos()), oTestVec(c_v3Moved));
		// Unlike SetInitialPos, which took the current position along, this leaves the current
		// rotation at its old value.
		placed->SetInitialRot(c_qMoved);
		EXPECT_EQ(oTestQuat(placed->GetCurRot()), oTestQuat(c_qTurn)) << "only the initial rotation";

		run.Start();
		// Just writes the two current members; the node follows in the step below, which reaches
		// the object because its constructor made it game-updatable.
		placed->Move(oCVec3(7.f, 8.f, 9.f), c_qMoved);
		run.Step(1.f / 60.f);
		EXPECT_EQ(oTestVec(node->GetTranslation()), oTestVec(oCVec3(7.f, 8.f, 9.f))) << "the update pushes the current position";
		EXPECT_EQ(oTestQuat(node->GetRotation()), oTestQuat(c_qMoved)) << "and rotation";
		run.Stop();
		run.RemoveLevel(level);
	}
	// The dynamic resources go with their libraries.
	g_oGeometryLibrary.Clear();
	g_oMeshLibrary.Clear();
	g_oMeshBufferLibrary.Clear();
}
