// 3D text: fitting into a maximum width, rebuilding on a new text or a
// reloaded sentence, the stored forms of old files and their conversions,
// the camera-facing step of the main scheduler, and the checks.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "Basis/oGameReport.h"
#include "Engine/Scene/oGameLevel.h"
#include "Game/Look/o3dTextGo.h"
#include "Look/TextTestFont.h"
#include "Kernel/Containers/oAlloc.h"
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
	class TextGo : public oCTextTest
	{
	protected:
		oC3dTextGo& Text(char const* text, float maxWidth, bool facing = false)
		{
			oC3dTextGo* go = oNew<oC3dTextGo>();
			go->GrabText().SetFont(m_pFont);
			go->GrabText().UpdateText(oCTStr<char>(text));
			go->m_fMaxWidth = maxWidth;
			go->m_bFaceCamera = facing;
			m_oLevel.AddGameObject(*go);
			return *go;
		}
	};
} // namespace

TEST_F(TextGo, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCGoCpt3dText", 0x64544C6, "oCGoComponent", 1, 4, false},
		{"oC3dTextGo", 0x64543A1, "oCPosRotGo", 1, 3, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_EQ(oTestStr(oCTRegisterClass<oC3dTextGo>::MetaClass()->GetLabel()), "3d text");
	oC3dTextGo go;
	ASSERT_EQ(go.GetComponents().GetLength(), 1u);
	EXPECT_EQ(oTestStr(go.GetComponents()[0]->GetName()), "Text");
	EXPECT_EQ(go.GetPriority(), 201);
}

// "AB" is 20 units at scale 1: no maximum keeps the size; a smaller one
// shrinks the zoom until width x zoom is the maximum; a larger one keeps it.
TEST_F(TextGo, TheZoomFitsTheMaximumWidth)
{
	struct
	{
		char const* m_szWhy;
		float m_fSize, m_fMaxWidth, m_fZoom;
	} const rows[] = {
		{"no maximum", 1.f, 0.f, 1.f},
		{"half the text's width", 1.f, 10.f, 0.5f},
		{"room to spare", 1.f, 100.f, 1.f},
		{"a size of 3 in a width of 30", 3.f, 30.f, 1.5f},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oC3dTextGo go;
		go.GrabText().SetFont(m_pFont);
		go.GrabText().UpdateText(oCTStrLiteral<char>("AB"));
		go.m_fSize = row.m_fSize;
		go.m_fMaxWidth = row.m_fMaxWidth;
		go.UpdateZoom();
		EXPECT_FLOAT_EQ(go.GetText().GetZoom(), row.m_fZoom);
		EXPECT_FLOAT_EQ(go.GetTextWidth(), 20.f * row.m_fZoom);
	}
}

// Registered, the text is a mesh of one double-sided quad a glyph, centred
// on the anchor; Sc_SetText rebuilds it at once at the zoom it had, and a
// reloaded sentence rebuilds it too.
TEST_F(TextGo, NewTextsRebuildAtTheZoomTheyHad)
{
	oC3dTextGo& go = Text("AB", 10.f);
	go.SetInitialPos(oCVec3(1.f, 2.f, 3.f));
	Register();
	oCGoCpt3dText const& text = go.GetText();
	ASSERT_TRUE(text.IsBuilt());
	EXPECT_FLOAT_EQ(text.GetZoom(), 0.5f);
	oCTResourcePtr<oCMeshBuffer> const first = text.GetMeshBuffer();
	EXPECT_EQ(first->GetTriangleCount(), 4u) << "two glyphs";
	EXPECT_EQ(first->m_uChannelMask, 0x2Fu);
	ASSERT_TRUE(text.GetMaterial());
	EXPECT_EQ(text.GetMaterial()->GetAlphaMode(), unsigned(oCMaterial::AlphaMode::Blend));
	// Centred: the anchor minus half the width (scaled) along x.
	oCMatrix4 const& placed = text.GetNode().GetLocalMatrix();
	EXPECT_NEAR(placed.GetRow(0).m_fX, 0.005f, 1e-6f);
	EXPECT_NEAR(placed.GetTranslation().m_fX, 1.f - 0.005f * 10.f, 1e-5f);

	go.Sc_SetText("ABAB");
	ASSERT_TRUE(text.IsBuilt());
	EXPECT_NE(text.GetMeshBuffer().Get(), first.Get());
	EXPECT_EQ(text.GetMeshBuffer()->GetTriangleCount(), 8u);
	EXPECT_FLOAT_EQ(text.GetZoom(), 0.5f) << "the maximum width is not applied again";

	oCTResourcePtr<oCMeshBuffer> const before = text.GetMeshBuffer();
	go.GrabText().m_oSentence.GrabReloadedCall().Call(go.GetText().m_oSentence);
	EXPECT_NE(text.GetMeshBuffer().Get(), before.Get()) << "a language change rebuilds the mesh";

	go.Sc_SetText("");
	EXPECT_FALSE(text.IsBuilt()) << "an empty text builds nothing";
	oCOBox3 box;
	go.GetWorldOBox(box);
	EXPECT_EQ(box.m_b3Box.m_v3Min, oCVec3(0.75f, 1.75f, 2.75f)) << "the owner's position as its box";
}

// A zoom that is not a number: read, and the text never shows.
TEST_F(TextGo, ANaNZoomLeavesTheTextHidden)
{
	oCGoCpt3dText source;
	source.SetZoom(std::nanf(""));
	oC3dTextGo& go = Text("AB", 0.f);
	ASSERT_TRUE(oTestLoadObject(go.GrabText(), oTestSaveObject(source, true), true));
	go.GrabText().UpdateText(oCTStrLiteral<char>("AB"));
	go.m_fSize = std::nanf("");
	Register();
	ASSERT_TRUE(go.GetText().IsBuilt());
	EXPECT_FALSE(go.GetText().GetNode().IsVisible());
}

// Only texts that face the camera join the main scheduler, at 201; each step
// turns them to the camera and allocates nothing.
TEST_F(TextGo, OnlyFacingTextsJoinTheMainScheduler)
{
	oC3dTextGo& fixed = Text("AB", 0.f);
	oC3dTextGo& facing = Text("AB", 0.f, true);
	facing.SetInitialPos(oCVec3(0.f, 1.f, 0.f));
	Register();
	EXPECT_FALSE(fixed.IsInMainScheduler());
	ASSERT_TRUE(facing.IsInMainScheduler());
	EXPECT_EQ(facing.GetScheduler(), &oCMainScheduler::GetInstance());

	oCCamera& camera = m_oRun.GrabGame().GrabGameCamera();
	camera.SetPosition(oCVec3(5.f, 1.f, 0.f));
	camera.SetLookAt(oCVec3(0.f, 1.f, 0.f));
	facing.StepRun(oSTime());
	oCMatrix4 view;
	camera.ComputeInvertedViewMatrix(view);
	oCMatrix4 const& placed = facing.GetText().GetNode().GetLocalMatrix();
	for (int axis = 0; axis < 3; ++axis)
	{
		SCOPED_TRACE(axis);
		oCVec3 const expected = view.GetRow(axis) * 0.01f;
		EXPECT_NEAR(placed.GetRow(axis).m_fX, expected.m_fX, 1e-6f);
		EXPECT_NEAR(placed.GetRow(axis).m_fY, expected.m_fY, 1e-6f);
		EXPECT_NEAR(placed.GetRow(axis).m_fZ, expected.m_fZ, 1e-6f);
	}
	uint64_t const allocated = oCBasicAllocator::GetTotalAlloc();
	for (int i = 0; i < 10; ++i)
		facing.StepRun(oSTime());
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc(), allocated) << "steady steps allocate nothing";

	m_oRun.RemoveLevel(m_oLevel);
	m_bAdded = false;
	EXPECT_FALSE(facing.IsInMainScheduler());
}

namespace
{
	// The saved text with each edit made once (the last match when asked).
	std::string Edited(std::string text, std::initializer_list<std::pair<char const*, char const*>> edits)
	{
		for (auto const& edit : edits)
		{
			size_t const at = text.find(edit.first);
			EXPECT_NE(at, std::string::npos) << edit.first;
			if (at != std::string::npos)
				text.replace(at, std::string(edit.first).size(), edit.second);
		}
		return text;
	}
} // namespace

// Old components stored their zoom against the font's line: one line is
// now 1 unit high whatever was stored; a font of no line keeps it.
TEST_F(TextGo, OldComponentsMakeALineOneUnitHigh)
{
	struct
	{
		char const* m_szWhy;
		unsigned m_uLine;
		float m_fStored, m_fZoom;
	} const rows[] = {
		{"line 10: zoom 10", 10, 3.f, 10.f},
		{"line 10, stored 0", 10, 0.f, 10.f},
		{"line 20: zoom 5", 20, 7.f, 5.f},
		{"a font of no line keeps the stored zoom", 0, 3.f, 3.f},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCGoCpt3dText source;
		source.SetZoom(row.m_fStored);
		std::string const text = oTestSaveObject(source, false);
		oCGoCpt3dText current;
		current.SetFont(TestFont(row.m_uLine));
		ASSERT_TRUE(oTestLoadObject(current, text, false));
		EXPECT_FLOAT_EQ(current.GetZoom(), row.m_fStored) << "the current form keeps it";
		// 1.3: the offset is there already; the zoom is converted.
		oCGoCpt3dText old;
		old.SetFont(TestFont(row.m_uLine));
		ASSERT_TRUE(oTestLoadObject(old, Edited(text, {{"oCGoCpt3dText[105202886](1.4)", "oCGoCpt3dText[105202886](1.3)"}}), false));
		EXPECT_FLOAT_EQ(old.GetZoom(), row.m_fZoom);
	}
}

// Old objects: 1.0 has one more bool before the face-camera flag; 1.2 and
// older take the size from the zoom and the maximum width in lines.
TEST_F(TextGo, OldObjectsConvert)
{
	oC3dTextGo source;
	source.m_bFaceCamera = true;
	source.m_fMaxWidth = 5.f;
	source.m_fSize = 2.f;
	source.GrabText().SetZoom(4.f);
	std::string const text = oTestSaveObject(source, false);
	oC3dTextGo two;
	two.GrabText().SetFont(m_pFont);
	ASSERT_TRUE(oTestLoadObject(two, Edited(text, {{"oC3dTextGo[105202593](1.3)", "oC3dTextGo[105202593](1.2)"}}), false));
	EXPECT_TRUE(two.m_bFaceCamera);
	EXPECT_FLOAT_EQ(two.m_fSize, 4.f);
	EXPECT_FLOAT_EQ(two.m_fMaxWidth, 50.f) << "5 lines of 10";
	oC3dTextGo zero;
	zero.GrabText().SetFont(m_pFont);
	ASSERT_TRUE(oTestLoadObject(zero,
		Edited(text, {{"oC3dTextGo[105202593](1.3)", "oC3dTextGo[105202593](1.0)"}, {"b|m_bFaceCamera=1\n", "b|(null)=0\nb|m_bFaceCamera=1\n"},
						 {"f|m_fMaxWidth=5\nf|m_fSize=2\n", ""}}),
		false));
	EXPECT_TRUE(zero.m_bFaceCamera) << "the extra bool is not read as the flag";
	EXPECT_FLOAT_EQ(zero.m_fSize, 4.f);
	EXPECT_FLOAT_EQ(zero.m_fMaxWidth, 0.f);
}

TEST_F(TextGo, Checks)
{
	oC3dTextGo go;
	go.GrabText().UpdateText(oCTStrLiteral<char>("Gate\nWest"));
	oCTString<char> name;
	go.BuildShortName(name);
	EXPECT_EQ(oTestStr(name), "Gate West");
	oCGameReport report;
	go.GameCheck(oSGameCheck::PreStart, report);
	ASSERT_EQ(report.GetEntries().GetLength(), 1u);
	EXPECT_EQ(oTestStr(report.GetEntries()[0]->GetText()), "Gate West : Max width not set.");
	EXPECT_EQ(unsigned(report.GetEntries()[0]->GetLevel()), 1u);
	go.m_fMaxWidth = 2.f;
	oCGameReport none;
	go.GameCheck(oSGameCheck::PreStart, none);
	EXPECT_EQ(none.GetEntries().GetLength(), 0u);

	// A sentence that fails its own check: named, with the reason.
	go.GrabText().m_oSentence.Set(oCResourceRef(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Nowhere.csv")), oCTStrLiteral<char>("GATE"));
	oCTString<char> reason, sentence;
	ASSERT_FALSE(go.GetText().m_oSentence.GameCheck(reason));
	go.GetText().m_oSentence.BuildShortName(sentence);
	oCGameReport text;
	go.GameCheck(oSGameCheck::PreStart, text);
	ASSERT_EQ(text.GetEntries().GetLength(), 1u);
	EXPECT_EQ(oTestStr(text.GetEntries()[0]->GetText()), "Text " + oTestStr(sentence) + " error : " + oTestStr(reason));
	EXPECT_EQ(text.GetEntries()[0]->GetObject(), &go);
	oCGameReport later;
	go.GameCheck(oSGameCheck::PostStart, later);
	EXPECT_EQ(later.GetEntries().GetLength(), 0u);
}
