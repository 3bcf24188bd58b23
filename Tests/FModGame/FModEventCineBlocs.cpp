// The event blocks on a test cinematic: 2D and 3D plays, following an
// object or staying, at the context position when the object is missing,
// stop-on-exit, stop blocks by identifier (at once or fading), a replayed
// block, a skip, stored minors, former class names and the short names.

#include "Cinematic/oCinematic.h"
#include "FModGame/oFModEventCineBlocs.h"
#include "FModGameFixture.h"
#include "Game/Objects/oPosRotGo.h"

using namespace oFModGameTest;

// Builds a small cinematic from play and stop blocks, runs its player frame by frame and checks
// the sound instance each play block holds. A test adds its blocks first, then calls Play, which
// loads their data before starting the player, and then Advance, which steps player and audio
// together. Stop blocks reach play blocks only through a matching identifier. The mover at x = 1
// and the context at z = 9 are kept apart so that a position tells where a sound was placed. The
// last test needs no playback: it covers stored forms and short names.
class FModEventCineBlocs : public oCFModGameFixture
{
protected:
	void SetUp() override
	{
		oCFModGameFixture::SetUp();
		m_pMover = &Add<oCDummyGo>("Mover");
		m_pMover->SetInitialPos(oCVec3(1.f, 0.f, 0.f));
		// The mover is added before the level goes in, and the level before the start, so that
		// blocks can find the object by name once they load.
		AddLevel();
		m_pRun->Start();
		m_pCine = std::make_unique<oCCinematic>();
		m_pCine->GrabContext().m_m4Transform.SetTranslation(oCVec3(0.f, 0.f, 9.f));
	}
	void TearDown() override
	{
		// The cinematic goes first, while the mover that its blocks have as pointer host still
		// exists.
		m_pCine.reset();
		oCFModGameFixture::TearDown();
	}
	oCPlayFModEventCineBloc& AddPlay(float start, uint8_t seed, bool is3d, char const* id = "")
	{
		// The block is handed to the cinematic and not freed here, so the returned reference is
		// for use only while m_pCine lives. Each play block lasts half a second, which the frame
		// counts in the tests rely on.
		oCPlayFModEventCineBloc& bloc = *oNew<oCPlayFModEventCineBloc>();
		SetEvent(bloc.m_oEvent, seed);
		bloc.SetStartTime(start);
		bloc.SetDuration(0.5f);
		bloc.m_b3d = is3d;
		bloc.m_sInstanceIdentifier = oCTStr<char>(id);
		bloc._SetGoPtrHost(m_pMover);
		m_pCine->AddBloc(bloc);
		return bloc;
	}
	oCStopFModEventCineBloc& AddStop(float start, char const* id, bool force)
	{
		oCStopFModEventCineBloc& bloc = *oNew<oCStopFModEventCineBloc>();
		bloc.SetStartTime(start);
		bloc.m_sInstanceIdentifier = oCTStr<char>(id);
		bloc.m_bForceStop = force;
		m_pCine->AddBloc(bloc);
		return bloc;
	}
	void Play() // the data loaded, the player started
	{
		m_pCine->LoadBlocsData();
		m_pCine->GrabPlayer().Restart(false, 0.f, true);
	}
	// Frames of the player and the audio.
	void Advance(unsigned frames)
	{
		for (unsigned i = 0; i < frames; ++i)
		{
			oSTime time;
			time.Increment(c_fFrame);
			// The player steps before the audio, so a sound that a block starts or stops is taken
			// up by the audio frame of the same round.
			m_pCine->GrabPlayer().Update(time);
			Frames(1);
		}
	}
	// A missing instance counts as Stopped, which lets a test ask for the state even after the
	// sound has been freed.
	static oEAudioPlayState State(oCFModEventInstance const& i) { return i.HasInstance() ? i.GetInstance()->GetPlayState() : oEAudioPlayState::Stopped; }

	oCDummyGo* m_pMover = nullptr;
	std::unique_ptr<oCCinematic> m_pCine;
};

TEST_F(FModEventCineBlocs, PlaysIn2dOrIn3dFollowingOrStaying)
{
	oCPlayFModEventCineBloc& flat = AddPlay(0.f, c_uFlat, false);
	oCPlayFModEventCineBloc& follows = AddPlay(0.f, c_uLoop, true);
	follows.m_pPlayPosGoPtr.SetTargetName(oCTStrLiteral<char>("Mover"));
	follows.m_bUpdate3d = true;
	oCPlayFModEventCineBloc& stays = AddPlay(0.f, c_uLoop, true);
	stays.m_pPlayPosGoPtr.SetTargetName(oCTStrLiteral<char>("Mover"));
	stays.m_bStopOnBlocExit = true;
	oCPlayFModEventCineBloc& lost = AddPlay(0.f, c_uLoop, true);
	lost.m_pPlayPosGoPtr.SetTargetName(oCTStrLiteral<char>("Nobody"));
	Play();
	// No frame has run yet: blocks that start at 0 are entered by the restart itself.
	ASSERT_TRUE(flat.Get2dInstance().HasInstance());
	EXPECT_FALSE(flat.Get3dInstance().HasInstance());
	EXPECT_EQ(Where(follows.Get3dInstance()), oCVec3(1.f, 0.f, 0.f)) << "at the object";
	EXPECT_EQ(Where(lost.Get3dInstance()), oCVec3(0.f, 0.f, 9.f)) << "a missing object: the context position";
	// The current and the initial position both move, so the result does not depend on which of
	// them is read.
	m_pMover->SetPos(oCVec3(4.f, 0.f, 0.f));
	m_pMover->SetInitialPos(oCVec3(4.f, 0.f, 0.f));
	Advance(2);
	EXPECT_EQ(Where(follows.Get3dInstance()), oCVec3(4.f, 0.f, 0.f)) << "update-3D follows";
	EXPECT_EQ(Where(stays.Get3dInstance()), oCVec3(1.f, 0.f, 0.f)) << "without it the sound stays";
	// With the two frames above this makes 42, or 0.7 s at 60 frames a second, which is past the
	// blocks' end at 0.5 s.
	Advance(40);
	EXPECT_FALSE(flat.IsEntered());
	EXPECT_EQ(State(flat.Get2dInstance()), oEAudioPlayState::Playing) << "plays on after the block's end";
	// Anything but Playing passes, since the fade may still be running or already be over 0.2 s
	// after the exit.
	EXPECT_NE(State(stays.Get3dInstance()), oEAudioPlayState::Playing) << "stop-on-exit fades it";
	m_pCine->UnloadBlocsData();
	EXPECT_FALSE(flat.Get2dInstance().HasInstance()) << "unloading stops every instance at once";
	Frames(1);
	EXPECT_EQ(Live(), 0);
}

TEST_F(FModEventCineBlocs, StopBlocksFindPlayBlocksByIdentifier)
{
	oCPlayFModEventCineBloc& plain = AddPlay(0.f, c_uLoop, false);
	oCPlayFModEventCineBloc& named = AddPlay(0.f, c_uLoop, false, "theme");
	oCPlayFModEventCineBloc& cut = AddPlay(0.f, c_uLoop, false, "cut");
	AddStop(0.2f, "", false);
	AddStop(0.2f, "cut", true);
	Play();
	// The stop blocks start at 0.2 s, which is 12 frames. Six frames come before that, 14 land
	// just after it, while the fade still runs, and 24 make 0.4 s. That is still short of the play
	// blocks' end at 0.5 s, so the end of a block cannot explain a stop.
	Advance(6);
	ASSERT_TRUE(named.Get2dInstance().HasInstance());
	Advance(8);
	EXPECT_EQ(State(plain.Get2dInstance()), oEAudioPlayState::Stopping) << "an empty identifier stops the empty ones, fading";
	EXPECT_EQ(State(named.Get2dInstance()), oEAudioPlayState::Playing) << "another identifier is left";
	EXPECT_FALSE(cut.Get2dInstance().HasInstance()) << "force stop cuts at once";
	Advance(10);
	EXPECT_FALSE(plain.Get2dInstance().HasInstance()) << "the fade ended";
}

TEST_F(FModEventCineBlocs, AReplayReplacesTheInstanceAndASkipLeavesTheBlockOut)
{
	oCPlayFModEventCineBloc& bloc = AddPlay(0.f, c_uLoop, false);
	oCPlayFModEventCineBloc& later = AddPlay(1.f, c_uLoop, false);
	Play();
	// Kept only to compare addresses; the restart below cuts this instance, so the pointer must
	// not be followed afterwards.
	oCAudioEventInstance* first = bloc.Get2dInstance().GetInstance();
	ASSERT_NE(first, nullptr);
	m_pCine->GrabPlayer().Restart(false, 0.f, true);
	EXPECT_NE(bloc.Get2dInstance().GetInstance(), first);
	Frames(1);
	EXPECT_EQ(Live(), 1) << "the first instance was cut";
	// The later block runs from 1.0 to 1.5 s, so 1.2 lies inside it. It stays out because its
	// start was jumped over, not because it had ended.
	m_pCine->GrabPlayer().SkipTo(1.2f);
	EXPECT_FALSE(later.IsEntered()) << "skipped past its start";
	EXPECT_FALSE(later.Get2dInstance().HasInstance());
}

TEST_F(FModEventCineBlocs, StoredMinorsFormerNamesAndShortNames)
{
	oCPlayFModEventCineBloc bloc;
	SetEvent(bloc.m_oEvent, c_uLoop);
	bloc.SetDuration(3.f);
	bloc.m_sInstanceIdentifier = oCTStrLiteral<char>("theme");
	bloc.m_pPlayPosGoPtr.SetTargetName(oCTStrLiteral<char>("Mover"));
	bloc.m_b3d = bloc.m_bStopOnBlocExit = bloc.m_bUpdate3d = true;
	for (bool binary : {false, true})
	{
		oCPlayFModEventCineBloc back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(bloc, binary), binary));
		EXPECT_EQ(back.GetDuration(), 3.f);
		EXPECT_TRUE(back.m_b3d && back.m_bStopOnBlocExit && back.m_bUpdate3d);
		EXPECT_EQ(std::string(back.m_sInstanceIdentifier.GetPtr()), "theme");
		oCStopFModEventCineBloc stop, stopBack;
		stop.m_sInstanceIdentifier = oCTStrLiteral<char>("theme");
		stop.m_bForceStop = true;
		ASSERT_TRUE(oTestLoadObject(stopBack, oTestSaveObject(stop, binary), binary));
		EXPECT_TRUE(stopBack.m_bForceStop);
		// The duration was never set on the stop block, so this is the value it has by default.
		EXPECT_EQ(stopBack.GetDuration(), 1.f);
	}
	std::string const text = oTestSaveObject(bloc, false);
	std::string const header = "=oCPlayFModEventCineBloc[" + std::to_string(oCPlayFModEventCineBloc::c_uClassId) + "]";
	oCPlayFModEventCineBloc old;
	// Set to true beforehand, so the false expected below must come from the read and not from a
	// fresh object.
	old.m_b3d = true;
	ASSERT_TRUE(oTestLoadObject(old, AsMinor(text, header.c_str(), "1.2", {"b|m_bUpdate3d=1\n", "b|m_bStopOnBlocExit=1\n", "b|m_b3d=1\n"}), false));
	EXPECT_FALSE(old.m_b3d || old.m_bStopOnBlocExit || old.m_bUpdate3d) << "minor 2: 2D, plays on, never moves";
	EXPECT_EQ(old.GetDuration(), 3.f);
	EXPECT_EQ(std::string(old.m_pPlayPosGoPtr.GetTargetName().GetPtr()), "Mover");
	std::string renamed = text;
	// The 23 characters are the class name without its bracket, so the class id after it stays in
	// place and only the name changes.
	renamed.replace(renamed.find("oCPlayFModEventCineBloc["), 23, "oCCineBlocFModEvent");
	oCPlayFModEventCineBloc former;
	EXPECT_TRUE(oTestLoadObject(former, renamed, false)) << "the former class name";

	struct oSCase
	{
		bool m_b3d;
		char const* m_pTarget;
		char const* m_pSuffix;
	};
	// An empty target and a target that finds nothing read differently: the first names the
	// context position, the second shows a question mark.
	oSCase const cases[] = {
		{false, "", " (2D)"},
		{true, "", " (3D at 'context position')"},
		{true, "Mover", " (3D at Mover)"},
		{true, "Nobody", " (3D at ?)"},
	};
	for (oSCase const& c : cases)
	{
		oCPlayFModEventCineBloc& b = AddPlay(0.f, c_uLoop, c.m_b3d);
		b.m_pPlayPosGoPtr.SetTargetName(oCTStr<char>(c.m_pTarget));
		b._LoadData();
		oCTString<char> name;
		b.BuildShortName(name);
		std::string const s(name.GetPtr());
		// The length is compared first because a name shorter than the suffix would make the
		// subtraction wrap and compare throw. Only the ending is checked, so the text before it is
		// free to change.
		EXPECT_TRUE(s.size() >= strlen(c.m_pSuffix) && s.compare(s.size() - strlen(c.m_pSuffix), std::string::npos, c.m_pSuffix) == 0) << s;
	}
}
