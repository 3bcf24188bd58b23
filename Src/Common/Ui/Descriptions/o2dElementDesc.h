#pragma once
// oC2dElementDesc: one element of a screen description, the data a window
// tree is built from. A description says where its element sits (position,
// size and pivot as fractions of the parent window or, absolute, in units
// of the reference height), whether it starts visible, its fade, its
// show/hide animation, its behaviour class and its children. Subclasses
// (label, picture, ...) add their fields and create their own window kind.
//
//     oC2dElementDesc* root = ...;                   // loaded with its screen
//     root->OnGameRegister();                        // loads textures, fonts
//     root->Build(*desktop);                         // windows, kept linked
//     root->UpdateWindowsRectRec(desktop->GetRect());
//     root->SetCall(onPress, oCTStrLiteral<char>("OK"), true);
//     ...
//     root->Destroy(true);
//
//     // Stamping independent copies (list lines): the tree is the caller's.
//     oCUIWindow* line = lineDesc->BuildInstance(*panel, desktop->GetRect(), false);
//
// Layout (ComputeLocalRect): the measuring rectangle is the reference when
// the size is absolute, else the parent; width = round(size.x × (width
// from height ? M.height : M.width)), height = round(size.y × M.height); a
// size of 0 on one axis follows the other through the aspect ratio; the
// pivot (a fraction of the element's size, or absolute) is placed at the
// position (a fraction of the parent, or absolute). round() truncates and
// adds one when the dropped fraction is above 0.5 (negatives truncate).
// Both fractions 0 keep the window at size 0.
//
// Stored form: see Serialize; every value unnamed, older minors read as
// they were written. Identifiers compare exactly; of equal ones the first
// in child order wins. Main thread only.

#include <cstdint>

#include "Kernel/Containers/oVector.h"
#include "Kernel/Runtime/oCall.h"
#include "Kernel/Strings/oString.h"
#include "Math/Geometry/oRect.h"
#include "Math/Vectors/oVec.h"
#include "Serialization/oSerializer.h"

class oCUIWindow;
class oCUIEvent;
class oC2dElementDesc;
class oC2dInstanceLayout;
class oC2dElementAnimMgr;
class oC2dElementStyleMgr;
class oIGoPtrOwner;
class oCImRenderer;
class oCDebugDrawInfo;
class oCColor;
class oCLocalSentence;
struct oSTime;

// Float pixels to int: truncation, plus one when the dropped fraction is
// above 0.5 (negative values simply truncate).
int32_t o2dRound(float value);

// The minor version of the class's stored form: current when saving, the
// loaded one when reading.
unsigned o2dStoredMinor(oISerializer& s, unsigned classId, unsigned current);

// What element callbacks receive: the description that fired and where the
// click was, as fractions of the clicked window's size.
class oC2dElementEvent
{
public:
	oC2dElementEvent(oC2dElementDesc& desc, oCVec2 const& click) : m_pDesc(&desc), m_v2Click(click) {}
	oCTString<char> const& GetId() const;
	oC2dElementDesc& GetDesc() const { return *m_pDesc; }
	oCVec2 const& GetClickPosition() const { return m_v2Click; }

private:
	oC2dElementDesc* m_pDesc;
	oCVec2 m_v2Click;
};

typedef oCTCall1<oC2dElementEvent&> oT2dElementCall;

// A coordinate: fractions of a rectangle, or absolute in reference heights.
class oC2dElemCoord
{
	oREFLECTED_CLASS(oC2dElemCoord, oCNullClass, 12343333)
public:
	void SetPosX(float x) { m_fX = x; }
	void SetPosY(float y) { m_fY = y; }
	oCInt2 ComputeLocalCoord(oCIntRect const& reference, oCIntRect const& rect) const;
	// The four values, unnamed: spare, absolute, x, y.
	bool Serialize(oISerializer& s, char const* name = nullptr);

	bool m_bSpare = false;
	bool m_bAbsolute = false;
	float m_fX = 0.f;
	float m_fY = 0.f;
};

template <>
struct oSTSerialize<oC2dElemCoord>
{
	static bool Serialize(oISerializer& s, oC2dElemCoord& v, char const* name) { return v.Serialize(s, name); }
};

// Reference sizes and a ratio for the layout editor; the game reads none.
class oC2dElementEditionParam : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oC2dElementEditionParam, oISerializable, 126037069)
public:
	bool Serialize(oISerializer& s) override;
	static oC2dElementEditionParam const Default;

	oCUInt2 m_v2uEditSizeA{1920u, 1080u};
	oCUInt2 m_v2uEditSizeB{1920u, 1080u};
	oCUInt2 m_v2uEditSizeC{1920u, 1080u};
	bool m_bEditFlag = false;
	float m_fEditRatio = 0.95f;
	bool m_bEditEnabled = true; // not stored
};

// A behaviour attached to a built element (check box, slider, ...): it
// finds its parts among the element's children and binds their calls.
class oI2dElementClass : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oI2dElementClass, oISerializable, 127903693)
	oREFLECTED_ABSTRACT
public:
	// After every child of the element has its window; false: dropped.
	virtual bool Attach(oC2dElementDesc& element) = 0;
	// After every layout of the element.
	virtual void OnWindowReplaced() {}
	// The element's windows are about to go (the description destroys them,
	// or a parent window does): nothing may keep using them.
	virtual void OnWindowsDestroyed() {}
};

class oC2dElementDesc : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oC2dElementDesc, oISerializable, 126437069)
public:
	static inline bool ms_bDefaultAbsPos = false;
	static inline bool ms_bDefaultAbsSize = false;

	oC2dElementDesc();
	// Destroys the windows it still holds, its children and element class.
	~oC2dElementDesc() override;
	oC2dElementDesc(oC2dElementDesc const&) = delete;
	oC2dElementDesc& operator=(oC2dElementDesc const&) = delete;

	bool Serialize(oISerializer& s) override;
	// Every child's parent becomes this description.
	void OnPostLoad(oISerializerPostLoad& postLoad) override;
	bool GetHasPostLoad() const override { return true; }
	// The identifier, or the class label when it is empty.
	void BuildShortName(oCTString<char>& out) const override;
	// Children first, then the registered flag; unregistering the other way.
	virtual void OnGameRegister();
	virtual void OnGameUnregister();
	// Width over height for a size of 0 on one axis; 1 here.
	virtual float GetDefaultAspectRatio() const { return 1.f; }
	// Relayout against the first desktop when a window is built.
	virtual void Ui_OnModified();
	// The window of this element, added to parent: a layout window with the
	// null layouter, the rotation, not clipping, not a mouse target, no
	// focus on click.
	virtual oCUIWindow* Create2dElement(oCUIWindow& parent);
	virtual int AutoComputeWidth(oCIntRect const& parent, int height) const;
	virtual int AutoComputeHeight(oCIntRect const& parent, int width) const;
	// The window moved and sized to ComputeLocalRect (automatic sizes off),
	// with the rotation.
	virtual void UpdateWindowsRect(oCIntRect const& reference);

	// --- previews in the layout editor's view (no windows are built) ---------
	// World units per screen pixel; screen y goes down the view.
	static constexpr float c_f2dElementZoom = 0.02f;
	// An approximation of the element with the immediate renderer, laid out
	// as the real build would (the rectangle of ComputeLocalRect moved by the
	// parent's top-left, turned by the rotation about its centre); textures
	// are requested and drawn once loaded. Nothing in the base.
	virtual void DebugDrawSelf(oCIntRect const& reference, oCIntRect const& parent, unsigned flags, oCImRenderer const& renderer, oCDebugDrawInfo const& info) {}
	// The walk of a tree is left to the editor: nothing in the base.
	virtual void DebugDraw(oCIntRect const& reference, oCIntRect const& parent, unsigned flags, oCImRenderer const& renderer, oCDebugDrawInfo const& info) {}
	// The element's outline in the colour and line width.
	void DebugDrawSelfLine(oCIntRect const& reference, oCIntRect const& parent, unsigned flags, oCColor const& colour, float lineWidth,
		oCImRenderer const& renderer, oCDebugDrawInfo const& info) const;
	void DebugDrawSelfPivot(oCIntRect const& reference, oCIntRect const& parent, unsigned flags, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const {}

	// --- building ------------------------------------------------------------------
	// A tree the caller owns: Destroy(true) when a window is still held,
	// Build, layout, DetachWindowsRec. Element classes are not created for
	// it, since they would act on windows their descriptions no longer hold.
	// The flag has no effect. With a layout, the instance's windows are
	// recorded there with the descriptions that built them, to be laid out
	// again later (oC2dInstanceLayout).
	oCUIWindow* BuildInstance(oCUIWindow& parent, oCIntRect const& reference, bool flag, oC2dInstanceLayout* layout = nullptr);
	// The tree, kept linked to the descriptions (and element classes
	// attached); null when a window is still held.
	oCUIWindow* Build(oCUIWindow& parent);
	// Children first; immediate frees now, otherwise through the manager's
	// delayed delete. The element class stays.
	void Destroy(bool delayed);
	// Parents before children; then the element class hears of it.
	void UpdateWindowsRectRec(oCIntRect const& reference);
	// Against the first desktop's rectangle (nothing without one).
	void Update(oSTime const& time);
	void DetachWindowsRec();
	// The local rectangle (relative to the parent window) against the
	// reference and the parent's rectangle.
	void ComputeLocalRect(oCIntRect const& reference, oCIntRect const& parent, oCIntRect& out) const;

	// --- look-ups --------------------------------------------------------------------
	oC2dElementDesc* FindChild(oCTStr<char> const& id) const;
	// A direct child first, then each child's subtree in order.
	oC2dElementDesc* FindChildRec(oCTStr<char> const& id) const;
	oC2dElementDesc* GetRootParent();
	oC2dElementDesc* GetParent() const { return m_pParent; }
	oCTVector<oC2dElementDesc*> const& GetChildren() const { return m_aChildren; }
	oCUIWindow* GetWindow() const { return m_pWindow; }
	oI2dElementClass* GetElementClass() const { return m_pElementClass; }

	// --- callbacks -------------------------------------------------------------------
	// Binds call to the descriptions of that identifier (every branch; not
	// below a match) or, with an empty one, here (and with recursive, below).
	// A callback once set stays: the first binder wins.
	void SetCall(oT2dElementCall const& call, oCTStr<char> const& id, bool recursive);
	oT2dElementCall const& GetCall() const { return m_oCall; }
	// Calls the callback, when set, for this description.
	void FireEvent(oCVec2 const& click);
	void SetGameOwner(oIGoPtrOwner* owner);
	oIGoPtrOwner* GetGameOwner() const { return m_pGameOwner; }
	bool IsRegistered() const { return m_bRegistered; }

	// --- setters that lay a built window out again --------------------------------------
	void SetRotation(float radians);
	void SetPosX(float x);
	void SetPosY(float y);
	void SetSizeX(float x);
	void SetSizeY(float y);
	void SetPivotX(float x);
	void SetPivotY(float y);

	// --- editing (the layout editor) ------------------------------------------------
	bool CanReparentChild(oC2dElementDesc const& child) const;
	void ReparentChild(oC2dElementDesc& child);
	bool CanDragMove(oC2dElementDesc const& other, bool& before) const;
	void DragMove(oC2dElementDesc& other);
	// other leaves the list and goes to the index that at has.
	void DragMoveChild(oC2dElementDesc& other, oC2dElementDesc& at);
	// Null when the class is not a creatable kind of description.
	oC2dElementDesc* NewChild(oIMetaClass const& meta);
	void DeleteChild(oC2dElementDesc& child);
	// The copy goes just before child; null when the clone fails or child
	// is not a child here.
	oC2dElementDesc* DuplicateChild(oC2dElementDesc& child);
	// Appends an owned child (building by code).
	void AddChild(oC2dElementDesc& child);

	// --- registries ----------------------------------------------------------------
	static oC2dElementStyleMgr const& GetStyleManager();
	static oC2dElementStyleMgr& GrabStyleManager();
	static oC2dElementAnimMgr const& GetAnimManager();
	static oC2dElementAnimMgr& GrabAnimManager();

	oCTVector<oC2dElementDesc*> m_aChildren;
	float m_fRotation = 0.f;
	bool m_bPosSpare = false;
	bool m_bAbsPos = ms_bDefaultAbsPos;
	oCVec2 m_v2Pos{0.5f, 0.5f};
	bool m_bLegacyHeightWidth = false;
	bool m_bAbsSize = ms_bDefaultAbsSize;
	bool m_bWidthFromHeight = false;
	oCVec2 m_v2Size{1.f, 1.f};
	bool m_bPivotSpare = false;
	bool m_bAbsPivot = false;
	oCVec2 m_v2Pivot{0.5f, 0.5f};
	oCTString<char> m_sIdentifier;
	bool m_bVisible = true;
	bool m_bClip = false;
	float m_fFadeTime = 0.f;
	oCTString<char> m_sDeferredRenderWindow;
	oCTString<char> m_sAnimName;
	uint32_t m_uElementClassId = 0;

protected:
	// The whole tree against the first desktop, when a window is built.
	void _Relayout();
	void _SetAndRelayout(float& field, float value);
	oCUIWindow* _Build(oCUIWindow& parent, bool withClasses);
	void _DestroyElementClass();
	void _OnWindowDestroyed(oCUIEvent& event);
	// Flags every element window takes (clip, mouse target, focus on click).
	void _SetElementFlags(oCUIWindow& window, bool mouseTarget) const;
	// The short name of an element that shows a text: the identifier, else
	// the temporary text while no sentence is named, else the sentence's
	// short name. False when that is empty, for the caller's own fallback.
	bool _BuildTextShortName(oCTString<char>& out, oCLocalSentence const& text, oCTString<char> const& tempText) const;

	friend class oC2dInstanceLayout;
	// This description and those below with their windows, parents first.
	void _RecordWindowsRec(oC2dInstanceLayout& layout);

	oC2dElementDesc* m_pParent = nullptr;
	oCUIWindow* m_pWindow = nullptr;
	oT2dElementCall m_oCall;
	oI2dElementClass* m_pElementClass = nullptr;
	bool m_bRegistered = false;
	oIGoPtrOwner* m_pGameOwner = nullptr;
};

// oC2dInstanceLayout: the windows of instances (BuildInstance), each with
// the description that built it, so that the instances can be laid out
// again for another reference (the screen resized) while their windows live
// on with whatever their owner set in them since. A window that is destroyed
// leaves the record; so does every window when the record is cleared or
// goes. The descriptions must outlive the windows recorded (an owner
// destroys its windows before it gives their level back).
//
//     oC2dInstanceLayout layout;
//     oCUIWindow* panel = desc.BuildInstance(*layer, layer->GetRect(), false, &layout);
//     ...                                             // the layer resized
//     layout.Relayout(layer->GetRect());              // panel as if built now
class oC2dInstanceLayout
{
public:
	oC2dInstanceLayout() = default;
	oC2dInstanceLayout(oC2dInstanceLayout const&) = delete;
	oC2dInstanceLayout& operator=(oC2dInstanceLayout const&) = delete;
	~oC2dInstanceLayout() { Clear(); }

	// Every recorded window moved and sized by its description against the
	// reference, in the order they were built (parents before children).
	void Relayout(oCIntRect const& reference);
	void Clear();
	unsigned GetCount() const { return m_aLinks.GetLength(); }

private:
	friend class oC2dElementDesc;
	struct oSLink
	{
		oC2dElementDesc* m_pDesc;
		oCUIWindow* m_pWindow;
	};
	void _OnWindowDestroyed(oCUIEvent& event);

	oCTVector<oSLink> m_aLinks;
};
