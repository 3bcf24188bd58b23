#include "Basis/oCameraModifier.h"

#include <cmath>

#include "Threading/oScheduler.h"

namespace
{
	constexpr float c_fModifierNoDuration = 1e-7f;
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
	static char const* const s_aszLabels[Count] = {"None", "Linear", "EaseIn", "EaseOut", "EaseInOut"};
	return index < Count ? s_aszLabels[index] : "";
}

// --- the tree ----------------------------------------------------------------------

void oCCameraModifier::StaticConstructor(oCMetaClass&) {}
void oCTransformCameraModifier::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCCameraModifier)
oREGISTER_CLASS(oCTransformCameraModifier)

void oCCameraModifier::Start(oCCameraModifier& parent, bool immediate)
{
	parent.AddModifier(*this);
	m_bActive = true;
	m_bRemoveWhenFadedOut = false;
	if (immediate)
	{
		m_fElapsed = m_fDuration;
		m_fWeight = 1.f;
	}
}

void oCCameraModifier::StopAndRemove(bool immediate)
{
	m_bActive = false;
	m_bRemoveWhenFadedOut = true;
	if (immediate)
	{
		m_fElapsed = 0.f;
		m_fWeight = 0.f;
	}
}

void oCCameraModifier::RemoveModifier(oCCameraModifier& child)
{
	for (unsigned i = 0; i < m_apChildren.GetLength(); ++i)
		if (m_apChildren[i] == &child)
		{
			m_apChildren.Remove(i);
			return;
		}
}

bool oCCameraModifier::HasModifier(oCCameraModifier const& child) const
{
	for (oCCameraModifier const* c : m_apChildren)
		if (c == &child)
			return true;
	return false;
}

void oCCameraModifier::_UpdateTransition(float delta)
{
	if (m_eTransitionMode == oECameraTransitionMode::None || m_fDuration <= c_fModifierNoDuration)
		return;
	if (m_bActive)
	{
		if (m_fElapsed < m_fDuration)
			m_fElapsed += delta;
		m_fElapsed = m_fElapsed < m_fDuration ? m_fElapsed : m_fDuration;
	}
	else
	{
		if (m_fElapsed > 0.f)
			m_fElapsed -= delta;
		m_fElapsed = m_fElapsed > 0.f ? m_fElapsed : 0.f;
	}
	float const t = m_fElapsed / m_fDuration;
	switch (m_eTransitionMode)
	{
	case oECameraTransitionMode::Linear: m_fWeight = oClampUnit(t); break;
	case oECameraTransitionMode::EaseIn:
		m_fWeight = t <= 0.f ? 0.f : t >= 1.f ? 1.f
											  : oClampUnit(1.f - std::cos(c_fModifierPi * t * 0.5f));
		break;
	case oECameraTransitionMode::EaseOut:
		m_fWeight = t <= 0.f ? 0.f : t >= 1.f ? 1.f
											  : oClampUnit(std::sin(c_fModifierPi * t * 0.5f));
		break;
	case oECameraTransitionMode::EaseInOut:
		m_fWeight = t <= 0.f ? 0.f : t >= 1.f ? 1.f
											  : oClampUnit((1.f - std::cos(c_fModifierPi * t)) * 0.5f);
		break;
	default: break;
	}
}

void oCCameraModifier::Update(oSTime const& time, oCCamera& camera, float weight)
{
	_UpdateTransition(time.m_fDelta);
	float const w = weight * m_fWeight;
	if (w > 0.f)
		Apply(time, camera, w);
	for (unsigned i = 0; i < m_apChildren.GetLength();)
	{
		oCCameraModifier& child = *m_apChildren[i];
		child.Update(time, camera, w);
		if (child.m_bRemoveWhenFadedOut && !child.m_bActive && child.m_fElapsed <= 0.f)
			m_apChildren.Remove(i);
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
	oCVec3 const row1 = dir.Cross(row0).GetNormalized();
	oCVec3 const offset = (row0 * m_v3Move.m_fX + row1 * m_v3Move.m_fY + dir * m_v3Move.m_fZ) * weight;
	oCVec3 const target = camera.GetTarget() + offset;
	camera.SetPos(camera.GetPosition() + offset);
	camera.SetLookAt(target, true);

	oCMatrix4 turn;
	turn.SetRotation(oCVec3(m_fTurnX, m_fTurnY, 0.f));
	camera.SetLookAt(camera.GetPosition() + turn.TransformVector(camera.GetTarget() - camera.GetPosition()), true);

	oCVec3 const up = camera.GetRequiredUp();
	if (m_fRoll != 0.f)
	{
		oCVec3 const view = oViewDirection(camera);
		oCVec3 const across = up.Cross(view);
		// An up along the view direction has no side to roll towards: it stays.
		if (across.GetSquareNorm() > c_fModifierAxisEpsilon)
		{
			oCVec3 const side = across.GetNormalized();
			oCVec3 const upright = view.Cross(across).GetNormalized();
			float const angle = m_fRoll * weight;
			camera.SetRequiredUp(upright * std::cos(angle) - side * std::sin(angle));
		}
		else
			camera.SetRequiredUp(up);
	}
	else
		camera.SetRequiredUp(up);

	camera.SetHeightFovInDegree(weight * m_fFovOffset + camera.GetHeightFovInDegree());
}
