/*
 * Keeps a camera looking straight down above the current view and lends it to the render pipeline
 * for the top view. The settings configure the camera; activation hands its pointer to the
 * pipeline and deactivation clears it. PostUpdate picks the free or the game camera, snaps its
 * ground position to the texel grid through SnapToTexels, and _Update places the top camera there.
 */
#include "Tarn/Cameras/oK7EntityCpntCameraTop.h"

#include <cmath>

#include "Basis/oGameReport.h"
#include "Engine/App/oGame.h"
#include "Engine/Scene/oGameScene.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Render/oK7LightTypeMaterials.h"
#include "Tarn/Render/oK7RenderPipeline.h"

namespace
{
	// Null as soon as one link from the entity to its scene is missing; PostUpdate then leaves the
	// top camera in place.
	oIGame* oGameOf(oCEntity const* entity)
	{
		oCEntitySceneContext const* context = entity ? entity->GetEntityContext() : nullptr;
		oCGameScene const* scene = context ? context->GetGameScene() : nullptr;
		return scene ? scene->GetGame() : nullptr;
	}
} // namespace

// --- settings ----------------------------------------------------------------------------

void oCK7EntityCpntCameraTopSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn camera top");
	meta.SetIcon(oIcons::Camera);
	meta.SetVersion(oCVersion(1, 0));
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Camera());
}
oREGISTER_CLASS(oCK7EntityCpntCameraTopSettings)

oCK7EntityCpntCameraTopSettings::oCK7EntityCpntCameraTopSettings()
{
	m_fNear = 1.f;
	m_fFar = 50.f;
	m_fAspectRatio = 1.f;
	m_bOrthographic = true;
}

oIMetaClass const* oCK7EntityCpntCameraTopSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntCameraTop>::MetaClass();
}

bool oCK7EntityCpntCameraTopSettings::Serialize(oISerializer& s)
{
	return oCEntityCpntCameraSettings::Serialize(s) && s.Serialize(m_fTopViewSize, nullptr);
}

void oCK7EntityCpntCameraTopSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oCEntityCpntCameraSettings::GameCheck(type, report, owner);
	// The test is negated as a whole so that NaN, which fails the comparison, is reported along
	// with zero, negative and infinite sizes.
	if (type == oSGameCheck::PreStart && !(m_fTopViewSize > 0.f && std::isfinite(m_fTopViewSize)))
		report.AddEntry(oSGameReportLevel::Error,
			oCTFormat<char>(oCTStrLiteral<char>("{}: the top view's size is not a positive number; the top camera stays where it is"), GetCpntId().GetName()),
			0, owner.GetGoOwner());
}

// --- component ---------------------------------------------------------------------------

void oCK7EntityCpntCameraTop::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntCameraTop)

void oCK7EntityCpntCameraTop::SetSettings(oIEntityCpntSettings const& settings)
{
	oCEntityCpntCamera::SetSettings(settings);
	oCK7EntityCpntCameraTopSettings const& s = Settings();
	oCCamera& camera = GrabCamera();
	camera.SetOrthographic(s.m_bOrthographic, s.m_fTopViewSize);
	camera.SetAspectRatio(s.m_fAspectRatio);
	camera.SetNear(s.m_fNear);
	camera.SetFar(s.m_fFar);
	// Until PostUpdate first moves it, the camera stands over the origin at height 50 with a view
	// size of 100.
	_Update(oCVec2(0.f, 0.f), 100.f);
}

void oCK7EntityCpntCameraTop::InternActivate()
{
	oCEntityCpntCamera::InternActivate();
	if (oCK7RenderPipeline* pipeline = oK7FindGamePipeline())
		pipeline->SetTopViewCameraToLayer(&GrabCamera());
}

void oCK7EntityCpntCameraTop::InternDeactivate()
{
	// The pipeline drops the camera pointer before the base class deactivates, the reverse of the
	// activation order.
	if (oCK7RenderPipeline* pipeline = oK7FindGamePipeline())
		pipeline->SetTopViewCameraToLayer(nullptr);
	oCEntityCpntCamera::InternDeactivate();
}

bool oCK7EntityCpntCameraTop::SnapToTexels(oCVec2 const& xz, float size, unsigned width, oCVec2& out)
{
	if (width == 0 || !(size > 0.f) || !std::isfinite(size) || !std::isfinite(xz.m_fX) || !std::isfinite(xz.m_fY))
		return false;
	// One texel's width in world units. With size 64 and width 256 it is 0.25, so x = 10.3 gives
	// floor(41.2) * 0.25 = 10.25. Unlike a cast to an integer, floor also takes -0.1 down to
	// -0.25, which keeps the grid even across zero.
	float const t = size / float(width);
	out = oCVec2(std::floor(xz.m_fX / t) * t, std::floor(xz.m_fY / t) * t);
	return true;
}

void oCK7EntityCpntCameraTop::PostUpdate(oSTime const& time)
{
	oCEntityCpntCamera::PostUpdate(time);
	oIGame* game = oGameOf(GetEntity());
	if (!game)
		return;
	oCCamera const& view = game->IsFreeCamEnabled() ? game->GrabFreeCamera() : game->GrabGameCamera();
	float const size = Settings().m_fTopViewSize;
	oCVec2 snapped;
	if (SnapToTexels(oCVec2(view.GetPosition().m_fX, view.GetPosition().m_fZ), size, oCK7RenderPipeline::GetTopViewRtSize().m_uX, snapped))
		_Update(snapped, size);
}

void oCK7EntityCpntCameraTop::_Update(oCVec2 const& xz, float size)
{
	oCCamera& camera = GrabCamera();
	camera.SetPosition(oCVec3(xz.m_fX, 0.5f * size, xz.m_fY));
	camera.SetLookAt(oCVec3(xz.m_fX, 0.f, xz.m_fY));
	// The view direction is vertical, so world Y cannot serve as up; -Z fixes the picture's
	// orientation instead.
	camera.SetRequiredUp(oCVec3(0.f, 0.f, -1.f));
	// Passing the camera's own flag back changes the view size alone.
	camera.SetOrthographic(camera.IsOrthographic(), size);
}
