#pragma once
// The sample hero's and its cameras' test scene: the Bullet scene with a
// camera context, an input module whose keys and first pad are set before
// each frame, and static boxes by their corners.
//
//     oCHeroScene scene;
//     scene.Add(hero);
//     scene.Start();
//     scene.m_v2LeftStick = oCVec2(0.f, -0.5f);   // held until changed
//     scene.Keys({oSInputKey::Ctrl});             // down from the next frame
//     scene.Frames(60);                           // at 1/60 s
//
// Main thread only.

#include <cmath>
#include <initializer_list>
#include <vector>

#include "Game/Cameras/oCameraGo.h"
#include "Input/oInputModule.h"
#include "Kernel/Platform/oPlatform.h"
#include "Physics/oPhysicWorld.h"
#include "PhysicsScene.h"

// The rotation by yaw about +Y (0 faces +Z).
inline oCQuaternion oHeroYaw(float yaw) { return oCQuaternion(0.f, std::sin(yaw * 0.5f), 0.f, std::cos(yaw * 0.5f)); }

class oCHeroScene
{
public:
	static constexpr float c_fFrame = 1.f / 60.f;

	oCHeroScene()
	{
		oPlatform::SetHasFocusFunction(nullptr);
		m_oInput.InitializeModule();
		m_oPhysics.Scene().AddSceneContext(m_oCameras);
	}
	~oCHeroScene()
	{
		if (m_oPhysics.Scene().IsStarted())
			m_oPhysics.Stop();
		m_oPhysics.Scene().RemoveSceneContext(m_oCameras);
		for (oIStaticBox* box : m_apBoxes)
			if (box)
				m_oPhysics.World().DestroyStaticBox(*box);
		m_oInput.TerminateModule();
	}
	oCHeroScene(oCHeroScene const&) = delete;
	oCHeroScene& operator=(oCHeroScene const&) = delete;

	void Add(oCGameObject& go) { m_oPhysics.Add(go); }
	void Start()
	{
		m_oPhysics.Register();
		m_oPhysics.Start();
	}
	// A static box from min to max; its index for RemoveBox.
	unsigned Box(oCVec3 const& min, oCVec3 const& max)
	{
		oIStaticBox* box = m_oPhysics.World().CreateStaticBox(oCPhysicFilter::DefaultStatic, (max - min) * 0.5f, {});
		box->SetPosition((min + max) * 0.5f);
		box->Activate(true);
		m_apBoxes.push_back(box);
		return unsigned(m_apBoxes.size() - 1);
	}
	void RemoveBox(unsigned index)
	{
		m_oPhysics.World().DestroyStaticBox(*m_apBoxes[index]);
		m_apBoxes[index] = nullptr;
	}
	// These keys are held from the next frame on, the others released.
	void Keys(std::initializer_list<oSInputKey::EType> keys)
	{
		for (oSInputKey::EType key : m_aKeys)
			m_oInput._SetKeyUp(key);
		m_aKeys.assign(keys.begin(), keys.end());
		for (oSInputKey::EType key : m_aKeys)
			m_oInput._SetKeyDown(key);
	}
	// One frame: the input refreshed (the pad after it, as a driver would),
	// then the scene.
	void Frame(float delta = c_fFrame)
	{
		m_oTime.Increment(delta);
		m_oInput.StepRun(m_oTime);
		oCInputPadState& pad = m_oInput.GrabFirstPadState();
		pad.m_oLeftStick.m_fX = m_v2LeftStick.m_fX;
		pad.m_oLeftStick.m_fY = m_v2LeftStick.m_fY;
		pad.m_oRightStick.m_fX = m_v2RightStick.m_fX;
		pad.m_oRightStick.m_fY = m_v2RightStick.m_fY;
		m_oPhysics.Steps(1, delta);
	}
	void Frames(unsigned count, float delta = c_fFrame)
	{
		for (unsigned i = 0; i < count; ++i)
			Frame(delta);
	}

	oCGameScene& Scene() { return m_oPhysics.Scene(); }
	oIPhysicWorld& World() { return m_oPhysics.World(); }
	oCCameraSceneContext& Cameras() { return m_oCameras; }
	oCInputModule& Input() { return m_oInput; }
	oCCamera const& GameCamera() { return m_oPhysics.Run().GrabGame().GrabGameCamera(); }

	oCVec2 m_v2LeftStick = oCVec2(0.f, 0.f);
	oCVec2 m_v2RightStick = oCVec2(0.f, 0.f);

private:
	oCInputModule m_oInput;
	oSTime m_oTime;
	std::vector<oSInputKey::EType> m_aKeys;
	// Taken out of the scene once its objects stopped.
	oCCameraSceneContext m_oCameras;
	oCPhysicsScene m_oPhysics;
	std::vector<oIStaticBox*> m_apBoxes;
};
