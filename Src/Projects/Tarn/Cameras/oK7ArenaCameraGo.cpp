/*
 * Frames the heroes of an arena from a set heading and pitch, keeping the camera inside a
 * rectangle around the object's position. An update tests the heroes' midpoint against that
 * rectangle; if it lies inside, a weighted goal is computed, a target point chases the goal, and
 * the camera is placed back and up from the target. The results leave through two camera
 * modifiers, one for the pose and one for the near and far planes. GameStart attaches them and
 * registers the update step; GameStop undoes both. Goal, target and nominal distance persist
 * between updates.
 */
#include "Tarn/Cameras/oK7ArenaCameraGo.h"

#include <algorithm>
#include <cmath>

#include "Basis/oCamera.h"
#include "Basis/oGameReport.h"
#include "Engine/App/oGame.h"
#include "Engine/Pointers/oGoPtr.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Cameras/oCameraSceneContext.h"
#include "GameEntity/Cameras/oEntityCpntCameras.h"
#include "GameEntity/oEntity.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Threading/oScheduler.h"

namespace
{
	typedef oCTGameAtomArrayScheduleStep<oCK7ArenaCameraGo, &oCK7ArenaCameraGo::_GameUpdate, oCK7ArenaCameraGo::c_iStepPriority,
		oCK7ArenaCameraGo::c_uClassId, false>
		oTArenaCameraStep;

	// Rejects infinities as well as NaN.
	bool oOldArenaFinite(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }
} // namespace

void oCK7ArenaCameraGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Arena Camera (old, deprecated)");
	meta.SetIcon("Editor/Icon/camera-go.png");
	// Serialize compares a file's minor version with the numbers in its from and upTo tests, so a
	// new stored field needs a higher c_uMinor and a from test of its own.
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCK7ArenaCameraGo)

oCK7ArenaCameraGo::oCK7ArenaCameraGo()
{
	// It blends out when the midpoint leaves the area, and in again.
	m_oPositionModifier.m_bRemoveWhenFadedOut = false;
}
oCK7ArenaCameraGo::~oCK7ArenaCameraGo() = default;

// The order of the reads is the file format. Saving writes every current field and none of the
// dropped ones. Loading a minor 6 file, for example, reads the gain, two dropped floats and the
// absorber ratio, but skips the least absorber factor (7), the intervals (11), the points (10) and
// the last flag (12), which keep the values they had.
bool oCK7ArenaCameraGo::Serialize(oISerializer& s)
{
	if (!oCDynPosRotGo::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	auto from = [&](unsigned minor) { return saving || m >= minor; };
	// Always false when saving: these fields are only read past, so that the ones after them are
	// found at the right place.
	auto upTo = [&](unsigned minor) { return !saving && m <= minor; };
	auto f = [&](float& v) { return s.Serialize(v, ""); };
	auto v2 = [&](oCVec2& v) { return oSTSerialize<oCVec2>::Serialize(s, v, ""); };
	auto v3 = [&](oCVec3& v) { return oSTSerialize<oCVec3>::Serialize(s, v, ""); };
	auto interval = [&](oCFloatInterval& v) { return oSTSerialize<oCFloatInterval>::Serialize(s, v, ""); };
	float dropped = 0.f;

	if (!s.Serialize(m_bEnabled, "") || (from(5) && !f(m_fTargetGain)) || (upTo(6) && !f(dropped)) || !f(m_fTargetMaxSpeed) ||
		(from(7) && !f(m_fAbsorberMinCoeff)) || (upTo(6) && !f(dropped)) || (from(1) && !v2(m_v2AreaSize)) ||
		(from(6) && !v2(m_v2AbsorberRatio)) || (from(11) && !interval(m_oSpreadInterval)) || (from(2) && !v3(m_v3ExtraPoint)) ||
		(from(3) && !f(m_fExtraPointWeight)))
		return false;
	if (upTo(7))
		for (unsigned i = 0; i < 4; ++i)
		{
			// Weighted objects of the first midpoints: read, dropped.
			oCTGoPtr<oCGameObject> object{*this, oSGoPtrContext::Default};
			if (!object.Serialize(s, "") || !f(dropped))
				return false;
		}
	if (!f(m_fHeroesWeight) || (upTo(10) && !f(dropped)) || (from(11) && !interval(m_oDistanceInterval)) || !f(m_fBlendDuration) ||
		!f(m_fPitch) || !f(m_fFov) || !f(m_fYaw) || !f(m_fLookAtOffset) || !f(m_fNear) || !f(m_fFar))
		return false;
	// Points and weights are two separate arrays whose lengths may differ in a file; GameCheck
	// warns of too few weights and ComputeMidPoint stops at the shorter one.
	if (from(10) && (!oSTSerialize<oCTVector<oCVec3>>::Serialize(s, m_aPoints, "") ||
						!oSTSerialize<oCTVector<float>>::Serialize(s, m_aPointWeights, "")))
		return false;
	return !from(12) || s.Serialize(m_bUseExtraPoint, "");
}

// Covers the floats that Serialize loads, for finiteness only, not for range. A NaN would pass
// through std::clamp unchanged and reach the camera, so GameStart makes the object inert when this
// fails. A new float field belongs in this test too.
bool oCK7ArenaCameraGo::AreValuesSound() const
{
	for (float v : {m_fTargetGain, m_fTargetMaxSpeed, m_fAbsorberMinCoeff, m_v2AreaSize.m_fX, m_v2AreaSize.m_fY, m_v2AbsorberRatio.m_fX,
			 m_v2AbsorberRatio.m_fY, m_oSpreadInterval.m_fMin, m_oSpreadInterval.m_fMax, m_fExtraPointWeight, m_fHeroesWeight,
			 m_oDistanceInterval.m_fMin, m_oDistanceInterval.m_fMax, m_fBlendDuration, m_fPitch, m_fFov, m_fYaw, m_fLookAtOffset, m_fNear,
			 m_fFar})
		if (!std::isfinite(v))
			return false;
	if (!oOldArenaFinite(m_v3ExtraPoint))
		return false;
	for (oCVec3 const& p : m_aPoints)
		if (!oOldArenaFinite(p))
			return false;
	for (float w : m_aPointWeights)
		if (!std::isfinite(w))
			return false;
	return true;
}

void oCK7ArenaCameraGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCDynPosRotGo::GameCheck(type, report);
	if (type != oSGameCheck::PreStart)
		return;
	if (!AreValuesSound())
		report.AddEntry(oSGameReportLevel::Error,
			oCTStrLiteral<char>("A value of the old arena camera is not a number; the camera stays inert."), 0, this);
	if (m_aPointWeights.GetLength() < m_aPoints.GetLength())
		report.AddEntry(oSGameReportLevel::Warn,
			oCTStrLiteral<char>("The old arena camera has fewer point weights than points; the points without a weight are left out."),
			0, this);
}

oCK7GameScene* oCK7ArenaCameraGo::_Scene() const { return oK7KindCast<oCK7GameScene>(GetScene()); }

// Weighted average of hero positions and, unless heroesOnly is set, of the fixed points. With
// heroes of weight 1 at x = 0 and x = 4 and a point of weight 2 at x = 10, x is (0 + 4 + 20) / 4 =
// 6. Without a scene or a hero on the first pad, out is left untouched, so callers must give it a
// value beforehand.
void oCK7ArenaCameraGo::ComputeMidPoint(oCVec3& out, bool heroesOnly) const
{
	oCK7GameScene* scene = _Scene();
	if (!scene)
		return;
	bool const firstPad1 = scene->IsBrannicFirstPad(), firstPad2 = scene->IsGorvaldFirstPad();
	if (!firstPad1 && !firstPad2)
		return;
	oSK7HeroSlot const& hero1 = scene->GrabBrannic();
	oSK7HeroSlot const& hero2 = scene->GrabGorvald();
	oCVec3 sum(0.f, 0.f, 0.f);
	float weights = 0.f;
	auto add = [&](oCVec3 const& p, float w) {
		sum += p * w;
		weights += w;
	};
	if (IsWeightCounted(m_fHeroesWeight))
	{
		// With two players both heroes count, each with the full weight; otherwise one hero does,
		// the first slot being tried before the second. A hero without an entity adds neither
		// position nor weight, so the average is not pulled towards the origin.
		if (hero1.m_pController && hero1.m_pController->m_bTwoPlayersMode)
		{
			for (oSK7HeroSlot const* hero : {&hero1, &hero2})
				if (hero->m_pEntity)
					add(hero->m_pEntity->GetPosition(), m_fHeroesWeight);
		}
		else if (firstPad1 && hero1.m_pEntity)
			add(hero1.m_pEntity->GetPosition(), m_fHeroesWeight);
		else if (firstPad2 && hero2.m_pEntity)
			add(hero2.m_pEntity->GetPosition(), m_fHeroesWeight);
	}
	if (!heroesOnly)
	{
		if (m_bUseExtraPoint && IsWeightCounted(m_fExtraPointWeight))
			add(m_v3ExtraPoint, m_fExtraPointWeight);
		// A point without a weight takes no part.
		unsigned const count = std::min(m_aPoints.GetLength(), m_aPointWeights.GetLength());
		for (unsigned i = 0; i < count; ++i)
			if (IsWeightCounted(m_aPointWeights[i]))
				add(m_aPoints[i], m_aPointWeights[i]);
	}
	// Weights that sum to zero give the origin instead of a division by zero.
	out = weights != 0.f ? sum * (1.f / weights) : oCVec3(0.f, 0.f, 0.f);
}

// Maps the heroes' spread to a camera distance. With a spread interval of 2 to 10 and a distance
// interval of 8 to 16, a spread of 6 gives t = 0.5 and a distance of 12; outside the interval the
// distance stays at the nearer end. It measures from m_v3Goal, so the goal must be up to date.
void oCK7ArenaCameraGo::ComputeCurNominalDist()
{
	oCK7GameScene* scene = _Scene();
	oSK7HeroSlot const* hero1 = scene ? &scene->GrabBrannic() : nullptr;
	float const dmin = m_oDistanceInterval.m_fMin, dmax = m_oDistanceInterval.m_fMax;
	if (!hero1 || !hero1->m_pEntity || !scene->Get2PlayersMode())
	{
		m_fCurNominalDist = dmin;
		return;
	}
	if (dmin == dmax)
	{
		m_fCurNominalDist = dmin;
		return;
	}
	float const smin = m_oSpreadInterval.m_fMin, smax = m_oSpreadInterval.m_fMax;
	// An empty spread interval would divide by zero below; the distance then keeps its last value.
	if (smin == smax)
		return;
	float spread = 0.f;
	for (oSK7HeroSlot const* hero : {hero1, const_cast<oSK7HeroSlot const*>(&scene->GrabGorvald())})
		if (hero->m_pEntity)
		{
			// Height is left out, so a jumping hero does not push the camera away.
			oCVec3 const d = hero->m_pEntity->GetPosition() - m_v3Goal;
			spread = std::max(spread, std::sqrt(d.m_fX * d.m_fX + d.m_fZ * d.m_fZ));
		}
	float const t = (spread - smin) / (smax - smin);
	m_fCurNominalDist = t < 0.f ? dmin : t > 1.f ? dmax
												 : (1.f - t) * dmin + t * dmax;
}

// The speed grows with the distance to the goal, up to maxSpeed. With the goal 10 units away, a
// gain of 2 and a maxSpeed of 5, the speed of 20 is cut to 5, and a dt of 0.1 moves the target by
// 0.5. The absorber acts after the cap, so it also slows a target at full speed.
void oCK7ArenaCameraGo::MoveCamTargetPos(oCVec3 const& camera, oCVec3 const& halfArea, float maxSpeed, float gain, float dt)
{
	m_v3TargetSpeed = (m_v3Goal - m_v3Target) * gain;
	float const speed = std::sqrt(m_v3TargetSpeed.GetSquareNorm());
	if (speed > maxSpeed)
		m_v3TargetSpeed = m_v3TargetSpeed * (maxSpeed / speed);
	// A ratio of 1 or more on either axis turns the absorber off for both.
	if (m_v2AbsorberRatio.m_fX < 1.f && m_v2AbsorberRatio.m_fY < 1.f)
		ComputeAbsorberCoeff(camera, halfArea);
	m_v3Target += m_v3TargetSpeed * dt;
}

// Speed factor at a given depth into the border zone. It starts at the least coefficient c and
// falls in a straight line to 2c - 1 at the area's edge: with c = 0.75 and a zone of 4, depth 0
// gives 0.75, depth 2 gives 0.625 and depth 4 gives 0.5. A zone without width slows nothing.
float oCK7ArenaCameraGo::ComputeAbsorberCoeff(float zone, float depth) const
{
	if (!(zone > 0.f))
		return 1.f;
	float const c = m_fAbsorberMinCoeff;
	// Beyond the area's edge, or for a least factor below one half, the
	// line goes below 0: a factor below 0 would turn the target back.
	return std::clamp(c + (c - 1.f) * depth / zone, 0.f, 1.f);
}

// Slows the target according to where the camera stands, one axis at a time. Only movement towards
// the nearby edge is slowed; movement back to the centre keeps its speed. With a half size of 10
// and a ratio of 0.6, the border zone starts 6 from the centre and is 4 wide.
void oCK7ArenaCameraGo::ComputeAbsorberCoeff(oCVec3 const& camera, oCVec3 const& halfArea)
{
	oCVec3 const p = GetPos();
	auto axis = [&](float c, float centre, float half, float ratio, float& velocity) {
		float const inner = half * ratio, zone = half * (1.f - ratio);
		float depth;
		if (velocity <= 0.f && c <= centre - inner)
			depth = std::fabs(c - (centre - inner));
		else if (velocity >= 0.f && c >= centre + inner)
			depth = std::fabs(c - (centre + inner));
		else
			return;
		velocity *= ComputeAbsorberCoeff(zone, depth);
	};
	axis(camera.m_fX, p.m_fX, halfArea.m_fX, m_v2AbsorberRatio.m_fX, m_v3TargetSpeed.m_fX);
	// The Y components of the area size and of the ratio stand for world Z.
	axis(camera.m_fZ, p.m_fZ, halfArea.m_fZ, m_v2AbsorberRatio.m_fY, m_v3TargetSpeed.m_fZ);
}

// Holds the camera within the area and the target within the same rectangle shifted back by the
// horizontal camera distance. Without the second clamp the target could run on while the camera
// stood at the edge, and would have to come all the way back before the camera moved again.
void oCK7ArenaCameraGo::ClampCamera(oCVec3& camera, oCVec3 const& halfArea, oCVec3 const& offset)
{
	oCVec3 const p = GetPos();
	camera.m_fX = std::clamp(camera.m_fX, p.m_fX - halfArea.m_fX, p.m_fX + halfArea.m_fX);
	camera.m_fZ = std::clamp(camera.m_fZ, p.m_fZ - halfArea.m_fZ, p.m_fZ + halfArea.m_fZ);
	float const length = std::sqrt(offset.GetSquareNorm());
	// An offset of no length (straight above, or no distance) has no
	// direction to move the target's range back by.
	if (!(length > 0.f))
		return;
	oCVec3 const u = offset * (1.f / length);
	float const back = std::cos(m_fPitch) * m_fCurNominalDist;
	float const cx = p.m_fX - u.m_fX * back, cz = p.m_fZ - u.m_fZ * back;
	m_v3Target.m_fX = std::clamp(m_v3Target.m_fX, cx - halfArea.m_fX, cx + halfArea.m_fX);
	m_v3Target.m_fZ = std::clamp(m_v3Target.m_fZ, cz - halfArea.m_fZ, cz + halfArea.m_fZ);
}

void oCK7ArenaCameraGo::_ApplyCurParamToCam(oSTime const& time)
{
	ComputeCurNominalDist();
	float const dist = m_fCurNominalDist;
	oIGame* game = GetGame();
	if (game)
		game->GrabGameCamera().SetNear(1.f);
	float const fov = oCorrectedFovDeg(m_fFov, game);
	// Yaw and pitch are in radians, as std::sin and std::cos take them. The heading is a
	// horizontal unit vector pointing from the looked-at point towards the camera.
	oCVec3 const heading(std::sin(m_fYaw), 0.f, std::cos(m_fYaw));
	oCVec3 const lookAt = m_v3Target + heading * m_fLookAtOffset;
	oCVec3 const offset = heading * (dist * std::cos(m_fPitch));
	// At a distance of 10 and a pitch of 30 degrees, the camera stands about 8.66 back and 5 up.
	oCVec3 camera = lookAt + offset + oCVec3(0.f, dist * std::sin(m_fPitch), 0.f);
	oCVec3 const half(m_v2AreaSize.m_fX * 0.5f, 0.f, m_v2AreaSize.m_fY * 0.5f);
	oCK7GameScene* scene = _Scene();
	// A teleport puts the target on the goal at once instead of letting it travel there; clearing
	// the flag makes this happen once per request.
	if (scene && scene->GetTeleportCameraFlag())
	{
		m_v3Target = m_v3Goal;
		scene->SetTeleportCameraFlag(false);
	}
	else
		MoveCamTargetPos(camera, half, m_fTargetMaxSpeed, m_fTargetGain, time.m_fDelta);
	ClampCamera(camera, half, offset);
	m_oPositionModifier.m_v3Position = camera;
	m_oPositionModifier.m_v3LookAt = lookAt;
	m_oPositionModifier.m_v3Up = oCVec3(0.f, 1.f, 0.f);
	m_oPositionModifier.m_fFov = fov;
	m_oPositionModifier.m_fWeight = 1.f;
	m_oNearFarModifier.m_oNearFar = oCFloatInterval(m_fNear, m_fFar);
}

void oCK7ArenaCameraGo::_GameUpdate(oSTime const& time)
{
	if (m_bInert)
		return;
	oCVec3 mid(0.f, 0.f, 0.f);
	// The area test uses the heroes alone, so the fixed points, which do pull the goal, cannot
	// decide whether the camera is active.
	ComputeMidPoint(mid, true);
	oCVec3 const p = GetPos();
	float const hx = m_v2AreaSize.m_fX * 0.5f, hz = m_v2AreaSize.m_fY * 0.5f;
	bool const inside = mid.m_fX >= p.m_fX - hx && mid.m_fX <= p.m_fX + hx && mid.m_fY >= -c_fAreaHalfHeight &&
						mid.m_fY <= c_fAreaHalfHeight && mid.m_fZ >= p.m_fZ - hz && mid.m_fZ <= p.m_fZ + hz;
	// While inactive, goal and target are not updated; on return the target sets out from where it
	// was left.
	if (!m_bEnabled || !inside)
	{
		m_oPositionModifier.m_bActive = false;
		return;
	}
	m_oPositionModifier.m_bActive = true;
	// Must come before _ApplyCurParamToCam, which measures the spread from this goal and moves the
	// target towards it.
	ComputeMidPoint(m_v3Goal, false);
	_ApplyCurParamToCam(time);
}

void oCK7ArenaCameraGo::GameStart()
{
	oCDynPosRotGo::GameStart();
	m_bInert = !AreValuesSound();
	m_v3Goal = oCVec3(0.f, 0.f, 0.f);
	ComputeMidPoint(m_v3Goal, false);
	m_v3TargetSpeed = oCVec3(0.f, 0.f, 0.f);
	// Starting on the goal spares the first frames a travel from a stale target.
	m_v3Target = m_v3Goal;
	oCGameScene* scene = GetScene();
	if (m_bInert || !scene)
		return;
	if (oCCameraSceneContext* context = oCCameraSceneContext::FindInScene(scene))
		for (oCCameraModifier* modifier : {static_cast<oCCameraModifier*>(&m_oPositionModifier), static_cast<oCCameraModifier*>(&m_oNearFarModifier)})
		{
			modifier->m_eTransitionMode = oECameraTransitionMode::EaseInOut;
			modifier->m_fDuration = m_fBlendDuration;
			modifier->Start(context->GrabRootModifier(), false);
		}
	// Fills the modifiers at once, so that they hold a real pose before the first scheduled step.
	_ApplyCurParamToCam(scene->GetTime());
	oTArenaCameraStep::Register(scene->GrabScheduler(), *this);
	m_bStepped = true;
}

void oCK7ArenaCameraGo::GameStop()
{
	oCGameScene* scene = GetScene();
	// An inert camera never started its modifiers, so each is looked up in the root before it is
	// removed.
	if (oCCameraSceneContext* context = oCCameraSceneContext::FindInScene(scene))
		for (oCCameraModifier* modifier : {static_cast<oCCameraModifier*>(&m_oPositionModifier), static_cast<oCCameraModifier*>(&m_oNearFarModifier)})
			if (context->GrabRootModifier().HasModifier(*modifier))
			{
				context->GrabRootModifier().RemoveModifier(*modifier);
				modifier->StopAndRemove(false);
			}
	oCDynPosRotGo::GameStop();
	// m_bStepped is set only after Register, so a camera that returned early from GameStart is not
	// unregistered.
	if (m_bStepped && scene)
		oTArenaCameraStep::Unregister(scene->GrabScheduler(), *this);
	m_bStepped = false;
}

void oCK7ArenaCameraGo::GetWorldOBox(oCOBox3& box) const
{
	box.m_m4Transform.SetOrientation(GetRot());
	box.m_m4Transform.SetTranslation(GetPos());
}

// Drawn only when selected, preselected or flagged. Green is the camera's area and black the
// target's range as ClampCamera shifts it; the gray rectangles inside them mark where the absorber
// begins. The blue circles show the spreads at which the distance reaches its two ends.
void oCK7ArenaCameraGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCDynPosRotGo::DebugDraw(renderer, info);
	if (!info.m_bSelected && !info.m_bPreSelected && !info.HasFlag(c_iDebugDrawFlagId))
		return;
	renderer.DrawArrow(m_v3Target, m_v3Goal + m_v3TargetSpeed, 0.3f, oCImDrawOpt(oColors::Purple));
	oCVec3 const p = GetPos();
	oCVec3 const half(m_v2AreaSize.m_fX * 0.5f, 0.f, m_v2AreaSize.m_fY * 0.5f);
	oCVec3 const inner(half.m_fX * m_v2AbsorberRatio.m_fX, 0.f, half.m_fZ * m_v2AbsorberRatio.m_fY);
	oCVec3 const heading(std::sin(m_fYaw), 0.f, std::cos(m_fYaw));
	oCVec3 back = p - heading * (std::cos(m_fPitch) * m_fCurNominalDist);
	// Puts the shifted rectangles at the target's height.
	back.m_fY = m_v3Target.m_fY;
	auto rect = [&](oCVec3 const& centre, oCVec3 const& h, oCColor const& colour) {
		renderer.DrawOBox(oCBox3{centre - h, centre + h}, oCMatrix4::Identity, oCImDrawOpt(colour));
	};
	rect(p, half, oColors::Green);
	rect(back, half, oColors::Black);
	rect(p, inner, oColors::Gray);
	rect(back, inner, oColors::Gray);
	renderer.DrawCircleXZ(m_v3Goal, m_oSpreadInterval.m_fMin, oCImDrawOpt(oColors::Blue));
	renderer.DrawCircleXZ(m_v3Goal, m_oSpreadInterval.m_fMax, oCImDrawOpt(oColors::Blue));
}
