// The game's camera helpers for scripts and tools: the free camera switch,
// the standard mouse manipulation and the script input queries.
#include <cmath>

#include "Engine/App/oGame.h"
#include "Input/oInputModule.h"
#include "Kernel/Platform/oPlatform.h"
#include "Math/Geometry/oPlane.h"
#include "Math/Vectors/oQuaternion.h"
#include "Render/Module/oRenderWindow.h"
#include "Ui/oUIWindow.h"

// These values hold only until a game object is built: its constructor overwrites all four from
// the free camera.
oCVec3 g_v3GameCamPos(10.0f, 10.0f, 10.0f);
oCVec3 g_v3GameCamTarget(0.0f, 0.0f, 0.0f);
oCVec3 g_v3GameCamPosSmooth(10.0f, 10.0f, 10.0f);
oCVec3 g_v3GameCamTargetSmooth(0.0f, 0.0f, 0.0f);

namespace
{
	constexpr float c_fGameCamPi = 3.14159265f;
	// About 0.01 radian short of a quarter turn. It keeps the orbit off the poles, where the view
	// direction would run parallel to the (0, 1, 0) up vector.
	constexpr float c_fGameCamMaxElevation = 1.5607964f;
	// Both epsilons are compared with squared lengths: 3e-6 stands for a length of about 0.0017,
	// and 1e-7 for about 0.0003.
	constexpr float c_fGameCamAxisEpsilon = 3e-6f;
	constexpr float c_fGameCamDirEpsilon = 1e-7f;
	constexpr float c_fGameCamStickThreshold = 0.1f;

	// Null without an input module, which the helpers below turn into "not pressed".
	oCInputKeyState const* oKeyState(oSInputKey::EType key)
	{
		oCInputModule const* input = oCInputModule::GetSingleton();
		return input ? &input->GetKeyState(key) : nullptr;
	}
	bool oIsDown(oSInputKey::EType key)
	{
		oCInputKeyState const* state = oKeyState(key);
		return state && state->IsPressed();
	}
	// Went down this frame and nobody ate it.
	bool oIsFreshStroke(oSInputKey::EType key)
	{
		oCInputKeyState const* state = oKeyState(key);
		return state && state->IsJustStroke() && !state->IsEaten();
	}

	// The camera's view direction, (0, 0, 1) when it looks at its own position.
	oCVec3 oViewingDirection(oCCamera const& camera)
	{
		oCVec3 const d = camera.GetTarget() - camera.GetPosition();
		return d.GetSquareNorm() < c_fGameCamDirEpsilon ? oCVec3(0.0f, 0.0f, 1.0f) : d.GetNormalized();
	}

	// Moves value towards goal: the gap d shrinks by (sqrt(d) × max + min) ×
	// delta, and the value lands on the goal once nothing is left. Whether
	// it moved.
	bool oSmoothTowards(oCVec3& value, oCVec3 const& goal, float delta, float speedMax, float speedMin)
	{
		if (value == goal)
			return false;
		float const d = value.GetDistance(goal);
		// With a gap of 4, speeds 100 and 25 and a delta of 0.01, the step is (2 × 100 + 25) ×
		// 0.01 = 2.25 and 1.75 remains. The square root makes wide gaps close faster, while the
		// minimum speed lets the glide finish instead of creeping forever.
		float const remaining = d - (std::sqrt(d) * speedMax + speedMin) * delta;
		value = remaining <= 0.0f ? goal : goal + (value - goal) * (remaining / d);
		return true;
	}

	oSInputKey::EType oKeyFromLabel(char const* label)
	{
		return label ? oSInputKey::FindFromLabel(oCTStr<char>(label)) : oSInputKey::None;
	}
} // namespace

float oNormalizeDeadZone(float value, float deadZone)
{
	if (!(value >= deadZone))
		return 0.0f; // below the dead zone, or not a number
	// No range left above the dead zone: full deflection at once.
	if (!(deadZone < 1.0f))
		return 1.0f;
	float const t = (value - deadZone) / (1.0f - deadZone);
	// The angle runs from -pi at t = 0 to -pi/2 at t = 1, so the result rises from 0 to 1, slowly
	// at first. A value of 0.6 with a dead zone of 0.2 gives t = 0.5 and about 0.29. The clamp
	// below catches rounding and values a little above 1.
	float const eased = std::cos((1.0f - t) * -c_fGameCamPi + t * (-c_fGameCamPi * 0.5f)) + 1.0f;
	return eased < 0.0f ? 0.0f : eased > 1.0f ? 1.0f
											  : eased;
}

void oIGame::EnableFreeCam(bool enable, bool copyFromGameCamera, bool withInput)
{
	m_bFreeCamera = enable;
	// Input needs the free camera itself, so disabling clears this flag whatever withInput says.
	m_bFreeCameraAllowed = enable && withInput;
	if (enable && copyFromGameCamera)
		m_oFreeCamera = m_oGameCamera;
}

void oIGame::ForceStandardMouseManipulationPosition(oCCamera const& camera, bool keepSmoothed)
{
	g_v3GameCamPos = camera.GetPosition();
	g_v3GameCamTarget = camera.GetTarget();
	// Keeping the smoothed values gives a glide only if the camera still stands at them:
	// ApplyStandardMouseManipulation replaces the wanted values with the camera's own placement
	// when the two differ.
	if (keepSmoothed)
		return;
	g_v3GameCamPosSmooth = g_v3GameCamPos;
	g_v3GameCamTargetSmooth = g_v3GameCamTarget;
}

void oIGame::ApplyStandardMouseManipulation(oCCamera& camera, oSTime const& time, oIRenderWindow* window)
{
	static float fCamSpeedMax = 100.0f;
	static float fCamSpeedMin = 25.0f;
	oCInputModule const* input = oCInputModule::GetSingleton();
	if (!input)
		return;

	// A fresh press drops what is left of an earlier glide: wanted and smoothed both restart from
	// where the camera is now.
	if (oIsFreshStroke(oSInputKey::Alt) || oIsFreshStroke(oSInputKey::Ctrl))
	{
		g_v3GameCamPos = g_v3GameCamPosSmooth = camera.GetPosition();
		g_v3GameCamTarget = g_v3GameCamTargetSmooth = camera.GetTarget();
	}
	oCVec2 move = input->GetMousePosState().m_v2Delta;
	if (window)
		move = oCVec2(float(window->GetMouseDelta().m_iX), float(window->GetMouseDelta().m_iY));
	float const dx = move.m_fX, dy = move.m_fY;

	float const distance = g_v3GameCamPos.GetDistance(g_v3GameCamTarget);
	// The floor of 1 keeps panning from stalling near the target: at a distance of 0.2 it moves as
	// fast as at 1.
	float const reach = distance > 1.0f ? distance : 1.0f;
	// Someone else placed the camera: start from there.
	if (camera.GetTarget() != g_v3GameCamTargetSmooth)
		g_v3GameCamTarget = g_v3GameCamTargetSmooth = camera.GetTarget();
	// The smoothed values are the ones last handed to the camera, so a difference means that it
	// was placed from elsewhere. Position and target are checked separately, and either can be
	// taken over alone.
	if (camera.GetPosition() != g_v3GameCamPosSmooth)
		g_v3GameCamPos = g_v3GameCamPosSmooth = camera.GetPosition();

	float const factor = oIsDown(oSInputKey::Shift) ? 10.0f : 1.0f;
	float const panSpeed = 0.005f * factor;
	float const zoomSpeed = 0.01f * factor;
	bool const middle = oIsDown(oSInputKey::MouseButtonMiddle);
	bool const active = oIsDown(oSInputKey::Alt) || middle;
	if (active)
	{
		fCamSpeedMax = 100.0f;
		fCamSpeedMin = 25.0f;
	}
	bool const orthographic = camera.IsOrthographic();
	bool changed = false;

	if (active && oIsDown(oSInputKey::MouseButtonLeft) && !orthographic)
	{
		oCSpherical offset;
		// The orbit turns the offset from the target in spherical form, so the distance is kept. A
		// mouse move of 200 pixels turns it by 1 radian.
		offset.Set(g_v3GameCamPos - g_v3GameCamTarget);
		offset.m_fLongitude = std::fmod(offset.m_fLongitude - dx * 0.005f, 2.0f * c_fGameCamPi);
		float const elevation = offset.m_fLatitude + dy * 0.005f;
		offset.m_fLatitude = elevation > c_fGameCamMaxElevation    ? c_fGameCamMaxElevation
							 : elevation < -c_fGameCamMaxElevation ? -c_fGameCamMaxElevation
																   : elevation;
		oCVec3 turned;
		turned.Set(offset);
		g_v3GameCamPos = g_v3GameCamTarget + turned;
	}
	if (middle)
	{
		oCMatrix4 world;
		camera.ComputeInvertedViewMatrix(world);
		oCVec3 const horizontal = -world.GetRow(0);
		oCVec3 const vertical = world.GetRow(1);
		// An orthographic picture does not change size with distance, so its height sets the pan
		// scale instead. In perspective, a move of 10 pixels at a distance of 20 shifts by 10 ×
		// 0.005 × 20 = 1 unit.
		float const scale = orthographic ? camera.GetOrthographicHeight() : reach;
		// Position and target take the same shift, which leaves the view direction and the
		// distance unchanged.
		oCVec3 const shift = (horizontal * dx + vertical * dy) * (panSpeed * scale);
		g_v3GameCamPos += shift;
		g_v3GameCamTarget += shift;
	}
	oCVec3 const viewing = oViewingDirection(camera);
	if (active && oIsDown(oSInputKey::MouseButtonRight))
	{
		// Dragging with a positive dy zooms out in both projections: the orthographic height
		// grows, or the position backs away along the view direction.
		float const amount = zoomSpeed * dy;
		if (orthographic)
		{
			float const height = camera.GetOrthographicHeight() + amount;
			camera.SetOrthographic(true, height > 1.0f ? height : 1.0f);
			changed = true;
		}
		else
		{
			// Never closer than 0.1 to the target.
			float const step = reach + amount < 0.1f ? 0.1f - reach : amount;
			oCVec3 const wanted = g_v3GameCamPos - viewing * step;
			// When zooming in would carry the position to or past the camera's target, the target
			// moves along by the same amount, so that the view does not flip round. From 0.5 in
			// front of the target, a step of -0.8 would end 0.3 behind it.
			if (step < 0.0f && (wanted - camera.GetTarget()).Dot(viewing) >= 0.0f)
				g_v3GameCamTarget += wanted - g_v3GameCamPos;
			g_v3GameCamPos = wanted;
		}
	}
	if (active)
	{
		// The wheel scales the distance: from 20, wheel up gives 15 and wheel down 25. In
		// perspective the distance counts as at least 4, so a wheel step places the wanted
		// position no nearer than 3.
		float const wheel = oIsDown(oSInputKey::MouseWheelUp) ? 0.75f : oIsDown(oSInputKey::MouseWheelDown) ? 1.25f
																											: 0.0f;
		if (wheel != 0.0f && orthographic)
		{
			float const height = camera.GetOrthographicHeight() * wheel;
			camera.SetOrthographic(true, height > 1.0f ? height : 1.0f);
			changed = true;
		}
		else if (wheel != 0.0f)
			g_v3GameCamPos = g_v3GameCamTarget - viewing * ((distance > 4.0f ? distance : 4.0f) * wheel);
	}

	// The target glides first because the gap test below compares the new position with the target
	// already moved.
	if (oSmoothTowards(g_v3GameCamTargetSmooth, g_v3GameCamTarget, time.m_fDelta, fCamSpeedMax, fCamSpeedMin))
	{
		camera.SetLookAt(g_v3GameCamTargetSmooth, false);
		changed = true;
	}
	if (oSmoothTowards(g_v3GameCamPosSmooth, g_v3GameCamPos, time.m_fDelta, fCamSpeedMax, fCamSpeedMin))
	{
		// The camera never sits on its own look-at point.
		oCVec3 const gap = g_v3GameCamPosSmooth - g_v3GameCamTargetSmooth;
		// When the gap is too small the camera keeps its old position. The next call then finds it
		// different from the smoothed one and starts again from the camera.
		if (std::fabs(gap.m_fX) > 0.1f || std::fabs(gap.m_fY) > 0.1f || std::fabs(gap.m_fZ) > 0.1f || gap.GetSquareNorm() > 0.01f)
		{
			camera.SetPos(g_v3GameCamPosSmooth);
			changed = true;
		}
	}
	// The up vector is touched only after a change, so a camera left alone keeps its own.
	if (changed)
		camera.SetRequiredUp(oCVec3(0.0f, 1.0f, 0.0f));
}

oCVec3 oIGame::_InputsDirection(oCVec3 const& forward, oCVec3 const& left) const
{
	oCVec3 sum(0.0f, 0.0f, 0.0f);
	unsigned keys = 0;
	struct
	{
		oSInputKey::EType m_eKey;
		oCVec3 m_v3Add;
	} const directions[] = {
		{oSInputKey::Up, forward},
		{oSInputKey::Down, -forward},
		{oSInputKey::Left, left},
		{oSInputKey::Right, -left},
	};
	for (auto const& d : directions)
		if (oIsDown(d.m_eKey))
		{
			sum += d.m_v3Add;
			++keys;
		}
	// Opposite keys cancel out, and the length test keeps that zero sum from being normalized. Up
	// and Left along the world axes give (1, 0, 1), which becomes about (0.71, 0, 0.71).
	if (keys >= 2 && sum.GetSquareNorm() > c_fGameCamAxisEpsilon)
		sum = sum.GetNormalized();
	if (oCInputModule const* input = oCInputModule::GetSingleton())
	{
		// The threshold cuts without rescaling: 0.09 counts as 0, while 0.1 counts as 0.1. Each
		// stick direction is an axis of its own, hence the differences below. They are added after
		// the normalization, so keys and stick together can exceed length 1.
		auto const axis = [input](oSInputPadAxis::EType a) {
			float const v = input->GetAxisState(a);
			return v < c_fGameCamStickThreshold ? 0.0f : v;
		};
		sum += left * (axis(oSInputPadAxis::LeftStickLeft) - axis(oSInputPadAxis::LeftStickRight));
		sum += forward * (axis(oSInputPadAxis::LeftStickUp) - axis(oSInputPadAxis::LeftStickDown));
	}
	return oCVec3(sum.m_fX, 0.0f, sum.m_fZ);
}

oCVec3* oIGame::Sc_GetInputsDirection()
{
	// Each query has its own static vector, so the results of two different queries can be held at
	// once.
	static oCVec3 s_v3Direction(0.0f, 0.0f, 0.0f);
	s_v3Direction = _InputsDirection(oCVec3(0.0f, 0.0f, 1.0f), oCVec3(1.0f, 0.0f, 0.0f));
	return &s_v3Direction;
}

oCVec3* oIGame::Sc_GetInputsCameraDirection()
{
	static oCVec3 s_v3Direction(0.0f, 0.0f, 0.0f);
	// The game camera gives the directions even while the free camera is in use.
	s_v3Direction = _InputsDirection(m_oGameCamera.GetAtDirFlat(), m_oGameCamera.GetLeftDirFlat());
	return &s_v3Direction;
}

oCVec3* oIGame::Sc_GetMouseLastMove()
{
	static oCVec3 s_v3Move(0.0f, 0.0f, 0.0f);
	oCInputModule const* input = oCInputModule::GetSingleton();
	oCVec2 const move = input ? input->GetMousePosState().m_v2Delta : oCVec2(0.0f, 0.0f);
	s_v3Move = oCVec3(move.m_fX, move.m_fY, 0.0f);
	return &s_v3Move;
}

oCTypedPtr oIGame::Sc_GetDesktop()
{
	oIRenderWindowMgr* windows = GrabSingleRenderWindowMgr();
	oIRenderWindow* main = windows ? windows->GetFirstRenderWindow() : nullptr;
	oCUIDesktop* desktop = main ? main->GetDesktop() : nullptr;
	return oCTypedPtr(desktop, *oCTRegisterClass<oCUIDesktop>::MetaClass());
}

oCVec3* oIGame::Sc_GetMousePosOnPlane(float height)
{
	static oCVec3 s_v3Point(0.0f, 0.0f, 0.0f);
	// Cleared on each call, so a failed one does not answer with the point of the call before.
	s_v3Point = oCVec3(0.0f, 0.0f, 0.0f);
	oIRenderWindowMgr* windows = GrabSingleRenderWindowMgr();
	oIRenderWindow* main = windows ? windows->GetFirstRenderWindow() : nullptr;
	oCInputModule const* input = oCInputModule::GetSingleton();
	oCVec3 start, end;
	if (!main || !input || !main->GetRayFromScreenCoordinates(m_oGameCamera, input->GetMousePosState().m_v2Position, start, end))
		return &s_v3Point;
	oCPlane plane;
	plane.m_v3Normal = oCVec3(0.0f, 1.0f, 0.0f);
	plane.m_fDistance = height;
	oCVec3 point;
	if (plane.GetIntersectionWithLine(start, end, point))
		s_v3Point = point;
	return &s_v3Point;
}

// Unlike the two queries below, this one also answers true for a key whose input has been eaten.
bool oIGame::Sc_IsKeyDown(char const* label)
{
	oSInputKey::EType const key = oKeyFromLabel(label);
	return key != oSInputKey::None && oIsDown(key);
}

bool oIGame::Sc_IsKeyJustStroke(char const* label)
{
	oSInputKey::EType const key = oKeyFromLabel(label);
	return key != oSInputKey::None && oIsFreshStroke(key);
}

// The None test comes before the state lookup, so an unknown label never reaches the input module.
bool oIGame::Sc_IsKeyJustReleased(char const* label)
{
	oSInputKey::EType const key = oKeyFromLabel(label);
	oCInputKeyState const* state = key != oSInputKey::None ? oKeyState(key) : nullptr;
	return state && state->IsJustReleased() && !state->IsEaten();
}

void oIGame::Sc_MessageBox(char const* text) { oPlatform::MessageBoxOk(text ? text : "", "Message"); }
