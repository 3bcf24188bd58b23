#pragma once
// oCGoCptFollowPath: a point that travels along a polyline at a constant
// speed, one step per update of its owner, on the scene's frame delta:
//
//     oCGoCptFollowPath& path = *oNew<oCGoCptFollowPath>();
//     owner.AddExistingComponent(path, oCTStrLiteral<char>("Path"));
//     ...                                    // registered, the owner updates it
//     oCVec3 p = path.GetCurrentPos();       // where the point is now
//
// At an end of the path the point stops (loop off), turns back (loop and
// ping-pong) or wraps to the start, the overshoot carried over (loop alone;
// going backwards wraps to the end exactly). The component only keeps the
// point: moving the owner with it is the owner's business.
//
// Stored form (1.0): the component part, the path, ping-pong, speed (m/s,
// clamped to [0, 100]; not finite is refused), loop. Main thread only.

#include "Engine/Objects/oGoComponent.h"
#include "Math/Geometry/oLine3d.h"

class oCGoCptFollowPath : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCptFollowPath, oCGoComponent, 3931749)
public:
	static constexpr unsigned c_uPathAttributeId = 3948945;
	static constexpr unsigned c_uPingPongPropertyId = 20174468;
	static constexpr unsigned c_uSpeedPropertyId = 20174461;
	static constexpr unsigned c_uLoopPropertyId = 20174466;
	static constexpr float c_fMaxSpeed = 100.0f;

	// The path (0, 0, 0), (1, 0, 0), (0, 1, 0).
	oCGoCptFollowPath();
	oCGoCptFollowPath(oCGoCptFollowPath const&) = delete;
	oCGoCptFollowPath& operator=(oCGoCptFollowPath const&) = delete;

	bool Serialize(oISerializer& s) override;
	// Length of the path now; the point at the start, going forward.
	void OnGameRegister() override;
	bool IsGameUpdatable() const override { return true; }
	// One step of the scene's frame delta (the argument is not read).
	void GameUpdate(oSTime const& time) override;
	// The step on an explicit delta.
	void Advance(float delta);

	float GetSpeed() const { return m_fSpeed; }
	void SetSpeed(float speed);
	bool GetLoop() const { return m_bLoop; }
	void SetLoop(bool loop) { m_bLoop = loop; }
	bool GetPingPong() const { return m_bPingPong; }
	void SetPingPong(bool pingPong) { m_bPingPong = pingPong; }

	oCLine3d m_oPath;

	float GetTotalLength() const { return m_fTotalLength; }
	float GetDistance() const { return m_fDistance; }
	int GetDirection() const { return m_iDirection; }
	oCVec3 const& GetCurrentPos() const { return m_v3CurrentPos; }

private:
	bool m_bPingPong = true;
	float m_fSpeed = 2.0f;
	bool m_bLoop = true;
	float m_fTotalLength = 0.0f;
	float m_fDistance = 0.0f;
	int m_iDirection = 1;
	oCVec3 m_v3CurrentPos = oCVec3::Null;
};
