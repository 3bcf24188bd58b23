#pragma once
// oCCamera: the camera model shared by the engine: a position, the point
// looked at, the required up, a vertical field of view (degrees), near and far
// planes, fog limits and an orthographic mode, or else a forced view matrix.
// It gives the view, projection and view-projection matrices for a viewport
// size and the picking rays through a pixel or a view point:
//
//     oCCamera camera;                        // from (10, 10, 10) at the origin
//     oCVec3 start, end;
//     camera.ComputeRayFromScreenCoordinates(oCVec2(640, 360), oCUInt2(1280, 720), start, end);
//
// The camera looks along -Z of its own frame (right-handed, +Y up); rows 0-2
// of the camera-to-world matrix are its axes, row 3 its position.

#include "Kernel/Numbers/oColor.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oVec.h"
#include "Reflection/oRegisterClass.h"

class oCFrustum;
class oCImRenderer;
class oCDebugDrawInfo;

class oCCamera
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCCamera, 0x0000168F)
public:
	oCCamera() = default;
	oCCamera(oCCamera const&) = default;
	oCCamera& operator=(oCCamera const&) = default;
	virtual ~oCCamera() = default;

	// Setters that place the camera leave the forced-matrix mode.
	void SetPos(oCVec3 const& position)
	{
		m_oPosition = position;
		m_bForced = false;
	}
	// With updateFocus the focus distance becomes |position - look-at| (at least 1e-7).
	void SetLookAt(oCVec3 const& target, bool updateFocus = false);
	void SetRequiredUp(oCVec3 const& up)
	{
		m_oRequiredUp = up;
		m_bForced = false;
	}
	void SetForcedMatrix(oCMatrix4 const& view)
	{
		m_oForcedMatrix = view;
		m_bForced = true;
	}
	void SetNear(float nearZ) { m_fNear = nearZ; }
	void SetFar(float farZ) { m_fFar = farZ; }
	void SetHeightFovInDegree(float degrees) { m_fFovY = degrees; }
	// Nothing to update: the planes are computed on demand.
	void UpdateClipPlanesParameters() {}
	// Height: world units of the view's full height.
	void SetOrthographic(bool on, float height = 50.0f)
	{
		m_bOrthographic = on;
		m_fOrthoHeight = height;
	}
	// 0: width / height of each viewport.
	void SetAspectRatio(float aspect) { m_fAspect = aspect; }
	void SetFog(bool on, float start, float end)
	{
		m_bFog = on;
		m_fFogStart = start;
		m_fFogEnd = end;
	}
	void SetFogColor(oCColor const& colour) { m_cFogColor = colour; }
	void SetClearColor(oCColor const& colour) { m_cClearColor = colour; }
	void SetPosition(oCVec3 const& position) { SetPos(position); }
	void SetTarget(oCVec3 const& target) { SetLookAt(target); }

	oCVec3 const& GetPosition() const { return m_oPosition; }
	oCVec3 const& GetTarget() const { return m_oLookAt; }
	oCVec3 const& GetRequiredUp() const { return m_oRequiredUp; }
	float GetNear() const { return m_fNear; }
	float GetFar() const { return m_fFar; }
	float GetHeightFovInDegree() const { return m_fFovY; }
	float GetFocusDistance() const { return m_fFocus; }
	bool IsOrthographic() const { return m_bOrthographic; }
	bool IsForced() const { return m_bForced; }
	// The eye: the position (a forced matrix places it at row 3 of its inverse).
	oCVec3 GetEyePosition() const;
	bool IsFogEnabled() const { return m_bFog; }
	float GetFogStart() const { return m_fFogStart; }
	float GetFogEnd() const { return m_fFogEnd; }
	oCColor const& GetFogColor() const { return m_cFogColor; }
	oCColor const& GetClearColor() const { return m_cClearColor; }
	float GetAspectRatio() const { return m_fAspect; }
	float GetOrthographicHeight() const { return m_fOrthoHeight; }
	float GetBestFarUsingFog() const { return m_bFog && m_fFogEnd < m_fFar ? m_fFogEnd : m_fFar; }
	// normalise(required up × view direction); when the two are collinear the
	// last up of the camera-to-world matrix stands in for the required up,
	// and (1, 0, 0) when that is collinear too. A view direction of zero
	// length counts as (0, 0, 1).
	oCVec3 GetLeftDir() const;
	// The left direction with its height dropped, normalised.
	oCVec3 GetLeftDirFlat() const;
	// The view direction with its height dropped, normalised; (0, 0, 1)
	// when the camera looks straight up or down (or at its own position).
	oCVec3 GetAtDirFlat() const;
	// The up vector of a camera looking from `from` to `to`, rolled by roll
	// radians (+π/2 looking along -Z gives (1, 0, 0)). (0, 1, 0) for no roll,
	// for coincident points and for a vertical view, which has no side.
	static oCVec3 ComputeRollUp(float roll, oCVec3 const& from, oCVec3 const& to);
	// In yellow: an arrow one unit along the view, an arrow to the look-at
	// point, then the frustum from near to far unless the view is degenerate.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const;

	// The camera-to-world matrix; also records the last up axis.
	void ComputeInvertedViewMatrix(oCMatrix4& out) const;
	// The forced matrix, else the inverse of the camera-to-world matrix
	// (identity when it cannot be inverted).
	void ComputeViewMatrix(oCMatrix4& out) const;
	void ComputeProjectionMatrix(oCUInt2 const& viewport, oCMatrix4& out, bool useFogFar, bool) const;
	// Projection after view; the flags have no effect.
	void ComputeViewProjectionMatrix(oCUInt2 const& viewport, oCMatrix4& out, bool, bool) const;
	// The six planes of the view-projection matrix for that viewport.
	void ComputeFrustum(oCFrustum& out, oCUInt2 const& viewport) const;
	// False when the view-projection matrix cannot be inverted.
	bool ComputeViewProjection(oCViewProjection& out, oCUInt2 const& viewport, bool) const;
	bool ComputeScreenProjection(oCScreenProjection& out, oCUInt2 const& viewport, bool) const;
	bool ComputeRayFromViewCoordinates(oCVec2 const& view, oCUInt2 const& viewport, oCVec3& from, oCVec3& to) const;
	// Orthographic: the camera's own axis from near to far, whatever the pixel.
	bool ComputeRayFromScreenCoordinates(oCVec2 const& pixel, oCUInt2 const& viewport, oCVec3& from, oCVec3& to) const;

private:
	oCVec3 m_oLookAt{0.0f, 0.0f, 0.0f};
	oCVec3 m_oPosition{10.0f, 10.0f, 10.0f};
	oCVec3 m_oRequiredUp{0.0f, 1.0f, 0.0f};
	mutable oCVec3 m_oLastUp{0.0f, 0.0f, 0.0f};
	float m_fFocus = 1.0f;
	float m_fFovY = 70.0f;
	float m_fNear = 0.1f;
	float m_fFar = 5000.0f;
	oCColor m_cFogColor;
	float m_fFogStart = 200.0f;
	float m_fFogEnd = 400.0f;
	bool m_bFog = false;
	float m_afReserved[4] = {0.0f, 0.0f, 0.0f, 0.0f};
	oCMatrix4 m_oForcedMatrix;
	bool m_bForced = false;
	bool m_bOrthographic = false;
	float m_fOrthoHeight = 50.0f;
	float m_fAspect = 0.0f;
	oCColor m_cClearColor = oCColor(0.0f, 0.0f, 0.0f, 1.0f);
};
