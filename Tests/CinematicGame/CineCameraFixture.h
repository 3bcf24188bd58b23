#pragma once
// What the camera block tests share: a scene with a camera context and a
// level holding the cinematic object "Cine", a placed object "Ref", two
// curves "EyeCurve" and "TargetCurve"; blocks are added to the cinematic
// after Enter() (its data is loaded then, so each block loads at once) and
// driven by hand at block times; the context's modifier tree is applied
// over a fixed base camera.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CinematicGameTestTypes.h"
#include "Game/Cameras/oCameraSceneContext.h"
#include "Game/Cameras/oCurve3dGo.h"

inline oSTime oCamAt(float current, float delta = 1.f / 60.f)
{
	oSTime time;
	time.m_fCurrent = current;
	time.m_fDelta = delta;
	return time;
}

// From (0, 2, 10) at (0, 2, 0), 60°, near 0.5, far 300, no fog.
inline oCCamera oCamBase()
{
	oCCamera camera;
	camera.SetPos(oCVec3(0.f, 2.f, 10.f));
	camera.SetLookAt(oCVec3(0.f, 2.f, 0.f), true);
	camera.SetRequiredUp(oCVec3(0.f, 1.f, 0.f));
	camera.SetHeightFovInDegree(60.f);
	camera.SetNear(0.5f);
	camera.SetFar(300.f);
	camera.SetFog(false, 200.f, 400.f);
	return camera;
}

inline std::string oCamV3(oCVec3 const& v)
{
	char text[96];
	// A signed zero prints as 0.
	std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f)", double(v.m_fX) + 0.0, double(v.m_fY) + 0.0, double(v.m_fZ) + 0.0);
	std::string s = text;
	for (size_t at; (at = s.find("-0.000")) != std::string::npos;)
		s.replace(at, 6, "0.000");
	return s;
}

inline std::string oCamText(oCCamera const& c)
{
	char fov[48];
	std::snprintf(fov, sizeof fov, " fov %.3f", double(c.GetHeightFovInDegree()));
	return "eye " + oCamV3(c.GetPosition()) + " target " + oCamV3(c.GetTarget()) + " up " + oCamV3(c.GetRequiredUp()) + fov;
}

inline void oCamExpectNear(oCVec3 const& a, oCVec3 const& b, float tolerance = 1e-4f)
{
	EXPECT_NEAR(a.m_fX, b.m_fX, tolerance);
	EXPECT_NEAR(a.m_fY, b.m_fY, tolerance);
	EXPECT_NEAR(a.m_fZ, b.m_fZ, tolerance);
}

class CineCameras : public CinematicGameScene
{
protected:
	void SetUp() override
	{
		CinematicGameScene::SetUp();
		m_oRun.GrabScene().AddSceneContext(m_oContext);
		m_pRef = oTestAddNamedGo<oCCountTestGo>(m_oLevel, "Ref");
		m_pEyeCurve = oTestAddNamedGo<oCCurve3dGo>(m_oLevel, "EyeCurve");
		m_pTargetCurve = oTestAddNamedGo<oCCurve3dGo>(m_oLevel, "TargetCurve");
	}
	void TearDown() override
	{
		// The blocks leave the modifier tree before the context goes.
		while (!Cine().GetBlocs().IsEmpty())
		{
			oICineBloc* bloc = Cine().GetBlocs()[0];
			Cine().RemoveBloc(*bloc);
			oDelete(bloc);
		}
		if (m_oRun.GrabScene().IsStarted())
			m_oRun.Stop();
		// Camera objects of the level hold the context until they leave.
		m_oRun.RemoveLevel(m_oLevel);
		m_oRun.GrabScene().RemoveSceneContext(m_oContext);
	}
	template <class T>
	T& Add(float start = 0.f, float duration = -1.f)
	{
		return oCineTestBloc<T>(Cine(), "Camera", start, duration);
	}
	// The context's tree over the base camera at scene time t.
	oCCamera Over(float t, float delta = 1.f / 60.f)
	{
		oCCamera camera = oCamBase();
		m_oContext.GrabRootModifier().Update(oCamAt(t, delta), camera, 1.f);
		return camera;
	}

	oCCameraSceneContext m_oContext;
	oCCountTestGo* m_pRef = nullptr;
	oCCurve3dGo* m_pEyeCurve = nullptr;
	oCCurve3dGo* m_pTargetCurve = nullptr;
};
