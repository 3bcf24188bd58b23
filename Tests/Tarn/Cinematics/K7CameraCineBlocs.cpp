// The game's camera blocks in a game scene: the camera control's weight
// triangle, zoom and pan (the target followed by translation), its old
// stored form; the follow-camera blocks' counters, positions in the
// camera's frame (and without a frame when it looks along its up) and
// weights; and the registration of the three classes.
#include <gtest/gtest.h>

#include <cmath>

#include "Cinematic/oCinematic.h"
#include "Game/Cameras/oCameraSceneContext.h"
#include "Game/Objects/oPosRotGo.h"
#include "K7GameSceneFixture.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Tarn/Cinematics/oK7CameraControlCineBloc.h"
#include "Tarn/Cinematics/oK7FollowCameraCineBlocs.h"

namespace
{
	// Builds the time passed to the blocs. The delta stays at one 60 Hz frame whatever the gap
	// between two calls, so a test may jump from 0.5 to 0.75 s without stepping through the frames
	// between.
	oSTime oAt(float t)
	{
		oSTime time;
		time.m_fCurrent = t;
		time.m_fDelta = 1.f / 60.f;
		return time;
	}

	// Compares component by component with a tolerance, because the positions come out of float
	// camera and matrix arithmetic. A mismatch is reported at these lines and the calling test
	// goes on.
	void oExpectV3(oCVec3 const& a, oCVec3 const& b)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, 1e-4f);
		EXPECT_NEAR(a.m_fY, b.m_fY, 1e-4f);
		EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-4f);
	}

	// A placed object whose position the tests move.
	class oCK7CamTargetGo : public oCPosRotGo
	{
		oREFLECTED_VIRTUAL_CLASS(oCK7CamTargetGo, oCPosRotGo, 95731)
	public:
		// Leaves the box as it was given: the tests use this object for its position only.
		void GetWorldOBox(oCOBox3&) const override {}
	};
	void oCK7CamTargetGo::StaticConstructor(oCMetaClass&) {}
	oREGISTER_CLASS(oCK7CamTargetGo)

	class K7CameraCineBlocs : public K7GameSceneFixture
	{
	protected:
		void SetUp() override
		{
			// The base fixture comes first, then the cinematic is bound to the scene before its
			// blocs load their data.
			K7GameSceneFixture::SetUp();
			m_oCine.SetScene(&m_oScene);
			m_oCine.LoadBlocsData();
			m_pContext = oCCameraSceneContext::FindInScene(&m_oScene);
		}
		void TearDown() override
		{
			// Undoes SetUp in reverse: the player stops and the blocs unload while the fixture's
			// scene is still up.
			m_oCine.GrabPlayer().Stop();
			m_oCine.UnloadBlocsData();
			K7GameSceneFixture::TearDown();
		}
		// The bloc is handed to the cinematic and the tests never delete it. Blocs are added after
		// SetUp has already run LoadBlocsData, and the test with a named target calls _LoadData
		// itself.
		template <class T>
		T& Add(float duration = 1.f)
		{
			T& bloc = *oNew<T>();
			bloc.SetDuration(duration);
			m_oCine.AddBloc(bloc);
			return bloc;
		}
		// The context's tree over a camera at (0, 0, 10) looking at the origin.
		oCCamera Over()
		{
			oCCamera camera;
			camera.SetPos(oCVec3(0.f, 0.f, 10.f));
			camera.SetLookAt(oCVec3(0.f, 0.f, 0.f), true);
			// Runs the tree at weight 1 on a local camera. Each call starts again from (0, 0, 10),
			// so the result of one call never feeds the next and the game camera is left alone.
			m_pContext->GrabRootModifier().Update(oAt(0.f), camera, 1.f);
			return camera;
		}
		// Places the game camera, from which the follow-camera blocs take their eye and frame. The
		// up vector is set apart from the look-at, so a test can make the view direction run along
		// it.
		void LookFrom(oCVec3 const& eye, oCVec3 const& target, oCVec3 const& up = oCVec3(0.f, 1.f, 0.f))
		{
			oCCamera& camera = m_oGame.GrabGameCamera();
			camera.SetPos(eye);
			camera.SetLookAt(target, true);
			camera.SetRequiredUp(up);
		}

		oCCinematic m_oCine;
		// Looked up in SetUp and used by Over() without a check, hence the null assertion in the
		// first test that needs it.
		oCCameraSceneContext* m_pContext = nullptr;
	};
} // namespace

TEST(K7CameraCineBlocForms, RegistrationAndStoredForms)
{
	// The two numbers after the parent's name are the version that the stored header shows: 1 and
	// 3 appear below as (1.3).
	for (oSTestClassRegistration const& row : {
			 oSTestClassRegistration{"oCK7CameraControlCineBloc", 291479707, "oIDurationCineBloc", 1, 3, false},
			 oSTestClassRegistration{"oCK7SectorizationFollowCameraCineBloc", 304417262, "oIDurationCineBloc", 1, 2, false},
			 oSTestClassRegistration{"oCK7AudioListenerFollowCameraCineBloc", 304417265, "oIDurationCineBloc", 1, 0, false},
		 })
		oExpectClassRegistration(row);
	// Minor 0: the duration block part, the fade-out and the zoom only.
	oCK7CameraControlCineBloc control;
	std::string text = oTestSaveObject(control, false);
	// Both headers are 16 characters long and only the minor number changes, so the loader takes
	// the path for the old form. If the header were not found, replace would throw instead of
	// letting the test pass on the current form.
	text.replace(text.find("[291479707](1.3)"), 16, "[291479707](1.0)");
	size_t const body = text.find("{\n", text.find("Object=")) + 2;
	// The order of the lines matters, since the fields carry no names. The first five belong to
	// the duration bloc and end with the duration, 2; then come the fade-out, 0.25, and the zoom,
	// 0.6.
	text = text.substr(0, body) + "f|(null)=0\nb|(null)=1\ns|(null)=\nu|(null)=0\nf|(null)=2\nf|(null)=0.25\nf|(null)=0.6\n}\n";
	oCK7CameraControlCineBloc back;
	ASSERT_TRUE(oTestLoadObject(back, text, false)) << text;
	EXPECT_FLOAT_EQ(back.GetDuration(), 2.f);
	EXPECT_FLOAT_EQ(back.m_fFadeOut, 0.25f);
	EXPECT_FLOAT_EQ(back.m_fZoom, 0.6f);
	// This value and the two after it are absent from the old form, so they must keep what the
	// constructor gave them.
	EXPECT_FLOAT_EQ(back.m_fFadeIn, 0.5f);
	EXPECT_TRUE(back.m_oTargetGo.IsEmpty());
	EXPECT_EQ(back.m_v3TargetOffset.GetSquareNorm(), 0.f);

	oCK7SectorizationFollowCameraCineBloc sector;
	sector.m_v3FirstPos = oCVec3(1.f, 2.f, 3.f);
	sector.m_bSecondPosAbsolute = true;
	sector.m_bSpare = true;
	oCK7SectorizationFollowCameraCineBloc sectorBack;
	// The control bloc went through the text form; this one goes through the binary form, so save
	// and load both get true.
	ASSERT_TRUE(oTestLoadObject(sectorBack, oTestSaveObject(sector, true), true));
	oExpectV3(sectorBack.m_v3FirstPos, oCVec3(1.f, 2.f, 3.f));
	EXPECT_TRUE(sectorBack.m_bSecondPosAbsolute && sectorBack.m_bSpare);
	EXPECT_TRUE(sectorBack.IgnoreBlocOnSkip());
}

TEST_F(K7CameraCineBlocs, CameraControlWeightIsATriangleAndZoomsAlongTheView)
{
	m_oScene.GameStart();
	ASSERT_NE(m_pContext, nullptr);
	oCK7CameraControlCineBloc& control = Add<oCK7CameraControlCineBloc>();
	// With a duration of 1 s and fades of 0.5 s the two ramps meet in the middle. At 0.25 s the
	// weight is 0.25 / 0.5 = 0.5, at 0.5 s it is 1, and at 0.75 s the fade-out gives (1 - 0.75) /
	// 0.5 = 0.5.
	struct
	{
		float m_fTime, m_fWeight;
	} const rows[] = {{0.f, 0.f}, {0.25f, 0.5f}, {0.5f, 1.f}, {0.75f, 0.5f}, {1.f, 0.f}};
	for (auto const& row : rows)
		EXPECT_FLOAT_EQ(control.ComputeWeight(row.m_fTime), row.m_fWeight) << row.m_fTime;
	control._Entering(oAt(0.f));
	control._Update(oAt(0.5f));
	oExpectV3(Over().GetPosition(), oCVec3(0.f, 0.f, 8.f)); // 80 % of 10 m
	control._Update(oAt(0.75f));
	oExpectV3(Over().GetPosition(), oCVec3(0.f, 0.f, 9.f)); // k = 0.8 · 0.5 + 0.5
	control.m_fZoom = 1.f;
	control._Exiting(oAt(1.f));
	control._Entering(oAt(0.f));
	control._Update(oAt(0.5f));
	oExpectV3(Over().GetPosition(), oCVec3(0.f, 0.f, 10.f)); // zoom 1 leaves the distance
	control._Exiting(oAt(1.f));
	// Two enter and exit pairs have run. An empty tree shows that each exit took out what its
	// enter had put in; a modifier left behind would go on changing the camera.
	EXPECT_TRUE(m_pContext->GrabRootModifier().GetModifiers().IsEmpty());
}

TEST_F(K7CameraCineBlocs, CameraControlFollowsItsTargetByTranslation)
{
	oCGameLevel level;
	oCK7CamTargetGo* gate = oNew<oCK7CamTargetGo>();
	gate->SetGoName(oCTStrLiteral<char>("Gate"));
	level.AddGameObject(*gate);
	// The level is a local that the scene refers to, so the test has to stop the game and remove
	// the level before returning.
	m_oScene.AddLevel(level, true);
	m_oScene.GameStart();
	m_oCine.GrabContext().m_pGoPtrOwner = gate;
	oCK7CameraControlCineBloc& control = Add<oCK7CameraControlCineBloc>(2.f);
	// Zoom 1 keeps the distance unchanged, so any movement of the camera comes from the target
	// alone.
	control.m_fZoom = 1.f;
	control.m_oTargetGo.SetTargetName(oCTStrLiteral<char>("Gate"));
	control.m_v3TargetOffset = oCVec3(0.f, 1.f, 0.f);
	control._LoadData();
	control._Entering(oAt(0.f));
	// Two positions show that the target is read again at each update and not just on entering. At
	// 1 s of 2 s the weight is full, so the camera moves by the whole (x, 1, 0): for x = 2 it goes
	// from (0, 0, 10) to (2, 1, 10).
	for (float x : {2.f, 5.f})
	{
		gate->SetInitialPos(oCVec3(x, 0.f, 0.f));
		control._Update(oAt(1.f));
		oCCamera const camera = Over();
		oExpectV3(camera.GetTarget(), oCVec3(x, 1.f, 0.f));
		oExpectV3(camera.GetPosition(), oCVec3(x, 1.f, 10.f)); // the same offset: translated, not turned
	}
	control._Exiting(oAt(2.f));
	m_oScene.GameStop();
	m_oScene.RemoveLevel(level);
}

TEST_F(K7CameraCineBlocs, SectorizationBlocksCountAndHandOverCameraPositions)
{
	// A bloc entered before the game starts takes no count and remembers that. If its exit gave
	// one back all the same, the scene's counter would fall to -1.
	oCK7SectorizationFollowCameraCineBloc& early = Add<oCK7SectorizationFollowCameraCineBloc>(2.f);
	early._Entering(oAt(0.f));
	EXPECT_FALSE(early.HoldsCount()) << "entered before the scene started";
	early._Exiting(oAt(2.f));
	m_oScene.GameStart();
	EXPECT_EQ(m_oScene.GetSectorizationFollowCameraCounter(), 0) << "no count to give back";

	LookFrom(oCVec3(0.f, 2.f, 10.f), oCVec3(0.f, 2.f, 0.f));
	oCK7SectorizationFollowCameraCineBloc& a = Add<oCK7SectorizationFollowCameraCineBloc>(2.f);
	oCK7SectorizationFollowCameraCineBloc& b = Add<oCK7SectorizationFollowCameraCineBloc>(2.f);
	// Z is forward in the camera's frame. The camera looks along -Z from (0, 2, 10), so 4 m ahead
	// is (0, 2, 6), while the absolute second position must arrive unchanged.
	a.m_v3FirstPos = oCVec3(0.f, 0.f, 4.f); // 4 m ahead of the camera
	a.m_v3SecondPos = oCVec3(7.f, 8.f, 9.f);
	a.m_bSecondPosAbsolute = true;
	b.m_v3FirstPos = oCVec3(1.f, 0.f, 0.f);
	// Two fades of 1.5 s in a 2 s bloc overlap between 0.5 and 1.5 s, and the update at 1 s falls
	// in that stretch.
	b.m_fFadeIn = b.m_fFadeOut = 1.5f;
	a._Entering(oAt(0.f));
	b._Entering(oAt(0.f));
	b._Entering(oAt(0.f));
	EXPECT_EQ(m_oScene.GetSectorizationFollowCameraCounter(), 2) << "one count per block, never two";
	a._Update(oAt(0.5f));
	oExpectV3(m_oScene.GetSectorizationFollowCameraPos(0), oCVec3(0.f, 2.f, 6.f));
	oExpectV3(m_oScene.GetSectorizationFollowCameraPos(1), oCVec3(7.f, 8.f, 9.f));
	EXPECT_FLOAT_EQ(m_oScene.GetSectorizationFollowCameraWeight(), 1.f) << "no fades: full";
	b._Update(oAt(1.f));
	// The frame's right of a camera looking along -Z with +Y up, then the
	// overlapping fades: the fade-out's (2 − 1) / 1.5.
	oCMatrix4 frame = oCMatrix4::Identity;
	// The expected right axis is taken from the same kind of frame, so the test does not depend on
	// which sign the engine gives it.
	frame.SetRotationFromAtBestUp(oCVec3(0.f, 0.f, -1.f), oCVec3(0.f, 1.f, 0.f));
	oExpectV3(m_oScene.GetSectorizationFollowCameraPos(0), oCVec3(0.f, 2.f, 10.f) + frame.TransformVector(oCVec3(1.f, 0.f, 0.f)));
	EXPECT_FLOAT_EQ(m_oScene.GetSectorizationFollowCameraWeight(), 1.f / 1.5f) << "the block updated last wins";
	a._Exiting(oAt(2.f));
	EXPECT_EQ(m_oScene.GetSectorizationFollowCameraCounter(), 1);
	// Unloading a bloc that is still entered gives its count back. The later exit then finds
	// nothing to release, so the counter stays at 0.
	b._UnloadData();
	EXPECT_EQ(m_oScene.GetSectorizationFollowCameraCounter(), 0);
	b._Exiting(oAt(2.f));
	EXPECT_EQ(m_oScene.GetSectorizationFollowCameraCounter(), 0) << "released once";
}

TEST_F(K7CameraCineBlocs, AudioListenerBlockWithoutACameraFrameHandsTheEye)
{
	m_oScene.GameStart();
	oCK7AudioListenerFollowCameraCineBloc& audio = Add<oCK7AudioListenerFollowCameraCineBloc>(1.f);
	// With a usable frame this offset would move the listener 3 m along the view, to y = 17. The
	// expected y = 20 therefore shows that the offset was dropped.
	audio.m_v3Offset = oCVec3(0.f, 0.f, 3.f);
	audio._Entering(oAt(0.f));
	EXPECT_EQ(m_oScene.GetAudioListenerFollowCameraCounter(), 1);
	LookFrom(oCVec3(0.f, 20.f, 0.f), oCVec3(0.f, 0.f, 0.f)); // straight down: along its up
	audio._Update(oAt(0.5f));
	oExpectV3(m_oScene.GetAudioListenerFollowCameraPos(), oCVec3(0.f, 20.f, 0.f));
	// Only the position falls back to the eye; the weight is still handed over in full.
	EXPECT_FLOAT_EQ(m_oScene.GetAudioListenerFollowCameraWeight(), 1.f);

	oCK7SectorizationFollowCameraCineBloc& sector = Add<oCK7SectorizationFollowCameraCineBloc>(1.f);
	// Relative, so without a frame it is dropped and the eye is handed over in its place.
	sector.m_v3FirstPos = oCVec3(1.f, 1.f, 1.f);
	sector.m_v3SecondPos = oCVec3(4.f, 5.f, 6.f);
	sector.m_bSecondPosAbsolute = true;
	sector._Entering(oAt(0.f));
	sector._Update(oAt(0.5f));
	oExpectV3(m_oScene.GetSectorizationFollowCameraPos(0), oCVec3(0.f, 20.f, 0.f));
	oExpectV3(m_oScene.GetSectorizationFollowCameraPos(1), oCVec3(4.f, 5.f, 6.f)); // an absolute position still goes
	sector._Exiting(oAt(1.f));
	audio._Exiting(oAt(1.f));
	EXPECT_EQ(m_oScene.GetAudioListenerFollowCameraCounter(), 0);
}
