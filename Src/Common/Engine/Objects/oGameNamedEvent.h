#pragma once
// The named-event value: a short text with an optional record of a kind
// after it. Entities raise them on their channels; level objects, cinematics
// and visual effects receive them (oIGameNamedEventReceiver).

#include "Kernel/Strings/oString.h"
#include "Math/Vectors/oVec.h"

// What an event carries after its name. A record of a kind derives from
// oCGameNamedEvent and names its kind, so a reader never guesses a layout.
struct oSGameNamedEventKind
{
	enum EType : unsigned
	{
		Plain = 0, // the name only
		Hit = 1,   // oCGameNamedHitEvent
	};
};

// The event value, passed by constant reference. A plain base: no virtual
// function, copied only as the plain name.
class oCGameNamedEvent
{
public:
	oCGameNamedEvent() = default;
	explicit oCGameNamedEvent(oCTStr<char> const& name) : m_sName(name) {}

	oCTString<char> const& GetName() const { return m_sName; }
	void SetName(oCTStr<char> const& name) { m_sName = name; }
	oSGameNamedEventKind::EType GetKind() const { return m_eKind; }
	// The record when the event is one of T's kind, else null.
	template <class T>
	T const* GetPayload() const
	{
		return m_eKind == T::c_eKind ? static_cast<T const*>(this) : nullptr;
	}

protected:
	oCGameNamedEvent(oCTStr<char> const& name, oSGameNamedEventKind::EType kind) : m_sName(name), m_eKind(kind) {}

private:
	oCTString<char> m_sName;
	oSGameNamedEventKind::EType m_eKind = oSGameNamedEventKind::Plain;
};

class oCBasicDamageFeedback;

// An attack touching an entity: where, the surface normal there, and what
// the hit did (the attacker's feedback record, alive during the raise only).
class oCGameNamedHitEvent : public oCGameNamedEvent
{
public:
	static constexpr oSGameNamedEventKind::EType c_eKind = oSGameNamedEventKind::Hit;
	oCGameNamedHitEvent(oCTStr<char> const& name, oCVec3 const& point, oCVec3 const& normal, oCBasicDamageFeedback const* feedback = nullptr)
		: oCGameNamedEvent(name, c_eKind), m_v3Point(point), m_v3Normal(normal), m_pFeedback(feedback)
	{
	}

	oCVec3 m_v3Point;                                   // world units
	oCVec3 m_v3Normal;                                  // unit length
	oCBasicDamageFeedback const* m_pFeedback = nullptr; // not owned; may be null
};
