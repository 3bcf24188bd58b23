// The animation tester: frozen poses at and past the clip's ends, the bone
// twists, the key export (a typed fixture) and its chosen path, and the
// stored form with its older minors.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "AnimationTestGeometry.h"
#include "Game/Meshes/oGoCptGeometry.h"
#include "Game/Tests/oAnimTesterGo.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Render/Animation/oAnimation.h"
#include "Support/SceneRunner.h"
#include "Support/TestSerialization.h"

namespace
{
	// A quarter turn in radians: the weapon's angle at the end of the clip, so half way through it
	// stands at about 0.785.
	constexpr float c_fHalfPi = 1.5707964f;

	// Builds x, y, z, w from the half angle. A quarter turn gives about (0.7071, 0, 0, 0.7071),
	// and an angle of 0 gives the identity.
	oCQuaternion oAboutX(float angle) { return oCQuaternion(std::sin(angle * 0.5f), 0.f, 0.f, std::cos(angle * 0.5f)); }

	// "Swing" (1 s): the root still, "weapon" turning a quarter about X and
	// rising from 1 to 2 m, "Hand" 1 m above it.
	oCResourceRef const c_rSwing(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("Tests/Swing.anim"));

	// Builds a three-bone chain and a clip by hand, without reading files. The clip is put in the
	// animation library under c_rSwing, so the tester finds it through its reference just as it
	// would a stored one. Tests call Register themselves, which lets them change the tester's
	// settings before it enters the scene.
	class AnimTesterObject : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			oCMatrix4 up = oCMatrix4::Identity;
			up.SetTranslation(oCVec3(0.f, 1.f, 0.f));
			m_pGeometry = oTestChainGeometry({"Root", "weapon", "Hand"}, up);
			m_pSwing = g_oAnimationLibrary.Request(c_rSwing, oCRscRequest(0));
			oCAnimationTrack& root = m_pSwing->_AddTrack(oCTStrLiteral<char>("Root"));
			root.AddEndKey(0.f, oCAnimKeyTr(oCQuaternion::Identity, oCVec3(0.f, 0.f, 0.f)), false);
			root.AddEndKey(1.f, oCAnimKeyTr(oCQuaternion::Identity, oCVec3(0.f, 0.f, 0.f)), false);
			oCAnimationTrack& weapon = m_pSwing->_AddTrack(oCTStrLiteral<char>("weapon"));
			weapon.AddEndKey(0.f, oCAnimKeyTr(oCQuaternion::Identity, oCVec3(0.f, 1.f, 0.f)), false);
			weapon.AddEndKey(1.f, oCAnimKeyTr(oAboutX(c_fHalfPi), oCVec3(0.f, 2.f, 0.f)), false);
			oCAnimationTrack& hand = m_pSwing->_AddTrack(oCTStrLiteral<char>("Hand"));
			// A single key: the hand keeps this offset for the whole clip, and the export writes
			// one entry per line for it where the other tracks get two.
			hand.AddEndKey(0.f, oCAnimKeyTr(oCQuaternion::Identity, oCVec3(0.f, 1.f, 0.f)), false);
			m_pSwing->SetDuration(1.f);
			// Marked as loaded once its tracks and duration are complete, so that a later request
			// for c_rSwing gets this clip.
			m_pSwing->SetResourceState(oIResource::ELoadState::Loaded);
			m_pTester = oTestAddNamedGo<oCAnimTesterGO>(m_oLevel, "Tester");
			m_pTester->GrabGeometry().SetGeometry(m_pGeometry);
			m_pTester->m_rAnimation.Set(c_rSwing.GetArchiveId(), c_rSwing.GetPath());
		}
		void TearDown() override
		{
			// A level that was never added to the runner must not be removed from it.
			if (m_bIn)
				m_oRun.RemoveLevel(m_oLevel);
			// Its geometry goes before the libraries are cleared.
			m_oLevel.RemoveGameObject(*m_pTester);
			// The fixture owns the tester. It is deleted after the level has let go of it, so the
			// level never holds a dangling object.
			oDelete(m_pTester);
			// The fixture's own references are dropped first, so they do not outlast the library
			// entries they point to.
			m_pSwing.Clear();
			m_pGeometry.Clear();
			g_oGeometryLibrary.Clear();
			g_oMeshLibrary.Clear();
			g_oMeshBufferLibrary.Clear();
			g_oSkeletonLibrary.Clear();
			g_oAnimationLibrary.Clear();
		}
		void Register()
		{
			m_oRun.AddLevel(m_oLevel);
			m_oRun.GrabScene().GrabSceneGraph()._UpdateSceneGraph();
			m_bIn = true;
		}
		// Key 1 is the weapon, as keys follow the bone order Root, weapon, Hand. With a wrong key
		// count it returns the zero quaternion instead of reading out of range; its dot product
		// with any rotation is 0, so ExpectNear fails as well.
		oCQuaternion WeaponRotation() const
		{
			oCLocalAnimPose const& pose = m_pTester->GetLocalPose();
			EXPECT_EQ(pose.m_aKeys.GetLength(), 3u);
			return pose.m_aKeys.GetLength() == 3 ? pose.m_aKeys[1].m_qRotation : oCQuaternion(0.f, 0.f, 0.f, 0.f);
		}
		// Compares rotations, not components: q and -q are the same rotation, hence the absolute
		// value. For unit quaternions the dot product is the cosine of half the angle between
		// them, so the tolerance of 1e-5 allows about half a degree, while a quarter turn apart
		// gives 0.7071 and fails.
		static void ExpectNear(oCQuaternion const& a, oCQuaternion const& b, char const* why)
		{
			float const dot = std::fabs(a.m_fX * b.m_fX + a.m_fY * b.m_fY + a.m_fZ * b.m_fZ + a.m_fW * b.m_fW);
			EXPECT_NEAR(dot, 1.f, 1e-5f) << why;
		}

		oCTResourcePtr<oCGeometry> m_pGeometry;
		oCTResourcePtr<oCAnimation> m_pSwing;
		oCSceneRunner m_oRun;
		oCGameLevel m_oLevel;
		// Owned by the fixture: created in SetUp, deleted in TearDown.
		oCAnimTesterGO* m_pTester = nullptr;
		bool m_bIn = false;
	};
} // namespace

TEST_F(AnimTesterObject, FrozenAtATimeShowsThatPoseHeldAtTheEnds)
{
	m_pTester->m_bFreeze = true;
	Register();
	ASSERT_EQ(m_pTester->GetAnimation().Get(), m_pSwing.Get()) << "loaded through its reference";
	ASSERT_NE(m_pTester->GetGeometry().GetAnim3dObject(), nullptr);
	struct
	{
		float m_fTime;
		float m_fAngle;
		char const* m_szWhy;
	} const cases[] = {
		{0.5f, c_fHalfPi * 0.5f, "half way"},
		{1.f, c_fHalfPi, "exactly the end: the last pose, not the first"},
		{7.f, c_fHalfPi, "past the end: the last pose"},
		{-2.f, 0.f, "before the start: the first"},
	};
	for (auto const& c : cases)
	{
		m_pTester->m_fTime = c.m_fTime;
		m_pTester->ApplySettingsToAnim();
		// Time passes in the scene on purpose: at speed 1 a clip that was not frozen would move
		// from 0.5 to 0.75 s and show 67.5 degrees instead of 45.
		m_oRun.Step(0.25f);
		// The local pose is read after this call, which takes it from the animation at the frozen
		// time.
		m_pTester->StepRun(oSTime());
		ASSERT_EQ(m_pTester->GetLocalPose().m_aKeys.GetLength(), 3u);
		ExpectNear(WeaponRotation(), oAboutX(c.m_fAngle), c.m_szWhy);
		EXPECT_TRUE(m_pTester->GetGeometry().GetAnim3dObject()->HasManualPose()) << "the tester's pose is shown";
	}
}

TEST_F(AnimTesterObject, TwistsTurnTheirBonesAboutZ)
{
	// Frozen at the construction time of 0, where the weapon's own rotation is the identity, so
	// the rotation measured below is the twist alone.
	m_pTester->m_bFreeze = true;
	Register();
	struct
	{
		char const* m_szFirst;
		float m_fFirst;
		char const* m_szSecond;
		float m_fSecond;
		// The expected ids are bone positions in the skeleton, or -1 when a bone was not looked up
		// or not found.
		int m_iFirstId, m_iSecondId;
		float m_fTwist;
		char const* m_szWhy;
	} const cases[] = {
		{"weapon", 0.f, "Hand", 0.f, -1, -1, 0.f, "angles of 0 look nothing up"},
		{"weapon", c_fHalfPi, "", 1.f, 1, -1, c_fHalfPi, "a quarter turn in the bone's frame; an empty name is skipped"},
		{"gatling", 1.f, "Tail", 1.f, -1, -1, 0.f, "bones the skeleton lacks: -1, nothing turned"},
	};
	for (auto const& c : cases)
	{
		oCAnimTesterGO& t = *m_pTester;
		t.m_sFirstBoneName = oCTString<char>(oCTStr<char>(c.m_szFirst));
		t.m_fFirstTwistAngle = c.m_fFirst;
		t.m_sSecondBoneName = oCTString<char>(oCTStr<char>(c.m_szSecond));
		t.m_fSecondTwistAngle = c.m_fSecond;
		// The same tester runs through the cases in order, so the ids must be worked out again at
		// each step: the first one goes from -1 to 1 and back to -1.
		t.StepRun(oSTime());
		EXPECT_EQ(t.GetFirstBoneId(), c.m_iFirstId) << c.m_szWhy;
		EXPECT_EQ(t.GetSecondBoneId(), c.m_iSecondId) << c.m_szWhy;
		// The expected twist is built about Z from the half angle: a quarter turn gives about (0,
		// 0, 0.7071, 0.7071).
		ExpectNear(WeaponRotation(), oCQuaternion(0.f, 0.f, std::sin(c.m_fTwist * 0.5f), std::cos(c.m_fTwist * 0.5f)), c.m_szWhy);
	}
}

TEST_F(AnimTesterObject, MissingPiecesSkipTheirWork)
{
	// An empty reference drops the animation; nothing animates.
	Register();
	ASSERT_NE(m_pTester->GetAnimation().Get(), nullptr);
	m_pTester->UiSetAnim(oCResourceRef());
	EXPECT_EQ(m_pTester->GetAnimation().Get(), nullptr);
	m_pTester->StepRun(oSTime());
	EXPECT_TRUE(m_pTester->GetLocalPose().IsEmpty());
	EXPECT_FALSE(m_pTester->Ui_ExportAnimCurves()) << "nothing to export";
	EXPECT_TRUE(m_pTester->BuildAnimCurvesText().IsEmpty());
	// Without a geometry: no graphic object, the settings stop after the load.
	oCAnimTesterGO bare;
	bare.m_rAnimation.Set(c_rSwing.GetArchiveId(), c_rSwing.GetPath());
	bare.ApplySettingsToAnim();
	bare.StepRun(oSTime());
	EXPECT_TRUE(bare.GetLocalPose().IsEmpty());
	EXPECT_EQ(bare.UiGetMeshes().GetLength(), 0u);
	// The fixture's tester has lost its animation but still lists its mesh: the list depends on
	// the geometry, not on the clip.
	EXPECT_EQ(m_pTester->UiGetMeshes().GetLength(), 1u);
}

namespace
{
	// The answer oChooseFixed gives. The chooser is a plain function without state of its own, so
	// a test sets this before it exports.
	std::string s_sChosen;
	bool oChooseFixed(oCTStr<char> const& title, oCTStr<char> const& filter, oCTStr<char> const& proposed, oCTString<char>& chosen)
	{
		EXPECT_EQ(std::string(title.GetPtr(), title.GetLength()), "Export to file");
		EXPECT_EQ(std::string(filter.GetPtr(), filter.GetLength()), "All Files/*.*");
		std::string const p(proposed.GetPtr(), proposed.GetLength());
		EXPECT_EQ(p.substr(p.size() < 15 ? 0 : p.size() - 15), "Swing.anim.csv") << p;
		chosen = oCTString<char>(oCTStr<char>(s_sChosen.c_str()));
		// Reports a choice even when the answer is empty or unusable, so the refusal has to come
		// from the export itself.
		return true;
	}
	bool oChooseNothing(oCTStr<char> const&, oCTStr<char> const&, oCTStr<char> const&, oCTString<char>&) { return false; }
	// Reads in binary so that line ends are compared exactly as written. A file that cannot be
	// opened reads as an empty string.
	std::string oRead(std::string const& path)
	{
		std::ifstream in(path, std::ios::binary);
		return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	}
} // namespace

// Per track its name, then seven lines of "%g;" entries: key times,
// translations, rotations as Euler degrees.
TEST_F(AnimTesterObject, TheExportWritesTheKeysToTheChosenFile)
{
	Register();
	std::string const folder = (std::filesystem::temp_directory_path() / ("AnimTesterExport-" + std::to_string(getpid()))).string();
	std::filesystem::create_directories(folder);
	s_sChosen = folder + "/swing.csv";
	// The chooser is shared by all testers, so the previous one is kept and put back at the end.
	oTSaveFileChooser const previous = oCAnimTesterGO::SetSaveFileChooser(&oChooseFixed);
	ASSERT_TRUE(m_pTester->Ui_ExportAnimCurves());
	// The values are the tracks' own keys, not sums along the chain: the hand writes tY 1 although
	// the weapon below it rises from 1 to 2. The weapon's quarter turn about X comes out as rX 90.
	EXPECT_EQ(oRead(s_sChosen), "Root\n\tTIME;0;1;\n\ttX;0;0;\n\ttY;0;0;\n\ttZ;0;0;\n\trX;0;0;\n\trY;0;0;\n\trZ;0;0;\n"
								"weapon\n\tTIME;0;1;\n\ttX;0;0;\n\ttY;1;2;\n\ttZ;0;0;\n\trX;0;90;\n\trY;0;0;\n\trZ;0;0;\n"
								"Hand\n\tTIME;0;\n\ttX;0;\n\ttY;1;\n\ttZ;0;\n\trX;0;\n\trY;0;\n\trZ;0;\n");

	// Refused places write nothing.
	struct
	{
		std::string m_sPath;
		char const* m_szWhy;
	} const refused[] = {
		{"", "an empty answer"},
		{folder + "/bad\nname.csv", "a control character"},
		{folder, "a folder"},
		{folder + "/missing/x.csv", "a missing folder"},
	};
	for (auto const& r : refused)
	{
		s_sChosen = r.m_sPath;
		EXPECT_FALSE(m_pTester->Ui_ExportAnimCurves()) << r.m_szWhy;
		EXPECT_FALSE(oIsWritableFilePath(oCTStr<char>(r.m_sPath.c_str()))) << r.m_szWhy;
	}
	// A refused path must not leave its missing folder behind.
	EXPECT_FALSE(std::filesystem::exists(folder + "/missing"));
	// Takes the write permission from the folder, so no new file can be created in it by an
	// ordinary user.
	std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
	if (access(folder.c_str(), W_OK) != 0) // root writes anywhere
	{
		EXPECT_FALSE(oIsWritableFilePath(oCTStr<char>((folder + "/new.csv").c_str()))) << "an unwritable folder";
	}
	// Write permission has to return before the clean-up, or swing.csv could not be removed from
	// the folder.
	std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
	oCAnimTesterGO::SetSaveFileChooser(&oChooseNothing);
	EXPECT_FALSE(m_pTester->Ui_ExportAnimCurves()) << "nothing chosen";
	oCAnimTesterGO::SetSaveFileChooser(previous);
	std::filesystem::remove_all(folder);
}

// The chooser gets its arguments as a vector: a proposed name with blanks,
// quotes and a command substitution reaches it unchanged; without zenity on
// the path the proposed name is taken; a cancelled chooser chooses nothing.
TEST(AnimTesterChooser, ZenityGetsAnArgumentVector)
{
	std::string const bin = (std::filesystem::temp_directory_path() / ("AnimTesterZenity-" + std::to_string(getpid()))).string();
	std::filesystem::create_directories(bin);
	char const* const saved = std::getenv("PATH");
	// Copied before setenv runs, since changing the variable can invalidate the pointer getenv
	// returned.
	std::string const path = saved ? saved : "";
	oCTStr<char> const proposed("/tmp/a b \"c\" $(touch gone).anim.csv");
	oCTString<char> chosen;
	// A stand-in that answers its last argument, or cancels on "cancel".
	{
		std::ofstream script(bin + "/zenity");
		// The loop leaves the last argument in "last". The script needs nothing from the search
		// path: the shell is named by its full path and the rest is built into it. The newline it
		// prints must not be part of the chosen name.
		script << "#!/bin/sh\nfor a; do last=$a; done\ncase \"$last\" in *cancel*) exit 1;; esac\nprintf '%s\\n' \"$last\"\n";
	}
	std::filesystem::permissions(bin + "/zenity", std::filesystem::perms::owner_all);
	setenv("PATH", bin.c_str(), 1);
	ASSERT_TRUE(oChooseSaveFileWithZenity(oCTStrLiteral<char>("Export to file"), oCTStrLiteral<char>("All Files/*.*"), proposed, chosen));
	EXPECT_EQ(std::string(chosen.GetPtr(), chosen.GetLength()), "--filename=/tmp/a b \"c\" $(touch gone).anim.csv");
	// A shell expanding the name would have run the touch and left this file in the working
	// directory.
	EXPECT_FALSE(std::filesystem::exists("gone")) << "no shell ran the name";
	EXPECT_FALSE(oChooseSaveFileWithZenity(oCTStrLiteral<char>("t"), oCTStrLiteral<char>("f"), oCTStrLiteral<char>("/tmp/cancel"), chosen));
	// No zenity at all: the proposed place.
	setenv("PATH", (bin + "/none").c_str(), 1);
	ASSERT_TRUE(oChooseSaveFileWithZenity(oCTStrLiteral<char>("t"), oCTStrLiteral<char>("f"), proposed, chosen));
	EXPECT_EQ(std::string(chosen.GetPtr(), chosen.GetLength()), std::string(proposed.GetPtr(), proposed.GetLength()));
	setenv("PATH", path.c_str(), 1);
	std::filesystem::remove_all(bin);
}

TEST(AnimTesterObjectForm, BothFormatsAndMinorZero)
{
	oCAnimTesterGO saved;
	saved.SetInitialPos(oCVec3(1.f, 2.f, 3.f));
	saved.m_rAnimation.Set(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("WalkerWalk.animsrc"));
	saved.m_bDrawSkeleton = false;
	saved.m_bDrawAtTime = true;
	saved.m_fSpeed = 2.f;
	saved.m_fTime = 0.4f;
	saved.m_bFreeze = true;
	saved.m_bDrawMatrices = true;
	saved.m_sFirstBoneName = oCTString<char>(oCTStrLiteral<char>("Arm"));
	saved.m_fFirstTwistAngle = 0.5f;
	// The second bone's name is left unset, so its construction value "gatling" is what both
	// formats must bring back.
	saved.m_fSecondTwistAngle = -0.25f;
	saved.m_bDrawOnion = true;
	saved.m_bDrawPoseBox = true;
	saved.m_bDrawGraphicBox = true;
	saved.m_bDrawGrownBox = true;
	for (bool binary : {false, true})
	{
		oCAnimTesterGO loaded;
		std::string const data = oTestSaveObject(saved, binary);
		ASSERT_TRUE(oTestLoadObject(loaded, data, binary));
		EXPECT_EQ(loaded.GetInitialPos(), oCVec3(1.f, 2.f, 3.f));
		EXPECT_EQ(std::string(loaded.m_rAnimation.GetPath().GetPtr()), "WalkerWalk.animsrc");
		EXPECT_FALSE(loaded.m_bDrawSkeleton);
		EXPECT_TRUE(loaded.m_bDrawAtTime);
		EXPECT_EQ(loaded.m_fSpeed, 2.f);
		EXPECT_EQ(loaded.m_fTime, 0.4f);
		EXPECT_TRUE(loaded.m_bFreeze && loaded.m_bDrawMatrices && loaded.m_bDrawOnion);
		EXPECT_EQ(std::string(loaded.m_sFirstBoneName.GetPtr()), "Arm");
		EXPECT_EQ(loaded.m_fFirstTwistAngle, 0.5f);
		EXPECT_EQ(std::string(loaded.m_sSecondBoneName.GetPtr()), "gatling");
		EXPECT_EQ(loaded.m_fSecondTwistAngle, -0.25f);
		EXPECT_TRUE(loaded.m_bDrawPoseBox && loaded.m_bDrawGraphicBox && loaded.m_bDrawGrownBox);
		oCAnimTesterGO cut;
		// Data that lacks its last ten bytes must be refused, not loaded in part.
		EXPECT_FALSE(oTestLoadObject(cut, data.substr(0, data.size() - 10), binary)) << (binary ? "binary" : "text");
	}
	// Minor 0 ends after the animation reference: the twelve later fields
	// keep their construction values.
	std::string text = oTestReplaced(oTestSaveObject(saved, false), "oCAnimTesterGO[85395920](1.7)", "oCAnimTesterGO[85395920](1.0)");
	// Walks back from the closing brace over 13 newlines: the first ends the last field's line,
	// and the other 12 pass one field line each. The text is then cut just after the newline
	// reached, and the brace is added again. Searching from end - 1 keeps a step from finding the
	// same newline twice.
	size_t end = text.rfind("}");
	for (int i = 0; i < 13; ++i)
		end = text.rfind('\n', end - 1);
	text = text.substr(0, end + 1) + "}\n";
	oCAnimTesterGO old;
	ASSERT_TRUE(oTestLoadObject(old, text, false)) << text;
	EXPECT_EQ(std::string(old.m_rAnimation.GetPath().GetPtr()), "WalkerWalk.animsrc");
	EXPECT_TRUE(old.m_bDrawAtTime);
	// The saved object had speed 2 and time 0.4, so the 1 and 0 found here come from construction,
	// not from the text.
	EXPECT_EQ(old.m_fSpeed, 1.f);
	EXPECT_EQ(old.m_fTime, 0.f);
	EXPECT_FALSE(old.m_bFreeze || old.m_bDrawMatrices || old.m_bDrawOnion || old.m_bDrawPoseBox || old.m_bDrawGraphicBox || old.m_bDrawGrownBox);
	EXPECT_EQ(std::string(old.m_sFirstBoneName.GetPtr()), "weapon");
	EXPECT_EQ(old.m_fFirstTwistAngle, 0.f);
	EXPECT_EQ(old.m_fSecondTwistAngle, 0.f);
}
