// The entity animation block's parts, its hold on the player (taken,
// locked, handed back to the previous source), the character's states and
// the state component around it, an entity destroyed while it plays, its
// checks and stored forms; the footstep and standing-stone state blocks.
#include <gtest/gtest.h>

#include <string>

#include "Basis/oGameReport.h"
#include "Cinematics/K7CineCharacterDouble.h"
#include "Reflection/oMetaClass.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Tarn/Cinematics/oK7EntityAnimCineBloc.h"
#include "Tarn/Cinematics/oK7MomentCineBlocs.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "World/K7StoneTaps.h"
#include "Tarn/Heroes/Character/oK7EntityCpntSurfaceFXs.h"

// Surface effects that record the kinds they were asked for, in order
// among the calls of the whole test (the stone's calls share the count).
class oCK7SurfaceFxsDouble : public oCK7EntityCpntSurfaceFXs
{
	oREFLECTED_VIRTUAL_CLASS(oCK7SurfaceFxsDouble, oCK7EntityCpntSurfaceFXs, 95773)
public:
	bool PlayFx(oSSurfaceFlag::EType kind) override
	{
		// The kind is stored as a float, the record's value type, so a test compares it with
		// float(oSSurfaceFlag::Grass) instead of the enum itself.
		m_oCalls.Add("PlayFx", float(kind));
		return true;
	}
	oCK7CallRecord m_oCalls;
};
void oCK7SurfaceFxsDouble::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7SurfaceFxsDouble)

class oCK7SurfaceFxsDoubleSettings : public oCK7EntityCpntSurfaceFXsSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7SurfaceFxsDoubleSettings, oCK7EntityCpntSurfaceFXsSettings, 95774)
public:
	// Names the double as the component class behind these settings, which is how an entity
	// spawned from them comes to carry the recording component.
	oIMetaClass const* GetCpntMetaClass() const override { return oCTRegisterClass<oCK7SurfaceFxsDouble>::MetaClass(); }
};
void oCK7SurfaceFxsDoubleSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7SurfaceFxsDoubleSettings)

namespace
{
	// Animations owned by the test: their count never frees them.
	struct oSKeep : oIRefCountOwner
	{
		// The animations are plain members of oSAnims, not heap objects, so freeing one when its
		// count drops to zero would destroy memory that the struct still owns.
		void ObjectRefCountReachedZero(oCRefCountObject&) override {}
	};
	struct oSAnims
	{
		oSKeep m_oOwner;
		oCAnimation m_oStart, m_oLoop, m_oEnd, m_oFlat;
		oSAnims()
		{
			// The part tests count on these lengths in seconds: start 1, loop 2, end 0.5, and a
			// flat one of 0. Marking them loaded by hand means no resource file is involved.
			for (auto [anim, length] : {std::pair{&m_oStart, 1.f}, {&m_oLoop, 2.f}, {&m_oEnd, 0.5f}, {&m_oFlat, 0.f}})
			{
				anim->SetRefCountOwner(&m_oOwner);
				anim->SetResourceState(oIResource::ELoadState::Loaded);
				anim->SetDuration(length);
			}
		}
		// Puts the animation straight into the reference as its resolved resource, without a path.
		// The tests that load the cinematic's data call this after LoadBlocsData, just before
		// playback starts.
		static void Give(oCTResourceRef<oCAnimation>& ref, oCAnimation* anim) { ref.m_pResource = oCTResourcePtr<oCAnimation>(anim); }
	};

	// Whatever played on the player before the block.
	struct oSIdle : oIEntityCpntBlendable
	{
		oCAnimEvalNode m_oNode;
		oIAnimNode& GrabAnimNode() override { return m_oNode; }
	};

	class K7EntityAnimCineBloc : public K7CineCharacter
	{
	protected:
		// The player may still hold nodes of m_oIdle or of a block. They are cleared before the
		// base class removes the level. A test whose hero is already gone must set m_pPlayer to
		// null first, or this would call into a destroyed component.
		void TearDown() override
		{
			if (m_pPlayer)
				m_pPlayer->ClearAnimNode();
			K7CineCharacter::TearDown();
		}
		// The block finds its entity through the spawner name "Hero", so it needs the level that
		// Stage builds. A test that takes the block out of the cinematic again also deletes it.
		oCK7EntityAnimCineBloc& AddAnim(float start, float duration)
		{
			auto& anim = *oNew<oCK7EntityAnimCineBloc>();
			anim.SetStartTime(start);
			anim.SetDuration(duration);
			anim.m_oEntitySpawner.SetTargetName(oCTStrLiteral<char>("Hero"));
			m_oCine.AddBloc(anim);
			return anim;
		}
		oCK7EntityCpntHeroController* m_pAny = nullptr;
		oCEntityCpntAnimPlayer* m_pPlayer = nullptr;
		oSAnims m_oAnims;
		oSIdle m_oIdle;
	};

	std::string Part(oCK7EntityAnimCineBloc::EPart part)
	{
		// Whatever is neither Start nor End reads as "loop", which keeps failure messages readable
		// where the bare enum would print as a number.
		return part == oCK7EntityAnimCineBloc::EPart::Start ? "start" : part == oCK7EntityAnimCineBloc::EPart::End ? "end"
																												   : "loop";
	}
} // namespace

// Rows: a 5 s block, which part plays at a block time and where in it.
TEST(K7EntityAnimParts, PartsByBlockTime)
{
	oSAnims anims;
	struct oSRow
	{
		float m_fSpeed;
		bool m_bStart, m_bEnd;
		float m_fOffset;
		float m_fTime;
		char const* m_szPart;
		// Time inside the part's animation: the block time since the part began, times the
		// absolute speed. At 4.75 s that is (4.75 - 0.5) * 2 = 8.5, which is not wrapped to the 2
		// s length of the loop; at 4.8 s it is (4.8 - 4.75) * 2 = 0.1.
		float m_fAnimTime;
		char const* m_szWhy;
	} const rows[] = {
		{2.f, true, true, 0.f, 0.f, "start", 0.f, "start 1 s at speed 2 covers [0, 0.5)"},
		{2.f, true, true, 0.f, 0.49f, "start", 0.98f, "just before its end"},
		{2.f, true, true, 0.f, 0.5f, "loop", 0.f, "the loop from 0.5"},
		{2.f, true, true, 0.f, 4.75f, "loop", 8.5f, "the loop up to 4.75 inclusive"},
		{2.f, true, true, 0.f, 4.8f, "end", 0.1f, "end 0.5 s at speed 2 covers (4.75, 5]"},
		{-1.f, true, true, 0.f, 0.99f, "start", 0.99f, "speed -1 times as 1: start [0, 1)"},
		{-1.f, true, true, 0.f, 4.6f, "end", 0.1f, "speed -1: end (4.5, 5]"},
		{1.f, false, false, 0.3f, 0.f, "loop", 0.3f, "loop offset without start part"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// A new block per row, so that a start or end animation given in one row does not carry
		// over into the next.
		oCK7EntityAnimCineBloc bloc;
		bloc.SetDuration(5.f);
		bloc.m_fSpeed = row.m_fSpeed;
		bloc.m_fLoopStartOffset = row.m_fOffset;
		oSAnims::Give(bloc.m_rLoopAnim, &anims.m_oLoop);
		if (row.m_bStart)
			oSAnims::Give(bloc.m_rStartAnim, &anims.m_oStart);
		if (row.m_bEnd)
			oSAnims::Give(bloc.m_rEndAnim, &anims.m_oEnd);
		// No row expects -1, so a call that left the time unwritten would fail the comparison
		// below.
		float t = -1.f;
		oCAnimation const* anim = nullptr;
		EXPECT_EQ(Part(bloc._GetAnimAtTime(row.m_fTime, t, &anim)), row.m_szPart);
		EXPECT_NEAR(t, row.m_fAnimTime, 1e-5f);
		EXPECT_NE(anim, nullptr);
	}
	// The mend: a loop of no length is an empty part, with no division by
	// its length; a speed of 0 gives the parts no length instead of NaNs.
	oCK7EntityAnimCineBloc flat;
	flat.SetDuration(5.f);
	oSAnims::Give(flat.m_rLoopAnim, &anims.m_oFlat);
	float t = -1.f;
	// Starts on a real animation, so the null check proves that the call cleared the pointer and
	// did not merely leave it alone.
	oCAnimation const* anim = &anims.m_oLoop;
	EXPECT_EQ(Part(flat._GetAnimAtTime(2.f, t, &anim)), "loop");
	EXPECT_EQ(anim, nullptr);
	// With a start part of 1 s and a speed of 0, the part's span would be 1 / 0. The block must
	// instead skip to the loop part and report exactly 0 as its time.
	oSAnims::Give(flat.m_rStartAnim, &anims.m_oStart);
	flat.m_fSpeed = 0.f;
	EXPECT_EQ(Part(flat._GetAnimAtTime(0.f, t)), "loop");
	EXPECT_EQ(t, 0.f);
}

TEST_F(K7EntityAnimCineBloc, TakesThePlayerForItsSpanAndHandsItBack)
{
	oCK7CineHeroDouble& hero = Stage(oCVec3(0.f, 0.f, 0.f));
	m_pPlayer = Find<oCEntityCpntAnimPlayer>(*hero.GetEntity());
	m_pPlayer->PlayerStart(); // as its graphic object does
	// The idle source goes in before the block starts, since it is what the block has to hand the
	// player back to at its end.
	m_pPlayer->BlendAnimNode(m_oIdle, 0.f);
	oIEntityCpnt* pose = hero.GetEntity()->FindFirstEntityCpnt(oCHashId("Walk"), false);
	oCK7EntityAnimCineBloc& anim = AddAnim(0.f, 5.f);
	anim.m_fSpeed = 2.f;
	anim.m_fBlendIn = 0.25f;
	anim.m_fBlendOut = 0.4f;
	anim.m_eRootMotion = oSRootMotion::TranslationXZRotationY;
	anim.m_sStateCpntName = oCTStrLiteral<char>("Walk");
	m_oCine.LoadBlocsData();
	oSAnims::Give(anim.m_rStartAnim, &m_oAnims.m_oStart);
	oSAnims::Give(anim.m_rLoopAnim, &m_oAnims.m_oLoop);
	oSAnims::Give(anim.m_rEndAnim, &m_oAnims.m_oEnd);
	// The block starts at 0, so the restart itself enters it; the checks that follow run before a
	// single frame has been played.
	m_oCine.GrabPlayer().Restart(false, 0.f, true);

	EXPECT_EQ(m_pPlayer->GetCurBlendable(), &anim);
	EXPECT_TRUE(m_pPlayer->IsBlendLocked()) << "no other source takes it over meanwhile";
	// The last entry belongs to the newest source, and its rate is one over the fade time: 1 /
	// 0.25 = 4 here, and 1 / 0.4 = 2.5 at the hand-back below.
	EXPECT_FLOAT_EQ(m_pPlayer->GetBlendNode().GetEntry(m_pPlayer->GetBlendNode().GetEntryCount() - 1).m_fRate, 4.f) << "blend-in 0.25 s";
	EXPECT_EQ(hero.m_eState, oCK7CineHeroDouble::EState::PlayAnim);
	EXPECT_EQ(hero.GetCinematicDrivingBlock(), &anim);
	EXPECT_TRUE(pose->IsActivated());
	EXPECT_EQ(anim.GetAnimNode().GetAnimation().Get(), &m_oAnims.m_oStart);
	// The idle source asks for the player while the lock holds. The request has to be dropped, or
	// the idle source would be current again in the middle of the block.
	m_pPlayer->BlendAnimNode(m_oIdle, 0.f);
	EXPECT_EQ(m_pPlayer->GetCurBlendable(), &anim) << "locked";

	// Parts switch without a fade; the node follows the block's clock.
	std::vector<std::string> seen;
	// The end part covers (4.75, 5], so stopping at about 4.8 s leaves the playhead just inside
	// it. The IsPlaying test keeps the loop from running forever if playback ends early.
	while (m_oCine.GrabPlayer().IsPlaying() && m_oCine.GrabPlayer().GetTime() < 4.8f)
	{
		Frame(hero);
		oCAnimEvalNode const& node = anim.GetAnimNode();
		std::string const part = node.GetAnimation().Get() == &m_oAnims.m_oStart  ? "start"
								 : node.GetAnimation().Get() == &m_oAnims.m_oLoop ? "loop"
																				  : "end";
		// Only changes of part are noted, so the list also proves the order: a step back to an
		// earlier part would add a fourth entry.
		if (seen.empty() || seen.back() != part)
			seen.push_back(part);
	}
	EXPECT_EQ(seen, (std::vector<std::string>{"start", "loop", "end"}));
	// The end part began at 4.75 s and runs at speed 2, so at 4.8 s the node should stand near 0.1
	// s.
	EXPECT_NEAR(anim.GetAnimNode().m_fCurTime, 2.f * (m_oCine.GrabPlayer().GetTime() - 4.75f), 1e-4f);
	EXPECT_FALSE(anim.GetAnimNode().m_bLoop) << "only the loop part loops";
	EXPECT_EQ(anim.GetAnimNode().m_eRootMotion, oSRootMotion::TranslationXZRotationY);
	EXPECT_EQ(m_pPlayer->GetCurBlendable(), &anim);
	EXPECT_EQ(hero.m_eState, oCK7CineHeroDouble::EState::PlayAnim);

	// The cinematic lasts 10 s and the block 5 s, so what follows comes from the block reaching
	// its own end and not from playback stopping.
	while (m_oCine.GrabPlayer().IsPlaying() && anim.IsEntered())
		Frame(hero);
	EXPECT_EQ(m_pPlayer->GetCurBlendable(), &m_oIdle) << "back to what played before";
	EXPECT_FLOAT_EQ(m_pPlayer->GetBlendNode().GetEntry(m_pPlayer->GetBlendNode().GetEntryCount() - 1).m_fRate, 2.5f) << "blend-out 0.4 s";
	EXPECT_FALSE(m_pPlayer->IsBlendLocked());
	EXPECT_EQ(hero.m_eState, oCK7CineHeroDouble::EState::Standard);
	EXPECT_FALSE(pose->IsActivated());

	// With the cinematic-state flag set the character stays in its
	// play-animation state after the block.
	hero.m_bCinematicState = true;
	// Starting at 4 s, in the middle of the block, must still enter it. Stop then makes it leave
	// early, which shows that the driving block is cleared even though the character keeps its
	// state.
	m_oCine.GrabPlayer().Restart(false, 4.f, true);
	EXPECT_EQ(hero.GetCinematicDrivingBlock(), &anim);
	m_oCine.GrabPlayer().Stop();
	EXPECT_EQ(hero.m_eState, oCK7CineHeroDouble::EState::PlayAnim);
	EXPECT_EQ(hero.GetCinematicDrivingBlock(), nullptr);
	// The flag left the hero in its play-animation state with no block driving it, so the test
	// ends that state by hand.
	hero.ForceStopCurrentCinematicStateAndQuitToStandardState();
}

// Rows: what is missing; the block takes nothing over and does not fail.
TEST_F(K7EntityAnimCineBloc, NothingToPlayOnTakesNothing)
{
	struct oSRow
	{
		bool m_bEntity;
		bool m_bLoop;
		char const* m_szPlayerName;
		char const* m_szWhy;
	} const rows[] = {
		{false, true, "", "a spawner without entity"},
		{true, false, "", "no loop animation: the middle part is empty"},
		{true, true, "Other", "no player of that name"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Stage makes a new level, spawner and hero, so each row works on its own set and has to
		// take it down again at the end of the loop body.
		oCK7CineHeroDouble& hero = Stage(oCVec3(0.f, 0.f, 0.f));
		m_pPlayer = Find<oCEntityCpntAnimPlayer>(*hero.GetEntity());
		oCK7EntityAnimCineBloc& anim = AddAnim(0.f, 2.f);
		anim.m_sPlayerCpntName = oCTStr<char>(row.m_szPlayerName);
		m_oCine.LoadBlocsData();
		if (row.m_bLoop)
			oSAnims::Give(anim.m_rLoopAnim, &m_oAnims.m_oLoop);
		// The entity goes after loading but before playback, so the block meets a spawner that
		// resolves but holds nothing. From here on hero and m_pPlayer dangle in this row, hence
		// the condition around the checks on them.
		if (!row.m_bEntity)
			m_pSpawner->Despawn();
		m_oCine.GrabPlayer().Restart(false, 0.f, true);
		m_oTime.Increment(0.5f);
		m_oCine.GrabPlayer().Update(m_oTime);
		EXPECT_EQ(anim.GetPlayer(), nullptr);
		if (row.m_bEntity)
		{
			// No idle source was blended in this test, so a null current source means that the
			// block did not touch the player.
			EXPECT_EQ(m_pPlayer->GetCurBlendable(), nullptr);
			EXPECT_EQ(hero.m_eState, oCK7CineHeroDouble::EState::Standard);
		}
		// The order matters: the block is stopped and unloaded while its level still exists, then
		// removed from the cinematic before it is deleted, and the scene drops the level before
		// the level is freed. The null level and player tell both TearDown methods that nothing is
		// left to undo.
		m_oCine.GrabPlayer().Stop();
		m_oCine.UnloadBlocsData();
		m_oCine.RemoveBloc(anim);
		oDelete(&anim);
		m_oScene.RemoveLevel(*m_pLevel);
		m_pLevel.reset();
		m_pPlayer = nullptr;
	}
}

// An entity destroyed while the blocks act on it: each forgets it, and
// what follows touches nothing of it (the sanitizer build checks).
TEST_F(K7EntityAnimCineBloc, TheEntityGoesWhileTheBlocksPlay)
{
	// Nothing steps the hero in this test, so it stays 9 m from the mark and the move is still
	// unfinished when the entity goes.
	oCK7CineHeroDouble& hero = Stage(oCVec3(0.f, 0.f, 9.f));
	m_pPlayer = Find<oCEntityCpntAnimPlayer>(*hero.GetEntity());
	oCK7EntityAnimCineBloc& anim = AddAnim(0.f, 2.f);
	anim.m_sStateCpntName = oCTStrLiteral<char>("Walk");
	oCK7EntityMoveToCineBloc& move = AddMove(0.f, 2.f);
	m_oCine.LoadBlocsData();
	oSAnims::Give(anim.m_rLoopAnim, &m_oAnims.m_oLoop);
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	// Both blocks must hold the entity first, or the null checks after the despawn would pass
	// without proving anything.
	ASSERT_EQ(anim.GetPlayer(), m_pPlayer);
	ASSERT_EQ(move.GetEntity(), hero.GetEntity());
	// Cleared before the despawn, because TearDown would otherwise use the destroyed player.
	m_pPlayer = nullptr;
	m_pSpawner->Despawn();
	// No update has run since the despawn, so the blocks must let go when the entity is destroyed
	// and not on their next frame.
	EXPECT_EQ(anim.GetEntity(), nullptr);
	EXPECT_EQ(anim.GetPlayer(), nullptr);
	EXPECT_EQ(anim.GetCharacter(), nullptr);
	EXPECT_EQ(move.GetEntity(), nullptr);
	// 150 frames of 1/60 s make 2.5 s, past the 2 s end of both blocks, so their update and leave
	// steps both run without an entity.
	for (int frame = 0; frame < 150; ++frame)
	{
		m_oTime.Increment(c_fFrame);
		m_oCine.GrabPlayer().Update(m_oTime);
	}
	EXPECT_FALSE(anim.IsEntered());
	EXPECT_FALSE(move.IsEntered());
}

TEST(K7EntityAnimCineBlocForms, RegistrationCheckAndStoredForms)
{
	// The 1 and 3 are the major and minor version, which appear as (1.3) after the class id in the
	// stored text edited below.
	oExpectClassRegistration({"oCK7EntityAnimCineBloc", 293619052, "oIDurationCineBloc", 1, 3, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCK7EntityAnimCineBloc>::MetaClass()->GetLabel()), "K7 Entity Anim");
	oCK7EntityAnimCineBloc anim;
	EXPECT_TRUE(anim.IgnoreBlocOnSkip());
	EXPECT_FLOAT_EQ(anim.m_fBlendIn, 0.2f);
	oCGameReport report;
	anim.SetBlocName(oCTStrLiteral<char>("Kneel"));
	// A block fresh from its constructor has no loop animation, and this check turns that into one
	// warning. Its text is built from the block's name and the class label tested above.
	anim.GameCheck(oSGameCheck::PreStart, report, nullptr);
	ASSERT_EQ(report.GetEntries().GetLength(), 1u);
	EXPECT_EQ(report.GetEntries()[0]->GetLevel(), oSGameReportLevel::Warn);
	EXPECT_EQ(oTestStr(report.GetEntries()[0]->GetText()), "The bloc \"Kneel\" of type K7 Entity Anim doesn't have at least an animation loop");

	anim.SetDuration(3.f);
	anim.m_oEntitySpawner.SetTargetName(oCTStrLiteral<char>("Hero"));
	anim.m_sPlayerCpntName = oCTStrLiteral<char>("Upper");
	anim.m_rLoopAnim = oCResourceRef("Game", "Anims/Kneel.anim");
	anim.m_bLoop = false;
	anim.m_fSpeed = -1.5f;
	anim.m_eRootMotion = oSRootMotion::TranslationXZNoRotation;
	anim.m_sStateCpntName = oCTStrLiteral<char>("Pose");
	// Differs from the default of 0.2, so the minor-0 read further down can tell a field that kept
	// its default from one that was read.
	anim.m_fBlendIn = 0.5f;
	anim.m_fBlendOut = 0.4f;
	anim.m_fLoopStartOffset = 0.3f;
	anim.m_rStartAnim = oCResourceRef("Game", "Anims/KneelIn.anim");
	anim.m_rEndAnim = oCResourceRef("Game", "Anims/KneelOut.anim");
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary);
		oCK7EntityAnimCineBloc back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(anim, binary), binary));
		EXPECT_TRUE(back.m_oEntitySpawner == anim.m_oEntitySpawner);
		EXPECT_EQ(oTestStr(back.m_sPlayerCpntName), "Upper");
		EXPECT_TRUE(oSameRef(back.m_rLoopAnim, anim.m_rLoopAnim) && oSameRef(back.m_rStartAnim, anim.m_rStartAnim) &&
					oSameRef(back.m_rEndAnim, anim.m_rEndAnim));
		EXPECT_FALSE(back.m_bLoop);
		EXPECT_FLOAT_EQ(back.m_fSpeed, -1.5f);
		EXPECT_EQ(back.m_eRootMotion, oSRootMotion::TranslationXZNoRotation);
		EXPECT_EQ(oTestStr(back.m_sStateCpntName), "Pose");
		EXPECT_FLOAT_EQ(back.m_fBlendOut, 0.4f);
		EXPECT_FLOAT_EQ(back.m_fLoopStartOffset, 0.3f);
	}
	// Minor 0: the fields up to the root motion; the rest keeps its defaults.
	std::string text = oTestSaveObject(anim, false);
	// The state component's name is the first field after the root motion. Erasing from there to
	// the closing brace leaves just what a minor-0 block stored.
	size_t const cut = text.find("s|(null)=Pose");
	ASSERT_NE(cut, std::string::npos) << text;
	text.erase(cut, text.find("}\n", cut) - cut);
	// The 16 characters are the class id in brackets plus the version. The minor has to drop to 0
	// as well, or the reader would look for the fields that were just cut.
	text.replace(text.find("[293619052](1.3)"), 16, "[293619052](1.0)");
	oCK7EntityAnimCineBloc old;
	ASSERT_TRUE(oTestLoadObject(old, text, false)) << text;
	EXPECT_FLOAT_EQ(old.m_fSpeed, -1.5f);
	EXPECT_TRUE(old.m_sStateCpntName.IsEmpty() && old.m_rStartAnim.IsEmpty());
	EXPECT_FLOAT_EQ(old.m_fBlendIn, 0.2f);
	// A root motion past its three values fails the read.
	std::string bad = oTestSaveObject(anim, false);
	// The root motion set above is stored as 2. The search starts at the speed, -1.5, which comes
	// before it, so that an earlier field that happens to hold 2 is not changed by mistake.
	size_t const mode = bad.find("=2\n", bad.find("=-1.5"));
	ASSERT_NE(mode, std::string::npos) << bad;
	bad.replace(mode, 3, "=3\n");
	oCK7EntityAnimCineBloc refused;
	EXPECT_FALSE(oTestLoadObject(refused, bad, false));
}

// The footstep and stone blocks in a cinematic played by the hero's
// component; the physics component's ground is set by hand.
class K7MomentCineBlocs : public K7CineCharacter
{
protected:
	void SetUp() override
	{
		K7CineCharacter::SetUp();
		auto* physic = oNew<oCK7EntityCpntPhysicSettings>();
		oCEntitySettings& settings = Template({oNew<oCK7CineHeroDoubleSettings>(), physic, oNew<oCK7SurfaceFxsDoubleSettings>()});
		// No component starts active, so the ground state the footstep blocks see is what a test
		// writes into the physics component's fields.
		for (oIEntityCpntSettings* entry : settings.GetOwnEntityCpntSettings())
			entry->SetActivateOnStart(false);
		m_pEntity = Spawn(settings);
		m_pPhysic = Find<oCK7EntityCpntPhysic>(*m_pEntity);
		m_pFx = Find<oCK7SurfaceFxsDouble>(*m_pEntity);
		m_oCine.SetScene(&m_oScene);
		// These blocks have no spawner to name; they reach the entity through the component that
		// uses the cinematic. Without a user they do nothing, as the first test shows.
		m_oCine.GrabContext().AddUser(*Find<oCK7CineHeroDouble>(*m_pEntity));
		m_oCine.SetDuration(3.f);
	}
	void TearDown() override
	{
		// This fixture never calls Stage, so m_pLevel stays null and the base TearDown skips its
		// own stop and unload. They are done here, and the users are cleared while the hero still
		// exists.
		m_oCine.GrabPlayer().Stop();
		m_oCine.UnloadBlocsData();
		m_oCine.GrabContext().ClearUsers();
		K7CineCharacter::TearDown();
	}
	template <class T>
	T& Add(float start)
	{
		T& bloc = *oNew<T>();
		bloc.SetStartTime(start);
		m_oCine.AddBloc(bloc);
		return bloc;
	}
	// Restarts from 0 and then jumps to the given time in one update, so a block in between must
	// fire although no update lands on it. Calls recorded by earlier runs stay in the count.
	void PlayTo(float t)
	{
		m_oCine.GrabPlayer().Restart(false, 0.f, true);
		m_oCine.GrabPlayer()._ForceUpdate(t);
	}
	oCEntity* m_pEntity = nullptr;
	oCK7EntityCpntPhysic* m_pPhysic = nullptr;
	oCK7SurfaceFxsDouble* m_pFx = nullptr;
};

TEST_F(K7MomentCineBlocs, FootstepsPlayTheGroundsEffectOnlyOnTheGround)
{
	// Two blocks at the same start time check that neither swallows the other.
	Add<oCK7EntityFootStepCineBloc>(0.5f);
	Add<oCK7EntityFootStepCineBloc>(0.5f);
	m_oCine.LoadBlocsData();
	m_pPhysic->m_bOnGround = false;
	m_pPhysic->m_iGroundSurfaceFlag = oSSurfaceFlag::Grass;
	PlayTo(1.f);
	EXPECT_EQ(m_pFx->m_oCalls.Count("PlayFx"), 0u) << "jumping: no footstep";
	m_pPhysic->m_bOnGround = true;
	PlayTo(1.f);
	ASSERT_EQ(m_pFx->m_oCalls.Count("PlayFx"), 2u) << "two blocks at one time: two effects";
	EXPECT_EQ(m_pFx->m_oCalls.Find("PlayFx")->m_fValue, float(oSSurfaceFlag::Grass));
	// Nobody plays the cinematic: nothing either.
	m_oCine.GrabContext().ClearUsers();
	PlayTo(1.f);
	// Still the 2 from the run before: with no user, the replay added nothing.
	EXPECT_EQ(m_pFx->m_oCalls.Count("PlayFx"), 2u);
}

TEST_F(K7MomentCineBlocs, ASkipPlaysEachFootstepOnceInOrderAndSetsTheStone)
{
	// The stone's controller off, so that only the test registers it.
	oCK7EntityCpntDolmarControllerSettings* stoneSettings = oNewStoneSettings();
	oCEntity* dolmar = Spawn(Template({State("Stone"), stoneSettings}, {stoneSettings}));
	auto* stone = static_cast<oCK7EntityCpntDolmarController*>(
		dolmar->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntDolmarController>::MetaClass(), oCHashId(), false));
	ASSERT_NE(stone, nullptr);
	m_oScene.SetFightingUpgradeUnlocked(oSK7DolmarElementalState::GetUpgrade(oSK7DolmarElementalState::Magnetic), true, false, true);
	K7StoneTap magnetic(*stone, oCK7EntityCpntDolmarController::MagneticSignal);
	Add<oCK7EntityFootStepCineBloc>(0.5f);
	Add<oCK7ChangeDolmarStateCineBloc>(1.f).m_eState = oSK7DolmarElementalState::Magnetic;
	Add<oCK7EntityFootStepCineBloc>(1.5f);
	m_oCine.LoadBlocsData();
	m_pPhysic->m_bOnGround = true;
	m_pPhysic->m_iGroundSurfaceFlag = oSSurfaceFlag::Snow;

	// First a run without a registered stone: the state block must pass quietly. Both footsteps
	// still play in it, which is why the record is cleared before the second run.
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	EXPECT_EQ(magnetic.Count(), 0u);
	m_oCine.GrabPlayer()._ForceUpdate(2.f);
	EXPECT_EQ(magnetic.Count(), 0u) << "no stone registered: nothing";

	m_oScene.RegisterDolmar(*dolmar, *stone);
	m_pFx->m_oCalls.Clear();
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	// One skip from 0 to 3 s crosses the three blocks at 0.5, 1 and 1.5 s.
	m_oCine.GrabPlayer().SkipTo(3.f);
	ASSERT_EQ(m_pFx->m_oCalls.Count("PlayFx"), 2u) << "each once";
	ASSERT_EQ(magnetic.Count(), 1u);
	EXPECT_TRUE(magnetic.Last().GetBool());
	EXPECT_EQ(stone->GetElementalState(), oSK7DolmarElementalState::Magnetic);
	// The sequence numbers come from one count shared by the recorders, so a call on the stone can
	// be ordered against calls on the surface effects. The counts asserted above make this lookup
	// and the two indexed steps valid.
	unsigned const stoneAt = magnetic.m_oCalls.Find("Sent")->m_uSeq;
	std::vector<unsigned> steps;
	for (oSK7Call const& call : m_pFx->m_oCalls.GetCalls())
		steps.push_back(call.m_uSeq);
	EXPECT_TRUE(steps[0] < stoneAt && stoneAt < steps[1]) << "in time order";
	// The test registered the stone by hand, so it also takes it out before the entity goes in
	// TearDown.
	m_oScene.UnregisterDolmar(*dolmar);
}

TEST(K7MomentCineBlocForms, RegistrationAndStoredForms)
{
	oExpectClassRegistration({"oCK7EntityFootStepCineBloc", 296469753, "oICineBloc", 1, 0, false});
	oExpectClassRegistration({"oCK7ChangeDolmarStateCineBloc", 297609389, "oICineBloc", 1, 0, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCK7EntityFootStepCineBloc>::MetaClass()->GetLabel()), "K7 Entity Foot Step");
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCK7ChangeDolmarStateCineBloc>::MetaClass()->GetLabel()), "K7 Change Dolmar Elemental State");
	oCK7EntityFootStepCineBloc step;
	// A footstep is a moment and not a span, so its start time is what the stored form has to
	// bring back.
	EXPECT_EQ(step.GetDuration(), 0.f);
	step.SetStartTime(1.25f);
	oCK7ChangeDolmarStateCineBloc state;
	state.m_eState = oSK7DolmarElementalState::FireLight;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary);
		oCK7EntityFootStepCineBloc stepBack;
		ASSERT_TRUE(oTestLoadObject(stepBack, oTestSaveObject(step, binary), binary));
		EXPECT_FLOAT_EQ(stepBack.GetStartTime(), 1.25f);
		oCK7ChangeDolmarStateCineBloc stateBack;
		ASSERT_TRUE(oTestLoadObject(stateBack, oTestSaveObject(state, binary), binary));
		EXPECT_EQ(stateBack.m_eState, oSK7DolmarElementalState::FireLight);
	}
	// A stored state of 4 or more is refused.
	std::string text = oTestSaveObject(state, false);
	// FireLight is stored as 3, the highest state accepted, so 4 is the first value to be refused.
	// Searching from the end finds the state and not an earlier field that also reads 3.
	size_t const at = text.rfind("=3\n");
	ASSERT_NE(at, std::string::npos) << text;
	text.replace(at, 3, "=4\n");
	oCK7ChangeDolmarStateCineBloc refused;
	EXPECT_FALSE(oTestLoadObject(refused, text, false)) << text;
}

// The mend: with nothing playing before it, the player lets the block go
// at its end instead of keeping a pointer to it.
TEST_F(K7EntityAnimCineBloc, WithoutAPreviousSourceThePlayerIsLetGo)
{
	oCK7CineHeroDouble& hero = Stage(oCVec3(0.f, 0.f, 0.f));
	m_pPlayer = Find<oCEntityCpntAnimPlayer>(*hero.GetEntity());
	m_pPlayer->PlayerStart();
	oCK7EntityAnimCineBloc& anim = AddAnim(0.f, 1.f);
	m_oCine.LoadBlocsData();
	oSAnims::Give(anim.m_rLoopAnim, &m_oAnims.m_oLoop);
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	ASSERT_EQ(m_pPlayer->GetCurBlendable(), &anim);
	// A single jump to 2 s, past the block's end at 1 s, so entering happened in the restart and
	// leaving happens in this one update.
	m_oCine.GrabPlayer()._ForceUpdate(2.f);
	EXPECT_FALSE(anim.IsEntered());
	EXPECT_EQ(m_pPlayer->GetCurBlendable(), nullptr);
	// An entry that was merely fading out would still point at the block's node, so the list has
	// to be empty, not just without a current source.
	EXPECT_EQ(m_pPlayer->GetBlendNode().GetEntryCount(), 0u) << "no entry left on the block's node";
	EXPECT_FALSE(m_pPlayer->IsBlendLocked());
}

// The mend: a block whose data unloads while the player still fades back
// from it takes its node out of the player (the hero outlives the
// cinematic's level).
TEST_F(K7EntityAnimCineBloc, AnUnloadedBlockLeavesNoNodeInAFadingPlayer)
{
	oCK7CineHeroDouble& hero = Stage(oCVec3(0.f, 0.f, 0.f));
	m_pPlayer = Find<oCEntityCpntAnimPlayer>(*hero.GetEntity());
	m_pPlayer->PlayerStart();
	m_pPlayer->BlendAnimNode(m_oIdle, 0.f);
	oCK7EntityAnimCineBloc* anim = &AddAnim(0.f, 1.f);
	anim->m_fBlendOut = 0.4f;
	m_oCine.LoadBlocsData();
	oSAnims::Give(anim->m_rLoopAnim, &m_oAnims.m_oLoop);
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	// The block ended at 1 s, at most 0.1 s ago, and its blend-out takes 0.4 s. The player
	// therefore still mixes the block's node with the idle one.
	m_oCine.GrabPlayer()._ForceUpdate(1.1f);
	ASSERT_FALSE(anim->IsEntered());
	// Looks through the player's blend entries for a node by address. It compares pointers and
	// does not read the node.
	auto const holds = [&](oIAnimNode const* node) {
		oCAnimMultiBlendNode const& blend = m_pPlayer->GetBlendNode();
		for (unsigned i = 0; i < blend.GetEntryCount(); ++i)
			if (blend.GetEntry(i).m_pNode == node)
				return true;
		return false;
	};
	oIAnimNode const* node = &anim->GetAnimNode();
	ASSERT_TRUE(holds(node)) << "fading back from the block's node";
	// Unloading has to remove the entry here, because the node belongs to the block and goes with
	// it when the block is deleted just below.
	m_oCine.UnloadBlocsData();
	EXPECT_FALSE(holds(node));
	m_oCine.RemoveBloc(*anim);
	oDelete(anim);
	// Advances the player by 0.1 s after the block is gone, which makes it walk its remaining
	// entries; an entry left behind would be read here.
	oSTime time;
	time.Increment(0.1f);
	m_pPlayer->GrabAnimNode().Update(time); // reads no freed node
	EXPECT_EQ(m_pPlayer->GetCurBlendable(), &m_oIdle);
}
