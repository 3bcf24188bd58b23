#pragma once
// oCK7CameraLimitGo ("Tarn camera limit"): a polyline a designer draws on
// the ground that the arena camera's target may not cross. Each segment's
// XZ normal (dz, 0, −dx) points to the allowed side; a target on the other
// side is put back onto the line:
//
//     limit.GrabLine().AddPoint(...);        // in world coordinates
//     limit._LineModified(limit.GetLine());  // the box follows
//     bool const moved = limit.ClampTarget(entry, target);
//
// The line registers with the game scene, which keeps its camera limits in
// an intrusive list; the box (the line's bounds widened by the margins on
// X and Z) is a quick reject. A line of fewer than two points is reported
// by the level check and ignored. Main thread only.
//
// Stored form (minor 0), after the placed-object part: the line, the box,
// the margins +X, −X, +Z, −Z. Loading keeps the stored box.

#include "Game/Objects/oPosRotGo.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oLine3d.h"

class oCK7CameraLimitGo;

// The scene's list of camera limits: the most recently registered is the last.
struct oSK7CameraLimitList
{
	oCK7CameraLimitGo* m_pFirst = nullptr;
	oCK7CameraLimitGo* m_pLast = nullptr;
	unsigned m_uCount = 0;
};

class oCK7CameraLimitGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCK7CameraLimitGo, oCPosRotGo, 286630932)
public:
	static constexpr int c_iDebugDrawFlagId = 302440771; // the cameras' debug flag

	// The line (−1, 0, 0) to (1, 0, 0) and its box.
	oCK7CameraLimitGo();
	oCK7CameraLimitGo(oCK7CameraLimitGo const&) = delete;
	oCK7CameraLimitGo& operator=(oCK7CameraLimitGo const&) = delete;
	~oCK7CameraLimitGo() override;

	bool Serialize(oISerializer& s) override;
	// Into the scene's list, then out of it.
	void OnGameRegister() override;
	void OnGameUnregister() override;
	// Kind 0: a line of one point or none; margins that are not numbers.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void SetVisible(bool visible) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	// The line translates by the change of position; the box follows.
	void SetInitialPos(oCVec3 const& pos) override;
	// The line turns about the new position by conj(old) ⊗ new; the box follows.
	void SetInitialRot(oCQuaternion const& rot) override;

	// The editor edited the line: it is taken and the box recomputed.
	void _LineModified(oCLine3d const& line);
	// The bounds of the points (zero for none) widened by the margins; a
	// margin that is not a number widens nothing.
	void UpdateBox();

	// Pushes target back onto the line, in X and Z, when it stands on the
	// forbidden side; true when it moved. The line is skipped when it has
	// fewer than two points or when entry (the target before any line moved
	// it) is outside the box. A target whose nearest point is an end of the
	// whole line stays; at a corner both segments decide, and a target behind
	// only one of them moves when the corner opens towards it. A segment of
	// zero length has no normal and takes no part.
	bool ClampTarget(oCVec3 const& entry, oCVec3& target) const;

	oCLine3d const& GetLine() const { return m_oLine; }
	oCBox3 const& GetBox() const { return m_oBox; }

	// The scene's links (oCK7GameScene::RegisterCameraLimit).
	oCK7CameraLimitGo* m_pPrev = nullptr;
	oCK7CameraLimitGo* m_pNext = nullptr;
	oSK7CameraLimitList* m_pList = nullptr; // null while in none

	float m_fMarginPosX = 0.f; // [Limit: >= 0] [Units: m]
	float m_fMarginNegX = 0.f; // [Limit: >= 0] [Units: m]
	float m_fMarginPosZ = 0.f; // [Limit: >= 0] [Units: m]
	float m_fMarginNegZ = 0.f; // [Limit: >= 0] [Units: m]

private:
	oCLine3d m_oLine;
	oCBox3 m_oBox;
};
