// The tutorial trigger on the game scene: the panel while its zone holds a
// component's node, show-once until a relink, and the hero-switch tutorial
// that two players never see.

#include "K7WorldFixture.h"

#include "../Heroes/HeroTestObjects.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "Tarn/App/oK7GameInput.h"
#include "Support/TestSerialization.h"
#include "Tarn/World/oK7EntityCpntTutorialTrigger.h"

namespace
{
	// Moves a visitor in and out of a tutorial trigger's zone and counts how often the HUD is told
	// to show or hide the panel. Build puts the trigger and the visitor in the level and runs a
	// first frame; after that MoveVisitor changes the visitor's place and the next Frame lets the
	// trigger react. The HUD's counts keep growing, so tests compare them with values taken
	// beforehand. The last test needs no scene content and loads older stored forms of the
	// settings.
	class K7TutorialTrigger : public K7WorldFixture
	{
	protected:
		// Hands the settings back so that the call can stand inside a list of components.
		static oIEntityCpntSettings* On(oIEntityCpntSettings* settings)
		{
			settings->SetActivateOnStart(true);
			return settings;
		}
		void SetUp() override
		{
			K7WorldFixture::SetUp();
			if (!HasFatalFailure())
				m_oScene.GameStart();
		}
		void TearDown() override
		{
			// Stays null when a test ends before Build. Otherwise the visitor goes before the base
			// class takes down the scene.
			if (m_pVisitor && m_pVisitor->GetEntity())
				m_pVisitor->Despawn();
			K7WorldFixture::TearDown();
		}
		oCK7EntityCpntTutorialTrigger* Build(char const* primary, bool showOnce = true)
		{
			auto* trigger = oNew<oCK7EntityCpntTutorialTriggerSettings>();
			trigger->m_oDetectorPicker.SetCpntName(oCTStrLiteral<char>("Zone"));
			trigger->m_sPrimaryInput = oCTString<char>(primary);
			trigger->m_sSecondaryInput = oCTString<char>("Hero Attack");
			trigger->m_bShowOnce = showOnce;
			trigger->m_rPicture = oCResourceRef(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Tuto/Missing.png"));
			oCEntitySpawnerGo& spawner = AddSpawner("Tuto", {On(oHeroTestDetector("Zone", 3.f)), On(trigger)});
			auto* gpn = oNew<oCEntityCpntGpnSettings>();
			gpn->m_oRadius.GrabDefaultValue().SetValue(0.3f);
			// Starts outside the zone, which is made with a size of 3: 20 away is out, and the
			// tests use 1 for in.
			m_pVisitor = &AddSpawner("Visitor", {On(gpn)}, oCVec3(20.f, 0.f, 0.f));
			AddLevel();
			Frame();
			return FindOn<oCK7EntityCpntTutorialTrigger>(spawner);
		}
		// The node is switched off and on after the teleport, so it becomes active again with the
		// entity already at its new place. The trigger notices only in the next Frame.
		void MoveVisitor(oCVec3 const& at)
		{
			m_pVisitor->GetEntity()->Teleport(at, oCQuaternion::Identity);
			oCEntityCpntGpn* node = FindOn<oCEntityCpntGpn>(*m_pVisitor);
			oIEntityCpnt::SafeDeactivate(node);
			oIEntityCpnt::SafeActivate(node);
		}
		// The cast is there because the HUD is reached through a non-const method; the count
		// itself is only read.
		unsigned Shows() const { return const_cast<oCK7GameScene&>(m_oScene).GrabHud().m_oCalls.Count("ShowTutoPanel"); }
		unsigned Hides() const { return const_cast<oCK7GameScene&>(m_oScene).GrabHud().m_oCalls.Count("HideTutoPanel"); }

		oCEntitySpawnerGo* m_pVisitor = nullptr;
	};
} // namespace

TEST_F(K7TutorialTrigger, ShowOnceHoldsAfterLeavingUntilARelink)
{
	oCK7EntityCpntTutorialTrigger* trigger = Build("Hero Attack");
	ASSERT_NE(trigger, nullptr);
	ASSERT_TRUE(m_oScene.IsHudBuilt());
	unsigned const shows = Shows();
	MoveVisitor(oCVec3(1.f, 0.f, 0.f));
	Frame();
	EXPECT_TRUE(trigger->IsPanelVisible());
	EXPECT_EQ(Shows(), shows + 1);
	EXPECT_TRUE(m_oScene.GrabHud().m_bTutoPicture) << "a missing picture: the default texture stands in";
	EXPECT_STREQ(m_oScene.GrabHud().m_asTuto[2].GetPtr(), "Hero Attack");
	EXPECT_STREQ(m_oScene.GrabHud().m_asTuto[3].GetPtr(), "Hero Attack");
	Frame();
	// Two frames with the visitor inside give two calls, so the number of calls is not the number
	// of times the panel opened.
	EXPECT_EQ(Shows(), shows + 2) << "shown again every frame the zone is occupied";
	unsigned const hides = Hides();
	MoveVisitor(oCVec3(20.f, 0.f, 0.f));
	Frame();
	EXPECT_FALSE(trigger->IsPanelVisible());
	EXPECT_EQ(Hides(), hides + 1);
	// Show-once is used up when the visitor leaves, not at the first show, or the second frame
	// inside could not have shown it again.
	EXPECT_FALSE(trigger->CanShow());
	Frame();
	EXPECT_EQ(Hides(), hides + 1) << "hidden once";
	MoveVisitor(oCVec3(1.f, 0.f, 0.f));
	Frame();
	EXPECT_EQ(Shows(), shows + 2) << "show-once: not again";
	// The visitor is still in the zone, so the relink alone brings the third call.
	trigger->Unlink();
	trigger->Link();
	Frame();
	EXPECT_EQ(Shows(), shows + 3) << "a relink allows it again";
}

TEST_F(K7TutorialTrigger, TheHeroSwitchTutorialNeverShowsToTwoPlayers)
{
	// The rows use this label as plain text. If the input were renamed, they would no longer
	// describe the hero switch, so the test stops here first.
	ASSERT_STREQ(oSK7GameInputDef::GetLabel(23).GetPtr(), "Hero Switch Main Character");
	struct Row
	{
		char const* m_szWhy;
		char const* m_szPrimary;
		bool m_bTwoPlayers;
		bool m_bShown;
	};
	Row const rows[] = {
		{"the switch with two players: hidden instead", "Hero Switch Main Character", true, false},
		{"the switch alone: shown", "Hero Switch Main Character", false, true},
		{"another input with two players: shown", "Hero Attack", true, true},
	};
	// Show-once is off, as the trigger has to be able to show again in a later row.
	oCK7EntityCpntTutorialTrigger* trigger = Build("Hero Attack", false);
	ASSERT_NE(trigger, nullptr);
	auto& settings = const_cast<oCK7EntityCpntTutorialTriggerSettings&>(trigger->Settings());
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		settings.m_sPrimaryInput = oCTString<char>(row.m_szPrimary);
		m_oScene.Set2PlayersMode(row.m_bTwoPlayers);
		// Taken per row, so the hide that follows a visitor's leaving in the row before is not
		// counted.
		unsigned const shows = Shows(), hides = Hides();
		MoveVisitor(oCVec3(1.f, 0.f, 0.f));
		Frame();
		EXPECT_EQ(Shows(), shows + (row.m_bShown ? 1 : 0));
		// The refused tutorial is not just left out: the frame sends one hide. A shown one sends
		// none.
		EXPECT_EQ(Hides(), hides + (row.m_bShown ? 0 : 1));
		MoveVisitor(oCVec3(20.f, 0.f, 0.f));
		Frame();
		m_oScene.Set2PlayersMode(false);
	}
}

TEST_F(K7TutorialTrigger, AFirstNodeNotOwnedByAComponentNeitherShowsNorHides)
{
	oCK7EntityCpntTutorialTrigger* trigger = Build("Hero Attack", false);
	ASSERT_NE(trigger, nullptr);
	MoveVisitor(oCVec3(1.f, 0.f, 0.f));
	oCEntityCpntGpn* node = FindOn<oCEntityCpntGpn>(*m_pVisitor);
	// A copy of the real owner, put back before the test ends because the stranger is a local
	// object.
	oCTypedPtr const owner = node->GrabGpn().m_oOwner;
	oCK7CampAreaGo stranger;
	node->GrabGpn().m_oOwner = oCTypedPtr(&stranger, *oCTRegisterClass<oCK7CampAreaGo>::MetaClass());
	unsigned const shows = Shows(), hides = Hides();
	// No frame has run since the visitor moved in, so the trigger first meets the node with the
	// foreign owner.
	Frame();
	EXPECT_EQ(Shows(), shows);
	EXPECT_EQ(Hides(), hides);
	EXPECT_FALSE(trigger->IsPanelVisible());
	node->GrabGpn().m_oOwner = owner;
	Frame();
	EXPECT_EQ(Shows(), shows + 1) << "a component's node shows it";
}

TEST_F(K7TutorialTrigger, OlderStoredFormsReadWhatTheyHoldAndKeepTheRestAtDefaults)
{
	// After the settings base (26 lines): title and description (each a
	// sentence of version 3: archive, path, row, id) and the detector.
	std::string const sentences = "u|(null)=3\ns|(null)=Texts\ns|(null)=Tutorials.csv\nu|(null)=4294967295\ns|(null)=TUTO_ATTACK_TITLE\n"
								  "u|(null)=3\ns|(null)=Texts\ns|(null)=Tutorials.csv\nu|(null)=4294967295\ns|(null)=TUTO_ATTACK_DESC\n";
	struct Row
	{
		char const* m_szWhy;
		unsigned m_uMinor;
		std::string m_sAfter; // after the detector
		char const* m_szPrimary;
		bool m_bShowOnce, m_bPicture;
	};
	Row const rows[] = {
		{"1.0: no picture, no inputs, show-once on", 0, "", "", true, false},
		{"1.1: the picture", 1, "s|(null)=ui\ns|(null)=Tuto\\\\TutoAttack.png\n", "", true, true},
		{"1.3: everything", 3, "s|(null)=ui\ns|(null)=Tuto\\\\TutoAttack.png\ns|(null)=Hero Attack\ns|(null)=\nb|(null)=0\n", "Hero Attack", false,
			true},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCK7EntityCpntTutorialTriggerSettings written;
		// The name also serves as the marker by which the detector's block is found in the saved
		// text.
		written.m_oDetectorPicker.SetCpntName(oCTStrLiteral<char>("Zone"));
		std::string const full = oTestSaveObject(written, false);
		// The detector's block: from its class line to its closing brace.
		size_t const pickerAt = full.find("s|(null)=Zone");
		ASSERT_NE(pickerAt, std::string::npos);
		// Searches backwards: from the name to the brace that opens its block, then from two
		// characters before it, which skips the newline ending the class line, to the newline
		// before that. One further is the start of the class line.
		size_t const blockStart = full.rfind("\n", full.rfind("{\n", pickerAt) - 2) + 1;
		// The 2 takes in the closing brace and its newline.
		size_t const blockEnd = full.find("}\n", pickerAt) + 2;
		std::string const stored =
			oTestOlderForm(written, "oCK7EntityCpntTutorialTriggerSettings[298712980]", row.m_uMinor, 26,
				sentences + full.substr(blockStart, blockEnd - blockStart) + row.m_sAfter);
		oCK7EntityCpntTutorialTriggerSettings read;
		ASSERT_TRUE(oTestLoadObject(read, stored, false)) << stored;
		EXPECT_STREQ(read.m_oTitle.GetId().GetPtr(), "TUTO_ATTACK_TITLE");
		EXPECT_STREQ(read.m_oDescription.GetId().GetPtr(), "TUTO_ATTACK_DESC");
		EXPECT_STREQ(read.m_sPrimaryInput.GetPtr(), row.m_szPrimary);
		EXPECT_EQ(read.m_bShowOnce, row.m_bShowOnce);
		EXPECT_EQ(!read.m_rPicture.IsEmpty(), row.m_bPicture);
	}
}
