/*
 * Implements three camera components. The plain one copies its settings into a camera object of
 * its own, while the basic and top-down ones feed modifiers that blend under the scene's root
 * camera modifier. Those two start their modifiers on activation, fill them at once, refresh them
 * in every post update and stop them on deactivation. The helpers reach the scene, game and camera
 * context through the entity, and do nothing when a link of that chain is null.
 */
#include "GameEntity/Cameras/oEntityCpntCameras.h"

#include <cmath>

#include "Engine/App/oGame.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Cameras/oCameraSceneContext.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	void _SetCameraClass(oCMetaClass& meta, char const* label, unsigned minor)
	{
		meta.SetLabel(label);
		meta.SetVersion(oCVersion(1, minor));
		meta.SetIcon(oIcons::Camera);
		oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Camera());
	}

	oCGameScene* _SceneOf(oCEntity const& entity)
	{
		// Null for an entity without a context; the callers pass that on or test for it.
		oCEntitySceneContext const* context = entity.GetEntityContext();
		return context ? context->GetGameScene() : nullptr;
	}

	oIGame* _GameOf(oCEntity const& entity)
	{
		oCGameScene* scene = _SceneOf(entity);
		return scene ? scene->GetGame() : nullptr;
	}

	// Eases in over the blend time under the root; restarted when it was
	// still blending out. At once while the entity starts all its components.
	void _StartModifier(oCEntity const& entity, oCCameraModifier& modifier, float blendTime)
	{
		oCCameraSceneContext* cameras = oCCameraSceneContext::FindInScene(_SceneOf(entity));
		if (!cameras)
			return;
		// Mode and duration are set before Start, so each activation blends with the settings'
		// current time.
		modifier.m_eTransitionMode = oECameraTransitionMode::EaseInOut;
		modifier.m_fDuration = blendTime;
		oCCameraModifier& root = cameras->GrabRootModifier();
		// A quick off and on finds the modifier still under the root; taking it out first keeps it
		// from being there twice.
		if (root.HasModifier(modifier))
			root.RemoveModifier(modifier);
		// The second argument skips the ease-in while the entity is starting.
		modifier.Start(root, entity.IsStarting());
	}

	// Out at once while the entity stops all its components, else blended out.
	void _StopModifier(oCEntity const& entity, oCCameraModifier& modifier)
	{
		oCCameraSceneContext* cameras = oCCameraSceneContext::FindInScene(_SceneOf(entity));
		if (!cameras)
			return;
		oCCameraModifier& root = cameras->GrabRootModifier();
		// The modifier is a member of the component and stays under the root while it blends out.
		// When the entity is stopping it is removed right away, so the root does not keep it.
		if (entity.IsStopping())
		{
			if (root.HasModifier(modifier))
				root.RemoveModifier(modifier);
		}
		else
			modifier.StopAndRemove(false);
	}

	// Both modifier cameras call this on every refresh, so the near distance of the game camera
	// returns to 1 for as long as one of them is active.
	void _SetGameCameraNear(oCEntity const& entity)
	{
		if (oIGame* game = _GameOf(entity))
			game->GrabGameCamera().SetNear(1.f);
	}
} // namespace

// Widens or narrows a vertical field of view by the ratio of desktop height to UI root height,
// applied to the tangent of the half angle. For 90 degrees, a root height of 540 and a desktop
// height of 1080, the tangent goes from 1 to 2 and the result is about 126.9 degrees. Equal
// heights give the angle back.
float oCorrectedFovDeg(float fovDeg, float uiRootHeight, float desktopHeight)
{
	// Written as negated comparisons so that NaN is caught along with zero and negative heights;
	// the angle is then returned uncorrected.
	if (!(uiRootHeight > 0.f) || !(desktopHeight > 0.f))
		return fovDeg;
	float const pi = 3.14159265358979f;
	return 2.f * std::atan(std::tan(fovDeg * 0.5f * pi / 180.f) * desktopHeight / uiRootHeight) * 180.f / pi;
}

// Takes both heights from the game. Without a game, its UI desktop or its desktop, the angle comes
// back unchanged.
float oCorrectedFovDeg(float fovDeg, oIGame const* game)
{
	oCGameUiDesktop const* ui = game ? game->GetGameUiDesktop() : nullptr;
	oCUIDesktop const* desktop = game ? game->GetDesktop() : nullptr;
	if (!ui || !desktop)
		return fovDeg;
	return oCorrectedFovDeg(fovDeg, float(ui->GetRootRect().m_i2Size.m_iY), float(desktop->GetRect().m_i2Size.m_iY));
}

// --- camera ---------------------------------------------------------------------------------

void oCEntityCpntCameraSettings::StaticConstructor(oCMetaClass& meta) { _SetCameraClass(meta, "Camera", 0); }
oREGISTER_CLASS(oCEntityCpntCameraSettings)

oIMetaClass const* oCEntityCpntCameraSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntCamera>::MetaClass(); }

bool oCEntityCpntCameraSettings::Serialize(oISerializer& s)
{
	// There is no version test here, so the order of these fields is the whole format.
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_fNear, nullptr) && s.Serialize(m_fFar, nullptr) && s.Serialize(m_fFovDeg, nullptr) &&
		   s.Serialize(m_fAspectRatio, nullptr) && s.Serialize(m_bOrthographic, nullptr);
}

void oCEntityCpntCamera::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntCamera)

void oCEntityCpntCamera::InternActivate() { ConnectToPostUpdate(c_iPostUpdatePriority, false); }

void oCEntityCpntCamera::InternDeactivate()
{
	if (IsConnectedToPostUpdate())
		DisconnectToPostUpdate(c_iPostUpdatePriority);
}

// Copies all settings every time, so a changed setting shows at the next post update.
void oCEntityCpntCamera::PostUpdate(oSTime const&)
{
	oCEntityCpntCameraSettings const& s = Settings();
	m_oCamera.SetNear(s.m_fNear);
	m_oCamera.SetFar(s.m_fFar);
	m_oCamera.SetHeightFovInDegree(s.m_fFovDeg);
	m_oCamera.SetAspectRatio(s.m_fAspectRatio);
	// The settings hold no orthographic height, so the camera's present one is handed back to keep
	// it.
	m_oCamera.SetOrthographic(s.m_bOrthographic, m_oCamera.GetOrthographicHeight());
}

// --- basic camera ----------------------------------------------------------------------------

void oCEntityCpntBasicCameraSettings::StaticConstructor(oCMetaClass& meta) { _SetCameraClass(meta, "Basic Camera", c_uMinor); }
oREGISTER_CLASS(oCEntityCpntBasicCameraSettings)

oIMetaClass const* oCEntityCpntBasicCameraSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntBasicCamera>::MetaClass();
}

bool oCEntityCpntBasicCameraSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !s.Serialize(m_fBlendTime, nullptr) || !s.Serialize(m_fFovDeg, nullptr))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor == 0)
	{
		// Data of minor 0 has two locators in this place. They are read into temporaries and
		// dropped, which keeps the stream in step; the look distance and the locator keep their
		// values.
		oC3dGraphicObjectCpntLocator first, second;
		return s.Serialize(first, nullptr) && s.Serialize(second, nullptr);
	}
	return s.Serialize(m_fLookDistance, nullptr) && s.Serialize(m_oLocator, nullptr);
}

void oCEntityCpntBasicCameraSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oLocator.OnGameRegister();
}

void oCEntityCpntBasicCameraSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Reverse order of OnGameRegister: the locator goes before the base.
	m_oLocator.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntBasicCamera::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntBasicCamera)

void oCEntityCpntBasicCamera::Link()
{
	oIEntityCpnt::Link();
	// Binds the settings' locator to this entity; _ApplyParameters reads its world matrix, so Link
	// must come before activation.
	m_oLocator.Init(Settings().m_oLocator, GrabEntity());
}

void oCEntityCpntBasicCamera::Unlink()
{
	m_oLocator.Destroy();
	oIEntityCpnt::Unlink();
}

void oCEntityCpntBasicCamera::InternActivate()
{
	_StartModifier(GrabEntity(), m_oPositionModifier, Settings().m_fBlendTime);
	// Fills the modifier right away, so it does not blend towards old values until the first post
	// update.
	_ApplyParameters();
	ConnectToPostUpdate(c_iPostUpdatePriority, false);
}

void oCEntityCpntBasicCamera::InternDeactivate()
{
	// Once the post update is disconnected nothing refreshes the modifier, so a blend-out runs
	// from the last position and look-at point.
	_StopModifier(GrabEntity(), m_oPositionModifier);
	if (IsConnectedToPostUpdate())
		DisconnectToPostUpdate(c_iPostUpdatePriority);
}

void oCEntityCpntBasicCamera::PostUpdate(oSTime const&) { _ApplyParameters(); }

void oCEntityCpntBasicCamera::_ApplyParameters()
{
	_SetGameCameraNear(GrabEntity());
	oCMatrix4 m;
	m_oLocator.ComputeWorldMatrix(m);
	m_oPositionModifier.m_v3Position = m.GetTranslation();
	// Looks at a point along the locator's own z axis. An unrotated locator at (0, 2, 0) with a
	// look distance of 10 looks at (0, 2, 10).
	m_oPositionModifier.m_v3LookAt = m.GetTranslation() + m.TransformVector(oCVec3(0.f, 0.f, Settings().m_fLookDistance));
	// Up is fixed to the world's y axis, so a rolled locator does not roll the view.
	m_oPositionModifier.m_v3Up = oCVec3(0.f, 1.f, 0.f);
	m_oPositionModifier.m_fFov = oCorrectedFovDeg(Settings().m_fFovDeg, _GameOf(GrabEntity()));
}

// --- top-down camera ---------------------------------------------------------------------------

void oCEntityCpntTopDownCameraSettings::StaticConstructor(oCMetaClass& meta) { _SetCameraClass(meta, "Camera TopDown", 0); }
oREGISTER_CLASS(oCEntityCpntTopDownCameraSettings)

oIMetaClass const* oCEntityCpntTopDownCameraSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntTopDownCamera>::MetaClass();
}

bool oCEntityCpntTopDownCameraSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_fDistance, nullptr) && s.Serialize(m_fBlendTime, nullptr) &&
		   s.Serialize(m_fPitch, nullptr) && s.Serialize(m_fFovDeg, nullptr) && s.Serialize(m_fYaw, nullptr) && s.Serialize(m_fTargetOffset, nullptr) &&
		   s.Serialize(m_fNear, nullptr) && s.Serialize(m_fFar, nullptr);
}

void oCEntityCpntTopDownCamera::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntTopDownCamera)

void oCEntityCpntTopDownCamera::ComputePlacement(oCEntityCpntTopDownCameraSettings const& s, oCVec3 const& p, oCVec3& position, oCVec3& target)
{
	// Yaw and pitch are in radians. Yaw 0 points along +z, and the target offset and the camera
	// lie on the same side of the entity. With yaw 0, pitch π/4, distance 10, offset 2 and the
	// entity at the origin, the target is (0, 0, 2) and the camera sits at about (0, 7.07, 9.07).
	float const sy = std::sin(s.m_fYaw), cy = std::cos(s.m_fYaw);
	target = oCVec3(p.m_fX + sy * s.m_fTargetOffset, p.m_fY, p.m_fZ + cy * s.m_fTargetOffset);
	// The horizontal share of the distance: all of it at pitch 0, shrinking towards none at π/2,
	// where the camera is straight above the target.
	float const reach = std::cos(s.m_fPitch) * s.m_fDistance;
	position = oCVec3(target.m_fX + sy * reach, target.m_fY + std::sin(s.m_fPitch) * s.m_fDistance, target.m_fZ + cy * reach);
}

void oCEntityCpntTopDownCamera::InternActivate()
{
	// Both modifiers get the same blend time, so placement and clipping range ease in together.
	_StartModifier(GrabEntity(), m_oPositionModifier, Settings().m_fBlendTime);
	_StartModifier(GrabEntity(), m_oNearFarModifier, Settings().m_fBlendTime);
	_ApplyParameters();
	ConnectToPostUpdate(c_iPostUpdatePriority, false);
}

void oCEntityCpntTopDownCamera::InternDeactivate()
{
	// Both must be stopped, or one would stay under the root and go on affecting the view.
	_StopModifier(GrabEntity(), m_oNearFarModifier);
	_StopModifier(GrabEntity(), m_oPositionModifier);
	if (IsConnectedToPostUpdate())
		DisconnectToPostUpdate(c_iPostUpdatePriority);
}

void oCEntityCpntTopDownCamera::PostUpdate(oSTime const&) { _ApplyParameters(); }

void oCEntityCpntTopDownCamera::_ApplyParameters()
{
	_SetGameCameraNear(GrabEntity());
	oCEntityCpntTopDownCameraSettings const& s = Settings();
	// Writes straight into the modifier. Only the entity's position goes in; the yaw comes from
	// the settings, so the camera follows the entity without turning with it.
	ComputePlacement(s, GrabEntity().GetPosition(), m_oPositionModifier.m_v3Position, m_oPositionModifier.m_v3LookAt);
	m_oPositionModifier.m_v3Up = oCVec3(0.f, 1.f, 0.f);
	m_oPositionModifier.m_fFov = oCorrectedFovDeg(s.m_fFovDeg, _GameOf(GrabEntity()));
	// This camera's own clipping range travels through the second modifier and so is blended,
	// unlike the direct near setting above.
	m_oNearFarModifier.m_oNearFar = oCFloatInterval(s.m_fNear, s.m_fFar);
}
