#pragma once
// oCGlStates: the record of the fixed-function state of one GL context. Each
// render window owns one; making a window current points g_pCurrentGlStates
// at its record. Every state change of the engine goes through the record.
//
// Init sends every recorded state to GL and marks the record initialised;
// from then on a setter whose value is the one the record holds sends
// nothing, so a steady frame re-sends no state (what the record holds is what
// glGet* would read). Face culling is held back until the next draw
// (SendPending, which every draw through g_oGl calls): a pass that turns it
// off and its end that turns it on again send nothing when nothing was drawn
// between them. Before Init every setter sends its call. After anything
// changes state behind the record's back (a context loss), call Init again.
//
//     g_pCurrentGlStates->SetZTest(oSZTestMode::LessEqual);
//     g_pCurrentGlStates->BlendModeAlpha(0);
//
// Depth test values and the blend enums are those of Render/oRenderStates.h.
// Alpha test, wireframe and 2D texturing are flags only: the core profile has
// no such state; the shaders read them. Main thread, with the owning context
// current.

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oString.h"

class oCGlFunctions;
class oCIntRect;

class oCGlStates
{
public:
	static constexpr unsigned c_uBufferCount = 4;

	oCGlStates() { ResetInternalStates(); }

	// Sends every recorded state (blend off, alpha blending and "add" on the
	// four buffers, no culling, depth test off, depth writes off, scissor and
	// polygon offset off, clear colour transparent black, clear depth 1).
	void Init();
	// The reset values, no GL call; the record is no longer initialised.
	void ResetInternalStates();
	bool IsInitialised() const { return m_uInitialised != 0; }

	void EnableBlend(bool on);
	// Blend functions of draw buffer i (0..3). Without per-buffer blending
	// (GL below 4.0 without ARB_draw_buffers_blend) buffer 0 sets all buffers
	// and the others send nothing. Each turns the alpha-test flag off.
	void BlendModeAlpha(unsigned i);
	void BlendModeAdditive(unsigned i);
	// Source alpha, destination one when additive, else one minus source alpha.
	void BlendModeAdditive(bool additive, unsigned i);
	void BlendModeOneOne(unsigned i);
	void BlendModeNone(unsigned) {}
	// oSBlendEquation: 0 add, 1 subtract, 2 min, 3 max.
	void SetBlendEquation(unsigned equation, unsigned i);
	// oSFaceCulling: 0 off, 1 front faces, 2 back faces. Sent by the next
	// draw (or SendPending), unless undone before it.
	void SetFaceCulling(unsigned mode);
	// Sends the changes held back for the next draw.
	void SendPending()
	{
		if (m_bCullPending)
			_SendFaceCulling();
	}
	// oSZTestMode: 0 off, 1 less, 2 less or equal, 3 greater, 4 greater or
	// equal, 5 equal; any other value greater or equal.
	void SetZTest(unsigned mode);
	void SetDepthWrite(bool on);
	// A rectangle with zero width and zero height turns the test off.
	void EnableScisors(oCIntRect const& rect);
	void EnableScisors(int x, int y, int width, int height);
	void DisableScisors();
	// Fill and line offset.
	void EnablePolygonOffsetFill(float factor, float units);
	void DisablePolygonOffsetFill();
	// Draw buffers of the bound framebuffer: colour attachments 0..n-1 (n at
	// most 4) when on, none when off. Framebuffer state: always sent.
	void EnableColorWrite(bool on, unsigned n);
	void SetZClearDepth(float depth);
	void SetClearColor(oCColor const& colour);
	void SetViewport(int x, int y, int width, int height);

	// Flags only.
	void SetEnableAlphaTest(bool on) { m_bAlphaTest = on; }
	void EnableAlphaTest() { m_bAlphaTest = true; }
	void DisableAlphaTest() { m_bAlphaTest = false; }
	void SetWireframeMode(bool on) { m_bWireframe = on; }
	void EnableTexture2d() { m_bTexture2d = true; }
	void DisableTexture2d() { m_bTexture2d = false; }
	void EnableTexture2d(bool on) { m_bTexture2d = on; }

	// --- what the record holds ----------------------------------------------------------------
	bool IsBlendOn() const { return m_bBlend; }
	bool IsAdditive(unsigned i) const { return m_abAdditive[i]; }
	bool IsOneOne(unsigned i) const { return m_abOneOne[i]; }
	unsigned GetBlendEquation(unsigned i) const { return m_auBlendEquation[i]; }
	unsigned GetFaceCulling() const { return m_uFaceCulling; }
	unsigned GetZTest() const { return m_uZTest; }
	bool IsDepthWriteOn() const { return m_bDepthWrite; }
	bool IsScissorOn() const { return m_bScissor; }
	bool IsPolygonOffsetOn() const { return m_bPolygonOffset; }
	bool IsAlphaTestOn() const { return m_bAlphaTest; }
	bool IsWireframeOn() const { return m_bWireframe; }
	bool IsTexture2dOn() const { return m_bTexture2d; }
	float GetClearDepth() const { return m_fClearDepth; }
	oCColor const& GetClearColor() const { return m_cClearColor; }
	// x, y, width, height.
	int const* GetViewport() const { return m_aiViewport; }

	// GL_FRAMEBUFFER (draw and read); unknown after Init until first bound.
	void BindFramebuffer(unsigned name);
	// Something bound a framebuffer behind the record's back.
	void ForgetFramebuffer() { m_uFramebuffer = 0xFFFFFFFFu; }
	// The program in use (glUseProgram); unknown after Init until first
	// sent, and after any program is deleted (oGlDeleteProgram): its name may
	// come back for another program, in this context or one sharing it.
	void UseProgram(unsigned program);
	void ForgetProgram() { m_uProgram = 0xFFFFFFFFu; }
	oCTString<char> m_sName;

private:
	enum EBlendFunc : unsigned char
	{
		eFuncAlpha,
		eFuncAdditive,
		eFuncOneOne,
	};
	void _SetBlendFunc(unsigned i, EBlendFunc func);
	void _SetCap(unsigned cap, bool on, bool& recorded);
	// Scissor or viewport box (x, y, width, height).
	void _SetBox(int (&record)[4], int x, int y, int width, int height, void (oCGlFunctions::*send)(int, int, int, int));
	// A capability with the function it selects (culling face, depth function).
	void _SetCapAndFunc(
		unsigned cap, bool on, bool& capRecord, unsigned func, unsigned& funcRecord, void (oCGlFunctions::*send)(unsigned));
	bool _Skip() const { return m_uInitialised != 0; }
	void _SendFaceCulling();

	unsigned m_uInitialised;
	bool m_bPolygonOffset;
	bool m_bBlend;
	bool m_abAdditive[c_uBufferCount];
	bool m_abOneOne[c_uBufferCount];
	bool m_bTexture2d;
	unsigned m_auBlendEquation[c_uBufferCount];
	unsigned m_uFaceCulling;
	bool m_bAlphaTest;
	bool m_bScissor;
	bool m_bDepthWrite;
	bool m_bWireframe;
	unsigned m_uZTest;
	float m_fClearDepth;
	oCColor m_cClearColor;
	// What GL holds besides the table's fields, for skipping re-sends.
	EBlendFunc m_aeBlendFunc[c_uBufferCount];
	unsigned m_uDepthFunc;
	unsigned m_uCullFace;
	bool m_bDepthTestCap;
	bool m_bCullCap;
	bool m_bCullPending; // m_uFaceCulling differs from what GL holds
	int m_aiScissor[4];
	float m_afPolygonOffset[2];
	int m_aiViewport[4];
	unsigned m_uFramebuffer = 0xFFFFFFFFu;
	unsigned m_uProgram = 0xFFFFFFFFu;
	unsigned m_uProgramDeletions = 0; // s_uProgramDeletions when m_uProgram was sent
};

// The record of the current render window's context (null when none).
extern oCGlStates* g_pCurrentGlStates;

// glUseProgram through the current record (sent as it is without one).
void oGlUseProgram(unsigned program);
// glDeleteProgram; every record then sends its next program.
void oGlDeleteProgram(unsigned program);
