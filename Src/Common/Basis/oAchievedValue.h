#pragma once
// Achieved values: the player's progress toward one achievement, a flag, a
// float amount or a counter. Each asks its achievement (and through it the
// global achievements manager) for completion once the progress reaches the
// goal:
//
//     oCAchievedUInt kills(oCAchievement(oCTStrLiteral<char>("HUNTER")), 10);
//     kills.Increment(1);     // at 10 the achievement is completed
//
// Only the progress is stored (the flag, or the current amount); the
// achievement is the owner's to name and register. Main thread only.

#include "Basis/oAchievement.h"
#include "Serialization/oSerializer.h"

class oIAchievedValue : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIAchievedValue, oISerializable, 148903184)
	oREFLECTED_ABSTRACT
public:
	oIAchievedValue() = default;
	// Copies the achievement's manager, state, flag and name.
	explicit oIAchievedValue(oCAchievement const& achievement) : m_oAchievement(achievement) {}
	oIAchievedValue(oIAchievedValue const&) = delete;
	oIAchievedValue& operator=(oIAchievedValue const&) = delete;

	virtual bool IsAchieved() const = 0;
	virtual void Clear() { m_oAchievement.Clear(); }
	virtual void Dbg_ForceAchieved() = 0;

	// The achievement's TryComplete when achieved; false otherwise.
	bool TryCompleteIfAchieved() { return IsAchieved() && m_oAchievement.TryComplete(); }

	oCAchievement& GrabAchievement() { return m_oAchievement; }
	oCAchievement const& GetAchievement() const { return m_oAchievement; }

	// Links an owner may chain values by; unused here.
	oIAchievedValue* m_pNextValue = nullptr;
	oIAchievedValue* m_pPreviousValue = nullptr;
	void* m_pValueList = nullptr;

protected:
	oCAchievement m_oAchievement;
};

class oCAchievedBool : public oIAchievedValue
{
	oREFLECTED_VIRTUAL_CLASS(oCAchievedBool, oIAchievedValue, 148903187)
public:
	oCAchievedBool() = default;
	explicit oCAchievedBool(oCAchievement const& achievement) : oIAchievedValue(achievement) {}

	bool Serialize(oISerializer& s) override;
	bool IsAchieved() const override { return m_bAchieved; }
	// True asks for completion unless the manager already says completed.
	void SetCurrent(bool achieved);
	void Clear() override;
	void Dbg_ForceAchieved() override { SetCurrent(true); }

private:
	bool m_bAchieved = false;
};

// Reports again only after moving by more than the tolerance since the last
// report.
class oCAchievedFloat : public oIAchievedValue
{
	oREFLECTED_VIRTUAL_CLASS(oCAchievedFloat, oIAchievedValue, 148903185)
public:
	oCAchievedFloat() = default;
	oCAchievedFloat(oCAchievement const& achievement, float goal) : oIAchievedValue(achievement), m_fGoal(goal) {}

	// The current amount; a read forgets the last report.
	bool Serialize(oISerializer& s) override;
	bool IsAchieved() const override { return m_fCurrent >= m_fGoal; }
	void SetCurrent(float value);
	// Nothing once the manager says completed.
	void Increment(float delta);
	// Keeps the last reported value.
	void Clear() override;
	void Dbg_ForceAchieved() override { SetCurrent(m_fGoal); }

	float GetCurrent() const { return m_fCurrent; }
	float GetGoal() const { return m_fGoal; }
	float GetLastReported() const { return m_fLastReported; }
	void SetTolerance(float tolerance) { m_fTolerance = tolerance; }

private:
	float m_fTolerance = 0.0f;
	float m_fLastReported = 0.0f;
	float m_fGoal = 3.4028235e38f; // never reached
	float m_fCurrent = 0.0f;
};

class oCAchievedUInt : public oIAchievedValue
{
	oREFLECTED_VIRTUAL_CLASS(oCAchievedUInt, oIAchievedValue, 148903186)
public:
	oCAchievedUInt() = default;
	oCAchievedUInt(oCAchievement const& achievement, unsigned goal) : oIAchievedValue(achievement), m_uGoal(goal) {}

	bool Serialize(oISerializer& s) override;
	bool IsAchieved() const override { return m_uCurrent >= m_uGoal; }
	// At or above the goal, the achievement's TryComplete.
	void SetCurrent(unsigned value);
	// Nothing once the manager says completed; the sum wraps.
	void Increment(unsigned count);
	void Clear() override;
	void Dbg_ForceAchieved() override;

	unsigned GetCurrent() const { return m_uCurrent; }
	unsigned GetGoal() const { return m_uGoal; }

private:
	unsigned m_uGoal = 0xFFFFFFFFu; // never reached
	unsigned m_uCurrent = 0;
};
