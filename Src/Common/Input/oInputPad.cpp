/*
 * Turns raw controller values into sticks, half-axes and a button mask, and turns keys or a stick
 * into one direction. Element rules scale a raw value and write it through the dead zones of the
 * sticks and axes. Half-axes and direction buttons are derived from the stored sticks, so those
 * setters must run after the sticks are written. Pad drivers come from a process-wide table of
 * creator functions, tried in registration order. The virtual stick reads keys and pads through
 * the input module's singleton and yields no direction from them while that is null.
 */
#include "Input/oInputPad.h"

#include "Input/oInputModule.h"
#include "Serialization/oSerializer.h"

#include <cmath>
#include <cstdio>

namespace
{
	float oPositivePart(float v) { return v > 0.0f ? v : 0.0f; }
	float oAbs(float v) { return v < 0.0f ? -v : v; }

	struct oSPadCreators
	{
		// The first m_uCount entries are non-null and packed, in registration order.
		oIInputPadDriver::oTCreatorPf m_apCreators[oIInputPadDriver::c_uMaxCreators] = {};
		unsigned m_uCount = 0;
	};

	// The table is built on first use, so a creator may be registered from another file's static
	// initialiser.
	oSPadCreators& oPadCreators()
	{
		static oSPadCreators s_oCreators;
		return s_oCreators;
	}

	// Hat positions clockwise from up: bits of D-pad up (12), down (13),
	// left (14) and right (15).
	uint32_t const c_auHatButtons[9] = {
		0,
		1u << 12,
		(1u << 12) | (1u << 15),
		1u << 15,
		(1u << 15) | (1u << 13),
		1u << 13,
		(1u << 13) | (1u << 14),
		1u << 14,
		(1u << 14) | (1u << 12),
	};
	uint32_t const c_uDPadMask = (1u << 12) | (1u << 13) | (1u << 14) | (1u << 15);

	// Writes four buttons in the order up, down, left, right. Since +y is down, up tests the
	// negated y. A full diagonal (0.71, -0.71) sets both up and right; a component of exactly 0.5
	// sets nothing.
	void oSetDirections(oCInputPadState& pad, oCInputPadStickState const& stick, unsigned first)
	{
		float const t = oCInputPadState::c_fDirectionThreshold;
		pad.SetButton(first + 0, -stick.m_fY > t);
		pad.SetButton(first + 1, stick.m_fY > t);
		pad.SetButton(first + 2, -stick.m_fX > t);
		pad.SetButton(first + 3, stick.m_fX > t);
	}

	// Splits each signed component into two axes of which at most one is non-zero: x = -0.7 gives
	// left 0.7 and right 0.
	void oSetHalfAxes(oCInputPadState& pad, oCInputPadStickState const& stick, unsigned first)
	{
		pad.m_aAxes[first + 0].SetValue(oPositivePart(-stick.m_fY));
		pad.m_aAxes[first + 1].SetValue(oPositivePart(stick.m_fY));
		pad.m_aAxes[first + 2].SetValue(oPositivePart(-stick.m_fX));
		pad.m_aAxes[first + 3].SetValue(oPositivePart(stick.m_fX));
	}
} // namespace

// --- sticks ----------------------------------------------------------------------------------

void oCInputPadStickState::SetPosition(oCVec2 const& p)
{
	float const sq = p.m_fX * p.m_fX + p.m_fY * p.m_fY;
	// The test is radial and on squares, which saves the root. Nothing is rescaled past the dead
	// zone: with 0.24, an input of (0.25, 0) stays 0.25.
	if (m_fDeadZone * m_fDeadZone > sq)
	{
		m_fX = 0.0f;
		m_fY = 0.0f;
	}
	else if (sq > 1.0f)
	{
		float const length = std::sqrt(sq);
		m_fX = p.m_fX / length;
		m_fY = p.m_fY / length;
	}
	else
	{
		m_fX = p.m_fX;
		m_fY = p.m_fY;
	}
}

oCVec2 oCInputPadStickState::GetPosition(float threshold) const
{
	if (threshold * threshold > m_fX * m_fX + m_fY * m_fY)
		return oCVec2(0.0f, 0.0f);
	return oCVec2(m_fX, m_fY);
}

void oCInputPadStickState::MergeWith(oCInputPadStickState const& other)
{
	float const x = oAbs(other.m_fX) > oAbs(m_fX) ? other.m_fX : m_fX;
	float const y = oAbs(other.m_fY) > oAbs(m_fY) ? other.m_fY : m_fY;
	// Components picked from two sticks can leave the unit circle, so the pair goes through
	// SetPosition again: (0.8, 0) with (0, 0.9) gives (0.8, 0.9), cut to about (0.66, 0.75). This
	// stick's dead zone applies, not the other's.
	SetPosition(oCVec2(x, y));
}

// --- pad state -------------------------------------------------------------------------------

void oCInputPadState::Reset()
{
	SetZeroValues();
	m_pDriver = nullptr;
}

// Clears the sampled input only: dead zones, vibration requests and the driver pointer keep their
// values.
void oCInputPadState::SetZeroValues()
{
	m_oLeftStick.SetPosition(oCVec2(0.0f, 0.0f));
	m_oRightStick.SetPosition(oCVec2(0.0f, 0.0f));
	m_oTriggerStick.SetPosition(oCVec2(0.0f, 0.0f));
	for (oCInputAxisState& axis : m_aAxes)
		axis.m_fValue = 0.0f;
	m_uButtons = 0;
}

bool oCInputPadState::HasZeroValues() const
{
	// Comparing floats exactly with 0 works here because the dead zones store a literal 0 for a
	// resting stick or trigger.
	return m_oLeftStick.m_fX == 0.0f && m_oLeftStick.m_fY == 0.0f && m_oRightStick.m_fX == 0.0f && m_oRightStick.m_fY == 0.0f &&
		   m_aAxes[oSInputPadAxis::LeftTrigger].m_fValue == 0.0f && m_aAxes[oSInputPadAxis::RightTrigger].m_fValue == 0.0f &&
		   m_uButtons == 0;
}

void oCInputPadState::SetButton(unsigned i, bool on)
{
	// Guards the shift below, which is undefined for an index of 32 or more, and keeps bits 24 and
	// up clear.
	if (i >= c_uButtonCount)
		return;
	m_uButtons = on ? (m_uButtons | (1u << i)) : (m_uButtons & ~(1u << i));
}

void oCInputPadState::SetStickButtonsFromStickStates()
{
	oSetDirections(*this, m_oLeftStick, 16);
	oSetDirections(*this, m_oRightStick, 20);
}

void oCInputPadState::SetStickAxisStatesFromStickStates()
{
	// Relies on the enumerators running up, down, left, right without a gap from the one passed.
	oSetHalfAxes(*this, m_oLeftStick, oSInputPadAxis::LeftStickUp);
	oSetHalfAxes(*this, m_oRightStick, oSInputPadAxis::RightStickUp);
}

void oCInputPadState::SetDirectionalButtonsFromLeftStickState()
{
	oSetDirections(*this, m_oLeftStick, 12);
}

void oCInputPadState::SetDirectionalButtonsFromClockwise(unsigned n)
{
	// Clears the four D-pad bits first so the previous direction does not linger; the other
	// buttons stay. Position 2, for example, sets bits 12 and 15, up and right.
	m_uButtons = (m_uButtons & ~c_uDPadMask) | (n < 9 ? c_auHatButtons[n] : 0u);
}

void oCInputPadState::SetTriggersAxis(float left, float right)
{
	m_aAxes[oSInputPadAxis::LeftTrigger].SetValue(left);
	m_aAxes[oSInputPadAxis::RightTrigger].SetValue(right);
	// The stick holds the difference, so both triggers fully pressed read 0 here while both axes
	// read 1.
	m_oTriggerStick.SetPosition(oCVec2(right - left, 0.0f));
}

// Takes both triggers as one signed value, left negative: -0.7 gives left axis 0.7, right axis 0
// and trigger stick (-0.7, 0).
void oCInputPadState::SetTriggersAxis(float v)
{
	m_aAxes[oSInputPadAxis::LeftTrigger].SetValue(oPositivePart(-v));
	m_aAxes[oSInputPadAxis::RightTrigger].SetValue(oPositivePart(v));
	m_oTriggerStick.SetPosition(oCVec2(v, 0.0f));
}

void oCInputPadState::SetTriggersAxisAndButtons(bool left, bool right)
{
	m_oTriggerStick.SetPosition(oCVec2(left && !right ? -1.0f : (right && !left ? 1.0f : 0.0f), 0.0f));
	m_aAxes[oSInputPadAxis::LeftTrigger].SetValue(left ? 1.0f : 0.0f);
	m_aAxes[oSInputPadAxis::RightTrigger].SetValue(right ? 1.0f : 0.0f);
	SetButton(6, left);
	SetButton(7, right);
}

void oCInputPadState::SetTriggersAxisAndButtons(float left, float right)
{
	SetTriggersAxis(left, right);
	SetButton(6, left > 0.5f);
	SetButton(7, right > 0.5f);
}

void oCInputPadState::SetTriggersAxisAndButtons(float v)
{
	SetTriggersAxis(v);
	SetButton(6, v < -0.5f);
	SetButton(7, v > 0.5f);
}

void oCInputPadState::MergeWith(oCInputPadState const& other)
{
	m_oLeftStick.MergeWith(other.m_oLeftStick);
	m_oRightStick.MergeWith(other.m_oRightStick);
	// Half-axes follow from the merged sticks, so this must come after both merges.
	SetStickAxisStatesFromStickStates();
	float const l0 = m_aAxes[oSInputPadAxis::LeftTrigger].m_fValue, l1 = other.m_aAxes[oSInputPadAxis::LeftTrigger].m_fValue;
	float const r0 = m_aAxes[oSInputPadAxis::RightTrigger].m_fValue, r1 = other.m_aAxes[oSInputPadAxis::RightTrigger].m_fValue;
	SetTriggersAxis(l1 > l0 ? l1 : l0, r1 > r0 ? r1 : r0);
	m_uButtons = (m_uButtons | other.m_uButtons) & ((1u << c_uButtonCount) - 1u);
}

// keyStates must point to at least c_uButtonCount entries. Released buttons are passed on too, so
// that each key state gets its update.
void oCInputPadState::UpdateKeys(oCInputKeyState* keyStates, oSTime const& time, bool allEaten) const
{
	for (unsigned i = 0; i < c_uButtonCount; ++i)
		keyStates[i].Update(time, allEaten, GetButton(i));
}

// --- element rules ---------------------------------------------------------------------------

float oSInputPadElement::StickComponent(int v, int min, int max)
{
	// The range is tested here as well because the 0 that TriggerValue returns for an empty range
	// would map to -1, full deflection. With -32768 to 32767, a raw 0 gives about 0.000015, which
	// the stick's dead zone removes.
	return max > min ? TriggerValue(v, min, max) * 2.0f - 1.0f : 0.0f;
}

float oSInputPadElement::TriggerValue(int v, int min, int max)
{
	if (max <= min)
		return 0.0f;
	// Values beyond the range reported are held to it.
	int const c = v < min ? min : (v > max ? max : v);
	// The subtractions are done in int, so max - min must fit in one. Example: 20000 in 0 to 32767
	// gives 0.61.
	return float(double(c - min) / double(max - min));
}

void oSInputPadElement::SetStick(oCInputPadStickState& stick, int x, int y, int min, int max)
{
	// Both components go in together because the dead zone depends on the length of the pair.
	stick.SetPosition(oCVec2(StickComponent(x, min, max), StickComponent(y, min, max)));
}

void oSInputPadElement::SetAnalogTrigger(oCInputPadState& pad, bool right, int v, int min, int max)
{
	float const t = TriggerValue(v, min, max);
	pad.SetButton(right ? 7 : 6, t > 0.5f);
	pad.m_oTriggerStick.SetPosition(oCVec2(right ? t : -t, 0.0f));
	// The axis is taken from the stick after its dead zone, so with the default 0.24 a travel of
	// 0.2 leaves the axis at 0. The other trigger's axis and button are not touched, but the
	// trigger stick is shared: the later call decides it.
	float const x = pad.m_oTriggerStick.m_fX;
	pad.m_aAxes[right ? oSInputPadAxis::RightTrigger : oSInputPadAxis::LeftTrigger].SetValue(oPositivePart(right ? x : -x));
}

void oSInputPadElement::SetDigitalTrigger(oCInputPadState& pad, bool right, bool pressed)
{
	pad.SetButton(right ? 7 : 6, pressed);
	pad.m_oTriggerStick.SetPosition(oCVec2(pressed ? (right ? 1.0f : -1.0f) : 0.0f, 0.0f));
	float const x = pad.m_oTriggerStick.m_fX;
	pad.m_aAxes[right ? oSInputPadAxis::RightTrigger : oSInputPadAxis::LeftTrigger].SetValue(oPositivePart(right ? x : -x));
}

// --- drivers and creators ----------------------------------------------------------------------

bool oIInputPadDriver::Equals(oIInputPadDriver const& other) const
{
	// Two pads of the same model under the same kind compare equal; nothing here tells one unit
	// from another.
	return m_uKind == other.m_uKind && m_u16VendorId == other.m_u16VendorId && m_u16ProductId == other.m_u16ProductId;
}

oCTString<char> oIInputPadDriver::GetVendorProductIdText() const
{
	char buffer[16];
	std::snprintf(buffer, sizeof(buffer), "%04x:%04x", unsigned(m_u16VendorId), unsigned(m_u16ProductId));
	return oCTString<char>(buffer);
}

oCTString<char> oIInputPadDriver::GetButtonLabel(unsigned index) const
{
	char buffer[32];
	std::snprintf(buffer, sizeof(buffer), "Button %u", index);
	return oCTString<char>(buffer);
}

bool oIInputPadDriver::RegisterPadCreator(oTCreatorPf creator)
{
	oSPadCreators& table = oPadCreators();
	if (creator == nullptr)
		return false;
	// The table holds five: a sixth is refused rather than written past it.
	if (table.m_uCount >= c_uMaxCreators)
	{
		std::fprintf(stderr, "Input: the pad creator table is full (%u); the creator is not registered\n", c_uMaxCreators);
		return false;
	}
	table.m_apCreators[table.m_uCount++] = creator;
	return true;
}

void oIInputPadDriver::UnregisterPadCreator(oTCreatorPf creator)
{
	oSPadCreators& table = oPadCreators();
	for (unsigned i = 0; i < table.m_uCount; ++i)
	{
		if (table.m_apCreators[i] != creator)
			continue;
		// Closes the gap by shifting, not by swapping in the last entry, because CreatePadDriver
		// depends on the order. Only the first match goes, so a function registered twice needs
		// two calls.
		for (unsigned j = i + 1; j < table.m_uCount; ++j)
			table.m_apCreators[j - 1] = table.m_apCreators[j];
		table.m_apCreators[--table.m_uCount] = nullptr;
		return;
	}
}

unsigned oIInputPadDriver::GetPadCreatorCount()
{
	return oPadCreators().m_uCount;
}

oIInputPadDriver* oIInputPadDriver::CreatePadDriver(oIInputPadDriver const* const* exclusions, unsigned count)
{
	oSPadCreators const& table = oPadCreators();
	for (unsigned i = 0; i < table.m_uCount; ++i)
	{
		// The first creator to answer wins and later ones are not asked. The new driver is handed
		// to the caller.
		if (oIInputPadDriver* driver = table.m_apCreators[i](exclusions, count))
		{
			driver->m_pCreator = table.m_apCreators[i];
			return driver;
		}
	}
	return nullptr;
}

// --- virtual stick -----------------------------------------------------------------------------

bool oCInputVirtualStickState::_AnyKey(EDirection direction, oSInputKeyEventKind::EType kind) const
{
	oCInputModule const* input = oCInputModule::GetSingleton();
	if (input == nullptr)
		return false;
	// Either of the two keys is enough. The range check precedes GetKeyState because keys may come
	// unchecked from a stored file.
	for (uint32_t key : m_aauKeys[direction])
		if (key != oSInputKey::None && key < oSInputKey::Count && input->GetKeyState(oSInputKey::EType(key)).GetEvent(kind))
			return true;
	return false;
}

oCVec2 oCInputVirtualStickState::_GetPadStickPos() const
{
	oCInputModule const* input = oCInputModule::GetSingleton();
	if (input == nullptr)
		return oCVec2(0.0f, 0.0f);
	// Any index other than c_uSecondPad reads the first pad, c_uNoPad included, so GetPosition
	// tests for that one before it calls.
	oCInputPadState const& pad = m_uPadIndex == c_uSecondPad ? input->GetSecondPadState() : input->GetFirstPadState();
	return (m_bUseLeftStick ? pad.m_oLeftStick : pad.m_oRightStick).GetPosition();
}

oCVec2 oCInputVirtualStickState::GetPosition() const
{
	if (m_bForced)
		return m_v2ForcedPosition;
	bool const up = _AnyKey(Up, c_eHeld), down = _AnyKey(Down, c_eHeld), left = _AnyKey(Left, c_eHeld), right = _AnyKey(Right, c_eHeld);
	// Held keys override the stick even when they cancel out: left with right gives x = 0. Up with
	// right gives (1, -1), cut to about (0.71, -0.71).
	if (up || down || left || right)
	{
		float const x = left && !right ? -1.0f : (right && !left ? 1.0f : 0.0f);
		float const y = up && !down ? -1.0f : (down && !up ? 1.0f : 0.0f);
		float const length = std::sqrt(x * x + y * y);
		return length > 1.0f ? oCVec2(x / length, y / length) : oCVec2(x, y);
	}
	if (m_uPadIndex == c_uNoPad)
		return oCVec2(0.0f, 0.0f);
	return _GetPadStickPos();
}

oCVec2 oCInputVirtualStickState::ComputeStrikeDirection()
{
	oCVec2 const c_av2Directions[DirectionCount] = {oCVec2(0.0f, -1.0f), oCVec2(0.0f, 1.0f), oCVec2(-1.0f, 0.0f), oCVec2(1.0f, 0.0f)};
	// The first struck key in enum order wins, so keys never give a diagonal, and the latch is
	// left as it was.
	for (unsigned d = 0; d < DirectionCount; ++d)
		if (_AnyKey(EDirection(d), oSInputKeyEventKind::JustStroke))
			return c_av2Directions[d];
	oCVec2 const stick = _GetPadStickPos();
	float const sq = stick.m_fX * stick.m_fX + stick.m_fY * stick.m_fY;
	// The limits are squares: 0.04 is 0.2 and 0.36 is 0.6. A stick going 0.7, 0.5, 0.7, 0.1, 0.7
	// strikes on the first and last samples only. The call that releases the latch still returns
	// zero, and since calls change the latch, a second call in the same frame can lose the strike.
	if (m_bStrikeLatch)
	{
		if (sq < 0.04f)
			m_bStrikeLatch = false;
		return oCVec2(0.0f, 0.0f);
	}
	if (sq > 0.36f)
	{
		m_bStrikeLatch = true;
		float const length = std::sqrt(sq);
		return oCVec2(stick.m_fX / length, stick.m_fY / length);
	}
	return oCVec2(0.0f, 0.0f);
}

bool oCInputVirtualStickState::Serialize(oISerializer& s)
{
	static char const* const c_aaszNames[2][DirectionCount] = {
		{"m_eUpKey", "m_eDownKey", "m_eLeftKey", "m_eRightKey"},
		{"m_eUpKey2", "m_eDownKey2", "m_eLeftKey2", "m_eRightKey2"},
	};
	if (!oSTSerialize<bool>::Serialize(s, m_bUseLeftStick, "m_bUseLeftStick"))
		return false;
	// The slot is the outer loop, which puts the four primary keys before the secondary ones. A
	// failure stops at once, and keys already loaded keep their new values.
	for (unsigned slot = 0; slot < 2; ++slot)
		for (unsigned d = 0; d < DirectionCount; ++d)
			if (!oSTSerialize<unsigned int>::Serialize(s, m_aauKeys[d][slot], c_aaszNames[slot][d]))
				return false;
	// Stored keys are not trusted: they are checked against the table when read.
	if (!s.IsSaving())
		m_uPadIndex = c_uLoadedPad;
	return true;
}
