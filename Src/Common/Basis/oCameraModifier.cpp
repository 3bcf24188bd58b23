/*
 * Fades modifiers in and out and lets each change the camera in place, so later ones work on what
 * earlier ones left and the order of children matters. Update advances the transition, multiplies
 * the incoming weight by its own, calls Apply, then passes the product down to the children.
 * Stopping only sets flags; the parent's Update unlinks the child once its elapsed time is back at
 * 0. Parent and child lists mirror each other entry by entry and must be changed together. The
 * Apply overrides that move the camera set the position before a look-at point that refreshes the
 * focus distance, as that distance is measured from the position.
 */
#include "Basis/oCameraModifier.h"

#include <cmath>

#include "Basis/oCameraSettings.h"
#include "Math/Vectors/oNoise.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Threading/oScheduler.h"

namespace
{
	constexpr float c_fModifierNoDuration = 1e-7f;
	// Used against a squared length in oViewDirection and against a plain length in the zoom.
	constexpr float c_fModifierDirEpsilon = 1e-7f;
	constexpr float c_fModifierAxisEpsilon = 3e-6f;
	constexpr float c_fModifierPi = 3.14159265f;

	float oClampUnit(float v) { return v < 0.f ? 0.f : v > 1.f ? 1.f
															   : v; }

	// The view direction, (0, 0, 1) when the camera looks at its own position.
	oCVec3 oViewDirection(oCCamera const& camera)
	{
		oCVec3 const d = camera.GetTarget() - camera.GetPosition();
		return d.GetSquareNorm() < c_fModifierDirEpsilon ? oCVec3(0.f, 0.f, 1.f) : d.GetNormalized();
	}
} // namespace

char const* oECameraTransitionMode::GetLabel(unsigned index)
{
	// Indexed by the enum value, so a new mode needs its label at the same place; a missing one
	// would be a null pointer.
	static char const* const s_aszLabels[Count] = {"None", "Linear", "EaseIn", "EaseOut", "EaseInOut"};
	return index < Count ? s_aszLabels[index] : "";
}

// --- the tree ----------------------------------------------------------------------

void oCCameraModifier::StaticConstructor(oCMetaClass&) {}
void oCTransformCameraModifier::StaticConstructor(oCMetaClass&) {}
void oCPositionCameraModifier::StaticConstructor(oCMetaClass&) {}
void oCPanToLookAtCameraModifier::StaticConstructor(oCMetaClass&) {}
void oCNoiseCameraModifier::StaticConstructor(oCMetaClass&) {}
void oCDecalCameraModifier::StaticConstructor(oCMetaClass&) {}
void oCZoomCameraModifier::StaticConstructor(oCMetaClass&) {}
void oCFovCameraModifier::StaticConstructor(oCMetaClass&) {}
void oCNearFarCameraModifier::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCCameraModifier)
oREGISTER_CLASS(oCTransformCameraModifier)
oREGISTER_CLASS(oCPositionCameraModifier)
oREGISTER_CLASS(oCPanToLookAtCameraModifier)
oREGISTER_CLASS(oCNoiseCameraModifier)
oREGISTER_CLASS(oCDecalCameraModifier)
oREGISTER_CLASS(oCZoomCameraModifier)
oREGISTER_CLASS(oCFovCameraModifier)
oREGISTER_CLASS(oCNearFarCameraModifier)

oCCameraModifier::oCCameraModifier(oCCameraModifier const& other) { _CopySettings(other); }

// Both link lists stay as they are, so a modifier assigned to while in a tree keeps its place
// there.
oCCameraModifier& oCCameraModifier::operator=(oCCameraModifier const& other)
{
	_CopySettings(other);
	return *this;
}

// Shared by copy construction and assignment: a setting added to the base class is copied only if
// it is listed here.
void oCCameraModifier::_CopySettings(oCCameraModifier const& other)
{
	m_bActive = other.m_bActive;
	m_fWeight = other.m_fWeight;
	m_bRemoveWhenFadedOut = other.m_bRemoveWhenFadedOut;
	m_fElapsed = other.m_fElapsed;
	m_eTransitionMode = other.m_eTransitionMode;
	m_fDuration = other.m_fDuration;
}

oCCameraModifier::~oCCameraModifier()
{
	// A modifier whose owner goes while it fades out must not stay listed.
	for (oCCameraModifier* parent : m_apParents)
		parent->m_apChildren.FindAndRemove(this);
	// This edits the children's parent lists, not the list being walked, so the iteration stays
	// valid.
	for (oCCameraModifier* child : m_apChildren)
		child->m_apParents.FindAndRemove(this);
}

void oCCameraModifier::AddModifier(oCCameraModifier& child)
{
	// One entry goes into each list per call, so a child added twice also records this parent
	// twice and each removal undoes one pair.
	m_apChildren.AddCopy(&child);
	child.m_apParents.AddCopy(this);
}

void oCCameraModifier::_RemoveChildAt(unsigned index)
{
	// Read before the removal, after which the index no longer refers to this child.
	oCCameraModifier* const child = m_apChildren[index];
	m_apChildren.Remove(index);
	child->m_apParents.FindAndRemove(this);
}

void oCCameraModifier::Start(oCCameraModifier& parent, bool immediate)
{
	// Nothing checks for an existing entry: a modifier still listed gets a second place and is
	// updated twice per pass.
	parent.AddModifier(*this);
	m_bActive = true;
	m_bRemoveWhenFadedOut = false;
	if (immediate)
	{
		// The clock must move to the end along with the weight, or the next timed update would
		// recompute the weight from the old elapsed time and restart the fade.
		m_fElapsed = m_fDuration;
		m_fWeight = 1.f;
	}
}

void oCCameraModifier::StopAndRemove(bool immediate)
{
	// The child stays listed for now, because the parent's Update needs it there to run the
	// fade-out.
	m_bActive = false;
	m_bRemoveWhenFadedOut = true;
	if (immediate)
	{
		// Clearing both makes the next parent update drop the child without applying it again.
		m_fElapsed = 0.f;
		m_fWeight = 0.f;
	}
}

void oCCameraModifier::RemoveModifier(oCCameraModifier& child)
{
	unsigned index = 0;
	// Unlinks at once, with no fade and no change to the child's flags; a modifier that is not a
	// child is ignored.
	if (m_apChildren.Find(&child, index))
		_RemoveChildAt(index);
}

bool oCCameraModifier::HasModifier(oCCameraModifier const& child) const
{
	// The cast only matches the list's element type; the child is not changed.
	return m_apChildren.Find(const_cast<oCCameraModifier*>(&child));
}

void oCCameraModifier::_UpdateTransition(float delta)
{
	// Leaves the weight as set, and keeps a near-zero duration away from the division below.
	if (m_eTransitionMode == oECameraTransitionMode::None || m_fDuration <= c_fModifierNoDuration)
		return;
	if (m_bActive)
	{
		if (m_fElapsed < m_fDuration)
			m_fElapsed += delta;
		// A large frame step cannot overshoot: 0.95 s plus 0.1 s of a 1 s transition ends at 1.
		m_fElapsed = m_fElapsed < m_fDuration ? m_fElapsed : m_fDuration;
	}
	else
	{
		if (m_fElapsed > 0.f)
			m_fElapsed -= delta;
		// Clamping to exactly 0 also lets the removal test in the parent's Update succeed.
		m_fElapsed = m_fElapsed > 0.f ? m_fElapsed : 0.f;
	}
	// Fading out runs the same curve backwards, so reversing midway continues from the current
	// weight without a jump.
	float const t = m_fElapsed / m_fDuration;
	switch (m_eTransitionMode)
	{
	case oECameraTransitionMode::Linear: m_fWeight = oClampUnit(t); break;
	case oECameraTransitionMode::EaseIn:
		// Slow start: halfway through, the weight is 1 - cos(45°), about 0.29. The ends are
		// answered directly so that rounding in the cosine cannot miss exact 0 or 1;
		// oCPositionCameraModifier tests for exactly 1.
		m_fWeight = t <= 0.f ? 0.f : t >= 1.f ? 1.f
											  : oClampUnit(1.f - std::cos(c_fModifierPi * t * 0.5f));
		break;
	case oECameraTransitionMode::EaseOut:
		// Fast start: halfway through, the weight is already sin(45°), about 0.71.
		m_fWeight = t <= 0.f ? 0.f : t >= 1.f ? 1.f
											  : oClampUnit(std::sin(c_fModifierPi * t * 0.5f));
		break;
	case oECameraTransitionMode::EaseInOut:
		// Slow at both ends: a quarter of the way gives about 0.15, halfway gives 0.5.
		m_fWeight = t <= 0.f ? 0.f : t >= 1.f ? 1.f
											  : oClampUnit((1.f - std::cos(c_fModifierPi * t)) * 0.5f);
		break;
	default: break;
	}
}

void oCCameraModifier::Update(oSTime const& time, oCCamera& camera, float weight)
{
	_UpdateTransition(time.m_fDelta);
	// Weights multiply down the tree: a child at 0.5 under a parent at 0.5 acts with 0.25.
	float const w = weight * m_fWeight;
	if (w > 0.f)
		Apply(time, camera, w);
	for (unsigned i = 0; i < m_apChildren.GetLength();)
	{
		oCCameraModifier& child = *m_apChildren[i];
		// Children are updated even when w is 0, so their transitions keep running and stopped
		// ones can still leave.
		child.Update(time, camera, w);
		// After a removal i stays put, since another child may now hold that place and has not
		// been updated. The removed child keeps its own children.
		if (child.m_bRemoveWhenFadedOut && !child.m_bActive && child.m_fElapsed <= 0.f)
			_RemoveChildAt(i);
		else
			++i;
	}
}

// --- transform ---------------------------------------------------------------------

void oCTransformCameraModifier::Apply(oSTime const&, oCCamera& camera, float weight)
{
	// The camera's frame: right, down the screen, forward.
	oCVec3 const dir = oViewDirection(camera);
	oCVec3 const row0 = camera.GetLeftDir() * -1.f;
	// Looking along (0, 0, -1) with right (1, 0, 0), this gives (0, -1, 0), so a positive Y move
	// lowers the camera.
	oCVec3 const row1 = dir.Cross(row0).GetNormalized();
	oCVec3 const offset = (row0 * m_v3Move.m_fX + row1 * m_v3Move.m_fY + dir * m_v3Move.m_fZ) * weight;
	// Shifting both points by one offset keeps the view direction and distance.
	oCVec3 const target = camera.GetTarget() + offset;
	camera.SetPos(camera.GetPosition() + offset);
	camera.SetLookAt(target, true);

	oCMatrix4 turn;
	turn.SetRotation(oCVec3(m_fTurnX, m_fTurnY, 0.f));
	// Rotating the view vector swings the look-at point around the fixed position at an unchanged
	// distance.
	camera.SetLookAt(camera.GetPosition() + turn.TransformVector(camera.GetTarget() - camera.GetPosition()), true);

	oCVec3 const up = camera.GetRequiredUp();
	if (m_fRoll != 0.f)
	{
		// Read again because the turn above has changed the direction; the earlier dir would tilt
		// the roll axis.
		oCVec3 const view = oViewDirection(camera);
		oCVec3 const across = up.Cross(view);
		// An up along the view direction has no side to roll towards: it stays.
		if (across.GetSquareNorm() > c_fModifierAxisEpsilon)
		{
			oCVec3 const side = across.GetNormalized();
			// Drops the part of the required up that lies along the view, so a rolled up is a unit
			// vector perpendicular to it.
			oCVec3 const upright = view.Cross(across).GetNormalized();
			float const angle = m_fRoll * weight;
			camera.SetRequiredUp(upright * std::cos(angle) - side * std::sin(angle));
		}
		else
			camera.SetRequiredUp(up);
	}
	else
		camera.SetRequiredUp(up);

	// An offset of 10 at weight 0.5 widens 70 degrees to 75.
	camera.SetHeightFovInDegree(weight * m_fFovOffset + camera.GetHeightFovInDegree());
}

// --- the kinds ---------------------------------------------------------------------

void oCPositionCameraModifier::Apply(oSTime const&, oCCamera& camera, float weight)
{
	// At full weight the stored values are assigned directly, so no rounding from the blend
	// reaches the camera.
	if (weight == 1.f)
	{
		camera.SetPos(m_v3Position);
		camera.SetLookAt(m_v3LookAt, true);
		camera.SetRequiredUp(m_v3Up);
		camera.SetHeightFovInDegree(m_fFov);
		return;
	}
	camera.SetPos(oCVec3::Lerp(camera.GetPosition(), m_v3Position, weight));
	camera.SetLookAt(oCVec3::Lerp(camera.GetTarget(), m_v3LookAt, weight), true);
	// The blend is not normalised: halfway between (0, 1, 0) and (1, 0, 0) it is (0.5, 0.5, 0).
	// The camera normalises the axes it derives from it.
	camera.SetRequiredUp(oCVec3::Lerp(camera.GetRequiredUp(), m_v3Up, weight));
	camera.SetHeightFovInDegree(camera.GetHeightFovInDegree() * (1.f - weight) + m_fFov * weight);
}

void oCPositionCameraModifier::CopyCamPosition(oCCamera const& camera)
{
	m_v3Position = camera.GetPosition();
	m_v3LookAt = camera.GetTarget();
	m_v3Up = camera.GetRequiredUp();
	m_fFov = camera.GetHeightFovInDegree();
}

void oCPanToLookAtCameraModifier::Apply(oSTime const&, oCCamera& camera, float weight)
{
	oCVec3 const lookAt = oCVec3::Lerp(camera.GetTarget(), m_v3Target, weight);
	// Taken before the camera moves. With the camera at (10, 10, 10) looking at the origin and a
	// target of (10, 0, 0), weight 0.5 gives a look-at of (5, 0, 0) and a position of (15, 10,
	// 10).
	oCVec3 const offset = camera.GetTarget() - camera.GetPosition();
	// The position first, so that the focus is the distance to the new look-at point.
	camera.SetPos(lookAt - offset);
	camera.SetLookAt(lookAt, true);
}

void oCNoiseCameraModifier::Apply(oSTime const& time, oCCamera& camera, float weight)
{
	// The shake is a function of absolute time and nothing accumulates here, so the same time
	// gives the same noise values.
	float const t = time.m_fCurrent;
	auto const n = [](float x) { return oCPerlinNoise1d::InterpolatedNoise25(x); };
	oCMatrix4 world;
	camera.ComputeInvertedViewMatrix(world);
	oCVec3 const& a = m_v3PosAmplitude;
	oCVec3 const& f = m_v3PosFrequency;
	// The added constants make the axes sample different stretches of the noise; with equal
	// frequencies they would otherwise move in step.
	oCVec3 const offset = (world.GetRow(0) * (n(f.m_fX * t + 50.f) * a.m_fX) + world.GetRow(1) * (n(f.m_fY * t) * a.m_fY) + world.GetRow(2) * (n(f.m_fZ * t + 10.f) * a.m_fZ)) * weight;
	if (!offset.IsNull())
	{
		oCVec3 const lookAt = camera.GetTarget() + offset;
		camera.SetPos(camera.GetPosition() + offset);
		camera.SetLookAt(lookAt, true);
	}
	oCVec3 const& b = m_v3RotAmplitude;
	oCVec3 const& g = m_v3RotFrequency;
	oCVec3 const angles = oCVec3(n(g.m_fX * t + 13.f) * b.m_fX, n(g.m_fY * t + 50.f) * b.m_fY, n(g.m_fZ * t + 131.f) * b.m_fZ) * weight;
	// Zero angles skip the rotation, so the look-at point picks up no rounding.
	if (!angles.IsNull())
	{
		oCMatrix4 turn;
		turn.SetRotation(angles);
		camera.SetLookAt(camera.GetPosition() + turn.TransformVector(camera.GetTarget() - camera.GetPosition()), true);
	}
	oCVec3 const up = camera.GetRequiredUp();
	if (angles.m_fZ != 0.f)
	{
		// Taken after the turn, so the roll is about the direction the camera now faces.
		oCVec3 const view = oViewDirection(camera);
		oCVec3 const across = up.Cross(view);
		// An up along the view has no side to roll towards: it stays.
		if (across.GetSquareNorm() > c_fModifierAxisEpsilon)
		{
			oCVec3 const side = across.GetNormalized();
			oCVec3 const upright = view.Cross(side).GetNormalized();
			float const roll = angles.m_fZ * weight;
			camera.SetRequiredUp(upright * std::cos(roll) - side * std::sin(roll));
			return;
		}
	}
	camera.SetRequiredUp(up);
}

bool oCNoiseCameraModifier::Serialize(oISerializer& s, char const*)
{
	// Starts from the current values, which are what a save writes; a load overwrites this copy
	// and leaves the members alone until all of it has passed.
	oCVec3 read[4] = {m_v3PosAmplitude, m_v3PosFrequency, m_v3RotAmplitude, m_v3RotFrequency};
	// Stops at the first failure. The order of the four calls is the stored order and must stay
	// the same for saving and loading.
	if (!oSTSerialize<oCVec3>::Serialize(s, read[0], "m_v3PosAmplitude") || !oSTSerialize<oCVec3>::Serialize(s, read[1], "m_v3PosFrequency") || !oSTSerialize<oCVec3>::Serialize(s, read[2], "m_v3RotAmplitude") || !oSTSerialize<oCVec3>::Serialize(s, read[3], "m_v3RotFrequency"))
		return false;
	if (s.IsSaving())
		return true;
	// All four vectors are checked before the first assignment, so a bad last one cannot leave a
	// half-loaded modifier.
	for (oCVec3 const& v : read)
		if (!oCameraRecordIsFinite(v))
			return oCameraRecordRefuse(s, "a camera noise");
	m_v3PosAmplitude = read[0];
	m_v3PosFrequency = read[1];
	m_v3RotAmplitude = read[2];
	m_v3RotFrequency = read[3];
	return true;
}

void oCDecalCameraModifier::Apply(oSTime const&, oCCamera& camera, float weight)
{
	// The offset is in world axes, unlike the move of oCTransformCameraModifier, which follows the
	// camera's frame.
	oCVec3 const offset = m_v3Offset * weight;
	oCVec3 const lookAt = camera.GetTarget() + offset;
	camera.SetPos(camera.GetPosition() + offset);
	camera.SetLookAt(lookAt, true);
}

void oCZoomCameraModifier::Apply(oSTime const&, oCCamera& camera, float weight)
{
	oCVec3 const toLookAt = camera.GetTarget() - camera.GetPosition();
	if (toLookAt.GetNorm() <= c_fModifierDirEpsilon)
		return;
	// The share of the way to travel towards the look-at point. At full weight a factor of 0.5
	// gives 0.5 and halves the distance; a factor of 2 gives -1 and backs away to double it.
	float const k = 1.f - ((1.f - weight) + m_fFactor * weight);
	camera.SetPos(camera.GetPosition() + toLookAt * k);
}

void oCFovCameraModifier::Apply(oSTime const&, oCCamera& camera, float weight)
{
	// Blends from the camera's current value, so several modifiers compound: two at weight 0.5
	// towards 40 take 70 to 55, then to 47.5.
	camera.SetHeightFovInDegree(camera.GetHeightFovInDegree() * (1.f - weight) + m_fFov * weight);
}

void oCNearFarCameraModifier::Apply(oSTime const&, oCCamera& camera, float weight)
{
	float const nearZ = camera.GetNear() * (1.f - weight) + m_oNearFar.m_fMin * weight;
	// A far plane of 5000 blended towards 1000 at weight 0.25 becomes 4000.
	float const farZ = camera.GetFar() * (1.f - weight) + m_oNearFar.m_fMax * weight;
	camera.SetNear(nearZ);
	camera.SetFar(farZ);
}
