// The edition note: its listed name, its text's visibility and place, the
// camera-facing step of the main scheduler, and its stored form.

#include <gtest/gtest.h>

#include <string>

#include "Engine/Scene/oGameLevel.h"
#include "Game/Edition/oEditionNoteGo.h"
#include "Look/TextTestFont.h"
#include "Reflection/oMetaClass.h"
#include "Render/Materials/oTexture.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// Fixture for a note that carries a text: it relies on the oCTextTest base for the font, the
	// level and the run, and adds just a builder and a name reader. Each test fills the level
	// through Note() first, then calls Register() where it needs the text built or the scheduler
	// joined.
	class EditionNote : public oCTextTest
	{
	protected:
		// Sets font, text and the facing flag before the note enters the level, so a later
		// Register() sees them in place. Whether a note joins the main scheduler is checked right
		// after registration, so the flag has to be there by then.
		oCEditionNoteGo& Note(char const* text, bool facing = false)
		{
			oCEditionNoteGo* note = oNew<oCEditionNoteGo>();
			note->SetGoName(oCTStrLiteral<char>("Note"));
			note->GrabText().SetFont(m_pFont);
			note->GrabText().UpdateText(oCTStr<char>(text));
			note->m_bFaceCamera = facing;
			m_oLevel.AddGameObject(*note);
			return *note;
		}
		// Goes through the class's own BuildShortName, while the expected fallback in ListedNames
		// comes from a call qualified with the base class.
		static std::string ShortName(oCEditionNoteGo const& note)
		{
			oCTString<char> name;
			note.BuildShortName(name);
			return oTestStr(name);
		}
	};
} // namespace

TEST_F(EditionNote, Registration)
{
	oExpectClassRegistration({"oCEditionNoteGo", 105202594, "oCExtentGo", 1, 0, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCEditionNoteGo>::MetaClass()->GetLabel()), "Edition note");
}

TEST_F(EditionNote, ListedNames)
{
	oCEditionNoteGo& empty = Note("");
	oCEditionNoteGo& lines = Note("AB\nBA\nA");
	oCTString<char> fallback;
	// The qualified call skips virtual dispatch and runs the base version on the same object, so
	// the expected name isn't written out by hand here.
	empty.oCExtentGo::BuildShortName(fallback);
	EXPECT_EQ(ShortName(empty), oTestStr(fallback)) << "an empty note: the default short name";
	EXPECT_FALSE(ShortName(empty).empty());
	EXPECT_EQ(ShortName(lines), "AB BA A") << "lines on one line";
}

TEST_F(EditionNote, HidingHidesTheText)
{
	oCEditionNoteGo& note = Note("AB");
	Register();
	// An assertion rather than an expectation: the visibility checks below mean nothing until the
	// text has its node built.
	ASSERT_TRUE(note.GetText().IsBuilt());
	EXPECT_TRUE(note.GetText().GetNode().IsVisible());
	note.SetVisible(false);
	EXPECT_FALSE(note.GetText().GetNode().IsVisible());
	note.SetVisible(true);
	EXPECT_TRUE(note.GetText().GetNode().IsVisible());
}

TEST_F(EditionNote, FacingNotesTurnToTheCameraFromTheMainScheduler)
{
	oCEditionNoteGo& fixed = Note("AB");
	oCEditionNoteGo& facing = Note("AB", true);
	// The two notes stand at different places, so the translation checked for the fixed one can't
	// come from the other.
	fixed.SetInitialPos(oCVec3(3.f, 0.f, 0.f));
	facing.SetInitialPos(oCVec3(0.f, 1.f, 0.f));
	Register();
	EXPECT_FALSE(fixed.IsInMainScheduler());
	ASSERT_TRUE(facing.IsInMainScheduler());
	EXPECT_EQ(facing.GetScheduler(), &oCMainScheduler::GetInstance());
	EXPECT_EQ(facing.GetPriority(), 201);
	// The tolerance is wide because centring shifts the node by part of the text's width away from
	// the note's x of 3.
	EXPECT_NEAR(fixed.GetText().GetNode().GetLocalMatrix().GetTranslation().m_fX, 3.f, 0.2f) << "a fixed note is placed (centred) at registration";

	// The camera stands 5 units along +X from the facing note, at the same height, and looks
	// straight at it, so its axes differ from the world's and an unturned text would fail.
	oCCamera& camera = m_oRun.GrabGame().GrabGameCamera();
	camera.SetPosition(oCVec3(5.f, 1.f, 0.f));
	camera.SetLookAt(oCVec3(0.f, 1.f, 0.f));
	// The step is called directly with a default time, so the turn depends on the camera's
	// placement and not on elapsed time.
	facing.StepRun(oSTime());
	oCMatrix4 view;
	camera.ComputeInvertedViewMatrix(view);
	oCMatrix4 const& placed = facing.GetText().GetNode().GetLocalMatrix();
	for (int axis = 0; axis < 3; ++axis)
	{
		SCOPED_TRACE(axis);
		// Rows 0 to 2 of the inverted view matrix are the camera's axes in the world. At a zoom of
		// 1 / 100 a unit axis becomes a row of length 0.01, hence the tight tolerance of 1e-6.
		oCVec3 const expected = view.GetRow(axis) * 0.01f; // the axes scaled by the zoom of 1 / 100
		EXPECT_NEAR(placed.GetRow(axis).m_fX, expected.m_fX, 1e-6f);
		EXPECT_NEAR(placed.GetRow(axis).m_fY, expected.m_fY, 1e-6f);
		EXPECT_NEAR(placed.GetRow(axis).m_fZ, expected.m_fZ, 1e-6f);
	}
	// The level is taken out by hand to watch the note leave the scheduler; the fixture's flag is
	// cleared along with it so that its record of the level stays true.
	m_oRun.RemoveLevel(m_oLevel);
	m_bAdded = false;
	EXPECT_FALSE(facing.IsInMainScheduler()) << "unregistering leaves the main scheduler";
}

TEST_F(EditionNote, StoredForm)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCEditionNoteGo note;
		note.GrabText().UpdateText(oCTStrLiteral<char>("Fix\nme"));
		// The two flags get opposite values, so a loader that swapped them would fail both checks.
		note.m_b3dTextVisible = false;
		note.m_bFaceCamera = true;
		note.m_sUrl = "https://tracker/42";
		note.m_sDescription = "The crate blocks the gate";
		note.GrabExtent().SetSphere(2.f);
		oCEditionNoteGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(note, binary), binary));
		EXPECT_EQ(oTestStr(back.GetText().GetText()), "Fix\nme");
		EXPECT_FALSE(back.m_b3dTextVisible);
		EXPECT_TRUE(back.m_bFaceCamera);
		EXPECT_EQ(oTestStr(back.m_sUrl), "https://tracker/42");
		EXPECT_EQ(oTestStr(back.m_sDescription), "The crate blocks the gate");
		EXPECT_EQ(back.GetExtent().GetKind(), oSExtent::Sphere);
	}
}
