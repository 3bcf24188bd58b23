#pragma once
// The pad side of the input layer: the pad state the input module samples
// once per frame (sticks with a radial dead zone, ten half-axes, triggers, a
// 24-bit button mask in the key table's pad-input order), the pad driver
// interface with its creators, the element rules that turn raw controller
// values into that state, and the virtual stick that merges direction keys
// with a pad stick.
//
//     oCInputPadState pad;
//     oSInputPadElement::SetStick(pad.m_oLeftStick, 16384, 0, -32768, 32767); // (0.5, 0) after the dead zone
//     oSInputPadElement::SetAnalogTrigger(pad, false, 20000, 0, 32767);        // button 6 on, left axis 0.61
//     pad.SetStickAxisStatesFromStickStates();
//     pad.SetStickButtonsFromStickStates();
//
// Drivers are made by creators (at most c_uMaxCreators); the input module
// owns the one it installs. Units: stick components -1 to 1 (+x right,
// +y down), axes and triggers 0 to 1. Main thread only.

#include <cstdint>

#include "Input/oInputKey.h"
#include "Kernel/Strings/oString.h"
#include "Math/Vectors/oVec.h"

struct oSInputPadAxis
{
	enum EType : uint32_t
	{
		LeftStickUp = 0,
		LeftStickDown = 1,
		LeftStickLeft = 2,
		LeftStickRight = 3,
		RightStickUp = 4,
		RightStickDown = 5,
		RightStickLeft = 6,
		RightStickRight = 7,
		LeftTrigger = 8,
		RightTrigger = 9,
		Count = 10, // also "no axis"
	};
};

class oCInputPadStickState
{
public:
	static constexpr float c_fDefaultDeadZone = 0.24f;

	// (0, 0) inside the dead zone, cut to the unit circle outside it.
	void SetPosition(oCVec2 const& p);
	oCVec2 GetPosition() const { return oCVec2(m_fX, m_fY); }
	// (0, 0) when the stick lies within threshold of the centre.
	oCVec2 GetPosition(float threshold) const;
	// Per component the value of larger magnitude (this one on a tie), then
	// SetPosition.
	void MergeWith(oCInputPadStickState const& other);

	float m_fX = 0.0f;
	float m_fY = 0.0f;
	float m_fDeadZone = c_fDefaultDeadZone;
};

class oCInputAxisState
{
public:
	static constexpr float c_fDefaultDeadZone = 0.01f;

	// 0 inside the dead zone.
	void SetValue(float v) { m_fValue = (m_fDeadZone > (v < 0.0f ? -v : v)) ? 0.0f : v; }
	float GetValue() const { return m_fValue; }

	float m_fValue = 0.0f;
	float m_fDeadZone = c_fDefaultDeadZone;
};

class oCInputVibrationState
{
public:
	void Clear() { m_fValue = 0.0f; }
	void Copy(oCInputVibrationState const& other) { m_fValue = other.m_fValue; }
	void SetValue(float v) { m_fValue = v; }
	float GetValue() const { return m_fValue; }

	float m_fValue = 0.0f; // 0: off
};

class oCInputKeyState;
class oISerializer;
struct oSTime;
class oIInputPadDriver;

class oCInputPadState
{
public:
	static constexpr unsigned c_uButtonCount = 24;
	static constexpr float c_fDirectionThreshold = 0.5f;

	void Reset();
	void SetZeroValues();
	// Both sticks at rest, both triggers 0 and no button.
	bool HasZeroValues() const;

	bool GetButton(unsigned i) const { return i < c_uButtonCount && (m_uButtons & (1u << i)) != 0; }
	void SetButton(unsigned i, bool on);
	oCInputAxisState const& GetAxis(unsigned axis) const { return m_aAxes[axis < oSInputPadAxis::Count ? axis : 0]; }

	// Buttons 16-23: the stick directions past 0.5.
	void SetStickButtonsFromStickStates();
	// The eight half-axes from the two sticks.
	void SetStickAxisStatesFromStickStates();
	// Buttons 12-15 (D-pad) from the left stick past 0.5.
	void SetDirectionalButtonsFromLeftStickState();
	// Buttons 12-15 from a hat numbered clockwise from up (0 centred, 1-8);
	// other values centre it.
	void SetDirectionalButtonsFromClockwise(unsigned n);
	void SetTriggersAxis(float left, float right);
	void SetTriggersAxis(float v);
	void SetTriggersAxisAndButtons(bool left, bool right);
	void SetTriggersAxisAndButtons(float left, float right);
	void SetTriggersAxisAndButtons(float v);
	// Both motors' requests; the driver sends them to the pad (0: still).
	void SetVibration(float v)
	{
		m_aVibrations[0].SetValue(v);
		m_aVibrations[1].SetValue(v);
	}
	// Sticks merged, half-axes recomputed, larger triggers, buttons ORed.
	void MergeWith(oCInputPadState const& other);
	// Key state i of the 24-key block follows button i.
	void UpdateKeys(oCInputKeyState* keyStates, oSTime const& time, bool allEaten) const;

	oCInputPadStickState m_oLeftStick;
	oCInputPadStickState m_oRightStick;
	oCInputPadStickState m_oTriggerStick; // x: right trigger minus left trigger
	oCInputAxisState m_aAxes[oSInputPadAxis::Count];
	oCInputVibrationState m_aVibrations[2];
	uint32_t m_uButtons = 0;
	oIInputPadDriver const* m_pDriver = nullptr; // the driver that last wrote the state
};

// The element rules of raw controller values: a value v in [min, max].
struct oSInputPadElement
{
	// (v - min) / (max - min) mapped to -1 .. 1; 0 for an empty range.
	static float StickComponent(int v, int min, int max);
	// (v - min) / (max - min) mapped to 0 .. 1; 0 for an empty range.
	static float TriggerValue(int v, int min, int max);
	// One stick from both components at once, then its dead zone.
	static void SetStick(oCInputPadStickState& stick, int x, int y, int min, int max);
	// Button 6 or 7 = t > 0.5; the trigger stick to (-t, 0) or (t, 0)
	// through its dead zone; the trigger's axis the positive part of it.
	static void SetAnalogTrigger(oCInputPadState& pad, bool right, int v, int min, int max);
	// The trigger button, and the trigger stick at full travel or at rest.
	static void SetDigitalTrigger(oCInputPadState& pad, bool right, bool pressed);
};

class oIInputPadDriver
{
public:
	// Answers a new driver for a pad not in the exclusions, or null.
	typedef oIInputPadDriver* (*oTCreatorPf)(oIInputPadDriver const* const* exclusions, unsigned count);
	static constexpr unsigned c_uMaxCreators = 5;

	oIInputPadDriver() = default;
	oIInputPadDriver(oIInputPadDriver const&) = delete;
	oIInputPadDriver& operator=(oIInputPadDriver const&) = delete;
	virtual ~oIInputPadDriver() = default;

	virtual void Terminate() {}
	// Same kind, vendor and product.
	virtual bool Equals(oIInputPadDriver const& other) const;
	// "Button 0" ... "Button 23".
	virtual oCTString<char> GetButtonLabel(unsigned index) const;
	// Writes the pad's current state; false when the pad is gone.
	virtual bool UpdateState(oCInputPadState& state) = 0;
	virtual oCVec3 GetPadAngle() const { return m_v3Angle; }
	virtual oCVec3 GetPadAngularSpeed() const { return m_v3AngularSpeed; }
	virtual oCVec3 GetPadAcceleration() const { return m_v3Acceleration; }

	void SetKind(unsigned kind) { m_uKind = kind; }
	unsigned GetKind() const { return m_uKind; }
	oTCreatorPf GetCreator() const { return m_pCreator; }
	uint16_t GetVendorId() const { return m_u16VendorId; }
	uint16_t GetProductId() const { return m_u16ProductId; }
	oCTString<char> const& GetName() const { return m_sName; }
	oCTString<char> const& GetModelId() const { return m_sModelId; }
	oCTString<char> const& GetModelLabel() const { return m_sModelLabel; }
	// "vvvv:pppp", the vendor and product ids in lower-case hexadecimal.
	oCTString<char> GetVendorProductIdText() const;

	// Appends to the creator table; false (and an error on stderr) when the
	// table is full or the function null.
	static bool RegisterPadCreator(oTCreatorPf creator);
	static void UnregisterPadCreator(oTCreatorPf creator);
	static unsigned GetPadCreatorCount();
	// The first driver the creators make, in registration order, with its
	// creator recorded; null when none.
	static oIInputPadDriver* CreatePadDriver(oIInputPadDriver const* const* exclusions, unsigned count);

protected:
	oCVec3 m_v3Angle;
	oCVec3 m_v3AngularSpeed;
	oCVec3 m_v3Acceleration;
	oTCreatorPf m_pCreator = nullptr;
	unsigned m_uKind = 0;
	uint16_t m_u16VendorId = 0;
	uint16_t m_u16ProductId = 0;
	oCTString<char> m_sName;
	oCTString<char> m_sModelId;
	oCTString<char> m_sModelLabel;
	unsigned m_uReserved = 0;
};

// Nothing on this platform fills it.
struct oCInputAccelerometerState
{
	oCVec3 m_v3Acceleration;
};

// Direction keys merged with a stick of the first pad (or of the second,
// pad selector c_uSecondPad), for movement and menus. Keys are read from
// the input module's key states.
class oCInputVirtualStickState
{
public:
	static constexpr unsigned c_uNoPad = 0xFFFFFFFFu;
	static constexpr unsigned c_uLoadedPad = 0xFFFFFFFEu; // the first pad
	static constexpr unsigned c_uSecondPad = 0xFFFFFFFDu; // the input module's second pad
	enum EDirection
	{
		Up,
		Down,
		Left,
		Right,
		DirectionCount
	};

	oCInputVirtualStickState(bool useLeftStick = true, unsigned padIndex = c_uNoPad) { SetLeftStick(useLeftStick, padIndex); }
	void SetLeftStick(bool useLeftStick, unsigned padIndex)
	{
		m_bUseLeftStick = useLeftStick;
		m_uPadIndex = padIndex;
	}
	void SetKeys(EDirection direction, uint32_t primary, uint32_t secondary)
	{
		m_aauKeys[direction][0] = primary;
		m_aauKeys[direction][1] = secondary;
	}
	// Forced, else the held direction keys (cut to length 1), else the stick.
	oCVec2 GetPosition() const;
	// A one-shot direction: a direction key that struck this frame, else a
	// stick flick past 0.6 that must return below 0.2 to strike again.
	oCVec2 ComputeStrikeDirection();
	// Use left stick, the four primary keys (up, down, left, right), then the
	// four secondary ones; loading sets the pad index to c_uLoadedPad.
	bool Serialize(oISerializer& s);
	unsigned GetPadIndex() const { return m_uPadIndex; }
	uint32_t GetKey(EDirection direction, unsigned slot) const { return m_aauKeys[direction][slot & 1]; }

	bool m_bForced = false;
	oCVec2 m_v2ForcedPosition;

private:
	// Held: the pressed bit alone; struck: just stroke and not eaten.
	static constexpr oSInputKeyEventKind::EType c_eHeld = oSInputKeyEventKind::Pressed;
	bool _AnyKey(EDirection direction, oSInputKeyEventKind::EType kind) const;
	oCVec2 _GetPadStickPos() const;

	// Primary and secondary key per direction; stored values are checked
	// against the table when read, so a bad one reads as no key.
	uint32_t m_aauKeys[DirectionCount][2] = {{59, 0}, {60, 0}, {61, 0}, {62, 0}};
	bool m_bStrikeLatch = false;
	bool m_bUseLeftStick = true;
	unsigned m_uPadIndex = c_uNoPad;
};

// The game-controller pads over SDL: the start and stop of the controller
// subsystem with its mappings, and the creator registered for the module.
void _oInitTermSdlGameControllers(bool start);
void _oRegisterSdlPadCreator(bool start);
// A driver for the controller at that SDL device index; null when it has no
// mapping or cannot be opened.
oIInputPadDriver* oCreateSdlPadDriver(int deviceIndex);
// The SDL joystick instance id behind a driver made here, -1 for others.
int oGetSdlPadInstanceId(oIInputPadDriver const* driver);
