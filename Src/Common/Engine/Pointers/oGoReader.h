#pragma once
// oCGoReader: reads one value of another level object without code: a
// game-object pointer and the id of a reflected member of the target's class
// (a field, or a method without arguments). Its pointer resolves through the
// object holding the reader:
//
//     oCGoReader m_oReader;                                    // member of a level object
//     m_oReader.Initialize(*this, *oSTMetaTypeOf<int>::Get()); // constructor
//     m_oReader.Resolve();                                     // registration
//     oCVariant value;
//     if (m_oReader.TryRead(value)) ...                        // an int, or nothing
//     m_oReader.Unresolve();                                   // unregistration
//
// The member id comes from level data, so nothing is trusted: it is looked
// up among the members registered on the target's class and its super
// classes; a method that takes arguments is never called, and a member whose
// value type is not the expected one (when one is given) is never read.
// Main thread only.

#include "Basis/oGameAtom.h"
#include "Engine/Pointers/oGoPtr.h"

class oCVariant;
class oIMetaMember;
class oIMetaType;

class oCGoReader : public oCGoPtrOwnerRelay
{
	oREFLECTED_CLASS(oCGoReader, oCNullClass, 8339)
public:
	oCGoReader();
	oCGoReader(oCGoReader const&) = delete;
	oCGoReader& operator=(oCGoReader const&) = delete;
	~oCGoReader() override;

	// --- owner face ---------------------------------------------------------------------
	void GoPtrResolved(oSGoPtrResolvingChangeReason::EType, oIGoPtr const&) override {}
	// A new target name may be an object of another class: the member is
	// forgotten unless every game object has it (declared by oCGameObject or
	// above it).
	void GoPtrUnresolving(oSGoPtrResolvingChangeReason::EType reason, oIGoPtr const& pointer) override;

	// --- life ---------------------------------------------------------------------------
	// Records the owner and the type the holder expects (null: any); the
	// pointer becomes the reader's, its target name kept.
	void Initialize(oIGoPtrOwner& owner, oIMetaType const* expectedType);
	// Releases the pointer (no owner, type, object or name), forgets the
	// member and the owner.
	void Terminate();
	// Binds the pointer; finds the member once bound.
	void Resolve();
	void Unresolve();
	void SceneChanged();

	// --- the member ---------------------------------------------------------------------
	unsigned GetMemberId() const { return m_uMemberId; }
	// Forgets the member found for the former id; found again at the next
	// resolution.
	void SetMemberId(unsigned id);
	bool HasValidMemberId() const { return m_uMemberId != 0; }
	oIMetaMember const* GetMember() const { return m_pMember; }
	oIMetaType const* GetExpectedType() const { return m_pExpectedType; }
	oCTGoPtr<oCGameObject>& GrabTarget() { return m_pTarget; }
	oCTGoPtr<oCGameObject> const& GetTarget() const { return m_pTarget; }

	// On the pointer's best known class and its super classes: the method of
	// that id, else the field of that id; null for neither.
	static oIMetaMember const* FindMember(oCTGoPtr<oCGameObject> const& pointer, unsigned id);

	// The pointer is bound and a readable member found: a field, or a method
	// without arguments, whose value type is the expected one when one is
	// given.
	bool CanRead() const;
	// Read when CanRead; false otherwise, out untouched.
	bool TryRead(oCVariant& out) const;
	// A method is called once per read and its result stored; a field's
	// value is copied. False, out untouched, when CanRead is false.
	bool Read(oCVariant& out) const;

	// "<not found>" when the pointer does not resolve now, the object name
	// ("level:" pointers) or the whole target name, ".", and the member's
	// clean name when one is found.
	void BuildLabel(oCTString<char>& out) const;
	// The pointer's own check, "{0} {1} target error", then, for a valid
	// pointer, "{0} {1} method not set" or "{0} {1} method not found" (a field
	// id counts as not found), {0} the label, {1} BuildLabel.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom, oCTStr<char> const& label) const;

	// A version word (0), the expected type's full id (empty for none), the
	// member id, the pointer. A read keeps the expected type when the id names
	// no registered type; a failed read changes nothing.
	bool Serialize(oISerializer& s, char const* fieldName = nullptr);

private:
	void _FindMember();

	unsigned m_uMemberId = 0;
	oIMetaMember const* m_pMember = nullptr;     // found on the target's class
	oIMetaType const* m_pExpectedType = nullptr; // not owned
	oCTGoPtr<oCGameObject> m_pTarget;
};
