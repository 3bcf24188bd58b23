/*
 * Two camera-driven blocks that feed the game scene, one for sectorization and one for the audio
 * listener. On entry each takes one count on its scene counter through oHold; while it runs,
 * Update converts its offsets with oK7FollowCameraPosition and passes positions and a fade weight
 * to the scene. Exit, unload and destruction all give the count back by the same route, and
 * m_bCounted ensures that only the first of them does so. Nothing happens without a started
 * oCK7GameScene.
 */
#include "Tarn/Cinematics/oK7FollowCameraCineBlocs.h"

#include "Cinematic/oCinematic.h"
#include "Engine/App/oGame.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Tarn/Scene/oK7GameScene.h"

namespace
{
	// Compared with a squared length, so it stands for a distance of about 0.0003 between eye and
	// target.
	constexpr float c_fNoViewSquare = 1e-7f;

	oCK7GameScene* oStartedSceneOf(oICineBloc const& bloc)
	{
		// A null scene or one of another class makes the cast yield null, so callers have a single
		// case to test.
		oCK7GameScene* scene = dynamic_cast<oCK7GameScene*>(bloc.GetCinematicScene());
		return scene && scene->IsStarted() ? scene : nullptr;
	}

	// Takes or gives back the block's one count on a scene counter.
	template <void (oCK7GameScene::*Add)(), void (oCK7GameScene::*Remove)()>
	void oHold(oICineBloc const& bloc, bool& counted, bool take)
	{
		oCK7GameScene* scene = oStartedSceneOf(bloc);
		// The flag makes the call repeatable: after Exiting has given the count back, UnloadData
		// and the destructor find counted already false and return.
		if (!scene || counted == take)
			return;
		(scene->*(take ? Add : Remove))();
		// Changes only together with the counter. A block entered without a started scene stays
		// uncounted and later removes nothing.
		counted = take;
	}
	// Binding each add to its matching remove here keeps the call sites from mixing the two
	// counters.
	constexpr auto oHoldSector = &oHold<&oCK7GameScene::AddSectorizationFollowCameraCounter, &oCK7GameScene::RemoveSectorizationFollowCameraCounter>;
	constexpr auto oHoldAudio = &oHold<&oCK7GameScene::AddAudioListenerFollowCameraCounter, &oCK7GameScene::RemoveAudioListenerFollowCameraCounter>;
} // namespace

oCVec3 oK7FollowCameraPosition(oCK7GameScene& scene, oCVec3 const& offset)
{
	oIGame* game = scene.GetGame();
	// Without a game there is no camera, and the offset is returned unchanged as if it were a
	// world position.
	if (!game)
		return offset;
	oCCamera const& camera = game->GrabGameCamera();
	oCVec3 const E = camera.GetPosition();
	oCVec3 const look = camera.GetTarget() - E;
	// Eye and target in nearly the same place give no usable direction: at 0.0001 apart the square
	// is 1e-8, below the limit, and +Z is used instead of normalizing.
	oCVec3 const v = look.GetSquareNorm() < c_fNoViewSquare ? oCVec3(0.f, 0.f, 1.f) : look.GetNormalized();
	// Looking straight along the up vector leaves the sideways axis undefined, so the offset is
	// dropped and the eye itself returned.
	if (v.IsCollinear(camera.GetRequiredUp()))
		return E;
	oCMatrix4 M = oCMatrix4::Identity;
	M.SetRotationFromAtBestUp(v, camera.GetRequiredUp());
	// M holds a rotation only, so the eye position is added separately. A zero offset gives
	// exactly the eye.
	return E + M.TransformVector(offset);
}

// --- sectorization ----------------------------------------------------------------------------

void oCK7SectorizationFollowCameraCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("K7 Sectorization Follow Camera Bloc");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::Entity);
}
oREGISTER_CLASS(oCK7SectorizationFollowCameraCineBloc)

oCK7SectorizationFollowCameraCineBloc::~oCK7SectorizationFollowCameraCineBloc() { _RemoveFromScene(); }

bool oCK7SectorizationFollowCameraCineBloc::Serialize(oISerializer& s)
{
	if (!oIDurationCineBloc::Serialize(s))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Positions and fades are in data of any version, the absolute flags from minor 1 on and
	// m_bSpare from minor 2. Leaving out m_bSpare would shift whatever is read after it.
	if (!oSTSerialize<oCVec3>::Serialize(s, m_v3FirstPos, nullptr) || !oSTSerialize<oCVec3>::Serialize(s, m_v3SecondPos, nullptr) ||
		!s.Serialize(m_fFadeIn, nullptr) || !s.Serialize(m_fFadeOut, nullptr))
		return false;
	if (minor >= 1 && (!s.Serialize(m_bFirstPosAbsolute, nullptr) || !s.Serialize(m_bSecondPosAbsolute, nullptr)))
		return false;
	return minor < 2 || s.Serialize(m_bSpare, nullptr);
}

void oCK7SectorizationFollowCameraCineBloc::_RemoveFromScene() { oHoldSector(*this, m_bCounted, false); }

void oCK7SectorizationFollowCameraCineBloc::UnloadData()
{
	// Runs before the base class unloads, because giving the count back looks the scene up through
	// the block's cinematic.
	_RemoveFromScene();
	oIDurationCineBloc::UnloadData();
}

void oCK7SectorizationFollowCameraCineBloc::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	oHoldSector(*this, m_bCounted, true);
}

void oCK7SectorizationFollowCameraCineBloc::Exiting(oSTime const& time)
{
	_RemoveFromScene();
	oIDurationCineBloc::Exiting(time);
}

void oCK7SectorizationFollowCameraCineBloc::Update(oSTime const& time)
{
	oCK7GameScene* scene = oStartedSceneOf(*this);
	if (!scene)
		return;
	float const w = ComputeFadeInOutWeight(time.m_fCurrent, GetDuration(), m_fFadeIn, m_fFadeOut);
	// Recomputed each update, since the camera may have moved. The two positions choose their mode
	// independently: one can stay at a fixed world point while the other travels with the camera.
	scene->SetSectorizationFollowCameraFirstPos(m_bFirstPosAbsolute ? m_v3FirstPos : oK7FollowCameraPosition(*scene, m_v3FirstPos));
	scene->SetSectorizationFollowCameraSecondPos(m_bSecondPosAbsolute ? m_v3SecondPos : oK7FollowCameraPosition(*scene, m_v3SecondPos));
	scene->SetSectorizationFollowCameraWeight(w);
}

// --- audio listener ---------------------------------------------------------------------------

void oCK7AudioListenerFollowCameraCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("K7 Audio Listener Follow Camera Bloc");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::Sound);
}
oREGISTER_CLASS(oCK7AudioListenerFollowCameraCineBloc)

oCK7AudioListenerFollowCameraCineBloc::~oCK7AudioListenerFollowCameraCineBloc() { _RemoveFromScene(); }

bool oCK7AudioListenerFollowCameraCineBloc::Serialize(oISerializer& s)
{
	// No version is consulted, as this class is still at minor 0; a further field would need a
	// raised minor and a check like the one in the sectorization block.
	return oIDurationCineBloc::Serialize(s) && oSTSerialize<oCVec3>::Serialize(s, m_v3Offset, nullptr) && s.Serialize(m_fFadeIn, nullptr) &&
		   s.Serialize(m_fFadeOut, nullptr);
}

void oCK7AudioListenerFollowCameraCineBloc::_RemoveFromScene() { oHoldAudio(*this, m_bCounted, false); }

void oCK7AudioListenerFollowCameraCineBloc::UnloadData()
{
	// As in the sectorization block, the count goes back while the scene can still be looked up.
	_RemoveFromScene();
	oIDurationCineBloc::UnloadData();
}

void oCK7AudioListenerFollowCameraCineBloc::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	// Takes the count once; entering again without an exit in between does not raise it further.
	oHoldAudio(*this, m_bCounted, true);
}

void oCK7AudioListenerFollowCameraCineBloc::Exiting(oSTime const& time)
{
	_RemoveFromScene();
	oIDurationCineBloc::Exiting(time);
}

void oCK7AudioListenerFollowCameraCineBloc::Update(oSTime const& time)
{
	oCK7GameScene* scene = oStartedSceneOf(*this);
	if (!scene)
		return;
	// The offset is relative to the camera in every case; this block has no absolute mode. The
	// weight follows from the block time, its duration and the two fades.
	scene->SetAudioListenerFollowCameraPos(oK7FollowCameraPosition(*scene, m_v3Offset));
	scene->SetAudioListenerFollowCameraWeight(ComputeFadeInOutWeight(time.m_fCurrent, GetDuration(), m_fFadeIn, m_fFadeOut));
}
